/*
 * Shows a guest table's extension as numbered control rows and turns clicks and typed values into
 * calls on FEntry, which holds the ranks, orders and charges. User changes run through Step and
 * are followed by a redraw from FEntry, so the widgets mirror the entry rather than their own last
 * input. Execute opens the entry, adds missing control rows, and runs the dialog; the buttons only
 * close it with a result code. The extension or its cancellation is carried out after the dialog
 * has closed. Rows are numbered from 1, so row n sits at FRows[n - 1].
 */
#include "floor/ExtendEntryForm.h"

#include "app/MainScreenServices.h"
#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/ExtendEstimate.h"
#include "floor/NominationMenuList.h"
#include "floor/PanelPalette.h"
#include "floor/ScreenAction.h"
#include "floor/SelectExtendPatternForm.h"
#include "floor/SelectChargeRankForm.h"
#include "floor/SelectExtendNominateForm.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "platform/JapaneseText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The 6 pixels between pitch and height are the gap between rows: row 2 starts at 44, while row 1
// ends at 38.
constexpr int ExtendRowPitch = 44;
constexpr int ExtendRowHeight = 38;
constexpr int VisibleRows = 12;
const QColor Grey(128, 128, 128);

// ExecClick and CancelExtendClick pass these to done(), exec() hands them to Execute, and Execute
// returns them to its caller once the work has succeeded.
constexpr int ResultExtended = 1;
constexpr int ResultCancelled = 4;

// Sets both colour roles because line edits paint their field with Base, while combo boxes may
// paint with Button. Callers must tint again to restore the normal colour, since the palette stays
// on the widget.
void Tint(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The print button's picture: a receipt printer with paper coming out.
QIcon PrinterIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 2.5, 14, 10));
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(2.5, 10.5, 27, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 18.5, 16, 11));
    p.drawLine(QLineF(11, 23, 21, 23));
    p.drawLine(QLineF(11, 26, 19, 26));
    return QIcon(pm);
}

QLabel* ExtendCaption(QWidget* parent, const QString& text, const QRect& r)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(r);
    return label;
}
} // namespace

TExtendEntryForm::TExtendEntryForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"ExtendEntryForm"_s, parent), FModules(modules), FEntry(modules)
{
    setWindowTitle(u"延長処理"_s);
    // The whole height of the design screen: without a window frame a shorter dialog would leave
    // a strip of the floor (its "戻る") showing below it.
    resize(1000, 768);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);

    RoomNumberLabel = new QLabel(this);
    RoomNumberLabel->setObjectName(u"RoomNumberLabel"_s);
    RoomNumberLabel->setGeometry(20, 26, 300, 40);
    QFont title = big;
    title.setPointSize(18);
    RoomNumberLabel->setFont(title);
    ExtendCaption(this, u"延長時間"_s, {640, 26, 100, 40});
    ExtendTimeEdit = new TEditNumX(this);
    ExtendTimeEdit->setObjectName(u"ExtendTimeEdit"_s);
    ExtendTimeEdit->SetFig(3);
    ExtendTimeEdit->setGeometry(740, 26, 90, 40);
    // The filter catches Return and loss of focus, the two moments at which a typed length is
    // taken over.
    ExtendTimeEdit->installEventFilter(this);
    ExtendCaption(this, u"分"_s, {836, 26, 40, 40});

    ExtendCaption(this, u"来店時刻"_s, {20, 74, 100, 28});
    ExtendCaption(this, u"料金ランク"_s, {130, 74, 200, 28});
    ExtendCaption(this, u"延長料金"_s, {370, 74, 130, 28});
    ExtendCaption(this, u"自動追加対象オーダー"_s, {510, 74, 230, 28});
    QLabel* hint = ExtendCaption(this, u"追加しないオーダーをクリックして選択できます"_s, {735, 70, 260, 34});
    hint->setWordWrap(true);
    QFont small = big;
    small.setPointSize(8);
    hint->setFont(small);

    auto* scroll = new QScrollArea(this);
    scroll->setGeometry(10, 106, 980, VisibleRows * ExtendRowPitch + 6);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRowArea = new QWidget;
    // 960 wide inside a 980 wide scroll area leaves 20 pixels for the vertical scroll bar that
    // appears with more than 12 rows.
    FRowArea->resize(960, VisibleRows * ExtendRowPitch);
    scroll->setWidget(FRowArea);
    // FRowArea must exist by now, because AddRow makes it the parent of the controls and resizes
    // it.
    for (int n = 1; n <= TExtendEntry::FirstRows; ++n) AddRow();

    auto* panel = new QFrame(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(10, 644, 980, 52);
    ExtendCaption(panel, u"一括指定"_s, {10, 8, 90, 36});
    ChargeRankComboBox0 = NewRankList(panel);
    ChargeRankComboBox0->setObjectName(u"ChargeRankComboBox0"_s);
    ChargeRankComboBox0->setGeometry(100, 8, 160, 36);
    ChargeRankButton0 = new QPushButton(u"変更"_s, panel);
    ChargeRankButton0->setObjectName(u"ChargeRankButton0"_s);
    ChargeRankButton0->setGeometry(265, 8, 60, 36);
    ExtendCaption(panel, u"延長合計"_s, {345, 8, 90, 36});
    EditCurrency0 = new TEditCurrency(panel);
    EditCurrency0->setObjectName(u"EditCurrency0"_s);
    EditCurrency0->setGeometry(435, 8, 130, 36);
    EditCurrency0->setReadOnly(true);
    ExtendCaption(panel, u"延長会計金額"_s, {580, 8, 120, 36});
    ExtendChargeEdit = new TEditCurrency(panel);
    ExtendChargeEdit->setObjectName(u"ExtendChargeEdit"_s);
    ExtendChargeEdit->SetFig(10);
    ExtendChargeEdit->setGeometry(700, 8, 160, 36);
    ExtendChargeEdit->setReadOnly(true);
    PrintButton = new QToolButton(panel);
    PrintButton->setObjectName(u"PrintButton"_s);
    PrintButton->setIcon(PrinterIcon());
    PrintButton->setIconSize({32, 32});
    PrintButton->setGeometry(900, 6, 60, 40);

    ExecButton = new QPushButton(u"延長確定"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(310, 704, 220, 44);
    CancelExtendButton = new QPushButton(u"延長取消"_s, this);
    CancelExtendButton->setObjectName(u"CancelExtendButton"_s);
    CancelExtendButton->setGeometry(20, 704, 180, 44);
    CloseButton()->setText(u"延長せずに戻る"_s);
    CloseButton()->setGeometry(760, 704, 220, 44);
    // Without auto-default, Return in a field does not press one of these buttons; without a focus
    // policy, clicking them leaves the keyboard focus where it was.
    for (QPushButton* b : {ChargeRankButton0, ExecButton, CancelExtendButton, CloseButton()}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // The activated signal comes only from a choice by the user, so SelectComboData can set a list
    // during a redraw without starting another rank change.
    connect(ChargeRankComboBox0, &QComboBox::activated, this, [this] { BulkRankChanged(); });
    connect(ChargeRankButton0, &QPushButton::clicked, this, [this] {
        // The picker starts from the listed rank and returns the chosen one in the same variable.
        // The list is set before BulkRankChanged runs, because that method reads the rank from the
        // list.
        int rank = ChargeRankComboBox0->currentData().toInt();
        if (TSelectChargeRankForm(FModules.Charges(), this).Execute(rank) != mrOk) return;
        SelectComboData(ChargeRankComboBox0, rank);
        BulkRankChanged();
    });
    connect(ExecButton, &QPushButton::clicked, this, &TExtendEntryForm::ExecClick);
    connect(CancelExtendButton, &QPushButton::clicked, this, &TExtendEntryForm::CancelExtendClick);
    connect(PrintButton, &QToolButton::clicked, this, &TExtendEntryForm::PrintClick);
}

void TExtendEntryForm::FitToScreen()
{
    // The layout is designed for 768 pixels of height; a screen 1080 high gives a factor of about
    // 1.41.
    ScaleCentred(ScreenRect().height() / 768.0);
}

QComboBox* TExtendEntryForm::NewRankList(QWidget* parent) const
{
    auto* box = new QComboBox(parent);
    // The rank is stored as item data because it differs from the index: rank 1 is at index 0.
    // Readers must use currentData, not currentIndex.
    for (int rank = 1; rank <= 20; ++rank) box->addItem(FModules.Charges().GetChargeRankName(rank), rank);
    box->setMaxVisibleItems(20);
    return box;
}

void TExtendEntryForm::AddRow()
{
    // Rows are only appended, so a row's number stays fixed and can go into object names, the Tag
    // property and the signal handlers. Row 13 gets top 12 * 44 = 528.
    const int n = MaxCompoCount() + 1;
    const int top = (n - 1) * ExtendRowPitch;
    const QString no = QString::number(n);
    TRowControls row{};
    row.Edit = new QLineEdit(FRowArea);
    row.Edit->setObjectName(u"Edit"_s + no);
    row.Edit->setGeometry(10, top, 100, ExtendRowHeight);
    row.Edit->setReadOnly(true);
    row.ChargeRankComboBox = NewRankList(FRowArea);
    row.ChargeRankComboBox->setObjectName(u"ChargeRankComboBox"_s + no);
    row.ChargeRankComboBox->setGeometry(120, top, 170, ExtendRowHeight);
    row.ChargeRankButton = new QPushButton(u"変更"_s, FRowArea);
    row.ChargeRankButton->setObjectName(u"ChargeRankButton"_s + no);
    row.ChargeRankButton->setGeometry(295, top, 60, ExtendRowHeight);
    row.EditCurrency = new TEditCurrency(FRowArea);
    row.EditCurrency->setObjectName(u"EditCurrency"_s + no);
    row.EditCurrency->setGeometry(365, top, 130, ExtendRowHeight);
    row.EditCurrency->setReadOnly(true);
    row.MenuItemComboBox = new QComboBox(FRowArea);
    row.MenuItemComboBox->setObjectName(u"MenuItemComboBox"_s + no);
    row.MenuItemComboBox->setGeometry(505, top, 220, ExtendRowHeight);
    FillNominationMenuList(row.MenuItemComboBox, FModules.Menu());
    row.ExtendMenuButton = new QPushButton(u"個別選択"_s, FRowArea);
    row.ExtendMenuButton->setObjectName(u"ExtendMenuButton"_s + no);
    // The button has the list's exact place and is created after it, so it lies on top and covers
    // the list whenever ShowRow makes it visible.
    row.ExtendMenuButton->setGeometry(row.MenuItemComboBox->geometry());
    row.CastNameEdit = new QLineEdit(FRowArea);
    row.CastNameEdit->setObjectName(u"CastNameEdit"_s + no);
    row.CastNameEdit->setGeometry(735, top, 215, ExtendRowHeight);
    row.CastNameEdit->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{row.Edit, row.ChargeRankComboBox, row.ChargeRankButton,
                                                      row.EditCurrency, row.MenuItemComboBox, row.ExtendMenuButton,
                                                      row.CastNameEdit}) {
        w->setProperty("Tag", n);
        // Controls start hidden and appear only when ShowRow finds a guest for the row.
        w->hide();
    }
    row.ChargeRankButton->setAutoDefault(false);
    row.ExtendMenuButton->setAutoDefault(false);
    // The handlers capture the number, not a reference to the row, because push_back may move the
    // elements of FRows.
    connect(row.ChargeRankComboBox, &QComboBox::activated, this, [this, n] { RankChanged(n); });
    connect(row.ChargeRankButton, &QPushButton::clicked, this, [this, n] { PickRank(n); });
    connect(row.MenuItemComboBox, &QComboBox::activated, this, [this, n] { MenuChanged(n); });
    connect(row.ExtendMenuButton, &QPushButton::clicked, this, [this, n] { IndividualSelection(n); });
    FRows.push_back(row);
    // The area never gets smaller than the 12 visible rows; with 15 rows it becomes 660 high and
    // the scroll area starts to scroll.
    FRowArea->resize(FRowArea->width(), std::max(VisibleRows, n) * ExtendRowPitch);
}

bool TExtendEntryForm::Step(const std::function<void()>& action)
{
    return RunScreenAction(windowTitle(), action);
}

int TExtendEntryForm::Execute(int Rptr, bool ForceExec)
{
    // The forced path returns before FEntry is opened, so it neither uses nor changes this form's
    // entry and shows no dialog.
    if (ForceExec) return ForceExtension(FModules, MainScreenServices(), Rptr) ? ResultExtended : mrCancel;
    // Everything below reads the opened entry, so a failed opening ends here with mrCancel.
    if (!Step([&] { FEntry.Open(Rptr); })) return mrCancel;
    while (MaxCompoCount() < FEntry.RowCapacity()) AddRow();
    CancelExtendButton->setEnabled(FEntry.CanCancel());
    // This only preselects the table's rank in the bulk list; the rows keep their own ranks until
    // the user picks a bulk rank.
    SelectComboData(ChargeRankComboBox0, FEntry.RoomInfo().ChargeRank);
    RoomNumberLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(FEntry.RoomInfo().RoomNumber)));
    ShowRows();
    const int result = exec();
    // The dialog is already closed here. A failed or refused extension is reported as mrCancel, so
    // the caller sees ResultExtended only when something was applied; the cancellation below works
    // the same way.
    if (result == ResultExtended)
        return ApplyExtension(this, FEntry, false, MainScreenServices()) ? ResultExtended : mrCancel;
    if (result == ResultCancelled) return Step([&] { FEntry.CancelLast(); }) ? ResultCancelled : mrCancel;
    return result;
}

void TExtendEntryForm::ShowRows()
{
    // Runs over the existing controls, not just the entry's rows, so that surplus rows are hidden.
    for (int n = 1; n <= MaxCompoCount(); ++n) ShowRow(n);
    ShowTotals();
}

void TExtendEntryForm::ShowRow(int n)
{
    const TRowControls& c = FRows[size_t(n - 1)];
    const bool visible = n <= FEntry.RowCount();
    for (QWidget* w : std::initializer_list<QWidget*>{c.Edit, c.ChargeRankComboBox, c.ChargeRankButton, c.EditCurrency,
                                                      c.MenuItemComboBox, c.CastNameEdit})
        w->setVisible(visible);
    // The individual selection button is missing from the list above because its visibility
    // depends on the order count too; an unused row has to hide it separately.
    if (!visible) {
        c.ExtendMenuButton->hide();
        return;
    }
    const TExtendRow& row = FEntry.Row(n);
    c.Edit->setText(row.TimeText);
    // The normal colour is set explicitly for guests who are not late, which also clears an
    // earlier tint.
    const QColor base = row.Late ? MoneyGreen : palette().color(QPalette::Base);
    for (QWidget* w : std::initializer_list<QWidget*>{c.Edit, c.ChargeRankComboBox, c.EditCurrency}) Tint(w, base);
    SelectComboData(c.ChargeRankComboBox, row.ChargeRank);
    c.EditCurrency->SetValue(row.Charge);
    SelectComboData(c.MenuItemComboBox, row.MenuCode);
    // One list entry cannot stand for two or more orders, so the button takes the list's place
    // from the second order on.
    c.ExtendMenuButton->setVisible(FEntry.RowOrderCount(n) >= 2);
    c.CastNameEdit->setText(FEntry.RowCastText(n));
    // Grey marks casts whose orders are switched off for this row; the names stay readable.
    Tint(c.CastNameEdit, FEntry.RowOrdersOff(n) ? Grey : QColor(Qt::white));
}

void TExtendEntryForm::ShowTotals()
{
    // Writing the entry's length back also makes LengthEntered find no difference until the user
    // types again. The row charges are rewritten below because they depend on that length.
    ExtendTimeEdit->Setnum(FEntry.ExtendMinutes());
    for (int n = 1; n <= FEntry.RowCount(); ++n) FRows[size_t(n - 1)].EditCurrency->SetValue(FEntry.Row(n).Charge);
    EditCurrency0->SetValue(FEntry.TotalExtendCharge());
    ExtendChargeEdit->SetValue(FEntry.ExtendedCharge());
}

void TExtendEntryForm::RankChanged(int n)
{
    const int rank = FRows[size_t(n - 1)].ChargeRankComboBox->currentData().toInt();
    Step([&] { FEntry.SetRowRank(n, rank); });
    // The whole table is redrawn because one rank can change the length and with it the other
    // rows' charges. The redraw also follows a failed step, putting the lists back to what the
    // entry holds.
    ShowRows();
}

void TExtendEntryForm::PickRank(int n)
{
    int rank = FEntry.Row(n).ChargeRank;
    if (TSelectChargeRankForm(FModules.Charges(), this).Execute(rank) != mrOk) return;
    // RankChanged reads the rank from the list, so the picked one must be selected there first.
    SelectComboData(FRows[size_t(n - 1)].ChargeRankComboBox, rank);
    RankChanged(n);
}

void TExtendEntryForm::BulkRankChanged()
{
    const int rank = ChargeRankComboBox0->currentData().toInt();
    Step([&] { FEntry.SetAllRanks(rank); });
    ShowRows();
}

void TExtendEntryForm::MenuChanged(int n)
{
    // Choosing one item would replace a selection that covers several orders, so such a row goes
    // to the individual selection instead.
    if (FEntry.RowOrderCount(n) >= 2) {
        IndividualSelection(n);
        return;
    }
    const int code = FRows[size_t(n - 1)].MenuItemComboBox->currentData().toInt();
    Step([&] { FEntry.SelectRowMenu(n, code); });
    ShowRow(n);
    ShowTotals();
}

void TExtendEntryForm::IndividualSelection(int n)
{
    if (FEntry.RowOrderCount(n) < 2) return;
    if (TSelectExtendNominateForm(FModules.Menu(), this).Execute(n, FEntry.Orders()) != mrOk)
        return;
    // The selection dialog worked directly on the entry's order list, so the totals are
    // recalculated here before they are shown.
    Step([&] { FEntry.CalcTotals(); });
    ShowRow(n);
    ShowTotals();
}

void TExtendEntryForm::LengthEntered()
{
    // Losing focus triggers this even when nothing was typed. After Return has applied 60 and the
    // field shows 60, the later focus loss ends here without recalculating.
    if (ExtendTimeEdit->num() == FEntry.ExtendMinutes()) return;
    Step([&] { FEntry.SetExtendMinutes(int(ExtendTimeEdit->num())); });
    ShowRows();
}

bool TExtendEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ExtendTimeEdit) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                LengthEntered();
                // Return is consumed so that the dialog does not handle it as well. Loss of focus
                // is passed on below, since the field needs that event itself.
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            LengthEntered();
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

void TExtendEntryForm::ExecClick()
{
    // Confirming only closes the dialog; Execute applies the extension afterwards. Answering no
    // leaves the dialog open with its values intact.
    if (Prompt().Confirm(u"この内容で延長を確定します.\rよろしいですか？"_s, mbYesNo) == idYes) done(ResultExtended);
}

void TExtendEntryForm::CancelExtendClick()
{
    if (Prompt().Confirm(u"最後の延長を取り消しますか？"_s, mbYesNo) == idYes) done(ResultCancelled);
}

void TExtendEntryForm::PrintClick()
{
    int time1 = 0, time2 = 0, rank1 = 0, rank2 = 0;
    if (TSelectExtendPatternForm(FModules, this).Execute(time1, time2, rank1, rank2) != mrOk) return;
    Step([&] { PrintEstimate(FModules, FEntry, time1, rank1, time2, rank2); });
    // Gathering the estimate recalculates the entry's totals, so the fields are refreshed to
    // match.
    ShowTotals();
}
