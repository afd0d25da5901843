/*
 * Builds the description of one report screen as a value: its geometry, the calculation for a date
 * range, the grid's set-up and the CSV name. The calculation and the set-up both go through
 * ZanteiSonnekiTable, so the grid before the first calculation and the filled one get their
 * columns from the same place.
 */
#include "reports/monthly/ZanteiSonnekiForm.h"

#include "platform/CsvWriter.h"
#include "reports/ReportGrid.h"

using namespace Qt::StringLiterals;

TReportSpec ZanteiSonnekiReport(TDatabase& db, TCastDayPays pays)
{
    return {.Name = u"ZanteiSonnekiForm"_s,
            .Caption = u"暫定損益集計表"_s,
            .Period = rpRange,
            .Frame = {.Size = {1366, 720},
                      .Run = {420, 8, 110, 64},
                      .Csv = {540, 8, 110, 64},
                      .Close = {1238, 8, 110, 64},
                      .GridTop = 84,
                      .Centred = false},
            .Calc = [&db, pays = std::move(pays)](const TReportDates& d) -> std::optional<TReportTable> {
                // db is captured by reference and must outlive the returned spec. pays is moved
                // into the closure, which owns it from then on.
                return ZanteiSonnekiTable(CalcZanteiSonneki(db, d.From, d.To, pays));
            },
            .SetUp =
                [](TReportForm& form) {
                    form.DBGrid1->setObjectName(u"StringGrid1"_s);
                    // The date, weekday and closed mark stay in place; every figure has room for
                    // 999,999,999. The captions show before the first calculation.
                    form.DBGrid1->SetColumnSamples({u"12/31"_s, u"曜日"_s, u"休"_s, u"999,999,999"_s});
                    form.DBGrid1->SetFixedColumns(3);
                    form.DBGrid1->SetTable(ZanteiSonnekiTable({}));
                },
            .CsvFileName = [](const TReportDates&) { return CsvFileName(u"暫定損益集計表"_s); },
            .OutputsWhenEmpty = false};
}
