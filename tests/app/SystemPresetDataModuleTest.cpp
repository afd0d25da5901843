// The settings store against a real database: the read rule of the shared settings table,
// the text forms of every type, the settings records with the local settings file, the
// result levels and the client number.
#include "app/SystemPresetDataModule.h"

#include "support/ModalDriver.h"
#include "platform/db/Database.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <set>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a database and empty settings records. The records are globals that the module's
// constructor fills and its load and save work on, so a test that wants its own values in them
// sets them after the module is made.
class SystemPresetTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        // The globals outlive a test, so without this reset the values of one test would reach the
        // next.
        SystemPreset = {};
        LocalPreset = {};
        MailPreset = {};
        ResultLevels = {};
    }

    QString IniPath() const { return TempFolder() + u"/Orvan4Local.ini"_s; }

    void StoreRow(int dataId, const QString& dataName, const QString& text)
    {
        // Writes past the module, so a test can store names and texts the module would not write
        // itself. Matching on DataID alone keeps one row per key and replaces a wrong name along
        // with the text.
        Exec(u"UPDATE OR INSERT INTO \"SharePresetData\" (\"DataID\", \"DataName\", \"StringData\") "
             "VALUES (:ID, :Name, :Text) MATCHING (\"DataID\")"_s,
             {{u"ID"_s, dataId}, {u"Name"_s, dataName}, {u"Text"_s, text}});
    }
    void StoreText(TSharePreset key, const QString& text) { StoreRow(key, SharePresetName(key), text); }

    // DataName and StringData of a key's row; empty texts when there is none.
    std::pair<QString, QString> RawRow(TSharePreset key)
    {
        // A transaction of its own shows what is committed in the table, not what the module may
        // still hold in memory.
        TTransaction tr(Db());
        TQuery query(tr, u"SELECT \"DataName\", \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = :ID"_s);
        query.Param(u"ID"_s).SetInteger(key);
        std::pair<QString, QString> row;
        // If no row is found the pair stays empty, which looks the same as a row with two empty
        // texts.
        if (query.OpenFirst())
            row = {query.Field(u"DataName"_s).AsString(), query.Field(u"StringData"_s).AsString()};
        query.Close();
        tr.Commit();
        return row;
    }
};

// --- Defaults ------------------------------------------------------------------------------

TEST_F(SystemPresetTest, EveryKeyWithoutRowReadsItsDefaultText)
{
    TSystemPresetDataModule module(Db(), IniPath());
    Exec(u"DELETE FROM \"SharePresetData\""_s);
    // A database of an older version lacks the rows of newer keys: each reads its default.
    for (int k = 0; k < SharePresetCount; ++k) {
        const auto key = TSharePreset(k);
        // The fallback has two stages: a missing row gives the key's default text, and only when
        // that is empty too does the caller's default count.
        const QString expected = SharePresetDefault(key).isEmpty() ? u"caller"_s : SharePresetDefault(key);
        EXPECT_EQ(module.GetSharePreset(key, u"caller"_s), expected) << SharePresetName(key).toStdString();
    }
}

TEST_F(SystemPresetTest, EmptyTableLoadsTheSameSettingsAsANewDatabase)
{
    TSystemPresetDataModule module(Db(), IniPath());
    // The constructor has already loaded the rows of the new database, so this copy is what the
    // stored defaults give.
    const TSystemPreset fresh = SystemPreset;
    const TMailPreset freshMail = MailPreset;

    Exec(u"DELETE FROM \"SharePresetData\""_s);
    // Cleared so that the values compared below can only come from the load, not from what the
    // constructor left behind.
    SystemPreset = {};
    MailPreset = {};
    module.LoadPreset(false);

    EXPECT_EQ(SystemPreset, fresh);
    EXPECT_EQ(MailPreset, freshMail);
    // The documented defaults, without a single row.
    EXPECT_EQ(SystemPreset.UpdateTime, QTime(6, 0));
    EXPECT_EQ(SystemPreset.DefaultStayTime, 60);
    EXPECT_EQ(SystemPreset.CommonPassword, u"6137"_s);
    EXPECT_EQ(SystemPreset.StartTimeCast, QTime(16, 0));
    EXPECT_EQ(SystemPreset.EndTimeStaff, QTime(8, 0));
    EXPECT_EQ(SystemPreset.PaymentBaseTimeStaff, 30);
    EXPECT_EQ(SystemPreset.AlertTime[1], 45);
    EXPECT_EQ(SystemPreset.AlertTime[3], 15);
    EXPECT_EQ(SystemPreset.AlertColor[0], QColor(Qt::white));
    EXPECT_EQ(SystemPreset.AlertColor[1], QColor(0xA6, 0xCA, 0xF0));   // 15780518 = 0xF0CAA6: red in the low byte
    EXPECT_EQ(SystemPreset.AlertColor[3], QColor(Qt::yellow));         // 65535
    EXPECT_EQ(SystemPreset.ReceiptJournalLimit, 60);
    EXPECT_TRUE(MailPreset.ReportWithDeduction);
    // Not sent yet is the zero date at midnight, the same value that a null date-time is written
    // as.
    EXPECT_EQ(MailPreset.LastSendTime, QDateTime(ZeroDate(), QTime(0, 0)));
    // A report time that is not set is an empty optional, so midnight stays usable as a real time.
    // The server times below are plain QTime values, where 0:00 simply means midnight.
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(MailPreset.ReportSendTime[i].has_value()) << i;
    EXPECT_EQ(MailPreset.ServerSendTime[1], QTime(21, 0));
    EXPECT_EQ(MailPreset.ServerSendTime[4], QTime(0, 0));
    EXPECT_EQ(MailPreset.ServerSendTime[5], QTime(1, 0));
}

// --- The table of keys -----------------------------------------------------------------------

// Rows are found by their ordinal and must carry the enumerator's name: a table out of step
// with the stored rows reads every key as missing.
TEST_F(SystemPresetTest, FreshDatabaseHoldsEveryKeyOfTheTableUnderItsOrdinalAndName)
{
    TTransaction tr(Db());
    TQuery query(tr, u"SELECT \"DataID\", \"DataName\", \"StringData\" FROM \"SharePresetData\" ORDER BY \"DataID\""_s);
    query.Open();
    // Keys and rows advance in step, which works because the query sorts by DataID and the key
    // table is in ordinal order. One missing row shifts every later pair, so the first mismatch
    // reported is the one to look at.
    for (const TSharePresetKey& key : SharePresetKeys()) {
        // An assert, since the fields below can only be read while there is a current row.
        ASSERT_TRUE(query.Next()) << key.Name;
        EXPECT_EQ(query.Field(0).AsInteger(), key.Key) << key.Name;
        EXPECT_EQ(query.Field(1).AsString(), QString::fromLatin1(key.Name));
        if (key.Key != spSystemVersion) {   // the data version is the program's own
            EXPECT_EQ(query.Field(2).AsString(), QString::fromUtf16(key.Default)) << key.Name;
        }
    }
    EXPECT_FALSE(query.Next()) << "a row without a key";
}

// Every key keeps a value of its type away from its default, through the typed read and write.
TEST_F(SystemPresetTest, EveryKeyOfTheTableReadsBackWhatItsTypeWrote)
{
    // Collects the prompts shown from here on; the check at the end shows that no read or write
    // reported a failure along the way.
    TPromptsInstalled prompts;
    TSystemPresetDataModule module(Db(), IniPath());
    for (const TSharePresetKey& k : SharePresetKeys()) {
        const TSharePreset key = k.Key;
        // The ordinal goes into most of the values, so a read that landed on the row of another
        // key would not match.
        const int n = key;   // a value of its own for each key
        SCOPED_TRACE(k.Name);
        switch (k.Type) {
        case ptString: {
            const QString value = u"値%1"_s.arg(n);
            module.SetSharePreset(key, value);
            EXPECT_EQ(module.GetSharePreset(key), value);
            break;
        }
        case ptBoolean: {
            // The opposite of the default: a key with default "0" gets true, any other gets false.
            const bool value = SharePresetDefault(key) == u"0"_s;
            module.SetSharePreset(key, value);
            // The caller's default is the wrong answer on purpose, so falling back to it would
            // fail the check.
            EXPECT_EQ(module.GetSharePresetBoolean(key, !value), value);
            break;
        }
        case ptInteger:
            // Negative and far from usual settings: key 5 gets -1005. The sign has to survive the
            // text form as well.
            module.SetSharePreset(key, -1000 - n);
            EXPECT_EQ(module.GetSharePresetInt(key, 0), -1000 - n);
            break;
        case ptInt64:
            // Above 2147483647, so a step that narrows the value to 32 bits would show.
            module.SetSharePreset(key, qint64(5000000000LL + n));
            EXPECT_EQ(module.GetSharePresetInt64(key, 0), 5000000000LL + n);
            break;
        case ptTime:
            // The remainders keep hour and minute in range for any ordinal: key 30 gives 6:30:07.
            module.SetSharePreset(key, QTime(n % 24, n % 60, 7));
            EXPECT_EQ(module.GetSharePresetTime(key, {}), QTime(n % 24, n % 60, 7));
            break;
        case ptDateTime: {
            // A real date makes the store use its full form with date and time instead of the time
            // alone.
            const QDateTime value(QDate(2026, 8, 5).addDays(n), QTime(n % 24, 30, 1));
            module.SetSharePreset(key, value);
            EXPECT_EQ(module.GetSharePresetDateTime(key, {}), value);
            break;
        }
        case ptMemo: {
            // A memo has two parts, the bytes and a short text beside them. They are given
            // different contents here, so each read must come from its own part.
            const QByteArray memo = u"メモ%1\r\n"_s.arg(n).toUtf8();
            module.SetSharePreset(key, memo, u"要約"_s);
            QByteArray read;
            EXPECT_TRUE(module.GetSharePresetStream(key, read));
            EXPECT_EQ(read, memo);
            EXPECT_EQ(module.GetSharePreset(key), u"要約"_s);
            break;
        }
        }
        // The name has to be right as well as the value, because a row under another name is read
        // as missing.
        EXPECT_EQ(RawRow(key).first, QString::fromLatin1(k.Name));
    }
    EXPECT_TRUE(prompts->Prompts.empty());
}

// The type of a key as the table declares it, for the field a record keeps it in.
struct TFieldType {
    TSharePresetType operator()(const bool*) const { return ptBoolean; }
    TSharePresetType operator()(const qint64*) const { return ptInt64; }
    TSharePresetType operator()(const QString*) const { return ptString; }
    TSharePresetType operator()(const QTime*) const { return ptTime; }
    TSharePresetType operator()(const QDateTime*) const { return ptDateTime; }
    TSharePresetType operator()(const std::optional<QTime>*) const { return ptDateTime; }
    TSharePresetType operator()(const auto*) const { return ptInteger; }   // numbers, enumerations, colours
};

// Moves a field away from the value it has (the loaded default); n keeps fields apart.
struct TChangeField {
    int n;
    void operator()(bool* f) const { *f = !*f; }
    // Adds at least 8 for n from 1 up, so the field cannot keep its value, and neighbours with
    // equal defaults end up different.
    void operator()(int* f) const { *f += 7 + n; }
    // The sum passes the 32-bit range, so a field saved or loaded as int would not come back.
    void operator()(qint64* f) const { *f += 5000000000LL + n; }
    void operator()(QString* f) const { *f += u"値%1"_s.arg(n); }
    // Moves by whole minutes and wraps at midnight: with n = 1, 6:00 becomes 6:02 and 23:59
    // becomes 0:01.
    void operator()(QTime* f) const { *f = f->addSecs(60 * (n + 1)); }
    void operator()(QDateTime* f) const { *f = QDateTime(QDate(2026, 8, 5).addDays(n), QTime(n % 24, 15)); }
    void operator()(std::optional<QTime>* f) const { *f = QTime(n % 24, 45); }
    // Needs n from 0 to 255 to be a valid colour. Red and green differ from the fixed blue for
    // most n, so swapped channels show.
    void operator()(QColor* f) const { *f = QColor(n, 255 - n, 9); }
    // Uses only the values 0 and 1, which every enumeration bound here must therefore accept: 1
    // becomes 0 and anything else becomes 1.
    template <typename Enum>
    void operator()(Enum* f) const { *f = Enum(int(*f) == 1 ? 0 : 1); }
};

// Load and save go through one table: each field comes back from the key it went to, each
// key once, under its own name and of the type the key table gives it.
TEST_F(SystemPresetTest, EveryFieldOfTheTablesLoadsWhatWasSaved)
{
    TPromptsInstalled prompts;
    // Made before the fields are changed, because its constructor loads the records and would
    // overwrite the changes.
    TSystemPresetDataModule module(Db(), IniPath());
    std::set<int> keys;
    for (const TSharedPresetField& f : SharedPresetFields()) {
        // insert reports false for a key that is already in the set, that is, for two fields
        // sharing one row, where the later save would overwrite the earlier.
        EXPECT_TRUE(keys.insert(f.Key).second) << SharePresetName(f.Key).toStdString() << " is bound twice";
        // Indexes the key table by ordinal, so this relies on that table being in the order of the
        // enumeration.
        EXPECT_EQ(std::visit(TFieldType{}, f.Field), SharePresetKeys()[f.Key].Type) << SharePresetName(f.Key).toStdString();
        // The set has just grown by this key, so its size numbers the fields 1, 2, 3 and so on.
        std::visit(TChangeField{int(keys.size())}, f.Field);
    }
    // The local fields are known by name instead of by key, and their numbering starts again at 1.
    std::set<QString> names;
    for (const TLocalPresetField& f : LocalPresetFields()) {
        EXPECT_TRUE(names.insert(f.Name).second) << f.Name.toStdString() << " is bound twice";
        std::visit(TChangeField{int(names.size())}, f.Field);
    }
    // Taken after the visitors have run and before the save, so these copies hold the changed
    // values.
    const TSystemPreset system = SystemPreset;
    const TMailPreset mail = MailPreset;
    const TLocalPreset local = LocalPreset;
    module.SavePreset();

    for (const TSharedPresetField& f : SharedPresetFields())
        EXPECT_EQ(RawRow(f.Key).first, SharePresetName(f.Key));
    // Opened after the save to look at the file itself. A field whose name was not written would
    // otherwise only show if its default differed.
    QSettings ini(IniPath(), QSettings::IniFormat);
    for (const TLocalPresetField& f : LocalPresetFields())
        EXPECT_TRUE(ini.contains(u"SYSTEM/"_s + f.Name)) << f.Name.toStdString();

    // Without clearing, a load that skipped a field would leave the changed value in place and
    // pass.
    SystemPreset = {};
    MailPreset = {};
    LocalPreset = {};
    module.LoadPreset(false);
    EXPECT_EQ(SystemPreset, system);
    EXPECT_EQ(MailPreset, mail);
    EXPECT_EQ(LocalPreset, local);
    EXPECT_TRUE(prompts->Prompts.empty());
}

// --- Read rule -----------------------------------------------------------------------------

struct TReadCase {
    // One stored row and the read that is tried on it. Check gets the module because each case
    // calls a different typed getter with its own caller's default.
    const char* Name;
    TSharePreset Key;
    const char* StoredName;     // nullptr: the key's own name
    QString Stored;
    std::function<void(TSystemPresetDataModule&)> Check;
};

// Joins the database fixture with the case parameter, so every case runs against its own freshly
// set up fixture.
class SystemPresetReadTest : public SystemPresetTest, public ::testing::WithParamInterface<TReadCase> {};

TEST_P(SystemPresetReadTest, ReadsByTheRule)
{
    TSystemPresetDataModule module(Db(), IniPath());
    const TReadCase& c = GetParam();
    // The row is stored after the module was made, so the check reads it from the table and not
    // from the constructor's load.
    StoreRow(c.Key, c.StoredName ? QString::fromLatin1(c.StoredName) : SharePresetName(c.Key), c.Stored);
    c.Check(module);
}

// The lambda at the end turns Name into the suffix of the test's name. GoogleTest wants these
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SystemPresetReadTest, ::testing::Values(
    // Booleans: any non-empty text but "0" is true.
    TReadCase{"BooleanOne", spGuideEnabled, nullptr, u"1"_s,
              [](auto& m) { EXPECT_TRUE(m.GetSharePresetBoolean(spGuideEnabled, false)); }},
    TReadCase{"BooleanTwo", spGuideEnabled, nullptr, u"2"_s,
              [](auto& m) { EXPECT_TRUE(m.GetSharePresetBoolean(spGuideEnabled, false)); }},
    TReadCase{"BooleanWord", spGuideEnabled, nullptr, u"False"_s,
              [](auto& m) { EXPECT_TRUE(m.GetSharePresetBoolean(spGuideEnabled, false)); }},
    TReadCase{"BooleanZero", spGuideEnabled, nullptr, u"0"_s,
              [](auto& m) { EXPECT_FALSE(m.GetSharePresetBoolean(spGuideEnabled, true)); }},
    // An empty text gives the caller's default, not the key's default text.
    TReadCase{"BooleanEmpty", spGuideEnabled, nullptr, QString(),
              [](auto& m) { EXPECT_TRUE(m.GetSharePresetBoolean(spGuideEnabled, true)); }},
    TReadCase{"EmptyText", spTenpoName, nullptr, QString(),
              [](auto& m) { EXPECT_EQ(m.GetSharePreset(spTenpoName, u"caller"_s), u"caller"_s); }},
    // Integers: a text that is not wholly a number gives the caller's default.
    TReadCase{"IntWithLetter", spAlertTime1, nullptr, u"12a"_s,
              [](auto& m) { EXPECT_EQ(m.GetSharePresetInt(spAlertTime1, 7), 7); }},
    TReadCase{"NegativeInt", spCheckOutCallTime, nullptr, u"-15"_s,
              [](auto& m) { EXPECT_EQ(m.GetSharePresetInt(spCheckOutCallTime, 0), -15); }},
    TReadCase{"IntBeyondRange", spStoreNo, nullptr, u"9000000000"_s,
              [](auto& m) { EXPECT_EQ(m.GetSharePresetInt(spStoreNo, 3), 3); }},
    TReadCase{"Int64", spStoreNo, nullptr, u"9000000000"_s,
              [](auto& m) { EXPECT_EQ(m.GetSharePresetInt64(spStoreNo, 3), 9000000000LL); }},
    // Date-times in the forms the default texts use and the form the store writes.
    TReadCase{"TimeOnly", spUpdateTime, nullptr, u"6:00:00"_s,
              [](auto& m) { EXPECT_EQ(m.GetSharePresetDateTime(spUpdateTime, {}), QDateTime(ZeroDate(), QTime(6, 0))); }},
    TReadCase{"ShortTime", spStartTimeCast, nullptr, u"16:0:0"_s,
              [](auto& m) { EXPECT_EQ(m.GetSharePresetTime(spStartTimeCast, {}), QTime(16, 0)); }},
    TReadCase{"DateOnly", spReportSendTime1, nullptr, u"1899/12/29"_s,
              [](auto& m) {
                  // A date without a time reads as midnight of that day.
                  EXPECT_EQ(m.GetSharePresetDateTime(spReportSendTime1, {}), QDateTime(QDate(1899, 12, 29), QTime(0, 0)));
              }},
    TReadCase{"FullDateTime", spLastSendTime, nullptr, u"2026/12/12 5:03:07"_s,
              [](auto& m) {
                  // The hour may have one digit; minutes and seconds are padded in the stored
                  // form.
                  EXPECT_EQ(m.GetSharePresetDateTime(spLastSendTime, {}), QDateTime(QDate(2026, 12, 12), QTime(5, 3, 7)));
              }},
    TReadCase{"UnparsableDateTime", spLastSendTime, nullptr, u"25:00:00"_s,
              [](auto& m) {
                  // Hour 25 makes the whole text invalid, so the fallback comes back complete,
                  // with its own date as well as its time.
                  const QDateTime fallback(QDate(2000, 1, 1), QTime(1, 2));
                  EXPECT_EQ(m.GetSharePresetDateTime(spLastSendTime, fallback), fallback);
              }},
    // A row under another name counts as absent: the key's default text applies.
    TReadCase{"ForeignName", spAlertTime1, "spSomethingElse", u"99"_s,
              [](auto& m) { EXPECT_EQ(m.GetSharePresetInt(spAlertTime1, 7), 45); }},
    TReadCase{"ForeignNameEmptyDefault", spTenpoName, "spTenpoZip", u"x"_s,
              [](auto& m) { EXPECT_EQ(m.GetSharePreset(spTenpoName, u"caller"_s), u"caller"_s); }},
    TReadCase{"ForeignNameStream", spTenpoMemo, "spTenpoName", u"x"_s,
              [](auto& m) {
                  // A stream has no default to fall back on: the result says that nothing was read
                  // and the caller's buffer keeps its contents.
                  QByteArray data("untouched");
                  EXPECT_FALSE(m.GetSharePresetStream(spTenpoMemo, data));
                  EXPECT_EQ(data, QByteArray("untouched"));
              }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Keys read together give what each gives alone: stored texts, empty ones, rows under another
// name, missing rows, texts that are no number.
TEST_F(SystemPresetTest, KeysReadTogetherReadAsAlone)
{
    // The rows below cover one kind of read each: a normal text, an empty one, rows under another
    // name, a negative number, a text that is no number and a false Boolean.
    TSystemPresetDataModule module(Db(), IniPath());
    StoreText(spTenpoName, u"クラブ～月"_s);
    StoreText(spTenpoAddr1, QString());
    StoreRow(spAlertTime1, u"spSomethingElse"_s, u"99"_s);
    StoreRow(spTenpoAddr2, u"spTenpoZip"_s, u"x"_s);
    StoreText(spCheckOutCallTime, u"-15"_s);
    StoreText(spAlertTime2, u"12a"_s);
    StoreText(spGuideEnabled, u"0"_s);
    // Takes two rows away, so that missing rows are covered next to foreign ones.
    Exec(u"DELETE FROM \"SharePresetData\" WHERE \"DataID\" IN (:A, :B)"_s,
         {{u"A"_s, int(spTax1Rate)}, {u"B"_s, int(spTenpoTel1)}});
    // spStoreNo closes the list with the row the database came with.
    const std::vector<TSharePreset> keys{spTenpoName, spTenpoAddr1, spAlertTime1, spTenpoAddr2, spCheckOutCallTime,
                                         spAlertTime2, spGuideEnabled, spTax1Rate, spTenpoTel1, spStoreNo};
    const TSharePresetValues together = module.GetSharePresets(keys);
    for (const TSharePreset key : keys) {
        SCOPED_TRACE(SharePresetName(key).toStdString());
        // Both sides get the same caller's default, so they agree only if they also fall back in
        // the same cases.
        EXPECT_EQ(together.Get(key, u"caller"_s), module.GetSharePreset(key, u"caller"_s));
        EXPECT_EQ(together.GetInt(key, 7), module.GetSharePresetInt(key, 7));
        // Asked with both defaults: a stored "0" gives false twice, while an empty text follows
        // the default and gives true, then false.
        EXPECT_EQ(together.GetBoolean(key, true), module.GetSharePresetBoolean(key, true));
        EXPECT_EQ(together.GetBoolean(key, false), module.GetSharePresetBoolean(key, false));
    }
    EXPECT_EQ(together.Get(spTenpoName), u"クラブ～月"_s);
    EXPECT_EQ(together.GetInt(spAlertTime1, 7), 45);   // the key's default text, not the foreign row
    EXPECT_EQ(together.Get(spLoungeName, u"caller"_s), u"caller"_s);   // not asked for
    // Asking for no keys gives a set in which each lookup ends at the caller's default, without an
    // error.
    EXPECT_EQ(module.GetSharePresets({}).Get(spTenpoName, u"caller"_s), u"caller"_s);

    // A failed read is told once and reads as a failed read alone.
    Db().Detach();
    TSharePresetValues failed;
    // Ten keys but one box, because the keys are fetched as one read.
    const QStringList boxes = CatchMessageBoxes([&] { failed = module.GetSharePresets(keys); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"システム共通データの取得に失敗\n"_s)) << boxes[0].toStdString();
    // After a failed read the text is empty even though a caller's default was given, unlike an
    // empty row, which yields that default. Numbers still give the caller's default, as an empty
    // text is no number.
    EXPECT_EQ(failed.Get(spTenpoName, u"caller"_s), QString());
    EXPECT_EQ(failed.GetInt(spCheckOutCallTime, 7), 7);
}

// The modules made at start-up take their keys from the load of every key: they read there as
// they read by themselves; once a load failed, they are read anew.
TEST_F(SystemPresetTest, KeysOfTheLastLoadReadAsTheirOwnRead)
{
    TSystemPresetDataModule module(Db(), IniPath());
    StoreText(spTenpoName, u"クラブ～月"_s);
    StoreText(spTenpoAddr1, QString());
    StoreRow(spAlertTime1, u"spSomethingElse"_s, u"99"_s);
    StoreText(spAlertTime2, u"12a"_s);
    Exec(u"DELETE FROM \"SharePresetData\" WHERE \"DataID\" = :A"_s, {{u"A"_s, int(spTax1Rate)}});
    const std::vector<TSharePreset> keys{spTenpoName, spTenpoAddr1, spAlertTime1, spAlertTime2, spTax1Rate, spStoreNo};
    module.LoadPreset(false);
    // Taken directly after the load, with no event handling in between, since the values of a load
    // are only kept for that long.
    const TSharePresetValues loaded = module.LoadedSharePresets(keys);
    // The same keys read from the table, as the measure for the loaded ones.
    const TSharePresetValues read = module.GetSharePresets(keys);
    for (const TSharePreset key : keys) {
        SCOPED_TRACE(SharePresetName(key).toStdString());
        EXPECT_EQ(loaded.Get(key, u"caller"_s), read.Get(key, u"caller"_s));
        EXPECT_EQ(loaded.GetInt(key, 7), read.GetInt(key, 7));
    }
    EXPECT_EQ(loaded.Get(spTenpoName), u"クラブ～月"_s);
    EXPECT_EQ(loaded.Get(spLoungeName, u"caller"_s), u"caller"_s);   // not asked for

    // They serve no later than the turn of the event loop of their load (another terminal may
    // write a key since), nor after a key was written here.
    StoreText(spTenpoName, u"別の店"_s);
    // The new text was written by plain SQL, which the module cannot notice, so only the passing
    // turn of the event loop can make it drop the loaded values. Without this call the old text
    // could still be served.
    QCoreApplication::processEvents();
    EXPECT_EQ(module.LoadedSharePresets({spTenpoName}).Get(spTenpoName), u"別の店"_s);
    // Loads again and handles no events, so this time the write through the module is the only
    // reason for the loaded value to be dropped.
    module.LoadPreset(false);
    module.SetSharePreset(spTenpoName, u"三軒目"_s);
    EXPECT_EQ(module.LoadedSharePresets({spTenpoName}).Get(spTenpoName), u"三軒目"_s);

    // A load that failed leaves nothing to take: the keys are read, and that read fails too.
    Db().Detach();
    TSharePresetValues failed;
    // Two boxes are expected: the first from the load, the second from the read that takes its
    // place. The check on boxes[1] is therefore about the read.
    const QStringList boxes = CatchMessageBoxes([&] {
        module.LoadPreset(false);
        failed = module.LoadedSharePresets(keys);
    });
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].startsWith(u"システム共通データの取得に失敗\n"_s)) << boxes[1].toStdString();
    EXPECT_EQ(failed.Get(spTenpoName, u"caller"_s), QString());
}

// --- Write forms ---------------------------------------------------------------------------

TEST_F(SystemPresetTest, EveryTypeIsStoredInItsTextFormAndReadBack)
{
    TSystemPresetDataModule module(Db(), IniPath());

    module.SetSharePreset(spTenpoName, u"クラブ　月の雫"_s);
    EXPECT_EQ(RawRow(spTenpoName).second, u"クラブ　月の雫"_s);
    EXPECT_EQ(module.GetSharePreset(spTenpoName), u"クラブ　月の雫"_s);

    // A zero date part is written as the time only.
    module.SetSharePreset(spUpdateTime, QDateTime(ZeroDate(), QTime(6, 0)));
    // The hour is written without a leading zero, minutes and seconds with two digits.
    EXPECT_EQ(RawRow(spUpdateTime).second, u"6:00:00"_s);
    EXPECT_EQ(module.GetSharePresetTime(spUpdateTime, {}), QTime(6, 0));

    module.SetSharePreset(spServerSendTime1, QTime(21, 30, 5));
    EXPECT_EQ(RawRow(spServerSendTime1).second, u"21:30:05"_s);
    EXPECT_EQ(module.GetSharePresetTime(spServerSendTime1, {}), QTime(21, 30, 5));

    // Single-digit parts throughout the time, to pin the padding: 5:03:07, not 05:03:07 or 5:3:7.
    const QDateTime sent(QDate(2026, 12, 12), QTime(5, 3, 7));
    module.SetSharePreset(spLastSendTime, sent);
    EXPECT_EQ(RawRow(spLastSendTime).second, u"2026/12/12 5:03:07"_s);
    EXPECT_EQ(module.GetSharePresetDateTime(spLastSendTime, {}), sent);
    // A null date-time is the zero date-time: time only.
    module.SetSharePreset(spLastSendTime, QDateTime());
    EXPECT_EQ(RawRow(spLastSendTime).second, u"0:00:00"_s);

    module.SetSharePreset(spCheckOutCallTime, -3);
    EXPECT_EQ(RawRow(spCheckOutCallTime).second, u"-3"_s);
    EXPECT_EQ(module.GetSharePresetInt(spCheckOutCallTime, 0), -3);

    // Nine thousand million needs more than 32 bits, both in the text and on the way back.
    module.SetSharePreset(spMonthlyCost, qint64(9000000000LL));
    EXPECT_EQ(RawRow(spMonthlyCost).second, u"9000000000"_s);
    EXPECT_EQ(module.GetSharePresetInt64(spMonthlyCost, 0), 9000000000LL);

    module.SetSharePreset(spGuideEnabled, true);
    EXPECT_EQ(RawRow(spGuideEnabled).second, u"1"_s);
    module.SetSharePreset(spGuideEnabled, false);
    EXPECT_EQ(RawRow(spGuideEnabled).second, u"0"_s);
    // The default given is true, so false can only come from the stored "0".
    EXPECT_FALSE(module.GetSharePresetBoolean(spGuideEnabled, true));

    const QByteArray memo = u"一行目\r\n二行目\r\n"_s.toUtf8();
    // The bytes and the text are checked apart: the stream must return the memo unchanged, line
    // ends included, while StringData holds only the short text.
    module.SetSharePreset(spTenpoMemo, memo, u"text"_s);
    QByteArray read;
    EXPECT_TRUE(module.GetSharePresetStream(spTenpoMemo, read));
    EXPECT_EQ(read, memo);
    EXPECT_EQ(RawRow(spTenpoMemo).second, u"text"_s);
}

TEST_F(SystemPresetTest, WriteRepairsARowStoredUnderAnotherName)
{
    TSystemPresetDataModule module(Db(), IniPath());
    StoreRow(spAlertTime2, u"spWrong"_s, u"99"_s);
    // The write has to replace the name too. With the new number under the old name, the next read
    // would take the row as missing and give the key's default.
    module.SetSharePreset(spAlertTime2, 20);
    EXPECT_EQ(RawRow(spAlertTime2), std::make_pair(u"spAlertTime2"_s, u"20"_s));
    EXPECT_EQ(module.GetSharePresetInt(spAlertTime2, 0), 20);
}

TEST_F(SystemPresetTest, DatabaseErrorsAreShownAndNotPassedOn)
{
    // Made while the database is still attached, because the constructor reads from it and would
    // add a message of its own.
    TSystemPresetDataModule module(Db(), IniPath());
    Db().Detach();
    int value = 0;
    // The getter returns normally after its message, so callers need no exception handling around
    // a read.
    QStringList boxes = CatchMessageBoxes([&] { value = module.GetSharePresetInt(spAlertTime1, 7); });
    EXPECT_EQ(value, 7);   // a failed read gives an empty text, so the caller's default
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"システム共通データの取得に失敗\n"_s)) << boxes[0].toStdString();

    // A failed write has no result to return: the message is the only sign of it the caller gets
    // here.
    boxes = CatchMessageBoxes([&] { module.SetSharePreset(spAlertTime1, 10); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"システム共通データの登録に失敗\n"_s)) << boxes[0].toStdString();
}

// --- Settings records ----------------------------------------------------------------------

// Every field away from its default, so that a field that is not saved or loaded shows.
void FillEveryField()
{
    // Works on the global records, so a module has to exist before the call, or its constructor
    // would load over these values. A new field has to be added here by hand: left at its default,
    // it would compare equal after the reload even if it was not saved.
    TSystemPreset& p = SystemPreset;
    // Needs 64 bits, so a store number cut to int would show.
    p.StoreNo = 5000000001LL;
    p.UpdateDate = 25;
    p.UpdateTime = QTime(5, 30);
    p.CheckOutCallTime = 10;
    p.DefaultStayTime = 90;
    p.DefaultRemainTime = 15;
    // Each index gets a value of its own, such as rates 11 to 15, so two entries saved under each
    // other's key are noticed. The print flags are set for 1, 3 and 5.
    for (int i = 1; i <= 5; ++i) {
        p.KitchenPrintStyle[i] = i % 2 == 1;
        p.ServiceChargeRate[i] = 10 + i;
        p.CashDiscountRate[i] = i;
    }
    // Sets flags 0, 3, 6, 9, 12 and 15. The uneven pattern shows a shift by one place.
    for (int i = 0; i < 16; ++i)
        p.OptionFlag[i] = i % 3 == 0;
    p.ServiceChargeFractionUnit = 1;
    p.ServiceChargeFractionOmit = 2;
    p.CardFeeRate = 5;
    p.CardFeeFractionUnit = 2;
    p.CardFeeFractionOmit = 1;
    p.FillRateBase = 4;
    p.AuthenticationType = atFingerPrint;
    p.StaffAuthenticationType = atCommonPassword;
    p.CommonPassword = u"0000"_s;
    p.StartTimeCast = QTime(18, 0);
    p.EndTimeCast = QTime(2, 0);
    p.PaymentBaseTimeCast = 15;
    p.StartTimeStaff = QTime(17, 0);
    p.EndTimeStaff = QTime(3, 0);
    p.PaymentBaseTimeStaff = 10;
    p.WarningChangePerson = true;
    p.GuideEnabled = true;
    p.SendCompanionMail = true;
    p.SendCompanionSales = true;
    p.CompanionMailUpdateDate = 20;
    p.AlertTime[1] = 40;
    p.AlertTime[2] = 20;
    p.AlertTime[3] = 5;
    // The first colour has three different small channels, which would reveal red and blue being
    // exchanged.
    p.AlertColor = {QColor(1, 2, 3), QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    p.ReceiptJournalLimit = 24;
    p.CompanionSortOrder = csoName;
    p.IsTargetTatekaeService = true;
    p.IsTargetTatekaeCardFee = true;
    p.DivideOrderBackBNominate = true;
    p.MonthlyCost = 1234567;
    p.BranchWithoutBNominate = true;
    p.DisableAutoCalcCharge = true;
    p.OrderBackIgnoreSet = true;
    p.UnPrintCardFee = true;

    TMailPreset& m = MailPreset;
    m.SMTPServer = u"smtp.example.jp"_s;
    m.POP3Server = u"pop.example.jp"_s;
    m.SMTPUserID = u"user"_s;
    m.POP3UserID = u"user2"_s;
    m.SMTPPassword = u"secret"_s;
    m.POP3Password = u"secret2"_s;
    m.MailAddress = u"club@example.jp"_s;
    m.WebServerURL = u"https://example.jp/report"_s;
    m.ServerApiUrl = u"https://example.jp/api"_s;
    m.SMTPAuthentication = 2;
    m.UseSubmissionPort = true;
    m.SendReportWhenTerminate = true;
    // The default is true, so false is the value that tells.
    m.ReportWithDeduction = false;
    m.LastSendTime = QDateTime(QDate(2026, 12, 1), QTime(4, 0));
    for (int i = 1; i <= 3; ++i)
        m.SendToAddress[i] = u"to%1@example.jp"_s.arg(i);
    for (int i = 1; i <= 6; ++i) {
        m.ReportRecipientAddress[i] = u"boss%1@example.jp"_s.arg(i);
        m.ReportRecipientUTF8Flag[i] = i % 2 == 0;
    }
    // Times 2, 4 and 5 stay unset, so the save has to keep set and unset entries apart.
    m.ReportSendTime[1] = QTime(23, 30);
    m.ReportSendTime[3] = QTime(0, 0);   // midnight is a send time, not "not set"
    for (int i = 1; i <= 5; ++i)
        m.ServerSendTime[i] = QTime(i, 15);

    TLocalPreset& l = LocalPreset;
    l.DIO_Version = dvKV10;
    l.DIO_PortNo = 3;
    l.CustomerDisplayType = cdEpson;
    l.RoomLayout = 2;
    l.SystemType = stServer;
    l.ServerAddress = u"10.0.0.5"_s;
    // Only two of the printers are enabled, leaving the others to show that false is kept as well.
    l.KitchenPrinterEnable[2] = true;
    l.KitchenPrinterEnable[5] = true;
    l.OptionFlag[loNoDrawer] = true;
    l.OptionFlag[loAlwaysShowTaskbar] = true;
    l.OptionFlag[loFlag16] = true;
    l.QRCodePortNo = 7;
    l.AuthenticationType = atVeinPattern;
    l.StaffAuthenticationType = atPassword;
    l.CastNameFontSize = 24;
}

TEST_F(SystemPresetTest, SaveAndLoadKeepEveryField)
{
    // Comes before the filling, since the constructor loads the records.
    TSystemPresetDataModule module(Db(), IniPath());
    FillEveryField();
    const TSystemPreset system = SystemPreset;
    const TMailPreset mail = MailPreset;
    const TLocalPreset local = LocalPreset;
    module.SavePreset();

    SystemPreset = {};
    MailPreset = {};
    LocalPreset = {};
    // A second module loads through its constructor, as at a new start, so nothing the first one
    // holds can help.
    TSystemPresetDataModule reloaded(Db(), IniPath());
    EXPECT_EQ(SystemPreset, system);
    EXPECT_EQ(MailPreset, mail);
    EXPECT_EQ(LocalPreset, local);

    // The advances' flags keep the stored Boolean without inversion.
    EXPECT_EQ(RawRow(spWithoutTatekaeService).second, u"1"_s);
    EXPECT_EQ(RawRow(spWithoutTatekaeCardFee).second, u"1"_s);
    // Colours are stored as Windows colour values, red in the low byte.
    EXPECT_EQ(RawRow(spAlertColor1).second, QString::number(0x0000FF));
    // Time 2 was left unset and gets the special date, while time 3 is a real midnight and gets
    // the time only. This difference is what lets the load tell them apart.
    EXPECT_EQ(RawRow(spReportSendTime2).second, u"1899/12/29 0:00:00"_s);
    EXPECT_EQ(RawRow(spReportSendTime3).second, u"0:00:00"_s);
}

// One transaction and one message per key used to store every key but the failed one.
TEST_F(SystemPresetTest, ASaveIsOneUnitWithOneMessage)
{
    TSystemPresetDataModule module(Db(), IniPath());
    StoreText(spStoreNo, u"11"_s);
    Exec(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    // Refuses a single key, whether its row is updated or inserted, and lets all others through.
    // The save therefore fails partway, after some rows have been written.
    Exec(u"CREATE TRIGGER \"TestRefuse\" FOR \"SharePresetData\" BEFORE UPDATE OR INSERT AS BEGIN "
         "IF (NEW.\"DataID\" = %1) THEN EXCEPTION \"TestFailure\"; END"_s.arg(int(spMonthlyCost)));
    SystemPreset.StoreNo = 22;
    TPromptsInstalled prompts;
    module.SavePreset();
    // The save had put 22 here; 11 shows that the failure rolled back the rows written before it.
    // With a commit per key this would read 22.
    EXPECT_EQ(RawRow(spStoreNo).second, u"11"_s);   // written before the refused key
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.startsWith(u"システム共通データの登録に失敗\r"_s));
}

// A dead connection used to raise one box per key read.
TEST_F(SystemPresetTest, AFailedLoadSaysSoOnce)
{
    // The constructor needs the connection, so it is cut only afterwards; the one prompt counted
    // then belongs to LoadPreset.
    TSystemPresetDataModule module(Db(), IniPath());
    Db().Detach();
    TPromptsInstalled prompts;
    module.LoadPreset(false);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.startsWith(u"システム共通設定情報を読み込めませんでした。"_s));
}

TEST_F(SystemPresetTest, LocalSettingsFileHoldsTheTerminalOptionsBySectionSystem)
{
    TSystemPresetDataModule module(Db(), IniPath());
    FillEveryField();
    module.SavePreset();

    // Reads the file through a QSettings of its own, to check the stored texts instead of what the
    // module makes of them.
    QSettings ini(IniPath(), QSettings::IniFormat);
    ini.beginGroup(u"SYSTEM"_s);
    EXPECT_EQ(ini.value(u"loNoDrawer"_s).toString(), u"1"_s);
    // Options that are off are written as "0" and not left out, so the file lists them too.
    EXPECT_EQ(ini.value(u"loKitchenPrinter"_s).toString(), u"0"_s);
    EXPECT_EQ(ini.value(u"loFlag16"_s).toString(), u"1"_s);
    EXPECT_EQ(ini.value(u"KitchenPrinterEnable2"_s).toString(), u"1"_s);
    EXPECT_EQ(ini.value(u"KitchenPrinterEnable1"_s).toString(), u"0"_s);
    // Enumerations are stored by their number: stServer as 2 here, and below dvKV10 and
    // atVeinPattern as 4. Reordering an enumeration would change the meaning of existing files.
    EXPECT_EQ(ini.value(u"SystemType"_s).toString(), u"2"_s);
    EXPECT_EQ(ini.value(u"DIO_Version"_s).toString(), u"4"_s);
    EXPECT_EQ(ini.value(u"ServerAddress"_s).toString(), u"10.0.0.5"_s);
    EXPECT_EQ(ini.value(u"AuthenticationType"_s).toString(), u"4"_s);
}

TEST_F(SystemPresetTest, MissingLocalEntriesTakeTheirDefaultsAndTheSharedIdentityCheck)
{
    {
        // The inner block matters: QSettings writes its changes out when it is destroyed, and the
        // file has to be complete before the module reads it.
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.setValue(u"SYSTEM/loNoReceipt"_s, u"1"_s);
        ini.setValue(u"SYSTEM/DIO_PortNo"_s, u"x"_s);   // not a number: the default
    }
    // The local file has no identity checks, so these shared values are the ones to be taken over:
    // 3 is atCommonPassword and 1 is atPassword.
    StoreText(spAuthenticationType, u"3"_s);
    StoreText(spStaffAuthenticationType, u"1"_s);
    TSystemPresetDataModule module(Db(), IniPath());

    EXPECT_TRUE(LocalPreset.OptionFlag[loNoReceipt]);
    EXPECT_FALSE(LocalPreset.OptionFlag[loNoDrawer]);
    EXPECT_EQ(LocalPreset.DIO_PortNo, 0);
    EXPECT_EQ(LocalPreset.ServerAddress, u"192.168.1.1"_s);
    EXPECT_EQ(LocalPreset.SystemType, stStandAlone);
    EXPECT_EQ(LocalPreset.AuthenticationType, atCommonPassword);
    EXPECT_EQ(LocalPreset.StaffAuthenticationType, atPassword);
    // The shared identity checks are now this terminal's own.
    QSettings ini(IniPath(), QSettings::IniFormat);
    // No save was called, so loading itself wrote these entries. A later change of the shared
    // values then no longer reaches this terminal.
    EXPECT_EQ(ini.value(u"SYSTEM/AuthenticationType"_s).toString(), u"3"_s);
    EXPECT_EQ(ini.value(u"SYSTEM/StaffAuthenticationType"_s).toString(), u"1"_s);
}

TEST_F(SystemPresetTest, NonNumericIdentityCheckEndsTheLocalPartWithAMessage)
{
    {
        // One good entry on each side of the bad one in the order the module reads them, to show
        // where the reading ends.
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.setValue(u"SYSTEM/QRCodePortNo"_s, u"4"_s);
        ini.setValue(u"SYSTEM/AuthenticationType"_s, u"abc"_s);
        ini.setValue(u"SYSTEM/CastNameFontSize"_s, u"30"_s);
    }
    // Held outside the lambda so that the module lives on after the boxes have been caught.
    std::unique_ptr<TSystemPresetDataModule> module;
    const QStringList boxes = CatchMessageBoxes([&] { module = std::make_unique<TSystemPresetDataModule>(Db(), IniPath()); });
    // The constructor completes in spite of the bad entry; the one box is all that reports it.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"端末固有設定情報を読み込めませんでした。\n詳細:"_s)) << boxes[0].toStdString();
    EXPECT_EQ(LocalPreset.QRCodePortNo, 4);        // read before the bad entry
    EXPECT_EQ(LocalPreset.CastNameFontSize, 0);    // after it: not read
    EXPECT_EQ(SystemPreset.DefaultStayTime, 60);   // the shared part is loaded all the same
}

TEST_F(SystemPresetTest, CastSortOrderIsAnnouncedOnReloadAndSaveOnly)
{
    TSystemPresetDataModule module(Db(), IniPath());
    std::vector<TCompanionSortOrder> announced;
    // Connected after construction, so only the explicit calls below are counted.
    QObject::connect(&module, &TSystemPresetDataModule::CompanionSortOrderChanged,
                     [&announced](TCompanionSortOrder order) { announced.push_back(order); });
    // true marks the load as the one at start-up, which fills the records but does not emit the
    // signal.
    module.LoadPreset(true);
    EXPECT_TRUE(announced.empty());   // at start-up the cast pickers do not exist yet

    SystemPreset.CompanionSortOrder = csoName;
    module.SavePreset();
    EXPECT_EQ(announced, std::vector<TCompanionSortOrder>{csoName});

    // The order is still csoName, yet it is announced again: a reload reports the loaded value
    // without comparing it to the old one.
    module.LoadPreset(false);
    EXPECT_EQ(announced, (std::vector<TCompanionSortOrder>{csoName, csoName}));
}

// --- Result levels -------------------------------------------------------------------------

struct TLevelCase {
    const char* Name;
    TNominateKind Kind;
    int ShukkinSuu;
    int NominateCount;
    bool OneDayFlag;
    int Expected;
};

class ResultLevelTest : public SystemPresetTest, public ::testing::WithParamInterface<TLevelCase> {};

TEST_P(ResultLevelTest, ClassifiesTheNominationRate)
{
    // A new database holds the kind A rows only; kind B uses the built-in thresholds.
    TSystemPresetDataModule module(Db(), IniPath());
    // The thresholds are read from the shared ResultLevels, so they are loaded before the check.
    module.LoadResultLevel();
    const TLevelCase& c = GetParam();
    EXPECT_EQ(module.CheckResultLevel(c.Kind, c.ShukkinSuu, c.NominateCount, c.OneDayFlag), c.Expected);
}

// With 9 days and 7 nominations kind B has 77 percent, which is over 75 and gives level 0; 1 of 10
// is exactly 10 percent and still level 3, so lower bounds are inclusive. Kind A divides instead:
// 25 in 10 days is 2.5 and gives level 1. Eight days are too few unless the one-day flag is set,
// and zero days give 5 even then, as there is nothing to divide by.
INSTANTIATE_TEST_SUITE_P(Cases, ResultLevelTest, ::testing::Values(
    // Kind B judges a percentage against 75/50-75/30-50/10-30, minimum 8 days.
    TLevelCase{"BEightDaysTooFew", nkBNominate, 8, 8, false, 5},
    TLevelCase{"BEightDaysOneDayReport", nkBNominate, 8, 8, true, 0},
    TLevelCase{"BSeventySevenPercent", nkBNominate, 9, 7, false, 0},
    TLevelCase{"BElevenPercent", nkBNominate, 9, 1, false, 3},
    TLevelCase{"BNoNomination", nkBNominate, 9, 0, false, 4},
    TLevelCase{"BTenPercentStartsLevelThree", nkBNominate, 10, 1, false, 3},
    TLevelCase{"BFiftyPercentIsLevelOne", nkBNominate, 10, 5, false, 1},
    TLevelCase{"NoAttendanceEvenForOneDay", nkBNominate, 0, 0, true, 5},
    // Kind A judges nominations per day against 3/2-3/1-2/0-1.
    TLevelCase{"AThreePerDay", nkANominate, 9, 27, false, 0},
    TLevelCase{"ATwoAndAHalf", nkANominate, 10, 25, false, 1},
    TLevelCase{"AOnePerDayStartsLevelTwo", nkANominate, 10, 10, false, 2},
    TLevelCase{"AHalfPerDay", nkANominate, 10, 5, false, 3},
    TLevelCase{"AEightDaysTooFew", nkANominate, 8, 30, false, 5}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SystemPresetTest, ResultLevelsSurviveSaveAndLoad)
{
    TSystemPresetDataModule module(Db(), IniPath());
    // Gives the levels different limits. For kind B the lower limit lies above the upper one, so
    // the test also shows that saving and loading do not reorder or reject a pair.
    for (int n = 0; n <= 5; ++n) {
        ResultLevels[n][nkANominate] = {Currency::FromScaled(12345 * (n + 1)), Currency(n)};
        ResultLevels[n][nkBNominate] = {Currency(90 - n), Currency::FromScaled(5 * n)};
    }
    const TResultLevels saved = ResultLevels;
    module.SaveResultLevel();
    // Emptied so that the limits compared below have to come from the table.
    ResultLevels = {};
    module.LoadResultLevel();
    for (int n = 0; n <= 5; ++n) {
        for (TNominateKind kind : {nkANominate, nkBNominate}) {
            EXPECT_EQ(ResultLevels[n][kind].LowerLevel, saved[n][kind].LowerLevel) << n << kind;
            EXPECT_EQ(ResultLevels[n][kind].UpperLevel, saved[n][kind].UpperLevel) << n << kind;
        }
    }
}

TEST_F(SystemPresetTest, MissingKindALevelReadsAsZero)
{
    TSystemPresetDataModule module(Db(), IniPath());
    Exec(u"DELETE FROM \"ResultLevel\" WHERE \"LevelNo\" = 2"_s);
    // A value the load has to replace. If it only skipped the level without a row, the 9 would
    // remain and the old limits would go on being used.
    ResultLevels[2][nkANominate] = {Currency(9), Currency(9)};
    module.LoadResultLevel();
    EXPECT_EQ(ResultLevels[2][nkANominate].LowerLevel, Currency(0));
    EXPECT_EQ(ResultLevels[2][nkANominate].UpperLevel, Currency(0));
    // Level 1 still has its row, so the zeros above belong to the deleted level alone and not to a
    // load that failed.
    EXPECT_EQ(ResultLevels[1][nkANominate].LowerLevel, Currency(2));
}

// --- Terminal ------------------------------------------------------------------------------

struct TClientNoCase {
    // A role and an address with the number they give. A null address leaves the source unset,
    // which is a different case from a source that answers with zeros.
    const char* Name;
    TSystemType Role;
    const char* Address;   // nullptr: no address source yet
    int Expected;
};

class ClientNoTest : public SystemPresetTest, public ::testing::WithParamInterface<TClientNoCase> {};

TEST_P(ClientNoTest, IsTheLastOctetOfTheOwnAddress)
{
    TSystemPresetDataModule module(Db(), IniPath());
    const TClientNoCase& c = GetParam();
    // Set after the module was made, because its constructor loads LocalPreset and would put the
    // role back.
    LocalPreset.SystemType = c.Role;
    if (c.Address) {
        const QString address = QString::fromLatin1(c.Address);
        // The text is captured by value, since the module keeps the function after this block has
        // ended.
        module.SetSelfIPSource([address] { return address; });
    }
    EXPECT_EQ(module.GetClientNo(), c.Expected);
}

// The number is what follows the last dot, so an address ending in .254 gives 254. Stand-alone
// gives 0 whatever the address, and so does a client with an address of zeros or with no source.
// Callers therefore cannot take 0 as the number of one particular terminal.
INSTANTIATE_TEST_SUITE_P(Cases, ClientNoTest, ::testing::Values(
    TClientNoCase{"Client", stClient, "192.168.1.23", 23},
    TClientNoCase{"Server", stServer, "10.0.0.254", 254},
    TClientNoCase{"Pantry", stPantry, "172.16.5.7", 7},
    TClientNoCase{"StandAloneIsAlwaysZero", stStandAlone, "192.168.1.23", 0},
    TClientNoCase{"AddressNotLearnedYet", stClient, "0.0.0.0", 0},
    TClientNoCase{"NoAddressSource", stClient, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SystemPresetTest, ClientNoOfAnAddressWithoutLastNumberIsAnError)
{
    TSystemPresetDataModule module(Db(), IniPath());
    LocalPreset.SystemType = stClient;
    // Ends in a dot, so there is no text after it to read a number from.
    module.SetSelfIPSource([] { return u"192.168.1."_s; });
    EXPECT_THROW(module.GetClientNo(), std::invalid_argument);
    // Has no dot at all. Both forms throw instead of giving the 0 that stands for an address not
    // known yet.
    module.SetSelfIPSource([] { return u"localhost"_s; });
    EXPECT_THROW(module.GetClientNo(), std::invalid_argument);
}

TEST_F(SystemPresetTest, SendToAddressCountsOnlyWhenNotBlank)
{
    TSystemPresetDataModule module(Db(), IniPath());
    // Three kinds of blank: a null text, spaces, and a space with a tab. All three have to be seen
    // as blank for the result to be false.
    MailPreset.SendToAddress[1] = QString();
    MailPreset.SendToAddress[2] = u"   "_s;
    MailPreset.SendToAddress[3] = u" \t"_s;
    EXPECT_FALSE(module.IsPresetSendToAddress());
    // Blanks around an address do not matter, and one filled entry is enough, even the last.
    MailPreset.SendToAddress[3] = u" hq@example.jp "_s;
    EXPECT_TRUE(module.IsPresetSendToAddress());
}

} // namespace

namespace {

// The bounds were asserts, gone from release builds: an index outside read a neighbour.
TEST(BoundArray, IndexesOutsideTheBoundsAreRefusedInEveryBuild)
{
    // Both bounds are part of the range: indexes 1 to 5 are valid, so 0 and 6 are the nearest ones
    // outside.
    TBoundArray<int, 1, 5> rates{};
    rates[1] = 10;
    rates[5] = 50;
    EXPECT_EQ(rates[1] + rates[5], 60);
    EXPECT_THROW(rates[0], std::out_of_range);
    EXPECT_THROW(rates[6], std::out_of_range);
    // as_const selects the const access, which has to check its index in the same way; a negative
    // index is refused like any other below the lower bound.
    EXPECT_THROW(std::as_const(rates)[-1], std::out_of_range);
}

} // namespace
