/*
 * Shows the receipt list in a grid with a hint below it, and passes the number of a double-clicked
 * receipt to ShowReceipt.
 */
#include "reports/daily/KaikeiListForm.h"

#include "reports/ReportGrid.h"

#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

TKaikeiListForm::TKaikeiListForm(TDatabase& db, QString storeLine, QWidget* parent)
    : TKaikeiListForm(new TKaikeiList, db, std::move(storeLine), parent)
{
}

// The base class takes ownership of list; FKaikei only keeps its concrete type at hand for access
// to Rows.
TKaikeiListForm::TKaikeiListForm(TKaikeiList* list, TDatabase& db, QString storeLine, QWidget* parent)
    : TDailyListForm(u"KaikeiListForm"_s, std::unique_ptr<TDailyList>(list), db, std::move(storeLine), parent)
    , FKaikei(list)
{
    const QRect grid = DBGrid1->geometry();
    DBGrid1->setGeometry(grid.adjusted(0, 0, 0, -28));
    const QString money = u"1,234,567"_s, time = u"99:99"_s, cast = u"指名キャスト名漢字"_s;
    // One sample per column, in the order of KaikeiColumns; a column added there needs its sample
    // here.
    DBGrid1->SetColumnSamples({u"伝票番号"_s, u"伝票番号"_s, u"会員氏名漢字"_s, time, time, time, u"客数"_s, money,
                               u"SET数"_s, money, u"指名数"_s, money, money, cast, cast, cast, cast});
    Label1 = new QLabel(u"明細行をダブルクリックすると詳細が表示されます。"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(grid.left(), grid.bottom() - 22, grid.width(), 22);
    connect(DBGrid1->RowsView(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The grid row is used directly as index into Rows, so both must keep the same order.
        // Without a ShowReceipt handler the double click does nothing.
        if (!ShowReceipt || !index.isValid() || size_t(index.row()) >= FKaikei->Rows.size()) return;
        ShowReceipt(FKaikei->Rows[size_t(index.row())].ReceiptNo);
    });
}
