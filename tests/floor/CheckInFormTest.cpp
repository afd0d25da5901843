// The check-in screens driven as staff would: member, persons, stay and table typed, the
// guest details with ranks and a nominated cast, the table from the vacant list (F2), a
// member's reservation, the direct check-in, registration on the spot, 14 guests.

#include "CheckInFixture.h"

#include "app/DrawerService.h"
#include "app/MinuteWorkPause.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "floor/CheckInAdvanceForm.h"
#include "floor/CheckInForm.h"
#include "floor/CheckInForm2.h"
#include "floor/FloorScreens.h"
#include "floor/LoungeInForm.h"
#include "model/UriageDataModule.h"
#include "support/WaitUntil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
class CheckInFormTest : public TCheckInFixture {
protected:
    // Types a number into a number field as staff do: the field's value starts afresh.
    static void TypeNumber(QWidget* w, const QString& name, int value)
    {
        auto* field = Child<TEditNumX>(w, name);
        field->setFocus();
        field->Setnum(0);
        QTest::keyClicks(field, QString::number(value));
    }
    // Presses a button after the present step has returned, so that the dialog it opens is
    // the next step's.
    static void ClickLater(QWidget* w, const QString& name)
    {
        auto* b = Child<QAbstractButton>(w, name);
        QTimer::singleShot(0, b, [b] { b->click(); });
    }
    // The member number typed and Enter pressed in the member field.
    static void EnterMember(QWidget* w, int mno)
    {
        auto* member = Child<TEditNumX>(w, u"MemberNoEdit"_s);
        member->setFocus();
        QTest::keyClicks(member, QString::number(mno));
        QTest::keyClick(member, Qt::Key_Return);
    }
    // One step down in a closed list, as the arrow key picks the next entry.
    static void Next(QWidget* w, const QString& name) { QTest::keyClick(Child<QComboBox>(w, name), Qt::Key_Down); }
};
} // namespace

// The way a party is seated at the counter: member 12, 2 persons, 1:30, table 1; in the guest
// details the second guest takes rank 3 and the first nominates cast 7; the table turns
// staying with the member, the order and the guests.
TEST_F(CheckInFormTest, StaffCheckInAMemberWithANominatedCast)
{
    TCheckInForm form(Modules(), SlipRecorder());
    const int result = DriveModal([&] { return form.Execute(1); },
                                  {[&](QWidget* w) {
                                       EnterMember(w, 12);
                                       EXPECT_TRUE(Child<QLabel>(w, u"MemberPanel"_s)->text().contains(u"山田"_s));
                                       TypeNumber(w, u"NsuuEdit"_s, 2);
                                       TypeNumber(w, u"HourEdit"_s, 1);
                                       TypeNumber(w, u"MinuteEdit"_s, 30);
                                       EXPECT_EQ(Child<TEditNumX>(w, u"RoomNoEdit"_s)->num(), 1);
                                       GrabIfAsked(w, u"checkin-member.png"_s);
                                       ClickLater(w, u"CheckInButton"_s);
                                   },
                                   [&](QWidget* w) {
                                       EXPECT_EQ(Child<QLineEdit>(w, u"NsuuEdit"_s)->text(), u"２"_s);
                                       // The member's rank 3 is proposed; the second guest goes one down.
                                       Next(w, u"ChargeRankComboBox2"_s);
                                       Next(w, u"CastComboBox1"_s);
                                       Click(w, u"ExecButton"_s);
                                   }});
    EXPECT_EQ(result, mrOk);
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.Condition, rcStaying);
    EXPECT_EQ(info.MemberNumber, 12);
    EXPECT_EQ(info.Person, 2);
    EXPECT_EQ(info.ChargeRank, 3);
    const TLateInEarlyOutList& guests = Rooms().GetLateInEarlyOutList(0);
    ASSERT_EQ(guests.Count(), 2);
    EXPECT_EQ(guests.Get(1)->SetChargeRankList.Get(0)->ChargeRank, 4);
    const TOpenBill bill = Uriage().LoadBill(0);
    ASSERT_EQ(bill.Orders.size(), 1u);
    EXPECT_EQ(bill.Orders[0].Tanto, 7);
    ASSERT_EQ(Slips.size(), 1u);
    EXPECT_EQ(Slips[0].MemberNumber, 12);
}

// "追加" on a guest's row adds a second nominated cast through its picker: the row's cast list
// shows it in its tip, and the guest's set carries both nominations.
TEST_F(CheckInFormTest, ASecondCastAddedToAGuestsRow)
{
    TCheckInForm form(Modules(), SlipRecorder());
    QString tip;
    const int result = DriveModal([&] { return form.Execute(1); },
                                  {[&](QWidget* w) {
                                       TypeNumber(w, u"NsuuEdit"_s, 1);
                                       TypeNumber(w, u"HourEdit"_s, 1);
                                       ClickLater(w, u"CheckInButton"_s);
                                   },
                                   [&](QWidget* w) {
                                       Next(w, u"CastComboBox1"_s);
                                       ClickLater(w, u"AddCastButton1"_s);
                                   },
                                   [&](QWidget* picker) {
                                       auto* cast = Child<QComboBox>(picker, u"CastComboBox1"_s);
                                       cast->setCurrentIndex(cast->findText(u"キャスト8"_s));
                                       Click(picker, u"AddCastButton"_s);
                                       Click(picker, u"RegistButton"_s);
                                   },
                                   [&](QWidget* w) {
                                       tip = Child<QComboBox>(w, u"CastComboBox1"_s)->toolTip();
                                       Click(w, u"ExecButton"_s);
                                   }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(tip, u"+キャスト8"_s);
    const TLateInEarlyOutList& guests = Rooms().GetLateInEarlyOutList(0);
    ASSERT_EQ(guests.Count(), 1);
    QStringList nominations;
    for (const auto& item : guests.Get(0)->SetChargeRankList.Get(0)->NominateItemList)
        nominations << u"%1:%2"_s.arg(item->MenuCode).arg(item->CompanionNo);
    EXPECT_EQ(nominations, QStringList({u"60:7"_s, u"60:8"_s}));
}

// The floor's minute recalculation of the bills waits from the screen's creation to its end.
TEST_F(CheckInFormTest, TheMinuteRecalculationWaitsWhileTheScreenExists)
{
    ASSERT_FALSE(TMinuteWorkPause::Paused());
    {
        TCheckInForm form(Modules(), SlipRecorder());
        EXPECT_TRUE(TMinuteWorkPause::Paused());
    }
    EXPECT_FALSE(TMinuteWorkPause::Paused());
}

// F2: the table comes from the vacant list; the screen hands back its pointer.
TEST_F(CheckInFormTest, TableFromTheVacantList)
{
    TCheckInForm form(Modules(), SlipRecorder());
    int rptr = -1;
    const int result = DriveModal([&] { return form.Execute2(rptr); },
                                  {[&](QWidget* w) {
                                       auto* list = Child<QTableWidget>(w, u"ListView1"_s);
                                       EXPECT_EQ(list->item(2, 2)->text(), u"次予約なし"_s);
                                       auto* room = Child<TEditNumX>(w, u"RoomNoEdit"_s);
                                       room->setFocus();
                                       QTest::keyClick(room, Qt::Key_Down);
                                       EXPECT_EQ(room->num(), 1);
                                       QTest::keyClick(list, Qt::Key_Down);
                                       EXPECT_EQ(room->num(), 2);
                                       QTest::keyClick(list, Qt::Key_Return);
                                       ClickLater(w, u"CheckInButton"_s);
                                   },
                                   [&](QWidget* w) { Click(w, u"ExecButton"_s); }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(rptr, 1);
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcStaying);
}

// The member's reservation fills persons, stay and table, and fixes the check-in time at the
// pick; the reservation is marked used.
TEST_F(CheckInFormTest, ReservationPicked)
{
    const QDateTime start = TClock::Now().addSecs(600);
    const int key = Reserve().InsertReserve(0, start, start.addSecs(2 * 3600), 1, 0, 12, 3, u"山田様"_s, 0);
    const QDateTime pick = TClock::Now();
    TCheckInForm form(Modules(), SlipRecorder());
    const int result = DriveModal([&] { return form.Execute(0); },
                                  {[&](QWidget* w) {
                                       EnterMember(w, 12);
                                       auto* grid = Child<QTableWidget>(w, u"DBGrid1"_s);
                                       EXPECT_TRUE(grid->isVisible());
                                       EXPECT_EQ(grid->item(0, 1)->text(), u"2:00"_s);
                                       GrabIfAsked(w, u"checkin-reservation.png"_s);
                                       QTest::keyClick(grid, Qt::Key_Return);
                                       EXPECT_EQ(Child<TEditNumX>(w, u"NsuuEdit"_s)->num(), 3);
                                       EXPECT_EQ(Child<TEditNumX>(w, u"HourEdit"_s)->num(), 2);
                                       EXPECT_EQ(Child<TEditNumX>(w, u"RoomNoEdit"_s)->num(), 2);
                                       TClock::Advance(5 * 60 * 1000);
                                       ClickLater(w, u"CheckInButton"_s);
                                   },
                                   [&](QWidget* w) { Click(w, u"ExecButton"_s); }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(KanriNo(key), 1);
    EXPECT_EQ(Rooms().GetRoomCheckInTime(1), pick);
}

// The direct check-in refuses an occupied table before touching it: its open bill stays.
TEST_F(CheckInFormTest, DirectCheckInOfAnOccupiedTableKeepsItsBill)
{
    Rooms().SetRoomCheckIn(0, Visit(TClock::Now(), 2), TLateInEarlyOutList());
    Data().Order({.Rptr = 0, .MenuCode = 60, .Price = 3000});
    TCheckInForm form(Modules(), SlipRecorder());
    EXPECT_EQ(form.Execute3(1), mrCancel);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"そのテーブルは空席ではありません。"_s);
    EXPECT_EQ(Data().CountRows(u"MeisaiOrder"_s, 0), 1);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
}

// The direct check-in runs the guest details with "待機" and commits them as stand-by.
TEST_F(CheckInFormTest, DirectCheckInAsStandBy)
{
    TCheckInForm form(Modules(), SlipRecorder());
    const int result = DriveModal([&] { return form.Execute3(2); },
                                  {[&](QWidget* w) {
                                       EXPECT_TRUE(Child<QPushButton>(w, u"StandByButton"_s)->isVisible());
                                       Click(w, u"StandByButton"_s);
                                   }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcStandBy);
    EXPECT_EQ(Reigai(), QStringList{u"1012 テーブル:2人数:1 "_s});
}

// An unknown number is registered on the spot only when the entry is confirmed, with the
// class it chose; cancelling the entry registers nobody.
TEST_F(CheckInFormTest, RegistrationOnTheSpot)
{
    Data().MemberClass({.Code = 2, .Name = u"ゴールド"_s});
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        Prompts->Answers = {idYes};
        TCheckInForm form(Modules(), SlipRecorder());
        DriveModal([&] { return form.Execute(1); },
                   {[&](QWidget* w) {
                        auto* member = Child<TEditNumX>(w, u"MemberNoEdit"_s);
                        member->setFocus();
                        QTest::keyClicks(member, u"345"_s);
                        QTimer::singleShot(0, member, [member] { QTest::keyClick(member, Qt::Key_Return); });
                    },
                    [&](QWidget* w) {
                        QTest::keyClicks(Child<QLineEdit>(w, u"NameEdit"_s), u"Suzuki"_s);
                        if (confirm) Click(w, u"BitBtn1"_s);
                        else w->close();
                    },
                    [&](QWidget* w) { w->close(); }});
        TMemberRecord m;
        EXPECT_EQ(Modules().Members().GetMemberRecord(345, m), confirm);
        if (confirm) { EXPECT_EQ(m.Name, u"Suzuki"_s); }
    }
}

// Fourteen guests: rows 13 and 14 are made one pitch below row 12, and all count.
TEST_F(CheckInFormTest, FourteenGuests)
{
    TCheckInForm2 detail(Modules());
    int persons = 14, guide = 0, stay = 90;
    Currency total;
    TLateInEarlyOutList guests;
    const int result = DriveModal([&] { return detail.Execute(0, 0, 0, persons, guide, stay, total, guests); },
                                  {[&](QWidget* w) {
                                       auto* row12 = Child<QComboBox>(w, u"ChargeRankComboBox12"_s);
                                       auto* row13 = Child<QComboBox>(w, u"ChargeRankComboBox13"_s);
                                       auto* row14 = Child<QLineEdit>(w, u"EditCurrency14"_s);
                                       const int pitch = Child<QComboBox>(w, u"ChargeRankComboBox2"_s)->y()
                                                         - Child<QComboBox>(w, u"ChargeRankComboBox1"_s)->y();
                                       EXPECT_EQ(row13->y() - row12->y(), pitch);
                                       EXPECT_EQ(row14->text(), u"5,000"_s);
                                       EXPECT_EQ(Child<QLineEdit>(w, u"EditCurrency0"_s)->text(), u"70,000"_s);
                                       GrabIfAsked(w, u"guest-details-14.png"_s);
                                       Click(w, u"ExecButton"_s);
                                   }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(guests.Count(), 14);
    EXPECT_EQ(total, Currency(70000));
    EXPECT_EQ(stay, 90);
}

// The registry opens the check-in for a table, or the direct check-in with the terminal's
// option to skip the screen.
TEST_F(CheckInFormTest, RegisteredScreens)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(MainScreenServices().CheckIn);
    ASSERT_TRUE(MainScreenServices().CheckInSelect);
    LocalPreset.OptionFlag[loSkipCheckinRoomSelect] = true;
    const int result = DriveModal([&] { return MainScreenServices().CheckIn(nullptr, 2); },
                                  {[&](QWidget* w) {
                                       EXPECT_NE(qobject_cast<TCheckInForm2*>(w), nullptr);
                                       Click(w, u"ExecButton"_s);
                                   }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Rooms().GetRoomCondition(2), rcStaying);
}

// The advance dialog proposes the amount, takes the money on its pad, switches to a card and
// back, and hands back amount, card fee and class on OK; the drawer opens when it shows.
TEST_F(CheckInFormTest, AdvanceDialog)
{
    Data().SeisanClass(101, u"ＶＩＳＡ"_s);
    SystemPreset.ServiceChargeRate[1] = 10;
    SystemPreset.CardFeeRate = 3;
    SystemPreset.OptionFlag[spEnableTableChargeService - spDoubleReceipt] = true;
    Data().Execute(u"DELETE FROM \"UriageClass\" WHERE \"Code\" IN (0, 52)"_s);
    Data().UriageClass(0, u"テーブル料"_s, tfExclusive).UriageClass(52, u"サービス料"_s, tfExclusive);
    Tax().LoadClassFlags();
    std::vector<TDrawerStatus> drawer;
    const TDrawerOpener previous = SetDrawerOpener([&](TDrawerStatus s) { drawer.push_back(s); });
    Currency amount = 10000, fee;
    int seisanClass = 0;
    TCheckInAdvanceForm form(Modules());
    const int result = DriveModal([&] { return form.Execute(0, 0, amount, fee, seisanClass); },
                                  {[&](QWidget* w) {
                                       auto* advance = Child<TEditCurrency>(w, u"EditCurrency1"_s);
                                       auto* received = Child<TEditCurrency>(w, u"EditCurrency2"_s);
                                       auto* change = Child<TEditCurrency>(w, u"EditCurrency3"_s);
                                       EXPECT_EQ(advance->Value(), Currency(12100));
                                       auto* classes = Child<QComboBox>(w, u"SeisanClassComboBox"_s);
                                       classes->setCurrentIndex(1);
                                       EXPECT_EQ(advance->Value(), Currency(12430));   // 300 fee, taxed
                                       classes->setCurrentIndex(0);
                                       EXPECT_EQ(advance->Value(), Currency(12100));
                                       classes->setCurrentIndex(1);
                                       received->setFocus();
                                       for (const char* key : {"PadButton9", "PadButton13", "PadButton14", "PadButton14"})
                                           Click(w, QString::fromLatin1(key));   // "１" "０" "00" "00"
                                       EXPECT_EQ(received->Value(), Currency(100000));
                                       EXPECT_EQ(change->Value(), Currency(100000 - 12430));
                                       Click(w, u"PadButton8"_s);              // "AC"
                                       QTest::keyClick(received, Qt::Key_Return);   // empty: takes the advance over
                                       EXPECT_EQ(change->Value(), Currency());
                                       Click(w, u"OKButton"_s);
                                   }});
    SetDrawerOpener(previous);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(amount, Currency(12430));
    EXPECT_EQ(fee, Currency(300));
    EXPECT_EQ(seisanClass, 101);
    EXPECT_EQ(drawer, std::vector<TDrawerStatus>{dsAdvance});
}

// With the advance at check-in, the check-in screen runs the registered advance dialog; a
// cancelled advance leaves no visit and no order.
TEST_F(CheckInFormTest, CancelledAdvanceLeavesNothing)
{
    SystemPreset.OptionFlag[spMaeukekin - spDoubleReceipt] = true;
    RegisterFloorScreens(MainScreenServices(), Modules());
    const TDrawerOpener previous = SetDrawerOpener([](TDrawerStatus) {});
    TCheckInForm form(Modules(), SlipRecorder());
    DriveModal([&] { return form.Execute(1); },
               {[&](QWidget* w) { ClickLater(w, u"CheckInButton"_s); },
                [&](QWidget* w) {
                    Next(w, u"CastComboBox1"_s);
                    Click(w, u"ExecButton"_s);
                },
                [&](QWidget* w) { Click(w, u"CloseButton"_s); },
                [&](QWidget* w) { w->close(); }});
    SetDrawerOpener(previous);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcVacant);
    EXPECT_EQ(Traces(0), 0);
}

// Lounge table 1009 shows as table 10; a walk-in without a member is checked in as "会員以外";
// persons 0 and an unknown member keep the screen open.
TEST_F(CheckInFormTest, LoungeCheckIn)
{
    TLoungeInForm form(Modules());
    const int result = DriveModal([&] { return form.ExecLoungeIn(1009); },
                                  {[&](QWidget* w) {
                                       EXPECT_EQ(Child<QLineEdit>(w, u"RoomNumberEdit"_s)->text(), u"１０"_s);
                                       TypeNumber(w, u"PersonsEdit"_s, 0);
                                       Click(w, u"CheckInButton"_s);
                                       EXPECT_TRUE(w->isVisible());
                                       TypeNumber(w, u"PersonsEdit"_s, 3);
                                       TypeNumber(w, u"MemberNumberEdit"_s, 77);
                                       Click(w, u"CheckInButton"_s);
                                       EXPECT_TRUE(w->isVisible());
                                       TypeNumber(w, u"MemberNumberEdit"_s, 0);
                                       Click(w, u"CheckInButton"_s);
                                   }});
    EXPECT_EQ(result, mrOk);
    QStringList said;
    for (const TRecordedPrompt& p : Prompts->Prompts) said << p.Text;
    EXPECT_EQ(said, (QStringList{u"人数を０にはできません。"_s, u"その会員番号は登録されていません。"_s}));
    TRoomInfo info;
    Rooms().GetRoomInfo(1009, info);
    EXPECT_EQ(info.Condition, rcStaying);
    EXPECT_EQ(info.Person, 3);
    EXPECT_EQ(info.MemberName, u"会員以外"_s);
    EXPECT_EQ(info.ReserveTime, 60);
}

// A lounge table another terminal took meanwhile: the failure is said and returned, so that no
// order entry follows.
TEST_F(CheckInFormTest, LoungeCheckInFailureIsReturned)
{
    TMemberRecord nobody;
    Modules().Members().GetMemberRecord(0, nobody);
    ASSERT_TRUE(CheckInLounge(Modules(), 1000, 2, nobody));
    Data().Execute(u"UPDATE \"RoomInfo\" SET \"Condition\" = 0 WHERE \"Rptr\" = 1000"_s);
    Data().Order({.Rptr = 1000, .MenuCode = 60, .Price = 3000});
    EXPECT_FALSE(CheckInLounge(Modules(), 1000, 2, nobody));
    EXPECT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Data().CountRows(u"MeisaiOrder"_s, 1000), 1);   // the failed unit deleted nothing
}

// Leaving persons at 0 or minutes at 60 is refused as the field is left; an expired member is
// warned about.
TEST_F(CheckInFormTest, FieldRefusals)
{
    Data().Execute(u"UPDATE \"Member\" SET \"Kigen\" = :P1 WHERE \"MemberNo\" = 12"_s, {QDate(2026, 8, 1)});
    TCheckInForm form(Modules(), SlipRecorder());
    DriveModal([&] { return form.Execute(1); },
               {[&](QWidget* w) {
                    EnterMember(w, 12);
                    TypeNumber(w, u"NsuuEdit"_s, 0);
                    TypeNumber(w, u"MinuteEdit"_s, 75);
                    Child<TEditNumX>(w, u"RoomNoEdit"_s)->setFocus();
                    EXPECT_EQ(Child<TEditNumX>(w, u"NsuuEdit"_s)->num(), 1);
                    EXPECT_EQ(Child<TEditNumX>(w, u"MinuteEdit"_s)->num(), 0);
                    w->close();
                }});
    QStringList said;
    for (const TRecordedPrompt& p : Prompts->Prompts) said << p.Text;
    EXPECT_EQ(said, (QStringList{u"会員期限が切れています"_s, u"人数を入力してください。"_s,
                                 u"滞在時間(分)が正しくありません。"_s}));
}

// A lounge-table terminal never prints the check-in slip.
TEST_F(CheckInFormTest, NoSlipOnALoungeTableTerminal)
{
    TDatabase otherDb;
    otherDb.Attach(DatabasePath());
    TDataModulesSettings settings = ModulesSettings();
    settings.ChecksForms = false;
    settings.TerminalMode = tmLounge;
    auto lounge = std::make_unique<TDataModules>(otherDb, settings);
    CreateAllModules(*lounge);
    ASSERT_EQ(TCheckIn(*lounge, SlipRecorder()).Commit(Entry(1, 0)), ciDone);
    EXPECT_TRUE(Slips.empty());
    lounge.reset();
    otherDb.Detach();
}

// The table lists keep every column inside the list, the capacity at least as wide as its
// title, also when the screen scales the lists down (the tests' screen is 800 wide).
TEST_F(CheckInFormTest, TheCapacityColumnFitsTheList)
{
    TCheckInForm form(Modules(), SlipRecorder());
    DriveModal([&] { return form.Execute(1); },
               {[&](QWidget* w) {
                   for (const QString& name : {u"ListView1"_s, u"ListView2"_s}) {
                       SCOPED_TRACE(name.toStdString());
                       auto* list = Child<QTableWidget>(w, name);
                       QHeaderView* header = list->horizontalHeader();
                       EXPECT_LE(header->sectionPosition(3) + header->sectionSize(3), list->viewport()->width());
                       EXPECT_GE(header->sectionSize(3), header->sectionSizeHint(3));
                   }
                   Click(w, u"CloseButton"_s);
               }});
}

// The clock panel follows the minute even when the one-second timer never lands on second 0,
// as happens on a busy terminal.
TEST_F(CheckInFormTest, TheClockPanelCatchesUpAMissedMinute)
{
    TClock::Pin(QDateTime(QDate(2026, 8, 5), QTime(21, 59, 58)));
    TCheckInForm form(Modules(), SlipRecorder());
    DriveModal([&] { return form.Execute(1); },
               {[&](QWidget* w) {
                   auto* panel = Child<QLabel>(w, u"ClockPanel"_s);
                   EXPECT_TRUE(panel->text().endsWith(u"21:59"_s)) << panel->text().toStdString();
                   TClock::Advance(3000);   // 22:00:01: second 0 passed between two ticks
                   EXPECT_TRUE(WaitUntil([&] { return panel->text().endsWith(u"22:00"_s); }, 5000))
                       << panel->text().toStdString();
                   Click(w, u"CloseButton"_s);
               }});
}
