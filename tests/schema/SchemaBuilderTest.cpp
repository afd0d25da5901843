// The behaviour of the created schema: generated keys, the Renew trigger, the stored procedures,
// cascading foreign keys, the existence tests and the creation of single objects.
#include "schema/SchemaBuilder.h"
#include "support/SchemaFixture.h"
#include "support/TempDatabase.h"

#include <gmock/gmock.h>
#include <set>

using namespace Qt::StringLiterals;
using ::testing::StartsWith;

namespace {

QString Quoted(const char* name) { return TSchemaBuilder::QuotedName(QString::fromUtf8(name)); }

constexpr qint64 SampleKey = 4242;  // clear of every initial row's key

// A value of the column's type; integer columns all get SampleKey so that foreign keys match.
QVariant SampleValue(const TColumnDef& column)
{
    const QString type = QString::fromUtf8(column.Type);
    if (type == u"INTEGER"_s || type == u"BIGINT"_s)
        return QVariant::fromValue(SampleKey);
    if (type == u"DOUBLE PRECISION"_s)
        return 1.5;
    if (type == u"DATE"_s)
        return QDate(2026, 1, 2);
    if (type == u"TIME"_s)
        return QTime(1, 2, 3);
    if (type == u"TIMESTAMP"_s)
        return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    if (type.startsWith(u"BLOB SUB_TYPE BINARY"_s))
        return QByteArray("x");
    return u"x"_s;
}

class SchemaBuilderTest : public TSchemaFixture {
protected:
    TSchemaBuilder Builder() { return TSchemaBuilder(Db(), [this](const QString& m) { Failures << m; }); }

    qint64 Scalar(TTransaction& tr, const QString& sql)
    {
        TQuery q(tr, sql);
        EXPECT_TRUE(q.OpenFirst()) << sql.toStdString();
        return q.Field(0).AsInteger();
    }
    qint64 Scalar(const QString& sql)
    {
        TTransaction tr(Db());
        return Scalar(tr, sql);
    }

    // Inserts one row with every column set (SampleValue), after the rows its foreign keys need.
    void InsertSampleRow(TTransaction& tr, const TTableDef& table)
    {
        if (!Inserted.insert(table.Name).second)
            return;
        for (const TForeignKeyDef& key : table.ForeignKeys)
            InsertSampleRow(tr, *FindTableDef(key.RefTable));
        QStringList columns, params;
        for (const TColumnDef& column : table.Columns) {
            columns << Quoted(column.Name);
            params << u":P%1"_s.arg(params.size());
        }
        TQuery q(tr, u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(Quoted(table.Name), columns.join(u", "_s),
                                                             params.join(u", "_s)));
        for (int i = 0; i < int(table.Columns.size()); ++i)
            q.Param(u"P%1"_s.arg(i)).SetValue(SampleValue(table.Columns[size_t(i)]));
        q.Execute();
    }

    QStringList Failures;
    std::set<std::string> Inserted;
};

// A key given as NULL or 0 takes the next sequence value; any other key is kept and the
// sequence is left alone.
TEST_F(SchemaBuilderTest, InsertTriggerAssignsKeyForNullAndZeroOnly)
{
    TTransaction tr(Db());
    auto insert = [&](const QVariant& key) {
        TQuery q(tr, uR"(INSERT INTO "Kadou" ("SerialNo", "DateTime", "Rptr", "ActionCode")
            VALUES (:Key, CURRENT_TIMESTAMP, 1, 1) RETURNING "SerialNo")"_s);
        q.Param(u"Key"_s).SetValue(key);
        q.Execute();
        return q.Field(0).AsInteger();
    };
    EXPECT_EQ(insert(QVariant()), 1);
    EXPECT_EQ(insert(0), 2);
    EXPECT_EQ(insert(5), 5);
    EXPECT_EQ(Scalar(tr, uR"(SELECT GEN_ID("KadouSequence", 0) FROM RDB$DATABASE)"_s), 2);
    EXPECT_EQ(insert(0), 3);
}

// Renew is the time of the last insert or update, whatever the statement wrote into it;
// SharePresetData has the one nullable Renew.
TEST_F(SchemaBuilderTest, RenewTriggerStampsInsertAndUpdate)
{
    struct TCase {
        const char* Table;
        QString Insert;
        QString Where;
    };
    const TCase cases[] = {
        {"MenuClass", uR"(INSERT INTO "MenuClass" ("Code", "Name", "Renew") VALUES (4242, 'n', :Old))"_s,
         uR"("Code" = 4242)"_s},
        {"SharePresetData", uR"(INSERT INTO "SharePresetData" ("DataID", "Renew") VALUES (4242, :Old))"_s,
         uR"("DataID" = 4242)"_s},
    };
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Table);
        TTransaction tr(Db());
        auto renew = [&] {
            TQuery q(tr, u"SELECT \"Renew\" FROM %1 WHERE %2"_s.arg(Quoted(c.Table), c.Where));
            EXPECT_TRUE(q.OpenFirst());
            return q.Field(0).AsDateTime();
        };
        TQuery insert(tr, c.Insert);
        insert.Param(u"Old"_s).SetDateTime(old);
        insert.Execute();
        EXPECT_GE(renew(), start);
        TQuery update(tr, u"UPDATE %1 SET \"Renew\" = :Old WHERE %2"_s.arg(Quoted(c.Table), c.Where));
        update.Param(u"Old"_s).SetDateTime(old);
        update.Execute();
        EXPECT_GE(renew(), start);
    }
}

// Each procedure inserts its inputs into its table and returns the new row's key; two calls
// give consecutive keys.
TEST_F(SchemaBuilderTest, ProceduresReturnConsecutiveNewKeys)
{
    TTransaction tr(Db());
    // the rows the foreign keys of UriageOrder and SiireHeader name (key SampleKey)
    InsertSampleRow(tr, *FindTableDef("Uriage"));
    InsertSampleRow(tr, *FindTableDef("Vendor"));
    for (const TProcedureDef& procedure : SchemaProcedures()) {
        SCOPED_TRACE(procedure.Name);
        const TTableDef& table = *FindTableDef(procedure.Table);
        QStringList params;
        for (const TProcedureParamDef& input : procedure.Inputs)
            params << u':' + QString::fromUtf8(input.Name);
        auto call = [&] {
            TQuery q(tr, u"EXECUTE PROCEDURE %1 (%2)"_s.arg(Quoted(procedure.Name), params.join(u", "_s)));
            for (const TProcedureParamDef& input : procedure.Inputs)
                q.Param(QString::fromUtf8(input.Name)).SetValue(SampleValue(*FindColumnDef(table, input.Name)));
            q.Execute();
            EXPECT_EQ(q.Field(0).Name(), QString::fromUtf8(procedure.Output.Name));
            return q.Field(0).AsInteger();
        };
        const qint64 first = call();
        EXPECT_EQ(call(), first + 1);
        EXPECT_EQ(Scalar(tr, u"SELECT COUNT(*) FROM %1 WHERE %2 IN (%3, %4)"_s.arg(
                                 Quoted(procedure.Table), Quoted(procedure.KeyColumn), QString::number(first),
                                 QString::number(first + 1))),
                  2);
    }
}

// Every foreign key follows its parent: deleting the parent deletes the child rows, changing
// the parent's key changes theirs.
TEST_F(SchemaBuilderTest, EveryForeignKeyCascadesOnDeleteAndUpdate)
{
    {
        TTransaction tr(Db());
        for (const TTableDef& table : SchemaTables())
            if (!table.ForeignKeys.empty())
                InsertSampleRow(tr, table);
        tr.Commit();
    }
    for (const TTableDef& table : SchemaTables()) {
        for (const TForeignKeyDef& key : table.ForeignKeys) {
            SCOPED_TRACE(std::string(table.Name) + " -> " + key.RefTable);
            // The last key column: changing it never breaks the parent's own foreign keys here.
            const QString childColumn = Quoted(key.Columns.back());
            const QString parentColumn = Quoted(key.RefColumns.back());
            const QString countChild = u"SELECT COUNT(*) FROM %1 WHERE %2 = %3"_s.arg(Quoted(table.Name), childColumn);
            TTransaction tr(Db());
            tr.ExecuteImmediate(u"UPDATE %1 SET %2 = 4343 WHERE %2 = %3"_s.arg(Quoted(key.RefTable), parentColumn,
                                                                             QString::number(SampleKey)));
            EXPECT_EQ(Scalar(tr, countChild.arg(4343)), 1);
            tr.ExecuteImmediate(u"DELETE FROM %1 WHERE %2 = 4343"_s.arg(Quoted(key.RefTable), parentColumn));
            EXPECT_EQ(Scalar(tr, countChild.arg(4343)), 0);
            tr.Rollback();
        }
    }
}

// The lines of a sale go with it; the reissue log has no foreign key and stays.
TEST_F(SchemaBuilderTest, DeletingASaleDeletesItsLinesButNotTheReissueLog)
{
    const char* lines[] = {"UriageCharge", "UriageSeisan", "UriageOrder", "UriageOrderBack", "UriageLateInEarlyOut",
                           "UriageSetChargeRank", "UriageNominateItem", "UriageTax", "UriageAccompany", "Aiban",
                           "Tatekaekin", "RankupLog"};
    TTransaction tr(Db());
    for (const char* table : lines)
        InsertSampleRow(tr, *FindTableDef(table));
    InsertSampleRow(tr, *FindTableDef("ReceiptReissueLog"));
    tr.ExecuteImmediate(u"DELETE FROM \"Uriage\" WHERE \"ReceiptNo\" = %1"_s.arg(SampleKey));
    for (const char* table : lines)
        EXPECT_EQ(Scalar(tr, u"SELECT COUNT(*) FROM %1"_s.arg(Quoted(table))), 0) << table;
    EXPECT_EQ(Scalar(tr, uR"(SELECT COUNT(*) FROM "ReceiptReissueLog")"_s), 1);
}

TEST_F(SchemaBuilderTest, ExistenceTestsUseExactNames)
{
    TSchemaBuilder builder = Builder();
    EXPECT_TRUE(builder.IsTableExists(u"MenuItem"_s));
    EXPECT_FALSE(builder.IsTableExists(u"menuitem"_s));
    EXPECT_FALSE(builder.IsTableExists(u"MENUITEM"_s));
    EXPECT_TRUE(builder.IsFielldExists(u"MenuItem"_s, u"BranchCountFlag"_s));
    EXPECT_FALSE(builder.IsFielldExists(u"MenuItem"_s, u"NominateKind"_s));
    EXPECT_FALSE(builder.IsFielldExists(u"NoSuchTable"_s, u"Code"_s));
    EXPECT_TRUE(builder.IsIndexExists(u"MemberMasterKey2"_s));
    EXPECT_TRUE(builder.IsIndexExists(u"SalaryAdjust2"_s));
    EXPECT_FALSE(builder.IsIndexExists(u"CompanionPrimaryKey"_s));
    EXPECT_TRUE(builder.IsTriggerExists(u"UriageInsertTrigger"_s));
    EXPECT_TRUE(builder.IsTriggerExists(u"UriageEdit"_s));
    EXPECT_FALSE(builder.IsTriggerExists(u"RoomInfoEdit"_s));
    EXPECT_TRUE(builder.IsProcedureExists(u"AppendUriage"_s));
    EXPECT_TRUE(builder.IsSequenceExists(u"SiireDetailSequence"_s));
    EXPECT_FALSE(builder.IsSequenceExists(u"SiireTempSequenceX"_s));
    EXPECT_TRUE(Failures.isEmpty());
}

// The purchase-line rebuild makes a copy of the layout under another name, without key generation.
TEST_F(SchemaBuilderTest, TableWithSuffixCopiesLayoutWithoutSequence)
{
    TSchemaBuilder builder = Builder();
    ASSERT_TRUE(builder.CreateTable(*FindTableDef("SiireDetail"), u"Temp"_s));
    EXPECT_TRUE(Failures.isEmpty()) << Failures.join(u'\n').toStdString();
    EXPECT_TRUE(builder.IsTableExists(u"SiireDetailTemp"_s));
    EXPECT_FALSE(builder.IsSequenceExists(u"SiireDetailTempSequence"_s));
    EXPECT_FALSE(builder.IsTriggerExists(u"SiireDetailTempInsertTrigger"_s));
    EXPECT_EQ(Scalar(uR"(SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SiireDetailTemp')"_s), 7);
    EXPECT_EQ(Scalar(uR"(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS
        WHERE RDB$RELATION_NAME = 'SiireDetailTemp' AND RDB$CONSTRAINT_TYPE = 'FOREIGN KEY')"_s), 2);
}

// Creating what exists already reports the table and each of its triggers, and keeps the rows.
TEST_F(SchemaBuilderTest, RecreatingAnExistingTableReportsEachObjectAndKeepsRows)
{
    TSchemaBuilder builder = Builder();
    const qint64 rows = Scalar(uR"(SELECT COUNT(*) FROM "SetMenuItem")"_s);
    EXPECT_FALSE(builder.CreateTable(*FindTableDef("SetMenuItem")));
    ASSERT_EQ(Failures.size(), 3);
    EXPECT_THAT(Failures[0].toStdString(), StartsWith("セットメニューマスター定義に失敗しました Code:335544"));
    EXPECT_THAT(Failures[1].toStdString(),
                StartsWith("更新日時設定トリガーの登録に失敗しました\rTableName:SetMenuItem\rCode:335544"));
    EXPECT_THAT(Failures[2].toStdString(), StartsWith("自動カウントトリガーの登録に失敗しました Code:335544"));
    EXPECT_EQ(Scalar(uR"(SELECT COUNT(*) FROM "SetMenuItem")"_s), rows);
}

// The upgrade chain adds a column with its full definition, and reports a second attempt.
TEST_F(SchemaBuilderTest, AddColumnsUsesTheColumnDefinition)
{
    TSchemaBuilder builder = Builder();
    TTableDef memo{.Name = "MemoTest",
                   .Columns = {{"Code", "INTEGER", true}, {"Flag", "INTEGER", true, "7"}},
                   .PrimaryKey = {"Code"},
                   .FailureMessage = "メモ定義に失敗しました Code:"};
    TTableDef withoutFlag = memo;
    withoutFlag.Columns.pop_back();
    ASSERT_TRUE(builder.CreateTable(withoutFlag));
    {
        TTransaction tr(Db());
        tr.ExecuteImmediate(uR"(INSERT INTO "MemoTest" ("Code") VALUES (1))"_s);
        tr.Commit();
    }
    EXPECT_EQ(TSchemaBuilder::AddColumnsSql(memo, {u"Flag"_s}),
              uR"(ALTER TABLE "MemoTest" ADD "Flag" INTEGER DEFAULT 7 NOT NULL)"_s);
    EXPECT_TRUE(builder.AddColumns(memo, {u"Flag"_s}, u"メモのフィールド追加に失敗しました Code:"_s));
    EXPECT_EQ(Scalar(uR"(SELECT "Flag" FROM "MemoTest")"_s), 7);
    EXPECT_FALSE(builder.AddColumns(memo, {u"Flag"_s}, u"メモのフィールド追加に失敗しました Code:"_s));
    ASSERT_EQ(Failures.size(), 1);
    EXPECT_THAT(Failures[0].toStdString(), StartsWith("メモのフィールド追加に失敗しました Code:335544"));
}

// Procedures are replaced, so the upgrade chain can re-run them when their parameters grow.
TEST_F(SchemaBuilderTest, ProcedureCreationReplacesAnExistingOne)
{
    TSchemaBuilder builder = Builder();
    EXPECT_TRUE(builder.CreateProcedure(*FindProcedureDef("AppendUriage")));
    EXPECT_TRUE(Failures.isEmpty()) << Failures.join(u'\n').toStdString();
}

// Schema changes on an empty database, one table at a time, as the upgrade chain makes them.
TEST(SchemaBuilderEmptyDatabaseTest, CreatesSingleTablesWithTheirTriggers)
{
    TTempDatabase temp;
    QStringList failures;
    TSchemaBuilder builder(temp.Db(), [&](const QString& m) { failures << m; });
    EXPECT_TRUE(builder.CreateTable(*FindTableDef("TatekaeKind")));
    EXPECT_TRUE(builder.CreateTable(*FindTableDef("MeisaiTatekae")));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(builder.IsTriggerExists(u"TatekaeKindEdit"_s));
    EXPECT_TRUE(builder.IsTriggerExists(u"MeisaiTatekaeInsertTrigger"_s));
    EXPECT_TRUE(builder.IsIndexExists(u"MeisaiTatekaeKey2"_s));
    // A table whose referenced table is missing fails; its triggers are attempted and fail as well.
    EXPECT_FALSE(builder.CreateTable(*FindTableDef("Tatekaekin")));
    ASSERT_EQ(failures.size(), 3);
    EXPECT_THAT(failures[0].toStdString(), StartsWith("立替金データ定義に失敗しました Code:"));
    EXPECT_FALSE(builder.IsTableExists(u"Tatekaekin"_s));
    EXPECT_FALSE(builder.IsSequenceExists(u"TatekaekinSequence"_s));
}

} // namespace
