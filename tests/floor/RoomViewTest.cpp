// What a tile shows for each table state, worked out without a window.

#include "app/SystemPreset.h"
#include "floor/RoomView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime CheckIn(QDate(2026, 8, 5), QTime(21, 0));

// The view as one line: every element that shows, with its text and colours.
QString Describe(const TRoomView& v)
{
    auto element = [](const char* name, const TRoomElement& e) {
        if (!e.Visible) return QString();
        QString s = u" | %1 '%2' %3"_s.arg(QString::fromLatin1(name), e.Text, e.Color.name());
        if (e.Background.isValid()) s += u"/"_s + e.Background.name();
        return s;
    };
    QString s = u"panel %1 no %2"_s.arg(v.Panel.name(), v.NumberColor.name());
    s += element("name", v.Name) + element("acc", v.Accompany) + element("person", v.Person);
    if (v.PersonBold) s += u" bold"_s;
    s += element("stay", v.StayTime) + element("memo", v.Memo) + element("reserve", v.Reserve);
    if (v.CastNamesVisible) s += u" | casts"_s;
    if (v.ChargeStopVisible) s += u" | stop"_s;
    if (v.MemoImageVisible) s += u" | memomark"_s;
    return s;
}

// A staying table of three guests checked in at 21:00 with an hour planned, seen at 21:15.
TRoomViewInput Staying()
{
    TRoomViewInput in;
    in.Info.Condition = rcStaying;
    in.Info.Capacity = 4;
    in.Info.Person = 3;
    in.Info.CheckInTime = CheckIn;
    in.Info.CheckOutTime = CheckIn.addSecs(15 * 60);
    in.Info.ReserveTime = 60;
    in.Info.FirstReserveTime = 60;
    in.Info.RemainTime = 45;
    in.Info.MemberName = u"山田"_s;
    in.RoomName = u"A1"_s;
    in.MaxSetCount = 1;
    in.CurrentPerson = 3;
    in.Now = CheckIn.addSecs(15 * 60);
    return in;
}

TRoomViewInput Free(TRoomCondition c)
{
    TRoomViewInput in;
    in.Info.Condition = c;
    in.Info.Capacity = 4;
    in.RoomName = u"A1"_s;
    return in;
}

struct TViewCase {
    const char* Name;
    TRoomViewInput Input;
    int CallTime;            // spCheckOutCallTime
    bool Mishuukin;          // spMishuukin
    const char* Expected;
};

void PrintTo(const TViewCase& c, std::ostream* os) { *os << c.Name; }

template <typename F>
TRoomViewInput With(TRoomViewInput in, F change)
{
    change(in);
    return in;
}

const QDateTime Reserved(QDate(2026, 8, 5), QTime(22, 30));

const TViewCase ViewCases[] = {
    // Vacant: grey, the name in aqua, the capacity, nothing of a visit.
    {"Vacant", Free(rcVacant), 0, false, "panel #a0a0a4 no #ffffff | name 'A1' #00ffff | person '  4人' #ffffff"},
    // A reservation shows below, where the information line would be.
    {"VacantReserved", With(Free(rcVacant), [](auto& i) { i.ReserveStart = Reserved; }), 0, false,
     "panel #a0a0a4 no #ffffff | name 'A1' #00ffff | person '  4人' #ffffff | reserve '予約 22:30' #ffff00"},
    // The reservation hour has no leading zero ("h:nn").
    {"ReservedAfterMidnight", With(Free(rcVacant), [](auto& i) { i.ReserveStart = QDateTime(QDate(2026, 8, 6), QTime(1, 5)); }),
     0, false, "panel #a0a0a4 no #ffffff | name 'A1' #00ffff | person '  4人' #ffffff | reserve '予約 1:05' #ffff00"},
    {"Cleaning", Free(rcCleaning), 0, false,
     "panel #008000 no #ffffff | name 'A1' #ffffff | person '  4人' #ffffff | memo '清掃中' #ffffff/#008000"},
    // The reservation replaces the state word.
    {"CleaningReserved", With(Free(rcCleaning), [](auto& i) { i.ReserveStart = Reserved; }), 0, false,
     "panel #008000 no #ffffff | name 'A1' #ffffff | person '  4人' #ffffff | reserve '予約 22:30' #ffff00"},
    {"Maintenance", Free(rcMaintenance), 0, false,
     "panel #808000 no #000000 | name 'A1' #000000 | person '  4人' #ffffff | memo '使用中' #ffff00/#808000"},
    {"MaintenanceReserved", With(Free(rcMaintenance), [](auto& i) { i.ReserveStart = Reserved; }), 0, false,
     "panel #808000 no #000000 | name 'A1' #000000 | person '  4人' #ffffff | reserve '予約 22:30' #ffff00"},
    // No casts: navy; 45 minutes left without a call time: black on white.
    {"Staying", Staying(), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    // No planned stay and no call time: the time spent, without "*".
    {"StayingNoPlan", With(Staying(), [](auto& i) { i.Info.ReserveTime = 0; i.Info.FirstReserveTime = 0; i.Info.RemainTime = -75; }),
     0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 1:15' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    // Past the plan with a call time: "*" and the overrun in red on the last alert colour.
    {"Overrun", With(Staying(), [](auto& i) { i.Info.RemainTime = -65; }), 10, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay '*1:05' #ff0000/#ffff00"
     " | memo '山田' #000000/#ffffff | casts"},
    // Call acknowledged from the table: maroon on fuchsia.
    {"OverrunAckFromTable", With(Staying(), [](auto& i) { i.Info.RemainTime = -5; i.Info.OutCallStatus = 3; }), 10, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay '*0:05' #800000/#ff00ff"
     " | memo '山田' #000000/#ffffff | casts"},
    // Acknowledged at a terminal, time left: white on blue.
    {"CallAckAtTerminal", With(Staying(), [](auto& i) { i.Info.RemainTime = 8; i.Info.OutCallStatus = 2; }), 10, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:08' #ffffff/#0000ff"
     " | memo '山田' #000000/#ffffff | casts"},
    // Call pending: black on yellow.
    {"CallPending", With(Staying(), [](auto& i) { i.Info.RemainTime = 8; i.Info.OutCallStatus = 1; }), 10, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:08' #000000/#ffff00"
     " | memo '山田' #000000/#ffffff | casts"},
    // 40 minutes left: under the first threshold (45), over the second (30): colour 1.
    {"AlertColour1", With(Staying(), [](auto& i) { i.Info.RemainTime = 40; }), 10, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:40' #000000/#a6caf0"
     " | memo '山田' #000000/#ffffff | casts"},
    // Exactly 30 left is not over the second threshold: colour 2.
    {"AlertColour2", With(Staying(), [](auto& i) { i.Info.RemainTime = 30; }), 10, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:30' #000000/#c0dcc0"
     " | memo '山田' #000000/#ffffff | casts"},
    // 90 left: over every threshold: colour 0; an hour and a half as " 1:30".
    {"AlertColour0", With(Staying(), [](auto& i) { i.Info.RemainTime = 90; }), 10, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 1:30' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    // Three sets of a guest are two extensions; the accompanied arrival follows after a blank.
    {"ExtendedAccompanied", With(Staying(), [](auto& i) { i.MaxSetCount = 3; i.Info.ChargeCourse = ccAccompany; }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | acc '延長2 同伴' #ffffff | person '  3人' #ffffff"
     " | stay ' 0:45' #000000/#ffffff | memo '山田' #000000/#ffffff | casts"},
    {"AccompaniedOnly", With(Staying(), [](auto& i) { i.Info.ChargeCourse = ccAccompany; }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | acc '同伴' #ffffff | person '  3人' #ffffff"
     " | stay ' 0:45' #000000/#ffffff | memo '山田' #000000/#ffffff | casts"},
    // A member of 19: bold yellow persons; a female member's name in red.
    {"MinorMember", With(Staying(), [](auto& i) { i.Info.MemberNumber = 7; i.Info.MemberAge = 19; i.Info.MemberSex = 2; }),
     0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffff00 bold | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #ff0000/#ffffff | casts"},
    // Age 0 without a member is never a minor.
    {"NoMemberAgeZero", With(Staying(), [](auto& i) { i.Info.MemberAge = 0; }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    // Charges added with the option on: "未収" instead of the name (and of a reservation).
    {"Mishuukin", With(Staying(), [](auto& i) { i.Info.ChargeCourse = ccAddedCharge; i.ReserveStart = Reserved; }), 0, true,
     "panel #000080 no #ffffff | name '未収' #ffff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    {"MishuukinOptionOff", With(Staying(), [](auto& i) { i.Info.ChargeCourse = ccAddedCharge; }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    {"StayingReserved", With(Staying(), [](auto& i) { i.ReserveStart = Reserved; }), 0, false,
     "panel #000080 no #ffffff | name '予約 22:30' #ffff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    // Fewer casts than persons: orange; extended: its lighter shade.
    {"SomeCasts", With(Staying(), [](auto& i) { i.Info.CompanionCount = 1; }), 0, false,
     "panel #ff8040 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    {"SomeCastsExtended", With(Staying(), [](auto& i) { i.Info.CompanionCount = 1; i.Info.ReserveTime = 90; }), 0, false,
     "panel #ffcc20 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    {"AllCasts", With(Staying(), [](auto& i) { i.Info.CompanionCount = 3; }), 0, false,
     "panel #008000 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    {"AllCastsExtended", With(Staying(), [](auto& i) { i.Info.CompanionCount = 4; i.Info.ReserveTime = 90; }), 0, false,
     "panel #66cc33 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    {"NoCastsExtended", With(Staying(), [](auto& i) { i.Info.ReserveTime = 90; }), 0, false,
     "panel #0000ff no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts"},
    {"ChargeStopAndMemo", With(Staying(), [](auto& i) { i.Info.ChargeStop = true; i.HasMemo = true; }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '山田' #000000/#ffffff | casts | stop | memomark"},
    // Display items: the member number in eight digits; the planned end; the check-in time.
    {"ItemMemberNumber", With(Staying(), [](auto& i) { i.DisplayItem = rdMemberNumber; i.Info.MemberNumber = 1234; i.Info.MemberSex = 1; i.Info.MemberAge = 30; }),
     0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo 'No.00001234' #0000ff/#ffffff | casts"},
    {"ItemCheckOutPlan", With(Staying(), [](auto& i) { i.DisplayItem = rdCheckOutPlan; }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '22:00退席予定' #000000/#ffffff | casts"},
    {"ItemChargeRank", With(Staying(), [](auto& i) { i.DisplayItem = rdChargeRank; i.ChargeRankName = u"VIP"_s; }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo 'VIP' #000000/#ffffff | casts"},
    {"ItemCheckInTime", With(Staying(), [](auto& i) { i.DisplayItem = rdCheckInTime; }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '21:00 来店' #000000/#ffffff | casts"},
    // Yen sign, thousands separator, left-aligned in eight places.
    {"ItemBilledAmount", With(Staying(), [](auto& i) { i.DisplayItem = rdBilledAmount; i.BilledAmount = Currency(12345); }),
     0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '¥12,345 ' #000000/#ffffff | casts"},
    // Seen at 22:35 after a 21:00 check-in.
    {"ItemStayTime", With(Staying(), [](auto& i) { i.DisplayItem = rdStayTime; i.Now = CheckIn.addSecs(95 * 60); }), 0, false,
     "panel #000080 no #ffffff | name 'A1' #00ff00 | person '  3人' #ffffff | stay ' 0:45' #000000/#ffffff"
     " | memo '滞在時間01:35' #000000/#ffffff | casts"},
    {"AfterCheck", With(Staying(), [](auto& i) { i.Info.Condition = rcAfterCheck; i.Info.ChargeStop = true; i.HasMemo = true; }),
     0, false,
     "panel #800000 no #ffffff | name 'A1' #00ff00 | acc '精算済' #ff0000 | person '  3人' #ffffff"
     " | stay ' 0:45' #000000/#ffffff | memo '山田' #000000/#ffffff | casts"},
    // The stay-time item has no line on a settled table.
    {"AfterCheckStayItem", With(Staying(), [](auto& i) { i.Info.Condition = rcAfterCheck; i.DisplayItem = rdStayTime; }), 0, false,
     "panel #800000 no #ffffff | name 'A1' #00ff00 | acc '精算済' #ff0000 | person '  3人' #ffffff"
     " | stay ' 0:45' #000000/#ffffff | casts"},
    // Stand-by shows the planned stay from check-in to check-out: two hours.
    {"StandBy", With(Staying(), [](auto& i) { i.Info.Condition = rcStandBy; i.Info.CheckOutTime = CheckIn.addSecs(120 * 60); i.HasMemo = true; }),
     0, false,
     "panel #800080 no #ffffff | name 'A1' #00ff00 | acc '待機' #ffffff | person '  3人' #ffffff"
     " | stay ' 2:00' #000000/#ffffff | memo '山田' #000000/#ffffff | casts | memomark"},
    {"StandByStayItem", With(Staying(), [](auto& i) { i.Info.Condition = rcStandBy; i.DisplayItem = rdStayTime; }), 0, false,
     "panel #800080 no #ffffff | name 'A1' #00ff00 | acc '待機' #ffffff | person '  3人' #ffffff"
     " | stay ' 0:15' #000000/#ffffff | casts"},
};

class RoomViewTest : public ::testing::TestWithParam<TViewCase> {
protected:
    void SetUp() override
    {
        FSaved = SystemPreset;
        SystemPreset.AlertTime[1] = 45;
        SystemPreset.AlertTime[2] = 30;
        SystemPreset.AlertTime[3] = 15;
        SystemPreset.AlertColor = {QColor(255, 255, 255), QColor(166, 202, 240), QColor(192, 220, 192), QColor(255, 255, 0)};
    }
    void TearDown() override { SystemPreset = FSaved; }

private:
    TSystemPreset FSaved;
};

TEST_P(RoomViewTest, ShowsTheTableState)
{
    const TViewCase& c = GetParam();
    SystemPreset.CheckOutCallTime = c.CallTime;
    SystemPreset.OptionFlag[size_t(spMishuukin - spDoubleReceipt)] = c.Mishuukin;
    EXPECT_EQ(Describe(BuildRoomView(c.Input)).toStdString(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(States, RoomViewTest, ::testing::ValuesIn(ViewCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
