#include "reports/ReportGrid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// ---- TReportRowsModel

void TReportRowsModel::SetTable(const TReportTable& table)
{
    beginResetModel();
    FTable = table;
    FCaptionFits.clear();
    endResetModel();
}

void TReportRowsModel::SetCaptionFits(std::vector<bool> fits)
{
    if (fits == FCaptionFits) return;
    FCaptionFits = std::move(fits);
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TReportRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(Part().size()); }

int TReportRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FTable.Columns.size());
}

QVariant TReportRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const TReportColumnInfo& column = FTable.Columns[size_t(index.column())];
    const QVariant& value = Part()[size_t(index.row())][size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: return CellText(column.Kind, value);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (Centred(column.Kind)        ? Qt::AlignHCenter
                                                       : RightAligned(column.Kind) ? Qt::AlignRight
                                                                                   : Qt::AlignLeft));
    case Qt::UserRole: return value;
    case Qt::BackgroundRole: return column.Background.isValid() ? QVariant(column.Background) : QVariant();
    default: return {};
    }
}

QVariant TReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return FTable.Columns[size_t(section)].Caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(size_t(section) < FCaptionFits.size() && !FCaptionFits[size_t(section)]
                                       ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignCenter);
    return {};
}

Qt::ItemFlags TReportRowsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- TReportGrid

namespace {

void SetUpView(QTableView* view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setStyleSheet(u"QTableView { selection-background-color: blue; selection-color: white; }"_s);
}

} // namespace

TReportGrid::TReportGrid(QWidget* parent)
    : QWidget(parent)
    , FRows(new TReportRowsModel(TReportRowsModel::Rows, this))
    , FTotals(new TReportRowsModel(TReportRowsModel::Totals, this))
    , FRowsView(new QTableView(this))
    , FTotalsView(new QTableView(this))
{
    FRowsView->setObjectName(u"ReportRows"_s);
    FTotalsView->setObjectName(u"ReportTotals"_s);
    FRowsView->setModel(FRows);
    FTotalsView->setModel(FTotals);
    SetUpView(FRowsView);
    SetUpView(FTotalsView);
    FTotalsView->horizontalHeader()->hide();
    FTotalsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTotalsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The totals follow the rows sideways, and keep their columns' widths.
    connect(FRowsView->horizontalScrollBar(), &QScrollBar::valueChanged, FTotalsView->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(FRowsView->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                FTotalsView->setColumnWidth(section, size);
                UpdateCaptionFits();
            });

    // The columns share the width the rows are shown in.
    FRowsView->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FRowsView, 1);
    layout->addWidget(FTotalsView, 0);
}

void TReportGrid::SetTable(const TReportTable& table)
{
    FRows->SetTable(table);
    FTotals->SetTable(table);
    const int rowHeight = FTotalsView->verticalHeader()->defaultSectionSize();
    FTotalsView->setFixedHeight(int(table.Totals.size()) * rowHeight + 2 * FTotalsView->frameWidth());
    FTotalsView->setVisible(!table.Totals.empty());
    FitColumns();
}

bool TReportGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FRowsView->viewport() && e->type() == QEvent::Resize) FitColumns();
    return QWidget::eventFilter(watched, e);
}

void TReportGrid::FitColumns()
{
    const std::vector<TReportColumnInfo>& columns = FRows->Table().Columns;
    int shares = 0;
    for (const TReportColumnInfo& c : columns) shares += std::max(c.Share, 1);
    if (shares == 0) return;
    const int width = FRowsView->viewport()->width();
    const int minimum = FRowsView->fontMetrics().horizontalAdvance(u"¥9,999,999"_s) + 8;
    // Each column first gets what its figures and its caption need; the width left over is
    // shared out by the shares. A grid too narrow for the needs scrolls sideways.
    const QFontMetrics header = FRowsView->horizontalHeader()->fontMetrics();
    std::vector<int> needs;
    int needed = 0;
    for (const TReportColumnInfo& c : columns) {
        needs.push_back(std::max(minimum * std::max(c.Share, 1) / 2, header.horizontalAdvance(c.Caption) + 8));
        needed += needs.back();
    }
    const int spare = std::max(0, width - needed);
    for (size_t c = 0; c < columns.size(); ++c) {
        const int w = needs[c] + spare * std::max(columns[c].Share, 1) / shares;
        FRowsView->setColumnWidth(int(c), w);
        // Set here too: a width the rows already had raises no resize for the totals to follow.
        FTotalsView->setColumnWidth(int(c), w);
    }
    UpdateCaptionFits();
}

void TReportGrid::UpdateCaptionFits()
{
    const std::vector<TReportColumnInfo>& columns = FRows->Table().Columns;
    // Captions centred when they fit their column, else from the left so that their start shows.
    const QFontMetrics header = FRowsView->horizontalHeader()->fontMetrics();
    std::vector<bool> fits;
    for (size_t c = 0; c < columns.size(); ++c)
        fits.push_back(header.horizontalAdvance(columns[c].Caption) + 8 <= FRowsView->columnWidth(int(c)));
    FRows->SetCaptionFits(std::move(fits));
}
