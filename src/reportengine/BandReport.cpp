/*
 * Runs a band report from layout to output: it keeps the bands in print order, breaks pages and
 * columns, and drives the controller that feeds the bands. Print, the previews, Prepare, the
 * exports and composite parts set up a printer and then pass through CreateReport, one run at a
 * time. FAvailable is false during a run and guards the shared state, chiefly FBRPrinter, the
 * current position and the page count. Each page break runs EndPage first and then opens the next
 * page. A background run does the same on a worker thread, claimed before that thread starts.
 */
#include "reportengine/BandReport.h"
#include "reportengine/BandReportPreview.h"

#include "reportengine/BRCompositeReport.h"
#include "reportengine/BRCreateReportThread.h"

#include "reportengine/BRDataSet.h"
#include "reportengine/BRGroup.h"
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BRLog.h"
#include "reportengine/BRProgressForm.h"
#include "reportengine/BRShape.h"
#include "reportengine/BRSubDetail.h"
#include "reportengine/ExportFilter.h"
#include "reportengine/PageTextSearch.h"
#include "reportengine/PrintDialog.h"
#include "reportengine/PrinterDevice.h"

#include <QCoreApplication>
#include <QSet>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcReport, "orvan.reportengine.report")

namespace {

// The program's printers, made when a report first prints.
TPrinterDevice& ProgramPrinters()
{
    // Built on the first call and then shared by the reports that have no device of their own, so
    // a program that never asks for a printer does not build one.
    static TQtPrinterDevice device;
    return device;
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Positions and sizes go through
// this one rule, so that equal native values land on equal whole numbers.
int Round(double Value) { return int(std::lround(Value)); }

// The control's class name as written in code ("TBRLabel").
QString ClassNameOf(const TBRPrintable& Control)
{
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must be released with free
    // and not with delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(Control).name(), nullptr, nullptr, &status),
                                                           std::free);
    const QString name = status == 0 && demangled ? QString::fromLatin1(demangled.get()) : QStringLiteral("TBRPrintable");
    // Cuts off any namespace. Without a colon lastIndexOf gives -1, so mid starts at 0 and keeps
    // the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace

TCustomBandReport::TCustomBandReport()
    : FPage(std::make_unique<TBRPage>(this)),
      FController(std::make_unique<TBRCustomController>(this, this)),
      FPreviewSide(std::make_unique<TBandReportPreview>(*this)),
      FReference(1, 1, QImage::Format_RGB32)
{
    // Text is measured as on a 96-dpi screen, the resolution the reports are laid out at.
    const int dotsPerMeter = Round(BRScreenResolution / 0.0254);
    // 96 / 0.0254 is 3779.5, stored as 3780 dots per metre. The metrics are taken from this
    // one-pixel image, so text widths do not depend on the screen or printer of the machine.
    FReference.setDotsPerMeterX(dotsPerMeter);
    FReference.setDotsPerMeterY(dotsPerMeter);
    // The three constants get start values here so that expressions can name them. CreateReport
    // looks them up after the environment is prepared and writes the title; NewPage and NewColumn
    // then keep the numbers current.
    FEnvironment.AddFunction(QStringLiteral("PAGENUMBER"), QStringLiteral("0"));
    FEnvironment.AddFunction(QStringLiteral("COLUMNNUMBER"), QStringLiteral("0"));
    FEnvironment.AddFunction(QStringLiteral("REPORTTITLE"), QStringLiteral("''"));
    FPrinterSettings.PaperSize = TBRPaperSize::A4;
    PrintStoredPages = false;
}

TCustomBandReport::~TCustomBandReport()
{
    // Must be set first: from here on RemoveBand, RebuildBandList and SetBandValues return at
    // once, so bands that go away do not touch lists that are being torn down. The worker goes
    // before the printer and the bands, because its run uses both.
    FDestroying = true;
    if (BGThread) {
        Cancel();
        BGThread.reset();
    }
    FBRPrinter.reset();
    FBandList.clear();
    FBands.clear();
}

// A device set on the report wins; otherwise the shared printers of the program are used. The
// result is not owned by the caller.
TPrinterDevice* TCustomBandReport::PrinterDevice() const { return FPrinterDevice ? FPrinterDevice : &ProgramPrinters(); }

// The page, the bands, their printables and the report's own printables must change together,
// since the layout mixes their sizes. CreateReport switches to native units for the run and back
// again afterwards.
void TCustomBandReport::SetUnits(TBRUnit Value)
{
    FPage->SetUnits(Value);
    for (const auto& band : FBands) {
        band->Size().SetUnits(Value);
        for (const auto& p : band->Printables())
            p->Size().SetUnits(Value);
    }
    for (const auto& p : FPrintables)
        p->Size().SetUnits(Value);
}

void TCustomBandReport::SetZoom(int Value)
{
    // A zoom outside 1 to 300 is ignored and the old one stays: 300 is taken, 0 and 301 are not.
    if (Value < 1 || Value > 300)
        return;
    TBRBasePanel::SetZoom(Value);
    FPage->SetZoom(Value);
    for (const auto& band : FBands) {
        band->SetZoom(Value);
        band->Size().SetZoom(Value);
        for (const auto& p : band->Printables())
            p->Size().SetZoom(Value);
    }
    for (const auto& p : FPrintables)
        p->Size().SetZoom(Value);
}

QSizeF TCustomBandReport::PageSizeNative() const { return {FPage->NativeWidth(), FPage->NativeLength()}; }

void TCustomBandReport::AfterPrint()
{
    if (AfterPrintEvent)
        AfterPrintEvent(this);
}

// A name that is already set is kept. Otherwise the class name without its leading T gets the
// lowest free number, counted over the report's own printables and those of its bands: with
// BRLabel1 and BRLabel3 taken, a new TBRLabel becomes BRLabel2.
void TCustomBandReport::NameNewPrintable(TBRPrintable& Printable) const
{
    if (!Printable.Name().isEmpty())
        return;
    QString prefix = ClassNameOf(Printable);
    if (prefix.startsWith(QLatin1Char('T')))
        prefix.remove(0, 1);
    QSet<QString> taken;
    for (const auto& p : FPrintables)
        taken.insert(p->Name());
    for (const auto& band : FBands)
        for (const auto& p : band->Printables())
            taken.insert(p->Name());
    for (int n = 1;; ++n)
        if (!taken.contains(prefix + QString::number(n))) {
            Printable.SetName(prefix + QString::number(n));
            return;
        }
}

// Bands ---------------------------------------------------------------------------------

TBRBand& TCustomBandReport::CreateBand(TBRBandType BandType)
{
    // Typed before it joins the report, so that it is named after its type.
    auto band = std::make_unique<TBRBand>(*this);
    band->SetBandType(BandType);
    TBRBand& result = *band;
    AdoptBand(std::move(band));
    return result;
}

// Takes ownership of the band and brings it to the report's zoom and units before it joins the
// list. The search takes the first gap, so if numbers 1 and 3 of a prefix are in use the band gets
// 2. The rebuild at the end gives it its place in the print order and its width.
void TCustomBandReport::AdoptBand(std::unique_ptr<TBRCustomBand> Band)
{
    // Named after its type: the prefix and the lowest free number.
    const QString prefix = Band->BandTypeNamePrefix();
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (std::none_of(FBands.begin(), FBands.end(), [&](const auto& b) { return b->Name() == name; })) {
            Band->SetName(name);
            break;
        }
    }
    Band->SetZoom(Zoom());
    Band->Size().SetZoom(Zoom());
    Band->Size().SetUnits(Units());
    FBands.push_back(std::move(Band));
    RebuildBandList();
}

void TCustomBandReport::RemoveBand(TBRCustomBand& Band)
{
    if (FDestroying)
        return;
    // Whatever names the band forgets it.
    for (const auto& b : FBands) {
        // Links, parent bands, group footers and controller headers and footers are plain pointers
        // to a band. They are cleared before the band is freed, or the next run would follow them
        // into freed memory.
        if (b->LinkBand() == &Band)
            b->SetLinkBand(nullptr);
        if (auto* child = dynamic_cast<TBRChildBand*>(b.get()); child && child->ParentBand() == &Band)
            child->SetParentBand(nullptr);
        if (auto* group = dynamic_cast<TBRGroup*>(b.get()); group && group->FooterBand() == &Band)
            group->SetFooterBand(nullptr);
        if (auto* cb = dynamic_cast<TBRControllerBand*>(b.get())) {
            if (cb->Controller().Header == &Band)
                cb->Controller().Header = nullptr;
            if (cb->Controller().Footer == &Band)
                cb->Controller().Footer = nullptr;
        }
    }
    auto it = std::find_if(FBands.begin(), FBands.end(), [&](const auto& b) { return b.get() == &Band; });
    if (it == FBands.end())
        return;
    // Held in a local so that the band stays alive while the lists are rebuilt without it; it is
    // freed when the method returns.
    std::unique_ptr<TBRCustomBand> removed = std::move(*it);
    FBands.erase(it);
    // The rebuild reads the old list: the band must not come back from it.
    std::erase(FBandList, &Band);
    RebuildBandList();
}

// Gives a copy of the pointers in the order the bands were added, not in print order, so a caller
// may loop over it while the report's own list changes. The bands remain the report's.
std::vector<TBRCustomBand*> TCustomBandReport::OwnedBands() const
{
    std::vector<TBRCustomBand*> bands;
    for (const auto& b : FBands)
        bands.push_back(b.get());
    return bands;
}

// Searches in print order and gives the first band of the type, enabled or not, or null when there
// is none.
TBRCustomBand* TCustomBandReport::FindBand(TBRBandType BandType) const
{
    for (TBRCustomBand* band : FBandList)
        if (band->BandType() == BandType)
            return band;
    return nullptr;
}

// Asking for the state that already holds does nothing. With several bands of one type, switching
// off removes the first in print order and the others stay.
void TCustomBandReport::SetHasBand(TBRBandType BandType, bool Value)
{
    TBRCustomBand* band = FindBand(BandType);
    if (Value && !band)
        CreateBand(BandType);
    else if (!Value && band)
        RemoveBand(*band);
}

void TCustomBandReport::RegisterBand(TBRCustomBand* Band, std::vector<TBRCustomBand*>& List) const
{
    // Adds the band and then its chain of children, so that children follow their parent directly.
    // The walk stops at the first band already listed, which prevents duplicates and also ends a
    // chain that loops back on itself.
    for (TBRCustomBand* b = Band; b && std::find(List.begin(), List.end(), b) == List.end(); b = b->ChildBand())
        List.push_back(b);
}

// Builds the print order: page headers, titles, column headers, the controller's bands, page
// footers, then what is left, first in its old order and then in the order added. The bindings and
// controllers are refreshed first because the controller contributes its own bands to the list.
// Call it after any change to the set of bands.
void TCustomBandReport::RebuildBandList()
{
    if (FDestroying)
        return;
    BindBands();
    FController->CollectControllers();
    std::vector<TBRCustomBand*> list;
    auto registerAll = [&](TBRBandType Type) {
        for (const auto& b : FBands)
            if (b->BandType() == Type)
                RegisterBand(b.get(), list);
    };
    // Children are looked up in the old list while the new one is built.
    registerAll(TBRBandType::rbPageHeader);
    registerAll(TBRBandType::rbTitle);
    registerAll(TBRBandType::rbColumnHeader);
    FController->RegisterBands(list);
    registerAll(TBRBandType::rbPageFooter);
    // The old list may name bands the report no longer owns, so each one is checked against the
    // owned bands before it is carried over.
    for (TBRCustomBand* b : FBandList)
        if (std::any_of(FBands.begin(), FBands.end(), [b](const auto& owned) { return owned.get() == b; }))
            RegisterBand(b, list);
    for (const auto& b : FBands)
        RegisterBand(b.get(), list);
    FBandList = std::move(list);
    SetBandValues();
}

void TCustomBandReport::SetBandValues()
{
    if (FDestroying)
        return;
    const TBRPage& page = *FPage;
    const double full = page.NativeWidth() - page.NativeLeftMargin() - page.NativeRightMargin();
    // The spaces between the columns come off before the division. With a full width of 1900, a
    // column space of 100 and 2 columns, each column is (1900 - 100) / 2 = 900 wide.
    const double column = (full - page.NativeColumnSpace() * (page.Columns() - 1)) / page.Columns();
    for (TBRCustomBand* band : FBandList) {
        // A child takes the width rule of the first band up its chain that is not a child.
        TBRCustomBand* rule = band;
        for (auto* child = dynamic_cast<TBRChildBand*>(rule); child && child->ParentBand();
             child = dynamic_cast<TBRChildBand*>(rule))
            rule = child->ParentBand();
        using enum TBRBandType;
        const TBRBandType type = rule->BandType();
        // Titles, page headers, page footers, summaries and overlays span the page between its
        // margins; the other types get one column. The type is that of the band found above, so
        // the child of a title's child is also full width.
        const bool fullWidth = type == rbTitle || type == rbPageHeader || type == rbPageFooter || type == rbSummary || type == rbOverlay;
        band->Size().SetNativeWidth(fullWidth ? full : column);
    }
}

// Text measuring -------------------------------------------------------------------------

const QFontMetrics& TCustomBandReport::Metrics(const QFont& Font) const
{
    // Keeps the metrics of one font, the last one asked for, since neighbouring calls often use
    // the same font. The returned reference is good until a call with a different font replaces
    // the entry.
    if (!FMetrics || FMetrics->first != Font)
        FMetrics.emplace(Font, QFontMetrics(Font, &FReference));
    return FMetrics->second;
}

int TCustomBandReport::TextWidth(const QFont& Font, const QString& Text) const
{
    // One unit more than the advance width, so that a box sized from this value is slightly wider
    // than its text.
    return Metrics(Font).horizontalAdvance(Text) + 1;
}

// The height of one line in this font, whatever the text holds; line breaks are not counted.
int TCustomBandReport::TextHeight(const QFont& Font, const QString& Text) const { return Metrics(Font).height(); }

// Output ----------------------------------------------------------------------------------

bool TCustomBandReport::NewBRPrinter()
{
    // A running report still draws on its printer, so the printer is not replaced during a run and
    // the caller gets false.
    if (!FAvailable || RunningInBackground())
        return false;
    auto printer = std::make_unique<TBRPrinter>(FPreviewSide.get(), PrinterDevice());
    // The client of the old printer moves to the new one. Print and ExportToFilter take the old
    // printer away beforehand, so their new printer starts without a client.
    if (FBRPrinter)
        printer->SetClient(FBRPrinter->Client());
    printer->OnAfterPreview = [this](TBRPrinter& Sender) {
        if (AfterPreview)
            AfterPreview(&Sender);
    };
    FBRPrinter = std::move(printer);
    return true;
}

void TCustomBandReport::ApplyPrinterSettings() { ApplyPrinterSettingsTo(*FBRPrinter, FPrinterSettings); }

void TCustomBandReport::ApplyPrinterSettingsTo(TBRPrinter& Printer, const TBRPrinterSettings& Settings) const
{
    TBRPrinter& printer = Printer;
    const TBRPrinterSettings& s = Settings;
    printer.SetPrinterIndex(s.PrinterIndex);
    printer.SetPaperSize(FPage->PaperSize());
    printer.SetOrientation(FPage->Orientation());
    if (printer.PaperSize() == TBRPaperSize::Custom || printer.PaperSize() == TBRPaperSize::Default) {
        const bool landscape = FPage->Orientation() == TPrinterOrientation::poLandscape;
        const int w = Round(FPage->NativeWidth()), l = Round(FPage->NativeLength());
        // The printer wants the sheet as it lies in upright form, while the page holds its sizes
        // as they are read. A landscape page 2970 wide and 2100 long is therefore passed on with
        // paper width 2100 and length 2970.
        printer.PrinterSettings().SetPaperWidth(landscape ? l : w);
        printer.PrinterSettings().SetPaperLength(landscape ? w : l);
    }
    printer.SetCopies(s.Copies);
    printer.SetOutputBin(s.OutputBin);
    printer.SetFirstPage(s.FirstPage);
    printer.SetLastPage(s.LastPage);
    printer.SetDuplex(s.Duplex);
    TPrinterSettings& device = printer.PrinterSettings();
    device.UseStandardPrinter = s.UseStandardPrinter;
    device.PrintMetafile = s.PrintMetafile;
    device.UseCustomBinCode = s.UseCustomBinCode;
    device.CustomBinCode = s.CustomBinCode;
    device.UseCustomPaperCode = s.UseCustomPaperCode;
    device.CustomPaperCode = s.CustomPaperCode;
    device.PrintQuality = s.PrintQuality;
    device.Collate = s.Collate;
    device.ColorOption = s.ColorOption;
    device.UseExtendedDuplex = s.UseExtendedDuplex;
    device.ExtendedDuplex = s.ExtendedDuplex;
    device.OnApplyPrinterSettings = OnApplyPrinterSettings;
    device.OnGetPrinterSettings = OnGetPrinterSettings;
}

void TCustomBandReport::AddPageLink(TBRPrintable& Control, const QRect& Rect)
{
    // Records where a control was printed, together with its text and the current record number,
    // on the link page that is open. Without preview links, or with no link page open, nothing is
    // kept.
    if (!UsePreviewLinks || !currLinkPage)
        return;
    TPageItemRec item;
    item.controlname = Control.Name();
    item.controlclass = ClassNameOf(Control);
    item.recordnumber = RunContext().CurrentDetail;
    item.left = Rect.left();
    item.top = Rect.top();
    item.width = Rect.width();
    item.height = Rect.height();
    QString text;
    Control.GetFieldString(text);
    item.textcontent = text;
    currLinkPage->addItemRec(std::move(item));
}

void TCustomBandReport::SetHideBands(bool Value)
{
    if (Value == FHideBands)
        return;
    FHideBands = Value;
    SetBandValues();
}

void TCustomBandReport::Modify()
{
    if (FModified)
        return;
    FModified = true;
}

void TCustomBandReport::Print()
{
    // A report that belongs to a composite prints the whole composite, not just its own part.
    if (ParentComposite) {
        ParentComposite->Print();
        return;
    }
    // A printer that writes a PDF file gets the report's own PDF: its text is the text the
    // report printed, searchable and copyable, Japanese included; its pages are the preview's.
    if (const QString pdf = PrinterDevice()->PdfFileName(); !pdf.isEmpty() && FAvailable) {
        TBRPDFDocumentFilter filter(pdf);
        filter.SetDocumentInfo(QStringLiteral("Orvan4"), QString(), ReportTitle, QString());
        ExportToFilter(filter);
        // Zero means no limit. The page range applies to one print job, so it is cleared here and
        // in the restore step below; the next print starts with the whole report again.
        FPrinterSettings.FirstPage = FPrinterSettings.LastPage = 0;
        AfterPrint();
        return;
    }
    // The old printer may belong to a preview that is still open. It is set aside and handed back
    // on each way out, so that the preview keeps its pages.
    std::unique_ptr<TBRPrinter> previous = std::move(FBRPrinter);
    if (!FAvailable || !NewBRPrinter() || !FBRPrinter->PrinterOK()) {
        FBRPrinter = std::move(previous);
        return;
    }
    // The pages are laid out as the preview lays them out, into the page store, and the stored
    // pages are printed: paper breaks exactly where the preview does, and thin rules keep the
    // width they have on screen.
    FBRPrinter->SetDestination(TBRPrinterDestination::brdMetafile);
    std::unique_ptr<TBRProgressForm> progress;
    if (FShowProgress) {
        progress = std::make_unique<TBRProgressForm>(*FBRPrinter, QCoreApplication::translate("TBRProgressForm", "Printing progress"),
                                                     [this] { UserCancel = true; });
        progress->show();
        FBRPrinter->SetClient(progress.get());
    } else {
        FBRPrinter->SetClient(nullptr);
    }
    auto restore = [&] {
        FBRPrinter = std::move(previous);
        FPrinterSettings.FirstPage = FPrinterSettings.LastPage = 0;
    };
    try {
        CreateReport(false);
        // The progress form refers to the printer and counts the layout run, so it goes before the
        // stored pages are sent. Pages are sent just when the run has finished and was not
        // cancelled; a partial document is not printed.
        progress.reset();
        if (!FCancelled && !UserCancel && FBRPrinter->Status() == TBRPrinterStatus::mpFinished)
            FBRPrinter->Print();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TCustomBandReport::Preview()
{
    if (FPrinterSettings.PrintMetafile)
        PrintStoredPages = true;
    // One preview at a time: while the window of the current printer is showing, a second call
    // does nothing.
    if (FBRPrinter && FBRPrinter->ShowingPreview())
        return;
    QCoreApplication::processEvents();
    if (CreateInBGThread) {
        PreviewModeless();
        return;
    }
    if (!NewBRPrinter())
        return;
    SetUpPreviewPrinter();
    // The window opens before the report runs, so a failing or cancelled run has a window to deal
    // with. A standard exception is logged, closes the window and ends here.
    FBRPrinter->Preview();
    try {
        CreateReport(false);
    } catch (const std::exception& e) {
        // The error closes the preview; the caller is not troubled with it.
        qCWarning(lcReport).noquote() << QStringLiteral("Report \"%1\" failed: %2").arg(ReportTitle, QString::fromUtf8(e.what()));
        if (FBRPrinter) {
            FBRPrinter->ClosePreview();
            FBRPrinter.reset();
        }
        return;
    }
    if (OnPreviewShowing)
        OnPreviewShowing(*this);
    if (FCancelled) {
        FBRPrinter.reset();
        return;
    }
    const bool shown = FBRPrinter && FBRPrinter->ShowingPreview();
    // Blocks the caller until the window closes, but keeps handling events and sleeps between
    // them. The printer is tested on each turn because the close event, handled inside this loop,
    // can free it.
    while (FBRPrinter && FBRPrinter->ShowingPreview() && !QCoreApplication::closingDown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The window has closed: its pages go with it.
    if (shown)
        FBRPrinter.reset();
}

// Here the report runs to its end first and the window opens on the complete result, the other way
// round from Preview. An error in the run goes on to the caller.
void TCustomBandReport::PreviewModal()
{
    if (FPrinterSettings.PrintMetafile)
        PrintStoredPages = true;
    if (CreateInBGThread) {
        PreviewModeless();
        return;
    }
    if ((FBRPrinter && FBRPrinter->ShowingPreview()) || !NewBRPrinter())
        return;
    SetUpPreviewPrinter();
    CreateReport(false);
    if (OnPreviewShowing)
        OnPreviewShowing(*this);
    if (FCancelled)
        FBRPrinter.reset();
    else
        FBRPrinter->PreviewModal();
}

void TCustomBandReport::SetUpPreviewPrinter()
{
    TBRPrinter& printer = *FBRPrinter;
    // The pages are stored, not sent to paper, so that the window can show them. The callbacks
    // lead back into this report: printer setup and export from the window work on the report
    // itself, which owns the printer and so outlives it.
    printer.SetDestination(TBRPrinterDestination::brdMetafile);
    printer.SetMaster(this);
    printer.OnPrintSetup = [this](TBRPrinter&) { PrinterSetup(); };
    printer.OnExportToFilter = [this](TBRExportFilter& Filter) { ExportToFilter(Filter); };
    printer.SetTitle(ReportTitle);
    if (OnPreview)
        printer.OnPreview = OnPreview;
    ApplyPrinterSettings();
}

// Background runs ----------------------------------------------------------------------------

bool TCustomBandReport::RunningInBackground() const { return BGThread && BGThread->isRunning(); }

void TCustomBandReport::WaitForBackgroundRun()
{
    if (BGThread)
        BGThread->wait();
}

void TCustomBandReport::StartBackgroundRun()
{
    // The old thread object goes first, and with it the connections made on its finished signal,
    // so that they cannot act on the new run.
    BGThread.reset();
    // The run is taken here, before the worker starts: a cancel that comes before the worker
    // has begun still stops it, and nothing else starts a run meanwhile.
    FAvailable = false;
    FCancelled = false;
    FClaimedForBackground = true;
    TBRPrinter* printer = FBRPrinter.get();
    // An exception must not leave the thread function, as that would end the program. A standard
    // exception is logged and turned into a cancelled run, which the finished handler below then
    // cleans up.
    BGThread = std::make_unique<TBRCreateReportThread>([this] {
        try {
            CreateReport(false);
        } catch (const std::exception& e) {
            qCWarning(lcReport).noquote() << QStringLiteral("Report \"%1\" failed: %2").arg(ReportTitle, QString::fromUtf8(e.what()));
            FCancelled = true;
        }
    });
    // The printer of a cancelled run is freed on the report's own thread, not the worker's.
    QObject::connect(BGThread.get(), &QThread::finished, this, [this, printer] {
        // The pointer taken at the start is compared, so that a printer made since then for
        // another purpose is left alone.
        if (FCancelled && !FDestroying && FBRPrinter.get() == printer)
            FBRPrinter.reset();
    });
    BGThread->start();
}

void TCustomBandReport::PreviewModeless()
{
    if (FPrinterSettings.PrintMetafile)
        PrintStoredPages = true;
    if ((FBRPrinter && FBRPrinter->ShowingPreview()) || !NewBRPrinter())
        return;
    SetUpPreviewPrinter();
    FBRPrinter->Preview();
    StartBackgroundRun();
}

void TCustomBandReport::PrintBackground()
{
    if (!NewBRPrinter() || !FBRPrinter->PrinterOK())
        return;
    FBRPrinter->SetDestination(TBRPrinterDestination::brdMetafile);
    // NewBRPrinter may have carried over the client of the previous printer; this run reports to
    // nobody.
    FBRPrinter->SetClient(nullptr);
    StartBackgroundRun();
    // The stored pages go to the printer once the worker has made them.
    QObject::connect(BGThread.get(), &QThread::finished, this, [this] {
        if (!FCancelled && FBRPrinter && FBRPrinter->Status() == TBRPrinterStatus::mpFinished)
            FBRPrinter->Print();
    });
}

// Composite parts ----------------------------------------------------------------------------

void TCustomBandReport::RunInComposite(TBRCompositePart& Part) { RunPart(Part, nullptr); }

void TCustomBandReport::ExportComposite(TBRExportFilter& Filter, TBRCompositePart& Part)
{
    SetZoom(100);
    RunPart(Part, &Filter);
}

void TCustomBandReport::RunPart(TBRCompositePart& Part, TBRExportFilter* Filter)
{
    // Checked before anything is borrowed, so a busy report leaves the composite's printer where
    // it is.
    if (!FAvailable)
        return;
    // The report borrows the composite's printer and run state for its part.
    std::unique_ptr<TBRPrinter> own = std::move(FBRPrinter);
    FBRPrinter = std::move(Part.Printer);
    FRunContext = &Part.Context;
    FCompositeLast = Part.Last;
    FPagecount = Part.PageCount;
    // To start on a new sheet, the position is put at the very end of the paper, where
    // AvailableSpace, outside a streaming export, has no room left to offer. Otherwise printing
    // goes on right below the part before it.
    FCurrentY = StartNewPageInComposite && Part.PageCount > 0 ? Round(PaperLengthNative()) : Part.CurrentY;
    std::unique_ptr<TBRProgressForm> progress;
    if (Filter) {
        FExportFilter = Filter;
        FExporting = true;
        Filter->SetOwner(this);
        Filter->SetOriginalBRPrinter(own.get());
        FFinalPass = false;
        if (FShowProgress) {
            progress = std::make_unique<TBRProgressForm>(*FBRPrinter, QCoreApplication::translate("TBRProgressForm", "Export Progress"),
                                                         [this] { UserCancel = true; });
            progress->show();
            FBRPrinter->SetClient(progress.get());
        }
    }
    // Hands the printer, the position and the page count back to the composite when the method
    // ends, also by an exception, so that the next part continues from there. The report's own
    // printer and run context return at the same moment.
    struct TGiveBack {
        TCustomBandReport& R;
        TBRCompositePart& Part;
        std::unique_ptr<TBRPrinter>& Own;
        ~TGiveBack()
        {
            Part.CurrentY = R.FCurrentY;
            Part.PageCount = R.FPagecount;
            Part.Printer = std::move(R.FBRPrinter);
            R.FBRPrinter = std::move(Own);
            R.FRunContext = &R.FOwnContext;
            R.FCompositeLast = false;
            R.FExportFilter = nullptr;
            R.FExporting = false;
            R.FFinalPass = true;
        }
    } giveBack{*this, Part, own};
    CreateReport(true);
    if (progress && Part.Printer)
        Part.Printer->SetClient(nullptr);
}

// Runs the report into stored pages without showing or printing them. The printer stays with the
// report afterwards, and the page count is taken over just for a run that was not cancelled.
void TCustomBandReport::Prepare()
{
    if (!NewBRPrinter())
        return;
    FBRPrinter->SetDestination(TBRPrinterDestination::brdMetafile);
    FBRPrinter->SetMaster(this);
    FBRPrinter->SetTitle(ReportTitle);
    CreateReport(false);
    if (!FCancelled && FBRPrinter)
        FPreparedPages = FBRPrinter->PageCount();
}

bool TCustomBandReport::PageContainsText(const QString& AText, const TMetafile& Page, bool MatchCase) const
{
    return TBRPageTextSearch().Contains(AText, Page, MatchCase);
}

// Shows the dialog and spreads its answers: Settings receives the copies, the printer and the page
// range, while User receives the fuller set of choices. If the user backs out, the result is false
// and the orientation and both settings are unchanged. The printer may be null.
bool ExecutePrinterSetup(TPrinterDevice& Device, const TBRPrinter* Printer, TPrinterOrientation& Orientation,
                         TBRPrinterSettings& Settings, TBRPrinterSettings& User)
{
    TBRPrintDialog dialog(&Device);
    const bool finished = Printer && Printer->Status() == TBRPrinterStatus::mpFinished;
    // A finished report limits the range to its real pages; before that the count is unknown, and
    // 0 to 9999 is offered.
    dialog.MinPage = finished ? 1 : 0;
    dialog.MaxPage = finished ? Printer->PageCount() : 9999;
    dialog.Options = poPageNums | poWarning;
    dialog.Orientation = Orientation == TPrinterOrientation::poLandscape ? 2 : 1;
    dialog.SetCopies(Settings.Copies);
    if (!dialog.Execute())
        return false;
    Orientation = dialog.Orientation == 2 ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
    Settings.Copies = dialog.Copies();
    Settings.PrinterIndex = Device.PrinterIndex();
    // The paper source the dialog chose, by its code (driver codes above 255 less 256).
    const int bin = dialog.OutputBin > 255 ? dialog.OutputBin - 256 : dialog.OutputBin;
    User.OutputBin = Settings.OutputBin;
    for (int i = 0; i <= int(TBRBin::Last); ++i)
        if (BinCode(TBRBin(i)) == bin) {
            User.OutputBin = TBRBin(i);
            break;
        }
    User.ExtendedDuplex = dialog.DuplexCode;
    User.PrintQuality = dialog.PrintQuality;
    User.Collate = dialog.Collate;
    User.ColorOption = dialog.ColorOption;
    User.Copies = dialog.Copies();
    User.Orientation = Orientation;
    User.PrinterIndex = Settings.PrinterIndex;
    User.Duplex = dialog.Duplex;
    User.CustomPaperCode = dialog.PaperSize;
    const bool range = dialog.PrintRange == TPrintRange::prPageNums;
    Settings.FirstPage = User.FirstPage = range ? dialog.FromPage : 0;
    Settings.LastPage = User.LastPage = range ? dialog.ToPage : 0;
    return true;
}

void TCustomBandReport::PrinterSetup()
{
    TPrinterOrientation orientation = FPage->Orientation();
    if (!ExecutePrinterSetup(*PrinterDevice(), FBRPrinter.get(), orientation, FPrinterSettings, UserPrinterSettings)) {
        // Tag tells the outcome to the caller: 1 when the dialog was dismissed, 0 when it was
        // accepted.
        Tag = 1;
        return;
    }
    FPage->SetOrientation(orientation);
    Tag = 0;
}

void TCustomBandReport::ExportToFilter(TBRExportFilter& Filter)
{
    SetZoom(100);
    bool handled = false;
    // The handler can take over the whole export by setting handled; nothing has been set aside at
    // that point, so leaving is simple.
    if (OnExport)
        OnExport(*this, handled);
    if (handled || !FAvailable)
        return;
    std::unique_ptr<TBRPrinter> previous = std::move(FBRPrinter);
    // The filter and the export flags must stand before CreateReport, which starts the filter and
    // feeds it page by page. With FFinalPass false, the run ends by dropping its own document,
    // since the result is what the filter wrote. The filter can still reach the earlier printer.
    FExportFilter = &Filter;
    FExporting = true;
    Filter.SetOwner(this);
    Filter.SetOriginalBRPrinter(previous.get());
    FFinalPass = false;
    NewBRPrinter();
    FBRPrinter->SetDestination(TBRPrinterDestination::brdMetafile);
    std::unique_ptr<TBRProgressForm> progress;
    if (FShowProgress) {
        progress = std::make_unique<TBRProgressForm>(*FBRPrinter, QCoreApplication::translate("TBRProgressForm", "Export Progress"),
                                                     [this] { UserCancel = true; });
        progress->show();
        FBRPrinter->SetClient(progress.get());
    }
    auto restore = [&] {
        FBRPrinter = std::move(previous);
        FExportFilter = nullptr;
        FExporting = false;
        FFinalPass = true;
    };
    try {
        CreateReport(false);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TCustomBandReport::Cancel()
{
    // An idle report has nothing to cancel. During a run the flag is set and the printer is told
    // as well; CreateReport then skips the last page end and aborts the document instead of ending
    // it.
    if (FAvailable)
        return;
    FCancelled = true;
    if (FBRPrinter)
        FBRPrinter->Cancel();
}

bool TCustomBandReport::event(QEvent* Event)
{
    switch (int(Event->type())) {
    case BRPM_PRINTAGAIN:
        Print();
        return true;
    case BRPM_PREVIEWCLOSED:
        // With no run going on, the printer can be freed along with its pages. During a run it is
        // still in use, so the run is just cancelled, and whoever started it frees the printer.
        if (FAvailable) {
            if (FBRPrinter)
                FBRPrinter->SetShowingPreview(false);
            FBRPrinter.reset();
        } else {
            Cancel();
        }
        return true;
    default:
        return TBRBasePanel::event(Event);
    }
}

// The run ---------------------------------------------------------------------------------

void TCustomBandReport::ForAllPrintables(const std::function<void(TBRPrintable&)>& Action)
{
    for (const auto& p : FPrintables)
        Action(*p);
    for (TBRCustomBand* band : OwnedBands())
        for (const auto& p : band->Printables())
            Action(*p);
}

void TCustomBandReport::ExecuteController() { FController->Execute(); }

void TCustomBandReport::CreateReport(bool FromComposite)
{
    // Takes the claim and clears it in one step. A run claimed by StartBackgroundRun passes
    // although FAvailable is already false; any other call during a run returns. The claimed run
    // also keeps FCancelled as it is, so a cancel that came before the worker began still counts.
    const bool claimed = FClaimedForBackground.exchange(false);
    if (!FAvailable && !claimed)
        return;
    const bool wasVisible = Visible;
    TBRPage& page = *FPage;
    // Margins that together exceed the page would give a negative width. On a page 1000 wide,
    // margins of 600 and 500 leave -100, so both become 0; top and bottom are handled alike.
    if (page.NativeWidth() - page.NativeLeftMargin() - page.NativeRightMargin() < 0)
        page.SetNativeMargins(0, page.NativeTopMargin(), 0, page.NativeBottomMargin());
    if (page.NativeLength() - page.NativeTopMargin() - page.NativeBottomMargin() < 0)
        page.SetNativeMargins(page.NativeLeftMargin(), 0, page.NativeRightMargin(), 0);
    FAvailable = false;
    if (!claimed)
        FCancelled = false;
    FLastPage = false;
    FAllDataSets.clear();
    // Looked up afresh for each run by name. This control is printed at the start of a page,
    // beneath the bands, and EndPage leaves it out so that it does not print twice.
    FBackgroundcontrol = nullptr;
    for (const auto& p : FPrintables)
        if (!BackImageControl.isEmpty() && p->Name() == BackImageControl)
            FBackgroundcontrol = p.get();
    // Whatever ends the run, also an error, leaves the report ready for the next one.
    struct TRestore {
        TCustomBandReport& R;
        bool Visible;
        ~TRestore()
        {
            R.FAllDataSets.clear();
            R.Visible = Visible;
            R.FAvailable = true;
        }
    } restore{*this, wasVisible};

    bool printReport = true;
    if (BeforePrint)
        BeforePrint(*this, printReport);
    if (!printReport)
        return;
    TBRPrinter& printer = *FBRPrinter;
    const TBRUnit savedUnits = Units();
    bool prepared = false;
    try {
        SetUnits(TBRUnit::Native);
        // A composite part goes on in the composite's document, from where the last one ended.
        if (!FromComposite) {
            ApplyPrinterSettings();
            printer.SetTitle(ReportTitle);
            printer.SetCompression(Options.Compression);
            printer.BeginDoc();
            // -1 says that no page is open yet: AvailableSpace answers 0, and EndPage does its
            // bookkeeping without printing a footer.
            FCurrentY = -1;
            FPagecount = 0;
        }
        // Starting in the last column makes the first call of NewColumn go over to a new page,
        // which becomes page 1.
        FCurrentColumn = page.Columns();
        if (FExporting && FExportFilter && !FExportFilter->Active())
            FExportFilter->Start(Round(page.NativeWidth()), Round(page.NativeLength()), Font);
        ResetPageFooterSize();
        FCurrentX = Round(page.NativeLeftMargin());
        // Done in native units and before the data sets are registered, so the widths and the
        // controllers match the bands as they are now.
        RebuildBandList();
        FController->RegisterDataSets(FAllDataSets);
        FEnvironment.SetDatasets(&FAllDataSets);
        FEnvironment.Report = this;
        BRGlobalEnvironment().Prepare();
        FEnvironment.Prepare();
        // From here on the environments are open, and the error path below must close them again.
        // An error before this point skips those steps.
        prepared = true;
        EvPageNumber = FEnvironment.GetConstant(QStringLiteral("PAGENUMBER"));
        EvColumnNumber = FEnvironment.GetConstant(QStringLiteral("COLUMNNUMBER"));
        EvReportTitle = FEnvironment.GetConstant(QStringLiteral("REPORTTITLE"));
        TBREvEnvironment::SetStringConstant(EvReportTitle, ReportTitle);
        // A composite part goes on numbering from where the report before it ended.
        TBREvEnvironment::SetIntegerConstant(EvPageNumber, FPagecount);
        for (TBRCustomBand* band : FBandList)
            band->ResetPrinting();
        FController->PrepareRun();
        ForAllPrintables([](TBRPrintable& p) { p.PreparePrinting(); });
        FRunContext->Composite = FromComposite;
        FRunContext->BreakFlag = false;
        if (UsePreviewLinks) {
            FPageLinkInfoList.Initialise();
            currLinkPage = std::make_unique<TBRLinkPage>();
        }
        ExecuteController();
        // A part that is not the last leaves its page open for the part that follows. The last
        // part, or a report on its own, closes the page and finishes the filter. FLastPage is set
        // before EndPage, which needs it to decide about the footer.
        if (!FromComposite || FCompositeLast) {
            FCurrentX = Round(page.NativeLeftMargin());
            FLastPage = true;
            if (!FCancelled)
                EndPage();
            if (FExporting && FExportFilter)
                FExportFilter->Finish();
        }
    } catch (...) {
        if (prepared) {
            ForAllPrintables([](TBRPrintable& p) { p.UnPreparePrinting(); });
            FController->UnprepareRun();
            FEnvironment.Unprepare();
            BRGlobalEnvironment().Unprepare();
        }
        SetUnits(savedUnits);
        // The composite ends its own document.
        if (!FromComposite)
            printer.AbortDoc();
        FEnvironment.Report = nullptr;
        throw;
    }
    SetUnits(savedUnits);
    ForAllPrintables([](TBRPrintable& p) { p.UnPreparePrinting(); });
    FController->UnprepareRun();
    FEnvironment.Unprepare();
    BRGlobalEnvironment().Unprepare();
    FEnvironment.Report = nullptr;
    if (FromComposite)
        return;
    // An export has already given its pages to the filter, so its document is dropped in the same
    // way as a cancelled one.
    if (FCancelled || !FFinalPass)
        printer.AbortDoc();
    else
        printer.EndDoc();
}

void TCustomBandReport::ResetPageFooterSize()
{
    FPageFooterSize = 0;
    for (TBRCustomBand* band : FBandList) {
        if (band->BandType() != TBRBandType::rbPageFooter || !band->Enabled)
            continue;
        // A footer's height includes its enabled children, as they print below it. This sum is the
        // space that AvailableSpace holds back and the place where EndPage starts the footer.
        for (TBRCustomBand* b = band; b; b = b->ChildBand())
            if (b->Enabled)
                FPageFooterSize += b->Size().NativeHeight();
    }
}

// The report's own paper: the printer is given the same size, and a machine without
// printers keeps the layout of the report.
double TCustomBandReport::PaperLengthNative() const { return FPage->NativeLength(); }

int TCustomBandReport::AvailableSpace() const
{
    if (FAvailable || FCurrentY == -1 || !FBRPrinter)
        return 0;
    // A streaming filter has no page end to respect, so the full paper length is reported however
    // far down the position is.
    if (FExporting && FExportFilter && FExportFilter->Streaming())
        return Round(PaperLengthNative());
    // With a paper length of 2970, a bottom margin of 100, a footer of 200 and the position at
    // 1000, 1670 remain. The result can be negative.
    return Round(PaperLengthNative() - FPage->NativeBottomMargin() - FPageFooterSize - FCurrentY);
}

void TCustomBandReport::PrintBand(TBRCustomBand* Band)
{
    if (!Band)
        return;
    if (Band->AlignToBottom) {
        // The footer is left off the last page in this case, so a summary may sink into its space,
        // right down to the margin.
        if (Band->BandType() == TBRBandType::rbSummary && !Options.LastPageFooter)
            FPageFooterSize = 0;
        const double height = Band->Size().NativeHeight();
        const int needed = Round(height + FPage->NativeBottomMargin() + FPageFooterSize);
        const int paper = Round(PaperLengthNative());
        // Moves down just when the band still fits. With paper 2970, height 300, margin 100 and
        // footer 200, 600 are needed; from position 1000 there are 1970, so the band starts at
        // 2370 and ends where the footer begins.
        if (paper - FCurrentY >= needed)
            FCurrentY = paper - Round(height) - Round(FPage->NativeBottomMargin() + FPageFooterSize);
    }
    Band->PrintContents();
}

void TCustomBandReport::PrintRepeatedHeaders()
{
    for (TBRCustomBand* header : FController->ColHeaders()) {
        const TBRBandType type = header->BandType();
        // The header prints under the column header type, so it is treated as one for this moment,
        // and then gets its own type back. The mark left on it records that this page or column
        // already shows it.
        header->SetBandType(TBRBandType::rbColumnHeader);
        PrintBand(header);
        header->SetBandType(type);
        header->FPrintedInHeader = true;
    }
}

void TCustomBandReport::NewColumn()
{
    const TBRPage& page = *FPage;
    // Past the last column a new page is opened without headers, since they are printed further
    // down for both cases. Otherwise the position moves right by one column and its space, and
    // back up to the top of the column area.
    if (FCurrentColumn >= page.Columns()) {
        FCurrentColumn = 1;
        FCurrentX = Round(page.NativeLeftMargin());
        NewPage(false);
    } else {
        const TBRCustomBand* detail = FindBand(TBRBandType::rbDetail);
        const int width = detail ? Round(detail->Size().NativeWidth())
                                 : int((page.NativeWidth() - (page.NativeLeftMargin() + page.NativeRightMargin())
                                        - Round(page.NativeColumnSpace()) * (page.Columns() - 1)) / page.Columns());
        FCurrentX += Round(page.NativeColumnSpace()) + width;
        FCurrentY = FColumnTopPosition;
        ++FCurrentColumn;
    }
    TBREvEnvironment::SetIntegerConstant(EvColumnNumber, FCurrentColumn);
    // The first column of page 1 gets no repeat here; later columns and pages do.
    if (!(FCurrentColumn == 1 && FPagecount == 1))
        PrintRepeatedHeaders();
    FColumnBodyTop = FCurrentY;
}

void TCustomBandReport::PaintPageBackground()
{
    TBRPrinter& printer = *FBRPrinter;
    // White counts as plain paper and is not painted. Any other colour is filled on the canvas in
    // a final pass and sent to the filter as a rectangle during an export.
    if (BackgroundColor != QColor(Qt::white)) {
        if (printer.Canvas() && FFinalPass)
            printer.Canvas()->fillRect(QRect(0, 0, printer.XSize(FPage->NativeWidth()), printer.YSize(FPage->NativeLength())),
                                       BackgroundColor);
        if (FExporting)
            ExportRectangle(QRectF(0, 0, FPage->NativeWidth(), FPage->NativeLength()), BackgroundColor);
    }
    if (FBackgroundcontrol)
        FBackgroundcontrol->PrintAt(0, 0);
}

void TCustomBandReport::ExportRectangle(const QRectF& Native, const QColor& Fill)
{
    if (!FExportFilter || !FBRPrinter)
        return;
    if (!FExportShape)
        FExportShape = std::make_unique<TBRShape>();
    // One shape is reused for the backgrounds. Its own left and top stay 0 because the place on
    // the page is passed separately to the filter.
    TBRShape& shape = *FExportShape;
    shape.SetName(QStringLiteral("Background"));
    shape.Shape = TBRShapeType::brsRectangle;
    shape.Pen = QPen(Qt::NoPen);
    shape.Brush = QBrush(Fill);
    shape.Size().SetNativeLeft(0);
    shape.Size().SetNativeTop(0);
    shape.Size().SetNativeWidth(Native.width());
    shape.Size().SetNativeHeight(Native.height());
    FExportFilter->AcceptGraphic(FBRPrinter->XPos(Native.left()), FBRPrinter->YPos(Native.top()), &shape);
}

void TCustomBandReport::NewPage(bool PrintHeaders)
{
    // The old page must be finished first: its footer and links still belong to the old page
    // number, which is raised on the next line.
    EndPage();
    ++FPagecount;
    if (UsePreviewLinks) {
        currLinkPage = std::make_unique<TBRLinkPage>();
        currLinkPage->pagenumber = FPagecount;
    }
    if (FExporting && FExportFilter)
        FExportFilter->NewPage();
    ++FRunContext->PageCounter;
    TBREvEnvironment::SetIntegerConstant(EvPageNumber, FPagecount);
    TBRPrinter& printer = *FBRPrinter;
    // An export run opens a printer page for page 1 alone; the filter hears of each further page
    // through its own call above.
    if (FFinalPass || FPagecount == 1)
        printer.NewPage();
    if (printer.Destination() == TBRPrinterDestination::brdPrinter && !printer.IsPrinting()) {
        const bool inRange = (FPrinterSettings.FirstPage == 0 || FPagecount >= FPrinterSettings.FirstPage)
            && (FPrinterSettings.LastPage == 0 || FPagecount <= FPrinterSettings.LastPage);
        if (inRange) {
            printer.Cancel();
            Cancel();
            return;
        }
    }
    FCurrentY = Round(FPage->NativeTopMargin());
    if (OnStartPage)
        OnStartPage(*this);
    PaintPageBackground();
    if (FPagecount > 1 || Options.FirstPageHeader)
        PrintBand(FindBand(TBRBandType::rbPageHeader));
    FColumnTopPosition = FCurrentY;
    FCurrentColumn = 1;
    // The title has not been printed yet, so its height is added here. Further columns on page 1
    // then begin below the title instead of beside it.
    if (FPagecount == 1)
        if (const TBRCustomBand* title = FindBand(TBRBandType::rbTitle))
            FColumnTopPosition += Round(title->Size().NativeHeight());
    if (PrintHeaders && FPagecount > 1)
        PrintRepeatedHeaders();
    FColumnBodyTop = FCurrentY;
}

void TCustomBandReport::StoreLinkPage()
{
    if (!UsePreviewLinks)
        return;
    // Moving the page out leaves the current one empty until the next NewPage. If there is none, a
    // blank entry is stored, so that in a report running on its own entry 1 stays with page 1,
    // entry 2 with page 2 and so on.
    FPageLinkInfoList.addPageRec(currLinkPage ? std::move(currLinkPage) : std::make_unique<TBRLinkPage>());
}

void TCustomBandReport::EndPage()
{
    // The filter and the link list hear of an end also before the first page: it is the first
    // half of every page break, the first one included (link entry 0 stands before page 1).
    if (FCurrentY == -1 || FPagecount == 0) {
        StoreLinkPage();
        if (FExporting && FExportFilter)
            FExportFilter->EndPage();
        return;
    }
    TBRPrinter& printer = *FBRPrinter;
    // The footer goes to its fixed place at the bottom, however full the page is, and back to the
    // left margin even if the last column was being filled.
    FCurrentY = Round(FPage->NativeLength() - FPage->NativeBottomMargin() - FPageFooterSize);
    FCurrentX = Round(FPage->NativeLeftMargin());
    if (!(FLastPage && !Options.LastPageFooter))
        PrintBand(FindBand(TBRBandType::rbPageFooter));
    // The report's own printables print at the end of the page, after the bands and the footer,
    // with their positions counted from the corner of the page.
    for (const auto& p : FPrintables)
        if (p.get() != FBackgroundcontrol)
            p->PrintAt(0, 0);
    if ((FFinalPass || FExporting) && Frame.AnyFrame() && printer.Canvas()) {
        // A QRect made from two points includes its lower right point, hence the -1: a right edge
        // at 700 makes 699 the last column inside the frame.
        const QRect margins(QPoint(printer.XPos(FPage->NativeLeftMargin()), printer.YPos(FPage->NativeTopMargin())),
                            QPoint(printer.XPos(FPage->NativeWidth() - FPage->NativeRightMargin()) - 1,
                                   printer.YPos(FPage->NativeLength() - FPage->NativeBottomMargin()) - 1));
        Frame.DrawFrame(*printer.Canvas(), margins, printer.XFactor(), printer.YFactor());
    }
    if (OnEndPage)
        OnEndPage(*this);
    // Stored after the footer and the report's printables, because they can still add their links
    // to this page.
    StoreLinkPage();
    if (FExporting && FExportFilter)
        FExportFilter->EndPage();
}

// TBandReport -------------------------------------------------------------------------------

TBandReport::TBandReport()
{
    SetController(std::make_unique<TBRController>(this, this));
}

void TBandReport::BindBands()
{
    TBRController& controller = DataController();
    // The slots are cleared first, so that a band removed or given another type does not stay
    // bound. The first detail, title and summary in the order added are taken; bands with a
    // controller of their own are passed over.
    controller.Detail = controller.Header = controller.Footer = nullptr;
    for (TBRCustomBand* band : OwnedBands()) {
        TBRCustomBand** slot = band->BandType() == TBRBandType::rbDetail ? &controller.Detail
                             : band->BandType() == TBRBandType::rbTitle  ? &controller.Header
                             : band->BandType() == TBRBandType::rbSummary ? &controller.Footer
                                                                         : nullptr;
        if (slot && !*slot && !dynamic_cast<TBRControllerBand*>(band))
            *slot = band;
    }
}

void TBandReport::ExecuteController()
{
    // Bound again right before the run, and the data handler is passed on here too, so that
    // changes made since the report was built take effect. The record count starts from 0 for each
    // run.
    BindBands();
    DataController().OnNeedData = OnNeedData;
    SetRecordCount(0);
    DataController().Execute();
}
