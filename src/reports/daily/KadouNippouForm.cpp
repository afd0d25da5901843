/*
 * Prints the daily table chart and describes the form that starts it. KadouNippouReport wires a
 * check box and a button; PrintChart runs on each press, reads the day's state history, adds the
 * tables to a TKadouNippou and has TKadouChartPainter draw it. The chart is complete before the
 * printer is asked for, so a failing read leaves no started job behind.
 */
#include "reports/daily/KadouNippouForm.h"

#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "reportengine/PrinterDevice.h"
#include "reports/daily/KadouNippou.h"

#include <QCheckBox>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int A4PaperCode = 9;

void PrintChart(TDatabase& db, const TKadouOpenClose& openClose, const std::vector<std::pair<int, int>>& tables,
                const QDate& date, bool mono, TReportSinks& sinks)
{
    const TReportPeriod day = TReportPeriod::Day(date, SystemPreset.UpdateTime);
    // ReadKadouRecords includes both ends, so the window stops a millisecond early: a day ending
    // at 05:00 is read to 04:59:59.999, and a record at 05:00 sharp belongs to the next day.
    const QDateTime windowEnd = day.End.addMSecs(-1);
    QDateTime open, close;
    openClose(day.Start, open, close);
    TKadouNippou chart(open, close);
    const auto records = ReadKadouRecords(db, day.Start, windowEnd);
    const QDateTime now = TClock::Now();
    for (const auto& [rptr, number] : tables) {
        const auto it = records.find(rptr);
        // A table without records is still added, with an empty history, so it is not dropped from
        // the chart.
        chart.AddTable(rptr, number, it == records.end() ? std::vector<TKadouRecord>{} : it->second, windowEnd, now);
    }
    if (chart.Tables().empty()) return;   // nothing to draw: no job

    const std::unique_ptr<TPrinterDevice> printer = sinks.Printer();
    TDeviceMode mode = printer->GetDeviceMode().value_or(TDeviceMode{});
    mode.Fields |= TDeviceMode::dmOrientation | TDeviceMode::dmPaperSize;
    mode.Orientation = 2;
    mode.PaperSize = A4PaperCode;
    printer->SetDeviceMode(mode);
    printer->SetTitle(u"テーブル別稼動表"_s);
    if (!printer->BeginDoc()) throw std::runtime_error("プリンタに印刷できません。");
    try {
        TKadouChartPainter(chart, day.StartDate, mono, now).Paint(*printer->Canvas(), printer->PageSize(), [&] {
            printer->NewPage();
        });
    } catch (...) {
        // A failure while drawing drops the started job; EndDoc is reached only when the pages
        // were painted.
        printer->Abort();
        throw;
    }
    printer->EndDoc();
}

} // namespace

TReportSpec KadouNippouReport(TDatabase& db, TKadouOpenClose openClose, std::vector<std::pair<int, int>> tables)
{
    // The check box does not exist until SetUp runs, so both lambdas share this cell; SetUp has to
    // fill it before the action reads it.
    auto mono = std::make_shared<QCheckBox*>(nullptr);
    return {.Name = u"KadouNippouForm"_s,
            .Caption = u"テーブル別稼動日報"_s,
            .Frame = ReceiptFrame(152),
            .SetUp =
                [mono](TReportForm& form) {
                    *mono = new QCheckBox(u"白黒で印刷する"_s, &form);
                    (*mono)->setObjectName(u"MonoCheckBox"_s);
                    (*mono)->setGeometry(8, 116, 240, 28);
                },
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do =
                             [&db, openClose = std::move(openClose), tables = std::move(tables), mono](TReportForm& form,
                                                                                                        const QDate& day) {
                                 PrintChart(db, openClose, tables, day, (*mono)->isChecked(), form.Sinks);
                             },
                         .FocusDay = false}}};
}
