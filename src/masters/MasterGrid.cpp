#include "masters/MasterGrid.h"

#include "model/GridModel.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The cell typed into next stands out of its selected row: drawn unselected in a frame of the
// selection's colour, so that staff see where a figure will go.
class TCurrentCellDelegate : public QStyledItemDelegate {
public:
    explicit TCurrentCellDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), FView(view) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index != FView->currentIndex()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell(option);
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(option.rect, option.palette.brush(QPalette::Base));   // over the row's selection
        QStyledItemDelegate::paint(painter, cell, index);
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

private:
    QAbstractItemView* FView;
};

} // namespace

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
    FColumn = 0;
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

void TMasterGrid::MoveOnEnter(std::function<void()> afterLast)
{
    FMoveOnEnter = true;
    FAfterLast = std::move(afterLast);
    setItemDelegate(new TCurrentCellDelegate(this));
    // Only an editor's Enter closes it with this hint (a move to another row closes it through
    // the view itself): by now its text is in the row.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache) EnterMove();
            });
}

bool TMasterGrid::Editable(int column) const
{
    return FModel && column >= 0 && column < int(FModel->Columns().size())
        && FModel->Columns()[size_t(column)].Options.Editable;
}

int TMasterGrid::EditableColumnFor(int column) const
{
    const int count = FModel ? int(FModel->Columns().size()) : 0;
    for (int c = column; c < count; ++c)
        if (Editable(c)) return c;
    for (int c = std::min(column, count) - 1; c >= 0; --c)
        if (Editable(c)) return c;
    return -1;
}

void TMasterGrid::EnterMove()
{
    const QModelIndex at = currentIndex();
    if (!FModel || !at.isValid()) return;
    int next = -1;
    if (Editable(at.column()))
        for (int c = at.column() + 1; c < FModel->columnCount() && next < 0; ++c)
            if (Editable(c)) next = c;
    if (next >= 0) {
        setCurrentIndex(FModel->index(at.row(), next));
    } else if (at.row() + 1 < FModel->rowCount()) {
        setCurrentIndex(FModel->index(at.row() + 1, EditableColumnFor(0)));
    } else {
        if (FModel->Editing() && FLeaveEdit && !FLeaveEdit()) return;
        if (FAfterLast) FAfterLast();
    }
}

void TMasterGrid::ShowCurrent()
{
    FShowing = true;
    const int row = FModel->Current();
    if (row >= 0) {
        setCurrentIndex(FModel->index(row, std::clamp(FColumn, 0, std::max(0, FModel->columnCount() - 1))));
        scrollTo(currentIndex());
    } else {
        selectionModel()->clearCurrentIndex();
    }
    FShowing = false;
}

void TMasterGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!FModel || !current.isValid()) return;
    if (FMoveOnEnter && !Editable(current.column())) {
        if (const int column = EditableColumnFor(current.column()); column >= 0) {
            selectionModel()->setCurrentIndex(FModel->index(current.row(), column), QItemSelectionModel::NoUpdate);
            return;
        }
    }
    const int left = FColumn;
    // Kept first: storing the row left reads the rows again, which forgets the view's column.
    FColumn = current.column();
    if (FShowing || current.row() == FModel->Current()) return;
    if (FModel->Editing() && FLeaveEdit && !FLeaveEdit()) {
        // The edit stays: back to its row and cell once the view has finished moving.
        FColumn = left;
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
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (FMoveOnEnter) {
            // An editor's Enter comes on here once the editor has seen it: its closing moves on.
            if (state() != QAbstractItemView::EditingState) EnterMove();
            e->accept();
            return;
        }
        if (state() != QAbstractItemView::EditingState && !FEditsInPlace) {
            emit EnterPressed();
            e->accept();
            return;
        }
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
