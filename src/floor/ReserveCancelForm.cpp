/*
 * Shows the open reservations in a grid and deletes the selected one. The constructor loads the
 * list and draws it; a deletion goes to FCancel, which asks, deletes and reloads, after which the
 * grid is drawn again from its rows. A grid row and the reservation at the same index in FCancel
 * belong together, so the grid must not be sorted or filtered on its own.
 */
#include "floor/ReserveCancelForm.h"

#include "app/SocketDataModule.h"
#include "devices/DataModules.h"
#include "floor/CheckIn.h"
#include "floor/ScreenAction.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;

TReserveCancelForm::TReserveCancelForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"ReserveCancelForm"_s, parent),
      FCancel(modules.Database(), modules.Reserve(), modules.Find<TSocketDataModule>())
{
    setWindowTitle(u"予約取消"_s);
    resize(900, 600);
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setHorizontalHeaderLabels({u"開始日時"_s, u"予定時間"_s, u"人数"_s, u"テーブル"_s, u"氏名"_s});
    DBGrid1->setGeometry(8, 8, 884, 520);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DeleteButton = new QPushButton(u"削除"_s, this);
    DeleteButton->setObjectName(u"DeleteButton"_s);
    DeleteButton->setGeometry(680, 540, 100, 50);
    // Neither button takes the focus or acts as the default, so the keyboard stays with the grid
    // and Enter there does not press one.
    DeleteButton->setAutoDefault(false);
    DeleteButton->setFocusPolicy(Qt::NoFocus);
    CloseButton()->setGeometry(792, 540, 100, 50);
    CloseButton()->setAutoDefault(false);
    CloseButton()->setFocusPolicy(Qt::NoFocus);
    connect(DeleteButton, &QPushButton::clicked, this, &TReserveCancelForm::DeleteClick);

    RunScreenAction(u"予約一覧"_s, [this] { FCancel.Load(); });
    ShowList();
    DBGrid1->setFocus();
}

void TReserveCancelForm::ShowList()
{
    const std::vector<TOpenReserve>& rows = FCancel.Rows();
    // Resizing also drops surplus rows after a deletion; the loop then replaces the items of those
    // that remain.
    DBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TOpenReserve& x = rows[size_t(r)];
        const QStringList cells = {x.StartTime.toString(u"yyyy/MM/dd hh:mm"_s), StayText(x.StayMinutes),
                                   QString::number(x.Persons), QString::number(x.RoomNumber), x.Name};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Stay, guests and table number are right-aligned like figures; start and name stay
            // left.
            if (c >= 1 && c <= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, c, item);
        }
    }
    // Puts the selection on the first row. An empty grid has no current row, and DeleteClick then
    // returns at once.
    if (!rows.empty()) DBGrid1->setCurrentCell(0, 0);
}

void TReserveCancelForm::DeleteClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0) return;
    // Off while the question is open and the deletion runs, so the same row is not sent twice.
    DeleteButton->setEnabled(false);
    if (RunScreenAction(u"予約取消"_s, [&] { FCancel.Delete(row); })) ShowList();
    DeleteButton->setEnabled(true);
    DBGrid1->setFocus();
}

// Only adjusts the columns on a resize; the event still goes on to the base form. The null test
// covers events that arrive before the grid exists.
bool TReserveCancelForm::eventFilter(QObject* watched, QEvent* e)
{
    // The base form watches every object of the program; the grid is this screen's.
    if (DBGrid1 && watched == DBGrid1 && e->type() == QEvent::Resize) {
        // The columns keep their shares: start 16, stay 6, guests 4, table 4 of 50; the name the rest.
        const int u = (DBGrid1->width() - DBGrid1->verticalScrollBar()->sizeHint().width() - 5 - 15) / 50;
        // With a grid 884 wide and a scroll bar of 17, u is 847 / 50 = 16, giving 256, 96, 64 and
        // 64 pixels. The stretched last section takes up what the integer division leaves over.
        for (const auto& [column, part] : {std::pair{0, 16}, {1, 6}, {2, 4}, {3, 4}}) DBGrid1->setColumnWidth(column, part * u);
    }
    return TBaseForm::eventFilter(watched, e);
}
