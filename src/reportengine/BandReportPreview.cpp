/*
 * Answers the preview window's questions by passing each one on to the band report behind it; the
 * only state here is a reference to that report, which must therefore outlive this object. A few
 * calls go through Printed(), which is the same report seen as a printer report, while the preview
 * options are read straight from the report's own members. Nothing is cached, so a change made to
 * the report shows at the next call.
 */
#include "reportengine/BandReportPreview.h"

#include "reportengine/BandReport.h"

// A const method can hand out a changeable report because FReport is a reference: the constness of
// this object does not reach what it refers to.
TBRPrinterReport& TBandReportPreview::Printed() const { return FReport; }

TBRPrinterSettings& TBandReportPreview::PrinterSettings() { return Printed().PrinterSettings(); }
bool TBandReportPreview::AdjustScreenRes() const { return Printed().AdjustScreenRes(); }
bool TBandReportPreview::Exporting() const { return Printed().Exporting(); }
bool TBandReportPreview::ShowProgress() const { return Printed().ShowProgress(); }
QSizeF TBandReportPreview::PageSizeNative() const { return Printed().PageSizeNative(); }
void TBandReportPreview::AfterPrint() { Printed().AfterPrint(); }

const TBRPreviewController* TBandReportPreview::PreviewController() const { return FReport.PreviewController; }
bool TBandReportPreview::PrevStayOnTop() const { return FReport.PrevFormStyle == TBRFormStyle::fsStayOnTop; }
bool TBandReportPreview::PrevShowThumbs() const { return FReport.PrevShowThumbs; }
bool TBandReportPreview::PrevShowSearch() const { return FReport.PrevShowSearch; }
TBRZoomState TBandReportPreview::PrevInitialZoom() const { return FReport.PrevInitialZoom; }
Qt::WindowState TBandReportPreview::PreviewInitialState() const { return FReport.PreviewInitialState; }
QRect TBandReportPreview::PreviewGeometry() const
{
    return QRect(FReport.PreviewLeft, FReport.PreviewTop, FReport.PreviewWidth(), FReport.PreviewHeight());
}
void TBandReportPreview::SetPagePaper(TBRPaperSize PaperSize, TPrinterOrientation Orientation)
{
    FReport.Page().SetPaperSize(PaperSize);
    FReport.Page().SetOrientation(Orientation);
}
TPrevSaveType TBandReportPreview::PreviewDefaultSaveType() const { return FReport.PreviewDefaultSaveType; }

bool TBandReportPreview::StandPrevEvent(QObject* Sender, TStandPrevEventType EventType, const QString& ContName)
{
    // The handler gets this variable to answer through; with no handler set it stays false.
    bool handled = false;
    if (FReport.OnStandPrevEvent)
        FReport.OnStandPrevEvent(Sender, EventType, ContName, handled);
    return handled;
}

const TBRPageInfoList* TBandReportPreview::PreviewLinks() const
{
    // Null means that links are switched off, so callers have to test the pointer before they walk
    // the list.
    return FReport.UsePreviewLinks ? &FReport.PageLinkInfoList() : nullptr;
}
bool TBandReportPreview::HasStandPrevMouseEvent() const { return bool(FReport.onStandPrevMouseEvent); }
void TBandReportPreview::StandPrevMouseEvent(QObject* Sender, TStandPrevMouseEventType EventType, const TPageItemRec* ItemInfo)
{
    if (FReport.onStandPrevMouseEvent)
        FReport.onStandPrevMouseEvent(Sender, EventType, ItemInfo);
}
int TBandReportPreview::Zoom() const { return FReport.Zoom(); }
QString TBandReportPreview::ReportTitle() const { return FReport.ReportTitle; }
TPrinterOrientation TBandReportPreview::PageOrientation() const { return FReport.Page().Orientation(); }
int TBandReportPreview::PagesInPreview() const { return FReport.PagesInPreview; }
bool TBandReportPreview::UserCancel() const { return FReport.UserCancel; }
// Only sets the flag in the report; nothing is stopped by this call itself.
void TBandReportPreview::SetUserCancel(bool Value) { FReport.UserCancel = Value; }
void TBandReportPreview::Print() { FReport.Print(); }

bool TBandReportPreview::PrinterSetup()
{
    // Cleared first, because a 1 left over from an earlier cancel would make an accepted dialog
    // look cancelled. Callers must not keep a value of their own in Tag across this call.
    FReport.Tag = 0;   // the report marks a cancelled dialog with Tag 1
    FReport.PrinterSetup();
    return FReport.Tag != 1;
}

TBRPrinterSettings& TBandReportPreview::UserPrinterSettings() { return FReport.UserPrinterSettings; }
void TBandReportPreview::ExportToFilter(TBRExportFilter& Filter) { FReport.ExportToFilter(Filter); }
