/*
 * Edits the rows of the RoomPreset table by filling in the hooks of the master form: OpenLists
 * loads the class and charge rank choices, CheckRow decides whether the edited row may be stored,
 * and DeleteRow resets a row instead of removing it. A floor position can be typed or chosen in
 * the picker; either way it ends up in the row's DisplayPointer, which CheckRow tests. DeleteRow
 * and ResetDisplayPointers bypass the row edit: they update the table with SQL in a transaction
 * and have the model refreshed after the commit.
 */
#include "masters/RoomPresetForm.h"

#include "app/CommonProcedures.h"
#include "floor/FloorLayout.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "masters/SelectDisplayPointerForm.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/db/TransactionScope.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString RoomNumber = u"RoomNumber"_s, RoomName = u"RoomName"_s, Pointer = u"RoomPointer"_s,
              Position = u"DisplayPointer"_s;

// A table on the floor with a number: one whose number and cell count.
bool NumberedFloorTable(const TGridModel& rows, int row)
{
    // NULL and 0 both count as no number. A table that was reset therefore still has a
    // DisplayPointer but does not block that cell for others.
    const QVariant number = rows.RowValue(row, RoomNumber);
    return rows.RowValue(row, Pointer).toInt() <= LastFloorPointer && !number.isNull() && number.toInt() != 0;
}

void FillList(QComboBox* list, const TQueryRows& rows)
{
    // The list may be filled more than once, so the old entries go first.
    list->clear();
    for (int r = 0; r < rows.Count(); ++r) {
        const int code = int(rows.Field(r, u"Code"_s).AsInteger());
        const QString name = rows.Field(r, u"Name"_s).AsString();
        // A nameless entry shows its code in two digits, so code 7 appears as "07". The code
        // itself is kept as the item's data.
        list->addItem(name.isEmpty() ? QString::number(code).rightJustified(2, u'0') : name, code);
    }
}

} // namespace

TRoomPresetForm::TRoomPresetForm(TDatabase& db, TRoomPresetDataModule& presets, TRoomInfoDataModule& rooms,
                                 TSocketDataModule* sockets, QWidget* parent)
    : TMasterForm({.Name = u"RoomPresetForm"_s,
                   .Caption = u"テーブル情報設定"_s,
                   .Buttons = {.CanInsert = false, .CloseOnlyBrowsing = true},
                   .Texts = {.ErrorPrefix = u"テーブル情報登録で問題が発生しました。\r"_s}},
                  parent)
{
    SetTable(std::make_unique<TMasterTable>(db, "RoomPreset"),
             {{Pointer, u"ID"_s, {.Share = 3, .Centred = true}},
              {RoomNumber, u"番号"_s, {.Share = 5, .Centred = true}},
              {RoomName, u"テーブル名"_s, {.Share = 16}}});
    DeleteButton->setText(u"削除（Del）"_s);
    CancelButton->setText(u"キャンセル"_s);
    RoomNumberEdit = AddOptionalNumberField(RoomNumber, u"テーブル番号"_s, 3);
    // An empty name is accepted here because a table without a number may have none; CheckRow
    // demands one as soon as there is a number.
    AddNameField(RoomName, u"テーブル名"_s, false);
    AddNumberField(u"Capacity"_s, u"定員"_s, 2);
    // The three lists start empty and are filled by OpenLists from the database.
    ClassList = AddListField(u"ClassCode"_s, u"テーブル種別"_s, TListItems{});
    CommonRankList = AddListField(u"CommonChargeClass"_s, u"一般料金ランク"_s, TListItems{});
    MemberRankList = AddListField(u"MemberChargeClass"_s, u"会員料金ランク"_s, TListItems{});
    AddNumberField(u"DIOPort"_s, u"DIOポート"_s, 3);
    TListItems printers;
    // Seven choices, -1 to 5; -1 is also the value that DeleteRow writes to all five printers.
    for (int code = -1; code <= 5; ++code)
        printers.emplace_back(TRoomPresetDataModule::RoomPresetTableOrderPrinterGetText(code), code);
    const QStringList receipts{u"オーダーレシート"_s, u"パントリーレシート"_s, u"キッチン１レシート"_s,
                               u"キッチン２レシート"_s, u"キッチン３レシート"_s};
    // The order of the receipt names matters: receipts[0] labels OrderPrinter1 and receipts[4]
    // labels OrderPrinter5.
    for (int i = 0; i < 5; ++i)
        AddListField(u"OrderPrinter%1"_s.arg(i + 1), receipts[i], printers);
    AddNote(u"OPOSに設定した論理デバイス名で指定します"_s);

    DisplayPointerEdit = AddNumberField(Position, u"表示位置"_s, 3);
    SpeedButton3 = new QPushButton(u"表示位置選択"_s, this);
    SpeedButton3->setObjectName(u"SpeedButton3"_s);
    SpeedButton1 = new QPushButton(u"表示位置を初期化"_s, this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    auto* positionButtons = new QWidget(this);
    auto* row = new QHBoxLayout(positionButtons);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {SpeedButton3, SpeedButton1}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
        row->addWidget(b);
    }
    AddFieldRow(QString(), positionButtons);
    connect(SpeedButton3, &QPushButton::clicked, this, &TRoomPresetForm::SelectDisplayPointer);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRoomPresetForm::ResetDisplayPointers);
    SetFirstField(RoomNumberEdit);

    // The callback holds references to both data modules, so they have to outlive this form.
    AnnounceSaves(
        [&presets, &rooms] {
            presets.LoadPreset();
            rooms.ReloadRoomPreset();
        },
        sockets, scRoomPreset);
}

void TRoomPresetForm::OpenLists()
{
    TDatabase& db = Model().Database();
    FillList(ClassList, TQueryRows::Read(db, u"SELECT \"ClassCode\" AS \"Code\", \"ClassName\" AS \"Name\" "
                                             "FROM \"RoomClass\" ORDER BY \"ClassCode\""_s));
    // Read once and used for both rank lists, which offer the same choices.
    const TQueryRows ranks = TQueryRows::Read(db, u"SELECT \"RankCode\" AS \"Code\", \"RankName\" AS \"Name\" "
                                                  "FROM \"ChargeRankName\" ORDER BY \"RankCode\""_s);
    FillList(CommonRankList, ranks);
    FillList(MemberRankList, ranks);
}

bool TRoomPresetForm::RowDeletable() const
{
    // The front sale's row is not a table of the floor: it cannot be reset.
    return Model().Value(Pointer).toInt() != FrontPointer;
}

// A refusal shows its reason, names the field to correct and returns false. The tests run in order
// and stop at the first problem; a shared table number only warns.
bool TRoomPresetForm::CheckRow()
{
    const QVariant number = Model().Value(RoomNumber);
    if (number.isNull()) return true;   // a table without number is off the floor
    if (number.toInt() == 0) {
        Refuse(u"テーブル番号に０は指定できません。"_s, RoomNumberEdit);
        return false;
    }
    if (const QString problem = NameProblem(u"テーブル名"_s, Model().Text(RoomName), Model().TextLength(RoomName), true);
        !problem.isEmpty()) {
        Refuse(problem, NameField());
        return false;
    }
    const int current = Model().Current();
    // A row beyond the last floor pointer has no cell on the floor, so range and occupancy are not
    // tested for it.
    if (Model().Value(Pointer).toInt() <= LastFloorPointer) {
        const TFloorGrid grid = RoomLayoutGrid(LocalPreset.RoomLayout);
        const int position = Model().Value(Position).toInt();
        // Cells count from 0, so a layout of 128 cells allows positions 0 to 127.
        if (!grid.Contains(position)) {
            Refuse(u"表示位置は0から%1の間で指定してください"_s.arg(grid.Cells() - 1), DisplayPointerEdit);
            return false;
        }
        // The edited row is skipped, or it would collide with itself. Tables without a number are
        // passed over, so their cell can be taken.
        for (int r = 0; r < Model().rowCount(); ++r)
            if (r != current && NumberedFloorTable(Model(), r) && Model().RowValue(r, Position).toInt() == position) {
                Refuse(u"表示位置%1はテーブル%2が使っています"_s.arg(position).arg(Model().RowValue(r, RoomNumber).toInt()),
                       DisplayPointerEdit);
                return false;
            }
    }
    // A NULL number reads as 0 here and cannot match, since 0 was refused above. The first match
    // ends the search, giving one warning however many tables share the number.
    for (int r = 0; r < Model().rowCount(); ++r)
        if (r != current && Model().RowValue(r, RoomNumber).toInt() == number.toInt()) {
            // Allowed, but the floor then finds only the first of them by number.
            WarningMessage(u"テーブル番号%1はID %2のテーブルにも付いています"_s.arg(number.toInt()).arg(
                Model().RowValue(r, Pointer).toInt()));
            break;
        }
    return true;
}

bool TRoomPresetForm::ConfirmDelete()
{
    // The second button is the default, so a stray Enter does not confirm.
    return ConfirmMessage(u"テーブル "_s + RoomNumberEdit->text() + u" を削除しますか？"_s, mbYesNo | mbDefButton2)
        == idYes;
}

// The row stays in the table and gets its initial values. Lamp port and cell both take the
// pointer: the table with pointer 12 gets port 12 and cell 12.
void TRoomPresetForm::DeleteRow()
{
    const int rptr = Model().Value(Pointer).toInt();
    TTransactionScope scope(Model().Database());
    TQuery reset(scope.Transaction(),
                 u"UPDATE \"RoomPreset\" SET \"RoomNumber\" = NULL, \"RoomName\" = NULL, \"Capacity\" = 5, "
                 "\"ClassCode\" = 0, \"CommonChargeClass\" = 1, \"MemberChargeClass\" = 1, \"DIOPort\" = :Rptr, "
                 "\"OrderPrinter1\" = -1, \"OrderPrinter2\" = -1, \"OrderPrinter3\" = -1, \"OrderPrinter4\" = -1, "
                 "\"OrderPrinter5\" = -1, \"DisplayPointer\" = :Rptr WHERE \"RoomPointer\" = :Rptr"_s);
    reset.Param(u"Rptr"_s).SetInteger(rptr);
    reset.Execute();
    // Registered before Commit, so that the model reads the row again once the new values are
    // committed.
    scope.AfterCommit([this] { Model().Refresh(); });
    scope.Commit();
}

void TRoomPresetForm::SelectDisplayPointer()
{
    if (Model().Current() < 0) return;
    // Disabled while the picker is open, so that it cannot be started a second time.
    SpeedButton3->setEnabled(false);
    int position = Model().Value(Position).toInt();
    TSelectDisplayPointerForm picker(this);
    const int result = picker.Execute(Model().Value(RoomNumber).toInt(), position);
    SpeedButton3->setEnabled(true);
    // The chosen cell goes into the current row only after mrOk; it is still subject to CheckRow
    // when that row is stored.
    if (result == mrOk) Model().SetValue(Position, position);
}

void TRoomPresetForm::ResetDisplayPointers()
{
    SpeedButton1->setEnabled(false);
    if (ConfirmMessage(u"表示位置を初期状態に戻しますか？"_s, mbYesNo) == idYes) {
        // An unfinished edit is dropped first, because the update changes the rows underneath it
        // and the list is then read again.
        if (Model().Editing()) Model().Cancel();
        Save([this] {
            TTransactionScope scope(Model().Database());
            // Without a WHERE clause this covers every row: pointer 5 goes back to cell 5,
            // whatever was chosen before.
            TQuery(scope.Transaction(), u"UPDATE \"RoomPreset\" SET \"DisplayPointer\" = \"RoomPointer\""_s).Execute();
            scope.AfterCommit([this] { Model().Refresh(); });
            scope.Commit();
        });
    }
    SpeedButton1->setEnabled(true);
    DBGrid1->setFocus();
}

// Applies only while the list itself has the focus, so Right and Delete keep their usual meaning
// in the input fields.
bool TRoomPresetForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress && DBGrid1->hasFocus()) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Right) {
            RoomNumberEdit->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            // Going through the button applies its enabled state and its usual click handling to
            // the key as well. The key is consumed even when the button is unavailable.
            if (DeleteButton->isVisible() && DeleteButton->isEnabled()) DeleteButton->click();
            return true;
        }
    }
    return TMasterForm::eventFilter(watched, e);
}
