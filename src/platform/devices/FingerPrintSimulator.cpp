/*
 * Plays a fingerprint reader from a script: StartSampling arms a timer for the first step, and a
 * step that fires arms the next one before it emits its event. FSampling ties the timers to their
 * sampling, so raising it makes those still pending lapse. The device calls go through Call, which
 * logs them and supplies the failure code set for them, if there is one.
 */
#include "platform/devices/FingerPrintSimulator.h"

#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The simulator's code for two different fingers (the library's own is not known here).
constexpr quint32 NoMatch = 1;
}

std::vector<TFingerPrintStep> TFingerPrintSimulator::DemonstrationScript(int DelayMs)
{
    // With a DelayMs of 1500 the events come after about 0, 1500, 1800, 2100 and 2250 ms.
    return {{SRexEvent::PlaceFinger, 0, 0},
            {SRexEvent::Sampling, 0, DelayMs},
            {SRexEvent::Sampling2, 0, DelayMs / 5},
            {SRexEvent::SamplingEnd, 0, DelayMs / 5},
            {SRexEvent::Complete, 0, DelayMs / 10}};
}

quint32 TFingerPrintSimulator::Call(const QString& name, const QString& arguments)
{
    FCalls << (arguments.isEmpty() ? name : name + u' ' + arguments);
    return FFailures.value(name, 0);
}

quint32 TFingerPrintSimulator::OpenDevice()
{
    return Call(u"OpenDevice"_s);
}

quint32 TFingerPrintSimulator::CloseDevice()
{
    ++FSampling;
    return Call(u"CloseDevice"_s);
}

quint32 TFingerPrintSimulator::StartSampling(quint8 Count, quint8 TimeOut)
{
    // A failure code returns before FSampling is raised, so a sampling already under way plays on.
    if (const quint32 code = Call(u"StartSampling"_s, u"%1 %2"_s.arg(Count).arg(TimeOut))) return code;
    Play(0, ++FSampling);
    return 0;
}

quint32 TFingerPrintSimulator::StopSampling()
{
    ++FSampling;
    return Call(u"StopSampling"_s);
}

void TFingerPrintSimulator::Play(size_t step, quint64 sampling)
{
    if (step >= FScript.size()) return;
    QTimer::singleShot(FScript[step].DelayMs, this, [this, step, sampling] {
        if (sampling != FSampling) return;
        // Armed before the event goes out, so a handler that stops or restarts the sampling
        // cancels this next step too.
        Play(step + 1, sampling);
        emit SamplingEvent(FScript[step].Event, FScript[step].Detail);
    });
}

quint32 TFingerPrintSimulator::GetFingerInfo(TSREX_INFO& Info)
{
    if (const quint32 code = Call(u"GetFingerInfo"_s)) return code;
    Info = TSREX_INFO{};
    // A finger longer than the 1024 bytes of Minutiae is cut; after a shorter one the rest stays
    // zero, and CompFingerInfo compares those bytes as well.
    const qsizetype length = std::min<qsizetype>(FFinger.size(), qsizetype(Info.Minutiae.size()));
    std::copy_n(FFinger.constData(), length, reinterpret_cast<char*>(Info.Minutiae.data()));
    Info.lengthMinutiae = qint32(length);
    return 0;
}

quint32 TFingerPrintSimulator::CompFingerInfo(quint8 SecureLevel, const TSREX_INFO& Info1, const TSREX_INFO& Info2)
{
    if (const quint32 code = Call(u"CompFingerInfo"_s, QString::number(SecureLevel))) return code;
    return Info1.Minutiae == Info2.Minutiae ? 0 : NoMatch;
}

quint32 TFingerPrintSimulator::Redraw()
{
    return Call(u"Redraw"_s);
}

int TFingerPrintSimulator::ReplyWait(quint8 TimeOut) const
{
    return FReplyWait >= 0 ? FReplyWait : TFingerPrintReader::ReplyWait(TimeOut);
}
