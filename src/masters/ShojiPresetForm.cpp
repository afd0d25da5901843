/*
 * Sets up an edit-only master screen over the ShojiName rows: the constructor describes the grid
 * and the fields, and the base form does the editing and storing.
 */
#include "masters/ShojiPresetForm.h"

#include "model/FieldTexts.h"

using namespace Qt::StringLiterals;

TShojiPresetForm::TShojiPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"ShojiPresetForm"_s,
                   .Caption = u"諸事金額設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false},
                   .Codes = {1, 99, 1},
                   .Texts = {.ErrorPrefix = u"諸事金額登録で問題が発生しました。\r"_s},
                   .EnterEdits = true},
                  parent)
{
    auto table = std::make_unique<TMasterTable>(db, "ShojiName");
    // The handler has to be set before the next statement, which moves the table into the form and
    // leaves this pointer null.
    table->SetTextHandler(u"Price"_s, YenHandler());
    SetTable(std::move(table), {{u"Name"_s, u"名称"_s, {.Share = 2}}, {u"Price"_s, u"金額"_s, {.Share = 1, .Right = true}}});
    AddNameField(u"Name"_s, u"名称"_s);
    AddCurrencyField(u"Price"_s, u"金額"_s, 7);
    AddListField(u"Kind"_s, u"種別"_s, QStringList{u"送迎"_s, u"ヘアメイク"_s, u"その他"_s});
    AddCheckField(u"DisplayCastCSV"_s, u"キャスト成績CSV出力に表示する"_s);
}
