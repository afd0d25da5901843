/*
 * Passes the drawer's calls on to the printer given to Open. The QPointer turns null when that
 * printer is destroyed, after which the drawer reports Closed and refuses to open.
 */
#include "platform/devices/CashDrawer.h"

#include "platform/devices/PosPrinter.h"

int TCashDrawer::Open(TPosPrinter* Printer)
{
    FPrinter = Printer;
    return Printer ? DeviceResult::Success : DeviceResult::NoHardware;
}

int TCashDrawer::Close()
{
    FEnabled = false;
    FPrinter = nullptr;
    return DeviceResult::Success;
}

void TCashDrawer::SetDeviceEnabled(bool Enabled)
{
    // Enabling without a printer leaves the drawer disabled.
    FEnabled = Enabled && FPrinter;
}

int TCashDrawer::ResultCode() const
{
    return FPrinter ? FPrinter->ResultCode() : DeviceResult::Closed;
}

int TCashDrawer::ResultCodeExtended() const
{
    return FPrinter ? FPrinter->ResultCodeExtended() : 0;
}

int TCashDrawer::OpenDrawer()
{
    if (!FEnabled || !FPrinter) return DeviceResult::Disabled;
    return FPrinter->KickDrawer();
}
