#pragma once
// Where a receipt printer, drawer or line display of this terminal is, by its logical device
// name ("PRINTER", "KITCHEN1" … "KITCHEN5", "DRAWER", "DISPLAY"). The devices file (ini
// format) holds one section per attached device:
//
//     [PRINTER]                      [DISPLAY]
//     Port=tcp:192.168.1.50:9100     Port=serial:/dev/ttyUSB0
//     LineChars=42                   Baud=9600
//     LinesToPaperCut=4
//
// Port is "tcp:host:port", "file:/dev/usb/lp0" (a printer's device file), "serial:/dev/…" or
// "spool:folder". A device without a section goes to the spool folder: text files of what
// would have been printed or shown. The drawer opens through the receipt printer.

#include <QString>
#include <memory>
#include <stdexcept>

class QSettings;

struct TDevicePort {
    enum TKind { dkSpool, dkTcp, dkFile, dkSerial };
    TKind Kind = dkSpool;
    QString Path;             // spool folder, device file or serial device
    QString Host;
    quint16 TcpPort = 9100;
    int Baud = 9600;
    int LineChars = 42;       // characters per receipt line
    int LinesToPaperCut = 4;  // line feeds that bring the last printed line to the cutter
};

// The port of LogicalName; a device without a section spools into SpoolRoot/LogicalName.
// Throws std::invalid_argument for a Port text that names no known kind.
TDevicePort ReadDevicePort(const QString& DevicesFile, const QString& LogicalName, const QString& SpoolRoot);

// The settings of a reader in the devices file (its section open) when the section's
// "Reader" is "simulator"; nullptr when the file or the section names no reader. Throws
// std::invalid_argument for a reader of any other kind.
std::unique_ptr<QSettings> SimulatedReaderSection(const QString& DevicesFile, const QString& Section);

// Result codes of the device operations and of their failures (the receipt printer's own
// numbering, shown to the operator as " RC:… ERC:…").
namespace DeviceResult {
constexpr int Success = 0, Closed = 101, NotClaimed = 103, NoService = 104, Disabled = 105, Illegal = 106,
              NoHardware = 107, Offline = 108, NoExist = 109, Failure = 111, Timeout = 112, Extended = 114;
constexpr int CoverOpen = 201, ReceiptEmpty = 203;   // extended codes of Extended
}

// A device that failed: its result codes and what happened, for the log.
class EDeviceFault : public std::runtime_error {
public:
    EDeviceFault(int ResultCode, int Extended, const QString& Text)
        : std::runtime_error(Text.toStdString()), FResultCode(ResultCode), FExtended(Extended)
    {
    }
    int ResultCode() const { return FResultCode; }
    int Extended() const { return FExtended; }

private:
    int FResultCode;
    int FExtended;
};
