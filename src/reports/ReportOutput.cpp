#include "reports/ReportOutput.h"

#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BandReport.h"

void OutputBandReport(TBandReport& report, TReportOutputs::TOutput output, const QString& path)
{
    switch (output) {
    case TReportOutputs::Preview: report.Preview(); break;
    case TReportOutputs::Print: report.Print(); break;
    case TReportOutputs::Pdf: {
        TBRPDFDocumentFilter filter(path);
        report.ExportToFilter(filter);
        break;
    }
    }
}
