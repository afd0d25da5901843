// The member search on a fixture of members and visits: each case a set of conditions and the
// members it finds, and the relations of the database the same after a search.

#include "MemberFixture.h"

#include "members/MemberCsv.h"
#include "members/MemberExtract.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"
#include "support/DatabaseRelations.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the member search over five seeded members and compares the numbers found, in their order.
// Each TExtractCase changes a default set of conditions, and the tests on
// MemberExtractRelationsTest use the same rows to look at what a search leaves behind and how its
// result is read. Search returns only keys; the values are fetched later through TMemberRows,
// Member or Read. Since the expected numbers are worked out from the seeded rows, a change to one
// row can touch many cases.
struct TExtractCase {
    const char* Why;
    std::function<void(TMemberConditions&)> Set;
    std::vector<int> Found;
};

class MemberExtractTest : public TMemberTest, public ::testing::WithParamInterface<TExtractCase> {
protected:
    // Member 1001 is inserted before member 4, so the order of insertion differs from the order by
    // number that the default search must give.
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        // number, kana, sex, birth, send mail, visits, persons brought
        const struct {
            int No;
            const char* Kana;
            int Sex;
            // An invalid date is stored as NULL, which gives member 4 no birthday to match.
            QDate Birth;
            int SendMail;
            int Raiten;
            // Divided by the visits this gives the average: 6 / 2 = 3 for member 1, and 1 for
            // members 3 and 1001. Members 2 and 4 have no visits and therefore no average.
            int Ninzuu;
        } rows[] = {
            {1, "ｱｲﾀﾞ", 1, QDate(1980, 12, 25), 1, 2, 6},
            {2, "ｶﾜｲ", 2, QDate(1990, 1, 5), 0, 0, 0},
            {3, "ｻﾄｳ", 1, QDate(1985, 6, 1), 1, 1, 1},
            {1001, "ｶﾄｳ", 2, QDate(1970, 12, 19), 0, 4, 4},
            {4, "'%_", 0, QDate(), 0, 0, 0},
        };
        for (const auto& r : rows) {
            Data().Member({.Number = r.No, .Name = u"会員"_s, .Raiten = r.Raiten});
            // The values are bound rather than written into the statement, because the reading of
            // member 4 holds a quote.
            Exec(u"UPDATE \"Member\" SET \"Kana\" = :Kana, \"Sex\" = :Sex, \"Birth\" = :Birth, \"SendMail\" = :Mail, "
                 "\"Ninzuu\" = :Ninzuu WHERE \"MemberNo\" = :No"_s,
                 {{u"Kana"_s, QString::fromUtf8(r.Kana)}, {u"Sex"_s, r.Sex},
                  {u"Birth"_s, r.Birth.isValid() ? QVariant(r.Birth) : QVariant()}, {u"Mail"_s, r.SendMail},
                  {u"Ninzuu"_s, r.Ninzuu}, {u"No"_s, r.No}});
        }
        // Member 1 came twice in July, member 3 once in June.
        for (const auto& [no, day] : std::vector<std::pair<int, QDate>>{{1, QDate(2026, 7, 3)}, {1, QDate(2026, 7, 20)},
                                                                        {3, QDate(2026, 6, 10)}})
            Exec(u"INSERT INTO \"MemberCareer\" (\"MemberStoreNo\", \"MemberNo\", \"CheckInTime\", \"CheckOutTime\", "
                 "\"Nsuu\", \"Uriage\", \"StoreNo\") VALUES (0, :No, :T, :T, 1, 20000, 0)"_s,
                 {{u"No"_s, no}, {u"T"_s, QDateTime(day, QTime(22, 0))}});
    }
    // Keeps the order of the result, so comparing the vectors checks the sorting as well as the
    // members.
    std::vector<int> Numbers(const TFoundMembers& found)
    {
        std::vector<int> numbers;
        for (int r = 0; r < found.Count(); ++r) numbers.push_back(int(found.Key(r).MemberNo));
        return numbers;
    }
};

TEST_P(MemberExtractTest, FindsTheMembers)
{
    TMemberConditions c;
    GetParam().Set(c);
    EXPECT_EQ(Numbers(TMemberExtract(Db()).Search(c)), GetParam().Found) << GetParam().Why;
}

// The birthday range wraps over the year's end and ignores the year: 12/25 and 1/5 are in, 12/19
// misses by one day. In the reading range the upper end counts by its first letter, so ｶﾜｲ and ｶﾄｳ
// still belong to ｶ.
const TExtractCase ExtractCases[] = {
    {"defaults: members 1 to 99999999 by number", [](TMemberConditions&) {}, {1, 2, 3, 4, 1001}},
    {"birthdays 12/20 to 1/10 over the new year",
     [](TMemberConditions& c) { c.Birthday = {true, 0, 12, 20, 1, 10}; }, {1, 2}},
    {"reading ｱ to ｶ finds ｶﾜｲ and ｶﾄｳ", [](TMemberConditions& c) { c.Kana = {true, 0, u"ｱ"_s, u"ｶ"_s}; }, {1, 2, 1001}},
    {"none of all with 男性: sex not 1", [](TMemberConditions& c) {
         // Turned round, the condition also finds member 4, whose sex is 0 and not 2.
         c.Sex = {true, 1};
         c.Match = mmNoneOfAll;
     }, {2, 4, 1001}},
    {"none but the number: 1-1000 without mail", [](TMemberConditions& c) {
         // The number range stays as given and only the mail condition is reversed. Member 1001
         // gets no mail either but lies outside 1 to 1000.
         c.MemberNo = {true, 0, 1, 1000};
         c.SendMail = true;
         c.Match = mmNoneButNumber;
     }, {2, 4}},
    {"none but the number with the number alone", [](TMemberConditions& c) {
         // With no other condition there is nothing to reverse, and the number range alone
         // decides.
         c.MemberNo = {true, 0, 1, 1000};
         c.Match = mmNoneButNumber;
     }, {1, 2, 3, 4}},
    {"typed wildcards find themselves", [](TMemberConditions& c) { c.Kana = {true, 1, u"'%_"_s}; }, {4}},
    {"を含む finds the text anywhere", [](TMemberConditions& c) { c.Kana = {true, 2, u"ﾄｳ"_s}; }, {3, 1001}},
    {"average persons skip members without visits", [](TMemberConditions& c) { c.AveragePersons = {true, 2, 1}; },
     {3, 1001}},
    {"two visits or more in July", [](TMemberConditions& c) {
         // Member 1 came on July 3 and 20, which makes 2; member 3 came in June and counts 0.
         c.PeriodCount = {true, 0, QDate(2026, 7, 1), QDate(2026, 7, 31), {true, 1, 2}};
     }, {1}},
    {"spent 20000 or more since June", [](TMemberConditions& c) {
         // The period has no end date. Member 1 spent 2 × 20000 and member 3 exactly 20000, so the
         // limit itself is included.
         c.PeriodAmount = {true, 1, QDate(2026, 6, 1), {}, {true, 1, 20000}};
         c.ByKana = true;
     }, {1, 3}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MemberExtractTest, ::testing::ValuesIn(ExtractCases),
                         [](const auto& info) { return std::to_string(info.index); });

// Takes over the seeded rows for plain TEST_F tests. These have no parameter, so they must not
// call GetParam.
class MemberExtractRelationsTest : public MemberExtractTest {};

TEST_F(MemberExtractRelationsTest, ASearchCreatesNothingAndBindsTheTypedText)
{
    TMemberConditions c;
    c.PeriodCount = {true, 0, QDate(2026, 7, 1), QDate(2026, 7, 31), {true, 1, 1}};
    c.PeriodGap = {true, 1, QDate(2026, 6, 1), {}, {true, 0, 1, 99999}};
    c.Tanto = {true, 2, u"x' OR 1=1 --"_s};
    // Only builds the statement. The typed text must not appear in it, which shows that it travels
    // as a parameter.
    const TMemberSql sql = TMemberExtract::BuildMemberSql(c, QDate(2026, 8, 5), {u"MemberNo"_s});
    EXPECT_FALSE(sql.Text.contains(u"OR 1=1"_s));
    ExpectRelationsKept(Db(), [&] { TMemberExtract(Db()).Search(c); });
}

// A search keeps the keys; its readers read the members again, with the columns they ask for,
// in the search's order: two members of one reading come by number in both, and a member gone
// since the search is no longer there to show.
TEST_F(MemberExtractRelationsTest, ReadersTakeTheSearchsOrderAndOnlyTheirColumns)
{
    Exec(u"UPDATE \"Member\" SET \"Kana\" = 'ｻﾄｳ' WHERE \"MemberNo\" = 1001"_s);   // as member 3
    TMemberConditions c;
    c.ByKana = true;
    const TFoundMembers found = TMemberExtract(Db()).Search(c);
    // The quote of member 4 sorts before the kana. The check is an ASSERT because the lines below
    // rely on position 4 being member 1001.
    ASSERT_EQ(Numbers(found), (std::vector<int>{4, 1, 2, 3, 1001}));
    std::vector<int> walked;
    for (TMemberRows rows(found, {u"MemberNo"_s, u"ClassName"_s}); rows.Next();) {
        EXPECT_EQ(rows.FieldCount(), 2);
        EXPECT_EQ(rows.Field(u"ClassName"_s).AsString(), u"一般"_s);
        walked.push_back(int(rows.Field(u"MemberNo"_s).AsInteger()));
    }
    EXPECT_EQ(walked, Numbers(found));

    // The first argument is a position in the result, not a member number.
    EXPECT_EQ(found.Member(4, {u"Kana"_s}).Field(0, u"Kana"_s).AsString(), u"ｻﾄｳ"_s);
    Exec(u"DELETE FROM \"Member\" WHERE \"MemberNo\" = 1001"_s);
    // The key is still held in found, but the row behind it is gone: the read gives no rows
    // instead of an error.
    EXPECT_EQ(found.Member(4, {u"Kana"_s}).Count(), 0);
    EXPECT_EQ(TFoundMembers().Read({u"MemberNo"_s}).Count(), 0) << "nothing before a search";
}

// A walk reads a short memo in its row and a long one as a blob: either way the memo comes
// whole, with the columns after it in their places.
TEST_F(MemberExtractRelationsTest, AWalkReadsShortAndLongMemosWhole)
{
    // Listed in number order to match the default search, as row n is compared with case n.
    // Members 3 and 4 differ by one character in each memo, 2000 to 2001 and 4000 to 4001.
    const struct {
        int No;
        QVariant Memo, Memo2;
    } cases[] = {
        {1, QVariant(), u""_s},
        {2, u"ボトル, 焼酎 "_s, QVariant()},
        {3, QString(2000, u'あ'), QString(4000, u'x')},
        {4, QString(2001, u'あ'), QString(4001, u'x')},
        {1001, QString(9000, u'ボ') + u"end"_s, u"二行\r\n目"_s},
    };
    for (const auto& c : cases)
        Exec(u"UPDATE \"Member\" SET \"Memo\" = :Memo, \"Memo2\" = :Memo2 WHERE \"MemberNo\" = :No"_s,
             {{u"Memo"_s, c.Memo}, {u"Memo2"_s, c.Memo2}, {u"No"_s, c.No}});
    const TFoundMembers found = TMemberExtract(Db()).Search({});
    size_t row = 0;
    // The memos are asked for around the number and before the reading, so a memo read wrongly
    // would shift the columns after it.
    for (TMemberRows rows(found, {u"Memo2"_s, u"MemberNo"_s, u"Memo"_s, u"Kana"_s}); rows.Next(); ++row) {
        ASSERT_LT(row, std::size(cases));
        const auto& c = cases[row];
        EXPECT_EQ(rows.Field(u"MemberNo"_s).AsInteger(), c.No);
        for (const auto& [column, memo] : {std::pair{u"Memo"_s, c.Memo}, std::pair{u"Memo2"_s, c.Memo2}}) {
            // NULL and empty text both read as an empty string, so IsNull is compared as well to
            // keep them apart.
            EXPECT_EQ(rows.Field(column).IsNull(), memo.isNull()) << c.No << " " << column.toStdString();
            EXPECT_EQ(rows.Field(column).AsString(), memo.toString()) << c.No << " " << column.toStdString();
        }
        EXPECT_EQ(rows.Field(3).AsString(), rows.Field(u"Kana"_s).AsString());
        EXPECT_FALSE(rows.Field(3).AsString().isEmpty());
    }
    // Catches a walk that ends early, which the checks inside the loop would not notice.
    EXPECT_EQ(row, std::size(cases));
}

TEST_F(MemberExtractRelationsTest, TheCsvHoldsTheMembersFound)
{
    // The quotes in the name and the comma in the memo are characters a CSV field has to escape.
    Data().Member({.Number = 1234, .Name = u"大\"山\""_s, .MemberClass = 2, .Raiten = 3, .SeisanPoint = 150, .RaitenPoint = 20});
    Exec(u"UPDATE \"Member\" SET \"Kana\" = 'ｵｵﾔﾏ', \"Kigen\" = '2027-03-31', \"Birth\" = '1975-05-05', "
         "\"Touroku\" = '2026-01-10', \"LastCome\" = '2026-07-20 22:30:00', \"HomePost\" = '100-0005', "
         "\"HomeAddr1\" = '千代田区丸の内', \"Memo\" = 'ボトル, 焼酎', \"MailAddress\" = 'oyama@example.jp' "
         "WHERE \"MemberNo\" = 1234"_s);
    TMemberConditions c;
    // The range finds the seeded member 1001 as well as 1234, so the golden file depends on both.
    c.MemberNo = {true, 0, 1000, 2000};
    TCsvWriter csv;
    WriteMemberCsv(csv, TMemberExtract(Db()).Search(c));
    // The writer's bytes are Shift-JIS and are decoded before the comparison. A change to the
    // columns or their format needs the golden file changed with it.
    ExpectGoldenFile(FromShiftJis(csv.Bytes()), QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/members.csv"));

    // Nobody found: the header alone.
    c.MemberNo = {true, 0, 5000, 6000};
    TCsvWriter empty;
    WriteMemberCsv(empty, TMemberExtract(Db()).Search(c));
    EXPECT_EQ(FromShiftJis(empty.Bytes()).count(u"\r\n"_s), 1);
}

} // namespace
