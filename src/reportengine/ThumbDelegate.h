#pragma once
// Paints the rows of a preview window's thumbnail grid through the window, which draws the
// page of each row.
#include <QPainter>
#include <QStyledItemDelegate>
#include <functional>

class TThumbDelegate : public QStyledItemDelegate {
public:
    using TDraw = std::function<void(QPainter&, const QRect&, int)>;
    TThumbDelegate(QObject* Parent, TDraw Draw) : QStyledItemDelegate(Parent), FDraw(std::move(Draw)) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        if (Option.state & QStyle::State_Selected)
            Painter->fillRect(Option.rect, Option.palette.highlight());
        FDraw(*Painter, Option.rect, Index.row());
    }

private:
    TDraw FDraw;
};
