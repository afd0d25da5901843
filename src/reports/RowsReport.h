#pragma once
// A TReportTable on A4 through the report engine: the title and the heading lines (the store,
// the day or period) at the top, the column captions, a line per row, the totals rows at the
// end and the page number at the foot; the columns share the page width as they share the
// grid's and align their texts as the grid does. One call makes the preview (the back
// office's, ReportPreview.h), the print or a PDF file of the same pages.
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

struct TRowsLook {
    bool Landscape = false;
    // The title and the headings head every page, the moment of printing ("印刷日時") at the
    // right of the first heading.
    bool PageHeading = false;
    // Lines part the columns from the captions down through the rows; each caption sits as its
    // column's texts.
    bool ColumnLines = false;
    // A table without rows prints its headings and captions all the same; false: no page.
    bool PrintsEmpty = false;
};

class TRowsReport : public TReportOutputs {
public:
    TRowsReport(const QString& title, const QStringList& headings, const TReportTable& table, TRowsLook look = {});
    TRowsReport(const QString& title, const QStringList& headings, const TReportTable& table, bool landscape)
        : TRowsReport(title, headings, table, TRowsLook{.Landscape = landscape}) {}
    ~TRowsReport();

    // Nothing happens for a table without rows, unless the look prints it. Pdf writes the file
    // at path.
    void Output(TOutput output, const QString& path = {});

    TBandReport BandReport1;

private:
    TBRRowsDataSet FRows;
    bool FEmpty;
};
