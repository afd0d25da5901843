#pragma once
// The printer as the report engine sees it: a list of printers, the chosen one's names, its
// device mode (the settings it lists and their values), its paper list, resolution and
// physical page, and a print job with a painter. TQtPrinterDevice is the one over Qt's
// printing (CUPS printers, or a PDF file).
#include "reportengine/PrinterBins.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

// The device mode: which settings the printer lists (Fields) and their values, in the codes
// of the Windows device mode that stored reports and settings use.
struct TDeviceMode {
    enum TField : uint32_t {
        dmOrientation = 0x1,
        dmPaperSize = 0x2,
        dmPaperLength = 0x4,
        dmPaperWidth = 0x8,
        dmCopies = 0x100,
        dmDefaultSource = 0x200,
        dmPrintQuality = 0x400,
        dmColor = 0x800,
        dmDuplex = 0x1000,
        dmCollate = 0x8000,
    };
    uint32_t Fields = 0;
    int Orientation = 1;       // 1 portrait, 2 landscape
    int PaperSize = 0;         // paper code
    int PaperLength = 0;       // tenths of a millimetre
    int PaperWidth = 0;
    int Copies = 1;
    int DefaultSource = 0;     // paper-source code
    int PrintQuality = 0;      // dots per inch
    int Color = 2;             // 1 monochrome, 2 colour
    int Duplex = 1;            // 1 simplex, 2 vertical, 3 horizontal
    int Collate = 0;

    bool Lists(TField Field) const { return Fields & Field; }
};

class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;

    virtual QStringList Printers() const = 0;
    virtual int PrinterIndex() const = 0;
    virtual void SetPrinterIndex(int Index) = 0;
    virtual QString DeviceName() const = 0;
    virtual QString DriverName() const = 0;
    virtual QString PortName() const = 0;

    // None when the printer's settings cannot be read.
    virtual std::optional<TDeviceMode> GetDeviceMode() = 0;
    virtual void SetDeviceMode(const TDeviceMode& Mode) = 0;
    // Selects the same printer again with its driver's defaults.
    virtual void ResetDeviceMode() = 0;
    virtual std::vector<int> PaperCodes() = 0;
    virtual QSize PixelsPerInch() = 0;
    virtual QPoint PhysicalOffset() = 0;     // pixels
    virtual QSize PhysicalPageSize() = 0;    // pixels
    virtual QSize PageSize() = 0;            // printable area, pixels

    virtual void SetTitle(const QString& Title) = 0;
    virtual bool BeginDoc() = 0;             // false when the job cannot start
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    virtual QPainter* Canvas() = 0;
    // The Qt printer behind the device, for Qt's print dialog; none for other devices.
    virtual QPrinter* QtPrinter() { return nullptr; }
    // The file a device that writes PDF writes to; empty for paper printers.
    virtual QString PdfFileName() const { return {}; }

    // Expires when the device is destroyed: a printer object that outlives its device (a
    // report whose derived class owned the device) then leaves it alone.
    std::weak_ptr<const void> Life() const { return FLife; }

private:
    std::shared_ptr<const int> FLife = std::make_shared<const int>(0);
};

// Qt's printing: the CUPS printers, or, given an output file, one printer "PDF" writing there.
// A bin of the printer's own (see PrinterBins.h) is chosen by its number as the paper source.
class TQtPrinterDevice : public TPrinterDevice {
public:
    explicit TQtPrinterDevice(const QString& PdfFileName = {});
    ~TQtPrinterDevice() override;

    QStringList Printers() const override;
    int PrinterIndex() const override { return FIndex; }
    void SetPrinterIndex(int Index) override;
    QString DeviceName() const override;
    QString DriverName() const override;
    QString PortName() const override;
    std::optional<TDeviceMode> GetDeviceMode() override;
    void SetDeviceMode(const TDeviceMode& Mode) override;
    void ResetDeviceMode() override;
    std::vector<int> PaperCodes() override;
    QSize PixelsPerInch() override;
    QPoint PhysicalOffset() override;
    QSize PhysicalPageSize() override;
    QSize PageSize() override;
    void SetTitle(const QString& Title) override;
    bool BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override;
    QPainter* Canvas() override;
    QPrinter* QtPrinter() override { return FPrinter.get(); }
    QString PdfFileName() const override { return FPdfFileName; }

private:
    void MakePrinter();
    // A standard source, or a bin of the printer's own (a custom bin code).
    void SelectBin(int Code);
    // Queues the PDF of a job for a bin of the printer's own, and prints natively again.
    void EndBinJob(bool Submit);

    QString FPdfFileName;
    std::optional<TPrinterBin> FBin;
    std::unique_ptr<QTemporaryDir> FJobFolder;
    QStringList FPrinters;
    int FIndex = -1;
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
};
