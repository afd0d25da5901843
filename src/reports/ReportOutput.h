#pragma once
// Where a finished A4 report goes: the preview window, the printer, or a PDF file. A layout
// class derives from TReportOutputs for the names (TRowsReport::Pdf) and hands its band
// report to OutputBandReport.

#include <QString>

class TBandReport;

struct TReportOutputs {
    enum TOutput { Preview, Print, Pdf };
};

// Pdf writes the file at path.
void OutputBandReport(TBandReport& report, TReportOutputs::TOutput output, const QString& path);
