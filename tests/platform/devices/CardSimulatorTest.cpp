// The simulated point-card reader/writer: its card kept in files a person can put in and
// read, the printed face rendered from device lines, the choice of device by the devices file.
#include "platform/devices/CardSimulator.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs Command to its end (the simulator answers at the first question unless it waits).
TCardReply RunCommand(TCardSimulator& sim, TCardCommand command, int* answer = nullptr)
{
    TCardFunction f = 0;
    EXPECT_EQ(sim.Execute(command, f), 0);
    TCardReply reply;
    const int a = sim.Query(f, reply);
    if (answer) *answer = a;
    else EXPECT_EQ(a, CardCode::Finished);
    return reply;
}

void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(CardSimulatorTest, ACardPutInAsAFileIsReadWrittenAndEjectedToAFile)
{
    QTemporaryDir dir;
    TCardSimulator sim(dir.path());
    ASSERT_NE(sim.Open(u"COM1"_s), 0);
    TCardFunction wait = 0;
    ASSERT_EQ(sim.Execute({TCardCommandKind::WaitForCard, {}, {}}, wait), 0);
    TCardReply reply;
    EXPECT_EQ(sim.Query(wait, reply), CardCode::Running);
    // A person puts member 1234's card in.
    const QByteArray track = "00001234000120000010202608052130" + QByteArray(37, '0');
    WriteFile(dir.filePath(u"Slot.txt"_s), "TRACK " + track + "\n");
    EXPECT_EQ(sim.Query(wait, reply), CardCode::Finished);
    EXPECT_EQ(reply.ResultCode, 0);
    EXPECT_EQ(RunCommand(sim, {TCardCommandKind::ReadStatus, {}, {}}).Values, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(RunCommand(sim, {TCardCommandKind::GetMagnetic, {8, 69}, {}}).Data, track);

    const QByteArray written = "00001234000155000015202608052340" + QByteArray(37, '0');
    RunCommand(sim, {TCardCommandKind::SetMagnetic, {8, 69}, written});
    RunCommand(sim, {TCardCommandKind::WriteMagnetic, {3}, {}});
    RunCommand(sim, {TCardCommandKind::PrintBufferClear, {}, {}});
    RunCommand(sim, {TCardCommandKind::PrintData, {0, 0, 0}, QByteArray("\x0f" "PT 155" "\x0f\n\n")});
    RunCommand(sim, {TCardCommandKind::PrintSequence, {1}, {}});
    // The print ejects the card: it now sticks out, as Ejected.txt, for anyone to read.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Slot.txt"_s)));
    QFile ejected(dir.filePath(u"Ejected.txt"_s));
    ASSERT_TRUE(ejected.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(ejected.readAll()), u"TRACK "_s + QString::fromLatin1(written) + u"\nFACE\nPT 155\n\n"_s);
    EXPECT_EQ(RunCommand(sim, {TCardCommandKind::ReadStatus, {}, {}}).Values[3], 0);

    // Another simulator on the folder, as after a restart, finds the same card.
    TCardSimulator again(dir.path());
    EXPECT_EQ(again.Slot(), TCardSimulator::slEjected);
    EXPECT_EQ(again.Track(), written);
    EXPECT_EQ(again.Face(), (QStringList{u"PT 155"_s, QString()}));
    // An empty Slot.txt is a blank card: the wait says so by its result.
    QFile::remove(dir.filePath(u"Ejected.txt"_s));
    WriteFile(dir.filePath(u"Slot.txt"_s), {});
    ASSERT_EQ(again.Open(u"COM1"_s), 1);
    int answer = 0;
    EXPECT_EQ(RunCommand(again, {TCardCommandKind::WaitForCard, {}, {}}, &answer).ResultCode, CardCode::NoMagneticData);
    EXPECT_EQ(answer, CardCode::Finished);
}

TEST(CardSimulatorTest, RendersTheFaceFromDeviceLines)
{
    // Size commands leave no trace; SO runs are half-width katakana plus 128; Shift-JIS text.
    const QByteArray lines = QByteArray("\x1b" "e00" "\x1b" "e22" "\x0f" "\x8e\x52\x93\x63" "\x0f\n") + "\n"
        + QByteArray("\x0f" "PT" "\x0e\x31\x32" "\x0f" "1" "\x0f\n");
    EXPECT_EQ(TCardSimulator::RenderFace(lines), (QStringList{u"山田"_s, QString(), u"PTｱｲ1"_s}));
}

TEST(CardSimulatorTest, CommandsNeedAnOpenDeviceAndACard)
{
    TCardSimulator sim;
    TCardFunction f = 0;
    EXPECT_NE(sim.Execute({TCardCommandKind::ReadStatus, {}, {}}, f), 0);
    sim.Open(u"COM2"_s);
    // No card: the stripe cannot be read.
    EXPECT_NE(RunCommand(sim, {TCardCommandKind::GetMagnetic, {8, 69}, {}}).ResultCode, 0);
    // A cancelled wait is gone; releasing it again does no harm.
    TCardFunction wait = 0;
    sim.Execute({TCardCommandKind::WaitForCard, {}, {}}, wait);
    RunCommand(sim, {TCardCommandKind::CardCancel, {}, {}});
    EXPECT_EQ(sim.Running(), 0);
    EXPECT_EQ(sim.Release(wait), 0);
}

TEST(CardSimulatorTest, TheDevicesFileSwitchesTheSimulatorOn)
{
    QTemporaryDir dir;
    const QString devices = dir.filePath(u"Devices.ini"_s);
    EXPECT_FALSE(MakeCardReaderWriter(devices, dir.path()));   // no file: no reader/writer
    {
        QSettings ini(devices, QSettings::IniFormat);
        ini.setValue(u"PRINTER/Port"_s, u"spool:x"_s);
    }
    EXPECT_FALSE(MakeCardReaderWriter(devices, dir.path()));   // no [CARD]: none
    {
        QSettings ini(devices, QSettings::IniFormat);
        ini.setValue(u"CARD/Port"_s, u"simulator"_s);
    }
    std::unique_ptr<TCardReaderWriter> card = MakeCardReaderWriter(devices, dir.path());
    ASSERT_NE(card, nullptr);
    auto* sim = dynamic_cast<TCardSimulator*>(card.get());
    ASSERT_NE(sim, nullptr);
    sim->InsertCard("00000001");
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(u"CardSimulator/Slot.txt"_s)));
    {
        QSettings ini(devices, QSettings::IniFormat);
        ini.setValue(u"CARD/Port"_s, u"simulator:"_s + dir.filePath(u"elsewhere"_s));
    }
    card = MakeCardReaderWriter(devices, dir.path());
    dynamic_cast<TCardSimulator&>(*card).InsertCard();
    EXPECT_TRUE(QFile::exists(dir.filePath(u"elsewhere/Slot.txt"_s)));
}

} // namespace
