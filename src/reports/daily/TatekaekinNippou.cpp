#include "reports/daily/TatekaekinNippou.h"

#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/daily/ReceiptReport.h"

using namespace Qt::StringLiterals;

namespace {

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
        if (row.ReceiptNo != previous)
            r.Line(AnsiFormat(u"%-8d %5s %.8d %-18.18s"_s, {row.ReceiptNo, row.CheckOutTime.toString(u"h:mm"_s),
                                                            row.MemberNo, AnsiTruncate(row.MemberName, 18)}));
        previous = row.ReceiptNo;
        r.Line(indent + AnsiFormat(u"%-20.20s %10.0n"_s, {row.KindName, row.Amount}));
    }
    return r;
}
