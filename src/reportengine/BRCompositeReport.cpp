/*
 * Runs several reports one after another into one printer, so that they form a single document to
 * preview, print or export. Each entry point collects the reports through OnAddReports, builds a
 * printer with NewBRPrinter and lets RunParts lay them out; this order matters, since the printer
 * takes its paper and look from the first report. The reports share one run context and one part
 * record, which carry the position and page count from one to the next. FGenerating guards against
 * a second run starting inside the first, and Cancel reaches the running report through
 * FCurrReport.
 */
#include "reportengine/BRCompositeReport.h"

#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BandReportPreview.h"
#include "reportengine/ExportFilter.h"
#include "reportengine/PrinterDevice.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// The composite as its printer and preview window see it: the window looks as the first
// report's would; printing, printer setup, export and cancelling act on the whole composite.
class TCompositePreview final : public TBRPreviewReport {
public:
    TCompositePreview(TBRCompositeReport& Composite, TBandReport& First) : FComposite(Composite), FFirst(First), FLook(First) {}

    TBRPrinterSettings& PrinterSettings() override { return FComposite.PrinterSettings(); }
    bool AdjustScreenRes() const override { return true; }
    bool Exporting() const override { return FComposite.Exporting(); }
    bool ShowProgress() const override { return FFirst.ShowProgress(); }
    QSizeF PageSizeNative() const override { return FFirst.PageSizeNative(); }

    const TBRPreviewController* PreviewController() const override { return FLook.PreviewController(); }
    bool PrevStayOnTop() const override { return FLook.PrevStayOnTop(); }
    bool PrevShowThumbs() const override { return FLook.PrevShowThumbs(); }
    bool PrevShowSearch() const override { return FLook.PrevShowSearch(); }
    TBRZoomState PrevInitialZoom() const override { return FLook.PrevInitialZoom(); }
    Qt::WindowState PreviewInitialState() const override { return FLook.PreviewInitialState(); }
    QRect PreviewGeometry() const override { return FLook.PreviewGeometry(); }
    int Zoom() const override { return FLook.Zoom(); }
    QString ReportTitle() const override { return FComposite.ReportTitle; }
    TPrinterOrientation PageOrientation() const override { return FLook.PageOrientation(); }
    void SetPagePaper(TBRPaperSize PaperSize, TPrinterOrientation Orientation) override { FLook.SetPagePaper(PaperSize, Orientation); }
    TPrevSaveType PreviewDefaultSaveType() const override { return FLook.PreviewDefaultSaveType(); }
    int PagesInPreview() const override { return FLook.PagesInPreview(); }
    bool StandPrevEvent(QObject* Sender, TStandPrevEventType EventType, const QString& ContName) override
    {
        return FLook.StandPrevEvent(Sender, EventType, ContName);
    }
    bool HasStandPrevMouseEvent() const override { return FLook.HasStandPrevMouseEvent(); }
    void StandPrevMouseEvent(QObject* Sender, TStandPrevMouseEventType EventType, const TPageItemRec* ItemInfo) override
    {
        FLook.StandPrevMouseEvent(Sender, EventType, ItemInfo);
    }

    bool UserCancel() const override { return FComposite.cancelled; }
    // A false Value has no effect here; RunParts clears the composite's flag when a run begins.
    void SetUserCancel(bool Value) override
    {
        if (Value)
            FComposite.Cancel();
    }
    void Print() override { FComposite.Print(); }
    bool PrinterSetup() override
    {
        FComposite.PrinterSetup();
        // SetupResult is 0 for success, the reverse of the bool wanted here.
        return FComposite.SetupResult() == 0;
    }
    TBRPrinterSettings& UserPrinterSettings() override { return FUser; }
    void ExportToFilter(TBRExportFilter& Filter) override { FComposite.ExportToFilter(Filter); }

private:
    TBRCompositeReport& FComposite;
    TBandReport& FFirst;
    TBandReportPreview FLook;
    TBRPrinterSettings FUser;
};

}   // namespace

TBRCompositeReport::TBRCompositeReport() = default;

TBRCompositeReport::~TBRCompositeReport()
{
    // The printer and the window side go before the reports they may still name.
    FBRPrinter.reset();
    FPreviewSide.reset();
}

// A device set on the composite goes before the first report's. The result is null if there is
// neither, so callers test it.
TPrinterDevice* TBRCompositeReport::PrinterDevice() const
{
    if (FPrinterDevice)
        return FPrinterDevice;
    return FirstReport() ? FirstReport()->PrinterDevice() : nullptr;
}

// The list is built anew for each run, so the handler must add all its reports every time. False
// means there is nothing to run, and NewBRPrinter must not be called then, as it needs a first
// report.
bool TBRCompositeReport::CollectReports()
{
    FReports.clear();
    if (OnAddReports)
        OnAddReports(*this);
    for (TBandReport* report : FReports)
        report->ParentComposite = this;
    return !FReports.empty();
}

void TBRCompositeReport::NewBRPrinter()
{
    // The old printer's window side stays until the old printer has gone.
    FBRPrinter.reset();
    // The window side is made first because the printer gets a plain pointer to it and does not
    // own it.
    FPreviewSide = std::make_unique<TCompositePreview>(*this, *FirstReport());
    FBRPrinter = std::make_unique<TBRPrinter>(FPreviewSide.get(), PrinterDevice());
    FBRPrinter->SetDestination(TBRPrinterDestination::brdMetafile);
    TBandReport& first = *FirstReport();
    // Paper and orientation for the printer come from the first report, even where later ones
    // differ.
    FPrinterSettings.Orientation = first.Page().Orientation();
    FPrinterSettings.PaperSize = first.Page().PaperSize();
    FPrinterSettings.Title = ReportTitle;
    first.ApplyPrinterSettingsTo(*FBRPrinter, FPrinterSettings);
    FBRPrinter->SetTitle(ReportTitle);
    FBRPrinter->SetCompression(Options.Compression);
}

// Lays out the collected reports in order, to the filter if one is given and otherwise into the
// printer's pages. Returns true if all of them ran to the end. It needs a printer fresh from
// NewBRPrinter.
bool TBRCompositeReport::RunParts(TBRExportFilter* Filter)
{
    TBRPrinter& printer = *FBRPrinter;
    printer.BeginDoc();
    FContext = TBRRunContext();
    cancelled = false;
    FGenerating = true;
    // The first band of the first report finds no room and so begins page 1.
    TBRCompositePart part{FBRPrinter, FContext, int(std::lround(FirstReport()->Page().NativeLength())), 0, false};
    bool finished = true;
    try {
        for (int i = 0; i < int(FReports.size()); ++i) {
            FCurrReport = i;
            TBandReport& report = *FReports[size_t(i)];
            part.Last = i == int(FReports.size()) - 1;
            if (OnStartReport)
                OnStartReport(this, &report, i);
            // The OnStartReport handler may have called Cancel, so the flag is tested before the
            // report begins.
            if (cancelled) {
                finished = false;
                break;
            }
            // A cancel left over from an earlier run would otherwise end this one after the first
            // report.
            report.UserCancel = false;
            if (Filter)
                report.ExportComposite(*Filter, part);
            else
                report.RunInComposite(part);
            report.AfterPrint();
            // A cancel can arrive through the report or through the composite, so both are asked;
            // the reports after it are not started.
            if (report.UserCancel || report.Cancelled() || cancelled) {
                finished = false;
                break;
            }
            // The handler hears of each finished report here and once more, with the composite as
            // sender, at the end of the run.
            if (OnFinished)
                OnFinished(&report);
        }
    } catch (...) {
        // Without this reset the composite would count as generating for good, and Print, Preview
        // and ExportToFilter would refuse to start.
        FGenerating = false;
        FCurrReport = -1;
        if (FBRPrinter)
            FBRPrinter->AbortDoc();
        throw;
    }
    FGenerating = false;
    FCurrReport = -1;
    // An export ends with AbortDoc even when it succeeds, since its result lies in the filter and
    // not in the printer's pages. The return value still says whether it finished.
    if (!finished || Filter)
        printer.AbortDoc();
    else
        printer.EndDoc();
    FPagecount = FContext.PageCounter;
    return finished;
}

void TBRCompositeReport::GenerateReports()
{
    if (!FReports.empty())
        RunParts(nullptr);
}

// The pages stay in FBRPrinter afterwards. OnFinished is called even if there were no reports.
void TBRCompositeReport::Prepare()
{
    if (CollectReports()) {
        NewBRPrinter();
        GenerateReports();
    }
    if (OnFinished)
        OnFinished(this);
}

void TBRCompositeReport::Print()
{
    if (FGenerating || !CollectReports())
        return;
    TPrinterDevice* device = PrinterDevice();
    // A printer that writes a PDF file gets the engine's own PDF, as a single report does.
    if (device && !device->PdfFileName().isEmpty()) {
        TBRPDFDocumentFilter filter(device->PdfFileName());
        filter.SetDocumentInfo(QStringLiteral("Orvan4"), QString(), ReportTitle, QString());
        ExportToFilter(filter);
        // The page range holds for one print; 0 for both removes it before the next.
        // ExportToFilter has already called OnFinished, so it is not called again here.
        FPrinterSettings.FirstPage = FPrinterSettings.LastPage = 0;
        return;
    }
    // Laid out into the page store as the preview lays it out, then the stored pages printed.
    std::unique_ptr<TBRPrinter> previous = std::move(FBRPrinter);
    // The printer of an open preview is set aside together with its window side, so that the
    // preview keeps its pages while this print has a printer of its own.
    std::unique_ptr<TBRPreviewReport> previousSide = std::move(FPreviewSide);
    NewBRPrinter();
    const bool printed = FBRPrinter->PrinterOK() && RunParts(nullptr);
    // A run that was cancelled leaves its pages unprinted.
    if (printed && FBRPrinter->Status() == TBRPrinterStatus::mpFinished)
        FBRPrinter->Print();
    // The printer is replaced before its window side, so the print's own printer goes while the
    // side it points to still exists.
    FBRPrinter = std::move(previous);
    FPreviewSide = std::move(previousSide);
    FPrinterSettings.FirstPage = FPrinterSettings.LastPage = 0;
    if (OnFinished)
        OnFinished(this);
}

void TBRCompositeReport::Preview()
{
    if (FGenerating || (FBRPrinter && FBRPrinter->ShowingPreview()) || !CollectReports())
        return;
    NewBRPrinter();
    TBRPrinter& printer = *FBRPrinter;
    printer.SetMaster(this);
    printer.OnPrintSetup = [this](TBRPrinter&) { PrinterSetup(); };
    printer.OnExportToFilter = [this](TBRExportFilter& Filter) { ExportToFilter(Filter); };
    if (FirstReport()->OnPreview)
        printer.OnPreview = FirstReport()->OnPreview;
    if (OnCompositePreview)
        OnCompositePreview(this, this, int(FReports.size()));
    // The window opens before the pages are made, so they can be looked at, and the run cancelled,
    // while it goes on.
    printer.Preview();
    GenerateReports();
    if (OnFinished)
        OnFinished(this);
    const bool shown = FBRPrinter && FBRPrinter->ShowingPreview();
    // Preview returns when the window is closed. The events handled here can delete the printer,
    // as event does on closing, so FBRPrinter is tested anew on each turn instead of using the
    // reference above.
    while (FBRPrinter && FBRPrinter->ShowingPreview() && !QCoreApplication::closingDown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (shown)
        FBRPrinter.reset();
}

void TBRCompositeReport::PrinterSetup()
{
    TPrinterDevice* device = PrinterDevice();
    TBandReport* first = FirstReport();
    if (!device || !first) {
        FSetupResult = 1;
        return;
    }
    TPrinterOrientation orientation = first->Page().Orientation();
    // The dialog gets a copy for the user's choices. On success the output bin and duplex are
    // taken from it, and the orientation from its own variable.
    TBRPrinterSettings user = FPrinterSettings;
    if (!ExecutePrinterSetup(*device, FBRPrinter.get(), orientation, FPrinterSettings, user)) {
        FSetupResult = 1;
        return;
    }
    FPrinterSettings.Orientation = orientation;
    FPrinterSettings.OutputBin = user.OutputBin;
    FPrinterSettings.ExtendedDuplex = user.ExtendedDuplex;
    FSetupResult = 0;
}

void TBRCompositeReport::ExportToFilter(TBRExportFilter& Filter)
{
    if (FGenerating)
        return;
    // The preview's printer stays while the export runs on a printer of its own.
    std::unique_ptr<TBRPrinter> previous = std::move(FBRPrinter);
    std::unique_ptr<TBRPreviewReport> previousSide = std::move(FPreviewSide);
    // The destructor puts the preview's printer back even if the run throws. It is declared after
    // the two pointers it refers to, so it runs before they are destroyed.
    struct TRestore {
        TBRCompositeReport& C;
        std::unique_ptr<TBRPrinter>& Printer;
        std::unique_ptr<TBRPreviewReport>& Side;
        ~TRestore()
        {
            // As in Print, the printer is exchanged before the side it may still point to.
            C.FBRPrinter = std::move(Printer);
            C.FPreviewSide = std::move(Side);
            C.FExporting = false;
        }
    } restore{*this, previous, previousSide};
    if (CollectReports()) {
        NewBRPrinter();
        FExporting = true;
        RunParts(&Filter);
        FBRPrinter.reset();
    }
    if (OnFinished)
        OnFinished(this);
}

// The flag stops RunParts between reports; the running report is told as well, so that it can stop
// within its own pages. Outside a run the next start clears the flag.
void TBRCompositeReport::Cancel()
{
    cancelled = true;
    if (FGenerating && FCurrReport >= 0 && FCurrReport < int(FReports.size())) {
        FReports[size_t(FCurrReport)]->UserCancel = true;
        FReports[size_t(FCurrReport)]->Cancel();
    }
}

bool TBRCompositeReport::event(QEvent* Event)
{
    switch (int(Event->type())) {
    case BRPM_PRINTAGAIN:
        Print();
        return true;
    case BRPM_PREVIEWCLOSED:
        // While pages are being made, RunParts still works on this printer, so closing the window
        // only cancels and the printer is kept. Otherwise it is marked as no longer showing and
        // deleted, which ends the wait in Preview.
        if (FGenerating) {
            Cancel();
        } else if (FBRPrinter) {
            FBRPrinter->SetShowingPreview(false);
            FBRPrinter.reset();
        }
        return true;
    default:
        return QObject::event(Event);
    }
}
