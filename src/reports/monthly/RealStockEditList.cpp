/*
 * Lists the corrections made to the counted stock in a range of dates, with the quantities before
 * and after in cases and loose pieces. Calc reads the log entries into plain rows and
 * RealStockEditTable lays them out for the grid. SetUp calls the same function with no rows, so
 * the captions stand there before the first run and cannot differ from those of a listing.
 */
#include "reports/monthly/RealStockEditList.h"

#include "model/GeppouDataModule.h"
#include "model/ReportPeriod.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/StoreListPage.h"
#include "reports/monthly/UrikakeGeppou.h"

using namespace Qt::StringLiterals;

// The outer join keeps an entry whose material is not in Material; its name and units are then
// null. The end of the range is exclusive, so an entry at exactly END_DT falls into the following
// range and is not listed twice. KeyNo settles the order of entries with the same time.
std::vector<TRealStockEdit> ReadRealStockEdits(TDatabase& db, const TReportPeriod& period)
{
    std::vector<TRealStockEdit> rows;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(),
             u"SELECT R.\"Renew\", R.\"DataDate\", R.\"MaterialCode\", M.\"Name\" \"MatrialName\", R.\"OldUnitStock\", "
             "R.\"OldLooseStock\", R.\"NewUnitStock\", R.\"NewLooseStock\", M.\"UnitName\", M.\"LooseName\" "
             "FROM \"RealStockEdit\" R LEFT OUTER JOIN \"Material\" M ON R.\"MaterialCode\" = M.\"Code\" "
             "WHERE R.\"Renew\" >= :START_DT AND R.\"Renew\" < :END_DT ORDER BY R.\"Renew\", R.\"KeyNo\""_s);
    period.Bind(q, u"START_DT"_s, u"END_DT"_s);
    q.Open();
    while (q.Next()) {
        // Read by position in the SELECT list above, so both have to change together.
        TRealStockEdit r;
        r.Renew = q.Field(0).AsDateTime();
        r.DataDate = q.Field(1).AsDate();
        r.MaterialCode = int(q.Field(2).AsInteger());
        r.MatrialName = q.Field(3).AsString();
        r.OldUnitStock = q.Field(4).AsDouble();
        r.OldLooseStock = q.Field(5).AsDouble();
        r.NewUnitStock = q.Field(6).AsDouble();
        r.NewLooseStock = q.Field(7).AsDouble();
        r.UnitName = q.Field(8).AsString();
        r.LooseName = q.Field(9).AsString();
        rows.push_back(std::move(r));
    }
    scope.Commit();
    return rows;
}

TReportTable RealStockEditTable(const std::vector<TRealStockEdit>& rows)
{
    TReportTable table;
    // Twelve columns, in the order in which the rows below are filled. Each quantity is followed
    // by its unit under a blank caption; the unit columns are numbered 1 and 2 because the same
    // unit appears before and after the change and the column names have to differ.
    table.Columns = {{u"Renew"_s, u"更新日時"_s, rkText, 3},          {u"DataDate"_s, u"棚卸年月"_s, rkText, 2},
                     {u"MaterialCode"_s, u"コード"_s, rkText, 1},       {u"MatrialName"_s, u"素材名称"_s, rkText, 4},
                     {u"OldUnitStock"_s, u"変更前（ｹｰｽ）"_s, rkDecimal, 2}, {u"UnitName1"_s, u" "_s, rkText, 1},
                     {u"OldLooseStock"_s, u"変更前（バラ）"_s, rkDecimal, 2}, {u"LooseName1"_s, u" "_s, rkText, 1},
                     {u"NewUnitStock"_s, u"変更後（ｹｰｽ）"_s, rkDecimal, 2}, {u"UnitName2"_s, u" "_s, rkText, 1},
                     {u"NewLooseStock"_s, u"変更後（バラ）"_s, rkDecimal, 2}, {u"LooseName2"_s, u" "_s, rkText, 1}};
    // The quantities stay numbers for the decimal columns, while dates and codes become text. In
    // the patterns mm is the month and nn the minutes: 5 March, 14:07 shows as 03/05 14:07.
    for (const TRealStockEdit& r : rows)
        table.Rows.push_back({DateText(u"mm/dd hh:nn"_s, r.Renew), DateText(u"yyyy/mm"_s, r.DataDate),
                              QString::number(r.MaterialCode), r.MatrialName, r.OldUnitStock, r.UnitName,
                              r.OldLooseStock, r.LooseName, r.NewUnitStock, r.UnitName, r.NewLooseStock, r.LooseName});
    return table;
}

// ---- 棚卸実在庫入力履歴 ---------------------------------------------------------------------------------

TReportDefinition RealStockEditListReport(TDatabase& db)
{
    return {.Name = u"RealStockEditListForm"_s,
            .Key = rsRealStockEditList,
            .Period = rpRange,
            .Frame = {.Size = {1366, 768}, .Run = {360, 8, 120, 64}, .Close = {1238, 8, 120, 64}, .GridTop = 84, .Centred = false},
            .RunCaption = u"表示"_s,
            .RunName = "BitBtn1",
            .Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> {
                return RealStockEditTable(ReadRealStockEdits(db, ListPeriod(d.From, d.To)));
            },
            .SetUp = [](TReportForm& form) { form.DBGrid1->SetTable(RealStockEditTable({})); }};
}
