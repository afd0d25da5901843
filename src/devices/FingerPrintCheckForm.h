#pragma once
// "指紋認証": compares a finger on the reader with one stored template. The dialog samples one
// finger (the reader gives up after 5 seconds) and shows the reader's progress; the sample
// complete, it compares and closes.

#include "devices/FingerPrintSampleForm.h"

class TFingerPrintCheckForm : public TFingerPrintSampleForm {
    Q_OBJECT
public:
    TFingerPrintCheckForm(TFingerPrintModule& module, QWidget* parent);

    // 6 when the finger matches FingerData, 7 when it does not, 2 when the reader cannot be
    // used, the sampling fails or times out, or the dialog is closed; 2 at once while another
    // check has the reader open.
    int Execute(const TSREX_INFO& FingerData);

protected:
    void SamplingComplete() override;

private:
    TSREX_INFO FingerDataBuffer;
};
