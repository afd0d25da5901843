/*
 * Finds the casts who share the back of an order, cuts its four values into shares and stores
 * these as pending rows. OrderBackTotals gives the amount to divide, SplitCasts or OrderCasts the
 * casts, and DivideOrderBack one share per cast. WritePending pairs casts and shares by position,
 * so neither list may be reordered alone. The column numbers 1 to 4 link the division, the check
 * of edited shares and its questions. The class keeps only the database and the client number, so
 * each call reads the current rows.
 */
#include "floor/OrderBackSplit.h"

#include "app/SystemPreset.h"
#include "model/MenuItemDataModule.h"
#include "model/QueryRows.h"
#include "platform/db/TransactionScope.h"

#include <QLocale>
#include <cstdlib>
#include <stdexcept>

using namespace Qt::StringLiterals;

// Columns count from 1, so 0 or 5 throws. The questions in ConfirmShareTotals follow the same
// order.
Currency& TOrderBackValues::Column(int column)
{
    switch (column) {
    case 1: return BackPoint;
    case 2: return BackCharge;
    case 3: return Sales;
    case 4: return FreePoint;
    }
    throw std::out_of_range("order-back column out of range");
}

// Returns a copy, and borrows the switch of the other overload, which changes nothing itself.
Currency TOrderBackValues::Column(int column) const
{
    return const_cast<TOrderBackValues*>(this)->Column(column);
}

TOrderBackValues OrderBackTotals(const TMyMenuItem& item, int quantity)
{
    // A negative index means that the item has no entry for rank 0. The sign of quantity carries
    // through: -2 pieces at 150 give -300.
    const int index = item.BackPointList.Find(0);
    if (index < 0) return {};
    const TBackPoint& b = item.BackPointList.Get(index);
    return {b.BackPoint * quantity, b.BackCharge * quantity, b.Sales * quantity, b.FreePoint * quantity};
}

namespace {
// value / n to four decimals, a tie going to the even last digit.
Currency EvenShare(Currency value, int n)
{
    // Works on whole ten-thousandths to avoid floating point: 100 / 3 is 1000000 / 3, quotient
    // 333333, remainder 1, so 33.3333.
    const int64_t scaled = value.Scaled();
    int64_t q = scaled / n;
    const int64_t r = scaled % n;
    const int64_t twice = 2 * std::llabs(r);
    // Integer division cuts towards zero, so rounding steps away from it. The direction comes from
    // scaled because q may be 0: -2 / 3 gives q = 0 and remainder -2, and becomes -1. On a tie
    // only an odd q moves: 3 / 2 becomes 2, and 5 / 2 stays 2.
    if (twice > n || (twice == n && (q % 2) != 0)) q += scaled < 0 ? -1 : 1;
    return Currency::FromScaled(q);
}
} // namespace

std::vector<TOrderBackValues> DivideOrderBack(const TOrderBackValues& total, int n)
{
    std::vector<TOrderBackValues> shares;
    // No casts give no shares. Going on would divide by zero and call back() on an empty list.
    if (n <= 0) return shares;
    shares.resize(size_t(n));
    for (int column = 1; column <= TOrderBackValues::ColumnCount; ++column) {
        const Currency share = EvenShare(total.Column(column), n);
        Currency given;
        for (int i = 0; i < n - 1; ++i) {
            shares[size_t(i)].Column(column) = share;
            given += share;
        }
        // The last share is the total less what was given, not a rounded value: 200 among three
        // gives 66.6667, 66.6667 and 66.6666. With n = 1 the loop does not run and the one share
        // is the whole total.
        shares.back().Column(column) = total.Column(column) - given;
    }
    return shares;
}

int ConfirmShareTotals(const TOrderBackValues& total, const std::vector<TOrderBackValues>& shares,
                       const std::function<bool(const QString&)>& ask)
{
    // Indexed by column - 1, so the order must match TOrderBackValues::Column.
    static const QString questions[TOrderBackValues::ColumnCount] = {
        u"バックポイントの合計が元の値を超えますがよろしいですか？"_s,
        u"バック金額の合計が元の値を超えますがよろしいですか？"_s,
        u"売上金額の合計が元の値を超えますがよろしいですか？"_s,
        u"フリーポイントの合計が元の値を超えますがよろしいですか？"_s,
    };
    int refused = 0;
    for (int column = 1; column <= TOrderBackValues::ColumnCount; ++column) {
        Currency sum;
        for (const TOrderBackValues& s : shares) sum += s.Column(column);
        // An equal or smaller sum passes without a question. For a return with total -300, shares
        // adding up to -200 are larger and are asked about, while -400 passes.
        if (sum <= total.Column(column)) continue;
        if (!ask(questions[column - 1])) {
            // A later "no" overwrites an earlier one: refusing columns 2 and 4 returns 4.
            refused = column;
            if (column == 1) break;
        }
    }
    return refused;
}

QString OrderBackPointText(Currency value)
{
    return QLocale(QLocale::English).toString(value.ToDouble(), 'f', 2) + u' ';
}

QString OrderBackMoneyText(Currency value)
{
    const QString yen = Currency(value.Round()).ToYenString();
    // Moves the minus sign in front of the yen sign: -500 is shown as "-¥500 ".
    return yen.startsWith(u'-') ? u"-¥"_s + yen.mid(1) + u' ' : u"¥"_s + yen + u' ';
}

bool ParseOrderBackValue(const QString& text, Currency& value)
{
    bool ok = false;
    const Currency parsed = Currency::FromString(text.trimmed(), &ok);
    // value is left untouched when the text is no number, so the caller keeps what it had. The
    // trimming also removes the blank that the display texts end with.
    if (ok) value = parsed;
    return ok;
}

std::vector<TSplitCast> TOrderBackSplit::ReadCasts(int rptr, TSource source, bool fromBill) const
{
    // The flag is one of two fixed column names; every value is bound.
    const QString flag = source == TSource::ShareDesignated ? u"MI.\"OrderChargeWhenSelectFlag\""_s
                                                            : u"MI.\"BRankNominateFlag\""_s;
    // Both variants deliver cast, name, item and quantity in the same order, as the UNION with the
    // pending lines requires. The guest variant counts each nomination as quantity 1.
    const QString held =
        fromBill
            ? u"SELECT MO.\"Tanto\" AS \"Tanto\", CO.\"Name\" AS \"Name\", MO.\"MenuCode\" AS \"MenuCode\", "
              "MO.\"Quantity\" AS \"Quantity\" FROM \"MeisaiOrder\" MO "
              "JOIN \"MenuItem\" MI ON MI.\"Code\" = MO.\"MenuCode\" "
              "JOIN \"Companion\" CO ON CO.\"Code\" = MO.\"Tanto\" "
              "WHERE MO.\"Rptr\" = :RPTR AND "_s + flag + u" = 1"_s
            // The last set of every guest still present; a guest who left, whenever, is no
            // longer at the table.
            : u"SELECT NI.\"CompanionCode\" AS \"Tanto\", CO.\"Name\" AS \"Name\", NI.\"MenuCode\" AS \"MenuCode\", "
              "1 AS \"Quantity\" FROM \"SetChargeRank\" SC "
              "JOIN \"LateInEarlyOut\" LI ON LI.\"Rptr\" = SC.\"Rptr\" AND LI.\"IndexNo\" = SC.\"IndexNo\" "
              "JOIN \"NominateItem\" NI ON NI.\"Rptr\" = SC.\"Rptr\" AND NI.\"IndexNo\" = SC.\"IndexNo\" "
              "AND NI.\"SetNo\" = SC.\"SetNo\" "
              "JOIN \"MenuItem\" MI ON MI.\"Code\" = NI.\"MenuCode\" "
              "JOIN \"Companion\" CO ON CO.\"Code\" = NI.\"CompanionCode\" "
              "WHERE SC.\"Rptr\" = :RPTR AND SC.\"SetNo\" = (SELECT MAX(SC2.\"SetNo\") FROM \"SetChargeRank\" SC2 "
              "WHERE SC2.\"Rptr\" = SC.\"Rptr\" AND SC2.\"IndexNo\" = SC.\"IndexNo\") "
              "AND (LI.\"OutTime\" IS NULL OR LI.\"OutTime\" <= :NOOUT) AND "_s + flag + u" = 1"_s;
    // Selected by terminal alone, without a table condition. The column names of the union come
    // from the first SELECT, so none are needed here.
    const QString pending =
        u"SELECT OT.\"TantoCode\", CO.\"Name\", OT.\"Code\", OT.\"Quantity\" FROM \"OrderTemp\" OT "
        "JOIN \"MenuItem\" MI ON MI.\"Code\" = OT.\"Code\" "
        "JOIN \"Companion\" CO ON CO.\"Code\" = OT.\"TantoCode\" "
        "WHERE OT.\"ClientNo\" = :CLIENTNO AND "_s + flag + u" = 1"_s;
    // UNION ALL keeps equal lines, which the sum needs. Quantities are added per cast and item: 2
    // on the bill and -2 pending make 0 and drop out, but do not offset another item of the same
    // cast. DISTINCT then lists a cast with several items once. Sorting by code decides who
    // remains when the limit cuts the list.
    const QString sql = u"SELECT DISTINCT T.\"Tanto\", T.\"Name\" FROM ("_s + held + u" UNION ALL "_s + pending +
                        u") T GROUP BY T.\"Tanto\", T.\"Name\", T.\"MenuCode\" HAVING SUM(T.\"Quantity\") > 0 "
                        "ORDER BY 1"_s;
    TQueryParams params{{u"RPTR"_s, rptr}, {u"CLIENTNO"_s, FClientNo}};
    // :NOOUT occurs only in the guest variant, so it is bound only there.
    if (!fromBill) params.push_back({u"NOOUT"_s, ZeroDateTime()});
    const TQueryRows rows = TQueryRows::Read(FDb, sql, params);
    std::vector<TSplitCast> casts;
    for (int r = 0; r < rows.Count() && r < MaxSplitCasts; ++r)
        casts.push_back({int(rows.Field(r, u"Tanto"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString()});
    return casts;
}

std::vector<TSplitCast> TOrderBackSplit::SplitCasts(int rptr) const
{
    std::vector<TSplitCast> casts = ReadCasts(rptr, TSource::ShareDesignated, SystemPreset.OrderBackIgnoreSet);
    // The fallback reads the guests' nominations even when the first search used the bill.
    if (casts.empty() && SystemPreset.DivideOrderBackBNominate)
        casts = ReadCasts(rptr, TSource::BNomination, false);
    return casts;
}

std::vector<TSplitCast> TOrderBackSplit::OrderCasts(qint64 keyNo) const
{
    const TQueryRows rows = TQueryRows::Read(
        FDb,
        u"SELECT DISTINCT CO.\"Code\" AS \"Tanto\", CO.\"Name\" FROM \"MeisaiOrderBack\" OB "
        "JOIN \"Companion\" CO ON CO.\"Code\" = OB.\"CompanionCode\" WHERE OB.\"KeyNo\" = :KEYNO ORDER BY 1"_s,
        {{u"KEYNO"_s, keyNo}});
    std::vector<TSplitCast> casts;
    for (int r = 0; r < rows.Count() && r < MaxSplitCasts; ++r)
        casts.push_back({int(rows.Field(r, u"Tanto"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString()});
    return casts;
}

std::vector<TEarlierOrder> TOrderBackSplit::EarlierOrders(int rptr, int menuCode) const
{
    // Gives one row per order and cast. Sorting by time and then key keeps the rows of an order
    // together, which the grouping below relies on.
    const TQueryRows rows = TQueryRows::Read(
        FDb,
        u"SELECT MO.\"KeyNo\", MO.\"DateTime\", CO.\"Name\" FROM \"MeisaiOrder\" MO "
        "JOIN \"MeisaiOrderBack\" OB ON OB.\"KeyNo\" = MO.\"KeyNo\" "
        "JOIN \"Companion\" CO ON CO.\"Code\" = OB.\"CompanionCode\" "
        "WHERE MO.\"Rptr\" = :RPTR AND MO.\"MenuCode\" = :MENUCODE "
        "ORDER BY MO.\"DateTime\", MO.\"KeyNo\", CO.\"Code\""_s,
        {{u"RPTR"_s, rptr}, {u"MENUCODE"_s, menuCode}});
    std::vector<TEarlierOrder> orders;
    for (int r = 0; r < rows.Count(); ++r) {
        const qint64 key = rows.Field(r, u"KeyNo"_s).AsInteger();
        if (orders.empty() || orders.back().KeyNo != key) {
            // Tested only when a new order begins, so the last order admitted still gets all its
            // cast names.
            if (int(orders.size()) == MaxEarlierOrders) break;
            orders.push_back({key, rows.Field(r, u"DateTime"_s).AsDateTime(), {}});
        }
        orders.back().CastNames << rows.Field(r, u"Name"_s).AsString();
    }
    return orders;
}

void TOrderBackSplit::WritePending(qint64 serialNo, const std::vector<TSplitCast>& casts,
                                   const std::vector<TOrderBackValues>& shares) const
{
    // Checked before the transaction opens, so a mismatch writes nothing.
    if (casts.size() != shares.size()) throw std::invalid_argument("one share per cast");
    TTransactionScope scope(FDb);
    // A row is identified by terminal, line and cast, so writing again replaces the values. Rows
    // of casts who are not in the list stay as they are.
    TQuery q(scope.Transaction(),
             u"UPDATE OR INSERT INTO \"OrderBackTemp\" (\"ClientNo\", \"SerialNo\", \"CompanionNo\", \"BackPoint\", "
             "\"BackCharge\", \"Sales\", \"FreePoint\") VALUES (:CLIENTNO, :SERIALNO, :COMPANIONNO, :BACKPOINT, "
             ":BACKCHARGE, :SALES, :FREEPOINT) MATCHING (\"ClientNo\", \"SerialNo\", \"CompanionNo\")"_s);
    for (size_t i = 0; i < casts.size(); ++i) {
        q.Param(u"CLIENTNO"_s).SetInteger(FClientNo);
        q.Param(u"SERIALNO"_s).SetInteger(serialNo);
        q.Param(u"COMPANIONNO"_s).SetInteger(casts[i].Code);
        q.Param(u"BACKPOINT"_s).SetCurrency(shares[i].BackPoint);
        q.Param(u"BACKCHARGE"_s).SetCurrency(shares[i].BackCharge);
        q.Param(u"SALES"_s).SetCurrency(shares[i].Sales);
        q.Param(u"FREEPOINT"_s).SetCurrency(shares[i].FreePoint);
        q.Execute();
    }
    scope.Commit();
}
