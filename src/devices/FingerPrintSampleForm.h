#pragma once
// One sampling on the fingerprint reader in a small dialog, as the identity check and the
// enrolment of the registers run it: the reader is opened, sampling starts once the dialog is
// up, the reader's progress shows on the label, and the reader is closed again on every way
// out. When the reader stops reporting, the dialog gives up by itself a while after the
// reader's own time-out, as for a time-out. What a complete sample leads to is the subclass's.

#include "app/forms/BaseForm.h"
#include "platform/devices/FingerPrintReader.h"

#include <functional>

class QLabel;
class QTimer;
class TFingerPrintModule;

// A reader code as the messages show it: two or more hexadecimal digits ("63" for 99).
QString FingerPrintCode(quint32 code);

class TFingerPrintSampleForm : public TBaseForm {
    Q_OBJECT
public:
    void done(int r) override;

protected:
    struct TSampling {
        QString Caption;        // "指紋認証"
        quint8 Count;           // fingers sampled
        quint8 TimeOut;         // the reader's time-out in seconds
        QString StartFailed;    // "指紋照合開始に失敗しました"
        QString ErrorPrefix;    // "指紋認証処理でエラーが発生しました"
    };
    TFingerPrintSampleForm(const QString& name, TFingerPrintModule& module, TSampling sampling, QWidget* parent);

    // Opens the reader and runs the dialog: its modal result; mrCancel when the reader cannot
    // be used (told), is open for another sampling, or an error passes (told).
    int Run();
    // The sample is complete and the sampling over: the subclass takes it and closes the dialog.
    virtual void SamplingComplete() = 0;

    TFingerPrintModule& Module() const { return FModule; }
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;

private:
    void StartSampling();
    void SamplingEvent(int event, quint32 detail);
    // Runs work; an error in it is told and ends the dialog with mrCancel.
    void Safely(const std::function<void()>& work);

    TFingerPrintModule& FModule;
    TSampling FSampling;
    QLabel* Label1;
    QTimer* FReplyTimer;
    bool FStartPending = false;
    bool FRunning = false;
};
