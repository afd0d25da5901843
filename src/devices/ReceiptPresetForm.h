#pragma once
// The device host of this terminal: it owns the receipt printer, up to five kitchen printers,
// the cash drawer and the customer's line display, and is the only way to them. Created once
// at start-up; shown modally ("レシートプリンタ設定") it edits the four receipt stamp lines
// and the newer-logo option. Printing is asynchronous: a text handed over returns at once,
// and its completion or failure comes back as a signal the print queues follow.

#include "app/DataBaseModule.h"
#include "devices/SuitouDataModule.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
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

class TReceiptPresetForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int KitchenCount = 5;
    // Results of PrintReceipt and PrintKitchen.
    static constexpr int prSent = 1, prNotPrinted = 2, prRetry = 4;

    // Opens the devices the local settings name (LocalPreset), warning where a counter
    // terminal needs to know.
    TReceiptPresetForm(TSystemPresetDataModule& Presets, TSuitouDataModule& Suitou, TDeviceHostSettings Settings,
                       QWidget* parent = nullptr);
    ~TReceiptPresetForm() override;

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
    void PrintLogo();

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

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void CreateDevices();
    void OpenDevices();
    bool ReceiptUsable() const;
    bool KitchenUsable(int addr) const;
    bool CounterTerminal() const;
    TPosPrinter* Kitchen(int addr) const;
    void SendBitmap(TPosPrinter& printer, bool receipt, int BitMapNo, int Align);
    void BuildScreen();

    TSystemPresetDataModule& FPresets;
    TSuitouDataModule& FSuitou;
    TDeviceHostSettings FSettings;
    bool FOPOSEnabled = false;
    bool FFrontReceiptEnabled = false;
    int FPrintID = 0;
    std::array<int, KitchenCount> FKitchenPrintID{};

    std::unique_ptr<TPosPrinter> FPrinter;
    std::unique_ptr<TCashDrawer> FDrawer;
    std::unique_ptr<TLineDisplay> FDisplay;
    std::array<std::unique_ptr<TPosPrinter>, KitchenCount> FKitchen;

    std::array<QLineEdit*, 4> FStamp{};
    QCheckBox* FNewLogoCheckBox = nullptr;
    QPushButton* FLogoTestButton = nullptr;
};

// The module of the published set of data modules (nullptr when it holds none).
TReceiptPresetForm* ReceiptPresetForm();
