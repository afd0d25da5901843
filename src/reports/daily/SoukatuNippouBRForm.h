#pragma once
// The one-page A4 layout of the summary sales report ("売上総括日報", portrait) through the report
// engine: its fixed captions and a text label per figure, filled by the labels' names from
// TSoukatuOldReport::Labels (a name not given stays empty). One title band holds the page.
//
//     TSoukatuNippouBRForm layout(report.Labels(store));
//     layout.Output(TSoukatuNippouBRForm::Preview);

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportOutput.h"

#include <map>

class TBRLabel;

class TSoukatuNippouBRForm : public TReportOutputs {
public:
    explicit TSoukatuNippouBRForm(const std::map<QString, QString>& labels);
    ~TSoukatuNippouBRForm();

    // Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    // A label by its name (none for a name the layout lacks).
    TBRLabel* Label(const QString& name) const;

    TBandReport BandReport1;

private:
    TBRRowsDataSet FData;
    std::map<QString, TBRLabel*> FLabels;
};
