#pragma once
// The order-back split without a window: which casts share the back values of a shared item
// (the share-designated items of the table's guests still present, or of its bill, and this
// terminal's pending lines; B nominations when nobody else is found), the equal shares, the
// questions asked when edited shares exceed the totals, the earlier orders a return may undo,
// and the pending back rows ("OrderBackTemp") written for one scratch line.
//
//     TOrderBackSplit split(db, clientNo);
//     const std::vector<TSplitCast> casts = split.SplitCasts(rptr);
//     const TOrderBackValues total = OrderBackTotals(menuItem, quantity);
//     split.WritePending(serialNo, casts, DivideOrderBack(total, int(casts.size())));

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDatabase;
class TMyMenuItem;

// The four back values of an order or of one cast's share. Columns as the split grid shows
// them: 1 back points, 2 back amount, 3 "Other1" (sales), 4 "Other2" (free points).
struct TOrderBackValues {
    Currency BackPoint;
    Currency BackCharge;
    Currency Sales;
    Currency FreePoint;

    static constexpr int ColumnCount = 4;
    Currency& Column(int column);
    Currency Column(int column) const;
    friend bool operator==(const TOrderBackValues&, const TOrderBackValues&) = default;
};

struct TSplitCast {
    int Code = 0;
    QString Name;
    friend bool operator==(const TSplitCast&, const TSplitCast&) = default;
};

// One earlier order of the item on the table's bill, with the casts its back went to.
struct TEarlierOrder {
    qint64 KeyNo = 0;
    QDateTime Time;
    QStringList CastNames;
};

// At most this many casts share one order.
constexpr int MaxSplitCasts = 14;
// At most this many earlier orders are offered to a return.
constexpr int MaxEarlierOrders = 15;

// The order's totals: quantity (signed) times the item's back values for cast rank 0; zero
// when the item has none.
TOrderBackValues OrderBackTotals(const TMyMenuItem& item, int quantity);

// n equal shares of total, each value rounded to four decimals (ties to even); the last share
// takes what rounding left over, so the shares add up to the total exactly.
std::vector<TOrderBackValues> DivideOrderBack(const TOrderBackValues& total, int n);

// The check when the split dialog is confirmed: for each value whose shares add up to more
// than the total (signed, so a return compares its negative values), ask(text) is asked and
// answers whether to go on. The back-point question comes first and a "no" to it ends the
// check; the other three are asked in turn whatever the answers. Returns 0 when the shares
// may be kept, otherwise the column (1 to 4) of the last "no", where the cursor goes.
int ConfirmShareTotals(const TOrderBackValues& total, const std::vector<TOrderBackValues>& shares,
                       const std::function<bool(const QString& question)>& ask);

// How the split grid shows a value: points with two decimals and thousands separators,
// amounts as money without decimals; both followed by a blank.
QString OrderBackPointText(Currency value);
QString OrderBackMoneyText(Currency value);
// A typed share: a decimal number; false when it is none.
bool ParseOrderBackValue(const QString& text, Currency& value);

class TOrderBackSplit {
public:
    TOrderBackSplit(TDatabase& db, int clientNo) : FDb(db), FClientNo(clientNo) {}

    // The casts a new order of a shared item on table rptr is split among, by code: the
    // share-designated items of the table's guests still present (no check-out time), each
    // nomination counting once, or, with SystemPreset.OrderBackIgnoreSet, of the table's bill;
    // together with this terminal's pending lines of such items. Lines that cancel out do not
    // count. When nobody is found and SystemPreset.DivideOrderBackBNominate is on, the guests'
    // and pending B nominations instead. At most MaxSplitCasts.
    std::vector<TSplitCast> SplitCasts(int rptr) const;
    // The casts the back of the earlier bill line keyNo went to, by code.
    std::vector<TSplitCast> OrderCasts(qint64 keyNo) const;
    // The table's earlier orders of the item that had back rows, oldest first, at most
    // MaxEarlierOrders.
    std::vector<TEarlierOrder> EarlierOrders(int rptr, int menuCode) const;
    // Writes the shares of scratch line serialNo, one pending row per cast (replacing a row
    // the line already had for that cast), in one unit of work.
    void WritePending(qint64 serialNo, const std::vector<TSplitCast>& casts,
                      const std::vector<TOrderBackValues>& shares) const;

private:
    enum class TSource { ShareDesignated, BNomination };
    std::vector<TSplitCast> ReadCasts(int rptr, TSource source, bool fromBill) const;

    TDatabase& FDb;
    int FClientNo;
};
