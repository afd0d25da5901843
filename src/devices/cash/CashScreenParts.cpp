/*
 * Supplies the layout, list and caption widgets used by the cash screens. The list and its grid
 * model keep each other's current row in step through two signal connections, except in a multi
 * list, where the model does not move the selection. Column widths are worked out again on each
 * resize.
 */
#include "devices/cash/CashScreenParts.h"

#include "model/GridModel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

TCashColumn CenteredCashColumn(QDialog* form, const QString& title, int width, int pointSize)
{
    form->setWindowTitle(title);
    form->resize(1366, 768);
    QFont big = form->font();
    big.setPointSize(pointSize);
    form->setFont(big);
    auto* panel = new QWidget(form);
    panel->setFixedWidth(width);
    auto* column = new QVBoxLayout(panel);
    auto* caption = new QLabel(title, panel);
    QFont titleFont = big;
    titleFont.setPointSize(22);
    titleFont.setBold(true);
    caption->setFont(titleFont);
    caption->setAlignment(Qt::AlignCenter);
    // Half of the vertical centring; the other half is the stretch the caller adds at the end.
    column->addStretch();
    column->addWidget(caption);
    auto* outer = new QHBoxLayout(form);
    outer->addStretch();
    outer->addWidget(panel);
    outer->addStretch();
    // Both belong to the form through Qt's parent chain, so the caller must not delete them.
    return {panel, column};
}

TCashList::TCashList(TGridModel& model, const QString& name, QWidget* parent, bool multi)
    : QTableView(parent), FModel(model)
{
    setObjectName(name);
    setModel(&model);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    horizontalHeader()->setStretchLastSection(true);
    // View to model: an invalid index has row -1, so losing the current row reaches the model as
    // -1. The signal comes when the row changes, which stops the two connections from calling each
    // other endlessly.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
            [&model](const QModelIndex& current) { model.SetCurrent(current.row()); });
    // Model to view. A multi list leaves this out, as selectRow would replace the rows the user
    // has picked.
    if (!multi)
        connect(&model, &TGridModel::CurrentChanged, this, [this](int row) {
            if (row >= 0) selectRow(row);
        });
}

std::vector<int> TCashList::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    // Qt promises no order for selectedRows, so the ascending order is made here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TCashList::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    FitColumns();
}

// Shares 6, 10, 52 and 12 add up to 80; at a width of 800 the first three columns get 60, 100 and
// 520, and the last stretches over the rest. The lower bound of 1 avoids a division by zero when
// no column has a share, and c + 1 keeps the unsigned comparison right for an empty list.
void TCashList::FitColumns()
{
    const std::vector<TGridColumn>& columns = FModel.Columns();
    int shares = 0;
    for (const TGridColumn& c : columns) shares += c.Options.Share;
    const int width = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (size_t c = 0; c + 1 < columns.size(); ++c)
        setColumnWidth(int(c), width * columns[c].Options.Share / std::max(shares, 1));
}

TClickLabel::TClickLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
    : QLabel(text, parent), FClicked(std::move(clicked))
{
}

void TClickLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && FClicked) FClicked();
    QLabel::mousePressEvent(e);
}
