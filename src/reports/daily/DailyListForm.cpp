/*
 * Runs the screen of one TDailyList. The three buttons do their work inside Run, which checks the
 * date, locks the buttons and shows failures. "集計" reads the list and records the day in FDay; the
 * file name and the printed heading then use FDay, not the date fields, so they match the rows in
 * the grid even after the fields were edited.
 */
#include "reports/daily/DailyListForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "platform/CsvWriter.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int DailyListWidth = 1000, DailyListHeight = 640;
}

TDailyListForm::TDailyListForm(const QString& name, std::unique_ptr<TDailyList> list, TDatabase& db, QString storeLine,
                               QWidget* parent)
    : TNippouBaseForm(name, parent), FList(std::move(list)), FDb(db), FStoreLine(std::move(storeLine))
{
    setWindowTitle(FList->Caption());
    resize(DailyListWidth, DailyListHeight);
    CalcButton = NamedButton(u"集計"_s, "CalcButton", QRect{8, 48, 110, 40}, this);
    CSVButton = NamedButton(FList->CsvCaption(), "CSVButton", QRect{126, 48, 110, 40}, this);
    PrintButton = NamedButton(u"印刷"_s, "PrintButton", QRect{244, 48, 110, 40}, this);
    CloseButton()->setGeometry(DailyListWidth - 118, 48, 110, 40);
    DBGrid1 = new TReportGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(8, 96, DailyListWidth - 16, DailyListHeight - 104);
    DBGrid1->SetColumnUnits(FList->GridUnits());
    // Nothing is read yet: this gives the grid its columns and headings.
    DBGrid1->SetTable(FList->Table());
    setTabOrder(Day(), CalcButton);
    setTabOrder(CalcButton, CSVButton);
    setTabOrder(CSVButton, PrintButton);
    setTabOrder(PrintButton, CloseButton());
    CSVButton->setEnabled(false);
    PrintButton->setEnabled(false);
    // ChooseCsvFile and Output are public and are looked up at each click, so a caller can replace
    // these defaults after construction.
    ChooseCsvFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, u"CSVファイル (*.csv)"_s);
    };
    Output = [](TRowsReport& report) { report.Output(TRowsReport::Preview); };
    connect(CalcButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            FList->Read(FDb, TReportPeriod::Day(Date(), SystemPreset.UpdateTime));
            // Set after Read, so a failed read leaves the former day together with the former
            // rows.
            FDay = Date();
            DBGrid1->SetTable(FList->Table());
        });
    });
    connect(CSVButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            if (FList->Empty()) return;
            const QString path = ChooseCsvFile(FList->CsvFileName(FDay));
            // An empty path means the dialog was cancelled.
            if (path.isEmpty()) return;
            TCsvWriter csv;
            FList->WriteCsv(csv);
            csv.Save(path);
        });
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            TRowsReport report(FList->ReportTitle(), {FStoreLine, FList->DayHeading(FDay)}, PrintTable(), Landscape());
            Output(report);
        });
    });
}

TDailyListForm::~TDailyListForm() = default;

TReportTable TDailyListForm::PrintTable() const { return DBGrid1->Table(); }

void TDailyListForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

void TDailyListForm::Run(const std::function<void()>& action)
{
    // This applies to the outputs as well: with an invalid date in the fields, a day already
    // listed cannot be printed until the date is corrected.
    if (!Date().isValid()) {
        QApplication::beep();
        Day()->setFocus();
        return;
    }
    // No button can start a second action, or close the form, while this one runs.
    for (QPushButton* b : {CalcButton, CSVButton, PrintButton, CloseButton()}) b->setEnabled(false);
    try {
        TWaitCursor wait;
        action();
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    // Reached after a failure too, since the exception was handled above; UpdateButtons decides on
    // the two output buttons.
    CalcButton->setEnabled(true);
    CloseButton()->setEnabled(true);
    UpdateButtons();
}

void TDailyListForm::UpdateButtons()
{
    // FDay is invalid until the first successful read. After that, a day without rows leaves the
    // outputs enabled for the order list and disabled for the receipt list.
    const bool outputs = FDay.isValid() && (FList->OutputsWhenEmpty() || !FList->Empty());
    CSVButton->setEnabled(outputs);
    PrintButton->setEnabled(outputs);
}
