/*
 * Shows the receipts of one business day in a table and runs the chosen work on one of them, or
 * hands its number back to a caller. Table and number field are kept in step: moving the selection
 * fills the field, and the buttons for a single receipt then work from the field, so a number
 * typed by hand counts as well. Deletion is the exception and takes the table's selected row.
 * FReceipts holds the rows behind the table, so table row r is Rows()[r]. SelectReceipt has to set
 * select mode before the window is shown, because showEvent reads it.
 */
#include "floor/settlement/ReceiptReprintForm.h"

#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/controls/AibanDelegate.h"
#include "app/controls/EditNumX.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/ReceiptReprintSubForm.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// The buttons share one row and differ only in x: at 200 wide and placed 220 apart (20, 240, 460
// and so on) they leave gaps of 20.
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, int x)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(x, 672, 200, 80);
    // A dialog gives Enter to an auto-default button; with this off, Enter pressed in the table
    // does not start a print or a correction.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TReceiptReprintForm::TReceiptReprintForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"ReceiptReprintForm"_s, parent), FModules(modules), FReceipts(modules)
{
    setWindowTitle(u"レシート再発行"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);

    auto* caption = new QLabel(u"ﾚｼｰﾄNo."_s, this);
    caption->setGeometry(20, 14, 110, 44);
    ReceiptNoEdit = new TEditNumX(this);
    ReceiptNoEdit->setObjectName(u"ReceiptNoEdit"_s);
    ReceiptNoEdit->SetFig(10);
    ReceiptNoEdit->setGeometry(130, 14, 200, 44);
    ReceiptNoEdit->installEventFilter(this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(u"yyyy/MM/dd"_s);
    DateTimePicker1->setGeometry(360, 14, 220, 44);

    DBGrid1 = new QTableWidget(0, 7, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The order of these columns is relied on in two more places: the cells built in ShowList and
    // the widths set in FitColumns.
    DBGrid1->setHorizontalHeaderLabels({u"レシートNo."_s, u"精算時刻"_s, u"テーブル"_s, u"人数"_s, u"会員番号"_s,
                                        u"会員氏名"_s, u"キャスト"_s});
    DBGrid1->setGeometry(20, 70, 1326, 556);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table does not take ownership of a delegate, so the delegate gets the table as its
    // parent and is deleted with it.
    DBGrid1->setItemDelegate(new TAibanDelegate(DBGrid1));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->installEventFilter(this);
    // With this policy the table's menu is made of the actions added to it, so MIDeleteReceipt
    // needs no menu of its own; RowChanged decides whether it is enabled.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    MIDeleteReceipt = new QAction(u"伝票削除"_s, DBGrid1);
    MIDeleteReceipt->setObjectName(u"MIDeleteReceipt"_s);
    DBGrid1->addAction(MIDeleteReceipt);
    auto* note = new QLabel(u"※相番の精算はオレンジ色で表示されます。"_s, this);
    note->setGeometry(20, 630, 700, 36);

    PrintButton = Button(this, u"PrintButton"_s, u"印刷"_s, 20);
    EditButton = Button(this, u"EditButton"_s, u"表示"_s, 240);
    ReceiptButton = Button(this, u"ReceiptButton"_s, u"領収証"_s, 460);
    OrderBackButton = Button(this, u"OrderBackButton"_s, u"バック修正"_s, 680);
    BulkPrintButton = Button(this, u"BulkPrintButton"_s, u"一括印刷"_s, 900);
    CloseButton()->setGeometry(1146, 672, 200, 80);
    CloseButton()->setAutoDefault(false);

    connect(DBGrid1, &QTableWidget::currentCellChanged, this, &TReceiptReprintForm::RowChanged);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // showEvent sets the first date itself and then loads that day; without this check the day
        // would be read twice.
        if (!FLoaded) return;
        LoadDay(date);
        ReceiptNoEdit->setFocus();
    });
    connect(PrintButton, &QPushButton::clicked, this, &TReceiptReprintForm::PrintButtonClick);
    connect(EditButton, &QPushButton::clicked, this, &TReceiptReprintForm::EditButtonClick);
    connect(ReceiptButton, &QPushButton::clicked, this, &TReceiptReprintForm::ReceiptButtonClick);
    connect(OrderBackButton, &QPushButton::clicked, this, &TReceiptReprintForm::OrderBackButtonClick);
    connect(BulkPrintButton, &QPushButton::clicked, this, &TReceiptReprintForm::BulkPrintButtonClick);
    connect(MIDeleteReceipt, &QAction::triggered, this, &TReceiptReprintForm::DeleteReceiptClick);
}

TReceiptReprintForm::~TReceiptReprintForm() = default;

int TReceiptReprintForm::Execute() { return exec(); }

// Turns the form into a picker before it opens. The flag is not set back, so an instance used here
// stays a picker. receiptNo is written only on mrOk and otherwise keeps the caller's value.
int TReceiptReprintForm::SelectReceipt(qint64& receiptNo)
{
    FSelectFlag = true;
    for (QPushButton* b : {BulkPrintButton, OrderBackButton, ReceiptButton, PrintButton}) b->hide();
    EditButton->setText(u"選択"_s);
    const int result = exec();
    if (result == mrOk) receiptNo = ReceiptNumber;
    return result;
}

// The first showing sets the date, loads the day and enables the buttons; a later showing of the
// same form returns early and keeps the list and date as they are.
void TReceiptReprintForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    if (FLoaded) return;
    const QDate today = GetBusinessDate(TClock::Now());
    DateTimePicker1->setDate(today);
    // Set after setDate, so that the date's change signal is still ignored, and before the user
    // can pick another day.
    FLoaded = true;
    LoadDay(today);
    PrintButton->setEnabled(!PracticeMode());
    const TMainScreenServices& screens = MainScreenServices();
    // In select mode this button is the choice itself and needs no correction screen, so it stays
    // enabled even when RegiMinus is empty.
    if (!FSelectFlag) EditButton->setEnabled(bool(screens.RegiMinus));
    // The order-back of a real sale is not practised on.
    OrderBackButton->setEnabled(bool(screens.EditOrderBack) && !PracticeMode());
    ReceiptNoEdit->setFocus();
    FitColumns();
}

void TReceiptReprintForm::LoadDay(const QDate& date)
{
    // The table is refilled only when the load went through.
    if (RunScreenAction(u"レシート一覧"_s, [&] { FReceipts.Load(date); })) ShowList();
}

void TReceiptReprintForm::ShowList()
{
    const std::vector<TReceiptListRow>& rows = FReceipts.Rows();
    // Filling the table and moving the selection would otherwise call RowChanged along the way.
    // The signals stay blocked to the end of the method, which is why RowChanged is called by hand
    // once the rows are in place.
    const QSignalBlocker quiet(DBGrid1);
    DBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TReceiptListRow& x = rows[size_t(r)];
        // A sale without a table and a receipt without a member (number 0) get an empty cell
        // instead of a 0.
        const QStringList cells = {QString::number(x.ReceiptNo), x.CheckOutTime.toString(u"hh:mm:ss"_s),
                                   x.RoomNumber ? QString::number(*x.RoomNumber) : QString(),
                                   QString::number(x.Person), x.MemberNo ? QString::number(x.MemberNo) : QString(),
                                   x.MemberName, x.CompanionName};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c <= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Each cell of the row carries the mark, because a delegate paints cell by cell.
            item->setData(TAibanDelegate::Role, x.Aiban > 0);
            DBGrid1->setItem(r, c, item);
        }
    }
    if (!rows.empty()) DBGrid1->setCurrentCell(int(rows.size()) - 1, 0);
    RowChanged();
}

// Follows the selection. With an empty list the current row is -1, so the field gets 0 and
// deletion is disabled.
void TReceiptReprintForm::RowChanged()
{
    const int row = DBGrid1->currentRow();
    const std::vector<TReceiptListRow>& rows = FReceipts.Rows();
    const bool inList = row >= 0 && row < int(rows.size());
    ReceiptNoEdit->Setnum(inList ? rows[size_t(row)].ReceiptNo : 0);
    ReceiptNoEdit->selectAll();
    // inList has to be tested first: it keeps rows[row] from being read with an index outside the
    // list.
    MIDeleteReceipt->setEnabled(inList && !FSelectFlag && !PracticeMode() && FReceipts.CanDelete(rows[size_t(row)]));
}

// Checks the number in the field and, only when it is recorded, takes it over into ReceiptNumber,
// which the callers use from then on. A failed search leaves the earlier ReceiptNumber in place,
// so callers must go by the result.
bool TReceiptReprintForm::FindReceipt()
{
    bool found = false;
    RunScreenAction(u"レシート検索"_s, [&] { found = FReceipts.Find(ReceiptNoEdit->num()); });
    if (found) ReceiptNumber = ReceiptNoEdit->num();
    return found;
}

void TReceiptReprintForm::PrintButtonClick()
{
    PrintButton->setEnabled(false);
    RunScreenAction(u"レシート再発行"_s, [this] { FReceipts.Reprint(ReceiptNoEdit->num()); });
    PrintButton->setEnabled(true);
    ReceiptNoEdit->setFocus();
}

void TReceiptReprintForm::EditButtonClick()
{
    EditButton->setEnabled(false);
    if (FindReceipt()) {
        if (FSelectFlag) {
            const int answer = Prompt().Confirm(
                u"伝票番号"_s + ToZenkaku(QString::number(ReceiptNumber)) + u"の精算を履歴に追加しますか？"_s, mbYesNo);
            done(answer == idYes ? mrOk : mrCancel);
            // The dialog is closing, so the button is not enabled again.
            return;
        }
        if (const auto& correction = MainScreenServices().RegiMinus) {
            // The correction screen runs inside WithSlot, so the correction slot stays held until
            // that screen returns.
            RunScreenAction(u"精算修正"_s, [&] { FReceipts.WithSlot([&] { correction(this, ReceiptNumber, false); }); });
            // The correction may have changed what the list shows, so the day is read again.
            LoadDay(DateTimePicker1->date());
        }
    }
    EditButton->setEnabled(true);
}

void TReceiptReprintForm::ReceiptButtonClick()
{
    if (!FindReceipt()) return;
    TFormalReceiptAmounts amounts;
    if (!RunScreenAction(u"領収証"_s, [&] { amounts = FReceipts.FormalAmounts(ReceiptNumber); })) return;
    // The amounts are read before this window opens, so the read is over while the user fills it
    // in. The form is a temporary and is gone when Execute returns.
    TReceiptReprintSubForm(FModules, this).Execute(amounts);
}

void TReceiptReprintForm::OrderBackButtonClick()
{
    if (!FindReceipt()) return;
    if (const auto& edit = MainScreenServices().EditOrderBack) edit(this, ReceiptNumber);
}

void TReceiptReprintForm::BulkPrintButtonClick()
{
    BulkPrintButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunScreenAction(u"一括印刷"_s, [this] { FReceipts.BulkPrint(); });
    // Override cursors are stacked, so each one set needs exactly one restore.
    QApplication::restoreOverrideCursor();
    BulkPrintButton->setEnabled(true);
}

void TReceiptReprintForm::DeleteReceiptClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= int(FReceipts.Rows().size())) return;
    // A copy, so that the deletion does not work on a reference into the list it belongs to.
    const TReceiptListRow chosen = FReceipts.Rows()[size_t(row)];
    bool deleted = false;
    RunScreenAction(u"伝票削除"_s, [&] { deleted = FReceipts.DeleteSlip(chosen); });
    if (deleted) LoadDay(DateTimePicker1->date());
}

// Lets the user walk the list without leaving the number field, and refits the columns when the
// table changes size.
bool TReceiptReprintForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ReceiptNoEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const int row = DBGrid1->currentRow();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int next = row + (key == Qt::Key_Up ? -1 : 1);
            // At either end the selection stays: from row 0, Up gives -1 and is ignored. The key
            // is consumed all the same and does not reach the field.
            if (next >= 0 && next < DBGrid1->rowCount()) DBGrid1->setCurrentCell(next, 0);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PrintButton->setFocus();
            return true;
        }
    }
    if (watched == DBGrid1 && e->type() == QEvent::Resize) FitColumns();
    return TBaseForm::eventFilter(watched, e);
}

void TReceiptReprintForm::FitColumns()
{
    // Shares of 85: number, time and member number 9, table 6, persons 4, name 16; the casts
    // take the rest (the last column stretches).
    const int b = DBGrid1->width() - DBGrid1->verticalScrollBar()->sizeHint().width() - DBGrid1->columnCount() - 15;
    // With a table 1326 wide and a scroll bar of 17, b is 1326 - 17 - 7 - 15 = 1287: a share of 9
    // gives 136, 6 gives 90, 4 gives 60 and 16 gives 242, rounded down. The six shares add up to
    // 53, which leaves about 32 of 85 for the casts.
    for (const auto& [column, part] : {std::pair{0, 9}, {1, 9}, {2, 6}, {3, 4}, {4, 9}, {5, 16}})
        DBGrid1->setColumnWidth(column, b * part / 85);
}
