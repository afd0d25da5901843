/*
 * Plays a palm-vein reader on the event loop. Enroll, Verify and Identify go through Capture,
 * which raises FCapture and queues the outcome with Later. Queued work runs only while that number
 * is still current, so Cancel or a new capture silences what was pending. Identification goes on
 * as a chain of Query, AnswerQuery and Result until a match or an empty answer.
 */
#include "platform/devices/VeinSimulator.h"

#include <QTimer>
#include <utility>

using namespace Qt::StringLiterals;

void TVeinSimulator::SetCapture(TVeinCapture How, int ErrorCode, int DelayMs)
{
    FHow = How;
    FHowCode = ErrorCode;
    FDelayMs = DelayMs;
}

void TVeinSimulator::ThrowFailure()
{
    if (FFailure.isEmpty()) return;
    // Emptied before the throw, so one FailWith fails a single call.
    const QString text = std::exchange(FFailure, QString());
    throw EVeinReaderError(text);
}

bool TVeinSimulator::QueryUnits()
{
    FCalls << u"QueryUnits"_s;
    ThrowFailure();
    if (!FUnits) {
        FErrorCode = 1;
        FErrorMessage = u"装置が接続されていません"_s;
    }
    return FUnits;
}

void TVeinSimulator::Apply(const TVeinSettings& Settings)
{
    FCalls << u"Apply"_s;
    ThrowFailure();
    FSettings = Settings;
}

void TVeinSimulator::Later(int delayMs, const std::function<void()>& work)
{
    // The number is copied now and compared when the timer fires. With this as the context object,
    // Qt drops the call if the simulator is destroyed first.
    QTimer::singleShot(delayMs, this, [this, work, capture = FCapture] {
        if (capture == FCapture) work();
    });
}

void TVeinSimulator::Capture(const std::function<void()>& taken)
{
    ++FCapture;
    FErrorCode = 0;
    FErrorMessage.clear();
    switch (FHow) {
    case TVeinCapture::Palm:
        Later(FDelayMs, taken);
        break;
    case TVeinCapture::Abandon:
        Later(FDelayMs, [this] {
            FErrorCode = FHowCode;
            FErrorMessage = u"読み取りを中止しました"_s;
            emit Finished(false);
        });
        break;
    case TVeinCapture::Silent:
        break;
    }
}

bool TVeinSimulator::Enroll(int CaptureCount)
{
    FCalls << u"Enroll %1"_s.arg(CaptureCount);
    Capture([this] {
        FNewStoredTemplate = FPalm;
        emit Finished(true);
    });
    return true;
}

bool TVeinSimulator::Verify(const QString& StoredTemplate)
{
    FCalls << u"Verify "_s + StoredTemplate;
    Capture([this, StoredTemplate] {
        // An empty palm matches nothing, not even an empty template. A mismatch still ends in
        // Finished(true), because the capture itself worked.
        FVerifyResult = !FPalm.isEmpty() && StoredTemplate == FPalm;
        emit Finished(true);
    });
    return true;
}

bool TVeinSimulator::Identify()
{
    FCalls << u"Identify"_s;
    Capture([this] { emit Query(); });
    return true;
}

void TVeinSimulator::AnswerQuery(const QString& StoredTemplate)
{
    FCalls << u"AnswerQuery "_s + StoredTemplate;
    const bool match = !FPalm.isEmpty() && StoredTemplate == FPalm;
    Later(0, [this, match, last = StoredTemplate.isEmpty()] {
        emit Result(match);
        // The next candidate is asked for once this one was told.
        if (!match && !last) Later(0, [this] { emit Query(); });
    });
}

void TVeinSimulator::Cancel()
{
    FCalls << u"Cancel"_s;
    ++FCapture;
}
