#pragma once
// The read-only lists of the mail screens (sent texts, error members, received mails): a
// table view over a TGridModel that selects whole rows, keeps the model's current row with
// the view's and shares the width among the columns by their Share.
//
//     QTableView* grid = MakeMailGrid(this, u"LogGrid"_s, QRect(12, 12, 600, 400));
//     ShowMailGrid(grid, *model);

#include <QRect>
#include <QString>

class QTableView;
class QWidget;
class TGridModel;

QTableView* MakeMailGrid(QWidget* parent, const QString& name, const QRect& at);
// Puts the model on the grid, follows its current row and fits the columns.
void ShowMailGrid(QTableView* grid, TGridModel& model);
void FitMailGrid(QTableView* grid, const TGridModel& model);
