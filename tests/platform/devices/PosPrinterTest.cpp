// The receipt printer on the loopback printer, a device file and the spool folder: texts
// complete asynchronously, every failure of the printer ends in an error event with its code,
// and the printer is found again afterwards.
#include "platform/Clock.h"
#include "platform/devices/CashDrawer.h"
#include "platform/devices/PosPrinter.h"
#include "support/TestPrinter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A claimed, enabled printer recording its events.
struct TOpenPrinter {
    // Performs the three steps a printer needs before it accepts text, and connects the recorders
    // before a test can print, so no event is missed. The checks are EXPECT because ASSERT returns
    // from the function, which a constructor does not allow.
    explicit TOpenPrinter(const TDevicePort& port)
    {
        EXPECT_EQ(Printer.Open(port), 0);
        EXPECT_EQ(Printer.ClaimDevice(2000), 0);
        Printer.SetDeviceEnabled(true);
        QObject::connect(&Printer, &TPosPrinter::OutputCompleteEvent, [this](int id) { Completed.push_back(id); });
        QObject::connect(&Printer, &TPosPrinter::ErrorEvent, [this](int rc, int rce, int) { Errors.push_back({rc, rce}); });
    }
    // Counts completions and errors together, so a wait also ends when a text fails instead of
    // running into its time limit. The tests then check which of the two it was.
    bool Done(size_t events) const { return Completed.size() + Errors.size() >= events; }

    TPosPrinter Printer;
    std::vector<int> Completed;
    std::vector<std::pair<int, int>> Errors;
};

// Points at the loopback device on whatever port it listens on, so the device must be constructed
// first.
TDevicePort Tcp(const TTestPrinter& printer)
{
    TDevicePort port;
    port.Kind = TDevicePort::dkTcp;
    port.Host = u"127.0.0.1"_s;
    port.TcpPort = printer.Port();
    return port;
}

TEST(PosPrinterTest, TextsCompleteInOrderOnANetworkedPrinter)
{
    TTestPrinter device;
    TOpenPrinter open(Tcp(device));
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"一\n"_s), 0);
    // Read between the two calls, this is the number of the first text; the second must get the
    // next one.
    const int first = open.Printer.OutputID();
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"二\n\x1b|100P"_s), 0);
    ASSERT_TRUE(WaitUntil([&] { return open.Done(2); }));
    EXPECT_EQ(open.Completed, (std::vector<int>{first, first + 1}));
    EXPECT_EQ(device.Lines(), (QStringList{u"一"_s, u"二"_s, u"<CUT>"_s}));
    EXPECT_EQ(device.Connections(), 1);   // one connection serves every text
}

// One way for the device to misbehave, with the two codes the error event must carry. Extended is
// 0 where the result code says it all.
struct TFaultCase {
    const char* Name;
    TTestPrinter::TMode Mode;
    int ResultCode;
    int Extended;
};

class PosPrinterFault : public ::testing::TestWithParam<TFaultCase> {};

// Each fault runs the same course: the text is accepted, exactly one error event follows, nothing
// is printed, and the printer works again once the device is ready.
TEST_P(PosPrinterFault, EndsInAnErrorEventAndPrintsAfterwards)
{
    TTestPrinter device;
    // Set before the printer is opened, so the fault is in place from the first contact.
    device.SetMode(GetParam().Mode);
    TOpenPrinter open(Tcp(device));
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"領収証\n"_s), 0);   // handed over at once
    ASSERT_TRUE(WaitUntil([&] { return open.Done(1); }));
    ASSERT_EQ(open.Errors.size(), 1u);
    EXPECT_TRUE(open.Completed.empty());
    EXPECT_EQ(open.Errors[0], std::make_pair(GetParam().ResultCode, GetParam().Extended));
    // The code stays readable on the printer after the event, not only as its argument.
    EXPECT_EQ(open.Printer.ResultCode(), GetParam().ResultCode);
    EXPECT_FALSE(device.Lines().contains(u"領収証"_s));

    // the printer is back: the same text prints on a fresh connection
    device.SetMode(TTestPrinter::Ready);
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"領収証\n"_s), 0);
    ASSERT_TRUE(WaitUntil([&] { return open.Completed.size() == 1; }));
    // A count of exactly one also shows that the failed text was not kept and printed along with
    // the new one.
    EXPECT_EQ(device.Lines().count(u"領収証"_s), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PosPrinterFault,
    ::testing::Values(
        // paper end and cover open are the extended codes of the receipt station
        TFaultCase{"PaperOut", TTestPrinter::PaperOut, 114, 203},
        TFaultCase{"CoverOpen", TTestPrinter::CoverOpen, 114, 201},
        TFaultCase{"Offline", TTestPrinter::Offline, 108, 0},
        // a printer that never answers its status request times out
        TFaultCase{"Silent", TTestPrinter::Silent, 112, 0},
        // noise instead of a status byte is a failure, not a ready printer
        TFaultCase{"Garbage", TTestPrinter::Garbage, 111, 0},
        // the connection breaks in the middle of the text: the closing status request fails
        TFaultCase{"DroppedMidText", TTestPrinter::DropMidText, 108, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PosPrinterTest, NoPrinterListeningIsAnErrorEventNotAHang)
{
    // Takes the number of a port whose listener is destroyed at the end of the block, so that
    // nothing should answer there when the printer connects.
    quint16 unused;
    {
        TTestPrinter gone;
        unused = gone.Port();
    }
    TDevicePort port;
    port.Kind = TDevicePort::dkTcp;
    port.Host = u"127.0.0.1"_s;
    port.TcpPort = unused;
    TOpenPrinter open(port);
    // Accepted with 0 even though no printer is there: the connection failure is reported later,
    // by the event.
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"x"_s), 0);
    ASSERT_TRUE(WaitUntil([&] { return open.Done(1); }));
    EXPECT_EQ(open.Errors.size(), 1u);
}

TEST(PosPrinterTest, ALogoThatFailsTakesItsTextWith)
{
    TTestPrinter device;
    device.SetMode(TTestPrinter::PaperOut);
    TOpenPrinter open(Tcp(device));
    int picture = 1;
    QString align = u"-2"_s;
    // The logo and the text after it are both accepted before the failure is known.
    ASSERT_EQ(open.Printer.DirectIO(TPosPrinter::DirectIOLogo, picture, align), 0);
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"after the logo\n"_s), 0);
    ASSERT_TRUE(WaitUntil([&] { return open.Done(1); }));
    // Another round of the event loop, so that a second error or a completion for the dropped text
    // would be seen by the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(open.Errors.size(), 1u);
    EXPECT_TRUE(open.Completed.empty());   // the text was dropped with its logo
}

// Walks through the states before a printer is ready. Each has its own code, returned by the call
// itself: Closed before Open, NotClaimed before ClaimDevice, Disabled before SetDeviceEnabled.
TEST(PosPrinterTest, UnclaimedOrDisabledPrinterRefusesAtOnce)
{
    TPosPrinter printer;
    EXPECT_EQ(printer.PrintNormal(TPosPrinter::ReceiptStation, u"x"_s), DeviceResult::Closed);
    TDevicePort port;
    port.Kind = TDevicePort::dkTcp;
    port.Host = u"127.0.0.1"_s;
    ASSERT_EQ(printer.Open(port), 0);
    EXPECT_EQ(printer.PrintNormal(TPosPrinter::ReceiptStation, u"x"_s), DeviceResult::NotClaimed);
    ASSERT_EQ(printer.ClaimDevice(2000), 0);
    EXPECT_EQ(printer.PrintNormal(TPosPrinter::ReceiptStation, u"x"_s), DeviceResult::Disabled);
}

TEST(PosPrinterTest, DeviceFileReceivesTheBytes)
{
    QTemporaryDir dir;
    TDevicePort port;
    port.Kind = TDevicePort::dkFile;
    port.Path = dir.filePath(u"lp0"_s);
    TOpenPrinter open(port);
    TCashDrawer drawer;
    // The drawer has no port of its own; it works through the printer, so its kick ends up in the
    // same device file after the text.
    ASSERT_EQ(drawer.Open(&open.Printer), 0);
    drawer.SetDeviceEnabled(true);
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"\x1b|4C精算\x1b|1C\n"_s), 0);
    ASSERT_EQ(drawer.OpenDrawer(), 0);
    // A new decoder on every poll, since the file is read from its start each time and a reused
    // one would add the same lines again.
    auto printed = [&] {
        QFile file(port.Path);
        TEscPosDecoder decoder;
        if (file.open(QIODevice::ReadOnly)) decoder.Feed(file.readAll());
        return decoder.Lines();
    };
    // One finished event speaks for the text but does not prove that the kick is written, so the
    // wait also asks for the second decoded line.
    ASSERT_TRUE(WaitUntil([&] { return open.Done(1) && printed().size() == 2; }));
    EXPECT_EQ(printed(), (QStringList{u"<4C>精算<1C>"_s, u"<KICK>"_s}));
}

TEST(PosPrinterTest, SpoolFolderHoldsWhatWouldHaveBeenPrinted)
{
    // With the clock pinned, the file names and the log entry can be compared exactly: 21:05:07
    // and 10 ms become 210507-010.
    TPinnedClock pin(QDateTime(QDate(2026, 12, 12), QTime(21, 5, 7, 10)));
    QTemporaryDir dir;
    TDevicePort port;
    port.Path = dir.filePath(u"PRINTER"_s);
    TOpenPrinter open(port);
    TCashDrawer drawer;
    drawer.Open(&open.Printer);
    drawer.SetDeviceEnabled(true);
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"\x1b|2C合計\x1b|1C\n"_s), 0);
    ASSERT_EQ(open.Printer.PrintNormal(TPosPrinter::ReceiptStation, u"次\n"_s), 0);
    drawer.OpenDrawer();
    // The drawer writes to a log instead of a text file, so the wait needs two finished texts and
    // the existence of that log.
    ASSERT_TRUE(WaitUntil([&] { return open.Done(2) && QFile::exists(port.Path + u"/Drawer.log"_s); }));
    const QStringList files = QDir(port.Path).entryList({u"*.txt"_s}, QDir::Files, QDir::Name);
    // Both texts carry the same pinned time; only the running number keeps the names apart and
    // sorts them in printing order.
    ASSERT_EQ(files, (QStringList{u"20261212-210507-010-000001.txt"_s, u"20261212-210507-010-000002.txt"_s}));
    QFile first(port.Path + u'/' + files[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The size sequences around the text are gone: the spool file holds plain text.
    EXPECT_EQ(QString::fromUtf8(first.readAll()), u"合計\n"_s);
    QFile log(port.Path + u"/Drawer.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("2026/12/12 21:05:07.010 OPEN\n"));
}

} // namespace
