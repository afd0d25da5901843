#pragma once
// Widgets the cash screens share: the full-screen column under a large title, a read-only
// list of whole rows, and a caption that opens something when clicked.

#include <QLabel>
#include <QStringList>
#include <functional>

class QDialog;
class QTableWidget;
class QVBoxLayout;

// The full-screen form of the money counts: the form at 1366 x 768 in a font of pointSize, a
// column of the given width centred on it with the title on top. The caller fills the column
// (its parent widget is Panel) and ends it with a stretch.
struct TCashColumn {
    QWidget* Panel;
    QVBoxLayout* Column;
};
TCashColumn CenteredCashColumn(QDialog* form, const QString& title, int width, int pointSize);

// A read-only grid of whole rows with the given column titles; one row selected at a time
// unless multi.
QTableWidget* CashGrid(QWidget* parent, const QString& name, const QStringList& titles, bool multi = false);
// Replaces row of the grid with the texts (right-aligned where rightAligned says so).
void SetCashGridRow(QTableWidget* grid, int row, const QStringList& cells, const std::vector<bool>& rightAligned = {});

class TClickLabel : public QLabel {
    Q_OBJECT
public:
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> clicked);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::function<void()> FClicked;
};
