// The menu cache against a real database: entries by code, option flags and back values, the
// automatic-extension check, the cast lookups and the extension lines of hourly-billed items.
#include "BillFixture.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

class MenuItemDataModuleTest : public TBillFixture {};

TEST_F(MenuItemDataModuleTest, CodesOutsideTheCacheGiveTheEmptyEntry)
{
    Data().MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = 800, .UriageCode = 10});
    Menu().LoadMenuPreset();
    EXPECT_EQ(Menu().GetMenuItem(5).Name, u"ビール"_s);
    EXPECT_EQ(Menu().GetMenuItem(5).Price, Currency(800));
    EXPECT_EQ(Menu().GetMenuItem(5).UriageCode, 10);
    // 0, negative and 1000 and above fall on entry 0; a code without a row is empty too.
    for (int code : {0, -5, 1000, 6})
        EXPECT_EQ(Menu().GetMenuItem(code).Code, 0) << code;
    EXPECT_EQ(&Menu().GetMenuItem(-5), &Menu().GetMenuItem(0));
}

TEST_F(MenuItemDataModuleTest, BackValuesAndNominationRules)
{
    Data()
        .MenuItem({.Code = 10, .Name = u"本指名"_s, .Price = 3000})
        .MenuTerms(10, {.CompanionSumField = 1})
        .BackPoint(10, 1, 0, 0, 0, 0)          // all four zero: not cached
        .BackPoint(10, 2, 0, 0, 0, 5)          // only FreePoint: cached
        .MenuItem({.Code = 11, .Name = u"場内"_s, .Price = 2000})
        .MenuTerms(11, {.CompanionSumField = 1})   // no back values: no nomination item
        .MenuItem({.Code = 12, .Name = u"分割"_s, .Price = 2000})
        .MenuTerms(12, {.CompanionSumField = 1})
        .BackPoint(12, 1, 1)
        .Execute(u"UPDATE \"MenuItem\" SET \"OrderChargeObjectFlag\" = 1 WHERE \"Code\" = 12"_s);
    Menu().LoadMenuPreset();
    const TMyMenuItem& item = Menu().GetMenuItem(10);
    ASSERT_EQ(item.BackPointList.Count(), 1);
    EXPECT_EQ(item.BackPointList.Get(0).RankNo, 2);
    EXPECT_EQ(item.BackPointList.Get(0).FreePoint, Currency(5));
    EXPECT_EQ(item.BackPointList.Find(1), -1);
    EXPECT_THROW(item.BackPointList.Get(1), std::out_of_range);
    EXPECT_TRUE(item.OptionFlag.Has(opCompanionSumField));
    EXPECT_TRUE(item.OptionFlag.Has(opReceiptPrint));    // the column's default is 1
    EXPECT_TRUE(item.IsNominate());
    EXPECT_FALSE(Menu().GetMenuItem(11).IsNominate());
    EXPECT_FALSE(Menu().GetMenuItem(12).IsNominate());   // an order-division object
    const auto list = Menu().GetNominationMenuList(false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].second, 10);
}

// The back values by rank and by rank and set, the set menus' components and the automatic
// extensions come in one read of the whole menu: each row must reach its own item and list, in
// its order, and an item's reload of its back values must not take another's.
TEST_F(MenuItemDataModuleTest, EveryPartOfTheMenuReachesItsItem)
{
    const auto hourly = [&](int code, int set, int rank, double backPoint) {
        Data().Row(u"BackPointHourly"_s, {{u"MenuCode"_s, code}, {u"SetIndex"_s, set}, {u"RankNo"_s, rank},
                                          {u"BackPoint"_s, backPoint}, {u"BackCharge"_s, 0.0}, {u"Sales"_s, 0.0},
                                          {u"FreePoint"_s, 0.0}});
    };
    Data()
        .MenuItem({.Code = 30, .Name = u"セット"_s, .Price = 5000})
        .MenuItem({.Code = 31, .Name = u"延長"_s, .Price = 2000})
        .SetMenuPart(30, u"ボトル"_s, 40, 3000, 1)   // stored first: first in the set
        .SetMenuPart(30, u"チャージ"_s, 41, 2000)
        .AutoExtend(30, 2, 31)
        .BackPoint(30, 2, 0, 700)
        .BackPoint(31, 1, 100);
    hourly(30, 2, 1, 250);
    hourly(30, 1, 1, 200);
    Menu().LoadMenuPreset();
    const TMyMenuItem& set = Menu().GetMenuItem(30);
    ASSERT_EQ(set.SetMenu.size(), 2u);
    EXPECT_EQ(set.SetMenu[0].UriageCode, 40);
    EXPECT_EQ(set.SetMenu[0].Price, Currency(3000));
    EXPECT_EQ(set.SetMenu[0].Tax1Flag, 1);
    EXPECT_EQ(set.SetMenu[1].UriageCode, 41);
    EXPECT_TRUE(Menu().IsOrderClass(41));   // a component's class is one the orders use
    EXPECT_EQ(set.GetExtendMenuCode(2), 31);
    EXPECT_EQ(set.GetExtendMenuCode(1), 0);
    ASSERT_EQ(set.BackPointList.Count(), 1);
    EXPECT_EQ(set.BackPointList.Get(0).BackCharge, Currency(700));
    ASSERT_EQ(set.BackPointHourlyList.Count(), 2);
    EXPECT_EQ(set.BackPointHourlyList.Get(0).SetIndex, 1);   // by rank, then set
    EXPECT_EQ(set.BackPointHourlyList.Get(0).BackPoint, Currency(200));
    EXPECT_EQ(set.BackPointHourlyList.Get(1).BackPoint, Currency(250));
    const TMyMenuItem& extension = Menu().GetMenuItem(31);
    ASSERT_EQ(extension.BackPointList.Count(), 1);
    EXPECT_EQ(extension.BackPointList.Get(0).BackPoint, Currency(100));
    EXPECT_TRUE(extension.SetMenu.empty());
    EXPECT_EQ(extension.BackPointHourlyList.Count(), 0);

    Data().BackPoint(31, 1, 150);
    Menu().ReloadBackPointList(31);
    ASSERT_EQ(extension.BackPointList.Count(), 1);
    EXPECT_EQ(extension.BackPointList.Get(0).BackPoint, Currency(150));
    EXPECT_EQ(set.BackPointHourlyList.Count(), 2);
    EXPECT_EQ(set.SetMenu.size(), 2u);
}

TEST_F(MenuItemDataModuleTest, CheckMenuItemNeedsAnExtensionItemForEveryRank)
{
    Data().MenuItem({.Code = 20, .Name = u"指名"_s, .Price = 3000}).MenuItem({.Code = 21, .Name = u"指名延長"_s, .Price = 2000});
    for (int rank = 1; rank <= 19; ++rank)
        Data().AutoExtend(20, rank, 21);
    Menu().LoadMenuPreset();
    EXPECT_FALSE(Menu().CheckMenuItem(20));      // rank 20 has no row
    Data().AutoExtend(20, 20, 21);
    EXPECT_TRUE(Menu().CheckMenuItem(20));
    Data().Execute(u"UPDATE \"AutoExtendMenuItem\" SET \"ExtendMenuCode\" = 99 WHERE \"ChargeRank\" = 7"_s);
    EXPECT_FALSE(Menu().CheckMenuItem(20));      // item 99 is not in the cache
}

TEST_F(MenuItemDataModuleTest, CastAndStaffLookups)
{
    Data().Cast({.Code = 7, .Name = u"ゆき"_s, .RankNo = 3}).Staff({.Code = 2, .Name = u"田中"_s});
    EXPECT_EQ(Menu().GetCompanionName(7), u"ゆき"_s);
    EXPECT_EQ(Menu().GetCompanionRank(7), 3);
    EXPECT_EQ(Menu().GetStaffName(2), u"田中"_s);
    EXPECT_EQ(Menu().GetCompanionName(8), QString());
    EXPECT_EQ(Menu().GetCompanionRank(8), 0);
    Data().Execute(u"INSERT INTO \"OrderTemp\" (\"ClientNo\", \"SerialNo\", \"Code\", \"Quantity\", \"Price\", "
                   "\"DateTime\", \"TantoCode\", \"TantoRank\", \"OptionFlag\") VALUES (0, 1, 5, 1, 800, CURRENT_TIMESTAMP, 0, 0, 0)"_s);
    EXPECT_EQ(Menu().GetCompanionNameFromOrderTemp(1, 0), QString());
    // Another pending order by cast 7, and one of another terminal.
    for (const auto& [client, serial] : {std::pair{0, 2}, std::pair{1, 3}})
        Data().Execute(u"INSERT INTO \"OrderTemp\" (\"ClientNo\", \"SerialNo\", \"Code\", \"Quantity\", \"Price\", "
                       "\"DateTime\", \"TantoCode\", \"TantoRank\", \"OptionFlag\") "
                       "VALUES (%1, %2, 5, 1, 800, CURRENT_TIMESTAMP, 7, 3, 0)"_s.arg(client).arg(serial));
    EXPECT_EQ(Menu().GetCompanionNameFromOrderTemp(2, 0), u"ゆき"_s);
    EXPECT_EQ(Menu().GetCompanionNameFromOrderTemp(3, 0), QString());
    EXPECT_EQ(Menu().GetOrderTempCompanionNames(0), (std::map<qint64, QString>{{2, u"ゆき"_s}}));
}

// The names of many casts at once: every code asked for that has a row, however many (the
// codes go to the engine 500 at a time), and no other.
TEST_F(MenuItemDataModuleTest, CastNamesOfManyCodesAtOnce)
{
    // Casts 2, 4, ..., 800.
    QString digits = u"(SELECT 0 AS X FROM RDB$DATABASE"_s;
    for (int d = 1; d <= 9; ++d) digits += u" UNION ALL SELECT %1 FROM RDB$DATABASE"_s.arg(d);
    digits += u")"_s;
    Data().Execute(u"INSERT INTO \"Companion\" (\"Code\", \"Name\") SELECT 2 * N, 'c' || (2 * N) FROM "
                   "(SELECT A.X * 100 + B.X * 10 + C.X AS N FROM %1 A, %1 B, %1 C) WHERE N BETWEEN 1 AND 400"_s.arg(digits));
    Data().Cast({.Code = 1, .Name = u"ゆき"_s}).Cast({.Code = 11, .Name = u"あや"_s, .RankNo = 3});
    EXPECT_TRUE(Menu().GetCompanionNames({}).empty());
    EXPECT_EQ(Menu().GetCompanionNames({11, 1, 3}), (std::map<int, QString>{{1, u"ゆき"_s}, {11, u"あや"_s}}));
    std::set<int> codes;
    for (int code = 1; code <= 1200; ++code) codes.insert(code);
    const std::map<int, QString> names = Menu().GetCompanionNames(codes);
    ASSERT_EQ(names.size(), 402u);
    EXPECT_EQ(names.at(2), u"c2"_s);
    EXPECT_EQ(names.at(800), u"c800"_s);
    EXPECT_EQ(names.at(11), u"あや"_s);
    EXPECT_EQ(names.count(801), 0u);
    // With their ranks, in the same one read.
    const auto casts = Menu().GetCompanions({11, 801});
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts.at(11).Name, u"あや"_s);
    EXPECT_EQ(casts.at(11).RankNo, 3);
    // In the order asked, a code twice, one without a row.
    EXPECT_EQ(Menu().GetCompanionNameList({11, 801, 1, 11}), QStringList({u"あや"_s, QString(), u"ゆき"_s, u"あや"_s}));
}

TEST_F(MenuItemDataModuleTest, NominatedCastsOfGuestsStillPresent)
{
    Data()
        .MenuItem({.Code = 10, .Name = u"本指名"_s, .Price = 3000, .CompanionNameDispFlag = 1, .NominateColor = 255})
        .MenuItem({.Code = 11, .Name = u"場内"_s, .Price = 2000});
    Menu().LoadMenuPreset();
    const QDateTime in(QDate(2026, 3, 6), QTime(20, 0));
    TLateInEarlyOutList guests;
    for (int g = 0; g < 3; ++g)
        guests.Get(guests.AddItem(in, g == 2 ? in.addSecs(3600) : QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 1, in, 0);
    guests.Get(0)->SetChargeRankList.Get(0)->NominateItemList.AddItem(10, 7);
    guests.Get(1)->SetChargeRankList.Get(0)->NominateItemList.AddItem(11, 8);   // not shown by name
    guests.Get(2)->SetChargeRankList.Get(0)->NominateItemList.AddItem(10, 9);   // the guest left
    TNominateCastList casts;
    guests.GetNominateCastList(casts, Menu());
    ASSERT_EQ(casts.Count(), 1);
    EXPECT_EQ(casts.Get(0)->CastCode, 7);
    EXPECT_EQ(casts.Get(0)->Color, 255);
}

// Extension periods of an hourly-billed item: base 60 minutes, step 30, grace 5.
struct THourlyCase {
    const char* Name;
    int Elapsed;
    int Step;
    int Expected;
};

class HourlyExtendCountTest : public ::testing::TestWithParam<THourlyCase> {};

TEST_P(HourlyExtendCountTest, Count)
{
    const THourlyCase& c = GetParam();
    EXPECT_EQ(TMenuItemDataModule::HourlyExtendCount(c.Elapsed, 60, c.Step, 5), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HourlyExtendCountTest, ::testing::Values(
    THourlyCase{"InsideTheBase", 64, 30, 0},
    THourlyCase{"AtTheEndOfTheGrace", 65, 30, 0},     // (65 - 60 - 5) / 30 rounds up to 0
    THourlyCase{"OneMinuteLater", 66, 30, 1},         // 1 / 30 rounds up to 1
    THourlyCase{"TwoPeriods", 96, 30, 2},             // 31 / 30 rounds up to 2
    THourlyCase{"StepOfZeroHasNoPeriods", 200, 0, 0}), // undefined division: no extension line
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MenuItemDataModuleTest, HourlyBillingKeepsOneLinePerOrderAndStopsWithTheGuest)
{
    const QDateTime in(QDate(2026, 3, 6), QTime(20, 0));
    TPinnedClock clock(in.addSecs(96 * 60));
    Data()
        .Cast({.Code = 7, .Name = u"ゆき"_s, .RankNo = 2})
        .MenuItem({.Code = 30, .Name = u"時間指名"_s, .Price = 5000, .ExtendMenuCode = 31})
        .MenuTerms(30, {.HourlyBillingFlag = 1, .HourlyBaseMinutes = 60, .HourlyExtendMinutes = 30})
        .MenuItem({.Code = 31, .Name = u"時間延長"_s, .Price = 2500})
        .Order({.Rptr = 0, .MenuCode = 30, .Price = 5000, .Tanto = 7, .DateTime = in});
    Menu().LoadMenuPreset();
    TLateInEarlyOutList guests;
    guests.AddItem(in, QDateTime(), 0);
    Menu().CalcHourlyBilling(0, 5, guests);
    Menu().CalcHourlyBilling(0, 5, guests);   // a second run replaces, never adds
    auto extension = [this] {
        return Data().ScalarInt(u"SELECT SUM(\"Quantity\") FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0 AND \"MenuCode\" = 31"_s);
    };
    EXPECT_EQ(extension(), 2);
    EXPECT_EQ(Data().CountRows(u"MeisaiOrder"_s, 0), 2);

    // The guest who nominated her left after 70 minutes: one period, though the table stays.
    const int g = guests.AddItem(in, in.addSecs(70 * 60), 0);
    guests.Get(g)->SetChargeRankList.AddItem(1, 1, 1, 1, in, 0);
    guests.Get(g)->SetChargeRankList.Get(0)->NominateItemList.AddItem(30, 7);
    Menu().CalcHourlyBilling(0, 5, guests);
    EXPECT_EQ(extension(), 1);
}

// An hourly item without an extension item bills nothing per period: no line of code 0, and
// the code-0 lines earlier runs left on the bill go.
TEST_F(MenuItemDataModuleTest, HourlyItemWithoutExtensionItemAddsNoLine)
{
    const QDateTime in(QDate(2026, 3, 6), QTime(20, 0));
    TPinnedClock clock(in.addSecs(130 * 60));
    Data()
        .MenuItem({.Code = 30, .Name = u"時間指名"_s, .Price = 5000})
        .MenuTerms(30, {.HourlyBillingFlag = 1, .HourlyBaseMinutes = 60, .HourlyExtendMinutes = 30})
        .Order({.Rptr = 0, .MenuCode = 30, .Price = 5000, .DateTime = in})
        .Order({.Rptr = 0, .MenuCode = 0, .Quantity = 2, .Price = 0, .DateTime = in.addSecs(100 * 60)});
    Menu().LoadMenuPreset();
    TLateInEarlyOutList guests;
    guests.AddItem(in, QDateTime(), 0);
    for (int run = 0; run < 3; ++run) Menu().CalcHourlyBilling(0, 5, guests);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0 AND \"MenuCode\" = 0"_s), 0);
    EXPECT_EQ(Data().CountRows(u"MeisaiOrder"_s, 0), 1);
}

// Two casts' orders of one hourly item share its extension item: each gets her own line. The
// extension item is billed hourly too, yet its lines are extension lines, replaced at each run
// and never extended themselves; a line of an ordinary item stays as it is.
TEST_F(MenuItemDataModuleTest, HourlyBillingReplacesSharedExtensionLinesAndKeepsOtherLines)
{
    const QDateTime in(QDate(2026, 3, 6), QTime(20, 0));
    TPinnedClock clock(in.addSecs(96 * 60));
    Data()
        .Cast({.Code = 7, .Name = u"ゆき"_s, .RankNo = 2})
        .Cast({.Code = 8, .Name = u"あや"_s, .RankNo = 1})
        .MenuItem({.Code = 30, .Name = u"時間指名"_s, .Price = 5000, .ExtendMenuCode = 31})
        .MenuTerms(30, {.HourlyBillingFlag = 1, .HourlyBaseMinutes = 60, .HourlyExtendMinutes = 30})
        .MenuItem({.Code = 31, .Name = u"時間延長"_s, .Price = 2500})
        .MenuTerms(31, {.HourlyBillingFlag = 1, .HourlyBaseMinutes = 10, .HourlyExtendMinutes = 10})
        .MenuItem({.Code = 40, .Name = u"ビール"_s, .Price = 800})
        .Order({.Rptr = 0, .MenuCode = 30, .Price = 5000, .Tanto = 7, .DateTime = in})
        .Order({.Rptr = 0, .MenuCode = 30, .Price = 5000, .Tanto = 8, .DateTime = in.addSecs(30 * 60)})
        .Order({.Rptr = 0, .MenuCode = 40, .Quantity = 3, .Price = 800, .DateTime = in});
    Menu().LoadMenuPreset();
    TLateInEarlyOutList guests;
    guests.AddItem(in, QDateTime(), 0);
    for (int run = 0; run < 3; ++run) Menu().CalcHourlyBilling(0, 5, guests);
    const TQueryRows lines = TQueryRows::Read(
        Db(), u"SELECT \"MenuCode\", \"Tanto\", \"Quantity\", \"Price\" FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0 "
              "ORDER BY \"MenuCode\", \"Tanto\""_s,
        {});
    QStringList seen;
    for (int i = 0; i < lines.Count(); ++i)
        seen << u"%1/%2 x%3 %4"_s.arg(lines.Field(i, 0).AsInteger()).arg(lines.Field(i, 1).AsInteger())
                    .arg(lines.Field(i, 2).AsInteger()).arg(lines.Field(i, 3).AsCurrency().ToString());
    // 96 minutes with her from the start: two periods; 66 minutes from the second order: one.
    EXPECT_EQ(seen, QStringList({u"30/7 x1 5000"_s, u"30/8 x1 5000"_s, u"31/7 x2 2500"_s, u"31/8 x1 2500"_s,
                                 u"40/0 x3 800"_s}));
}

} // namespace

namespace {

// One column of every row as text.
QStringList Column(const TQueryRows& rows, const QString& name)
{
    QStringList values;
    for (int i = 0; i < rows.Count(); ++i)
        values << rows.Field(i, name).AsString();
    return values;
}

TEST_F(MenuItemDataModuleTest, CastPickersFollowDutyBackValuesAndTheSortOrder)
{
    const QDate day(2026, 3, 6);
    const QDateTime start(day, QTime(19, 0));
    Data()
        .Cast({.Code = 7, .Name = u"ゆき"_s, .RankNo = 1})
        .Cast({.Code = 8, .Name = u"あや"_s, .RankNo = 1})
        .Cast({.Code = 9, .Name = u"みき"_s, .RankNo = 2})   // her rank earns nothing for the item
        .Cast({.Code = 10, .Name = u"えみ"_s, .RankNo = 1})  // clocked out
        .MenuItem({.Code = 60, .Name = u"本指名"_s, .Price = 3000})
        .BackPoint(60, 1, 100)
        .BackPoint(60, 2, 0);
    for (int cast : {7, 8, 9, 10})
        Data().Row(u"Kintai"_s, {{u"DataDate"_s, day}, {u"CompanionCode"_s, cast}, {u"StartTime"_s, start}});
    Data().Execute(u"UPDATE \"Kintai\" SET \"EndTime\" = :P1 WHERE \"CompanionCode\" = 10"_s, {start.addSecs(3600)});

    Menu().SetCompanionSortOrder(csoCode);
    EXPECT_EQ(Column(Menu().CompanionQuery(day, 60), u"Code"_s), QStringList({u"7"_s, u"8"_s}));
    Menu().SetCompanionSortOrder(csoName);
    EXPECT_EQ(Column(Menu().CompanionQuery(day, 60), u"Name"_s), QStringList({u"あや"_s, u"ゆき"_s}));
    EXPECT_TRUE(Menu().CompanionQuerySQL().endsWith(u"ORDER BY C.\"Name\""_s));
    EXPECT_EQ(Menu().CompanionQuery(day.addDays(1), 60).Count(), 0);   // nobody on duty that day

    // Off duty too, every cast whose rank earns something; and every cast not deleted.
    EXPECT_EQ(Column(Menu().CompanionQuery2(60), u"Code"_s), QStringList({u"7"_s, u"8"_s, u"10"_s}));
    Data().Execute(u"UPDATE \"Companion\" SET \"DeleteFlag\" = 1 WHERE \"Code\" = 8"_s);
    EXPECT_EQ(Column(Menu().CompanionQuery3(), u"Code"_s), QStringList({u"7"_s, u"9"_s, u"10"_s}));
}

TEST_F(MenuItemDataModuleTest, MenuListCarriesTheClassNames)
{
    Data()
        .Row(u"MenuClass"_s, {{u"Code"_s, 3}, {u"Name"_s, u"ドリンク"_s}}, {u"Code"_s})
        .MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = 800, .UriageCode = 10, .MenuClass = 3});
    const TQueryRows rows = Menu().MenuItemListQuery();
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Field(0, u"MenuClassName"_s).AsString(), u"ドリンク"_s);
    EXPECT_EQ(rows.Field(0, u"UriageClassName"_s).AsString(), u"ドリンク料"_s);
}

TEST_F(MenuItemDataModuleTest, CodeChangeMovesTheItemWithEveryRowNamingIt)
{
    Data()
        .MenuItem({.Code = 5, .Name = u"セット"_s, .Price = 5000})
        .MenuItem({.Code = 6, .Name = u"ビール"_s, .Price = 800})
        .SetMenuPart(5, u"セットドリンク"_s, 10, 2000)
        .BackPoint(5, 1, 100)
        .AutoExtend(5, 1, 6)
        .Row(u"Material"_s, {{u"Code"_s, 1}, {u"Name"_s, u"氷"_s}, {u"MaterialClass"_s, 0}})
        .Row(u"ItemLink"_s, {{u"MenuCode"_s, 5}, {u"MaterialCode"_s, 1}, {u"UseQuantity"_s, 1.0}});
    auto count = [this](const char* table, const char* column, int code) {
        return Data().ScalarInt(u"SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = :P1"_s.arg(QLatin1String(table),
                                                                                      QLatin1String(column)),
                                {code});
    };
    // The stock link names the item through a foreign key: it must not block the move.
    Menu().MoveMenuCode(5, 7);
    const std::pair<const char*, const char*> moved[] = {{"MenuItem", "Code"}, {"SetMenuItem", "ParentCode"},
                                                         {"BackPoint", "MenuCode"}, {"ItemLink", "MenuCode"},
                                                         {"AutoExtendMenuItem", "MenuCode"}};
    for (const auto& [table, column] : moved) {
        EXPECT_EQ(count(table, column, 5), 0) << table;
        EXPECT_EQ(count(table, column, 7), 1) << table;
    }
    // A code already taken: the move fails as a whole.
    EXPECT_THROW(Menu().MoveMenuCode(7, 6), EDatabaseError);
    EXPECT_EQ(count("SetMenuItem", "ParentCode", 7), 1);
    EXPECT_EQ(count("BackPoint", "MenuCode", 7), 1);
}

// An item on a table not yet settled or on an order not yet sent keeps its code: moved or
// deleted, the code could go to a new item and the open bill would charge that one.
TEST_F(MenuItemDataModuleTest, AnItemOnAnOpenBillOrAPendingOrderNeitherMovesNorGoes)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"bill line", [this] { Data().Order({.Rptr = 0, .MenuCode = 5, .Price = 800}); }},
        {"pending order", [this] {
             Data().Row(u"OrderTemp"_s, {{u"ClientNo"_s, 0}, {u"SerialNo"_s, 1}, {u"Code"_s, 5},
                                         {u"DateTime"_s, QDateTime(QDate(2026, 8, 5), QTime(21, 0))},
                                         {u"TantoCode"_s, 0}, {u"TantoRank"_s, 0}});
         }},
    };
    for (const auto& [name, open] : cases) {
        Data().Execute(u"DELETE FROM \"MeisaiOrder\""_s).Execute(u"DELETE FROM \"OrderTemp\""_s)
            .Execute(u"DELETE FROM \"MenuItem\""_s);
        Data().MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = 800});
        open();
        EXPECT_THROW(Menu().MoveMenuCode(5, 7), EMenuItemInUse) << name;
        EXPECT_THROW(Menu().DeleteMenuCode(5), EMenuItemInUse) << name;
        EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MenuItem\" WHERE \"Code\" = 5"_s), 1) << name;
    }
}

// Deleting moves an item past the live codes (10000, then 10001), order-stop, with its sales
// history; the items that add it on extension follow it to the new code.
TEST_F(MenuItemDataModuleTest, DeletedItemsTakeTheNextDeletedCodeWithEveryRowNamingThem)
{
    Data()
        .MenuItem({.Code = 5, .Name = u"延長指名"_s, .Price = 2000})
        .MenuItem({.Code = 6, .Name = u"セット"_s, .Price = 5000, .ExtendMenuCode = 5})
        .MenuItem({.Code = 8, .Name = u"ビール"_s, .Price = 800})
        .AutoExtend(6, 1, 5)
        .Uriage({.ReceiptNo = 1})
        .UriageOrder(1, {.MenuCode = 5, .Price = 2000})
        .Row(u"BackPoint"_s, {{u"MenuCode"_s, 10000}, {u"RankNo"_s, 0}, {u"BackPoint"_s, 1.0}, {u"BackCharge"_s, 0.0},
                              {u"Sales"_s, 0.0}, {u"FreePoint"_s, 0.0}});
    EXPECT_EQ(Menu().DeleteMenuCode(5), 10000) << "the back value left at 10000 without an item goes first";
    EXPECT_EQ(Menu().DeleteMenuCode(8), 10001);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"KOSNoOrder\" FROM \"MenuItem\" WHERE \"Code\" = 10000"_s), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"MenuCode\" FROM \"UriageOrder\""_s), 10000);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"ExtendMenuCode\" FROM \"MenuItem\" WHERE \"Code\" = 6"_s), 10000);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"ExtendMenuCode\" FROM \"AutoExtendMenuItem\" WHERE \"MenuCode\" = 6"_s), 10000);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"BackPoint\""_s), 0);
    EXPECT_FALSE(Menu().CodeExists(5));
    EXPECT_TRUE(Menu().CodeExists(10001));
    EXPECT_EQ(Menu().MenuItemListQuery().Count(), 1) << "deleted items are no longer listed";
}

TEST_F(MenuItemDataModuleTest, MasterDatasetsShowAndTakeTheFieldTexts)
{
    Data().MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = 800, .UriageCode = 10});
    TMasterTable& items = Menu().MenuItemTable();
    items.Open();
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Text(0, u"Tax1Flag"_s), u"親に準拠"_s);   // the column's default, 3
    items.SetText(0, u"Tax1Flag"_s, u"外税"_s);
    items.SetText(0, u"Tax2Flag"_s, u"消費税"_s);              // no such text: 0
    items.SetText(0, u"IncludePattern"_s, u"時間指定"_s);
    items.SetText(0, u"FractionOmit"_s, u"四捨五入"_s);
    items.SetText(0, u"IncludeTime"_s, u"1:30"_s);
    items.Post();
    EXPECT_EQ(items.Text(0, u"Tax1Flag"_s), u"外税"_s);
    EXPECT_EQ(items.Text(0, u"Tax2Flag"_s), u"非課税"_s);
    EXPECT_EQ(items.Text(0, u"IncludePattern"_s), u"時間指定"_s);
    EXPECT_EQ(items.Text(0, u"FractionOmit"_s), u"四捨五入"_s);
    EXPECT_EQ(items.Text(0, u"IncludeTime"_s), u"01:30"_s);
    items.SetText(0, u"IncludeTime"_s, u"半日"_s);             // no time: 0:00
    items.Post();
    EXPECT_EQ(items.Text(0, u"IncludeTime"_s), u"00:00"_s);
    Menu().LoadMenuPreset();
    EXPECT_EQ(Menu().GetMenuItem(5).Tax1Flag, tfExclusive);

    // Rows added and removed in one post; a post that fails keeps the edits and writes nothing.
    // (Classes 0..99 are the initial ones.)
    TMasterTable& classes = Menu().MenuClassTable();
    classes.Open();
    const int rows = classes.Count();
    const int added = classes.Append();
    classes.SetValue(added, u"Code"_s, 100);
    classes.SetValue(added, u"Name"_s, u"ドリンク"_s);
    classes.Delete(rows - 1);                                  // class 99
    classes.Post();
    EXPECT_EQ(classes.Count(), rows);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MenuClass\" WHERE \"Code\" IN (99, 100)"_s), 1);
    const int twin = classes.Append();
    classes.SetValue(twin, u"Code"_s, 100);                    // the same code again
    classes.SetValue(twin, u"Name"_s, u"フード"_s);
    classes.SetValue(0, u"Name"_s, u"変更"_s);
    EXPECT_THROW(classes.Post(), EDatabaseError);
    EXPECT_EQ(classes.Count(), rows + 1);
    EXPECT_EQ(classes.Value(0, u"Name"_s).toString(), u"変更"_s);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MenuClass\" WHERE \"Name\" = :P1"_s, {u"変更"_s}), 0);
}

} // namespace
