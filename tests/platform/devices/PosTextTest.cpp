// The printer text becomes the right ESC/POS bytes, and the loopback printer's decoder reads
// them back; device ports are read from the devices file.
#include "platform/JapaneseText.h"
#include "platform/devices/DevicePort.h"
#include "platform/devices/PosText.h"
#include "support/TestPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Init("\x1b@\x1c&\x1c\x43\x01", 7);

struct TEncodeCase {
    const char* Name;
    QString Text;
    QByteArray Bytes;   // after the initialisation
};

class EscPosEncode : public ::testing::TestWithParam<TEncodeCase> {};

TEST_P(EscPosEncode, Bytes)
{
    EXPECT_EQ(EscPosFromPosText(GetParam().Text), Init + GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, EscPosEncode,
    ::testing::Values(
        // full-width text goes out in Shift-JIS: テ = 83 65, ー = 81 5B
        TEncodeCase{"ShiftJis", u"テーブル\n"_s, QByteArray("\x83\x65\x81\x5b\x83\x75\x83\x8b\n")},
        // half-width katakana is one byte each (ｺ = C3, ﾞ = DE)
        TEncodeCase{"HalfWidthKana", u"ｺﾞ"_s, QByteArray("\xba\xde")},
        // double width is GS ! 0x10, back to normal GS ! 0
        TEncodeCase{"DoubleWidth", u"\x1b|2CA\x1b|1C"_s, QByteArray("\x1d!\x10" "A" "\x1d!\x00", 7)},
        TEncodeCase{"DoubleHighAndSize", u"\x1b|3C\x1b|4C"_s, QByteArray("\x1d!\x01\x1d!\x11", 6)},
        // underline two dots, then off
        TEncodeCase{"Underline", u"\x1b|2uC\x1b|0uC"_s, QByteArray("\x1b-\x02\x1b-\x00", 6)},
        // the full cut is GS V 0
        TEncodeCase{"FullCut", u"\n\x1b|100P"_s, QByteArray("\n\x1dV\x00", 4)},
        // the drawer kick of the printouts is a raw printer command and passes unchanged
        TEncodeCase{"RawDrawerKick", u"\x1b=\x01\x1bp0dd"_s, QByteArray("\x1b=\x01\x1bp0dd")},
        // a character outside Shift-JIS prints as "?", the line stays as wide
        TEncodeCase{"OutsideShiftJis", u"A😀B"_s, QByteArray("A?B")},
        // an escape sequence the printer lacks is left out
        TEncodeCase{"UnknownEscape", u"A\x1b|9zZB"_s, QByteArray("AB")}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(EscPosDecode, ReadsBackLinesStylesCutsKicksAndLogos)
{
    TEscPosDecoder decoder;
    decoder.Feed(EscPosFromPosText(u"\x1b|2Cテーブル１\x1b|1C\n人数\n\x1b=\x01\x1bp0dd\n\n\x1b|100P"_s));
    decoder.Feed(EscPosLogo(3, 2, false));
    decoder.Feed(EscPosLogo(1, 2, true));
    decoder.Feed(EscPosDrawerKick());
    EXPECT_EQ(decoder.Lines(), (QStringList{u"<2C>テーブル１<1C>"_s, u"人数"_s, u"<KICK>"_s, u""_s, u""_s, u"<CUT>"_s,
                                            u"<a1>"_s, u"<LOGO 3>"_s, u"<a0><a1>"_s, u"<NVLOGO>"_s, u"<a0>"_s, u"<KICK>"_s}));
    EXPECT_EQ(decoder.Cuts(), 1);
    EXPECT_EQ(decoder.Kicks(), 2);
}

TEST(EscPosDecode, CommandsSplitAcrossReadsAreJoined)
{
    const QByteArray bytes = EscPosFromPosText(u"\x1b|4C精算\n"_s);
    TEscPosDecoder decoder;
    for (char b : bytes) decoder.Feed(QByteArray(1, b));
    EXPECT_EQ(decoder.Lines(), QStringList{u"<4C>精算"_s});
}

TEST(PlainText, DropsSequencesAndShowsTheCut)
{
    EXPECT_EQ(PlainFromPosText(u"\x1b|2C合計\x1b|1C\n\x1cp\x01\x02\x1b=\x01\x1bp0dd\x1b|100P"_s),
              u"合計\n"_s + QString(32, u'=') + u"\n"_s);
}

TEST(DevicePortTest, ReadsEachKindAndSpoolsWhatIsNotConfigured)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Devices.ini"_s);
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[PRINTER]\nPort=tcp:192.168.1.50:9100\nLineChars=48\nLinesToPaperCut=3\n"
                  "[KITCHEN1]\nPort=file:/dev/usb/lp0\n[DISPLAY]\nPort=serial:/dev/ttyUSB0\nBaud=19200\n"
                  "[KITCHEN2]\nPort=spool:/tmp/k2\n[KITCHEN3]\nPort=parallel:1\n");
    }
    const TDevicePort printer = ReadDevicePort(file, u"PRINTER"_s, u"/spool"_s);
    EXPECT_EQ(printer.Kind, TDevicePort::dkTcp);
    EXPECT_EQ(printer.Host, u"192.168.1.50"_s);
    EXPECT_EQ(printer.TcpPort, 9100);
    EXPECT_EQ(printer.LineChars, 48);
    EXPECT_EQ(printer.LinesToPaperCut, 3);
    EXPECT_EQ(ReadDevicePort(file, u"KITCHEN1"_s, u"/spool"_s).Path, u"/dev/usb/lp0"_s);
    const TDevicePort display = ReadDevicePort(file, u"DISPLAY"_s, u"/spool"_s);
    EXPECT_EQ(display.Kind, TDevicePort::dkSerial);
    EXPECT_EQ(display.Baud, 19200);
    EXPECT_EQ(ReadDevicePort(file, u"KITCHEN2"_s, u"/spool"_s).Path, u"/tmp/k2"_s);
    // no section: the spool folder of its name, 42 characters
    const TDevicePort drawer = ReadDevicePort(file, u"KITCHEN4"_s, u"/spool"_s);
    EXPECT_EQ(drawer.Kind, TDevicePort::dkSpool);
    EXPECT_EQ(drawer.Path, u"/spool/KITCHEN4"_s);
    EXPECT_EQ(drawer.LineChars, 42);
    EXPECT_THROW(ReadDevicePort(file, u"KITCHEN3"_s, u"/spool"_s), std::invalid_argument);
}

} // namespace
