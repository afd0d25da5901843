// Guests joining a seated party ("追加来店"): the dating of their guest sets against the
// table's check-in, the periods they were charged beyond their own sets with the extension
// items of their nominations, the table's charge on the first newcomer only; and the whole
// arrival from the table menu on the registered dialog, written with its log line in one unit.

#include "CheckInFixture.h"

#include "floor/FloorScreens.h"
#include "floor/GuestDetail.h"
#include "floor/SelectActionForm.h"
#include "model/RoomInfoDataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The table (number 1) seated at 20:50 for its planned stay, the clock at 21:30:15. Rank 2:
// 90 minutes at 5000 a person, extensions of 30 minutes at 2000. Kind 62 "場内指名" (1000)
// carries the extension option and extends into 63 "場内延長" (1500) at rank 2; kind 60
// "本指名" has no extension option.
class LateArrivalTest : public TCheckInFixture {
protected:
    void SetUp() override
    {
        TCheckInFixture::SetUp();
        Data()
            .ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 2, .BaseTime = 90, .BasePersonCharge = 5000,
                         .ExtendTime = 30, .ExtendPersonCharge = 2000})
            .Execute(u"UPDATE \"ChargeRank\" SET \"BaseCalcMethod\" = 1, \"ExtendCalcMethod\" = 1 WHERE \"RankNo\" = 2"_s)
            .MenuItem({.Code = 62, .Name = u"場内指名"_s, .Price = 1000, .UriageCode = 53, .ExtendObjectFlag = 1})
            .MenuItem({.Code = 63, .Name = u"場内延長"_s, .Price = 1500, .UriageCode = 53})
            .AutoExtend(62, 2, 63);
        ReloadMasters();
    }
    QDateTime TableIn() const { return QDateTime(TClock::Now().date(), QTime(20, 50)); }
    void SeatTable(int plannedMinutes = 90, int persons = 2)
    {
        Rooms().SetRoomCheckIn(0, Visit(TableIn(), persons, plannedMinutes), TLateInEarlyOutList());
    }
};

struct TDatingCase {
    const char* Name;
    int TablePlanned;            // the table's planned stay, minutes
    QTime Arrival;               // the row's time; null: now
    bool FirstTime;              // "最初から滞在していた事にする"
    int Kind;                    // the nomination kind of cast 7
    QDateTime (*CheckIn)(const QDate& today);   // the guest set's check-in; null: the table's
    std::vector<std::vector<int>> Sets;          // per set: the menu codes nominated
    Currency Extra;              // extension items' prices added to the total
};

class LateDatingTest : public LateArrivalTest, public ::testing::WithParamInterface<TDatingCase> {};

TEST_P(LateDatingTest, DatesTheGuestAndAddsItsFurtherPeriods)
{
    const TDatingCase& c = GetParam();
    SeatTable(c.TablePlanned);
    TGuestDetail d(Modules());
    d.Open(0, 2, 0, 1, 30, true);
    d.SetKind(1, c.Kind);
    d.SetCast(1, 7);
    if (c.Arrival.isValid()) d.SetRowTime(1, c.Arrival.hour(), c.Arrival.minute());
    if (c.FirstTime) d.SetFirstTime(true);
    TLateInEarlyOutList guests;
    d.Confirm(guests);
    const Currency before = d.Total();
    Currency total = before;
    d.DateLateGuests(guests, total);

    ASSERT_EQ(guests.Count(), 1);
    const TLateInEarlyOut& guest = *guests.Get(0);
    EXPECT_EQ(guest.CheckInTime, c.CheckIn ? c.CheckIn(TClock::Now().date()) : QDateTime());
    std::vector<std::vector<int>> sets;
    for (const auto& set : guest.SetChargeRankList) {
        std::vector<int> codes;
        for (const auto& item : set->NominateItemList) {
            EXPECT_EQ(item->CompanionNo, 7);
            codes.push_back(item->MenuCode);
        }
        sets.push_back(codes);
    }
    EXPECT_EQ(sets, c.Sets);
    for (int i = 1; i < guest.SetChargeRankList.Count(); ++i) {
        const TSetChargeRank& set = *guest.SetChargeRankList.Get(i);
        EXPECT_EQ(set.SetNo, i + 1);
        EXPECT_EQ(set.StartTime, guest.SetChargeRankList.Get(i - 1)->StartTime.addSecs(i == 1 ? 90 * 60 : 30 * 60));
    }
    EXPECT_EQ(total - before, c.Extra);
}

QDateTime ArrivedNow(const QDate& today) { return QDateTime(today, QTime(21, 30)); }
QDateTime At1910(const QDate& today) { return QDateTime(today, QTime(19, 10)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LateDatingTest,
    ::testing::Values(
        // Arriving now: dated now, one set over the planned stay; nothing further.
        TDatingCase{"ArrivingNow", 90, {}, false, 62, ArrivedNow, {{62}}, Currency()},
        // Entered long after arriving at 19:10: charged until now, 19:10 to 21:40 in three
        // periods; the two further sets carry the extension item of the nomination.
        TDatingCase{"EnteredLate", 90, QTime(19, 10), false, 62, At1910, {{62}, {63}, {63}}, Currency(3000)},
        // The kind has no extension option: the further sets carry no nomination.
        TDatingCase{"KindWithoutExtension", 90, QTime(19, 10), false, 60, At1910, {{60}, {}, {}}, Currency()},
        // With the table from the start: the table's check-in over its planned stay of 150
        // minutes, the sets rebuilt from it; the box clears the nominations.
        TDatingCase{"WithTheTable", 150, {}, true, 62, nullptr, {{}, {}, {}}, Currency()},
        // A row whose time is the table's check-in counts as arriving with the table, its
        // nomination kept.
        TDatingCase{"TimeOfTheTable", 90, QTime(20, 50), false, 62, nullptr, {{62}}, Currency()}),
    [](const auto& info) { return std::string(info.param.Name); });

// Of two newcomers at a rank with a charge per party, only the first carries it.
TEST_F(LateArrivalTest, OnlyTheFirstNewcomerCarriesTheTableCharge)
{
    Data().ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 4, .BaseTime = 60,
                       .Base = TTestChargeTerms{.CalcMethod = 0, .Time = 60, .RoomCharge = 10000}});
    ReloadMasters();
    SeatTable();
    TGuestDetail d(Modules());
    d.Open(0, 2, 0, 2, 30, true);
    d.SetBulkRank(4);
    d.SetRowTime(2, 21, 0);
    TLateInEarlyOutList guests;
    d.Confirm(guests);
    Currency total;
    d.DateLateGuests(guests, total);
    ASSERT_EQ(guests.Count(), 2);
    EXPECT_EQ(guests.Get(0)->SetChargeRankList.Get(0)->Charge, Currency(10000));
    EXPECT_EQ(guests.Get(1)->SetChargeRankList.Get(0)->Charge, Currency());
    EXPECT_EQ(guests.Get(1)->CheckInTime, QDateTime(TClock::Now().date(), QTime(21, 0)));
}

// ---- The arrival from the table menu, on the registered dialog

struct TLateArrivalCase {
    const char* Name;
    bool FirstTime;
    int GuestSets;               // the table's guest sets stored afterwards
    int NominationOrders;        // order lines of cast 7
    const char16_t* LogTail;     // the log line after "追加来店 料金セット・指名の選択 " + rank name
};

class LateArrivalMenuTest : public LateArrivalTest, public ::testing::WithParamInterface<TLateArrivalCase> {};

TEST_P(LateArrivalMenuTest, WritesTheNewcomersWithTheLogLine)
{
    const TLateArrivalCase& c = GetParam();
    SeatTable();
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(MainScreenServices().LateIn);
    TSelectActionForm menu(Rooms(), Uriage(), Presets(), Db(), tmNormal);
    DriveModal([&] { menu.Execute(0, nullptr); return 0; },
               {[](QWidget* w) {
                    for (QPushButton* b : w->findChildren<QPushButton*>())
                        if (b->text() == u"追加来店"_s) QTimer::singleShot(0, b, [b] { b->click(); });
                },
                [&](QWidget* w) {
                    EXPECT_EQ(w->windowTitle(), u"追加来店"_s);
                    auto* cast = Child<QComboBox>(w, u"CastComboBox1"_s);
                    cast->setCurrentIndex(cast->findData(7));
                    emit cast->activated(cast->currentIndex());
                    if (c.FirstTime) Child<QCheckBox>(w, u"FirstTimeCheckBox"_s)->click();
                    GrabIfAsked(w, u"late-arrival-%1.png"_s.arg(QString::fromLatin1(c.Name)));
                    Click(w, u"ExecButton"_s);
                },
                [](QWidget* w) {
                    // The newcomers' orders follow the arrival; nothing is ordered here.
                    EXPECT_EQ(w->windowTitle(), u"オーダー入力"_s);
                    Click(w, u"CancelButton"_s);
                }});

    EXPECT_EQ(Rooms().GetRoomPersons(0), 3);
    const TLateInEarlyOutList& guests = Rooms().GetLateInEarlyOutList(0);
    ASSERT_EQ(guests.Count(), 1);
    EXPECT_EQ(Data().CountRows(u"LateInEarlyOut"_s, 0), 1);
    EXPECT_EQ(guests.Get(0)->CheckInTime.isValid(), !c.FirstTime);
    EXPECT_EQ(guests.Get(0)->SetChargeRankList.Count(), c.GuestSets);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0 AND \"Tanto\" = 7"_s),
              c.NominationOrders);
    const QString rank = Charges().GetChargeRankName(2);
    EXPECT_EQ(LogLines(u"追加来店"_s), QStringList{u"追加来店 料金セット・指名の選択 "_s + rank + QString::fromUtf16(c.LogTail)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateArrivalMenuTest,
    ::testing::Values(TLateArrivalCase{"ArrivingNow", false, 1, 1, u" 本指名 キャスト7"},
                      TLateArrivalCase{"WithTheTable", true, 1, 0, u" 指名なし"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
