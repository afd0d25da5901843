/*
 * Drives the connection, transaction, query and field classes against real Firebird databases,
 * from creating a file to the wording of an error. A typical test sets values on named parameters,
 * executes the statement inside a transaction and reads the row back through a second query, so
 * one round trip covers conversion in both directions. The suites with a static Temp create one
 * database for all their tests and clear its rows before each one; the other tests that need a
 * database create their own. A transaction left without a commit rolls back in its destructor, so
 * a test that just ends keeps none of its rows. Failures are checked three ways: by code, by the
 * text meant for the screen and by the engine's own text.
 */
#include "platform/db/Database.h"

#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the first column of the first row as text, so a numeric setting compares as "4096" or
// "0". Trimming removes the blanks that Firebird pads CHAR columns with, such as the names in its
// system tables. Without a row the expectation fails the test.
QString SingleString(TDatabase& db, const QString& sql)
{
    // A transaction of its own means the caller sees committed data only. It also matters for the
    // MON$ tables: their content is frozen at the first read within a transaction, so a setting
    // read twice in the same one would look unchanged.
    TTransaction tr(db);
    TQuery q(tr, sql);
    EXPECT_TRUE(q.OpenFirst());
    return q.Field(0).AsString().trimmed();
}

} // namespace

TEST(Database, CreatesPageSize4096WithCp943cDefaultCharacterSet)
{
    TTempDatabase temp;
    // Schema texts rely on the default set; a UTF8 or NONE default would store other bytes.
    EXPECT_EQ(SingleString(temp.Db(), u"SELECT MON$PAGE_SIZE FROM MON$DATABASE"_s), u"4096"_s);
    EXPECT_EQ(SingleString(temp.Db(), u"SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE"_s), u"CP943C"_s);
    // The third query asks about this connection, not about the file: text is stored as CP943C,
    // but the attachment speaks UTF8 and Firebird converts between the two. CURRENT_CONNECTION
    // picks out the row of the very attachment that runs the query.
    EXPECT_EQ(SingleString(temp.Db(), u"SELECT C.RDB$CHARACTER_SET_NAME FROM MON$ATTACHMENTS A "
                                      u"JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID "
                                      u"WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"_s),
              u"UTF8"_s);
    EXPECT_TRUE(temp.Db().Connected());
    temp.Db().Detach();
    EXPECT_FALSE(temp.Db().Connected());
    temp.Db().Detach();   // a second detach is harmless
}

TEST(Database, NewDatabaseWritesAsynchronouslyUntilSwitched)
{
    // Schema creation relies on unforced writes for speed; a finished database must be durable.
    TTempDatabase temp;
    const QString mode = u"SELECT MON$FORCED_WRITES FROM MON$DATABASE"_s;
    EXPECT_EQ(SingleString(temp.Db(), mode), u"0"_s);
    temp.Db().SetForcedWrites(true);
    EXPECT_EQ(SingleString(temp.Db(), mode), u"1"_s);
    // Detaching and attaching again shows that the mode is kept in the database file and is not
    // just a state of the connection that set it.
    temp.Db().Detach();
    temp.Db().Attach(temp.DatabaseName());
    EXPECT_EQ(SingleString(temp.Db(), mode), u"1"_s);
}

TEST(Database, DropDeletesTheFile)
{
    // Declared before the database object, so it is destroyed after it: the folder is removed only
    // once the connection is gone.
    QTemporaryDir dir;
    const QString name = dir.filePath(u"drop.fdb"_s);
    TDatabase db;
    db.Create(name);
    // Stops the test here if nothing was created; otherwise the check after Drop would pass
    // without Drop having deleted anything.
    ASSERT_TRUE(QFile::exists(name));
    db.Drop();
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(QFile::exists(name));
}

// ---------------------------------------------------------------------------------------------
// Japanese text

struct TTextCase {
    // Becomes the last part of the test's name through the generator lambda at the instantiation.
    // GoogleTest accepts letters, digits and underscores there, and each name must be unique
    // within the suite.
    const char* Name;
    QString Stored;
    QString Expected;
};

// All cases share one database with a single table that holds the same text in a VARCHAR and in a
// text blob. Since the table is shared, a case has to begin by emptying it.
class JapaneseText : public ::testing::TestWithParam<TTextCase> {
protected:
    static void SetUpTestSuite()
    {
        Temp = std::make_unique<TTempDatabase>();
        Ddl(Temp->Db(), uR"(CREATE TABLE "Memo" ("Text" VARCHAR(40), "Long" BLOB SUB_TYPE TEXT))"_s);
    }
    static void TearDownTestSuite() { Temp.reset(); }
    // Released in TearDownTestSuite and not left to static destruction, so the database is closed
    // and its object destroyed while the test program is still running normally.
    static inline std::unique_ptr<TTempDatabase> Temp;
};

// The seven code points CP943C lacks come back as the full-width forms it has; every other
// text comes back unchanged, through VARCHAR and through a text blob alike.
TEST_P(JapaneseText, RoundTripsThroughCp943c)
{
    const TTextCase& c = GetParam();
    TTransaction tr(Temp->Db());
    // The select below has no WHERE clause and takes the first row, so a leftover row could be
    // compared in place of this case's own. The transaction is never committed, so the insert is
    // undone when the case ends.
    tr.ExecuteImmediate(uR"(DELETE FROM "Memo")"_s);
    // The marker :Text stands twice but is one parameter: a single SetString feeds both the
    // VARCHAR and the blob, which go through different conversions.
    TQuery insert(tr, uR"(INSERT INTO "Memo" ("Text", "Long") VALUES (:Text, :Text))"_s);
    insert.Param(u"Text"_s).SetString(c.Stored);
    insert.Execute();
    TQuery select(tr, uR"(SELECT "Text", "Long" FROM "Memo")"_s);
    ASSERT_TRUE(select.OpenFirst());
    EXPECT_EQ(select.Field(u"Text"_s).AsString(), c.Expected);
    EXPECT_EQ(select.Field(u"Long"_s).AsString(), c.Expected);
}

// The first case is text that must survive unchanged. It mixes half-width kana with ① and 髙, which
// belong to the vendor extensions of Shift_JIS and not to the plain JIS set. In the seven cases
// after it the expected text differs from the stored one: "10時", U+301C, "12時" comes back with
// U+FF5E in the middle.
INSTANTIATE_TEST_SUITE_P(
    Db, JapaneseText,
    ::testing::Values(TTextCase{"KanjiKanaHalfWidth", u"日本語のかなとカナとｶﾅ、①髙"_s, u"日本語のかなとカナとｶﾅ、①髙"_s},
                      TTextCase{"WaveDash", u"10時\u301C12時"_s, u"10時\uFF5E12時"_s},
                      TTextCase{"MinusSign", u"\u22125"_s, u"\uFF0D5"_s},
                      TTextCase{"DoubleVerticalLine", u"a\u2016b"_s, u"a\u2225b"_s},
                      TTextCase{"CentSign", u"\u00A2"_s, u"\uFFE0"_s},
                      TTextCase{"PoundSign", u"\u00A3"_s, u"\uFFE1"_s},
                      TTextCase{"NotSign", u"\u00AC"_s, u"\uFFE2"_s},
                      TTextCase{"EmDash", u"\u2014"_s, u"\u2015"_s},
                      TTextCase{"Empty", u""_s, u""_s}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Cp943cSafe, MapsOnlyTheMissingCodePoints)
{
    // The two strings correspond position by position: U+301C becomes U+FF5E, U+2212 becomes
    // U+FF0D, and so on. One character replaces one character, so the text keeps its length and a
    // column limit counted in characters is not affected.
    EXPECT_EQ(ToCp943cSafe(u"\u301C\u2212\u2016\u00A2\u00A3\u00AC\u2014"_s), u"\uFF5E\uFF0D\u2225\uFFE0\uFFE1\uFFE2\u2015"_s);
    // The full-width forms that the mapping produces pass through as they are, so applying it to
    // text that was already mapped changes nothing.
    EXPECT_EQ(ToCp943cSafe(u"ABC～－"_s), u"ABC～－"_s);
}

TEST(JapaneseTextErrors, TooLongTextIsRefusedNotCut)
{
    // A silently cut name or memo would be lost data: Firebird's truncation error must reach us,
    // in the system's words for the screen and in the engine's for the log.
    TTempDatabase temp;
    Ddl(temp.Db(), uR"(CREATE TABLE "Memo" ("Text" VARCHAR(3)))"_s);
    QStringList logged;
    // The handler is global and holds a reference to the local list, so it must be removed before
    // this function returns.
    SetEngineErrorLog([&logged](const QString& text) { logged << text; });
    TTransaction tr(temp.Db());
    TQuery insert(tr, uR"(INSERT INTO "Memo" ("Text") VALUES (:Text))"_s);
    insert.Param(u"Text"_s).SetString(u"日本語"_s);
    // The limit counts characters, not bytes: three kanji take nine bytes in UTF-8 and six in
    // CP943C, yet they fit VARCHAR(3). The fourth character below is what breaks the limit.
    EXPECT_NO_THROW(insert.Execute());
    insert.Param(u"Text"_s).SetString(u"日本語X"_s);
    try {
        insert.Execute();
        // Records the failure and carries on. FAIL would return from the test at once and skip the
        // reset of the log handler below, leaving it with a reference to a dead list.
        ADD_FAILURE() << "four characters went into VARCHAR(3)";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), u"入力された文字が長すぎます"_s);
        EXPECT_TRUE(e.EngineText().contains(u"string right truncation"_s)) << e.EngineText().toStdString();
    }
    // Comes before the assertion on the size, because a failing ASSERT returns immediately and
    // would leave the handler installed.
    SetEngineErrorLog(nullptr);
    // Exactly one entry: the insert that fitted logged nothing, and the refused one was reported
    // once, not once per layer it passed through.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.front().startsWith(u"データベースエラー Code:"_s)) << logged.front().toStdString();
    EXPECT_TRUE(logged.front().contains(u"string right truncation"_s));
}

// ---------------------------------------------------------------------------------------------
// Typed values

class TypedValues : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Temp = std::make_unique<TTempDatabase>();
        // The order of the columns matters: the round trip test inserts without a column list, so
        // its VALUES follow this order. Money has the four decimals of Currency, Money2 has only
        // two and forces rounding, Code is a padded CHAR, and Ascii has a character set other than
        // the database's.
        Ddl(Temp->Db(), uR"(CREATE TABLE "Typed" (
            "Id" INTEGER NOT NULL PRIMARY KEY, "Int" INTEGER, "Big" BIGINT, "Dbl" DOUBLE PRECISION,
            "Money" NUMERIC(18,4), "Money2" NUMERIC(9,2), "Day" DATE, "Clock" TIME, "Stamp" TIMESTAMP,
            "Flag" BOOLEAN, "Memo" BLOB SUB_TYPE TEXT, "Bin" BLOB SUB_TYPE 0, "Code" CHAR(4),
            "Ascii" VARCHAR(10) CHARACTER SET ASCII))"_s);
    }
    static void TearDownTestSuite() { Temp.reset(); }
    // Tests may commit rows, as the blob test does, and several of them use the same Id values.
    // Clearing the table first avoids primary key clashes and lets a select without a WHERE clause
    // find only its own test's rows.
    void SetUp() override { Ddl(Temp->Db(), uR"(DELETE FROM "Typed")"_s); }
    static inline std::unique_ptr<TTempDatabase> Temp;
};

TEST_F(TypedValues, RoundTripEveryColumnType)
{
    // Stands for 123456789012345.6789. A detour through double would lose the last digits, so
    // equality after reading proves that the scaled integer travels as an integer.
    const Currency money = Currency::FromScaled(1234567890123456789LL);   // beyond a double's 53 bits
    const QDateTime stamp(QDate(2025, 3, 7), QTime(23, 59, 58, 123));
    QString memo;
    while (memo.size() < 70000)
        memo += u"長いメモ text blob 〜 "_s;   // > 64 KB: several segments
    // The length is given because the first byte is zero and would end a C string at once. It
    // counts the four escaped bytes, the seven characters of " binary" and the closing zero, so
    // the blob both starts and ends with a zero byte.
    const QByteArray bin("\x00\x01\xFF\x80 binary", 12);

    TTransaction tr(Temp->Db());
    TQuery insert(tr, uR"(INSERT INTO "Typed" VALUES (:Id, :Int, :Big, :Dbl, :Money, :Money2, :Day, :Clock,
                            :Stamp, :Flag, :Memo, :Bin, :Code, :Ascii))"_s);
    insert.Param(u"Id"_s).SetInteger(1);
    // One above the lowest INTEGER value, so the sign and nearly the full 32-bit range are
    // covered.
    insert.Param(u"Int"_s).SetInteger(-2147483647);
    insert.Param(u"Big"_s).SetInteger(9007199254740993LL);   // 2^53 + 1: not representable as double
    insert.Param(u"Dbl"_s).SetDouble(0.1);
    insert.Param(u"Money"_s).SetCurrency(money);
    insert.Param(u"Money2"_s).SetCurrency(Currency::FromScaled(12345));    // 1.2345 -> 1.23
    insert.Param(u"Day"_s).SetDate(QDate(1999, 12, 31));
    insert.Param(u"Clock"_s).SetTime(QTime(7, 8, 9, 456));
    insert.Param(u"Stamp"_s).SetDateTime(stamp);
    insert.Param(u"Flag"_s).SetBool(true);
    insert.Param(u"Memo"_s).SetString(memo);
    insert.Param(u"Bin"_s).SetBlob(bin);
    insert.Param(u"Code"_s).SetString(u"AB"_s);
    insert.Param(u"Ascii"_s).SetString(u"tel-03"_s);
    insert.Execute();
    EXPECT_EQ(insert.RowsAffected(), 1);

    TQuery select(tr, uR"(SELECT * FROM "Typed")"_s);
    ASSERT_TRUE(select.OpenFirst());
    EXPECT_EQ(select.Field(u"Int"_s).AsInteger(), -2147483647);
    EXPECT_EQ(select.Field(u"Big"_s).AsInteger(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(select.Field(u"Dbl"_s).AsDouble(), 0.1);
    EXPECT_EQ(select.Field(u"Money"_s).AsCurrency(), money);
    EXPECT_EQ(select.Field(u"Money2"_s).AsCurrency(), Currency::FromScaled(12300));
    EXPECT_DOUBLE_EQ(select.Field(u"Money2"_s).AsVariant().toDouble(), 1.23);   // grids see a number
    EXPECT_EQ(select.Field(u"Day"_s).AsDate(), QDate(1999, 12, 31));
    EXPECT_EQ(select.Field(u"Clock"_s).AsTime(), QTime(7, 8, 9, 456));
    EXPECT_EQ(select.Field(u"Stamp"_s).AsDateTime(), stamp);
    EXPECT_TRUE(select.Field(u"Flag"_s).AsBool());
    // The memo is compared with its mapped form, since characters that CP943C lacks are replaced
    // on the way in; comparing with the original would fail wherever such a character occurs.
    EXPECT_EQ(select.Field(u"Memo"_s).AsString(), ToCp943cSafe(memo));
    EXPECT_EQ(select.Field(u"Bin"_s).AsBlob(), bin);
    EXPECT_EQ(select.Field(u"Code"_s).AsString(), u"AB  "_s);   // CHAR keeps its blanks
    EXPECT_EQ(select.Field(u"Ascii"_s).AsString(), u"tel-03"_s);
    EXPECT_FALSE(select.Next());
}

// Blobs of every size come back as written: short ones travel within the statement's message,
// long ones as blobs of their own; text keeps its Japanese, bytes every value.
TEST_F(TypedValues, BlobsOfEverySizeComeBackAsWritten)
{
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) everyByte.append(char(b));
    // 8191, 8192 and 8193 straddle one boundary. The number counts bytes for Bin but UTF-16 units
    // for Memo, whose characters take three bytes each in UTF-8: 8192 units are 24576 bytes. The
    // same number therefore tests two different byte lengths.
    for (const int size : {0, 1, 100, 8191, 8192, 8193, 20000}) {
        SCOPED_TRACE(size);
        QString memo;
        while (memo.size() < size) memo += u"精算〜レシート"_s;
        memo.truncate(size);
        QByteArray bin;
        while (bin.size() < size) bin += everyByte;
        // Cuts the repeated pattern to the exact size: 20000 bytes are 78 full runs of all 256
        // values and 32 bytes more. At size 0 the loop adds nothing and an empty blob is written.
        bin.truncate(size);
        TTransaction tr(Temp->Db());
        TQuery insert(tr, uR"(INSERT INTO "Typed" ("Id", "Memo", "Bin") VALUES (:Id, :Memo, :Bin))"_s);
        // The size doubles as the key. Each round commits its row, so the keys must differ, and
        // the select finds this round's row by it.
        insert.Param(u"Id"_s).SetInteger(size);
        insert.Param(u"Memo"_s).SetString(memo);
        insert.Param(u"Bin"_s).SetBlob(bin);
        insert.Execute();
        TQuery select(tr, uR"(SELECT "Memo", "Bin", CHAR_LENGTH("Memo") FROM "Typed" WHERE "Id" = :Id)"_s);
        select.Param(u"Id"_s).SetInteger(size);
        ASSERT_TRUE(select.OpenFirst());
        EXPECT_EQ(select.Field(0).AsString(), ToCp943cSafe(memo));
        EXPECT_EQ(select.Field(1).AsBlob(), bin);
        EXPECT_EQ(select.Field(2).AsInteger(), size);   // stored as characters, not as their bytes
        // The cursor belongs to the transaction, so it is closed before the commit ends that
        // transaction.
        select.Close();
        tr.Commit();
    }
}

TEST_F(TypedValues, NullsReadAsEmptyValues)
{
    TTransaction tr(Temp->Db());
    TQuery insert(tr, uR"(INSERT INTO "Typed" ("Id", "Int", "Money", "Day", "Memo", "Flag")
                            VALUES (1, :Int, :Money, :Day, :Memo, :Flag))"_s);
    // Walks the parameters by name, so each marker of the statement gets an explicit NULL. Stamp
    // is not in the insert at all and is NULL because nothing was given for it.
    for (const QString& name : insert.ParamNames())
        insert.Param(name).SetNull();
    // Replaces the NULL set in the loop: an invalid QDate must arrive as NULL too and not as some
    // date.
    insert.Param(u"Day"_s).SetDate(QDate());   // an empty date edit
    insert.Execute();
    TQuery select(tr, uR"(SELECT "Int", "Money", "Day", "Memo", "Flag", "Stamp" FROM "Typed")"_s);
    ASSERT_TRUE(select.OpenFirst());
    for (int i = 0; i < select.FieldCount(); ++i)
        EXPECT_TRUE(select.Field(i).IsNull()) << select.Field(i).Name().toStdString();
    EXPECT_EQ(select.Field(u"Int"_s).AsInteger(), 0);
    // AsInteger gives 0 for NULL as well as for a stored 0; the optional form is the one that
    // tells the two apart.
    EXPECT_EQ(select.Field(u"Int"_s).AsOptionalInteger(), std::nullopt);
    EXPECT_EQ(select.Field(u"Money"_s).AsCurrency(), Currency());
    EXPECT_FALSE(select.Field(u"Day"_s).AsDate().isValid());
    EXPECT_EQ(select.Field(u"Memo"_s).AsString(), QString());
    EXPECT_FALSE(select.Field(u"Flag"_s).AsBool());
}

TEST_F(TypedValues, NoDateTimeIsStoredAsDayZeroAndReadBackAsNull)
{
    const QDateTime stamp(QDate(2025, 3, 7), QTime(23, 59, 58));
    // Lies on day zero but not at midnight. It guards the rule for reading back: only day zero at
    // exactly 00:00 means "no date and time", so 06:00 on that day has to survive.
    const QDateTime dayZeroAtSix(QDate(1899, 12, 30), QTime(6, 0));   // a bare time of day
    TTransaction tr(Temp->Db());
    TQuery insert(tr, uR"(INSERT INTO "Typed" ("Id", "Stamp") VALUES (:Id, :Stamp))"_s);
    const QDateTime written[] = {QDateTime(), stamp, dayZeroAtSix};
    for (int id = 0; id < 3; ++id) {
        insert.Param(u"Id"_s).SetInteger(id);
        insert.Param(u"Stamp"_s).SetValue(DateTimeParam(written[id]));
        insert.Execute();
    }

    TQuery select(tr, uR"(SELECT "Stamp" FROM "Typed" ORDER BY "Id")"_s);
    ASSERT_TRUE(select.OpenFirst());
    // The plain accessor shows what is really in the column, a timestamp and not NULL. The next
    // line reads the same field through DateTimeField, which turns that value back into an invalid
    // QDateTime.
    EXPECT_EQ(select.Field(0).AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_FALSE(DateTimeField(select.Field(0)).isValid());
    ASSERT_TRUE(select.Next());
    EXPECT_EQ(DateTimeField(select.Field(0)), stamp);
    ASSERT_TRUE(select.Next());
    EXPECT_EQ(DateTimeField(select.Field(0)), dayZeroAtSix);
    EXPECT_EQ(ZeroDateTime(QTime(6, 0)), dayZeroAtSix);
}

TEST_F(TypedValues, CurrencyGoesAsDoubleIntoDoublePrecision)
{
    TTransaction tr(Temp->Db());
    TQuery insert(tr, uR"(INSERT INTO "Typed" ("Id", "Dbl", "Money") VALUES (1, :V, :V))"_s);
    // One value goes to two columns of different types. DOUBLE PRECISION must receive 0.0015 and
    // not the scaled 15, while NUMERIC(18,4) keeps the scaled integer.
    insert.Param(u"V"_s).SetCurrency(Currency::FromScaled(15));   // 0.0015
    insert.Execute();
    TQuery select(tr, uR"(SELECT "Dbl", "Money" FROM "Typed")"_s);
    ASSERT_TRUE(select.OpenFirst());
    EXPECT_DOUBLE_EQ(select.Field(0).AsDouble(), 0.0015);
    EXPECT_EQ(select.Field(0).AsCurrency(), Currency::FromScaled(15));
    EXPECT_EQ(select.Field(1).AsCurrency(), Currency::FromScaled(15));
}

TEST_F(TypedValues, FinerScalesRoundOnceToFourDecimals)
{
    // Rounding digit by digit would turn 0.000049 into 0.0001; half away from zero like Currency.
    TTransaction tr(Temp->Db());
    // With six decimals the engine holds 49, 50 and -150, which are divided by 100 to get four:
    // 0.49 becomes 0, 0.5 becomes 1 and -1.5 becomes -2. The last value has one decimal, so it is
    // scaled up instead: 125 times 1000 is 125000.
    TQuery q(tr, u"SELECT CAST('0.000049' AS NUMERIC(18,6)), CAST('0.00005' AS NUMERIC(18,6)), "
                 u"CAST('-0.00015' AS NUMERIC(18,6)), CAST('12.5' AS NUMERIC(9,1)) FROM RDB$DATABASE"_s);
    ASSERT_TRUE(q.OpenFirst());
    EXPECT_EQ(q.Field(0).AsCurrency(), Currency::FromScaled(0));
    EXPECT_EQ(q.Field(1).AsCurrency(), Currency::FromScaled(1));
    EXPECT_EQ(q.Field(2).AsCurrency(), Currency::FromScaled(-2));
    EXPECT_EQ(q.Field(3).AsCurrency(), Currency::FromScaled(125000));
    // Reading a fraction as an integer rounds half away from zero as well: 12.5 gives 13, not a
    // truncated 12.
    EXPECT_EQ(q.Field(3).AsInteger(), 13);
}

TEST_F(TypedValues, ValuesConvertToTheColumnType)
{
    // A text into a number column and a number into a text column: Firebird converts, and a
    // value that does not fit raises its own error instead of being cut.
    TTransaction tr(Temp->Db());
    TQuery insert(tr, uR"(INSERT INTO "Typed" ("Id", "Int", "Code", "Day") VALUES (:Id, :Int, :Code, :Day))"_s);
    insert.Param(u"Id"_s).SetString(u"7"_s);
    insert.Param(u"Int"_s).SetDouble(2.5);            // rounds like Firebird: 3
    insert.Param(u"Code"_s).SetInteger(42);
    // The column is a DATE, so the time of day is dropped and 2025-01-02 remains.
    insert.Param(u"Day"_s).SetDateTime(QDateTime(QDate(2025, 1, 2), QTime(10, 0)));
    insert.Execute();
    TQuery select(tr, uR"(SELECT "Id", "Int", "Code", "Day" FROM "Typed")"_s);
    ASSERT_TRUE(select.OpenFirst());
    EXPECT_EQ(select.Field(u"Id"_s).AsInteger(), 7);
    EXPECT_EQ(select.Field(u"Int"_s).AsInteger(), 3);
    EXPECT_EQ(select.Field(u"Code"_s).AsString(), u"42  "_s);
    EXPECT_EQ(select.Field(u"Day"_s).AsDate(), QDate(2025, 1, 2));

    // A new key, so that the failure expected below cannot come from a duplicate of row 7. The
    // other parameters keep their earlier values, which leaves 2^40, far beyond INTEGER, as the
    // value that is refused.
    insert.Param(u"Id"_s).SetInteger(8);
    insert.Param(u"Int"_s).SetInteger(qint64(1) << 40);
    EXPECT_THROW(insert.Execute(), EDatabaseError);
}

// ---------------------------------------------------------------------------------------------
// Parameters, fields and statements

TEST(QueryParams, NamesBecomeMarkersOnlyOutsideLiteralsIdentifiersAndComments)
{
    TTempDatabase temp;
    TTransaction tr(temp.Db());
    // The text hides names in each place where a colon is not a marker: literals, one of them with
    // a doubled quote, a quoted alias, a block comment and a line comment. Taking '' for the end
    // of a literal would put the scanner out of step for the rest of the statement.
    TQuery q(tr, uR"(SELECT ':NotA' || CAST(:First AS VARCHAR(5)) || '''' || ':NotB''' AS "Col:NotC" /* :NotD */
                     -- :NotE
                     , CAST(:second AS INTEGER), CAST(:FIRST AS VARCHAR(5)) FROM RDB$DATABASE)"_s);
    // Names compare without regard to case and keep the spelling and order of their first
    // appearance, so :FIRST adds no third entry and :second answers to "Second" below.
    EXPECT_EQ(q.ParamNames(), (QStringList{u"First"_s, u"second"_s}));
    EXPECT_TRUE(q.HasParam(u"first"_s));
    EXPECT_FALSE(q.HasParam(u"NotA"_s));
    EXPECT_THROW(q.Param(u"NotB"_s), std::invalid_argument);

    q.Param(u"First"_s).SetString(u"x"_s);   // both occurrences share this one value
    q.Param(u"Second"_s).SetInteger(5);
    ASSERT_TRUE(q.OpenFirst());
    // The pieces join as ":NotA", then "x", then the single quote written as '''', then ":NotB'"
    // with its doubled quote reduced to one.
    EXPECT_EQ(q.Field(u"col:notc"_s).AsString(), u":NotAx':NotB'"_s);   // alias, any case
    EXPECT_EQ(q.Field(1).AsInteger(), 5);
    EXPECT_EQ(q.Field(2).AsString(), u"x"_s);
    EXPECT_FALSE(q.HasField(u"Missing"_s));
    EXPECT_THROW(q.Field(u"Missing"_s), std::invalid_argument);
}

TEST(QueryParams, ExecuteOnASelectFetchesItsOneRow)
{
    TTempDatabase temp;
    TTransaction tr(temp.Db());
    TQuery q(tr, u"SELECT 5 AS N FROM RDB$DATABASE WHERE 1 = :One"_s);
    q.Param(u"One"_s).SetInteger(1);
    q.Execute();
    EXPECT_EQ(q.Field(u"N"_s).AsInteger(), 5);
    q.Param(u"One"_s).SetInteger(0);
    // The condition is now 1 = 0, so the run yields no row, and the fields must be cleared and not
    // keep the 5.
    q.Execute();
    EXPECT_TRUE(q.Field(u"N"_s).IsNull());   // no row: not the previous row's value
}

TEST(QueryParams, CursorReopensWithNewValues)
{
    TTempDatabase temp;
    TTransaction tr(temp.Db());
    TQuery q(tr, uR"(SELECT R FROM (SELECT 1 AS R FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE
                     UNION ALL SELECT 3 FROM RDB$DATABASE) WHERE R >= :Low ORDER BY R)"_s);
    // Each round sets a new bound on the same prepared query: 1 gives three rows, 3 gives one and
    // 4 gives none. An empty result must end the loop at the first Next.
    for (int low : {1, 3, 4}) {
        q.Param(u"Low"_s).SetInteger(low);
        q.Open();
        QList<qint64> rows;
        while (q.Next())
            rows << q.Field(0).AsInteger();
        q.Close();
        QList<qint64> expected;
        for (int r = low; r <= 3; ++r)
            expected << r;
        EXPECT_EQ(rows, expected) << "low " << low;
    }
}

class Statements : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Temp = std::make_unique<TTempDatabase>();
        Ddl(Temp->Db(), uR"(CREATE TABLE "Order" ("KeyNo" BIGINT NOT NULL PRIMARY KEY, "Name" VARCHAR(20),
                           "Price" DOUBLE PRECISION))"_s);
        Ddl(Temp->Db(), uR"(CREATE SEQUENCE "OrderSequence")"_s);
        // Supplies the key when an insert leaves it out or gives 0. An explicit key, such as the 5
        // in the duplicate key test, is kept.
        Ddl(Temp->Db(), uR"(CREATE TRIGGER "OrderInsertTrigger" FOR "Order" BEFORE INSERT AS
                           BEGIN
                             IF (NEW."KeyNo" IS NULL OR NEW."KeyNo" = 0) THEN NEW."KeyNo" = NEXT VALUE FOR "OrderSequence";
                           END)"_s);
        // created through TQuery: ":\"Name\"" inside the body is a PSQL variable, not a parameter
        TTransaction tr(Temp->Db());
        TQuery ddl(tr, uR"(RECREATE PROCEDURE "AppendOrder" ("Name" VARCHAR(20), "Price" DOUBLE PRECISION)
                           RETURNS ("NewKeyNo" BIGINT) AS
                           BEGIN
                             INSERT INTO "Order" ("Name", "Price") VALUES (:"Name", :"Price")
                               RETURNING "KeyNo" INTO "NewKeyNo";
                           END)"_s);
        // A name in quotes after the colon must not count as a parameter; otherwise the
        // procedure's body would be rewritten with markers and could not be compiled.
        EXPECT_TRUE(ddl.ParamNames().isEmpty());
        ddl.Execute();
        tr.Commit();
    }
    static void TearDownTestSuite() { Temp.reset(); }
    // Deletes the rows but does not reset the sequence, so generated keys go on rising from test
    // to test. Tests must compare such keys with each other and not expect fixed numbers.
    void SetUp() override { Ddl(Temp->Db(), uR"(DELETE FROM "Order")"_s); }
    static inline std::unique_ptr<TTempDatabase> Temp;
};

TEST_F(Statements, InsertReturningFillsTheFields)
{
    TTransaction tr(Temp->Db());
    TQuery insert(tr, uR"(INSERT INTO "Order" ("Name") VALUES (:Name) RETURNING "KeyNo", "Name")"_s);
    insert.Param(u"Name"_s).SetString(u"ビール"_s);
    insert.Execute();
    const qint64 first = insert.Field(u"KeyNo"_s).AsInteger();
    EXPECT_GT(first, 0);
    EXPECT_EQ(insert.Field(u"Name"_s).AsString(), u"ビール"_s);
    insert.Param(u"Name"_s).SetString(u"水割り"_s);
    insert.Execute();
    EXPECT_EQ(insert.Field(u"KeyNo"_s).AsInteger(), first + 1);   // the trigger's next key, not a stale row
    EXPECT_EQ(insert.Field(u"Name"_s).AsString(), u"水割り"_s);

    TQuery update(tr, uR"(UPDATE "Order" SET "Price" = 1 WHERE "KeyNo" = :Key RETURNING "KeyNo")"_s);
    update.Param(u"Key"_s).SetInteger(first);
    update.Execute();
    EXPECT_EQ(update.Field(0).AsInteger(), first);
    // The sequence gives positive keys, as checked above, so -1 matches no row. RETURNING then has
    // nothing to deliver.
    update.Param(u"Key"_s).SetInteger(-1);
    update.Execute();
    EXPECT_TRUE(update.Field(0).IsNull());   // no row hit: not the previous key
    EXPECT_EQ(update.RowsAffected(), 0);
    tr.Commit();
}

TEST_F(Statements, ProcedureReturnsConsecutiveKeys)
{
    TTransaction tr(Temp->Db());
    const auto first = ExecuteProcedure(tr, u"AppendOrder"_s, {{u"Name"_s, u"焼酎"_s}, {u"Price"_s, 1500.0}});
    // An empty QVariant is passed as NULL. The result of the first call is still read after this
    // one, so a result must not be overwritten by a later call.
    const auto second = ExecuteProcedure(tr, u"AppendOrder"_s, {{u"Name"_s, u"水"_s}, {u"Price"_s, QVariant()}});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Name(), u"NewKeyNo"_s);
    EXPECT_EQ(second[0].AsInteger(), first[0].AsInteger() + 1);
    TQuery check(tr, uR"(SELECT "Name", "Price" FROM "Order" WHERE "KeyNo" = :Key)"_s);
    check.Param(u"Key"_s).SetInteger(first[0].AsInteger());
    ASSERT_TRUE(check.OpenFirst());
    EXPECT_EQ(check.Field(u"Name"_s).AsString(), u"焼酎"_s);
    EXPECT_DOUBLE_EQ(check.Field(u"Price"_s).AsDouble(), 1500.0);
    tr.Commit();
}

TEST_F(Statements, RowsAffectedCountsUpdatedRows)
{
    TTransaction tr(Temp->Db());
    tr.ExecuteImmediate(uR"(INSERT INTO "Order" ("Name", "Price") VALUES ('a', 1))"_s);
    tr.ExecuteImmediate(uR"(INSERT INTO "Order" ("Name", "Price") VALUES ('b', 1))"_s);
    TQuery update(tr, uR"(UPDATE "Order" SET "Price" = "Price" + :Add WHERE "Name" IN (:A, :B))"_s);
    update.Param(u"Add"_s).SetInteger(1);
    update.Param(u"A"_s).SetString(u"a"_s);
    update.Param(u"B"_s).SetString(u"b"_s);
    update.Execute();
    EXPECT_EQ(update.RowsAffected(), 2);
    // No row is named 'none', and comparing with NULL is never true in SQL, so IN matches nothing
    // and the count has to fall from 2 to 0.
    update.Param(u"A"_s).SetString(u"none"_s);
    update.Param(u"B"_s).SetNull();
    update.Execute();
    EXPECT_EQ(update.RowsAffected(), 0);
}

TEST_F(Statements, UnfinishedTransactionRollsBackInItsDestructor)
{
    {
        TTransaction tr(Temp->Db());
        tr.ExecuteImmediate(uR"(INSERT INTO "Order" ("Name") VALUES ('lost'))"_s);
    }
    // SingleString reads in a transaction of its own, so 0 means that the row is gone from the
    // database itself.
    EXPECT_EQ(SingleString(Temp->Db(), uR"(SELECT COUNT(*) FROM "Order")"_s), u"0"_s);

    TTransaction tr(Temp->Db());
    tr.ExecuteImmediate(uR"(INSERT INTO "Order" ("Name") VALUES ('kept'))"_s);
    tr.Commit();
    EXPECT_FALSE(tr.Active());
    // A finished transaction refuses work and does not quietly start again; only an explicit Start
    // reopens it. The delete after that matches no row, so it proves the transaction works without
    // disturbing the count.
    EXPECT_THROW(tr.ExecuteImmediate(uR"(DELETE FROM "Order")"_s), EDatabaseError);
    tr.Start();   // reopens after the end
    tr.ExecuteImmediate(uR"(DELETE FROM "Order" WHERE "Name" = 'nothing')"_s);
    EXPECT_EQ(SingleString(Temp->Db(), uR"(SELECT COUNT(*) FROM "Order")"_s), u"1"_s);
}

TEST_F(Statements, SnapshotKeepsItsViewReadCommittedSeesNewCommits)
{
    // Opened before the writer commits. The snapshot must go on counting 0 afterwards, while the
    // default transaction counts 1 although it was opened before that commit too.
    TTransaction snapshot(Temp->Db(), TTxIsolation::Snapshot, false, true);
    TTransaction readCommitted(Temp->Db());
    auto count = [](TTransaction& tr) {
        TQuery q(tr, uR"(SELECT COUNT(*) FROM "Order")"_s);
        q.Execute();
        return q.Field(0).AsInteger();
    };
    EXPECT_EQ(count(snapshot), 0);
    {
        TTransaction writer(Temp->Db());
        writer.ExecuteImmediate(uR"(INSERT INTO "Order" ("Name") VALUES ('new'))"_s);
        writer.Commit();
    }
    EXPECT_EQ(count(snapshot), 0);
    EXPECT_EQ(count(readCommitted), 1);
    // the read-only flag reaches the engine
    EXPECT_THROW(snapshot.ExecuteImmediate(uR"(INSERT INTO "Order" ("Name") VALUES ('x'))"_s), EDatabaseError);
}

TEST_F(Statements, DuplicateKeyRaisesUniqueViolation)
{
    TTransaction tr(Temp->Db());
    TQuery insert(tr, uR"(INSERT INTO "Order" ("KeyNo") VALUES (:Key))"_s);
    insert.Param(u"Key"_s).SetInteger(5);
    insert.Execute();
    try {
        // Runs again with the value still set: parameters keep their values between executions, so
        // this is a second row with key 5.
        insert.Execute();
        FAIL() << "a second row with key 5 was stored";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), FbCode::UniqueViolation) << e.Message().toStdString();
    }
    EXPECT_TRUE(tr.Active());   // the statement failed, the transaction goes on
}

TEST_F(Statements, SecondWriterFailsAtOnceWithLockConflict)
{
    {
        TTransaction tr(Temp->Db());
        tr.ExecuteImmediate(uR"(INSERT INTO "Order" ("KeyNo", "Name") VALUES (1, 'row'))"_s);
        tr.Commit();
    }
    // A second connection to the same file takes the part of another program. It is declared
    // before the transaction that uses it, so that transaction is destroyed first, while the
    // connection still exists.
    TDatabase other;
    other.Attach(Temp->DatabaseName());
    TTransaction first(Temp->Db());
    TTransaction second(other);
    first.ExecuteImmediate(uR"(UPDATE "Order" SET "Name" = 'first' WHERE "KeyNo" = 1)"_s);
    try {
        // Both writers run on this one thread. If the second waited for the row lock, the first
        // could never finish and the test would hang, so the conflict has to be reported at once.
        second.ExecuteImmediate(uR"(UPDATE "Order" SET "Name" = 'second' WHERE "KeyNo" = 1)"_s);
        FAIL() << "the second writer was not refused";
    } catch (const EDatabaseError& e) {
        // Firebird reports a row conflict as "deadlock", then "update conflicts with concurrent update"
        EXPECT_EQ(e.ErrorCode(), FbCode::Deadlock) << e.Message().toStdString();
        EXPECT_EQ(e.Message(), BusyElsewhereText);
        EXPECT_TRUE(e.EngineText().contains(u"update conflicts with concurrent update"_s));
        EXPECT_TRUE(e.FailureText(u"更新"_s).startsWith(u"更新に失敗しました Code:335544336\r"_s));
    }
}

// ---------------------------------------------------------------------------------------------
// Opening failures

struct TOpenFailure {
    const char* Name;
    // A function and not a ready name, because the temporary folder exists only once the test
    // runs. It also puts whatever should be in the way at that path.
    std::function<QString(const QString& folder)> Prepare;   // returns the database name to open
    int Code;
};

class OpenFailures : public ::testing::TestWithParam<TOpenFailure> {};

TEST_P(OpenFailures, RaiseEDatabaseErrorWithTheFirebirdCode)
{
    QTemporaryDir dir;
    const QString name = GetParam().Prepare(dir.path());
    TDatabase db;
    try {
        db.Attach(name);
        FAIL() << "opened " << name.toStdString();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), GetParam().Code) << e.EngineText().toStdString();
        EXPECT_FALSE(e.Message().isEmpty());
        // what() carries the same text in UTF-8, so code that catches only std::exception still
        // shows the right message.
        EXPECT_EQ(QString::fromStdString(e.what()), e.Message());
        // What a screen shows of it names no file: the path stays in the engine's text, for the log.
        EXPECT_FALSE(dir.path().isEmpty() || e.Message().contains(dir.path())) << e.Message().toStdString();
    }
    // A failed Attach must leave the object unconnected, not half open.
    EXPECT_FALSE(db.Connected());
}

namespace {

// Returns the path it was given, so a case can write the file and name it in one expression. The
// local QFile closes, and so flushes, on return, before the database is opened.
QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes in every run, so the error code expected for this content
    // cannot vary by chance.
    QRandomGenerator generator(4711);
    for (char& b : bytes)
        b = char(generator.generate());
    return bytes;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Db, OpenFailures,
    ::testing::Values(
        // the code the start-up branches on to offer creating the database
        TOpenFailure{"MissingFile", [](const QString& d) { return d + u"/missing.fdb"_s; }, FbCode::IoError},
        TOpenFailure{"MissingFolder", [](const QString& d) { return d + u"/no/such/folder/x.fdb"_s; }, FbCode::IoError},
        // a folder where the file should be: unreadable as a file even for root
        TOpenFailure{"FolderInPlace",
                     [](const QString& d) {
                         QDir(d).mkdir(u"x.fdb"_s);
                         return d + u"/x.fdb"_s;
                     },
                     FbCode::IoError},
        // shorter than one page: an I/O error ("file size is less than expected")
        TOpenFailure{"TextFile", [](const QString& d) { return WriteFile(d + u"/x.fdb"_s, "not a database\n"); }, FbCode::IoError},
        // 335544323: file is not a valid database
        TOpenFailure{"RandomBytes", [](const QString& d) { return WriteFile(d + u"/x.fdb"_s, RandomBytes(16384)); }, 335544323},
        TOpenFailure{"EmptyName", [](const QString&) { return QString(); }, FbCode::IoError}),
    [](const auto& info) { return std::string(info.param.Name); });

// Create must refuse an existing file and not overwrite it, and the object that failed stays
// unconnected.
TEST(OpenFailures, CreateOverAnExistingFileFails)
{
    TTempDatabase temp;
    TDatabase db;
    EXPECT_THROW(db.Create(temp.DatabaseName()), EDatabaseError);
    EXPECT_FALSE(db.Connected());
}

// Builds the error by hand, so no database is needed. The text is the action's name, the fixed
// words for "failed", the first code, a carriage return and the message; the second number, -902,
// does not appear in it.
TEST(DatabaseError, FailureTextIsTheSystemsMessage)
{
    const EDatabaseError e(335544344, -902, u"I/O error"_s);
    EXPECT_EQ(e.FailureText(u"データベースの接続"_s), u"データベースの接続に失敗しました Code:335544344\rI/O error"_s);
}
