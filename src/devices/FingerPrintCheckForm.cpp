#include "devices/FingerPrintCheckForm.h"

#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "devices/FingerPrintModule.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The sampling the check asks for: one finger, the reader's time-out in seconds.
constexpr quint8 SampleCount = 1, SampleTimeOut = 5;

// A reader code as the messages show it: two or more hexadecimal digits.
QString HexCode(quint32 code)
{
    return QString::number(code, 16).toUpper().rightJustified(2, u'0');
}

} // namespace

TFingerPrintCheckForm::TFingerPrintCheckForm(TFingerPrintModule& module, QWidget* parent)
    : TBaseForm(u"FingerPrintCheckForm"_s, parent), FModule(module), FReplyTimer(new QTimer(this))
{
    setWindowTitle(u"指紋認証"_s);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(u"指を置いてください"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font = Label1->font();
    font.setPixelSize(24);
    Label1->setFont(font);
    layout->addWidget(Label1, 1);
    CloseButton()->setAutoDefault(false);
    layout->addWidget(CloseButton(), 0, Qt::AlignRight);
    resize(420, 180);

    FReplyTimer->setSingleShot(true);
    connect(FReplyTimer, &QTimer::timeout, this, [this] {
        // The reader went silent: the check ends as at its own time-out.
        Label1->setText(u"時間切れです"_s);
        done(mrCancel);
    });
    connect(&FModule, &TFingerPrintModule::Sampling, this, &TFingerPrintCheckForm::SamplingEvent);
}

int TFingerPrintCheckForm::Execute(const TSREX_INFO& FingerData)
{
    // A check asked for while another waits for its finger (from a timer) is refused: the
    // reader stays with the check that opened it.
    if (FModule.Opened()) return mrCancel;
    try {
        if (const quint32 code = FModule.OpenDevice()) {
            Prompt().Warning(u"指紋認証装置を使用できません\rエラーコード：$"_s + HexCode(code));
            return mrCancel;
        }
        struct TCloseDevice {
            TFingerPrintModule& Module;
            ~TCloseDevice() { Module.CloseDevice(); }
        } closeDevice{FModule};
        FingerDataBuffer = FingerData;
        Label1->setText(u"指を置いてください"_s);
        FStartPending = true;
        return exec();
    } catch (const std::exception& e) {
        Prompt().Error(u"指紋認証処理でエラーが発生しました\r"_s + QString::fromUtf8(e.what()));
        return mrCancel;
    }
}

void TFingerPrintCheckForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TFingerPrintCheckForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // Sampling starts once the dialog is up, from the event loop: a failure to start closes it.
    if (std::exchange(FStartPending, false))
        QMetaObject::invokeMethod(this, &TFingerPrintCheckForm::StartSampling, Qt::QueuedConnection);
}

void TFingerPrintCheckForm::StartSampling()
{
    if (!isVisible()) return;   // closed before it started
    Safely([this] {
        if (const quint32 code = FModule.StartSampling(SampleCount, SampleTimeOut)) {
            Prompt().Warning(u"指紋照合開始に失敗しました\rエラーコード：$"_s + HexCode(code));
            done(mrCancel);
            return;
        }
        FSampling = true;
        FReplyTimer->start(FModule.ReplyWait(SampleTimeOut));
    });
}

void TFingerPrintCheckForm::SamplingEvent(int event, quint32 detail)
{
    if (!FSampling) return;   // not this dialog's sampling, or already ended
    switch (event) {
    case SRexEvent::Complete:
        Safely([this] { SamplingComplete(); });
        break;
    case SRexEvent::Failure:
        Label1->setText(u"失敗:$"_s + HexCode(detail));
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
        FSampling = false;   // the reader has stopped by itself
        Label1->setText(u"時間切れです"_s);
        done(mrCancel);
        break;
    default:
        break;
    }
}

void TFingerPrintCheckForm::SamplingComplete()
{
    FSampling = false;
    FReplyTimer->stop();
    TSREX_INFO sample;
    if (const quint32 code = FModule.GetFingerInfo(sample)) {
        Prompt().Warning(u"指紋照合に失敗しました\rエラーコード：$"_s + HexCode(code));
        done(mrCancel);
        return;
    }
    const bool match = FModule.CompFingerInfo(0, sample, FingerDataBuffer) == 0;
    QApplication::beep();
    done(match ? mrYes : mrNo);
}

void TFingerPrintCheckForm::done(int r)
{
    FReplyTimer->stop();
    // Closed before the sample was complete: the reader stops sampling.
    if (std::exchange(FSampling, false)) FModule.StopSampling();
    TBaseForm::done(r);
}

void TFingerPrintCheckForm::Safely(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        Prompt().Error(u"指紋認証処理でエラーが発生しました\r"_s + QString::fromUtf8(e.what()));
        done(mrCancel);
    }
}
