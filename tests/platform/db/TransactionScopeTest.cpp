// The unit of work: nested scopes join the outermost, which alone commits; an inner failure
// rolls everything back; work queued for after the commit runs only after a real commit.

#include "platform/db/TransactionChecks.h"
#include "platform/db/TransactionScope.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

class TransactionScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TTransaction tr(Temp.Db());
        tr.ExecuteImmediate(QStringLiteral("CREATE TABLE T (N INTEGER)"));
        tr.Commit();
    }
    void Insert(int n)
    {
        TTransactionScope scope(Temp.Db());
        TQuery q(scope.Transaction(), QStringLiteral("INSERT INTO T (N) VALUES (:N)"));
        q.Param(QStringLiteral("N")).SetInteger(n);
        q.Execute();
        scope.Commit();
    }
    int Count()
    {
        TTransaction tr(Temp.Db());
        TQuery q(tr, QStringLiteral("SELECT COUNT(*) FROM T"));
        q.OpenFirst();
        return int(q.Field(0).AsInteger());
    }
    TTempDatabase Temp;
};

TEST_F(TransactionScopeTest, InnerScopesJoinAndOnlyTheOutermostCommits)
{
    bool announced = false;
    {
        TTransactionScope outer(Temp.Db());
        Insert(1);
        Insert(2);
        outer.AfterCommit([&] { announced = true; });
        // Another transaction does not see the rows before the outer commit: the inner
        // scopes did not commit on their own.
        EXPECT_EQ(Count(), 0);
        EXPECT_FALSE(announced);
        outer.Commit();
    }
    EXPECT_TRUE(announced);
    EXPECT_EQ(Count(), 2);
    EXPECT_FALSE(TTransactionScope::InUnit(Temp.Db()));
}

TEST_F(TransactionScopeTest, AnInnerScopeLeftByAnExceptionRollsTheWholeUnitBack)
{
    bool announced = false;
    {
        TTransactionScope outer(Temp.Db());
        outer.AfterCommit([&] { announced = true; });
        Insert(1);
        try {
            TTransactionScope inner(Temp.Db());
            throw std::runtime_error("write failed");
        } catch (const std::runtime_error&) {
            // the caller swallows the failure, but the unit is doomed
        }
        EXPECT_THROW(outer.Commit(), std::logic_error);
    }
    EXPECT_FALSE(announced);
    EXPECT_EQ(Count(), 0);
    Insert(3);   // the connection is free for the next unit
    EXPECT_EQ(Count(), 1);
}

TEST_F(TransactionScopeTest, AnOutermostScopeLeftWithoutCommitRollsBack)
{
    {
        TTransactionScope outer(Temp.Db());
        TQuery q(outer.Transaction(), QStringLiteral("INSERT INTO T (N) VALUES (1)"));
        q.Execute();
    }
    EXPECT_EQ(Count(), 0);
}

TEST_F(TransactionScopeTest, MovedScopeKeepsTheUnit)
{
    auto make = [&] { return TTransactionScope(Temp.Db()); };
    TTransactionScope scope = make();
    EXPECT_TRUE(scope.Outermost());
    TQuery(scope.Transaction(), QStringLiteral("INSERT INTO T (N) VALUES (1)")).Execute();
    scope.Commit();
    EXPECT_EQ(Count(), 1);
}

TEST_F(TransactionScopeTest, AWritingScopeCannotJoinAReadOnlyUnit)
{
    TTransactionScope reading(Temp.Db(), TTxOptions{.ReadOnly = true});
    EXPECT_THROW(TTransactionScope(Temp.Db()), std::logic_error);
    TTransactionScope alsoReading(Temp.Db(), TTxOptions{.ReadOnly = true});
    EXPECT_FALSE(alsoReading.Outermost());
}

// A row checked in a transaction counts as checked only while that transaction runs: after its
// commit or rollback, and in any other transaction, the row is checked again (else a unit would
// trust a lock it no longer holds).
TEST_F(TransactionScopeTest, ACheckHoldsForItsTransactionOnly)
{
    const QString row = QStringLiteral("RoomInfo 3");
    TTransaction tr(Temp.Db());
    EXPECT_FALSE(CheckedInTransaction(tr, row));
    SetCheckedInTransaction(tr, row);
    EXPECT_TRUE(CheckedInTransaction(tr, row));
    EXPECT_FALSE(CheckedInTransaction(tr, QStringLiteral("RoomInfo 4")));
    {
        TTransaction other(Temp.Db());
        EXPECT_FALSE(CheckedInTransaction(other, row));
    }
    tr.CommitRetaining();
    EXPECT_FALSE(CheckedInTransaction(tr, row));
    SetCheckedInTransaction(tr, row);
    tr.Commit();
    EXPECT_FALSE(CheckedInTransaction(tr, row));
    tr.Start();
    EXPECT_FALSE(CheckedInTransaction(tr, row));
    SetCheckedInTransaction(tr, row);
    tr.Rollback();
    EXPECT_FALSE(CheckedInTransaction(tr, row));
}

}   // namespace
