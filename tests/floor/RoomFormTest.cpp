// The table tile on a real floor model: drawing from the model, sizing, clicks and the move
// of a party by drag and drop.

#include "app/SystemPreset.h"
#include "floor/RoomForm.h"
#include "model/FloorFixture.h"
#include "support/ModalDriver.h"
#include "support/ScreenFixture.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Tests the table tile as a live widget on a real floor model. Tests change the model through
// CheckIn or direct calls on Rooms(); its RoomChanged signal, connected in Tile, makes the
// matching tile redraw, and the labels are then read back. Cast names and reservations don't come
// from the model: they are put into Display and SetReserveStart by the tests. Display must
// therefore be filled before the change that triggers the redraw. The move tests send drag events
// by hand and answer the message box through DriveModal.
class RoomFormTest : public TFloorFixture {
protected:
    // The base step comes first. The alert minutes fall from 45 to 15, with one more colour than
    // thresholds: colour 0 serves while more time is left than the first threshold.
    // ReloadRoomPreset follows once these values are in place.
    void AfterModules() override
    {
        TFloorFixture::AfterModules();
        SystemPreset.AlertTime[1] = 45;
        SystemPreset.AlertTime[2] = 30;
        SystemPreset.AlertTime[3] = 15;
        SystemPreset.AlertColor = {QColor(255, 255, 255), QColor(166, 202, 240), QColor(192, 220, 192), QColor(255, 255, 0)};
        Rooms().ReloadRoomPreset();
    }

    // The floor screen's part: one tile per table, redrawn when the model says so.
    TRoomForm* Tile(int rptr)
    {
        auto* tile = new TRoomForm(rptr, Presets().GetRoomNumber(rptr), Presets().GetRoomName(rptr), Display, Rooms(),
                                   Modules().Charges(), &Screen);
        // The signal carries the table's index, so a tile has to pick out its own changes. Passing
        // tile as the context object ends the connection when the tile is destroyed, so the lambda
        // never runs on a dead pointer.
        QObject::connect(&Rooms().Events(), &TFloorEvents::RoomChanged, tile, [tile](int r) {
            if (r == tile->Rptr()) tile->RoomDataDisplay();
        });
        // The signal reports only later changes, so the first drawing has to be asked for here.
        tile->RoomDataDisplay();
        return tile;
    }

    // Checks in persons guests, each with one set of rank 2, checked in minutesAgo before now.
    void CheckIn(int rptr, int persons, int minutesAgo = 0, int reserveTime = 60)
    {
        // Only the start moves into the past, not the planned length: 75 minutes ago with 60
        // planned gives a table 15 minutes over its time.
        const QDateTime at = TClock::Now().addSecs(-60 * minutesAgo);
        TLateInEarlyOutList guests;
        for (int i = 0; i < persons; ++i)
            guests.Get(guests.AddItem(at, QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 2, at, Currency(3000));
        TRoomInfo info = Visit(at, persons, reserveTime);
        // Kept equal to the planned time, because a planned time above the first one counts as an
        // extension and changes the panel's shade.
        info.FirstReserveTime = reserveTime;
        Rooms().SetRoomCheckIn(rptr, info, guests);
    }

    TScreenGuard Guard;
    TFloorDisplay Display;
    // Members are destroyed in reverse order, so Screen, declared last, goes before the Display
    // its tiles were built with.
    QWidget Screen;
};

// Presses the message box button captioned caption.
TModalStep Press(const QString& caption)
{
    // The caption is captured by value because the step runs after Press has returned. Without a
    // matching button the failure is recorded and the box closed, so that the modal loop ends and
    // the test doesn't hang.
    return [caption](QWidget* modal) {
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->text() == caption) return b->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
        modal->close();
    };
}

// Dereferences CastNameEdit, which may still be null on a table that has not been occupied, so
// check guests in before calling it.
QString CastText(const TRoomForm& tile) { return tile.CastNameEdit->toPlainText(); }

TEST_F(RoomFormTest, DrawsTheTableStateAndFollowsItsChanges)
{
    TRoomForm* tile = Tile(0);
    EXPECT_EQ(tile->RoomNumber->text(), u"1"_s);
    EXPECT_EQ(tile->RoomName->text(), u"A1"_s);
    EXPECT_EQ(tile->Person->text(), u"  4人"_s) << "vacant: the capacity";
    EXPECT_TRUE(tile->StayTime->isHidden());
    EXPECT_TRUE(tile->Memo->isHidden());
    EXPECT_TRUE(!tile->CastNameEdit || tile->CastNameEdit->isHidden()) << "no cast names on a vacant table";

    // The names must be in the list before CheckIn, since the redraw that the check-in triggers is
    // what reads them.
    Display.CastNameLists[0] = {{u"花子"_s, Qt::red}, {u"桃子"_s, Qt::blue}};
    CheckIn(0, 2);   // the model's redraw reaches the tile
    EXPECT_EQ(tile->Person->text(), u"  2人"_s) << "occupied: the guests present";
    EXPECT_EQ(tile->StayTime->text(), u" 1:00"_s);
    EXPECT_FALSE(tile->Memo->isHidden());
    EXPECT_EQ(CastText(*tile), u"花子,桃子"_s);

    // Check-in was at the current time with 60 minutes planned, so 75 minutes later the table is
    // 15 over, shown as "*0:15". Only the clock moves here, not the table's state, so the test
    // asks for the redraw itself.
    TClock::Advance(75 * 60 * 1000);
    tile->RoomDataDisplay();
    EXPECT_EQ(tile->StayTime->text(), u"*0:15"_s) << "a quarter of an hour past the planned hour";

    Display.CastNameLists[0] = {{u"花子"_s, Qt::red}};
    Rooms().SetRoomChargeStop(0, true, QDateTime());
    EXPECT_EQ(CastText(*tile), u"花子"_s) << "one name, no comma";
    EXPECT_FALSE(tile->ChargeStopMark->isHidden());

    Display.CastNameLists[0].clear();
    Rooms().SetRoomAfterCheck(0);
    EXPECT_EQ(tile->AccompanyLabel->text(), u"精算済"_s);
    EXPECT_EQ(CastText(*tile), QString()) << "an empty list leaves the area blank";
    EXPECT_TRUE(tile->ChargeStopMark->isHidden());

    // The place of the reservation depends on the state: on a settled table it takes over the
    // name, under maintenance it has its own field and displaces the state word. A null time
    // removes it and brings the word back.
    tile->SetReserveStart(QDateTime(TClock::Today(), QTime(23, 0)));
    EXPECT_EQ(tile->RoomName->text(), u"予約 23:00"_s);
    Rooms().SetRoomMaintenance(0);
    EXPECT_EQ(tile->ReserveConfirm->text(), u"予約 23:00"_s);
    EXPECT_TRUE(tile->Memo->isHidden()) << "the reservation stands instead of 使用中";
    tile->SetReserveStart(QDateTime());
    EXPECT_TRUE(tile->ReserveConfirm->isHidden());
    EXPECT_EQ(tile->Memo->text(), u"使用中"_s);
}

// Fonts and the cast-name area follow the tile's size. At 180 × 143 with a bevel of 2:
// (143 − 8) div 4 = 33, div 5 = 27, div 6 = 22; the cast-name area runs from the stay time's
// top (4 + 33 + 22 + 2 = 61) to 2 above the information line (143 − 30 − 4 − 2 = 107): 44
// high, from 12 + 81 + 4 = 97 to 168: 71 wide; 71 div 22 < 5, so a third of 44.
// Double: 69, 55, 46; the area from 121 to 226 − 2: 103 high, 181 to 348: 167 wide; 167 div 51
// < 5: a third, 34. Wide and low (400 × 180): 43, 34, 28; 59 high, 118 to 388: 270 wide;
// 270 div 29 ≥ 5: half, 29.
struct TSizeCase {
    const char* Name;
    QSize Size;
    int Number, Stay, Memo, CastHeight, CastFont;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TSizeCase. Failures then print the case's name instead of its raw bytes.
void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.Name; }

class RoomFormSizeTest : public RoomFormTest, public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(RoomFormSizeTest, FontsFollowTheTileSize)
{
    const TSizeCase& c = GetParam();
    TRoomForm* tile = Tile(0);
    Screen.show();   // a hidden widget is laid out when it shows
    tile->resize(c.Size);
    CheckIn(0, 1);   // the cast-name area, made only now, takes the size the tile was given
    // Fatal on purpose, as the pointer is dereferenced below. The area is made with the first
    // occupied drawing, so the check-in has to come before this line.
    ASSERT_NE(tile->CastNameEdit, nullptr);
    EXPECT_EQ(tile->RoomNumber->font().pixelSize(), c.Number);
    EXPECT_EQ(tile->RoomName->font().pixelSize(), c.Memo);
    EXPECT_EQ(tile->StayTime->font().pixelSize(), c.Stay);
    EXPECT_EQ(tile->Memo->font().pixelSize(), c.Memo);
    EXPECT_EQ(tile->CastNameEdit->height(), c.CastHeight);
    EXPECT_EQ(tile->GetCastNameFontSize(), c.CastFont) << "automatic";
    EXPECT_EQ(tile->CastNameEdit->document()->defaultFont().pixelSize(), c.CastFont);

    tile->SetCastNameFontSize(20);
    EXPECT_EQ(tile->GetCastNameFontSize(), 20) << "the terminal's setting wins";
    EXPECT_EQ(tile->CastNameEdit->document()->defaultFont().pixelSize(), 20);
    tile->SetCastNameFontSize(0);
    EXPECT_EQ(tile->GetCastNameFontSize(), c.CastFont) << "0: automatic again";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, RoomFormSizeTest,
                         ::testing::Values(TSizeCase{"Design", {180, 143}, 33, 27, 22, 44, 14},
                                           TSizeCase{"Double", {360, 286}, 69, 55, 46, 103, 34},
                                           TSizeCase{"Wide", {400, 180}, 43, 34, 28, 59, 29}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RoomFormTest, ClickAnywhereButOnTheReservation)
{
    TRoomForm* tile = Tile(0);
    CheckIn(0, 2);
    tile->SetReserveStart(QDateTime(TClock::Today(), QTime(23, 0)));
    Screen.show();
    int clicks = 0;
    QObject::connect(tile, &TRoomForm::Clicked, tile, [&](TRoomForm* t) {
        EXPECT_EQ(t, tile);
        ++clicks;
    });
    // The clicks go to child widgets, which would otherwise keep them from the tile. For the cast
    // names the target is the viewport, because that is the part of a scrolling text widget that
    // receives the mouse. RoomName shows the reservation at this point, as the table is occupied,
    // and its click still counts.
    for (QWidget* w : std::initializer_list<QWidget*>{tile->RoomPanel, tile->RoomName, tile->StayTime,
                                                      tile->CastNameEdit->viewport(), tile->Memo})
        QTest::mouseClick(w, Qt::LeftButton);
    EXPECT_EQ(clicks, 5);
    EXPECT_TRUE(tile->StayTime->selectedText().isEmpty());

    // Cancelling the check-in makes the table vacant, which moves the reservation text from
    // RoomName to ReserveConfirm, the one field that must ignore clicks.
    Rooms().SetRoomCheckInCancel(0);
    ASSERT_FALSE(tile->ReserveConfirm->isHidden());
    QTest::mouseClick(tile->ReserveConfirm, Qt::LeftButton);
    EXPECT_EQ(clicks, 5) << "the reservation text takes no click";
}

class RoomMoveTest : public RoomFormTest {
protected:
    // Sends the events of a drag of source's party over target; true when target accepts it.
    static bool DragOver(TRoomForm* target, const TRoomDragObject& source)
    {
        // A drop-type event starts out ignored, so it is accepted only if the target says so. The
        // event merely points to source, which must outlive the call; sendEvent returns after the
        // handler has run.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &source, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    }
    // Qt delivers a drop to the widget that accepted the drag's entry.
    static void Drop(TRoomForm* target, const TRoomDragObject& source)
    {
        // The entry must come first, or Qt has no target for the drop. A failed ASSERT leaves only
        // this function, not the calling test.
        ASSERT_TRUE(DragOver(target, source));
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &source, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
};

// The same tile is asked before and after its table changes: a2 accepts while vacant and refuses
// once a guest is checked in, so the answer must follow the model's current state at each drag
// entry.
TEST_F(RoomMoveTest, OnlyAVacantOtherTileTakesTheDrop)
{
    TRoomForm* a1 = Tile(0);
    TRoomForm* a2 = Tile(1);
    TRoomForm* c1 = Tile(2);
    CheckIn(0, 2);
    const TRoomDragObject move(0, u"1"_s);
    EXPECT_FALSE(DragOver(a1, move)) << "not on itself";
    EXPECT_TRUE(DragOver(a2, move));
    Rooms().SetRoomCleaning(2);
    EXPECT_FALSE(DragOver(c1, move)) << "cleaning";
    CheckIn(1, 1);
    EXPECT_FALSE(DragOver(a2, move)) << "occupied";

    QMimeData text;
    text.setText(u"1"_s);
    QDragEnterEvent other(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c1, &other);
    EXPECT_FALSE(other.isAccepted()) << "only a party being moved";
}

TEST_F(RoomMoveTest, DropAsksThenMovesThePartyAndBothTilesRedraw)
{
    TRoomForm* a1 = Tile(0);
    TRoomForm* a2 = Tile(1);
    CheckIn(0, 3);
    const TRoomDragObject move(0, a1->RoomNumber->text());

    QString question;
    // The drop blocks inside the question box, so DriveModal has to run it and answer from within.
    // The text is copied before the button is pressed, while the box is still open.
    DriveModal([&] { Drop(a2, move); }, {[&](QWidget* box) {
                   question = static_cast<QMessageBox*>(box)->text();
                   Press(u"いいえ"_s)(box);
               }});
    EXPECT_EQ(question, u"テーブル1をテーブル2へ移動しますか？"_s);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying) << "No changes nothing";
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcVacant);

    DriveModal([&] { Drop(a2, move); }, {Press(u"はい"_s)});
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcVacant);
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcStaying);
    EXPECT_EQ(StoredCondition(1), int(rcStaying));
    EXPECT_EQ(a2->Person->text(), u"  3人"_s) << "the target tile shows the party";
    EXPECT_FALSE(a2->StayTime->isHidden());
    EXPECT_EQ(a1->Person->text(), u"  4人"_s) << "the source tile is vacant again";
    EXPECT_TRUE(a1->StayTime->isHidden());
    // One record in all: neither the check-in nor the drop answered with "No" has added another.
    EXPECT_EQ(Reigai().size(), 1) << "the model's audit record of the move";
}

TEST_F(RoomMoveTest, MovePromptStandsWhileTheDragRuns)
{
    TRoomForm* a1 = Tile(0);
    CheckIn(0, 2);
    QStringList prompts;
    QObject::connect(a1, &TRoomForm::StatusMessage, a1, [&](const QString& s) { prompts << s; });
    // Returns only when the drag is over, by which time both messages have arrived: the prompt,
    // then an empty string that takes it away.
    a1->StartMove();   // the offscreen platform ends a drag at once
    EXPECT_EQ(prompts, QStringList({u"移動先のテーブルをクリックしてください"_s, QString()}));
}

// The name row keeps to its tile: a table stopped after an extension shows the charge-stop mark
// beside "延長1", not over it, and a name of 20 characters ends elided before the marks instead
// of running across the tile's edge.
TEST_F(RoomFormTest, TheNameRowKeepsItsMarksApartAndItsNameInsideTheTile)
{
    const QString longName = u"ＶＩＰルームスペシャルシャンパンタワー席"_s;
    ASSERT_EQ(longName.size(), 20);
    // The order matters: the table is added to the data, the floor built again, the last index
    // raised and the presets reloaded before Tile is called, because Tile reads the number and
    // name from the presets.
    Data().Room({.Rptr = 3, .Number = 4, .Name = longName, .Capacity = 4, .ChargeRank = 2});
    CreateFloor();
    Rooms().Events().SetLastRoomIndex(3);
    Rooms().ReloadRoomPreset();
    TRoomForm* tile = Tile(3);
    tile->setFixedSize(180, 143);
    Screen.show();
    // Two guests on their second set: one extension.
    const QDateTime at = TClock::Now().addSecs(-90 * 60);
    TLateInEarlyOutList guests;
    for (int i = 0; i < 2; ++i) {
        auto* guest = guests.Get(guests.AddItem(at, QDateTime(), 0));
        guest->SetChargeRankList.AddItem(1, 1, 1, 2, at, Currency(3000));
        // The second set starts 60 minutes after the arrival, thus 30 minutes ago, and the 120
        // minutes planned cover both sets. The label counts sets beyond the first: 2 − 1 gives
        // "延長1".
        guest->SetChargeRankList.AddItem(2, 1, 1, 2, at.addSecs(60 * 60), Currency(3000));
    }
    Rooms().SetRoomCheckIn(3, Visit(at, 2, 120), guests);
    Rooms().SetRoomChargeStop(3, true, QDateTime());
    tile->RoomDataDisplay();
    ASSERT_EQ(tile->AccompanyLabel->text(), u"延長1"_s);
    ASSERT_FALSE(tile->ChargeStopMark->isHidden());
    EXPECT_FALSE(tile->ChargeStopMark->geometry().intersects(tile->AccompanyLabel->geometry()));
    EXPECT_LT(tile->RoomName->geometry().right(), tile->ChargeStopMark->x());

    // A vacant table has no marks, so the name may use the row up to the tile's edge and still
    // must be cut. Without its final "…" the shown text has to be the beginning of the full name.
    Rooms().SetRoomVacant(3);
    tile->RoomDataDisplay();
    EXPECT_TRUE(tile->RoomName->text().endsWith(u"…"_s)) << tile->RoomName->text().toStdString();
    EXPECT_TRUE(longName.startsWith(tile->RoomName->text().chopped(1)));
    EXPECT_LE(tile->RoomName->geometry().right(), tile->width() - 4);

    const QByteArray dir = qgetenv("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(tile->grab().save(QString::fromLocal8Bit(dir) + u"/long-name-tile.png"_s));
    }
}

// A row of tiles in every state; with ORVAN_GRAB_DIR set the row is saved there as tiles.png
// to look at.
TEST_F(RoomFormTest, RowOfTilesInEveryState)
{
    for (int r = 3; r <= 7; ++r)
        Data().Room({.Rptr = r, .Number = r + 1, .Name = u"B%1"_s.arg(r - 2), .Capacity = 4, .ChargeRank = 2});
    CreateFloor();
    Rooms().Events().SetLastRoomIndex(7);
    Rooms().ReloadRoomPreset();
    SystemPreset.CheckOutCallTime = 10;
    // The flags are indexed from spDoubleReceipt. Without this one, table 4 would keep its name
    // instead of showing "未収" for its added charges.
    SystemPreset.OptionFlag[size_t(spMishuukin - spDoubleReceipt)] = true;

    auto* row = new QHBoxLayout(&Screen);
    row->setSpacing(4);
    std::vector<TRoomForm*> tiles;
    for (int r = 0; r <= 7; ++r) {
        tiles.push_back(Tile(r));
        tiles.back()->setFixedSize(180, 143);
        row->addWidget(tiles.back());
    }
    Display.CastNameLists[0] = {{u"あかり"_s, Qt::red}, {u"ゆい"_s, Qt::blue}, {u"みお"_s, QColor(0, 128, 0)}};
    Display.CastNameLists[5] = {{u"さくら"_s, QColor(255, 0, 255)}};
    CheckIn(0, 3, 20);
    Rooms().SetRoomChargeCourse(0, ccAccompany);
    tiles[1]->SetReserveStart(QDateTime(TClock::Today(), QTime(22, 30)));
    Rooms().SetRoomCleaning(2);
    Rooms().SetRoomMaintenance(3);
    // With 60 minutes planned, table 4 has 10 left, exactly the call time set above, and table 5
    // is 15 over. Both are checked in before OutCallCheck runs.
    CheckIn(4, 2, 50);
    Rooms().SetRoomChargeCourse(4, ccAddedCharge);
    CheckIn(5, 1, 75);
    Rooms().OutCallCheck();
    CheckIn(6, 2, 90, 120);
    Rooms().SetRoomAfterCheck(6);
    TLateInEarlyOutList standBy;
    const QDateTime later = TClock::Now().addSecs(30 * 60);
    for (int i = 0; i < 4; ++i)
        standBy.Get(standBy.AddItem(later, QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 2, later, Currency(3000));
    TRoomInfo plan = Visit(later, 4, 90);
    // A stand-by table shows the span from check-in to check-out, not the time left, so the end
    // has to be set: 90 minutes after the start gives " 1:30".
    plan.CheckOutTime = later.addSecs(90 * 60);
    Rooms().SetRoomStandBy(7, plan, standBy);
    for (TRoomForm* t : tiles) t->RoomDataDisplay();
    Screen.show();

    EXPECT_EQ(tiles[0]->AccompanyLabel->text(), u"同伴"_s);
    EXPECT_EQ(tiles[1]->ReserveConfirm->text(), u"予約 22:30"_s);
    EXPECT_EQ(tiles[2]->Memo->text(), u"清掃中"_s);
    EXPECT_EQ(tiles[3]->Memo->text(), u"使用中"_s);
    EXPECT_EQ(tiles[4]->RoomName->text(), u"未収"_s);
    EXPECT_EQ(tiles[5]->StayTime->text(), u"*0:15"_s);
    EXPECT_EQ(tiles[6]->AccompanyLabel->text(), u"精算済"_s);
    EXPECT_EQ(tiles[7]->AccompanyLabel->text(), u"待機"_s);
    EXPECT_EQ(tiles[7]->StayTime->text(), u" 1:30"_s);

    const QByteArray dir = qgetenv("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) {
        // Saving does not create the directory, so a path that doesn't exist fails the test.
        EXPECT_TRUE(Screen.grab().save(QString::fromLocal8Bit(dir) + u"/tiles.png"_s));
    }
}

} // namespace
