#pragma once
// The band report as the preview window sees it: the report's preview options, its title,
// cancelling, printing by running again, its print dialog and its export. The report keeps
// these as plain fields, so this side of it answers for them.
#include "reportengine/BRPreviewReport.h"

class TCustomBandReport;

class TBandReportPreview final : public TBRPreviewReport {
public:
    explicit TBandReportPreview(TCustomBandReport& Report) : FReport(Report) {}

    TBRPrinterSettings& PrinterSettings() override;
    bool AdjustScreenRes() const override;
    bool Exporting() const override;
    bool ShowProgress() const override;
    QSizeF PageSizeNative() const override;
    void AfterPrint() override;

    const TBRPreviewController* PreviewController() const override;
    bool PrevStayOnTop() const override;
    bool PrevShowThumbs() const override;
    bool PrevShowSearch() const override;
    TBRZoomState PrevInitialZoom() const override;
    Qt::WindowState PreviewInitialState() const override;
    QRect PreviewGeometry() const override;
    void SetPagePaper(TBRPaperSize PaperSize, TPrinterOrientation Orientation) override;
    TPrevSaveType PreviewDefaultSaveType() const override;
    bool StandPrevEvent(QObject* Sender, TStandPrevEventType EventType, const QString& ContName) override;
    const TBRPageInfoList* PreviewLinks() const override;
    bool HasStandPrevMouseEvent() const override;
    void StandPrevMouseEvent(QObject* Sender, TStandPrevMouseEventType EventType, const TPageItemRec* ItemInfo) override;
    int Zoom() const override;
    QString ReportTitle() const override;
    TPrinterOrientation PageOrientation() const override;
    int PagesInPreview() const override;
    bool UserCancel() const override;
    void SetUserCancel(bool Value) override;
    void Print() override;
    bool PrinterSetup() override;
    TBRPrinterSettings& UserPrinterSettings() override;
    void ExportToFilter(TBRExportFilter& Filter) override;

private:
    TCustomBandReport& FReport;
    TBRPrinterReport& Printed() const;
};
