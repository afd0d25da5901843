/*
 * Edits the ItemLink rows of one menu item, whose code is fixed at construction. The grid model
 * reads them through a joined query, and its Write and Remove callbacks each store one row in a
 * transaction of their own. OpenLists loads the materials into both the combo box and FMaterials;
 * RowChanged and CheckRow look the row's material up there, so a row has a unit, a cost and a
 * valid code only once the lists are loaded. The cost is worked out twice, in SQL for the grid and
 * by MaterialUseCost for the row being edited.
 */
#include "masters/MaterialLinkEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "masters/StockRules.h"
#include "model/QueryRows.h"
#include "platform/db/TransactionScope.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// These name both the model's fields and the columns in LinkSql, so the spelling has to stay the
// same in both.
const QString MaterialCode = u"MaterialCode"_s, UseQuantity = u"UseQuantity"_s;

// The cost column says in SQL what MaterialUseCost says (the screen's test holds them together).
const QString LinkSql =
    u"SELECT L.\"MenuCode\", L.\"MaterialCode\", L.\"UseQuantity\", M.\"Name\" AS \"MaterialName\", M.\"LooseName\", "
    "CASE WHEN ROUND(M.\"LooseCost\", 0) <> 0 THEN L.\"UseQuantity\" * M.\"LooseCost\" "
    "WHEN M.\"UnitCost\" = 0 THEN 0 "
    "WHEN M.\"UnitLoose\" = 1 OR M.\"UnitLoose\" <= 0 THEN L.\"UseQuantity\" * M.\"UnitCost\" "
    "ELSE L.\"UseQuantity\" * M.\"UnitCost\" / M.\"UnitLoose\" END AS \"Cost\" "
    "FROM \"ItemLink\" L JOIN \"Material\" M ON M.\"Code\" = L.\"MaterialCode\" "
    "WHERE L.\"MenuCode\" = :MenuCode ORDER BY L.\"MaterialCode\""_s;

// An empty before means a new row. An update finds its row by the old material code, because that
// code is part of the key and may be the very thing that changed: going from 5 to 8 looks for 5
// and stores 8.
void WriteLink(TDatabase& db, const TGridRecord& before, const TGridRecord& after)
{
    TTransactionScope scope(db);
    TQuery q(scope.Transaction(),
             before.isEmpty() ? u"INSERT INTO \"ItemLink\" (\"MenuCode\", \"MaterialCode\", \"UseQuantity\") VALUES (:MenuCode, :MaterialCode, :UseQuantity)"_s
                              : u"UPDATE \"ItemLink\" SET \"MaterialCode\" = :MaterialCode, \"UseQuantity\" = :UseQuantity "
                                "WHERE \"MenuCode\" = :MenuCode AND \"MaterialCode\" = :OldMaterialCode"_s);
    q.Param(u"MenuCode"_s).SetValue(after.value(u"MenuCode"_s));
    q.Param(u"MaterialCode"_s).SetValue(after.value(MaterialCode));
    q.Param(u"UseQuantity"_s).SetCurrency(Currency::FromDouble(after.value(UseQuantity).toDouble()));
    // Only the UPDATE text has this parameter, so it is left alone for an insert.
    if (!before.isEmpty()) q.Param(u"OldMaterialCode"_s).SetValue(before.value(MaterialCode));
    q.Execute();
    scope.Commit();
}

} // namespace

TMaterialLinkEntryForm::TMaterialLinkEntryForm(TDatabase& db, int menuCode, const QString& menuName, QWidget* parent)
    : TMasterForm({.Name = u"MaterialLinkEntryForm"_s,
                   .Caption = u"使用素材数量入力"_s,
                   .Texts = {.ErrorPrefix = u"素材使用量の登録中に問題が発生しました\r"_s}},
                  parent),
      FMenuCode(menuCode)
{
    // The rows come from a join, so the model is told here how to write and remove one. Both
    // callbacks hold db by reference, which means the database has to outlive this form.
    SetQuery(db,
             {.Sql = LinkSql,
              .Params = {{u"MenuCode"_s, menuCode}},
              .Key = {u"MenuCode"_s, MaterialCode},
              .Write = [&db](const TGridRecord& before, const TGridRecord& after) { WriteLink(db, before, after); },
              .Remove = [&db](const TGridRecord& row) {
                  TTransactionScope scope(db);
                  // Both parts of the key are needed: the menu code alone would take away every
                  // material of the item. The Material row itself stays.
                  TQuery q(scope.Transaction(), u"DELETE FROM \"ItemLink\" WHERE \"MenuCode\" = :MC AND \"MaterialCode\" = :M"_s);
                  q.Param(u"MC"_s).SetValue(row.value(u"MenuCode"_s));
                  q.Param(u"M"_s).SetValue(row.value(MaterialCode));
                  q.Execute();
                  scope.Commit();
              },
              .Texts = StockGridTexts()},
             {{MaterialCode, u"ｺｰﾄﾞ"_s, {.Digits = 4, .Share = 5, .Centred = true}},
              {u"MaterialName"_s, u"素材名"_s, {.Share = 17}},
              {UseQuantity, u"数量"_s, {.Share = 6, .Right = true}},
              {u"LooseName"_s, u"単位"_s, {.Share = 6}},
              {u"Cost"_s, u"仕入値"_s, {.Share = 6, .Right = true}}});
    auto* menuCodeEdit = new QLineEdit(QString::number(menuCode), this);
    menuCodeEdit->setObjectName(u"MenuItemCodeEdit"_s);
    auto* menuNameEdit = new QLineEdit(menuName, this);
    menuNameEdit->setObjectName(u"MenuItemNameEdit"_s);
    // These two only say which item is being edited. They are not bound to the row and take no
    // focus.
    for (QLineEdit* e : {menuCodeEdit, menuNameEdit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    menuCodeEdit->setFixedWidth(80);
    menuNameEdit->setMinimumWidth(300);
    AddFieldRow(u"商品コード"_s, menuCodeEdit);
    AddFieldRow(u"商品名"_s, menuNameEdit);
    // The number field and the list below are bound to the same field, so a material can be given
    // by code or by name.
    MaterialCodeEdit = AddNumberField(MaterialCode, u"素材コード"_s, 3);
    // Starts empty; OpenLists fills it.
    MaterialList = AddListField(MaterialCode, u"素材名"_s, TListItems{});
    QuantityEdit = AddCurrencyField(UseQuantity, u"使用量"_s, 5);
    QuantityEdit->SetFigDecimal(2);
    QuantityUnit = AddUnit(QuantityEdit, QString());
    CostEdit = new QLineEdit(this);
    CostEdit->setObjectName(u"CostEdit"_s);
    CostEdit->setReadOnly(true);
    CostEdit->setFocusPolicy(Qt::NoFocus);
    CostEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CostEdit->setFixedWidth(140);
    // The row has no caption because CostLabel, behind the figure, says what it is the cost of.
    AddFieldRow(QString(), CostEdit);
    CostLabel = AddUnit(CostEdit, QString());
    SetFirstField(MaterialCodeEdit);
    // RowChanged reads all it needs from the model, so the arguments of both signals are dropped.
    connect(&Model(), &TGridModel::FieldChanged, this, [this] { RowChanged(); });
    connect(&Model(), &TGridModel::StateChanged, this, [this] { RowChanged(); });
}

void TMaterialLinkEntryForm::OpenLists()
{
    const TQueryRows rows = TQueryRows::Read(Model().Database(),
                                             u"SELECT \"Code\", \"Name\", \"LooseName\", \"UnitCost\", \"LooseCost\", \"UnitLoose\" "
                                             "FROM \"Material\" ORDER BY \"Code\""_s);
    // Cleared first, so that a second call does not keep materials that have since been deleted.
    FMaterials.clear();
    // Refilling moves the combo box's index, to -1 on clear and to 0 with the first item. Blocked
    // signals keep that from passing as a choice by the user and reaching the row.
    const QSignalBlocker quiet(MaterialList);
    MaterialList->clear();
    for (int r = 0; r < rows.Count(); ++r) {
        const int code = int(rows.Field(r, u"Code"_s).AsInteger());
        FMaterials[code] = {rows.Field(r, u"Name"_s).AsString(), rows.Field(r, u"LooseName"_s).AsString(),
                            rows.Field(r, u"UnitCost"_s).AsCurrency(), rows.Field(r, u"LooseCost"_s).AsCurrency(),
                            rows.Field(r, u"UnitLoose"_s).AsCurrency()};
        // The code travels as the item's data, since two materials may share a name.
        MaterialList->addItem(FMaterials[code].Name, code);
    }
}

// Returns null for a code that is not in FMaterials. The pointer goes into the map and ends with
// the next OpenLists, so it is not to be kept.
const TMaterialLinkEntryForm::TMaterial* TMaterialLinkEntryForm::Material(int code) const
{
    const auto it = FMaterials.find(code);
    return it == FMaterials.end() ? nullptr : &it->second;
}

void TMaterialLinkEntryForm::NewRow()
{
    // The menu code is part of the key but has no input field, so it is filled in here.
    Model().SetValue(u"MenuCode"_s, FMenuCode);
    // Code 0 stands for no choice yet: CheckRow refuses the row until its code is that of a loaded
    // material. The quantity of 1 passes as it is.
    Model().SetValue(MaterialCode, 0);
    Model().SetValue(UseQuantity, 1.0);
}

void TMaterialLinkEntryForm::RowChanged()
{
    // An open edit counts as a row even when Current is negative.
    const bool row = Model().Editing() || Model().Current() >= 0;
    const TMaterial* m = row ? Material(Model().Value(MaterialCode).toInt()) : nullptr;
    const Currency quantity = Currency::FromDouble(row ? Model().Value(UseQuantity).toDouble() : 0);
    QuantityUnit->setText(m ? m->LooseName : QString());
    // Without a known material the cost is left blank, not shown as 0.
    if (!m) {
        CostLabel->clear();
        CostEdit->clear();
        return;
    }
    // A material without a loose unit name gets the general word 単位 after the quantity.
    CostLabel->setText(m->LooseName.isEmpty() ? quantity.ToString() + u"単位の原価"_s
                                              : quantity.ToString() + m->LooseName + u"の原価"_s);
    // LinkSql shows the rule for the same figure: with no loose cost, a unit cost of 1200 and 12
    // loose units, a quantity of 2 costs 2 * 1200 / 12 = 200. A loose cost that rounds to 0, such
    // as 0.4, counts as none.
    const Currency cost = MaterialUseCost(quantity, m->UnitCost, m->LooseCost, m->UnitLoose);
    // The English locale groups thousands with commas whatever the system's setting, so 12345
    // shows as 12,345.
    CostEdit->setText(QLocale(QLocale::English).toString(qlonglong(cost.Round())));
}

bool TMaterialLinkEntryForm::CheckRow()
{
    if (!Material(Model().Value(MaterialCode).toInt())) {
        Refuse(u"このコードの素材は登録されていません。"_s, MaterialCodeEdit);
        return false;
    }
    // An empty or unreadable quantity converts to 0 and is refused here too.
    if (Model().Value(UseQuantity).toDouble() <= 0) {
        Refuse(u"使用量を入力してください。"_s, QuantityEdit);
        return false;
    }
    // WriteLink takes the menu code from the row, so each row that passes the checks is tied to
    // this item just before it is stored.
    Model().SetValue(u"MenuCode"_s, FMenuCode);
    return true;
}

bool TMaterialLinkEntryForm::ConfirmDelete()
{
    return ConfirmMessage(Model().Text(u"MaterialName"_s) + u"を削除しますか？"_s, mbYesNo) == idYes;
}

void TMaterialLinkEntryForm::DeleteClicked()
{
    // The question comes last, so it is asked only when there is a row to delete and no edit is
    // open.
    if (Model().Editing() || Model().Current() < 0 || !ConfirmDelete()) return;
    // Uses its own error prefix, because the form's speaks of registering a quantity, not of
    // deleting.
    SaveMasterUnit(Model().Database(), {.ErrorPrefix = u"関連素材の削除で問題が発生しました\r"_s}, [this] { Model().Delete(); });
    DBGrid1->setFocus();
}
