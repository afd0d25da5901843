/*
 * Shows the day's front sales and passes the number in the field to TFrontSaleCancel. Choosing a
 * row writes its number into the field, and the deletion reads only the field, so a typed number
 * that is not in the list works too. FRows and the grid share the same row order and are refilled
 * together by OpenList, which Execute runs before the window opens.
 */
#include "floor/settlement/FrontSaleCancelForm.h"

#include "app/PracticeMode.h"
#include "app/controls/EditNumX.h"
#include "floor/RowList.h"
#include "floor/ScreenAction.h"
#include "platform/JapaneseText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
constexpr int DesignWidth = 1366, DesignHeight = 768;

// Zero-pads to eight digits: 42 becomes 00000042.
QString Eight(qint64 n) { return AnsiFormat(u"%.8d"_s, {n}); }
} // namespace

TFrontSaleCancelForm::TFrontSaleCancelForm(TDataModules& modules,
                                           std::function<void(const TFrontSaleCancelPrintout&)> print, QWidget* parent)
    : TBaseForm(u"FrontSaleCancelForm"_s, parent), FCancel(modules, std::move(print))
{
    setWindowTitle(u"フロント販売取消"_s);
    resize(DesignWidth, DesignHeight);
    DBGrid1 = NewRowList(this, u"DBGrid1"_s, {u"ﾚｼｰﾄ番号"_s, u"精算時刻"_s, u"人数"_s, u"会員番号"_s, u"会員氏名"_s},
                         {16, 16, DesignWidth - 32, 620});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(1);
    auto* caption = new QLabel(u"ﾚｼｰﾄNo."_s, this);
    caption->setGeometry(16, 660, 130, 64);
    QFont big = caption->font();
    big.setPixelSize(28);
    caption->setFont(big);
    ReceiptNoEdit = new TEditNumX(this);
    ReceiptNoEdit->setObjectName(u"ReceiptNoEdit"_s);
    ReceiptNoEdit->SetFig(8);
    ReceiptNoEdit->SetZeroDsp(true);
    ReceiptNoEdit->setGeometry(150, 660, 300, 64);
    ReceiptNoEdit->setFont(big);
    DeleteButton = new QPushButton(u"削除"_s, this);
    DeleteButton->setObjectName(u"DeleteButton"_s);
    DeleteButton->setGeometry(DesignWidth - 16 - 2 * 180 - 16, 660, 180, 64);
    // Enter in the field moves here, and Enter here deletes.
    DeleteButton->setAutoDefault(true);
    DeleteButton->setFont(big);
    CloseButton()->setGeometry(DesignWidth - 16 - 180, 660, 180, 64);
    CloseButton()->setFont(big);
    // Read once, when the form is built; a later change of the mode does not reach an existing
    // form.
    DeleteButton->setEnabled(!PracticeMode());
    connect(DeleteButton, &QPushButton::clicked, this, &TFrontSaleCancelForm::DeleteClick);
    // The row is -1 when no cell is current, so it is checked before it indexes FRows.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < int(FRows.size())) ReceiptNoEdit->Setnum(FRows[size_t(row)].ReceiptNo);
    });
}

int TFrontSaleCancelForm::Execute()
{
    // If the list cannot be loaded, the window is not opened and the caller gets mrCancel.
    if (!RunScreenAction(u"フロント販売取消"_s, [this] { OpenList(); })) return mrCancel;
    ReceiptNoEdit->setFocus();
    ReceiptNoEdit->selectAll();
    return exec();
}

void TFrontSaleCancelForm::OpenList()
{
    // FRows is replaced before the grid is resized, because resizing can move the current cell and
    // fire the handler that reads FRows.
    FRows = FCancel.List();
    DBGrid1->setRowCount(int(FRows.size()));
    for (int r = 0; r < int(FRows.size()); ++r) {
        const TFrontSaleListRow& x = FRows[size_t(r)];
        const QStringList cells{Eight(x.ReceiptNo), x.CheckOutTime.toString(u"MM/dd hh:mm"_s), QString::number(x.Person),
                                Eight(x.MemberNo), x.MemberName};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 4 is the member name, the one text column; the others are right-aligned.
            if (c != 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, c, item);
        }
    }
    // The list is ordered by check-out time, so the last row is the latest sale.
    if (!FRows.empty()) DBGrid1->setCurrentCell(int(FRows.size()) - 1, 0);
}

void TFrontSaleCancelForm::DeleteClick()
{
    const qint64 receiptNo = ReceiptNoEdit->num();
    // Stays false when a question is declined, the cancel is refused or the action fails; the form
    // then remains open.
    bool cancelled = false;
    RunScreenAction(u"フロント販売取消"_s, [&] { cancelled = FCancel.Confirm(receiptNo) && FCancel.Cancel(receiptNo); });
    // The list is read again whatever the outcome, since other terminals may have changed the
    // sales meanwhile.
    RunScreenAction(u"フロント販売取消"_s, [this] { OpenList(); });
    ReceiptNoEdit->setFocus();
    if (cancelled) done(mrOk);
}

// The form sees the list's and the field's events through the key preview of its base (an
// application filter).
bool TFrontSaleCancelForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::Resize) {
        // The columns share the list's width: 9, 11, 4 and 9 of 64, the name the rest.
        const int w = DBGrid1->width() - DBGrid1->verticalScrollBar()->sizeHint().width() - DBGrid1->columnCount() - 15;
        // With w = 1280 the columns get 180, 220, 80 and 180 pixels; the stretched last section
        // takes what is left.
        for (const auto& [column, part] : {std::pair{0, 9}, {1, 11}, {2, 4}, {3, 9}})
            DBGrid1->setColumnWidth(column, w * part / 64);
    } else if (watched == ReceiptNoEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const int row = DBGrid1->currentRow();
        // Up and Down walk the list while the focus stays in the field. Returning true keeps the
        // key from the field; at the first or last row it goes on to the base.
        if (key == Qt::Key_Up && row > 0) {
            DBGrid1->setCurrentCell(row - 1, 0);
            return true;
        }
        if (key == Qt::Key_Down && row + 1 < DBGrid1->rowCount()) {
            DBGrid1->setCurrentCell(row + 1, 0);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DeleteButton->setFocus();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
