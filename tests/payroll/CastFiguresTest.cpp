// The cast figures: sales share, set-charge share and order backs, each rule on small receipts
// written for the case (a table of named cases, each with why its figure is right), then a
// week of the month of nights checked against figures worked out by hand.

#include "payroll/CastFigures.h"

#include "platform/db/TransactionScope.h"
#include "support/DatabaseRelations.h"
#include "support/MonthOfNights.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

using namespace Qt::StringLiterals;

namespace {

const QDate Night(2026, 3, 10);
const QTime Change(6, 0);
QDateTime At(int dayOffset, int hour, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(Night.addDays(dayOffset), QTime(hour, minute, second, ms));
}

// Items: 1 set (table charge), 2 main nomination (table charge), 3 B nomination (table charge,
// B flag), 4 beer (0.3 points, 100 yen, Other2 0.3 a glass at rank 0).
enum { Set = 1, Main = 2, BNomination = 3, Beer = 4 };

struct TOrder {
    qint64 Receipt;
    int Menu;
    int Quantity;
    int Tanto;
    QDateTime At;
};
struct TReceipt {
    qint64 No;
    QDateTime Out;
    std::vector<std::pair<int, int>> Charges;   // class, price
    std::vector<int> CoServing;
};
struct TShare {
    int Cast;
    QDate Day;
    Currency Amount;
    bool operator==(const TShare&) const = default;
};

class TCastScene : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        TTestDataBuilder data(Db());
        data.MenuItem({.Code = Set, .Name = u"セット料金"_s, .Price = Currency(5000)});
        data.MenuItem({.Code = Main, .Name = u"本指名"_s, .Price = Currency(3000)});
        data.MenuItem({.Code = BNomination, .Name = u"B指名"_s, .Price = Currency(2000)});
        data.MenuItem({.Code = Beer, .Name = u"ビール"_s, .Price = Currency(800)});
        Exec(u"UPDATE \"MenuItem\" SET \"TableChargeWhenSelectFlag\" = 1 WHERE \"Code\" IN (1, 2, 3)"_s);
        Exec(u"UPDATE \"MenuItem\" SET \"BRankNominateFlag\" = 1 WHERE \"Code\" = 3"_s);
        Exec(u"INSERT INTO \"BackPoint\" (\"MenuCode\", \"RankNo\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\") "
             u"VALUES (4, 0, 0.3, 100, 0, 0.3)"_s);
    }
    void Write(const std::vector<TReceipt>& receipts, const std::vector<TOrder>& orders)
    {
        TTransactionScope scope(Db());
        TQuery u(scope.Transaction(), u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Rptr\", \"CheckInTime\", \"CheckOutTime\", "
                                      u"\"Person\", \"ReStartCount\", \"ChargeRank\", \"MemberStoreNo\", \"MemberNo\", \"MemberClass\", \"Azukari\") "
                                      u"VALUES (:No, 0, :In, :Out, 1, 0, 1, 0, 0, 0, 0)"_s);
        TQuery c(scope.Transaction(), u"INSERT INTO \"UriageCharge\" (\"ReceiptNo\", \"UriageCode\", \"Quantity\", "
                                      u"\"Price\") VALUES (:No, :Code, 1, :Price)"_s);
        TQuery a(scope.Transaction(), u"INSERT INTO \"Aiban\" (\"ReceiptNo\", \"CompanionCode\") VALUES (:No, :Cast)"_s);
        TQuery o(scope.Transaction(), u"INSERT INTO \"UriageOrder\" (\"KeyNo\", \"ReceiptNo\", \"DateTime\", \"MenuCode\", "
                                      u"\"Quantity\", \"Price\", \"Tanto\", \"TantoRank\") "
                                      u"VALUES (0, :No, :At, :Menu, :Quantity, 0, :Tanto, 0)"_s);
        for (const TReceipt& r : receipts) {
            u.Param(u"No"_s).SetInteger(r.No);
            u.Param(u"In"_s).SetDateTime(r.Out.addSecs(-3600));
            u.Param(u"Out"_s).SetDateTime(r.Out);
            u.Execute();
            for (const auto& [code, price] : r.Charges) {
                c.Param(u"No"_s).SetInteger(r.No);
                c.Param(u"Code"_s).SetInteger(code);
                c.Param(u"Price"_s).SetDouble(price);
                c.Execute();
            }
            for (const int cast : r.CoServing) {
                a.Param(u"No"_s).SetInteger(r.No);
                a.Param(u"Cast"_s).SetInteger(cast);
                a.Execute();
            }
        }
        for (const TOrder& l : orders) {
            o.Param(u"No"_s).SetInteger(l.Receipt);
            o.Param(u"At"_s).SetDateTime(l.At);
            o.Param(u"Menu"_s).SetInteger(l.Menu);
            o.Param(u"Quantity"_s).SetInteger(l.Quantity);
            o.Param(u"Tanto"_s).SetInteger(l.Tanto);
            o.Execute();
        }
        scope.Commit();
    }
    static std::vector<TShare> Flat(const TCastSales& sales)
    {
        std::vector<TShare> flat;
        for (const auto& [cast, days] : sales)
            for (const auto& [day, amount] : days) flat.push_back({cast, day, amount});
        return flat;
    }
    TReportPeriod Period(int days = 1) const { return TReportPeriod(Night, Night.addDays(days - 1), Change); }
};

// A receipt of 12000 in eligible lines (table charge 10000, drinks 2000) beside service charge,
// card fee and tax, which stay out of every share.
const std::vector<std::pair<int, int>> Bill{{0, 10000}, {10, 2000}, {52, 1200}, {54, 300}, {9998, 1350}};

struct TSalesCase {
    const char* Name;
    std::vector<TReceipt> Receipts;
    std::vector<TOrder> Orders;
    TCastFigureVariant Variant;
    std::vector<TShare> Expected;
};

void PrintTo(const TSalesCase& c, std::ostream* os) { *os << c.Name; }

class CastSalesShareTest : public TCastScene, public ::testing::WithParamInterface<TSalesCase> {};

const TSalesCase SalesCases[] = {
    // Two casts in charge of the table charge: half of 12000 each.
    {"TwoCastsHalveTheReceipt", {{1, At(0, 23), Bill}}, {{1, Set, 1, 1, At(0, 21)}, {1, Set, 1, 2, At(0, 21)}}, {},
     {{1, Night, Currency(6000)}, {2, Night, Currency(6000)}}},
    // Cast 1 on two table-charge items is still one of two persons in charge.
    {"OneCastOnTwoItemsCountsOnce", {{1, At(0, 23), Bill}},
     {{1, Set, 1, 1, At(0, 21)}, {1, Main, 1, 1, At(0, 21)}, {1, Set, 1, 2, At(0, 21)}}, {},
     {{1, Night, Currency(6000)}, {2, Night, Currency(6000)}}},
    // A table-charge line without a cast counts as a person: cast 1 gets half, the rest nobody.
    {"ALineWithoutACastHalvesHers", {{1, At(0, 23), Bill}}, {{1, Set, 1, 0, At(0, 21)}, {1, Set, 1, 1, At(0, 21)}}, {},
     {{1, Night, Currency(6000)}}},
    // Cast 1's set is cancelled by a line of -1: she is not counted and cast 2 has it all.
    {"ACancelledLineDropsHer", {{1, At(0, 23), Bill}},
     {{1, Set, 1, 1, At(0, 21)}, {1, Set, -1, 1, At(0, 21, 5)}, {1, Set, 1, 2, At(0, 21)}}, {},
     {{2, Night, Currency(12000)}}},
    // Only service charge, card fee and tax: nothing to share.
    {"OnlyServiceFeeAndTaxIsSkipped", {{1, At(0, 23), {{52, 1000}, {54, 300}, {9998, 500}}}}, {{1, Set, 1, 1, At(0, 21)}},
     {}, {}},
    // Its table charge was entered before the day began: no count, no share.
    {"ATableChargeBeforeTheDayGivesNothing", {{1, At(0, 23), Bill}}, {{1, Set, 1, 1, At(0, 5, 59)}}, {}, {}},
    // Settled at 02:00 the calendar day after: booked on the business day before.
    {"ASaleAtTwoIsBookedOnThePreviousDay", {{1, At(1, 2), Bill}}, {{1, Set, 1, 1, At(0, 23)}}, {},
     {{1, Night, Currency(12000)}}},
    // A practice receipt (numbered below 1) is left out where the report asks.
    {"PracticeReceiptsLeftOut", {{-4, At(0, 23), Bill}}, {{-4, Set, 1, 1, At(0, 21)}}, {.PositiveReceipts = true}, {}},
    {"PracticeReceiptsCountedOtherwise", {{-4, At(0, 23), Bill}}, {{-4, Set, 1, 1, At(0, 21)}}, {},
     {{1, Night, Currency(12000)}}},
    // Her receipt only through a B nomination: not hers without B, hers in the B part.
    {"WithoutBNomination", {{1, At(0, 23), Bill}}, {{1, BNomination, 1, 1, At(0, 21)}}, {.BNominate = bnWithoutB}, {}},
    {"OnlyBNomination", {{1, At(0, 23), Bill}}, {{1, BNomination, 1, 1, At(0, 21)}}, {.BNominate = bnOnlyB},
     {{1, Night, Currency(12000)}}},
    // One cast asked for: the other's share is not read.
    {"OneCast", {{1, At(0, 23), Bill}}, {{1, Set, 1, 1, At(0, 21)}, {1, Set, 1, 2, At(0, 21)}}, {.Cast = 2},
     {{2, Night, Currency(6000)}}},
    // One cast asked for, among the receipts of others: only hers, still shared with whoever
    // else was in charge of it.
    {"OneCastAmongOthersReceipts", {{1, At(0, 23), Bill}, {2, At(0, 23), Bill}},
     {{1, Set, 1, 1, At(0, 21)}, {1, Set, 1, 2, At(0, 21)}, {2, Set, 1, 2, At(0, 21)}}, {.Cast = 1},
     {{1, Night, Currency(6000)}}},
    {"OneCastCancelled", {{1, At(0, 23), Bill}},
     {{1, Set, 1, 1, At(0, 21)}, {1, Set, -1, 1, At(0, 21, 5)}, {1, Set, 1, 2, At(0, 21)}}, {.Cast = 1}, {}},
    {"OneCastBesideACancelledCast", {{1, At(0, 23), Bill}},
     {{1, Set, 1, 1, At(0, 21)}, {1, Set, -1, 1, At(0, 21, 5)}, {1, Set, 1, 2, At(0, 21)}}, {.Cast = 2},
     {{2, Night, Currency(12000)}}},
    // The other cast's table charge before the day began counts nobody, for her or for him.
    {"OneCastBesideALineBeforeTheDay", {{1, At(0, 23), Bill}}, {{1, Set, 1, 1, At(0, 5, 59)}, {1, Set, 1, 2, At(0, 21)}},
     {.Cast = 2}, {{2, Night, Currency(12000)}}},
    {"OneCastWithHerLineBeforeTheDay", {{1, At(0, 23), Bill}}, {{1, Set, 1, 1, At(0, 5, 59)}, {1, Set, 1, 2, At(0, 21)}},
     {.Cast = 1}, {}},
    // Her line is in the day, the receipt settled the next business day: not in this period.
    {"OneCastSettledAfterTheDay", {{1, At(1, 7), Bill}}, {{1, Set, 1, 1, At(0, 21)}}, {.Cast = 1}, {}},
    {"OneCastOnlyB", {{1, At(0, 23), Bill}}, {{1, Set, 1, 1, At(0, 21)}, {1, BNomination, 1, 2, At(0, 21)}},
     {.Cast = 1, .BNominate = bnOnlyB}, {}},
    {"OneCastPracticeReceiptLeftOut", {{-4, At(0, 23), Bill}}, {{-4, Set, 1, 1, At(0, 21)}},
     {.Cast = 1, .PositiveReceipts = true}, {}},
    // The lines without a cast asked for: their share, beside a cast in charge.
    {"TheLinesWithoutACast", {{1, At(0, 23), Bill}, {2, At(0, 23), Bill}},
     {{1, Set, 1, 0, At(0, 21)}, {1, Set, 1, 1, At(0, 21)}, {2, Set, 1, 1, At(0, 21)}}, {.Cast = 0},
     {{0, Night, Currency(6000)}}},
    // A third of 10000 is read to the nearest 1/10000.
    {"AThirdReadToTheTenThousandth", {{1, At(0, 23), {{0, 10000}}}},
     {{1, Set, 1, 1, At(0, 21)}, {1, Set, 1, 2, At(0, 21)}, {1, Set, 1, 3, At(0, 21)}}, {.Cast = 1},
     {{1, Night, Currency::FromScaled(33333333)}}},
    // Settled at 05:59:59.5 the day after: in the half-open day, out of the day to the whole second.
    {"TheLastHalfSecondHalfOpen", {{1, At(1, 5, 59, 59, 500), Bill}}, {{1, Set, 1, 1, At(0, 21)}}, {},
     {{1, Night, Currency(12000)}}},
    {"TheLastHalfSecondToTheSecond", {{1, At(1, 5, 59, 59, 500), Bill}}, {{1, Set, 1, 1, At(0, 21)}}, {.SecondEnd = true}, {}},
};

TEST_P(CastSalesShareTest, SharesAsWorkedOut)
{
    const TSalesCase& c = GetParam();
    Write(c.Receipts, c.Orders);
    EXPECT_EQ(Flat(TCastFigures(Db(), Period(), c.Variant).SalesShare()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CastSalesShareTest, ::testing::ValuesIn(SalesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class CastFiguresTest : public TCastScene {
protected:
    void Nominate(qint64 receipt, int set, int cast, int charge = 0)
    {
        if (charge) {
            Exec(u"INSERT INTO \"UriageLateInEarlyOut\" (\"ReceiptNo\", \"IndexNo\", \"InTime\", \"OutTime\", "
                 u"\"MemberStoreNo\", \"MemberNo\", \"ChargeRank\") VALUES (:No, 0, :In, :Out, 0, 0, 1)"_s,
                 {{u"No"_s, receipt}, {u"In"_s, At(0, 21)}, {u"Out"_s, At(0, 23)}});
            Exec(u"INSERT INTO \"UriageSetChargeRank\" (\"ReceiptNo\", \"IndexNo\", \"SetNo\", \"ModeNo\", \"ZoneNo\", "
                 u"\"ChargeRank\", \"StartTime\", \"Charge\") VALUES (:No, 0, :SetNo, 1, 1, 1, :At, :Charge)"_s,
                 {{u"No"_s, receipt}, {u"SetNo"_s, set}, {u"At"_s, At(0, 21)}, {u"Charge"_s, charge}});
        }
        Exec(u"INSERT INTO \"UriageNominateItem\" (\"ReceiptNo\", \"IndexNo\", \"SetNo\", \"ItemIndex\", \"MenuCode\", "
             u"\"CompanionCode\") VALUES (:No, 0, :SetNo, :Cast, 2, :Cast)"_s,
             {{u"No"_s, receipt}, {u"SetNo"_s, set}, {u"Cast"_s, cast}});
    }
    static Currency Points(const TCastBacks& backs, int cast)
    {
        const auto it = backs.find(cast);
        return it == backs.end() ? Currency() : it->second.Total().BackPoint;
    }
};

class CastMonthTest : public TSchemaFixture {};

} // namespace

TEST_F(CastFiguresTest, SetChargesAreSharedAndCutPerGroup)
{
    Write({{1, At(0, 23), {}}, {2, At(0, 23), {}}, {3, At(0, 23), {}}}, {});
    // Receipt 1: a set of 10000 with three nominated casts: 3333 each, the yen left over to nobody.
    Nominate(1, 1, 1, 10000);
    Nominate(1, 1, 2);
    Nominate(1, 1, 3);
    // Receipts 2 and 3: cast 4 with cast 5 in set 1 and in set 2 of 5000 each: 2500 + 2500.
    Nominate(2, 1, 4, 5000);
    Nominate(2, 1, 5);
    Nominate(3, 2, 4, 5000);
    Nominate(3, 2, 5);
    const std::map<int, Currency> shares = TCastFigures(Db(), Period(), {}).SetShare();
    const std::map<int, Currency> expected{{1, Currency(3333)}, {2, Currency(3333)}, {3, Currency(3333)},
                                           {4, Currency(5000)}, {5, Currency(5000)}};
    EXPECT_EQ(shares, expected);
    // 5000 over 3 casts in two sets: 1666 + 1666, not 3333.
    Write({{4, At(0, 23), {}}, {5, At(0, 23), {}}}, {});
    Exec(u"DELETE FROM \"UriageSetChargeRank\""_s);
    Exec(u"DELETE FROM \"UriageNominateItem\""_s);
    for (const int set : {1, 2}) {
        Nominate(3 + set, set, 7, 5000);
        Nominate(3 + set, set, 8);
        Nominate(3 + set, set, 9);
    }
    EXPECT_EQ(TCastFigures(Db(), Period(), {.Cast = 7}).SetShare(), (std::map<int, Currency>{{7, Currency(3332)}}));
}

TEST_F(CastFiguresTest, CoServingVariants)
{
    // Receipt 1: casts 1 and 2 each serve a beer; cast 1 is herself co-serving. Receipt 2: cast 1
    // serves a beer with casts 3 and 5 co-serving.
    Write({{1, At(0, 23), {}, {1}}, {2, At(0, 23), {}, {3, 5}}},
          {{1, Beer, 1, 1, At(0, 21)}, {1, Beer, 1, 2, At(0, 21)}, {2, Beer, 1, 1, At(0, 22)}});
    const struct {
        const char* Name;
        TCoServing CoServing;
        Currency Cast1, Cast2;
        const char* Why;
    } cases[] = {
        {"joined", csJoined, Currency::FromScaled(6000), Currency::FromScaled(3000),
         "each line once, also on the receipt with two co-serving casts"},
        {"own excluded", csOwnExcluded, Currency::FromScaled(3000), Currency::FromScaled(3000),
         "cast 1's line on receipt 1 drops: she is co-serving there"},
        {"co-served excluded", csCoServedExcluded, Currency(), Currency(), "both receipts have co-serving casts"},
        {"no join", csNoJoin, Currency::FromScaled(6000), Currency::FromScaled(3000), "every line once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCastBacks backs = TCastFigures(Db(), Period(), {.CoServing = c.CoServing, .SplitRows = false}).OrderBacks();
        EXPECT_EQ(Points(backs, 1), c.Cast1) << c.Why;
        EXPECT_EQ(Points(backs, 2), c.Cast2) << c.Why;
    }
}

TEST_F(CastFiguresTest, OrderBackSources)
{
    // Night 1: cast 1 serves 2 beers and one is taken back by a line of -1; night 2: 2 beers.
    // Cast 2 has a split row of 5 points for a line of cast 1, and an adjustment of 1.5 points on
    // night 2, when she served nothing.
    Write({{1, At(0, 23), {}}, {2, At(1, 23), {}}},
          {{1, Beer, 2, 1, At(0, 21)}, {1, Beer, -1, 1, At(0, 21, 30)}, {2, Beer, 2, 1, At(1, 21)}});
    Exec(u"INSERT INTO \"UriageOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\") "
         u"SELECT MIN(\"KeyNo\"), 2, 5, 500, 800, 0 FROM \"UriageOrder\""_s);
    Exec(u"INSERT INTO \"OrderBackAdjust\" (\"DataDate\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\") "
         u"VALUES (:D, 2, 1.5, 0, 0, 0)"_s,
         {{u"D"_s, Night.addDays(1)}});

    TCastBacks backs;
    ExpectRelationsKept(Db(), [&] { backs = TCastFigures(Db(), Period(2), {}).OrderBacks(); });
    // Cast 1: (2 - 1) x 0.3 on night 1 and 2 x 0.3 on night 2; 100 yen and Other2 0.3 a glass.
    const TCastBackDays& cast1 = backs.at(1);
    EXPECT_EQ(cast1.Days.at(Night).at(Beer), (TBackFigures{Currency::FromScaled(3000), Currency(100), {}, Currency::FromScaled(3000)}));
    EXPECT_EQ(cast1.Total(), (TBackFigures{Currency::FromScaled(9000), Currency(300), {}, Currency::FromScaled(9000)}));
    // Truncated per day: 0.3 and 0.6 give 0 points; the back charge is never cut.
    EXPECT_EQ(cast1.Total(true), (TBackFigures{Currency(), Currency(300), {}, Currency()}));
    // Cast 2: the split row on the beer of night 1, the adjustment on "バック調整" of night 2.
    const TCastBackDays& cast2 = backs.at(2);
    EXPECT_EQ(cast2.Days.at(Night).at(Beer), (TBackFigures{Currency(5), Currency(500), Currency(800), {}}));
    EXPECT_EQ(cast2.Days.at(Night.addDays(1)).at(BackAdjustItem).BackPoint, Currency::FromScaled(15000));
    EXPECT_EQ(cast2.Total(true).BackPoint, Currency(6)) << "5 on night 1, 1.5 cut to 1 on night 2";
    EXPECT_EQ(cast2.Items().size(), 2u);

    // A second split row on cast 1's line: the line still counts once for her, and each cast
    // alone gets what she gets among every cast.
    Exec(u"INSERT INTO \"UriageOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\") "
         u"SELECT MIN(\"KeyNo\"), 3, 1, 100, 0, 0 FROM \"UriageOrder\""_s);
    const TCastBacks split = TCastFigures(Db(), Period(2), {}).OrderBacks();
    EXPECT_EQ(split.at(1).Total(), cast1.Total()) << "one line, however many split rows it has";
    EXPECT_EQ(split.at(2).Total(), cast2.Total());
    EXPECT_EQ(split.at(3).Days.at(Night).at(Beer), (TBackFigures{Currency(1), Currency(100), {}, {}}));
    for (const int cast : {1, 2, 3})
        EXPECT_EQ(TCastFigures(Db(), Period(2), {.Cast = cast}).OrderBacks().at(cast).Total(), split.at(cast).Total()) << cast;

    // 0.6 points on each of two days: 0 with daily truncation, 1.2 in the item.
    Exec(u"DELETE FROM \"UriageOrder\" WHERE \"Quantity\" < 0"_s);
    Exec(u"UPDATE \"UriageOrder\" SET \"Tanto\" = 3"_s);
    const TCastBackDays cast3 = TCastFigures(Db(), Period(2), {.Cast = 3, .SplitRows = false}).OrderBacks().at(3);
    EXPECT_EQ(cast3.Items().at(Beer).BackPoint, Currency::FromScaled(12000));
    EXPECT_EQ(cast3.Total(true).BackPoint, Currency());
}

TEST_F(CastFiguresTest, TargetItems)
{
    EXPECT_EQ(TCastFigures::TargetItems(Db(), true),
              (std::vector<TTargetItem>{{SetChargeItem, u"セット料金"_s}, {Beer, u"ビール"_s}, {BackAdjustItem, u"バック調整"_s}}));
    Exec(u"UPDATE \"MenuItem\" SET \"OrderChargeWhenSelectFlag\" = 1 WHERE \"Code\" = 2"_s);
    Exec(u"INSERT INTO \"BackPoint\" (\"MenuCode\", \"RankNo\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\") "
         u"VALUES (2, 0, 0, 0, 0, 0)"_s);
    EXPECT_EQ(TCastFigures::TargetItems(Db(), false),
              (std::vector<TTargetItem>{{Main, u"本指名"_s}, {Beer, u"ビール"_s}, {BackAdjustItem, u"バック調整"_s}}));
}

// A week of the month of nights, three casts, worked out by hand from its rules: every visit has
// the set (table charge, no cast) and the main nomination of its cast, so she is one of two in
// charge and has half of each receipt's bill lines; her nomination is alone in set 1 of guest
// party 0 at 5000; order lines give 1 point and 1000 yen for the nomination, 0.1 point and 100
// yen a beer, 3 points and 3000 yen for the champagne of each third visit.
TEST_F(CastMonthTest, AWeekOfTheMonthOfNights)
{
    const TMonthOfNightsSize size{.Days = 7, .Casts = 3, .Staff = 1, .VisitsPerNight = 3};
    TDatabase& db = Db();
    const TMonthOfNights month = BuildMonthOfNights(db, size);
    const TReportPeriod week(size.FirstDay, size.FirstDay.addDays(6), Change);

    TCastFigures figures(db, week, CastFigureVariant(crCastCsvExport));
    TCastSales sales;
    std::map<int, Currency> sets;
    TCastBacks backs;
    ExpectRelationsKept(db, [&] {
        sales = figures.SalesShare();
        sets = figures.SetShare();
        backs = figures.OrderBacks();
    });
    Currency salesTotal, setTotal;
    TBackFigures backTotal;
    for (const auto& [cast, days] : sales) salesTotal += PeriodTotal(days);
    for (const auto& [cast, share] : sets) setTotal += share;
    for (const auto& [cast, b] : backs) backTotal += b.Total();
    // Half of every receipt: 7 nights of 3 x 15400 + 30000, halved.
    EXPECT_EQ(salesTotal, Currency(7 * 76200 / 2));
    EXPECT_EQ(salesTotal + salesTotal, month.Sales);
    EXPECT_EQ(setTotal, Currency(21 * 5000));
    // Order lines a night: 3 x (1 + 0.3) + 3 = 6.9 points, 3 x 1300 + 3000 = 6900 yen, Other2
    // 3 x 0.5 = 1.5; split rows: 3 x (3 + 0.8) + 30 = 41.4 points, 3 x 380 + 3000 = 4140 yen,
    // Other1 3 x 5400 + 30000 = 46200; cast 1's correction of 2.5 points and 500 yen on night 7.
    EXPECT_EQ(backTotal.BackPoint, Currency::FromScaled(7 * 483000 + 25000));
    EXPECT_EQ(backTotal.BackCharge, Currency(7 * 11040 + 500));
    EXPECT_EQ(backTotal.Sales, Currency(7 * 46200));
    EXPECT_EQ(backTotal.FreePoint, Currency::FromScaled(7 * 15000));
    // Cast 1's correction is booked on "バック調整" of night 7.
    EXPECT_EQ(backs.at(1).Days.at(size.FirstDay.addDays(6)).at(BackAdjustItem).BackCharge, Currency(500));
    EXPECT_EQ(PeriodTotal(figures.SalesAdjust().at(1)), Currency(1000));

    // One cast at a time gives the same figures as all at once.
    for (int cast = 1; cast <= size.Casts; ++cast) {
        TCastFigureVariant one = CastFigureVariant(crCastCsvExport);
        one.Cast = cast;
        TCastFigures mine(db, week, one);
        EXPECT_EQ(mine.SalesShare()[cast], sales[cast]) << cast;
        EXPECT_EQ(mine.SetShare()[cast], sets[cast]) << cast;
        EXPECT_EQ(mine.OrderBacks()[cast].Total(), backs[cast].Total()) << cast;
    }
}
