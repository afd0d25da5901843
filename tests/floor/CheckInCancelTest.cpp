// The check-in cancel: one reversal line per ordered item, price and cast with its rank, the
// stock given back, the table vacant, and the printouts only after the commit; a failure
// keeps everything and a retry reverses once; of two terminals only one cancels; the cancel
// printout's bytes; the screen as the staff use it, registered for the table menu.

#include "OrderEntryFixture.h"

#include "devices/ReceiptText.h"
#include "floor/BillRefresh.h"
#include "floor/CheckInCancel.h"
#include "floor/CheckInCancelForm.h"
#include "floor/FloorScreens.h"
#include "floor/ScreenAction.h"
#include "model/StockControlDataModule.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// An order line of the bill: item, quantity, unit price, cast and the cast's rank.
struct TLine {
    int Code, Quantity, Price, Tanto, Rank;
};

class CheckInCancelTest : public TOrderEntryFixture {
protected:
    void SetUp() override
    {
        TOrderEntryFixture::SetUp();
        // The beer is counted in cans: 24 in stock.
        Data().Row(u"Material"_s, {{u"Code"_s, 1}, {u"Name"_s, u"ビール"_s}, {u"MaterialClass"_s, 1},
                                   {u"UnitLoose"_s, 1.0}, {u"UnitStock"_s, 24.0}, {u"LooseStock"_s, 0.0},
                                   {u"UnitCost"_s, 0.0}, {u"LooseCost"_s, 0.0}},
                   {u"Code"_s});
        Data().Row(u"ItemLink"_s, {{u"MenuCode"_s, 21}, {u"MaterialCode"_s, 1}, {u"UseQuantity"_s, 1.0}});
    }
    void Orders(const std::vector<TLine>& lines)
    {
        Data().Execute(u"DELETE FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0"_s);
        for (const TLine& l : lines) {
            Data().Order({.Rptr = 0, .MenuCode = l.Code, .Quantity = l.Quantity, .Price = l.Price, .Tanto = l.Tanto});
            Data().Execute(u"UPDATE \"MeisaiOrder\" SET \"TantoRank\" = :P1 WHERE \"KeyNo\" = "
                           "(SELECT MAX(\"KeyNo\") FROM \"MeisaiOrder\")"_s,
                           {l.Rank});
        }
    }
    // This (stand-alone) terminal's pending lines as "code x quantity @price cast/rank", in order.
    QStringList Pending()
    {
        QStringList rows;
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"Code\", \"Quantity\", \"Price\", \"TantoCode\", \"TantoRank\" FROM \"OrderTemp\" "
                     "WHERE \"ClientNo\" = :C ORDER BY \"SerialNo\""_s);
        q.Param(u"C"_s).SetInteger(0);
        q.Open();
        while (q.Next())
            rows << u"%1x%2 @%3 %4/%5"_s.arg(q.Field(0).AsInteger())
                        .arg(q.Field(1).AsInteger())
                        .arg(q.Field(2).AsCurrency().ToString())
                        .arg(q.Field(3).AsInteger())
                        .arg(q.Field(4).AsInteger());
        tr.Commit();
        return rows;
    }
    qint64 Cans() { return Data().ScalarInt(u"SELECT CAST(\"UnitStock\" AS INTEGER) FROM \"Material\" WHERE \"Code\" = 1"_s); }
    int Condition() { return int(Data().ScalarInt(u"SELECT \"Condition\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s)); }
    qint64 Audits() { return Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 1001"_s); }

    // A cancel whose printouts record the table's condition they met.
    std::unique_ptr<TCheckInCancel> Cancel(TDataModules& modules)
    {
        return std::make_unique<TCheckInCancel>(
            modules,
            [this](const TCheckInCancelPrintout& p) {
                Printed << u"cancel %1 condition %2"_s.arg(p.StandBy ? u"待機取消"_s : u"来店取消"_s).arg(Condition());
                Printouts.push_back(p);
            },
            [this](int rptr) { Printed << u"slips %1 pending %2"_s.arg(rptr).arg(Pending().size()); });
    }
    std::unique_ptr<TCheckInCancel> Cancel() { return Cancel(Modules()); }

    QStringList Printed;
    std::vector<TCheckInCancelPrintout> Printouts;
};

struct TReversalCase {
    const char* Name;
    std::vector<TLine> Bill;
    QStringList Reversal;
};

class CheckInCancelReversalTest : public CheckInCancelTest, public ::testing::WithParamInterface<TReversalCase> {};

TEST_P(CheckInCancelReversalTest, OneReversalLinePerItemPriceAndCast)
{
    const TReversalCase& c = GetParam();
    Orders(c.Bill);
    // A line left pending by an earlier order entry of this terminal goes.
    Data().Execute(u"EXECUTE PROCEDURE \"AppendOrderTemp\" (0, 90, 1, 5000, 0, :P1, 0, 0, '')"_s, {TClock::Now()});
    auto cancel = Cancel();
    cancel->Load(0);
    cancel->Cancel();
    EXPECT_EQ(Pending(), c.Reversal);
    EXPECT_EQ(Condition(), int(rcVacant));
    EXPECT_EQ(Audits(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckInCancelReversalTest,
    ::testing::Values(
        TReversalCase{"OneItemOneCast", {{21, 2, 800, 7, 2}}, {u"21x-2 @800 7/2"_s}},
        // The same item by two casts: two lines, each with its own cast and rank.
        TReversalCase{"SameItemTwoCasts",
                      {{21, 2, 800, 7, 2}, {21, 1, 800, 8, 1}},
                      {u"21x-2 @800 7/2"_s, u"21x-1 @800 8/1"_s}},
        // Two orders of one item by one cast at one price are one line.
        TReversalCase{"OrdersCollected", {{21, 1, 800, 7, 2}, {21, 2, 800, 7, 2}}, {u"21x-3 @800 7/2"_s}},
        // Another price of the same item is a line of its own.
        TReversalCase{"TwoPrices", {{22, 1, 1200, 0, 0}, {22, 2, 1500, 0, 0}},
                      {u"22x-1 @1200 0/0"_s, u"22x-2 @1500 0/0"_s}},
        // Taken back completely: nothing to reverse; partly: the rest.
        TReversalCase{"TakenBack",
                      {{70, 1, 1000, 9, 1}, {70, -1, 1000, 9, 1}, {21, 3, 800, 0, 0}, {21, -1, 800, 0, 0}},
                      {u"21x-2 @800 0/0"_s}},
        TReversalCase{"NoOrders", {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The cancel as staff see it: the cans come back, the table is vacant with its audit record,
// and the printouts come after the commit (the table already vacant, the reversal pending).
TEST_F(CheckInCancelTest, StockComesBackAndPrintoutsFollowTheCommit)
{
    Orders({{21, 3, 800, 7, 2}, {60, 1, 3000, 7, 1}});
    auto cancel = Cancel();
    cancel->Load(0);
    ASSERT_EQ(cancel->Orders().size(), 2u);
    cancel->Cancel();
    EXPECT_EQ(Cans(), 27);
    EXPECT_EQ(Printed, (QStringList{u"cancel 来店取消 condition 0"_s, u"slips 0 pending 2"_s}));
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcVacant);
    EXPECT_TRUE(Prompts->Prompts.empty()) << Said();
}

// The bill shown is the table's as it stands now, computed as the table data screen computes
// it, not whatever the last pass left: here the drinks ordered since.
TEST_F(CheckInCancelTest, TheBillIsTheTablesAsItStandsNow)
{
    Orders({{21, 3, 800, 7, 2}});
    const Currency stale = ReadBillPanel(Db(), 0).Total;
    auto cancel = Cancel();
    cancel->Load(0);
    EXPECT_GE(cancel->Billed(), stale + Currency(2400));
    EXPECT_EQ(cancel->Billed(), ReadBillPanel(Db(), 0).Total);
    EXPECT_FALSE(cancel->Bill().empty());
}

// The stock another terminal holds makes the cancel fail whole: the table stays, the pending
// line of this terminal stays, no stock moves and nothing prints; the retry reverses once.
TEST_F(CheckInCancelTest, AFailureKeepsEverythingAndTheRetryReversesOnce)
{
    Orders({{21, 2, 800, 7, 2}});
    Data().Execute(u"EXECUTE PROCEDURE \"AppendOrderTemp\" (0, 90, 1, 5000, 0, :P1, 0, 0, '')"_s, {TClock::Now()});
    auto cancel = Cancel();
    cancel->Load(0);
    TDatabase other;
    other.Attach(DatabasePath());
    {
        TTransaction holding(other);
        holding.ExecuteImmediate(u"UPDATE \"Material\" SET \"Name\" = 'X' WHERE \"Code\" = 1"_s);
        EXPECT_ANY_THROW(cancel->Cancel());
        holding.Rollback();
    }
    other.Detach();
    EXPECT_EQ(Condition(), int(rcStaying));
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
    EXPECT_EQ(Pending(), QStringList{u"90x1 @5000 0/0"_s});
    EXPECT_EQ(Cans(), 24);
    EXPECT_EQ(Audits(), 0);
    EXPECT_TRUE(Printed.isEmpty());

    cancel->Cancel();
    EXPECT_EQ(Pending(), QStringList{u"21x-2 @800 7/2"_s});
    EXPECT_EQ(Cans(), 26);
    EXPECT_EQ(Audits(), 1);
    EXPECT_EQ(Printed.size(), 2);
}

// Two terminals cancel the same visit: the first wins; the second is refused in the system's
// words before it writes anything, so nothing is reversed or given back to stock twice.
TEST_F(CheckInCancelTest, OfTwoTerminalsOnlyOneCancels)
{
    Orders({{21, 2, 800, 7, 2}});
    TDatabase otherDb;
    otherDb.Attach(DatabasePath());
    {
        TDataModulesSettings settings = ModulesSettings();
        settings.ChecksForms = false;
        TDataModules other(otherDb, settings);
        CreateAllModules(other);
        other.Rooms().LoadRoomInfo(-1);
        other.Rooms().LoadLateInEarlyOut(-1);

        auto mine = Cancel();
        TCheckInCancel theirs(other, {}, {});
        mine->Load(0);
        theirs.Load(0);
        mine->Cancel();
        bool done = true;
        const QStringList said = CatchMessageBoxes([&] { done = RunScreenAction(u"来店取消"_s, [&] { theirs.Cancel(); }); });
        EXPECT_FALSE(done);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(u"他の端末で変更されています"_s)) << said[0].toStdString();
        // One reversal only, though both terminals stand alone on the one pending key.
        EXPECT_EQ(Pending(), QStringList{u"21x-2 @800 7/2"_s});
        EXPECT_EQ(other.Rooms().GetRoomCondition(0), rcVacant);
    }
    otherDb.Detach();
    EXPECT_EQ(Cans(), 26);
    EXPECT_EQ(Audits(), 1);
}

// The printout's bytes at 42 and 48 columns: a member without a name, an item not marked for
// the receipt left out, the bill lines and the total in full-width digits.
TEST_F(CheckInCancelTest, PrintoutBytes)
{
    TCheckInCancelPrintout p;
    p.RoomNumber = 12;
    p.Persons = 3;
    p.MemberNumber = 45;
    p.MemberClassName = u"ゴールド"_s;
    p.CheckInTime = QDateTime(QDate(2026, 8, 5), QTime(20, 5));
    p.CheckOutTime = QDateTime(QDate(2026, 8, 5), QTime(21, 40));
    p.Orders = {{.MenuCode = 21, .Name = u"ビール"_s, .ReceiptPrint = true, .Quantity = 2, .Amount = 1600},
                {.MenuCode = 22, .Name = u"フルーツ"_s, .ReceiptPrint = false, .Quantity = 1, .Amount = 1200}};
    p.Bill = {{u"セット料金"_s, 1, 5000}, {u"飲食"_s, 1, 2800}};
    p.Billed = 7800;
    for (const int width : {42, 48}) {
        const TReceiptText text(width);
        const QString pad(width == 48 ? 8 : 2, u' ');
        const QString sep = text.ReceiptSeparator();
        const QString expected = text.ReceiptHeaderString(u"来店取消"_s, false) + u'\n'
            + u"テーブル番号 １２  人数 ３名\n"_s
            + u"会員番号 ００００００４５\n会員区分 ゴールド\n上  様\n"_s
            + u"来店 20:05  精算 21:40  滞在 1:35\n"_s
            + u"No.  商  品  名          "_s + pad + u"数量     金  額\n"_s + sep
            + u"0021 ビール              "_s + pad + u"   2     \\1,600\n"_s + sep
            + u"セット料金          "_s + pad + u"　　　　￥５，０００\n"_s
            + u"飲食                "_s + pad + u"　　　　￥２，８００\n"_s + sep
            + u"請求金額            "_s + pad + u"　　　　￥７，８００\n"_s + u"<cut>"_s;
        EXPECT_EQ(CheckInCancelText(p, text, u"<cut>"_s), expected) << width;
        const QString orderLine = CheckInCancelText(p, text, {}).split(u'\n').filter(u"0021"_s).value(0);
        EXPECT_EQ(ToShiftJis(orderLine).size(), width);
    }
    // A stand-by table without a member and without orders: the other title, no order block.
    p.StandBy = true;
    p.MemberNumber = 0;
    p.Orders.clear();
    const QString standBy = CheckInCancelText(p, TReceiptText(42), {});
    EXPECT_TRUE(standBy.startsWith(TReceiptText(42).ReceiptHeaderString(u"待機取消"_s, false)));
    EXPECT_TRUE(standBy.contains(u"人数 ３名\n上  様\n来店"_s));
    EXPECT_FALSE(standBy.contains(u"商  品  名"_s));
}

// As staff: "来店取消" asks first; "いいえ" closes with 7 and changes nothing; "はい" cancels and
// closes with 1. The table menu's entry is registered.
TEST_F(CheckInCancelTest, TheScreenAsksThenCancels)
{
    Orders({{21, 2, 800, 7, 2}});
    Data().Charge(0, 10, 1, Currency(1600));
    const auto run = [this] {
        return DriveModal(
            [this] { return TCheckInCancelForm(Modules(), {}, {}, nullptr).ExecInCancel(0, false); },
            {[](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), u"来店取消"_s);
                auto* orders = Child<QTableWidget>(w, u"OrderGrid"_s);
                EXPECT_EQ(orders->rowCount(), 1);
                EXPECT_EQ(orders->item(0, 2)->text(), u"キャスト7"_s);
                EXPECT_EQ(Child<QLabel>(w, u"BilledLabel"_s)->text(), u"請求金額  1,600"_s);
                GrabIfAsked(w, u"CheckInCancelForm.png"_s);
                Click(w, u"CancelButton"_s);
            }});
    };
    Prompts->Answers.push_back(idNo);
    EXPECT_EQ(run(), idNo);
    EXPECT_EQ(Condition(), int(rcStaying));
    EXPECT_TRUE(Pending().isEmpty());

    Prompts->Answers.push_back(idYes);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(Prompts->Prompts.back().Text, u"本当に取り消しますか？"_s);
    EXPECT_EQ(Condition(), int(rcVacant));
    EXPECT_EQ(Pending(), QStringList{u"21x-2 @800 7/2"_s});

    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().CancelCheckIn));
}

} // namespace
