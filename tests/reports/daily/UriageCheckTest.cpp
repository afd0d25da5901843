// The current sales check: parties, persons and amount by department from the day's settled
// sales (a restarted stay adds its amount only, a sale without guests no party, a lounge table
// counts as "レストラン"), today adding the tables still staying after their bills were brought
// up to date; the orders by sales category stay today's when another day is picked.

#include "reports/ReportGrid.h"
#include "reports/daily/UriageCheck.h"
#include "reports/daily/UriageCheckForm.h"

#include "platform/Clock.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QDateEdit>
#include <QScrollBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Seeds one evening of sales and checks the figures twice: straight from the static functions,
// then as the texts the form shows. Both tests rest on the rows written in BeforeModules, so
// changing an amount there moves expectations in both. The function test compares whole rows of
// four columns, the last being the total over the other three. The form test opens the dialog
// modally and copies what it reads into local variables, because the form is gone by the time the
// last checks run.
const QTime ChangeAtSix(6, 0);

class UriageCheckTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;
    // Friday 23:00 lies after the 22:00 check-outs and before the change at six, so Friday is the
    // current day and the table that came in at 22:00 is still staying.
    TPinnedClock FClock{QDateTime(Friday, QTime(23, 0))};

    // The amounts are chosen so that a wrong sum points at its row: 15,000 in the first column can
    // only be receipts 1 and 2 together, and 1,600 can only be receipt 3.
    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        data.UriageClass(10, u"ドリンク"_s, 0).UriageClass(20, u"フード"_s, 0);
        data.MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = Currency(800), .UriageCode = 10});
        data.MenuItem({.Code = 6, .Name = u"枝豆"_s, .Price = Currency(500), .UriageCode = 20});
        // receipt, table, persons, restart count, amount
        const std::tuple<int, int, int, int, int> sales[] = {
            {1, 1, 2, 0, 10000}, {2, 1, 2, 1, 5000}, {3, 128, 0, 0, 1600}, {4, 200, 3, 0, 9000}};
        for (const auto& [receipt, rptr, persons, restart, amount] : sales) {
            data.Uriage({.ReceiptNo = receipt, .Rptr = rptr, .CheckInTime = QDateTime(Friday, QTime(20, 0)),
                         .CheckOutTime = QDateTime(Friday, QTime(22, 0)), .Person = persons});
            // The sale must be inserted first, since the update finds its row by receipt number.
            data.Execute(u"UPDATE \"Uriage\" SET \"ReStartCount\" = :P1 WHERE \"ReceiptNo\" = :P2"_s, {restart, receipt});
            data.UriageCharge(receipt, 1, 1, Currency(amount));
        }
        data.UriageOrder(1, {.MenuCode = 5, .Quantity = 2, .Price = Currency(800), .DateTime = QDateTime(Friday, QTime(20, 30))});
        // Yesterday's sale, and a table staying now with three guests.
        data.Uriage({.ReceiptNo = 5, .Rptr = 2, .CheckInTime = QDateTime(Friday.addDays(-1), QTime(20, 0)),
                     .CheckOutTime = QDateTime(Friday.addDays(-1), QTime(21, 0)), .Person = 1});
        data.UriageCharge(5, 1, 1, Currency(7000));
        data.Visit({.Rptr = 3, .CheckInTime = QDateTime(Friday, QTime(22, 0)), .Guests = {{}, {}, {}}});
        data.Charge(3, 1, 1, Currency(20000));
        // These orders come to 1,300, yet the expected amount for the table is its charge of
        // 20,000; the orders show up in the category totals instead.
        data.Order({.Rptr = 3, .MenuCode = 6, .Quantity = 1, .Price = Currency(500)});
        data.Order({.Rptr = 3, .MenuCode = 5, .Quantity = 1, .Price = Currency(800)});
    }
    using F = TUriageCheck::TFigures;
    // Rounds each column to a whole number so that one comparison covers the row and a failure
    // prints all four values.
    static std::array<int, 4> Row(const F& f, TUriageCheck::TFigure figure)
    {
        std::array<int, 4> row{};
        for (size_t d = 0; d < 4; ++d) row[d] = int(f[figure][d].Round());
        return row;
    }
};

} // namespace

TEST_F(UriageCheckTest, SettledSalesByDepartmentAndTheStayingTablesOnlyWhenAsked)
{
    const auto day = TReportPeriod::Day(Friday, ChangeAtSix);
    const F settled = TUriageCheck::Figures(Db(), day, false);
    EXPECT_EQ(Row(settled, TUriageCheck::fgParties), (std::array<int, 4>{1, 0, 1, 2}));
    // Receipt 2 also has two persons, yet the first column stays at 2 and not 4, because its
    // restart count is 1.
    EXPECT_EQ(Row(settled, TUriageCheck::fgPersons), (std::array<int, 4>{2, 0, 3, 5}));
    EXPECT_EQ(Row(settled, TUriageCheck::fgAmount), (std::array<int, 4>{15000, 1600, 9000, 25600}));
    // Same day, but with the staying tables: table 3 falls in the first column and makes it 1 + 1
    // parties, 2 + 3 persons and 15,000 + 20,000.
    const F now = TUriageCheck::Figures(Db(), day, true);
    EXPECT_EQ(Row(now, TUriageCheck::fgParties), (std::array<int, 4>{2, 0, 1, 3}));
    EXPECT_EQ(Row(now, TUriageCheck::fgPersons), (std::array<int, 4>{5, 0, 3, 8}));
    EXPECT_EQ(Row(now, TUriageCheck::fgAmount), (std::array<int, 4>{35000, 1600, 9000, 45600}));

    // There is no flag for staying tables here. Drinks are 2 × 800 from receipt 1 plus 1 × 800
    // from table 3; food is the single 500.
    const auto totals = TUriageCheck::CategoryTotals(Db(), day);
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].Name, u"ドリンク"_s);
    EXPECT_EQ(totals[0].Price, Currency(2400));   // settled and staying
    EXPECT_EQ(totals[1].Price, Currency(500));
}

TEST_F(UriageCheckTest, TheScreenShowsTodayWithTheStayingTablesAndAnotherDayWithout)
{
    int recalcs = 0;
    QString todayTotal, earlierTotal;
    int categories = 0;
    // Execute blocks inside the first function, so the checks on the open form have to run from
    // the step in the list.
    DriveModal(
        [&] {
            TUriageCheckForm form(Db(), ChangeAtSix);
            form.RecalcOpenBills = [&] { ++recalcs; };
            form.Execute();
        },
        {[&](QWidget* w) {
            auto* form = static_cast<TUriageCheckForm*>(w);
            EXPECT_EQ(form->windowTitle(), u"現状売上確認"_s);
            EXPECT_EQ(form->DateTimePicker1->date(), Friday);
            const TReportRowsModel* figures = form->StringGrid1->RowsModel();
            // Reads the model anew on each call, so the same lambda serves before and after the
            // date change. Column 0 holds the headings, which shifts each department by one.
            const auto total = [figures] { return figures->index(TUriageCheck::fgAmount, 1 + TUriageCheck::dpTotal).data().toString(); };
            todayTotal = total();
            // The figures' names stand as shaded headings, centred; the rows fill the box.
            EXPECT_EQ(form->StringGrid1->RowsModel()->rowCount(), int(TUriageCheck::FigureCount));
            for (int r = 0; r < TUriageCheck::FigureCount; ++r) {
                const QModelIndex heading = figures->index(r, 0);
                EXPECT_EQ(heading.data(Qt::BackgroundRole).value<QColor>(), QColor(0xF0, 0xF0, 0xF0)) << r;
                EXPECT_EQ(heading.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignHCenter | Qt::AlignVCenter);
            }
            EXPECT_EQ(figures->headerData(1 + TUriageCheck::dpFront, Qt::Horizontal).toString(), u"フロント販売"_s);
            QTableView* view = form->StringGrid1->RowsView();
            int rowsHeight = 0;
            // Equal heights mean no empty strip below the last row and no row cut off.
            for (int r = 0; r < TUriageCheck::FigureCount; ++r) rowsHeight += view->rowHeight(r);
            EXPECT_EQ(rowsHeight, view->viewport()->height());
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
            const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
            // Taken before the date changes, so the picture shows today's figures.
            if (!dir.isEmpty()) {
                EXPECT_TRUE(form->grab().save(dir + u"/UriageCheckForm.png"_s));
            }
            // Setting the date is enough to reload the figures; no button is pressed.
            form->DateTimePicker1->setDate(Friday.addDays(-1));
            earlierTotal = total();
            const TReportRowsModel* rows = form->DBGrid1->RowsModel();
            // Receipt 5 has no orders, so rows found here after the switch to yesterday can only
            // be today's.
            categories = rows->rowCount();
            // The amounts in whole yen under a caption at the right, as the figures stand.
            EXPECT_EQ(rows->data(rows->index(0, 1)).toString(), u"2,400"_s);
            EXPECT_EQ(rows->data(rows->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                      Qt::AlignRight | Qt::AlignVCenter);
            EXPECT_EQ(rows->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                      Qt::AlignRight | Qt::AlignVCenter);
            // Ends Execute; without it the modal call would not return and the checks below would
            // not be reached.
            form->reject();
        }});
    // Two days were shown but the bills were recalculated once: moving to the earlier day does not
    // call the hook again.
    EXPECT_EQ(recalcs, 1);
    EXPECT_EQ(todayTotal, u"45,600"_s);
    // Receipt 5 alone; with the staying table it would read 27,000.
    EXPECT_EQ(earlierTotal, u"7,000"_s);
    EXPECT_EQ(categories, 2);
}
