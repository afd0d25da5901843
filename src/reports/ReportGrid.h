#pragma once
// The report grid: the day or person rows of a TReportTable with its totals rows beneath in a
// grid of their own that keeps the columns' widths and scrolls sideways with the rows. Money
// and numbers right-aligned, the selected row white on blue, captions centred when they fit
// the column and left-aligned otherwise. The models are read-only; a report screen sets a new
// table after each calculation.
//
//     TReportGrid* grid = new TReportGrid(this);
//     grid->SetTable(Tabulate(columns, calculator.Days(period)));

#include "reports/ReportTable.h"

#include <QAbstractTableModel>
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
};

class TReportGrid : public QWidget {
    Q_OBJECT
public:
    explicit TReportGrid(QWidget* parent = nullptr);

    // The table as shown: the columns of the file alone are left out.
    void SetTable(const TReportTable& table);
    const TReportTable& Table() const { return FRows->Table(); }
    // Each column as wide as its sample's text (or its caption, when that is wider) plus 8
    // pixels in the grid's font; the last sample serves the columns beyond the list. Empty:
    // the columns share the width.
    void SetColumnSamples(const QStringList& samples);
    // The first count columns of the rows and the totals stay in place when the others scroll.
    void SetFixedColumns(int count);

    // The scrolling columns; with fixed columns those are in FixedRowsView and FixedTotalsView.
    QTableView* RowsView() const { return FRowsView; }
    QTableView* TotalsView() const { return FTotalsView; }
    QTableView* FixedRowsView() const { return FFixedRowsView; }
    QTableView* FixedTotalsView() const { return FFixedTotalsView; }
    TReportRowsModel* RowsModel() const { return FRows; }
    TReportRowsModel* TotalsModel() const { return FTotals; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FitColumns();
    void SetColumnWidth(int column, int width);
    void ShowColumns();
    void UpdateCaptionFits();

    TReportRowsModel* FRows;
    TReportRowsModel* FTotals;
    QTableView* FRowsView;
    QTableView* FTotalsView;
    QTableView* FFixedRowsView;
    QTableView* FFixedTotalsView;
    QWidget* FFixedGap;
    QStringList FSamples;
    int FFixedColumns = 0;
    std::vector<int> FWidths;   // each column's width as set, hidden ones included
};
