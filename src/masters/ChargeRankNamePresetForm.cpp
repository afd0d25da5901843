/*
 * Configures the general master form for the charge rank names: ranks can be edited but not
 * inserted or deleted. The constructor builds the table, describes its columns and entry fields,
 * and registers what follows a save.
 */
#include "masters/ChargeRankNamePresetForm.h"

#include "app/SystemPreset.h"
#include "model/ChargePresetDataModule.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

// Patterns count from 0 but the rates from 1, so pattern 0 reads ServiceChargeRate[1] and, at a
// rate of 10, shows "設定１(10%)".
QStringList ServiceRatePatternTexts()
{
    QStringList texts;
    for (int pattern = 0; pattern < 5; ++pattern)
        texts << u"設定"_s + ToZenkaku(QString::number(pattern + 1)) + u'('
                     + QString::number(SystemPreset.ServiceChargeRate[pattern + 1]) + u"%)"_s;
    return texts;
}

TChargeRankNamePresetForm::TChargeRankNamePresetForm(TDatabase& db, TChargePresetDataModule& charges,
                                                     TSocketDataModule* sockets, QWidget* parent)
    : TMasterForm({.Name = u"ChargeRankNamePresetForm"_s,
                   .Caption = u"料金ランク名設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false, .EditButtonsAlways = true},
                   .Texts = {.ErrorPrefix = u"料金ランク名登録で問題が発生しました。\r"_s},
                   .PostOnClose = true},
                  parent)
{
    auto table = std::make_unique<TMasterTable>(db, "ChargeRankName");
    const QStringList patterns = ServiceRatePatternTexts();
    // Must be set before the table is moved into the form. The same list feeds the entry field, so
    // grid and field name a pattern alike.
    table->SetTextHandler(u"ServiceRatePattern"_s, TMasterTable::IndexTexts(patterns));
    SetTable(std::move(table), {{u"RankCode"_s, u"ランク"_s, {.Digits = 2, .Centred = true}},
                                {u"RankName"_s, u"ランク名"_s, {.Share = 3}},
                                {u"ServiceRatePattern"_s, u"サービス料"_s, {.Share = 2}}});
    AddCodeField(u"RankCode"_s, u"ランク"_s, 2);
    AddNameField(u"RankName"_s, u"ランク名"_s);
    AddListField(u"ServiceRatePattern"_s, u"サービス料"_s, patterns);
    // The callback holds charges by reference, so that module must outlive the form.
    AnnounceSaves([&charges] { charges.LoadChargeRankName(); }, sockets, scChargeRankName);
}
