// The receipt journal on A4 (daily button 9): the journaled texts of the business day (both ends
// of the window included, nothing of the days around it) in print order, each closed by its
// "=" line except the last; receipt separators, column captions, split lines, the thank-you
// line and empty lines left out; no printer sequence on paper; the co-serving and bill-slip
// options, which exclude each other; "印刷" prints, "表示" previews in the standard preview
// without its own print; an empty day makes no page.
// With ORVAN_GRAB_DIR set the screen and the first page are grabbed there.

#include "reports/daily/ReceiptJournalBRForm.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "devices/PrinterText.h"
#include "devices/ReceiptModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/PreviewShown.h"
#include "reportengine/StandardPreview.h"
#include "reportengine/StandardPreviewInstalled.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/PageLook.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

TEST(ReceiptJournalBRForm, WhichLinesThePageShows)
{
    struct TCase {
        const char* Why;
        QString Line;
        bool Printed;
    };
    const TCase cases[] = {
        {"an item line", u"  1 ビール                 1        800"_s, true},
        {"the line between two texts", QString(48, u'='), true},
        {"empty", QString(), false},
        {"the thank-you line", u"ご利用ありがとうございました。"_s, false},
        {"the thank-you line is matched whole", u"  ご利用ありがとうございました。"_s, true},
        {"a split amount", u"割り勘（一人分）          400"_s, false},
        {"a receipt separator", QString(42, u'-'), false},
        {"a short dash is no separator", u"------"_s, true},
        {"the column captions", u"No.  商  品  名          数量     金  額"_s, false},
    };
    for (const TCase& c : cases) EXPECT_EQ(TReceiptJournalBRForm::PrintsLine(c.Line), c.Printed) << c.Why;
}

class ReceiptJournalTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;
    TPinnedClock FClock{QDateTime(Friday.addDays(1), QTime(10, 0))};
    TMainScreenServices FScreens;
    TReportScreens FReports;

    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TModulesFixture::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        const auto journal = [&](const QDateTime& at, const QString& text) {
            data.Row(u"ReceiptJournal"_s, {{u"PrintDateTime"_s, at}, {u"SerialNo"_s, 0}, {u"PrintData"_s, text}});
        };
        const QString dashes = QString(42, u'-') + u'\n';
        journal(QDateTime(Friday, QTime(5, 59, 59)), u"精算レシート\n前の日\n"_s);
        // The detail of a table with co-serving casts: its first three lines never reach paper.
        journal(QDateTime(Friday, QTime(6, 0)),
                u"\x1b|4C明細書\x1b|1C\n[[@@]]\nテーブル 5\n相番 あゆみ さくら\nビール 1 800\n"_s);
        journal(QDateTime(Friday, QTime(21, 0)), u"会計伝票\nテーブル 5\n"_s);
        journal(QDateTime(Friday, QTime(21, 30)), u"注文\nビール 1\n"_s);   // no journal title
        journal(QDateTime(Friday, QTime(23, 0)),
                u"\x1b|2C精算レシート\x1b|1C\nNo.  商  品  名          数量     金  額\n"_s + dashes
                    + u"  1 ビール                 1        800\n"_s + dashes
                    + u"合計                              800\n割り勘（一人分）                  400\n"_s
                    + u"ご利用ありがとうございました。\n\n\x1b|100P"_s);
        journal(QDateTime(Friday.addDays(1), QTime(5, 59, 59, 999)), u"最終締め出金\n出金 10,000"_s);
        journal(QDateTime(Friday.addDays(1), QTime(6, 0)), u"精算レシート\n次の日\n"_s);
    }
    void SetUp() override
    {
        TModulesFixture::SetUp();
        RegisterDailyReportScreens(FScreens, FReports, Modules());
    }
    QString Separator() const { return QString(Modules().Receipts().CharCount(), u'='); }

    struct TRun {
        std::optional<TReportOutputs::TOutput> Output;
        QStringList Texts;   // the first page's, when there is one
        int Pages = 0;
    };
    // Opens button 9, sets the day and the options, presses button (on the open screen too);
    // what the report then gave.
    TRun Press(const QDate& day, bool aiban, bool kaikei, bool preview = true,
               const std::function<void(TReportForm&)>& onScreen = {})
    {
        TRun run;
        DriveModal([&] { (*FReports.Find(rsReceiptJournal))(nullptr); }, {[&](QWidget* w) {
                       auto* form = static_cast<TReportForm*>(w);
                       form->Year()->Setnum(day.year());
                       form->Month()->Setnum(day.month());
                       form->Day()->Setnum(day.day());
                       if (aiban) Option(*form, u"AibanCheckBox"_s)->click();
                       if (kaikei) Option(*form, u"KaikeiCheckBox"_s)->click();
                       const auto output = [&](TBandReport& report, TReportOutputs::TOutput sink) {
                           run.Output = sink;
                           const QString pdf = TempFolder() + u"/journal.pdf"_s;
                           QFile::remove(pdf);
                           OutputBandReport(report, TReportOutputs::Pdf, pdf);
                           if (!QFile::exists(pdf)) return;
                           report.Prepare();
                           run.Pages = report.BRPrinter()->PageCount();
                           const TMetafile page = *report.BRPrinter()->GetPage(1);
                           run.Texts = PageTexts(page);
                           EXPECT_EQ(PageFaults(page), QStringList());
                           const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                           if (!dir.isEmpty()) {
                               QFile::remove(dir + u"/ReceiptJournal.pdf"_s);
                               EXPECT_TRUE(QFile::copy(pdf, dir + u"/ReceiptJournal.pdf"_s));
                               EXPECT_TRUE(TMetafilePlayer::Render(page, page.Size()).save(dir + u"/ReceiptJournalPage.png"_s));
                           }
                       };
                       form->Sinks.ShowPage = [&](TBandReport& report) { output(report, TReportOutputs::Preview); };
                       form->Sinks.PrintPage = [&](TBandReport& report) { output(report, TReportOutputs::Print); };
                       QTest::mouseClick(preview ? PreviewButton(*form) : form->PrintButton, Qt::LeftButton);
                       EXPECT_TRUE(form->PrintButton->isEnabled());
                       if (onScreen) onScreen(*form);
                       form->reject();
                   }});
        return run;
    }
    static QCheckBox* Option(TReportForm& form, const QString& name)
    {
        auto* box = form.findChild<QCheckBox*>(name);
        EXPECT_NE(box, nullptr) << name.toStdString();
        return box;
    }
    static QPushButton* PreviewButton(TReportForm& form) { return form.findChild<QPushButton*>(u"PreviewButton"_s); }
    // The lines of the journal on the page: what stands between the heading and the page number.
    static QStringList JournalLines(const TRun& run)
    {
        const qsizetype printed = run.Texts.indexOf(QRegularExpression(u"印刷日時 .*"_s));
        return printed < 0 ? QStringList() : run.Texts.mid(printed + 1, run.Texts.size() - printed - 2);
    }
};

} // namespace

TEST_F(ReceiptJournalTest, TheDaysTitledTextsInPrintOrderOnAFour)
{
    const TRun run = Press(Friday, false, false);
    ASSERT_EQ(run.Output, TReportOutputs::Preview);
    EXPECT_EQ(run.Pages, 1);
    const TReportSinks sinks = ReportSinks(Modules());
    for (const QString& t : {u"レシートジャーナル"_s, u"2025年 8月 1日分"_s, sinks.StoreLine(),
                             u"印刷日時 2025/08/02 10:00"_s})
        EXPECT_TRUE(run.Texts.contains(t)) << t.toStdString() << ": " << run.Texts.join(u'|').toStdString();
    // The detail from 06:00 sharp and the closing at 05:59:59.999 are the day's; the bill slip and
    // the order are not journal texts without the option; the last "=" line is not printed.
    const QStringList expected{u"相番 あゆみ さくら"_s,
                               u"ビール 1 800"_s,
                               Separator(),
                               u"精算レシート"_s,
                               u"  1 ビール                 1        800"_s,
                               u"合計                              800"_s,
                               Separator(),
                               u"最終締め出金"_s,
                               u"出金 10,000"_s};
    EXPECT_EQ(JournalLines(run), expected) << run.Texts.join(u'|').toStdString();
    for (const QString& t : run.Texts) EXPECT_FALSE(t.contains(u'\x1b')) << t.toStdString();
}

// The journal holds a receipt as the receipt printer's code page does, where the yen sign of the
// currency format is the backslash; the A4 page shows the yen sign, as the receipt did.
TEST_F(ReceiptJournalTest, TheYenSignOfAReceiptStaysAYenSignOnThePage)
{
    const QDate thursday = Friday.addDays(-1);
    TTestDataBuilder(Db()).Row(u"ReceiptJournal"_s,
                               {{u"PrintDateTime"_s, QDateTime(thursday, QTime(23, 0))},
                                {u"SerialNo"_s, 0},
                                {u"PrintData"_s, ToPrinterText(u"精算レシート\n合計            ¥1,200\n"_s)}});
    const TRun run = Press(thursday, false, false);
    const QStringList lines = JournalLines(run);
    EXPECT_TRUE(lines.contains(u"合計            ¥1,200"_s)) << lines.join(u'|').toStdString();
    for (const QString& t : run.Texts) EXPECT_FALSE(t.contains(u'\\')) << t.toStdString();
}

TEST_F(ReceiptJournalTest, OptionsChooseTheCoServingReceiptsOrAddTheBillSlipsAndExcludeEachOther)
{
    const TRun aiban = Press(Friday, true, false);
    EXPECT_EQ(JournalLines(aiban), (QStringList{u"相番 あゆみ さくら"_s, u"ビール 1 800"_s}));

    bool aibanAfterKaikei = true;
    const TRun kaikei = Press(Friday, true, true, false, [&](TReportForm& form) {
        aibanAfterKaikei = Option(form, u"AibanCheckBox"_s)->isChecked();
        Option(form, u"AibanCheckBox"_s)->click();
        EXPECT_FALSE(Option(form, u"KaikeiCheckBox"_s)->isChecked());
    });
    EXPECT_FALSE(aibanAfterKaikei);
    EXPECT_EQ(kaikei.Output, TReportOutputs::Print);
    const QStringList lines = JournalLines(kaikei);
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(2, 3), (QStringList{Separator(), u"会計伝票"_s, u"テーブル 5"_s}));
}

TEST_F(ReceiptJournalTest, ADayWithoutJournalTextsMakesNoPage)
{
    const TRun run = Press(Friday.addDays(-3), false, false);
    EXPECT_FALSE(run.Output) << "nothing reaches the preview";
    EXPECT_EQ(run.Pages, 0);
    EXPECT_TRUE(run.Texts.isEmpty());
}

TEST_F(ReceiptJournalTest, ALongDayRunsDownThreeColumnsAPage)
{
    QString receipt = u"精算レシート\n"_s;
    for (int i = 1; i <= 299; ++i) receipt += AnsiFormat(u"%3d ウイスキー水割り                 1     1,200\n"_s, {i});
    TTestDataBuilder(Db()).Row(u"ReceiptJournal"_s, {{u"PrintDateTime"_s, QDateTime(Friday, QTime(23, 30))},
                                                      {u"SerialNo"_s, 0}, {u"PrintData"_s, receipt}});
    const TRun run = Press(Friday, false, false);
    EXPECT_EQ(run.Pages, 2);
    const QStringList lines = JournalLines(run);
    // Page 1 holds three columns of lines, far more than one column could.
    EXPECT_GT(lines.size(), 200);
    EXPECT_LT(lines.size(), 300);
}

TEST_F(ReceiptJournalTest, TheScreenAtTheDesignSize)
{
    DriveModal([&] { (*FReports.Find(rsReceiptJournal))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(form->windowTitle(), u"レシートジャーナル印刷"_s);
                   EXPECT_EQ(form->PrintButton->text(), u"印刷"_s);
                   EXPECT_EQ(PreviewButton(*form)->text(), u"表示"_s);
                   EXPECT_EQ(Option(*form, u"AibanCheckBox"_s)->text(), u"相番扱いのレシートのみ印刷"_s);
                   EXPECT_EQ(Option(*form, u"KaikeiCheckBox"_s)->text(), u"会計伝票を印刷"_s);
                   for (QWidget* child : {static_cast<QWidget*>(Option(*form, u"AibanCheckBox"_s)),
                                          static_cast<QWidget*>(Option(*form, u"KaikeiCheckBox"_s))})
                       EXPECT_TRUE(form->rect().contains(child->geometry())) << child->objectName().toStdString();
                   const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                   if (!dir.isEmpty()) {
                       EXPECT_TRUE(form->grab().save(dir + u"/ReceiptJournalForm.png"_s));
                   }
                   form->reject();
               }});
}

// "表示" opens the standard preview of the pages: printing, printer set-up, saving and loading
// hidden (a run reads the journal afresh: "印刷" prints), the exit button "閉じる", the
// thumbnails focused.
TEST_F(ReceiptJournalTest, ThePreviewOffersNoPrintOfItsOwnAndClosesWithItsCaption)
{
    const TStandardPreviewInstalled installed;   // as the program does at start
    TPreviewShown shown;
    QTimer poll;
    WhenPreviewMade(poll, [&](TBRStandardPreview* window) {
        shown = ReadPreview(window);
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        if (!dir.isEmpty()) {
            window->setWindowState(Qt::WindowNoState);
            window->setGeometry(0, 0, 1366, 768);
            QApplication::processEvents();
            EXPECT_TRUE(window->grab().save(dir + u"/ReceiptJournalPreview.png"_s));
        }
        window->close();
    });
    DriveModal([&] { (*FReports.Find(rsReceiptJournal))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   form->Year()->Setnum(Friday.year());
                   form->Month()->Setnum(Friday.month());
                   form->Day()->Setnum(Friday.day());
                   poll.start(10);
                   QTest::mouseClick(PreviewButton(*form), Qt::LeftButton);
                   form->reject();
               }});
    EXPECT_EQ(shown.Buttons, QStringList{u"ExitButton"_s});
    EXPECT_EQ(shown.Exit, u"閉じる"_s);
    EXPECT_TRUE(shown.ThumbsFocused);
}

// The preview of a long day, used as the user uses it: clicks reach "閉じる" through the window
// system, as a mouse's do, while the journal screen waits behind it. A click while the pages are
// still being made says the report is still executing and leaves the window open; once they are
// made, "閉じる" closes it at the first click and the screen is back. A preview the user cannot
// reach would leave the screen waiting for ever.
TEST_F(ReceiptJournalTest, ThePreviewOfALongDayTakesTheUsersClicksWhileItsPagesAreMade)
{
    const TStandardPreviewInstalled installed;
    QString receipt = u"精算レシート\n"_s;
    for (int i = 1; i <= 3000; ++i) receipt += AnsiFormat(u"%4d ウイスキー水割り                 1     1,200\n"_s, {i});
    TTestDataBuilder(Db()).Row(u"ReceiptJournal"_s, {{u"PrintDateTime"_s, QDateTime(Friday, QTime(23, 30))},
                                                      {u"SerialNo"_s, 0}, {u"PrintData"_s, receipt}});
    TPromptsInstalled prompts;
    bool clickedWhileRunning = false;
    int clicksAfterFinish = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TBRStandardPreview*>(widget);
            if (!window || !window->isVisible() || !window->BRPrinter()) continue;
            auto* exit = window->findChild<QToolButton*>(u"ExitButton"_s);
            const bool busy = window->BRPrinter()->Status() == TBRPrinterStatus::mpBusy;
            const auto click = [&] {
                QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, exit->mapTo(window, exit->rect().center()));
            };
            if (busy && !clickedWhileRunning && window->BRPrinter()->AvailablePages() >= 1) {
                clickedWhileRunning = true;
                click();
            } else if (!busy && window->findChild<QToolButton*>(u"Print"_s)->isEnabled()) {
                // A window that ignores the user is closed by the test, so that it ends.
                if (++clicksAfterFinish > 3) window->close();
                else click();
            }
            return;   // the list may hold windows the close has freed
        }
    });
    DriveModal([&] { (*FReports.Find(rsReceiptJournal))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   form->Year()->Setnum(Friday.year());
                   form->Month()->Setnum(Friday.month());
                   form->Day()->Setnum(Friday.day());
                   poll.start(0);
                   QTest::mouseClick(PreviewButton(*form), Qt::LeftButton);
                   poll.stop();
                   form->reject();
               }});
    EXPECT_TRUE(clickedWhileRunning);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"The report is still executing"_s);
    EXPECT_EQ(clicksAfterFinish, 1) << "the finished preview closes at the first click";
}
