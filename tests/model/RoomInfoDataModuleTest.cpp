/*
 * Drives the floor's room module against a real database and compares the module's memory, the
 * stored rows, the history codes, the audit texts and the recorded signals with what a transition
 * should leave. The later fixtures build on the first: one prepares a visit with its bill for a
 * move, one arms a trigger that refuses a write, and one starts a second terminal on the same
 * database. A typical test checks in a table, clears the signal record, runs a transition and then
 * rebuilds the module from the rows to show that memory and database agree. A rebuilt module
 * starts blank and has to load the floor before it can save it.
 */
#include "FloorFixture.h"

#include "platform/db/TransactionScope.h"
#include "support/RecordedPrompts.h"
#include "platform/Clock.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Holds the helpers the later fixtures share. Tables are addressed by pointer, not by number:
// pointer 0 shows as table 1, 128 is the front table, 999 the correction table and 1000 to 1009
// are the lounges.
class RoomInfoTest : public TFloorFixture {
protected:
    // A guest list of n guests, each with one set of rank 2; guest 0 nominates cast 10.
    static void Guests(TLateInEarlyOutList& guests, int n, const QDateTime& at)
    {
        // AddItem returns the index of the new guest and Get turns it into the guest itself, so
        // each round works on the entry it has just appended.
        for (int i = 0; i < n; ++i) {
            TLateInEarlyOut* guest = guests.Get(guests.AddItem(at, QDateTime(), 0));
            // The arguments are set number, mode, zone, rank, start time and charge. Rank 2
            // matters to the move tests, which tell a kept rank (2) from the target's member rank
            // (5).
            guest->SetChargeRankList.AddItem(1, 1, 1, 2, at, Currency(3000));
            // A single nomination per list makes the row counts differ: a check-in of two guests
            // stores two guest rows but one nomination row.
            if (i == 0)
                guest->SetChargeRankList.Get(0)->NominateItemList.AddItem(500, 10);
        }
    }

    // The number of guest entries is independent of the visit's person count. Visit(Minute(-20),
    // 3) with the default guestCount stores a visit of three persons with two guest rows, which is
    // why some tests expect 2 beside a visit of 3.
    void CheckIn(int rptr, const TRoomInfo& info, int guestCount = 2)
    {
        TLateInEarlyOutList guests;
        Guests(guests, guestCount, info.CheckInTime);
        Rooms().SetRoomCheckIn(rptr, info, guests);
    }

    // A second terminal started on the same database sees the same floor.
    void ExpectReloadRestores(const std::vector<int>& pointers)
    {
        // The records and guest counts are copied out first, because CreateFloor below replaces
        // the module they come from. Lounges keep no guest list to compare, so pointers outside
        // the floor are entered with a count of 0.
        std::vector<TRoomInfo> before(pointers.size());
        std::vector<int> guestCounts;
        for (size_t i = 0; i < pointers.size(); ++i) {
            Rooms().GetRoomInfo(pointers[i], before[i]);
            guestCounts.push_back(IsRoomPointer(pointers[i]) ? Rooms().GetLateInEarlyOutList(pointers[i]).Count() : 0);
        }
        // The new module's memory is blank, so whatever matches afterwards must have come from the
        // rows. It also starts the signal record anew: a test that goes on after this helper sees
        // just the signals of its later steps.
        CreateFloor();
        Rooms().LoadRoomInfo(-1);
        Rooms().LoadLateInEarlyOut(-1);
        for (size_t i = 0; i < pointers.size(); ++i) {
            TRoomInfo after;
            Rooms().GetRoomInfo(pointers[i], after);
            after.RemainTime = before[i].RemainTime;   // the clock moved on
            EXPECT_EQ(after, before[i]) << "table " << pointers[i];
            if (IsRoomPointer(pointers[i])) {
                EXPECT_EQ(Rooms().GetLateInEarlyOutList(pointers[i]).Count(), guestCounts[i]) << "table " << pointers[i];
            }
        }
    }

    // Turns an exception into its text so that expected messages can stand in a table of cases. An
    // empty result means the call went through. The texts are Japanese, so what() has to be read
    // as UTF-8.
    static QString ErrorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    QDateTime Minute(int offsetMinutes)   // whole minutes keep the history stamps comparable
    {
        // Works from the clock at the moment of the call: at 20:07:31, Minute(-10) is 19:57:00.
        // After TClock::Advance the same offset names a later time, so a test that needs one fixed
        // moment keeps the value in a variable. The offset is added to date and time together, so
        // at 00:05 it leads back to 23:55 of the day before.
        const QDateTime now = TClock::Now();
        return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(offsetMinutes * 60);
    }
};

// Follows one record through its three forms: the row the check-in writes, the record memory hands
// out, and the row a whole-floor save leaves. Pattern and course share one column, and a stay of
// -1 is resolved when the record is read.
TEST_F(RoomInfoTest, RowMappingKeepsPatternBitsAndDefaultStay)
{
    Rooms().LoadRoomInfo(-1);   // a terminal reads its floor before it saves it whole
    TRoomInfo info = Visit(Minute(-10), 3);
    info.ReserveTime = -1;                      // stands for the shared default stay
    info.ChargeCourse = ccAddedCharge | ccAccompany;
    info.ServiceRatePattern = 2;
    info.MemberNumber = -5;                     // written sign-extended into the 64-bit column
    info.MemberName = QStringLiteral("鈴木");
    info.FirstReserveTime = 60;
    CheckIn(0, info);
    // The two course bits add up to 5 and the pattern sits above the low 16 bits, so the column
    // holds 2 × 65536 + 5 = 131077. Reading has to split it again into pattern 2 and course 5,
    // which is checked below.
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"ChargeCourse\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0")),
              2 * 65536 + 5);
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"MemberNo\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0")), -5);

    TRoomInfo read;
    ASSERT_TRUE(Rooms().GetRoomInfo(0, read));
    EXPECT_EQ(read.ReserveTime, 60);            // default stay of a new database
    EXPECT_EQ(read.ChargeCourse, ccAddedCharge | ccAccompany);
    EXPECT_EQ(read.ServiceRatePattern, 2);
    EXPECT_EQ(read.RoomNumber, 1);              // a new row takes the number from the presets
    EXPECT_EQ(read.RoomName, QStringLiteral("A1"));
    // A visit that has not been settled carries -1 here. The check-out is what stores a receipt
    // number.
    EXPECT_EQ(read.PreReceiptNo, -1);
    Rooms().SaveRoomInfo();
    // The check-in stored the stay as -1, while memory had already resolved it to 60. The save
    // sees that difference and writes the resolved value, so the row no longer depends on the
    // default.
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"ReserveTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0")), 60);
    // Covers each kind of pointer in one go: the table just written, two floor tables without a
    // visit, the front table and a lounge.
    ExpectReloadRestores({0, 1, 2, 128, 1000});
}

// Mend: a terminal that closes before it has read the floor (a kiosk's close before the
// first click, a signal during start-up, a failed load) wrote its blank memory over every
// row: staying tables came back vacant and lost their guests.
TEST_F(RoomInfoTest, AFloorNeverLoadedIsNeverSaved)
{
    // Puts a visit into the rows before the module is replaced. From then on the database knows a
    // staying table and memory does not, so a save that went ahead would turn it vacant.
    CheckIn(1, Visit(Minute(-20), 3));
    CreateFloor();
    ASSERT_EQ(Rooms().GetRoomCondition(1), rcVacant);   // a new module's memory
    Rooms().SaveRoomInfo();
    Rooms().SaveLateInEarlyOut(-1);
    EXPECT_EQ(StoredCondition(1), int(rcStaying));
    // Two rows for a visit of three persons, because CheckIn adds two guests unless told
    // otherwise.
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"LateInEarlyOut\" WHERE \"Rptr\" = 1")), 2);
    // Once read, the floor is written again as it stands.
    Rooms().LoadRoomInfo(-1);
    Rooms().LoadLateInEarlyOut(-1);
    Rooms().SaveRoomInfo();
    Rooms().SaveLateInEarlyOut(-1);
    ExpectReloadRestores({1});
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcStaying);
}

// Mend: closing a terminal wrote every table row back (139 updates for 139 tables). Now only
// the rows memory holds differently are written; the check-in's stored default stay of the
// mapping test above is such a difference.
TEST_F(RoomInfoTest, SavingTheFloorWritesOnlyTheRecordsChangedInMemory)
{
    // The trigger counts the row updates in a Firebird session variable. That variable lives with
    // the connection, so the count can be read back only through the connection that did the
    // updates. It is text and is NULL until first set, hence the cast and the COALESCE to 0.
    Exec(QStringLiteral("CREATE TRIGGER \"CountRoomInfoUpdates\" FOR \"RoomInfo\" AFTER UPDATE AS BEGIN "
                        "RDB$SET_CONTEXT('USER_SESSION', 'UPDATES', "
                        "COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'UPDATES') AS INTEGER), 0) + 1); END"));
    const auto updates = [this] {
        return Data().ScalarInt(QStringLiteral("SELECT COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'UPDATES') "
                                               "AS INTEGER), 0) FROM RDB$DATABASE"));
    };
    CheckIn(0, Visit(Minute(-30), 2));
    CheckIn(1, Visit(Minute(-20), 3));
    Rooms().LoadRoomInfo(-1);
    // The baseline is taken after the check-ins and the load, since those may have updated rows
    // themselves. The assertions compare against it instead of against zero.
    const qint64 before = updates();
    Rooms().SaveRoomInfo();
    EXPECT_EQ(updates(), before);   // memory holds what the rows hold: nothing written

    // The minute moves the staying tables' check-out time in memory only.
    TClock::Advance(60 * 1000);
    Rooms().UpdateCheckOutTime();
    Rooms().SaveRoomInfo();
    EXPECT_EQ(updates() - before, 2);   // the two staying tables
    // A save has to remember what it wrote. If it kept comparing with the values from the load,
    // this second call would find the same two differences again and the count would reach 4.
    Rooms().SaveRoomInfo();
    EXPECT_EQ(updates() - before, 2);   // written once
    ExpectReloadRestores({0, 1});
}

TEST_F(RoomInfoTest, RemainingTimeRunsUntilTheVisitEnds)
{
    // The visit began 90 minutes ago with 60 reserved, so 60 - 90 = -30 minutes remain. A negative
    // value means overtime and is not cut off at zero.
    CheckIn(0, Visit(Minute(-90), 2, 60));
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.RemainTime, -30);
    EXPECT_EQ(Rooms().GetRemainTime(0), -30);
    // Fixes the end of the visit 20 minutes ago, that is 70 minutes after check-in, so the
    // finished visit shows 60 - 70 = -10. The time has to be stored before the check-out, because
    // the remaining time is measured to it once the visit has ended.
    Rooms().SetRoomCheckOutTime(0, Minute(-20));
    Rooms().SetRoomCheckOut(0, info);
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.Condition, rcMaintenance);
    EXPECT_EQ(info.RemainTime, -10);            // measured to the stored check-out time
    // The two getters part ways after the visit: GetRemainTime answers 0 for a table that is no
    // longer running, while GetRoomRemainTime still measures to the stored end.
    EXPECT_EQ(Rooms().GetRemainTime(0), 0);
    int h = 0, m = 0;
    EXPECT_EQ(Rooms().GetRoomRemainTime(0, h, m), -10);
}

TEST_F(RoomInfoTest, GettersOutsideTheServedPointers)
{
    // The 42 is a marker. An unserved pointer returns false and must leave the caller's record as
    // it was, so the marker survives the first call.
    TRoomInfo info;
    info.Person = 42;
    EXPECT_FALSE(Rooms().GetRoomInfo(500, info));
    EXPECT_EQ(info.Person, 42);
    // The correction table can be read although the transitions refuse it, as the test of bad
    // pointers shows for a move to it and for its check-out time.
    EXPECT_TRUE(Rooms().GetRoomInfo(999, info));
    EXPECT_EQ(Rooms().GetRoomCondition(-1), rcVacant);
    EXPECT_EQ(Rooms().GetRoomCondition(1010), rcVacant);
    // An unserved pointer has no visit, and the getter answers with the current time. The
    // comparison holds only while the clock stands still between the two calls.
    EXPECT_EQ(Rooms().GetRoomCheckInTime(500), TClock::Now());
    // Both outputs start at 7, so a getter that returned early without setting them would be
    // noticed.
    int h = 7, m = 7;
    EXPECT_EQ(Rooms().GetRoomReserveTime(500, h, m), 0);
    EXPECT_EQ(h + m, 0);
    EXPECT_EQ(Rooms().GetRoomMemo(1000), QString());
}

TEST_F(RoomInfoTest, AWholeVisitWalksThroughEveryState)
{
    // Kept in a variable because the clock is advanced further down, after which Minute(-30) would
    // name another moment.
    const QDateTime in = Minute(-30);
    TLateInEarlyOutList guests;
    Guests(guests, 2, in);

    // Stand-by already stores the guests and their nominations, so the later step to a running
    // visit has to change just the state. The reload after each step shows that no step leaves
    // something in memory alone.
    Rooms().SetRoomStandBy(0, Visit(in, 2), guests);
    EXPECT_EQ(StoredCondition(0), int(rcStandBy));
    // Stand-by lights the same lamp pattern as a running visit. The additional "count 0"
    // distinguishes it from the signals of the check-in that follows.
    EXPECT_EQ(Signals(), (QStringList{QStringLiteral("lamp 10 1 0 0"), QStringLiteral("count 0"),
                                      QStringLiteral("room 0"), QStringLiteral("notice 0")}));
    EXPECT_EQ(Data().CountRows(QStringLiteral("LateInEarlyOut"), 0), 2);
    EXPECT_EQ(Data().CountRows(QStringLiteral("NominateItem"), 0), 1);
    ExpectReloadRestores({0});

    Rooms().SetRoomCheckInFromStandBy(0);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
    EXPECT_EQ(Signals(), (QStringList{QStringLiteral("lamp 10 1 0 0"), QStringLiteral("room 0"),
                                      QStringLiteral("notice 0")}));
    ExpectReloadRestores({0});

    TRoomInfo settled;
    Rooms().GetRoomInfo(0, settled);
    settled.PreReceiptNo = 1234;
    TClock::Advance(20 * 60 * 1000);   // a visit of twenty minutes
    // One value serves the stored check-out time, the settled record and the audit text expected
    // after the cancel. All three must agree to the minute.
    const QDateTime out = Minute(0);
    Rooms().SetRoomCheckOutTime(0, out);
    settled.CheckOutTime = out;
    Rooms().SetRoomCheckOut(0, settled);
    EXPECT_EQ(StoredCondition(0), int(rcMaintenance));
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"PreReceiptNo\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0")), 1234);
    ExpectReloadRestores({0});

    // Receipt number and amount come from the caller and go into the audit text. The amount is
    // written without decimals and rounded: 15400.5 becomes 15401. The table appears by its
    // number, so pointer 0 reads as 1.
    Rooms().SetRoomCheckOutCancel(0, 1234, Currency::FromDouble(15400.5));
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Count(), 2);
    EXPECT_TRUE(Signals().contains(QStringLiteral("casts 0")));
    EXPECT_EQ(Reigai().last(), QStringLiteral("1002 伝票番号:1234 テーブル:1 会員番号:0 精算時刻(") +
                                   out.toString(QStringLiteral("hh:mm")) + QStringLiteral(") 人数:2 金額:15401"));
    ExpectReloadRestores({0});

    Rooms().SetRoomAfterCheck(0);
    Rooms().SetRoomMaintenance(0);
    EXPECT_EQ(Reigai().last(), QStringLiteral("1010 テーブル:1"));
    Rooms().SetRoomCleaning(0);
    Rooms().SetRoomVacant(0);
    EXPECT_EQ(StoredCondition(0), int(rcVacant));
    EXPECT_EQ(Signals().mid(Signals().size() - 3),
              (QStringList{QStringLiteral("lamp 10 0 0 0"), QStringLiteral("room 0"), QStringLiteral("notice 0")}));
    // stand-by, visit start, check-out (4, its cancellation removed it), after-check,
    // maintenance, cleaning, vacant
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{6, 1, 5, 4, 2, 0}));
    ExpectReloadRestores({0});
}

TEST_F(RoomInfoTest, CheckOutGoesToAfterCheckWhenGuestsStaySeated)
{
    struct { bool Option; TRoomCondition Expected; } cases[] = {{false, rcMaintenance}, {true, rcAfterCheck}};
    for (const auto& c : cases) {
        // This option alone decides where a check-out leads. With it off the table goes to
        // maintenance, with it on to the after-check state.
        SystemPreset.OptionFlag[3] = c.Option;
        // The second round checks in on a table the first round left in maintenance, so a check-in
        // does not need a vacant table.
        CheckIn(0, Visit(Minute(-60), 2));
        TRoomInfo info;
        Rooms().GetRoomInfo(0, info);
        info.CheckOutTime = Minute(0);
        Rooms().SetRoomCheckOut(0, info);
        EXPECT_EQ(Rooms().GetRoomCondition(0), c.Expected);
        EXPECT_EQ(KadouCodes(0).back(), 4);      // the history says "visit ended" in both cases
        // The lamp pattern is the number of the new state, which is why the expected text can be
        // built from the condition. The after-check state gives "lamp 10 4 0 0".
        EXPECT_TRUE(Signals().contains(QStringLiteral("lamp 10 %1 0 0").arg(int(c.Expected))));
    }
}

TEST_F(RoomInfoTest, CheckInReplacesGuestSetsAndCoServingCasts)
{
    Data().MenuItem({.Code = 500, .Name = QStringLiteral("本指名"), .Price = 3000, .CompanionColorDispFlag = 1});
    // The first visit is made larger than the second, with three guests against one. A check-in
    // that added to the old guests would leave four rows, and one that overwrote by index would
    // leave three.
    CheckIn(0, Visit(Minute(-60), 3), 3);
    Rooms().AddAiban(0, 20);
    Data().Order({.Rptr = 0, .MenuCode = 500, .Tanto = 10});
    CheckIn(0, Visit(Minute(-5), 1), 1);
    EXPECT_EQ(Data().CountRows(QStringLiteral("LateInEarlyOut"), 0), 1);
    EXPECT_EQ(Data().CountRows(QStringLiteral("SetChargeRank"), 0), 1);
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiAiban"), 0), 0);
    EXPECT_EQ(Rooms().GetAibanCount(0), 0);
    EXPECT_EQ(Rooms().GetCompanionCount(0), 1);   // the order stays; the screen removes the bill
    // Each check-in writes its own start record, and the earlier one stays in the history.
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{1, 1}));
}

TEST_F(RoomInfoTest, OnlyTheStandByResetsTheRestartCount)
{
    struct { bool StandBy; int Expected; } cases[] = {{false, 3}, {true, 0}};
    for (const auto& c : cases) {
        CheckIn(0, Visit(Minute(-60), 2));
        // The count is raised in the row directly, behind the module's back. The plain check-in
        // leaves the 3 and brings it into memory, while the stand-by sets it to 0. The check-in
        // with five arguments ending in true, used in the restart test, resets it as well.
        Data().Execute(QStringLiteral("UPDATE \"RoomInfo\" SET \"ReStartCount\" = 3 WHERE \"Rptr\" = 0"));
        TLateInEarlyOutList guests;
        Guests(guests, 1, Minute(-5));
        if (c.StandBy)
            Rooms().SetRoomStandBy(0, Visit(Minute(-5), 1), guests);
        else
            Rooms().SetRoomCheckIn(0, Visit(Minute(-5), 1), guests);
        TRoomInfo info;
        Rooms().GetRoomInfo(0, info);
        EXPECT_EQ(info.ReStartCount, c.Expected) << (c.StandBy ? "stand-by" : "check-in");
        EXPECT_EQ(info.PreReceiptNo, -1);
    }
}

TEST_F(RoomInfoTest, CheckInCancelReopensTheReservation)
{
    // Sets the time to the full hour two hours back, for example 12:00 at 14:35. Both
    // reservations, at 14:25 and 15:35 in that example, then begin after it.
    SystemPreset.UpdateTime = QTime(TClock::Now().addSecs(-7200).time().hour(), 0);
    const QDateTime now = TClock::Now();
    const int key = Reserve().InsertReserve(0, now.addSecs(-600), now.addSecs(3600), 0, 0, 0, 2, QStringLiteral("佐藤"), 0);
    Reserve().InsertReserve(0, now.addSecs(3600), now.addSecs(7200), 0, 0, 0, 2, QStringLiteral("次"), 0);
    // Marks the reservation as taken by giving it a number. The cancel has to bring that number
    // back to 0, which opens it again.
    Reserve().SetKanriNo(key);
    TRoomInfo visit = Visit(Minute(-10), 2);
    // The visit carries the key of its reservation. Through it the cancel knows which of the two
    // reservations to reopen.
    visit.ReserveKeyNo = key;
    visit.MemberNumber = 77;
    CheckIn(0, visit);
    Signals().clear();

    Rooms().SetRoomCheckInCancel(0);
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"KanriNo\" FROM \"Reserve\" WHERE \"KeyNo\" = :P1"), {key}), 0);
    EXPECT_EQ(Signals().first(), QStringLiteral("mark 0 set"));   // the next reservation of the day
    EXPECT_EQ(StoredCondition(0), int(rcVacant));
    // The start record (1) of the cancelled visit is gone. In its place stand the cancellation (3)
    // and the return to vacant (2).
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{3, 2}));
    EXPECT_EQ(Reigai().last(), QStringLiteral("1001 テーブル:1 会員番号:77 来店時刻(") +
                                   visit.CheckInTime.toString(QStringLiteral("hh:mm")) + QStringLiteral(") 人数:2"));
    EXPECT_TRUE(Signals().contains(QStringLiteral("lamp 10 0 0 0")));
    ExpectReloadRestores({0});
}

TEST_F(RoomInfoTest, LoungeTablesHaveNoHistoryAndNoLamp)
{
    // For lounges the room and the notice signal are the whole reaction. The same call on a floor
    // table would also light a lamp and write a start record.
    CheckIn(1003, Visit(Minute(-10), 2));
    EXPECT_EQ(Rooms().GetRoomCondition(1003), rcStaying);
    EXPECT_EQ(Signals(), (QStringList{QStringLiteral("room 1003"), QStringLiteral("notice 1003")}));
    TRoomInfo info;
    Rooms().GetRoomInfo(1003, info);
    // A lounge goes straight back to vacant. Maintenance and after-check are steps of the floor
    // tables.
    Rooms().SetRoomCheckOut(1003, info);
    EXPECT_EQ(Rooms().GetRoomCondition(1003), rcVacant);
    EXPECT_TRUE(KadouCodes(1003).empty());
    ExpectReloadRestores({1003});
}

TEST_F(RoomInfoTest, BadPointersAndMissingRowsRaiseTheirTexts)
{
    // Two different refusals: the first text means the pointer does not belong to the tables a
    // call serves, the second that the pointer is valid but the table has no stored row to act on.
    // Pointer 1005 is a proper lounge and therefore gets the second one.
    const QString range = QStringLiteral("テーブル連番に範囲外の値が指定されました.");
    const QString missing = QStringLiteral("テーブル情報テーブルに異常があります");
    TLateInEarlyOutList none;
    // The accepted range differs from call to call. SetRoomCleaning refuses pointer 3 as beyond
    // the last tile, while SetRoomCheckIn takes it in the test that reads the whole floor. A new
    // case has to be checked against the call it uses.
    struct { std::function<void()> Call; QString Expected; const char* What; } cases[] = {
        {[&] { Rooms().SetRoomCleaning(3); }, range, "beyond the last tile"},
        {[&] { Rooms().SetRoomMaintenance(-1); }, range, "negative"},
        {[&] { Rooms().SetRoomStandBy(1000, Visit(Minute(0), 1), none); }, range, "stand-by of a lounge"},
        {[&] { Rooms().SetRoomCheckIn(129, Visit(Minute(0), 1), none); }, range, "between front and lounges"},
        {[&] { Rooms().SetRoomVacant(1010); }, range, "past the lounges"},
        {[&] { Rooms().SetRoomChange(0, 999, false); }, range, "move to the correction table"},
        {[&] { Rooms().SetRoomCheckOutTime(999, Minute(0)); }, range, "check-out time of the correction table"},
        {[&] { Rooms().SetRoomCheckInCancel(1); }, missing, "no row yet"},
        {[&] { Rooms().SetRoomCheckOutCancel(1005, 1, Currency()); }, missing, "no lounge row yet"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.Call), c.Expected) << c.What;
    // A refused call must leave no trace: neither the screens nor the history may hear of it.
    EXPECT_TRUE(Signals().isEmpty());
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"Kadou\"")), 0);
}

// Gives the source table a visit with every kind of bill line and leaves stale lines on the
// target. A move then has to carry the first and discard the second.
class RoomChangeTest : public RoomInfoTest {
protected:
    void SetUp() override
    {
        RoomInfoTest::SetUp();
        Data()
            .TatekaeKind(1, QStringLiteral("タバコ"))
            .MenuItem({.Code = 500, .Name = QStringLiteral("本指名"), .Price = 3000, .CompanionColorDispFlag = 1})
            .MenuItem({.Code = 600, .Name = QStringLiteral("ビール"), .Price = 800});
        TRoomInfo visit = Visit(Minute(-30), 2);
        // A member is needed for the rank checks: the target gives a member visit its member rank
        // (5), which differs from the rank 2 the guests arrive with. The number also shows up in
        // the audit text.
        visit.MemberNumber = 55;
        CheckIn(0, visit);
        Data()
            .Order({.Rptr = 0, .MenuCode = 500, .Tanto = 10})
            .Order({.Rptr = 0, .MenuCode = 600})
            .Seisan(0, 0, 1, 5000)
            .Seisan(0, 800, 1, 2000)
            .Charge(0, 1, 1, 6000)
            .Tatekae(0, 1, 1500)
            .Order({.Rptr = 1, .MenuCode = 600})   // left over on the target: discarded
            .Charge(1, 1, 1, 999);
        // Has to follow the check-in, which clears the table's co-serving casts. Orders are not
        // touched by a check-in, so their place matters less.
        Rooms().AddAiban(0, 20);
        Rooms().SetCompanionCount(-1);   // as the order entry would
        Signals().clear();
    }

    int Rows(const char* table, int rptr) { return Data().CountRows(QString::fromLatin1(table), rptr); }
};

TEST_F(RoomChangeTest, TheWholeVisitMovesAndNothingStaysBehind)
{
    // The last argument says whether the visit keeps its charge ranks. With false a staying visit
    // takes the rank of the target, with true it stays at the rank it came with.
    Rooms().SetRoomChange(0, 1, false);

    for (const char* table : {"MeisaiOrder", "MeisaiSeisan", "MeisaiCharge", "MeisaiTatekae", "MeisaiAiban"})
        EXPECT_EQ(Rows(table, 0), 0) << table;
    // The source had two orders and the target one left over. A total of 2 shows that the leftover
    // was removed before the move; merged lines would give 3.
    EXPECT_EQ(Rows("MeisaiOrder", 1), 2);
    EXPECT_EQ(Rows("MeisaiSeisan", 1), 2);
    EXPECT_EQ(Rows("MeisaiCharge", 1), 1);
    // A count of one charge line could also be the stale one. The price settles it: 6000 came from
    // the source, 999 was the leftover.
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"Price\" FROM \"MeisaiCharge\" WHERE \"Rptr\" = 1")), 6000);
    EXPECT_EQ(Rows("MeisaiTatekae", 1), 1);
    EXPECT_EQ(Rows("MeisaiAiban", 1), 1);
    EXPECT_EQ(Rooms().GetAibanCompanionCode(1, 0), 20);
    EXPECT_EQ(Rooms().GetAibanCount(0), 0);

    EXPECT_EQ(Rooms().GetRoomCondition(0), rcVacant);
    EXPECT_EQ(StoredCondition(0), int(rcVacant));
    EXPECT_EQ(StoredCondition(1), int(rcStaying));
    TRoomInfo target;
    Rooms().GetRoomInfo(1, target);
    EXPECT_EQ(target.RoomNumber, 2);
    EXPECT_EQ(target.ChargeRank, 5);   // the member rank of the target
    const TLateInEarlyOutList& guests = Rooms().GetLateInEarlyOutList(1);
    ASSERT_EQ(guests.Count(), 2);
    // The second guest is checked because the new rank has to reach each guest's sets and not just
    // the table's record or the first guest.
    EXPECT_EQ(guests.Get(1)->SetChargeRankList.Get(0)->ChargeRank, 5);
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT MAX(\"ChargeRank\") FROM \"SetChargeRank\" WHERE \"Rptr\" = 1")), 5);

    // The source gets a closing record (2) and no check-out, because the visit is not over. The
    // target starts its own history with 1.
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(KadouCodes(1), (std::vector<int>{1}));
    EXPECT_EQ(Reigai().last(), QStringLiteral("1003 1→2 会員番号:55"));
    EXPECT_EQ(Signals().mid(0, 2), (QStringList{QStringLiteral("lamp 10 0 0 0"), QStringLiteral("lamp 11 1 0 0")}));
    // At the end of a move each kind of signal comes as a pair, source before target. The cast
    // counts go out before the redraws that show them.
    EXPECT_EQ(Signals().mid(Signals().size() - 6),
              (QStringList{QStringLiteral("casts 0"), QStringLiteral("casts 1"), QStringLiteral("room 0"),
                           QStringLiteral("room 1"), QStringLiteral("notice 0"), QStringLiteral("notice 1")}));
    ExpectReloadRestores({0, 1});
}

TEST_F(RoomChangeTest, ASettledVisitMovesWithItsStateAndRanks)
{
    // Ends the visit while its guests stay seated. The move below still passes false, so rank 2
    // survives solely because the visit is no longer running.
    Rooms().SetRoomAfterCheck(0);
    Signals().clear();
    Rooms().SetRoomChange(0, 1, false);   // only a staying visit takes the target's rank
    TRoomInfo target;
    Rooms().GetRoomInfo(1, target);
    EXPECT_EQ(target.Condition, rcAfterCheck);
    EXPECT_EQ(StoredCondition(1), int(rcAfterCheck));
    EXPECT_EQ(target.ChargeRank, 2);
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(1).Get(1)->SetChargeRankList.Get(0)->ChargeRank, 2);
    EXPECT_TRUE(Signals().contains(QStringLiteral("lamp 11 4 0 0")));
}

TEST_F(RoomChangeTest, ChargeTakeOverKeepsTheRanks)
{
    Rooms().SetRoomChange(0, 1, true);
    TRoomInfo target;
    Rooms().GetRoomInfo(1, target);
    EXPECT_EQ(target.ChargeRank, 2);
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(1).Get(1)->SetChargeRankList.Get(0)->ChargeRank, 2);
}

TEST_F(RoomChangeTest, FromACounterClassTheVisitRestartsAndNoLampIsLitForIt)
{
    Rooms().SetRoomChange(0, 2, true);     // into the counter table: class 99, no lamp
    Signals().clear();
    // Lets time pass between the two moves. Without it a restarted visit and one that kept its
    // earlier start could not be told apart by the check-in time.
    TClock::Advance(5 * 60 * 1000);
    Rooms().SetRoomChange(2, 1, true);     // out of it: the visit starts again on the target
    TRoomInfo target;
    Rooms().GetRoomInfo(1, target);
    EXPECT_EQ(target.CheckInTime, TClock::Now());
    // One lamp command is expected: the target's. The counter table being left has none, so a
    // second entry would mean a command for a table without a lamp.
    EXPECT_EQ(Signals().filter(QStringLiteral("lamp")), (QStringList{QStringLiteral("lamp 11 1 0 0")}));
    ExpectReloadRestores({0, 1, 2});
}

TEST_F(RoomChangeTest, LoungeAndFrontSourceRowsAreResetToo)
{
    // The visit travels 0 → 1004 → 128 → 1. Each stop is of another kind and becomes the source of
    // the next move, so its row has to be vacant again afterwards, while the two orders arrive at
    // the last table.
    Rooms().SetRoomChange(0, 1004, true);
    EXPECT_EQ(Rooms().GetRoomCondition(1004), rcStaying);
    EXPECT_EQ(Rows("MeisaiOrder", 1004), 2);
    Rooms().SetRoomChange(1004, 128, true);
    EXPECT_EQ(StoredCondition(1004), int(rcVacant));
    EXPECT_EQ(Rooms().GetRoomCondition(128), rcStaying);
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(128).Count(), 0);   // a lounge visit brings no guest sets
    Rooms().SetRoomChange(128, 1, true);
    EXPECT_EQ(StoredCondition(128), int(rcVacant));
    EXPECT_EQ(Rows("MeisaiOrder", 1), 2);
    ExpectReloadRestores({0, 1, 128, 1004});
}

TEST_F(RoomChangeTest, AFailureLeavesTheOldStateWhole)
{
    // The history write of the target fails after the rows have been changed.
    Data().Execute(QStringLiteral("CREATE EXCEPTION \"TestFailure\" 'history refused'"));
    // The trigger refuses history records of pointer 1 alone. The source's record still goes
    // through, so the move fails late, when bill lines and states have already been written. The
    // exception has to exist before the trigger that names it.
    Data().Execute(QStringLiteral("CREATE TRIGGER \"TestKadouRefuse\" FOR \"Kadou\" BEFORE INSERT AS BEGIN "
                                  "IF (NEW.\"Rptr\" = 1) THEN EXCEPTION \"TestFailure\"; END"));
    TRoomInfo before;
    Rooms().GetRoomInfo(0, before);
    EXPECT_THROW(Rooms().SetRoomChange(0, 1, false), EDatabaseError);

    TRoomInfo after;
    Rooms().GetRoomInfo(0, after);
    EXPECT_EQ(after.Condition, rcStaying);
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcVacant);
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
    EXPECT_EQ(Rows("MeisaiOrder", 0), 2);
    // Even the target's leftover lines are back. Their removal belongs to the same unit as the
    // move and is undone with it.
    EXPECT_EQ(Rows("MeisaiOrder", 1), 1);
    EXPECT_EQ(Rows("MeisaiCharge", 1), 1);
    EXPECT_EQ(Rows("MeisaiTatekae", 0), 1);
    EXPECT_EQ(Rows("LateInEarlyOut", 1), 0);
    // Memory and signals must follow the same rule as the rows: they change after the commit, so a
    // failed move leaves the cast list alone and tells no screen.
    EXPECT_EQ(Rooms().GetAibanCount(0), 1);
    EXPECT_TRUE(Signals().isEmpty());
}

TEST_F(RoomInfoTest, GuestSetsAreStoredDenseAndLoadBack)
{
    // The list is the module's own and is filled in place, so the save further down writes exactly
    // what memory holds without a check-in.
    TLateInEarlyOutList& list = Rooms().GetLateInEarlyOutList(0);
    list.Get(list.AddItem(Minute(-60), QDateTime(), 0))->SetChargeRankList.MakeDummy(1, 2);
    TSetChargeRankList& sets = list.Get(list.AddItem(Minute(-30), Minute(-5), 9))->SetChargeRankList;
    sets.MakeDummy(3, 4);
    sets.Get(2)->NominateItemList.AddItem(500, 10);
    sets.Get(2)->NominateItemList.AddItem(501, 11);
    sets.Get(1)->Charge = Currency::FromDouble(1234.5);
    Rooms().SaveLateInEarlyOut(0);
    EXPECT_EQ(Signals(), QStringList{QStringLiteral("notice 0")});

    std::vector<std::pair<int, int>> keys;
    TTransaction tr(Db());
    TQuery q(tr, QStringLiteral("SELECT \"IndexNo\", \"SetNo\" FROM \"SetChargeRank\" WHERE \"Rptr\" = 0 "
                                "ORDER BY 1, 2"));
    q.Open();
    while (q.Next())
        keys.emplace_back(int(q.Field(0).AsInteger()), int(q.Field(1).AsInteger()));
    tr.Commit();
    // Guests are indexed from 0 and sets numbered from 1. The first guest has one set and the
    // second three, which gives the keys (0,1), (1,1), (1,2) and (1,3) without gaps.
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 2}, {1, 3}}));

    // The table's own reload, the guest sets of the floor, and the floor's read with its guest
    // sets (one statement of other parts, where the columns lie elsewhere) give the same lists.
    const std::pair<const char*, std::function<void()>> loads[] = {
        {"the table's", [&] { Rooms().LoadLateInEarlyOut(0); }},
        {"the floor's guest sets", [&] { Rooms().LoadLateInEarlyOut(-1); }},
        {"the floor's", [&] { Rooms().LoadRoomInfo(-1); }},
    };
    // Each way of loading starts with a new module. Otherwise a load that did nothing would pass
    // on the lists left by the one before.
    for (const auto& [load, run] : loads) {
        SCOPED_TRACE(load);
        CreateFloor();
        run();
        const TLateInEarlyOutList& loaded = Rooms().GetLateInEarlyOutList(0);
        ASSERT_EQ(loaded.Count(), 2);
        EXPECT_FALSE(loaded.Get(0)->CheckOutTime.isValid());   // a present guest stays present
        EXPECT_TRUE(loaded.Get(1)->CheckOutTime.isValid());
        EXPECT_EQ(loaded.Get(0)->SetChargeRankList.Count(), 1);
        EXPECT_EQ(loaded.Get(1)->MemberNo, 9);
        ASSERT_EQ(loaded.Get(1)->SetChargeRankList.Count(), 3);
        // A set without a start time has to come back without one. A substitute such as the
        // current time would make it look started.
        EXPECT_FALSE(loaded.Get(1)->SetChargeRankList.Get(0)->StartTime.isValid());
        EXPECT_EQ(loaded.Get(1)->SetChargeRankList.Get(1)->Charge, Currency::FromDouble(1234.5));
        ASSERT_EQ(loaded.Get(1)->SetChargeRankList.Get(2)->NominateItemList.Count(), 2);
        // The nominations have to return in their order, so the second entry is again cast 11 with
        // item 501.
        EXPECT_EQ(loaded.Get(1)->SetChargeRankList.Get(2)->NominateItemList.Get(1)->CompanionNo, 11);
        EXPECT_EQ(loaded.Get(1)->SetChargeRankList.Get(2)->NominateItemList.Get(1)->MenuCode, 501);
    }
}

// A set whose guest is not among the guests read (a gap in the stored rows, or a check-in
// committed between two reads) made a starting terminal fail with "Indexが範囲を超えています /
// TLateInEarlyOutList": the three tables are read in one snapshot, and such a row is left out.
TEST_F(RoomInfoTest, ASetWithoutItsGuestIsLeftOutOfTheLoad)
{
    // The guest is stored with index 1 and there is no index 0. After loading it stands at list
    // position 0, while its set still refers to 1, so the set finds no guest. One guest without
    // sets is the expected outcome.
    Data().Execute(QStringLiteral("INSERT INTO \"LateInEarlyOut\" (\"Rptr\", \"IndexNo\") VALUES (1, 1)"))
        .Execute(QStringLiteral("INSERT INTO \"SetChargeRank\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ModeNo\", "
                                "\"ZoneNo\", \"ChargeRank\", \"StartTime\", \"Charge\") "
                                "VALUES (1, 1, 1, 1, 1, 1, CURRENT_TIMESTAMP, 0)"));
    for (const auto& load : {std::function<void()>([&] { Rooms().LoadLateInEarlyOut(-1); }),
                             std::function<void()>([&] { Rooms().LoadRoomInfo(-1); })}) {
        CreateFloor();
        EXPECT_EQ(ErrorOf(load), QString());
        const TLateInEarlyOutList& loaded = Rooms().GetLateInEarlyOutList(1);
        ASSERT_EQ(loaded.Count(), 1);
        EXPECT_EQ(loaded.Get(0)->SetChargeRankList.Count(), 0);
    }
}

TEST_F(RoomInfoTest, AnErrorTextNeverDropsTheGuestSetTable)
{
    CheckIn(0, Visit(Minute(-10), 2));
    // The text names a column of the guest table, as a database error might. The answer must be
    // false and the two stored guests must still be there.
    EXPECT_FALSE(Rooms().LateInEarlyOutTableFieldCheck(QStringLiteral("column unknown IndexNo")));
    EXPECT_EQ(Data().CountRows(QStringLiteral("LateInEarlyOut"), 0), 2);
}

TEST_F(RoomInfoTest, AddLateInAppendsAndSaves)
{
    CheckIn(0, Visit(Minute(-30), 2), 1);
    TLateInEarlyOutList late;
    Guests(late, 2, Minute(-5));
    Signals().clear();
    // The late guests are added to the one already seated, giving three, and the whole list is
    // stored again. The notice goes out before the redraw.
    Rooms().AddLateIn(0, late);
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Count(), 3);
    EXPECT_EQ(Data().CountRows(QStringLiteral("LateInEarlyOut"), 0), 3);
    EXPECT_EQ(Signals(), (QStringList{QStringLiteral("notice 0"), QStringLiteral("room 0")}));
}

TEST_F(RoomInfoTest, AddLateInOfAFailedUnitLeavesTheGuestsAsTheyWere)
{
    CheckIn(0, Visit(Minute(-30), 2), 1);
    TLateInEarlyOutList late;
    Guests(late, 2, Minute(-5));
    Signals().clear();
    {
        // The scope is the outer unit, and the writes of AddLateIn join it. Leaving the block
        // without Commit undoes them, so the module may take over the new guests and send its
        // signals only once the outer unit is committed.
        TTransactionScope unit(Db());
        Rooms().AddLateIn(0, late);
    }   // left without its commit: the arrival's other writes failed
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Count(), 1);
    EXPECT_EQ(Data().CountRows(QStringLiteral("LateInEarlyOut"), 0), 1);
    EXPECT_TRUE(Signals().isEmpty());
}

TEST_F(RoomInfoTest, CoServingCastsAreKeptOncePerCast)
{
    Rooms().AddAiban(0, 20);
    Rooms().AddAiban(0, 20);
    EXPECT_EQ(Rooms().GetAibanCount(0), 1);
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiAiban"), 0), 1);
    // A single notice for two calls: adding a cast who is already listed neither writes nor
    // signals.
    EXPECT_EQ(Signals(), QStringList{QStringLiteral("notice 0")});

    Rooms().SetAiban(0, {21, 22, 21});   // the key admits a cast once per table
    EXPECT_EQ(Rooms().GetAibanCount(0), 2);
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiAiban"), 0), 2);
    // The casts keep the order in which they were passed, so 22 is second after 21. An index
    // outside the list, here 3 or -1, gives cast code 0.
    EXPECT_EQ(Rooms().GetAibanCompanionCode(0, 1), 22);
    EXPECT_EQ(Rooms().GetAibanCompanionCode(0, 3), 0);
    EXPECT_EQ(Rooms().GetAibanCompanionCode(0, -1), 0);

    Rooms().DeleteAiban(0, 21);
    Rooms().DeleteAiban(0, 99);          // not listed: nothing, no notice
    // Removing 21 closes the gap and 22 moves up to index 0. Callers must not hold on to an index
    // across a removal.
    EXPECT_EQ(Rooms().GetAibanCompanionCode(0, 0), 22);
    Signals().clear();
    Rooms().SetAiban(0, {});
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiAiban"), 0), 0);
    EXPECT_EQ(Signals(), QStringList{QStringLiteral("notice 0")});
    // In contrast to the transitions, an unserved pointer is ignored here without an exception.
    Rooms().AddAiban(500, 1);
    EXPECT_EQ(Rooms().GetAibanCount(500), 0);
}

TEST_F(RoomInfoTest, CastCountSeesDistinctCastsOfColouredItems)
{
    Data()
        .MenuItem({.Code = 500, .Name = QStringLiteral("本指名"), .Price = 3000, .CompanionColorDispFlag = 1})
        .MenuItem({.Code = 600, .Name = QStringLiteral("ビール"), .Price = 800})
        .Order({.Rptr = 0, .MenuCode = 500, .Tanto = 10})
        .Order({.Rptr = 0, .MenuCode = 500, .Tanto = 10})
        .Order({.Rptr = 0, .MenuCode = 600, .Tanto = 11})
        .Order({.Rptr = 1, .MenuCode = 500, .Tanto = 12})
        .Order({.Rptr = 1, .MenuCode = 500, .Tanto = 13});
    Rooms().SetCompanionCount(0);
    // Table 0 has three orders and counts one cast. The two lines of cast 10 are one person, and
    // cast 11 is linked to an item without the colour flag.
    EXPECT_EQ(Rooms().GetCompanionCount(0), 1);
    // With -1 all tables are counted again, which brings in table 1 with the casts 12 and 13.
    // Before this call only table 0 had been counted.
    Rooms().SetCompanionCount(-1);
    EXPECT_EQ(Rooms().GetCompanionCount(1), 2);
    Rooms().SetCompanionCount(999);
    EXPECT_EQ(Rooms().GetCompanionCount(999), 0);
}

TEST_F(RoomInfoTest, PresetReloadRequeuesTheLampsOfConfiguredTables)
{
    CheckIn(1, Visit(Minute(-10), 2));
    Signals().clear();
    // Each configured table gets its lamp command again with its present state, whether or not it
    // changed: table 1 is staying and sends pattern 1, the others send 0.
    Rooms().ReloadRoomPreset();
    EXPECT_EQ(Signals(), (QStringList{QStringLiteral("lamp 10 0 0 0"), QStringLiteral("lamp 11 1 0 0"),
                                      QStringLiteral("lamp 12 0 0 0"), QStringLiteral("lamp 96 0 0 0")}));   // the front table too
    TRoomInfo lounge;
    Rooms().GetRoomInfo(1009, lounge);
    // The lounge's number and seats come from the presets, although nothing was ever stored for
    // pointer 1009.
    EXPECT_EQ(lounge.RoomNumber, 10);
    EXPECT_EQ(lounge.Capacity, 5);
}

} // namespace

namespace {

TEST_F(RoomInfoTest, RestartBeginsANewPeriodWithOneSetPerGuest)
{
    // The two guests differ in the number of their sets and in rank, so the outcome shows which
    // set was used. The first guest's third set decides the new period, while the second guest
    // keeps rank 4 from a set of its own.
    TLateInEarlyOutList guests;
    TSetChargeRankList& first = guests.Get(guests.AddItem(Minute(-120), QDateTime(), 0))->SetChargeRankList;
    first.AddItem(1, 1, 1, 2, Minute(-120), 3000);
    first.AddItem(2, 1, 2, 2, Minute(-60), 3000);
    first.AddItem(3, 2, 1, 3, Minute(-30), 3000);   // the last set: mode 2, zone 1, rank 3
    first.Get(2)->NominateItemList.AddItem(500, 10);
    first.Get(2)->NominateItemList.AddItem(510, 11);
    guests.Get(guests.AddItem(Minute(-120), QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 4, Minute(-120), 3000);
    Rooms().SetRoomCheckIn(0, Visit(Minute(-120), 2), guests);
    Rooms().SetRoomAfterCheck(0);
    const std::vector<int> historyBefore = KadouCodes(0);

    // The services below write into this list by reference, so it has to outlive the restart that
    // calls them.
    std::vector<QString> calls;
    // The restart reaches the charge and bill logic through these functions, and the replacements
    // make their arguments visible. Mode 2, zone 1 and rank 3 give 2 × 100 + 1 × 10 + 3 = 213.
    // Item 500 becomes 600 + 3 = 603, and any other item keeps its code.
    Rooms().SetRestartServices({
        .ExtendTime = [](int mode, int zone, int rank) { return mode * 100 + zone * 10 + rank; },
        .DeleteMeisai = [&](int r) { calls.push_back(QStringLiteral("delete %1").arg(r)); },
        .RestartMenuCode = [](int menu, int rank) { return menu == 500 ? 600 + rank : menu; },
        .AddNominationOrder = [&](int r, const QDateTime&, int menu, int cast) {
            calls.push_back(QStringLiteral("order %1 %2 %3").arg(r).arg(menu).arg(cast));
        },
    });
    Signals().clear();
    TClock::Advance(5 * 60 * 1000);
    Rooms().IncReStartCount(0);

    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.Condition, rcStaying);
    EXPECT_EQ(info.ReStartCount, 1);
    EXPECT_EQ(info.CheckInTime, TClock::Now());
    EXPECT_EQ(info.ReserveTime, 213);   // extension time of the longest guest's last set
    // The old bill is deleted before the new nominations are ordered. In the reverse order the
    // deletion would take the new lines with it.
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("delete 0"), QStringLiteral("order 0 603 10"),
                                           QStringLiteral("order 0 510 11")}));
    EXPECT_EQ(Data().CountRows(QStringLiteral("SetChargeRank"), 0), 2);   // one set per guest
    const TLateInEarlyOutList& restarted = Rooms().GetLateInEarlyOutList(0);
    EXPECT_EQ(restarted.Get(0)->SetChargeRankList.Get(0)->ChargeRank, 3);
    // The translated item code is kept in the guest's set as well as ordered, so set and bill name
    // the same item.
    EXPECT_EQ(restarted.Get(0)->SetChargeRankList.Get(0)->NominateItemList.Get(0)->MenuCode, 603);
    EXPECT_EQ(restarted.Get(1)->SetChargeRankList.Get(0)->ChargeRank, 4);
    EXPECT_EQ(KadouCodes(0), historyBefore);   // a restart writes no history and lights no lamp
    EXPECT_EQ(Signals(), (QStringList{QStringLiteral("notice 0"), QStringLiteral("casts 0"), QStringLiteral("room 0")}));
    ExpectReloadRestores({0});

    // The table's next visit, as the check-in screen writes it, starts without restarts, in its
    // row and in memory.
    Rooms().SetRoomCheckIn(0, Visit(Minute(0), 1), TLateInEarlyOutList(), {}, true);
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT \"ReStartCount\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0")), 0);
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.ReStartCount, 0);
}

} // namespace

namespace {

TEST_F(RoomInfoTest, LoungeCancellationsWriteTheirShortAuditTexts)
{
    TRoomInfo visit = Visit(Minute(-30), 3);
    visit.MemberNumber = 8;
    CheckIn(1002, visit);
    Rooms().SetRoomCheckInCancel(1002);
    // For a lounge the text ends after the member number. The floor version goes on with arrival
    // time and person count.
    EXPECT_EQ(Reigai().last(), QStringLiteral("1001 テーブル:3 会員番号:8"));
    EXPECT_EQ(StoredCondition(1002), int(rcVacant));

    CheckIn(1002, visit);
    TRoomInfo info;
    Rooms().GetRoomInfo(1002, info);
    info.PreReceiptNo = 77;
    Rooms().SetRoomCheckOut(1002, info);
    // The receipt 77 and the amount 5000 are passed as for a floor table, yet the lounge's audit
    // text contains neither. The table had already returned to vacant and is brought back to
    // staying.
    Rooms().SetRoomCheckOutCancel(1002, 77, 5000);
    EXPECT_EQ(Reigai().last(), QStringLiteral("1002 テーブル:3 会員番号:8"));
    EXPECT_EQ(Rooms().GetRoomCondition(1002), rcStaying);
    EXPECT_TRUE(Signals().filter(QStringLiteral("lamp")).isEmpty());
    EXPECT_TRUE(KadouCodes(1002).empty());
}

TEST_F(RoomInfoTest, TheMinuteTickMovesRunningTablesOnlyInMemory)
{
    CheckIn(0, Visit(Minute(-90), 2, 60));
    CheckIn(1, Visit(Minute(-90), 2, 60));
    // Ends the visit on table 1 before the tick, so the two tables differ just in whether their
    // visit is still running.
    Rooms().SetRoomMaintenance(1);
    Rooms().UpdateCheckOutTime();
    int h = 0, m = 0;
    // The tick moves the check-out time of table 0 to the present: 90 minutes used of 60 leave
    // -30. Hours and minutes carry the sign too, so h × 60 + m gives the same -30.
    EXPECT_EQ(Rooms().GetRoomRemainTime(0, h, m), -30);   // measured to the moved check-out time
    EXPECT_EQ(h * 60 + m, -30);
    // A check-in stores the check-out time equal to the check-in time. Table 1 was not moved, so
    // its used time is 0 and the full 60 minutes remain. The last check finds the same zero
    // distance in the row of table 0.
    EXPECT_EQ(Rooms().GetRoomRemainTime(1, h, m), 60);    // a finished visit stays where it was
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT DATEDIFF(MINUTE FROM \"CheckInTime\" TO \"CheckOutTime\") "
                                              "FROM \"RoomInfo\" WHERE \"Rptr\" = 0")), 0);
}

} // namespace

namespace {

TEST_F(RoomInfoTest, CastStatusCountsSettledAndRunningNominations)
{
    const QDate day = TClock::Today();
    Data()
        .Cast({.Code = 10, .Name = QStringLiteral("ゆき")})
        .Cast({.Code = 11, .Name = QStringLiteral("まい")})
        .Cast({.Code = 12, .Name = QStringLiteral("休み")})
        .MenuItem({.Code = 501, .Name = QStringLiteral("本指名"), .Price = 3000, .CompanionSummaryClass = 1})
        .MenuItem({.Code = 502, .Name = QStringLiteral("本指名延長"), .Price = 3000, .CompanionSummaryClass = 2})
        .MenuItem({.Code = 506, .Name = QStringLiteral("同伴"), .Price = 3000, .CompanionSummaryClass = 6})
        .MenuItem({.Code = 600, .Name = QStringLiteral("ビール"), .Price = 800});
    // Casts 10 and 11 are clocked in and 12 is not, which is what keeps 12 out of the result.
    for (int cast : {10, 11})
        Data().Execute(QStringLiteral("INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\") "
                                      "VALUES (:P1, :P2, CURRENT_TIMESTAMP)"), {day, cast});
    // Settled: cast 11 had an accompanied arrival and a nomination.
    Data()
        .Execute(QStringLiteral("INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Rptr\", \"CheckInTime\", \"CheckOutTime\", "
                                "\"Azukari\") VALUES (1, 1, :P1, :P2, 0)"), {Minute(-120), Minute(-60)})
        .Execute(QStringLiteral("INSERT INTO \"UriageOrder\" (\"KeyNo\", \"ReceiptNo\", \"MenuCode\", \"Quantity\", "
                                "\"Tanto\") VALUES (0, 1, 506, 1, 11)"))
        .Execute(QStringLiteral("INSERT INTO \"UriageOrder\" (\"KeyNo\", \"ReceiptNo\", \"MenuCode\", \"Quantity\", "
                                "\"Tanto\") VALUES (0, 1, 501, 1, 11)"));
    // Running on table 0: cast 10 nominated and extended; the beer has no class.
    TLateInEarlyOutList guests;
    TLateInEarlyOut* guest = guests.Get(guests.AddItem(Minute(-30), QDateTime(), 0));
    guest->SetChargeRankList.AddItem(1, 1, 1, 2, Minute(-30), 0);
    guest->SetChargeRankList.Get(0)->NominateItemList.AddItem(501, 10);
    Rooms().SetRoomCheckIn(0, Visit(Minute(-30), 1), guests);
    Data()
        .Order({.Rptr = 0, .MenuCode = 501, .Quantity = 1, .Tanto = 10})
        .Order({.Rptr = 0, .MenuCode = 502, .Quantity = 2, .Tanto = 10})
        .Order({.Rptr = 0, .MenuCode = 600, .Quantity = 1, .Tanto = 10})
        .Execute(QStringLiteral("UPDATE \"RoomInfo\" SET \"OutCallStatus\" = 1 WHERE \"Rptr\" = 0"));

    // Combines three sources for the day: the clock-ins, the settled sales and the open orders.
    // Cast 10 has three open order lines, but the beer carries no summary class, so two of them
    // count.
    const auto rows = Rooms().OperationStatusQuery(day, Minute(-180), Minute(0));
    ASSERT_EQ(rows.size(), 2u);             // the cast without clock-in is not on duty
    const TOperationStatus& first = rows[0];   // most running nominations first
    EXPECT_EQ(first.CompanionCode, 10);
    EXPECT_EQ(first.F[0], 2);               // two classed lines on a table with a check-out call
    EXPECT_EQ(first.F[4], 1);
    EXPECT_EQ(first.F[6], 2);
    EXPECT_EQ(first.F34, 1);                // nominated and extended at the same table
    const TOperationStatus& second = rows[1];
    EXPECT_EQ(second.CompanionName, QStringLiteral("まい"));
    EXPECT_EQ(second.F[1], 1);              // accompanied arrival, settled
    EXPECT_EQ(second.F[3], 1);
    EXPECT_EQ(second.F34, 0);

    // Lists the tables where the cast is nominated at present. Cast 11 appears in settled sales
    // only and gets an empty list.
    const auto timeTable = Rooms().TimeTableQuery(10);
    ASSERT_EQ(timeTable.size(), 1u);
    EXPECT_EQ(timeTable[0].RoomNumber, 1);
    EXPECT_EQ(timeTable[0].InTime, Minute(-30));
    EXPECT_TRUE(Rooms().TimeTableQuery(11).empty());
}

} // namespace

namespace {

// ---- One unit of work per transition

// A refusing trigger on one table fails the transition part-way through.
struct TRefusedCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and may
    // contain only letters, digits and underscores.
    const char* Name;
    // The table whose writes are refused. It has to be one the transition really writes, otherwise
    // nothing is thrown and the case fails.
    const char* RefusedTable;
    std::function<void(TRoomInfoDataModule&)> Setup;   // runs before the refusal is armed
    std::function<void(TRoomInfoDataModule&)> Transition;
};

// Runs one body for each case of the list further down. A case supplies the state to start from,
// the table that refuses and the transition that must fail.
class RefusedTransitionTest : public RoomInfoTest, public ::testing::WithParamInterface<TRefusedCase> {
protected:
    // What a failed unit must leave untouched, stored and in memory.
    std::vector<qint64> Trace()
    {
        // Puts stored state, shown state and guest count side by side, so a difference between
        // rows and memory shows up as well as a change in either.
        std::vector<qint64> trace{StoredCondition(0), Rooms().GetRoomCondition(0),
                                  Rooms().GetLateInEarlyOutList(0).Count()};
        for (const char* table : {"Kadou", "Reigai", "LateInEarlyOut", "SetChargeRank", "Reserve"})
            trace.push_back(Data().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table))));
        // A reopened reservation is an update and leaves the row count as it was. The sum of the
        // numbers makes it visible.
        trace.push_back(Data().ScalarInt(QStringLiteral("SELECT SUM(\"KanriNo\") FROM \"Reserve\"")));
        return trace;
    }
};

TEST_P(RefusedTransitionTest, NothingOfItStaysStoredOrShown)
{
    const TRefusedCase& c = GetParam();
    // Records the prompts, so that the last check can show that a refused transition asks or tells
    // the user nothing by itself.
    TPromptsInstalled prompts;
    TLateInEarlyOutList guests;
    Guests(guests, 2, Minute(-60));
    TRoomInfo visit = Visit(Minute(-60), 2);
    visit.ReserveKeyNo = int(Reserve().InsertReserve(1, Minute(-70), Minute(60), 0, 0, 0, 2, QStringLiteral("予約"), 0));
    Rooms().SetRoomCheckIn(0, visit, guests);
    // Has to run before the trigger exists, since the preparation writes to the same tables. The
    // trace is taken after it and the signals are cleared, so just the refused transition is
    // measured.
    c.Setup(Rooms());
    const std::vector<qint64> before = Trace();
    Signals().clear();

    Data().Execute(QStringLiteral("CREATE EXCEPTION \"TestFailure\" 'refused'"));
    // Refuses inserts, updates and deletes alike. It therefore does not matter by which kind of
    // write the transition reaches the table.
    Data().Execute(QStringLiteral("CREATE TRIGGER \"TestRefuse\" FOR \"%1\" BEFORE INSERT OR UPDATE OR DELETE AS "
                                  "BEGIN EXCEPTION \"TestFailure\"; END").arg(QLatin1String(c.RefusedTable)));
    EXPECT_THROW(c.Transition(Rooms()), EDatabaseError);
    EXPECT_EQ(Trace(), before);
    EXPECT_TRUE(Signals().isEmpty()) << Signals().join(u", ").toStdString();
    EXPECT_TRUE(prompts->Prompts.empty());
}

const auto Nothing = [](TRoomInfoDataModule&) {};
// Leaves a settled visit with receipt 77, the number the check-out cancel case passes. The restart
// case starts from it as well.
const auto CheckedOut = [](TRoomInfoDataModule& rooms) {
    TRoomInfo info;
    rooms.GetRoomInfo(0, info);
    info.PreReceiptNo = 77;
    rooms.SetRoomCheckOut(0, info);
};

INSTANTIATE_TEST_SUITE_P(
    Units, RefusedTransitionTest,
    ::testing::Values(
        // The start of maintenance wrote its audit record before the state change and kept it.
        TRefusedCase{"MaintenanceAuditGoesWithTheState", "Kadou",
                     [](TRoomInfoDataModule& rooms) { rooms.SetRoomAfterCheck(0); },
                     [](TRoomInfoDataModule& rooms) { rooms.SetRoomMaintenance(0); }},
        // The cancel freed the table and the reservation although its audit record failed.
        TRefusedCase{"CheckInCancelNeedsItsAuditRecord", "Reigai", Nothing,
                     [](TRoomInfoDataModule& rooms) { rooms.SetRoomCheckInCancel(0); }},
        // The cancel reopened the table although its history could not be rewritten.
        TRefusedCase{"CheckInCancelNeedsItsHistory", "Kadou", Nothing,
                     [](TRoomInfoDataModule& rooms) { rooms.SetRoomCheckInCancel(0); }},
        TRefusedCase{"CheckOutCancelNeedsItsAuditRecord", "Reigai", CheckedOut,
                     [](TRoomInfoDataModule& rooms) { rooms.SetRoomCheckOutCancel(0, 77, Currency(1000)); }},
        // The restart stored the new period before its guest sets, in two transactions.
        TRefusedCase{"RestartNeedsItsGuestSets", "SetChargeRank", CheckedOut,
                     [](TRoomInfoDataModule& rooms) { rooms.IncReStartCount(0); }}),
    [](const ::testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.Name); });

TEST_F(RoomInfoTest, TransitionsInACallersUnitShowOnlyAfterItsCommit)
{
    CheckIn(0, Visit(Minute(-30), 2));
    Signals().clear();
    {
        TTransactionScope scope(Db());
        Rooms().SetRoomAfterCheck(0);
        // Inside the caller's unit the row is changed but not committed. Memory keeps showing the
        // old state and no signal goes out, because the caller may still roll back, as happens
        // here.
        EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
        EXPECT_TRUE(Signals().isEmpty());
        scope.Rollback();
    }
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
    EXPECT_TRUE(Signals().isEmpty());
    {
        TTransactionScope scope(Db());
        Rooms().SetRoomAfterCheck(0);
        scope.Commit();
    }
    // With the commit of the outer scope the waiting change reaches memory and the signals are
    // sent. The calling code needs no further step.
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcAfterCheck);
    EXPECT_TRUE(Signals().contains(QStringLiteral("notice 0")));
}

} // namespace

// ---- Two terminals on one database

namespace {

// A second terminal: its own connection and its own set of modules, started now.
class TwoTerminalTest : public RoomInfoTest {
protected:
    void SetUp() override
    {
        RoomInfoTest::SetUp();
        // The visit has to exist before the second terminal loads, so that both start from the
        // same picture. Anything the first terminal does afterwards is unknown to the second until
        // it reloads.
        CheckIn(0, Visit(Minute(-30), 2));
        Data().Order({.Rptr = 0, .MenuCode = 600, .Price = 800});
        // A connection of its own is what makes this a second terminal: its transactions compete
        // with those of the first one for row locks.
        FOtherDb.Attach(DatabasePath());
        TDataModulesSettings settings = ModulesSettings();
        settings.ChecksForms = false;
        FOther = std::make_unique<TDataModules>(FOtherDb, settings);
        CreateAllModules(*FOther);
        Other().Events().SetLastRoomIndex(2);
        Record(Other().Events(), FOtherSignals);
        Other().LoadRoomInfo(-1);
        Other().LoadLateInEarlyOut(-1);
    }
    void TearDown() override
    {
        // The modules were built on the second connection and therefore go first. Only then is the
        // connection detached, and the base fixture cleans up last.
        FOther.reset();
        FOtherDb.Detach();
        RoomInfoTest::TearDown();
    }
    TRoomInfoDataModule& Other() { return FOther->Rooms(); }
    QStringList& OtherSignals() { return FOtherSignals; }

    // The other terminal's transition is refused and shows the table as stored afterwards.
    void ExpectRefused(const std::function<void()>& transition, int rptr)
    {
        // Clears the record so that the single redraw after the refusal can be checked. The
        // pointer passed in is the table the refusal must name, which for a move may be the source
        // or the target.
        FOtherSignals.clear();
        try {
            transition();
            ADD_FAILURE() << "the stale transition went through";
        } catch (const ERoomStateChanged& e) {
            EXPECT_EQ(e.Rptr(), rptr);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("他の端末で変更されています")));
        }
        // The refusal is followed by a reload of that table, so the second terminal shows the
        // stored state and a repeated attempt starts from current data.
        EXPECT_EQ(Other().GetRoomCondition(rptr), TRoomCondition(StoredCondition(rptr)));
        EXPECT_EQ(OtherSignals(), QStringList{QStringLiteral("room %1").arg(rptr)});   // redrawn as reloaded
    }

private:
    TDatabase FOtherDb;
    std::unique_ptr<TDataModules> FOther;
    QStringList FOtherSignals;
};

// A move onto a table another terminal had just checked in deleted that party's guests and
// bill lines.
TEST_F(TwoTerminalTest, AMoveOntoATableCheckedInElsewhereIsRefused)
{
    CheckIn(1, Visit(Minute(-5), 3), 3);
    Data().Order({.Rptr = 1, .MenuCode = 600, .Price = 800});
    // The second terminal still shows table 1 as vacant. The refusal has to name the target, and
    // both bills stay as they were.
    ExpectRefused([&] { Other().SetRoomChange(0, 1, false); }, 1);
    EXPECT_EQ(Data().CountRows(QStringLiteral("LateInEarlyOut"), 1), 3);
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiOrder"), 1), 1);
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiOrder"), 0), 1);
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
    EXPECT_EQ(Other().GetLateInEarlyOutList(1).Count(), 3);
}

// A move racing a check-out of the same table: both went through, leaving the source checked
// out while its visit went on at the target.
TEST_F(TwoTerminalTest, AMoveAfterACheckOutElsewhereIsRefused)
{
    TRoomInfo settled;
    Rooms().GetRoomInfo(0, settled);
    Rooms().SetRoomCheckOut(0, settled);
    // This time the source is out of date: it was settled in the meantime, so the refusal names
    // pointer 0 and the target stays vacant.
    ExpectRefused([&] { Other().SetRoomChange(0, 1, false); }, 0);
    EXPECT_EQ(StoredCondition(1), int(rcVacant));
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiOrder"), 0), 1);
}

// At the same moment: the terminal whose unit holds the table wins, the other fails whole.
TEST_F(TwoTerminalTest, TwoTerminalsNeverBothSucceedOnOneTable)
{
    {
        // Keeps the check-out uncommitted while the other terminal tries its move. Both run in one
        // thread, so the move has to fail instead of waiting for the lock: the commit that frees
        // the row comes after it.
        TTransactionScope scope(Db());
        TRoomInfo settled;
        Rooms().GetRoomInfo(0, settled);
        Rooms().SetRoomCheckOut(0, settled);
        // The row is held: the refusal in the system's words, not the engine's lock conflict.
        try {
            Other().SetRoomChange(0, 1, false);
            ADD_FAILURE() << "the move went through";
        } catch (const ERoomStateChanged& e) {
            // Tells a table in use at this moment from one that was changed earlier. A busy table
            // may be free again on the next attempt.
            EXPECT_TRUE(e.Busy());
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("他の端末で処理中です"))) << e.what();
        }
        scope.Commit();
    }
    EXPECT_EQ(StoredCondition(0), int(rcMaintenance));
    EXPECT_EQ(StoredCondition(1), int(rcVacant));
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiOrder"), 0), 1);
}

TEST_F(TwoTerminalTest, EveryTransitionChecksTheVisitItActsOn)
{
    // Each entry acts on the visit the second terminal believes to be running. The state alone
    // would not give it away, since the replaced visit is staying too, so the check has to look at
    // the visit itself.
    const std::pair<const char*, std::function<void()>> stale[] = {
        {"check-out", [&] { TRoomInfo i; Other().GetRoomInfo(0, i); Other().SetRoomCheckOut(0, i); }},
        {"check-in cancel", [&] { Other().SetRoomCheckInCancel(0); }},
        {"cleaning", [&] { Other().SetRoomCleaning(0); }},
        {"restart", [&] { Other().IncReStartCount(0); }},
        {"check-in", [&] { TLateInEarlyOutList none; Other().SetRoomCheckIn(0, Visit(Minute(0), 1), none); }},
        {"check-out time", [&] { Other().SetRoomCheckOutTime(0, Minute(90)); }},
    };
    // Gives every round another arrival time, from one minute ago in the first to six in the last.
    // The new visit can then never be mistaken for the one the second terminal reloaded in the
    // round before.
    int minutesAgo = 1;
    for (const auto& [what, transition] : stale) {
        SCOPED_TRACE(what);
        // This terminal replaces the visit the other one still shows (the refusal before
        // reloaded the one before).
        Rooms().SetRoomCheckInCancel(0);
        CheckIn(0, Visit(Minute(-minutesAgo), 4));
        ExpectRefused(transition, 0);
        TRoomInfo shown;
        Other().GetRoomInfo(0, shown);
        // Arrival and person count are those of the new visit, so the refused terminal has
        // reloaded the record and not just its state.
        EXPECT_EQ(shown.CheckInTime, Minute(-minutesAgo));
        EXPECT_EQ(shown.Person, 4);
        // The refused write went back with its unit.
        EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"RoomInfo\" WHERE \"CheckOutTime\" = :P1"),
                                   {Minute(90)}), 0);
        ++minutesAgo;
    }
}

// A table never used since the database was made has no number in its record: the refusal
// named it "テーブル0".
TEST_F(TwoTerminalTest, TheRefusalNamesANeverUsedTableByItsNumber)
{
    const int target = 2;
    ASSERT_EQ(Data().CountRows(QStringLiteral("RoomInfo"), target), 0);
    // Creates the table's first row after the second terminal has loaded. That terminal therefore
    // has no stored number for it and has to take the one in the message from the presets.
    CheckIn(target, Visit(Minute(-1), 2));
    try {
        Other().SetRoomChange(0, target, false);
        ADD_FAILURE() << "the stale move went through";
    } catch (const ERoomStateChanged& e) {
        EXPECT_EQ(e.Rptr(), target);
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("テーブル%1は").arg(Presets().GetRoomNumber(target))))
            << e.what();
        // Guards the check above: if the presets themselves said 0, the message would match
        // without proving anything.
        EXPECT_NE(Presets().GetRoomNumber(target), 0);
    }
}

// The other terminal had not reloaded the table since this one added the cast.
TEST_F(TwoTerminalTest, AddingACastAnotherTerminalAddedIsANoOp)
{
    Rooms().AddAiban(0, 20);
    // The second terminal does not know the cast and tries to store it again. The existing row
    // must not surface as an error, and its own list has to show the cast afterwards.
    EXPECT_NO_THROW(Other().AddAiban(0, 20));
    EXPECT_EQ(Data().CountRows(QStringLiteral("MeisaiAiban"), 0), 1);
    EXPECT_EQ(Other().GetAibanCount(0), 1);
}

// The after-check option moves the stored check-out time every minute; the cancel found the
// history record by that time and left the check-out record behind.
TEST_F(RoomInfoTest, CheckOutCancelRemovesTheVisitsCheckOutRecordAfterTheClockMoved)
{
    SystemPreset.OptionFlag[3] = true;   // guests stay seated after settling
    CheckIn(0, Visit(Minute(-60), 2));
    TRoomInfo settled;
    Rooms().GetRoomInfo(0, settled);
    settled.CheckOutTime = Minute(0);
    settled.PreReceiptNo = 5;
    Rooms().SetRoomCheckOutTime(0, settled.CheckOutTime);
    Rooms().SetRoomCheckOut(0, settled);
    // Three ticks move the stored check-out time three minutes past the one in the history. After
    // that the two can no longer be matched by time.
    for (int minute = 0; minute < 3; ++minute) {
        TClock::Advance(60 * 1000);
        Rooms().UpdateCheckOutTime();
        Rooms().SaveRoomInfo();
    }
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{1, 4}));
    Rooms().SetRoomCheckOutCancel(0, 5, Currency(1000));
    EXPECT_EQ(KadouCodes(0), (std::vector<int>{1}));
    // The clock has advanced three minutes, so Minute(-3) is the moment of settling again. Settled
    // at 20:00 and cancelled at 20:03, the text has to say 20:00 and not the moved time.
    EXPECT_TRUE(Reigai().last().contains(QStringLiteral("精算時刻(") + Minute(-3).toString(QStringLiteral("hh:mm"))))
        << Reigai().last().toStdString();
}

// Sets stored before their charge was settled carry mode and zone 0; the restart read the
// presets out of bounds with them.
TEST_F(RoomInfoTest, RestartWithASetOfModeZeroFallsBackToNoExtension)
{
    TLateInEarlyOutList guests;
    // Same arrival and rank as the second guest, but mode and zone 0. Both guests have one set, so
    // both are looked at when the new period is worked out.
    guests.Get(guests.AddItem(Minute(-90), QDateTime(), 0))->SetChargeRankList.AddItem(1, 0, 0, 2, Minute(-90), 0);
    guests.Get(guests.AddItem(Minute(-90), QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 2, Minute(-90), 0);
    Rooms().SetRoomCheckIn(0, Visit(Minute(-90), 2), guests);
    std::vector<std::array<int, 3>> asked;
    // Sets just one of the services. The restart has to cope with the others being empty.
    Rooms().SetRestartServices({.ExtendTime = [&](int mode, int zone, int rank) {
        asked.push_back({mode, zone, rank});
        return 45;
    }});
    TRoomInfo settled;
    Rooms().GetRoomInfo(0, settled);
    Rooms().SetRoomCheckOut(0, settled);
    Rooms().IncReStartCount(0);
    // The service was asked once, for the second guest. The set of mode 0 is not passed on and
    // counts as no extension, so the 45 minutes of the other guest decide.
    EXPECT_EQ(asked, (std::vector<std::array<int, 3>>{{1, 1, 2}}));
    TRoomInfo restarted;
    Rooms().GetRoomInfo(0, restarted);
    EXPECT_EQ(restarted.ReserveTime, 45);
}

} // namespace

namespace {

// A guest list as lines of text, one per guest, set and nomination, for comparison.
QStringList GuestLines(const TLateInEarlyOutList& guests)
{
    // Writes a missing time as "-", which makes it differ from any real one. The format has no
    // year and no seconds, so the comparison is exact to the minute.
    const auto time = [](const QDateTime& t) { return t.isValid() ? t.toString(u"MMdd hhmm"_s) : u"-"_s; };
    QStringList lines;
    for (const auto& guest : guests) {
        // The two times go into one arg call and fill %1 and %2 together; the number then takes
        // the lowest place left, %3. The set line below relies on the same order for its seven
        // places.
        lines << u"guest %1 %2 member %3"_s.arg(time(guest->CheckInTime), time(guest->CheckOutTime)).arg(guest->MemberNo);
        for (const auto& set : guest->SetChargeRankList) {
            lines << u" set %1 mode %2 zone %3 rank %4 %5 %6 extend %7"_s.arg(set->SetNo).arg(set->ModeNo).arg(set->ZoneNo)
                         .arg(set->ChargeRank).arg(time(set->StartTime), set->Charge.ToString()).arg(set->ExtendTime);
            for (const auto& item : set->NominateItemList)
                lines << u"  item %1 cast %2"_s.arg(item->MenuCode).arg(item->CompanionNo);
        }
    }
    return lines;
}

} // namespace

// The floor is read by a few statements that each serve several tables: what another terminal
// then holds must be exactly what the writing terminal holds, row for row.
TEST_F(RoomInfoTest, AnotherTerminalReadsTheWholeFloorAsWritten)
{
    const QDateTime at = Minute(-60);
    Data()
        .MenuItem({.Code = 500, .Name = u"本指名"_s, .Price = 3000, .CompanionColorDispFlag = 1})
        .MenuItem({.Code = 600, .Name = u"ビール"_s, .Price = 800})
        .Order({.Rptr = 0, .MenuCode = 500, .Tanto = 10})
        .Order({.Rptr = 0, .MenuCode = 500, .Tanto = 12})
        .Order({.Rptr = 0, .MenuCode = 600, .Tanto = 13})
        .Order({.Rptr = 2, .MenuCode = 500, .Tanto = 10});

    // Table 0: three guests, one without sets, one with two sets and nominations in both.
    TLateInEarlyOutList guests;
    // The three guests cover the shapes a reader of joined rows can mix up: several sets with
    // several nominations, no set at all, and a set without nominations.
    TLateInEarlyOut* first = guests.Get(guests.AddItem(at, QDateTime(), 0));
    first->SetChargeRankList.AddItem(1, 1, 1, 2, at, Currency(3000));
    first->SetChargeRankList.Get(0)->ExtendTime = 30;
    first->SetChargeRankList.Get(0)->NominateItemList.AddItem(500, 12);
    first->SetChargeRankList.AddItem(2, 1, 2, 3, at.addSecs(3600), Currency::FromDouble(4500.5));
    first->SetChargeRankList.Get(1)->NominateItemList.AddItem(500, 10);
    first->SetChargeRankList.Get(1)->NominateItemList.AddItem(510, 11);
    // This guest has left again (arrived after 10 minutes, gone after 50), is a member and has no
    // sets. It must neither vanish nor pick up the sets of its neighbours.
    guests.AddItem(at.addSecs(600), at.addSecs(3000), 77);
    TLateInEarlyOut* third = guests.Get(guests.AddItem(at.addSecs(1200), QDateTime(), 0));
    third->SetChargeRankList.AddItem(1, 2, 1, 1, at.addSecs(1200), Currency(1234));
    TRoomInfo visit = Visit(at, 3);
    visit.MemberName = u"佐藤"_s;
    Rooms().SetRoomCheckIn(0, visit, guests);
    Rooms().SetRoomMemo(0, u"窓側"_s);
    // Added after the check-in, which would have cleared them, and in descending order, so that
    // the sorting on load can be seen.
    Rooms().AddAiban(0, 7);
    Rooms().AddAiban(0, 3);
    CheckIn(3, Visit(Minute(-20), 1), 1);
    // Table 2 is vacant with orders left: its count is not shown. Tables 1 and 5 never had a row.
    Exec(u"DELETE FROM \"RoomInfo\" WHERE \"Rptr\" = 1"_s);
    // Table 5 has a co-serving cast but no room record. The cast has to be loaded all the same.
    Exec(u"INSERT INTO \"MeisaiAiban\" (\"Rptr\", \"CompanionCode\") VALUES (5, 9)"_s);
    // Columns a partial or older write left NULL read as nothing.
    Exec(u"UPDATE \"LateInEarlyOut\" SET \"InTime\" = NULL WHERE \"Rptr\" = 3"_s);
    Exec(u"UPDATE \"SetChargeRank\" SET \"ExtendTime\" = NULL WHERE \"Rptr\" = 0 AND \"IndexNo\" = 2"_s);
    // The column set to NULL above belongs to this guest (index 2) and reads back as 0. The
    // expected list is adjusted before it is turned into text.
    third->SetChargeRankList.Get(0)->ExtendTime = 0;
    const QStringList written = GuestLines(guests);
    // Six lines for the first guest (one for the guest, two sets, three nominations), one for the
    // second and two for the third make nine. A wrong count here would mean the sample is
    // incomplete before anything is loaded.
    ASSERT_EQ(written.size(), 9);

    CreateFloor();
    Rooms().LoadRoomInfo(-1);
    Rooms().LoadLateInEarlyOut(-1);
    EXPECT_EQ(GuestLines(Rooms().GetLateInEarlyOutList(0)), written);
    // The arrival of this guest was set to NULL in the row, so it shows "-", while the start time
    // of the set is a column of its own and is still there.
    EXPECT_EQ(GuestLines(Rooms().GetLateInEarlyOutList(3)),
              QStringList({u"guest - - member 0"_s,
                           u" set 1 mode 1 zone 1 rank 2 %1 3000 extend 0"_s.arg(Minute(-20).toString(u"MMdd hhmm"_s)),
                           u"  item 500 cast 10"_s}));
    for (int r : {1, 2, 5}) EXPECT_EQ(Rooms().GetLateInEarlyOutList(r).Count(), 0) << "table " << r;
    EXPECT_EQ(Rooms().GetCompanionCount(0), 2);   // casts 10 and 12; the beer is not coloured
    EXPECT_EQ(Rooms().GetCompanionCount(2), 0);
    EXPECT_EQ(Rooms().GetCompanionCount(3), 0);
    ASSERT_EQ(Rooms().GetAibanCount(0), 2);
    EXPECT_EQ(Rooms().GetAibanCompanionCode(0, 0), 3);   // by code, as stored
    EXPECT_EQ(Rooms().GetAibanCompanionCode(0, 1), 7);
    EXPECT_EQ(Rooms().GetAibanCount(5), 1);
    EXPECT_EQ(Rooms().GetRoomMemo(0), u"窓側"_s);
    EXPECT_EQ(Rooms().GetRoomMemo(3), QString());
    TRoomInfo read;
    ASSERT_TRUE(Rooms().GetRoomInfo(0, read));
    EXPECT_EQ(read.Condition, rcStaying);
    EXPECT_EQ(read.MemberName, u"佐藤"_s);
    EXPECT_EQ(read.CheckInTime, at);
    // A table whose row was never stored shows its number, name and seats from the presets,
    // as on the terminal that set them (it read 0 seats on every other one).
    TRoomInfo unstored;
    ASSERT_TRUE(Rooms().GetRoomInfo(1, unstored));
    EXPECT_EQ(unstored.Condition, rcVacant);
    EXPECT_EQ(unstored.RoomNumber, 2);
    EXPECT_EQ(unstored.RoomName, u"A2"_s);
    EXPECT_EQ(unstored.Capacity, 4);
    // The table read on its own gives the same record as the whole floor.
    Rooms().LoadRoomInfo(0);
    TRoomInfo alone;
    Rooms().GetRoomInfo(0, alone);
    // The remaining time depends on when it was read, so it is taken over before the comparison.
    // All other fields have to match between the two ways of reading.
    alone.RemainTime = read.RemainTime;
    EXPECT_EQ(alone, read);
}
