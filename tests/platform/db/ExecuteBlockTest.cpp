#include "platform/db/ExecuteBlock.h"
#include "platform/db/GuardedParts.h"
#include "platform/db/PreparedStatements.h"

#include "support/FirebirdServer.h"
#include "support/RoundTripProxy.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString CreateTableLine = uR"(CREATE TABLE "Line" ("Rptr" INTEGER NOT NULL, "Code" INTEGER NOT NULL, )"
                           uR"("Name" VARCHAR(20), "Price" DOUBLE PRECISION, PRIMARY KEY ("Rptr", "Code")))"_s;

// Table rptr's lines 1..count as a part: the names Japanese, every third NULL, exact prices.
TExecuteBlock TableLines(int rptr, int count)
{
    TExecuteBlock block;
    const QString r = block.Input(u"INTEGER"_s, rptr);
    for (int code = 1; code <= count; ++code) {
        const QString c = block.Input(u"INTEGER"_s, code);
        const QString name = block.Input(u"VARCHAR(20)"_s, code % 3 == 0 ? QVariant() : QVariant(u"品～%1"_s.arg(code)));
        const QString price = block.Money(Currency::FromScaled(rptr * 1000000 + code * 10000 + 5000));
        block.Add(uR"(UPDATE OR INSERT INTO "Line" ("Rptr", "Code", "Name", "Price") VALUES (%1, %2, %3, %4) )"
                  uR"(MATCHING ("Rptr", "Code"))"_s.arg(r, c, name, price));
    }
    return block;
}

QStringList ExpectedTableLines(int rptr, int count)
{
    QStringList rows;
    for (int code = 1; code <= count; ++code)
        rows << u"%1|%2|%3|%4"_s.arg(rptr).arg(code)
                    .arg(code % 3 == 0 ? u"NULL"_s : u"品～%1"_s.arg(code))
                    .arg(rptr * 1000000 + code * 10000 + 5000);
    return rows;
}

QStringList ReadTableLines(TDatabase& db)
{
    TTransaction tr(db);
    TQuery q(tr, uR"(SELECT "Rptr", "Code", "Name", "Price" FROM "Line" ORDER BY 1, 2)"_s);
    q.Open();
    QStringList rows;
    while (q.Next())
        rows << u"%1|%2|%3|%4"_s.arg(q.Field(0).AsInteger()).arg(q.Field(1).AsInteger())
                    .arg(q.Field(2).IsNull() ? u"NULL"_s : q.Field(2).AsString())
                    .arg(q.Field(3).AsCurrency().Scaled());
    return rows;
}

class ExecuteBlock : public ::testing::Test {
protected:
    void SetUp() override { Ddl(Temp.Db(), CreateTableLine); }
    TTempDatabase Temp;
};

// The statements arrive with their own values; a failing one undoes the whole block; a block of
// the same shape runs on the kept statement.
TEST_F(ExecuteBlock, WritesItsStatementsAllOrNone)
{
    {
        TTransaction tr(Temp.Db());
        TableLines(1, 4).Execute(tr);
        TExecuteBlock empty;
        empty.Execute(tr);   // nothing to send
        tr.Commit();
    }
    EXPECT_EQ(ReadTableLines(Temp.Db()), ExpectedTableLines(1, 4));

    const int before = PreparedStatementCount(Temp.Db());
    TTransaction tr(Temp.Db());
    TExecuteBlock failing = TableLines(2, 4);
    failing.Add(uR"(INSERT INTO "Line" ("Rptr", "Code") VALUES (1, 1))"_s);   // a key that is there
    EXPECT_THROW(failing.Execute(tr), EDatabaseError);
    TableLines(3, 4).Execute(tr);
    tr.Commit();
    EXPECT_EQ(ReadTableLines(Temp.Db()), ExpectedTableLines(1, 4) + ExpectedTableLines(3, 4));
    // The failing block's shape was new; the last one's was kept from the first.
    EXPECT_EQ(PreparedStatementCount(Temp.Db()) - before, 1);
}

// Each part stands or falls alone: a part with a failing statement is undone whole and
// reported, the parts beside it in its block stand, parts past one block's size go to the
// next block, and a part too large for any statement fails alone.
TEST_F(ExecuteBlock, GuardedPartsFailAlone)
{
    TTransaction tr(Temp.Db());
    TGuardedParts parts(tr);
    TExecuteBlock broken = TableLines(5, 3);
    broken.Add(uR"(INSERT INTO "Line" ("Rptr", "Code") VALUES (5, 1))"_s);   // its own first line again
    parts.Add(4, TableLines(4, 2));
    parts.Add(5, std::move(broken));
    parts.Add(6, TExecuteBlock());   // nothing to write: no part
    // 4 + 20 × 5 statements: three blocks.
    for (int rptr = 10; rptr < 30; ++rptr) parts.Add(rptr, TableLines(rptr, 5));
    parts.Add(7, TableLines(7, 200));   // past what the engine takes in one statement
    parts.Add(30, TableLines(30, 1));
    parts.Flush();
    tr.Commit();
    ASSERT_EQ(parts.Failures().size(), 2u);
    EXPECT_EQ(parts.Failures()[0].Key, 5);
    EXPECT_EQ(parts.Failures()[0].Error.ErrorCode(), FbCode::UniqueViolation);
    EXPECT_EQ(parts.Failures()[1].Key, 7);
    QStringList expected = ExpectedTableLines(4, 2);
    for (int rptr = 10; rptr < 31; ++rptr) expected += ExpectedTableLines(rptr, rptr < 30 ? 5 : 1);
    EXPECT_EQ(ReadTableLines(Temp.Db()), expected);
}

// A row another transaction holds fails only the part that writes it; the unit goes on and
// commits the others.
TEST_F(ExecuteBlock, RowHeldElsewhereFailsOnlyItsPart)
{
    {
        TTransaction tr(Temp.Db());
        TableLines(1, 2).Execute(tr);
        TableLines(2, 2).Execute(tr);
        tr.Commit();
    }
    TDatabase other;
    other.Attach(Temp.DatabaseName());
    TTransaction holder(other);
    TQuery(holder, uR"(UPDATE "Line" SET "Name" = 'held' WHERE "Rptr" = 1 AND "Code" = 2)"_s).Execute();

    TTransaction tr(Temp.Db());
    TGuardedParts parts(tr);
    parts.Add(1, TableLines(1, 3));
    parts.Add(2, TableLines(2, 3));
    parts.Flush();
    tr.Commit();
    holder.Rollback();
    ASSERT_EQ(parts.Failures().size(), 1u);
    EXPECT_EQ(parts.Failures()[0].Key, 1);
    EXPECT_TRUE(parts.Failures()[0].Error.ErrorCode() == FbCode::Deadlock
                || parts.Failures()[0].Error.ErrorCode() == FbCode::LockConflict)
        << parts.Failures()[0].Error.ErrorCode();
    EXPECT_FALSE(parts.Failures()[0].Error.Message().isEmpty());
    // Table 1 as it was (its third line not added either), table 2 with its third line.
    EXPECT_EQ(ReadTableLines(Temp.Db()), ExpectedTableLines(1, 2) + ExpectedTableLines(2, 3));
}

// Across a LAN: twenty tables' parts in one block cost one round trip once the block's
// statement is kept.
TEST(GuardedPartsOnAServer, TwentyTablesCostOneRoundTrip)
{
    TFirebirdServer server;
    if (!server.Running()) GTEST_SKIP() << server.Error().toStdString();
    TRoundTripProxy proxy(server.Port(), std::chrono::microseconds(0));
    ASSERT_TRUE(proxy.Listening());
    QTemporaryDir folder;
    TDatabase db;
    db.Create(u"127.0.0.1/%1:%2"_s.arg(proxy.Port()).arg(folder.filePath(u"lan.fdb"_s)));
    Ddl(db, CreateTableLine);
    const auto write = [&] {
        TTransaction tr(db);
        TGuardedParts parts(tr);
        proxy.ResetCount();
        for (int rptr = 0; rptr < 20; ++rptr) parts.Add(rptr, TableLines(rptr, 3));
        parts.Flush();
        const long trips = proxy.RoundTrips();
        tr.Commit();
        EXPECT_TRUE(parts.Failures().empty());
        return trips;
    };
    write();
    EXPECT_EQ(write(), 1);
    EXPECT_EQ(ReadTableLines(db).size(), 60);
    db.Drop();
}

} // namespace
