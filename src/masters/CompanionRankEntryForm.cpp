/*
 * Configures the general master form for the cast classes: the constructor sets the code range and
 * messages, then binds the table and its two entry fields.
 */
#include "masters/CompanionRankEntryForm.h"

using namespace Qt::StringLiterals;

TCompanionRankEntryForm::TCompanionRankEntryForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"CompanionRankEntryForm"_s,
                   .Caption = u"キャスト区分設定"_s,
                   .Codes = {1, 99, 1},
                   .FixedCodes = {0},
                   .Texts = {.DeleteQuestion = u"この区分を削除しますか？"_s,
                             .RangeExhausted = u"これ以上区分を追加できません。"_s,
                             .Duplicate = u"ランクNo.が重複しています"_s,
                             .ErrorPrefix = u"キャスト区分登録で問題が発生しました。\r"_s},
                   .EnterEdits = true},
                  parent)
{
    // Two digits hold the highest code, 99; the grid column and the code field below use the same
    // width.
    SetTable(std::make_unique<TMasterTable>(db, "CompanionRank"),
             {{u"RankNo"_s, u"No."_s, {.Digits = 2, .Centred = true}}, {u"Name"_s, u"名称"_s, {.Share = 5}}});
    AddCodeField(u"RankNo"_s, u"ランクNo."_s, 2);
    AddNameField(u"Name"_s, u"名称"_s);
}
