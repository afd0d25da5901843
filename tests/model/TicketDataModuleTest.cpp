// Discount tickets and vouchers against a real database: every ticket method priced on an
// open bill, the fixed-time ticket over the seat charge, and the classes the masters give.
#include "SalesFixture.h"

#include "app/CommonProcedures.h"

#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using TicketTest = TSalesFixture;

struct TLine {
    int Code;
    int Quantity;
    Currency Price;
};

struct TTicketCase {
    const char* Name;
    TTestTicket Ticket;              // entered on the bill as class 100 + code
    int Quantity;
    Currency EnteredPrice;           // the line's price as entered (amount-entry tickets)
    std::vector<TLine> Bill;
    Currency RoomDiscount;
    Currency OrderDiscount;
};

void PrintTo(const TTicketCase& c, std::ostream* os) { *os << c.Name; }

class TicketDiscountTest : public TSalesFixture, public ::testing::WithParamInterface<TTicketCase> {};

TEST_P(TicketDiscountTest, PricesTheLineAndSplitsTheDiscount)
{
    const TTicketCase& c = GetParam();
    Data().Ticket(c.Ticket);
    for (const TLine& line : c.Bill)
        Data().Charge(0, line.Code, line.Quantity, line.Price);
    Data().Charge(0, 100 + c.Ticket.Code, c.Quantity, c.EnteredPrice);
    Tickets().LoadPreset();

    Currency room = 99, order = 99;
    Tickets().CalcTicketDiscount(0, room, order);
    EXPECT_EQ(room, c.RoomDiscount);
    EXPECT_EQ(order, c.OrderDiscount);
    const auto line = ChargeLine(0, 100 + c.Ticket.Code);
    EXPECT_EQ(line.first, c.Quantity);
    EXPECT_EQ(line.second, -(c.RoomDiscount + c.OrderDiscount));
}

INSTANTIATE_TEST_SUITE_P(Methods, TicketDiscountTest, ::testing::Values(
    // 2 × 3000 = 6000: the 5000 of table charges first, the 1000 left over from the orders.
    TTicketCase{"FixedPriceBeyondTheTableCharge", {.Code = 1, .Method = dcmFixedPrice, .Amount = 3000}, 2, 0,
                {{0, 1, 5000}, {10, 3, 4000}}, 5000, 1000},
    TTicketCase{"FixedPriceWithinTheTableCharge", {.Code = 1, .Method = dcmFixedPrice, .Amount = 1000}, 1, 0,
                {{0, 1, 5000}}, 1000, 0},
    // 10 % of 12345 is 1234.5; to ten yen, rounded down: 1230.
    TTicketCase{"RoomRateToTenYenDown", {.Code = 2, .Method = dcmRoomRate, .Rate = 10, .FractionUnit = fuTenYen,
                .FractionOmit = foRoundDown}, 1, 0, {{0, 1, 12345}, {10, 1, 3000}}, 1230, 0},
    // Drinks 3000 and food 2000 are the orders; the table charge is not.
    TTicketCase{"OrderRate", {.Code = 3, .Method = dcmOrderRate, .Rate = 10}, 1, 0,
                {{0, 1, 5000}, {10, 1, 3000}, {20, 1, 2000}}, 0, 500},
    // Everything up to class 59 except the service charge of class 6: 5000 + 3000.
    TTicketCase{"TotalRateLeavesTheServiceChargeOut", {.Code = 4, .Method = dcmTotalRate, .Rate = 10}, 1, 0,
                {{0, 1, 5000}, {6, 1, 1000}, {10, 1, 3000}}, 0, 800},
    TTicketCase{"DrinkRate", {.Code = 5, .Method = dcmDrinkRate, .Rate = 50}, 1, 0,
                {{10, 1, 3000}, {20, 1, 2000}}, 0, 1500},
    // The amount entered on the line (-2500) is the discount, table charges first.
    TTicketCase{"PriceEntry", {.Code = 6, .Method = dcmPriceEntry}, 1, -2500, {{0, 1, 2000}, {10, 1, 3000}}, 2000, 500},
    // A code without a ticket (method 0) discounts nothing and its line gets the price 0.
    TTicketCase{"NoTicket", {.Code = 7, .Method = dcmNone}, 1, -700, {{0, 1, 5000}}, 0, 0}));

TEST_F(TicketTest, OfFixedTimeDiscountsOnlyTheMinutesStayed)
{
    // A 55-minute ticket; the table's rank charges 1000 per started 10 minutes.
    Data().Ticket({.Code = 8, .Method = dcmTimeRange, .IncludeTime = 55});
    Tickets().LoadPreset();
    struct {
        const char* Why;
        int Rptr;
        int Stayed;
        Currency Discount;
    } cases[] = {
        // Left after 45 minutes: the 5 periods started by then.
        {"left before the ticket's time", 0, 45, 5000},
        // Stayed 90 minutes: only the ticket's 55 minutes, 6 periods.
        {"stayed beyond the ticket's time", 1, 90, 6000},
        // A counter table (class 99) has no table charge to give away.
        {"counter table", 2, 45, 0},
    };
    for (const auto& c : cases) {
        Stay(c.Rptr, Evening(), Evening(c.Stayed));
        Data().Charge(c.Rptr, 0, 1, 9000).Charge(c.Rptr, 108, 1, 0);
        Currency room, order;
        Tickets().CalcTicketDiscount(c.Rptr, room, order);
        EXPECT_EQ(room, c.Discount) << c.Why;
        EXPECT_EQ(order, Currency()) << c.Why;
        EXPECT_EQ(ChargeLine(c.Rptr, 108).second, -c.Discount) << c.Why;
    }
}

// Before the composition root hands a ticket module the floor and the charges, a fixed-time
// discount is refused, not priced at nothing.
TEST_F(TicketTest, ATimeDiscountBeforeTheWiringIsRefused)
{
    Stay(0, Evening(), Evening(45));
    TTicketDataModule alone(Db());
    EXPECT_THROW(alone.CalcTimeRangeCharge(0, 55, false), std::logic_error);
    EXPECT_EQ(Tickets().CalcTimeRangeCharge(0, 55, false).Charge, Currency(5000)) << "the wired one prices it";
}

TEST_F(TicketTest, ClassesFollowTheMasterAndKeepTheirTaxFlagUnlessTaxFree)
{
    Data().Ticket({.Code = 3, .Name = u"誕生日券"_s, .TaxFreeFlag = 1}).Ticket({.Code = 4, .Name = u"紹介券"_s});
    Data().Ticket({.Code = 5, .Name = u"新券"_s}).Ticket({.Code = 6, .Name = u"元は非課税"_s});
    Data().Execute(u"UPDATE OR INSERT INTO \"UriageClass\" (\"Code\", \"Name\", \"Tax1Flag\") VALUES (104, 'x', 1) "
                   "MATCHING (\"Code\")"_s);
    Data().Execute(u"UPDATE OR INSERT INTO \"UriageClass\" (\"Code\", \"Name\", \"Tax1Flag\") VALUES (106, 'x', 0) "
                   "MATCHING (\"Code\")"_s);
    Data().Execute(u"DELETE FROM \"UriageClass\" WHERE \"Code\" = 105"_s);
    Signals().clear();
    Tickets().CopyToUriageClass();
    // The classes' tax flags changed: the other terminals reload their tax (scTaxPreset).
    EXPECT_EQ(Signals(), QStringList{u"reload 2"_s});
    Tickets().CopyToUriageClass();   // again: the same rows, updated in place
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"UriageClass\" WHERE \"Code\" = 103"_s), 1);
    EXPECT_EQ(Scalar(u"SELECT \"Tax1Flag\" FROM \"UriageClass\" WHERE \"Code\" = 103"_s), 0);
    EXPECT_EQ(Scalar(u"SELECT \"Tax1Flag\" FROM \"UriageClass\" WHERE \"Code\" = 104"_s), 1);   // its own kind of tax
    // Not marked tax-free: a new class is taxed ("内税"), not tax-free by the column's default,
    // and a class left tax-free by an earlier mark is taxed again.
    EXPECT_EQ(Scalar(u"SELECT \"Tax1Flag\" FROM \"UriageClass\" WHERE \"Code\" = 105"_s), 2);
    EXPECT_EQ(Scalar(u"SELECT \"Tax1Flag\" FROM \"UriageClass\" WHERE \"Code\" = 106"_s), 2);
    Tickets().LoadPreset();
    EXPECT_EQ(Tickets().GetTicketName(4), u"紹介券"_s);
    EXPECT_THROW(Tickets().GetTicketName(100), std::out_of_range);
    EXPECT_THROW(Tickets().GetTicketPreset(-1), std::out_of_range);
}

TEST_F(TicketTest, MasterShowsAndTakesTheMethodAndRoundingByName)
{
    Data().Ticket({.Code = 1, .Name = u"割引券"_s, .Method = dcmRoomRate, .FractionUnit = 1, .FractionOmit = 2});
    Data().Ticket({.Code = 2, .Name = u"古い券"_s}).Execute(u"UPDATE \"TicketPreset\" SET \"Method\" = 129 WHERE \"Code\" = 2"_s);
    TMasterTable& tickets = Tickets().TicketPresetTable();
    tickets.Open();   // codes 0 to 99, by code
    ASSERT_EQ(tickets.Value(1, u"Code"_s).toInt(), 1);
    EXPECT_EQ(tickets.Text(1, u"Method"_s), u"テーブル料割合"_s);
    EXPECT_EQ(tickets.Text(1, u"FractionUnit"_s), u"十円単位"_s);
    EXPECT_EQ(tickets.Text(1, u"FractionOmit"_s), u"四捨五入"_s);
    EXPECT_EQ(tickets.Text(2, u"Method"_s), u"一定金額"_s);   // 129 modulo 128
    tickets.SetText(1, u"Method"_s, u"金額入力"_s);
    tickets.SetText(2, u"Method"_s, u"半額"_s);                // no such method: 0
    tickets.Post();
    EXPECT_EQ(Scalar(u"SELECT \"Method\" FROM \"TicketPreset\" WHERE \"Code\" = 1"_s), int(dcmPriceEntry));
    EXPECT_EQ(Scalar(u"SELECT \"Method\" FROM \"TicketPreset\" WHERE \"Code\" = 2"_s), int(dcmNone));
}

struct TKinkenCase {
    const char* Name;
    TTestKinken Row;
    TKinkenPreset Expected;
};

void PrintTo(const TKinkenCase& c, std::ostream* os) { *os << c.Name; }

class KinkenTest : public TSalesFixture, public ::testing::WithParamInterface<TKinkenCase> {};

TEST_P(KinkenTest, LoadsThePresetAndGivesItsPaymentClass)
{
    const TKinkenCase& c = GetParam();
    Data().Kinken(c.Row);
    Kinken().LoadPreset();
    EXPECT_EQ(Kinken().GetKinkenPreset(c.Row.Code), c.Expected);
    Kinken().CopyToSeisanClass();
    Kinken().CopyToSeisanClass();   // saving the master again updates the class in place
    const int seisanCode = 500 + c.Row.Code;
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"SeisanClass\" WHERE \"Code\" = :P1"_s, {seisanCode}), 1);
    EXPECT_EQ(Scalar(u"SELECT \"Tsurisen\" FROM \"SeisanClass\" WHERE \"Code\" = :P1"_s, {seisanCode}),
              c.Row.Tsurisen);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KinkenTest, ::testing::Values(
    // A face value with change given: payment class 503.
    TKinkenCase{"FaceValue", {3, u"商品券"_s, 1000, 1, kmFixedPrice}, {u"商品券"_s, 1000, true, kmFixedPrice}},
    // The amount is entered at payment; code 0 is the class 500 the initial data names vouchers.
    TKinkenCase{"AmountEntered", {0, u"ギフト券"_s, 0, 0, kmPriceEntry}, {u"ギフト券"_s, 0, false, kmPriceEntry}},
    // A method the program does not know is a kind not in use.
    TKinkenCase{"UnknownMethodIsNotInUse", {99, u"旧券"_s, 500, 0, 7}, {u"旧券"_s, 500, false, kmNone}}));

TEST_F(TicketTest, VoucherCodeOutsideTheTableIsRefused)
{
    EXPECT_THROW(Kinken().GetKinkenPreset(100), std::out_of_range);
    EXPECT_THROW(Kinken().GetKinkenPreset(-1), std::out_of_range);
}

TEST_F(TicketTest, VoucherAmounts)
{
    Data().Kinken({3, u"商品券"_s, 1000, 1, kmFixedPrice}).Kinken({4, u"ギフト券"_s, 0, 0, kmPriceEntry});
    Data().Kinken({5, u"旧券"_s, 500, 0, kmNone});
    Kinken().LoadPreset();
    struct {
        const char* Why;
        int Code;
        int Quantity;
        Currency Entered;
        Currency Amount;             // 0: refused
    } cases[] = {
        {"three at a face value of 1000; an entered amount plays no part", 3, 3, 700, 3000},
        {"the amount entered at payment", 4, 1, 2500, 2500},
        {"a kind not in use", 5, 1, 500, 0},
        {"a code outside the table", 100, 1, 500, 0},
        {"no voucher handed over", 3, 0, 0, 0},
        {"a negative quantity", 3, -1, 0, 0},
        {"an entered kind without an amount", 4, 1, 0, 0},
    };
    for (const auto& c : cases) {
        if (c.Amount == Currency())
            EXPECT_THROW(Kinken().KinkenAmount(c.Code, c.Quantity, c.Entered), std::invalid_argument) << c.Why;
        else
            EXPECT_EQ(Kinken().KinkenAmount(c.Code, c.Quantity, c.Entered), c.Amount) << c.Why;
    }
}

TEST_F(TicketTest, EntryRefusesUnknownTicketsNegativeQuantitiesAndTicketsBeyondTheLimit)
{
    Data().Ticket({.Code = 1, .Name = u"誕生日券"_s, .Method = dcmFixedPrice, .Amount = 1000, .LimitQuantity = 2});
    Data().Ticket({.Code = 2, .Name = u"回数券"_s, .Method = dcmFixedPrice, .Amount = 500, .LimitQuantity = 0});
    Tickets().LoadPreset();
    struct {
        const char* Why;
        int Code;
        int Quantity;
        const char16_t* Error;       // nullptr: accepted
    } cases[] = {
        {"within the limit", 1, 2, nullptr},
        {"no limit", 2, 30, nullptr},
        {"taking an entered ticket back to nothing", 1, 0, nullptr},
        {"beyond the limit: used up for this bill", 1, 3, u"割引券「誕生日券」は1回の会計で2枚までです"},
        {"negative quantity", 1, -1, u"割引券の枚数に負の値は指定できません"},
        {"no ticket of that code", 7, 1, u"割引券コード7は登録されていません"},
        {"outside the codes", 100, 1, u"割引券コード100は登録されていません"},
    };
    for (const auto& c : cases) {
        try {
            Tickets().CheckTicketEntry(c.Code, c.Quantity);
            EXPECT_EQ(c.Error, nullptr) << c.Why;
        } catch (const std::invalid_argument& e) {
            ASSERT_NE(c.Error, nullptr) << c.Why;
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf16(c.Error)) << c.Why;
        }
    }
}

} // namespace
