#pragma once
// "日別経費出金月報" on A4 portrait as one document: each page shows the days of the range and
// then the total row (on a grey band) for ten columns of the table; the next ten columns
// follow on the next page, under their own titles. One preview, print or PDF holds them all.
//
//     THibetsuKeihiGeppouBRForm layout(keihi, store, period, printedAt);
//     layout.Output(THibetsuKeihiGeppouBRForm::Preview);

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/HibetsuKeihi.h"

#include <array>

// The total row's band (clSilver).
inline const QColor KeihiTotalColor = QColor(0xC0, 0xC0, 0xC0);

class THibetsuKeihiGeppouBRForm : public TReportOutputs {
public:
    THibetsuKeihiGeppouBRForm(const THibetsuKeihi& keihi, const QString& storeName, const QString& dataDate,
                              const QString& printedAt);
    ~THibetsuKeihiGeppouBRForm();

    // Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    TBandReport BandReport1;

private:
    TBRRowsDataSet FRows;
    std::vector<QStringList> FTitles;   // the ten column titles of each page
    std::array<TBRLabel*, KeihiColumnsPerPage> FTitleLabels{};
};
