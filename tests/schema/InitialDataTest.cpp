// The rows of a new database, the failure of their creation and the authority rows.
#include "schema/InitialData.h"
#include "support/SchemaFixture.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The first field of a one-row query.
TField Value(TDatabase& db, const QString& sql)
{
    // Reads in a transaction of its own. Firebird does not show uncommitted changes to other
    // transactions, so a value changed by a function under test is visible here only once that
    // function has committed.
    TTransaction tr(db);
    TQuery q(tr, sql);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in void
    // functions. The SQL is printed to show which of many queries came back empty.
    EXPECT_TRUE(q.OpenFirst()) << sql.toStdString();
    return q.Field(0);
}

// Every table that receives initial rows.
const QStringList& InitialTables()
{
    // Authority is not in this list, although a new database has 84 rows of it. The failure test
    // below empties and checks just the tables named here, so a table newly filled by
    // WriteInitialData has to be added.
    static const QStringList tables = {
        u"SharePresetData"_s, u"WeekMode"_s, u"MemberClass"_s, u"MemberCategory"_s, u"ChargeRankName"_s,
        u"PasswordList"_s, u"TicketPreset"_s, u"KinkenPreset"_s, u"PointPreset"_s, u"RoomClass"_s,
        u"RoomPreset"_s, u"CompanionRank"_s, u"KintaiReigaiName"_s, u"ShojiName"_s, u"UriageClass"_s,
        u"SeisanClass"_s, u"CreditCardFee"_s, u"AdvanceCharge"_s, u"MaterialClass"_s, u"MenuClass"_s,
        u"ChargeMode"_s, u"MemberDiscount"_s, u"ChargeTimeZone"_s, u"ChargeRank"_s, u"StepChargePreset"_s,
        u"ResultLevel"_s, u"GuideMaster"_s, u"SuitouOutKind"_s};
    return tables;
}

class InitialDataTest : public TSchemaFixture {};

TEST_F(InitialDataTest, NewDatabaseHoldsEveryInitialRow)
{
    // The counts are exact, so a row added to or removed from the initial data has to be reflected
    // here. RoomPreset, for example, has 129 rows: pointers 0 to 127 for the tables without a
    // name, and 128 for one more.
    const std::vector<std::pair<QString, qint64>> expected = {
        {u"SharePresetData"_s, 159}, {u"WeekMode"_s, 9}, {u"MemberClass"_s, 100}, {u"MemberCategory"_s, 20},
        {u"ChargeRankName"_s, 20}, {u"PasswordList"_s, 3}, {u"TicketPreset"_s, 100}, {u"KinkenPreset"_s, 100},
        {u"PointPreset"_s, 100}, {u"RoomClass"_s, 100}, {u"RoomPreset"_s, 129}, {u"CompanionRank"_s, 1},
        {u"KintaiReigaiName"_s, 7}, {u"ShojiName"_s, 99}, {u"UriageClass"_s, 26}, {u"SeisanClass"_s, 25},
        {u"CreditCardFee"_s, 100}, {u"AdvanceCharge"_s, 20}, {u"MaterialClass"_s, 100}, {u"MenuClass"_s, 100},
        {u"ChargeMode"_s, 16}, {u"MemberDiscount"_s, 1600}, {u"ChargeTimeZone"_s, 80}, {u"ChargeRank"_s, 1600},
        {u"StepChargePreset"_s, 12800}, {u"ResultLevel"_s, 6}, {u"GuideMaster"_s, 1}, {u"SuitouOutKind"_s, 4},
        {u"Authority"_s, 84}};
    for (const auto& [table, rows] : expected)
        EXPECT_EQ(RowCount(Db(), table), rows) << table.toStdString();
}

TEST_F(InitialDataTest, RowsCarryTheirNamesAndValues)
{
    struct TCase {
        const char* Sql;
        QVariant Expected;
    };
    // Picks rows where the rule for a value is easy to get wrong. Ticket and voucher names count
    // from one while their codes count from zero: code 0 is number 1, code 99 is number 100. Some
    // names carry full-width digits (会員区分５) and others plain ones (料金ランク5). The name of
    // SeisanClass 107 begins with a blank. The comparison is exact, so each of these counts.
    const TCase cases[] = {
        {R"(SELECT "Name" FROM "MemberClass" WHERE "ClassCode"=5)", u"会員区分５"_s},
        {R"(SELECT "Name" FROM "MemberCategory" WHERE "Category"=12)", u"会員分類１２"_s},
        {R"(SELECT "RankName" FROM "ChargeRankName" WHERE "RankCode"=5)", u"料金ランク5"_s},
        {R"(SELECT "Name" FROM "TicketPreset" WHERE "Code"=0)", u"割引券1"_s},
        {R"(SELECT "Name" FROM "KinkenPreset" WHERE "Code"=99)", u"金券100"_s},
        {R"(SELECT "ModeName" FROM "ChargeMode" WHERE "ModeNo"=16)", u"料金モード１６"_s},
        {R"(SELECT "Name" FROM "ShojiName" WHERE "Code"=42)", u"諸事名称42"_s},
        {R"(SELECT "Name" FROM "KintaiReigaiName" WHERE "Code"=7)", u"諸事取消"_s},
        {R"(SELECT "Name" FROM "SeisanClass" WHERE "Code"=107)", u" その他"_s},
        {R"(SELECT "Name" FROM "SeisanClass" WHERE "Code"=111)", u"ｱﾒﾘｶﾝ ｴｷｽﾌﾟﾚｽ"_s},
        {R"(SELECT "Tax1Flag" FROM "UriageClass" WHERE "Code"=51)", 0},
        {R"(SELECT "Tax1Flag" FROM "UriageClass" WHERE "Code"=54)", 2},
        {R"(SELECT "CardFee" FROM "CreditCardFee" WHERE "Code"=113)", 0},
        {R"(SELECT "CardFee" FROM "CreditCardFee" WHERE "Code"=112)", 1},
        {R"(SELECT "Capacity" FROM "RoomPreset" WHERE "RoomPointer"=128)", 99},
        {R"(SELECT "DIOPort" FROM "RoomPreset" WHERE "RoomPointer"=128)", 128},
        {R"(SELECT "DisplayPointer" FROM "RoomPreset" WHERE "RoomPointer"=77)", 77},
        {R"(SELECT "ClassName" FROM "RoomClass" WHERE "ClassCode"=99)", u"カウンター"_s},
        {R"(SELECT "StartTime" FROM "ChargeTimeZone" WHERE "ModeNo"=3 AND "ZoneNo"=1)", 900},
        {R"(SELECT "StartTime" FROM "ChargeTimeZone" WHERE "ModeNo"=3 AND "ZoneNo"=5)", 9999},
        {R"(SELECT "NextClass" FROM "PointPreset" WHERE "MemberClass"=42)", 42},
        {R"(SELECT "PasswordStr" FROM "PasswordList" WHERE "Level"=3)", u"6137"_s},
        {R"(SELECT "DataName" FROM "SharePresetData" WHERE "DataID"=43)", u"spTenpoName"_s},
        {R"(SELECT "StringData" FROM "SharePresetData" WHERE "DataID"=54)", u"ラウンジ"_s},
        {R"(SELECT "DataName" FROM "SharePresetData" WHERE "DataID"=158)", u"spUnPrintCardFee"_s},
        {R"(SELECT "Name" FROM "SuitouOutKind" WHERE "Code"=99)", u"売上調整"_s},
        {R"(SELECT "AuthorityLevel" FROM "Authority" WHERE "Code"=20004)", 3},
        {R"(SELECT "FormName" FROM "Authority" WHERE "Code"=92009)", u"StockCheckListForm"_s},
    };
    for (const TCase& c : cases) {
        const TField field = Value(Db(), QString::fromUtf8(c.Sql));
        // The type of the expected value decides how the field is read: a string literal compares
        // as text, a number as a 64-bit integer.
        if (c.Expected.typeId() == QMetaType::QString)
            EXPECT_EQ(field.AsString(), c.Expected.toString()) << c.Sql;
        else
            EXPECT_EQ(field.AsInteger(), c.Expected.toLongLong()) << c.Sql;
    }
}

TEST_F(InitialDataTest, EmptyPasswordsAreTextAndFloorTablesHaveNoName)
{
    EXPECT_EQ(RowCount(Db(), u"PasswordList"_s), 3);
    TTransaction tr(Db());
    // In SQL a NULL is not equal to anything, so a row whose password is NULL would drop out of
    // this count. The result of 2 shows that both levels hold text.
    TQuery q(tr, uR"(SELECT COUNT(*) FROM "PasswordList" WHERE "Level" IN (1, 2) AND "PasswordStr"='')"_s);
    q.OpenFirst();
    EXPECT_EQ(q.Field(0).AsInteger(), 2);
    // The opposite case: here the name has to be NULL, and an empty text would not be counted.
    // Pointer 128 is left out of the condition.
    TQuery rooms(tr, uR"(SELECT COUNT(*) FROM "RoomPreset" WHERE "RoomPointer"<128 AND "RoomName" IS NULL)"_s);
    rooms.OpenFirst();
    EXPECT_EQ(rooms.Field(0).AsInteger(), 128);
}

TEST_F(InitialDataTest, FailureLeavesNoRowAndNamesTheTable)
{
    {
        // The fixture's database already holds its initial rows. They are removed and the removal
        // committed first, so that any row found at the end can only come from the failed run.
        TTransaction tr(Db());
        for (const QString& table : InitialTables())
            tr.ExecuteImmediate(u"DELETE FROM \""_s + table + u"\""_s);
        tr.Commit();
        // Commit ended the transaction, so it has to be started again before the table is altered.
        tr.Start();
        // The constraint provokes a failure in the middle of the work: a rank numbered 20 or more
        // is refused, while other tables can be filled without trouble.
        tr.ExecuteImmediate(uR"(ALTER TABLE "ChargeRank" ADD CONSTRAINT "TestRankLimit" CHECK ("RankNo" < 20))"_s);
        tr.Commit();
    }
    TTransaction tr(Db());
    try {
        WriteInitialData(tr);
        // Reached only if no exception came; without it, a run that ignored the constraint would
        // pass the try block unnoticed.
        FAIL() << "no failure";
    } catch (const EDatabaseError& e) {
        // The message names the table that failed, its parts separated by carriage returns. The
        // comparison stops at "Code:", and the error code itself is only required not to be zero.
        EXPECT_TRUE(e.Message().startsWith(u"初期データの作成に失敗しました\rTableName:ChargeRank\rCode:"_s))
            << e.Message().toStdString();
        EXPECT_NE(e.ErrorCode(), 0);
    }
    // All or nothing: tables filled before ChargeRank must be empty too. A commit after each table
    // would leave rows behind and fail here.
    for (const QString& table : InitialTables())
        EXPECT_EQ(RowCount(Db(), table), 0) << table.toStdString();
}

TEST_F(InitialDataTest, MissingAuthorityRowsComeBackAndChosenLevelsStay)
{
    {
        TTransaction tr(Db());
        // One row is missing and another has a level chosen by the user. The missing one has to
        // return with its initial level 0, and the chosen level 3 must survive, so existing rows
        // may not be written again.
        tr.ExecuteImmediate(uR"(DELETE FROM "Authority" WHERE "Code"=90013)"_s);
        tr.ExecuteImmediate(uR"(UPDATE "Authority" SET "AuthorityLevel"=3 WHERE "Code"=90001)"_s);
        tr.Commit();
    }
    TTransaction tr(Db());
    AppendMissingAuthority(tr);
    // Back at exactly 84: the one missing row was added and no existing row was doubled.
    EXPECT_EQ(RowCount(Db(), u"Authority"_s), 84);
    EXPECT_EQ(Value(Db(), uR"(SELECT "AuthorityLevel" FROM "Authority" WHERE "Code"=90013)"_s).AsInteger(), 0);
    EXPECT_EQ(Value(Db(), uR"(SELECT "AuthorityLevel" FROM "Authority" WHERE "Code"=90001)"_s).AsInteger(), 3);
}

// Every screen that checks its level has one row of its own: the pairs under one form name
// that older databases hold become one row with the stricter level.
TEST_F(InitialDataTest, EveryFormNameHasOneAuthorityRowWithTheStricterLevel)
{
    // Rows minus distinct form names: 0 when each form has one row, and one more for every surplus
    // row. Two forms with a pair each would give 2.
    const QString duplicates = uR"(SELECT COUNT(*) - COUNT(DISTINCT "FormName") FROM "Authority")"_s;
    EXPECT_EQ(Value(Db(), duplicates).AsInteger(), 0);
    // Checked by name as well, because the difference above would also be 0 if one of these forms
    // had no row at all.
    for (const char* form : {"ChargePresetForm", "ModePresetForm", "JissekiShuukeiPresetForm", "KinkenPresetForm",
                             "MaterialLinkEntryForm", "CategoryPresetForm"})
        EXPECT_EQ(Value(Db(), uR"(SELECT COUNT(*) FROM "Authority" WHERE "FormName"='%1')"_s.arg(QLatin1String(form)))
                      .AsInteger(),
                  1)
            << form;
    {
        TTransaction tr(Db());
        // Builds two pairs that differ in which side is stricter. MaterialPresetForm gets a new
        // row with level 2 while its row 92001 is lowered to 0. VendorPresetForm gets a new row
        // with level 0, below that of row 92003.
        tr.ExecuteImmediate(uR"(INSERT INTO "Authority" ("Code", "FormName", "CaptionName", "AuthorityLevel") )"
                            uR"(VALUES (90401, 'MaterialPresetForm', 'x', 2))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "Authority" ("Code", "FormName", "CaptionName", "AuthorityLevel") )"
                            uR"(VALUES (90402, 'VendorPresetForm', 'x', 0))"_s);
        tr.ExecuteImmediate(uR"(UPDATE "Authority" SET "AuthorityLevel"=0 WHERE "Code"=92001)"_s);
        tr.Commit();
    }
    TTransaction tr(Db());
    MergeDuplicateAuthority(tr);
    EXPECT_EQ(Value(Db(), duplicates).AsInteger(), 0);
    // Row 92001 stays and takes over level 2 from the row merged into it. Row 92003 keeps its own
    // 3, since the other row's 0 is less strict. A merge that simply took the last or the lowest
    // level would fail one of the two.
    EXPECT_EQ(Value(Db(), uR"(SELECT "AuthorityLevel" FROM "Authority" WHERE "Code"=92001)"_s).AsInteger(), 2);
    EXPECT_EQ(Value(Db(), uR"(SELECT "AuthorityLevel" FROM "Authority" WHERE "Code"=92003)"_s).AsInteger(), 3);
}

TEST_F(InitialDataTest, FixedCashOutKindsGetTheirNamesBack)
{
    {
        TTransaction tr(Db());
        // Three situations: a fixed kind renamed (1), a kind of the user's own (2), and a fixed
        // kind deleted (98).
        tr.ExecuteImmediate(uR"(UPDATE "SuitouOutKind" SET "Name"='X' WHERE "Code"=1)"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "SuitouOutKind" ("Code", "Name") VALUES (2, 'Y'))"_s);
        tr.ExecuteImmediate(uR"(DELETE FROM "SuitouOutKind" WHERE "Code"=98)"_s);
        tr.Commit();
    }
    TTransaction tr(Db());
    // Each fixed kind is ensured one by one, which covers both repairs: an existing row gets its
    // name back, a missing row is inserted.
    for (const auto& [code, name] : FixedSuitouOutKinds())
        EnsureSuitouOutKind(tr, code, name);
    EXPECT_EQ(Value(Db(), uR"(SELECT "Name" FROM "SuitouOutKind" WHERE "Code"=1)"_s).AsString(), u"日払い"_s);
    EXPECT_EQ(Value(Db(), uR"(SELECT "Name" FROM "SuitouOutKind" WHERE "Code"=98)"_s).AsString(), u"立替金"_s);
    // Code 2 is not among the fixed kinds, so the user's name stays.
    EXPECT_EQ(Value(Db(), uR"(SELECT "Name" FROM "SuitouOutKind" WHERE "Code"=2)"_s).AsString(), u"Y"_s);
}

} // namespace
