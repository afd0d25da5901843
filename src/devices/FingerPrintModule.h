#pragma once
// The fingerprint reader of this terminal for the identity check and the registers: the
// reader's operations with its codes (0 = success), or 99 from every operation when the
// terminal has no reader. The progress of a sampling comes as Sampling (see
// platform/devices/FingerPrintReader.h for the events).

#include "platform/devices/FingerPrintReader.h"

#include <QObject>
#include <memory>

// What every operation returns without a reader.
constexpr quint32 FingerPrintNoReader = 99;

class TFingerPrintModule : public QObject {
    Q_OBJECT
public:
    // reader: nullptr for a terminal without one.
    explicit TFingerPrintModule(std::unique_ptr<TFingerPrintReader> reader);
    ~TFingerPrintModule() override;

    bool Enabled() const { return FReader != nullptr; }
    // The reader is open for a check (from a successful OpenDevice to CloseDevice): it serves
    // one check at a time.
    bool Opened() const { return FOpened; }

    quint32 OpenDevice();
    quint32 CloseDevice();
    quint32 StartSampling(quint8 Count, quint8 TimeOut);
    quint32 StopSampling();
    quint32 GetFingerInfo(TSREX_INFO& SRexInfo);
    // 0 when the two templates are of one finger.
    quint32 CompFingerInfo(quint8 SecureLevel, const TSREX_INFO& SRexInfo1, const TSREX_INFO& SRexInfo2);
    quint32 Redraw();
    // How long a sampling with TimeOut may stay without its end before the reader counts as
    // silent (milliseconds).
    int ReplyWait(quint8 TimeOut) const;

signals:
    void Sampling(int Event, quint32 Detail);

private:
    std::unique_ptr<TFingerPrintReader> FReader;
    bool FOpened = false;
};
