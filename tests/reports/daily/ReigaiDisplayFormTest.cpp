// The exception and attendance exception logs of the daily menu's buttons 7 and 14: the day's
// records by time window in time order (a record written later with an earlier time is listed
// in its place, the day before and after are not), the A4 list's texts (headed by the moment of
// printing) and a PDF, a record without a person in charge, an impossible date refused with the
// list kept, Enter in the day (on to "印刷" in the one, staying in the other) and a day without
// records printed as its headings and captions.

#include "reports/daily/ReigaiDisplay.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PageText.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"
#include "support/FormTestSupport.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/PageLook.h"
#include "support/ScreenFixture.h"
#include "reports/daily/ReportDays.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ReigaiDisplayFormTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;
    TPinnedClock FClock{QDateTime(Friday.addDays(1), QTime(2, 0))};   // business date: Friday

    void AfterModules() override
    {
        TReigaiDataModule& reigai = Modules().Reigai();
        const int code = ReigaiNames().front().Code;
        const QTime change = SystemPreset.UpdateTime;
        reigai.SaveReigaiInfo(QDateTime(Friday, change).addMSecs(-1), code, u"前日"_s);
        reigai.SaveReigaiInfo(QDateTime(Friday, QTime(21, 0)), code, u"二番目"_s);
        reigai.SaveReigaiInfo(QDateTime(Friday.addDays(1), change), code, u"翌日"_s);
        reigai.SaveReigaiInfo(QDateTime(Friday, change), code, u"最初"_s);   // written last, earliest
        reigai.SaveKintaiReigaiInfo(QDateTime(Friday, QTime(22, 0)), krBulkEnd, 0, 0, 0, 0, u"一括"_s);
    }
    // The screen in front, so that its keys reach it as staff type them.
    static void InFront(QWidget* w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QStringList Column(TReportGrid* grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid->RowsModel()->rowCount(); ++r)
            texts << grid->RowsModel()->index(r, column).data().toString();
        return texts;
    }
};

} // namespace

TEST_F(ReigaiDisplayFormTest, TheDaysRecordsListedAndPrinted)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    QStringList memos, texts;
    const QString pdf = TempFolder() + u"/reigai.pdf"_s;
    DriveModal([&] { (*reports.Find(rsReigaiDisplay))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(w->windowTitle(), u"例外処理日報"_s);
                   memos = Column(form->DBGrid1, 2);
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       report.Prepare();
                       texts = PageTexts(*report.BRPrinter()->GetPage(1));
                       EXPECT_EQ(PageFaults(*report.BRPrinter()->GetPage(1)), QStringList());
                       OutputBandReport(report, TReportOutputs::Pdf, pdf);
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   // Enter in the day lists it and goes on to "印刷".
                   InFront(form);
                   form->Day()->setFocus();
                   QTest::keyClick(form->Day(), Qt::Key_Return);
                   EXPECT_EQ(form->focusWidget(), form->PrintButton);
                   // The 31st of a 30-day month: refused, the list kept.
                   form->Month()->Setnum(9);
                   form->Day()->Setnum(31);
                   form->Day()->setFocus();
                   QTest::keyClick(form->Day(), Qt::Key_Return);
                   EXPECT_EQ(form->DBGrid1->RowsModel()->rowCount(), 2);
                   EXPECT_EQ(form->focusWidget(), form->Day());
                   form->reject();
               }});
    EXPECT_EQ(memos, (QStringList{u"最初"_s, u"二番目"_s}));
    for (const QString& t : {u"例外処理記録"_s, u"2025年 8月 1日分"_s, u"印刷日時 2025/08/02 02:00"_s, u"処理日時"_s,
                             u"処理区分"_s, u"最初"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    QStringList persons, kinds, emptyDay;
    // The attendance exceptions ask for level 3.
    Exec(u"UPDATE \"PasswordList\" SET \"PasswordStr\" = 'high' WHERE \"Level\" = 3"_s);
    DriveModal([&] { (*reports.Find(rsKintaiReigaiDisplay))(nullptr); }, {AnswerPassword(u"high"_s), [&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(w->windowTitle(), u"出退勤例外処理記録"_s);
                   kinds = Column(form->DBGrid1, 1);
                   persons = Column(form->DBGrid1, 4);
                   const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                   if (!dir.isEmpty()) {
            EXPECT_TRUE(w->grab().save(dir + u"/KintaiReigaiDisplayForm.png"_s));
        }
                   // The 31st: no record. Enter lists it and leaves the focus in the day for the
                   // next; "印刷" prints the headings and the captions alone.
                   form->Day()->Setnum(31);
                   InFront(form);
                   form->Day()->setFocus();
                   QTest::keyClick(form->Day(), Qt::Key_Return);
                   EXPECT_EQ(form->DBGrid1->RowsModel()->rowCount(), 0);
                   EXPECT_EQ(form->focusWidget(), form->Day());
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       report.Prepare();
                       ASSERT_EQ(report.BRPrinter()->PageCount(), 1);
                       emptyDay = PageTexts(*report.BRPrinter()->GetPage(1));
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->reject();
               }});
    EXPECT_EQ(kinds, QStringList{u"一括退勤"_s});
    EXPECT_EQ(persons, QStringList{QString()});
    for (const QString& t : {u"勤怠例外処理記録"_s, u"2025年 8月 31日分"_s, u"印刷日時 2025/08/02 02:00"_s, u"処理日時"_s,
                             u"認証方式"_s, u"担当者"_s})
        EXPECT_TRUE(emptyDay.contains(t)) << t.toStdString() << ": " << emptyDay.join(u'|').toStdString();
}
