#pragma once
// The receipt lists' rows with co-serving casts: orange text, white on orange when selected.
// A row is marked by setting TAibanDelegate::Role to true on its items.

#include <QStyledItemDelegate>

class TAibanDelegate : public QStyledItemDelegate {
public:
    static constexpr int Role = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
