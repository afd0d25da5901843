// The order entry by code: the bill beside the orders computed on showing and after a
// commit (seat charge, what the ordered items include of it, the counter table's class 99,
// tax), the entry part hidden after a commit, F1 and F9, no cleanup of lines that cancel out.

#include "OrderEntryFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/BillRefresh.h"
#include "floor/FloorScreens.h"
#include "floor/OrderEntryForm.h"
#include "floor/OrderEntryForm2.h"
#include "model/UriageDataModule.h"

#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
class OrderEntryByCodeTest : public TOrderEntryFixture {
protected:
    void SetUp() override
    {
        TOrderEntryFixture::SetUp();
        // Rank 1 (the guests' sets): 90 minutes at 1500 a person, 3000 for the two guests.
        Data()
            .ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 1, .BaseTime = 90, .BasePersonCharge = 1500})
            .Execute(u"UPDATE \"ChargeRank\" SET \"BaseCalcMethod\" = 1, \"ExtendCalcMethod\" = 1"_s)
            .UriageClass(10, u"ドリンク料"_s, tfExclusive)
            .MenuItem({.Code = 95, .Name = u"セット込"_s, .Price = 6000, .UriageCode = 10})
            .MenuTerms(95, {.IncludePattern = 1, .RoomCharge = 5000})
            .MenuItem({.Code = 96, .Name = u"貸切"_s, .Price = 8000, .UriageCode = 10})
            .MenuTerms(96, {.IncludePattern = 3});
        ReloadMasters();
    }
    // The bill's seat lines 0 (charge), 1 (included) and 3 (VIP) as "code:quantity:price".
    QStringList SeatLines(int rptr)
    {
        return Lines(rptr).filter(QRegularExpression(u"^[013]:"_s));
    }
    static QStringList Rows(QWidget* w, const QString& grid)
    {
        QStringList rows;
        auto* t = Child<QTableWidget>(w, grid);
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c) cells << t->item(r, c)->text();
            rows << cells.join(u' ');
        }
        return rows;
    }
};
} // namespace

// The seat lines of the bill computed again, case by case.
TEST_F(OrderEntryByCodeTest, TheBillFollowsWhatTheOrdersInclude)
{
    struct Case {
        const char* why;
        int rptr;
        std::vector<int> items;
        QStringList seat;
    };
    Data().Visit({.Rptr = 2, .CheckInTime = TClock::Now().addSecs(-30 * 60), .ReserveTime = 90});
    Rooms().LoadRoomInfo(2);
    Rooms().LoadLateInEarlyOut(2);
    const std::vector<Case> cases = {
        {"no included item: the seat charge alone", 0, {}, {u"0:2:3000"_s}},
        {"3000 against an included 5000", 0, {95}, {u"0:2:3000"_s, u"1:1:-3000"_s}},
        {"a full replacement takes the charge's place", 0, {96}, {u"0:2:8000"_s}},
        {"the counter (class 99) has no seat charge", 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Data().Execute(u"DELETE FROM \"MeisaiOrder\" WHERE \"MenuCode\" IN (95, 96)"_s);
        Uriage().AddUriageToMeisai(c.rptr, 1, 1, Currency(-1), true);   // a stale line to be replaced
        for (int code : c.items) Data().Order({.Rptr = c.rptr, .MenuCode = code, .Price = 6000});
        RecomputeOpenBill(Modules(), c.rptr);
        EXPECT_EQ(SeatLines(c.rptr), c.seat);
    }
}

// The front sale is entered on the touch screen also on a terminal that takes orders by code:
// the registry's order entry for the pseudo table 128 is the touch one, for a table the one
// by code.
TEST_F(OrderEntryByCodeTest, TheFrontSaleNeverOrdersByCode)
{
    LocalPreset.OptionFlag[loOrderEntry2] = true;
    RegisterFloorScreens(MainScreenServices(), Modules());
    for (const auto& [rptr, byCode] : {std::pair{FrontPointer, false}, std::pair{0, true}}) {
        bool touch = false, code = false;
        DriveModal([rptr] { return MainScreenServices().OrderEntry(nullptr, rptr); },
                   {[&](QWidget* w) {
                       touch = qobject_cast<TOrderEntryForm*>(w) != nullptr;
                       code = qobject_cast<TOrderEntryForm2*>(w) != nullptr;
                       static_cast<QDialog*>(w)->reject();
                   }});
        EXPECT_EQ(code, byCode) << rptr;
        EXPECT_EQ(touch, !byCode) << rptr;
    }
}

// Staff on the terminal with entry by code: the bill is shown on opening (3000 against an
// included 5000), a beer typed by code and "入力" twice; the entry part goes, the bill is
// computed again with the beer, F1 no longer opens the tickets, "閉じる" returns OK.
TEST_F(OrderEntryByCodeTest, StaffOrderByCodeAndSeeTheBill)
{
    Data().Order({.Rptr = 0, .MenuCode = 95, .Price = 6000});
    LocalPreset.OptionFlag[loOrderEntry2] = true;
    RegisterFloorScreens(MainScreenServices(), Modules());
    int tickets = 0;
    MainScreenServices().TicketEntry = [&tickets](QWidget*, int) {
        ++tickets;
        return int(mrOk);
    };
    const int result = DriveModal(
        [] { return MainScreenServices().OrderEntry(nullptr, 0); },
        {[&](QWidget* w) {
             EXPECT_NE(qobject_cast<TOrderEntryForm2*>(w), nullptr);
             EXPECT_TRUE(Rows(w, u"BillGrid"_s).contains(u"テーブル料包括分 1 -3,000"_s));
             auto* code = Child<TEditNumX>(w, u"CodeEdit"_s);
             code->setFocus();
             QTest::keyClick(code, Qt::Key_F1);
             EXPECT_EQ(tickets, 1);
             QTest::keyClicks(code, u"21"_s);
             QTest::keyClick(code, Qt::Key_Return);
             QTest::keyClick(Child<TEditNumX>(w, u"QuantityEdit"_s), Qt::Key_Return);
             Click(w, u"EntryButton"_s);
             EXPECT_FALSE(Child<QWidget>(w, u"EntryButton"_s)->isVisible());
             EXPECT_FALSE(Child<QWidget>(w, u"CodeEdit"_s)->isVisible());
             EXPECT_TRUE(Rows(w, u"BillGrid"_s).contains(u"ドリンク料 2 6,800"_s));
             QTest::keyClick(w, Qt::Key_F1);
             EXPECT_EQ(tickets, 1);
             GrabIfAsked(w, u"order-entry-bycode-after-commit.png"_s);
             Click(w, u"CloseOkButton"_s);
         }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(BillOrders(), (QStringList{u"60x1 @3000 cast 7"_s, u"95x1 @6000 cast 0"_s, u"21x1 @800 cast 0"_s}));
    EXPECT_EQ(SeatLines(0), (QStringList{u"0:2:3000"_s, u"1:1:-3000"_s}));
    EXPECT_EQ(Lines(0).filter(QRegularExpression(u"^9998:"_s)), QStringList{u"9998:1:680"_s});   // 10 % of 6800
    EXPECT_EQ(LogLines(), QStringList{u"オーダー入力2 テーブル:1"_s});
}

// By code, lines whose item and price sum to 0 stay on the bill.
TEST_F(OrderEntryByCodeTest, LinesThatCancelOutStay)
{
    auto entry = Entry(oeByCode);
    ASSERT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = 1, .Price = 800}), olAdded);
    ASSERT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = -1, .Price = 800}), olAdded);
    ASSERT_TRUE(entry->Commit());
    EXPECT_EQ(BillOrders(), (QStringList{u"60x1 @3000 cast 7"_s, u"21x1 @800 cast 0"_s, u"21x-1 @800 cast 0"_s}));
}
