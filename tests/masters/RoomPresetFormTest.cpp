// The table master as the staff use it on a new database: naming and placing the tables with
// the position picker, the reset of one table and of every position, the refused input, and
// the reload that follows each save here and on a second terminal.

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "masters/MasterScreenFixture.h"
#include "masters/RoomPresetForm.h"
#include "masters/SelectDisplayPointerForm.h"
#include "model/FloorEvents.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "startup/TerminalNotices.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class RoomPresetFormTest : public TMasterScreenTest {
protected:
    void SetUp() override
    {
        TMasterScreenTest::SetUp();
        LocalPreset.RoomLayout = 0;   // 5 × 6 cells
        Here = &Modules();
    }
    void TearDown() override
    {
        LocalPreset = {};
        TMasterScreenTest::TearDown();
    }
    int Run(TModalStep step)
    {
        TRoomPresetForm form(Db(), Here->RoomPresets(), Here->Rooms(), Sockets());
        return DriveModal([&] { return form.Execute(); }, {std::move(step)});
    }
    // Picks cell `position` in the picker that 表示位置選択 opens.
    static void PickPosition(QWidget* form, int position, QString* label = nullptr)
    {
        DriveModal(
            [&] {
                Click(form, "SpeedButton3");
                return 0;
            },
            {[&](QWidget* picker) {
                if (label) *label = Child<QLabel>(picker, u"Label1"_s)->text();
                auto* cells = Child<QTableWidget>(picker, u"StringGrid1"_s);
                const QModelIndex cell = cells->model()->index(position / cells->columnCount(), position % cells->columnCount());
                QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cells->visualRect(cell).center());
                Click(picker, "ExecButton");
            }});
    }
    // Names table rptr and places it, as staff do: the row, its number, its name, its cell, 登録.
    static void NameTable(QWidget* form, int rptr, int number, const QString& name, int position)
    {
        ClickRow(form, 0, QString::number(rptr));
        TypeNumber(form, u"RoomNumberEdit"_s, QString::number(number));
        Retype(form, u"RoomNameEdit"_s, name);
        PickPosition(form, position);
        Click(form, "ExecButton");
    }
    QStringList Tables(const QString& where = u"\"RoomNumber\" IS NOT NULL"_s)
    {
        return Column(u"SELECT \"RoomPointer\" || ':' || COALESCE(\"RoomNumber\", '-') || ':' || COALESCE(\"RoomName\", '-') "
                      "|| ':' || \"DisplayPointer\" FROM \"RoomPreset\" WHERE "_s + where + u" ORDER BY \"RoomPointer\""_s);
    }

    TDataModules* Here = nullptr;   // this terminal's set
};

// What the issue shows: on a new database ten tables are named and placed; every save reloads
// the presets here (the floor is told) and the other terminal reloads through its notice.
TEST_F(RoomPresetFormTest, TenTablesAreNamedAndPlacedAndEveryTerminalReloadsThem)
{
    // The second terminal: its own connection and modules, tied to its messaging as the
    // start-up ties them.
    TDatabase secondDb;
    secondDb.Attach(DatabasePath());
    QTemporaryDir secondFolder;
    auto second = OtherTerminalModules(secondDb, secondFolder.path());
    ConnectTerminalNotices(*SecondTerminalSockets(), *second);
    QSignalSpy secondFloor(&second->Rooms().Events(), &TFloorEvents::RoomPresetReloaded);
    QSignalSpy hereFloor(&Here->Rooms().Events(), &TFloorEvents::RoomPresetReloaded);
    ASSERT_EQ(Here->RoomPresets().GetRoomNumber(0), 0) << "a new database: no table has a number";

    QString label;
    // The receiving terminal folds equal notices that arrive together, so each save's notice
    // is looked for before the next save.
    std::vector<std::vector<quint8>> notices;
    Run([&](QWidget* w) {
        ClickRow(w, 0, u"0"_s);
        TypeNumber(w, u"RoomNumberEdit"_s, u"1"_s);
        Retype(w, u"RoomNameEdit"_s, u"Ａ1"_s);
        PickPosition(w, 6, &label);
        Click(w, "ExecButton");
        notices.push_back(ReceivedNotices());
        for (int i = 1; i < 10; ++i) {
            NameTable(w, i, i + 1, u"Ａ"_s + QString::number(i + 1), i < 5 ? 6 + i : 13 + i);
            notices.push_back(ReceivedNotices());
        }
        Click(w, "CloseButton");
    });
    EXPECT_EQ(label, u"テーブル１の表示位置を選択してください"_s);
    EXPECT_EQ(Tables(), (QStringList{u"0:1:Ａ1:6"_s, u"1:2:Ａ2:7"_s, u"2:3:Ａ3:8"_s, u"3:4:Ａ4:9"_s, u"4:5:Ａ5:10"_s,
                                     u"5:6:Ａ6:18"_s, u"6:7:Ａ7:19"_s, u"7:8:Ａ8:20"_s, u"8:9:Ａ9:21"_s,
                                     u"9:10:Ａ10:22"_s}));
    EXPECT_EQ(Here->RoomPresets().GetRoomNumber(9), 10);
    EXPECT_EQ(Here->RoomPresets().GetRoomDisplayPointer(5), 18);
    TRoomInfo info;
    ASSERT_TRUE(Here->Rooms().GetRoomInfo(9, info));
    EXPECT_EQ(info.RoomName, u"Ａ10"_s);
    EXPECT_EQ(hereFloor.count(), 10) << "one reload per save";
    EXPECT_EQ(notices, std::vector<std::vector<quint8>>(10, {scRoomPreset})) << "one notice per save";
    EXPECT_TRUE(ReceivedNotices().empty()) << "closing sends nothing more";
    TRoomPresetDataModule& presets = second->RoomPresets();
    ASSERT_TRUE(WaitUntil([&] { return presets.GetRoomNumber(9) == 10; }));
    EXPECT_EQ(presets.GetRoomName(0), u"Ａ1"_s);
    EXPECT_EQ(presets.GetRoomDisplayPointer(9), 22);
    ASSERT_TRUE(second->Rooms().GetRoomInfo(4, info));
    EXPECT_EQ(info.RoomNumber, 5);
    EXPECT_EQ(presets.GetRoomNumber(10), 0) << "its floor, too, shows the tables up to the first unnumbered: ten";
    EXPECT_GE(secondFloor.count(), 1) << "its floor builds its tiles again";
}

// 削除（Del） returns a table to its first state, with the ranks of ordinary guests and members
// at 1 (ranks run 1 to 20); the front sale's row cannot be reset.
TEST_F(RoomPresetFormTest, ResettingATableGivesItsFirstStateWithRankOne)
{
    Data().Row(u"RoomPreset"_s,
               {{u"RoomPointer"_s, 3}, {u"RoomNumber"_s, 4}, {u"RoomName"_s, u"奥"_s}, {u"Capacity"_s, 8},
                {u"ClassCode"_s, 2}, {u"CommonChargeClass"_s, 4}, {u"MemberChargeClass"_s, 5}, {u"DIOPort"_s, 20},
                {u"OrderPrinter1"_s, 0}, {u"OrderPrinter3"_s, 2}, {u"DisplayPointer"_s, 25}},
               {u"RoomPointer"_s});
    QStringList questions;
    QString defaultAnswer;
    Run([&](QWidget* w) {
        ClickRow(w, 0, u"3"_s);
        DriveModals([&] { Click(w, "DeleteButton"); },
                    [&](QWidget* modal) {
                        auto* box = qobject_cast<QMessageBox*>(modal);
                        questions << box->text();
                        defaultAnswer = box->defaultButton()->text();
                        for (QAbstractButton* b : box->buttons())
                            if (b->text() == u"はい"_s) b->click();
                    });
        EXPECT_EQ(Child<QLineEdit>(w, u"RoomNumberEdit"_s)->text(), QString());
        ClickRow(w, 0, u"128"_s);
        EXPECT_FALSE(Child<QPushButton>(w, u"DeleteButton"_s)->isEnabled()) << "the front sale stays";
        QTest::keyClick(Grid(w), Qt::Key_Delete);   // nothing asked, nothing reset
        Click(w, "CloseButton");
    });
    EXPECT_EQ(questions, QStringList{u"テーブル 4 を削除しますか？"_s});
    EXPECT_EQ(defaultAnswer, u"いいえ"_s);
    EXPECT_EQ(Column(u"SELECT COALESCE(\"RoomNumber\", -9) || ' ' || COALESCE(\"RoomName\", '-') || ' ' || \"Capacity\" "
                     "|| ' ' || \"ClassCode\" || ' ' || \"CommonChargeClass\" || ' ' || \"MemberChargeClass\" || ' ' || "
                     "\"DIOPort\" || ' ' || \"OrderPrinter1\" || \"OrderPrinter3\" || ' ' || \"DisplayPointer\" "
                     "FROM \"RoomPreset\" WHERE \"RoomPointer\" = 3"_s),
              QStringList{u"-9 - 5 0 1 1 3 -1-1 3"_s});
    EXPECT_EQ(Here->RoomPresets().GetRoomChargeRank(3), 1);
    EXPECT_EQ(Tables(u"\"RoomPointer\" = 128"_s), QStringList{u"128:-:フロント販売:0"_s});
}

// Bad input is refused with a clear message and writes nothing: number 0, a numbered table
// without a name, a cell outside the floor or one another table has; a number another table
// has is warned about and stored.
TEST_F(RoomPresetFormTest, BadInputIsRefusedAndASharedNumberIsWarnedAbout)
{
    Data().Row(u"RoomPreset"_s, {{u"RoomPointer"_s, 0}, {u"RoomNumber"_s, 1}, {u"RoomName"_s, u"Ａ"_s},
                                 {u"DisplayPointer"_s, 7}}, {u"RoomPointer"_s});
    QStringList messages;
    Run([&](QWidget* w) {
        ClickRow(w, 0, u"1"_s);
        TypeNumber(w, u"RoomNumberEdit"_s, u"0"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"RoomNumberEdit"_s));
        Retype(w, u"RoomNumberEdit"_s, u"2"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        Retype(w, u"RoomNameEdit"_s, u"Ｂ"_s);
        TypeNumber(w, u"DisplayPointerEdit"_s, u"30"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        TypeNumber(w, u"DisplayPointerEdit"_s, u"7"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_EQ(Tables(), QStringList{u"0:1:Ａ:7"_s}) << "nothing written so far";
        TypeNumber(w, u"DisplayPointerEdit"_s, u"8"_s);
        Retype(w, u"RoomNumberEdit"_s, u"1"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        Click(w, "CloseButton");
    });
    EXPECT_EQ(messages, (QStringList{u"テーブル番号に０は指定できません。"_s, u"テーブル名を入力してください"_s,
                                     u"表示位置は0から29の間で指定してください"_s, u"表示位置7はテーブル1が使っています"_s,
                                     u"テーブル番号1はID 0のテーブルにも付いています"_s}));
    EXPECT_EQ(Tables(), (QStringList{u"0:1:Ａ:7"_s, u"1:1:Ｂ:8"_s}));
}

// Seen once on the real screen: after "表示位置0はテーブル1が使っています", OK and 取消, every
// further OK brought the warning back. The refusal is said once; after 取消 the edit is gone (登録
// hides), and Enter in the position field neither says it again nor writes anything.
TEST_F(RoomPresetFormTest, ATakenPositionIsSaidOnceAndCancelEndsIt)
{
    Data().Row(u"RoomPreset"_s, {{u"RoomPointer"_s, 0}, {u"RoomNumber"_s, 1}, {u"RoomName"_s, u"Ａ"_s},
                                 {u"DisplayPointer"_s, 0}}, {u"RoomPointer"_s});
    Data().Row(u"RoomPreset"_s, {{u"RoomPointer"_s, 1}, {u"RoomNumber"_s, 2}, {u"RoomName"_s, u"Ｂ"_s},
                                 {u"DisplayPointer"_s, 5}}, {u"RoomPointer"_s});
    QStringList refused, afterCancel;
    Run([&](QWidget* w) {
        ClickRow(w, 1, u"2"_s);
        TypeNumber(w, u"DisplayPointerEdit"_s, u"0"_s);
        refused = Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"DisplayPointerEdit"_s));
        EXPECT_EQ(Child<QPushButton>(w, u"CancelButton"_s)->text(), u"キャンセル"_s) << "in full-width kana";
        afterCancel = Answer([&] {
            Click(w, "CancelButton");
            for (int i = 0; i < 3; ++i) QTest::keyClick(Child<QWidget>(w, u"DisplayPointerEdit"_s), Qt::Key_Return);
        });
        EXPECT_FALSE(Child<QWidget>(w, u"ExecButton"_s)->isVisible()) << "nothing left to register";
        Click(w, "CloseButton");
    });
    EXPECT_EQ(refused, QStringList{u"表示位置0はテーブル1が使っています"_s});
    EXPECT_TRUE(afterCancel.isEmpty()) << afterCancel.join(u' ').toStdString();
    EXPECT_EQ(Tables(), (QStringList{u"0:1:Ａ:0"_s, u"1:2:Ｂ:5"_s}));
}

// The reset of every position stores at once, reloads and tells the others; when it fails the
// message says so (it is not rolled back silently), nothing changes and nobody is told.
TEST_F(RoomPresetFormTest, ResettingThePositionsIsStoredOrItsErrorShown)
{
    Data().Row(u"RoomPreset"_s, {{u"RoomPointer"_s, 0}, {u"RoomNumber"_s, 1}, {u"RoomName"_s, u"Ａ"_s},
                                 {u"DisplayPointer"_s, 12}}, {u"RoomPointer"_s});
    Here->RoomPresets().LoadPreset();
    auto holder = Hold(u"UPDATE \"RoomPreset\" SET \"Capacity\" = \"Capacity\" WHERE \"RoomPointer\" = 40"_s);
    QStringList messages;
    std::vector<quint8> afterFailure;
    Run([&](QWidget* w) {
        messages = Answer([&] { Click(w, "SpeedButton1"); }, {u"はい"_s});
        afterFailure = ReceivedNotices();
        EXPECT_EQ(Here->RoomPresets().GetRoomDisplayPointer(0), 12) << "nothing reloaded";
        EXPECT_EQ(Tables(), QStringList{u"0:1:Ａ:12"_s}) << "nothing written";
        holder->Rollback();
        Answer([&] { Click(w, "SpeedButton1"); }, {u"はい"_s});
        EXPECT_EQ(Child<TEditNumX>(w, u"DisplayPointerEdit"_s)->num(), 0) << "the list read again";
        Click(w, "CloseButton");
    });
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], u"表示位置を初期状態に戻しますか？"_s);
    EXPECT_TRUE(messages[1].startsWith(u"テーブル情報登録で問題が発生しました。"_s)) << messages[1].toStdString();
    EXPECT_TRUE(afterFailure.empty());
    EXPECT_EQ(Tables(), QStringList{u"0:1:Ａ:0"_s});
    EXPECT_EQ(Here->RoomPresets().GetRoomDisplayPointer(0), 0);
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scRoomPreset});
}

TEST_F(RoomPresetFormTest, ThePickerShowsTheLayoutsCellsAndPreselectsTheTablesCell)
{
    LocalPreset.RoomLayout = 0;
    TSelectDisplayPointerForm picker;
    int position = 13;
    const int result = DriveModal([&] { return picker.Execute(5, position); }, {[](QWidget* w) {
                                      auto* cells = Child<QTableWidget>(w, u"StringGrid1"_s);
                                      EXPECT_EQ(cells->rowCount(), 5);
                                      EXPECT_EQ(cells->columnCount(), 6);
                                      EXPECT_EQ(cells->item(4, 5)->text(), u"29"_s);
                                      // 13: row 2, column 1.
                                      EXPECT_EQ(cells->currentRow(), 2);
                                      EXPECT_EQ(cells->currentColumn(), 1);
                                      Click(w, "CloseButton");
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(position, 13) << "kept when closed";
    // A cell outside the layout preselects nothing: 決定 waits for a choice.
    int outside = 77;
    DriveModal([&] { return picker.Execute(5, outside); }, {[](QWidget* w) {
                   EXPECT_FALSE(Child<QPushButton>(w, u"ExecButton"_s)->isEnabled());
                   Click(w, "CloseButton");
               }});
}

} // namespace
