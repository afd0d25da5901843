/*
 * Shows one month's stock counts in an editable list and stores each edited row in a transaction
 * of its own. Execute and a change of month both go through OpenMonth, which prepares the month,
 * reads its rows into a new grid model and only then swaps that model into the form. StoreRow is
 * the gate before a row is left: the list's leave hook, a scanned barcode, a new month and closing
 * call it and stop when it returns false. The event filter turns Enter and focus changes in the
 * three input fields into these steps.
 */
#include "masters/RealStockEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "masters/MasterGrid.h"
#include "masters/StockNumberField.h"
#include "masters/StockRules.h"
#include "model/GridModel.h"
#include "model/StockControlDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"
#include "schema/ColumnLimit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Index of UnitStock in the column list that OpenMonth builds (MaterialCode 0, Name 1, UnitStock
// 2); it has to follow when columns are added or moved.
constexpr int UnitColumn = 2;
const QString SaveFailure = u"実在庫数の登録で問題が発生しました\r"_s;

} // namespace

TRealStockEntryForm::TRealStockEntryForm(TDatabase& db, TStockControlDataModule& stock, QWidget* parent)
    : TBaseForm(u"RealStockEntryForm"_s, parent), FDb(db), FStock(stock), FEntry(db, stock.GetStockUpdateDay())
{
    setWindowTitle(u"棚卸実在庫入力"_s);
    resize(1024, 768);
    YearEdit = StockNumberField("YearEdit", 4, this);
    MonthEdit = StockNumberField("MonthEdit", 2, this);
    BarcodeEdit = new QLineEdit(this);
    BarcodeEdit->setObjectName(u"BarcodeEdit"_s);
    // Keeps the keystrokes of a scan out of Japanese text composition, so that they arrive as
    // plain characters.
    BarcodeEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    LimitToColumn(BarcodeEdit, u"Material"_s, u"Barcode"_s);
    BarcodeEdit->setFixedWidth(260);
    StockGrid = new TMasterGrid(this);
    StockGrid->setObjectName(u"StockGrid"_s);
    CloseButton()->setMinimumSize(130, 48);

    auto* top = new QHBoxLayout;
    top->addWidget(YearEdit);
    top->addWidget(new QLabel(u"年"_s, this));
    top->addWidget(MonthEdit);
    top->addWidget(new QLabel(u"月末"_s, this));
    top->addSpacing(40);
    top->addWidget(new QLabel(u"素材バーコード"_s, this));
    top->addWidget(BarcodeEdit);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CloseButton());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 16);
    main->addLayout(top);
    main->addWidget(StockGrid, 1);
    main->addLayout(bottom);

    // Enter in these three fields is handled in eventFilter; the list has its own handling through
    // MoveOnEnter.
    for (QWidget* w : {static_cast<QWidget*>(YearEdit), static_cast<QWidget*>(MonthEdit), static_cast<QWidget*>(BarcodeEdit)})
        w->installEventFilter(this);
    // Enter in 在庫数量 moves to バラ数量, elsewhere to the next row's 在庫数量; past the last row the
    // row is stored and the focus goes to 閉じる.
    StockGrid->MoveOnEnter([this] { CloseButton()->setFocus(); });
}

TRealStockEntryForm::~TRealStockEntryForm() = default;

int TRealStockEntryForm::Execute()
{
    if (!OpenMonth(FEntry.StockMonth(TClock::Now(), SystemPreset.UpdateTime))) return mrCancel;
    StockGrid->setFocus();
    return exec();
}

// On failure the error is shown and false returned, with FRows and FMonth untouched, because they
// are replaced only after both the preparation and the reading have succeeded.
bool TRealStockEntryForm::OpenMonth(const QDate& month)
{
    try {
        FEntry.InitMonth(month);
    } catch (const std::exception& e) {
        ErrorMessage(u"実在庫数の初期化で問題が発生しました\r"_s + QString::fromUtf8(e.what()));
        return false;
    }
    auto rows = std::make_unique<TGridModel>(
        FDb, FEntry.RowsQuery(month),
        std::vector<TGridColumn>{{u"MaterialCode"_s, u"コード"_s, {.Digits = 3, .Share = 5, .Centred = true}},
                                 {u"Name"_s, u"素材名"_s, {.Share = 20}},
                                 {u"UnitStock"_s, u"在庫数量"_s, {.Share = 8, .Editable = true, .Right = true}},
                                 {u"UnitName"_s, u"単位"_s, {.Share = 5}},
                                 {u"LooseStock"_s, u"バラ数量"_s, {.Share = 8, .Editable = true, .Right = true}},
                                 {u"LooseName"_s, u"単位"_s, {.Share = 5}}});
    try {
        rows->Open();
    } catch (const std::exception& e) {
        ErrorMessage(SaveFailure + QString::fromUtf8(e.what()));
        return false;
    }
    // The list gets the new model before the assignment to FRows destroys the old one; in the
    // opposite order it would still point at a deleted model. Moving the unique_ptr leaves the
    // model at the same address.
    StockGrid->SetGridModel(*rows);
    StockGrid->SetLeaveEdit([this] { return StoreRow(); });
    FRows = std::move(rows);
    FMonth = month;
    YearEdit->Setnum(month.year());
    MonthEdit->Setnum(month.month());
    if (FRows->rowCount() > 0) StockGrid->setCurrentIndex(FRows->index(0, UnitColumn));
    return true;
}

// True means that the row may be left: nothing was being edited, or the counts were posted and
// committed. False means that the caller must stay on the row.
bool TRealStockEntryForm::StoreRow()
{
    if (!FRows || !FRows->Editing()) return true;
    // The list tries to leave the row again while the warning is up and once it has gone (queued
    // focus and selection events): one warning per refused entry is enough.
    if (FRefusing) return false;
    // The tab keeps the two cells apart, so 1 and 23 give a different text from 12 and 3. While
    // the text equals FRefused the row is refused again without a message; changing either cell
    // brings a new warning.
    const QString typed = FRows->Value(u"UnitStock"_s).toString() + u'\t' + FRows->Value(u"LooseStock"_s).toString();
    for (const QString& field : {u"UnitStock"_s, u"LooseStock"_s})
        if (!QuantityTyped(FRows->Value(field))) {
            if (typed == FRefused) return false;
            FRefused = typed;
            FRefusing = true;
            WarningMessage(u"在庫数が正しくありません。0から99999.9999までの数を入力してください。"_s);
            FRefusing = false;
            return false;
        }
    // Both counts have passed, so the same bad entry made later is warned about again.
    FRefused.clear();
    try {
        TTransactionScope scope(FDb);
        FRows->Post();
        scope.Commit();
        return true;
    } catch (const std::exception& e) {
        ErrorMessage(SaveFailure + QString::fromUtf8(e.what()) + u"\r入力した在庫数は画面に残っています。"_s);
        return false;
    }
}

// The barcode is looked up before the edited row is stored, so an unknown one leaves that row and
// the position in the list alone.
void TRealStockEntryForm::BarcodeEntered()
{
    int code = 0;
    try {
        // An empty field gives code 0 without a lookup, and code 0 is treated below as no material
        // found.
        code = BarcodeEdit->text().trimmed().isEmpty() ? 0 : FStock.GetMaterialCodeByBarCode(BarcodeEdit->text().trimmed());
    } catch (const std::exception& e) {
        ErrorMessage(SaveFailure + QString::fromUtf8(e.what()));
        return;
    }
    const int row = code ? FRows->Find(u"MaterialCode"_s, code) : -1;
    if (row < 0) {
        BarcodeEdit->clear();
        WarningMessage(u"このバーコードの素材は登録されていません。"_s);
        return;
    }
    // Stored before the current row moves; a refused count keeps the user where the correction is
    // needed.
    if (!StoreRow()) return;
    FRows->SetCurrent(row);
    StockGrid->setFocus();
    StockGrid->setCurrentIndex(FRows->index(row, UnitColumn));
}

void TRealStockEntryForm::MonthLeft()
{
    const int year = int(YearEdit->num()), month = int(MonthEdit->num());
    const QDate latest = FEntry.LatestMonth(TClock::Today());
    // The year is checked first, since the month check below combines both fields into one date.
    if (year < 1997 || year > TClock::Today().year()) {
        QApplication::beep();
        YearEdit->setFocus();
        return;
    }
    // The range test comes first, so that a QDate is built only from months 1 to 12. With a latest
    // month of 1 June 2024, June passes and 1 July 2024 is refused.
    if (month < 1 || month > 12 || QDate(year, month, 1) > latest) {
        QApplication::beep();
        // This runs while MonthEdit is still losing the focus, so the focus is taken back from the
        // event loop, once that change is finished.
        QTimer::singleShot(0, MonthEdit, [this] { MonthEdit->setFocus(); });
        return;
    }
    // The same month is not read again. For another one the edited row must be stored first,
    // because OpenMonth discards the model that holds it.
    if (QDate(year, month, 1) == FMonth || !StoreRow()) return;
    OpenMonth(QDate(year, month, 1));
}

// Enter is consumed in each field by returning true; passed on to the dialog, it could press a
// default button. Focus events are passed on, as the fields need them too.
bool TRealStockEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    const bool enter = e->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
    if (enter && watched == YearEdit) {
        if (YearEdit->num() < 1997 || YearEdit->num() > TClock::Today().year()) QApplication::beep();
        else MonthEdit->setFocus();
        return true;
    }
    if (enter && watched == MonthEdit) {
        StockGrid->setFocus();   // leaving the month reads its rows
        return true;
    }
    if (e->type() == QEvent::FocusOut && watched == MonthEdit) {
        // A message box or a list popping up is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) MonthLeft();
    }
    if (enter && watched == BarcodeEdit) {
        BarcodeEntered();
        return true;
    }
    // Each scan starts with an empty field, so its characters are not appended to the previous
    // barcode.
    if (e->type() == QEvent::FocusIn && watched == BarcodeEdit) BarcodeEdit->clear();
    return TBaseForm::eventFilter(watched, e);
}

// With AuthorityOK a refused or failed row keeps the form open. Without it nothing is stored or
// recalculated, and closing goes straight to the base class.
void TRealStockEntryForm::reject()
{
    if (AuthorityOK()) {
        // A cell still being typed into is taken first (its editor commits as the list takes the focus).
        if (QWidget* focus = QApplication::focusWidget(); focus && focus != StockGrid && StockGrid->isAncestorOf(focus))
            StockGrid->setFocus();
        if (!StoreRow()) return;
    }
    TBaseForm::reject();
    if (AuthorityOK()) FStock.CalcStockOnNow();
}
