/*
 * Shows a report table as a grid whose totals stay beneath the rows and whose first and last
 * columns can stand still while the rest scroll sideways. Two models, one for the rows and one for
 * the totals, feed six table views: a scrolling pair in the middle and a fixed pair on each side.
 * Each view holds all columns and hides those that belong elsewhere, so a column index means the
 * same throughout. A new table or font is measured first (FNeeds), then the columns get their
 * widths (FWidths); a resize only shares the width out again.
 */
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
    // The fits belong to the old columns. While the list is empty, headerData treats each caption
    // as fitting.
    FCaptionFits.clear();
    endResetModel();
}

void TReportRowsModel::SetCaptionFits(std::vector<bool> fits)
{
    // UpdateCaptionFits also runs as single columns are resized, so an unchanged result must not
    // repaint the header each time.
    if (fits == FCaptionFits) return;
    FCaptionFits = std::move(fits);
    // Without columns the last section would be -1, which is no valid range to announce.
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// A flat table: a valid parent is a cell, and cells have no children.
int TReportRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(Part().size()); }

int TReportRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FTable.Columns.size());
}

QVariant TReportRowsModel::data(const QModelIndex& index, int role) const
{
    // Only the column count is checked, not the length of the row itself, so each row must hold a
    // value for each column.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const TReportColumnInfo& column = FTable.Columns[size_t(index.column())];
    const QVariant& value = Part()[size_t(index.row())][size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: return CellText(column.Kind, value);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (column.CentreText || Centred(column.Kind) ? Qt::AlignHCenter
                                                       : RightAligned(column.Kind) ? Qt::AlignRight
                                                                                   : Qt::AlignLeft));
    // The value as the table holds it, for callers that need more than the formatted text.
    case Qt::UserRole: return value;
    case Qt::BackgroundRole: return column.Background.isValid() ? QVariant(column.Background) : QVariant();
    case Qt::FontRole:
        // A zero or an empty cell gets no font of its own; MeasureCells then takes the view's
        // plain font for it.
        return column.BoldFigures && value.isValid() && NumberOf(value) != 0 ? QVariant(FBoldFont) : QVariant();
    default: return {};
    }
}

QVariant TReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return FTable.Columns[size_t(section)].Caption;
    // CaptionRight wins over the fit. Otherwise a caption recorded as too wide starts at the left,
    // and one without a record is centred.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(FTable.Columns[size_t(section)].CaptionRight ? Qt::AlignRight | Qt::AlignVCenter
                                   : size_t(section) < FCaptionFits.size() && !FCaptionFits[size_t(section)]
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
    // SetTable reads this height back to work out how high the totals views must be.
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
{
    FRowsView->setObjectName(u"ReportRows"_s);
    FTotalsView->setObjectName(u"ReportTotals"_s);
    FRowsView->setModel(FRows);
    FTotalsView->setModel(FTotals);
    // The sides share the selection models that setModel has just made for the two middle views,
    // so they can be built only after it.
    FLeft = FixedSide("ReportFixed");
    FRight = FixedSide("ReportRight");
    for (QTableView* view : {FRowsView, FTotalsView}) SetUpView(view);
    FTotalsView->horizontalHeader()->hide();
    FTotalsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bars are hidden but still hold the scroll position: the rows' bar moves the totals
    // through them.
    FTotalsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The totals follow the rows sideways, and keep their columns' widths.
    connect(FRowsView->horizontalScrollBar(), &QScrollBar::valueChanged, FTotalsView->horizontalScrollBar(),
            &QScrollBar::setValue);
    // Reached by a drag of the header as well as by SetColumnWidth. A dragged width lasts until
    // the next FitColumns, which works out all widths afresh.
    connect(FRowsView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (size == 0) return;   // a column hidden on this side
        FTotalsView->setColumnWidth(section, size);
        // Before the first FitColumns, or while a new table comes in, the header can have more
        // sections than FWidths has entries.
        if (size_t(section) < FWidths.size()) FWidths[size_t(section)] = size;
        UpdateCaptionFits();
    });

    // The columns share the width the rows are shown in.
    FRowsView->viewport()->installEventFilter(this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Columns: the left side, the scrolling rows (with their scroll bar), the right side; the
    // fixed rows end where the rows' sideways scroll bar begins, so that the rows of all sides
    // stay level, and the totals lie beneath.
    layout->addWidget(FLeft.Rows, 0, 0);
    layout->addWidget(FLeft.Gap, 1, 0);
    // The rows span two grid rows and two columns: the second row is as high as their sideways
    // scroll bar (the sides' Gap), the second column as wide as their upright one.
    layout->addWidget(FRowsView, 0, 1, 2, 2);
    layout->addWidget(FRight.Rows, 0, 3);
    layout->addWidget(FRight.Gap, 1, 3);
    layout->addWidget(FLeft.Totals, 2, 0);
    layout->addWidget(FTotalsView, 2, 1);
    layout->addWidget(FRight.Totals, 2, 3);
    // Spare height goes to the rows; the totals keep the fixed height SetTable gives them.
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // The totals stop where the rows' scroll bar begins, so that both sides scroll as far and
    // their columns stay level at the far right too.
    auto* gap = new QWidget(this);
    gap->setFixedWidth(0);
    layout->addWidget(gap, 2, 2);
    connect(FRowsView->verticalScrollBar(), &QScrollBar::rangeChanged, gap, [this, gap](int minimum, int maximum) {
        // With the bar shown as needed, a range of 0 to 0 means that all rows fit, so the gap
        // closes and the totals take the full width.
        const bool shown = FRowsView->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
            || (FRowsView->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && maximum > minimum);
        gap->setFixedWidth(shown ? FRowsView->verticalScrollBar()->sizeHint().width() : 0);
    });
}

// Makes the views of one fixed side, hidden until ShowColumns finds columns for them.
TReportGrid::TFixedSide TReportGrid::FixedSide(const char* name)
{
    TFixedSide side{new QTableView(this), new QTableView(this), new QWidget(this)};
    side.Rows->setObjectName(QString::fromLatin1(name) + u"Rows"_s);
    side.Totals->setObjectName(QString::fromLatin1(name) + u"Totals"_s);
    // The models come before the selection models below: a view accepts only a selection model
    // that works on its own model.
    side.Rows->setModel(FRows);
    side.Totals->setModel(FTotals);
    // The fixed columns are part of the same rows: one selection for all sides.
    side.Rows->setSelectionModel(FRowsView->selectionModel());
    side.Totals->setSelectionModel(FTotalsView->selectionModel());
    for (QTableView* view : {side.Rows, side.Totals}) {
        SetUpView(view);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Fixed columns cannot be dragged; their widths come from SetColumnWidth alone.
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->hide();
    }
    side.Totals->horizontalHeader()->hide();
    side.Gap->setFixedHeight(0);
    // The fixed rows follow the rows up and down, and the rows them.
    connect(FRowsView->verticalScrollBar(), &QScrollBar::valueChanged, side.Rows->verticalScrollBar(),
            &QScrollBar::setValue);
    // The two connections do not chase each other, since a scroll bar signals only when its value
    // really changes.
    connect(side.Rows->verticalScrollBar(), &QScrollBar::valueChanged, FRowsView->verticalScrollBar(),
            &QScrollBar::setValue);
    return side;
}

void TReportGrid::SetTable(const TReportTable& all)
{
    // Fixed counts, samples and units all index the columns of this shown table, not those of the
    // table passed in.
    const TReportTable table = all.Shown();
    FRows->SetTable(table);
    FTotals->SetTable(table);
    // Room for each totals row and the frame above and below: 2 rows of 22 with a frame of 1 make
    // 46.
    const int rowHeight = FTotalsView->verticalHeader()->defaultSectionSize();
    for (QTableView* view : {FTotalsView, FLeft.Totals, FRight.Totals})
        view->setFixedHeight(int(table.Totals.size()) * rowHeight + 2 * view->frameWidth());
    // Only the middle totals are switched here; those of the sides also depend on their column
    // counts, so ShowColumns does it.
    FTotalsView->setVisible(!table.Totals.empty());
    MeasureCells();
    ShowColumns();
    FitColumns();
}

void TReportGrid::changeEvent(QEvent* e)
{
    // A scaled screen: the texts take other widths. The views' style sheet holds the font they
    // and their headers had when it was set, so the grid hands them its own.
    if (e->type() == QEvent::FontChange) {
        for (QTableView* view : {FRowsView, FTotalsView, FLeft.Rows, FLeft.Totals, FRight.Rows, FRight.Totals}) {
            view->setFont(font());
            view->horizontalHeader()->setFont(font());
        }
        // FNeeds still holds pixels of the old font, so it is measured again before the widths are
        // shared out.
        MeasureCells();
        FitColumns();
    }
    QWidget::changeEvent(e);
}

// One sample text per column, the last one serving any further columns; the column rest takes the
// width left over. Samples count only while no units are set.
void TReportGrid::SetColumnSamples(const QStringList& samples, int rest)
{
    FSamples = samples;
    FSamplesRest = rest;
    FitColumns();
}

// Units take precedence over samples; Units of 0 hands the widths back to the samples or the
// texts.
void TReportGrid::SetColumnUnits(const TColumnUnits& units)
{
    FUnits = units;
    FitColumns();
}

void TReportGrid::SetFixedColumns(int left, int right)
{
    FLeft.Count = std::max(left, 0);
    FRight.Count = std::max(right, 0);
    // The rows keep their sideways scroll bar, and a fixed side a gap as high beneath its rows.
    const bool fixed = FLeft.Count > 0 || FRight.Count > 0;
    // Kept on even when nothing scrolls: a bar that came and went would change the height of the
    // rows but not that of the fixed sides, and their rows would drift apart.
    FRowsView->setHorizontalScrollBarPolicy(fixed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    for (TFixedSide* side : {&FLeft, &FRight})
        side->Gap->setFixedHeight(side->Count > 0 ? FRowsView->horizontalScrollBar()->sizeHint().height() : 0);
    ShowColumns();
    FitColumns();
}

// Divides the height among the rows. The least size of 1 lets many rows shrink to fit where the
// header's own minimum would stop them.
void TReportGrid::SetRowsFillHeight()
{
    for (QTableView* view : {FRowsView, FLeft.Rows, FRight.Rows}) {
        view->verticalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
}

// With 10 columns, 2 fixed left and 1 right, columns 2 to 8 scroll.
bool TReportGrid::Scrolls(int column) const
{
    return column >= FLeft.Count && column < FRows->columnCount() - FRight.Count;
}

void TReportGrid::ShowColumns()
{
    const int columns = FRows->columnCount();
    for (int c = 0; c < columns; ++c) {
        // The left side wins where the counts overlap: of 3 columns with 2 fixed on each side, 0
        // and 1 stand left, 2 stands right and none scrolls.
        const bool left = c < FLeft.Count, right = !left && !Scrolls(c);
        FRowsView->setColumnHidden(c, left || right);
        FTotalsView->setColumnHidden(c, left || right);
        for (QTableView* view : {FLeft.Rows, FLeft.Totals}) view->setColumnHidden(c, !left);
        for (QTableView* view : {FRight.Rows, FRight.Totals}) view->setColumnHidden(c, !right);
    }
    for (const TFixedSide* side : {&FLeft, &FRight}) {
        const bool shown = side->Count > 0 && columns > 0;
        side->Rows->setVisible(shown);
        side->Totals->setVisible(shown && !FTotals->Table().Totals.empty());
    }
}

bool TReportGrid::eventFilter(QObject* watched, QEvent* e)
{
    // The viewport is watched rather than the grid, because a scroll bar that appears narrows it
    // without the grid changing size.
    if (watched == FRowsView->viewport() && e->type() == QEvent::Resize) FitColumns();
    return QWidget::eventFilter(watched, e);
}

void TReportGrid::SetColumnWidth(int column, int width)
{
    // Stored before the views are told, because their resize signal leads to UpdateCaptionFits,
    // which reads it. FWidths must already cover the column, as FitColumns sees to.
    FWidths[size_t(column)] = width;
    for (QTableView* view : {FRowsView, FTotalsView, FLeft.Rows, FLeft.Totals, FRight.Rows, FRight.Totals})
        view->setColumnWidth(column, width);
}

// Goes through every cell, rows and totals alike, so the result is kept and a mere resize does not
// repeat it.
void TReportGrid::MeasureCells()
{
    const std::vector<TReportColumnInfo>& columns = FRows->Table().Columns;
    const QFontMetrics cells = FRowsView->fontMetrics();
    const QFontMetrics header = FRowsView->horizontalHeader()->fontMetrics();
    QFont bold = FRowsView->font();
    bold.setBold(true);
    // Set before the loop, which asks the models for the font of each cell; bold figures are wider
    // and are measured as such.
    FRows->SetBoldFont(bold);
    FTotals->SetBoldFont(bold);
    FNeeds.assign(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c) {
        int widest = header.horizontalAdvance(columns[c].Caption);
        for (const TReportRowsModel* model : {FRows, FTotals})
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, int(c));
                const QVariant font = model->data(index, Qt::FontRole);
                const QString text = model->data(index).toString();
                widest = std::max(widest, font.isValid() ? QFontMetrics(font.value<QFont>()).horizontalAdvance(text)
                                                         : cells.horizontalAdvance(text));
            }
        FNeeds[c] = widest + CellMargin;
    }
}

// Sets widths by units, else by samples, else by the texts themselves, then stretches one
// scrolling column over what is left of the viewport.
void TReportGrid::FitColumns()
{
    const std::vector<TReportColumnInfo>& columns = FRows->Table().Columns;
    const int count = int(columns.size());
    // A resize while a new table comes in.
    if (FNeeds.size() != columns.size()) MeasureCells();
    FWidths.assign(columns.size(), 0);
    // As wide as the texts need, also below the header's usual least width.
    for (QTableView* view : {FRowsView, FTotalsView, FLeft.Rows, FLeft.Totals, FRight.Rows, FRight.Totals})
        view->horizontalHeader()->setMinimumSectionSize(1);
    const int viewport = FRowsView->viewport()->width();
    // What a column's texts need, caption included.
    const auto need = [this](int c) { return FNeeds[size_t(c)]; };
    // The column that takes what the others leave of the viewport.
    int rest = count - 1 - FRight.Count;
    if (FUnits.Units > 0) {
        rest = FUnits.Rest;
        // What remains after the columns of set width is split by share: a viewport of 800 less
        // 100 leaves 700, so shares of 2 and 5 in 7 units get 200 and 500. Pixels lost in the
        // division go to the rest column below.
        int shared = viewport;
        for (const TReportColumnInfo& c : columns) shared -= c.Width;
        for (int c = 0; c < count; ++c) {
            const TReportColumnInfo& column = columns[size_t(c)];
            const int width = column.Width > 0 ? column.Width
                              : c == rest      ? 0
                                               : shared * std::max(column.Share, 0) / FUnits.Units;
            // No column gets narrower than its texts here, not even one with a set width or when
            // shared falls below zero.
            SetColumnWidth(c, std::max(width, need(c)));
        }
    } else if (!FSamples.isEmpty()) {
        rest = FSamplesRest;
        const QFontMetrics metrics = FRowsView->fontMetrics();
        for (int c = 0; c < count; ++c)
            SetColumnWidth(c, std::max(metrics.horizontalAdvance(FSamples[std::min(c, int(FSamples.size()) - 1)]) + CellMargin,
                                       need(c)));
    } else {
        const QFontMetrics header = FRowsView->horizontalHeader()->fontMetrics();
        // Here a set width holds even when the texts are wider. Other columns take what they need
        // up to the viewport's width, or the caption's if that is wider: a need of 1500 in a
        // viewport of 900 gives 900.
        for (int c = 0; c < count; ++c)
            SetColumnWidth(c, columns[size_t(c)].Width > 0
                                  ? columns[size_t(c)].Width
                                  : std::min(need(c), std::max(viewport, header.horizontalAdvance(columns[size_t(c)].Caption) + CellMargin)));
    }
    // A rest column outside the table or on a fixed side stretches nothing.
    if (rest >= 0 && rest < count && Scrolls(rest)) {
        int others = 0;
        for (int c = 0; c < count; ++c)
            if (c != rest && Scrolls(c)) others += FWidths[size_t(c)];
        // In a viewport of 900 with the others at 650, a rest column of 120 grows to 250; with the
        // others at 850 it stays 120 and the rows scroll sideways.
        SetColumnWidth(rest, std::max(FWidths[size_t(rest)], viewport - others));
    }
    // A fixed side is as wide as its columns.
    for (const TFixedSide* side : {&FLeft, &FRight}) {
        int width = 0;
        for (int c = 0; c < count; ++c)
            if (!Scrolls(c) && (c < FLeft.Count) == (side == &FLeft)) width += FWidths[size_t(c)];
        for (QTableView* view : {side->Rows, side->Totals}) view->setFixedWidth(width + 2 * view->frameWidth());
    }
    // The resize signals above ran while some widths were still 0, and a column whose width did
    // not change sent none, so the fits are settled once more at the end.
    UpdateCaptionFits();
}

void TReportGrid::UpdateCaptionFits()
{
    const std::vector<TReportColumnInfo>& columns = FRows->Table().Columns;
    // Captions centred when they fit their column, else from the left so that their start shows.
    const QFontMetrics header = FRowsView->horizontalHeader()->fontMetrics();
    std::vector<bool> fits;
    // Uses the margin MeasureCells adds, so a column as wide as its need counts its caption as
    // fitting.
    for (size_t c = 0; c < columns.size(); ++c)
        fits.push_back(c >= FWidths.size() || header.horizontalAdvance(columns[c].Caption) + CellMargin <= FWidths[c]);
    // The rows model is enough: the fixed sides' headers show it too, and the totals views hide
    // theirs.
    FRows->SetCaptionFits(std::move(fits));
}
