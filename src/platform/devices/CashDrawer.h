#pragma once
// The cash drawer, wired to the receipt printer's drawer connector: opening it is a kick
// sent through that printer (on the spool folder, a line of its "Drawer.log").

#include <QPointer>

class TPosPrinter;

class TCashDrawer {
public:
    // 0, or the result code when there is no printer to kick through.
    int Open(TPosPrinter* Printer);
    int Close();
    void SetDeviceEnabled(bool Enabled);
    bool DeviceEnabled() const { return FEnabled; }
    int ResultCode() const;
    int ResultCodeExtended() const;
    // Kicks the drawer; the printer's result code.
    int OpenDrawer();

private:
    QPointer<TPosPrinter> FPrinter;
    bool FEnabled = false;
};
