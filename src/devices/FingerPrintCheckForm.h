#pragma once
// "指紋認証": compares a finger on the reader with one stored template. The dialog opens the
// reader, samples one finger (the reader gives up after 5 seconds) and shows the reader's
// progress; the sample complete, it compares and closes. When the reader stops reporting, the
// dialog gives up by itself a while after the reader's own time-out, as for a time-out.

#include "app/forms/BaseForm.h"
#include "platform/devices/FingerPrintReader.h"

#include <functional>

class QLabel;
class QTimer;
class TFingerPrintModule;

class TFingerPrintCheckForm : public TBaseForm {
    Q_OBJECT
public:
    TFingerPrintCheckForm(TFingerPrintModule& module, QWidget* parent);

    // 6 when the finger matches FingerData, 7 when it does not, 2 when the reader cannot be
    // used, the sampling fails or times out, or the dialog is closed; 2 at once while another
    // check has the reader open.
    int Execute(const TSREX_INFO& FingerData);

    void done(int r) override;

protected:
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;

private:
    void StartSampling();
    void SamplingEvent(int event, quint32 detail);
    void SamplingComplete();
    // Runs work; an error in it is told and ends the dialog with 2.
    void Safely(const std::function<void()>& work);

    TFingerPrintModule& FModule;
    QLabel* Label1;
    QTimer* FReplyTimer;
    TSREX_INFO FingerDataBuffer;
    bool FStartPending = false;
    bool FSampling = false;
};
