#pragma once
// A TReportTable on A4 through the report engine: the title and the heading lines (the store,
// the day or period) at the top, the column captions, a line per row, the totals rows at the
// end and the page number at the foot; the columns share the page width as they share the
// grid's. One call makes the preview (the back office's, ReportPreview.h), the print or a PDF
// file of the same pages.
//
//     TRowsReport report(u"キャスト給与期間集計"_s, {store, PeriodHeading(period)}, table);
//     report.Output(TRowsReport::Preview);
//     report.Output(TRowsReport::Pdf, path);

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTable.h"

#include <QStringList>

class TRowsReport : public TReportOutputs {
public:
    TRowsReport(const QString& title, const QStringList& headings, const TReportTable& table, bool landscape = false);
    ~TRowsReport();

    // Nothing happens for a table without rows. Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    TBandReport BandReport1;

private:
    TBRRowsDataSet FRows;
    bool FEmpty;
};
