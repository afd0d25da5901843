// The subsystem's entries in the screen registry, and grabs of its screens to PNG files under
// gallery/ in the test's build folder (the cast register with an enrolled finger, the
// correction of a receipt's lines, the back adjustment grid), for a look as the staff see them.

#include "app/MainScreenServices.h"
#include "platform/Clock.h"
#include "staff/CastAdjustForm.h"
#include "staff/CompanionEntryForm.h"
#include "staff/NominateEditForm.h"
#include "staff/StaffFixture.h"
#include "reports/ReportScreens.h"
#include "staff/StaffScreens.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Each test builds its own registries and fills them with RegisterStaffScreens over the fixture's
// modules, so no entry carries over from one test to the next. The class itself adds only the
// screenshot helper.
class StaffScreensTest : public TStaffTest {
protected:
    // Called from inside a modal step, while the screen is still open. A failed save ends only
    // this helper, since ASSERT_TRUE returns from Save alone: the step goes on to its click on
    // CloseButton and the dialog still ends.
    static void Save(QWidget* w, const QString& name)
    {
        // Pending layout and paint events run first, so the picture shows the result of the clicks
        // made just before.
        QApplication::processEvents();
        // The path is relative to the working directory; mkpath also succeeds when the folder is
        // already there.
        QDir().mkpath(u"gallery"_s);
        const QString file = u"gallery/"_s + name + u".png"_s;
        ASSERT_TRUE(w->grab().save(file)) << file.toStdString();
    }
};

TEST_F(StaffScreensTest, TheRegistersCorrectionsAndBoardsAreRegistered)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterStaffScreens(screens, reports, Modules());
    // The entries are only tested for being set; nothing is opened here.
    EXPECT_TRUE(screens.SettingScreens[ssCompanionEntry]);
    EXPECT_TRUE(screens.SettingScreens[ssStaffEntry]);
    for (size_t n : {16u, 17u, 18u, 20u}) EXPECT_TRUE(screens.OperationScreens[n]) << n;
    EXPECT_TRUE(reports.Find(rsCompanionSalaryA));
    EXPECT_TRUE(reports.Find(rsCompanionSalaryC));
    EXPECT_TRUE(screens.ClockIn);
    EXPECT_TRUE(screens.StaffClockIn);
    EXPECT_TRUE(screens.TaikinAll);
}

// The close query's bulk clock-out goes through the registry: every cast on duty, no one else.
TEST_F(StaffScreensTest, TheEndOfBusinessClocksOutEveryCastOnDuty)
{
    const QDate day(2026, 12, 12);
    Data().Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"桃子"_s});
    // Cast 1 has a start and no end, so she is on duty. Cast 2 has a row for the same day without
    // a start: she must be neither counted nor given an end.
    Data().Row(u"Kintai"_s, {{u"DataDate"_s, day}, {u"CompanionCode"_s, 1}, {u"StartTime"_s, QDateTime(day, QTime(20, 0))}});
    Data().Row(u"Kintai"_s, {{u"DataDate"_s, day}, {u"CompanionCode"_s, 2}});
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterStaffScreens(screens, reports, Modules());
    // The day picks the rows and the second argument becomes the end time, here past midnight: the
    // row of the 12th ends on the 13th at 02:00:33, seconds kept.
    EXPECT_EQ(screens.TaikinAll(day, QDateTime(day.addDays(1), QTime(2, 0, 33))), 1);
    EXPECT_EQ(Column(u"SELECT CAST(\"EndTime\" AS VARCHAR(24)) FROM \"Kintai\" WHERE \"EndTime\" IS NOT NULL"_s),
              QStringList{u"2026-12-13 02:00:33.0000"_s});
}

// 1：出勤 asks cast or staff and opens that board; Esc opens none.
TEST_F(StaffScreensTest, ClockInOpensTheChosenBoard)
{
    TPinnedClock clock(QDateTime(QDate(2026, 12, 12), QTime(21, 0)));
    Data().Cast({.Code = 1, .Name = u"花子"_s}).Staff({.Code = 7, .Name = u"山田"_s});
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterStaffScreens(screens, reports, Modules());
    for (const auto& [button, title] : {std::pair{"CastButton", u"女子キャスト出勤登録"_s}, std::pair{"StaffButton", u"男子スタッフ出勤登録"_s}}) {
        // Fresh in each pass: a board that never opens leaves it empty and fails the comparison,
        // instead of passing on the previous title.
        QString opened;
        DriveModal(
            [&] {
                screens.ClockIn(nullptr);
                return 0;
            },
            {[&](QWidget* chooser) { Click(chooser, button); },
             [&](QWidget* board) {
                 opened = board->windowTitle();
                 Click(board, "CloseButton");
             }});
        EXPECT_EQ(opened, title);
    }
    // Counts the chooser's appearance, so the test can't pass with a chooser that never opened.
    int windows = 0;
    DriveModal(
        [&] {
            screens.ClockIn(nullptr);
            return 0;
        },
        {[&](QWidget* chooser) {
            ++windows;
            QTest::keyClick(chooser, Qt::Key_Escape);
        }});
    EXPECT_EQ(windows, 1);
}

// On a palm-vein terminal the cast is identified before the board opens: her clock dialog
// comes by itself, 登録 clocks her in and the board closes. A palm nobody enrolled is told and
// the board opens for anyone.
TEST_F(StaffScreensTest, ClockInIdentifiesByPalmVeinFirst)
{
    // The reader's settings must be written and closed before RecreateModules, as the set made
    // during SetUp was built without them. This test goes through the module set's own
    // VeinPattern, not the fixture's Veins.
    QFile devices(TempFolder() + u"/Devices.ini"_s);
    ASSERT_TRUE(devices.open(QIODevice::WriteOnly));
    devices.write("[VEIN]\nReader=simulator\nPalm=palm 2\nDelay=0\n");
    devices.close();
    RecreateModules();
    LocalPreset.AuthenticationType = atVeinPattern;
    ASSERT_TRUE(Modules().VeinPattern().Enabled());
    Data().Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"桃子"_s});
    // Fills in cast 2, found by Code, with the same bytes the simulated reader delivers as its
    // palm. Palm templates are kept in the FingerPrintData column too.
    Data().Row(u"Companion"_s, {{u"Code"_s, 2}, {u"FingerPrintData"_s, QByteArray("palm 2")}}, {u"Code"_s});
    TPinnedClock clock(QDateTime(QDate(2026, 12, 12), QTime(21, 0)));
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterStaffScreens(screens, reports, Modules());
    // Every window is answered by its kind: the palm's capture window closes by itself, maybe
    // before it is seen, so the windows are not counted.
    QString named, told, board;
    // False in the first run, where the board has to close by itself once the cast is clocked in.
    // The second run sets it, because nobody is identified and the board stays open until its
    // button is clicked.
    bool closeBoard = false;
    const auto answer = [&](QWidget* w) {
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        if (kind == u"TSelectStaffCastForm"_s) {
            Click(w, "CastButton");
        } else if (kind == u"TShuttaikinTimeForm"_s) {
            named = Child<QLabel>(w, u"NameLabel"_s)->text();
            Click(w, "ExecButton");
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            told = box->text();
            box->buttons().value(0)->click();
        } else if (kind == u"TShukkinEntryForm"_s) {
            board = w->windowTitle();
            if (closeBoard) Click(w, "CloseButton");
        }
    };
    DriveModals([&] { screens.ClockIn(nullptr); }, answer);
    EXPECT_EQ(named, u"桃子"_s);
    EXPECT_EQ(told, QString());
    // Code and start time are joined into one string per row, so the single expected value proves
    // both who was clocked in and that nobody else was. The time is the pinned clock's.
    EXPECT_EQ(Column(u"SELECT \"CompanionCode\" || ' ' || CAST(\"StartTime\" AS VARCHAR(24)) FROM \"Kintai\" "
                     u"WHERE \"StartTime\" IS NOT NULL"_s),
              QStringList{u"2 2026-12-12 21:00:00.0000"_s});

    // The reader still delivers "palm 2" while cast 2 now holds "palm 9", so no enrolled cast
    // matches.
    Data().Row(u"Companion"_s, {{u"Code"_s, 2}, {u"FingerPrintData"_s, QByteArray("palm 9")}}, {u"Code"_s});
    // The first run left a name here; without clearing it, the check that no clock dialog opened
    // would fail.
    named.clear();
    board.clear();
    closeBoard = true;
    DriveModals([&] { screens.ClockIn(nullptr); }, answer);
    EXPECT_EQ(named, QString()) << "no dialog opens by itself";
    EXPECT_EQ(told, u"該当するキャストが見つかりません"_s);
    EXPECT_EQ(board, u"女子キャスト出勤登録"_s);
}

TEST_F(StaffScreensTest, Gallery)
{
    LocalPreset.AuthenticationType = atFingerPrint;
    Data().Row(u"CompanionRank"_s, {{u"RankNo"_s, 1}, {u"Name"_s, u"レギュラー"_s}}, {u"RankNo"_s});
    for (int code = 1; code <= 12; ++code)
        Data().Row(u"Companion"_s, {{u"Code"_s, code}, {u"Name"_s, u"キャスト%1"_s.arg(code)}, {u"RankNo"_s, 1},
                                    {u"PaymentPerHour"_s, 1500}, {u"PasswordStr"_s, u"1234"_s}});
    // Code is the key, so this completes cast 3 from the loop above with a finger and her personal
    // data.
    Data().Row(u"Companion"_s, {{u"Code"_s, 3}, {u"FingerPrintData"_s, FingerTemplate("finger")}, {u"TrueName"_s, u"山田花子"_s},
                                {u"MailAddress"_s, u"hanako@example.jp"_s}, {u"Tel1"_s, u"090-1234-5678"_s}},
               {u"Code"_s});
    TPersonRegisterServices services;
    // A borrowed pointer: the fixture owns the module and releases it in TearDown, after the form,
    // a local of this test, is gone.
    services.Fingers = Fingers.get();
    TCompanionEntryForm casts(Db(), services);
    DriveModal([&] { return casts.Execute(); },
               {[&](QWidget* w) {
                   ClickRow(w, 0, u"3"_s);
                   Save(w, u"CompanionEntryForm"_s);
                   Click(w, "CloseButton");
               }});

    TPinnedClock clock(QDateTime(QDate(2026, 12, 12), QTime(22, 0)));
    Data().MenuItem({.Code = 600, .Name = u"ビール"_s, .Price = 800}).MenuItem({.Code = 500, .Name = u"本指名"_s, .Price = 3000});
    Data().Uriage({.ReceiptNo = 1234, .Rptr = 3, .CheckInTime = QDateTime(QDate(2026, 12, 12), QTime(20, 0)),
                   .CheckOutTime = QDateTime(QDate(2026, 12, 12), QTime(21, 30)), .Person = 2});
    // Two lines under different casts, both among the twelve: 1 × 3000 for cast 3 and 2 × 800 =
    // 1600 for cast 5.
    Data().UriageOrder(1234, {.MenuCode = 500, .Quantity = 1, .Price = 3000, .Tanto = 3});
    Data().UriageOrder(1234, {.MenuCode = 600, .Quantity = 2, .Price = 800, .Tanto = 5});
    TNominateCorrection correction(Db(), Modules().Reigai());
    // The callback answers mrCancel and leaves its reference arguments untouched, so nothing is
    // ever picked through it; the screen is only shown and closed.
    TNominateEditDetailForm detail(correction, [](QWidget*, int, int&, QString&) { return mrCancel; });
    DriveModal([&] { return detail.Execute(1234); },
               {[&](QWidget* w) {
                   Save(w, u"NominateEditDetailForm"_s);
                   Click(w, "CloseButton");
               }});

    TCastAdjustments back(Db(), Modules().Reigai(), OrderBackAdjustKind());
    TOrderBackAdjustForm adjust(back);
    DriveModal([&] { return adjust.Execute(); },
               {[&](QWidget* w) {
                   // Clicked before the grab, so the picture shows the grid as it stands after the
                   // calculation.
                   Click(w, "CalcButton");
                   Save(w, u"OrderBackAdjustForm"_s);
                   Answer([&] { Click(w, "CloseButton"); });
               }});
}

} // namespace
