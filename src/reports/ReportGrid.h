#pragma once
// The report grid: the day or person rows of a TReportTable with its totals rows beneath in a
// grid of their own that keeps the columns' widths and scrolls sideways with the rows; columns
// may stay in place at the left and the right. Money
// and numbers right-aligned, the selected row white on blue, captions centred when they fit
// the column and left-aligned otherwise (at the right where a column asks). The models are read-only; a report screen sets a new
// table after each calculation.
//
//     TReportGrid* grid = new TReportGrid(this);
//     grid->SetTable(Tabulate(columns, calculator.Days(period)));

#include "reports/ReportTable.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QWidget>

class QTableView;

// A TReportTable's rows (or its totals) as a read-only item model.
class TReportRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TPart { Rows, Totals };
    explicit TReportRowsModel(TPart part, QObject* parent = nullptr) : QAbstractTableModel(parent), FPart(part) {}

    void SetTable(const TReportTable& table);
    const TReportTable& Table() const { return FTable; }
    // Which captions fit their columns as shown (centred) and which do not (left-aligned).
    void SetCaptionFits(std::vector<bool> fits);
    // The font of the figures of the columns with BoldFigures that are not zero.
    void SetBoldFont(const QFont& font) { FBoldFont = font; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::vector<TReportValues>& Part() const { return FPart == Rows ? FTable.Rows : FTable.Totals; }

    TPart FPart;
    TReportTable FTable;
    std::vector<bool> FCaptionFits;
    QFont FBoldFont;
};

class TReportGrid : public QWidget {
    Q_OBJECT
public:
    explicit TReportGrid(QWidget* parent = nullptr);

    // The table as shown: the columns of the file alone are left out. Unless the samples or
    // the units say otherwise, a column is as wide as its widest cell or its caption plus
    // CellMargin (a column's own Width is kept), never wider than the rows' viewport, and the
    // last scrolling column takes what is left of the viewport. Whatever sizes them, no column
    // is narrower than its widest cell and caption with the margin: no text is cut short.
    void SetTable(const TReportTable& table);
    const TReportTable& Table() const { return FRows->Table(); }
    // Each column as wide as its sample's text plus CellMargin in the grid's font; the last
    // sample serves the columns beyond the list. The column rest (none: -1) takes what the
    // others leave of the viewport. Empty: the default above.
    void SetColumnSamples(const QStringList& samples, int rest = -1);
    // The widths in units of the viewport's width (TColumnUnits), followed on each resize.
    // A column with a Width of its own keeps it, and the units share what those leave.
    void SetColumnUnits(const TColumnUnits& units);
    // The first left and the last right columns of the rows and the totals stay in place at
    // either side while the others scroll between them.
    void SetFixedColumns(int left, int right = 0);
    // The rows share the height they are shown in (a few figures filling a box) instead of
    // standing at the font's height.
    void SetRowsFillHeight();

    // The room a text leaves in a cell or a caption: a text and the margin fit the column.
    static constexpr int CellMargin = 8;

    // The scrolling columns; with fixed columns those are in the fixed views of each side.
    QTableView* RowsView() const { return FRowsView; }
    QTableView* TotalsView() const { return FTotalsView; }
    QTableView* FixedRowsView() const { return FLeft.Rows; }
    QTableView* FixedTotalsView() const { return FLeft.Totals; }
    QTableView* RightRowsView() const { return FRight.Rows; }
    QTableView* RightTotalsView() const { return FRight.Totals; }
    TReportRowsModel* RowsModel() const { return FRows; }
    TReportRowsModel* TotalsModel() const { return FTotals; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The columns held in place at one side: their rows, their totals, and beneath their rows
    // a gap as high as the rows' sideways scroll bar.
    struct TFixedSide {
        QTableView* Rows = nullptr;
        QTableView* Totals = nullptr;
        QWidget* Gap = nullptr;
        int Count = 0;
    };
    TFixedSide FixedSide(const char* name);
    bool Scrolls(int column) const;
    void FitColumns();
    void MeasureCells();
    void SetColumnWidth(int column, int width);
    void ShowColumns();
    void UpdateCaptionFits();

    TReportRowsModel* FRows;
    TReportRowsModel* FTotals;
    QTableView* FRowsView;
    QTableView* FTotalsView;
    TFixedSide FLeft, FRight;
    QStringList FSamples;
    int FSamplesRest = -1;
    TColumnUnits FUnits;
    std::vector<int> FNeeds;    // each column's widest cell or caption plus the margin
    std::vector<int> FWidths;   // each column's width as set, hidden ones included
};
