// The row of named buttons a report definition declares (the receipt-printer reports' screens): each
// press runs on the day in the fields (a range's action on its dates as they stand) with the
// buttons off while it runs, a failure goes to the error box; nothing runs while the fields make
// no day. A button is on as its definition says after every run.
// The memo stays hidden, the form ending above it, until an action shows it. The receipt's text
// goes to the sinks, where the test takes it.

#include "reports/ReportForm.h"

#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class ReportFormActionsTest : public TScreenTest {
protected:
    const QDate FDay{2025, 8, 1};
    QStringList FQueued;
    std::vector<QDate> FRead;
    bool FFail = false;
    bool FPrintable = true;
    bool FButtonsOffWhileRunning = false;

    TReportDefinition Definition()
    {
        return {.Name = u"ActionsForm"_s,
                .Caption = u"日報"_s,
                .Frame = ReceiptFrame(700, 152),
                .Actions = {{.Caption = u"印刷"_s,
                             .Name = "PrintButton",
                             .Do =
                                 [this](TReportForm& form, const QDate& day) {
                                     FButtonsOffWhileRunning = !form.PrintButton->isEnabled() && !form.CloseButton()->isEnabled();
                                     if (FFail) throw std::runtime_error("プリンタに印刷できません。");
                                     form.Sinks.QueueReceipt(day.toString(u"yyyyMMdd"_s) + u'/'
                                                             + QString::number(form.Sinks.ReceiptText().CharCount()));
                                 },
                             .Enabled = [this] { return FPrintable; }},
                            {.Caption = u"表示"_s,
                             .Name = "DisplayButton",
                             .Do = [](TReportForm& form, const QDate& day) { form.ShowMemo(day.toString(u"M/d"_s)); },
                             .FocusDay = false}},
                .ReadDay = [this](TReportForm&, const QDate& day) { FRead.push_back(day); }};
    }
    TReportSinks Sinks()
    {
        TReportSinks sinks;
        sinks.ReceiptChars = 48;
        sinks.QueueReceipt = [this](const QString& text) { FQueued << text; };
        return sinks;
    }
    void SetDay(TReportForm& form, int day)
    {
        form.Year()->Setnum(FDay.year());
        form.Month()->Setnum(FDay.month());
        form.Day()->Setnum(day);
    }
    static void LeaveDay(TReportForm& form)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form.Day(), &out);
    }
};

} // namespace

TEST_F(ReportFormActionsTest, ButtonsInARowRunOnTheDayAndQueueTheReceiptInTheSinks)
{
    TReportForm form(Definition(), Sinks());
    auto* display = form.findChild<QPushButton*>(u"DisplayButton"_s);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(form.PrintButton->text(), u"印刷"_s);
    EXPECT_EQ(form.PrintButton->geometry(), QRect(8, 64, 110, 44));
    EXPECT_EQ(display->geometry(), QRect(126, 64, 110, 44));
    EXPECT_EQ(form.CloseButton()->geometry(), QRect(442, 64, 110, 44));
    EXPECT_EQ(form.CalcButton, nullptr);
    EXPECT_EQ(form.CSVButton, nullptr);
    EXPECT_EQ(form.size(), QSize(560, 152));   // the memo hidden below
    form.show();
    ASSERT_FALSE(FRead.empty());   // read as it shows

    SetDay(form, 1);
    LeaveDay(form);
    EXPECT_EQ(FRead.back(), FDay);
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    EXPECT_TRUE(FButtonsOffWhileRunning);
    EXPECT_EQ(FQueued, QStringList{u"20250801/48"_s});
    EXPECT_TRUE(form.CloseButton()->isEnabled());

    // The memo action grows the form down to the memo.
    QTest::mouseClick(display, Qt::LeftButton);
    EXPECT_TRUE(form.Memo->isVisible());
    EXPECT_EQ(form.Memo->toPlainText(), u"8/1"_s);
    EXPECT_EQ(form.height(), form.Memo->geometry().bottom() + 1 + form.Memo->geometry().left());

    // A day the fields do not make: nothing runs, nothing is read.
    const size_t read = FRead.size();
    form.Day()->Setnum(32);
    LeaveDay(form);
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    EXPECT_EQ(FQueued.size(), 1);
    EXPECT_EQ(FRead.size(), read);

    // After the next run "印刷" is off once its definition says so.
    SetDay(form, 2);
    FPrintable = false;
    LeaveDay(form);
    EXPECT_EQ(FRead.back(), FDay.addDays(1));
    EXPECT_FALSE(form.PrintButton->isEnabled());
    EXPECT_TRUE(display->isEnabled());
}

TEST_F(ReportFormActionsTest, AFailureGoesToTheErrorBoxAndTheButtonsComeBack)
{
    TPromptsInstalled prompts;
    TReportForm form(Definition(), Sinks());
    form.show();
    SetDay(form, 1);
    FFail = true;
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"プリンタに印刷できません。"_s);
    EXPECT_TRUE(FQueued.isEmpty());
    for (QPushButton* b : form.findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(ReportFormActionsTest, TheHourglassCoversARunUnlessTheActionAsksSomething)
{
    // Each action notes whether the hourglass is up while it runs; one that asks for a file's
    // path must leave the dialog its own cursor.
    std::vector<std::pair<QString, bool>> seen;
    TReportDefinition definition = Definition();
    const auto note = [&seen](const QString& name) {
        return [&seen, name](TReportForm&, const QDate&) {
            const QCursor* cursor = QApplication::overrideCursor();
            seen.emplace_back(name, cursor && cursor->shape() == Qt::WaitCursor);
        };
    };
    definition.Actions = {{.Caption = u"印刷"_s, .Name = "PrintButton", .Do = note(u"print"_s)},
                    {.Caption = u"CSV"_s, .Name = "CSVButton", .Do = note(u"csv"_s), .Hourglass = false}};
    TReportForm form(std::move(definition), Sinks());
    form.show();
    SetDay(form, 1);
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    QTest::mouseClick(form.findChild<QPushButton*>(u"CSVButton"_s), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::pair<QString, bool>>{{u"print"_s, true}, {u"csv"_s, false}}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ReportFormActionsTest, ARangeActionGetsTheDatesAsTheyStandAndLeavesTheFocusOnTheLastDay)
{
    // The action takes the range the fields make.
    std::vector<TReportDates> got;
    TReportDefinition definition{.Name = u"RangeActionsForm"_s,
                     .Caption = u"月報"_s,
                     .Period = rpRange,
                     .Frame = {.Size = {560, 740}, .Close = {432, 84, 120, 48}, .Actions = {8, 84, 120, 48}, .MemoTop = 140},
                     .Actions = {{.Caption = u"表示"_s, .Name = "DisplayButton", .DoDates = [&got](TReportForm& form, const TReportDates& d) {
                                      got.push_back(d);
                                      form.ShowMemo(d.From.toString(u"M/d"_s) + u'-' + d.To.toString(u"M/d"_s));
                                  }}}};
    TReportForm form(std::move(definition), Sinks());
    form.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Scaled by its whole design, the memo included, though it opens above the memo.
    EXPECT_EQ(form.width(), qRound(560 * DesignScale(screen.size(), {560, 740})));
    EXPECT_EQ(form.height(), form.Memo->y());
    auto* display = form.findChild<QPushButton*>(u"DisplayButton"_s);
    TReportDateFields(form.FromFields()).SetDate(FDay);   // a copy of the fields' pointers
    TReportDateFields(form.ToFields()).SetDate(FDay.addDays(30));
    QTest::mouseClick(display, Qt::LeftButton);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].From, FDay);
    EXPECT_EQ(got[0].To, FDay.addDays(30));
    EXPECT_EQ(form.Memo->toPlainText(), u"8/1-8/31"_s);
    EXPECT_EQ(form.focusWidget(), form.ToFields().Day);
    EXPECT_EQ(form.height(), form.Memo->geometry().bottom() + 1 + form.Memo->x());

    // A range the rows do not make reaches no action: the form has warned.
    form.ToFields().Month->Setnum(13);
    TPromptsInstalled prompts;
    QTest::mouseClick(display, Qt::LeftButton);
    EXPECT_EQ(got.size(), 1u);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"日付に誤りがあります"_s);
}
