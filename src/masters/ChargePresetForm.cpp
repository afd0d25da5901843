/*
 * Runs the charge settings screen as a table view over a working copy that TChargePresetModel
 * holds. Typed cells, the check box, mode copies and accepted results of the discount screen
 * change only that copy, and Register writes it to storage. The charge table screen instead hands
 * back a mode that is taken over without marking the copy as modified. Execute must load the model
 * before the grid is shown, and closing with changes pending asks whether to register them. Mouse
 * dragging is handled in the event filter on the grid's viewport, not by Qt's drag and drop.
 */
#include "masters/ChargePresetForm.h"

#include "app/CommonProcedures.h"
#include "masters/ChargeTexts.h"
#include "masters/MClassDiscountPresetForm.h"
#include "masters/ModePresetForm.h"
#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

// The grid's cells over the editing model: drawn and edited texts, the title row, and which
// cells may be chosen. A typed cell is confirmed once its editor has closed (Confirm).
class TChargeGridItems : public QAbstractTableModel {
public:
    // Keeps a reference to the form's model, so it holds no cell values of its own apart from one
    // edit waiting in FPending.
    TChargeGridItems(TChargePresetModel& model, QObject* parent) : QAbstractTableModel(parent), FModel(model) {}

    int rowCount(const QModelIndex& = {}) const override { return ChargeGridRows; }
    int columnCount(const QModelIndex& = {}) const override { return ChargeGridColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        switch (role) {
        case Qt::DisplayRole: return FModel.CellText(index.row(), index.column());
        case Qt::EditRole: return FModel.EditText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return int((index.column() == ColModeName && index.row() > 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (index.row() == 0 || index.column() == ColNo) return QApplication::palette().button();
            return {};
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Enabled without selectable lets the title row be painted normally while the view refuses
        // to choose it.
        if (index.row() == 0) return Qt::ItemIsEnabled;   // the titles: drawn, never chosen
        if (!FModel.Selectable(index.row(), index.column())) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The number column can be chosen, to pick a mode or start a drag, but not edited.
        if (index.column() != ColNo) f |= Qt::ItemIsEditable;
        return f;
    }
    // Only parks the text. Checking it here could open a warning box while the delegate is still
    // committing its editor, so the check waits for Confirm.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole) return false;
        FPending = {index.row(), index.column(), value.toString()};
        return true;
    }
    // The cell editor closed: the typed text is checked and stored, or refused with its warning.
    void Confirm()
    {
        // Leaving the editor with Escape closes it without a commit, so nothing is pending and the
        // cell keeps its value.
        if (!FPending) return;
        const auto [row, column, text] = *FPending;
        // Cleared before the check because WarningMessage may run an event loop; another Confirm
        // during it then finds nothing to store twice. The binding above is a copy, so it stays
        // valid.
        FPending.reset();
        const QString warning = FModel.SetCellText(row, column, text);
        if (!warning.isEmpty()) WarningMessage(warning);
        // Repaints the whole grid: a changed zone start also decides whether the next zone's cell
        // can be chosen, and a refused text must give way to the old value.
        Refresh();
    }
    void Refresh() { emit dataChanged(index(0, 0), index(ChargeGridRows - 1, ChargeGridColumns - 1)); }

private:
    struct TPending {
        int Row, Column;
        QString Text;
    };
    TChargePresetModel& FModel;
    std::optional<TPending> FPending;
};

// charges and settings are kept by reference and must outlive the form. sockets may be null as far
// as the model goes, which then sends no notices. The grid, its items and the buttons are children
// of the form and are deleted with it.
TChargePresetForm::TChargePresetForm(TChargePresetDataModule& charges, TSystemPresetDataModule& settings,
                                     TSocketDataModule* sockets, std::function<QString(int)> memberClassName,
                                     QWidget* parent)
    : TBaseForm(u"ChargePresetForm"_s, parent), FCharges(charges), FSockets(sockets),
      FMemberClassName(std::move(memberClassName)), FModel(charges, settings, sockets)
{
    setWindowTitle(u"料金設定"_s);
    resize(1024, 768);

    FItems = new TChargeGridItems(FModel, this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    // Must come before selectionModel() is used below, since setModel gives the view a new
    // selection model and a connection to an earlier one would stay silent.
    StringGrid1->setModel(FItems);
    StringGrid1->horizontalHeader()->hide();
    // Lowers the header's own limit, which could otherwise force the narrow columns wider than the
    // share computed in eventFilter.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(8);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    // No scroll bars are needed as eventFilter sizes columns and rows to fill the viewport.
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setStyleSheet(u"QTableView::item:selected { background: blue; color: white; }"_s);
    StringGrid1->viewport()->installEventFilter(this);
    // Relies on the delegate committing (setData) before it emits closeEditor, so the typed text
    // is already pending when Confirm runs.
    connect(StringGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { FItems->Confirm(); });

    WarningCheck = new QCheckBox(u"在席人数が変更される操作を行う時に警告する"_s, this);
    WarningCheck->setObjectName(u"WarningChangePersonCheck"_s);
    // clicked is emitted for the user's action only, not for setChecked, so filling the box in
    // Execute does not count as an edit.
    connect(WarningCheck, &QCheckBox::clicked, this, [this](bool on) { FModel.SetWarningChangePerson(on); });
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(u"StatusBar"_s);
    StatusBar->setFrameShape(QFrame::Panel);
    StatusBar->setFrameShadow(QFrame::Sunken);

    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Keeps Return, pressed while working in the grid, from triggering a button of the dialog.
        b->setAutoDefault(false);
        b->setMinimumSize(140, 48);
        return b;
    };
    ModeButton = button(u"料金表"_s, "ModeButton");
    DiscountButton = button(u"会員区分割引"_s, "DiscountButton");
    ExecButton = button(u"登録"_s, "ExecButton");
    CloseButton()->setMinimumSize(140, 48);
    connect(ModeButton, &QPushButton::clicked, this, &TChargePresetForm::OpenModePreset);
    connect(DiscountButton, &QPushButton::clicked, this, &TChargePresetForm::OpenDiscounts);
    connect(ExecButton, &QPushButton::clicked, this, [this] {
        // Closes through done, not reject, so a successful save never reaches the question about
        // changes. After a failure the screen stays open.
        if (Register()) done(mrOk);
    });
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { StatusBar->setText(TChargePresetModel::Hint(current.column())); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(WarningCheck);
    buttons->addStretch();
    for (QPushButton* b : {ModeButton, DiscountButton, ExecButton, CloseButton()}) buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 4);
    main->addWidget(StringGrid1, 1);
    main->addLayout(buttons);
    main->addWidget(StatusBar);
}

TChargePresetForm::~TChargePresetForm() = default;

// Reloads on each call, which drops whatever an earlier run left unsaved. Choosing the name cell
// of mode 1 also gives the status bar its first hint and F11 and F12 a row to work on.
int TChargePresetForm::Execute()
{
    FModel.Load();
    WarningCheck->setChecked(FModel.WarningChangePerson());
    FItems->Refresh();
    StringGrid1->setCurrentIndex(FItems->index(1, ColModeName));
    StringGrid1->setFocus();
    return exec();
}

// The row number is the mode number. With no current cell the row is -1, and mode 1 is used.
int TChargePresetForm::CurrentMode() const
{
    const int row = StringGrid1->currentIndex().row();
    return row >= 1 && row <= ChargeModeCount ? row : 1;
}

// The charge table screen edits a local copy, so cancelling it leaves the model as it was. On
// success SetStoredMode replaces the mode without setting the modified flag, unlike SetMode in
// OpenDiscounts.
void TChargePresetForm::OpenModePreset()
{
    const int mode = CurrentMode();
    TChargePreset preset = FModel.Mode(mode);
    ModeButton->setEnabled(false);
    TModePresetForm form(FCharges, FSockets, this);
    if (form.ExecModePreset(mode, preset)) FModel.SetStoredMode(mode, preset);
    ModeButton->setEnabled(true);
    FItems->Refresh();
}

void TChargePresetForm::OpenDiscounts()
{
    const int mode = CurrentMode();
    TChargePreset preset = FModel.Mode(mode);
    DiscountButton->setEnabled(false);
    TMClassDiscountPresetForm form(FMemberClassName, this);
    // Stored discounts stay in the working copy until 登録 here: the grid is modified.
    if (form.ExecPresetEntry(mode, preset)) FModel.SetMode(mode, preset);
    DiscountButton->setEnabled(true);
}

// Returns true only if the whole save went through; the button and reject both rely on this to
// decide whether the screen may close.
bool TChargePresetForm::Register()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FModel.Save();
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        // Restored before the message appears, otherwise the wait cursor would cover the error
        // box. Each override needs exactly one restore, hence one on either path.
        QApplication::restoreOverrideCursor();
        const auto* db = dynamic_cast<const EDatabaseError*>(&e);
        // Shown, not only logged: the edits stay and the screen stays open.
        ErrorMessage(u"料金設定登録で問題が発生しました。\r"_s + (db ? db->Message() : QString::fromUtf8(e.what())));
        return false;
    }
    // Save reads the modes back from the data module, so the cells are redrawn from those values.
    FItems->Refresh();
    return true;
}

// Without authority, or with nothing modified, the screen closes at once. Yes closes only after a
// successful save, No closes without saving, and any other answer keeps the screen open with its
// edits.
void TChargePresetForm::reject()
{
    if (AuthorityOK() && FModel.Modified()) {
        switch (ConfirmMessage(ChargeChangedQuestion, mbYesNoCancel)) {
        case idYes:
            if (!Register()) return;
            break;
        case idNo: break;
        default: return;
        }
    }
    TBaseForm::reject();
}

// Both keys act on the current row, just as the two buttons do.
void TChargePresetForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F12) return OpenModePreset();
    if (e->key() == Qt::Key_F11) return OpenDiscounts();
    TBaseForm::keyPressEvent(e);
}

// Handles two things on the viewport: fitting the grid on a resize, and a drag that passes from
// press through move to release. Returning true keeps an event from the table; everything else
// goes on to the base form.
bool TChargePresetForm::eventFilter(QObject* watched, QEvent* e)
{
    // The base form watches the whole application, also before the grid exists.
    if (!StringGrid1) return TBaseForm::eventFilter(watched, e);
    if (watched == StringGrid1->viewport() && e->type() == QEvent::Resize) {
        // Columns 1 to 11 share the width by 14, 8, 8, 4, 4, 4, 6, 6, 6, 6, 6 seventy-sixths;
        // No takes the rest (wide enough for its title); the title row is twice as high.
        static const int Shares[] = {0, 14, 8, 8, 4, 4, 4, 6, 6, 6, 6, 6};
        // At a viewport width of 1000, usable is 1000 - 12 - 3 = 985. The name column gets 985 *
        // 14 / 76 = 181, and columns 1 to 11 together 925 after rounding down, which leaves 60 for
        // No.
        const int usable = StringGrid1->viewport()->width() - ChargeGridColumns - 3;
        int used = 0;
        for (int c = 1; c < ChargeGridColumns; ++c) {
            StringGrid1->setColumnWidth(c, usable * Shares[c] / 76);
            used += usable * Shares[c] / 76;
        }
        StringGrid1->setColumnWidth(ColNo, std::max(24, usable - used));
        // One share more than there are rows, because the title row takes two. A height of 650
        // gives 648 / 18 = 36 per mode row and 72 for the titles.
        const int rowHeight = std::max(24, (StringGrid1->viewport()->height() - 2) / (ChargeGridRows + 1));
        for (int r = 1; r < ChargeGridRows; ++r) StringGrid1->setRowHeight(r, rowHeight);
        StringGrid1->setRowHeight(0, 2 * rowHeight);
    }
    if (watched != StringGrid1->viewport()) return TBaseForm::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) break;
        const QModelIndex cell = StringGrid1->indexAt(m->position().toPoint());
        FPressPos = m->position().toPoint();
        // Only remembers where a drag could begin. The press still goes to the table, so a plain
        // click chooses the cell as usual; -1 marks a press outside the cells, from which no drag
        // can start.
        DragStartRow = cell.isValid() ? cell.row() : -1;
        DragStartCol = cell.isValid() ? cell.column() : -1;
        MyDragObject.reset();
        break;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (!(m->buttons() & Qt::LeftButton) || DragStartRow < 0) break;
        // A drag begins only after 20 pixels of horizontal plus vertical movement, so a slightly
        // shaky click or double click does not turn into a copy. StartDrag may refuse, for
        // instance from the title row.
        if (!MyDragObject && (m->position().toPoint() - FPressPos).manhattanLength() >= 20) {
            MyDragObject = FModel.StartDrag(DragStartRow, DragStartCol);
            if (MyDragObject) StringGrid1->viewport()->setCursor(Qt::DragCopyCursor);
        }
        // Swallowed so that the table does not move its selection along with the pointer during a
        // drag.
        if (MyDragObject) return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        // Forgotten on every left or other button release, so later moves cannot start a drag from
        // an old cell.
        DragStartRow = DragStartCol = -1;
        if (!MyDragObject) break;
        StringGrid1->viewport()->unsetCursor();
        const QModelIndex cell = StringGrid1->indexAt(m->position().toPoint());
        if (cell.isValid()) Drop(cell.row(), cell.column());
        // Reset only after Drop, which still reads the payload; a release outside the cells ends
        // the drag without copying.
        MyDragObject.reset();
        return true;
    }
    default: break;
    }
    return TBaseForm::eventFilter(watched, e);
}

// A refused target is ignored silently. A zone drag ends with a notice and changes nothing; a
// whole mode is copied after a question whose default button is the second, so a hasty Return does
// not overwrite the target. The copy stays unsaved until 登録.
void TChargePresetForm::Drop(int row, int column)
{
    if (!MyDragObject || !FModel.AcceptDrop(*MyDragObject, row, column)) return;
    if (MyDragObject->Zone != -1) {
        InfoMessage(u"時間帯ごとのコピーはまだ対応していません m(__)m"_s);
        return;
    }
    if (ConfirmMessage(FModel.DropQuestion(*MyDragObject, row), mbYesNo | mbDefButton2) != idYes) return;
    FModel.CopyMode(MyDragObject->Mode, row);
    FItems->Refresh();
}
