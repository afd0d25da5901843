// The reservation list of the operations menu: the reservations of the business day by start
// time (one at the very change time listed, the next day's change time not, a table without a
// preset left out), the A4 list's texts, and an impossible date refused with the list kept.

#include "reports/daily/ReserveList.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/PageLook.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Seeds four reservations around the edges of one business day, opens the list through the entry
// the operations menu uses, and collects what grid and page show while the modal form is open. The
// expectations on names and texts follow once it has closed.
class ReserveListFormTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;
    // The test reads the rows before typing a date, so this moment decides the day the list opens
    // on. It is also the printing moment expected on the page, 2025/08/01 18:00.
    TPinnedClock FClock{QDateTime(Friday, QTime(18, 0))};

    // Key order differs from time order on purpose: key 2 starts before key 1, so a list left in
    // key order would fail the comparison of names.
    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        data.Room({.Rptr = 1, .Number = 11, .Name = u"A"_s}).Room({.Rptr = 2, .Number = 12, .Name = u"B"_s});
        // Taken from the preset rather than written as a time, so the two boundary rows stay
        // exactly on the edge whatever change time is set.
        const QTime change = SystemPreset.UpdateTime;
        Reserve(data, 1, QDateTime(Friday, QTime(21, 0)), 1, u"山田"_s);
        Reserve(data, 2, QDateTime(Friday, change), 2, u"鈴木"_s);
        // Same clock time one day later: the business day includes its start and excludes its end,
        // so this row must stay out.
        Reserve(data, 3, QDateTime(Friday.addDays(1), change), 1, u"翌日"_s);
        // No room with Rptr 99 is created, which makes this the reservation without a table.
        Reserve(data, 4, QDateTime(Friday, QTime(22, 0)), 99, u"台なし"_s);
    }
    static void Reserve(TTestDataBuilder& data, qint64 key, const QDateTime& start, int rptr, const QString& name)
    {
        // The end lies 5400 seconds after the start, hence 21:00 to 22:30 and the planned time
        // 1:30. Member number 0 is what prints as 00000000.
        data.Row(u"Reserve"_s, {{u"KeyNo"_s, key}, {u"KanriNo"_s, int(key)}, {u"StartTime"_s, start},
                                {u"EndTime"_s, start.addSecs(5400)}, {u"Rptr"_s, rptr}, {u"StoreNo"_s, 0},
                                {u"MemberNo"_s, 0}, {u"Persons"_s, 2}, {u"Name"_s, name}, {u"Tanto"_s, 0}});
    }
};

} // namespace

TEST_F(ReserveListFormTest, TheDaysReservationsListedAndPrinted)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    ASSERT_TRUE(screens.OperationScreens[omReserveList]);
    QStringList names, texts, faults, cut;
    // The call blocks until the form closes, so the checks run inside the callback, which has to
    // end with reject().
    DriveModal([&] { screens.OperationScreens[omReserveList](nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   EXPECT_EQ(w->windowTitle(), u"予約一覧"_s);
                   // Read before the date is changed further down, so the names are those of the
                   // opening day.
                   for (int r = 0; r < form->DBGrid1->RowsModel()->rowCount(); ++r)
                       names << form->DBGrid1->RowsModel()->index(r, 6).data().toString();
                   EXPECT_EQ(form->DBGrid1->RowsModel()->index(0, 2).data().toString(), u"1:30"_s);
                   // 8, 8, 8, 4, 6 and 10 64ths of the rows' width (never narrower than the
                   // caption), the name the rest.
                   QTableView* rows = form->DBGrid1->RowsView();
                   const QFontMetrics captions = rows->horizontalHeader()->fontMetrics();
                   const auto caption = [&](int c) {
                       return captions.horizontalAdvance(form->DBGrid1->Table().Columns[size_t(c)].Caption) + TReportGrid::CellMargin;
                   };
                   const int width = rows->viewport()->width();
                   int used = 0;
                   // At a width of 640 the columns get 80, 80, 80, 40, 60 and 100, which leaves
                   // 200 for the name; a wider caption raises its column and shrinks that rest.
                   for (const auto& [c, units] : std::vector<std::pair<int, int>>{{0, 8}, {1, 8}, {2, 8}, {3, 4}, {4, 6}, {5, 10}}) {
                       EXPECT_EQ(rows->columnWidth(c), std::max(width * units / 64, caption(c))) << c;
                       used += rows->columnWidth(c);
                   }
                   // The last column also takes the pixels lost to the integer divisions.
                   EXPECT_EQ(rows->columnWidth(6), std::max(width - used, caption(6)));
                   EXPECT_EQ(form->DBGrid1->RowsModel()->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                             Qt::AlignCenter);
                   // Takes the page in place of the normal output and must be set before the print
                   // button is clicked.
                   form->Sinks.ShowPage = [&](TBandReport& report) {
                       // Has to exist before Prepare() lays out the page, since its lines are read
                       // as the texts cut during that step.
                       const TCutTexts cutTexts;
                       report.Prepare();
                       cut = cutTexts.Lines();
                       const TMetafile page = *report.BRPrinter()->GetPage(1);
                       texts = PageTexts(page);
                       faults = PageFaults(page);
                       const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                       if (!dir.isEmpty()) {
                           EXPECT_TRUE(TMetafilePlayer::Render(page, page.Size()).save(dir + u"/ReserveListPage.png"_s));
                       }
                   };
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                   if (!dir.isEmpty()) {
            EXPECT_TRUE(w->grab().save(dir + u"/ReserveListForm.png"_s));
        }
                   // February 30 exists in no year, so the typed date is invalid whatever the year
                   // field holds.
                   form->Month()->Setnum(2);
                   form->Day()->Setnum(30);
                   QTest::keyClick(form->Day(), Qt::Key_Return);
                   EXPECT_EQ(form->DBGrid1->RowsModel()->rowCount(), 3) << "an impossible date keeps the list";
                   form->reject();
               }});
    // A reservation whose table was deleted since is still listed: nothing booked is hidden.
    EXPECT_EQ(names, (QStringList{u"鈴木"_s, u"山田"_s, u"台なし"_s}));
    // The headings with the moment of printing, every caption, a row's seven fields; each
    // text whole, on the paper and clear of its neighbours (the persons beside the table).
    for (const QString& t : {u"予約一覧表"_s, u"2025年 8月 1日分"_s, u"印刷日時 2025/08/01 18:00"_s, u"開始時刻"_s,
                             u"終了時刻"_s, u"予定時間"_s, u"人数"_s, u"テーブル"_s, u"会員番号"_s, u"氏名"_s, u"21:00"_s,
                             u"22:30"_s, u"1:30"_s, u"2"_s, u"11"_s, u"00000000"_s, u"山田"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    // Both lists also start empty; the texts found above are what prove that a page was made.
    EXPECT_EQ(faults, QStringList());
    EXPECT_EQ(cut, QStringList());
}
