/*
 * Runs two modal screens: one lists the settled receipts of a business day, the other lists the
 * lines of one receipt and changes their cast. On the first, the number edit decides which receipt
 * opens; moving through the grid merely writes the current row's number into it, so a typed number
 * takes the same path. The second screen asks the picker for a cast, asks for confirmation, has
 * the correction object store the change and reads the lines again. Grid rows and the vectors
 * FLines and FReceipts share their index, so they must be filled together.
 */
#include "staff/NominateEditForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "app/controls/AibanDelegate.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "floor/RowList.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"

#include <algorithm>

#include <QDateEdit>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// The item has no parent here; the table takes ownership in setItem.
QTableWidgetItem* Item(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    return item;
}

// The columns share the width less the scroll bar, a pixel per column and margin in parts of
// whole; the last takes the rest.
void ShareWidths(QTableWidget* grid, const std::vector<int>& parts, int whole, int margin)
{
    // Example for the receipt's lines: grid 776 wide, scroll bar 16, four columns, margin 0 leave
    // 756. Parts 30, 10, 10 of 80 give 283, 94 and 94.
    const int w = grid->width() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - grid->columnCount() - margin;
    int used = 0;
    for (size_t c = 0; c < parts.size(); ++c) {
        const int width = w * parts[c] / whole;
        grid->setColumnWidth(int(c), width);
        used += width;
    }
    // The index is the number of parts, so parts must name one column fewer than the grid has.
    // What the integer divisions drop ends up here: 756 - 471 = 285 in the example.
    grid->setColumnWidth(int(parts.size()), w - used);
}

} // namespace

// ---------------------------------------------------------------- the lines of one receipt

TNominateEditDetailForm::TNominateEditDetailForm(TNominateCorrection& correction, TNominateCastPicker picker,
                                                 QWidget* parent)
    : TBaseForm(u"NominateEditDetailForm"_s, parent), FCorrection(correction), FPicker(std::move(picker))
{
    setWindowTitle(u"指名キャスト訂正"_s);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent finds
    // DBGrid1 already made.
    resize(800, 560);
    DBGrid1 = NewRowList(this, u"DBGrid1"_s, {u"メニュー名称"_s, u"数量"_s, u"金　額"_s, u"キャスト名"_s}, {12, 12, 776, 460});
    CorrectButton = NamedButton(u"訂正"_s, "CorrectButton", {12, 490, 140, 56}, this);
    CloseButton()->setGeometry(648, 490, 140, 56);
    connect(CorrectButton, &QPushButton::clicked, this, &TNominateEditDetailForm::Correct);
    // The slot takes no cell from the signal; it works on the current row, as the button does.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TNominateEditDetailForm::Correct);
}

int TNominateEditDetailForm::Execute(qint64 ReceiptNo)
{
    // Must be set before ShowLines, which reads the lines of this receipt.
    FReceiptNo = ReceiptNo;
    ShowLines();
    return exec();
}

void TNominateEditDetailForm::ShowLines()
{
    // Remembered before the grid is refilled, so that the user stays on the same line after a
    // change. No current row (-1) counts as the first.
    const int current = std::max(DBGrid1->currentRow(), 0);
    FLines = FCorrection.Lines(FReceiptNo);
    DBGrid1->setRowCount(int(FLines.size()));
    // The English locale groups thousands with commas whatever the system's setting: 12000 shows
    // as "12,000".
    const QLocale amounts(QLocale::English);
    for (int r = 0; r < int(FLines.size()); ++r) {
        const TNominateLine& line = FLines[size_t(r)];
        DBGrid1->setItem(r, 0, Item(line.MenuItemName));
        DBGrid1->setItem(r, 1, Item(QString::number(line.Quantity), Qt::AlignCenter));
        DBGrid1->setItem(r, 2, Item(amounts.toString(line.Price, 'f', 0), Qt::AlignRight | Qt::AlignVCenter));
        DBGrid1->setItem(r, 3, Item(line.CompanionName));
    }
    // Held within the new list: if row 4 was current and three lines remain, row 2 is selected.
    if (!FLines.empty()) DBGrid1->selectRow(std::min(current, int(FLines.size()) - 1));
    CorrectButton->setEnabled(!FLines.empty());
}

void TNominateEditDetailForm::Correct()
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= int(FLines.size())) return;
    // A copy, so the picker, the question and the change all work on the same line independently
    // of FLines.
    const TNominateLine line = FLines[size_t(row)];
    int code = 0;
    QString name;
    // Both are needed: a picker that returns mrOk but leaves the code at 0 changes nothing.
    if (FPicker(this, line.MenuCode, code, name) != mrOk || code <= 0) return;
    if (ConfirmMessage(TNominateCorrection::Question(line, name), mbYesNo) != idYes) return;
    try {
        FCorrection.ChangeCast(FReceiptNo, line, code, name);
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.Message());
    }
    ShowLines();
}

void TNominateEditDetailForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

void TNominateEditDetailForm::resizeEvent(QResizeEvent* e)
{
    TBaseForm::resizeEvent(e);
    // The parts add up to 50 of 80, which leaves about 30 for the cast's name, as much as the menu
    // name has.
    ShareWidths(DBGrid1, {30, 10, 10}, 80, 0);
}

// ---------------------------------------------------------------- the receipts of a day

TNominateEditForm::TNominateEditForm(TNominateCorrection& correction, TNominateCastPicker picker, QWidget* parent)
    : TBaseForm(u"NominateEditForm"_s, parent), FCorrection(correction), FPicker(std::move(picker))
{
    setWindowTitle(u"指名キャスト訂正処理"_s);
    resize(1024, 768);
    DateEdit = new QDateEdit(this);
    DateEdit->setObjectName(u"DateEdit"_s);
    DateEdit->setDisplayFormat(u"yyyy/MM/dd"_s);
    DateEdit->setCalendarPopup(true);
    DateEdit->setGeometry(12, 12, 180, 40);
    auto* numberLabel = new QLabel(u"レシートNo."_s, this);
    numberLabel->setGeometry(220, 12, 110, 40);
    ReceiptNoEdit = new TEditNumX(this);
    ReceiptNoEdit->setObjectName(u"ReceiptNoEdit"_s);
    ReceiptNoEdit->SetFig(8);
    ReceiptNoEdit->SetZeroDsp(true);
    ReceiptNoEdit->setGeometry(330, 12, 150, 40);
    EditButton = NamedButton(u"表示"_s, "EditButton", {496, 8, 120, 48}, this);
    auto* note = new QLabel(u"※相番の精算はオレンジ色で表示されます。"_s, this);
    note->setGeometry(640, 12, 372, 40);
    DBGrid1 = NewRowList(this, u"DBGrid1"_s,
                         {u"レシートNo."_s, u"精算時刻"_s, u"テーブル"_s, u"人数"_s, u"会員番号"_s, u"会員氏名"_s, u"キャスト"_s},
                         {12, 68, 1000, 608});
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // deleted with the grid.
    DBGrid1->setItemDelegate(new TAibanDelegate(DBGrid1));
    CloseButton()->setGeometry(872, 696, 140, 56);

    connect(DateEdit, &QDateEdit::dateChanged, this, &TNominateEditForm::DateChanged);
    // Takes the first argument of the signal, the new row, which is -1 when no cell is current.
    // The number is selected so that typing replaces it.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= int(FReceipts.size())) return;
        ReceiptNoEdit->Setnum(FReceipts[size_t(row)].ReceiptNo);
        ReceiptNoEdit->selectAll();
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TNominateEditForm::EditClicked);
    connect(EditButton, &QPushButton::clicked, this, &TNominateEditForm::EditClicked);
    // Sends the edit's key presses through eventFilter, which lets the arrows move the grid while
    // the focus stays in the edit.
    ReceiptNoEdit->installEventFilter(this);
}

int TNominateEditForm::Execute()
{
    const QDateTime now = TClock::Now();
    const QDate day = GetBusinessDate(now);
    {
        // Without the blocker setDate could fire DateChanged, which would read the receipts of the
        // full day before the call below reads them up to now. The block ends here so that the
        // user's own changes are signalled.
        const QSignalBlocker quiet(DateEdit);
        DateEdit->setDate(day);
    }
    ShowReceipts(QDateTime(day, SystemPreset.UpdateTime), now);
    return exec();
}

void TNominateEditForm::ShowReceipts(const QDateTime& from, const QDateTime& to)
{
    FReceipts = FCorrection.Receipts(from, to);
    // Keeps refilling the grid from writing passing rows into the number edit. It lasts to the end
    // of the method, so MoveTo runs without the grid's signals too.
    const QSignalBlocker quiet(DBGrid1);
    DBGrid1->setRowCount(int(FReceipts.size()));
    for (int r = 0; r < int(FReceipts.size()); ++r) {
        const TNominateReceipt& receipt = FReceipts[size_t(r)];
        // In the order of the grid's headings; columns 1 and 2, time and table, are centred below.
        const QStringList texts{QString::number(receipt.ReceiptNo), receipt.CheckOutTime.toString(u"hh:mm:ss"_s),
                                receipt.Table, QString::number(receipt.Person), QString::number(receipt.MemberNo),
                                receipt.MemberName, receipt.CompanionName};
        for (int c = 0; c < texts.size(); ++c) {
            QTableWidgetItem* item = Item(texts[c], c == 1 || c == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            // Set on every cell of the row, as a delegate paints cell by cell and reads the flag
            // from the one it paints.
            item->setData(TAibanDelegate::Role, receipt.Aiban > 0);
            DBGrid1->setItem(r, c, item);
        }
    }
    // Receipts come sorted by number, so this is the highest one. An empty list gives -1, which
    // MoveTo ignores, leaving the edit's number as it was.
    MoveTo(int(FReceipts.size()) - 1);
}

void TNominateEditForm::DateChanged()
{
    // A day chosen by hand is listed in full, unlike the first display, which ends at the current
    // time.
    const auto [from, to] = TNominateCorrection::DayWindow(DateEdit->date(), SystemPreset.UpdateTime);
    ShowReceipts(from, to);
    ReceiptNoEdit->setFocus();
}

void TNominateEditForm::MoveTo(int row)
{
    // Lets the arrow keys pass row - 1 or row + 1 unchecked: at either end of the list nothing
    // moves.
    if (row < 0 || row >= int(FReceipts.size())) return;
    DBGrid1->setCurrentCell(row, 0);
    DBGrid1->selectRow(row);
    // Written here as well as in the signal's handler, because ShowReceipts calls this with the
    // grid's signals blocked.
    ReceiptNoEdit->Setnum(FReceipts[size_t(row)].ReceiptNo);
    ReceiptNoEdit->selectAll();
}

// Returning true uses up the key, so the edit does not see it. Enter moves the focus to the button
// and does not yet open the receipt; other keys go on to the base class.
bool TNominateEditForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ReceiptNoEdit && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Up: MoveTo(DBGrid1->currentRow() - 1); return true;
        case Qt::Key_Down: MoveTo(DBGrid1->currentRow() + 1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: EditButton->setFocus(); return true;
        default: break;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

// Also reached by a double click, and opens the number in the edit, which may belong to a day not
// listed. The list is not read again afterwards: a correction changes "UriageOrder", which the
// list's queries do not use.
void TNominateEditForm::EditClicked()
{
    EditButton->setEnabled(false);
    const qint64 number = ReceiptNoEdit->num();
    if (FCorrection.ReceiptExists(number)) {
        TNominateEditDetailForm detail(FCorrection, FPicker, this);
        detail.Execute(number);
    } else {
        WarningMessage(u"その番号のレシートは存在しません。"_s);
    }
    EditButton->setEnabled(true);
}

void TNominateEditForm::resizeEvent(QResizeEvent* e)
{
    TBaseForm::resizeEvent(e);
    // The parts add up to 53 of 85 and the casts' names take the rest. With a grid of 1000 and a
    // scroll bar of 16, 1000 - 16 - 7 - 15 = 962 is shared: 101, 101, 67, 45, 101, 181 and then
    // 366.
    ShareWidths(DBGrid1, {9, 9, 6, 4, 9, 16}, 85, 15);
}
