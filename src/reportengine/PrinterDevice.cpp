/*
 * Prints through a QPrinter that is tied to a CUPS queue or writes a PDF file, and translates
 * device modes to and from its settings. MakePrinter builds a new QPrinter when the printer
 * changes or the mode is reset, which discards the settings made on the old one. A job runs from
 * BeginDoc through NewPage to EndDoc or Abort and lasts while FPainter is active. If SelectBin has
 * stored a bin of the printer's own, the job is painted into a temporary PDF, which EndBinJob
 * queues and removes.
 */
#include "reportengine/PrinterDevice.h"

#include "reportengine/BRLog.h"
#include "reportengine/PrinterBins.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr int CustomPaperCode = 256;

// Paper-source codes in the order of QPrinter::PaperSource up to Cassette.
constexpr int SourceCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14};

// Auto is at index 6 and has code 7, so a source beyond the table is reported as Auto.
int SourceCode(QPrinter::PaperSource Source)
{
    const int i = int(Source);
    return i >= 0 && i < int(std::size(SourceCodes)) ? SourceCodes[i] : 7;
}

// The reverse lookup: code 14 stands at index 11 and gives Cassette, while 12 is not in the table
// and gives Auto.
QPrinter::PaperSource SourceFromCode(int Code)
{
    for (int i = 0; i < int(std::size(SourceCodes)); ++i)
        if (SourceCodes[i] == Code)
            return QPrinter::PaperSource(i);
    return QPrinter::Auto;
}

} // namespace

TQtPrinterDevice::TQtPrinterDevice(const QString& PdfFileName) : FPdfFileName(PdfFileName)
{
    FPrinters = PdfFileName.isEmpty() ? QPrinterInfo::availablePrinterNames() : QStringList{QStringLiteral("PDF")};
    if (!FPrinters.isEmpty()) {
        const QString defaultName = QPrinterInfo::defaultPrinterName();
        // indexOf gives -1 when the default printer is not in the list, and the first one is taken
        // instead. With no printers FIndex stays -1, which the methods using it as an index test
        // for.
        FIndex = PdfFileName.isEmpty() ? std::max<int>(0, int(FPrinters.indexOf(defaultName))) : 0;
    }
    MakePrinter();
}

TQtPrinterDevice::~TQtPrinterDevice()
{
    // A job still open is discarded; one for a bin is not queued.
    if (Printing())
        Abort();
}

void TQtPrinterDevice::MakePrinter()
{
    // The painter works on the QPrinter about to be replaced, so it goes first. The bin goes too,
    // as its number has meaning only for one printer.
    FPainter.reset();
    FBin.reset();
    FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!FPdfFileName.isEmpty()) {
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(FPdfFileName);
    } else if (FIndex >= 0) {
        FPrinter->setPrinterName(FPrinters[FIndex]);
    }
    // Report pages carry their own margins: the sheet is the page.
    FPrinter->setFullPage(true);
    FPrinter->setPageMargins(QMarginsF(0, 0, 0, 0));
}

QStringList TQtPrinterDevice::Printers() const { return FPrinters; }

void TQtPrinterDevice::SetPrinterIndex(int Index)
{
    // Choosing the current printer again keeps its settings; ResetDeviceMode is the way to start
    // afresh.
    if (Index < 0 || Index >= FPrinters.size() || Index == FIndex)
        return;
    FIndex = Index;
    MakePrinter();
}

QString TQtPrinterDevice::DeviceName() const { return FIndex >= 0 ? FPrinters[FIndex] : QString(); }
QString TQtPrinterDevice::DriverName() const { return FPdfFileName.isEmpty() ? QStringLiteral("CUPS") : QStringLiteral("PDF"); }
QString TQtPrinterDevice::PortName() const { return FPdfFileName.isEmpty() ? DeviceName() : FPdfFileName; }

std::optional<TDeviceMode> TQtPrinterDevice::GetDeviceMode()
{
    if (FIndex < 0)
        return std::nullopt;
    TDeviceMode mode;
    // These are listed for every printer; duplex and paper source are added below for paper
    // printers only.
    mode.Fields = TDeviceMode::dmOrientation | TDeviceMode::dmPaperSize | TDeviceMode::dmPaperLength
        | TDeviceMode::dmPaperWidth | TDeviceMode::dmCopies | TDeviceMode::dmPrintQuality | TDeviceMode::dmColor
        | TDeviceMode::dmCollate;
    const QPageLayout layout = FPrinter->pageLayout();
    mode.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const QPageSize page = layout.pageSize();
    mode.PaperSize = page.id() == QPageSize::Custom ? CustomPaperCode : page.windowsId();
    // The size is not turned for landscape: A4 gives width 2100 and length 2970 either way, with
    // the orientation reported separately.
    const QSizeF mm = page.size(QPageSize::Millimeter);
    mode.PaperWidth = int(std::lround(mm.width() * 10));
    mode.PaperLength = int(std::lround(mm.height() * 10));
    mode.Copies = FPrinter->copyCount();
    mode.PrintQuality = FPrinter->resolution();
    mode.Color = FPrinter->colorMode() == QPrinter::Color ? 2 : 1;
    mode.Collate = FPrinter->collateCopies() ? 1 : 0;
    if (FPdfFileName.isEmpty()) {
        const QPrinterInfo info(*FPrinter);
        // A single supported mode leaves nothing to choose, so duplex is then not listed.
        if (info.supportedDuplexModes().size() > 1) {
            mode.Fields |= TDeviceMode::dmDuplex;
            const QPrinter::DuplexMode d = FPrinter->duplex();
            mode.Duplex = d == QPrinter::DuplexLongSide ? 2 : d == QPrinter::DuplexShortSide ? 3 : 1;
        }
        mode.Fields |= TDeviceMode::dmDefaultSource;
        // The QPrinter knows nothing of a bin of the printer's own, so that number must come from
        // FBin.
        mode.DefaultSource = FBin ? FBin->Number : SourceCode(FPrinter->paperSource());
    }
    return mode;
}

void TQtPrinterDevice::SetDeviceMode(const TDeviceMode& Mode)
{
    // A code unknown to Qt counts as Custom, and then the measures decide: 2100 by 2970 becomes
    // 210 by 297 mm. If either measure is missing too, the page size stays as it was.
    if (Mode.Lists(TDeviceMode::dmPaperSize) && Mode.PaperSize != CustomPaperCode && QPageSize::id(Mode.PaperSize) != QPageSize::Custom)
        FPrinter->setPageSize(QPageSize(QPageSize::id(Mode.PaperSize)));
    else if (Mode.PaperWidth > 0 && Mode.PaperLength > 0)
        FPrinter->setPageSize(QPageSize(QSizeF(Mode.PaperWidth / 10.0, Mode.PaperLength / 10.0), QPageSize::Millimeter));
    if (Mode.Lists(TDeviceMode::dmOrientation))
        FPrinter->setPageOrientation(Mode.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A count of 0 or less becomes 1.
    if (Mode.Lists(TDeviceMode::dmCopies))
        FPrinter->setCopyCount(std::max(1, Mode.Copies));
    if (Mode.Lists(TDeviceMode::dmDefaultSource))
        SelectBin(Mode.DefaultSource);
    if (Mode.Lists(TDeviceMode::dmDuplex))
        FPrinter->setDuplex(Mode.Duplex == 2 ? QPrinter::DuplexLongSide : Mode.Duplex == 3 ? QPrinter::DuplexShortSide : QPrinter::DuplexNone);
    if (Mode.Lists(TDeviceMode::dmCollate))
        FPrinter->setCollateCopies(Mode.Collate != 0);
    if (Mode.Lists(TDeviceMode::dmColor))
        FPrinter->setColorMode(Mode.Color == 1 ? QPrinter::GrayScale : QPrinter::Color);
    if (Mode.Lists(TDeviceMode::dmPrintQuality) && Mode.PrintQuality > 0)
        FPrinter->setResolution(Mode.PrintQuality);
    // Repeated after the changes of page size and orientation, to keep the sheet as the page.
    FPrinter->setPageMargins(QMarginsF(0, 0, 0, 0));
}

void TQtPrinterDevice::ResetDeviceMode() { MakePrinter(); }

std::vector<int> TQtPrinterDevice::PaperCodes()
{
    std::vector<int> codes;
    if (FPdfFileName.isEmpty()) {
        for (const QPageSize& size : QPrinterInfo(*FPrinter).supportedPageSizes())
            if (size.windowsId() > 0)
                codes.push_back(size.windowsId());
    } else {
        // A PDF file has no driver to ask, so the page sizes Qt defines are listed, as far as they
        // have a Windows code.
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
            if (const int code = QPageSize::windowsId(QPageSize::PageSizeId(id)); code > 0)
                codes.push_back(code);
    }
    return codes;
}

QSize TQtPrinterDevice::PixelsPerInch() { return QSize(FPrinter->resolution(), FPrinter->resolution()); }

QPoint TQtPrinterDevice::PhysicalOffset()
{
    // In full-page mode the paint rectangle is the whole sheet, so the offset is 0, 0 and PageSize
    // equals PhysicalPageSize.
    const QPageLayout layout = FPrinter->pageLayout();
    return layout.paintRectPixels(FPrinter->resolution()).topLeft() - layout.fullRectPixels(FPrinter->resolution()).topLeft();
}

QSize TQtPrinterDevice::PhysicalPageSize() { return FPrinter->pageLayout().fullRectPixels(FPrinter->resolution()).size(); }
QSize TQtPrinterDevice::PageSize() { return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).size(); }

void TQtPrinterDevice::SetTitle(const QString& Title) { FPrinter->setDocName(Title); }

void TQtPrinterDevice::SelectBin(int Code)
{
    // Cleared first, so that a standard source or a number not found leaves no earlier bin in
    // force.
    FBin.reset();
    if (Code >= FirstPrinterBinNumber && FPdfFileName.isEmpty()) {
        for (const TPrinterBin& bin : PrinterBins(DeviceName()))
            if (bin.Number == Code)
                FBin = bin;
    } else {
        // With PDF output, codes from 256 also come here and become Auto.
        FPrinter->setPaperSource(SourceFromCode(Code));
    }
}

bool TQtPrinterDevice::BeginDoc()
{
    // Qt's printing knows only the standard sources: a job for a bin of the printer's own is
    // written as a PDF and queued with that bin.
    if (FBin) {
        // The file name's pdf suffix also switches the QPrinter to PDF output.
        FJobFolder = std::make_unique<QTemporaryDir>();
        FPrinter->setOutputFileName(FJobFolder->filePath(QStringLiteral("job.pdf")));
    }
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FPrinter.get())) {
        // Without the painter, Printing and Canvas report no job; EndBinJob then returns the
        // printer to native output.
        FPainter.reset();
        EndBinJob(false);
        return false;
    }
    return true;
}

void TQtPrinterDevice::EndBinJob(bool Submit)
{
    // The folder exists only during a job for a bin, so other jobs end here.
    if (!FJobFolder)
        return;
    if (Submit) {
        QString error;
        // The file must be submitted while the folder still exists. A refusal is only logged, as
        // EndDoc returns nothing.
        if (SubmitPdfJob(DeviceName(), FPrinter->outputFileName(), FPrinter->docName(), &*FBin, &error) == 0)
            qCWarning(lcReport).noquote() << "print job for" << DeviceName() << "not queued:" << error;
    }
    // An empty file name brings back native output, which then needs the queue's name. FBin stays
    // set, so the next job goes to the same bin.
    FPrinter->setOutputFileName({});
    FPrinter->setPrinterName(DeviceName());
    FJobFolder.reset();
}

void TQtPrinterDevice::NewPage()
{
    if (Printing())
        FPrinter->newPage();
}

void TQtPrinterDevice::EndDoc()
{
    // end() completes the PDF, so it must come before the submission. Without an open job, nothing
    // is submitted.
    const bool printed = FPainter && FPainter->end();
    FPainter.reset();
    EndBinJob(printed);
}

void TQtPrinterDevice::Abort()
{
    if (FPainter) {
        // Aborted while the painter is still active, so that end() does not complete the job as a
        // normal one.
        FPrinter->abort();
        FPainter->end();
    }
    FPainter.reset();
    EndBinJob(false);
}

bool TQtPrinterDevice::Printing() const { return FPainter && FPainter->isActive(); }

QPainter* TQtPrinterDevice::Canvas() { return Printing() ? FPainter.get() : nullptr; }
