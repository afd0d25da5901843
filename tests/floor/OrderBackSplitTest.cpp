// The order-back split without a window: the shares, the questions on closing, the casts a
// split goes to (guests still present, the bill, pending lines, B nominations) and the pending
// rows written.

#include "OrderBackFixture.h"

#include "app/SystemPreset.h"
#include "model/MenuItemDataModule.h"

using namespace Qt::StringLiterals;

namespace {
TOrderBackValues Values(Currency point, Currency charge, Currency sales, Currency free)
{
    return {point, charge, sales, free};
}
QStringList Texts(const std::vector<TOrderBackValues>& shares, int column)
{
    QStringList texts;
    for (const TOrderBackValues& s : shares) texts << s.Column(column).ToString();
    return texts;
}
Currency Scaled(int64_t n) { return Currency::FromScaled(n); }
} // namespace

// Equal shares that always add up to the total: the last share takes the rounding's rest.
TEST(OrderBackShares, AddUpToTheTotal)
{
    struct Case {
        const char* why;
        Currency total;
        int n;
        QStringList shares;
    };
    const std::vector<Case> cases = {
        // 2000 / 3 = 666.66666…: two shares round up, the last takes 666.6666, sum 2000.
        {"thirds of a back amount", Currency(2000), 3, {u"666.6667"_s, u"666.6667"_s, u"666.6666"_s}},
        // A return divides its negative total the same way.
        {"a return", Currency(-2000), 3, {u"-666.6667"_s, u"-666.6667"_s, u"-666.6666"_s}},
        // 0.0002 / 4 = 0.00005: a tie goes to the even digit 0.
        {"a tie rounds to even (down)", Scaled(2), 4, {u"0"_s, u"0"_s, u"0"_s, u"0.0002"_s}},
        // 0.0006 / 4 = 0.00015: a tie goes to the even digit 2.
        {"a tie rounds to even (up)", Scaled(6), 4, {u"0.0002"_s, u"0.0002"_s, u"0.0002"_s, u"0"_s}},
        {"one cast takes all", Currency(2000), 1, {u"2000"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (int column = 1; column <= TOrderBackValues::ColumnCount; ++column) {
            TOrderBackValues total;
            total.Column(column) = c.total;
            const std::vector<TOrderBackValues> shares = DivideOrderBack(total, c.n);
            EXPECT_EQ(Texts(shares, column), c.shares);
            Currency sum;
            for (const TOrderBackValues& s : shares) sum += s.Column(column);
            EXPECT_EQ(sum, c.total);
        }
    }
}

// The totals are the quantity times the rank-0 back values; an item without them gives none.
TEST(OrderBackShares, TotalsFromTheRankZeroValues)
{
    TMyMenuItem item;
    item.BackPointList.AddItem(1, Currency(99), Currency(99), Currency(99), Currency(99));
    EXPECT_EQ(OrderBackTotals(item, 2), TOrderBackValues{});
    item.BackPointList.AddItem(0, Currency(10), Currency(2000), Currency(3), Currency(20000));
    EXPECT_EQ(OrderBackTotals(item, -2), Values(-20, -4000, -40000, -6));
}

// Closing asks only about values whose shares exceed the total; a "no" to the back points
// ends the check, the other questions all come and the cursor goes to the last "no".
TEST(OrderBackShares, QuestionsOnClosing)
{
    const TOrderBackValues total = Values(10, 2000, 20000, 3);
    struct Case {
        const char* why;
        std::vector<TOrderBackValues> shares;
        std::vector<bool> answers;
        QStringList asked;       // the first word of each question asked
        int column;
    };
    const QString point = u"バックポイントの合計が元の値を超えますがよろしいですか？"_s;
    const QString charge = u"バック金額の合計が元の値を超えますがよろしいですか？"_s;
    const QString sales = u"売上金額の合計が元の値を超えますがよろしいですか？"_s;
    const QString free = u"フリーポイントの合計が元の値を超えますがよろしいですか？"_s;
    const std::vector<Case> cases = {
        {"exact shares ask nothing", DivideOrderBack(total, 3), {}, {}, 0},
        {"shares below the total ask nothing", {Values(1, 1, 1, 1)}, {}, {}, 0},
        {"raised back points, no", {Values(11, 0, 0, 0)}, {false}, {point}, 1},
        {"a no to the points ends it", {Values(11, 2001, 20001, 4)}, {false}, {point}, 1},
        {"yes to the points goes on", {Values(11, 2001, 0, 0)}, {true, true}, {point, charge}, 0},
        {"every other question comes", {Values(0, 2001, 20001, 4)}, {false, true, false}, {charge, sales, free}, 4},
        {"one no among them", {Values(0, 2001, 20001, 4)}, {false, true, true}, {charge, sales, free}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QStringList asked;
        size_t next = 0;
        const int column = ConfirmShareTotals(total, c.shares, [&](const QString& q) {
            asked << q;
            return next < c.answers.size() ? bool(c.answers[next++]) : true;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(column, c.column);
    }
    // A return compares signed values: -1 is above the total -2.
    QStringList asked;
    ConfirmShareTotals(Values(0, -2, 0, 0), {Values(0, -1, 0, 0)}, [&](const QString& q) {
        asked << q;
        return true;
    });
    EXPECT_EQ(asked, QStringList{charge});
}

// The grid's texts and what a typed share may be.
TEST(OrderBackShares, TextsAndTypedValues)
{
    EXPECT_EQ(OrderBackPointText(Scaled(12345678)), u"1,234.57 "_s);
    EXPECT_EQ(OrderBackMoneyText(Scaled(6666667)), u"¥667 "_s);
    EXPECT_EQ(OrderBackMoneyText(Currency(-1500)), u"-¥1,500 "_s);
    Currency v = Currency(7);
    EXPECT_TRUE(ParseOrderBackValue(u" 666.666700 "_s, v));
    EXPECT_EQ(v, Scaled(6666667));
    EXPECT_FALSE(ParseOrderBackValue(u"abc"_s, v));
    EXPECT_FALSE(ParseOrderBackValue(QString(), v));
    EXPECT_EQ(v, Scaled(6666667));
}

class OrderBackSplitTest : public TOrderBackFixture {};

// The split goes to the share-designated nominations in the last set of the guests still
// present and to this terminal's pending lines of such items; not to items without the
// mark, earlier sets, another terminal's lines or lines that cancel out.
TEST_F(OrderBackSplitTest, CastsOfPresentGuestsAndPendingLines)
{
    TTestVisit visit;
    visit.Guests = {
        {.Sets = {{.Nominations = {{60, 7}}}}},
        {.Sets = {{.Nominations = {{61, 8}}}}},                         // not share-designated
        {.Sets = {{.Nominations = {{60, 9}}}, {.Nominations = {{60, 11}}}}},  // only the last set counts
    };
    Data().Visit(visit);
    Pending(ClientNo(), 1, 60, 10);
    Pending(OtherTerminal, 2, 60, 8);
    Pending(ClientNo(), 3, 60, 9);           // a pending nomination and its return cancel out
    Pending(ClientNo(), 4, 60, 9, -1);
    EXPECT_EQ(Codes(Split().SplitCasts(0)), (QList<int>{7, 10, 11}));
    EXPECT_EQ(Split().SplitCasts(0).front().Name, u"キャスト7"_s);
}

// A guest who left no longer counts, also one who left before midnight while the business
// day goes on after it; a guest still present does.
TEST_F(OrderBackSplitTest, GuestsWhoLeftAreNoTargets)
{
    TTestVisit visit;
    visit.CheckInTime = QDateTime(QDate(2026, 8, 5), QTime(21, 0));
    visit.Guests = {
        {.Sets = {{.Nominations = {{60, 7}}}}},
        {.OutTime = QDateTime(QDate(2026, 8, 5), QTime(23, 30)), .Sets = {{.Nominations = {{60, 8}}}}},
        {.OutTime = QDateTime(QDate(2026, 8, 6), QTime(0, 40)), .Sets = {{.Nominations = {{60, 9}}}}},
    };
    Data().Visit(visit);
    TClock::Pin(QDateTime(QDate(2026, 8, 6), QTime(1, 0)));
    EXPECT_EQ(Codes(Split().SplitCasts(0)), QList<int>{7});
}

// With the bill as the source, the table's lines of share-designated items count per cast,
// and lines that cancel out do not.
TEST_F(OrderBackSplitTest, BillAsSourceWhenSetsAreIgnored)
{
    Guests({{60, 9}});
    Data()
        .Order({.Rptr = 0, .MenuCode = 60, .Tanto = 7})
        .Order({.Rptr = 0, .MenuCode = 60, .Tanto = 8})
        .Order({.Rptr = 0, .MenuCode = 60, .Quantity = -1, .Tanto = 8})
        .Order({.Rptr = 1, .MenuCode = 60, .Tanto = 10});
    SystemPreset.OrderBackIgnoreSet = true;
    EXPECT_EQ(Codes(Split().SplitCasts(0)), QList<int>{7});
}

// Without share-designated casts, B nominations take over when the setting says so.
TEST_F(OrderBackSplitTest, BNominationFallback)
{
    Guests({{61, 7}, {62, 8}});
    EXPECT_TRUE(Split().SplitCasts(0).empty());
    SystemPreset.DivideOrderBackBNominate = true;
    EXPECT_EQ(Codes(Split().SplitCasts(0)), QList<int>{8});
    Pending(ClientNo(), 1, 62, 9);
    EXPECT_EQ(Codes(Split().SplitCasts(0)), (QList<int>{8, 9}));
    // Share-designated casts come first: no fallback then.
    Pending(ClientNo(), 2, 60, 10);
    EXPECT_EQ(Codes(Split().SplitCasts(0)), QList<int>{10});
}

// A return is offered the table's earlier split orders of the item, oldest first, each with
// the casts its back went to; it then goes to that order's casts.
TEST_F(OrderBackSplitTest, EarlierOrdersAndTheirCasts)
{
    Guests({{60, 7}});
    const QDateTime now = TClock::Now();
    const qint64 second = SplitOrder(now.addSecs(-600), {8, 9});
    const qint64 first = SplitOrder(now.addSecs(-1200), {7});
    Data().Order({.Rptr = 0, .MenuCode = Shared, .Price = 20000});      // no back rows: not offered
    const std::vector<TEarlierOrder> orders = Split().EarlierOrders(0, Shared);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].KeyNo, first);
    EXPECT_EQ(orders[0].CastNames, QStringList{u"キャスト7"_s});
    EXPECT_EQ(orders[1].KeyNo, second);
    EXPECT_EQ(orders[1].CastNames, (QStringList{u"キャスト8"_s, u"キャスト9"_s}));
    EXPECT_EQ(orders[1].Time, now.addSecs(-600));
    EXPECT_EQ(Codes(Split().OrderCasts(second)), (QList<int>{8, 9}));
    EXPECT_TRUE(Split().OrderCasts(0).empty());
    EXPECT_TRUE(Split().EarlierOrders(0, 60).empty());
}

// The pending rows of a line: one per cast, written again over the same line's rows.
TEST_F(OrderBackSplitTest, PendingRowsPerCast)
{
    const std::vector<TSplitCast> casts = {{7, u"キャスト7"_s}, {8, u"キャスト8"_s}};
    Split().WritePending(41, casts, DivideOrderBack(Values(10, 2000, 20000, 3), 2));
    EXPECT_EQ(PendingRows(41), (QStringList{u"7:5:1000:10000:1.5"_s, u"8:5:1000:10000:1.5"_s}));
    Split().WritePending(41, casts, {Values(1, 2, 3, 4), Values(9, 1998, 19997, -1)});
    EXPECT_EQ(PendingRows(41), (QStringList{u"7:1:2:3:4"_s, u"8:9:1998:19997:-1"_s}));
    EXPECT_TRUE(PendingRows(42).empty());
}
