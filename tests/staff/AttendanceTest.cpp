// The attendance of a business day as every board action changes it: the clock-time rule,
// the rows seeded at opening, what a clock dialog's result stores (only the columns it changes)
// with its exception records, bulk clock-in and clock-out, the end of business, sundry items,
// and the paid time of the confirmation list.

#include "payroll/Attendance.h"
#include "staff/StaffFixture.h"

#include "app/ReigaiDataModule.h"
#include "platform/Clock.h"

using namespace Qt::StringLiterals;

namespace {

const QTime Change(6, 0);

QDateTime AttendanceAt(int dayOffset, int h, int m, int s = 0)
{
    return QDateTime(AttendanceDay.addDays(dayOffset), QTime(h, m, s));
}

// ---------------------------------------------------------------- the time rules

struct TClockCase {
    const char* Name;
    QTime Time;
    QDateTime Stored;
};

const TClockCase ClockCases[] = {
    {"EveningOnTheDay", QTime(23, 30), AttendanceAt(0, 23, 30)},
    {"AfterMidnightNextDay", QTime(2, 15), AttendanceAt(1, 2, 15)},
    {"JustBeforeTheChangeNextDay", QTime(5, 59), AttendanceAt(1, 5, 59)},
    // A time equal to the change time stays on the business date.
    {"TheChangeTimeOnTheDay", QTime(6, 0), AttendanceAt(0, 6, 0)},
    {"SecondsDropped", QTime(21, 37, 42), AttendanceAt(0, 21, 37)},
};

class ClockTimeTest : public ::testing::TestWithParam<TClockCase> {};

TEST_P(ClockTimeTest, StoredOnTheBusinessDay)
{
    EXPECT_EQ(TAttendance::ClockTime(AttendanceDay, GetParam().Time, Change), GetParam().Stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockTimeTest, ::testing::ValuesIn(ClockCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TTypedCase {
    const char* Name;
    QDateTime Now;
    QTime Typed;
    QDateTime Result;
};

const TTypedCase TypedCases[] = {
    // Typed after midnight in the evening: the night of the business day.
    {"AfterMidnightTypedInTheEvening", AttendanceAt(0, 22, 0), QTime(1, 30), AttendanceAt(1, 1, 30)},
    // Typed in the evening after midnight: the evening before, still the business day.
    {"EveningTypedAfterMidnight", AttendanceAt(1, 1, 0), QTime(23, 0), AttendanceAt(0, 23, 0)},
    {"SameEvening", AttendanceAt(0, 22, 0), QTime(21, 5), AttendanceAt(0, 21, 5)},
};

class TypedTimeTest : public ::testing::TestWithParam<TTypedCase> {};

TEST_P(TypedTimeTest, LiesOnTheCurrentBusinessDay)
{
    EXPECT_EQ(TAttendance::TypedTime(GetParam().Typed, GetParam().Now, Change), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedTimeTest, ::testing::ValuesIn(TypedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AttendanceMemoTest, NamesLoseTheirSpaces)
{
    EXPECT_EQ(TAttendance::MemoName(u"山田　花子"_s), u"山田花子"_s);
    EXPECT_EQ(TAttendance::MemoName(u" 山田 花子 "_s), u"山田花子"_s);
}

// ---------------------------------------------------------------- the day's rows

class AttendanceTest : public TStaffTest {
protected:
    void SetUp() override
    {
        TStaffTest::SetUp();
        Data().Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"あかね"_s}).Cast({.Code = 3, .Name = u"桃子"_s});
        Data().Cast({.Code = 4, .Name = u"退店"_s}).Execute(u"UPDATE \"Companion\" SET \"DeleteFlag\" = 1 WHERE \"Code\" = 4"_s);
        Data().Staff({.Code = 7, .Name = u"山田　太郎"_s});
    }
    void TearDown() override
    {
        SystemPreset = TSystemPreset{};
        TStaffTest::TearDown();
    }
    TAttendance Casts()
    {
        TAttendanceNotices notices;
        notices.SetKintai = [this](const QDate& day, int code) { Posts << u"set %1 %2"_s.arg(day.toString(Qt::ISODate)).arg(code); };
        notices.DelKintai = [this](const QDate& day, int code) { Posts << u"del %1 %2"_s.arg(day.toString(Qt::ISODate)).arg(code); };
        return TAttendance(Db(), Modules().Reigai(), TAttendanceGroup::Casts, notices);
    }
    TAttendanceRow Row(int code)
    {
        for (const TAttendanceRow& row : Casts().Open(AttendanceDay))
            if (row.Code == code) return row;
        ADD_FAILURE() << "no row of " << code;
        return {};
    }
    // The cast's row as "start end modifyStart modifyEnd out in adjust".
    QString Stored(int code)
    {
        return Column(u"SELECT COALESCE(CAST(\"StartTime\" AS VARCHAR(24)), '-') || ' ' || COALESCE(CAST(\"EndTime\" AS VARCHAR(24)), '-') "
                      "|| ' ' || \"ModifyStart\" || \"ModifyEnd\" || ' ' || COALESCE(CAST(\"OutTime\" AS VARCHAR(24)), '-') || ' ' || "
                      "\"AdjustTime\" FROM \"Kintai\" WHERE \"DataDate\" = '2026-12-12' AND \"CompanionCode\" = %1"_s.arg(code))
            .value(0);
    }
    // The exception records as "code tanto cast staff auth memo".
    QStringList Records()
    {
        return Column(u"SELECT \"ReigaiCode\" || ' ' || \"TantoCode\" || ' ' || \"CompanionCode\" || ' ' || \"StaffCode\" || ' ' || "
                      "\"AuthenticationType\" || ' ' || \"Memo\" FROM \"KintaiReigai\" ORDER BY \"DateTime\", \"SerialNo\""_s);
    }
    void SetStart(int code, const QDateTime& start)
    {
        Data().Execute(u"UPDATE \"Kintai\" SET \"StartTime\" = :P1 WHERE \"CompanionCode\" = :P2"_s, {start, code});
    }
    QStringList Posts;
};

// Every active cast gets a row of the day, the retired one none; the board reads them by code
// or by name as the settings say.
TEST_F(AttendanceTest, OpeningSeedsTheActiveCastsInBoardOrder)
{
    auto names = [](const std::vector<TAttendanceRow>& rows) {
        QStringList list;
        for (const TAttendanceRow& r : rows) list << r.Name;
        return list;
    };
    EXPECT_EQ(names(Casts().Open(AttendanceDay)), (QStringList{u"花子"_s, u"あかね"_s, u"桃子"_s}));
    SystemPreset.CompanionSortOrder = csoName;
    EXPECT_EQ(names(Casts().Open(AttendanceDay)), (QStringList{u"あかね"_s, u"桃子"_s, u"花子"_s}));
    EXPECT_EQ(Column(u"SELECT COUNT(*) FROM \"Kintai\""_s), QStringList{u"3"_s}) << "opened twice, seeded once";
    TAttendance staff(Db(), Modules().Reigai(), TAttendanceGroup::Staff);
    EXPECT_EQ(names(staff.Open(AttendanceDay)), QStringList{u"山田　太郎"_s});
}

// A row another terminal is inserting at the same moment is left to it: the others are seeded
// and the board opens.
TEST_F(AttendanceTest, SeedingLeavesARowAnotherTerminalInsertedFirst)
{
    auto other = Hold(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\") VALUES ('2026-12-12', 2)"_s);
    std::vector<TAttendanceRow> rows;
    EXPECT_NO_THROW(rows = Casts().Open(AttendanceDay));
    EXPECT_EQ(rows.size(), 2u);
    other->Commit();
    EXPECT_EQ(Casts().Open(AttendanceDay).size(), 3u);
}

// A clock-in stores the minute of the proposal; a later clock-out keeps a break and an
// adjustment another terminal stored meanwhile; the web post follows each.
TEST_F(AttendanceTest, ClockInAndOutWriteOnlyTheirColumns)
{
    TPinnedClock clock(AttendanceAt(0, 21, 37, 42));
    Casts().Store(AttendanceDay, Row(1), {.Result = TClockEntry::Registered, .Start = QTime(21, 37), .StartProposed = QTime(21, 37)});
    EXPECT_EQ(Row(1).State(), TAttendanceRow::OnDuty);
    Data().Execute(u"UPDATE \"Kintai\" SET \"OutTime\" = '2026-12-12 23:00', \"InTime\" = '2026-12-12 23:30', "
                   "\"AdjustTime\" = '0:30' WHERE \"CompanionCode\" = 1"_s);
    Casts().Store(AttendanceDay, Row(1), {.Result = TClockEntry::Registered, .ClockOut = true, .Start = QTime(21, 37), .End = QTime(1, 10),
                              .StartProposed = QTime(21, 37), .EndProposed = QTime(1, 10)});
    EXPECT_EQ(Stored(1), u"2026-12-12 21:37:00.0000 2026-12-13 01:10:00.0000 00 2026-12-12 23:00:00.0000 00:30:00.0000"_s);
    EXPECT_EQ(Posts, (QStringList{u"set 2026-12-12 1"_s, u"set 2026-12-12 1"_s}));
    EXPECT_TRUE(Records().isEmpty()) << "nothing exceptional";
}

struct TStoreCase {
    const char* Name;
    QDateTime StartBefore, EndBefore;
    TClockEntry Entry;
    QString Stored;         // start end flags
    QStringList Records;
    QString Post;
};

const TAuthoriser Yamada{7, atPassword};

const TStoreCase StoreCases[] = {
    // A start changed in a clock-out dialog is a start correction only: she stays on duty.
    {"StartCorrectedInAClockOut", AttendanceAt(0, 19, 0), {},
     {.Result = TClockEntry::Registered, .ClockOut = true, .Start = QTime(19, 30), .End = QTime(22, 0),
      .StartProposed = QTime(19, 0), .EndProposed = QTime(22, 0), .StartAuthoriser = Yamada},
     u"2026-12-12 19:30:00.0000 - 10"_s, {u"1 7 1 0 1 花子 19:00→19:30"_s}, u"set"_s},
    // Confirming an authorised start without changing it writes nothing exceptional.
    {"AuthorisedButUnchanged", {}, {},
     {.Result = TClockEntry::Registered, .Start = QTime(20, 0), .StartProposed = QTime(20, 0), .StartAuthoriser = Yamada},
     u"2026-12-12 20:00:00.0000 - 00"_s, {}, u"set"_s},
    {"EndChangedByAnAuthoriser", AttendanceAt(0, 19, 0), {},
     {.Result = TClockEntry::Registered, .ClockOut = true, .Start = QTime(19, 0), .End = QTime(0, 30),
      .StartProposed = QTime(19, 0), .EndProposed = QTime(1, 15), .EndAuthoriser = Yamada},
     u"2026-12-12 19:00:00.0000 2026-12-13 00:30:00.0000 01"_s, {u"2 7 1 0 1 花子 01:15→00:30"_s}, u"set"_s},
    {"ClockOutByADeputy", AttendanceAt(0, 19, 0), {},
     {.Result = TClockEntry::Registered, .ClockOut = true, .Start = QTime(19, 0), .End = QTime(1, 15),
      .StartProposed = QTime(19, 0), .EndProposed = QTime(1, 15), .Deputy = {7, atFingerPrint}},
     u"2026-12-12 19:00:00.0000 2026-12-13 01:15:00.0000 00"_s, {u"4 7 1 0 2 花子 01:15"_s}, u"set"_s},
    {"ClockInByADeputy", {}, {},
     {.Result = TClockEntry::Registered, .Start = QTime(20, 5), .StartProposed = QTime(20, 5), .Deputy = {7, atNone}},
     u"2026-12-12 20:05:00.0000 - 00"_s, {u"3 7 1 0 0 花子 20:05"_s}, u"set"_s},
    {"ClockOutCancelled", AttendanceAt(0, 19, 0), AttendanceAt(1, 1, 15),
     {.Result = TClockEntry::ClockOutCancelled, .Start = QTime(19, 0), .End = QTime(1, 15), .StartProposed = QTime(19, 0),
      .EndProposed = QTime(1, 15), .Canceller = Yamada},
     u"2026-12-12 19:00:00.0000 - 00"_s, {u"6 7 1 0 1 花子 01:15"_s}, u"set"_s},
    {"ClockInCancelled", AttendanceAt(0, 19, 0), {},
     {.Result = TClockEntry::ClockInCancelled, .ClockOut = true, .Start = QTime(19, 0), .End = QTime(21, 0),
      .StartProposed = QTime(19, 0), .EndProposed = QTime(21, 0), .Canceller = Yamada},
     u"- - 00"_s, {u"5 7 1 0 1 花子 19:00"_s}, u"del"_s},
    // Closed without registering: nothing stored, the day still posted.
    {"ClosedUnchanged", AttendanceAt(0, 19, 0), {}, {.Result = TClockEntry::Closed}, u"2026-12-12 19:00:00.0000 - 00"_s, {}, u"set"_s},
};

class StoreTest : public AttendanceTest, public ::testing::WithParamInterface<TStoreCase> {};

TEST_P(StoreTest, StoresTheResultWithItsRecords)
{
    const TStoreCase& c = GetParam();
    TPinnedClock clock(AttendanceAt(1, 1, 20));
    Casts().Open(AttendanceDay);
    Data().Execute(u"UPDATE \"Kintai\" SET \"StartTime\" = :P1, \"EndTime\" = :P2, \"ModifyEnd\" = :P3 WHERE \"CompanionCode\" = 1"_s,
                   {c.StartBefore.isValid() ? QVariant(c.StartBefore) : QVariant(),
                    c.EndBefore.isValid() ? QVariant(c.EndBefore) : QVariant(), c.EndBefore.isValid() ? 1 : 0});
    Casts().Store(AttendanceDay, Row(1), c.Entry);
    EXPECT_EQ(Column(u"SELECT COALESCE(CAST(\"StartTime\" AS VARCHAR(24)), '-') || ' ' || "
                     "COALESCE(CAST(\"EndTime\" AS VARCHAR(24)), '-') || ' ' || \"ModifyStart\" || \"ModifyEnd\" "
                     "FROM \"Kintai\" WHERE \"CompanionCode\" = 1"_s)
                  .value(0),
              c.Stored);
    EXPECT_EQ(Records(), c.Records);
    EXPECT_EQ(Posts, QStringList{c.Post + u" 2026-12-12 1"_s});
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreTest, ::testing::ValuesIn(StoreCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A clock action refused by another terminal's lock stores nothing, records nothing and posts
// nothing; the error reaches the board.
TEST_F(AttendanceTest, AFailedClockActionLeavesNoTrace)
{
    TPinnedClock clock(AttendanceAt(0, 22, 0));
    const TAttendanceRow row = Row(1);
    auto other = Hold(u"UPDATE \"Kintai\" SET \"OutTime\" = NULL WHERE \"CompanionCode\" = 1"_s);
    EXPECT_THROW(Casts().Store(AttendanceDay, row, {.Result = TClockEntry::Registered, .Start = QTime(22, 0), .StartProposed = QTime(21, 0),
                                        .Deputy = Yamada}),
                 EDatabaseError);
    other->Rollback();
    EXPECT_EQ(Row(1).State(), TAttendanceRow::NotClockedIn);
    EXPECT_TRUE(Records().isEmpty());
    EXPECT_TRUE(Posts.isEmpty());
}

// Bulk clock-in changes only the ticked casts still without a start and counts those; the
// staff member who authorised it is in both staff columns.
TEST_F(AttendanceTest, BulkClockInCountsTheRowsItChanged)
{
    TPinnedClock clock(AttendanceAt(0, 21, 10));
    Data().Cast({.Code = 5, .Name = u"早番"_s});
    Casts().Open(AttendanceDay);
    SetStart(5, AttendanceAt(0, 19, 0));
    EXPECT_EQ(Casts().BulkClockIn(AttendanceDay, {1, 2, 3, 5}, AttendanceAt(0, 21, 5), {7, atPassword}), 3);
    EXPECT_EQ(Column(u"SELECT \"CompanionCode\" || ' ' || CAST(\"StartTime\" AS VARCHAR(24)) FROM \"Kintai\" ORDER BY 1"_s),
              (QStringList{u"1 2026-12-12 21:05:00.0000"_s, u"2 2026-12-12 21:05:00.0000"_s, u"3 2026-12-12 21:05:00.0000"_s,
                           u"5 2026-12-12 19:00:00.0000"_s}));
    EXPECT_EQ(Records(), QStringList{u"9 7 0 7 1 3名を21:05で出勤"_s});
}

// Bulk clock-out with nobody on duty still leaves its record; the end of business keeps the
// seconds and writes none.
TEST_F(AttendanceTest, BulkClockOutAndTheEndOfBusiness)
{
    TPinnedClock clock(AttendanceAt(1, 2, 0));
    Casts().Open(AttendanceDay);
    EXPECT_EQ(Casts().BulkClockOut(AttendanceDay, AttendanceAt(1, 1, 0), {7, atNone}), 0);
    EXPECT_EQ(Records(), QStringList{u"8 7 0 7 0 0名を退勤"_s});
    SetStart(1, AttendanceAt(0, 20, 0));
    SetStart(2, AttendanceAt(0, 21, 0));
    EXPECT_EQ(Casts().TaikinAll(AttendanceDay, AttendanceAt(1, 2, 0, 33)), 2);
    EXPECT_EQ(Casts().TaikinAll(AttendanceDay, AttendanceAt(1, 2, 1)), 0) << "nobody left on duty";
    EXPECT_EQ(Stored(1).section(u' ', 2, 3), u"2026-12-13 02:00:33.0000"_s);
    EXPECT_EQ(Records().size(), 1);
}

// Sundry items: a zero amount is refused; staff rows are item 0 shown as "日払い"; a cancel
// deletes the item and records it once.
TEST_F(AttendanceTest, SundryItemsAreEnteredAndCancelled)
{
    TPinnedClock clock(AttendanceAt(0, 22, 0));
    Data().Row(u"ShojiName"_s, {{u"Code"_s, 1}, {u"Name"_s, u"送迎１"_s}, {u"Price"_s, 1000}}, {u"Code"_s});
    TAttendance casts = Casts();
    EXPECT_FALSE(casts.AddSundry(AttendanceDay, 1, 1, 0));
    EXPECT_TRUE(casts.AddSundry(AttendanceDay, 1, 1, 1000));
    TAttendance staff(Db(), Modules().Reigai(), TAttendanceGroup::Staff);
    EXPECT_TRUE(staff.AddSundry(AttendanceDay, 7, 3, 5000));
    ASSERT_EQ(staff.Sundries(AttendanceDay, 7).size(), 1u);
    EXPECT_EQ(staff.Sundries(AttendanceDay, 7)[0].Name, u"日払い"_s);
    EXPECT_EQ(Column(u"SELECT \"ShojiCode\" FROM \"StaffShoji\""_s), QStringList{u"0"_s});

    const std::vector<TSundry> items = casts.Sundries(AttendanceDay, 1);
    ASSERT_EQ(items.size(), 1u);
    TAttendanceRow hanako{.Code = 1, .Name = u"花　子"_s};
    EXPECT_TRUE(casts.CancelSundry(AttendanceDay, hanako, items[0], Yamada));
    EXPECT_FALSE(casts.CancelSundry(AttendanceDay, hanako, items[0], Yamada)) << "already gone";
    EXPECT_TRUE(casts.Sundries(AttendanceDay, 1).empty());
    EXPECT_EQ(Records(), QStringList{u"7 7 1 0 1 花子 送迎１:￥1,000"_s}) << "the yen sign read back as written";
}

// ---------------------------------------------------------------- the paid time

struct TWorkCase {
    const char* Name;
    QTime WindowStart, WindowEnd;
    QDateTime Start, End, Out, In;
    QTime Adjust;
    bool Minus;
    int Unit;
    int Minutes;
};

const TWorkCase WorkCases[] = {
    // 19:00 to 01:00 inside the window, 18:30 and 01:20 outside it.
    {"InsideTheWindow", QTime(19, 0), QTime(1, 0), AttendanceAt(0, 18, 30), AttendanceAt(1, 1, 20), {}, {}, QTime(0, 0), false, 30, 360},
    // 360 − 45 = 315, cut to the unit of 30.
    {"ABreakCutToTheUnit", QTime(19, 0), QTime(1, 0), AttendanceAt(0, 18, 30), AttendanceAt(1, 1, 20), AttendanceAt(0, 22, 0), AttendanceAt(0, 22, 45), QTime(0, 0), false, 30, 300},
    {"AMinusAdjustment", QTime(19, 0), QTime(1, 0), AttendanceAt(0, 18, 30), AttendanceAt(1, 1, 20), {}, {}, QTime(0, 30), true, 1, 330},
    {"AStayAfterTheWindow", QTime(19, 0), QTime(1, 0), AttendanceAt(1, 2, 0), AttendanceAt(1, 3, 0), {}, {}, QTime(0, 0), false, 30, 0},
    // A window ending after the day-change time pays the night (it ends the next morning).
    {"AWindowPastTheChangeTime", QTime(19, 0), QTime(7, 0), AttendanceAt(0, 20, 0), AttendanceAt(1, 5, 30), {}, {}, QTime(0, 0), false, 30, 570},
    // A break longer than the work never makes the time negative.
    {"ABreakLongerThanTheWork", QTime(19, 0), QTime(1, 0), AttendanceAt(0, 20, 0), AttendanceAt(0, 21, 0), AttendanceAt(0, 20, 0), AttendanceAt(0, 23, 0), QTime(0, 0), false, 30, 0},
    {"AMinusAdjustmentBeyondTheWork", QTime(19, 0), QTime(1, 0), AttendanceAt(0, 20, 0), AttendanceAt(0, 21, 0), {}, {}, QTime(2, 0), true, 30, 0},
    {"NoClockOut", QTime(19, 0), QTime(1, 0), AttendanceAt(0, 20, 0), {}, {}, {}, QTime(0, 0), false, 30, 0},
};

class WorkMinutesTest : public ::testing::TestWithParam<TWorkCase> {
protected:
    void TearDown() override { SystemPreset = TSystemPreset{}; }
};

TEST_P(WorkMinutesTest, PaidMinutes)
{
    const TWorkCase& c = GetParam();
    SystemPreset.StartTimeCast = c.WindowStart;
    SystemPreset.EndTimeCast = c.WindowEnd;
    SystemPreset.PaymentBaseTimeCast = c.Unit;
    const TAttendanceRow row{.StartTime = c.Start, .EndTime = c.End, .OutTime = c.Out, .InTime = c.In, .AdjustTime = c.Adjust,
                             .MinusAdjust = c.Minus};
    EXPECT_EQ(CalcWorkMinutes(AttendanceDay, row), c.Minutes);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkMinutesTest, ::testing::ValuesIn(WorkCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WorkTimeTextTest, HoursTakeTwoPlaces)
{
    EXPECT_EQ(WorkTimeText(360), u" 6:00"_s);
    EXPECT_EQ(WorkTimeText(300), u" 5:00"_s);
    EXPECT_EQ(WorkTimeText(615), u"10:15"_s);
}

// The list holds the casts with a time or a sundry item, by code, with the sum of one item's
// rows (as the salaries deduct it) and the wage advance.
TEST_F(AttendanceTest, TheConfirmationListSumsAnItemsRows)
{
    TPinnedClock clock(AttendanceAt(0, 23, 0));
    Data().Row(u"ShojiName"_s, {{u"Code"_s, 1}, {u"Name"_s, u"送迎１"_s}, {u"Price"_s, 1000}}, {u"Code"_s});
    Casts().Open(AttendanceDay);
    SetStart(2, AttendanceAt(0, 20, 0));
    TAttendance casts = Casts();
    casts.AddSundry(AttendanceDay, 3, 1, 1000);
    casts.AddSundry(AttendanceDay, 3, 1, 500);
    Data().Row(u"Hibarai"_s, {{u"DataDate"_s, AttendanceDay}, {u"CompanionCode"_s, 2}, {u"Amount"_s, 3000}});
    const TConfirmationList list = ReadConfirmationList(Db(), AttendanceDay);
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(list.Rows[0].Row.Name, u"あかね"_s);
    EXPECT_EQ(list.Rows[0].Hibarai, 3000);
    EXPECT_TRUE(list.Rows[0].Sundries.empty());
    EXPECT_EQ(list.Rows[1].Row.Name, u"桃子"_s) << "a sundry item without a time";
    EXPECT_EQ(list.Rows[1].Sundries.at(1), 1500);
    EXPECT_EQ(list.Items.front(), (std::pair<int, QString>{1, u"送迎１"_s}));
}

} // namespace

// ---------------------------------------------------------------- corrections after the fact

namespace {

struct TRestCase {
    const char* Name;
    QDateTime Out, In;
    bool NoClockOut;
    std::optional<TRestProblem> Problem;
};

// The day's clock-in 20:00 and clock-out 02:00 of the next morning; checked in the Part's order.
const TRestCase RestCases[] = {
    {"Inside", AttendanceAt(0, 23, 0), AttendanceAt(0, 23, 30), false, std::nullopt},
    {"AfterMidnight", AttendanceAt(1, 0, 0), AttendanceAt(1, 0, 30), false, std::nullopt},
    {"EqualTimesPass", AttendanceAt(0, 22, 0), AttendanceAt(0, 22, 0), false, std::nullopt},
    {"NoLeavingTime", QDateTime(), AttendanceAt(0, 23, 0), false, TRestProblem{u"開始時刻が正しくありません"_s, false}},
    {"NoReturnTime", AttendanceAt(0, 23, 0), QDateTime(), false, TRestProblem{u"終了時刻が正しくありません"_s, true}},
    {"LeavingAfterReturn", AttendanceAt(0, 23, 30), AttendanceAt(0, 23, 0), false, TRestProblem{u"開始時刻が終了時刻より後です"_s, true}},
    {"LeavingBeforeTheClockIn", AttendanceAt(0, 19, 0), AttendanceAt(0, 21, 0), false, TRestProblem{u"開始時刻が出勤時刻より前です"_s, false}},
    {"LeavingAfterTheClockOut", AttendanceAt(1, 2, 30), AttendanceAt(1, 3, 0), false, TRestProblem{u"開始時刻が退勤時刻より後です"_s, false}},
    {"ReturnAfterTheClockOut", AttendanceAt(1, 1, 0), AttendanceAt(1, 2, 30), false, TRestProblem{u"終了時刻が退勤時刻より後です"_s, true}},
    // A day without a clock-out checks only against the clock-in.
    {"WithoutAClockOut", AttendanceAt(1, 2, 30), AttendanceAt(1, 3, 0), true, std::nullopt},
};

class RestCheckTest : public ::testing::TestWithParam<TRestCase> {};

TEST_P(RestCheckTest, ChecksInOrder)
{
    const TRestCase& c = GetParam();
    EXPECT_EQ(CheckRest(AttendanceAt(0, 20, 0), c.NoClockOut ? QDateTime() : AttendanceAt(1, 2, 0), c.Out, c.In), c.Problem);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestCheckTest, ::testing::ValuesIn(RestCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// A minus adjustment of 1:30 replaces the earlier one and leaves record 10; a day without an
// attendance row is refused and leaves nothing.
TEST_F(AttendanceTest, TimeAdjustmentsAndBreaks)
{
    TAttendance casts = Casts();
    casts.Open(AttendanceDay);
    EXPECT_TRUE(casts.AdjustTime(AttendanceDay, 1, u"花子"_s, 45, false));
    EXPECT_TRUE(casts.AdjustTime(AttendanceDay, 1, u"花子"_s, 90, true));
    EXPECT_EQ(Column(u"SELECT \"AdjustTime\" || ' ' || \"MinusAdjust\" FROM \"Kintai\" WHERE \"CompanionCode\" = 1"_s),
              QStringList{u"01:30:00.0000 1"_s});
    EXPECT_FALSE(casts.AdjustTime(AttendanceDay.addDays(1), 1, u"花子"_s, 30, false));
    EXPECT_EQ(Records(), (QStringList{u"10 0 1 0 0 2026/12/12 [花子] 00:45"_s, u"10 0 1 0 0 2026/12/12 [花子] -01:30"_s}));

    EXPECT_TRUE(casts.StoreRest(AttendanceDay, 2, AttendanceAt(0, 23, 0), AttendanceAt(1, 0, 15)));
    EXPECT_EQ(Column(u"SELECT CAST(\"OutTime\" AS VARCHAR(24)) || ' ' || CAST(\"InTime\" AS VARCHAR(24)) || ' ' || "
                     u"\"ModifyOut\" || \"ModifyIn\" FROM \"Kintai\" WHERE \"CompanionCode\" = 2"_s),
              QStringList{u"2026-12-12 23:00:00.0000 2026-12-13 00:15:00.0000 11"_s});
    EXPECT_FALSE(casts.StoreRest(AttendanceDay.addDays(1), 2, AttendanceAt(1, 23, 0), AttendanceAt(1, 23, 30)));
}
