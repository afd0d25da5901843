#pragma once
// The picker of a table's cell on the floor ("表示位置選択"): a grid shaped like this terminal's
// floor layout, each cell showing its number (column + row × columns, left to right, top to
// bottom), the table's cell preselected; 決定 takes the chosen cell. A position outside the
// layout preselects nothing.

#include "app/forms/BaseForm.h"

class QLabel;
class QTableWidget;

class TSelectDisplayPointerForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSelectDisplayPointerForm(QWidget* parent = nullptr);

    // The picker for the table numbered tableNo: mrOk with the chosen cell in displayPointer,
    // or mrCancel and displayPointer as it was.
    int Execute(int tableNo, int& displayPointer);

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Cells fill the grid; the numbers are half a cell high.
    void FitCells();

    QLabel* Label1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;   // the base form's key filter sees events before it exists
    QPushButton* ExecButton = nullptr;
};
