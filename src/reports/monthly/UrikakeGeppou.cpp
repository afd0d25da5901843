/*
 * Lists members' receivables and collections for a range of dates. The report's Calc turns the
 * dates and the two check boxes into a period and options, ReadUrikake runs the statement built
 * from them, and UrikakeTable folds the rows into one block per member. The folding relies on the
 * statement's order by member, and the reading on its column order.
 */
#include "reports/monthly/UrikakeGeppou.h"

#include "model/GeppouDataModule.h"
#include "model/ReportPeriod.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/StoreListPage.h"

#include <QCheckBox>
#include <array>

using namespace Qt::StringLiterals;

QString UrikakeStatement(TUrikakeOptions options)
{
    // ReadUrikake fetches these columns by position, so a change here needs one there. The CASE
    // tests the amount first, so a receivable gets a blank method whatever its class code. The
    // inner join drops log rows without a member of the same number and store. The end of the
    // range is exclusive.
    QStringList lines{
        u"SELECT B.\"MemberNo\", M.\"Name\", B.\"DateTime\", B.\"Bill\", B.\"DeleteTime\","_s,
        u"(CASE"_s,
        u"WHEN B.\"Bill\" > 0 THEN ' '"_s,
        u"WHEN B.\"ClassCode\" = 0 THEN '現金'"_s,
        u"WHEN B.\"ClassCode\" = 1 THEN '振込'"_s,
        u"ELSE (SELECT S.\"Name\" FROM \"SeisanClass\" S WHERE S.\"Code\"=B.\"ClassCode\")"_s,
        u"END) \"Method\""_s,
        u"FROM \"BillLog\" B, \"Member\" M"_s,
        u"WHERE B.\"MemberNo\" = M.\"MemberNo\" AND B.\"StoreNo\" = M.\"StoreNo\""_s,
        u"AND B.\"DateTime\" >= :START_DT AND B.\"DateTime\" < :END_DT"_s,
    };
    if (options.LeaveOutCollected) lines << u"AND B.\"DeleteFlag\" = 0"_s;
    // An amount of zero counts as a collection and goes too.
    if (options.LeaveOutCollections) lines << u"AND B.\"Bill\" > 0"_s;
    // UrikakeTable starts a new block whenever the number changes, so a member's rows must be
    // adjacent.
    lines << u"ORDER BY B.\"MemberNo\", B.\"DateTime\""_s;
    // The separator is needed as white space: the pieces carry none at their ends, and keywords
    // would run together.
    return lines.join(u'\r');
}

std::vector<TUrikakeRow> ReadUrikake(TDatabase& db, const TReportPeriod& period, TUrikakeOptions options)
{
    std::vector<TUrikakeRow> rows;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), UrikakeStatement(options));
    period.Bind(q, u"START_DT"_s, u"END_DT"_s);
    q.Open();
    while (q.Next()) {
        TUrikakeRow row;
        row.MemberNo = q.Field(0).AsInteger();
        row.Name = q.Field(1).AsString();
        row.DateTime = q.Field(2).AsDateTime();
        row.Bill = q.Field(3).AsCurrency();
        // An open receivable keeps an invalid date, which UrikakeTable shows as an empty field.
        if (!q.Field(4).IsNull()) row.DeleteTime = q.Field(4).AsDateTime();
        // Turns the single blank the statement gives a receivable into an empty text.
        row.Method = q.Field(5).AsString().trimmed();
        rows.push_back(std::move(row));
    }
    scope.Commit();
    return rows;
}

TReportTable UrikakeTable(const std::vector<TUrikakeRow>& rows)
{
    TReportTable table;
    table.Columns = {{u"MemberNo"_s, u"会員番号"_s, rkText, 2}, {u"Name"_s, u"会員氏名"_s, rkText, 4},
                     {u"DateTime"_s, u"発生日時"_s, rkText, 3}, {u"Bill"_s, u"金額"_s, rkCount, 2},
                     {u"DeleteTime"_s, u"回収日"_s, rkText, 3}, {u"Method"_s, u"回収方法"_s, rkText, 2}};
    const auto when = [](const QDateTime& t) { return t.isValid() ? DateText(u"yyyy/mm/dd hh:nn"_s, t) : QString(); };
    // No step here: the inner loop moves i past the member's rows, and it takes at least one
    // because the first row matches itself.
    for (size_t i = 0; i < rows.size();) {
        const qint64 member = rows[i].MemberNo;
        table.Rows.push_back({QString::number(member), rows[i].Name, {}, {}, {}, {}});
        Currency sum;
        for (; i < rows.size() && rows[i].MemberNo == member; ++i) {
            const TUrikakeRow& r = rows[i];
            // Rounded for display only; the sum takes the exact amount and is rounded once. Two
            // rows of 100.4 show 100 each and a total of 201.
            table.Rows.push_back({{}, {}, when(r.DateTime), QVariant(qint64(r.Bill.Round())), when(r.DeleteTime), r.Method});
            sum += r.Bill;
        }
        // The net of the rows read: 5000 put on account and 3000 collected, stored as -3000, give
        // 2000.
        table.Rows.push_back({{}, u"合計"_s, {}, QVariant(qint64(sum.Round())), {}, {}});
        table.Rows.push_back(TReportValues(table.Columns.size()));
    }
    return table;
}

// ---- 売掛金一覧表 ------------------------------------------------------------------------------------

TReportDefinition UrikakeGeppouReport(TDatabase& db)
{
    // The two boxes of what to leave out, made with the screen.
    auto boxes = std::make_shared<std::array<QCheckBox*, 2>>();
    // SetUp and Calc share the array of boxes. Its pointers are null until SetUp has run, so that
    // must come before the first Calc. The database is held by reference and must outlive the
    // definition.
    return {.Name = u"UrikakeGeppouForm"_s,
            .Key = rsUrikakeGeppou,
            .Period = rpRange,
            .Frame = {.Size = {640, 200}, .Print = {380, 8, 120, 64}, .Close = {512, 8, 120, 64}, .Centred = false},
            .Calc = [&db, boxes](const TReportDates& d) -> std::optional<TReportTable> {
                // The boxes are read at each calculation, and their order is that of the fields of
                // TUrikakeOptions.
                return UrikakeTable(ReadUrikake(db, ListPeriod(d.From, d.To), {(*boxes)[0]->isChecked(), (*boxes)[1]->isChecked()}));
            },
            .SetUp =
                [boxes](TReportForm& form) {
                    int top = 90;
                    int n = 0;
                    for (const QString& caption : {u"回収済みの売掛を除く"_s, u"回収金額の記録を除く"_s}) {
                        // The form is the parent and deletes the box, so the shared array does not
                        // own it.
                        auto* box = new QCheckBox(caption, &form);
                        box->setObjectName(u"CheckBox"_s + QString::number(n + 1));
                        box->setGeometry(8, top, 300, 28);
                        (*boxes)[size_t(n++)] = box;
                        top += 34;
                    }
                },
            // Printed also without rows: the headings over one empty line.
            .Page =
                [](const TReportDates& d, const TReportTable& table, const QString& storeLine) {
                    // WithALine supplies the empty line when the table has no rows.
                    return RowsPage(u"売掛金一覧表"_s, {storeLine, RangeText(FromToMade, d.From, d.To), PrintedAt()},
                                    WithALine(table));
                }};
}
