/*
 * Provides the frame into which a point report fits its own calculation, list and file. Calc
 * checks the range, then calls the report's Calculate and ShowList in that order. Calculated() is
 * the shared gate: it decides whether the CSV button is enabled, whether a file is written, and
 * whether a click on a kind redraws or calculates first.
 */
#include "reports/cast/PointReportForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPresetDataModule.h"
#include "platform/CsvWriter.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

TPointReportForm::TPointReportForm(const QString& name, const QString& caption,
                                   const std::array<QString, 4>& kindCaptions, TDatabase& db,
                                   TSystemPresetDataModule& settings, TReportSinks sinks, QWidget* parent)
    : TGeppouBaseForm(name, parent), Sinks(std::move(sinks)), FDb(db)
{
    setWindowTitle(caption);
    resize(1366, 768);
    // Both settings are read once here, so a change to them reaches the report when the form is
    // next constructed.
    FShareTableCharge = settings.GetSharePresetBoolean(spShareTableCharge, false);
    FOmitDaily = settings.GetSharePresetBoolean(spCastPointFractionOmitDaily, false);
    const auto button = [this](const QString& text, const char* objectName, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(objectName));
        b->setAutoDefault(false);
        b->setGeometry(x, 8, 120, 64);
        return b;
    };
    CalcButton = button(u"集計"_s, "CalcButton", 340);
    CSVButton = button(u"CSV出力"_s, "CSVButton", 472);
    CSVButton->setEnabled(false);
    CloseButton()->setGeometry(1236, 8, 120, 64);
    auto* group = new QButtonGroup(this);
    for (size_t i = 0; i < KindButtons.size(); ++i) {
        auto* radio = new QRadioButton(kindCaptions[i], this);
        radio->setObjectName(u"RadioButton"_s + QString::number(i + 1));
        // Two by two: index 3 gives x = 612 + 180 = 792 and y = 8 + 32 = 40.
        radio->setGeometry(612 + int(i % 2) * 180, 8 + int(i / 2) * 32, 176, 28);
        group->addButton(radio, int(i));
        KindButtons[i] = radio;
    }
    KindButtons[0]->setChecked(true);
    Note = new QLabel(this);
    Note->setObjectName(u"Note"_s);
    // Two lines beneath the kinds, above the grid.
    Note->setGeometry(972, 36, 256, 48);
    Note->setWordWrap(true);
    Note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Grid = new TReportGrid(this);
    Grid->setObjectName(u"StringGrid1"_s);
    Grid->setGeometry(8, 84, 1350, 676);
    connect(CalcButton, &QPushButton::clicked, this, &TPointReportForm::Calc);
    connect(CSVButton, &QPushButton::clicked, this, &TPointReportForm::SaveCsv);
    connect(group, &QButtonGroup::idClicked, this, &TPointReportForm::KindClicked);
}

int TPointReportForm::Kind() const
{
    for (size_t i = 0; i < KindButtons.size(); ++i)
        if (KindButtons[i]->isChecked()) return int(i);
    return -1;
}

void TPointReportForm::Calc()
{
    const QDate from = DateFrom(), to = DateTo();
    // Tested before the order, so that an unusable date gets its own warning.
    if (!from.isValid() || !to.isValid()) {
        WarningMessage(u"日付に誤りがあります"_s);
        return;
    }
    if (to < from) {
        WarningMessage(u"終了日が開始日より前です"_s);
        return;
    }
    CalcButton->setEnabled(false);
    // Enables the button again on leaving, even when Calculate throws.
    struct TRestore {
        QPushButton* Button;
        ~TRestore() { Button->setEnabled(true); }
    } restore{CalcButton};
    TWaitCursor wait;
    Calculate(from, to);
    ShowList();
    // Asked after Calculate, so the report's Calculated() must already reflect this run.
    CSVButton->setEnabled(Calculated());
}

void TPointReportForm::KindClicked()
{
    // Calc ends in ShowList, so KindChanged is not needed on this path. The clicked button is
    // already checked by then, and Kind() gives the new kind.
    if (!Calculated()) {
        Calc();
        return;
    }
    KindChanged();
}

void TPointReportForm::SaveCsv()
{
    if (!Calculated()) return;
    // Disabled while the file is asked for and written, so a second click cannot start another
    // save. Enabling it afterwards needs no test, since Calculated() held on entry.
    CSVButton->setEnabled(false);
    SaveReportCsv(this, Sinks, CsvName(), [this](TCsvWriter& csv) {
        WriteCsv(csv);
        return true;
    });
    CSVButton->setEnabled(true);
}
