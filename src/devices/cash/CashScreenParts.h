#pragma once
// Widgets the cash screens share: the full-screen column under a large title, a read-only
// list of whole rows, and a caption that opens something when clicked.

#include <QLabel>
#include <QTableView>
#include <functional>
#include <vector>

class QDialog;
class QVBoxLayout;
class TGridModel;

// The full-screen form of the money counts: the form at 1366 x 768 in a font of pointSize, a
// column of the given width centred on it with the title on top. The caller fills the column
// (its parent widget is Panel) and ends it with a stretch.
struct TCashColumn {
    QWidget* Panel;
    QVBoxLayout* Column;
};
TCashColumn CenteredCashColumn(QDialog* form, const QString& title, int width, int pointSize);

// A read-only list of whole rows over a TGridModel, the model's titles and alignments as
// they are. The columns share the width by their Share, leaving room for a scroll bar; the
// last takes what is left. One row is selected at a time and it is the model's current row,
// after each reading too. A multi list lets the user pick any rows instead, and a reading
// leaves none picked.
class TCashList : public QTableView {
    Q_OBJECT
public:
    // The model outlives the list.
    TCashList(TGridModel& model, const QString& name, QWidget* parent, bool multi = false);
    // The rows selected, in order.
    std::vector<int> SelectedRows() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void FitColumns();

    TGridModel& FModel;
};

class TClickLabel : public QLabel {
    Q_OBJECT
public:
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> clicked);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::function<void()> FClicked;
};
