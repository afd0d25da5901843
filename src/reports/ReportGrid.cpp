#include "reports/ReportGrid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QGridLayout>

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
    // A selected row would turn every caption bold, and the bold ones no longer fit their
    // columns: the captions keep the grid's font.
    view->horizontalHeader()->setHighlightSections(false);
    view->setStyleSheet(u"QTableView { selection-background-color: blue; selection-color: white; }"_s);
}

} // namespace

TReportGrid::TReportGrid(QWidget* parent)
    : QWidget(parent)
    , FRows(new TReportRowsModel(TReportRowsModel::Rows, this))
    , FTotals(new TReportRowsModel(TReportRowsModel::Totals, this))
    , FRowsView(new QTableView(this))
    , FTotalsView(new QTableView(this))
    , FFixedRowsView(new QTableView(this))
    , FFixedTotalsView(new QTableView(this))
{
    FRowsView->setObjectName(u"ReportRows"_s);
    FTotalsView->setObjectName(u"ReportTotals"_s);
    FFixedRowsView->setObjectName(u"ReportFixedRows"_s);
    FFixedTotalsView->setObjectName(u"ReportFixedTotals"_s);
    FRowsView->setModel(FRows);
    FTotalsView->setModel(FTotals);
    FFixedRowsView->setModel(FRows);
    FFixedTotalsView->setModel(FTotals);
    // The fixed columns are part of the same rows: one selection for both sides.
    FFixedRowsView->setSelectionModel(FRowsView->selectionModel());
    FFixedTotalsView->setSelectionModel(FTotalsView->selectionModel());
    for (QTableView* view : {FRowsView, FTotalsView, FFixedRowsView, FFixedTotalsView}) SetUpView(view);
    for (QTableView* view : {FTotalsView, FFixedTotalsView}) {
        view->horizontalHeader()->hide();
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    FFixedRowsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFixedRowsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFixedRowsView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FFixedRowsView->hide();
    FFixedTotalsView->hide();
    // The totals follow the rows sideways, and keep their columns' widths; the fixed rows
    // follow the rows up and down.
    connect(FRowsView->horizontalScrollBar(), &QScrollBar::valueChanged, FTotalsView->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(FRowsView->verticalScrollBar(), &QScrollBar::valueChanged, FFixedRowsView->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(FFixedRowsView->verticalScrollBar(), &QScrollBar::valueChanged, FRowsView->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(FRowsView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (size == 0) return;   // a column hidden on this side
        FTotalsView->setColumnWidth(section, size);
        if (size_t(section) < FWidths.size()) FWidths[size_t(section)] = size;
        UpdateCaptionFits();
    });

    // The columns share the width the rows are shown in.
    FRowsView->viewport()->installEventFilter(this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The fixed rows end where the rows' sideways scroll bar begins, so that the rows of both
    // sides stay level.
    FFixedGap = new QWidget(this);
    FFixedGap->setFixedHeight(0);
    layout->addWidget(FFixedRowsView, 0, 0);
    layout->addWidget(FFixedGap, 1, 0);
    layout->addWidget(FRowsView, 0, 1, 2, 2);
    layout->addWidget(FFixedTotalsView, 2, 0);
    layout->addWidget(FTotalsView, 2, 1);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // The totals stop where the rows' scroll bar begins, so that both sides scroll as far and
    // their columns stay level at the far right too.
    auto* gap = new QWidget(this);
    gap->setFixedWidth(0);
    layout->addWidget(gap, 2, 2);
    connect(FRowsView->verticalScrollBar(), &QScrollBar::rangeChanged, gap, [this, gap](int minimum, int maximum) {
        const bool shown = FRowsView->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
            || (FRowsView->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && maximum > minimum);
        gap->setFixedWidth(shown ? FRowsView->verticalScrollBar()->sizeHint().width() : 0);
    });
}

void TReportGrid::SetTable(const TReportTable& all)
{
    const TReportTable table = all.Shown();
    FRows->SetTable(table);
    FTotals->SetTable(table);
    const int rowHeight = FTotalsView->verticalHeader()->defaultSectionSize();
    for (QTableView* view : {FTotalsView, FFixedTotalsView})
        view->setFixedHeight(int(table.Totals.size()) * rowHeight + 2 * view->frameWidth());
    FTotalsView->setVisible(!table.Totals.empty());
    ShowColumns();
    FitColumns();
}

void TReportGrid::SetColumnSamples(const QStringList& samples)
{
    FSamples = samples;
    FitColumns();
}

void TReportGrid::SetFixedColumns(int count)
{
    FFixedColumns = std::max(count, 0);
    // The rows keep their sideways scroll bar, and the fixed side a gap as high beneath its rows.
    FRowsView->setHorizontalScrollBarPolicy(FFixedColumns > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    FFixedGap->setFixedHeight(FFixedColumns > 0 ? FRowsView->horizontalScrollBar()->sizeHint().height() : 0);
    ShowColumns();
    FitColumns();
}

void TReportGrid::ShowColumns()
{
    const int columns = FRows->columnCount();
    const bool fixed = FFixedColumns > 0 && columns > 0;
    for (int c = 0; c < columns; ++c) {
        const bool isFixed = c < FFixedColumns;
        FRowsView->setColumnHidden(c, fixed && isFixed);
        FTotalsView->setColumnHidden(c, fixed && isFixed);
        FFixedRowsView->setColumnHidden(c, !isFixed);
        FFixedTotalsView->setColumnHidden(c, !isFixed);
    }
    FFixedRowsView->setVisible(fixed);
    FFixedTotalsView->setVisible(fixed && !FTotals->Table().Totals.empty());
}

bool TReportGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FRowsView->viewport() && e->type() == QEvent::Resize) FitColumns();
    return QWidget::eventFilter(watched, e);
}

void TReportGrid::SetColumnWidth(int column, int width)
{
    FWidths[size_t(column)] = width;
    for (QTableView* view : {FRowsView, FTotalsView, FFixedRowsView, FFixedTotalsView}) view->setColumnWidth(column, width);
}

void TReportGrid::FitColumns()
{
    const std::vector<TReportColumnInfo>& columns = FRows->Table().Columns;
    FWidths.assign(columns.size(), 0);
    if (!FSamples.isEmpty()) {
        // As wide as the samples, also below the header's usual least width, but never
        // narrower than the caption.
        for (QTableView* view : {FRowsView, FTotalsView, FFixedRowsView, FFixedTotalsView})
            view->horizontalHeader()->setMinimumSectionSize(1);
        const QFontMetrics metrics = FRowsView->fontMetrics();
        const QFontMetrics header = FRowsView->horizontalHeader()->fontMetrics();
        for (size_t c = 0; c < columns.size(); ++c)
            SetColumnWidth(int(c), std::max(metrics.horizontalAdvance(FSamples[std::min(int(c), int(FSamples.size()) - 1)]),
                                            header.horizontalAdvance(columns[c].Caption))
                                       + 8);
    } else {
        // A column of a width of its own keeps it. Each other column first gets what its
        // figures and its caption need; the width left over is shared out by the shares of the
        // scrolling columns. A grid too narrow for the needs scrolls sideways.
        const int minimum = FRowsView->fontMetrics().horizontalAdvance(u"¥9,999,999"_s) + 8;
        const QFontMetrics header = FRowsView->horizontalHeader()->fontMetrics();
        std::vector<int> needs;
        int needed = 0, shares = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            const int share = std::max(columns[c].Share, 1);
            needs.push_back(columns[c].Width > 0 ? columns[c].Width
                                                 : std::max(minimum * share / 2, header.horizontalAdvance(columns[c].Caption) + 8));
            needed += needs.back();
            if (int(c) >= FFixedColumns && columns[c].Width <= 0) shares += share;
        }
        const int spare = std::max(0, FRowsView->viewport()->width() - needed);
        for (size_t c = 0; c < columns.size(); ++c) {
            const bool grows = int(c) >= FFixedColumns && columns[c].Width <= 0 && shares > 0;
            SetColumnWidth(int(c), needs[c] + (grows ? spare * std::max(columns[c].Share, 1) / shares : 0));
        }
    }
    // The fixed side is as wide as its columns.
    int fixedWidth = 0;
    for (size_t c = 0; c < columns.size() && int(c) < FFixedColumns; ++c) fixedWidth += FWidths[c];
    for (QTableView* view : {FFixedRowsView, FFixedTotalsView}) view->setFixedWidth(fixedWidth + 2 * view->frameWidth());
    UpdateCaptionFits();
}

void TReportGrid::UpdateCaptionFits()
{
    const std::vector<TReportColumnInfo>& columns = FRows->Table().Columns;
    // Captions centred when they fit their column, else from the left so that their start shows.
    const QFontMetrics header = FRowsView->horizontalHeader()->fontMetrics();
    std::vector<bool> fits;
    for (size_t c = 0; c < columns.size(); ++c)
        fits.push_back(c >= FWidths.size() || header.horizontalAdvance(columns[c].Caption) + 8 <= FWidths[c]);
    FRows->SetCaptionFits(std::move(fits));
}
