/*
 * Lists the advances recorded on a business day's sales, on screen and as a receipt. Calc reads
 * the rows into a shared count, and the grid and the print action both work from that count
 * instead of the database, so the receipt shows the rows of the last count. A count with rows must
 * therefore come before a print, which the action's Enabled test checks.
 */
#include "reports/daily/TatekaekinNippou.h"

#include "app/SystemPreset.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/daily/ReceiptReport.h"

using namespace Qt::StringLiterals;

namespace {

// The member join is outer, so a sale without a matching member still comes, with no name; a sale
// without an advance, or an advance of an unknown kind, drops out. TatekaekinReceiptText groups on
// the order by receipt number.
const QString TatekaekinQuery =
    u"SELECT U.\"ReceiptNo\", U.\"MemberNo\", U.\"CheckOutTime\", M.\"Name\", K.\"Name\", T.\"Amount\" "
    u"FROM \"Uriage\" U LEFT OUTER JOIN \"Member\" M ON M.\"MemberNo\" = U.\"MemberNo\" AND M.\"StoreNo\" = U.\"MemberStoreNo\" "
    u"JOIN \"Tatekaekin\" T ON T.\"ReceiptNo\" = U.\"ReceiptNo\" JOIN \"TatekaeKind\" K ON K.\"Code\" = T.\"KindCode\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E ORDER BY U.\"ReceiptNo\", T.\"SerialNo\""_s;

} // namespace

std::vector<TTatekaekinRow> ReadTatekaekin(TDatabase& db, const TTimeWindow& window)
{
    std::vector<TTatekaekinRow> rows;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), TatekaekinQuery);
    window.Bind(q);
    q.Open();
    // A null member number is stored as 0, which the receipt and the grid show as eight zeros.
    while (q.Next())
        rows.push_back({q.Field(0).AsInteger(), q.Field(1).IsNull() ? 0 : q.Field(1).AsInteger(), DateTimeField(q.Field(2)),
                        q.Field(3).AsString(), q.Field(4).AsString(), q.Field(5).AsCurrency()});
    scope.Commit();
    return rows;
}

TReceiptReport& TatekaekinReceiptText(const std::vector<TTatekaekinRow>& rows, TReceiptReport& r)
{
    const QString indent(10, u' ');
    r.Line(u"伝票番号  時刻 会員番号 会員氏名"_s);
    r.Line(indent + AnsiFormat(u"%-20.20s %10.10s"_s, {u"品　名"_s, u"金額"_s})).Separator();
    qint64 previous = 0;
    for (const TTatekaekinRow& row : rows) {
        // The sale's line is printed once, when the number changes, and relies on equal numbers
        // being adjacent: receipts 12, 12 and 15 give two sale lines and three item lines.
        if (row.ReceiptNo != previous)
            r.Line(AnsiFormat(u"%-8d %5s %.8d %-18.18s"_s, {row.ReceiptNo, row.CheckOutTime.toString(u"h:mm"_s),
                                                            row.MemberNo, AnsiTruncate(row.MemberName, 18)}));
        previous = row.ReceiptNo;
        r.Line(indent + AnsiFormat(u"%-20.20s %10.0n"_s, {row.KindName, row.Amount}));
    }
    return r;
}

namespace {

// Each column takes its value from a row by its own function; amounts are rounded to whole numbers
// here, while the stored rows keep the exact value.
const TReportColumns<TTatekaekinRow> TatekaekinColumns{
    {u"ReceiptNo"_s, u"伝票番号"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(QString::number(r.ReceiptNo)); }, 10},
    {u"CheckOutTime"_s, u"時刻"_s, rkTime, [](const TTatekaekinRow& r) { return QVariant(r.CheckOutTime); }, 7},
    {u"MemberNo"_s, u"会員番号"_s, rkText,
     [](const TTatekaekinRow& r) { return QVariant(QString::number(r.MemberNo).rightJustified(8, u'0')); }, 10},
    {u"MemberName"_s, u"会員氏名"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(r.MemberName); }, 14},
    {u"KindName"_s, u"品　名"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(r.KindName); }, 20},
    {u"Amount"_s, u"金額"_s, rkCount, [](const TTatekaekinRow& r) { return QVariant(qint64(r.Amount.Round())); }, 10},
};

// The rows of the last count and its day.
struct TTatekaekinCount {
    std::vector<TTatekaekinRow> Rows;
    QDate Day;
};

} // namespace

TReportDefinition TatekaekinNippouReport(TDatabase& db)
{
    // Shared by the lambdas below, which outlive this call; it is freed with the last of them.
    auto counted = std::make_shared<TTatekaekinCount>();
    return {
        .Name = u"TatekaekinNippouForm"_s,
        .Key = rsTatekaekinNippou,
        .Frame = {.Size = {560, 528}, .Run = {8, 64, 110, 44}, .Close = {442, 64, 110, 44}, .GridTop = 120,
                  .Actions = {126, 64, 110, 44}},
        .Calc = [&db, counted](const TReportDates& dates) -> std::optional<TReportTable> {
            // Emptied before the read, so a read that throws leaves no rows of an earlier day
            // under the new date and nothing to print.
            counted->Rows.clear();
            counted->Day = dates.From;
            counted->Rows = ReadTatekaekin(db, TReportPeriod::Day(dates.From, SystemPreset.UpdateTime));
            return Tabulate(TatekaekinColumns, counted->Rows);
        },
        .SetUp = [counted](TReportForm& form) { form.DBGrid1->SetTable(Tabulate(TatekaekinColumns, counted->Rows)); },
        // The counted day is printed, whatever the fields show by then.
        .Actions = {{.Caption = u"印刷"_s, .Name = "PrintButton", .Do = [counted](TReportForm& form, const QDate&) {
                         TReceiptReport r(form.Sinks.ReceiptText());
                         r.Header(u"立替金日報"_s, form.Sinks.StoreName, counted->Day).Empty().Empty();
                         form.Sinks.QueueReceipt(TatekaekinReceiptText(counted->Rows, r).Result());
                     },
                     .Enabled = [counted] { return !counted->Rows.empty(); }}},
    };
}
