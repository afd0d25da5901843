#include "reports/daily/KaikeiListForm.h"

#include "reports/ReportGrid.h"

#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

TKaikeiListForm::TKaikeiListForm(TDatabase& db, QString storeLine, QWidget* parent)
    : TKaikeiListForm(new TKaikeiList, db, std::move(storeLine), parent)
{
}

TKaikeiListForm::TKaikeiListForm(TKaikeiList* list, TDatabase& db, QString storeLine, QWidget* parent)
    : TDailyListForm(u"KaikeiListForm"_s, std::unique_ptr<TDailyList>(list), db, std::move(storeLine), parent)
    , FKaikei(list)
{
    const QRect grid = DBGrid1->geometry();
    DBGrid1->setGeometry(grid.adjusted(0, 0, 0, -28));
    Label1 = new QLabel(u"明細行をダブルクリックすると詳細が表示されます。"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(grid.left(), grid.bottom() - 22, grid.width(), 22);
    connect(DBGrid1->RowsView(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!ShowReceipt || !index.isValid() || size_t(index.row()) >= FKaikei->Rows.size()) return;
        ShowReceipt(FKaikei->Rows[size_t(index.row())].ReceiptNo);
    });
}
