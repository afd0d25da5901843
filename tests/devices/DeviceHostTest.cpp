// The device host: which devices a terminal's settings open, the paper-cut and stamp lines,
// the drawer with its exchange log, logos and the warnings at start-up.
#include "devices/DeviceFixture.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "devices/ReceiptText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test fills in LocalPreset and the devices file, builds a host from them with CreateHost,
// and then checks return values, recorded prompts, ExchangeLog rows and what a test printer or the
// spool folder received. The settings have to be in place before CreateHost, and a second
// CreateHost drops the earlier host first. Log rows are compared straight after the call, while
// output that reaches a printer or the spool is polled with WaitUntil because it may arrive later.
class DeviceHostTest : public TDeviceFixture {};

TEST_F(DeviceHostTest, WithoutReceiptPrinterNothingPrintsButTheDrawerIsLogged)
{
    LocalPreset.OptionFlag[loNoReceipt] = true;
    TDeviceHost& host = CreateHost();
    EXPECT_EQ(host.GetRecLineChars(), 42);
    // With no receipt printer the cut string shrinks to a single line feed and holds no cut
    // command.
    EXPECT_EQ(host.PaperCutStr(0), u"\n"_s);
    EXPECT_EQ(host.PrintReceipt(u"x"_s), TDeviceHost::prNotPrinted);
    host.DrawerOpen(dsCashIn);
    EXPECT_EQ(ExchangeStatuses(), std::vector<int>{dsCashIn});
    EXPECT_FALSE(QFile::exists(SpoolRoot() + u"/PRINTER/Drawer.log"_s));
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(DeviceHostTest, DrawerKicksThroughThePrinterAfterItsLogRow)
{
    TTestPrinter printer;
    SetDevice(u"PRINTER"_s, u"Port"_s, printer.PortText());
    TDeviceHost& host = CreateHost();
    host.DrawerOpen(dsCheck);
    host.DrawerOpen(dsCheck);   // two requests in the same second: two rows
    EXPECT_EQ(ExchangeStatuses(), (std::vector<int>{dsCheck, dsCheck}));
    // The kicks arrive after DrawerOpen has returned, so they are polled, while the two rows above
    // must already be there.
    EXPECT_TRUE(WaitUntil([&] { return printer.Kicks() == 2; }));
}

TEST_F(DeviceHostTest, DrawerKeysOfTheFormsOpenTheHostsDrawerWhileItExists)
{
    TTestPrinter printer;
    SetDevice(u"PRINTER"_s, u"Port"_s, printer.PortText());
    CreateHost();
    // This is the free function, not the host's method: it is given no host and has to find the
    // living one itself.
    DrawerOpen(dsExchange);   // what Alt+D and Pause of every base form call
    EXPECT_EQ(ExchangeStatuses(), std::vector<int>{dsExchange});
    EXPECT_TRUE(WaitUntil([&] { return printer.Kicks() == 1; }));

    FHost.reset();
    DrawerOpen(dsExchange);   // the host is gone: no row, no kick
    // Still the one row from the first call, so the second call added nothing.
    EXPECT_EQ(ExchangeStatuses(), std::vector<int>{dsExchange});
}

TEST_F(DeviceHostTest, DrawerIsNotOpenedOnAnOrderTerminal)
{
    TTestPrinter printer;
    SetDevice(u"PRINTER"_s, u"Port"_s, printer.PortText());
    TDeviceHost& host = CreateHost(tmOrder);
    host.DrawerOpen(dsExchange);
    // The terminal mode holds back only the kick; the request is logged as on a counter terminal.
    EXPECT_EQ(ExchangeStatuses(), std::vector<int>{dsExchange});   // the row still
    QCoreApplication::processEvents();
    EXPECT_EQ(printer.Kicks(), 0);
}

TEST_F(DeviceHostTest, PaperCutAndLineWidthComeFromThePrinter)
{
    TTestPrinter printer;
    SetDevice(u"PRINTER"_s, u"Port"_s, printer.PortText());
    SetDevice(u"PRINTER"_s, u"LineChars"_s, 48);
    SetDevice(u"PRINTER"_s, u"LinesToPaperCut"_s, 3);
    TDeviceHost& host = CreateHost();
    EXPECT_EQ(host.GetRecLineChars(), 48);
    // The three feeds come from LinesToPaperCut, and the argument is how many of them to leave
    // out: 0 leaves 3, 3 leaves none.
    EXPECT_EQ(host.PaperCutStr(0), u"\n\n\n"_s + PosEsc::FullCut);
    EXPECT_EQ(host.PaperCutStr(3), PosEsc::FullCut);   // skip = all: the cut alone
    // Skipping more lines than there are (5 of 3) stops at zero feeds and still cuts.
    EXPECT_EQ(host.PaperCutStr(5), PosEsc::FullCut);
    EXPECT_EQ(host.KitchenPaperCutStr(1), u"\n"_s);     // no kitchen printer here
}

TEST_F(DeviceHostTest, StampLinesSkipTheEmptyOnes)
{
    EXPECT_EQ(CreateHost().GetStamp(), u"\n"_s);
    Modules().Settings().SetSharePreset(spReceiptStamp3, u"またのご来店を"_s);
    // One feed ends the stamp's own line and one closes the block; the empty stamps add no blank
    // lines.
    EXPECT_EQ(CreateHost().GetStamp(), u"またのご来店を\n\n"_s);
}

TEST_F(DeviceHostTest, BadPrinterSettingWithAKitchenPrinterLeavesTheKitchenWorking)
{
    TTestPrinter kitchen;
    SetDevice(u"PRINTER"_s, u"Port"_s, u"parallel:1"_s);
    // The 2 in the section name, in KitchenPrinterEnable and in the PrintKitchen call below is the
    // same printer number, so the three must agree.
    SetDevice(u"KITCHEN2"_s, u"Port"_s, kitchen.PortText());
    LocalPreset.OptionFlag[loKitchenPrinter] = true;
    LocalPreset.KitchenPrinterEnable[2] = true;
    TDeviceHost& host = CreateHost();
    EXPECT_TRUE(Prompts->Prompts.empty());   // no warning about the printer system
    // One usable kitchen printer is enough to keep this true, while the receipt printer is
    // reported separately as not enabled.
    EXPECT_TRUE(host.OPOSEnabled());
    EXPECT_FALSE(host.FrontReceiptEnabled());
    EXPECT_EQ(host.PrintReceipt(u"x"_s), TDeviceHost::prNotPrinted);
    EXPECT_EQ(host.PrintKitchen(u"厨房\n"_s, 2), TDeviceHost::prSent);
    EXPECT_TRUE(WaitUntil([&] { return kitchen.Lines().contains(u"厨房"_s); }));
}

TEST_F(DeviceHostTest, BadPrinterSettingAloneWarnsOnceAndTouchesNoDevice)
{
    SetDevice(u"PRINTER"_s, u"Port"_s, u"parallel:1"_s);
    TDeviceHost& host = CreateHost();
    // The same bad port as in the test before, but with no kitchen printer to fall back on, now
    // gives the warning.
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"レシートプリンタの制御システム(OPOS)が\rインストールされていないか初期化できません"_s);
    EXPECT_FALSE(host.OPOSEnabled());
    host.DrawerOpen(dsExchange);
    EXPECT_EQ(ExchangeStatuses(), std::vector<int>{dsExchange});
}

TEST_F(DeviceHostTest, PrinterThatCannotOpenWarnsOnlyACounterTerminal)
{
    // a spool folder that cannot be made: a file stands where the folder should be
    QFile blocker(SpoolRoot());
    // Opening for writing creates the file, which then occupies the path the spool folder needs.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CreateHost(tmOrder);
    EXPECT_TRUE(Prompts->Prompts.empty());
    CreateHost(tmNormal);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"レシートプリンタを確認してください"_s);
    // The text starts with a blank so that it can be appended to a message, as in the prompt
    // checked below; a device without an error gives an empty string.
    EXPECT_EQ(Host().ErrcodeStr(u"PRINTER"_s), u" RC:109 ERC:0"_s);
    EXPECT_EQ(Host().ErrcodeStr(u"SCANNER"_s), QString());

    // a printer that never opened: each text asks retry or cancel
    Prompts->Prompts.clear();
    // The answers are used up in order, one for each print. Retry does not print again inside the
    // call: it comes back as prRetry and leaves the repeat to the caller.
    Prompts->Answers = {idRetry, idCancel};
    EXPECT_EQ(Host().PrintReceipt(u"x"_s), TDeviceHost::prRetry);
    EXPECT_EQ(Host().PrintReceipt(u"x"_s), TDeviceHost::prNotPrinted);
    ASSERT_EQ(Prompts->Prompts.size(), 2u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"レシートを印刷できません RC:101 ERC:0\r\nキャンセルを押すと印刷データは失われます"_s);
    EXPECT_EQ(Prompts->Prompts[0].Flags, mbRetryCancel);
}

TEST_F(DeviceHostTest, NewLogoCommandOnlyOnTheReceiptPrinter)
{
    TTestPrinter receipt, kitchen;
    SetDevice(u"PRINTER"_s, u"Port"_s, receipt.PortText());
    SetDevice(u"KITCHEN1"_s, u"Port"_s, kitchen.PortText());
    LocalPreset.OptionFlag[loKitchenPrinter] = true;
    LocalPreset.KitchenPrinterEnable[1] = true;
    LocalPreset.OptionFlag[loNewReceiptLogo] = true;
    TDeviceHost& host = CreateHost();
    host.PrintBitmap(3, 2);
    // The first argument here picks KITCHEN1 and the second is the logo, which is why the kitchen
    // shows logo 3; the two-argument call above goes to the receipt printer.
    host.PrintBitmap(1, 3, 2);
    EXPECT_TRUE(WaitUntil([&] { return receipt.Lines().contains(u"<NVLOGO>"_s) && kitchen.Lines().contains(u"<LOGO 3>"_s); }));
}

TEST_F(DeviceHostTest, WithoutADevicesFileTheSpoolFolderHoldsWhatWasPrinted)
{
    TDeviceHost& host = CreateHost();
    TReceiptModule receipt(Db(), host, {1, true});
    receipt.PrintReceipt(u"\x1b|4C領収証\x1b|1C\n"_s + host.PaperCutStr(0), true);
    host.DrawerOpen(dsCheck);
    const QString folder = SpoolRoot() + u"/PRINTER"_s;
    auto spooled = [&] { return QDir(folder).entryList({u"*.txt"_s}, QDir::Files); };
    // Waiting for the queue's thread to end as well means the file is read only after the printing
    // is over.
    ASSERT_TRUE(WaitUntil([&] { return spooled().size() == 1 && !receipt.Queue().ThreadRunning(); }));
    QFile file(folder + u'/' + spooled().front());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The size escapes leave no trace in the file, and the cut appears as a row of 32 equals
    // signs. The first feed is the text's own, the others come from the cut string.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), u"領収証\n\n\n\n\n"_s + QString(32, u'=') + u"\n"_s);
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(folder + u"/Drawer.log"_s); }));
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// A receipt that begins with its logo spools the logo and then its text, and one that ends
// with a logo the text and then the logo: no empty printout beside them. An empty text
// spools nothing and leaves the queue.
TEST_F(DeviceHostTest, LogoAtEitherEndOfATextSpoolsNoEmptyPrintout)
{
    TDeviceHost& host = CreateHost();
    TReceiptModule receipt(Db(), host, {1, true});
    receipt.PrintReceipt(PosEsc::LogoMarker(1, 2) + u"明細書\n"_s, false);
    receipt.PrintReceipt(u"来店伝票\n"_s + PosEsc::LogoMarker(2, 2), false);
    receipt.PrintReceipt(QString(), false);
    const QString folder = SpoolRoot() + u"/PRINTER"_s;
    const auto spooled = [&] {
        QStringList texts;
        // Sorting by name gives the list a fixed order to compare, and a file that cannot be
        // opened shows as "?" instead of dropping out.
        for (const QString& name : QDir(folder).entryList({u"*.txt"_s}, QDir::Files, QDir::Name)) {
            QFile file(folder + u'/' + name);
            texts << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"?"_s);
        }
        return texts;
    };
    // At least four rather than exactly four: a surplus printout then fails the comparison below,
    // which lists the texts, instead of running into the time limit here.
    ASSERT_TRUE(WaitUntil([&] { return receipt.Queue().Idle() && spooled().size() >= 4; }));
    // Three calls give four files: two from the first, two from the second, none from the empty
    // text.
    EXPECT_EQ(spooled(), (QStringList{u"[LOGO 1]\n"_s, u"明細書\n"_s, u"来店伝票\n"_s, u"[LOGO 2]\n"_s}))
        << spooled().join(u'|').toStdString();
    TTransaction tr(Db());
    TQuery rows(tr, u"SELECT COUNT(*) FROM \"ReceiptQueue\""_s);
    rows.Execute();
    // No row may stay behind, neither for the printed texts nor for the empty one.
    EXPECT_EQ(rows.Field(0).AsInteger(), 0);
}

} // namespace
