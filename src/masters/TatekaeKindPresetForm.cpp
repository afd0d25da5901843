/*
 * Sets up the generic master form for the TatekaeKind table and replaces its delete step with a
 * renumbering. The filter on positive codes and DeleteRow depend on each other: a row moved below
 * zero stays in the table but drops out of the list.
 */
#include "masters/TatekaeKindPresetForm.h"

#include "app/CommonProcedures.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TTatekaeKindPresetForm::TTatekaeKindPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"TatekaeKindPresetForm"_s,
                   .Caption = u"立替金項目設定"_s,
                   // 99 would be refused at registration, so it is never proposed.
                   .Codes = {1, 98, 1},
                   .Texts = {.DeleteQuestion = u"この項目を削除しますか？"_s,
                             .RangeExhausted = u"これ以上項目を追加できません。"_s,
                             .Duplicate = u"その項目コードは既に登録されています"_s,
                             .ErrorPrefix = u"立替金項目登録で問題が発生しました。\r"_s}},
                  parent)
{
    SetTable(std::make_unique<TMasterTable>(db, "TatekaeKind"),
             {{u"Code"_s, u"コード"_s, {.Digits = 2, .Centred = true}}, {u"Name"_s, u"項目名"_s, {.Share = 5}}});
    // A code of 0, or a null one, which toInt() turns into 0, is hidden as well.
    Model().SetFilter(u"Code"_s, [](const QVariant& code) { return code.toInt() > 0; });
    AddCodeField(u"Code"_s, u"項目コード"_s, 2);
    AddNameField(u"Name"_s, u"項目名"_s);
}

void TTatekaeKindPresetForm::DeleteRow()
{
    TWaitCursor wait;
    TTransactionScope scope(Model().Database());
    TQuery lowest(scope.Transaction(), u"SELECT MIN(\"Code\") FROM \"TatekaeKind\" WHERE \"Code\" < 0"_s);
    // MIN gives null while no negative code exists, so the first retired row gets -1; with -3 as
    // the lowest, the next gets -4.
    const int retired = lowest.OpenFirst() && !lowest.Field(0).IsNull() ? int(lowest.Field(0).AsInteger()) - 1 : -1;
    lowest.Close();
    Model().SetValue(u"Code"_s, retired);
    Model().Post();
    scope.Commit();
}
