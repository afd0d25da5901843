#pragma once
// The list of a master screen over its TGridModel: whole rows selected, the view's current row
// and the model's kept together, the columns sharing the width as their Share says (the width
// less a scroll bar, a line per column and 3 pixels). Cells of editable columns are typed into
// in place; in a list without them, focusing the list drops the model's edit unasked.
//
// Moving to another row while the model edits drops the edit, unless SetLeaveEdit says what to
// do instead (post it: a false result keeps the row).
//
// A list typed into in place can be worked from the keys alone (MoveOnEnter): its current cell
// is always an editable one, and Enter moves on once what was typed is in the row.

#include <QTableView>
#include <functional>

class TGridModel;

class TMasterGrid : public QTableView {
    Q_OBJECT
public:
    explicit TMasterGrid(QWidget* parent = nullptr);

    // The model outlives the grid's use of it.
    void SetGridModel(TGridModel& model);
    TGridModel& GridModel() const { return *FModel; }
    void SetLeaveEdit(std::function<bool()> leave) { FLeaveEdit = std::move(leave); }
    bool EditsInPlace() const { return FEditsInPlace; }
    // The current cell is drawn framed in its row. A click or an arrow onto a read-only column
    // lands on the next editable column to its right (else the last editable one), so typing
    // always goes into a cell that keeps it.
    // Enter, on the list or in a cell's editor (once its text is in the row), moves to the next
    // editable column of the row, from the row's last one to the first editable column of the
    // next row; past the last row the row is left as by a move (SetLeaveEdit) and afterLast runs.
    void MoveOnEnter(std::function<void()> afterLast = {});

signals:
    // Enter on a row of a list not typed into in place.
    void EnterPressed();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void ShowCurrent();
    void FitColumns();
    void EnterMove();
    bool Editable(int column) const;
    // The editable column a click or an arrow onto column lands on; -1 when none is editable.
    int EditableColumnFor(int column) const;

    TGridModel* FModel = nullptr;
    std::function<bool()> FLeaveEdit;
    bool FEditsInPlace = false;
    bool FMoveOnEnter = false;
    std::function<void()> FAfterLast;
    bool FShowing = false;
    // The column the current cell keeps while the rows are read again (a reset forgets it).
    int FColumn = 0;
};
