// Audit records against a real database: the code-name tables, the stored records and the
// listings of a period.
#include "app/ReigaiDataModule.h"

#include "support/ModalDriver.h"
#include "app/SystemPreset.h"
#include "platform/db/Database.h"
#include "support/SchemaFixture.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test builds a TReigaiDataModule on the fixture's database, saves through it, and reads the
// result back with the module's own listings or with plain SQL. Construction itself does work:
// depending on LocalPreset.SystemType it brings the code-name tables up to date, so the role and
// any prepared name rows must be in place before the module is created. StoredReigai reads the
// table without the module's listing, so it also shows records that the listing would leave out.
struct TStoredReigai {
    int Code = 0;
    QDateTime DateTime;
    QString Memo;
    // Differs from the 0 a saved record carries, so a row that was never filled cannot pass the
    // check for 0.
    int Tanto = -1;
};

class ReigaiTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        // The preset is shared by the tests, so a server role set by one would otherwise carry
        // over to the next. The cleared preset means stand-alone, a role in which the module also
        // writes the names.
        LocalPreset = {};
    }

    QString NameOf(const QString& table, int code)
    {
        TTransaction tr(Db());
        TQuery query(tr, u"SELECT \"Name\" FROM \"%1\" WHERE \"Code\" = :Code"_s.arg(table));
        query.Param(u"Code"_s).SetInteger(code);
        const QString name = query.OpenFirst() ? query.Field(u"Name"_s).AsString() : u"<none>"_s;
        query.Close();
        tr.Commit();
        return name;
    }

    // Rows come in serial number order, whatever times they carry, whereas the module's listing
    // goes by time.
    std::vector<TStoredReigai> StoredReigai()
    {
        TTransaction tr(Db());
        TQuery query(tr, u"SELECT \"Code\", \"DateTime\", \"Memo\", \"Tanto\" FROM \"Reigai\" ORDER BY \"SerialNo\""_s);
        std::vector<TStoredReigai> rows;
        query.Open();
        while (query.Next()) {
            rows.push_back({int(query.Field(u"Code"_s).AsInteger()), query.Field(u"DateTime"_s).AsDateTime(),
                            query.Field(u"Memo"_s).AsString(), int(query.Field(u"Tanto"_s).AsInteger())});
        }
        query.Close();
        tr.Commit();
        return rows;
    }

    int CountRows(const QString& table)
    {
        TTransaction tr(Db());
        // The alias gives the count a field name to read. COUNT yields a row even for an empty
        // table, so the result of OpenFirst needs no check.
        TQuery query(tr, u"SELECT COUNT(*) AS N FROM \"%1\""_s.arg(table));
        query.OpenFirst();
        const int n = int(query.Field(u"N"_s).AsInteger());
        query.Close();
        tr.Commit();
        return n;
    }
};

const QDateTime T0(QDate(2026, 12, 11), QTime(20, 0));

// --- Code-name tables ----------------------------------------------------------------------

TEST_F(ReigaiTest, ServerRewritesEveryCodeNameAtStart)
{
    // MATCHING makes the statement work whether or not the new database already has the code. 1003
    // is one of the module's own codes, 7777 is not.
    Exec(u"UPDATE OR INSERT INTO \"ReigaiName\" (\"Code\", \"Name\") VALUES (1003, '手で変更') MATCHING (\"Code\")"_s);
    Exec(u"UPDATE OR INSERT INTO \"ReigaiName\" (\"Code\", \"Name\") VALUES (7777, '独自') MATCHING (\"Code\")"_s);
    LocalPreset.SystemType = stServer;
    TReigaiDataModule module(Db());

    for (const TReigaiCodeName& item : ReigaiNames())
        EXPECT_EQ(NameOf(u"ReigaiName"_s, item.Code), item.Name) << item.Code;
    for (const TReigaiCodeName& item : KintaiReigaiNames())
        EXPECT_EQ(NameOf(u"KintaiReigaiName"_s, item.Code), item.Name) << item.Code;
    EXPECT_EQ(NameOf(u"ReigaiName"_s, 1003), u"テーブル変更"_s);   // a hand-made change is overwritten
    EXPECT_EQ(NameOf(u"ReigaiName"_s, 7777), u"独自"_s);           // other codes stay
    // The loops above would pass on an empty list, so the sizes are checked as well. A code added
    // to either list needs its number changed here.
    EXPECT_EQ(ReigaiNames().size(), 40u);
    EXPECT_EQ(KintaiReigaiNames().size(), 10u);
}

TEST_F(ReigaiTest, ClientLeavesTheCodeNamesAlone)
{
    Exec(u"UPDATE OR INSERT INTO \"ReigaiName\" (\"Code\", \"Name\") VALUES (1003, '手で変更') MATCHING (\"Code\")"_s);
    LocalPreset.SystemType = stClient;
    TReigaiDataModule module(Db());
    EXPECT_EQ(NameOf(u"ReigaiName"_s, 1003), u"手で変更"_s);
    EXPECT_EQ(NameOf(u"KintaiReigaiName"_s, 10), u"<none>"_s);   // not in a new database's rows
}

// A conflict can only come from an actual write, so a second start that gets through while the
// rows are held has written to none of them.
TEST_F(ReigaiTest, StartWritesNothingWhenTheNamesAreCurrent)
{
    // Another terminal starting at the same moment holds the name rows in its open unit: a
    // start that wrote them again would fail with "update conflicts with concurrent update".
    LocalPreset.SystemType = stServer;
    { TReigaiDataModule first(Db()); }
    // The holder needs a connection of its own, standing in for the other terminal.
    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction holding(other);
    // Setting the name to itself changes no value, yet the database counts it as an update and
    // holds the row until the transaction ends.
    TQuery hold(holding, u"UPDATE \"ReigaiName\" SET \"Name\" = \"Name\""_s);
    hold.Execute();
    TQuery holdKintai(holding, u"UPDATE \"KintaiReigaiName\" SET \"Name\" = \"Name\""_s);
    holdKintai.Execute();

    EXPECT_NO_THROW({ TReigaiDataModule second(Db()); });
    // The rollback has to come after the second start; earlier, the rows would be free and the
    // check would prove nothing.
    holding.Rollback();
}

// --- Records -------------------------------------------------------------------------------

TEST_F(ReigaiTest, AuditRecordKeepsCodeTextAndGivenTime)
{
    TReigaiDataModule module(Db());
    module.SaveReigaiInfo(T0, rgChargeRankChange, u"テーブル:12 1→3"_s);
    const auto rows = StoredReigai();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Code, 1004);
    EXPECT_EQ(rows[0].DateTime, T0);
    EXPECT_EQ(rows[0].Memo, u"テーブル:12 1→3"_s);
    EXPECT_EQ(rows[0].Tanto, 0);
}

// Two values count as no time given: an invalid QDateTime and midnight of 30 December 1899, the
// zero of a date kept as a number of days.
TEST_F(ReigaiTest, AuditRecordWithoutTimeTakesTheCurrentTime)
{
    TReigaiDataModule module(Db());
    const QDateTime before = TClock::Now();
    module.SaveReigaiInfo(QDateTime(), rgSystemStart, QString());
    module.SaveReigaiInfo(QDateTime(QDate(1899, 12, 30), QTime(0, 0)), rgPause, QString());
    const QDateTime after = TClock::Now();
    const auto rows = StoredReigai();
    ASSERT_EQ(rows.size(), 2u);
    for (const TStoredReigai& row : rows) {
        // One millisecond of slack on each side allows for a small difference between the clock
        // reading and the stored value.
        EXPECT_GE(row.DateTime, before.addMSecs(-1));
        EXPECT_LE(row.DateTime, after.addMSecs(1));
    }
}

// The limit counts characters, not bytes: 160 of these kana take 480 bytes in UTF-8 and must still
// come back whole, while 200 are cut to the first 160.
TEST_F(ReigaiTest, TextUpTo160CharactersIsKeptWholeAndALongerOneIsCut)
{
    TReigaiDataModule module(Db());
    const QString full = QString(160, u'あ');
    const QString overlong = QString(200, u'い');
    // A failed save shows a message box instead of throwing, so the empty list of boxes is what
    // proves that all four were written.
    const QStringList boxes = CatchMessageBoxes([&] {
        module.SaveReigaiInfo(T0, rgDiscount, full);
        module.SaveReigaiInfo(T0.addSecs(1), rgDiscount, overlong);
        module.SaveKintaiReigaiInfo(T0, krBulkEnd, 0, 0, 0, 0, full);
        module.SaveKintaiReigaiInfo(T0.addSecs(1), krBulkEnd, 0, 0, 0, 0, overlong);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    const auto rows = StoredReigai();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Memo, full);
    EXPECT_EQ(rows[1].Memo, overlong.left(160));
    const auto kintai = module.SelectKintaiReigaiDate(T0, T0.addSecs(1));
    ASSERT_EQ(kintai.size(), 2u);
    EXPECT_EQ(kintai[0].Memo, full);
    EXPECT_EQ(kintai[1].Memo, overlong.left(160));
}

TEST_F(ReigaiTest, AttendanceRecordKeepsEveryColumn)
{
    TReigaiDataModule module(Db());
    // The person in charge, companion and staff codes are 3, 15 and 0, all different, so columns
    // swapped among them would show.
    module.SaveKintaiReigaiInfo(T0, krEndTimeProxy, 3, 15, 0, atVeinPattern, u"代理退勤"_s);

    TTransaction tr(Db());
    TQuery query(tr, u"SELECT * FROM \"KintaiReigai\""_s);
    ASSERT_TRUE(query.OpenFirst());
    EXPECT_EQ(query.Field(u"ReigaiCode"_s).AsInteger(), 4);
    EXPECT_EQ(query.Field(u"DateTime"_s).AsDateTime(), T0);
    EXPECT_EQ(query.Field(u"TantoCode"_s).AsInteger(), 3);
    EXPECT_EQ(query.Field(u"CompanionCode"_s).AsInteger(), 15);
    EXPECT_EQ(query.Field(u"StaffCode"_s).AsInteger(), 0);
    EXPECT_EQ(query.Field(u"AuthenticationType"_s).AsInteger(), 4);
    EXPECT_EQ(query.Field(u"Memo"_s).AsString(), u"代理退勤"_s);
    EXPECT_FALSE(query.Next());
}

TEST_F(ReigaiTest, WriteFailureIsShownAndNotPassedOn)
{
    TReigaiDataModule module(Db());
    // Detached only after construction, because the module needs the database while it starts.
    Db().Detach();
    QStringList boxes = CatchMessageBoxes([&] { module.SaveReigaiInfo(T0, rgCashIn, u"x"_s); });
    ASSERT_EQ(boxes.size(), 1);
    // Only the fixed first line is compared; the text after the line break is left open.
    EXPECT_TRUE(boxes[0].startsWith(u"例外処理ファイルの書き込み中にトラブル発生\n"_s)) << boxes[0].toStdString();
    boxes = CatchMessageBoxes([&] { module.SaveKintaiReigaiInfo(T0, krBulkEnd, 0, 0, 0, 0, u"x"_s); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"勤怠例外処理ファイルの書き込み中にトラブル発生\n"_s)) << boxes[0].toStdString();
}

// --- Listings ------------------------------------------------------------------------------

TEST_F(ReigaiTest, ListingOfAPeriodChoosesByTime)
{
    TReigaiDataModule module(Db());   // stand-alone: writes the names
    const QDateTime start = T0;
    // The period covers 24 hours less one millisecond, and both ends belong to it: a record
    // exactly at the end is listed, one a millisecond later is not.
    const QDateTime end = T0.addDays(1).addMSecs(-1);
    module.SaveReigaiInfo(start.addSecs(-1), rgCashIn, u"before"_s);
    module.SaveReigaiInfo(start, rgCashIn, u"first"_s);
    module.SaveReigaiInfo(start.addSecs(3600), rgCashOut, u"third"_s);
    // Written later with a time outside the period: its serial number lies between the
    // others, yet it belongs to another day.
    module.SaveReigaiInfo(start.addDays(-2), rgDiscount, u"earlier day"_s);
    module.SaveReigaiInfo(start.addSecs(60), rgRoomChange, u"second"_s);
    module.SaveReigaiInfo(end, rgPause, u"last"_s);
    module.SaveReigaiInfo(end.addMSecs(1), rgPause, u"next day"_s);
    // Its time lies within the period, but 8888 has no row in the name table, so the listing
    // leaves it out.
    module.SaveReigaiInfo(start.addSecs(120), 8888, u"code without a name"_s);

    const auto items = module.SelectReigaiDate(start, end);
    QStringList memos;
    for (const TReigaiListItem& item : items)
        memos << item.Memo;
    // Order follows the time, not the writing: "third" was saved before "second" but stands after
    // it.
    EXPECT_EQ(memos, (QStringList{u"first"_s, u"second"_s, u"third"_s, u"last"_s}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].DateTime, start);
    EXPECT_EQ(items[0].ReigaiName, u"入金"_s);
    EXPECT_EQ(items[1].ReigaiName, u"テーブル変更"_s);
    EXPECT_LT(items[0].SerialNo, items[1].SerialNo);
}

TEST_F(ReigaiTest, ListingOfAnEmptyPeriodIsEmpty)
{
    TReigaiDataModule module(Db());
    module.SaveReigaiInfo(T0, rgCashIn, u"x"_s);
    module.SaveKintaiReigaiInfo(T0, krBulkStart, 0, 0, 0, 0, u"x"_s);
    EXPECT_TRUE(module.SelectReigaiDate(T0.addDays(1), T0.addDays(2)).empty());
    EXPECT_TRUE(module.SelectKintaiReigaiDate(T0.addDays(1), T0.addDays(2)).empty());
}

TEST_F(ReigaiTest, AttendanceListingNamesTheCheckAndThePersonInCharge)
{
    TReigaiDataModule module(Db());
    Exec(u"INSERT INTO \"Staff\" (\"Code\", \"Name\") VALUES (3, '店長')"_s);
    module.SaveKintaiReigaiInfo(T0.addSecs(10), krStartTimeProxy, 3, 15, 0, atVeinPattern, u"vein"_s);
    // Saved second but ten seconds earlier than the first record, so it must head the list. No
    // staff member has code 99.
    module.SaveKintaiReigaiInfo(T0, krStartCancel, 99, 16, 0, atNone, u"unknown person"_s);
    module.SaveKintaiReigaiInfo(T0.addDays(-1), krStartCancel, 3, 17, 0, atPassword, u"other day"_s);

    const auto items = module.SelectKintaiReigaiDate(T0, T0.addDays(1).addMSecs(-1));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Memo, u"unknown person"_s);
    EXPECT_EQ(items[0].ReigaiName, u"出勤取消"_s);
    EXPECT_EQ(items[0].AuthenticationName, u"認証なし"_s);
    EXPECT_EQ(items[0].Name, QString());      // no such staff member: still listed
    EXPECT_EQ(items[1].DateTime, T0.addSecs(10));
    EXPECT_EQ(items[1].ReigaiName, u"出勤時刻代理"_s);
    EXPECT_EQ(items[1].AuthenticationType, 4);
    EXPECT_EQ(items[1].AuthenticationName, u"静脈認証"_s);
    EXPECT_EQ(items[1].Name, u"店長"_s);
}

TEST_F(ReigaiTest, DataClearDeletesEachTableOnItsOwn)
{
    TReigaiDataModule module(Db());
    module.SaveReigaiInfo(T0, rgCashIn, u"x"_s);
    module.SaveKintaiReigaiInfo(T0, krBulkStart, 0, 0, 0, 0, u"x"_s);
    // Each delete is followed by a count, so the remaining Reigai record shows that clearing
    // attendance leaves the other table untouched.
    module.DeleteKintaiReigai();
    EXPECT_EQ(CountRows(u"KintaiReigai"_s), 0);
    EXPECT_EQ(CountRows(u"Reigai"_s), 1);
    module.DeleteReigai();
    EXPECT_EQ(CountRows(u"Reigai"_s), 0);
}

TEST(AuthenticationTypeNameTest, NamesEveryIdentityCheck)
{
    EXPECT_EQ(AuthenticationTypeName(0), u"認証なし"_s);
    EXPECT_EQ(AuthenticationTypeName(1), u"パスワード"_s);
    EXPECT_EQ(AuthenticationTypeName(2), u"指紋認証"_s);
    EXPECT_EQ(AuthenticationTypeName(3), u"共通パスワード"_s);
    EXPECT_EQ(AuthenticationTypeName(4), u"静脈認証"_s);
    // A number past the last known check gives an empty text, not an error.
    EXPECT_EQ(AuthenticationTypeName(5), QString());
}

} // namespace
