/*
 * Runs one dialog in two modes over the same grid: editing the back shares of an order's casts, or
 * choosing the earlier order that a return undoes. Execute finds the casts, divides the totals,
 * shows the shares if there is something to ask and writes them last, so leaving early writes
 * nothing. The shares run parallel to the casts, one per grid row, and CellChanged keeps them in
 * step with the typed cells. The flag FLoading marks changes made by the code itself, which would
 * otherwise come back as if typed.
 */
#include "floor/DivideOrderBackForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "model/MenuItemDataModule.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr int DivideOrderBackWidth = 640, DivideOrderBackHeight = 534;
constexpr int SplitGridTop = 96, GridLeft = 12, GridWidth = DivideOrderBackWidth - 24;

// The edit text of a share: the value with six decimals, as typed values are read back.
QString EditText(Currency value)
{
    return QString::number(value.ToDouble(), 'f', 6);
}

// Shows the shares right aligned, points with two decimals and amounts as money, while the
// cells keep the plain number for editing.
class TShareDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Changes only what is painted: a share of 1500 keeps its six-decimal text in the cell, which
    // the editor opens with. Columns 2 and 3 are painted as money, 1 and 4 as points; text that
    // does not parse is painted as it is.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == 0) return;
        Currency value;
        if (!ParseOrderBackValue(index.data(Qt::EditRole).toString(), value)) return;
        const bool money = index.column() == 2 || index.column() == 3;
        option->text = money ? OrderBackMoneyText(value) : OrderBackPointText(value);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};
} // namespace

TDivideOrderBackForm::TDivideOrderBackForm(TDatabase& db, int clientNo, QWidget* parent)
    : TBaseForm(u"DivideOrderBackForm"_s, parent), FDb(db), FClientNo(clientNo), FSplit(db, clientNo)
{
    setWindowTitle(u"オーダーポイント分割"_s);
    resize(DivideOrderBackWidth, DivideOrderBackHeight);

    auto* nameLabel = new QLabel(u"商品名"_s, this);
    nameLabel->setGeometry(12, 14, 80, 28);
    ItemNameEdit = new QLineEdit(this);
    ItemNameEdit->setObjectName(u"ItemNameEdit"_s);
    ItemNameEdit->setGeometry(96, 14, 360, 28);
    ItemNameEdit->setReadOnly(true);
    auto* priceLabel = new QLabel(u"金額"_s, this);
    priceLabel->setGeometry(12, 52, 80, 28);
    PriceEdit = new QLineEdit(this);
    PriceEdit->setObjectName(u"PriceEdit"_s);
    PriceEdit->setGeometry(96, 52, 160, 28);
    PriceEdit->setReadOnly(true);
    PriceEdit->setAlignment(Qt::AlignRight);
    for (QLineEdit* e : {ItemNameEdit, PriceEdit}) e->setFocusPolicy(Qt::NoFocus);

    StringGrid1 = new QTableWidget(0, 5, this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(GridLeft, SplitGridTop, GridWidth, 200);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setStyleSheet(u"QTableWidget { selection-background-color: blue; selection-color: white; }"_s);
    StringGrid1->setItemDelegate(new TShareDelegate(StringGrid1));
    // This signal also fires when the code sets an item or its text, hence the FLoading guard in
    // the methods that fill or rewrite cells.
    connect(StringGrid1, &QTableWidget::itemChanged, this, &TDivideOrderBackForm::CellChanged);

    ExecButton = new QPushButton(u"確定"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(DivideOrderBackWidth - 264, DivideOrderBackHeight - 60, 120, 48);
    ExecButton->setAutoDefault(false);
    CloseButton()->setText(u"キャンセル"_s);
    CloseButton()->setGeometry(DivideOrderBackWidth - 136, DivideOrderBackHeight - 60, 120, 48);
    CloseButton()->setAutoDefault(false);
    connect(ExecButton, &QPushButton::clicked, this, &TDivideOrderBackForm::ExecButtonClick);
}

// Takes 80 percent of the screen height: 1080 gives 864 / 534, a factor of about 1.62, while 600
// gives 480 / 534 and shrinks the dialog to about 0.9. Screens no taller than the dialog keep 1.0.
void TDivideOrderBackForm::FitToScreen()
{
    const int height = ScreenRect().height();
    ScaleCentred(height > DivideOrderBackHeight ? (height * 8.0 / 10.0) / DivideOrderBackHeight : 1.0);
}

void TDivideOrderBackForm::ShowItem(const TMyMenuItem& item, const Currency& price)
{
    ItemNameEdit->setText(item.Name);
    PriceEdit->setText(price.ToYenString());
}

int TDivideOrderBackForm::Execute(const TMyMenuItem& MenuItem, const Currency& Price, int Quantity, qint64 KeyNo,
                                  int Rptr)
{
    ShowItem(MenuItem, Price);
    if (Quantity < 0) {
        // A return takes the casts of the order it undoes.
        TDivideOrderBackForm choice(FDb, FClientNo, parentWidget());
        // The choice runs in a second dialog because SelectOrder switches its own instance to
        // selection mode for good, with another title and no share editing. This instance is still
        // needed for the shares.
        FCasts = FSplit.OrderCasts(choice.SelectOrder(MenuItem, Price, Rptr));
    } else {
        FCasts = FSplit.SplitCasts(Rptr);
    }
    // Has to precede the division, which needs at least one cast to share among.
    if (FCasts.empty()) return 3;
    FTotal = OrderBackTotals(MenuItem, Quantity);
    FShares = DivideOrderBack(FTotal, int(FCasts.size()));
    int result = 1;
    // A single cast takes the whole total without a dialog, unless the system option forces the
    // question.
    if (FCasts.size() > 1 || SystemOption(spForceDivideOrderBack)) {
        ShowShares();
        result = exec();
        if (result != mrOk) return result;
    }
    // Reached with the equal shares untouched or with those the staff confirmed, since CellChanged
    // stores each accepted value in FShares directly.
    FSplit.WritePending(KeyNo, FCasts, FShares);
    return result;
}

// Sets selection mode before anything is shown; from then on CellChanged ignores the grid and the
// confirm button closes at once. Only two or more earlier orders open the dialog.
qint64 TDivideOrderBackForm::SelectOrder(const TMyMenuItem& MenuItem, const Currency& Price, int Rptr)
{
    SelectOrderMode = true;
    setWindowTitle(u"削除対象オーダー選択"_s);
    ShowItem(MenuItem, Price);
    FOrders = FSplit.EarlierOrders(Rptr, MenuItem.Code);
    if (FOrders.empty()) return 0;
    if (FOrders.size() == 1) return FOrders.front().KeyNo;
    ShowOrders();
    if (exec() != mrOk) return 0;
    const int row = StringGrid1->currentRow();
    // With no current row the grid reports -1, which comes back as 0, the same as a cancelled
    // choice.
    return row >= 0 && row < int(FOrders.size()) ? FOrders[size_t(row)].KeyNo : 0;
}

void TDivideOrderBackForm::ShowShares()
{
    // Filling the cells raises itemChanged for each of them; without the flag every one would be
    // parsed and written back as a typed share.
    FLoading = true;
    StringGrid1->setColumnCount(5);
    StringGrid1->setHorizontalHeaderLabels({u"キャスト名"_s, u"バックポイント"_s, u"バック金額"_s, u"Other1"_s, u"Other2"_s});
    StringGrid1->setRowCount(int(FCasts.size()));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    for (int r = 0; r < int(FCasts.size()); ++r) {
        auto* name = new QTableWidgetItem(FCasts[size_t(r)].Name);
        // Leaving out the editable flag keeps the cast's name fixed while the value cells beside
        // it can be edited.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        StringGrid1->setItem(r, 0, name);
        for (int c = 1; c <= TOrderBackValues::ColumnCount; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(EditText(FShares[size_t(r)].Column(c))));
    }
    // Four value columns as wide as their longest heading; the name takes the rest.
    const int w = QFontMetrics(StringGrid1->font()).horizontalAdvance(u"バックポイント"_s) + 8;
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c <= TOrderBackValues::ColumnCount; ++c) StringGrid1->setColumnWidth(c, w);
    FitGrid();
    // Starts on the first value cell, as column 0 cannot be edited.
    StringGrid1->setCurrentCell(0, 1);
    FLoading = false;
}

void TDivideOrderBackForm::ShowOrders()
{
    FLoading = true;
    StringGrid1->setColumnCount(2);
    StringGrid1->setHorizontalHeaderLabels({u"オーダー時刻"_s, u"ポイント付加対象キャスト"_s});
    StringGrid1->setRowCount(int(FOrders.size()));
    // Whole rows are selected because a row stands for one order; SelectOrder uses the row number
    // as the index into FOrders, so the rows must keep that order.
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < int(FOrders.size()); ++r) {
        auto* time = new QTableWidgetItem(FOrders[size_t(r)].Time.toString(u"hh:mm:ss"_s));
        time->setTextAlignment(Qt::AlignCenter);
        StringGrid1->setItem(r, 0, time);
        StringGrid1->setItem(r, 1, new QTableWidgetItem(FOrders[size_t(r)].CastNames.join(u"，"_s)));
    }
    StringGrid1->setColumnWidth(0, QFontMetrics(StringGrid1->font()).horizontalAdvance(u"オーダー時刻"_s) + 8);
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    FitGrid();
    StringGrid1->setCurrentCell(0, 0);
    FLoading = false;
}

void TDivideOrderBackForm::FitGrid()
{
    const int rowHeight = StringGrid1->verticalHeader()->defaultSectionSize();
    const int rows = StringGrid1->rowCount();
    const int wanted = StringGrid1->horizontalHeader()->sizeHint().height() + rows * (rowHeight + 1) + 4;
    // The height is capped at 534 - 96 - 72 = 366, which ends the grid at 462, 12 above the
    // buttons at 474. Further rows are reached by scrolling.
    StringGrid1->resize(GridWidth, std::min(wanted, DivideOrderBackHeight - SplitGridTop - 72));
}

void TDivideOrderBackForm::CellChanged(QTableWidgetItem* item)
{
    if (FLoading || SelectOrderMode || item->column() < 1) return;
    const size_t row = size_t(item->row());
    const int column = item->column();
    Currency value;
    // Rewriting the text below raises itemChanged again, and the flag stops this method from
    // calling itself.
    FLoading = true;
    if (ParseOrderBackValue(item->text(), value)) {
        FShares[row].Column(column) = value;
        // Brings the typed text to the common form, so 12.5 becomes 12.500000 in the cell.
        item->setText(EditText(value));
        FLoading = false;
        FBadCell = false;
        return;
    }
    // FShares still holds the last accepted value, so the refused text is replaced by it.
    item->setText(EditText(FShares[row].Column(column)));
    FLoading = false;
    FBadCell = true;
    Prompt().Warning(u"正しい数値ではありません"_s);
    // The cell stays in edit mode until it holds a number.
    QTimer::singleShot(0, this, [this, item] {
        // Runs on a later turn of the event loop, because the editor that delivered the refused
        // text is still closing when CellChanged is called.
        StringGrid1->setCurrentItem(item);
        StringGrid1->editItem(item);
    });
}

void TDivideOrderBackForm::ExecButtonClick()
{
    if (SelectOrderMode) {
        done(mrOk);
        return;
    }
    // A cell still being typed in is taken first (its editor loses the focus); a refused
    // value keeps the dialog open.
    ExecButton->setFocus();
    // Moving the focus commits the open editor, so CellChanged has already run and the flag speaks
    // for the last typed value.
    if (FBadCell) return;
    // The edited shares are compared with the totals and staff are asked about a difference. A
    // result above 0 is the column to correct, and the dialog stays open on its first row.
    const int column = ConfirmShareTotals(FTotal, FShares, [](const QString& question) {
        return Prompt().Warning(question, mbYesNo) == idYes;
    });
    if (column > 0) {
        StringGrid1->setCurrentCell(0, column);
        StringGrid1->setFocus();
        return;
    }
    done(mrOk);
}
