#pragma once
// Fixture of the attendance and salary screens: the master screens' fixture (a database of its
// own, the messaging to another terminal, the staff's hands) with the fingerprint module and
// the palm-vein form on simulated readers the tests script, and the audit records read back.

#include "devices/FingerPrintModule.h"
#include "devices/VeinPatternForm.h"
#include "masters/MasterScreenFixture.h"
#include "platform/devices/FingerPrintSimulator.h"
#include "platform/devices/VeinSimulator.h"

#include <memory>

// The sampling of a finger from placing it to the complete sample.
inline std::vector<TFingerPrintStep> FingerSampled()
{
    return {{SRexEvent::PlaceFinger}, {SRexEvent::Sampling}, {SRexEvent::SamplingEnd}, {SRexEvent::Complete}};
}

// The day the attendance tests clock in and out on.
inline const QDate AttendanceDay(2026, 12, 12);

class TStaffTest : public TMasterScreenTest {
protected:
    void SetUp() override
    {
        TMasterScreenTest::SetUp();
        auto finger = std::make_unique<TFingerPrintSimulator>();
        Finger = finger.get();
        Finger->SetReplyWait(5000);
        Fingers = std::make_unique<TFingerPrintModule>(std::move(finger));
    }
    void TearDown() override
    {
        Veins.reset();
        Fingers.reset();
        LocalPreset = TLocalPreset{};
        TMasterScreenTest::TearDown();
    }
    // The palm-vein reader, found at start (its captions then replace the fingerprint's).
    TVeinSimulator* UseVeinReader()
    {
        auto vein = std::make_unique<TVeinSimulator>();
        TVeinSimulator* simulator = vein.get();
        simulator->SetReplyWait(5000);
        Veins = std::make_unique<TVeinPatternForm>(Modules().Menu(), std::move(vein));
        return simulator;
    }
    // The template the simulated reader makes of the finger named text.
    static QByteArray FingerTemplate(const QByteArray& text)
    {
        TSREX_INFO info;
        std::copy(text.begin(), text.end(), info.Minutiae.begin());
        info.lengthMinutiae = int(text.size());
        return info.ToBytes();
    }
    // The audit records of a code, "memo" each, in the order written.
    QStringList Audits(int code)
    {
        return Column(QStringLiteral("SELECT \"Memo\" FROM \"Reigai\" WHERE \"Code\" = %1 ORDER BY \"DateTime\"").arg(code));
    }

    TFingerPrintSimulator* Finger = nullptr;
    std::unique_ptr<TFingerPrintModule> Fingers;
    std::unique_ptr<TVeinPatternForm> Veins;
};
