// Members against a real database: records, visits added and taken back with the receivable
// log, the expiry by class, numbers of this store's block taken by two terminals at once,
// registration, rank-up and its withdrawal, and the member discount line of a bill.
#include "SalesFixture.h"

#include "app/CommonProcedures.h"
#include "platform/db/TransactionScope.h"
#include "model/UnitRefusal.h"
#include "support/RecordedPrompts.h"

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class MemberTest : public TSalesFixture {
protected:
    void SetUp() override
    {
        TSalesFixture::SetUp();
        Data().MemberClass({.Code = 1, .Name = u"一般"_s}).MemberClass({.Code = 2, .Name = u"ゴールド"_s});
        Data().Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 1});
    }

    int BillLogRows(const QString& where = u"1 = 1"_s)
    {
        return int(Scalar(u"SELECT COUNT(*) FROM \"BillLog\" WHERE \"MemberNo\" = 15 AND "_s + where));
    }

    void AddReceipt(int receiptNo)
    {
        Data().Execute(u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Azukari\") VALUES (:P1, 0)"_s, {receiptNo});
    }
};

TEST_F(MemberTest, WalkInGuestAndUnknownNumbers)
{
    TMemberRecord r;
    r.Raiten = 5;
    EXPECT_TRUE(Members().GetMemberRecord(0, r));
    EXPECT_EQ(r.Name, u"会員以外"_s);
    EXPECT_EQ(r.Raiten, 0);
    EXPECT_FALSE(Members().GetMemberRecord(16, r));
    EXPECT_TRUE(r.Name.isEmpty());
    EXPECT_TRUE(Members().GetMemberRecord(15, r));
    EXPECT_EQ(r.Name, u"山田"_s);
    EXPECT_EQ(r.MemberClass, 1);
    EXPECT_EQ(Members().GetMemberClassName(2), u"ゴールド"_s);
    EXPECT_EQ(Members().GetMemberClassName(100), QString());   // the initial data names 0 to 99
}

// A search by a text as long as its column holds: the pattern made of it (a wildcard added, its
// own wildcards escaped) went to the engine as the column's type and was refused as too long.
TEST_F(MemberTest, SearchesByTextsAsLongAsTheirColumnsFindTheMember)
{
    const QString name = QString(16, u'_') + QString(16, u'山');   // every wildcard escaped
    const QString kana = QString(31, u'ｱ') + u'%';
    Members().StoreMemberNames(15, name, kana, QString());
    struct {
        TMemberDataModule::TMemberSearchKind Kind;
        QString Text;
    } const cases[] = {{TMemberDataModule::msKanaPrefix, kana},
                       {TMemberDataModule::msKanaExact, kana},
                       {TMemberDataModule::msKanaContains, kana},
                       {TMemberDataModule::msNameContains, name},
                       {TMemberDataModule::msTel, QString(16, u'9')}};
    for (const auto& c : cases) {
        const TQueryRows rows = Members().SearchMembers(c.Kind, c.Text);
        EXPECT_EQ(rows.Count(), c.Kind == TMemberDataModule::msTel ? 0 : 1) << int(c.Kind);
    }
    // Typed wildcards are the characters themselves.
    EXPECT_EQ(Members().SearchMembers(TMemberDataModule::msKanaPrefix, u"%"_s).Count(), 0);
}

TEST_F(MemberTest, VisitRenewsTheExpiryByTheClassTerm)
{
    const QDateTime visit(QDate(2025, 8, 31), QTime(23, 0));
    struct {
        const char* Why;
        int Limit;
        int Unit;
        QDate Expiry;
    } cases[] = {
        {"six months from 31 August end on the last day of February", 6, 2, QDate(2026, 2, 28)},
        {"ten days", 10, 1, QDate(2025, 9, 10)},
        {"one year", 1, 3, QDate(2026, 8, 31)},
        {"unit 0: for good", 6, 0, QDate(2087, 12, 31)},
    };
    for (const auto& c : cases) {
        Data().MemberClass({.Code = 1, .Name = u"一般"_s, .AdmissionLimit = c.Limit, .AdmissionLimitUnit = c.Unit});
        Members().AddRaitenPoint(15, 1, 0, 0, 1, 0, 1, visit, 0, 0);
        TMemberRecord r;
        Members().GetMemberRecord(15, r);
        EXPECT_EQ(r.Kigen, c.Expiry) << c.Why;
    }
}

TEST_F(MemberTest, VisitAddsItsFiguresAndCancellationTakesThemBack)
{
    const QDateTime visit = Evening(90);
    Members().AddRaitenPoint(15, 1, 30, 2, 1, 90, 3, visit, 25000, 5000);
    TMemberRecord r;
    Members().GetMemberRecord(15, r);
    EXPECT_EQ(r.SeisanPoint, 30);
    EXPECT_EQ(r.RaitenPoint, 2);
    EXPECT_EQ(r.Raiten, 1);
    EXPECT_EQ(r.Ninzuu, 3);
    EXPECT_EQ(r.Urikake, Currency(5000));
    EXPECT_EQ(r.LastCome, visit);
    EXPECT_TRUE(r.AdmissionFee);   // a member with a visit has settled the admission
    // The receivable is logged at the visit.
    EXPECT_EQ(BillLogRows(), 1);
    EXPECT_EQ(Scalar(u"SELECT \"Bill\" FROM \"BillLog\" WHERE \"MemberNo\" = 15"_s), 5000);

    Members().AddRaitenPoint(15, 1, -30, -2, -1, -90, -3, visit, -25000, -5000);
    Members().GetMemberRecord(15, r);
    EXPECT_EQ(r.SeisanPoint, 0);
    EXPECT_EQ(r.Raiten, 0);
    EXPECT_EQ(r.Urikake, Currency());
    EXPECT_FALSE(r.AdmissionFee);
    EXPECT_EQ(BillLogRows(), 0);   // the visit's own row went
}

TEST_F(MemberTest, CancelledReceivableWithoutItsRowStandsAsANegativeRowDatedNow)
{
    TPinnedClock pin(Evening(300));
    Members().AddRaitenPoint(15, 1, 0, 0, -1, 0, 0, Evening(), 0, -5000);
    EXPECT_EQ(BillLogRows(u"\"Bill\" = -5000"_s), 1);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"BillLog\" WHERE \"DateTime\" = :P1"_s, {Evening(300)}), 1);
}

// Two receivables of one member stamped in the same instant (the key of the log): both stay.
TEST_F(MemberTest, TwoReceivablesInTheSameInstantAreBothLogged)
{
    Members().AddRaitenPoint(15, 1, 0, 0, 1, 0, 1, Evening(), 0, 3000);
    Members().AddRaitenPoint(15, 1, 0, 0, 1, 0, 1, Evening(), 0, 2000);
    EXPECT_EQ(BillLogRows(), 2);
    EXPECT_EQ(Scalar(u"SELECT SUM(\"Bill\") FROM \"BillLog\""_s), 5000);
}

TEST_F(MemberTest, UnknownMemberIsRefusedAndNothingChanges)
{
    EXPECT_THROW(Members().AddRaitenPoint(99, 1, 10, 0, 1, 0, 1, Evening(), 1000, 1000), EMemberError);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"BillLog\""_s), 0);
}

// The member row is held by another terminal's open settlement for a moment: the update waits
// for it, asks nothing, and adds this visit on top of the other one.
TEST_F(MemberTest, AMemberHeldForAMomentIsWaitedForWithoutAsking)
{
    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction otherTx(other);
    TQuery(otherTx, u"UPDATE \"Member\" SET \"Raiten\" = \"Raiten\" + 1 WHERE \"MemberNo\" = 15"_s).Execute();
    // The other terminal ends its unit while this one waits (or before it starts: the same result).
    std::thread finishing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        otherTx.Commit();
    });
    TPromptsInstalled prompts;
    const int wait = MemberRowWait();
    SetMemberRowWait(60000);
    EXPECT_NO_THROW(Members().AddRaitenPoint(15, 1, 0, 0, 1, 0, 1, Evening(), 0, 0));
    finishing.join();
    SetMemberRowWait(wait);
    EXPECT_TRUE(prompts->Prompts.empty());
    EXPECT_EQ(Scalar(u"SELECT \"Raiten\" FROM \"Member\" WHERE \"MemberNo\" = 15"_s), 2);
}

// Held past the wait at a settlement: the update asks nothing inside the unit (a box there would
// keep the table and the sale locked); it fails with EMemberBusy, and nothing of the unit stays:
// neither the sale nor the receivable log nor the member's figures.
TEST_F(MemberTest, AMemberHeldPastTheWaitFailsTheWholeUnitWithoutAsking)
{
    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction otherTx(other);
    TQuery(otherTx, u"UPDATE \"Member\" SET \"Raiten\" = \"Raiten\" + 1 WHERE \"MemberNo\" = 15"_s).Execute();

    TPromptsInstalled prompts;
    const int wait = MemberRowWait();
    SetMemberRowWait(100);
    {
        TTransactionScope settlement(Db());
        TQuery(settlement.Transaction(), u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Azukari\") VALUES (501, 0)"_s).Execute();
        EXPECT_THROW(Members().AddRaitenPoint(15, 1, 10, 0, 1, 60, 1, Evening(), 20000, 5000), EMemberBusy);
    }
    SetMemberRowWait(wait);
    otherTx.Rollback();
    EXPECT_TRUE(prompts->Prompts.empty());
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"Uriage\" WHERE \"ReceiptNo\" = 501"_s), 0);
    EXPECT_EQ(BillLogRows(), 0);
    TMemberRecord r;
    Members().GetMemberRecord(15, r);
    EXPECT_EQ(r.Raiten, 0);
}

// The question is asked between runs of the unit: OK runs the whole unit again, Cancel gives up.
TEST_F(MemberTest, TheBusyMemberQuestionIsAskedOutsideTheUnit)
{
    TPromptsInstalled prompts;
    prompts->Answers = {idOK, idCancel};
    int runs = 0;
    const bool done = RunAskingWhileMemberBusy([&] {
        ++runs;
        TTransactionScope unit(Db());
        throw EMemberBusy();
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(prompts->Prompts.size(), 2u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"その会員は他の端末で登録中です。\r他の端末での作業を終了してＯＫを押してください。"_s);
    EXPECT_EQ(prompts->Prompts[0].Flags, mbOKCancel);
}

TEST_F(MemberTest, RegisterFieldsShowByTheirTextsAndCategoriesListTheirChoices)
{
    Data().Execute(u"UPDATE \"Member\" SET \"Birth\" = '1980-05-06', \"Touroku\" = '2026-03-01', \"Sex\" = 2 "
                   "WHERE \"MemberNo\" = 15"_s);
    TMasterTable& members = Members().MemberTable();
    members.Open();
    ASSERT_EQ(members.Count(), 1);
    EXPECT_EQ(members.Text(0, u"Birth"_s), u"1980/05/06"_s);
    EXPECT_EQ(members.Text(0, u"Touroku"_s), u"2026/03/01"_s);
    EXPECT_EQ(members.Text(0, u"Sex"_s), u"女性"_s);
    members.SetText(0, u"Birth"_s, u"1981/7/9"_s);
    members.SetText(0, u"Touroku"_s, u"いつか"_s);          // no date: none stored
    members.SetText(0, u"Sex"_s, u"不明"_s);               // no such name: 0
    members.Post();
    TMemberRecord r;
    Members().GetMemberRecord(15, r);
    EXPECT_EQ(r.Birth, QDate(1981, 7, 9));
    EXPECT_FALSE(r.Touroku.isValid());
    EXPECT_EQ(r.Sex, 0);
    EXPECT_EQ(members.Text(0, u"Sex"_s), u"法人"_s);

    Data()
        .Row(u"MemberCategory"_s, {{u"Category"_s, 3}, {u"Name"_s, u"趣味"_s}}, {u"Category"_s})
        .Row(u"MemberCategoryDetail"_s, {{u"CategoryNo"_s, 3}, {u"DetailNo"_s, 2}, {u"Name"_s, u"ゴルフ"_s}})
        .Row(u"MemberCategoryDetail"_s, {{u"CategoryNo"_s, 3}, {u"DetailNo"_s, 0}, {u"Name"_s, u"釣り"_s}});
    const TQueryRows hobbies = Members().MemberCategoryDetailQuery(3);
    ASSERT_EQ(hobbies.Count(), 2);
    EXPECT_EQ(hobbies.Field(0, u"Name"_s).AsString(), u"釣り"_s);
    EXPECT_EQ(hobbies.Field(1, u"DetailNo"_s).AsInteger(), 2);
    EXPECT_EQ(Members().MemberCategoryDetailQuery(20).Count(), 0);
    EXPECT_THROW(Members().MemberCategoryDetailQuery(21), std::out_of_range);
}

TEST_F(MemberTest, NewNumbersStayInsideTheStoresBlock)
{
    struct {
        const char* Why;
        std::vector<int> Existing;
        int Expected;
    } cases[] = {
        {"no member of the store yet", {}, 2000001},
        {"after the store's largest number", {2000005, 2000003}, 2000006},
        // A lower store's numbers are not this store's: its own block starts.
        {"a lower store's members only", {1000009}, 2000001},
        {"a higher store's members are not counted", {2000002, 3000001}, 2000003},
    };
    Tenpo().TenpoCode = 2;
    for (const auto& c : cases) {
        Data().Execute(u"DELETE FROM \"Member\""_s);
        for (int number : c.Existing)
            Data().Member({.Number = number});
        EXPECT_EQ(Members().GetNewNumber(), c.Expected) << c.Why;
    }
}

// Another terminal has just taken the next number (its row not yet committed): this
// registration moves on to the number after it instead of failing.
TEST_F(MemberTest, TwoTerminalsRegisteringAtOnceGetDifferentNumbers)
{
    TPromptsInstalled prompts;
    Tenpo().TenpoCode = 2;
    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction otherTx(other);
    TQuery taken(otherTx, u"INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Name\") VALUES (0, 2000001, 'B')"_s);
    taken.Execute();

    const int number = Members().NewMemberRegist(TMemberDataModule::NewNumber, u"佐藤"_s, QDate(1990, 1, 2), 1, 1);
    otherTx.Commit();
    EXPECT_EQ(number, 2000002);
    EXPECT_TRUE(prompts->Prompts.empty());
    TMemberRecord r;
    ASSERT_TRUE(Members().GetMemberRecord(2000002, r));
    EXPECT_EQ(r.Name, u"佐藤"_s);
}

TEST_F(MemberTest, RegistrationGivesTheJoiningPointsAndRefusesATakenNumber)
{
    TPinnedClock pin(QDateTime(QDate(2026, 3, 12), QTime(5, 0)));
    TPromptsInstalled prompts;
    Data().PointPreset({.MemberClass = 2, .DefaultPoint = 100});
    Points().LoadPointPreset();
    EXPECT_EQ(Members().NewMemberRegist(20, u"鈴木"_s, QDate(), 2, 2), 20);
    TMemberRecord r;
    Members().GetMemberRecord(20, r);
    EXPECT_EQ(r.SeisanPoint, 100);
    EXPECT_EQ(r.Touroku, QDate(2026, 3, 11));   // 05:00 belongs to the business day before
    EXPECT_EQ(Scalar(u"SELECT \"AddPoint1\" FROM \"PointLog\" WHERE \"MemberNo\" = 20"_s), 100);

    EXPECT_EQ(Members().NewMemberRegist(15, u"別人"_s, QDate(), 1, 1), 0);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"会員番号15は既に登録されています"_s);
    EXPECT_EQ(Members().NewMemberRegist(21, u"範囲外"_s, QDate(), 1, 100), 0);   // no class 100
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"Member\" WHERE \"MemberNo\" = 21"_s), 0);
    Members().GetMemberRecord(15, r);
    EXPECT_EQ(r.Name, u"山田"_s);
}

TEST_F(MemberTest, RankupIsAnnouncedAfterCommitAndCancelledByReceipt)
{
    TPromptsInstalled prompts;
    AddReceipt(7);
    AddReceipt(8);
    {
        TTransactionScope settlement(Db());
        Members().ExecuteRankup(7, 15, 1, 2);
        EXPECT_TRUE(prompts->Prompts.empty());   // not before the settlement is stored
        settlement.Commit();
    }
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"「一般」から\r「ゴールド」へ\rランクアップしました"_s);
    TMemberRecord r;
    Members().GetMemberRecord(15, r);
    EXPECT_EQ(r.MemberClass, 2);

    Members().CancelRankup(8);   // a receipt without a rank-up changes nothing
    Members().GetMemberRecord(15, r);
    EXPECT_EQ(r.MemberClass, 2);
    Members().CancelRankup(7);
    Members().GetMemberRecord(15, r);
    EXPECT_EQ(r.MemberClass, 1);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"RankupLog\""_s), 1);   // the log row stays
}

TEST_F(MemberTest, CareerRowsAreTakenBackByTheirCheckIn)
{
    TPromptsInstalled prompts;
    Members().AddCareer(15, 2, 18000, Evening(), Evening(90));
    EXPECT_EQ(Members().DelCareer(15, Evening()), Currency(-18000));
    EXPECT_EQ(Members().DelCareer(15, Evening()), Currency());
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text,
              u"来店履歴記録の削除中にトラブル発生\r削除しようとした来店履歴が見つかりませんでした。"_s);
}

struct TMemberDiscountCase {
    const char* Name;
    int MemberClass;
    TDiscountPreset Preset;
    Currency RoomDiscount;
    Currency OrderDiscount;
    Currency Expected;               // negative; 0 removes the line
};

void PrintTo(const TMemberDiscountCase& c, std::ostream* os) { *os << c.Name; }

class MemberDiscountTest : public TSalesFixture, public ::testing::WithParamInterface<TMemberDiscountCase> {};

TEST_P(MemberDiscountTest, WritesTheLineOfCode80)
{
    const TMemberDiscountCase& c = GetParam();
    // Table charges 12345, orders 6000, service charge 2000 (never a discount's subject).
    Data().Charge(0, 0, 1, 12345).Charge(0, 10, 2, 6000).Charge(0, 6, 1, 2000).Charge(0, 80, 1, -999);
    EXPECT_EQ(Members().CalcMemberDiscount(0, c.MemberClass, c.Preset, c.RoomDiscount, c.OrderDiscount), c.Expected);
    const auto line = ChargeLine(0, 80);
    EXPECT_EQ(line.second, c.Expected);
    EXPECT_EQ(line.first, c.Expected == Currency() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Methods, MemberDiscountTest, ::testing::Values(
    // 18345 subject less 15345 of ticket discounts leaves 3000 below the fixed 5000.
    TMemberDiscountCase{"FixedAmountCappedBySubject", 1, {.Method = dcmFixedPrice, .Amount = 5000}, 10345, 5000, -3000},
    TMemberDiscountCase{"FixedAmount", 1, {.Method = dcmFixedPrice, .Amount = 5000}, 0, 0, -5000},
    // 10 % of 12345, to ten yen down: 1230.
    TMemberDiscountCase{"RoomRate", 1, {.Method = dcmRoomRate, .Rate = 10, .FractionUnit = fuTenYen,
                        .FractionOmit = foRoundDown}, 0, 0, -1230},
    // The orders' 6000 less the 1000 the tickets took: 10 % of 5000.
    TMemberDiscountCase{"OrderRateAfterTickets", 1, {.Method = dcmOrderRate, .Rate = 10}, 0, 1000, -500},
    // Everything (18345) less both ticket parts (345 + 0): 10 % of 18000.
    TMemberDiscountCase{"TotalRate", 1, {.Method = dcmTotalRate, .Rate = 10}, 345, 0, -1800},
    TMemberDiscountCase{"NoMemberRemovesTheLine", -1, {.Method = dcmFixedPrice, .Amount = 5000}, 0, 0, 0},
    TMemberDiscountCase{"DrinkRateIsNotAMemberDiscount", 1, {.Method = dcmDrinkRate, .Rate = 10}, 0, 0, 0},
    // Tickets already took more than the table charges: no discount, not a surcharge.
    TMemberDiscountCase{"NothingLeftRemovesTheLine", 1, {.Method = dcmFixedPrice, .Amount = 5000}, 12345, 8000, 0}));

TEST_F(MemberTest, FixedTimeDiscountTakesTheMinutesStayed)
{
    // Checked out after 35 minutes of a 60-minute discount: the 4 periods of 1000 started by
    // then, not the 6 of the discount's hour, and not the 9000 the bill charges.
    Stay(0, Evening(), Evening(35));
    Data().Charge(0, 0, 9, 9000);
    const TDiscountPreset preset{.Method = dcmTimeRange, .Time = 60};
    EXPECT_EQ(Members().CalcMemberDiscount(0, 1, preset, 0, 0), Currency(-4000));
    EXPECT_EQ(ChargeLine(0, 80), std::make_pair(4, Currency(-4000)));
    // The ticket discounts already took 7000 of the 9000: only 2000 are left to give.
    EXPECT_EQ(Members().CalcMemberDiscount(0, 1, preset, 7000, 0), Currency(-2000));
}

} // namespace
