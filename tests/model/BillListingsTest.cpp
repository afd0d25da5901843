// The open bill's listings as the floor and settlement screens read them, the voucher
// repricing, the visit count of a period and the class and time-zone datasets.
#include "BillFixture.h"

#include "model/KinkenDataModule.h"
#include "platform/Clock.h"
#include "platform/db/PreparedStatements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

class BillListingsTest : public TBillFixture {
protected:
    void SetUp() override
    {
        TBillFixture::SetUp();
        Data()
            .Cast({.Code = 7, .Name = u"ゆき"_s, .RankNo = 1})
            .Cast({.Code = 8, .Name = u"あや"_s, .RankNo = 1})
            .MenuItem({.Code = 1, .Name = u"ビール"_s, .Price = 800, .UriageCode = 10})
            .MenuItem({.Code = 60, .Name = u"本指名"_s, .Price = 3000, .UriageCode = 50, .CompanionNameDispFlag = 1})
            .MenuItem({.Code = 61, .Name = u"場内指名"_s, .Price = 2000, .UriageCode = 50});
        Menu().LoadMenuPreset();
    }

    // One column of every row as text.
    static QStringList Column(const TQueryRows& rows, const QString& name)
    {
        QStringList values;
        for (int i = 0; i < rows.Count(); ++i)
            values << rows.Field(i, name).AsString();
        return values;
    }
};

TEST_F(BillListingsTest, ClassAndOrderListingsShowWhatIsBilled)
{
    Uriage().AddUriageToMeisai(0, 10, 2, 1600, true);
    Uriage().AddUriageToMeisai(0, 52, 1, 0, true);       // no amount: not listed
    Uriage().AddUriageToMeisai(0, 1, -1, -2000, true);   // no positive quantity: not listed
    const TQueryRows charges = Uriage().MeisaiChargeQuery(0);
    EXPECT_EQ(Column(charges, u"Name"_s), QStringList({u"ドリンク料"_s}));
    EXPECT_EQ(charges.Field(0, u"Price"_s).AsCurrency(), Currency(1600));

    Uriage().AddSeisanToMeisai(0, 0, 1, 5000, true);
    EXPECT_EQ(Column(Uriage().MeisaiSeisanQuery(0), u"Name"_s), QStringList({u"現金"_s}));

    // A beer by cast 7 and a cancellation (its own key, negative): only the beer is listed,
    // and the pair of them sums to nothing.
    Uriage().AddMeisaiOrder(0, 1, 2, 7, {});
    Uriage().AddMeisaiOrder(0, 1, -2, 7, {});
    Uriage().AddMeisaiOrder(0, 60, 1, 8, {});
    const TQueryRows orders = Uriage().MeisaiOrderQuery(0);
    EXPECT_EQ(Column(orders, u"CompanionName"_s), QStringList({u"ゆき"_s, u"あや"_s}));
    EXPECT_EQ(orders.Field(0, u"Price"_s).AsCurrency(), Currency(1600));
    const std::vector<qint64> zero = Uriage().QuantityZeroMeisaiOrderQuery(0);
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_EQ(zero[0], orders.Field(0, u"KeyNo"_s).AsInteger());

    EXPECT_EQ(TUriageDataModule::OrderItemText(u"ビール"_s, u"ゆき"_s), u"ビール(ゆき)"_s);
    EXPECT_EQ(TUriageDataModule::OrderItemText(u"ビール"_s, {}), u"ビール"_s);
}

// The settlement screen and its receipt read the bill's three listings in one statement: the
// same rows, in the same order, as the listings read one by one.
TEST_F(BillListingsTest, TheBillListedInOneStatementIsTheThreeListings)
{
    Uriage().AddMeisaiOrder(0, 60, 1, 8, {});
    TClock::Advance(60 * 1000);
    Uriage().AddMeisaiOrder(0, 1, 2, 7, {});
    Uriage().AddMeisaiOrder(0, 1, 1, 7, {});    // summed with the two before
    Uriage().AddMeisaiOrder(0, 61, 1, 0, {});
    Uriage().AddMeisaiOrder(0, 61, -1, 0, {});  // cancelled: not listed
    Uriage().AddUriageToMeisai(0, 50, 1, 3000, true);
    Uriage().AddUriageToMeisai(0, 10, 3, 2400, true);
    Uriage().AddUriageToMeisai(0, 52, 1, 0, true);   // no amount: not listed
    Uriage().AddSeisanToMeisai(0, 100, 1, 4000, true);
    Uriage().AddSeisanToMeisai(0, 0, 1, 1400, true);

    for (const bool byTime : {false, true}) {
        SCOPED_TRACE(byTime ? "by time" : "by item");
        const int prepared = PreparedStatementCount(Db());
        const TUriageDataModule::TBillListing listing = Uriage().BillListing(0, byTime);
        EXPECT_EQ(PreparedStatementCount(Db()) - prepared, 1);
        const TQueryRows orders =
            TQueryRows::Read(Db(), TUriageDataModule::GetMeisaiOrderSQL(true, byTime), {{u"RPTR"_s, 0}});
        const std::pair<QString, QString> columns[] = {{u"Code"_s, u"MenuCode"_s}, {u"Name"_s, u"Name"_s},
                                                       {u"CompanionName"_s, u"CompanionName"_s}, {u"Tanto"_s, u"Tanto"_s},
                                                       {u"Quantity"_s, u"Quantity"_s}, {u"Price"_s, u"Price"_s}};
        for (const auto& [listed, alone] : columns) {
            EXPECT_EQ(Column(listing.Orders, listed), Column(orders, alone)) << listed.toStdString();
            // A column found by its place, in any case, reads what its name reads.
            const int place = listing.Orders.Column(listed.toLower());
            for (int i = 0; i < listing.Orders.Count(); ++i)
                EXPECT_EQ(listing.Orders.Field(i, place).AsString(), listing.Orders.Field(i, listed).AsString());
        }
        EXPECT_THROW(listing.Orders.Column(u"NoSuchColumn"_s), std::out_of_range);
        EXPECT_EQ(Column(listing.Orders, u"Code"_s), byTime ? QStringList({u"60"_s, u"1"_s}) : QStringList({u"1"_s, u"60"_s}));
        const TQueryRows charges = Uriage().MeisaiChargeQuery(0);
        EXPECT_EQ(Column(listing.Charges, u"Code"_s), Column(charges, u"UriageCode"_s));
        EXPECT_EQ(Column(listing.Charges, u"Price"_s), Column(charges, u"Price"_s));
        const TQueryRows payments = Uriage().MeisaiSeisanQuery(0);
        EXPECT_EQ(Column(listing.Payments, u"Code"_s), Column(payments, u"SeisanCode"_s));
        EXPECT_EQ(Column(listing.Payments, u"Name"_s), Column(payments, u"Name"_s));
        EXPECT_EQ(Column(listing.Payments, u"Price"_s), Column(payments, u"Price"_s));
    }
}

// The settlement screen lists the orders it priced the bill on, summed in memory: the lines the
// listing's statement gives, in its order, whether or not a line has a cast, a rank or a price
// of its own.
TEST_F(BillListingsTest, OrdersListedFromMemoryAreTheStatementsLines)
{
    const QDateTime t0 = TClock::Now();
    Data()
        .Order({.MenuCode = 60, .Price = 3000, .Tanto = 8, .DateTime = t0})
        .Order({.MenuCode = 1, .Quantity = 2, .Price = 800, .Tanto = 7, .DateTime = t0.addSecs(60)})
        .Order({.MenuCode = 1, .Price = 800, .Tanto = 7, .DateTime = t0.addSecs(300)})   // summed with the two
        .Order({.MenuCode = 1, .Price = 900, .Tanto = 7, .DateTime = t0.addSecs(120)})   // another price
        .Order({.MenuCode = 1, .Price = 800, .Tanto = 8, .DateTime = t0.addSecs(180)})   // another cast
        .Order({.MenuCode = 1, .Price = 800, .DateTime = t0.addSecs(240)})               // no cast
        .Order({.MenuCode = 1, .Price = 800, .DateTime = t0.addSecs(250)})               // ranked below
        .Order({.MenuCode = 61, .Price = 2000, .DateTime = t0.addSecs(30)})
        .Order({.MenuCode = 61, .Quantity = -1, .Price = 2000, .DateTime = t0.addSecs(200)})    // cancelled
        .Order({.MenuCode = 99, .Price = 500, .DateTime = t0.addSecs(210)});                 // no such item
    Exec(u"UPDATE \"MeisaiOrder\" SET \"TantoRank\" = 2 WHERE \"DateTime\" = :T"_s, {{u"T"_s, t0.addSecs(250)}});
    const std::vector<TBillOrder> stored = Uriage().LoadBill(0).Orders;
    ASSERT_EQ(stored.size(), 10u);

    using TLine = std::tuple<int, QString, int, QString, int, Currency>;
    const auto ofLine = [](const TUriageDataModule::TListedOrder& l) {
        return TLine{l.MenuCode, l.Name, l.Tanto, l.CompanionName, l.Quantity, l.Amount};
    };
    for (const bool byTime : {false, true}) {
        SCOPED_TRACE(byTime ? "by time" : "by item");
        const std::vector<TUriageDataModule::TListedOrder> listed = Uriage().ListOrders(stored, byTime);
        const TQueryRows rows =
            TQueryRows::Read(Db(), TUriageDataModule::GetMeisaiOrderSQL(true, byTime), {{u"RPTR"_s, 0}});
        ASSERT_EQ(int(listed.size()), rows.Count());
        std::vector<TLine> fromMemory, fromStatement;
        for (int i = 0; i < rows.Count(); ++i) {
            const TUriageDataModule::TListedOrder& line = listed[size_t(i)];
            // In the statement's order: by item, or by the last order's time.
            EXPECT_EQ(line.MenuCode, rows.Field(i, u"MenuCode"_s).AsInteger());
            if (byTime) {
                EXPECT_EQ(line.OrderTime, rows.Field(i, u"OrderTime"_s).AsDateTime());
            }
            fromMemory.push_back(ofLine(line));
            fromStatement.push_back({int(rows.Field(i, u"MenuCode"_s).AsInteger()), rows.Field(i, u"Name"_s).AsString(),
                                     int(rows.Field(i, u"Tanto"_s).AsInteger()), rows.Field(i, u"CompanionName"_s).AsString(),
                                     int(rows.Field(i, u"Quantity"_s).AsInteger()), rows.Field(i, u"Price"_s).AsCurrency()});
        }
        std::sort(fromMemory.begin(), fromMemory.end());
        std::sort(fromStatement.begin(), fromStatement.end());
        EXPECT_EQ(fromMemory, fromStatement);
    }
    const std::vector<TUriageDataModule::TListedOrder> byItem = Uriage().ListOrders(stored, false);
    ASSERT_EQ(byItem.size(), 6u);
    EXPECT_EQ(ofLine(byItem[2]), (TLine{1, u"ビール"_s, 7, u"ゆき"_s, 3, Currency(2400)}));
    EXPECT_EQ(ofLine(byItem[5]), (TLine{60, u"本指名"_s, 8, u"あや"_s, 1, Currency(3000)}));
    EXPECT_TRUE(Uriage().ListOrders({}, true).empty());
}

TEST_F(BillListingsTest, NominationsOfTheTilesAndOfTheBill)
{
    // Table 0: cast 7 nominated with an item shown on the tile, cast 8 with one that is not;
    // table 1 is empty.
    const QDateTime in(QDate(2026, 3, 6), QTime(20, 0));
    Data().Visit({.Rptr = 0,
                  .CheckInTime = in,
                  .Guests = {{.Sets = {{.Nominations = {{60, 7}, {61, 8}}}}}},
                  .Orders = {{.Rptr = 0, .MenuCode = 60, .Price = 3000, .Tanto = 7},
                             {.Rptr = 0, .MenuCode = 61, .Price = 2000, .Tanto = 8},
                             {.Rptr = 0, .MenuCode = 1, .Price = 800, .Tanto = 7}}});
    const TQueryRows tiles = Uriage().CompanionNameQuery(-1);
    EXPECT_EQ(Column(tiles, u"CompanionName"_s), QStringList({u"ゆき"_s}));
    EXPECT_EQ(Uriage().CompanionNameQuery(1).Count(), 0);

    // The bill's nominations are the orders of a nominated item by its cast, not the beer.
    const TQueryRows bill = Uriage().CompanionNameQuery3(0);
    EXPECT_EQ(Column(bill, u"Name"_s), QStringList({u"本指名"_s, u"場内指名"_s}));
    EXPECT_EQ(bill.Field(1, u"Price"_s).AsCurrency(), Currency(2000));
}

TEST_F(BillListingsTest, VouchersArePricedAgainFromThePreset)
{
    Data()
        .Kinken({.Code = 1, .Name = u"商品券"_s, .Price = 1000, .Tsurisen = 0, .Method = kmFixedPrice})
        .Kinken({.Code = 2, .Name = u"食事券"_s, .Price = 0, .Tsurisen = 1, .Method = kmPriceEntry});
    Uriage().AddSeisanToMeisai(0, 501, 3, 2400, true);   // face value since raised to 1000
    Uriage().AddSeisanToMeisai(0, 502, 1, 1500, true);   // amount entered at payment
    // The no-change vouchers, as repriced: the 3000 of the three giving no change.
    EXPECT_EQ(Uriage().KinkenResetQuery(0), Currency(3000));
    const TOpenBill bill = Uriage().LoadBill(0);
    EXPECT_EQ(bill.Seisan.at(501).Price, Currency(3000));
    EXPECT_EQ(bill.Seisan.at(502).Price, Currency(1500));   // an entered amount stays
}

TEST_F(BillListingsTest, VisitsOfAPeriodCountFirstSettlementsOfFloorTables)
{
    const QDate day(2026, 3, 6);
    Data()
        .Uriage({.ReceiptNo = 1, .Rptr = 0, .CheckOutTime = QDateTime(day, QTime(21, 0)), .Person = 2})
        .Uriage({.ReceiptNo = 2, .Rptr = 1, .CheckOutTime = QDateTime(day, QTime(23, 0)), .Person = 3})
        .Uriage({.ReceiptNo = 3, .Rptr = FrontPointer, .CheckOutTime = QDateTime(day, QTime(22, 0)), .Person = 1})
        .Uriage({.ReceiptNo = 4, .Rptr = 2, .CheckOutTime = QDateTime(day.addDays(1), QTime(21, 0)), .Person = 4})
        .Execute(u"UPDATE \"Uriage\" SET \"ReStartCount\" = 1 WHERE \"ReceiptNo\" = 2"_s);
    // Receipt 2 is a restart, 3 the front sale, 4 the next day: only receipt 1 counts.
    const TUriageDataModule::TKumisuu k =
        Uriage().KumisuuQuery(QDateTime(day, QTime(18, 0)), QDateTime(day.addDays(1), QTime(5, 59, 59)));
    EXPECT_EQ(k.Sales, 1);
    EXPECT_EQ(k.Persons, 2);
}

TEST_F(BillListingsTest, ClassAndTimeZoneTablesShowTheirTexts)
{
    TMasterTable& classes = Uriage().UriageClassTable();
    classes.Open();
    const int row = classes.Append();
    classes.SetValue(row, u"Code"_s, 70);
    classes.SetValue(row, u"Name"_s, u"チャージ"_s);
    classes.SetText(row, u"Tax1Flag"_s, u"外税"_s);
    classes.Post();
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Tax1Flag\" FROM \"UriageClass\" WHERE \"Code\" = 70"_s), 1);

    TMasterTable& zones = Uriage().ReportTimeZoneTable();
    zones.Open();
    const int z = zones.Count() > 0 ? 0 : zones.Append();
    if (zones.Value(z, u"Tenpo"_s).isNull())
        zones.SetValue(z, u"Tenpo"_s, 0);
    zones.SetText(z, u"Start1"_s, u"21:30"_s);   // stored as 21:30:00
    zones.SetText(z, u"End1"_s, u"夜"_s);       // no time: stored empty
    zones.Post();
    EXPECT_EQ(zones.Text(0, u"Start1"_s), u"21:30"_s);
    EXPECT_EQ(zones.Text(0, u"End1"_s), QString());
}

} // namespace
