// The table charge set by set: the grid's texts, rank changes on the working copy (a last set
// moving the planned stay, a header change skipping guests with fewer sets, the same rank
// changing nothing), saving, the time bars' ticks; the dialog as staff use it.

#include "CheckInFixture.h"

#include "app/SystemPreset.h"
#include "floor/ChargeSetCheck.h"
#include "floor/CheckChargeSetForm.h"
#include "floor/FloorScreens.h"
#include "model/ChargePresetDataModule.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
class ChargeSetCheckTest : public TCheckInFixture {
protected:
    QDateTime In;

    // Table 0 checked in at 19:30 (two hours before now) for 120 minutes: guest 1 with two sets
    // of rank 2 (the second from 21:00), guest 2 from 19:40 to 21:20 with one set of rank 2.
    // Rank 4 costs 8000 a person for 90 minutes.
    void SetUp() override
    {
        TCheckInFixture::SetUp();
        Data().ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 4, .BaseTime = 90, .BasePersonCharge = 8000});
        Data().Execute(u"UPDATE \"ChargeRank\" SET \"BaseCalcMethod\" = 1, \"ExtendCalcMethod\" = 1"_s);
        ReloadMasters();
        In = QDateTime(TClock::Today(), QTime(19, 30));
        TLateInEarlyOutList list;
        TLateInEarlyOut* first = list.Get(list.AddItem(QDateTime(), QDateTime(), 0));
        first->SetChargeRankList.AddItem(1, 1, 1, 2, In, Currency(5000));
        first->SetChargeRankList.AddItem(2, 1, 1, 2, In.addSecs(90 * 60), Currency(0));
        TLateInEarlyOut* second = list.Get(list.AddItem(In.addSecs(10 * 60), In.addSecs(110 * 60), 0));
        second->SetChargeRankList.AddItem(1, 1, 1, 2, In.addSecs(10 * 60), Currency(5000));
        Rooms().SetRoomCheckIn(0, Visit(In, 2, 120), list);
    }
    std::unique_ptr<TChargeSetCheck> Opened()
    {
        auto check = std::make_unique<TChargeSetCheck>(Db(), Rooms(), Charges());
        check->Open(0);
        return check;
    }
    int Rank(const TLateInEarlyOutList& guests, int guest, int set)
    {
        return guests.Get(guest)->SetChargeRankList.Get(set)->ChargeRank;
    }
    int StoredPlanned()
    {
        return int(Data().ScalarInt(u"SELECT \"ReserveTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s, {}));
    }
};
} // namespace

// The header names two sets; each guest's row has as many pairs as it has sets.
TEST_F(ChargeSetCheckTest, GridTexts)
{
    const auto check = Opened();
    EXPECT_EQ(check->Header(), (QStringList{QString(), u"SET1ランク"_s, u"SET1金額"_s, u"SET2ランク"_s, u"SET2金額"_s}));
    const std::vector<QStringList> rows = check->Rows();
    ASSERT_EQ(rows.size(), 2u);
    const QString rank2 = Charges().GetChargeRankName(2);
    EXPECT_EQ(rows[0].size(), 5);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{u"1"_s, rank2, u"5,000"_s}));
    EXPECT_EQ(rows[1], (QStringList{u"2"_s, rank2, u"5,000"_s}));
}

// Only a last set moves the planned stay, by the difference of the base times; the same rank
// changes nothing; a header change skips the guest with one set; the amounts follow.
TEST_F(ChargeSetCheckTest, RankChangesOnTheWorkingCopy)
{
    const auto check = Opened();
    EXPECT_FALSE(check->ChangeRank({0, 1}, 0, 2));
    EXPECT_FALSE(check->Changed());

    // The middle set of guest 1: the stay stays, the amount is rank 4's.
    ASSERT_TRUE(check->ChangeRank({0}, 0, 4));
    EXPECT_EQ(check->ReserveTime(), 120);
    EXPECT_EQ(check->Rows()[0][2], u"8,000"_s);

    // The header's second set: guest 1's last set takes rank 3 (30 minutes longer), guest 2
    // has no second set and keeps its rank.
    ASSERT_TRUE(check->ChangeRank({0, 1}, 1, 3));
    EXPECT_EQ(Rank(check->Guests(), 0, 1), 3);
    EXPECT_EQ(Rank(check->Guests(), 1, 0), 2);
    EXPECT_EQ(check->Guests().Get(1)->SetChargeRankList.Count(), 1);
    EXPECT_EQ(check->ReserveTime(), 150);
    // Back to rank 2: the stay is the opening one again.
    ASSERT_TRUE(check->ChangeRank({0, 1}, 1, 2));
    EXPECT_EQ(check->ReserveTime(), 120);

    // Nothing reached the table.
    EXPECT_EQ(Rank(Rooms().GetLateInEarlyOutList(0), 0, 0), 2);
    EXPECT_EQ(StoredPlanned(), 120);
}

// Saving writes the guest sets and moves only the stay of the table's row.
TEST_F(ChargeSetCheckTest, SaveReplacesGuestSetsAndStay)
{
    const auto check = Opened();
    ASSERT_TRUE(check->ChangeRank({0}, 1, 3));
    check->Save();
    EXPECT_FALSE(check->Changed());
    EXPECT_EQ(Rank(Rooms().GetLateInEarlyOutList(0), 0, 1), 3);
    int h = 0, m = 0;
    EXPECT_EQ(Rooms().GetRoomReserveTime(0, h, m), 150);
    EXPECT_EQ(StoredPlanned(), 150);
    Rooms().LoadLateInEarlyOut(0);
    EXPECT_EQ(Rank(Rooms().GetLateInEarlyOutList(0), 0, 1), 3);
}

// Ticks from the sets' base and extension times or from the shared default times, stopping
// at the end of the bar (now, or the guest's leaving).
TEST_F(ChargeSetCheckTest, TimeBarTicks)
{
    const auto check = Opened();
    const QDateTime now = TClock::Now();
    SystemPreset.DefaultStayTime = 0;
    SystemPreset.DefaultRemainTime = 0;
    EXPECT_EQ(check->Ticks(0, now), (std::vector<int>{90}));
    EXPECT_EQ(check->Ticks(1, now), (std::vector<int>{100}));
    SystemPreset.DefaultStayTime = 60;
    SystemPreset.DefaultRemainTime = 20;
    EXPECT_EQ(check->Ticks(0, now), (std::vector<int>{60, 80, 100}));
    EXPECT_EQ(check->Ticks(1, now), (std::vector<int>{70, 90}));
}

namespace {
// Right-clicks cell (row, column) of the set grid and picks rank from its menu; false when no
// menu came.
bool PickRank(QWidget* w, int row, int column, int rank)
{
    auto* grid = Child<QTableWidget>(w, u"StringGrid1"_s);
    auto* menu = Child<QMenu>(w, u"PopupMenu"_s);
    const QPoint at = grid->visualItemRect(grid->item(row, column)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    if (!menu->isVisible()) return false;
    menu->findChild<QAction*>(u"RankItem%1"_s.arg(rank))->trigger();
    return true;
}
} // namespace

// As staff use it: no menu on an amount or a missing set, a header change, "いいえ" on closing
// keeps the table as it was; a saved change returns 4.
TEST_F(ChargeSetCheckTest, DialogAsRegistered)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().CheckChargeSet));
    Prompts->Answers = {idNo};
    int result = DriveModal([] { return MainScreenServices().CheckChargeSet(nullptr, 0); },
                            {[this](QWidget* w) {
                                EXPECT_EQ(w->windowTitle(), u"セット料金詳細"_s);
                                EXPECT_FALSE(PickRank(w, 1, 2, 4));   // an amount
                                EXPECT_FALSE(PickRank(w, 2, 3, 4));   // guest 2 has no second set
                                EXPECT_TRUE(PickRank(w, 0, 3, 3));    // every guest's second set
                                EXPECT_TRUE(Child<QPushButton>(w, u"SaveButton"_s)->isVisible());
                                auto* grid = Child<QTableWidget>(w, u"StringGrid1"_s);
                                EXPECT_EQ(grid->item(1, 3)->text(), Charges().GetChargeRankName(3));
                                EXPECT_EQ(grid->item(2, 3)->text(), QString());
                                GrabIfAsked(w, u"CheckChargeSetForm.png"_s);
                                Click(w, u"CloseButton"_s);
                            }});
    EXPECT_NE(result, TCheckChargeSetForm::mrSaved);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"変更を保存しますか？"_s);
    EXPECT_EQ(Rank(Rooms().GetLateInEarlyOutList(0), 0, 1), 2);
    EXPECT_EQ(StoredPlanned(), 120);

    result = DriveModal([] { return MainScreenServices().CheckChargeSet(nullptr, 0); },
                        {[](QWidget* w) {
                            EXPECT_TRUE(PickRank(w, 1, 3, 3));
                            Click(w, u"SaveButton"_s);
                        }});
    EXPECT_EQ(result, TCheckChargeSetForm::mrSaved);
    EXPECT_EQ(Rank(Rooms().GetLateInEarlyOutList(0), 0, 1), 3);
    EXPECT_EQ(StoredPlanned(), 150);
}
