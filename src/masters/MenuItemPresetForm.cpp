/*
 * Runs the item editing screen around one grid model that holds the current row. The constructor
 * lays out the fields, flags and buttons and connects them; after that a field change, a state
 * change or a move to another row leads to Refresh, which decides what is shown and enabled. The
 * button handlers first make sure the row is fit for the dialog they open, and most refresh the
 * screen once it has closed. Closing the form ends the edit first, then reloads the menu cache and
 * notifies the other terminals.
 */
#include "masters/MenuItemPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/SocketDataModule.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "masters/BackPointPresetForm.h"
#include "masters/ExtendMenuCodePresetForm.h"
#include "masters/HourlyBillingPresetForm.h"
#include "masters/MaterialLinkEntryForm.h"
#include "masters/MenuItemListBRForm.h"
#include "masters/MenuItemRules.h"
#include "masters/MoveMenuItemForm.h"
#include "masters/SetMenuEntryForm.h"
#include "model/FieldTexts.h"
#include "model/MenuItemDataModule.h"
#include "model/QueryRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString MenuItemCode = u"Code"_s, MenuItemName = u"Name"_s, MenuItemPrice = u"Price"_s;

// Pairs each row's name with its code; Fill then shows the name and keeps the code as the entry's
// data.
TListItems Items(const TQueryRows& rows)
{
    TListItems items;
    for (int r = 0; r < rows.Count(); ++r)
        items.emplace_back(rows.Field(r, u"Name"_s).AsString(), rows.Field(r, u"Code"_s).AsInteger());
    return items;
}

// Signals are blocked because clearing the list and adding its first entry both change the current
// index, which would otherwise look like a choice made by the user.
void Fill(QComboBox* list, const TListItems& items)
{
    const QSignalBlocker quiet(list);
    list->clear();
    for (const auto& [text, value] : items) list->addItem(text, value);
}

// The flags in their two columns: (field, caption).
const std::pair<const char*, const char*> PrintFlags[] = {
    {"MinoritySale", "未成年販売許可"},          {"PointObject", "ポイント対象"},
    {"ChargeFree", "無料商品"},                  {"OrderPrint", "オーダーレシートの印刷"},
    {"PantryPrint", "パントリーレシートの印刷"}, {"Kitchen1Print", "キッチン１レシートの印刷"},
    {"Kitchen2Print", "キッチン２レシートの印刷"}, {"Kitchen3Print", "キッチン３レシートの印刷"},
    {"KOSNoOrder", "オーダーストップ"},          {"ServiceInclude", "サービス料込み"},
    {"ReceiptPrint", "精算レシートに印刷"},      {"CommentRequireFlag", "オーダーレシートにコメント"},
};
const std::pair<const char*, const char*> TallyFlags[] = {
    {"CompanionNameDispFlag", "テーブル表示に女子名を表示する"},
    {"CompanionColorDispFlag", "テーブル表示の背景色に反映させる"},
    {"CompanionSumField", "日計表に指名として集計する"},
    {"TableChargeWhenSelectFlag", "セット料金分割指定"},
    {"OrderChargeWhenSelectFlag", "オーダー料金分割指定"},
    {"OrderChargeObjectFlag", "オーダー分割対象商品"},
    {"ExtendObjectFlag", "延長時に自動追加する"},
    {"ARankNominateFlag", "A指名として集計"},
    {"BRankNominateFlag", "B指名として集計"},
    {"AccompanyFlag", "同伴として集計"},
    {"NominateResultFlag", "指名実績として集計"},
    {"AccompanyResultFlag", "同伴実績として集計"},
    {"GuideFlag", "案内所集計に反映する"},
    {"BranchCountFlag", "セットの枝として集計する"},
};
// Each field named here must also be one of the flags above: the constructor looks up its check
// box to set the tooltip and does not test for null.
const std::pair<const char*, const char*> Hints[] = {
    {"TableChargeWhenSelectFlag", "このメニューの対象のキャストにテーブル料金を分割します"},
    {"OrderChargeWhenSelectFlag", "このメニューの対象のキャストにオーダー料金を分割します"},
    {"OrderChargeObjectFlag", "オーダー料金の分割対象になります"},
};

} // namespace

TMenuItemPresetForm::TMenuItemPresetForm(TMenuItemDataModule& menu, TSocketDataModule* sockets, QWidget* parent)
    : TMasterForm({.Name = u"MenuItemPresetForm"_s,
                   .Caption = u"商品メニュー設定"_s,
                   .Codes = MenuItemCodes,
                   .Texts = {.RangeExhausted = u"これ以上メニューを追加できません。"_s,
                             .Duplicate = u"その番号は既に登録されています"_s,
                             .ErrorPrefix = u"商品メニューの登録で問題が発生しました\r"_s},
                   .EnterEdits = true},
                  parent),
      FMenu(menu), FSockets(sockets)
{
    resize(1366, 768);
    SetTable(menu.MenuItemTable(), {{MenuItemCode, u"コード"_s, {.Digits = 3, .Centred = true}}, {MenuItemName, u"商品名"_s, {.Share = 5}}});
    DBGrid1->setFixedWidth(320);   // with the three field columns, within 1366

    AddCodeField(MenuItemCode, u"コード"_s, 3);
    AddNameField(MenuItemName, u"商品名"_s);
    // Both class lists start empty; OpenLists fills them from the database.
    MenuClassList = AddListField(u"MenuClass"_s, u"商品区分"_s, TListItems{});
    UriageClassList = AddListField(u"UriageCode"_s, u"売上区分"_s, TListItems{});
    AddCurrencyField(MenuItemPrice, u"売価"_s, 7);
    ColorButton = new QPushButton(u"色指定"_s, this);
    ColorButton->setObjectName(u"ColorButton"_s);
    // An auto-default button in a dialog can be pressed by Enter; this is turned off so that Enter
    // in a field does not open the colour dialog.
    ColorButton->setAutoDefault(false);
    ColorButton->setMinimumHeight(32);
    AddFieldRow(QString(), ColorButton);
    AddTextField(u"Barcode"_s, u"バーコード"_s, true);
    AddListField(u"Tax1Flag"_s, u"消費税"_s, TaxFlagTexts());
    IncludePatternList = AddListField(u"IncludePattern"_s, u"包括設定"_s, IncludePatternTexts());
    RoomChargeEdit = AddCurrencyField(u"RoomCharge"_s, u"卓料分金額"_s, 7);
    RoomChargeRateEdit = AddNumberField(u"RoomChargeRate"_s, u"卓料分割合       ％"_s, 3);
    FractionUnitList = AddListField(u"FractionUnit"_s, u"丸め単位"_s, FractionUnitLabels());
    FractionOmitList = AddListField(u"FractionOmit"_s, u"丸め処理"_s, FractionOmitLabels());
    IncludeTimeEdit = AddTimeField(u"IncludeTime"_s, u"包括時間"_s);
    SetMenuButton = SubButton(u"セット内容設定"_s, "SetMenuButton");
    AddFieldRow(QString(), SetMenuButton);
    AddListField(u"CompanionSummaryClass"_s, u"給与集計先"_s, CompanionSummaryClassTexts());

    StartFieldColumn();
    for (const auto& [field, caption] : PrintFlags) AddCheckField(QLatin1String(field), QString::fromUtf8(caption));
    StartFieldColumn();
    for (const auto& [field, caption] : TallyFlags) AddCheckField(QLatin1String(field), QString::fromUtf8(caption));
    // Must come after the two loops, since the check boxes are found by name and have to exist by
    // now.
    for (const auto& [field, hint] : Hints) FieldWidget(QLatin1String(field))->setToolTip(QString::fromUtf8(hint));
    // The cast is unchecked, so ChargeFree has to stay among the check fields.
    ChargeFreeCheck = static_cast<QCheckBox*>(FieldWidget(u"ChargeFree"_s));
    BackPointButton = SubButton(u"バック設定"_s, "BackPointButton");
    HourlyButton = SubButton(u"時間設定"_s, "HourlyButton");
    ExtendButton = SubButton(u"自動追加商品設定"_s, "ExtendButton");
    MaterialButton = SubButton(u"素材設定"_s, "MaterialButton");
    // Two by two under the flags, so that the screen keeps its buttons within 768 lines.
    auto* subButtons = new QWidget(this);
    auto* subGrid = new QGridLayout(subButtons);
    subGrid->setContentsMargins(0, 0, 0, 0);
    subGrid->addWidget(BackPointButton, 0, 0);
    subGrid->addWidget(HourlyButton, 0, 1);
    subGrid->addWidget(ExtendButton, 1, 0);
    subGrid->addWidget(MaterialButton, 1, 1);
    AddFieldRow(QString(), subButtons);

    MoveButton = AddButton(u"移動"_s, "MoveButton");
    ListButton = AddButton(u"一覧表"_s, "ListButton");

    connect(ColorButton, &QPushButton::clicked, this, &TMenuItemPresetForm::ChooseColor);
    connect(MoveButton, &QPushButton::clicked, this, &TMenuItemPresetForm::MoveClicked);
    connect(ListButton, &QPushButton::clicked, this, &TMenuItemPresetForm::PrintList);
    connect(SetMenuButton, &QPushButton::clicked, this, &TMenuItemPresetForm::SetMenuClicked);
    connect(BackPointButton, &QPushButton::clicked, this, &TMenuItemPresetForm::BackPointClicked);
    connect(HourlyButton, &QPushButton::clicked, this, &TMenuItemPresetForm::HourlyClicked);
    connect(ExtendButton, &QPushButton::clicked, this, &TMenuItemPresetForm::ExtendClicked);
    connect(MaterialButton, &QPushButton::clicked, this, &TMenuItemPresetForm::MaterialClicked);
    // Uses clicked rather than toggled, so the warning follows only the user's own click and not a
    // box set by the program when another row is shown.
    connect(static_cast<QCheckBox*>(FieldWidget(u"ReceiptPrint"_s)), &QCheckBox::clicked, this,
            &TMenuItemPresetForm::ReceiptPrintClicked);
    // FollowPrice may itself write ChargeFree. Should that raise this signal again, the field is
    // no longer Price, so the handling does not loop. Refresh comes last to show the row after
    // that correction.
    connect(&Model(), &TGridModel::FieldChanged, this, [this](const QString& field) {
        if (field == MenuItemPrice) FollowPrice(Model());
        Refresh();
    });
    connect(&Model(), &TGridModel::StateChanged, this, &TMenuItemPresetForm::Refresh);
    // Deleted items live on at 10000 or more: the master shows the live ones.
    Model().SetFilter(MenuItemCode, [](const QVariant& code) { return code.toInt() < TMenuItemDataModule::BufferCount; });
}

QPushButton* TMenuItemPresetForm::SubButton(const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumSize(130, 40);
    return b;
}

// Finds a field's input by its object name, trying three endings in turn: for Price it looks for
// PriceCheck, then PriceEdit, then PriceList. Returns null when none exists, so an input that is
// renamed or given another kind of name is no longer found.
QWidget* TMenuItemPresetForm::FieldWidget(const QString& field) const
{
    QWidget* w = findChild<QWidget*>(field + u"Check"_s);
    if (!w) w = findChild<QWidget*>(field + u"Edit"_s);
    if (!w) w = findChild<QWidget*>(field + u"List"_s);
    return w;
}

// Sales classes are offered only with codes 2 to 79 and 200 to 9997, so 1, 80 to 199 and anything
// from 9998 up cannot be chosen here. The class 10 that a new item starts with lies in the first
// range.
void TMenuItemPresetForm::OpenLists()
{
    TDatabase& db = Model().Database();
    Fill(MenuClassList, Items(TQueryRows::Read(db, u"SELECT \"Code\", \"Name\" FROM \"MenuClass\" ORDER BY \"Code\""_s)));
    Fill(UriageClassList,
         Items(TQueryRows::Read(db, u"SELECT \"Code\", \"Name\" FROM \"UriageClass\" WHERE \"Code\" BETWEEN 2 AND 79 "
                                    "OR \"Code\" BETWEEN 200 AND 9997 ORDER BY \"Code\""_s)));
}

void TMenuItemPresetForm::NewRow() { SetMenuItemDefaults(Model()); }

void TMenuItemPresetForm::RowChanged() { Refresh(); }

// Brings the widgets into line with the row as it stands. It sets no field of the model, so it can
// be called from the model's own signals and after a dialog has closed.
void TMenuItemPresetForm::Refresh()
{
    // An item being entered counts as a row even while Current is negative.
    const bool row = Model().Current() >= 0 || Model().Editing();
    // Works together with FollowPrice: a price of 500 clears the tick and locks the box, and going
    // back to 0 unlocks it for the user to decide.
    ChargeFreeCheck->setEnabled(Model().Value(MenuItemPrice).toDouble() == 0);
    const int pattern = Model().Value(u"IncludePattern"_s).toInt();
    // The pattern governs visibility only; each widget's present enabled state is passed back as
    // it is. With ipRate, for example, the rate and both rounding lists appear while the amount,
    // the time and the set menu button are hidden; ipSetMenu shows the time and that button.
    ShowField(RoomChargeEdit, pattern == ipAmount, RoomChargeEdit->isEnabled());
    for (QWidget* w : {RoomChargeRateEdit, FractionUnitList, FractionOmitList}) ShowField(w, pattern == ipRate, w->isEnabled());
    ShowField(IncludeTimeEdit, pattern == ipTime || pattern == ipSetMenu, IncludeTimeEdit->isEnabled());
    SetMenuButton->setVisible(pattern == ipSetMenu);
    ExtendButton->setEnabled(row && Model().Value(u"ExtendObjectFlag"_s).toInt() != 0);
    const int code = Model().Value(MenuItemCode).toInt();
    // The stars mark an item that already has back values. The count comes from the list FMenu
    // holds, so that list must be reloaded before Refresh whenever the rows have changed.
    BackPointButton->setText(FMenu.GetBackPointListCount(code) > 0 ? u"*バック設定*"_s : u"バック設定"_s);
    const bool hourly = Model().Value(u"HourlyBillingFlag"_s).toInt() == 1;
    HourlyButton->setStyleSheet(hourly ? u"color: red; font-weight: bold;"_s : QString());
    for (QPushButton* b : {BackPointButton, HourlyButton, SetMenuButton}) b->setEnabled(row);
    // The colour is stored as a Windows colour number; ChooseColor converts it back the same way
    // when it writes the field.
    const QColor color = ColorFromWindows(Model().Value(u"NominateColor"_s).toInt());
    ColorButton->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    ColorButton->setEnabled(row);
    // Moving an item and linking materials need a stored row with no edit pending. Their handlers
    // test the same condition again.
    MoveButton->setVisible(!Model().Editing() && Model().Current() >= 0);
    MaterialButton->setEnabled(!Model().Editing() && Model().Current() >= 0);
}

// Turns the field name reported by CheckMenuItem into its widget, so that the refusal goes with
// the input to correct.
bool TMenuItemPresetForm::CheckRow()
{
    const TMenuItemProblem problem = CheckMenuItem(Model().Database(), Model());
    if (problem.Ok()) return true;
    Refuse(problem.Message, FieldWidget(problem.Field));
    return false;
}

// Only warns and leaves the box unticked. A free item passes silently, since leaving it off the
// bill takes no amount out of the printed sum.
void TMenuItemPresetForm::ReceiptPrintClicked(bool checked)
{
    if (!checked && Model().Editing() && Model().Value(u"ChargeFree"_s).toInt() == 0)
        WarningMessage(u"無料でない商品を精算レシートに印刷しない場合\r商品金額の合計と売上項目の該当項目の金額が一致しなくなります"_s);
}

void TMenuItemPresetForm::ChooseColor()
{
    if (Model().Current() < 0 && !Model().Editing()) return;
    QColorDialog dialog(ColorFromWindows(Model().Value(u"NominateColor"_s).toInt()), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    Model().SetValue(u"NominateColor"_s, ColorToWindows(dialog.selectedColor()));
}

// The code is padded to three digits, so 7 is shown as 007. The name is inserted last, so a name
// that happens to contain %1 is shown as it is.
bool TMenuItemPresetForm::ConfirmDelete()
{
    const QString text = u"\"%1:%2\"\rこの商品を削除しますか？"_s.arg(Model().Value(MenuItemCode).toInt(), 3, 10, QChar(u'0'))
                             .arg(Model().Text(MenuItemName));
    return ConfirmMessage(text, mbYesNo) == idYes;
}

void TMenuItemPresetForm::DeleteClicked()
{
    if (Model().Editing() || Model().Current() < 0) return;
    if (ConfirmDelete()) {
        TMoveMenuItemForm mover(FMenu, this);
        // The list is read again only when the deletion went through; a refused or cancelled one
        // leaves the rows as they are.
        if (mover.DeleteMenu(Model().Value(MenuItemCode).toInt()) == mrOk) Model().Refresh();
    }
    // Focus goes back to the list in either case, which also keeps the Insert and Delete keys
    // working, as eventFilter heeds them only while the list has focus.
    DBGrid1->setFocus();
}

void TMenuItemPresetForm::MoveClicked()
{
    if (Model().Editing() || Model().Current() < 0) return;
    TMoveMenuItemForm mover(FMenu, this);
    mover.OriginalCode = Model().Value(MenuItemCode).toInt();
    mover.OriginalName = Model().Text(MenuItemName);
    if (mover.Execute() == mrOk) {
        Model().Refresh();
        // The item now has another code, so after the refresh it is looked up by the new one to
        // keep it selected.
        Model().Locate(MenuItemCode, mover.NewCode());
    }
    DBGrid1->setFocus();
}

void TMenuItemPresetForm::PrintList()
{
    if (ConfirmMessage(u"商品メニューの一覧を印刷しますか？"_s, mbYesNo) != idYes) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The error text is kept until the wait cursor is gone, so that no message box opens under it
    // and the cursor is restored after an exception too.
    QString failure;
    // Starts as true so that an empty list, where Open returns false and Print is not called, does
    // not bring up the printer warning.
    bool printed = true;
    try {
        TMenuItemListBRForm list(FMenu);
        if (list.Open()) printed = list.Print();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) ErrorMessage(u"商品メニュー一覧の印刷で問題が発生しました\r"_s + failure);
    else if (!printed) WarningMessage(u"プリンタに印刷できません。"_s);
}

// Stores any pending edit, not only a new item as BackPointClicked does, because the component
// prices are measured against the parent's price.
void TMenuItemPresetForm::SetMenuClicked()
{
    // The components go under a stored item, with its price as it stands.
    if (Model().Editing() && !Register()) return;
    if (Model().Current() < 0) return;
    SetMenuButton->setEnabled(false);
    {
        // The block destroys the dialog before the button is enabled again and the focus moves.
        TSetMenuEntryForm form(FMenu, Model(), this);
        form.Execute();
    }
    SetMenuButton->setEnabled(true);
    if (QWidget* tax = FieldWidget(u"Tax1Flag"_s)) tax->setFocus();
}

void TMenuItemPresetForm::BackPointClicked()
{
    // Its rows name the item: a new item is stored first.
    if (Model().State() == dsInsert && !Register()) return;
    if (Model().Current() < 0) return;
    // Read once before the dialog opens, so that the reload afterwards concerns the same item.
    const int code = Model().Value(MenuItemCode).toInt();
    BackPointButton->setEnabled(false);
    {
        TBackPointPresetForm form(Model().Database(), Model(), this);
        form.Execute(code, Model().Text(MenuItemName));
    }
    // Has to precede Refresh, which takes the starred caption from the reloaded list.
    ReloadBackPoints(code);
    BackPointButton->setEnabled(true);
    Refresh();
}

// The dialog works on the model alone, so an item still being entered can be opened without
// Register. Refresh then colours the button according to HourlyBillingFlag.
void TMenuItemPresetForm::HourlyClicked()
{
    if (Model().Current() < 0 && !Model().Editing()) return;
    {
        THourlyBillingPresetForm form(Model(), this);
        form.Execute();
    }
    ReloadBackPoints(Model().Value(MenuItemCode).toInt());
    Refresh();
}

void TMenuItemPresetForm::ExtendClicked()
{
    // Its rows name the item: a new item is stored first.
    if (Model().State() == dsInsert && !Register()) return;
    if (Model().Current() < 0) return;
    ExtendButton->setEnabled(false);
    {
        TExtendMenuCodePresetForm form(FMenu, this);
        form.Execute(Model().Value(MenuItemCode).toInt());
    }
    // Refresh enables the button again if ExtendObjectFlag is still set. It must run before
    // setFocus, because a disabled button cannot take the focus.
    Refresh();
    ExtendButton->setFocus();
}

void TMenuItemPresetForm::MaterialClicked()
{
    // A pending edit is not stored from here; the handler simply does nothing until it has been
    // saved or dropped.
    if (Model().Editing() || Model().Current() < 0) return;
    MaterialButton->setEnabled(false);
    {
        TMaterialLinkEntryForm form(Model().Database(), Model().Value(MenuItemCode).toInt(), Model().Text(MenuItemName), this);
        form.Execute();
    }
    // Also enables the button again, which was switched off while the dialog was open.
    Refresh();
}

// A failed reload is reported and goes no further, so the callers still reach the lines that
// enable their buttons and refresh the screen.
void TMenuItemPresetForm::ReloadBackPoints(int code)
{
    try {
        FMenu.ReloadBackPointList(code);
    } catch (const std::exception& e) {
        ErrorMessage(Definition().Texts.ErrorPrefix + QString::fromUtf8(e.what()));
    }
}

bool TMenuItemPresetForm::eventFilter(QObject* watched, QEvent* e)
{
    // In the list, Insert adds and Delete deletes, as their buttons do while shown.
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress && DBGrid1->hasFocus()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        QPushButton* button = key == Qt::Key_Insert ? InsertButton : key == Qt::Key_Delete ? DeleteButton : nullptr;
        if (button) {
            if (button->isVisible() && button->isEnabled()) button->click();
            // The key counts as handled even when its button is hidden or disabled, so the grid
            // never acts on Insert or Delete by itself.
            return true;
        }
    }
    return TMasterForm::eventFilter(watched, e);
}

void TMenuItemPresetForm::reject()
{
    // Without authority the form just closes: no question, no reload and no notice to the other
    // terminals.
    if (!AuthorityOK()) {
        TMasterForm::reject();
        return;
    }
    // A new item is dropped unasked; an edited one is saved when the user says so.
    if (Model().State() == dsEdit && ConfirmMessage(u"変更を保存しますか？"_s, mbYesNo) == idYes && !Register()) return;
    // The base class closes the form before the cache is read, so an edit the user chose not to
    // keep is over by then.
    TMasterForm::reject();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FMenu.LoadMenuPreset();
    } catch (const std::exception& e) {
        ErrorMessage(Definition().Texts.ErrorPrefix + QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
    // Reached even when the reload above failed, since that exception is caught, and also when
    // nothing was changed. FSockets may be null, in which case no notice is sent.
    if (FSockets) FSockets->SendFileEdit(scMenuItem);
}
