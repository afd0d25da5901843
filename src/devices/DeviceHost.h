#pragma once
// The device host of this terminal: it owns the receipt printer, up to five kitchen printers,
// the cash drawer and the customer's line display, and is the only way to them. Created once
// at start-up; the receipt printer settings screen (TReceiptPresetForm) shows and edits its
// four receipt stamp lines and the newer-logo option. Printing is asynchronous: a text handed
// over returns at once, and its completion or failure comes back as a signal the print
// queues follow.

#include "app/DataBaseModule.h"
#include "devices/SuitouDataModule.h"

#include <QObject>
#include <array>
#include <memory>

class TCashDrawer;
class TLineDisplay;
class TPosPrinter;
class TSystemPresetDataModule;

// Where this terminal's devices are configured and spool.
struct TDeviceHostSettings {
    quint8 TerminalMode = tmNormal;
    QString DevicesFile;   // see DevicePort.h
    QString SpoolRoot;     // folder of the spool back end
};

// What the receipt printer settings screen edits.
struct TReceiptPresetValues {
    std::array<QString, 4> Stamps;   // spReceiptStamp1..4
    bool NewReceiptLogo = false;     // the terminal option loNewReceiptLogo

    friend bool operator==(const TReceiptPresetValues&, const TReceiptPresetValues&) = default;
};

class TDeviceHost : public QObject {
    Q_OBJECT
public:
    static constexpr int KitchenCount = 5;
    static constexpr int StampCount = 4;
    static constexpr int StampLength = 40;
    // Results of PrintReceipt and PrintKitchen.
    static constexpr int prSent = 1, prNotPrinted = 2, prRetry = 4;

    // Loads the stamps and opens the devices the local settings name (LocalPreset), warning
    // where a counter terminal needs to know.
    TDeviceHost(TSystemPresetDataModule& Presets, TSuitouDataModule& Suitou, TDeviceHostSettings Settings,
                QObject* parent = nullptr);
    ~TDeviceHost() override;
    TDeviceHost(const TDeviceHost&) = delete;
    TDeviceHost& operator=(const TDeviceHost&) = delete;

    int GetRecLineChars() const;
    QString GetStamp() const;
    QString PaperCutStr(int skip) const;
    QString KitchenPaperCutStr(int addr) const;
    // " RC:<code> ERC:<extended>" of "PRINTER", "KITCHEN1".."KITCHEN5", "DRAWER" or "DISPLAY".
    QString ErrcodeStr(const QString& DeviceName) const;

    // 1 handed to the printer, 2 not printed (no printer here, or the operator cancelled
    // after a failure), 4 the operator asked to retry.
    int PrintReceipt(const QString& Text);
    int PrintKitchen(const QString& Text, int addr);
    void PrintBitmap(int BitMapNo, int Align);
    void PrintBitmap(int addr, int BitMapNo, int Align);
    // Writes the exchange-log row, then kicks the drawer when there is one.
    void DrawerOpen(TDrawerStatus DrawerStatus);
    void CustomerDisplay(const QString& PrintData);
    // The logo test: the logo centred, then the paper cut.
    void PrintLogo();

    // The stamps as loaded at start-up or last saved here, and the logo option.
    TReceiptPresetValues Values() const;
    // Stores the stamps in the shared settings in one unit and the logo option in the local
    // settings file. A database failure is told and changes nothing; false then.
    bool SaveValues(const TReceiptPresetValues& values);

    // The output identifier of the text last handed to the receipt printer (kitchen printer addr).
    int PrintID() const;
    int KitchenPrintID(int addr) const;
    bool OPOSEnabled() const { return FOPOSEnabled; }
    bool FrontReceiptEnabled() const { return FFrontReceiptEnabled; }

signals:
    // A text handed to the receipt printer (kitchen printer addr) has printed.
    void ReceiptOutputComplete(int OutputID);
    void KitchenOutputComplete(int addr, int OutputID);
    // Printing failed; Question is the retry-or-cancel text to put to the operator.
    void ReceiptOutputFailed(const QString& Question);
    void KitchenOutputFailed(int addr, const QString& Question);

private:
    void CreateDevices();
    void OpenDevices();
    bool ReceiptUsable() const;
    bool KitchenUsable(int addr) const;
    bool CounterTerminal() const;
    TPosPrinter* Kitchen(int addr) const;
    void SendBitmap(TPosPrinter& printer, bool receipt, int BitMapNo, int Align);

    TSystemPresetDataModule& FPresets;
    TSuitouDataModule& FSuitou;
    TDeviceHostSettings FSettings;
    std::array<QString, StampCount> FStamps;
    bool FOPOSEnabled = false;
    bool FFrontReceiptEnabled = false;
    int FPrintID = 0;
    std::array<int, KitchenCount> FKitchenPrintID{};

    std::unique_ptr<TPosPrinter> FPrinter;
    std::unique_ptr<TCashDrawer> FDrawer;
    std::unique_ptr<TLineDisplay> FDisplay;
    std::array<std::unique_ptr<TPosPrinter>, KitchenCount> FKitchen;
};
