/*
 * Lists the tables one cast is serving and draws each stay as a bar on a common time axis. Execute
 * takes the present time, builds the table from the cast's rows, fills the text cells and then
 * opens the dialog. The bar column gets empty text, and a delegate paints it from the form's
 * FTable and FNow, which it holds by reference. Both must therefore be filled before exec() starts
 * painting.
 */
#include "floor/OperationTimeTableForm.h"

#include "floor/ScreenAction.h"
#include "model/RoomInfoDataModule.h"
#include "platform/Clock.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int BarColumn = 3;

// Paints the bar column: the row's five-minute boxes, hatched magenta and outlined black, and
// the present-time line through every row.
class TBarDelegate : public QStyledItemDelegate {
public:
    TBarDelegate(const TTimeTable& table, const QDateTime& now, QObject* parent)
        : QStyledItemDelegate(parent), FTable(table), FNow(now)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class paints first so that the cell background lies under the bars.
        QStyledItemDelegate::paint(p, option, index);
        const QRect cell = option.rect;
        // Taken from the cell's present width, so the scale follows the stretched last column.
        // Boxes and present-time line use the same width and stay aligned.
        const int width = FiveMinuteWidth(cell.width(), FTable.Units);
        p->save();
        // FTable is replaced before the grid's row count is, so a repaint in between may ask for a
        // row that the table no longer has.
        if (index.row() < int(FTable.Rows.size())) {
            p->setPen(Qt::black);
            p->setBrush(QBrush(Qt::magenta, Qt::DiagCrossPattern));
            for (const TTimeTableBox& box : TimeTableBoxes(FTable.Rows[size_t(index.row())], FTable.StartDT, width))
                p->drawRect(QRect(cell.left() + box.Left, cell.top() + 2, std::max(box.Width, 1), cell.height() - 5));
        }
        // Each cell draws its own piece of the line at the same x, also when the row has no boxes.
        // Without a value no line is drawn.
        if (const std::optional<int> x = PresentTimeX(FTable, FNow, width)) {
            p->setPen(QPen(Qt::red, 2));
            p->drawLine(cell.left() + *x, cell.top(), cell.left() + *x, cell.bottom());
        }
        p->restore();
    }

private:
    const TTimeTable& FTable;
    const QDateTime& FNow;
};

} // namespace

TOperationTimeTableForm::TOperationTimeTableForm(TRoomInfoDataModule& rooms, QWidget* parent)
    : TBaseForm(u"OperationTimeTableForm"_s, parent), FRooms(rooms)
{
    setWindowTitle(u"テーブル状況"_s);
    resize(1000, 560);
    StringGrid1 = new QTableWidget(0, 4, this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setHorizontalHeaderLabels({u"No."_s, u"テーブル名"_s, u"時間"_s, u"滞在状況"_s});
    StringGrid1->setGeometry(8, 8, 984, 480);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 60);
    StringGrid1->setColumnWidth(1, 180);
    StringGrid1->setColumnWidth(2, 80);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    // The view does not take ownership of a column delegate; the parent StringGrid1 deletes it.
    StringGrid1->setItemDelegateForColumn(BarColumn, new TBarDelegate(FTable, FNow, StringGrid1));
    CloseButton()->setGeometry(892, 498, 100, 50);
}

int TOperationTimeTableForm::Execute(int companionCode)
{
    // Read once, so the remaining times and the red line refer to the same moment.
    FNow = TClock::Now();
    RunScreenAction(u"テーブル状況"_s, [&] { FTable = BuildTimeTable(FRooms.TimeTableQuery(companionCode), FNow); });
    StringGrid1->setRowCount(int(FTable.Rows.size()));
    for (int r = 0; r < int(FTable.Rows.size()); ++r) {
        const TTimeTableData& row = FTable.Rows[size_t(r)];
        const QStringList cells = {QString::number(row.TableNo), row.TableName, RemainTimeText(row.RemainTime), QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(r, c, item);
        }
        StringGrid1->setRowHeight(r, 32);
    }
    return exec();
}
