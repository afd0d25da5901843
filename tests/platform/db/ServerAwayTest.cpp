// A terminal's connection while its database server goes away and comes back: every failure
// says the server is not there, in the system's words, nothing is half-written, and the next
// unit of work attaches again by itself once the server is back.

#include "platform/db/TransactionScope.h"

#include "support/FirebirdServer.h"
#include "support/LineTable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs work, which must fail as a lost connection in the system's words.
template <class F> void ExpectLost(const char* what, F work)
{
    try {
        work();
        ADD_FAILURE() << what << ": went through without its server";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(IsConnectionLost(e.ErrorCode())) << what << ": " << e.ErrorCode() << ' ' << e.EngineText().toStdString();
        EXPECT_EQ(e.Message(), ConnectionLostText) << what;
    }
}

class ServerAwayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Server = std::make_unique<TFirebirdServer>(); }
    static void TearDownTestSuite() { Server.reset(); }
    void SetUp() override
    {
        if (!Server->Running() && !Server->Start()) GTEST_SKIP() << Server->Error().toStdString();
        Name = Server->ConnectionString(Folder.filePath(u"away.fdb"_s));
        Db.Create(Name);
        TTransaction tr(Db);
        tr.ExecuteImmediate(uR"(CREATE TABLE "Line" ("KeyNo" INTEGER NOT NULL PRIMARY KEY))"_s);
        tr.Commit();
    }
    void TearDown() override
    {
        SetEngineErrorLog(nullptr);
        if (Server->Running() || Server->Start()) {
            Db.Attach(Name);
            Db.Drop();
        }
    }
    void Restart()
    {
        Server->Stop();
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    }

    static std::unique_ptr<TFirebirdServer> Server;
    QTemporaryDir Folder;
    QString Name;
    TDatabase Db;
};

std::unique_ptr<TFirebirdServer> ServerAwayTest::Server;

// A unit cut off by the server going away writes nothing; while it is away every unit, reading
// or writing, fails at once as a lost connection; once it is back the next one attaches again.
TEST_F(ServerAwayTest, UnitsFailInTheSystemsWordsWhileTheServerIsAwayAndGoOnWhenItIsBack)
{
    InsertLine(Db, 1);
    {
        TTransactionScope unit(Db);
        TQuery(unit.Transaction(), uR"(INSERT INTO "Line" ("KeyNo") VALUES (2))"_s).Execute();
        Server->Stop();
        ExpectLost("the commit", [&] { unit.Commit(); });
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        ExpectLost("a read", [&] { CountLines(Db); });
        ExpectLost("a write", [&] { InsertLine(Db, 3); });
    }
    ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    EXPECT_EQ(CountLines(Db), 1) << "the cut unit left nothing";
    InsertLine(Db, 2);
    EXPECT_EQ(CountLines(Db), 2);
}

// A transaction begun before another unit attached again (the server went away and came back
// in between) went with the old attachment: using it says so, ending it raises nothing, and the
// connection goes on.
TEST_F(ServerAwayTest, ATransactionOfTheAttachmentGivenUpSaysTheConnectionWasLost)
{
    auto held = std::make_unique<TTransaction>(Db);
    auto read = std::make_unique<TQuery>(*held, uR"(SELECT COUNT(*) FROM "Line")"_s);
    read->Open();
    Restart();
    InsertLine(Db, 1);   // attaches again
    EXPECT_FALSE(held->Active());
    ExpectLost("a fetch", [&] { read->Next(); });
    ExpectLost("a statement", [&] { TQuery(*held, uR"(SELECT COUNT(*) FROM "Line")"_s).Execute(); });
    ExpectLost("the commit", [&] { held->Commit(); });
    EXPECT_NO_THROW(read->Close());
    EXPECT_NO_THROW(read.reset());
    EXPECT_NO_THROW(held->Rollback());
    EXPECT_NO_THROW(held.reset());
    // Started again, it works on the new attachment.
    TTransaction again(Db);
    TQuery count(again, uR"(SELECT COUNT(*) FROM "Line")"_s);
    count.Execute();
    EXPECT_EQ(count.Field(0).AsInteger(), 1);
}

// The connection closed for a backup cannot open again while the server is away: the units
// after it attach by the same name once the server is back.
TEST_F(ServerAwayTest, AConnectionThatCouldNotOpenAgainAttachesWithTheNextUnit)
{
    InsertLine(Db, 1);
    Db.Detach();
    Server->Stop();
    ExpectLost("the attach", [&] { Db.Attach(Name); });
    ExpectLost("a read", [&] { CountLines(Db); });
    ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    EXPECT_EQ(CountLines(Db), 1);
    InsertLine(Db, 2);
    EXPECT_TRUE(Db.Connected());
}

// Work that retries by itself meets the lost connection every time: the log says it once, and
// once more when the connection is back.
TEST_F(ServerAwayTest, TheLogSaysALostConnectionOnceAndOnceMoreWhenItIsBack)
{
    QStringList logged;
    SetEngineErrorLog([&logged](const QString& text) { logged << text; });
    Server->Stop();
    for (int attempt = 0; attempt < 10; ++attempt) {
        EXPECT_THROW(CountLines(Db), EDatabaseError);
        EXPECT_THROW(InsertLine(Db, 1), EDatabaseError);
    }
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith(u"データベースエラー Code:"_s)) << logged[0].toStdString();
    ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    InsertLine(Db, 1);
    EXPECT_EQ(CountLines(Db), 1);
    EXPECT_EQ(logged.mid(1), QStringList{u"データベースに再接続しました"_s});
}

} // namespace
