// The table data screen: the stay text, the sheet of a staying table with its bill brought up
// to date through the shared refresh and its orders by item and cast, and the change buttons
// that close the screen once they changed something.

#include "TableChangeFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/FloorScreens.h"
#include "floor/ModifyRoomInfoForm.h"
#include "floor/RoomInfoSheet.h"

#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
class ModifyRoomInfoTest : public TTableChangeFixture {
protected:
    // Two nominations of cast 7 and one item without a cast on table 0.
    void Orders()
    {
        Data().MenuItem({.Code = 70, .Name = u"ビール"_s, .Price = 800, .UriageCode = 53});
        ReloadMasters();
        Data().Order({.Rptr = 0, .MenuCode = 60, .Price = 3000, .Tanto = 7});
        Data().Order({.Rptr = 0, .MenuCode = 60, .Price = 3000, .Tanto = 7});
        Data().Order({.Rptr = 0, .MenuCode = 70, .Quantity = 2, .Price = 800});
    }
};
} // namespace

TEST(RoomInfoSheetRules, StayText)
{
    struct Case {
        int Reserve, Remain;
        QString Text;
    };
    for (const Case& c : {Case{90, 60, u" 0:30"_s}, Case{125, 0, u" 2:05"_s}, Case{90, 91, u"**:**"_s},
                          Case{90, 90, u" 0:00"_s}}) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(StayText(c.Reserve, c.Remain), c.Text);
    }
}

// Opening fixes the check-out time at now and shows the bill as the shared refresh writes it
// (the seat charge line among it), the orders by item and cast, and the member's figures.
TEST_F(ModifyRoomInfoTest, SheetOfAStayingTable)
{
    Party();
    Rooms().ChangeRoomMember(0, 12);
    Orders();
    const TRoomInfoSheet sheet = OpenRoomInfoSheet(Modules(), 0);
    EXPECT_EQ(sheet.NumberText, u"1"_s);
    EXPECT_EQ(sheet.RoomName, u"A1"_s);
    EXPECT_EQ(sheet.InText, u"21:00"_s);
    EXPECT_EQ(sheet.OutText, u"21:30"_s);
    EXPECT_EQ(sheet.PersonText, u"  2名"_s);
    EXPECT_TRUE(sheet.StopText.isEmpty());
    EXPECT_EQ(sheet.MemberNoText, u"00000012"_s);

    RecomputeOpenBill(Modules(), 0);
    const TBillPanel again = ReadBillPanel(Db(), 0);
    ASSERT_EQ(sheet.Bill.Lines.size(), again.Lines.size());
    EXPECT_EQ(sheet.Bill.Total, again.Total);
    bool seat = false;
    for (const TBillPanelLine& line : sheet.Bill.Lines) seat = seat || (line.Code == 0 && line.Price != Currency());
    EXPECT_TRUE(seat);

    ASSERT_EQ(sheet.Orders.size(), 2u);
    EXPECT_EQ(sheet.Orders[0].MenuCode, 60);
    EXPECT_EQ(sheet.Orders[0].Quantity, 2);
    EXPECT_EQ(sheet.Orders[0].Price, Currency(6000));
    EXPECT_EQ(sheet.Orders[0].CastName, u"キャスト7"_s);
    EXPECT_EQ(sheet.Orders[1].MenuCode, 70);
    EXPECT_EQ(sheet.Orders[1].Price, Currency(1600));
    EXPECT_EQ(sheet.Orders[1].Tanto, 0);
}

// A stopped charge shows its stop time.
TEST_F(ModifyRoomInfoTest, StoppedChargeIsShown)
{
    Party();
    Rooms().SetRoomChargeStop(0, true, At(21, 20));
    const TRoomInfoSheet sheet = OpenRoomInfoSheet(Modules(), 0);
    EXPECT_EQ(sheet.StopText, u"21:20"_s);
}

// "時間": a changed check-in time closes the data screen with 1; the time dialog closed
// without a change leaves it open. The nested dialog is opened after the step returns, so the
// driver answers it (a click inside the step would wait in the nested loop for ever).
TEST_F(ModifyRoomInfoTest, CheckInTimeChangeClosesTheScreen)
{
    Party();
    RegisterFloorScreens(MainScreenServices(), Modules());
    const auto openTimeDialog = [](QWidget* w) {
        auto* b = Child<QPushButton>(w, u"InTimeButton"_s);
        QTimer::singleShot(0, b, [b] { b->click(); });
    };
    int result = DriveModal([] { return MainScreenServices().ModifyRoomInfo(nullptr, 0); },
                            {openTimeDialog,
                             [](QWidget* time) {
                                 EXPECT_EQ(time->windowTitle(), u"来店時刻変更"_s);
                                 Click(time, u"CloseButton"_s);
                             },
                             [](QWidget* w) {
                                 EXPECT_EQ(w->windowTitle(), u"データ変更"_s);
                                 EXPECT_TRUE(Child<QPushButton>(w, u"InTimeButton"_s)->isEnabled());
                                 Click(w, u"CloseButton"_s);
                             }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(StoredCheckIn(0), u"21:00"_s);

    result = DriveModal([] { return MainScreenServices().ModifyRoomInfo(nullptr, 0); },
                        {openTimeDialog, [](QWidget* time) {
                             Child<TEditNumX>(time, u"HourEdit"_s)->Setnum(20);
                             Child<TEditNumX>(time, u"MinuteEdit"_s)->Setnum(50);
                             Click(time, u"ExecButton"_s);
                         }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(StoredCheckIn(0), u"20:50"_s);
    EXPECT_EQ(CheckInInMemory(0), At(20, 50));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
