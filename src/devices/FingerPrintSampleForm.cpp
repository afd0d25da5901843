#include "devices/FingerPrintSampleForm.h"

#include "devices/CapturePrompt.h"
#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "devices/FingerPrintModule.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

QString FingerPrintCode(quint32 code) { return QString::number(code, 16).toUpper().rightJustified(2, u'0'); }

TFingerPrintSampleForm::TFingerPrintSampleForm(const QString& name, TFingerPrintModule& module, TSampling sampling,
                                               QWidget* parent)
    : TBaseForm(name, parent), FModule(module), FSampling(std::move(sampling)), FReplyTimer(new QTimer(this))
{
    setWindowTitle(FSampling.Caption);
    Label1 = LayOutCapturePrompt(this, u"指を置いてください"_s, 420);

    FReplyTimer->setSingleShot(true);
    connect(FReplyTimer, &QTimer::timeout, this, [this] {
        // The reader went silent: the dialog ends as at its own time-out.
        Label1->setText(u"時間切れです"_s);
        done(mrCancel);
    });
    connect(&FModule, &TFingerPrintModule::Sampling, this, &TFingerPrintSampleForm::SamplingEvent);
}

int TFingerPrintSampleForm::Run()
{
    // A sampling asked for while another waits for its finger (from a timer) is refused: the
    // reader stays with the dialog that opened it.
    if (FModule.Opened()) return mrCancel;
    try {
        if (const quint32 code = FModule.OpenDevice()) {
            Prompt().Warning(u"指紋認証装置を使用できません\rエラーコード：$"_s + FingerPrintCode(code));
            return mrCancel;
        }
        struct TCloseDevice {
            TFingerPrintModule& Module;
            ~TCloseDevice() { Module.CloseDevice(); }
        } closeDevice{FModule};
        Label1->setText(u"指を置いてください"_s);
        FStartPending = true;
        return exec();
    } catch (const std::exception& e) {
        Prompt().Error(FSampling.ErrorPrefix + u"\r"_s + QString::fromUtf8(e.what()));
        return mrCancel;
    }
}

void TFingerPrintSampleForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TFingerPrintSampleForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // Sampling starts once the dialog is up, from the event loop: a failure to start closes it.
    if (std::exchange(FStartPending, false))
        QMetaObject::invokeMethod(this, &TFingerPrintSampleForm::StartSampling, Qt::QueuedConnection);
}

void TFingerPrintSampleForm::StartSampling()
{
    if (!isVisible()) return;   // closed before it started
    Safely([this] {
        if (const quint32 code = FModule.StartSampling(FSampling.Count, FSampling.TimeOut)) {
            Prompt().Warning(FSampling.StartFailed + u"\rエラーコード：$"_s + FingerPrintCode(code));
            done(mrCancel);
            return;
        }
        FRunning = true;
        FReplyTimer->start(FModule.ReplyWait(FSampling.TimeOut));
    });
}

void TFingerPrintSampleForm::SamplingEvent(int event, quint32 detail)
{
    if (!FRunning) return;   // not this dialog's sampling, or already ended
    switch (event) {
    case SRexEvent::Complete:
        FRunning = false;
        FReplyTimer->stop();
        Safely([this] { SamplingComplete(); });
        break;
    case SRexEvent::Failure:
        Label1->setText(u"失敗:$"_s + FingerPrintCode(detail));
        break;
    case SRexEvent::Sampling:
    case SRexEvent::Sampling2:
        Label1->setText(u"指紋を取得中です"_s);
        break;
    case SRexEvent::SamplingEnd:
        Label1->setText(u"指紋取得終了"_s);
        break;
    case SRexEvent::PlaceFinger:
        Label1->setText(u"指を置いてください"_s);
        break;
    case SRexEvent::TimeOut:
        FRunning = false;   // the reader has stopped by itself
        Label1->setText(u"時間切れです"_s);
        done(mrCancel);
        break;
    default:
        break;
    }
}

void TFingerPrintSampleForm::done(int r)
{
    FReplyTimer->stop();
    // Closed before the sample was complete: the reader stops sampling.
    if (std::exchange(FRunning, false)) FModule.StopSampling();
    TBaseForm::done(r);
}

void TFingerPrintSampleForm::Safely(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        Prompt().Error(FSampling.ErrorPrefix + u"\r"_s + QString::fromUtf8(e.what()));
        done(mrCancel);
    }
}
