#pragma once
// "指紋登録": enrols a finger for a register. Three samples (the reader gives up after 15
// seconds); the template the reader makes of them is the person's new "FingerPrintData".

#include "devices/FingerPrintSampleForm.h"

class TFingerPrintRegistForm : public TFingerPrintSampleForm {
    Q_OBJECT
public:
    TFingerPrintRegistForm(TFingerPrintModule& module, QWidget* parent);

    // 1 with the template in FingerData; 2 when the reader cannot be used (told with its code),
    // the sampling fails or times out, or the dialog is closed.
    int Execute(TSREX_INFO& FingerData);

protected:
    void SamplingComplete() override;

private:
    TSREX_INFO FTemplate;
};
