#pragma once
// The list of a master screen over its TGridModel: whole rows selected, the view's current row
// and the model's kept together, the columns sharing the width as their Share says (the width
// less a scroll bar, a line per column and 3 pixels). Cells of editable columns are typed into
// in place; in a list without them, focusing the list drops the model's edit unasked.
//
// Moving to another row while the model edits drops the edit, unless SetLeaveEdit says what to
// do instead (post it: a false result keeps the row).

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

signals:
    // Enter on a row (not while a cell is typed into).
    void EnterPressed();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void ShowCurrent();
    void FitColumns();

    TGridModel* FModel = nullptr;
    std::function<bool()> FLeaveEdit;
    bool FEditsInPlace = false;
    bool FShowing = false;
};
