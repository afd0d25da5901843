/*
 * Sets up the shared master screen over the AdvanceCharge table, whose rows can be edited but
 * neither added nor deleted; TMasterForm works from the table, columns and fields given here.
 */
#include "masters/AdvanceChargePresetForm.h"

#include "model/FieldTexts.h"

using namespace Qt::StringLiterals;

TAdvanceChargePresetForm::TAdvanceChargePresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"AdvanceChargePresetForm"_s,
                   .Caption = u"前受追加料金設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false},
                   .Codes = {1, 20, 1},
                   .Texts = {.ErrorPrefix = u"前受追加料金登録で問題が発生しました。\r"_s},
                   .EnterEdits = true},
                  parent)
{
    auto table = std::make_unique<TMasterTable>(db, "AdvanceCharge");
    // Has to come before SetTable, since std::move leaves the local pointer null.
    table->SetTextHandler(u"Kingaku"_s, YenHandler());
    SetTable(std::move(table), {{u"Name"_s, u"名称"_s, {.Share = 2}}, {u"Kingaku"_s, u"金額"_s, {.Share = 1, .Right = true}}});
    AddNameField(u"Name"_s, u"名称"_s);
    AddCurrencyField(u"Kingaku"_s, u"金額"_s, 6);
}
