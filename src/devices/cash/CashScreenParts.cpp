#include "devices/cash/CashScreenParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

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
    column->addStretch();
    column->addWidget(caption);
    auto* outer = new QHBoxLayout(form);
    outer->addStretch();
    outer->addWidget(panel);
    outer->addStretch();
    return {panel, column};
}

QTableWidget* CashGrid(QWidget* parent, const QString& name, const QStringList& titles, bool multi)
{
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);   // the last column takes what is left
    return grid;
}

void SetCashGridRow(QTableWidget* grid, int row, const QStringList& cells, const std::vector<bool>& rightAligned)
{
    if (grid->rowCount() <= row) grid->setRowCount(row + 1);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (size_t(c) < rightAligned.size() && rightAligned[size_t(c)])
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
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
