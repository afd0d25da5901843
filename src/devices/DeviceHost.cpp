/*
 * Owns the receipt printer, kitchen printers, cash drawer and customer display, and carries out
 * printing, cutting, drawer and display requests on them. The constructor reads the stamps,
 * creates the devices and then claims and enables them; a device that cannot be used is logged,
 * and later requests check for a usable device before they touch it. Print calls remember the
 * output ID the printer gave, and the completion handlers compare it with the ID reported back.
 * Options are read from LocalPreset at each call, while the stamps are kept in FStamps.
 */
#include "devices/DeviceHost.h"

#include "app/DrawerService.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SystemPresetDataModule.h"
#include "devices/ReceiptText.h"
#include "platform/devices/CashDrawer.h"
#include "platform/devices/LineDisplay.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "platform/devices/PosPrinter.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

constexpr int ClaimTimeout = 2000;
// The position of a key here is the index of its stamp in FStamps, both when reading and when
// saving.
const std::array<TSharePreset, TDeviceHost::StampCount> StampKeys{spReceiptStamp1, spReceiptStamp2, spReceiptStamp3, spReceiptStamp4};

bool LocalOption(TLocalOptionFlag flag)
{
    return LocalPreset.OptionFlag[flag];
}

// A failed step of opening a device: its message for the log.
class EOpenFailed : public std::runtime_error {
public:
    // Text keeps the message as a QString beside what(), so the handlers log it without converting
    // it back.
    explicit EOpenFailed(const QString& text) : std::runtime_error(text.toStdString()), Text(text) {}
    QString Text;
};

} // namespace

TDeviceHost::TDeviceHost(TSystemPresetDataModule& Presets, TSuitouDataModule& Suitou, TDeviceHostSettings Settings,
                         QObject* parent)
    : QObject(parent)
    , FPresets(Presets)
    , FSuitou(Suitou)
    , FSettings(std::move(Settings))
{
    // Made at start-up right after the settings were read: their read serves.
    const TSharePresetValues stamps = FPresets.LoadedSharePresets({std::begin(StampKeys), std::end(StampKeys)});
    for (int i = 0; i < StampCount; ++i) FStamps[i] = stamps.Get(StampKeys[i]);
    CreateDevices();
    if (FOPOSEnabled) OpenDevices();
    // The drawer keys of every form (Alt+D, Pause) open the drawer through this host.
    SetDrawerOpener([this](TDrawerStatus status) { DrawerOpen(status); });
}

TDeviceHost::~TDeviceHost()
{
    // The opener holds a pointer to this host, so it is withdrawn before the devices go.
    SetDrawerOpener({});
    // Every device is released and closed; their errors no longer matter.
    if (FDisplay) FDisplay->Close();
    for (auto& kitchen : FKitchen)
        if (kitchen) kitchen->Close();
    // The drawer was opened through the printer and is therefore closed before it.
    if (FDrawer) FDrawer->Close();
    if (FPrinter) FPrinter->Close();
}

bool TDeviceHost::CounterTerminal() const
{
    // False on an order terminal and on a pantry system. Such a terminal opens neither drawer nor
    // display and shows no warning for its receipt printer.
    return FSettings.TerminalMode != tmOrder && LocalPreset.SystemType != stPantry;
}

// Creates the devices the local options ask for and opens their ports; claiming and enabling them
// is left to OpenDevices. An exception that reaches the outer handler leaves FOPOSEnabled false,
// and the constructor then skips OpenDevices.
void TDeviceHost::CreateDevices()
{
    bool anyKitchen = false;
    // KitchenPrinterEnable is indexed from 1 like the printer numbers, while FKitchen and
    // FKitchenPrintID start at 0, hence the n - 1 below.
    for (int n = 1; n <= KitchenCount; ++n) anyKitchen |= LocalPreset.KitchenPrinterEnable[n];
    auto port = [this](const QString& name) { return ReadDevicePort(FSettings.DevicesFile, name, FSettings.SpoolRoot); };
    try {
        if (!LocalOption(loNoReceipt)) {
            try {
                auto printer = std::make_unique<TPosPrinter>();
                printer->Open(port(u"PRINTER"_s));
                connect(printer.get(), &TPosPrinter::OutputCompleteEvent, this, [this](int id) {
                    // compared first: the queue may hand over its next text at once
                    const bool mismatch = id != FPrintID;
                    emit ReceiptOutputComplete(id);
                    if (mismatch) Prompt().Error(u"印刷ＩＤに矛盾が発生しました"_s);
                });
                connect(printer.get(), &TPosPrinter::ErrorEvent, this, [this](int rc, int rce, int locus) {
                    OperationLog().WriteLogFile(u"ReceiptErrorEvent %1:%2:%3"_s.arg(rc).arg(rce).arg(locus));
                    emit ReceiptOutputFailed(u"レシートを印刷できません"_s + ErrcodeStr(u"PRINTER"_s)
                                             + u"\r\nキャンセルを押すと印刷データは失われます"_s);
                });
                // The printer becomes a member only once Open has returned without an exception
                // and the handlers are connected. The drawer is made after it because it works
                // through this printer.
                FPrinter = std::move(printer);
                if (!LocalOption(loNoDrawer)) FDrawer = std::make_unique<TCashDrawer>();
                FFrontReceiptEnabled = true;
            } catch (const std::exception&) {
                // With a kitchen printer enabled, the failure of the receipt printer is not passed
                // on, so the kitchen printers are still created; FFrontReceiptEnabled stays false
                // and ReceiptUsable refuses receipts. With none enabled, the exception goes on to
                // the outer handler.
                FPrinter.reset();
                FDrawer.reset();
                if (!anyKitchen) throw;
            }
        }
        if (LocalOption(loKitchenPrinter)) {
            for (int n = 1; n <= KitchenCount; ++n) {
                if (!LocalPreset.KitchenPrinterEnable[n]) continue;
                auto kitchen = std::make_unique<TPosPrinter>();
                kitchen->Open(port(u"KITCHEN"_s + QString::number(n)));
                // The printer number n is captured by value, so each handler keeps its own number
                // after the loop has moved on.
                connect(kitchen.get(), &TPosPrinter::OutputCompleteEvent, this, [this, n](int id) {
                    const bool mismatch = id != FKitchenPrintID[n - 1];
                    emit KitchenOutputComplete(n, id);
                    if (mismatch) Prompt().Error(u"キッチンレシート印刷ＩＤに矛盾が発生しました"_s);
                });
                connect(kitchen.get(), &TPosPrinter::ErrorEvent, this, [this, n](int rc, int rce, int locus) {
                    OperationLog().WriteLogFile(u"KitchenErrorEvent%1 %2:%3:%4"_s.arg(n).arg(rc).arg(rce).arg(locus));
                    emit KitchenOutputFailed(n, u"キッチンレシートを印刷できません"_s + ErrcodeStr(u"KITCHEN"_s + QString::number(n))
                                                    + u"\r\nキャンセルを押すと印刷データは失われます"_s);
                });
                FKitchen[n - 1] = std::move(kitchen);
            }
        }
        if (LocalPreset.CustomerDisplayType == cdEpson) {
            auto display = std::make_unique<TLineDisplay>();
            display->Open(port(u"DISPLAY"_s));
            FDisplay = std::move(display);
        }
        FOPOSEnabled = true;
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(QString::fromUtf8(e.what()));
        Prompt().Warning(u"レシートプリンタの制御システム(OPOS)が\rインストールされていないか初期化できません"_s);
        // Kitchen printers made before the failure stay in FKitchen, but KitchenUsable refuses
        // them because of this flag.
        FOPOSEnabled = false;
    }
}

// Each device is handled on its own: a failure is logged and the next device is still tried. The
// order matters for the drawer, which needs the printer enabled first.
void TDeviceHost::OpenDevices()
{
    const bool counter = CounterTerminal();
    if (!LocalOption(loNoReceipt)) {
        if (FFrontReceiptEnabled) {
            try {
                // The result code still tells how the Open in CreateDevices ended, since the
                // constructor calls the two methods one after the other.
                if (FPrinter->ResultCode() != DeviceResult::Success)
                    throw EOpenFailed(u"レシートオープン失敗"_s + ErrcodeStr(u"PRINTER"_s));
                if (FPrinter->ClaimDevice(ClaimTimeout) != DeviceResult::Success)
                    throw EOpenFailed(u"レシート占有失敗"_s + ErrcodeStr(u"PRINTER"_s));
                FPrinter->SetDeviceEnabled(true);
            } catch (const EOpenFailed& e) {
                OperationLog().WriteLogFile(e.Text);
                if (counter) Prompt().Warning(u"レシートプリンタを確認してください"_s);
            }
        }
        // When the printer could not be enabled the drawer is not tried, so the operator gets one
        // warning and not two.
        if (FDrawer && counter && FPrinter && FPrinter->DeviceEnabled()) {
            try {
                if (FDrawer->Open(FPrinter.get()) != DeviceResult::Success)
                    throw EOpenFailed(u"ドロアーオープン失敗"_s + ErrcodeStr(u"DRAWER"_s));
                FDrawer->SetDeviceEnabled(true);
            } catch (const EOpenFailed& e) {
                OperationLog().WriteLogFile(e.Text);
                Prompt().Warning(u"ドロアを確認してください"_s);
            }
        }
    }
    for (int n = 1; n <= KitchenCount; ++n) {
        TPosPrinter* kitchen = Kitchen(n);
        if (!kitchen) continue;
        const QString name = u"KITCHEN"_s + QString::number(n);
        // Trouble with a kitchen printer goes only to the log, without a warning on the screen;
        // the printer is then left disabled.
        if (kitchen->ResultCode() != DeviceResult::Success)
            OperationLog().WriteLogFile(u"キッチン"_s + QString::number(n) + u"オープン失敗"_s + ErrcodeStr(name));
        else if (kitchen->ClaimDevice(ClaimTimeout) != DeviceResult::Success)
            OperationLog().WriteLogFile(u"キッチン"_s + QString::number(n) + u"占有失敗"_s + ErrcodeStr(name));
        else
            kitchen->SetDeviceEnabled(true);
    }
    if (FDisplay && counter) {
        try {
            if (FDisplay->ResultCode() != DeviceResult::Success)
                throw EOpenFailed(u"カスタマディスプレイオープン失敗"_s + ErrcodeStr(u"DISPLAY"_s));
            if (FDisplay->ClaimDevice(ClaimTimeout) != DeviceResult::Success)
                throw EOpenFailed(u"カスタマディスプレイ占有失敗"_s + ErrcodeStr(u"DISPLAY"_s));
            FDisplay->SetDeviceEnabled(true);
        } catch (const EOpenFailed& e) {
            OperationLog().WriteLogFile(e.Text);
            Prompt().Warning(u"料金表示機を確認してください"_s);
        }
    }
}

// Printer numbers run from 1: number 1 is slot 0. A number out of range or a slot without a
// printer gives nullptr, so callers test the result.
TPosPrinter* TDeviceHost::Kitchen(int addr) const
{
    return addr >= 1 && addr <= KitchenCount ? FKitchen[addr - 1].get() : nullptr;
}

// A printer that was created but could not be enabled still passes this test; a print that then
// fails is put to the operator by PrintReceipt.
bool TDeviceHost::ReceiptUsable() const
{
    return FFrontReceiptEnabled && !LocalOption(loNoReceipt) && FPrinter;
}

bool TDeviceHost::KitchenUsable(int addr) const
{
    return FOPOSEnabled && LocalOption(loKitchenPrinter) && addr >= 1 && addr <= KitchenCount
           && LocalPreset.KitchenPrinterEnable[addr] && Kitchen(addr);
}

int TDeviceHost::GetRecLineChars() const
{
    if (!LocalOption(loNoReceipt) && FPrinter && FPrinter->DeviceEnabled()) return FPrinter->RecLineChars();
    // Without an enabled printer the caller still gets a line width to lay its text out with.
    return 42;
}

// Empty stamps leave no blank line, and one line feed closes the block: the stamps "A", "", "B",
// "" give "A\nB\n\n", and four empty ones give a single line feed.
QString TDeviceHost::GetStamp() const
{
    QString result;
    for (const QString& stamp : FStamps)
        if (!stamp.isEmpty()) result += stamp + u'\n';
    return result + u'\n';
}

// Skip is the number of feed lines to leave out before the cut. With 5 lines to the cutter, skip 2
// gives 3 line feeds and skip 7 gives none, as the count is held at 0. Without a usable printer
// the result is one line feed and no cut command.
QString TDeviceHost::PaperCutStr(int skip) const
{
    if (!ReceiptUsable()) return u"\n"_s;
    return QString(std::max(0, FPrinter->RecLinesToPaperCut() - skip), u'\n') + PosEsc::FullCut;
}

QString TDeviceHost::KitchenPaperCutStr(int addr) const
{
    if (!KitchenUsable(addr)) return u"\n"_s;
    return QString(Kitchen(addr)->RecLinesToPaperCut(), u'\n') + PosEsc::FullCut;
}

// Gives the result codes of the named device as text to append to a message. A name that matches
// no existing device gives an empty string, so the message simply ends earlier.
QString TDeviceHost::ErrcodeStr(const QString& DeviceName) const
{
    auto text = [](int rc, int rce) { return u" RC:%1 ERC:%2"_s.arg(rc).arg(rce); };
    if (DeviceName == u"PRINTER"_s && FPrinter) return text(FPrinter->ResultCode(), FPrinter->ResultCodeExtended());
    if (DeviceName == u"DRAWER"_s && FDrawer) return text(FDrawer->ResultCode(), FDrawer->ResultCodeExtended());
    if (DeviceName == u"DISPLAY"_s && FDisplay) return text(FDisplay->ResultCode(), FDisplay->ResultCodeExtended());
    for (int n = 1; n <= KitchenCount; ++n)
        if (DeviceName == u"KITCHEN"_s + QString::number(n) && Kitchen(n))
            return text(Kitchen(n)->ResultCode(), Kitchen(n)->ResultCodeExtended());
    return {};
}

// Returns prSent once the printer has accepted the text; the end of printing is reported later by
// ReceiptOutputComplete. On a failure the operator chooses, and prRetry only tells the caller to
// send the text again, as nothing is repeated here.
int TDeviceHost::PrintReceipt(const QString& Text)
{
    if (!ReceiptUsable()) return prNotPrinted;
    if (FPrinter->PrintNormal(TPosPrinter::ReceiptStation, Text) == DeviceResult::Success) {
        // The completion handler compares the ID it receives with this one, so it has to be taken
        // after every text sent.
        FPrintID = FPrinter->OutputID();
        return prSent;
    }
    const int answer = Prompt().Confirm(u"レシートを印刷できません"_s + ErrcodeStr(u"PRINTER"_s)
                                            + u"\r\nキャンセルを押すと印刷データは失われます"_s,
                                        mbRetryCancel);
    return answer == idRetry ? prRetry : prNotPrinted;
}

int TDeviceHost::PrintKitchen(const QString& Text, int addr)
{
    if (!KitchenUsable(addr)) return prNotPrinted;
    TPosPrinter* kitchen = Kitchen(addr);
    if (kitchen->PrintNormal(TPosPrinter::ReceiptStation, Text) == DeviceResult::Success) {
        // Each kitchen printer has its own last ID, so jobs on different printers do not upset
        // each other's comparison.
        FKitchenPrintID[addr - 1] = kitchen->OutputID();
        return prSent;
    }
    const int answer = Prompt().Confirm(u"キッチンレシートを印刷できません"_s + ErrcodeStr(u"KITCHEN"_s + QString::number(addr))
                                            + u"\r\nキャンセルを押すと印刷データは失われます"_s,
                                        mbRetryCancel);
    return answer == idRetry ? prRetry : prNotPrinted;
}

int TDeviceHost::PrintID() const
{
    return FPrintID;
}

int TDeviceHost::KitchenPrintID(int addr) const
{
    return addr >= 1 && addr <= KitchenCount ? FKitchenPrintID[addr - 1] : 0;
}

void TDeviceHost::SendBitmap(TPosPrinter& printer, bool receipt, int BitMapNo, int Align)
{
    // Align 1 becomes "-1", 2 becomes "-2", and any other value "-3".
    QString alignment = Align == 1 ? u"-1"_s : Align == 2 ? u"-2"_s : u"-3"_s;
    // Letter quality is switched on for the bitmap alone and off again afterwards, so the text
    // that follows is not printed with it.
    printer.SetRecLetterQuality(true);
    int data = BitMapNo;
    if (receipt && LocalOption(loNewReceiptLogo)) {
        // With the new logo chosen, this fixed value replaces BitMapNo on the receipt printer.
        // Kitchen printers pass receipt as false and keep the number they were given.
        data = 2097184;
        printer.DirectIO(TPosPrinter::DirectIONewLogo, data, alignment);
    } else {
        printer.DirectIO(TPosPrinter::DirectIOLogo, data, alignment);
    }
    printer.SetRecLetterQuality(false);
}

void TDeviceHost::PrintBitmap(int BitMapNo, int Align)
{
    if (ReceiptUsable()) SendBitmap(*FPrinter, true, BitMapNo, Align);
}

void TDeviceHost::PrintBitmap(int addr, int BitMapNo, int Align)
{
    if (KitchenUsable(addr)) SendBitmap(*Kitchen(addr), false, BitMapNo, Align);
}

void TDeviceHost::DrawerOpen(TDrawerStatus DrawerStatus)
{
    // The conditions are tested when the function runs, which inside a unit of work is after its
    // commit and not at the time of the call.
    const auto open = [this] {
        if (FOPOSEnabled && !LocalOption(loNoReceipt) && !LocalOption(loNoDrawer) && FDrawer && FDrawer->DeviceEnabled())
            FDrawer->OpenDrawer();
    };
    // The log row is written for every request, even on a terminal where no drawer opens.
    FSuitou.AddExchangeLog(QDateTime(), DrawerStatus);
    if (!TTransactionScope::InUnit(FPresets.Database())) {
        open();
        return;
    }
    // In a unit of work (a settlement) the log row goes with it, and the drawer opens once the
    // unit has committed: a sale that fails opens nothing.
    TTransactionScope unit(FPresets.Database());
    unit.AfterCommit(open);
    unit.Commit();
}

void TDeviceHost::CustomerDisplay(const QString& PrintData)
{
    // Without a usable display the text is dropped silently, so callers need not ask first. An
    // error while sending is only logged and does not interrupt the operator.
    if (!FOPOSEnabled || LocalPreset.CustomerDisplayType == cdNone || !FDisplay) return;
    int data = 0;
    QString text = PrintData;
    if (FDisplay->DirectIO(0, data, text) != DeviceResult::Success)
        OperationLog().WriteLogFile(u"料金表示機エラー"_s + ErrcodeStr(u"DISPLAY"_s));
}

void TDeviceHost::PrintLogo()
{
    if (!FPrinter) return;
    PrintBitmap(1, 2);
    const int result = FPrinter->PrintNormal(TPosPrinter::ReceiptStation,
                                             QString(FPrinter->RecLinesToPaperCut(), u'\n') + PosEsc::FullCut);
    // This text is sent without PrintReceipt, so its ID has to be stored here too, or the
    // completion handler would report a mismatch.
    if (result == DeviceResult::Success)
        FPrintID = FPrinter->OutputID();
    else
        Prompt().Info(u"Error Code:"_s + QString::number(result));
}

TReceiptPresetValues TDeviceHost::Values() const
{
    return {FStamps, LocalOption(loNewReceiptLogo)};
}

// Saves the shared stamps to the database first and the logo option to the local settings file
// after it. If the database refuses, the method returns false with the option and the file
// unchanged.
bool TDeviceHost::SaveValues(const TReceiptPresetValues& values)
{
    try {
        TTransactionScope scope(FPresets.Database());
        for (int i = 0; i < StampCount; ++i) FPresets.SetSharePreset(StampKeys[i], values.Stamps[i]);
        // FStamps changes only once the unit has committed, so after a failed save receipts go on
        // with the stamps that are stored. The stamps are copied into the function because it may
        // run after this method has returned.
        scope.AfterCommit([this, stamps = values.Stamps] { FStamps = stamps; });
        scope.Commit();
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"システム共通データの登録に失敗\r"_s + e.Message());
        return false;
    }
    // Setting the option in memory as well makes the next bitmap and the next call of Values use
    // it without a restart.
    LocalPreset.OptionFlag[loNewReceiptLogo] = values.NewReceiptLogo;
    QSettings ini(FPresets.LocalSettingsFileName(), QSettings::IniFormat);
    ini.setValue(u"SYSTEM/loNewReceiptLogo"_s, values.NewReceiptLogo ? u"1"_s : u"0"_s);
    return true;
}
