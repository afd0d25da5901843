#pragma once
// A report for sheets of labels: it starts printing at a chosen position of the sheet (the
// positions before it are skipped by temporary bands, whole columns first) and can prepare its
// pages before they are printed or previewed. The label band is the band named "LabelBand",
// else the one named "DetailBand"; a band named "RowSpace" is the spacer between rows.
#include "reportengine/BandReport.h"

class TBRGroup;
class TBRPChildBand;

struct TLabelSettings {
    // The 1-based position on the sheet where printing starts.
    int FirstLabel = 0;
    // Kept with the form; printing does not consult it.
    int LabelCount = 0;
};

class TBRPBandReport : public TBandReport {
public:
    TLabelSettings LabelSettings;
    bool PrepareAutomatically = false;
    TBRCustomBand* DetailBand = nullptr;
    // The page count of the last automatic preparation.
    int TotalPageCount = 0;

    // Each prepares the label skip, runs the report's operation of that name and undoes it.
    void Print();
    void Preview();
    void PreviewModal();
    void ExportToFilter(TBRExportFilter& Filter);
    // Prepares the label skip and the pages, and leaves the skip in place.
    void Prepare();

    bool PrepareReportPrint();
    void DoneReportPrint();

private:
    TBRCustomBand* FindBandNamed(const QString& Name) const;
    void Around(const std::function<void()>& Operation);

    bool ReportPrintPrepared = false;
    TBRGroup* SkipLabelsBand1 = nullptr;
    TBRPChildBand* SkipLabelsBand2 = nullptr;
    TBRPChildBand* SkipLabelsBand3 = nullptr;
};
