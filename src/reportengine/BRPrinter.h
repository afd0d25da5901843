#pragma once
// The page printer of one report run: a canvas per page (a metafile canvas whose page goes
// to the page store, or the printer's own), native units (tenths of a millimetre) to pixels,
// page numbering, notices to the preview, printing of stored pages, and the saved-page file.
#include "reportengine/BRPageList.h"
#include "reportengine/MetafileCanvas.h"
#include "reportengine/PrinterSettings.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

class QPainter;
class TBRExportFilter;
class TPrinterDevice;

enum class TBRPrinterDestination { brdMetafile, brdPrinter };
enum class TBRPrinterStatus { mpReady, mpBusy, mpFinished };

// Notices posted to the client (the preview or a progress window) and to a master window.
enum : int {
    BRPM_PROGRESS = QEvent::User,             // value: percent
    BRPM_AVAILABLEPAGES = QEvent::User + 1,   // value: pages finished so far
    BRPM_PRINTAGAIN = QEvent::User + 2,       // the master prints the report by running it again
    BRPM_PREVIEWCLOSED = QEvent::User + 4,
};

class TBRPrinterEvent : public QEvent {
public:
    TBRPrinterEvent(int Type, int Value, QObject* Printer = nullptr)
        : QEvent(QEvent::Type(Type)), FValue(Value), FPrinter(Printer) {}
    int Value() const { return FValue; }
    QObject* Printer() const { return FPrinter; }

private:
    int FValue;
    QObject* FPrinter;
};

// What the printer needs of the report it serves.
class TBRPrinterReport {
public:
    virtual ~TBRPrinterReport() = default;
    virtual TBRPrinterSettings& PrinterSettings() = 0;
    virtual bool AdjustScreenRes() const { return false; }
    virtual bool Exporting() const { return false; }
    virtual bool ShowProgress() const { return false; }
    // The report page's width and length in native units.
    virtual QSizeF PageSizeNative() const = 0;
    virtual void AfterPrint() {}
};

// Set by loading a saved-page file and by previewing a report that prints its stored pages;
// the preview's Print then prints the stored pages instead of running the report again.
extern bool PrintStoredPages;

// 1-based position of SubStr in S; 0 when absent or either is empty.
int BRTextPos(const QString& SubStr, const QString& S);

class TBRPrinter : public QObject {
    Q_OBJECT
public:
    // Printer: the device to print on (not owned); none gives a printer object without printers.
    TBRPrinter(TBRPrinterReport* ParentReport, TPrinterDevice* Printer);
    ~TBRPrinter() override;

    void BeginDoc();
    void NewPage();
    void EndDoc();
    void AbortDoc();
    void Cancel() { FCancelled = true; }
    bool Cancelled() const { return FCancelled; }
    void Cleanup();

    int XPos(double Value) const;
    int XSize(double Value) const;
    int YPos(double Value) const;
    int YSize(double Value) const;
    int PaperWidthValue() const;
    int PaperLengthValue() const;

    // A page of the run or the loaded file, or none.
    std::optional<TMetafile> GetPage(int Value);
    void Save(const QString& FileName);
    void Load(const QString& FileName);
    void LoadFromStream(const QByteArray& Bytes);
    void Print();
    void PrintMetafileDirect(int FromPage, int ToPage);
    // Writes the stored pages FromPage to ToPage to a PDF file, each page as a picture.
    void ExportMetafile(const QString& FileName, int FromPage, int ToPage);
    void Preview();
    void PreviewModal();
    void ClosePreview();
    void PrintSetup();
    void ExportToFilter(TBRExportFilter& Filter);
    void AddHyperlink(const QRect& Rect, const QString& Hyperlink) {}
    void FreeHyperlinks() {}
    void AddOutline(int Level, const QString& Caption, const QRect& Target);

    // The painter of the current page.
    QPainter* Canvas() const { return FCanvas; }
    TBRPrinterStatus Status() const { return FStatus; }
    TBRPrinterDestination Destination() const { return FDestination; }
    void SetDestination(TBRPrinterDestination Value) { FDestination = Value; }
    int PageCount() const { return FPageCount; }
    int PageNumber() const { return FPageNumber; }
    void SetPageNumber(int Value);
    int AvailablePages() const { return FAvailablePages; }
    void SetAvailablePages(int Value);
    int Progress() const { return FProgress; }
    void SetProgress(int Value);
    bool ShowingPreview() const { return FShowingPreview; }
    void SetShowingPreview(bool Value);
    bool ReportLoaded() const { return FReportLoaded; }
    bool PrinterOK() const { return FPrinterOK; }
    double XFactor() const { return FXFactor; }
    double YFactor() const { return FYFactor; }
    void SetXFactor(double Value) { FXFactor = Value; }
    void SetYFactor(double Value) { FYFactor = Value; }
    int LeftWaste() const { return FDestination == TBRPrinterDestination::brdPrinter ? FLeftWaste : 0; }
    int TopWaste() const { return FDestination == TBRPrinterDestination::brdPrinter ? FTopWaste : 0; }
    int FirstPage() const { return FFirstPage; }
    void SetFirstPage(int Value) { FFirstPage = Value; }
    int LastPage() const { return FLastpage; }
    void SetLastPage(int Value) { FLastpage = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    bool Compression() const { return FPageList.Compression(); }
    void SetCompression(bool Value) { FPageList.SetCompression(Value); }
    TBRPageList& PageList() { return FPageList; }
    TPrinterSettings& PrinterSettings() { return FSettings; }
    TBRPrinterReport* ParentReport() const { return FParentReport; }
    QObject* Client() const { return FClient; }
    void SetClient(QObject* Value) { FClient = Value; }
    QObject* Master() const { return FMaster; }
    void SetMaster(QObject* Value) { FMaster = Value; }
    bool IsPrinting() const { return FIsPrinting; }
    int MasterProgressStart = 0;
    int MasterProgressEnd = 0;

    // Device settings, passed to the settings object.
    int PrinterIndex() const;
    void SetPrinterIndex(int Value);
    TBRPaperSize PaperSize() const { return FSettings.PaperSize(); }
    void SetPaperSize(TBRPaperSize Value) { FSettings.SetPaperSize(Value); }
    int Copies() const { return FSettings.Copies(); }
    void SetCopies(int Value) { FSettings.SetCopies(Value); }
    bool Duplex() const { return FSettings.Duplex(); }
    void SetDuplex(bool Value) { FSettings.SetDuplex(Value); }
    TPrinterOrientation Orientation() const { return FSettings.Orientation(); }
    void SetOrientation(TPrinterOrientation Value) { FSettings.SetOrientation(Value); }
    TBRBin OutputBin() const { return FSettings.OutputBin(); }
    void SetOutputBin(TBRBin Value) { FSettings.SetOutputBin(Value); }

    std::function<void(TBRPrinter&)> OnAfterPrint;
    std::function<void(TBRPrinter&)> OnAfterPreview;
    std::function<void(TBRPrinter&)> OnPreview;
    std::function<void(TBRPrinter&)> OnPrintSetup;
    std::function<void(TBRExportFilter&)> OnExportToFilter;
    // Shows the standard preview for a printer when no OnPreview handler is set; modal when asked.
    static inline std::function<QObject*(TBRPrinter&, bool Modal)> PreviewInterface;

private:
    void EndOpenPage();
    void OpenMetafilePage();
    bool PageInRange() const;
    double ScreenFactor() const;
    void Post(QObject* Receiver, int Type, int Value);
    void FindPaperOfLoadedPages();

    // The device while it lives; none once it has been destroyed.
    TPrinterDevice* LiveDevice() const { return FPrinterLife.expired() ? nullptr : FPrinter; }

    TBRPrinterReport* FParentReport;
    TPrinterDevice* FPrinter;
    std::weak_ptr<const void> FPrinterLife;
    TPrinterSettings FSettings;
    TBRPageList FPageList;
    bool FPrinterOK = false;
    // Also set from the window's thread while a background run draws.
    std::atomic<bool> FCancelled = false;
    QPainter* FCanvas = nullptr;
    std::unique_ptr<TMetafileCanvas> FMetafile;
    std::unique_ptr<QPainter> FMetafilePainter;
    TBRPrinterDestination FDestination = TBRPrinterDestination::brdMetafile;
    TBRPrinterStatus FStatus = TBRPrinterStatus::mpReady;
    int FFirstPage = 0, FLastpage = 0;
    int FLeftWaste = 0, FTopWaste = 0;
    QPointer<QObject> FClient, FMaster;
    int FAvailablePages = 0;
    int FPageCount = 0;
    int FPageNumber = 0;
    int FProgress = 0;
    QString FTitle;
    bool FShowingPreview = false;
    bool FReportLoaded = false;
    bool FIsPrinting = false;
    double FXFactor = DefaultFactor;
    double FYFactor = DefaultFactor;
    QPointer<QObject> FPreviewControl;

public:
    static constexpr double DefaultFactor = 0.37795;   // 96 pixels per inch
};
