/*
 * Lists a day's split order lines in a grid and prints the slip of the line that is current. The
 * display action fills a shared TSplitOrders, from which the grid, the print action and the
 * enabling test all work. The list is a snapshot from the last display, whereas the cast shares
 * are read when a slip is printed.
 */
#include "reports/daily/HibetuOrderBackPrint.h"

#include "app/SystemPreset.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/daily/OrderBackNippou.h"

#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const TReportColumns<TSplitOrder> SplitOrderColumns{
    {u"ReceiptNo"_s, u"レシート番号"_s, rkText, [](const TSplitOrder& r) { return QVariant(QString::number(r.ReceiptNo)); }, 12},
    {u"CheckOutTime"_s, u"精算時刻"_s, rkText,
     [](const TSplitOrder& r) { return QVariant(r.CheckOutTime.toString(u"yyyy/MM/dd h:mm:ss"_s)); }, 22},
    {u"Name"_s, u"商品名"_s, rkText, [](const TSplitOrder& r) { return QVariant(r.Name); }, 40},
    {u"Quantity"_s, u"数量"_s, rkCount, [](const TSplitOrder& r) { return QVariant(r.Quantity); }, 6},
    {u"Price"_s, u"金額"_s, rkMoney, [](const TSplitOrder& r) { return MoneyValue(r.Price); }, 14},
};

// The lines listed and the grid they are listed in.
struct TSplitOrders {
    // Grid row i shows Orders[i], so the two must be replaced together or a slip would be printed
    // for the wrong line.
    std::vector<TSplitOrder> Orders;
    TReportGrid* Grid = nullptr;
};

} // namespace

TReportDefinition HibetuOrderBackPrintReport(TDatabase& db)
{
    // Shared by the lambdas below, which outlive this function.
    auto listed = std::make_shared<TSplitOrders>();
    return {
        .Name = u"HibetuOrderBackPrintForm"_s,
        .Key = rsHibetuOrderBackPrint,
        .Frame = ReceiptFrame(528),
        .SetUp =
            [listed](TReportForm& form) {
                listed->Grid = new TReportGrid(&form);
                listed->Grid->setObjectName(u"DBGrid1"_s);
                listed->Grid->setGeometry(8, 120, 544, 400);
                // Orders is still empty here; this gives the grid its columns before the first
                // display.
                listed->Grid->SetTable(Tabulate(SplitOrderColumns, listed->Orders));
                QPushButton* print = form.PrintButton;
                // click() does nothing on a disabled button, so Enter in the grid cannot get round
                // the Enabled test below.
                QObject::connect(listed->Grid->RowsView(), &QTableView::activated, print, [print] { print->click(); });
            },
        .Actions = {{.Caption = u"表示"_s,
                     .Name = "DisplayButton",
                     .Do =
                         [&db, listed](TReportForm&, const QDate& day) {
                             listed->Orders = ReadSplitOrders(db, TReportPeriod::Day(day, SystemPreset.UpdateTime));
                             listed->Grid->SetTable(Tabulate(SplitOrderColumns, listed->Orders));
                             // Makes a line current at once, so printing needs no click in the
                             // grid first.
                             if (!listed->Orders.empty()) listed->Grid->RowsView()->selectRow(0);
                             listed->Grid->RowsView()->setFocus();
                         },
                     .FocusDay = false},
                    {.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do =
                         [&db, listed](TReportForm& form, const QDate&) {
                             const int row = listed->Grid->RowsView()->currentIndex().row();
                             // The row is -1 when no line is current.
                             if (row < 0 || size_t(row) >= listed->Orders.size()) return;
                             const TSplitOrder order = listed->Orders[size_t(row)];
                             form.Sinks.QueueReceipt(
                                 SplitSlipText(form.Sinks.ReceiptText(), order, ReadSplitShares(db, order.KeyNo)));
                         },
                     .Enabled = [listed] { return !listed->Orders.empty(); },
                     .FocusDay = false}},
    };
}
