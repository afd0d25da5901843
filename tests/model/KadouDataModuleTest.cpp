/*
 * Checks the usage records that the Kadou table keeps per table of the floor: a state code with a
 * time stamp. The tests write through the Kadou() module, then read the rows back as codes through
 * KadouCodes and as the latest stamp through StampOf. They go from plain state changes through the
 * corrections that rewrite or remove earlier records to the business-day snapshot and the report's
 * selection. Corrections look records up by table and time, so most tests also write a second
 * table's record and expect it untouched or left out.
 */
#include "FloorFixture.h"

#include "app/CommonProcedures.h"
#include "platform/Clock.h"
#include "platform/db/ExecuteBlock.h"

using namespace Qt::StringLiterals;

namespace {

class KadouTest : public TFloorFixture {
protected:
    // MAX picks the latest stamp of the table, so records at 21:00 and 21:15 give 21:15. The query
    // runs in its own transaction and therefore sees only what the module has committed.
    QDateTime StampOf(int rptr)
    {
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT MAX(\"DateTime\") FROM \"Kadou\" WHERE \"Rptr\" = :R"));
        q.Param(QStringLiteral("R")).SetInteger(rptr);
        const QDateTime stamp = q.OpenFirst() ? q.Field(0).AsDateTime() : QDateTime();
        tr.Commit();
        return stamp;
    }
};

TEST_F(KadouTest, EveryStateHasItsCode)
{
    // Code 3 belongs to no state here; it appears only when SetKadouInCancel rewrites a check-in.
    struct { TRoomCondition Condition; int Code; } cases[] = {
        {rcVacant, 0}, {rcStaying, 1}, {rcCleaning, 2}, {rcMaintenance, 4}, {rcAfterCheck, 5}, {rcStandBy, 6},
    };
    const QDateTime t(QDate(2026, 3, 12), QTime(21, 0));
    // All six records share one table and one time, so the expected list also shows that a later
    // write does not replace an earlier one.
    for (const auto& c : cases)
        Kadou().SetKadou(0, t, c.Condition);
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{0, 1, 2, 4, 5, 6}));
}

TEST_F(KadouTest, NoTimeStampsTheCurrentTime)
{
    TClock::Advance(1234);
    Kadou().SetKadou(1, QDateTime(), rcStaying);
    EXPECT_EQ(StampOf(1), TClock::Now());
}

TEST_F(KadouTest, CheckInCancelRewritesTheCheckInAndAddsCleaning)
{
    const QDateTime in(QDate(2026, 3, 12), QTime(21, 0));
    const QDateTime out(QDate(2026, 3, 12), QTime(21, 15));
    Kadou().SetKadou(0, in, rcStaying);
    Kadou().SetKadou(1, in, rcStaying);   // another table at the same time stays
    // The check-in record found at 21:00 changes from code 1 to 3, and a cleaning record, code 2,
    // is added at 21:15.
    Kadou().SetKadouInCancel(0, in, out);
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{3, 2}));
    EXPECT_EQ(StampOf(0), out);
    EXPECT_EQ(KadouCodes(1), (std::vector<int>{1}));
}

TEST_F(KadouTest, CorrectionsFindTheirRecords)
{
    const QDateTime t1(QDate(2026, 3, 12), QTime(21, 0));
    const QDateTime t2(QDate(2026, 3, 12), QTime(22, 0));
    Kadou().SetKadou(0, t1, rcStaying);
    // The record with code 4 is the one SetKadouOutCancel takes as the check-out.
    Kadou().SetKadou(0, t2, rcMaintenance);
    // Moves the check-in record from 21:00 to 21:10, which is why the later cancel searches from
    // t1 plus 600 seconds.
    Kadou().SetKadouInTimeChange(0, t1, t1.addSecs(600));
    Kadou().SetKadou(1, t2, rcMaintenance);   // another table's check-out stays
    EXPECT_FALSE(Kadou().SetKadouOutCancel(0, t2.addSecs(1)).isValid());   // no check-out since then
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{1, 4}));
    // The visit's check-out is found from its check-in, whatever the table's check-out time says.
    EXPECT_EQ(Kadou().SetKadouOutCancel(0, t1.addSecs(600)), t2);
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{1}));
    EXPECT_EQ(KadouCodes(1), (std::vector<int>{4}));
    // With the check-out removed, the latest stamp is the moved check-in, 21:10.
    EXPECT_EQ(StampOf(0), t1.addSecs(600));
    Kadou().DeleteKadouData();
    EXPECT_TRUE(KadouCodes(0).empty());
}

TEST_F(KadouTest, SnapshotTakesEachTableFromItsRowAtTheStartOfTheBusinessDay)
{
    const QDateTime now = TClock::Now();
    const QDateTime dayStart(GetBusinessDate(now), SystemPreset.UpdateTime);
    // Table 1 has no row: it was never used, and counts as vacant; so does a condition unknown.
    Rooms().SetRoomInfo(0, Visit(now.addSecs(-3600), 2));
    Rooms().SetRoomInfo(2, Visit(now.addSecs(-3600), 2));
    Rooms().SetRoomInfo(3, Visit(now.addSecs(-3600), 2));
    // SetRoomInfo does not store the condition, so the column the snapshot reads is set directly.
    Data().Execute(u"UPDATE \"RoomInfo\" SET \"Condition\" = :P1 WHERE \"Rptr\" = :P2"_s, {int(rcStaying), 0});
    Data().Execute(u"UPDATE \"RoomInfo\" SET \"Condition\" = :P1 WHERE \"Rptr\" = :P2"_s, {int(rcAfterCheck), 2});
    Data().Execute(u"UPDATE \"RoomInfo\" SET \"Condition\" = :P1 WHERE \"Rptr\" = :P2"_s, {9, 3});
    {
        TExecuteBlock block;
        TKadouDataModule::InitializeKadouData(block, -1);   // a floor without tables has none
        EXPECT_TRUE(block.Empty());
        // The second argument is the last table number, so 3 covers tables 0 to 3. The call only
        // collects statements; the records exist once the block is executed and committed.
        TKadouDataModule::InitializeKadouData(block, 3);
        TTransaction tr(Db());
        block.Execute(tr);
        tr.Commit();
    }
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{1}));
    EXPECT_EQ(KadouCodes(1), (std::vector<int>{0}));
    EXPECT_EQ(KadouCodes(2), (std::vector<int>{5}));
    EXPECT_EQ(KadouCodes(3), (std::vector<int>{0}));
    EXPECT_EQ(StampOf(2), dayStart);
}

TEST_F(KadouTest, ReportSelectsOneTableInTheRangeByTime)
{
    const QDateTime t(QDate(2026, 3, 12), QTime(21, 0));
    // Written out of order: the report draws the day from the earliest record on.
    Kadou().SetKadou(0, t.addSecs(3600), rcCleaning);
    Kadou().SetKadou(0, t, rcStaying);
    Kadou().SetKadou(0, t.addSecs(7200), rcVacant);
    Kadou().SetKadou(0, t.addSecs(-60), rcVacant);   // before the range
    Kadou().SetKadou(1, t.addSecs(600), rcStaying);  // another table
    const std::vector<TKadouRecord> expected = {{t, 1}, {t.addSecs(3600), 2}, {t.addSecs(7200), 0}};
    // Both ends of the range count.
    EXPECT_EQ(Kadou().SelectReportRecords(0, t, t.addSecs(7200)), expected);
    EXPECT_TRUE(Kadou().SelectReportRecords(2, t, t.addSecs(7200)).empty());
}

} // namespace
