#include "app/CommonProcedures.h"
#include "app/FailureNotices.h"
#include "app/OperationLog.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

// What the modal box showed, read when it appeared.
struct TShownBox {
    QString Caption;
    QString Text;
    QStringList Buttons;
    QString DefaultButton;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Runs show (which opens a modal box) and clicks the button captioned press once the box is up.
int Drive(const std::function<int()>& show, const QString& press, TShownBox& seen)
{
    int result = 0;
    DriveModals([&] { result = show(); }, [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        seen.Caption = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen.Buttons << b->text();
        if (box->defaultButton()) seen.DefaultButton = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press) b->click();
    });
    return result;
}

QStringList Captions(std::initializer_list<const char16_t*> list)
{
    QStringList out;
    for (const char16_t* s : list) out << QString::fromUtf16(s);
    return out;
}

TEST(MessageBox, ButtonSetsKeepTheirOrderCaptionsAndResults)
{
    struct Case { int flags; QStringList buttons; const char16_t* press; int result; };
    const Case cases[] = {
        {mbOK, Captions({u"OK"}), u"OK", idOK},
        {mbOKCancel, Captions({u"OK", u"キャンセル"}), u"キャンセル", idCancel},
        {mbAbortRetryIgnore, Captions({u"中止", u"リトライ", u"無視"}), u"無視", idIgnore},
        {mbAbortRetryIgnore, Captions({u"中止", u"リトライ", u"無視"}), u"中止", idAbort},
        {mbYesNoCancel, Captions({u"はい", u"いいえ", u"キャンセル"}), u"いいえ", idNo},
        {mbYesNo, Captions({u"はい", u"いいえ"}), u"はい", idYes},
        {mbRetryCancel, Captions({u"リトライ", u"キャンセル"}), u"リトライ", idRetry},
        {mbRetryCancel, Captions({u"リトライ", u"キャンセル"}), u"キャンセル", idCancel},
    };
    for (const Case& c : cases) {
        TShownBox seen;
        const QString press = QString::fromUtf16(c.press);
        EXPECT_EQ(Drive([&] { return ShowMessageDialog(QStringLiteral("text"), QStringLiteral("caption"), c.flags); }, press, seen), c.result)
            << c.flags << " " << press.toStdString();
        // The buttons sit in the set's order whatever the platform's button layout.
        EXPECT_EQ(seen.Buttons, c.buttons);
    }
}

TEST(MessageBox, DefaultButtonFromTheFlags)
{
    struct Case { int flags; const char16_t* expected; };
    const Case cases[] = {
        {mbYesNoCancel, u"はい"},
        {mbYesNoCancel | mbDefButton2, u"いいえ"},
        {mbYesNoCancel | mbDefButton3, u"キャンセル"},
        {mbYesNo | mbDefButton3, u"はい"},   // the set has no third button: the first stays default
        {mbRetryCancel | mbDefButton2, u"キャンセル"},
    };
    for (const Case& c : cases) {
        TShownBox seen;
        Drive([&] { return ShowMessageDialog(QStringLiteral("text"), QStringLiteral("caption"), c.flags); }, QString::fromUtf16(c.expected), seen);
        EXPECT_EQ(seen.DefaultButton, QString::fromUtf16(c.expected)) << c.flags;
    }
}

TEST(MessageBox, StandardBoxesCarryTheirCaptionsAndIcons)
{
    struct Case { std::function<int(const QString&, int)> box; const char16_t* caption; int flags; QMessageBox::Icon icon; };
    const Case cases[] = {
        {InfoMessage, u"情報", mbOK, QMessageBox::Information},
        {ConfirmMessage, u"確認", mbYesNo, QMessageBox::Question},
        {WarningMessage, u"警告", mbOK, QMessageBox::Warning},
        {ErrorMessage, u"問題", mbOK, QMessageBox::Critical},
        // Flags combine bit by bit: 53 on a confirmation shows the warning icon and Retry/Cancel.
        {ConfirmMessage, u"確認", 53, QMessageBox::Warning},
    };
    for (const Case& c : cases) {
        TShownBox seen;
        const QString first = c.flags == 53 ? QStringLiteral("リトライ") : (c.flags == mbYesNo ? QStringLiteral("はい") : QStringLiteral("OK"));
        Drive([&] { return c.box(QStringLiteral("一行目\r二行目"), c.flags); }, first, seen);
        EXPECT_EQ(seen.Caption, QString::fromUtf16(c.caption));
        EXPECT_EQ(seen.Icon, c.icon) << seen.Caption.toStdString();
        EXPECT_EQ(seen.Text, QStringLiteral("一行目\n二行目"));   // CR breaks the line
    }
}

TEST(MessageBox, ErrorMessageWritesTheLogFirst)
{
    QTemporaryDir dir;
    TPinnedClock pin(QDateTime(QDate(2026, 8, 5), QTime(12, 0)));
    TOperationLog log(dir.path());
    SetOperationLog(&log);
    TShownBox seen;
    Drive([] { return ErrorMessage(QStringLiteral("保存に失敗しました"), mbOK); }, QStringLiteral("OK"), seen);
    SetOperationLog(nullptr);
    QFile file(log.LogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(FromShiftJis(file.readAll()), QStringLiteral("12:00:00.000 保存に失敗しました\r\n"));
}

// The boxes of failing actions on screen: their texts.
QStringList FailureBoxes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) texts << box->text();
    texts.sort();
    return texts;
}

TEST(FailureNotices, OneBoxPerFailingActionUntilItGoesThroughAgain)
{
    QTemporaryDir dir;
    TPinnedClock pin(QDateTime(QDate(2026, 8, 5), QTime(12, 0)));
    TOperationLog log(dir.path());
    SetOperationLog(&log);
    QWidget owner;
    TFailureNotices notices(&owner);
    bool serverAway = true;
    const auto minuteWork = [&] {
        if (serverAway) throw std::runtime_error("サーバーがありません\r再度実行してください");
    };
    const auto failing = [] { throw std::runtime_error("印刷できません"); };

    // Retried every minute: one box, without blocking the retries.
    for (int minute = 0; minute < 3; ++minute) notices.Run(QStringLiteral("Minute"), minuteWork);
    EXPECT_EQ(FailureBoxes(), QStringList{QStringLiteral("サーバーがありません\n再度実行してください")});
    // Another action failing meanwhile has its own.
    notices.Run(QStringLiteral("Print"), failing);
    EXPECT_EQ(FailureBoxes().size(), 2);

    // The operator closed the print box: it is not shown again while printing keeps failing.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->text() == QStringLiteral("印刷できません"))
            box->button(QMessageBox::Ok)->click();
    notices.Run(QStringLiteral("Print"), failing);
    EXPECT_EQ(FailureBoxes().size(), 1);

    // The work goes through: its box goes by itself; a later failure is told again.
    serverAway = false;
    notices.Run(QStringLiteral("Minute"), minuteWork);
    EXPECT_TRUE(FailureBoxes().isEmpty());
    serverAway = true;
    notices.Run(QStringLiteral("Minute"), minuteWork);
    EXPECT_EQ(FailureBoxes().size(), 1);
    serverAway = false;
    notices.Run(QStringLiteral("Minute"), minuteWork);
    EXPECT_TRUE(FailureBoxes().isEmpty());
    SetOperationLog(nullptr);

    // Logged once per failure and once per recovery, not once a minute.
    QFile file(log.LogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(FromShiftJis(file.readAll()).count(QStringLiteral("サーバーがありません")), 2);
}

} // namespace
