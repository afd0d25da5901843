// The visit points of a member who drops in: once a business day (the card's last access or the
// member's last visit), never for the walk-in number, and the visit, the point log and the
// member's figures written together, also for a class that gives no points.

#include "MemberFixture.h"

#include "devices/PointCardModule.h"
#include "members/RaitenPointUpdate.h"

using namespace Qt::StringLiterals;

namespace {

class RaitenPointTest : public TMemberTest {
protected:
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        Data()
            .Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 1, .Raiten = 4, .RaitenPoint = 30})
            .Member({.Number = 16, .Name = u"佐藤"_s, .MemberClass = 2, .Raiten = 1});
    }
    TRaitenPointUpdate Update() { return TRaitenPointUpdate(Db(), Modules().Members(), Modules().Points()); }
    QString CardCheck(int number, const QDateTime& lastAccess)
    {
        TCardRead card;
        card.MemberNumber = number;
        card.AccessDt = lastAccess;
        TMemberRecord member;
        return Update().CheckCard(card, member);
    }
};

struct TDayCase {
    const char* Why;
    QDateTime Now;
    QDateTime LastAccess;
    QString Refusal;
};

class RaitenDayTest : public RaitenPointTest, public ::testing::WithParamInterface<TDayCase> {};

TEST_P(RaitenDayTest, OnceABusinessDay)
{
    TClock::Pin(GetParam().Now);
    EXPECT_EQ(CardCheck(15, GetParam().LastAccess), GetParam().Refusal) << GetParam().Why;
}

const QDateTime Used2300(QDate(2026, 8, 4), QTime(23, 0));
const TDayCase DayCases[] = {
    // The day changes at 06:00: 02:00 is still the night the card was used.
    {"same night after midnight", QDateTime(QDate(2026, 8, 5), QTime(2, 0)), Used2300, u"本日はポイントを加算済みです。"_s},
    {"the next business day", QDateTime(QDate(2026, 8, 5), QTime(6, 0)), Used2300, QString()},
    {"a card never used", QDateTime(QDate(2026, 8, 5), QTime(2, 0)), QDateTime(), QString()},
};
INSTANTIATE_TEST_SUITE_P(Cases, RaitenDayTest, ::testing::ValuesIn(DayCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(RaitenPointTest, RefusesWhatIsNotAMembersFirstVisitOfTheDay)
{
    EXPECT_EQ(CardCheck(-1, {}), u"カードが無効です。"_s);
    EXPECT_EQ(CardCheck(99, {}), u"この会員番号は未登録です。"_s);
    EXPECT_EQ(CardCheck(0, {}), TRaitenPointUpdate::WalkInText);
    TMemberRecord member;
    EXPECT_EQ(Update().CheckNumber(0, member), TRaitenPointUpdate::WalkInText);
    EXPECT_EQ(Update().CheckNumber(99, member), u"この会員番号は未登録です。"_s);
    // By number, a member who settled a bill tonight has had the visit.
    Exec(u"UPDATE \"Member\" SET \"LastCome\" = :T WHERE \"MemberNo\" = 15"_s, {{u"T"_s, TClock::Now().addSecs(-600)}});
    EXPECT_EQ(Update().CheckNumber(15, member), u"本日はポイントを加算済みです。"_s);
    TMemberRecord walkIn;
    walkIn.Name = u"会員以外"_s;
    EXPECT_THROW(Update().Add(walkIn), EMemberError);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"PointLog\""_s), 0);
}

TEST_F(RaitenPointTest, AddsTheVisitItsPointsAndTheFiguresTogether)
{
    for (int number : {15, 16}) {
        TMemberRecord member;
        ASSERT_EQ(Update().CheckNumber(number, member), QString());
        ASSERT_TRUE(Update().Add(member));
        EXPECT_EQ(Update().CheckNumber(number, member), u"本日はポイントを加算済みです。"_s) << "a second try the same night";
    }
    // Class 1 gives 10 points; class 2 none, and its visit is still recorded.
    EXPECT_EQ(PointLogs(15), QStringList{u"0/10"_s});
    EXPECT_EQ(PointLogs(16), QStringList{u"0/0"_s});
    EXPECT_EQ(Column(u"SELECT \"Raiten\" || '/' || \"RaitenPoint\" || '/' || \"Ninzuu\" FROM \"Member\" "
                     "WHERE \"MemberNo\" IN (15, 16) ORDER BY \"MemberNo\""_s),
              (QStringList{u"5/40/1"_s, u"2/0/1"_s}));
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MemberCareer\" WHERE \"Nsuu\" = 1 AND \"Uriage\" = 0"_s), 2);
}

TEST_F(RaitenPointTest, AMemberGoneMeanwhileLeavesNoVisitOrPointLog)
{
    TMemberRecord member;
    ASSERT_EQ(Update().CheckNumber(15, member), QString());
    Exec(u"DELETE FROM \"Member\" WHERE \"MemberNo\" = 15"_s);
    EXPECT_THROW(Update().Add(member), EMemberError);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"PointLog\""_s), 0);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MemberCareer\""_s), 0);
}

} // namespace
