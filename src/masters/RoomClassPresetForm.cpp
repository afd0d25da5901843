/*
 * Edits the names in the RoomClass table through the general master form, with inserting and
 * deleting switched off. The constructor sets up the table and its two fields, and RowChanged
 * enables the name field to suit the current row.
 */
#include "masters/RoomClassPresetForm.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

TRoomClassPresetForm::TRoomClassPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"RoomClassPresetForm"_s,
                   .Caption = u"テーブル種別設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false, .EditButtonsAlways = true},
                   .Texts = {.ErrorPrefix = u"テーブル種別登録で問題が発生しました。\r"_s},
                   .PostOnClose = true},
                  parent)
{
    SetTable(std::make_unique<TMasterTable>(db, "RoomClass"),
             {{u"ClassCode"_s, u"コード"_s, {.Digits = 2, .Centred = true}}, {u"ClassName"_s, u"名称"_s, {.Share = 5}}});
    AddCodeField(u"ClassCode"_s, u"コード"_s, 2);
    // Most classes have no name yet: an empty one is kept as it is.
    AddNameField(u"ClassName"_s, u"名称"_s, false);
}

void TRoomClassPresetForm::RowChanged()
{
    const int code = Model().Value(u"ClassCode"_s).toInt();
    // Without a current row the index is negative and the field is disabled as well.
    NameField()->setEnabled(Model().Current() >= 0 && code != 98 && code != 99);
}
