// The charge screens and the voucher screen driven as staff would: keys and clicks on the
// charge settings grid, the charge table of a mode and the member-class discounts, what they
// store and announce, and grabs of the screens to PNG files under gallery/.
#include "masters/ChargeFixture.h"
#include "masters/ChargePresetForm.h"
#include "masters/ChargeTexts.h"
#include "masters/KinkenPresetForm.h"
#include "masters/ModePresetForm.h"
#include "model/KinkenDataModule.h"

#include <QDir>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Each test opens a screen through DriveModal and acts on it in the lambda given for that screen,
// nesting a second DriveModal when a button or key opens another screen on top. Answer wraps an
// action that may raise message boxes, presses the buttons listed for them and returns their
// texts, so an empty list means that nothing was asked. When the screen has closed, the tests read
// the result back from the database, and some also check the notices received. The derived fixture
// at the end adds the voucher data module, and its last test only takes pictures.
class ChargeScreensTest : public TChargeFixture {
protected:
    // Tests that check ReceivedNotices pass Sockets(); the others leave the pointer null. The
    // callback names a member class from its number, 5 giving 会員区分5.
    std::unique_ptr<TChargePresetForm> ChargeGrid(TSocketDataModule* sockets = nullptr)
    {
        return std::make_unique<TChargePresetForm>(*Charges, *Settings, sockets,
                                                   [](int c) { return u"会員区分"_s + QString::number(c); });
    }
    // Row 0 is the title row and mode n sits on row n, so a row number here is also the number
    // given to StoredMode.
    static QModelIndex Cell(QWidget* form, int row, int column)
    {
        QTableView* view = Child<QTableView>(form, u"StringGrid1"_s);
        return view->model()->index(row, column);
    }
    static QPoint CellCentre(QWidget* form, int row, int column)
    {
        // visualRect answers in viewport coordinates, the same ones in which Drag sends its mouse
        // events.
        return Child<QTableView>(form, u"StringGrid1"_s)->visualRect(Cell(form, row, column)).center();
    }
    // Chooses a cell of the grid and types text over it (the first key opens the cell's
    // editor), then Enter.
    static void TypeCell(QWidget* form, int row, int column, const QString& text)
    {
        QTableView* view = Child<QTableView>(form, u"StringGrid1"_s);
        view->setFocus();
        view->setCurrentIndex(Cell(form, row, column));
        // For 01:00 the view gets "0", which opens the editor and becomes its first character, and
        // the editor gets "1:00". The text travels in the event with Key_unknown because Japanese
        // characters have no key code of their own. The text must not be empty.
        QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, text.left(1), Qt::NoModifier);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A failed ASSERT returns from this helper only; the calling test goes on with the cell
        // unchanged.
        ASSERT_TRUE(editor) << "no cell editor";
        for (const QChar c : text.mid(1)) QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();   // the delegate confirms an Enter in its own time
    }
    // Drags with the left button from one cell to another, past the 20-pixel threshold.
    static void Drag(QWidget* form, QPoint from, QPoint to)
    {
        QWidget* viewport = Child<QTableView>(form, u"StringGrid1"_s)->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // A move event names no button as its cause but has to report the left one as held, or it
        // would not count as part of a drag. One jump straight to the target is enough.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }
    // One rank on the charge-mode screen: per-table base of baseMinutes, per-person extension.
    static void FillRank(QWidget* mode, const QString& baseTime, const QString& roomCharge, const QString& extendTime,
                         const QString& personCharge)
    {
        // Times are typed as four digits, hours then minutes, so 0030 is 30 minutes. The old value
        // is cleared and the cursor put at the start so that the digits fill the field from its
        // first position.
        auto time = [mode](const QString& field, const QString& digits) {
            auto* edit = Child<QLineEdit>(mode, field);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            edit->setCursorPosition(0);
            QTest::keyClicks(edit, digits);
        };
        time(u"BaseTimeEdit"_s, baseTime);
        Choose(mode, u"BaseMethodList"_s, u"テーブル単位"_s);
        TypeNumber(mode, u"BaseRoomChargeEdit"_s, roomCharge);
        time(u"ExtendTimeEdit"_s, extendTime);
        Choose(mode, u"ExtendMethodList"_s, u"人数単位"_s);
        TypeNumber(mode, u"ExtendPersonChargeEdit"_s, personCharge);
    }
    // A text as a message box shows it: its line breaks as new lines.
    static QString Shown(QString text) { return text.replace(u"\r\n"_s, u"\n"_s); }
    static void SaveGrab(QWidget* w, const QString& name)
    {
        // Lets pending layout and painting finish, so that the grab shows the screen in its
        // current state.
        QApplication::processEvents();
        QDir().mkpath(u"gallery"_s);
        const QImage image = w->grab().toImage();
        const QString file = u"gallery/"_s + name + u".png"_s;
        // The .png suffix selects the format. The path is relative to the working directory, and a
        // picture from an earlier run is overwritten.
        ASSERT_TRUE(image.save(file)) << file.toStdString();
    }
};

// A club on a new database enters its seat charges on the screens: two zones (15:00 as the
// new database has it, and 01:00), two ranks, a 60-minute set per table and 30-minute extensions per person; the floor
// then prices a table with them.
TEST_F(ChargeScreensTest, StaffEnterSeatChargesAndTheFloorPricesThem)
{
    auto grid = ChargeGrid(Sockets());
    QStringList questions;
    // One rank after the other: choosing the next asks about the one filled, はい stores it.
    auto ranks = [&](QWidget* mode, int zoneLift) {
        // List row 0 is rank 1. The lambda returns with rank 2 filled but not yet stored; whatever
        // the caller does next has to store it. zoneLift keeps the zones apart: rank 2 costs 10500
        // and 3500 in zone 1, 11500 and 4500 with a lift of 1000.
        auto* list = Child<QListWidget>(mode, u"RankList"_s);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        FillRank(mode, u"0100"_s, QString::number(10000 + zoneLift), u"0030"_s, QString::number(3000 + zoneLift));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        FillRank(mode, u"0100"_s, QString::number(10500 + zoneLift), u"0030"_s, QString::number(3500 + zoneLift));
    };
    const int result = DriveModal([&] { return grid->Execute(); }, {[&](QWidget* form) {
        // The second zone must have its start time before the mode screen opens, since that screen
        // shows one tab for each zone in use.
        TypeCell(form, 1, ColZone1 + 1, u"01:00"_s);
        EXPECT_EQ(Cell(form, 1, ColZone1 + 1).data().toString(), u" 1:00"_s);
        // Puts the current cell on row 1, so that ModeButton opens mode 1, the one read back
        // below.
        Child<QTableView>(form, u"StringGrid1"_s)->setCurrentIndex(Cell(form, 1, ColModeName));
        DriveModal([&] { Click(form, "ModeButton"); return 0; }, {[&](QWidget* mode) {
            EXPECT_EQ(Child<QTabBar>(mode, u"ZoneTabs"_s)->count(), 2);
            questions << Answer([&] {
                ranks(mode, 0);
                Child<QTabBar>(mode, u"ZoneTabs"_s)->setCurrentIndex(1);
                ranks(mode, 1000);
            }, {u"はい"_s, u"はい"_s, u"はい"_s});
            // Rank 2 of zone 2 is still unstored here. The button stores it without asking, which
            // is why four filled ranks give only three questions.
            Click(mode, "ExecButton");
        }});
        Click(form, "ExecButton");
    }});
    EXPECT_EQ(result, mrOk);
    // Rank 2 of zone 1, zone 2's tab, rank 2 of zone 2.
    EXPECT_EQ(questions, QStringList(3, Shown(ChargeChangedQuestion)));
    // Each stored rank was announced, then the grid's save: charges first, then the settings.
    const std::vector<quint8> notices = ReceivedNotices();
    // Guards the end() - 2 below. The number of notices before the last two is left open.
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(std::vector<quint8>(notices.end() - 2, notices.end()),
              (std::vector<quint8>{scRoomChargePreset, scSystemPreset}));

    const TChargePreset stored = StoredMode(1);
    // Start times are kept as minutes from midnight, so 01:00 is 60.
    EXPECT_EQ(stored.Zone[2].StartTime, 60);
    EXPECT_EQ(stored.Zone[2].Rank[2].Base.RoomCharge, Currency(11500));
    EXPECT_EQ(stored.Zone[1].Rank[1].Extend.Time, 30);

    // The floor: a table of rank 2 with two guests from 00:10 to 01:20 on mode 1: the set in
    // zone 1 (10500 for the table), one extension in zone 2 (4500 per person).
    TChargePresetDataModule floor(Db());
    // The floor uses its own data module on the same database, so it prices from the stored rows
    // and not from what the screens hold in memory. The callbacks fix mode 1, rank 2 and an
    // occupied table, with automatic charging left on.
    floor.SetCalcContext({.ChargeMode = [](const QDateTime&) { return 1; },
                          .DefaultChargeRank = [](int, bool) { return 2; },
                          .RoomCondition = [](int) { return rcStaying; },
                          .DisableAutoCalcCharge = [] { return false; }});
    TRoomInfo room;
    room.Condition = rcStaying;
    room.ChargeRank = 2;
    room.Person = 2;
    room.CheckInTime = QDateTime(QDate(2025, 3, 8), QTime(0, 10));
    TLateInEarlyOutList guests;
    // One guest is entered with a null time and the other with the check-in time. Both must be
    // charged for the extension, and each carries rank 2 in its own rank list.
    for (int i = 0; i < 2; ++i)
        guests.Get(guests.AddItem(i == 0 ? QDateTime() : room.CheckInTime, QDateTime(), 0))
            ->SetChargeRankList.AddItem(1, 0, 0, 2, QDateTime(), Currency());
    // The 60-minute set runs from 00:10 to 01:10. The extension starts at 01:10, after zone 2 has
    // begun at 01:00, and its 30 minutes cover the departure at 01:20. That makes 10500 + 2 * 4500
    // = 19500.
    const TRoomChargeTotal total = floor.CalcTotalRoomCharge(room, QDateTime(QDate(2025, 3, 8), QTime(1, 20)), &guests, false);
    EXPECT_EQ(total.Charge, Currency(10500 + 2 * 4500));
}

TEST_F(ChargeScreensTest, GridSaveErrorIsShownAndKeepsTheScreen)
{
    auto grid = ChargeGrid(Sockets());
    QStringList errors, questions;
    const int result = DriveModal([&] { return grid->Execute(); }, {[&](QWidget* form) {
        TypeCell(form, 2, ColModeName, u"週末"_s);
        {
            // Keeps the mode row held from elsewhere until the end of this block, so the save
            // inside it fails. The block must close before the Escape below, whose save has to
            // succeed.
            const auto other = HoldModeRow();
            errors = Answer([&] { Click(form, "ExecButton"); });
        }
        EXPECT_TRUE(form->isVisible());
        questions = Answer([&] { QTest::keyClick(form, Qt::Key_Escape); }, {u"はい"_s});
    }});
    // Leaving with Escape gives mrCancel even though はい stored the edit, so the result does not
    // tell whether anything was saved.
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(u"料金設定登録で問題が発生しました。"_s)) << errors[0].toStdString();
    // The edit was kept, so closing asked, and はい stored it.
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(StoredMode(2).ModeName, u"週末"_s);
    // The exact list also shows that the failed save announced nothing.
    EXPECT_EQ(ReceivedNotices(), (std::vector<quint8>{scRoomChargePreset, scSystemPreset}));
}

TEST_F(ChargeScreensTest, DragCopiesAModeAndTheTitleRowIsIgnored)
{
    auto grid = ChargeGrid();
    QStringList texts;
    DriveModal([&] { return grid->Execute(); }, {[&](QWidget* form) {
        // A name of ten characters, long enough for the copy to have to shorten it.
        TypeCell(form, 3, ColModeName, u"週末深夜料金モード用"_s);
        // Appending an empty list adds nothing, so the size of 2 checked at the end also proves
        // that both of these drags stayed silent.
        texts << Answer([&] {
            // From the title row onto mode 7, and from mode 3 onto the title row: nothing.
            Drag(form, CellCentre(form, 0, ColModeName), CellCentre(form, 7, ColModeName));
            Drag(form, CellCentre(form, 3, ColModeName), CellCentre(form, 0, ColModeName));
        });
        EXPECT_EQ(Cell(form, 7, ColModeName).data().toString(), u"料金モード７"_s);
        // The drag starts in the name column, which makes it a copy of the whole mode; the target
        // column does not matter, only its row. The copy keeps the first six characters of the
        // name and adds ~ and the target's number.
        texts << Answer([&] { Drag(form, CellCentre(form, 3, ColModeName), CellCentre(form, 7, ColOpenTime)); },
                        {u"はい"_s});
        EXPECT_EQ(Cell(form, 7, ColModeName).data().toString(), u"週末深夜料金~7"_s);
        // Started in a zone column, the drag only brings up a message and copies nothing.
        texts << Answer([&] { Drag(form, CellCentre(form, 3, ColZone1), CellCentre(form, 5, ColZone1)); });
        Click(form, "ExecButton");
    }});
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], u"週末深夜料金モード用の設定を料金モード７へコピーします．\nよろしいですか？"_s);
    EXPECT_EQ(texts[1], u"時間帯ごとのコピーはまだ対応していません m(__)m"_s);
    EXPECT_EQ(StoredMode(7).ModeName, u"週末深夜料金~7"_s);
}

TEST_F(ChargeScreensTest, DiscountEditsMarkTheGridSoClosingAsks)
{
    auto grid = ChargeGrid();
    QStringList questions;
    DriveModal([&] { return grid->Execute(); }, {[&](QWidget* form) {
        // F11 on the grid opens the member-class discounts.
        DriveModal([&] { QTest::keyClick(Child<QTableView>(form, u"StringGrid1"_s), Qt::Key_F11); return 0; },
                   {[&](QWidget* discounts) {
                       auto* list = Child<QTableWidget>(discounts, u"ClassList"_s);
                       // Passes when at least one of the two fields is disabled: before a class is
                       // opened, the entry cannot be fully edited.
                       EXPECT_FALSE(Child<QWidget>(discounts, u"MethodList"_s)->isEnabled() &&
                                    Child<QWidget>(discounts, u"AmountEdit"_s)->isEnabled());
                       // Row 5 is class 5, read back below as MemberClassDiscount[5]. Return opens
                       // it for editing.
                       list->setCurrentCell(5, 0);
                       QTest::keyClick(list, Qt::Key_Return);
                       EXPECT_TRUE(Child<QPushButton>(discounts, u"ExecButton"_s)->isEnabled());
                       // The method decides which value can be entered: a fixed time opens the
                       // time field and leaves the rate closed.
                       Choose(discounts, u"MethodList"_s, u"一定時間"_s);
                       EXPECT_TRUE(Child<QWidget>(discounts, u"TimeEdit"_s)->isEnabled());
                       EXPECT_FALSE(Child<QWidget>(discounts, u"RateEdit"_s)->isEnabled());
                       Choose(discounts, u"MethodList"_s, u"一定金額"_s);
                       TypeNumber(discounts, u"AmountEdit"_s, u"1000"_s);
                       // Takes the discount over but leaves the grid unsaved, so the discounts
                       // close without a question and the grid asks when it is closed in turn.
                       Click(discounts, "ExecButton");
                       QTest::keyClick(discounts, Qt::Key_Escape);
                   }});
        questions = Answer([&] { QTest::keyClick(form, Qt::Key_Escape); }, {u"はい"_s});
    }});
    EXPECT_EQ(questions, QStringList{Shown(ChargeChangedQuestion)});
    EXPECT_EQ(StoredMode(1).MemberClassDiscount[5].Method, dcmFixedPrice);
    EXPECT_EQ(StoredMode(1).MemberClassDiscount[5].Amount, Currency(1000));
}

TEST_F(ChargeScreensTest, ModeScreenRefusesBadTimeAndStoresNothingDeclined)
{
    auto grid = ChargeGrid();
    QStringList texts;
    DriveModal([&] { return grid->Execute(); }, {[&](QWidget* form) {
        DriveModal([&] { Click(form, "ModeButton"); return 0; }, {[&](QWidget* mode) {
            // 2500 means hour 25, which is no time of day. The other values are valid, so the base
            // time alone causes the refusal.
            FillRank(mode, u"2500"_s, u"9000"_s, u"0030"_s, u"1000"_s);
            texts << Answer([&] { Click(mode, "ExecButton"); });
            // The refusal leads staff back to the field at fault and keeps the screen open with
            // its entries.
            EXPECT_TRUE(Focused(mode, u"BaseTimeEdit"_s));
            // The refused entries still count as changes, so closing asks; いいえ drops them.
            texts << Answer([&] { QTest::keyClick(mode, Qt::Key_Escape); }, {u"いいえ"_s});
        }});
        // Nothing was stored: the grid has nothing to save and closes unasked.
        texts << Answer([&] { QTest::keyClick(form, Qt::Key_Escape); });
    }});
    // Exactly two texts: the grid's own closing added none.
    EXPECT_EQ(texts, (QStringList{u"時刻が正しくありません。"_s, Shown(ChargeChangedQuestion)}));
    EXPECT_EQ(StoredMode(1).Zone[1].Rank[1].Base.RoomCharge, Currency());
}

class KinkenScreenTest : public ChargeScreensTest {
protected:
    void SetUp() override
    {
        ChargeScreensTest::SetUp();
        // Needs the database that the base SetUp prepares, so it is created after that call.
        Kinken = std::make_unique<TKinkenDataModule>(Db());
    }
    void TearDown() override
    {
        // Released before the base TearDown, so that the module does not outlive the database it
        // works on.
        Kinken.reset();
        ChargeScreensTest::TearDown();
    }
    std::unique_ptr<TKinkenDataModule> Kinken;
};

TEST_F(KinkenScreenTest, KindEnablesFaceValueAndClosingAnnouncesAfterTheCommit)
{
    TKinkenPresetForm form(Db(), *Kinken, Sockets());
    QStringList errors;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        // Finds the row by its code in column 0; Return then opens it for editing.
        ClickRow(w, 0, u"03"_s);
        QTest::keyClick(Grid(w), Qt::Key_Return);
        Retype(w, u"NameEdit"_s, u"商品券"_s);
        // With the amount entered at payment there is no face value to set, so the price is
        // closed; a fixed amount opens it again.
        Choose(w, u"MethodList"_s, u"金額入力"_s);
        EXPECT_FALSE(Child<QWidget>(w, u"PriceEdit"_s)->isEnabled());
        Choose(w, u"MethodList"_s, u"一定金額"_s);
        EXPECT_TRUE(Child<QWidget>(w, u"PriceEdit"_s)->isEnabled());
        TypeNumber(w, u"PriceEdit"_s, u"1000"_s);
        Click(w, "ExecButton");
        // The payment class of voucher 3 held elsewhere: closing fails, shown, unannounced.
        Exec(u"UPDATE OR INSERT INTO \"SeisanClass\" (\"Code\", \"Name\", \"Tsurisen\") VALUES (503, :Name, 0) MATCHING (\"Code\")"_s,
             {{u"Name"_s, u"金券4"_s}});
        {
            // Closing writes the payment class, so it fails while this hold lasts. After the block
            // the second Escape goes through.
            const auto other = HoldRow(u"SeisanClass"_s, u"\"Code\" = 503"_s);
            errors = Answer([&] { QTest::keyClick(w, Qt::Key_Escape); });
        }
        EXPECT_TRUE(w->isVisible());
        // Storing the voucher with ExecButton has not announced it either; the notice waits until
        // closing has succeeded.
        EXPECT_TRUE(ReceivedNotices().empty());
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(u"金券登録で問題が発生しました。"_s)) << errors[0].toStdString();
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scKinkenPreset});
    // Closing carried the voucher's new name over to its payment class.
    EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"SeisanClass\" WHERE \"Code\" = 503"_s), QStringList{u"商品券"_s});
    EXPECT_EQ(Kinken->GetKinkenPreset(3).Price, Currency(1000));
    EXPECT_EQ(Kinken->GetKinkenPreset(3).Method, kmFixedPrice);
}

TEST_F(KinkenScreenTest, EmptyNameIsRefused)
{
    TKinkenPresetForm form(Db(), *Kinken, nullptr);
    QStringList warnings;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        ClickRow(w, 0, u"04"_s);
        QTest::keyClick(Grid(w), Qt::Key_Return);
        // A name of one space counts as empty.
        Retype(w, u"NameEdit"_s, u" "_s);
        warnings = Answer([&] { Click(w, "ExecButton"); });
        // Gives up the refused edit first, so that Escape then closes the screen without a
        // question.
        Click(w, "CancelButton");
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    EXPECT_EQ(warnings, QStringList{u"金券名称を入力してください"_s});
    // The stored name is unchanged. Default names run one ahead of the codes, so code 4 is 金券5.
    EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"KinkenPreset\" WHERE \"Code\" = 4"_s), QStringList{u"金券5"_s});
}

// ---------------------------------------------------------------- grabs

TEST_F(KinkenScreenTest, Gallery)
{
    // Starts from the stored preset, so that the fields not set here keep valid values.
    TChargePreset p = Charges->GetModePreset(1);
    p.ModeName = u"平日"_s;
    p.Zone[1].StartTime = 20 * 60;
    p.Zone[2].StartTime = 60;
    TChargeRankPreset& r = p.Zone[1].Rank[1];
    r.Base.CalcMethod = ccmStep;
    r.Base.Time = 60;
    // Steps count from 1 and pair 2, 4 and 6 persons with 6000, 12000 and 18000.
    for (int s = 1; s <= 3; ++s) {
        r.Base.StepPerson[s] = 2 * s;
        r.Base.StepCharge[s] = Currency(6000 * s);
    }
    r.Base.StepExtraStep = 2;
    r.Base.StepExtraCharge = Currency(5000);
    r.Extend.CalcMethod = ccmPerson;
    r.Extend.Time = 30;
    r.Extend.PersonCharge = Currency(3000);
    // Must be saved before the screens open, as they show what is stored for mode 1.
    Charges->SaveModePresets({{1, p}});

    // The class-naming callback is left empty; the discounts are not opened in this test.
    TChargePresetForm grid(*Charges, *Settings, nullptr, {});
    DriveModal([&] { return grid.Execute(); }, {[&](QWidget* form) {
        SaveGrab(form, u"ChargePresetForm"_s);
        DriveModal([&] { Click(form, "ModeButton"); return 0; }, {[&](QWidget* mode) {
            SaveGrab(mode, u"ModePresetForm"_s);
            QTest::keyClick(mode, Qt::Key_Escape);
        }});
        QTest::keyClick(form, Qt::Key_Escape);
    }});
    TKinkenPresetForm kinken(Db(), *Kinken, nullptr);
    DriveModal([&] { return kinken.Execute(); },
        {[&](QWidget* w) {
             ClickRow(w, 0, u"01"_s);
             QTest::keyClick(Grid(w), Qt::Key_Return);
             Retype(w, u"NameEdit"_s, u"商品券"_s);
             Choose(w, u"MethodList"_s, u"一定金額"_s);
             // Taken in the middle of an edit, so that the entry fields are filled in. The edit is
             // then cancelled and the voucher stays as it was.
             SaveGrab(w, u"KinkenPresetForm"_s);
             Click(w, "CancelButton");
             QTest::keyClick(w, Qt::Key_Escape);
         }});
}

} // namespace
