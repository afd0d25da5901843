/*
 * Sets up a list of the MaterialClass rows with two bound fields, where names can be edited but
 * rows neither inserted nor deleted, and leaves loading, editing and saving to TMasterForm and the
 * table handed to it.
 */
#include "masters/MaterialClassPresetForm.h"

using namespace Qt::StringLiterals;

TMaterialClassPresetForm::TMaterialClassPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"MaterialClassPresetForm"_s,
                   .Caption = u"素材区分設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false, .EditButtonsAlways = true},
                   .Texts = {.ErrorPrefix = u"素材区分登録で問題が発生しました。\r"_s}},
                  parent)
{
    SetTable(std::make_unique<TMasterTable>(db, "MaterialClass"),
             {{u"Code"_s, u"コード"_s, {.Digits = 2, .Centred = true}}, {u"Name"_s, u"区分名"_s, {.Share = 5}}});
    AddCodeField(u"Code"_s, u"コード"_s, 2);
    AddNameField(u"Name"_s, u"区分名"_s);
}
