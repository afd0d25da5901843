#pragma once
// "売上総括月報", the one A4 portrait page of the monthly sales summary: the title band (title,
// store, department, period, printing time) and fixed sections below it: the period table this
// year and the year before, the guest lines, the discount breakdown, the sales of the four
// report time zones and the payment kinds with the attendance figures. Every filled label is
// named as on the page ("UriageMonth1", "TimeZone2", "SeisanName3" …) and takes its text from
// the page's label map.
//
//     TSoukatuGeppouBRForm layout(summary.MakeOldReport(from, to, zones, code, name));
//     layout.Output(TSoukatuGeppouBRForm::Preview);

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/SoukatuGeppou.h"

class TSoukatuGeppouBRForm : public TReportOutputs {
public:
    explicit TSoukatuGeppouBRForm(const TSoukatuGeppouPage& page);
    ~TSoukatuGeppouBRForm();

    // Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});
    // The label of that name (nullptr when the page has none).
    TBRLabel* Label(const QString& name) const;

    TBandReport BandReport1;

private:
    TBRRowsDataSet FData;
    std::map<QString, TBRLabel*> FLabels;
};
