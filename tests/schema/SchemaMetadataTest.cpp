// A new database's system tables compared with the schema definitions: every table, column,
// key, index, sequence, trigger and procedure, and nothing else.
#include "schema/SchemaDefinition.h"
#include "support/SchemaFixture.h"

#include <gmock/gmock.h>
#include <set>

using namespace Qt::StringLiterals;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

namespace {

// Keeps the order of the input, which matters because the results are joined into column lists or
// compared position by position.
QStringList Names(const std::vector<const char*>& names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

// The declared type as the definitions write it, rebuilt from RDB$FIELDS.
// CP943C (68) is the database's default set and is not written; a text blob without a segment
// size stores 80, and SEGMENT SIZE 0 stores NULL.
QString DeclaredType(const TQuery& q)
{
    // The query must select FieldTypeColumns, since the fields are read here by those aliases. The
    // codes are Firebird's own numbers for storage types. The returned text has to equal the
    // definition's text letter for letter, because callers compare strings.
    const int type = int(q.Field(u"FIELD_TYPE"_s).AsInteger());
    const int subType = int(q.Field(u"SUB_TYPE"_s).AsInteger());
    const int charSet = int(q.Field(u"CHARSET_ID"_s).AsInteger());
    switch (type) {
    case 8: return u"INTEGER"_s;
    // NUMERIC and DECIMAL columns can share the 64-bit storage of BIGINT and differ from it in a
    // nonzero sub type. They come out as plain NUMERIC, so such a column is not mistaken for a
    // BIGINT.
    case 16: return subType == 0 ? u"BIGINT"_s : u"NUMERIC"_s;
    case 27: return u"DOUBLE PRECISION"_s;
    case 12: return u"DATE"_s;
    case 13: return u"TIME"_s;
    case 35: return u"TIMESTAMP"_s;
    // The length is counted in characters, as in the declaration; a byte length would be larger
    // for a multi-byte set such as CP943C. Length 20 with set 2 gives "VARCHAR(20) CHARACTER SET
    // ASCII", with set 68 just "VARCHAR(20)". Another set shows up by number, so a column made in
    // the wrong set fails the comparison visibly.
    case 37: {
        QString text = u"VARCHAR(%1)"_s.arg(q.Field(u"CHARACTER_LEN"_s).AsInteger());
        if (charSet == 2)
            text += u" CHARACTER SET ASCII"_s;
        else if (charSet != 68)
            text += u" CHARACTER SET #%1"_s.arg(charSet);
        return text;
    }
    // Sub type 1 is text and the rest is reported as binary; the character set is looked at for
    // text alone. A binary blob with segment length 100 gives "BLOB SUB_TYPE BINARY SEGMENT SIZE
    // 100", and one with 80 gives no size at all.
    case 261: {
        QString text = subType == 1 ? u"BLOB SUB_TYPE TEXT"_s : u"BLOB SUB_TYPE BINARY"_s;
        if (subType == 1 && charSet != 68)
            text += u" CHARACTER SET #%1"_s.arg(charSet);
        // NULL has to be told apart from a number before the value is read, because it stands for
        // a declared size of 0.
        const TField& segment = q.Field(u"SEGMENT_LENGTH"_s);
        if (segment.IsNull())
            text += u" SEGMENT SIZE 0"_s;
        else if (segment.AsInteger() != 80)
            text += u" SEGMENT SIZE %1"_s.arg(segment.AsInteger());
        return text;
    }
    // An unknown code becomes text instead of an error, so the failed comparison names the column
    // and the code.
    default: return u"type #%1"_s.arg(type);
    }
}

// Select-list fragment shared by the column test and the procedure test. The statement around it
// must give RDB$FIELDS the alias F, and the output aliases must stay in step with DeclaredType,
// which looks them up by name.
const QString FieldTypeColumns = uR"(F.RDB$FIELD_TYPE AS FIELD_TYPE, F.RDB$FIELD_SUB_TYPE AS SUB_TYPE,
 F.RDB$CHARACTER_LENGTH AS CHARACTER_LEN, F.RDB$CHARACTER_SET_ID AS CHARSET_ID, F.RDB$SEGMENT_LENGTH AS SEGMENT_LENGTH)"_s;

// Adds a small query helper to the fixture's database. The tests here only read the system tables,
// so they do not depend on each other's order.
class SchemaMetadataTest : public TSchemaFixture {
protected:
    // Every row's columns joined with "|".
    QStringList Rows(const QString& sql, const QString& name = {})
    {
        // The transaction lives for this one call; the rows are copied into strings before it
        // ends.
        TTransaction tr(Db());
        TQuery q(tr, sql);
        // Statements without a :Name parameter ignore the argument, so callers can leave it out.
        if (q.HasParam(u"Name"_s))
            q.Param(u"Name"_s).SetString(name);
        QStringList rows;
        q.Open();
        while (q.Next()) {
            QStringList values;
            // System name columns are fixed-width and padded with blanks. Without trimming, no
            // name would equal its definition.
            for (int i = 0; i < q.FieldCount(); ++i)
                values << q.Field(i).AsString().trimmed();
            rows << values.join(u'|');
        }
        return rows;
    }
};

TEST_F(SchemaMetadataTest, HasExactlyTheDefinedTables)
{
    QStringList expected;
    for (const TTableDef& table : SchemaTables())
        expected << QString::fromUtf8(table.Name);
    // The expected list comes from the definitions, so a table dropped there by accident would
    // disappear from both sides and go unnoticed. The fixed count catches that, and must be
    // changed when a table is added or removed.
    ASSERT_EQ(expected.size(), 119);
    // User tables have a system flag of 0 or NULL, and a view is told from a table by its stored
    // VIEW_BLR. The match ignores order but not extras, so a leftover table fails as well as a
    // lacking one.
    EXPECT_THAT(Rows(uR"(SELECT RDB$RELATION_NAME FROM RDB$RELATIONS
        WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL)"_s),
                UnorderedElementsAreArray(expected));
}

// Column order matters: rows are copied between tables of one layout with "SELECT *".
TEST_F(SchemaMetadataTest, ColumnsInOrderWithTypeNullabilityAndDefault)
{
    TTransaction tr(Db());
    for (const TTableDef& table : SchemaTables()) {
        SCOPED_TRACE(table.Name);
        QStringList expected;
        // One line per column: a NOT NULL INTEGER named Flag with default 7 becomes
        // "Flag|INTEGER|NOT NULL|DEFAULT 7". A nullable column without default keeps its empty
        // parts, as in "Flag|INTEGER||".
        for (const TColumnDef& column : table.Columns)
            expected << u"%1|%2|%3|%4"_s.arg(QString::fromUtf8(column.Name), QString::fromUtf8(column.Type),
                                               column.NotNull ? u"NOT NULL"_s : QString(),
                                               column.Default ? u"DEFAULT "_s + QString::fromUtf8(column.Default) : QString());
        // Position, nullability and default belong to the table's column, while the type is in the
        // RDB$FIELDS row that its field source names. The default is stored as source text
        // including the word DEFAULT, which is why the expected line carries that word too. The
        // cast turns the text blob into a string of up to 200 characters.
        TQuery q(tr, u"SELECT TRIM(RF.RDB$FIELD_NAME) AS FIELD_NAME, "_s + FieldTypeColumns + uR"(,
            COALESCE(RF.RDB$NULL_FLAG, 0) AS NOT_NULL, CAST(RF.RDB$DEFAULT_SOURCE AS VARCHAR(200)) AS DEFAULT_SOURCE
            FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
            WHERE RF.RDB$RELATION_NAME = :Name ORDER BY RF.RDB$FIELD_POSITION)"_s);
        q.Param(u"Name"_s).SetString(QString::fromUtf8(table.Name));
        QStringList actual;
        q.Open();
        while (q.Next())
            actual << u"%1|%2|%3|%4"_s.arg(q.Field(u"FIELD_NAME"_s).AsString(), DeclaredType(q),
                                             q.Field(u"NOT_NULL"_s).AsInteger() == 1 ? u"NOT NULL"_s : QString(),
                                             q.Field(u"DEFAULT_SOURCE"_s).AsString().trimmed());
        EXPECT_THAT(actual, ElementsAreArray(expected));
    }
}

TEST_F(SchemaMetadataTest, PrimaryKeys)
{
    for (const TTableDef& table : SchemaTables()) {
        SCOPED_TRACE(table.Name);
        // The columns of a primary key are found through the index that enforces it, in segment
        // order, so (A, B) and (B, A) differ. For a definition without a primary key both lists
        // are empty, and a key found in the database would then fail.
        EXPECT_THAT(Rows(uR"(SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS RC
            JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME
            WHERE RC.RDB$RELATION_NAME = :Name AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
            ORDER BY S.RDB$FIELD_POSITION)"_s, QString::fromUtf8(table.Name)),
                    ElementsAreArray(Names(table.PrimaryKey)));
    }
}

TEST_F(SchemaMetadataTest, ForeignKeysCascadeOnDeleteAndUpdate)
{
    for (const TTableDef& table : SchemaTables()) {
        SCOPED_TRACE(table.Name);
        QStringList expected;
        // Cascading is not a setting of the definition: both rules are written as fixed text, so a
        // foreign key with another rule on either event fails.
        for (const TForeignKeyDef& key : table.ForeignKeys)
            expected << u"(%1) -> %2 (%3) CASCADE CASCADE"_s.arg(Names(key.Columns).join(u','), QString::fromUtf8(key.RefTable),
                                                              Names(key.RefColumns).join(u','));
        TTransaction tr(Db());
        // RDB$REF_CONSTRAINTS leads from the foreign key to the parent's unique or primary key
        // constraint. Joining both index segments on the same position pairs the first child
        // column with the first parent column, and so on; without that condition a two-column key
        // would return four rows instead of two.
        TQuery q(tr, uR"(SELECT TRIM(RC.RDB$CONSTRAINT_NAME) AS NAME, TRIM(S.RDB$FIELD_NAME) AS FIELD,
            TRIM(UQ.RDB$RELATION_NAME) AS REF_TABLE, TRIM(S2.RDB$FIELD_NAME) AS REF_FIELD,
            TRIM(REF.RDB$UPDATE_RULE) AS UPDATE_RULE, TRIM(REF.RDB$DELETE_RULE) AS DELETE_RULE
            FROM RDB$RELATION_CONSTRAINTS RC
            JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME
            JOIN RDB$RELATION_CONSTRAINTS UQ ON UQ.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ
            JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME
            JOIN RDB$INDEX_SEGMENTS S2 ON S2.RDB$INDEX_NAME = UQ.RDB$INDEX_NAME
                                      AND S2.RDB$FIELD_POSITION = S.RDB$FIELD_POSITION
            WHERE RC.RDB$RELATION_NAME = :Name AND RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'
            ORDER BY 1, S.RDB$FIELD_POSITION)"_s);
        q.Param(u"Name"_s).SetString(QString::fromUtf8(table.Name));
        // A key of several columns arrives as several rows, collected here under the constraint
        // name. That name serves for grouping only and is left out of the compared text.
        std::map<QString, QStringList> fields, refFields;
        std::map<QString, QString> refTable, rules;
        q.Open();
        while (q.Next()) {
            const QString name = q.Field(u"NAME"_s).AsString();
            fields[name] << q.Field(u"FIELD"_s).AsString();
            refFields[name] << q.Field(u"REF_FIELD"_s).AsString();
            refTable[name] = q.Field(u"REF_TABLE"_s).AsString();
            rules[name] = q.Field(u"DELETE_RULE"_s).AsString() + u' ' + q.Field(u"UPDATE_RULE"_s).AsString();
        }
        QStringList actual;
        // The maps iterate by constraint name, which need not follow definition order, hence the
        // unordered match. Two identical foreign keys would still fail, as the number of lines
        // must agree.
        for (const auto& [name, columns] : fields)
            actual << u"(%1) -> %2 (%3) %4"_s.arg(columns.join(u','), refTable[name], refFields[name].join(u','), rules[name]);
        EXPECT_THAT(actual, UnorderedElementsAreArray(expected));
    }
}

TEST_F(SchemaMetadataTest, SecondaryIndexes)
{
    for (const TTableDef& table : SchemaTables()) {
        SCOPED_TRACE(table.Name);
        QStringList expected;
        // An index on A and B that is unique and ascending reads "Name (A,B) UNIQUE". Unlike for
        // foreign keys, the name is part of the comparison.
        for (const TIndexDef& index : table.Indexes)
            expected << u"%1 (%2)%3%4"_s.arg(QString::fromUtf8(index.Name), Names(index.Columns).join(u','),
                                             index.Unique ? u" UNIQUE"_s : QString(),
                                             index.Descending ? u" DESCENDING"_s : QString());
        TTransaction tr(Db());
        // Primary and foreign keys bring indexes of their own. NOT EXISTS removes those that back
        // a constraint, as they are covered by the key tests and have no entry in the definition's
        // index list.
        TQuery q(tr, uR"(SELECT TRIM(I.RDB$INDEX_NAME) AS NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0) AS IS_UNIQUE,
            COALESCE(I.RDB$INDEX_TYPE, 0) AS IS_DESCENDING, COALESCE(I.RDB$INDEX_INACTIVE, 0) AS INACTIVE,
            TRIM(S.RDB$FIELD_NAME) AS FIELD
            FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
            WHERE I.RDB$RELATION_NAME = :Name
              AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME)
            ORDER BY 1, S.RDB$FIELD_POSITION)"_s);
        q.Param(u"Name"_s).SetString(QString::fromUtf8(table.Name));
        std::map<QString, QStringList> fields;
        std::map<QString, QString> flags;
        q.Open();
        while (q.Next()) {
            const QString name = q.Field(u"NAME"_s).AsString();
            fields[name] << q.Field(u"FIELD"_s).AsString();
            // The expected text never contains INACTIVE, so an index that exists but is switched
            // off fails the comparison.
            flags[name] = (q.Field(u"IS_UNIQUE"_s).AsInteger() ? u" UNIQUE"_s : QString())
                          + (q.Field(u"IS_DESCENDING"_s).AsInteger() ? u" DESCENDING"_s : QString())
                          + (q.Field(u"INACTIVE"_s).AsInteger() ? u" INACTIVE"_s : QString());
        }
        QStringList actual;
        for (const auto& [name, columns] : fields)
            actual << u"%1 (%2)%3"_s.arg(name, columns.join(u','), flags[name]);
        EXPECT_THAT(actual, UnorderedElementsAreArray(expected));
    }
}

// The generated keys get "<Table>Sequence" and "<Table>InsertTrigger"; tables with Renew get "<Table>Edit".
TEST_F(SchemaMetadataTest, SequencesAndTriggers)
{
    // Expected names are built from the table name by convention, in one pass over the
    // definitions, and then compared with the whole database. An object left on a table that
    // should have none is therefore found too.
    QStringList sequences, triggers;
    int autoKeys = 0, renewTables = 0;
    for (const TTableDef& table : SchemaTables()) {
        const QString name = QString::fromUtf8(table.Name);
        if (table.AutoKey) {
            ++autoKeys;
            sequences << name + u"Sequence"_s;
            // The table name fills both places: Kadou gives "KadouInsertTrigger|Kadou|1|0". The
            // last part is the inactive flag, so 0 demands an enabled trigger.
            triggers << u"%1InsertTrigger|%1|1|0"_s.arg(name);  // 1: BEFORE INSERT
        }
        if (HasRenewColumn(table)) {
            ++renewTables;
            // The number encodes the order in which the events are declared. INSERT OR UPDATE
            // would fire on the same events but be stored as 17 and fail here.
            triggers << u"%1Edit|%1|11|0"_s.arg(name);  // 11: BEFORE UPDATE OR INSERT
        }
    }
    // Fixed counts guard against a generated key or a Renew column vanishing from the definitions,
    // which the comparisons below could not see. Update them together with the definitions.
    EXPECT_EQ(autoKeys, 31);
    EXPECT_EQ(renewTables, 61);
    EXPECT_THAT(Rows(u"SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s),
                UnorderedElementsAreArray(sequences));
    // Firebird implements cascading foreign keys with triggers of its own. Their system flag is
    // not 0, so the filter keeps them out of the list.
    EXPECT_THAT(Rows(uR"(SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE,
        COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)"_s),
                UnorderedElementsAreArray(triggers));
}

TEST_F(SchemaMetadataTest, ProceduresWithTheirParameters)
{
    QStringList names;
    for (const TProcedureDef& procedure : SchemaProcedures())
        names << QString::fromUtf8(procedure.Name);
    // Compares the names alone first, so that a surplus procedure is found; the loop below visits
    // just the defined ones.
    EXPECT_THAT(Rows(u"SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s),
                UnorderedElementsAreArray(names));

    TTransaction tr(Db());
    for (const TProcedureDef& procedure : SchemaProcedures()) {
        SCOPED_TRACE(procedure.Name);
        QStringList expected;
        for (const TProcedureParamDef& input : procedure.Inputs)
            expected << u"in|%1|%2"_s.arg(QString::fromUtf8(input.Name), QString::fromUtf8(input.Type));
        // The output goes last because the query sorts by parameter type, 0 for inputs before 1
        // for outputs. Inputs are then in declaration order, which callers rely on when they pass
        // arguments by position.
        expected << u"out|%1|%2"_s.arg(QString::fromUtf8(procedure.Output.Name), QString::fromUtf8(procedure.Output.Type));
        TQuery q(tr, u"SELECT TRIM(P.RDB$PARAMETER_NAME) AS NAME, P.RDB$PARAMETER_TYPE AS DIRECTION, "_s
                         + FieldTypeColumns + uR"(
            FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE
            WHERE P.RDB$PROCEDURE_NAME = :Name ORDER BY P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER)"_s);
        q.Param(u"Name"_s).SetString(QString::fromUtf8(procedure.Name));
        QStringList actual;
        q.Open();
        while (q.Next())
            actual << u"%1|%2|%3"_s.arg(q.Field(u"DIRECTION"_s).AsInteger() == 0 ? u"in"_s : u"out"_s,
                                          q.Field(u"NAME"_s).AsString(), DeclaredType(q));
        EXPECT_THAT(actual, ElementsAreArray(expected));
    }
}

// The definitions themselves: creation order puts every referenced table first, and the
// generated key, primary key, index and foreign-key columns all exist.
TEST(SchemaDefinitionTest, ReferencesPointBackwardsToExistingColumns)
{
    // Holds the tables that come earlier in the list. This test needs no database: it checks the
    // definitions against themselves.
    std::set<std::string> created;
    for (const TTableDef& table : SchemaTables()) {
        SCOPED_TRACE(table.Name);
        // True for an empty column list, so a table without a primary key passes.
        auto hasColumns = [](const TTableDef& t, const std::vector<const char*>& columns) {
            return std::all_of(columns.begin(), columns.end(), [&](const char* c) { return FindColumnDef(t, c); });
        };
        EXPECT_TRUE(hasColumns(table, table.PrimaryKey));
        if (table.AutoKey) {
            EXPECT_TRUE(FindColumnDef(table, table.AutoKey));
        }
        for (const TIndexDef& index : table.Indexes)
            EXPECT_TRUE(hasColumns(table, index.Columns)) << index.Name;
        for (const TForeignKeyDef& key : table.ForeignKeys) {
            // The table's own name is added only after this loop, so a reference to itself is
            // reported as well as one to a later table.
            EXPECT_TRUE(created.count(key.RefTable)) << key.RefTable << " is created later";
            EXPECT_TRUE(hasColumns(table, key.Columns));
            const TTableDef* ref = FindTableDef(key.RefTable);
            // Ends the test here, since the next line dereferences the pointer.
            ASSERT_NE(ref, nullptr);
            EXPECT_TRUE(hasColumns(*ref, key.RefColumns));
        }
        // Insertion fails for a name already in the set, which reveals a table listed twice.
        EXPECT_TRUE(created.insert(table.Name).second) << "defined twice";
    }
    for (const TProcedureDef& procedure : SchemaProcedures()) {
        const TTableDef* table = FindTableDef(procedure.Table);
        ASSERT_NE(table, nullptr) << procedure.Name;
        // A procedure returns the generated key, so its key column must be the table's AutoKey.
        // The comparison is by text and accepts a null pointer, so a table without a generated key
        // gives a failure, not a crash.
        EXPECT_STREQ(table->AutoKey, procedure.KeyColumn) << procedure.Name;
        for (const TProcedureParamDef& input : procedure.Inputs) {
            const TColumnDef* column = FindColumnDef(*table, input.Name);
            ASSERT_NE(column, nullptr) << procedure.Name << " " << input.Name;
            // The type texts must be identical, including any character set, so widening a column
            // means changing the procedure's input with it.
            EXPECT_STREQ(column->Type, input.Type) << procedure.Name << " " << input.Name;
        }
    }
}

} // namespace
