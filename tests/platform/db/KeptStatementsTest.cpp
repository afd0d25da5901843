#include "platform/db/Database.h"
#include "platform/db/PreparedStatements.h"

#include "support/FirebirdServer.h"
#include "support/RoundTripProxy.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class KeptStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ddl(Temp.Db(), uR"(CREATE TABLE "Line" ("KeyNo" INTEGER NOT NULL PRIMARY KEY, "Name" VARCHAR(20)))"_s);
        TTransaction tr(Temp.Db());
        TQuery insert(tr, uR"(INSERT INTO "Line" ("KeyNo", "Name") VALUES (:Key, :Name))"_s);
        for (int key = 1; key <= 3; ++key) {
            insert.Param(u"Key"_s).SetInteger(key);
            insert.Param(u"Name"_s).SetString(u"品%1"_s.arg(key));
            insert.Execute();
        }
        tr.Commit();
    }
    TTempDatabase Temp;
};

// A query built inside a loop, in one unit of work and across several, prepares its statement
// once: the loop's later queries reuse it.
TEST_F(KeptStatements, QueriesInALoopPrepareTheirStatementOnce)
{
    const int before = PreparedStatementCount(Temp.Db());
    for (int unit = 0; unit < 3; ++unit) {
        TTransaction tr(Temp.Db());
        for (int key = 1; key <= 3; ++key) {
            TQuery read(tr, uR"(SELECT "Name" FROM "Line" WHERE "KeyNo" = :Key)"_s);
            read.Param(u"Key"_s).SetInteger(key);
            ASSERT_TRUE(read.OpenFirst());
            EXPECT_EQ(read.Field(u"Name"_s).AsString(), u"品%1"_s.arg(key));
            TQuery write(tr, uR"(UPDATE "Line" SET "Name" = "Name" WHERE "KeyNo" = :Key)"_s);
            write.Param(u"Key"_s).SetInteger(key);
            write.Execute();
            EXPECT_EQ(write.RowsAffected(), 1);   // the count is there for the caller who asks
        }
        tr.Commit();
    }
    EXPECT_EQ(PreparedStatementCount(Temp.Db()) - before, 2);
    // Another connection keeps its own.
    TDatabase other;
    other.Attach(Temp.DatabaseName());
    TTransaction tr(other);
    TQuery read(tr, uR"(SELECT "Name" FROM "Line" WHERE "KeyNo" = :Key)"_s);
    read.Param(u"Key"_s).SetInteger(1);
    EXPECT_TRUE(read.OpenFirst());
    EXPECT_EQ(PreparedStatementCount(other), 1);
}

// Two queries of one text open at once (a nested read) each have their own cursor.
TEST_F(KeptStatements, NestedQueriesOfOneTextKeepTheirOwnCursors)
{
    const QString sql = uR"(SELECT "KeyNo" FROM "Line" WHERE "KeyNo" >= :Low ORDER BY 1)"_s;
    TTransaction tr(Temp.Db());
    QStringList pairs;
    TQuery outer(tr, sql);
    outer.Param(u"Low"_s).SetInteger(2);
    outer.Open();
    while (outer.Next()) {
        TQuery inner(tr, sql);
        inner.Param(u"Low"_s).SetInteger(int(outer.Field(0).AsInteger()));
        inner.Open();
        while (inner.Next()) pairs << u"%1-%2"_s.arg(outer.Field(0).AsInteger()).arg(inner.Field(0).AsInteger());
    }
    EXPECT_EQ(pairs, QStringList({u"2-2"_s, u"2-3"_s, u"3-3"_s}));
    // A query left with its cursor open gives its statement back ready to run again.
    {
        TQuery open(tr, sql);
        open.Param(u"Low"_s).SetInteger(1);
        open.OpenFirst();
    }
    TQuery again(tr, sql);
    again.Param(u"Low"_s).SetInteger(3);
    ASSERT_TRUE(again.OpenFirst());
    EXPECT_EQ(again.Field(0).AsInteger(), 3);
    EXPECT_FALSE(again.Next());
}

// A query that outlives its unit of work with its cursor open (read one row, commit, go) gives
// its statement back, and the next unit runs it.
TEST_F(KeptStatements, QueryOutlivingItsTransactionLeavesTheStatementUsable)
{
    const QString sql = uR"(SELECT "Name" FROM "Line" WHERE "KeyNo" = :Key)"_s;
    const auto read = [&](int key) {
        auto tr = std::make_unique<TTransaction>(Temp.Db());
        TQuery q(*tr, sql);
        q.Param(u"Key"_s).SetInteger(key);
        EXPECT_TRUE(q.OpenFirst());
        const QString name = q.Field(0).AsString();
        tr->Commit();
        tr.reset();   // the transaction object goes before the query
        return name;
    };
    const int before = PreparedStatementCount(Temp.Db());
    EXPECT_EQ(read(1), u"品1"_s);
    EXPECT_EQ(read(2), u"品2"_s);
    EXPECT_EQ(read(3), u"品3"_s);
    EXPECT_EQ(PreparedStatementCount(Temp.Db()) - before, 1);
}

// A schema change lets go of the kept statements: the table's change does not fail as "in use",
// and a statement prepared again sees the table as it is now.
TEST_F(KeptStatements, SchemaChangeLetsGoOfTheKeptStatements)
{
    const QString all = uR"(SELECT * FROM "Line" WHERE "KeyNo" = 1)"_s;
    auto columns = [&] {
        TTransaction tr(Temp.Db());
        TQuery q(tr, all);
        q.OpenFirst();
        return q.FieldCount();
    };
    EXPECT_EQ(columns(), 2);
    Ddl(Temp.Db(), uR"(ALTER TABLE "Line" ADD "Price" INTEGER)"_s);
    EXPECT_EQ(columns(), 3);
    {
        // the same through a query, as the upgrade chain runs some of its changes
        TTransaction tr(Temp.Db());
        TQuery(tr, uR"(ALTER TABLE "Line" ADD "Memo" VARCHAR(10))"_s).Execute();
        tr.Commit();
    }
    EXPECT_EQ(columns(), 4);
    Ddl(Temp.Db(), uR"(DROP TABLE "Line")"_s);
    TTransaction tr(Temp.Db());
    EXPECT_THROW(TQuery(tr, all).Execute(), EDatabaseError);
}

// Across a LAN: a kept statement's writes cost one round trip each (no prepare, no count
// asked), and a read of many rows comes in blocks, not a round trip per row.
TEST(KeptStatementsOnAServer, WritesAndReadsCostFewRoundTrips)
{
    TFirebirdServer server;
    if (!server.Running()) GTEST_SKIP() << server.Error().toStdString();
    TRoundTripProxy proxy(server.Port(), std::chrono::microseconds(0));
    ASSERT_TRUE(proxy.Listening());
    QTemporaryDir folder;
    const QString path = folder.filePath(u"lan.fdb"_s);
    TDatabase db;
    db.Create(u"127.0.0.1/%1:%2"_s.arg(proxy.Port()).arg(path));
    Ddl(db, uR"(CREATE TABLE "Line" ("KeyNo" INTEGER NOT NULL PRIMARY KEY, "Name" VARCHAR(20)))"_s);

    TTransaction tr(db);
    const auto insertRows = [&](int from, int to) {
        for (int key = from; key < to; ++key) {
            TQuery insert(tr, uR"(INSERT INTO "Line" ("KeyNo", "Name") VALUES (:Key, 'x'))"_s);
            insert.Param(u"Key"_s).SetInteger(key);
            insert.Execute();
        }
    };
    insertRows(0, 1);
    proxy.ResetCount();
    insertRows(1, 101);
    EXPECT_LE(proxy.RoundTrips(), 100);
    tr.Commit();

    // On a server too, a query outliving its transaction leaves its statement usable, and its
    // cursor, ended with the transaction, goes without an error in the log.
    QStringList logged;
    SetEngineErrorLog([&logged](const QString& text) { logged << text; });
    for (int key : {1, 2}) {
        auto one = std::make_unique<TTransaction>(db);
        TQuery q(*one, uR"(SELECT "Name" FROM "Line" WHERE "KeyNo" = :Key)"_s);
        q.Param(u"Key"_s).SetInteger(key);
        EXPECT_TRUE(q.OpenFirst());
        one->Commit();
        one.reset();
    }
    for (int key : {1, 2}) {
        TTransaction one(db);
        TQuery q(one, uR"(SELECT "Name" FROM "Line" WHERE "KeyNo" >= :Key)"_s);
        q.Param(u"Key"_s).SetInteger(key);
        EXPECT_TRUE(q.OpenFirst());
        one.Commit();
    }
    SetEngineErrorLog(nullptr);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();

    TTransaction read(db);
    TQuery all(read, uR"(SELECT "KeyNo", "Name" FROM "Line" ORDER BY 1)"_s);
    all.Open();
    proxy.ResetCount();
    int rows = 0;
    while (all.Next()) ++rows;
    EXPECT_EQ(rows, 101);
    EXPECT_LE(proxy.RoundTrips(), 5);
    all.Close();
    read.Commit();
    db.Drop();
}

} // namespace
