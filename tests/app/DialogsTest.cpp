// The small dialogs and pickers, clicked and typed into as staff do.
#include "app/forms/BrowseForFolder.h"
#include "app/forms/CompoString.h"
#include "app/forms/SelectMonthForm.h"
#include "app/forms/WaitDialogForm.h"
#include "app/controls/EditNumX.h"
#include "support/FormTestSupport.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Gives these tests a suite of their own on the shared form fixture. A blocking dialog runs inside
// DriveModal, which takes the call and a list of steps; each step receives the open dialog as a
// plain QWidget and looks up its controls by object name. The test then checks what the call
// returned and what it wrote through its reference argument.
class DialogTest : public TFormTest {};

TEST_F(DialogTest, MonthPickedWithTheMouse)
{
    TSelectMonthForm form;
    // Starts away from 3, so the final check can pass only if the click was written back.
    int mon = 7;
    const int result = DriveModal([&] { return form.SelectMonth(mon); }, {[](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), u"月の選択"_s);
        auto* march = Child<QToolButton>(w, u"SpeedButton3"_s);
        EXPECT_EQ(march->text(), u"３月"_s);
        QTest::mouseClick(march, Qt::LeftButton);
    }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(mon, 3);
}

TEST_F(DialogTest, CancelledMonthLeavesTheValue)
{
    TSelectMonthForm form;
    // A non-default start value shows that cancelling neither clears nor replaces it.
    int mon = 7;
    const int result = DriveModal([&] { return form.SelectMonth(mon); }, {[](QWidget* w) {
        QTest::mouseClick(Child<QPushButton>(w, u"BitBtn1"_s), Qt::LeftButton);
    }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(mon, 7);
}

TEST_F(DialogTest, GuestCountAboveTwelveIsTyped)
{
    TSelectMonthForm form;
    int persons = 2;
    // The same form class serves as a guest count picker here: SelectNsuu changes the title and
    // button captions and offers an edit field for typed counts.
    const int result = DriveModal([&] { return form.SelectNsuu(persons); }, {[](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), u"人数の選択"_s);
        EXPECT_EQ(Child<QToolButton>(w, u"SpeedButton1"_s)->text(), u"１人"_s);
        auto* count = Child<TEditNumX>(w, u"NsuuEdit"_s);
        EXPECT_TRUE(count->isVisible());
        count->setFocus();
        QTest::keyClicks(count, u"15"_s);
        QTest::keyClick(count, Qt::Key_Return);
    }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(persons, 15);
}

TEST_F(DialogTest, WaitDialogCancelStopsThePollingCaller)
{
    TWaitDialog2Form wait;
    wait.setWindowTitle(u"終了要求送信中"_s);
    wait.Label1->setText(u"クライアントを終了しています"_s);
    wait.show();
    // The cap of 100 ends the loop even if the flag is never set; the poll count check then fails
    // instead of the test hanging.
    int polls = 0;
    // The caller's loop: work, poll the flag, let events run; staff press "ｷｬﾝｾﾙ" on the 3rd.
    while (!wait.CancelFlag && polls < 100) {
        // The increment comes first, so the click falls in the third pass. The flag is read again
        // before a fourth, leaving polls at 3.
        if (++polls == 3) QTest::mouseClick(wait.BitBtn1, Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(wait.isVisible());
}

TEST_F(DialogTest, ProgressDialogAdvances)
{
    TWaitDialogForm wait;
    wait.Label1->setText(u"現在の在庫数を計算中"_s);
    // With a maximum of 3, two advances from 0 give 2, a value that clamping at the end of the
    // range could not produce.
    wait.ProgressBar1->setRange(0, 3);
    wait.ProgressBar1->setValue(0);
    wait.show();
    wait.Advance();
    wait.Advance();
    EXPECT_EQ(wait.ProgressBar1->value(), 2);
    EXPECT_EQ(wait.windowTitle(), u"処理中．．．"_s);
}

TEST_F(DialogTest, FolderPickerOpensOnTheDesktopForAMissingPathAndReturnsTheChoice)
{
    TSHBrowseForFolderEx browse;
    browse.Caption = u"出力先の選択"_s;
    browse.SelectFolder = sfManual;
    // This folder is never created, which forces the fallback to the desktop checked below.
    browse.SelectFolderName = TempFolder() + u"/no-such-folder"_s;
    browse.Options = sboReturnOnlyFSDirs | sboStatusText;
    browse.OnSelectionChanged = [](const QString& path, QString& text, TOKButtonState&) {
        text = u"出力先: "_s + QFileInfo(path).fileName();
    };
    // Must exist before the dialog step switches to it.
    QDir(TempFolder()).mkdir(u"out"_s);
    const bool chosen = DriveModal([&] { return browse.Execute(); }, {[&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        // A failed ASSERT leaves only this lambda, before the null pointer is used.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(), TSHBrowseForFolderEx::FolderOf(rfDesktop, {}));
        // The selection event set the status line for the folder it opened on.
        EXPECT_EQ(Child<QLabel>(w, u"StatusText"_s)->text(), u"出力先: "_s + QFileInfo(dialog->directory().absolutePath()).fileName());
        dialog->setDirectory(TempFolder() + u"/out"_s);
        // accept() is protected in QFileDialog but public in QDialog. The cast makes it callable,
        // and virtual dispatch still runs QFileDialog's version.
        static_cast<QDialog*>(dialog)->accept();   // as the Open button does
    }});
    EXPECT_TRUE(chosen);
    EXPECT_EQ(browse.FolderName, QDir(TempFolder() + u"/out"_s).absolutePath());
    EXPECT_EQ(browse.DisplayName, u"out"_s);
}

// The input method's events as a Japanese input method sends them while "やまだ" is typed
// and converted to "山田".
void Compose(QWidget* field, const QString& preedit, const QString& commit = {})
{
    // A commit arrives with an empty preedit, which ends the composition and inserts the final
    // text. sendEvent delivers synchronously, so the event can live on the stack.
    QInputMethodEvent e(preedit, {});
    if (!commit.isEmpty()) e.setCommitString(commit);
    QApplication::sendEvent(field, &e);
}

TEST(CompoString, ReportsTheKanaReadingOncePerConfirmation)
{
    // Locals are destroyed in reverse order: the reading object goes before the field it is
    // attached to, and the guard goes last.
    TScreenGuard screen;
    QLineEdit name;
    TCompoString reading;
    reading.SetControl(&name);
    QStringList readings;
    reading.OnCompositionStr = [&](const QString& kana) { readings << kana; };
    Compose(&name, u"や"_s);
    Compose(&name, u"やまだ"_s);
    // The preedit no longer holds kana, so the last kana text, やまだ, is what the next commit
    // reports.
    Compose(&name, u"山田"_s);          // converted: the reading stays the kana
    Compose(&name, {}, u"山田"_s);       // confirmed
    Compose(&name, u"ﾀﾛｳ"_s);           // half-width kana is widened
    // A second confirmation reports タロウ alone, so the first reading does not carry over.
    Compose(&name, {}, u"太郎"_s);
    EXPECT_EQ(readings, (QStringList{u"やまだ"_s, u"タロウ"_s}));
    EXPECT_EQ(name.text(), u"山田太郎"_s) << "the field gets every event";
}

TEST(CompoString, WithoutHandlerTheFieldIsUntouched)
{
    TScreenGuard screen;
    QLineEdit name;
    TCompoString reading;
    // OnCompositionStr is left unset, so both events pass through with no callback to run.
    reading.SetControl(&name);
    Compose(&name, u"すずき"_s);
    Compose(&name, {}, u"鈴木"_s);
    EXPECT_EQ(name.text(), u"鈴木"_s);
    reading.SetControl(nullptr);
    EXPECT_EQ(reading.Control(), nullptr);
}

} // namespace
