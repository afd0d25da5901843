/*
 * Enrols a finger by setting up the shared sampling dialog for three samples and turning them into
 * one template. SamplingComplete fetches the template and closes the dialog, and Execute hands it
 * to the caller.
 */
#include "staff/FingerPrintRegistForm.h"

#include "app/PromptService.h"
#include "devices/FingerPrintModule.h"

using namespace Qt::StringLiterals;

TFingerPrintRegistForm::TFingerPrintRegistForm(TFingerPrintModule& module, QWidget* parent)
    : TFingerPrintSampleForm(u"FingerPrintRegistForm"_s, module,
                             {.Caption = u"指紋登録"_s,
                              .Count = 3,
                              .TimeOut = 15,
                              .StartFailed = u"指紋登録開始に失敗しました"_s,
                              .ErrorPrefix = u"指紋登録処理でエラーが発生しました"_s},
                             parent)
{
}

int TFingerPrintRegistForm::Execute(TSREX_INFO& FingerData)
{
    // FingerData is left untouched unless SamplingComplete ended with mrOk.
    if (Run() != mrOk) return mrCancel;
    FingerData = FTemplate;
    return mrOk;
}

void TFingerPrintRegistForm::SamplingComplete()
{
    // Zero means success; any other code is shown in the warning.
    if (const quint32 code = Module().GetFingerInfo(FTemplate)) {
        Prompt().Warning(u"指紋情報取得に失敗しました\rエラーコード：$"_s + FingerPrintCode(code));
        done(mrCancel);
        return;
    }
    done(mrOk);
}
