#include "reportengine/BandReportPreview.h"

#include "reportengine/BandReport.h"

TBRPrinterReport& TBandReportPreview::Printed() const { return FReport; }

TBRPrinterSettings& TBandReportPreview::PrinterSettings() { return Printed().PrinterSettings(); }
bool TBandReportPreview::AdjustScreenRes() const { return Printed().AdjustScreenRes(); }
bool TBandReportPreview::Exporting() const { return Printed().Exporting(); }
bool TBandReportPreview::ShowProgress() const { return Printed().ShowProgress(); }
QSizeF TBandReportPreview::PageSizeNative() const { return Printed().PageSizeNative(); }
void TBandReportPreview::AfterPrint() { Printed().AfterPrint(); }

bool TBandReportPreview::PrevShowThumbs() const { return FReport.PrevShowThumbs; }
bool TBandReportPreview::PrevShowSearch() const { return FReport.PrevShowSearch; }
QRect TBandReportPreview::PreviewGeometry() const { return QRect(0, 0, FReport.PreviewWidth(), FReport.PreviewHeight()); }
int TBandReportPreview::Zoom() const { return FReport.Zoom(); }
QString TBandReportPreview::ReportTitle() const { return FReport.ReportTitle; }
TPrinterOrientation TBandReportPreview::PageOrientation() const { return FReport.Page().Orientation(); }
int TBandReportPreview::PagesInPreview() const { return FReport.PagesInPreview; }
bool TBandReportPreview::UserCancel() const { return FReport.UserCancel; }
void TBandReportPreview::SetUserCancel(bool Value) { FReport.UserCancel = Value; }
void TBandReportPreview::Print() { FReport.Print(); }

bool TBandReportPreview::PrinterSetup()
{
    FReport.Tag = 0;   // the report marks a cancelled dialog with Tag 1
    FReport.PrinterSetup();
    return FReport.Tag != 1;
}

TBRPrinterSettings& TBandReportPreview::UserPrinterSettings() { return FReport.UserPrinterSettings; }
void TBandReportPreview::ExportToFilter(TBRExportFilter& Filter) { FReport.ExportToFilter(Filter); }
