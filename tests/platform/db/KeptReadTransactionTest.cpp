// Units that only read run in the connection's kept read transaction: across a LAN they cost
// their statements only, they see what others committed since, and they go on by themselves
// after the server went away and came back.

#include "platform/db/KeptReadTransaction.h"
#include "platform/db/TransactionScope.h"

#include "support/FirebirdServer.h"
#include "support/LineTable.h"
#include "support/RoundTripProxy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class KeptReadTransactionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Server = std::make_unique<TFirebirdServer>(); }
    static void TearDownTestSuite() { Server.reset(); }
    void SetUp() override
    {
        if (!Server->Running()) GTEST_SKIP() << Server->Error().toStdString();
        Proxy = std::make_unique<TRoundTripProxy>(Server->Port(), std::chrono::microseconds(0));
        ASSERT_TRUE(Proxy->Listening());
        Db.Create(u"127.0.0.1/%1:%2"_s.arg(Proxy->Port()).arg(Folder.filePath(u"kept.fdb"_s)));
        TTransaction tr(Db);
        tr.ExecuteImmediate(uR"(CREATE TABLE "Line" ("KeyNo" INTEGER NOT NULL PRIMARY KEY))"_s);
        tr.Commit();
    }
    void TearDown() override
    {
        if (Db.Connected()) Db.Drop();
    }

    static std::unique_ptr<TFirebirdServer> Server;
    std::unique_ptr<TRoundTripProxy> Proxy;
    QTemporaryDir Folder;
    TDatabase Db;
};

std::unique_ptr<TFirebirdServer> KeptReadTransactionTest::Server;

// Reading units one after another share one transaction: each costs its statement's round
// trips, no start and commit; and each sees what another connection committed meanwhile.
TEST_F(KeptReadTransactionTest, ReadUnitsShareOneTransactionAndSeeNewCommits)
{
    EXPECT_EQ(CountLines(Db), 0);
    TTransaction* first = nullptr;
    {
        TTransactionScope scope(Db, {.ReadOnly = true});
        first = &scope.Transaction();
        EXPECT_TRUE(IsKeptReadTransaction(*first));
    }
    TDatabase other;
    other.Attach(Server->ConnectionString(Folder.filePath(u"kept.fdb"_s)));
    Proxy->ResetCount();
    for (int key = 1; key <= 5; ++key) {
        InsertLine(other, key);
        EXPECT_EQ(CountLines(Db), key);
    }
    // One round trip for the select and its row, one to close the cursor at most.
    EXPECT_LE(Proxy->RoundTrips(), 5 * 2);
    {
        TTransactionScope scope(Db, {.ReadOnly = true});
        EXPECT_EQ(&scope.Transaction(), first);
    }
    // A writing unit and a snapshot have transactions of their own.
    TTransactionScope snapshot(other, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    EXPECT_FALSE(IsKeptReadTransaction(snapshot.Transaction()));
    TTransactionScope writing(Db, {});
    EXPECT_FALSE(IsKeptReadTransaction(writing.Transaction()));
}

// A read that fails inside the unit leaves the kept transaction usable for the next unit.
TEST_F(KeptReadTransactionTest, AFailedReadLeavesTheNextUnitWorking)
{
    {
        TTransactionScope scope(Db, {.ReadOnly = true});
        EXPECT_THROW(TQuery(scope.Transaction(), uR"(SELECT "Nothing" FROM "Line")"_s).Execute(), EDatabaseError);
    }
    InsertLine(Db, 1);
    EXPECT_EQ(CountLines(Db), 1);
}

// The server went away and came back between two reads: the next read attaches again by itself,
// and a read while the server is away fails as a lost connection.
TEST_F(KeptReadTransactionTest, AReadAfterTheServerCameBackGoesOn)
{
    InsertLine(Db, 1);
    EXPECT_EQ(CountLines(Db), 1);
    Server->Stop();
    try {
        CountLines(Db);
        ADD_FAILURE() << "a read without its server succeeded";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(IsConnectionLost(e.ErrorCode())) << e.ErrorCode();
    }
    ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    EXPECT_EQ(CountLines(Db), 1);
    // Straight after a restart with no read in between, too.
    Server->Stop();
    ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    EXPECT_EQ(CountLines(Db), 1);
    InsertLine(Db, 2);
    EXPECT_EQ(CountLines(Db), 2);
}

} // namespace
