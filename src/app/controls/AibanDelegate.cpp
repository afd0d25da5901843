/*
 * Recolours the rows whose items hold true under Role; the base class fills the option first,
 * since it would otherwise overwrite these palette entries.
 */
#include "app/controls/AibanDelegate.h"

#include <QColor>
#include <QPalette>

void TAibanDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(Role).toBool()) return;
    const QColor orange(0xFF, 0x80, 0x00);
    option->palette.setColor(QPalette::Text, orange);
    option->palette.setColor(QPalette::Highlight, orange);
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
}
