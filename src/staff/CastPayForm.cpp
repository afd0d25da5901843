/*
 * Runs the steps that pay reports share, leaving the figures and the file's text to the derived
 * report's Tally, CsvName and WriteCsv. The constructor builds the controls, fills the selector
 * and reads the shared setting; the destructor stores the setting if it was changed. A click on
 * CalcButton or a change of person goes through Calc to Tally, and CSVButton goes through SaveCsv
 * to WriteCsv. Both paths ask SelectedPerson first and stop on nullptr.
 */
#include "staff/CastPayForm.h"

#include "devices/ReceiptModule.h"
#include "platform/CsvWriter.h"
#include "reports/ReportGrid.h"
#include "staff/PayReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

bool TSalaryReceiptOutput::Prints() const { return Receipts && Receipts->Queues(); }

TCastPayForm::TCastPayForm(const QString& name, const QString& caption, TDatabase& db, TSystemPresetDataModule& settings,
                           TReportSinks sinks, QWidget* parent, TParts parts)
    : TGeppouBaseForm(name, parent), Sinks(std::move(sinks)), FDb(db), FSetting(OmitDailyBox(settings)), FSelector(parts.Selector)
{
    const bool casts = parts.People == TAttendanceGroup::Casts;
    setWindowTitle(caption);
    resize(1366, 768);
    CompanionComboBox = new QComboBox(this);
    CompanionComboBox->setObjectName(casts ? u"CompanionComboBox"_s : u"StaffComboBox"_s);
    CompanionComboBox->setVisible(parts.Selector);
    CompanionComboBox->setGeometry(336, 8, 320, 32);
    CalcButton = AddButton(u"集計"_s, "CalcButton", 680);
    CSVButton = AddButton(u"CSV出力"_s, "CSVButton", 812);
    CSVButton->setEnabled(false);
    CloseButton()->setGeometry(1236, 8, 120, 64);
    CheckBox1 = new QCheckBox(FSetting.Caption, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setGeometry(336, 44, 340, 28);
    CheckBox1->setVisible(parts.OmitDailyBox);
    Grid = new TReportGrid(this);
    Grid->setObjectName(u"Grid"_s);
    Grid->setGeometry(8, 84, 1350, 620);

    if (parts.Selector) {
        FPeople = PayPeople(FDb, parts.People);
        for (const TPerson& p : FPeople) CompanionComboBox->addItem(p.Name);
    }
    // Keeps the value as read, so that the destructor can tell a changed box from an untouched
    // one.
    FOmitDaily = FSetting.Read();
    CheckBox1->setChecked(FOmitDaily);
    connect(CalcButton, &QPushButton::clicked, this, &TCastPayForm::Calc);
    // Connected only after the selector is filled: the first addItem moves the index from -1 to 0,
    // which would otherwise run Calc, and with it the pure virtual Tally, during construction.
    connect(CompanionComboBox, &QComboBox::currentIndexChanged, this, &TCastPayForm::Calc);
    connect(CSVButton, &QPushButton::clicked, this, &TCastPayForm::SaveCsv);
    // The grid consists of three views side by side, so a double click has to be caught in each;
    // only the row is passed on.
    for (QTableView* view : {Grid->FixedRowsView(), Grid->RowsView(), Grid->RightRowsView()})
        connect(view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { DayDoubleClicked(index.row()); });
}

TCastPayForm::~TCastPayForm()
{
    if (CheckBox1->isChecked() != FOmitDaily) FSetting.Write(CheckBox1->isChecked());
}

const TCastPayForm::TPerson* TCastPayForm::SelectedPerson() const
{
    static const TPerson everyone;
    if (!FSelector) return &everyone;
    const int selected = CompanionComboBox->currentIndex();
    // The selector was filled in the order of FPeople, so its index is the position there; it is
    // -1 when nobody is listed.
    return selected < 0 || selected >= int(FPeople.size()) ? nullptr : &FPeople[size_t(selected)];
}

QPushButton* TCastPayForm::AddButton(const QString& text, const char* objectName, int x)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(objectName));
    // Keeps Enter in a dialog from pressing the button.
    b->setAutoDefault(false);
    b->setGeometry(x, 8, 120, 64);
    return b;
}

bool TCastPayForm::OmitDaily() const { return CheckBox1->isChecked(); }

void TCastPayForm::Calc()
{
    const TPerson* cast = SelectedPerson();
    if (!cast) return;
    if (!PayRangeValid({DateFrom(), DateTo()})) return;
    CalcButton->setEnabled(false);
    CSVButton->setEnabled(true);   // a report without rows disables it again
    Tally(*cast, DateFrom(), DateTo());
    CalcButton->setEnabled(true);
}

void TCastPayForm::SaveCsv()
{
    const TPerson* cast = SelectedPerson();
    if (!cast) return;
    CSVButton->setEnabled(false);
    SaveReportCsv(this, Sinks, CsvName(*cast), [this](TCsvWriter& csv) {
        WriteCsv(csv);
        return true;
    });
    CSVButton->setEnabled(true);
}
