// The member register's work on a real database: opening by number (number 0 refused, a new
// member with the defaults of its class, a member another terminal is writing refused by the
// engine's lock), the saves with their point log and audit records in one unit, the delete with
// its cascade, the companions and the visit history with the count they keep, the categories,
// and the mail address's halves.

#include "MemberFixture.h"

#include "members/MemberEntry.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// Exercises TMemberEntry directly, without its form, against a real database. Open fills a
// TMemberEntryRow with the member's values and the figures as opened, a test changes Values, and
// Save is expected to write the row, log and audit the differences and then announce a reload. A
// row therefore has to be opened before it is saved. The checks read the tables again instead of
// trusting the row in memory, and the shared Reloads counter shows whether the announcement was
// made.
class MemberEntryTest : public TMemberTest {
protected:
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        Data().Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 1, .Raiten = 4, .SeisanPoint = 120});
    }
    // Each call makes a new entry whose reload callback counts into this fixture: one save gives
    // 1, a refused save leaves 0. The callback holds this, so the entry must not outlive the test.
    TMemberEntry Entry()
    {
        return TMemberEntry(Db(), Modules().Members(), Modules().Points(), Modules().Reigai(), [this] { ++Reloads; });
    }
    int Reloads = 0;
};

// One save and what it must leave behind. -1 marks a figure left alone because 0 is a value that
// can be saved.
struct TSaveCase {
    const char* Why;
    int Number;         // 15 exists with 120 points and 4 visits
    // Read only when the number opens as new; the cases for member 15 carry an unused 0.
    int MemberClass;    // a new member's class (ChangeClass)
    int Points;         // the points saved; -1 leaves them as opened
    int Visits;         // the visit count saved; -1 leaves it
    // Expected rows in the form PointLogs returns, "AddPoint1/AddPoint2", so a change of 30 reads
    // "30/0".
    QStringList PointLog;
    QStringList Audits;
};

class MemberSaveTest : public MemberEntryTest, public ::testing::WithParamInterface<TSaveCase> {};

TEST_P(MemberSaveTest, WritesTheRowWithItsPointLogAndAudits)
{
    const TSaveCase& c = GetParam();
    TMemberEntry entry = Entry();
    TMemberEntryRow row;
    entry.Open(c.Number, row);
    // Only a new member takes its class here, because ChangeClass also brings the starting points:
    // 100 for class 1, 0 for class 2.
    if (row.New)
        entry.ChangeClass(row, c.MemberClass);
    // The name is set in every case, so the row is really written even when no figure changes. An
    // empty log then means that nothing was to be logged, not that the save did nothing.
    row.Values[u"Name"_s] = u"会員"_s;
    if (c.Points >= 0) row.Values[u"SeisanPoint"_s] = c.Points;
    if (c.Visits >= 0) row.Values[u"Raiten"_s] = c.Visits;
    entry.Save(row);
    EXPECT_EQ(PointLogs(c.Number), c.PointLog) << c.Why;
    // Audits reads the records of all members, not just this one, so a stray record for another
    // number fails the case too.
    EXPECT_EQ(Audits(), c.Audits) << c.Why;
    EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"Member\" WHERE \"MemberNo\" = %1"_s.arg(c.Number)), QStringList{u"会員"_s});
    EXPECT_EQ(Reloads, 1) << "every terminal reads the member again after the commit";
}

// Points lead to a log row and audit 3001, visits to audit 3006 alone: 4 to 7 leaves the point log
// empty. The last case starts at 0 and stays at 0, so a new member by itself is no reason for a
// record.
const TSaveCase SaveCases[] = {
    // 120 → 150: the change of 30 logged as settlement points, the old and new value audited.
    {"points changed", 15, 0, 150, -1, {u"30/0"_s}, {u"3001 会員番号:15 120->150"_s}},
    {"nothing of the figures changed", 15, 0, -1, -1, {}, {}},
    {"visit count changed", 15, 0, -1, 7, {}, {u"3006 会員番号:15 4->7"_s}},
    // A class that starts with 100 points: logged as a change from 0.
    {"new member of a class with starting points", 16, 1, -1, -1, {u"100/0"_s}, {u"3001 会員番号:16 0->100"_s}},
    {"new member starting at 0", 17, 2, -1, -1, {}, {}},
};
// Cases are named by index, since a googletest name may not hold the spaces found in Why. A case
// put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, MemberSaveTest, ::testing::ValuesIn(SaveCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(MemberEntryTest, OpensByNumberOrRefuses)
{
    TMemberEntry entry = Entry();
    TMemberEntryRow row;
    EXPECT_EQ(entry.Open(0, row), TMemberEntry::orZero);
    ASSERT_EQ(entry.Open(15, row), TMemberEntry::orOpened);
    EXPECT_EQ(row.Values[u"Name"_s].toString(), u"山田"_s);
    // The buffers keep the figures as opened, so that the old value is still known for "120->150"
    // after Values has been changed.
    EXPECT_EQ(row.PointBuffer, 120);
    EXPECT_EQ(row.RaitenBuffer, 4);
    // The same row object is used again, so Open must replace what member 15 left in it.
    ASSERT_EQ(entry.Open(16, row), TMemberEntry::orNew);
    EXPECT_TRUE(row.New);
    EXPECT_EQ(row.Values[u"AdmissionFee"_s].toInt(), 1);
    EXPECT_EQ(row.Values[u"Category20"_s].toInt(), -1);
    // The registration date of a new member is the day of the fixture's pinned clock.
    EXPECT_EQ(row.Values[u"Touroku"_s].toDate(), QDate(2026, 8, 5));
    // Opening 16 as new stored nothing: 15 is still the only member, so 16 is offered again.
    EXPECT_EQ(entry.Members().GetNewNumber(), 16);
}

TEST_F(MemberEntryTest, AMemberAnotherTerminalIsWritingIsRefusedAndNothingIsWritten)
{
    // A connection of its own plays the other terminal. Its uncommitted update holds the row until
    // the rollback, which is what Open runs into.
    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction tr(other);
    TQuery(tr, u"UPDATE \"Member\" SET \"Name\" = 'x' WHERE \"MemberNo\" = 15"_s).Execute();

    TMemberEntry entry = Entry();
    TMemberEntryRow row;
    EXPECT_EQ(entry.Open(15, row), TMemberEntry::orBusy);
    tr.Rollback();
    ASSERT_EQ(entry.Open(15, row), TMemberEntry::orOpened);
    row.Values[u"SeisanPoint"_s] = 150;
    // The row is taken again after our Open succeeded. A successful Open thus gives no hold on the
    // member, and Save must be ready to meet the lock itself.
    tr.Start();
    TQuery(tr, u"UPDATE \"Member\" SET \"Name\" = 'x' WHERE \"MemberNo\" = 15"_s).Execute();
    EXPECT_THROW(entry.Save(row), EMemberEntryBusy);
    tr.Rollback();
    EXPECT_TRUE(PointLogs(15).isEmpty()) << "the point log belongs to the failed save";
    EXPECT_TRUE(Audits().isEmpty());
    EXPECT_EQ(Reloads, 0);
}

TEST_F(MemberEntryTest, ASaveFailingAfterTheRowLeavesNoPointLogOrAudit)
{
    TMemberEntry entry = Entry();
    TMemberEntryRow row;
    entry.Open(15, row);
    row.Values[u"SeisanPoint"_s] = 150;
    {
        // The caller's unit fails after the save: nothing of it stays.
        TTransactionScope unit(Db());
        // The save has to join the surrounding unit. If it committed by itself, the rollback below
        // could not bring the points back to 120 or remove the log and the audit.
        entry.Save(row);
        unit.Rollback();
    }
    EXPECT_TRUE(PointLogs(15).isEmpty());
    EXPECT_TRUE(Audits().isEmpty());
    EXPECT_EQ(Scalar(u"SELECT \"SeisanPoint\" FROM \"Member\" WHERE \"MemberNo\" = 15"_s), 120);
}

TEST_F(MemberEntryTest, DeletingAMemberTakesItsCompanionsAndVisitsWithIt)
{
    Data().Member({.Number = 16, .Name = u"佐藤"_s}).Uriage({.ReceiptNo = 501, .MemberNo = 16});
    TMemberEntry entry = Entry();
    entry.AddFriend(15, 16);
    // The pair is stored in both directions, so the delete must clear rows where 15 is the owner
    // and rows where 15 is the companion. Clearing one side only would leave a count of 1.
    entry.AddFriend(16, 15);
    TMemberVisitFigures figures;
    ASSERT_EQ(entry.AddAccompany(15, 501, figures), TMemberEntry::arAdded);
    Modules().Members().AddCareer(15, 2, Currency(10000), TClock::Now().addSecs(-3600), TClock::Now());
    entry.Delete(15);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"Member\" WHERE \"MemberNo\" = 15"_s), 0);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"FriendMember\""_s), 0);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"UriageAccompany\""_s), 0);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MemberCareer\""_s), 0);
}

TEST_F(MemberEntryTest, CompanionsAreOneWayAndKeptOnce)
{
    Data().Member({.Number = 16, .Name = u"佐藤"_s});
    TMemberEntry entry = Entry();
    entry.AddFriend(15, 16);
    // The same pair again adds no row and raises no error, while the member as its own companion,
    // next, is accepted. That gives two rows, and 15 is listed before 16 although it was added
    // later.
    entry.AddFriend(15, 16);
    entry.AddFriend(15, 15);
    const TQueryRows friends = entry.Friends(15);
    ASSERT_EQ(friends.Count(), 2);
    EXPECT_EQ(friends.Field(0, u"FriendNo"_s).AsInteger(), 15);
    EXPECT_EQ(friends.Field(1, u"Name"_s).AsString(), u"佐藤"_s);
    EXPECT_EQ(entry.Friends(16).Count(), 0);
    entry.DeleteFriend(15, 16);
    EXPECT_EQ(entry.Friends(15).Count(), 1);
}

TEST_F(MemberEntryTest, AccompanyingVisitsKeepTheCountAndLastVisit)
{
    // Receipt 501 belongs to member 16 and can be accompanied; 502 is member 15's own and is
    // refused as such.
    const QDateTime first(QDate(2026, 7, 1), QTime(23, 0)), second(QDate(2026, 7, 20), QTime(22, 0));
    Data()
        .Member({.Number = 16, .Name = u"佐藤"_s})
        .Uriage({.ReceiptNo = 501, .CheckOutTime = first, .Person = 3, .MemberNo = 16})
        .UriageCharge(501, 1, 1, Currency(12000))
        .UriageCharge(501, 2, 1, Currency(3000))
        .Uriage({.ReceiptNo = 502, .CheckOutTime = second, .Person = 2, .MemberNo = 15});
    TMemberEntry entry = Entry();
    TMemberVisitFigures figures;
    ASSERT_EQ(entry.AddAccompany(15, 501, figures), TMemberEntry::arAdded);
    // The seeded 4 visits plus this one. The last visit takes the receipt's check-out time.
    EXPECT_EQ(figures.Raiten, 5);
    EXPECT_EQ(figures.LastCome, first);
    // Twice, or the member's own receipt: no second row, no count.
    EXPECT_EQ(entry.AddAccompany(15, 501, figures), TMemberEntry::arAlreadyThere);
    EXPECT_EQ(entry.AddAccompany(15, 502, figures), TMemberEntry::arOwnVisit);
    EXPECT_EQ(Scalar(u"SELECT \"Raiten\" FROM \"Member\" WHERE \"MemberNo\" = 15"_s), 5);

    const TQueryRows career = entry.Career(15);
    ASSERT_EQ(career.Count(), 1);
    EXPECT_EQ(career.Field(0, u"Persons"_s).AsInteger(), 3);
    // The sum of the receipt's two charges, 12000 + 3000; the 3 persons also come from the
    // receipt.
    EXPECT_EQ(career.Field(0, u"Amount"_s).AsDouble(), 15000.0);
    EXPECT_EQ(career.Field(0, u"Flag"_s).AsInteger(), 1);

    // The save after it audits the changed count against the count as opened.
    TMemberEntryRow row;
    entry.Open(15, row);
    EXPECT_EQ(row.RaitenBuffer, 5);

    // The last accompanying visit of a member without own visits: no last visit left.
    ASSERT_TRUE(entry.DeleteAccompany(15, 501, figures));
    // Taking the visit away undoes the count, 5 - 1 = 4. The second delete finds nothing and
    // returns false, so a repeated call cannot lower the count again.
    EXPECT_EQ(figures.Raiten, 4);
    EXPECT_FALSE(figures.LastCome.isValid());
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"Member\" WHERE \"MemberNo\" = 15 AND \"LastCome\" IS NULL"_s), 1);
    EXPECT_FALSE(entry.DeleteAccompany(15, 501, figures));
}

TEST_F(MemberEntryTest, CategoriesAreNamedOrNumbered)
{
    Data().Row(u"MemberCategory"_s, {{u"Category"_s, 2}, {u"Name"_s, u"職業"_s}}, {u"Category"_s});
    // Detail 2 is put in before detail 1, so the choices checked below can only match if they are
    // sorted by number.
    Data().Row(u"MemberCategoryDetail"_s, {{u"CategoryNo"_s, 2}, {u"DetailNo"_s, 2}, {u"Name"_s, u"医師"_s}}, {u"CategoryNo"_s, u"DetailNo"_s});
    Data().Row(u"MemberCategoryDetail"_s, {{u"CategoryNo"_s, 2}, {u"DetailNo"_s, 1}, {u"Name"_s, u"会社員"_s}}, {u"CategoryNo"_s, u"DetailNo"_s});
    // Without its row, category 12 falls back to a numbered label. The arrays count from 0:
    // labels[11] is category 12 and labels[1] is category 2.
    Exec(u"DELETE FROM \"MemberCategory\" WHERE \"Category\" = 12"_s);
    TMemberEntry entry = Entry();
    const auto labels = entry.CategoryLabels();
    EXPECT_EQ(labels[1], u"職業"_s);
    EXPECT_EQ(labels[11], u"会員分類１２"_s);
    const auto choices = entry.CategoryChoices();
    EXPECT_EQ(choices[1], (TCategoryChoices{{1, u"会社員"_s}, {2, u"医師"_s}}));
    // A category without details still has its place, with an empty list.
    EXPECT_TRUE(choices[0].empty());

    TMemberEntryRow row;
    entry.Open(15, row);
    row.Values[u"Category2"_s] = 2;
    row.Values[u"Memo2"_s] = u"<p>誕生日にボトル</p>"_s;
    entry.Save(row);
    // Opened again into the same row, so that the values compared come from the table; the markup
    // of the memo must return unchanged.
    entry.Open(15, row);
    EXPECT_EQ(row.Values[u"Category2"_s].toInt(), 2);
    EXPECT_EQ(row.Values[u"Memo2"_s].toString(), u"<p>誕生日にボトル</p>"_s);
}

// These are static functions, so the test needs neither fixture nor database.
TEST(MemberMailTest, SplitsAndChecksTheDomain)
{
    // The domain half keeps its @; an address without one gives an empty second half.
    EXPECT_EQ(TMemberEntry::SplitMailAddress(u"taro@docomo.ne.jp"_s), std::pair(u"taro"_s, u"@docomo.ne.jp"_s));
    EXPECT_EQ(TMemberEntry::SplitMailAddress(u"taro"_s), std::pair(u"taro"_s, QString()));
    EXPECT_EQ(TMemberEntry::CarrierDomains().size(), 17);
    const auto slip = TMemberEntry::CarrierMisspelling(u"@docomo.co.jp"_s);
    ASSERT_TRUE(slip);
    // The domain is passed with its @ but the correction comes back without it. A correct domain
    // gives no result at all.
    EXPECT_EQ(slip->second, u"docomo.ne.jp"_s);
    EXPECT_FALSE(TMemberEntry::CarrierMisspelling(u"@docomo.ne.jp"_s));
    EXPECT_EQ(TMemberEntry::ReadingOf(u"やまだ"_s), u"ﾔﾏﾀﾞ"_s);
    EXPECT_EQ(TMemberEntry::ChangeText(15, 120, 150), u"会員番号:15 120->150"_s);
}

} // namespace
