/*
 * Lists a day's split order lines and prints the slip of the current one. Display fills FOrders
 * and the grid together, UpdateButtons ties printing to the list not being empty, and PrintCurrent
 * serves both the button and the activation of a grid row.
 */
#include "reports/daily/HibetuOrderBackPrintForm.h"

#include "reports/ReportGrid.h"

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

} // namespace

THibetuOrderBackPrintForm::THibetuOrderBackPrintForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(u"HibetuOrderBackPrintForm"_s, u"日別分割処理印字"_s, db, std::move(outputs), parent)
{
    DisplayButton = AddButton(u"表示"_s, "DisplayButton");
    AddButton(u"印刷"_s, "PrintButton");
    DBGrid1 = new TReportGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(8, ButtonTop + 56, DesignWidth - 16, 400);
    // FOrders is empty at this point; the table sets up the columns.
    DBGrid1->SetTable(Tabulate(SplitOrderColumns, FOrders));
    Finish(ButtonTop + 464);
    UpdateButtons();
    connect(DisplayButton, &QPushButton::clicked, this, [this] { Display(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintCurrent(); });
    connect(DBGrid1->RowsView(), &QTableView::activated, this, [this] { PrintCurrent(); });
}

void THibetuOrderBackPrintForm::UpdateButtons()
{
    PrintButton->setEnabled(!FOrders.empty());
}

void THibetuOrderBackPrintForm::Display()
{
    Run([this] {
        // FOrders and the grid change in step, because PrintCurrent uses the grid's row number as
        // an index into FOrders.
        FOrders = ReadSplitOrders(Db(), Period());
        DBGrid1->SetTable(Tabulate(SplitOrderColumns, FOrders));
        if (!FOrders.empty()) DBGrid1->RowsView()->selectRow(0);
    }, false);
    DBGrid1->RowsView()->setFocus();
}

void THibetuOrderBackPrintForm::PrintCurrent()
{
    const int row = DBGrid1->RowsView()->currentIndex().row();
    // A row can be activated from the grid while the button is disabled, so the button's state is
    // tested here as well; row is -1 when no line is current.
    if (row < 0 || size_t(row) >= FOrders.size() || !PrintButton->isEnabled()) return;
    const TSplitOrder order = FOrders[size_t(row)];
    Run([&] { Queue(SplitSlipText(Text(), order, ReadSplitShares(Db(), order.KeyNo))); }, false);
}
