/*
 * Turns report coordinates into pixels and directs the pages of a run to the page store as
 * metafiles or to the printer as sheets. A run goes BeginDoc, NewPage for each page, then EndDoc
 * or AbortDoc; the status moves from mpReady through mpBusy to mpFinished, and only Cleanup takes
 * it back to mpReady for the next run. Drawing code uses the current canvas together with the two
 * factors, so both are set whenever a page opens. Stored pages, from a run or a loaded file, can
 * then be fetched, saved, printed or exported.
 */
#include "reportengine/BRPrinter.h"

#include "platform/Clock.h"
#include "reportengine/BRError.h"
#include "reportengine/BRImage.h"
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BRProgressForm.h"
#include "reportengine/ExportFilter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PrinterDevice.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

bool PrintStoredPages = false;

int BRTextPos(const QString& SubStr, const QString& S)
{
    // An empty SubStr would be found at index 0 and so give 1; this check makes it 0. An absent
    // one gives -1 + 1 = 0, and "b" in "abc" gives 2.
    if (SubStr.isEmpty() || S.isEmpty())
        return 0;
    return int(S.indexOf(SubStr)) + 1;
}

namespace {

// Native units are tenths of a millimetre.
double Factor(int PixelsPerInch) { return PixelsPerInch / 254.0; }

// A device that reports no usable resolution: the vertical factor follows the horizontal one,
// and only without either the 96-dpi factor stands in.
std::pair<double, double> ResolutionFactors(QSize PixelsPerInch)
{
    // 600 by 0 dpi gives 2.362 for both axes, and 0 by 300 gives 1.181 for both. A default QSize
    // is -1 by -1, so it fails both 0.1 tests (about 25 dpi) and DefaultFactor is used.
    const double x = Factor(PixelsPerInch.width());
    const double y = Factor(PixelsPerInch.height());
    const bool xOk = x >= 0.1, yOk = y >= 0.1;
    const double fx = xOk ? x : yOk ? y : TBRPrinter::DefaultFactor;
    return {fx, yOk ? y : fx};
}

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int RoundEven(double Value) { return int(std::nearbyint(Value)); }

} // namespace

TBRPrinter::TBRPrinter(TBRPrinterReport* ParentReport, TPrinterDevice* Printer)
    : FParentReport(ParentReport), FPrinter(Printer)
{
    if (FPrinter)
        FPrinterLife = FPrinter->Life();
    FPrinterOK = FPrinter && !FPrinter->Printers().isEmpty();
    if (FParentReport) {
        FSettings.UseStandardPrinter = FParentReport->PrinterSettings().UseStandardPrinter;
        FSettings.MemoryLimit = FParentReport->PrinterSettings().MemoryLimit;
    }
    if (FPrinterOK) {
        FSettings.SetPrinter(FPrinter);
        QCoreApplication::processEvents();
    }
    FTopWaste = FSettings.TopOffset();
    FLeftWaste = FSettings.LeftOffset();
}

TBRPrinter::~TBRPrinter()
{
    if (FStatus != TBRPrinterStatus::mpReady)
        Cleanup();
}

double TBRPrinter::ScreenFactor() const { return TMetafile::ReferenceDpi / 254.0; }

// Positions count from the corner of the printable area, so the waste comes off first: at 600 dpi
// with a left waste of 50, 50 gives pixel 0 and 304 gives 600. Sizes take no offset.
int TBRPrinter::XPos(double Value) const { return RoundEven((Value - FLeftWaste) * FXFactor); }
int TBRPrinter::XSize(double Value) const { return RoundEven(Value * FXFactor); }
int TBRPrinter::YPos(double Value) const { return RoundEven((Value - FTopWaste) * FYFactor); }
int TBRPrinter::YSize(double Value) const { return RoundEven(Value * FYFactor); }

int TBRPrinter::PaperWidthValue() const
{
    const bool landscape = Orientation() == TPrinterOrientation::poLandscape;
    return landscape ? FSettings.PaperLength() : FSettings.PaperWidth();
}

int TBRPrinter::PaperLengthValue() const
{
    const bool landscape = Orientation() == TPrinterOrientation::poLandscape;
    return landscape ? FSettings.PaperWidth() : FSettings.PaperLength();
}

void TBRPrinter::Post(QObject* Receiver, int Type, int Value)
{
    // The event queue takes ownership of the event, so it must come from new. The receiver handles
    // it later in its own event loop, not inside this call.
    if (Receiver)
        QCoreApplication::postEvent(Receiver, new TBRPrinterEvent(Type, Value, this));
}

void TBRPrinter::SetAvailablePages(int Value)
{
    FAvailablePages = Value;
    Post(FClient, BRPM_AVAILABLEPAGES, Value);
}

void TBRPrinter::SetProgress(int Value)
{
    FProgress = Value;
    Post(FClient, BRPM_PROGRESS, Value);
}

void TBRPrinter::SetPageNumber(int Value)
{
    if (Value >= 1 && Value <= FPageCount)
        FPageNumber = Value;
}

void TBRPrinter::BeginDoc()
{
    // The painter goes before the metafile it paints on, because Qt needs a paint device to
    // outlive its painter. The same order holds wherever the two are released.
    FMetafilePainter.reset();
    FMetafile.reset();
    FAvailablePages = 0;
    MasterProgressStart = MasterProgressEnd = 0;
    FCancelled = false;
    // A finished run still holds its pages, so it is refused too until Cleanup has dropped them.
    if (FStatus != TBRPrinterStatus::mpReady)
        throw EBRError(QStringLiteral("BRPrinter not ready"));
    const bool toPrinter = FDestination == TBRPrinterDestination::brdPrinter;
    if (toPrinter)
        FSettings.ApplySettings();
    FTopWaste = toPrinter ? FSettings.TopOffset() : 0;
    FLeftWaste = toPrinter ? FSettings.LeftOffset() : 0;
    FPageNumber = 0;
    FPageCount = 0;
    FStatus = TBRPrinterStatus::mpBusy;
    if (!toPrinter) {
        FPageList.SetStream(std::make_unique<TBRStream>(FSettings.MemoryLimit));
        FXFactor = FYFactor = ScreenFactor();
    } else {
        std::tie(FXFactor, FYFactor) = ResolutionFactors(FPrinter ? FPrinter->PixelsPerInch() : QSize());
    }
}

// Judges the page that FPageCount has just reached; 0 leaves that end of the range open. With a
// range of 3 to 5, pages 2 and 6 are out and 3, 4 and 5 are in.
bool TBRPrinter::PageInRange() const
{
    return !((FFirstPage > 0 && FFirstPage > FPageCount) || (FLastpage > 0 && FLastpage < FPageCount));
}

// Ends the page being drawn: a metafile page goes to the store (a printer run throws away the
// pages outside its range); a printed sheet is advanced unless it is the last of the range.
void TBRPrinter::EndOpenPage()
{
    if (FMetafile) {
        FMetafilePainter->end();
        const TMetafile page = FMetafile->Finish();
        FMetafilePainter.reset();
        FMetafile.reset();
        FCanvas = nullptr;
        if (FDestination == TBRPrinterDestination::brdMetafile)
            FPageList.AddPage(page, TClock::Now());
    } else if (FDestination == TBRPrinterDestination::brdPrinter && FPrinter && FPrinter->Printing()
               && FPageCount != FLastpage) {
        // With a range of 3 to 5 the sheet is advanced after pages 3 and 4 but not after 5, which
        // would leave an empty sheet at the end.
        FPrinter->NewPage();
        FCanvas = FPrinter->Canvas();
    }
}

void TBRPrinter::OpenMetafilePage()
{
    FXFactor = FYFactor = ScreenFactor();
    QSize size(XSize(PaperWidthValue()), YSize(PaperLengthValue()));
    FMetafile = std::make_unique<TMetafileCanvas>(size);
    FMetafilePainter = std::make_unique<QPainter>(FMetafile.get());
    FCanvas = FMetafilePainter.get();
}

void TBRPrinter::NewPage()
{
    if (FStatus != TBRPrinterStatus::mpBusy)
        throw EBRError(QStringLiteral("Illegal call to NewPage"));
    // A page is closed only when the next one starts. This must come before the counters move,
    // since EndOpenPage compares FPageCount with the last page of the range.
    if (FPageNumber > 0) {
        EndOpenPage();
        SetAvailablePages(FAvailablePages + 1);
    }
    ++FPageCount;
    ++FPageNumber;
    // Pages outside the range are still drawn, on a throwaway metafile, so the page count runs on
    // as in a full print. The printer job starts only at the first page in range.
    if (FDestination == TBRPrinterDestination::brdMetafile || !PageInRange() || !FPrinter) {
        OpenMetafilePage();
        return;
    }
    if (!FPrinter->Printing()) {
        FPrinter->SetTitle(FTitle);
        FIsPrinting = FPrinter->BeginDoc();
    }
    FCanvas = FPrinter->Canvas();
    std::tie(FXFactor, FYFactor) = ResolutionFactors(FPrinter->PixelsPerInch());
}

void TBRPrinter::EndDoc()
{
    if (FStatus != TBRPrinterStatus::mpBusy)
        return;
    // A metafile open at this point of a printer run is a page outside the range or one without a
    // device, so it is dropped unstored.
    if (FDestination == TBRPrinterDestination::brdPrinter) {
        FMetafilePainter.reset();
        FMetafile.reset();
        if (FPrinter && FPrinter->Printing())
            FPrinter->EndDoc();
    } else if (FPageCount > 0) {
        EndOpenPage();
    }
    FCanvas = nullptr;
    FStatus = TBRPrinterStatus::mpFinished;
    // NewPage counts a page only when the next one starts, so the last is counted here: three
    // pages give two there and one here.
    SetAvailablePages(FAvailablePages + 1);
    QCoreApplication::processEvents();
    if (FDestination == TBRPrinterDestination::brdMetafile)
        FPageList.Finish(TClock::Now());
    else if (OnAfterPrint)
        OnAfterPrint(*this);
}

void TBRPrinter::AbortDoc()
{
    if (FDestination == TBRPrinterDestination::brdPrinter) {
        if (FPrinter && FPrinter->Printing())
            FPrinter->Abort();
        FMetafilePainter.reset();
        FMetafile.reset();
    } else if (FMetafile) {
        FMetafilePainter->end();
        const TMetafile page = FMetafile->Finish();
        FMetafilePainter.reset();
        FMetafile.reset();
        if (!(FParentReport && FParentReport->Exporting()))
            FPageList.AddPage(page, TClock::Now());
    }
    FCanvas = nullptr;
    // The header gets the pages really stored, so a cancelled run saves and reopens whole.
    if (FDestination == TBRPrinterDestination::brdMetafile)
        FPageList.Finish(TClock::Now());
    FStatus = TBRPrinterStatus::mpFinished;
}

// Returns to mpReady from any state. A busy run is marked cancelled so that its drawing code can
// notice. The stored pages are gone afterwards, but FPageCount keeps its old value until BeginDoc
// or a load, so GetPage has to check the status as well as the range.
void TBRPrinter::Cleanup()
{
    if (FStatus == TBRPrinterStatus::mpBusy)
        FCancelled = true;
    // The destructor also comes through here, possibly after the device was destroyed; LiveDevice
    // then gives null and the stale pointer is not used.
    if (TPrinterDevice* device = LiveDevice(); device && device->Printing())
        device->Abort();
    FMetafilePainter.reset();
    FMetafile.reset();
    FCanvas = nullptr;
    FPageList.ReleaseStream();
    FPageList.Clear();
    FStatus = TBRPrinterStatus::mpReady;
}

std::optional<TMetafile> TBRPrinter::GetPage(int Value)
{
    // FPageCount includes the page still being drawn, which reaches the store only when the next
    // page or EndDoc closes it.
    if (FStatus == TBRPrinterStatus::mpReady || Value < 1 || Value > FPageCount)
        return std::nullopt;
    return FPageList.GetPage(Value);
}

void TBRPrinter::Save(const QString& FileName)
{
    if (FStatus == TBRPrinterStatus::mpFinished)
        FPageList.SaveToFile(FileName);
}

void TBRPrinter::Load(const QString& FileName)
{
    if (FStatus != TBRPrinterStatus::mpReady)
        Cleanup();
    FPageList.LoadFromFile(FileName);
    FindPaperOfLoadedPages();
}

void TBRPrinter::LoadFromStream(const QByteArray& Bytes)
{
    if (FStatus != TBRPrinterStatus::mpReady)
        Cleanup();
    FPageList.LoadFromStream(Bytes);
    FindPaperOfLoadedPages();
}

void TBRPrinter::FindPaperOfLoadedPages()
{
    FPageCount = FPageList.PageCount();
    FXFactor = FYFactor = ScreenFactor();
    if (FPageCount > 0) {
        // The first page stands for the whole file. Both sides of the comparison truncate: 2100 by
        // 2970 units give 52 and 74, and so do 210 by 297 millimetres divided by 4.
        const TMetafile first = *FPageList.GetPage(1);
        // Sizes compared in whole 4-millimetre steps.
        const int w = int(first.Width() / FXFactor / 40);
        const int h = int(first.Height() / FYFactor / 40);
        bool matched = false;
        for (int i = int(TBRPaperSize::Letter); i <= int(TBRPaperSize::ESheet); ++i) {
            const TPaperDimension d = PaperDimension(TBRPaperSize(i));
            const int tw = int(d.Width / 4), tl = int(d.Length / 4);
            if (w == tw && h == tl) {
                SetPaperSize(TBRPaperSize(i));
                SetOrientation(TPrinterOrientation::poPortrait);
                matched = true;
            } else if (h == tw && w == tl) {
                SetPaperSize(TBRPaperSize(i));
                SetOrientation(TPrinterOrientation::poLandscape);
                matched = true;
            }
        }
        // An unknown size leaves the paper size as it was and sets only the orientation; a square
        // page counts as portrait.
        if (!matched)
            SetOrientation(h < w ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait);
    }
    // A loaded file counts as a finished run, which lets GetPage, Save and Print work on it. With
    // the two handlers gone, PrintSetup and ExportToFilter do nothing, and FReportLoaded keeps
    // Print from asking the master for a new run.
    FStatus = TBRPrinterStatus::mpFinished;
    OnPrintSetup = nullptr;
    OnExportToFilter = nullptr;
    FReportLoaded = true;
    PrintStoredPages = true;
}

void TBRPrinter::Print()
{
    // With a master set, the request goes back to it and nothing is printed here, unless the pages
    // came from a file or PrintMetafile is set.
    if (FMaster && !FReportLoaded && !FSettings.PrintMetafile && FStatus == TBRPrinterStatus::mpFinished) {
        Post(FMaster, BRPM_PRINTAGAIN, 0);
        return;
    }
    if (FStatus != TBRPrinterStatus::mpFinished || !FPrinterOK)
        return;
    const bool progress = FParentReport && FParentReport->ShowProgress();
    FPrinter->SetTitle(FTitle);
    if (FPrinter->Printing())
        FPrinter->Abort();
    FSettings.ApplySettings();
    if (!FPrinter->BeginDoc())
        return;
    FCancelled = false;
    // The progress window is the client while the pages go out; its Cancel ends the job.
    std::unique_ptr<TBRProgressForm> progressForm;
    const QPointer<QObject> client = FClient;
    // Takes effect on every way out, exceptions included. Declared after progressForm, it is
    // destroyed first, so the old client is back before the window goes.
    struct TRestoreClient {
        TBRPrinter& P;
        QPointer<QObject> Client;
        ~TRestoreClient() { P.FClient = Client; }
    } restoreClient{*this, client};
    if (progress) {
        progressForm = std::make_unique<TBRProgressForm>(*this, QCoreApplication::translate("TBRProgressForm", "Printing progress"));
        progressForm->show();
        FClient = progressForm.get();
    }
    try {
        int first = 1, last = FPageCount;
        if (FParentReport) {
            const TBRPrinterSettings& s = FParentReport->PrinterSettings();
            FFirstPage = s.FirstPage;
            FLastpage = s.LastPage;
            if (FFirstPage != 0)
                first = FFirstPage;
            if (FLastpage != 0)
                last = FLastpage;
        }
        // Ten pages with a range of 3 to 20 print 3 to 10. If first ends up above last, the loop
        // is skipped.
        first = std::max(first, 1);
        last = std::min(last, FPageCount);
        for (int p = first; p <= last; ++p) {
            QCoreApplication::processEvents();
            // Pages 3 to 6 report 25, 50, 75 and 100 percent.
            if (progress)
                SetProgress(int(std::lround(100.0 * (p - first + 1) / (last - first + 1))));
            SetPageNumber(p);
            const std::optional<TMetafile> page = FPageList.GetPage(p);
            QRectF target(QPointF(0, 0), QSizeF(FPrinter->PageSize()));
            if (FParentReport) {
                // The canvas starts at the corner of the printable area, so the page's own corner
                // lies left of and above it. For a width of 2100, a left offset of 50 and 600 dpi,
                // the target runs from -118 to 4843.
                const double ppx = FSettings.PixelsPerX() / 254.0, ppy = FSettings.PixelsPerY() / 254.0;
                const QSizeF size = FParentReport->PageSizeNative();
                target = QRectF(QPointF(-std::round(FSettings.LeftOffset() * ppx), -std::round(FSettings.TopOffset() * ppy)),
                                QPointF(std::round((size.width() - FSettings.LeftOffset()) * ppx),
                                        std::round((size.height() - FSettings.TopOffset()) * ppy)));
            }
            if (page)
                TMetafilePlayer::Play(*page, *FPrinter->Canvas(), target);
            if (p < last)
                FPrinter->NewPage();
            if (FCancelled) {
                // Cancel ends the job and the loop: no further page is drawn on a dead job.
                FPrinter->Abort();
                break;
            }
        }
    } catch (...) {
        FPrinter->Abort();
        throw;
    }
    // The range holds for one print; without this reset the next one would be limited to the same
    // pages.
    FFirstPage = FLastpage = 0;
    if (FParentReport) {
        FParentReport->AfterPrint();
        FParentReport->PrinterSettings().FirstPage = 0;
        FParentReport->PrinterSettings().LastPage = 0;
    }
    if (FPrinter->Printing())
        FPrinter->EndDoc();
}

void TBRPrinter::PrintMetafileDirect(int FromPage, int ToPage)
{
    if (FStatus != TBRPrinterStatus::mpFinished || !FPrinterOK || !FPrinter->BeginDoc())
        return;
    const QRectF target(QPointF(0, 0), QSizeF(FPrinter->PageSize()));
    for (int p = std::max(FromPage, 1); p <= std::min(ToPage, FPageCount); ++p) {
        if (p > FromPage)
            FPrinter->NewPage();
        if (const std::optional<TMetafile> page = FPageList.GetPage(p))
            TMetafilePlayer::Play(*page, *FPrinter->Canvas(), target);
    }
    FPrinter->EndDoc();
}

void TBRPrinter::ExportMetafile(const QString& FileName, int FromPage, int ToPage)
{
    if (FStatus != TBRPrinterStatus::mpFinished)
        return;
    // Pages drawn at 150 dpi, each the picture of a whole page.
    constexpr double Dpi = 150;
    TBRPDFDocumentFilter filter(FileName);
    TBRImage picture;
    picture.Stretch = true;
    bool started = false;
    for (int p = std::max(FromPage, 1); p <= std::min(ToPage, FPageCount); ++p) {
        const std::optional<TMetafile> page = FPageList.GetPage(p);
        if (!page)
            continue;
        // Metafile pixels go back to native units with the factor the page was recorded at. A
        // width of 2100 units then makes a picture 1240 pixels wide.
        const QSizeF native(page->Width() / ScreenFactor(), page->Height() / ScreenFactor());
        if (!started) {
            filter.Start(int(std::lround(native.width())), int(std::lround(native.height())), QFont());
            started = true;
        }
        filter.NewPage();
        picture.SetPicture(TMetafilePlayer::Render(*page, (native * Dpi / 254).toSize()));
        picture.Size().SetNativeWidth(native.width());
        picture.Size().SetNativeHeight(native.height());
        filter.AcceptGraphic(0, 0, &picture);
    }
    filter.Finish();
}

void TBRPrinter::Preview()
{
    if (OnPreview)
        OnPreview(*this);
    else if (PreviewInterface)
        FPreviewControl = PreviewInterface(*this, false);
}

void TBRPrinter::PreviewModal()
{
    if (OnPreview) {
        OnPreview(*this);
    } else if (PreviewInterface) {
        // Closing the modal preview tells the report, which may free this printer before the
        // preview returns: nothing of it is touched then.
        const QPointer<TBRPrinter> self(this);
        QObject* control = PreviewInterface(*this, true);
        if (self) FPreviewControl = control;
    }
}

void TBRPrinter::SetShowingPreview(bool Value)
{
    // Only the change from shown to hidden acts, so a second call with false does nothing more.
    // Cancel merely raises a flag, which the running report has to notice.
    if (FShowingPreview && !Value) {
        if (FStatus == TBRPrinterStatus::mpBusy)
            Cancel();
        if (OnAfterPreview)
            OnAfterPreview(*this);
    }
    FShowingPreview = Value;
}

void TBRPrinter::ClosePreview()
{
    SetShowingPreview(false);
    Post(FMaster, BRPM_PREVIEWCLOSED, 0);
}

void TBRPrinter::PrintSetup()
{
    if (OnPrintSetup)
        OnPrintSetup(*this);
}

void TBRPrinter::ExportToFilter(TBRExportFilter& Filter)
{
    if (OnExportToFilter)
        OnExportToFilter(Filter);
}

void TBRPrinter::AddOutline(int Level, const QString& Caption, const QRect& Target)
{
    if (FStatus == TBRPrinterStatus::mpBusy)
        FPageList.AddOutline(Level, Caption, Target, FPageNumber);
}

int TBRPrinter::PrinterIndex() const { return FPrinter ? FPrinter->PrinterIndex() : -1; }

void TBRPrinter::SetPrinterIndex(int Value)
{
    if (!FPrinter || FPrinter->Printers().isEmpty())
        return;
    // With the standard printer in use, a new index is ignored unless the report's PrintMetafile
    // is set. Otherwise ReadBack comes last, after the switch and the mode reset, so the settings
    // follow the new printer.
    if (FSettings.UseStandardPrinter && !(FParentReport && FParentReport->PrinterSettings().PrintMetafile))
        return;
    FPrinter->SetPrinterIndex(Value);
    FPrinter->ResetDeviceMode();
    FSettings.ReadBack();
}
