#include "floor/settlement/PanelLabels.h"

#include "platform/JapaneseText.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>

QLabel* PanelCaption(QWidget* parent, const QString& text, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    return l;
}

QString PanelYen(Currency c) { return AnsiFormat(QStringLiteral("%.0m"), {c}); }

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

void FitNameColumn(QTableWidget* grid, int nameColumn)
{
    QHeaderView* h = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c)
        h->setSectionResizeMode(c, c == nameColumn ? QHeaderView::Stretch : QHeaderView::Fixed);
}

void FitColumns(QTableWidget* grid)
{
    // The width the header's own fit to contents would give: the widest cell or the title.
    QAbstractItemView* view = grid;
    QHeaderView* h = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c)
        if (h->sectionResizeMode(c) == QHeaderView::Fixed)
            h->resizeSection(c, std::clamp(std::max(view->sizeHintForColumn(c), h->sectionSizeHint(c)),
                                           h->minimumSectionSize(), h->maximumSectionSize()));
}
