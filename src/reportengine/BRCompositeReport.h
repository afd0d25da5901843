#pragma once
// Several reports run as one document: their pages follow one another on one page printer,
// numbered on from one report to the next, and are previewed, printed or exported together.
// The owner lists the reports to run in OnAddReports (AddReport), anew for every output.
#include "reportengine/BandReport.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class TBRExportFilter;
class TBRPreviewReport;
class TPrinterDevice;

class TBRCompositeReport : public QObject {
public:
    TBRCompositeReport();
    ~TBRCompositeReport() override;

    // Sender, Report, reportNumber.
    using TCompositeEvent = std::function<void(QObject* Sender, QObject* Report, int reportNumber)>;
    std::function<void(TBRCompositeReport& Sender)> OnAddReports;
    // Once per report that ran to its end (Sender: the report), then once for the composite.
    std::function<void(QObject* Sender)> OnFinished;
    TCompositeEvent OnStartReport;
    TCompositeEvent OnCompositePreview;
    TBrevantOptions Options;
    QString ReportTitle;
    // Set by a handler (OnStartReport) or the preview's Cancel: the composite stops.
    bool cancelled = false;
    // The index of the report running now.
    int FCurrReport = -1;

    // In OnAddReports: appends a report to run (not owned).
    void AddReport(TBandReport& Report) { FReports.push_back(&Report); }
    const std::vector<TBandReport*>& Reports() const { return FReports; }
    TBRPrinterSettings& PrinterSettings() { return FPrinterSettings; }
    // The pages of the last generation.
    int PageCount() const { return FPagecount; }
    bool Generating() const { return FGenerating; }
    bool Exporting() const { return FExporting; }
    // 1 when the last print dialog was cancelled, else 0.
    int SetupResult() const { return FSetupResult; }
    // The printers the composite prints on (not owned); the first report's by default.
    TPrinterDevice* PrinterDevice() const;
    void SetPrinterDevice(TPrinterDevice* Value) { FPrinterDevice = Value; }

    void Print();
    void Preview();
    void Prepare();
    void PrinterSetup();
    void ExportToFilter(TBRExportFilter& Filter);
    // The printer holding the pages of the last Prepare (or of the open preview).
    TBRPrinter* BRPrinter() const { return FBRPrinter.get(); }
    std::unique_ptr<TBRPrinter> TakeBRPrinter() { return std::move(FBRPrinter); }
    // Cancels the report running now and the rest of the composite.
    void Cancel();
    TBRRunContext& RunContext() { return FContext; }
    // The first report, whose page and preview settings the composite's output takes.
    TBandReport* FirstReport() const { return FReports.empty() ? nullptr : FReports.front(); }

protected:
    bool event(QEvent* Event) override;

private:
    bool CollectReports();
    void NewBRPrinter();
    void GenerateReports();
    // Runs every report in turn into the printer, as parts of one document (into Filter
    // when one is given); false when cancelled.
    bool RunParts(TBRExportFilter* Filter);

    std::unique_ptr<TBRPreviewReport> FPreviewSide;
    TBRPrinterSettings FPrinterSettings;
    std::unique_ptr<TBRPrinter> FBRPrinter;
    std::vector<TBandReport*> FReports;
    TPrinterDevice* FPrinterDevice = nullptr;
    TBRRunContext FContext;
    bool FGenerating = false;
    bool FExporting = false;
    int FPagecount = 0;
    int FSetupResult = 0;
};
