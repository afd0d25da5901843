#pragma once
// The parts of the settlement's panels, shared by the screens on a bill: a caption, a sunken
// white field that shows a value (amounts to the right, texts to the left), a grid cell, a
// grid's rows set at once, and a grid whose name column takes what the others leave.

#include "platform/Currency.h"

#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

QLabel* PanelCaption(QWidget* parent, const QString& text, const QRect& at);
QLabel* PanelField(QWidget* parent, const QString& name, const QRect& at, bool right = true);
// An amount as the panels show it, with the yen sign.
QString PanelYen(Currency c);
QTableWidgetItem* PanelCell(const QString& text, bool right = false);
// A grid's rows, as many as rows, set by fillRow one row at a time; the view hears of the new
// cells once, at the end, not cell by cell.
void FillRows(QTableWidget* grid, int rows, const std::function<void(int row)>& fillRow);
// The name column takes what the quantity and amount columns leave, whatever the scale; those
// keep the widths FitColumns gives them.
void FitNameColumn(QTableWidget* grid, int nameColumn);
// The columns beside the name as wide as their widest cell or title, in the fonts the grid has
// now: measured once for a set of rows and once after the scale changed the fonts (a header
// fitting to contents by itself measures every row again at each font change).
void FitColumns(QTableWidget* grid);
