/*
 * Configures the general master form for the guide offices: the constructor sets the code range
 * and messages, then binds the table and its two entry fields.
 */
#include "masters/GuidePresetForm.h"

using namespace Qt::StringLiterals;

TGuidePresetForm::TGuidePresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"GuidePresetForm"_s,
                   .Caption = u"案内所設定"_s,
                   .Codes = {1, 999, 1},
                   .FixedCodes = {0},
                   .Texts = {.DeleteQuestion = u"この案内所を削除しますか？"_s,
                             .RangeExhausted = u"これ以上案内所を追加できません。"_s,
                             .Duplicate = u"案内所No.が重複しています"_s,
                             .ErrorPrefix = u"案内所登録で問題が発生しました。\r"_s},
                   .EnterEdits = true},
                  parent)
{
    // Three digits hold the highest code, 999; the grid column and the code field below use the
    // same width.
    SetTable(std::make_unique<TMasterTable>(db, "GuideMaster"),
             {{u"GuideNo"_s, u"No."_s, {.Digits = 3, .Centred = true}}, {u"GuideName"_s, u"案内所名"_s, {.Share = 5}}});
    AddCodeField(u"GuideNo"_s, u"案内所No."_s, 3);
    AddNameField(u"GuideName"_s, u"案内所名"_s);
}
