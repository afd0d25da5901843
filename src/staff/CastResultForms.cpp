/*
 * Drives both cast results screens through one TCastResultView, which each form holds as a member
 * and hands itself to as parent widget. The view reads the setup once, on construction, and uses
 * it for every tally and table. CalcButton leads to Calc, which fills FLines, remembers the dates
 * and shows the table; CSVButton leads to SaveCsv, which writes from the same FLines. The daily
 * flag chooses the captions, the columns, the file name and the form type the dates are read from.
 */
#include "staff/CastResultForms.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "platform/CsvWriter.h"
#include "platform/db/Database.h"
#include "reports/ReportGrid.h"
#include "staff/CastResultTable.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

TCastResultView::TCastResultView(QWidget* form, TDatabase& db, bool daily, bool omitDaily, bool withoutB, TReportSinks sinks)
    : Sinks(std::move(sinks)), FForm(form), FDb(db), FDaily(daily), FWithoutB(withoutB), FSetup(ReadCastResultSetup(db))
{
    const auto button = [form](const QString& text, const char* name, int x) {
        auto* b = new QPushButton(text, form);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setGeometry(x, 8, 120, 64);
        return b;
    };
    CalcButton = button(u"集計"_s, "CalcButton", 340);
    CSVButton = button(u"CSV出力"_s, "CSVButton", 468);
    // Nothing can be saved before a tally has filled FLines.
    CSVButton->setEnabled(false);
    CheckBox1 = new QCheckBox(daily ? u"時給計算集計の端数時間を切り捨てる"_s : u"時給計算集計の端数時間を日毎に切り捨てる"_s, form);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setGeometry(600, 8, 420, 28);
    CheckBox1->setChecked(omitDaily);
    StringGrid1 = new TReportGrid(form);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(8, 84, 1350, 676);
    // FLines is still empty here, so this shows the captions without any row.
    StringGrid1->SetTable(CastResultTable(FLines, FSetup.Sundries, daily));
    // The day's columns as wide as their widest text: the code, the names, the clock times
    // and durations, every figure (a sundry item's name when it is wider).
    if (daily)
        StringGrid1->SetColumnSamples({u"0000"_s, u"キャスト名　　"_s, u"キャスト名　　"_s, u"勤務時間"_s, u"勤務時間"_s,
                                       u"勤務時間"_s, u"勤務時間"_s, u"セット売上"_s});
    // The code and the names stay in view while the figures scroll.
    StringGrid1->SetFixedColumns(3);
    QObject::connect(CalcButton, &QPushButton::clicked, form, [this] {
        if (FDaily) {
            // The cast relies on the flag: only the daily form, a TNippouBaseForm, passes daily as
            // true. A new screen must keep flag and base class in step.
            const QDate day = static_cast<TNippouBaseForm*>(FForm)->Date();
            Calc(day, day);
        } else {
            // With the flag false the form is a TGeppouBaseForm, which has two dates instead of
            // one.
            const auto* range = static_cast<TGeppouBaseForm*>(FForm);
            Calc(range->DateFrom(), range->DateTo());
        }
    });
    QObject::connect(CSVButton, &QPushButton::clicked, form, [this] { SaveCsv(); });
}

void TCastResultView::Calc(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) {
        Prompt().Warning(u"日付に誤りがあります"_s);
        return;
    }
    CalcButton->setEnabled(false);
    try {
        // Declared inside the try block, so it is destroyed before the handler shows its prompt.
        TWaitCursor wait;
        CalcCastResults(FDb, from, to, FSetup,
                        {.Daily = FDaily, .FractionOmitDaily = CheckBox1->isChecked(), .WithoutBNominate = FWithoutB},
                        FLines);
        // Set only once the tally has returned; the file is named after these dates, even if the
        // date fields have been changed since.
        FFrom = from;
        FTo = to;
        StringGrid1->SetTable(CastResultTable(FLines, FSetup.Sundries, FDaily));
        // The totals line counts too, so a list holding that line alone can still be saved.
        CSVButton->setEnabled(FLines.Count() > 0);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.Message());
    }
    // Also reached after a database error, so the tally can be tried again.
    CalcButton->setEnabled(true);
}

void TCastResultView::SaveCsv()
{
    CSVButton->setEnabled(false);
    SaveReportCsv(FForm, Sinks, FDaily ? DailyCastResultCsvName(FFrom) : MonthlyCastResultCsvName(FFrom, FTo),
                  [this](TCsvWriter& csv) {
                      // The table is built anew from FLines with the same setup, not read back
                      // from the grid.
                      WriteCsv(csv, CastResultTable(FLines, FSetup.Sundries, FDaily));
                      return true;
                  });
    CSVButton->setEnabled(true);
}

// The base is constructed before View, so the view can already create its controls on this form.
// The false makes it a range report and must go with TGeppouBaseForm.
TMonthlyCompanionResultForm::TMonthlyCompanionResultForm(TDatabase& db, bool omitDaily, bool withoutB, TReportSinks sinks,
                                                         QWidget* parent)
    : TGeppouBaseForm(u"MonthlyCompanionResultForm"_s, parent), View(this, db, false, omitDaily, withoutB, std::move(sinks))
{
    setWindowTitle(u"キャスト成績月報"_s);
    resize(1366, 768);
    CloseButton()->setGeometry(1236, 8, 120, 64);
}

// The true makes the view read a single Date, which it takes from TNippouBaseForm; a one-day tally
// runs with that day as both from and to.
TDailyCompanionResultForm::TDailyCompanionResultForm(TDatabase& db, bool omitDaily, bool withoutB, TReportSinks sinks,
                                                     QWidget* parent)
    : TNippouBaseForm(u"DailyCompanionResultForm"_s, parent), View(this, db, true, omitDaily, withoutB, std::move(sinks))
{
    setWindowTitle(u"キャスト成績日報"_s);
    resize(1366, 768);
    CloseButton()->setGeometry(1236, 8, 120, 64);
}
