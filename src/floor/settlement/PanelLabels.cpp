#include "floor/settlement/PanelLabels.h"

#include "platform/JapaneseText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <map>

QLabel* PanelCaption(QWidget* parent, const QString& text, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    return l;
}

QString PanelYen(Currency c) { return YenText(c); }

QLabel* PanelField(QWidget* parent, const QString& name, const QRect& at, bool right)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

QTableWidgetItem* PanelCell(const QString& text, bool right)
{
    auto* item = new QTableWidgetItem(text);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void FillRows(QTableWidget* grid, int rows, const std::function<void(int row)>& fillRow)
{
    grid->setRowCount(rows);
    QAbstractItemModel* model = grid->model();
    {
        const QSignalBlocker quiet(model);
        for (int r = 0; r < rows; ++r) fillRow(r);
    }
    if (rows > 0 && grid->columnCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, grid->columnCount() - 1));
}

void FitNameColumn(QTableWidget* grid, int nameColumn)
{
    QHeaderView* h = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c)
        h->setSectionResizeMode(c, c == nameColumn ? QHeaderView::Stretch : QHeaderView::Fixed);
}

namespace {

// A text's advance in a font, kept for the next bill: the lines repeat the menu's prices and
// small quantities, and shaping the same text again gives the same advance. Forgotten when
// the font has gathered more texts than a bill shows in a night.
qreal KeptAdvance(const QFontMetricsF& metrics, const QString& fontKey, const QString& text)
{
    static std::map<QString, QHash<QString, qreal>> kept;
    QHash<QString, qreal>& advances = kept[fontKey];
    if (const auto found = advances.constFind(text); found != advances.cend()) return *found;
    if (advances.size() >= 4096) advances.clear();
    return *advances.insert(text, metrics.horizontalAdvance(text));
}

} // namespace

void FitColumns(QTableWidget* grid)
{
    // The width the header's own fit to contents would give: the widest cell or the title, and
    // the grid line. A column's cells differ only in their texts (the font and the margins are
    // the grid's), and a text's cell is as wide as its run of glyphs makes it: the view measures
    // one text of each run within a pixel of the longest, the others cannot be wider.
    grid->ensurePolished();
    const QFontMetricsF metrics(grid->font());
    const QString fontKey = grid->font().key();
    QHeaderView* h = grid->horizontalHeader();
    const int gridLine = grid->showGrid() ? 1 : 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (h->sectionResizeMode(c) != QHeaderView::Fixed) continue;
        std::map<qreal, int> runs;   // a run of glyphs (-1: no item), the first row with it
        QSet<QString> seen;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* item = grid->item(r, c);
            if (!item) {
                runs.emplace(-1.0, r);
                continue;
            }
            const QString text = item->text();
            if (seen.contains(text)) continue;
            seen.insert(text);
            runs.emplace(KeptAdvance(metrics, fontKey, text), r);
        }
        const qreal longest = runs.empty() ? 0.0 : runs.rbegin()->first;
        int widest = 0;
        for (const auto& [run, row] : runs)
            if (run < 0 || run >= longest - 1.0)
                widest = std::max(widest, grid->sizeHintForIndex(grid->model()->index(row, c)).width());
        h->resizeSection(c, std::clamp(std::max(widest + gridLine, h->sectionSizeHint(c)), h->minimumSectionSize(),
                                       h->maximumSectionSize()));
    }
}
