#pragma once
// A fingerprint reader in software, for tests and demonstrations. A sampling plays the script
// of events it was given, each after its delay from the one before, through the event loop;
// an empty script is a reader that never reports. The finger on the reader is the bytes given
// to SetFinger: its template's minutiae start with them, and two templates are of one finger
// when their minutiae are equal.

#include "platform/devices/FingerPrintReader.h"

#include <QHash>
#include <QStringList>
#include <vector>

struct TFingerPrintStep {
    int Event = SRexEvent::Complete;
    quint32 Detail = 0;
    int DelayMs = 0;
};

class TFingerPrintSimulator : public TFingerPrintReader {
    Q_OBJECT
public:
    // "Place the finger" at once, the finger on the reader DelayMs later, then sampling, its
    // end and the complete sample, each a fraction of DelayMs after the one before.
    static std::vector<TFingerPrintStep> DemonstrationScript(int DelayMs);

    void SetScript(std::vector<TFingerPrintStep> Script) { FScript = std::move(Script); }
    void SetFinger(const QByteArray& Minutiae) { FFinger = Minutiae; }
    // From now on the call named Call ("OpenDevice", "StartSampling", "GetFingerInfo" …)
    // returns Code and does nothing else; 0 lets it work again.
    void FailWith(const QString& Call, quint32 Code) { FFailures[Call] = Code; }
    void SetReplyWait(int Milliseconds) { FReplyWait = Milliseconds; }
    // The calls so far, by name ("StartSampling 1 5" with its count and time-out).
    const QStringList& Calls() const { return FCalls; }

    quint32 OpenDevice() override;
    quint32 CloseDevice() override;
    quint32 StartSampling(quint8 Count, quint8 TimeOut) override;
    quint32 StopSampling() override;
    quint32 GetFingerInfo(TSREX_INFO& Info) override;
    quint32 CompFingerInfo(quint8 SecureLevel, const TSREX_INFO& Info1, const TSREX_INFO& Info2) override;
    quint32 Redraw() override;
    int ReplyWait(quint8 TimeOut) const override;

private:
    // Logs the call; its failure code when one is set.
    quint32 Call(const QString& name, const QString& arguments = {});
    void Play(size_t step, quint64 sampling);

    std::vector<TFingerPrintStep> FScript;
    QByteArray FFinger;
    QHash<QString, quint32> FFailures;
    QStringList FCalls;
    int FReplyWait = -1;        // -1: the reader's standard wait
    quint64 FSampling = 0;      // the running sampling; a new number stops the one before
};
