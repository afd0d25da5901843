// The upgrade chain on databases made to look older, the data version and the tail repairs.
#include "schema/UpgradeChain.h"

#include "app/Version.h"
#include "schema/MasterInitializeModule.h"
#include "schema/SchemaBuilder.h"
#include "schema/SchemaDefinition.h"
#include "schema/InitialData.h"
#include "support/FirebirdServer.h"
#include "support/RoundTripProxy.h"
#include "support/SchemaFixture.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

QStringList Lines(TDatabase& db, const QString& sql)
{
    TTransaction tr(db);
    TQuery q(tr, sql);
    q.Open();
    QStringList lines;
    while (q.Next()) {
        QStringList fields;
        for (int i = 0; i < q.FieldCount(); ++i)
            fields << (q.Field(i).IsNull() ? u"<null>"_s : q.Field(i).AsString().trimmed());
        lines << fields.join(u"|"_s);
    }
    return lines;
}

// Every user table, column (in order, with type, nullability and default), index, trigger,
// procedure parameter and sequence, one line each. Names the engine makes up are left out.
std::set<QString> Metadata(TDatabase& db)
{
    std::set<QString> lines;
    auto add = [&](const QString& kind, const QStringList& rows) {
        for (const QString& row : rows)
            lines.insert(kind + u"|"_s + row);
    };
    add(u"column"_s, Lines(db, uR"(
        SELECT r.RDB$RELATION_NAME, r.RDB$FIELD_NAME,
               (SELECT COUNT(*) FROM RDB$RELATION_FIELDS p WHERE p.RDB$RELATION_NAME=r.RDB$RELATION_NAME
                  AND p.RDB$FIELD_POSITION<r.RDB$FIELD_POSITION),
               f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$CHARACTER_LENGTH, f.RDB$CHARACTER_SET_ID,
               f.RDB$SEGMENT_LENGTH, COALESCE(r.RDB$NULL_FLAG, 0), CAST(r.RDB$DEFAULT_SOURCE AS VARCHAR(200))
        FROM RDB$RELATION_FIELDS r JOIN RDB$RELATIONS t ON t.RDB$RELATION_NAME=r.RDB$RELATION_NAME
        JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=r.RDB$FIELD_SOURCE
        WHERE COALESCE(t.RDB$SYSTEM_FLAG, 0)=0)"_s));
    add(u"index"_s, Lines(db, uR"(
        SELECT i.RDB$RELATION_NAME,
               CASE WHEN i.RDB$INDEX_NAME STARTING WITH 'RDB$' THEN '' ELSE i.RDB$INDEX_NAME END,
               COALESCE(i.RDB$UNIQUE_FLAG, 0), COALESCE(i.RDB$INDEX_TYPE, 0),
               (SELECT LIST(TRIM(s.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS s WHERE s.RDB$INDEX_NAME=i.RDB$INDEX_NAME),
               (SELECT r.RDB$RELATION_NAME FROM RDB$INDICES r WHERE r.RDB$INDEX_NAME=i.RDB$FOREIGN_KEY)
        FROM RDB$INDICES i WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0)=0)"_s));
    add(u"trigger"_s, Lines(db, uR"(
        SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE FROM RDB$TRIGGERS
        WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0)"_s));
    add(u"parameter"_s, Lines(db, uR"(
        SELECT RDB$PROCEDURE_NAME, RDB$PARAMETER_NAME, RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER
        FROM RDB$PROCEDURE_PARAMETERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0)"_s));
    add(u"sequence"_s, Lines(db, uR"(
        SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0)"_s));
    return lines;
}

void Execute(TDatabase& db, const QString& sql)
{
    TTransaction tr(db);
    tr.ExecuteImmediate(sql);
    tr.Commit();
}

QString Q(const char* name) { return u"\""_s + QString::fromUtf8(name) + u"\""_s; }

bool Later(const char* addedIn, const QString& version)
{
    return addedIn && TVersionNo(QString::fromUtf8(addedIn)).GreaterThan(TVersionNo(version));
}

bool HasTrigger(TDatabase& db, const QString& name)
{
    TTransaction tr(db);
    TQuery q(tr, u"SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME=:N"_s);
    q.Param(u"N"_s).SetString(name);
    return q.OpenFirst();
}

void StoreVersion(TDatabase& db, const QString& version)
{
    TTransaction tr(db);
    TQuery q(tr, uR"(UPDATE "SharePresetData" SET "StringData"=:V WHERE "DataID"=0)"_s);
    q.Param(u"V"_s).SetString(version);
    q.Execute();
    tr.Commit();
}

// Makes the database look like one of `version`: the objects of later steps are taken away,
// the columns renamed and widened later carry their old names and widths, and the data
// version is set back.
void MakeOlder(TDatabase& db, const QString& version)
{
    for (const TProcedureDef& procedure : SchemaProcedures())
        Execute(db, u"DROP PROCEDURE "_s + Q(procedure.Name));
    const std::vector<TTableDef>& tables = SchemaTables();
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        if (Later(table->AddedIn, version)) {
            Execute(db, u"DROP TABLE "_s + Q(table->Name));
            if (table->AutoKey)
                Execute(db, u"DROP SEQUENCE \""_s + QString::fromUtf8(table->Name) + u"Sequence\""_s);
            continue;
        }
        for (const TIndexDef& index : table->Indexes)
            if (Later(index.AddedIn, version))
                Execute(db, u"DROP INDEX "_s + Q(index.Name));
        for (const TColumnDef& column : table->Columns) {
            if (!Later(column.AddedIn, version))
                continue;
            const QString renewTrigger = QString::fromUtf8(table->Name) + u"Edit"_s;
            if (QString::fromUtf8(column.Name) == u"Renew"_s && HasTrigger(db, renewTrigger))
                Execute(db, u"DROP TRIGGER \""_s + renewTrigger + u"\""_s);
            Execute(db, u"ALTER TABLE "_s + Q(table->Name) + u" DROP "_s + Q(column.Name));
        }
    }
    Execute(db, uR"(ALTER TABLE "Material" ALTER COLUMN "UnitCost" TO "UnitCose", ALTER COLUMN "LooseCost" TO "LooseCose")"_s);
    for (const char* table : {"Reigai", "KintaiReigai"}) {
        const std::vector<TColumnDef>& columns = FindTableDef(table)->Columns;
        const auto position = std::find_if(columns.begin(), columns.end(),
                                           [](const TColumnDef& c) { return QString::fromUtf8(c.Name) == u"Memo"_s; })
                              - columns.begin() + 1;
        Execute(db, u"ALTER TABLE "_s + Q(table) + u" DROP \"Memo\""_s);
        Execute(db, u"ALTER TABLE "_s + Q(table) + u" ADD \"Memo\" VARCHAR(80)"_s);
        Execute(db, u"ALTER TABLE "_s + Q(table) + u" ALTER COLUMN \"Memo\" POSITION "_s + QString::number(position));
    }
    // A column an old program had and the current one no longer has.
    Execute(db, uR"(ALTER TABLE "MenuItem" ADD "NominateKind" INTEGER)"_s);
    StoreVersion(db, version);
}

struct TRun {
    bool Complete = false;
    QStringList Failures;
    QStringList Log;
};

TRun RunChain(TDatabase& db, const QDateTime& now = TClock::Now())
{
    TRun run;
    TUpgradeHandlers handlers{[&](const QString& m) { run.Failures << m; }, [&](const QString& l) { run.Log << l; }};
    run.Complete = RunUpgradeChain(db, handlers, ProgramVersion(), now);
    return run;
}

QStringList StepLines(const TRun& run)
{
    return run.Log.filter(u"テータベース構造更新 ⇒Ver"_s);
}

QString LastStep() { return UpgradeStepVersions().last(); }

class UpgradeChainTest : public TSchemaFixture {};

TEST_F(UpgradeChainTest, OldestDatabaseBecomesLikeANewOne)
{
    const std::set<QString> fresh = Metadata(Db());
    MakeOlder(Db(), u"3.0.1.1"_s);
    // Reattach so that no metadata of the dropped objects stays cached.
    Db().Detach();
    Db().Attach(DatabasePath());

    const TRun run = RunChain(Db());
    EXPECT_TRUE(run.Complete);
    EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();

    std::set<QString> upgraded = Metadata(Db());
    // Unique indexes that only an upgraded database has (a new one has the primary keys).
    std::erase_if(upgraded, [](const QString& line) {
        return line.contains(u"|CompanionPrimaryKey|"_s) || line.contains(u"|StaffPrimaryKey|"_s);
    });
    for (const QString& line : fresh)
        EXPECT_TRUE(upgraded.count(line)) << "missing after upgrade: " << line.toStdString();
    for (const QString& line : upgraded)
        EXPECT_TRUE(fresh.count(line)) << "only after upgrade: " << line.toStdString();

    EXPECT_EQ(ReadDataVersion(Db()), LastStep());
    const QStringList steps = StepLines(run);
    ASSERT_EQ(steps.size(), UpgradeStepVersions().size());
    EXPECT_EQ(steps.first(), u"テータベース構造更新 ⇒Ver3.0.1.2"_s);
    EXPECT_TRUE(steps.contains(u"テータベース構造更新 ⇒Ver3.0.7.172"_s));
    EXPECT_FALSE(steps.contains(u"テータベース構造更新 ⇒Ver3.0.7.171"_s));

    // The fixed rows of the tables the steps create.
    EXPECT_EQ(Lines(Db(), uR"(SELECT "GuideNo", "GuideName" FROM "GuideMaster")"_s), QStringList{u"0|指定なし"_s});
    EXPECT_EQ(Lines(Db(), uR"(SELECT "LevelNo" FROM "ResultLevel" WHERE "LevelNo" IN (0, 5, 100, 105) ORDER BY 1)"_s),
              (QStringList{u"0"_s, u"5"_s, u"100"_s, u"105"_s}));

    // The cash-out kinds of the first master, with the sales adjustment moved to 99.
    EXPECT_EQ(Lines(Db(), uR"(SELECT "Code", "Name" FROM "SuitouOutKind" ORDER BY "Code")"_s),
              (QStringList{u"0|その他"_s, u"1|日払い"_s, u"2|送迎"_s, u"3|ヘアメイク"_s, u"4|食材購入"_s,
                           u"5|備品購入"_s, u"98|立替金"_s, u"99|売上調整"_s}));
}

TEST_F(UpgradeChainTest, StepsRunOnlyAboveTheStoredVersion)
{
    struct TCase {
        const char* Stored;
        const char* FirstStep;  // nullptr: no step runs
    };
    const TCase cases[] = {
        {"3.0.1.1", "3.0.1.2"},       // every step repeats cleanly over objects and rows that exist
        {"3.0.7.171", "3.0.7.189"},   // a step of the stored version does not run
        {"3.0.7.170", "3.0.7.172"},   // the step records its own recorded version
        {"3.0.9.212", "3.0.10.224"},  // numbers, not text, are compared
        {"3.0.18.309", "4.0.0.18"},
        {"4.0.0.98", "4.0.0.99"},
        {"4.0.0.99", "4.0.0.100"},
        {"4.0.0.100", "4.0.0.101"},
        {"4.0.0.101", "4.0.0.102"},
        {"4.0.0.102", "4.0.0.103"},
        {"4.0.0.103", "4.0.0.104"},
        {"9.0.0.0", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        StoreVersion(Db(), QString::fromUtf8(c.Stored));
        const TRun run = RunChain(Db());
        EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();
        const QStringList steps = StepLines(run);
        if (!c.FirstStep) {
            EXPECT_TRUE(steps.isEmpty());
            EXPECT_EQ(ReadDataVersion(Db()), QString::fromUtf8(c.Stored));
            continue;
        }
        ASSERT_FALSE(steps.isEmpty());
        EXPECT_EQ(steps.first(), u"テータベース構造更新 ⇒Ver"_s + QString::fromUtf8(c.FirstStep));
        EXPECT_EQ(ReadDataVersion(Db()), LastStep());
    }
}

// The start hands in the version it read when it opened the database, and the chain reads none
// of its own before the first step: the steps follow the version handed in.
TEST_F(UpgradeChainTest, AVersionHandedInIsTakenAsStored)
{
    StoreVersion(Db(), u"4.0.0.99"_s);
    TRun run;
    TUpgradeHandlers handlers{[&](const QString& m) { run.Failures << m; }, [&](const QString& l) { run.Log << l; }};
    run.Complete = RunUpgradeChain(Db(), handlers, ProgramVersion(), TClock::Now(), u"4.0.0.98"_s);
    EXPECT_TRUE(run.Complete);
    EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();
    const QStringList steps = StepLines(run);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first(), u"テータベース構造更新 ⇒Ver4.0.0.99"_s);
    EXPECT_EQ(ReadDataVersion(Db()), LastStep());
}

TEST_F(UpgradeChainTest, FailedStepKeepsTheVersionAndStopsTheSteps)
{
    Execute(Db(), uR"(DROP TABLE "ChargeRankName")"_s);  // step 4.0.0.76 adds a column to it
    Execute(Db(), uR"(ALTER TABLE "ShojiName" DROP "DisplayCastCSV")"_s);  // step 4.0.0.98 would add it
    StoreVersion(Db(), u"4.0.0.23"_s);

    const TRun run = RunChain(Db());
    EXPECT_FALSE(run.Complete);
    ASSERT_FALSE(run.Failures.isEmpty());
    EXPECT_TRUE(run.Failures.first().startsWith(u"料金ランク名設定のフィールド追加に失敗しました Code:"_s))
        << run.Failures.first().toStdString();
    EXPECT_EQ(ReadDataVersion(Db()), u"4.0.0.23"_s);
    EXPECT_TRUE(StepLines(run).isEmpty());
    EXPECT_TRUE(Lines(Db(), uR"(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='ShojiName'
                                AND RDB$FIELD_NAME='DisplayCastCSV')"_s)
                    .isEmpty());
}

TEST_F(UpgradeChainTest, StoredVersionNeverGoesDown)
{
    StoreVersion(Db(), u"4.0.0.120"_s);
    EXPECT_FALSE(StoreDataVersion(Db(), u"3.0.7.171"_s, ProgramVersion()));
    EXPECT_EQ(ReadDataVersion(Db()), u"4.0.0.120"_s);

    // The tail puts the sales-adjustment kind back without touching the version.
    Execute(Db(), uR"(DELETE FROM "SuitouOutKind" WHERE "Code"=99)"_s);
    const TRun run = RunChain(Db());
    EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();
    EXPECT_EQ(ReadDataVersion(Db()), u"4.0.0.120"_s);
    EXPECT_EQ(Lines(Db(), uR"(SELECT "Name" FROM "SuitouOutKind" WHERE "Code"=99)"_s), QStringList{u"売上調整"_s});

    EXPECT_TRUE(StoreDataVersion(Db(), u"4.0.0.121"_s, ProgramVersion()));
    EXPECT_EQ(ReadDataVersion(Db()), u"4.0.0.121"_s);
}

// The engine's own sweep after a killed embedded terminal made the killed work's rows visible:
// a new database has it off, and the upgrade switches it off on an older one.
TEST_F(UpgradeChainTest, TheEngineNeverSweepsByItself)
{
    EXPECT_EQ(Db().SweepInterval(), 0);   // the template database was made by ExecInitialize
    Db().SetSweepInterval(20000);         // the engine's default, as older databases have it
    ASSERT_EQ(Db().SweepInterval(), 20000);
    QStringList lines;
    TMasterInitializeModule(Db(), [](const QString& failure) { ADD_FAILURE() << failure.toStdString(); })
        .ExecUpdate([&](const QString& line) { lines << line; });
    EXPECT_EQ(Db().SweepInterval(), 0);
    EXPECT_TRUE(lines.contains(u"自動スイープを停止しました"_s)) << lines.join(u'|').toStdString();
}

TEST_F(UpgradeChainTest, SequenceRepairNeverLetsAKeyCollide)
{
    struct TCase {
        const char* Table;
        qint64 Sequence;
        qint64 MaxKey;  // 0: no rows
        qint64 After;
        const char* Line;
    };
    const TCase cases[] = {
        {"Reigai", 120, 135, 135, "\"ReigaiSequence\"の値を修正 120⇒135"},
        {"KintaiReigai", 200, 135, 200, ""},
        {"Kadou", 5, 0, 5, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Table);
        Execute(Db(), u"ALTER SEQUENCE \""_s + QString::fromUtf8(c.Table) + u"Sequence\" RESTART WITH "_s + QString::number(c.Sequence));
        if (c.MaxKey) {
            const QString sql = QString::fromUtf8(c.Table) == u"Reigai"_s
                                    ? uR"(INSERT INTO "Reigai" ("DateTime", "SerialNo", "Code", "Tanto") VALUES (CURRENT_TIMESTAMP, %1, 1, 0))"_s
                                    : uR"(INSERT INTO "KintaiReigai" ("DateTime", "SerialNo", "CompanionCode", "StaffCode", "TantoCode", "AuthenticationType", "ReigaiCode") VALUES (CURRENT_TIMESTAMP, %1, 0, 0, 0, 0, 1))"_s;
            Execute(Db(), sql.arg(c.MaxKey));
        }
        EXPECT_EQ(RepairSequence(Db(), QString::fromUtf8(c.Table), u"SerialNo"_s), QString::fromUtf8(c.Line));
        EXPECT_EQ(Lines(Db(), u"SELECT GEN_ID(\""_s + QString::fromUtf8(c.Table) + u"Sequence\", 0) FROM RDB$DATABASE"_s),
                  QStringList{QString::number(c.After)});
    }

    // The chain repairs at every start and logs what it changed: on a table whose key starts
    // with its time, and on one keyed by the sequence's column alone (an index of the sequence's
    // column finds the key in both).
    Execute(Db(), uR"(ALTER SEQUENCE "ReigaiSequence" RESTART WITH 7)"_s);
    Execute(Db(), uR"(INSERT INTO "Kadou" ("SerialNo", "DateTime", "Rptr", "ActionCode") VALUES (50, CURRENT_TIMESTAMP, 0, 1))"_s);
    const TRun run = RunChain(Db());
    EXPECT_TRUE(run.Log.contains(u"\"ReigaiSequence\"の値を修正 7⇒135"_s)) << run.Log.join(u"\n"_s).toStdString();
    EXPECT_TRUE(run.Log.contains(u"\"KadouSequence\"の値を修正 5⇒50"_s)) << run.Log.join(u"\n"_s).toStdString();
}

TEST_F(UpgradeChainTest, TailRepairsAndPurgesAuditRecords)
{
    const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
    {
        TTransaction tr(Db());
        TQuery reigai(tr, uR"(INSERT INTO "Reigai" ("DateTime", "SerialNo", "Code", "Tanto") VALUES (:D, :S, 1, 0))"_s);
        TQuery reissue(tr, uR"(INSERT INTO "ReceiptReissueLog" ("SerialNo", "PrintDateTime", "ReceiptNo", "TotalAmount", "ReceiptAmount") VALUES (:S, :D, 1, 0, 0))"_s);
        const std::pair<QDateTime, int> rows[] = {{now.addYears(-AuditRetentionYears).addDays(-1), 1},
                                                  {now.addYears(-AuditRetentionYears).addDays(1), 2},
                                                  {now.addDays(-1), 3}};
        for (const auto& [at, serial] : rows)
            for (TQuery* q : {&reigai, &reissue}) {
                q->Param(u"D"_s).SetDateTime(at);
                q->Param(u"S"_s).SetInteger(serial);
                q->Execute();
            }
        tr.ExecuteImmediate(uR"(INSERT INTO "KintaiReigai" ("DateTime", "SerialNo", "CompanionCode", "StaffCode", "TantoCode", "AuthenticationType", "ReigaiCode") VALUES ('1899-12-30 00:00:00', 1, 0, 0, 0, 0, 1))"_s);
        tr.Commit();
    }
    const TRun run = RunChain(Db(), now);
    EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();
    EXPECT_EQ(Lines(Db(), uR"(SELECT "SerialNo" FROM "Reigai" ORDER BY 1)"_s), (QStringList{u"2"_s, u"3"_s}));
    EXPECT_EQ(Lines(Db(), uR"(SELECT "SerialNo" FROM "ReceiptReissueLog" ORDER BY 1)"_s), (QStringList{u"2"_s, u"3"_s}));
    // The attendance exception without a time took its record time.
    EXPECT_EQ(Lines(Db(), uR"(SELECT COUNT(*) FROM "KintaiReigai" WHERE "DateTime">'2000-01-01')"_s), QStringList{u"1"_s});
}

// The tail reads once what it has to do: each kind of damage is still mended, and a run on a
// mended database changes and reports nothing.
TEST_F(UpgradeChainTest, TailMendsWhatItFindsAndLeavesACurrentDatabaseAlone)
{
    const auto [old, kept] = MergedAuthorityPairs().front();
    Exec(uR"(UPDATE "SuitouOutKind" SET "Name" = 'x' WHERE "Code" = 98)"_s);
    Exec(uR"(DELETE FROM "SuitouOutKind" WHERE "Code" = 99)"_s);
    Exec(uR"(DELETE FROM "Authority" WHERE "Code" = :C)"_s, {{u"C"_s, AuthorityDefaults().back().Code}});
    Exec(uR"(UPDATE "Authority" SET "AuthorityLevel" = 1 WHERE "Code" = :C)"_s, {{u"C"_s, kept}});
    Exec(uR"(INSERT INTO "Authority" ("Code", "FormName", "CaptionName", "AuthorityLevel") VALUES (:C, 'Old', 'Old', 3))"_s,
         {{u"C"_s, old}});
    Execute(Db(), uR"(ALTER TABLE "MenuItem" ADD "NominateKind" INTEGER)"_s);

    const TRun first = RunChain(Db());
    EXPECT_TRUE(first.Failures.isEmpty()) << first.Failures.join(u"\n"_s).toStdString();
    EXPECT_EQ(Lines(Db(), uR"(SELECT "Code", "Name" FROM "SuitouOutKind" WHERE "Code" IN (98, 99) ORDER BY 1)"_s),
              (QStringList{u"98|立替金"_s, u"99|売上調整"_s}));
    EXPECT_EQ(Lines(Db(), u"SELECT COUNT(*) FROM \"Authority\" WHERE \"Code\" = %1"_s.arg(AuthorityDefaults().back().Code)),
              QStringList{u"1"_s});
    EXPECT_EQ(Lines(Db(), u"SELECT \"Code\", \"AuthorityLevel\" FROM \"Authority\" WHERE \"Code\" IN (%1, %2)"_s.arg(old).arg(kept)),
              QStringList{u"%1|3"_s.arg(kept)});
    EXPECT_EQ(Lines(Db(), uR"(SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'NominateKind')"_s),
              QStringList{u"0"_s});

    const std::set<QString> before = Metadata(Db());
    const TRun second = RunChain(Db());
    EXPECT_TRUE(second.Failures.isEmpty()) << second.Failures.join(u"\n"_s).toStdString();
    EXPECT_TRUE(second.Log.isEmpty()) << second.Log.join(u"\n"_s).toStdString();
    EXPECT_EQ(Metadata(Db()), before);
}

// The indexes' statistics (by which the engine picks how to read a month's sales) are made at a
// start once sales were numbered, and again only once their number has doubled: a start does
// not read every index each time.
TEST_F(UpgradeChainTest, IndexStatisticsAreMadeAgainAsTheSalesDouble)
{
    const auto sales = [&](int receipts) {
        for (int i = 0; i < receipts; ++i) {
            Exec(uR"(INSERT INTO "Uriage" ("ReceiptNo", "CheckOutTime", "Azukari") VALUES (GEN_ID("UriageSequence", 1), CURRENT_TIMESTAMP, 0))"_s);
            Exec(uR"(INSERT INTO "UriageSeisan" ("ReceiptNo", "SeisanCode", "Price") VALUES (GEN_ID("UriageSequence", 0), 0, 1000))"_s);
        }
    };
    // The selectivity of the sales' key and of their payment lines' link to them, as numbers of rows.
    const auto counted = [&] {
        const QStringList lines = Lines(
            Db(), uR"(SELECT I.RDB$RELATION_NAME, ROUND(1 / I.RDB$STATISTICS) FROM RDB$INDICES I JOIN RDB$RELATION_CONSTRAINTS C
                     ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$STATISTICS > 0 AND (I.RDB$RELATION_NAME = 'Uriage'
                     AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' OR I.RDB$RELATION_NAME = 'UriageSeisan'
                     AND C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY') ORDER BY 1)"_s);
        return lines.join(u", "_s);
    };
    EXPECT_EQ(counted(), QString()) << "a new database's indexes were made empty";
    sales(40);
    EXPECT_TRUE(RunChain(Db()).Failures.isEmpty());
    EXPECT_EQ(counted(), u"Uriage|40, UriageSeisan|40"_s);
    sales(30);   // 70 of them: not yet twice as many
    EXPECT_TRUE(RunChain(Db()).Failures.isEmpty());
    EXPECT_EQ(counted(), u"Uriage|40, UriageSeisan|40"_s);
    sales(10);
    EXPECT_TRUE(RunChain(Db()).Failures.isEmpty());
    EXPECT_EQ(counted(), u"Uriage|80, UriageSeisan|80"_s);

    // Sales written with their own numbers, past the sequence (another program's, a copy of
    // another club's sales): the first start counts them, not only the next one.
    for (int no = 1001; no <= 1160; ++no) {
        Exec(uR"(INSERT INTO "Uriage" ("ReceiptNo", "CheckOutTime", "Azukari") VALUES (%1, CURRENT_TIMESTAMP, 0))"_s.arg(no));
        Exec(uR"(INSERT INTO "UriageSeisan" ("ReceiptNo", "SeisanCode", "Price") VALUES (%1, 0, 1000))"_s.arg(no));
    }
    EXPECT_TRUE(RunChain(Db()).Failures.isEmpty());
    EXPECT_EQ(counted(), u"Uriage|240, UriageSeisan|240"_s);
}

// Across a LAN, the start's upgrade run on a current database is a few round trips: the
// version and what the tail has to do, each read once.
TEST_F(UpgradeChainTest, CurrentDatabaseCostsAFewRoundTrips)
{
    TFirebirdServer server;
    if (!server.Running()) GTEST_SKIP() << server.Error().toStdString();
    TRoundTripProxy proxy(server.Port(), std::chrono::microseconds(0));
    ASSERT_TRUE(proxy.Listening());
    Db().Detach();
    TDatabase lan;
    lan.Attach(u"127.0.0.1/%1:%2"_s.arg(proxy.Port()).arg(DatabasePath()));
    proxy.ResetCount();
    QStringList failures, lines;
    const bool current = TMasterInitializeModule(lan, [&](const QString& failure) { failures << failure; })
                             .ExecUpdate([&](const QString& line) { lines << line; });
    const long roundTrips = proxy.RoundTrips();
    EXPECT_TRUE(current);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u"\n"_s).toStdString();
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u"\n"_s).toStdString();
    EXPECT_LE(roundTrips, 12);
    lan.Detach();
}

TEST_F(UpgradeChainTest, StepsCarryTheDataAlong)
{
    {
        TTransaction tr(Db());
        tr.ExecuteImmediate(uR"(DROP TABLE "AutoExtendMenuItem")"_s);
        tr.Commit();
        tr.Start();
        tr.ExecuteImmediate(uR"(INSERT INTO "MenuItem" ("Code", "UriageCode", "Name", "Price", "MenuClass", "IncludePattern", "ExtendObjectFlag", "ExtendMenuCode") VALUES (1, 10, 'A', 0, 0, 0, 1, 55))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "MenuItem" ("Code", "UriageCode", "Name", "Price", "MenuClass", "IncludePattern", "ExtendObjectFlag", "ExtendMenuCode") VALUES (2, 10, 'B', 0, 0, 0, 0, 56))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "Vendor" ("Code", "Name", "Meigi", "UpdateDate") VALUES (1, 'V', 'V', 0))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "Material" ("Code", "MaterialClass", "UnitCost", "LooseCost") VALUES (7, 0, 300, 30))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "SiireHeader" ("SerialNo", "SiireDate", "VendorCode") VALUES (1, '2025-03-01', 1))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "SiireDetail" ("KeyNo", "SerialNo", "Code", "UnitQuantity", "LooseQuantity", "UnitCost", "LooseCost") VALUES (5, 1, 7, 2, 0, 100, 10))"_s);
        tr.ExecuteImmediate(uR"(DELETE FROM "MemberCategory" WHERE "Category" > 5)"_s);
        tr.Commit();
    }
    StoreVersion(Db(), u"3.0.13.247"_s);
    Db().Detach();
    Db().Attach(DatabasePath());

    const TRun run = RunChain(Db());
    EXPECT_TRUE(run.Complete);
    EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();
    // Every extension object gets one row per charge rank.
    EXPECT_EQ(Lines(Db(), uR"(SELECT "MenuCode", COUNT(*), MIN("ChargeRank"), MAX("ChargeRank"), MIN("ExtendMenuCode")
                              FROM "AutoExtendMenuItem" GROUP BY "MenuCode")"_s),
              QStringList{u"1|20|1|20|55"_s});
    // Purchase lines carry the current costs of their material; the key sequence follows them.
    EXPECT_EQ(Lines(Db(), uR"(SELECT "KeyNo", "UnitCost", "LooseCost" FROM "SiireDetail")"_s), QStringList{u"5|300|30"_s});
    EXPECT_TRUE(run.Log.contains(u"\"SiireDetailSequence\"の値を修正 0⇒5"_s)) << run.Log.join(u"\n"_s).toStdString();
    // Only the missing member categories are added.
    EXPECT_EQ(Lines(Db(), uR"(SELECT COUNT(*) FROM "MemberCategory")"_s), QStringList{u"20"_s});
}

// A step that runs again after a start in which it failed must still do its data work, once.
TEST_F(UpgradeChainTest, RepeatedStepsFinishTheirDataWork)
{
    {
        TTransaction tr(Db());
        // Column of step 3.0.10.224 there already, its copy not made.
        tr.ExecuteImmediate(uR"(UPDATE "ChargeRank" SET "BaseWithoutService"=1 WHERE "ModeNo"=1 AND "ZoneNo"=1 AND "RankNo"=2)"_s);
        // Table of step 3.0.13.248 made, its fill not.
        tr.ExecuteImmediate(uR"(INSERT INTO "MenuItem" ("Code", "UriageCode", "Name", "Price", "MenuClass", "IncludePattern", "ExtendObjectFlag", "ExtendMenuCode") VALUES (1, 10, 'A', 0, 0, 0, 1, 55))"_s);
        // 20 categories of the shop's own: step 3.0.13.257 adds none.
        tr.ExecuteImmediate(uR"(DELETE FROM "MemberCategory")"_s);
        for (int category = 21; category <= 40; ++category)
            tr.ExecuteImmediate(uR"(INSERT INTO "MemberCategory" ("Category", "Name") VALUES (%1, 'C'))"_s.arg(category));
        tr.Commit();
    }
    const QString autoExtend = uR"(SELECT COUNT(*) FROM "AutoExtendMenuItem")"_s;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        StoreVersion(Db(), u"3.0.10.223"_s);
        const TRun result = RunChain(Db());
        EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(u"\n"_s).toStdString();
        EXPECT_EQ(Lines(Db(), uR"(SELECT "BaseWithCardFee" FROM "ChargeRank" WHERE "ModeNo"=1 AND "ZoneNo"=1 AND "RankNo"=2)"_s),
                  QStringList{u"1"_s});
        // Filled once; a second run finds the rows and adds no copies.
        EXPECT_EQ(Lines(Db(), autoExtend), QStringList{u"20"_s});
        EXPECT_EQ(Lines(Db(), uR"(SELECT COUNT(*), MIN("Category") FROM "MemberCategory")"_s), QStringList{u"20|21"_s});
    }
}

TEST_F(UpgradeChainTest, SalesBIsAddedOnlyWhereTheTableLacksIt)
{
    const QString salesB = uR"(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='CastSalesAdjust'
                               AND RDB$FIELD_NAME='SalesB')"_s;
    Execute(Db(), uR"(ALTER TABLE "CastSalesAdjust" DROP "SalesB")"_s);
    StoreVersion(Db(), u"4.0.0.76"_s);
    TRun run = RunChain(Db());
    EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();
    EXPECT_EQ(Lines(Db(), salesB).size(), 1);

    // Without the table the step has nothing to add to and still completes.
    Execute(Db(), uR"(DROP TABLE "CastSalesAdjust")"_s);
    StoreVersion(Db(), u"4.0.0.76"_s);
    run = RunChain(Db());
    EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();
    EXPECT_TRUE(run.Complete);
    EXPECT_EQ(ReadDataVersion(Db()), LastStep());
}


// Where a start can stop inside the rebuild of the purchase lines; each later part commits alone.
enum TRebuildStop { rsTempMade, rsCopied, rsTableDropped, rsSequenceDropped, rsTableRemade };

struct TRebuildCase {
    const char* Name;
    TRebuildStop Stop;
};

class SiireDetailRebuildTest : public UpgradeChainTest, public ::testing::WithParamInterface<TRebuildCase> {};

TEST_P(SiireDetailRebuildTest, ResumesFromWhereTheLastStartStopped)
{
    {
        TTransaction tr(Db());
        tr.ExecuteImmediate(uR"(INSERT INTO "Vendor" ("Code", "Name", "Meigi", "UpdateDate") VALUES (1, 'V', 'V', 0))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "Material" ("Code", "MaterialClass", "UnitCost", "LooseCost") VALUES (7, 0, 300, 30))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "SiireHeader" ("SerialNo", "SiireDate", "VendorCode") VALUES (1, '2025-03-01', 1))"_s);
        tr.ExecuteImmediate(uR"(INSERT INTO "SiireDetail" ("KeyNo", "SerialNo", "Code", "UnitQuantity", "LooseQuantity", "UnitCost", "LooseCost") VALUES (5, 1, 7, 2, 0, 100, 10))"_s);
        tr.Commit();
    }
    // The state a start killed after the given part leaves behind.
    const TTableDef& def = *FindTableDef("SiireDetail");
    Execute(Db(), TSchemaBuilder::CreateTableSql(def, u"Temp"_s));
    const TRebuildStop stop = GetParam().Stop;
    if (stop >= rsCopied)
        Execute(Db(), uR"(INSERT INTO "SiireDetailTemp" ("KeyNo", "SerialNo", "Code", "UnitQuantity", "LooseQuantity", "UnitCost", "LooseCost")
                          VALUES (5, 1, 7, 2, 0, 300, 30))"_s);
    if (stop >= rsTableDropped)
        Execute(Db(), uR"(DROP TABLE "SiireDetail")"_s);
    if (stop >= rsSequenceDropped)
        Execute(Db(), uR"(DROP SEQUENCE "SiireDetailSequence")"_s);
    if (stop >= rsTableRemade) {
        TSchemaBuilder builder(Db(), [](const QString&) {});
        ASSERT_TRUE(builder.CreateTable(def));
    }
    StoreVersion(Db(), u"3.0.18.308"_s);
    Db().Detach();
    Db().Attach(DatabasePath());

    const TRun run = RunChain(Db());
    EXPECT_TRUE(run.Failures.isEmpty()) << run.Failures.join(u"\n"_s).toStdString();
    EXPECT_EQ(ReadDataVersion(Db()), LastStep());
    EXPECT_EQ(Lines(Db(), uR"(SELECT "KeyNo", "UnitCost", "LooseCost" FROM "SiireDetail")"_s), QStringList{u"5|300|30"_s});
    EXPECT_FALSE(TSchemaBuilder(Db(), [](const QString&) {}).IsTableExists(u"SiireDetailTemp"_s));
    // The rebuilt table numbers new lines itself, past the copied ones.
    ASSERT_TRUE(HasTrigger(Db(), u"SiireDetailInsertTrigger"_s));
    Execute(Db(), uR"(INSERT INTO "SiireDetail" ("SerialNo", "Code", "UnitQuantity", "LooseQuantity", "UnitCost", "LooseCost") VALUES (1, 7, 1, 0, 1, 1))"_s);
    EXPECT_EQ(Lines(Db(), uR"(SELECT MAX("KeyNo") FROM "SiireDetail")"_s), QStringList{u"6"_s});
}

INSTANTIATE_TEST_SUITE_P(Stops, SiireDetailRebuildTest, ::testing::Values(
    TRebuildCase{"TempMade", rsTempMade},
    TRebuildCase{"Copied", rsCopied},
    // The table's drop committed, its sequence's not: the sequence once kept the trigger away.
    TRebuildCase{"TableDropped", rsTableDropped},
    TRebuildCase{"SequenceDropped", rsSequenceDropped},
    TRebuildCase{"TableRemade", rsTableRemade}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
