#include "platform/db/RowsBlock.h"
#include "platform/db/PreparedStatements.h"

#include "support/FirebirdServer.h"
#include "support/RoundTripProxy.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString CreateLine =
    uR"(CREATE TABLE "Line" ("KeyNo" INTEGER NOT NULL PRIMARY KEY, "Name" VARCHAR(20), "Price" NUMERIC(18, 4)))"_s;
const QString InsertLine = uR"(INSERT INTO "Line" ("KeyNo", "Name", "Price") VALUES (:Key, :Name, :Price))"_s;
const std::vector<TBlockColumn> LineColumns{
    {u"Key"_s, u"INTEGER"_s}, {u"Name"_s, u"VARCHAR(20)"_s}, {u"Price"_s, u"NUMERIC(18, 4)"_s}};

// Row `key` as the tests write it: a Japanese name, an exact price, every seventh name NULL.
void FillRow(TRowsBlock& block, int key)
{
    block.AddRow();
    block.Param(u"Key"_s).SetInteger(key);
    if (key % 7 == 0) block.Param(u"Name"_s).SetNull();
    else block.Param(u"Name"_s).SetString(u"品～%1"_s.arg(key));
    block.Param(u"Price"_s).SetCurrency(Currency::FromScaled(key * 10000 + 1234));
}

QStringList ReadLines(TDatabase& db)
{
    TTransaction tr(db);
    TQuery q(tr, uR"(SELECT "KeyNo", "Name", "Price" FROM "Line" ORDER BY 1)"_s);
    q.Open();
    QStringList rows;
    while (q.Next())
        rows << u"%1|%2|%3"_s.arg(q.Field(0).AsInteger())
                    .arg(q.Field(1).IsNull() ? u"NULL"_s : q.Field(1).AsString(),
                         q.Field(2).IsNull() ? u"NULL"_s : QString::number(q.Field(2).AsCurrency().Scaled()));
    return rows;
}

QStringList ExpectedLines(int count)
{
    QStringList rows;
    for (int key = 1; key <= count; ++key)
        rows << u"%1|%2|%3"_s.arg(key).arg(key % 7 == 0 ? u"NULL"_s : u"品～%1"_s.arg(key)).arg(key * 10000 + 1234);
    return rows;
}

class RowsBlock : public ::testing::Test {
protected:
    void SetUp() override { Ddl(Temp.Db(), CreateLine); }
    TTempDatabase Temp;
};

// Every row arrives with its own values, below, at and past the size of one block, and the
// blocks reuse their statements.
TEST_F(RowsBlock, WritesEveryRowWithItsValues)
{
    for (const int count : {0, 1, TRowsBlock::MaxRows - 1, TRowsBlock::MaxRows, TRowsBlock::MaxRows + 1, 150}) {
        SCOPED_TRACE(count);
        {
            TTransaction tr(Temp.Db());
            tr.ExecuteImmediate(uR"(DELETE FROM "Line")"_s);
            tr.Commit();
        }
        TTransaction tr(Temp.Db());
        TRowsBlock block(tr, InsertLine, LineColumns);
        for (int key = 1; key <= count; ++key) FillRow(block, key);
        EXPECT_EQ(block.PendingRows(), count == 0 ? 0 : (count - 1) % TRowsBlock::MaxRows + 1);
        block.Flush();
        EXPECT_EQ(block.PendingRows(), 0);
        tr.Commit();
        EXPECT_EQ(ReadLines(Temp.Db()), ExpectedLines(count));
    }
    // The blocks of 64 and of 22 rows were prepared by the writes above.
    const int before = PreparedStatementCount(Temp.Db());
    TTransaction tr(Temp.Db());
    TRowsBlock block(tr, InsertLine, LineColumns);
    for (int key = 1001; key <= 1150; ++key) FillRow(block, key);
    block.Flush();
    tr.Rollback();
    EXPECT_EQ(PreparedStatementCount(Temp.Db()) - before, 0);
}

// A parameter used twice takes its row's value in both places; quoted text that looks like a
// parameter is left alone.
TEST_F(RowsBlock, RowStatementsOfEveryKind)
{
    {
        TTransaction tr(Temp.Db());
        TRowsBlock insert(tr, InsertLine, LineColumns);
        for (int key = 1; key <= 3; ++key) FillRow(insert, key);
        insert.Flush();
        TRowsBlock update(tr, uR"(UPDATE "Line" SET "Name" = ':Key' || :Key, "Price" = :Key WHERE "KeyNo" = :Key)"_s,
                          {{u"Key"_s, u"INTEGER"_s}});
        update.AddRow();
        update.Param(u"Key"_s).SetInteger(2);
        update.Flush();
        TRowsBlock remove(tr, uR"(DELETE FROM "Line" WHERE "KeyNo" = :Key)"_s, {{u"Key"_s, u"INTEGER"_s}});
        remove.AddRow();
        remove.Param(u"Key"_s).SetInteger(3);
        remove.Flush();
        tr.Commit();
    }
    EXPECT_EQ(ReadLines(Temp.Db()), QStringList({u"1|品～1|11234"_s, u"2|:Key2|20000"_s}));
}

// A row that fails undoes its whole block, and the rows never flushed are never written.
TEST_F(RowsBlock, FailedBlockWritesNothing)
{
    TTransaction tr(Temp.Db());
    TRowsBlock block(tr, InsertLine, LineColumns);
    for (int key : {1, 2, 1}) FillRow(block, key);
    EXPECT_THROW(block.Flush(), EDatabaseError);
    EXPECT_EQ(block.PendingRows(), 0);   // not sent again with the next block
    FillRow(block, 5);
    block.Flush();
    FillRow(block, 6);   // dropped with the block
    tr.Commit();
    const QStringList all = ExpectedLines(5);
    EXPECT_EQ(ReadLines(Temp.Db()), QStringList{all.last()});
}

TEST_F(RowsBlock, RefusesUnknownNames)
{
    TTransaction tr(Temp.Db());
    EXPECT_THROW(TRowsBlock(tr, InsertLine, {{u"Key"_s, u"INTEGER"_s}}), std::invalid_argument);
    TRowsBlock block(tr, InsertLine, LineColumns);
    EXPECT_THROW(block.Param(u"Key"_s), std::logic_error);
    block.AddRow();
    EXPECT_THROW(block.Param(u"Memo"_s), std::invalid_argument);
}

// Across a LAN: a hundred rows in two blocks cost two round trips once their statements are kept.
TEST(RowsBlockOnAServer, HundredRowsCostTwoRoundTrips)
{
    TFirebirdServer server;
    if (!server.Running()) GTEST_SKIP() << server.Error().toStdString();
    TRoundTripProxy proxy(server.Port(), std::chrono::microseconds(0));
    ASSERT_TRUE(proxy.Listening());
    QTemporaryDir folder;
    TDatabase db;
    db.Create(u"127.0.0.1/%1:%2"_s.arg(proxy.Port()).arg(folder.filePath(u"lan.fdb"_s)));
    Ddl(db, CreateLine);
    const auto write = [&](int from) {
        TTransaction tr(db);
        TRowsBlock block(tr, InsertLine, LineColumns);
        proxy.ResetCount();
        for (int key = from; key < from + 100; ++key) FillRow(block, key);
        block.Flush();
        const long trips = proxy.RoundTrips();
        tr.Commit();
        return trips;
    };
    write(1);
    EXPECT_EQ(write(101), 2);
    EXPECT_EQ(ReadLines(db).size(), 200);
    db.Drop();
}

} // namespace
