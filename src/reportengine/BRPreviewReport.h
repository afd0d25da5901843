#pragma once
// What the preview window needs of the report whose pages it shows: its preview options, its
// preview events, cancelling, printing by running again, its printer setup and its export.
// The band report implements it; a printer object whose parent report does not is shown
// with the window's own defaults.
#include "reportengine/BRPrinter.h"
#include "reportengine/BRXPreviewEvent.h"
#include "reportengine/ExportFilter.h"

#include <QRect>
#include <QString>

class TBRPageInfoList;
struct TPageItemRec;

enum class TBRZoomState { brZoomToFit, brZoomToWidth, brZoomOther, brZoom100 };
enum class TStandPrevEventType { spOpen, spClose, spCopy, spPrint, spPrintSetup, spLoad, spSave, spCancel };
enum class TStandPrevMouseEventType { meMouseClick, meMouseOver, meMouseOut };
enum class TBRFormStyle { fsNormal, fsStayOnTop };

// The optional preview options of a report; every button is shown unless switched off.
struct TBRPreviewController {
    bool ShowMinimise = true, ShowMaximise = true, ShowSysMenu = true;
    bool ShowSaveReportButton = true, ShowLoadReportButton = true, ShowPrintButton = true;
    bool ShowPrintSetupButton = true, ShowFindButton = true, ShowCopyButton = true;
    bool ShowGotoButton = true, ShowZoomFitButton = true, ShowZoom100Button = true;
    bool ShowZoomToWidthButton = true, ShowCancelButton = true, ShowZoomPickButton = true;
    bool ShowFirstButton = true, ShowNextButton = true, ShowPrevButton = true, ShowLastButton = true;
    int PagesInPreview = 0;
    int prevInitWidth = 800, prevInitHeight = 640, PrevInitLeft = 0, PrevInitTop = 0;
    bool PrevStayOnTop = false;
    TPrevSaveType PrevDefaultSaveType = TPrevSaveType::stPDF;
    Qt::WindowState PrevInitState = Qt::WindowNoState;
    TBRZoomState PrevInitZoom = TBRZoomState::brZoomOther;
    bool ShowThumbs = true;
};

class TBRPreviewReport : public TBRPrinterReport {
public:
    // Window options of the report (the preview controller's, when it has one, take over).
    virtual const TBRPreviewController* PreviewController() const { return nullptr; }
    virtual bool PrevStayOnTop() const { return false; }
    virtual bool PrevShowThumbs() const { return true; }
    virtual bool PrevShowSearch() const { return true; }
    virtual TBRZoomState PrevInitialZoom() const { return TBRZoomState::brZoomOther; }
    virtual Qt::WindowState PreviewInitialState() const { return Qt::WindowMaximized; }
    // Left, top, width and height of a window that is not maximised.
    virtual QRect PreviewGeometry() const { return QRect(0, 0, 500, 500); }
    virtual int Zoom() const { return 100; }
    virtual QString ReportTitle() const { return {}; }
    virtual TPrinterOrientation PageOrientation() const { return TPrinterOrientation::poPortrait; }
    // The report page takes the paper of a loaded saved-page file.
    virtual void SetPagePaper(TBRPaperSize PaperSize, TPrinterOrientation Orientation) {}
    virtual TPrevSaveType PreviewDefaultSaveType() const { return TPrevSaveType::stPDF; }
    virtual int PagesInPreview() const { return 0; }

    // Fired, with the window as Sender, before each user action of the window; true when the
    // report handled it.
    virtual bool StandPrevEvent(QObject* Sender, TStandPrevEventType EventType, const QString& ContName) { return false; }
    // Page links: the list when the report collects them, and its mouse handler.
    virtual const TBRPageInfoList* PreviewLinks() const { return nullptr; }
    virtual bool HasStandPrevMouseEvent() const { return false; }
    virtual void StandPrevMouseEvent(QObject* Sender, TStandPrevMouseEventType EventType, const TPageItemRec* ItemInfo) {}

    virtual bool UserCancel() const = 0;
    // Also cancels the composite report this report runs in.
    virtual void SetUserCancel(bool Value) = 0;
    // Runs the report again, to the printer.
    virtual void Print() = 0;
    // Runs the print dialog; false when the user cancelled it.
    virtual bool PrinterSetup() { return false; }
    // The choices made in the print dialog.
    virtual TBRPrinterSettings& UserPrinterSettings() = 0;
    virtual bool PrintAfterSetup() const { return false; }
    virtual void ExportToFilter(TBRExportFilter& Filter) {}
};
