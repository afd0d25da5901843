#include "masters/MasterGrid.h"

#include "model/GridModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

TMasterGrid::TMasterGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(u"DBGrid1"_s);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(26);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
}

void TMasterGrid::SetGridModel(TGridModel& model)
{
    FModel = &model;
    setModel(&model);
    FEditsInPlace = false;
    for (const TGridColumn& c : model.Columns())
        FEditsInPlace = FEditsInPlace || c.Options.Editable;
    setEditTriggers(FEditsInPlace ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    // The view moves its current row itself while rows come and go; the model says where it is.
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { FShowing = true; });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { FShowing = false; });
    connect(&model, &TGridModel::CurrentChanged, this, &TMasterGrid::ShowCurrent);
    connect(&model, &QAbstractItemModel::modelReset, this, &TMasterGrid::ShowCurrent);
    FitColumns();
}

void TMasterGrid::ShowCurrent()
{
    FShowing = true;
    const int row = FModel->Current();
    if (row >= 0) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(FModel->index(row, column));
        scrollTo(currentIndex());
    } else {
        selectionModel()->clearCurrentIndex();
    }
    FShowing = false;
}

void TMasterGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (FShowing || !FModel || !current.isValid() || current.row() == FModel->Current()) return;
    if (FModel->Editing() && FLeaveEdit && !FLeaveEdit()) {
        // The edit stays: back to its row once the view has finished moving.
        QTimer::singleShot(0, this, &TMasterGrid::ShowCurrent);
        return;
    }
    FModel->SetCurrent(current.row());
}

void TMasterGrid::focusInEvent(QFocusEvent* e)
{
    // Leaving the fields for the list drops the edit, unasked.
    if (FModel && FModel->Editing() && !FEditsInPlace) FModel->Cancel();
    QTableView::focusInEvent(e);
}

void TMasterGrid::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != QAbstractItemView::EditingState
        && !FEditsInPlace) {
        emit EnterPressed();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TMasterGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    FitColumns();
}

void TMasterGrid::FitColumns()
{
    if (!FModel) return;
    const auto& columns = FModel->Columns();
    int shares = 0;
    for (const TGridColumn& c : columns) shares += c.Options.Share;
    const int width = this->width() - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                    - int(columns.size()) - 3;
    // The last column takes the rest.
    for (int i = 0; i + 1 < int(columns.size()); ++i)
        setColumnWidth(i, std::max(8, width * columns[size_t(i)].Options.Share / std::max(1, shares)));
}
