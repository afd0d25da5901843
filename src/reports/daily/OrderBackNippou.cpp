/*
 * Reads the order backs of one day and sets them as receipt text, in two independent paths. For
 * the item report, ReadOrderBackItems returns rows sorted by item and OrderBackText breaks them
 * into groups with totals. For the split slips, ReadSplitOrders lists the shared order lines, and
 * the KeyNo of each one is the key with which ReadSplitShares fetches its shares for
 * SplitSlipText. The reads go through ReadRows, each in its own transaction, while the text
 * functions touch no database.
 */
#include "reports/daily/OrderBackNippou.h"

#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/daily/ReceiptReport.h"

using namespace Qt::StringLiterals;

namespace {

// The first half lists a line under its own cast, tested against the rank stored on the line; the
// second lists it under each sharing cast, tested against the rank in the cast's master row. Each
// share carries the whole line: 2 pieces at 1,000 shared by two casts give 2 and 2,000 under both.
// UNION ALL keeps rows that happen to be equal, and groups whose quantities cancel out to 0 are
// dropped. OrderBackText relies on the final sort.
const QString OrderBackQuery =
    u"SELECT O.\"MenuCode\", O.\"Tanto\", M.\"Name\", C.\"Name\", SUM(O.\"Quantity\"), SUM(O.\"Price\" * O.\"Quantity\") "
    u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" JOIN \"Companion\" C ON C.\"Code\" = O.\"Tanto\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND EXISTS (SELECT 1 FROM \"BackPoint\" B "
    u"WHERE B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\") "
    u"GROUP BY O.\"MenuCode\", O.\"Tanto\", M.\"Name\", C.\"Name\" HAVING SUM(O.\"Quantity\") <> 0 "
    u"UNION ALL "
    u"SELECT O.\"MenuCode\", K.\"CompanionCode\", M.\"Name\", C.\"Name\", SUM(O.\"Quantity\"), SUM(O.\"Price\" * O.\"Quantity\") "
    u"FROM \"UriageOrderBack\" K JOIN \"UriageOrder\" O ON O.\"KeyNo\" = K.\"KeyNo\" "
    u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" JOIN \"Companion\" C ON C.\"Code\" = K.\"CompanionCode\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND EXISTS (SELECT 1 FROM \"BackPoint\" B "
    u"WHERE B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = C.\"RankNo\") "
    u"GROUP BY O.\"MenuCode\", K.\"CompanionCode\", M.\"Name\", C.\"Name\" HAVING SUM(O.\"Quantity\") <> 0 "
    u"ORDER BY 1, 2"_s;

// EXISTS yields a shared line once however many shares it has. KeyNo in the select list keeps two
// otherwise equal lines of one receipt apart under DISTINCT.
const QString SplitOrderQuery =
    u"SELECT DISTINCT U.\"ReceiptNo\", U.\"CheckOutTime\", M.\"Name\", O.\"Quantity\", O.\"Price\", O.\"KeyNo\" "
    u"FROM \"Uriage\" U JOIN \"UriageOrder\" O ON O.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
    u"AND EXISTS (SELECT 1 FROM \"UriageOrderBack\" K WHERE K.\"KeyNo\" = O.\"KeyNo\") "
    u"ORDER BY U.\"ReceiptNo\", O.\"KeyNo\""_s;

// The inner join leaves out a share whose cast has no Companion row.
const QString SplitShareQuery =
    u"SELECT C.\"Name\", K.\"BackPoint\", K.\"BackCharge\", K.\"Sales\" FROM \"UriageOrderBack\" K "
    u"JOIN \"Companion\" C ON C.\"Code\" = K.\"CompanionCode\" WHERE K.\"KeyNo\" = :KEYNO ORDER BY K.\"CompanionCode\""_s;

// bind sets the parameters before the query opens, and read turns the current row into one Row. A
// list read and a later share read therefore see separate snapshots.
template <class Row, class Bind, class Read>
std::vector<Row> ReadRows(TDatabase& db, const QString& sql, Bind bind, Read read)
{
    std::vector<Row> rows;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), sql);
    bind(q);
    q.Open();
    while (q.Next()) rows.push_back(read(q));
    scope.Commit();
    return rows;
}

} // namespace

std::vector<TOrderBackItem> ReadOrderBackItems(TDatabase& db, const TTimeWindow& window)
{
    // Fields are taken by position, so both halves of the union and the member order of
    // TOrderBackItem have to change together.
    return ReadRows<TOrderBackItem>(db, OrderBackQuery, [&](TQuery& q) { window.Bind(q); }, [](TQuery& q) {
        return TOrderBackItem{int(q.Field(0).AsInteger()), int(q.Field(1).AsInteger()), q.Field(2).AsString(), q.Field(3).AsString(),
                              q.Field(4).AsInteger(), q.Field(5).AsCurrency()};
    });
}

TReceiptReport& OrderBackText(const std::vector<TOrderBackItem>& items, TReceiptReport& r)
{
    // The columns of an item line add up to 40 without the gap (4+1+20+4+1+10), which makes lines
    // of 48 columns on wide paper and 42 otherwise.
    const QString gap = r.Wide() ? QString(8, u' ') : QString(2, u' ');
    r.Line(u"ｺｰﾄﾞ 【商品名】"_s);
    r.Line(u"ｺｰﾄﾞ "_s + AnsiFormat(u"%-20s"_s + gap + u"数量 %.10s"_s, {u"キャスト名"_s, u" 金  額"_s})).Separator();
    qint64 groupQuantity = 0, totalQuantity = 0;
    Currency groupPrice, totalPrice;
    // Prints the group's sums, adds them to the grand total and resets them. It runs at each
    // change of item and once after the loop for the last group: quantities 2 and 3 of one item,
    // then 1 of the next, close as 5 and 1 and total 6.
    const auto closeGroup = [&] {
        r.Separator();
        r.Line(AnsiFormat(u"     %-20s"_s + gap + u"%4d %10.0n"_s, {u"合  計"_s, groupQuantity, groupPrice}));
        r.Separator().Empty();
        totalQuantity += groupQuantity;
        totalPrice += groupPrice;
        groupQuantity = 0;
        groupPrice = Currency();
    };
    const TOrderBackItem* previous = nullptr;
    for (const TOrderBackItem& item : items) {
        // Only neighbouring rows are compared, so unsorted items would open the same group twice.
        if (!previous || previous->MenuCode != item.MenuCode) {
            if (previous) closeGroup();
            r.Line(AnsiFormat(u"%4d 【%s】"_s, {item.MenuCode, item.MenuName})).Separator();
        }
        // The cast's name is cut at its field, so the line keeps the printer's width.
        r.Line(AnsiFormat(u"%4d %-20.20s"_s + gap + u"%4d %10.0n"_s, {item.Tanto, item.CompanionName, item.Quantity, item.Price}));
        groupQuantity += item.Quantity;
        groupPrice += item.Price;
        previous = &item;
    }
    closeGroup();   // a day without rows still shows one zero group
    r.Separator();
    // The quantity gets five digits here, and the label gives up one column for it, so the amounts
    // stay aligned with the lines above.
    r.Line(AnsiFormat(u"     %-19s"_s + gap + u"%5d %10.0n"_s, {u"総合計"_s, totalQuantity, totalPrice}));
    r.Separator();
    return r;
}

std::vector<TSplitOrder> ReadSplitOrders(TDatabase& db, const TTimeWindow& window)
{
    return ReadRows<TSplitOrder>(db, SplitOrderQuery, [&](TQuery& q) { window.Bind(q); }, [](TQuery& q) {
        // A NULL quantity is read as 0.
        return TSplitOrder{q.Field(0).AsInteger(), DateTimeField(q.Field(1)), q.Field(2).AsString(),
                           q.Field(3).IsNull() ? 0 : q.Field(3).AsInteger(), q.Field(4).AsCurrency(), q.Field(5).AsInteger()};
    });
}

std::vector<TSplitShare> ReadSplitShares(TDatabase& db, qint64 keyNo)
{
    return ReadRows<TSplitShare>(db, SplitShareQuery, [&](TQuery& q) { q.Param(u"KEYNO"_s).SetInteger(keyNo); },
                                 [](TQuery& q) {
                                     return TSplitShare{q.Field(0).AsString(), q.Field(1).AsCurrency(), q.Field(2).AsCurrency(), q.Field(3).AsCurrency()};
                                 });
}

QString SplitSlipText(const TReceiptText& text, const TSplitOrder& order, const std::vector<TSplitShare>& shares)
{
    // The three amounts and their blanks take 26 columns (8+1+8+1+8): 22+26 fills 48 columns,
    // 16+26 fills 42. The heading below is indented by the same width.
    const int nameWidth = text.CharCount() == 48 ? 22 : 16;
    TReceiptReport r(text);
    r.Title(u"日別分割処理"_s);
    r.Line(u"伝票番号："_s + QString::number(order.ReceiptNo));
    r.Line(u"精算日時："_s + order.CheckOutTime.toString(u"yyyy/MM/dd h:mm:ss"_s)).Empty();
    r.Line(u"分割オーダー"_s);
    r.Line(AnsiFormat(u"%-20.20s %s"_s, {order.Name, ToZenkaku(AnsiFormat(u"%m"_s, {order.Price}))})).Empty();
    r.Line(u"分割詳細"_s);
    r.Line(QString(nameWidth, u' ') + u"ポイント 　バック 売上金額"_s);
    for (const TSplitShare& s : shares) {
        // An ideographic space takes two columns, so inner ones are narrowed too before the name
        // is cut to nameWidth.
        const QString name = QString(s.Name).replace(u'　', u' ').trimmed();
        r.Line(AnsiFormat(u"%-*.*s%8.4n %8.0n %8.0n"_s, {nameWidth, nameWidth, name, s.BackPoint, s.BackCharge, s.Sales}));
    }
    return r.Result();
}
