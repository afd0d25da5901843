#pragma once
// The report component: page setup, the bands in printing order, the run controller, the
// printer settings and the expression environment; and the run itself (Print, Preview,
// Prepare, ExportToFilter), which walks the data, prints the bands, breaks pages and columns
// and draws every page on the canvas of the run's page printer.
#include "reportengine/BRBand.h"
#include "reportengine/BRBasePanel.h"
#include "reportengine/BRController.h"
#include "reportengine/BRPage.h"
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/BRXPreviewEvent.h"
#include "reportengine/Evaluator.h"
#include "reportengine/PageInfoList.h"

#include <QFontMetrics>
#include <QImage>
#include <atomic>
#include <optional>
#include <functional>
#include <memory>
#include <vector>

class TBandReportPreview;
class TBRDataSet;
class TBRExportFilter;
class TBRShape;
class TPrinterDevice;

struct TBrevantOptions {
    bool FirstPageHeader = true;   // the page header also on page 1
    bool LastPageFooter = true;    // the page footer also on the last page
    bool Compression = false;      // stored pages compressed
};

// The state of one run that its bands, printables and export filters share. A report run
// alone has its own; the reports of a composite share the composite's, so that pages count
// on from one report to the next. No two runs share one, so runs may go on side by side.
struct TBRRunContext {
    // True while a page or column break caused by a detail band is being carried out.
    bool BreakFlag = false;
    // 0-based index of the detail record being printed.
    int CurrentDetail = 0;
    // Grows with every new page of the run (of every report of a composite).
    int PageCounter = 0;
    bool Composite = false;
    // The name of the text control printing now, for the exports that name each text's control.
    QString PrintingControl;
};

class TBRCompositeReport;
class TBRCreateReportThread;

// One report's share of a composite run: the composite's printer and run state, where the
// report starts and, once it has run, where it ended.
struct TBRCompositePart {
    std::unique_ptr<TBRPrinter>& Printer;
    TBRRunContext& Context;
    int CurrentY = 0;
    int PageCount = 0;
    // The last report ends the last page and finishes the export.
    bool Last = false;
};

class TCustomBandReport : public TBRBasePanel, public TBRPrinterReport, public TBREvReportContext {
public:
    TCustomBandReport();
    ~TCustomBandReport() override;

    TBRPage& Page() { return *FPage; }
    const TBRPage& Page() const { return *FPage; }
    TBRPrinterSettings& PrinterSettings() override { return FPrinterSettings; }
    TBRPrinterSettings UserPrinterSettings;
    TBREvEnvironment& Functions() { return FEnvironment; }
    TBRUnit Units() const { return FPage->Units(); }
    void SetUnits(TBRUnit Value);
    // 1 to 300; other values are ignored.
    void SetZoom(int Value) override;

    TBrevantOptions Options;
    QString ReportTitle;
    bool ShowProgress() const override { return FShowProgress; }
    void SetShowProgress(bool Value) { FShowProgress = Value; }
    QColor BackgroundColor = Qt::white;
    // The printable on the report drawn as every page's background.
    QString BackImageControl;
    // Records stop being added once the printer is past this page (0: no limit).
    int PagesInPreview = 0;
    int PreviewWidth() const { return FPreviewWidth > 0 ? FPreviewWidth : 500; }
    void SetPreviewWidth(int Value) { FPreviewWidth = Value; }
    int PreviewHeight() const { return FPreviewHeight > 0 ? FPreviewHeight : 500; }
    void SetPreviewHeight(int Value) { FPreviewHeight = Value; }
    bool PrevShowThumbs = true;
    bool PrevShowSearch = true;

    // The preview window's options; a preview controller (not owned) takes over from them.
    TBRPreviewController* PreviewController = nullptr;
    TBRFormStyle PrevFormStyle = TBRFormStyle::fsNormal;
    TBRZoomState PrevInitialZoom = TBRZoomState::brZoomOther;
    // Maximised unless the report asks for a window of its own size and place.
    Qt::WindowState PreviewInitialState = Qt::WindowMaximized;
    int PreviewLeft = 0;
    int PreviewTop = 0;
    TPrevSaveType PreviewDefaultSaveType = TPrevSaveType::stPDF;
    // The window's events. Sender is the window; a handler that sets Handled takes the action over.
    std::function<void(QObject* Sender, TStandPrevEventType EventType, const QString& ContName, bool& Handled)> OnStandPrevEvent;
    std::function<void(QObject* Sender, TStandPrevMouseEventType EventType, const TPageItemRec* ItemInfo)> onStandPrevMouseEvent;
    // Around reading and applying the printer's device mode (Sender, var Cancel, DevMode).
    TBRPrinterSettingsEvent OnGetPrinterSettings;
    TBRPrinterSettingsEvent OnApplyPrinterSettings;

    // Page links: with UsePreviewLinks every printed control leaves its rectangle per page.
    bool UsePreviewLinks = false;
    const TBRPageInfoList& PageLinkInfoList() const { return FPageLinkInfoList; }
    // Notes a control printed into Rect (printer pixels) on the current page.
    void AddPageLink(TBRPrintable& Control, const QRect& Rect);

    QStringList Description;
    // While set, the bands are kept off the design surface (label sheets being prepared).
    bool HideBands() const { return FHideBands; }
    void SetHideBands(bool Value);
    bool Modified() const { return FModified; }
    // Marks the report modified (the report has no design surface whose picture to drop).
    void Modify();
    bool AdjustScreenRes() const override { return true; }
    // Restored after every run, also one that failed.
    bool Visible = true;
    bool UserCancel = false;
    int Tag = 0;

    // Sender, var PrintReport.
    std::function<void(TCustomBandReport& Sender, bool& PrintReport)> BeforePrint;
    std::function<void(TCustomBandReport& Sender)> OnStartPage;
    std::function<void(TCustomBandReport& Sender)> OnEndPage;
    std::function<void(TBRPrinter& Sender)> OnPreview;
    std::function<void(TCustomBandReport& Sender)> OnPreviewShowing;
    std::function<void(QObject* Sender)> AfterPrintEvent;
    std::function<void(QObject* Sender)> AfterPreview;
    // Sender, var ExportHandled.
    std::function<void(TCustomBandReport& Sender, bool& ExportHandled)> OnExport;
    // The report document viewer's buttons and mouse.
    TBRPreviewXEvent OnPrevXEvent;

    // The printers a printed run goes to (not owned); the program's Qt printers by default.
    TPrinterDevice* PrinterDevice() const;
    void SetPrinterDevice(TPrinterDevice* Value) { FPrinterDevice = Value; }

    // Bands. The report owns them; the list holds them in printing order.
    TBRBand& CreateBand(TBRBandType BandType);
    template <class T>
    T& CreateBandOf()
    {
        auto band = std::make_unique<T>(*this);
        T& result = *band;
        AdoptBand(std::move(band));
        return result;
    }
    void RemoveBand(TBRCustomBand& Band);
    // Adds a band and its chain of children to a band list being built.
    void RegisterBand(TBRCustomBand* Band, std::vector<TBRCustomBand*>& List) const;
    // Prints the repeated headers at the top of a page or column.
    void PrintRepeatedHeaders();
    void RebuildBandList();
    void SetBandValues();
    const std::vector<TBRCustomBand*>& BandList() const { return FBandList; }
    // The first band of that type in the list; none when there is none.
    TBRCustomBand* FindBand(TBRBandType BandType) const;
    bool HasBand(TBRBandType BandType) const { return FindBand(BandType) != nullptr; }
    // Creates the band of that type, or frees the first one.
    void SetHasBand(TBRBandType BandType, bool Value);
    std::vector<TBRCustomBand*> OwnedBands() const;

    // Printables placed on the report itself: page-level decorations and the background.
    template <class T>
    T& AddPrintable()
    {
        auto printable = std::make_unique<T>();
        T& result = *printable;
        NameNewPrintable(result);
        printable->SetParent(nullptr, this);
        FPrintables.push_back(std::move(printable));
        return result;
    }
    // A control made in code is named as a designer names it: its class without the T and
    // the lowest number free on the report ("BRLabel3"), so that logs can say which it is.
    void NameNewPrintable(TBRPrintable& Printable) const;
    const std::vector<std::unique_ptr<TBRPrintable>>& Printables() const { return FPrintables; }
    void AddNotifyClient(TBRPrintable* Value) { FController->AddNotifyClient(Value); }

    // Output.
    void Print();
    void Preview();
    void PreviewModal();
    void Prepare();
    void PrinterSetup();
    // Whether a finished page contains a text, in the full UTF-16 text of each text record;
    // refused with EBRError while another search runs.
    bool PageContainsText(const QString& AText, const TMetafile& Page, bool MatchCase) const;
    void ExportToFilter(TBRExportFilter& Filter);
    void Cancel();

    // Composite reports: the composite running this report (its Print prints them all),
    // whether the report begins on a page of its own, and the report's run as one part.
    TBRCompositeReport* ParentComposite = nullptr;
    bool StartNewPageInComposite = false;
    void RunInComposite(TBRCompositePart& Part);
    // Gives a printer this report's paper and orientation and the device settings of Settings.
    void ApplyPrinterSettingsTo(TBRPrinter& Printer, const TBRPrinterSettings& Settings) const;
    void ExportComposite(TBRExportFilter& Filter, TBRCompositePart& Part);

    // Background runs: the pages are made on a worker thread while the preview shows them.
    // The worker draws only on the page recorder; the windows hear of pages by posted notices.
    bool CreateInBGThread = false;
    void PreviewModeless();
    void PrintBackground();
    // Waits for a background run to end (at once when none runs). A report whose own members
    // (its datasets, its printers) go before this base class must be cancelled and waited for
    // by its owner before it is destroyed; the base waits only for what it holds itself.
    void WaitForBackgroundRun();
    bool RunningInBackground() const;

    // Page control, also for event handlers during a run.
    void NewPage(bool PrintHeaders);
    void NewColumn();
    void EndPage();
    int AvailableSpace() const;
    void ResetPageFooterSize();
    void PrintBand(TBRCustomBand* Band);
    // Hands the export filter a solid rectangle without outline (native units on the page):
    // the page's and the bands' backgrounds.
    void ExportRectangle(const QRectF& Native, const QColor& Fill);

    // Text measuring for layout, in screen pixels: the width plus one pixel; 0 on failure.
    int TextWidth(const QFont& Font, const QString& Text) const;
    int TextHeight(const QFont& Font, const QString& Text) const;

    // Run state.
    bool Available() const { return FAvailable; }
    bool Cancelled() const { return FCancelled; }
    bool FinalPass() const { return FFinalPass; }
    bool Exporting() const override { return FExporting; }
    bool LastPage() const { return FLastPage; }
    TBRExportFilter* ExportFilter() const { return FExportFilter; }
    TBRPrinter* BRPrinter() const { return FBRPrinter.get(); }
    // Hands the printer of the last preview or Prepare to the caller.
    std::unique_ptr<TBRPrinter> TakeBRPrinter() { return std::move(FBRPrinter); }
    TBRCustomController& Controller() const { return *FController; }
    int PageCount() const { return FPagecount; }
    int CurrentColumn() const override { return FCurrentColumn; }
    int FCurrentX = 0;
    int FCurrentY = -1;
    int FColumnTopPosition = 0;
    // Where the bands of a column start once its repeated headers are printed.
    int FColumnBodyTop = 0;

    // What expressions and printables read during a run.
    int RecordCount() const override { return FRecordCount; }
    int RecordNumber() const override { return FRunContext->CurrentDetail + 1; }
    // The page count of the last Prepare when the report was prepared first, else the
    // pages begun so far in this run.
    int TotalPageCount() const override { return FPreparedPages > 0 ? FPreparedPages : FPagecount; }
    QSizeF PageSizeNative() const override;
    void AfterPrint() override;
    // The datasets of the run, for expressions.
    TBRDataSetList& RunDataSets() { return FAllDataSets; }
    // The state of the run going on (the composite's while the report is one of its parts).
    TBRRunContext& RunContext() const { return *FRunContext; }

protected:
    bool event(QEvent* Event) override;
    virtual void ExecuteController();
    virtual void BindBands() {}
    void CreateReport(bool FromComposite);
    void SetController(std::unique_ptr<TBRCustomController> Value) { FController = std::move(Value); }
    void SetRecordCount(int Value) { FRecordCount = Value; }

private:
    void AdoptBand(std::unique_ptr<TBRCustomBand> Band);
    bool NewBRPrinter();
    void ApplyPrinterSettings();
    void ForAllPrintables(const std::function<void(TBRPrintable&)>& Action);
    void RunWithRestore(const std::function<void()>& Run);
    // Sets the run's printer up for the screen, as every preview does.
    void SetUpPreviewPrinter();
    void StartBackgroundRun();
    void RunPart(TBRCompositePart& Part, TBRExportFilter* Filter);
    void PaintPageBackground();
    // Adds the current link page to the link list (an empty one before page 1).
    void StoreLinkPage();
    double PaperLengthNative() const;

    std::unique_ptr<TBRPage> FPage;
    TBRPrinterSettings FPrinterSettings;
    TBREvEnvironment FEnvironment;
    std::unique_ptr<TBRCustomController> FController;
    std::vector<std::unique_ptr<TBRCustomBand>> FBands;
    std::vector<TBRCustomBand*> FBandList;
    std::vector<std::unique_ptr<TBRPrintable>> FPrintables;
    TBRDataSetList FAllDataSets;
    TBRPrintable* FBackgroundcontrol = nullptr;
    // What the preview window sees of this report; the parent of every printer it makes.
    std::unique_ptr<TBandReportPreview> FPreviewSide;
    std::unique_ptr<TBRPrinter> FBRPrinter;
    TBRRunContext FOwnContext;
    TBRRunContext* FRunContext = &FOwnContext;
    bool FCompositeLast = false;
    std::unique_ptr<TBRCreateReportThread> BGThread;
    TPrinterDevice* FPrinterDevice = nullptr;
    TBRExportFilter* FExportFilter = nullptr;
    // The shape the backgrounds are handed to the export filter as.
    std::unique_ptr<TBRShape> FExportShape;
    QImage FReference;
    // The metrics of the font measured last: a run measures one control's font many times.
    const QFontMetrics& Metrics(const QFont& Font) const;
    mutable std::optional<std::pair<QFont, QFontMetrics>> FMetrics;
    // Read by the window's thread while a background run goes on.
    std::atomic<bool> FAvailable = true;
    // Set when a background run has been taken for the worker that is about to start.
    std::atomic<bool> FClaimedForBackground = false;
    // Set from the window's thread while a background run goes on.
    std::atomic<bool> FCancelled = false;
    bool FExporting = false;
    bool FFinalPass = true;
    bool FLastPage = false;
    bool FShowProgress = true;
    bool FDestroying = false;
    int FCurrentColumn = 1;
    int FPagecount = 0;
    int FPreparedPages = 0;
    double FPageFooterSize = 0;
    int FRecordCount = 0;
    int FPreviewWidth = 0, FPreviewHeight = 0;
    TBRPageInfoList FPageLinkInfoList;
    std::unique_ptr<TBRLinkPage> currLinkPage;
    bool FHideBands = false;
    bool FModified = false;
    TBREvElement* EvPageNumber = nullptr;
    TBREvElement* EvColumnNumber = nullptr;
    TBREvElement* EvReportTitle = nullptr;
};

// The print dialog of a report's or a composite's printer setup, started from Settings and
// Orientation; the choices go into them and into User. False when the dialog was cancelled.
// Printer: the printer holding the last run's pages, whose page count the range offers.
bool ExecutePrinterSetup(TPrinterDevice& Device, const TBRPrinter* Printer, TPrinterOrientation& Orientation,
                         TBRPrinterSettings& Settings, TBRPrinterSettings& User);

// The report placed on report forms: bound to a dataset or to OnNeedData.
class TBandReport : public TCustomBandReport {
public:
    TBandReport();

    TBRDataSet* DataSet() const { return DataController().DataSet; }
    void SetDataSet(TBRDataSet* Value) { DataController().DataSet = Value; }
    TBROnNeedDataEvent OnNeedData;
    bool PrintIfEmpty() const { return DataController().PrintIfEmpty; }
    void SetPrintIfEmpty(bool Value) { DataController().PrintIfEmpty = Value; }
    TBRController& DataController() const { return static_cast<TBRController&>(Controller()); }
    // Counted once at the start of a run (for the progress and the detail count).
    void CountRecords(int Value) { SetRecordCount(Value); }

protected:
    void BindBands() override;
    void ExecuteController() override;
};
