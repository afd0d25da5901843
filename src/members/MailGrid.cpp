/*
 * Builds and fills the read-only table views of the mail screens. MakeMailGrid sets up the view,
 * ShowMailGrid ties it to a model, and FitMailGrid divides the width and can be called again after
 * a resize.
 */
#include "members/MailGrid.h"

#include "model/GridModel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

QTableView* MakeMailGrid(QWidget* parent, const QString& name, const QRect& at)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setGeometry(at);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

void ShowMailGrid(QTableView* grid, TGridModel& model)
{
    grid->setModel(&model);
    // Must follow setModel, which gives the view a new selection model to connect to.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                     [&model](const QModelIndex& current) { model.SetCurrent(current.row()); });
    // A model without a current row starts at row 0.
    if (model.rowCount() > 0) grid->setCurrentIndex(model.index(std::max(model.Current(), 0), 0));
    FitMailGrid(grid, model);
}

void FitMailGrid(QTableView* grid, const TGridModel& model)
{
    int shares = 0;
    for (const TGridColumn& c : model.Columns()) shares += c.Options.Share;
    const int width = grid->viewport()->width() - grid->verticalScrollBar()->sizeHint().width();
    int column = 0, used = 0;
    for (const TGridColumn& c : model.Columns()) {
        const bool last = column + 1 == int(model.Columns().size());
        // The last column takes the rounding rest: shares 5, 10 and 1 of 700 pixels give 218, 437
        // and 45.
        const int w = last ? width - used : width * c.Options.Share / std::max(shares, 1);
        grid->setColumnWidth(column++, std::max(w, 20));
        used += w;
    }
}
