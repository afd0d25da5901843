// The fingerprint and palm-vein reader layer: the stored template record, the devices file
// that switches a simulated reader on, and the simulators' way of reporting only through the
// event loop.
#include "platform/devices/FingerPrintSimulator.h"
#include "platform/devices/VeinSimulator.h"
#include "support/WaitUntil.h"

#include <QSettings>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The offsets follow from the field sizes: 1024 bytes of minutiae, the length at 1024, nMinutiae
// and Quality up to 1035, DeviceName at 1036 and the two version numbers at 1044 and 1046, which
// ends the record at 1048.
TEST(BiometricReaderTest, TheTemplateRecordIsItsFieldsInOrderIn1048Bytes)
{
    TSREX_INFO info;
    info.Minutiae[0] = 0xA5;
    info.Minutiae[1023] = 0x5A;
    info.lengthMinutiae = 0x01020304;
    info.nMinutiae = 7;
    info.Quality = -1;
    info.DeviceName = {'F', 'S', '2', '0', 0, 0, 0, 0};
    info.DllMajor = 0x0102;
    info.DllMinor = 3;
    const QByteArray bytes = info.ToBytes();
    ASSERT_EQ(bytes.size(), 1048);
    EXPECT_EQ(quint8(bytes[0]), 0xA5);
    // Five bytes from 1023 are the last minutiae byte, 5a, and the length 0x01020304 with its low
    // byte first.
    EXPECT_EQ(bytes.mid(1023, 5), QByteArray::fromHex("5a04030201")) << "the length follows the minutiae, little-endian";
    EXPECT_EQ(bytes.mid(1036, 4), "FS20");
    EXPECT_EQ(bytes.mid(1044, 4), QByteArray::fromHex("02010300"));

    const TSREX_INFO back = TSREX_INFO::FromBytes(bytes);
    // Comparing the bytes again covers all stored fields at once, the negative Quality included.
    EXPECT_EQ(back.ToBytes(), bytes);
    EXPECT_FALSE(back.IsBlank());
}

TEST(BiometricReaderTest, AShortOrMissingTemplateReadsAsZerosPastItsEnd)
{
    const TSREX_INFO shortOne = TSREX_INFO::FromBytes("finger 3");
    // The text has 8 characters; the ninth byte compared is the literal's closing zero, so the
    // first byte past the input must be zero as well.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(shortOne.Minutiae.data()), 9), QByteArray("finger 3", 9));
    EXPECT_EQ(shortOne.lengthMinutiae, 0);
    EXPECT_FALSE(shortOne.IsBlank());
    EXPECT_TRUE(TSREX_INFO::FromBytes(QByteArray()).IsBlank());
    // 2000 bytes are more than the record holds. Longer input is accepted, and a record of zeros
    // counts as blank just like an empty one.
    EXPECT_TRUE(TSREX_INFO::FromBytes(QByteArray(2000, '\0')).IsBlank());
}

TEST(BiometricReaderTest, TheDevicesFileSwitchesTheSimulatedReadersOn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Devices.ini"_s);
    EXPECT_EQ(MakeFingerPrintReader(file), nullptr) << "no devices file: no reader";
    EXPECT_EQ(MakeVeinReader(file), nullptr);
    {
        // The block matters: QSettings writes its changes to the file at the latest when it is
        // destroyed, and the factory reads that file next.
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(u"PRINTER/Port"_s, u"spool"_s);
    }
    EXPECT_EQ(MakeFingerPrintReader(file), nullptr) << "no section: no reader";
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(u"FINGERPRINT/Reader"_s, u"Simulator"_s);
        ini.setValue(u"FINGERPRINT/Finger"_s, u"finger 3"_s);
        ini.setValue(u"FINGERPRINT/Delay"_s, 0);
        // Written with a small letter here and a capital above; both spellings must switch a
        // reader on.
        ini.setValue(u"VEIN/Reader"_s, u"simulator"_s);
        ini.setValue(u"VEIN/Palm"_s, u"palm 3"_s);
        ini.setValue(u"VEIN/Delay"_s, 0);
    }
    const std::unique_ptr<TFingerPrintReader> finger = MakeFingerPrintReader(file);
    ASSERT_NE(finger, nullptr);
    std::vector<int> events;
    QObject::connect(finger.get(), &TFingerPrintReader::SamplingEvent, [&](int event, quint32) { events.push_back(event); });
    ASSERT_EQ(finger->StartSampling(1, 5), 0u);
    // Waiting for the last event first lets the next check compare the complete sequence, in which
    // Complete is the closing 0.
    ASSERT_TRUE(WaitUntil([&] { return !events.empty() && events.back() == SRexEvent::Complete; }));
    EXPECT_EQ(events, (std::vector<int>{5, 2, 4, 3, 0}));
    TSREX_INFO sample;
    ASSERT_EQ(finger->GetFingerInfo(sample), 0u);
    // Zero means a match and anything else a mismatch, so the wrong finger below is tested with
    // EXPECT_NE.
    EXPECT_EQ(finger->CompFingerInfo(0, sample, TSREX_INFO::FromBytes("finger 3")), 0u) << "the finger of the file";
    EXPECT_NE(finger->CompFingerInfo(0, sample, TSREX_INFO::FromBytes("finger 4")), 0u);

    const std::unique_ptr<TVeinReader> vein = MakeVeinReader(file);
    ASSERT_NE(vein, nullptr);
    EXPECT_TRUE(vein->QueryUnits());
    // Empty until the signal arrives, which keeps "not reported yet" apart from a reported false.
    std::optional<bool> finished;
    QObject::connect(vein.get(), &TVeinReader::Finished, [&](bool ok) { finished = ok; });
    ASSERT_TRUE(vein->Verify(u"palm 3"_s));
    ASSERT_TRUE(WaitUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
    EXPECT_TRUE(vein->VerifyResult()) << "the palm of the file";

    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(u"FINGERPRINT/Reader"_s, u"usb"_s);
    }
    // An unknown reader name throws, whereas a missing file or section merely yields no reader. A
    // typing error in the file therefore does not pass for "not configured".
    EXPECT_THROW(MakeFingerPrintReader(file), std::invalid_argument);
}

// Reports inside a call would re-enter the caller before it has taken the call's result.
TEST(BiometricReaderTest, SimulatedReadersReportOnlyThroughTheEventLoop)
{
    TFingerPrintSimulator finger;
    // Two events are scripted but sampling is stopped after the first, so a late second one would
    // raise the count to 2.
    finger.SetScript({{SRexEvent::PlaceFinger}, {SRexEvent::Complete}});
    int events = 0;
    QObject::connect(&finger, &TFingerPrintReader::SamplingEvent, [&](int, quint32) { ++events; });
    ASSERT_EQ(finger.StartSampling(1, 5), 0u);
    // Still zero although the start succeeded: nothing was emitted inside the call.
    EXPECT_EQ(events, 0);
    ASSERT_TRUE(WaitUntil([&] { return events == 1; }));
    EXPECT_EQ(finger.StopSampling(), 0u);
    // Two rounds of the event loop give an event that was already queued the chance to show up.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(events, 1) << "a stopped sampling reports nothing more";

    TVeinSimulator vein;
    vein.SetPalm(u"palm 2"_s);
    std::vector<QString> trace;
    QObject::connect(&vein, &TVeinReader::Query, [&] { trace.push_back(u"query"_s); });
    QObject::connect(&vein, &TVeinReader::Result, [&](bool match) { trace.push_back(match ? u"match"_s : u"no"_s); });
    ASSERT_TRUE(vein.Identify());
    EXPECT_TRUE(trace.empty());
    ASSERT_TRUE(WaitUntil([&] { return trace.size() == 1; }));
    // The palm set above is "palm 2", so this answer leads to "no" and another query, and the
    // second answer to "match".
    vein.AnswerQuery(u"palm 1"_s);
    // The size is unchanged right after the call, because the result too must wait for the event
    // loop.
    EXPECT_EQ(trace.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return trace.size() == 3; })) << "told, then asked for the next";
    vein.AnswerQuery(u"palm 2"_s);
    ASSERT_TRUE(WaitUntil([&] { return trace.size() == 4; }));
    EXPECT_EQ(trace, (std::vector<QString>{u"query"_s, u"no"_s, u"query"_s, u"match"_s}));
}

} // namespace
