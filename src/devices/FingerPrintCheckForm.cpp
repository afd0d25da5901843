/*
 * Compares one finger sample with a template handed in by the caller, on top of the sampling
 * dialog of the base class.
 */
#include "devices/FingerPrintCheckForm.h"

#include "app/PromptService.h"
#include "devices/FingerPrintModule.h"

#include <QApplication>

using namespace Qt::StringLiterals;

TFingerPrintCheckForm::TFingerPrintCheckForm(TFingerPrintModule& module, QWidget* parent)
    : TFingerPrintSampleForm(u"FingerPrintCheckForm"_s, module,
                             {.Caption = u"指紋認証"_s,
                              .Count = 1,
                              .TimeOut = 5,
                              .StartFailed = u"指紋照合開始に失敗しました"_s,
                              .ErrorPrefix = u"指紋認証処理でエラーが発生しました"_s},
                             parent)
{
}

// The template has to be stored first, because SamplingComplete runs inside Run, from the dialog's
// event loop.
int TFingerPrintCheckForm::Execute(const TSREX_INFO& FingerData)
{
    FingerDataBuffer = FingerData;
    return Run();
}

void TFingerPrintCheckForm::SamplingComplete()
{
    TSREX_INFO sample;
    if (const quint32 code = Module().GetFingerInfo(sample)) {
        Prompt().Warning(u"指紋照合に失敗しました\rエラーコード：$"_s + FingerPrintCode(code));
        done(mrCancel);
        return;
    }
    // Any code but 0 counts as no match, so an error from the comparison also ends with mrNo.
    const bool match = Module().CompFingerInfo(0, sample, FingerDataBuffer) == 0;
    QApplication::beep();
    done(match ? mrYes : mrNo);
}
