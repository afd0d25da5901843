#pragma once
// The A4 page of "個別給与期間集計" through the report engine: landscape; the page header with
// the title, the cast line ("name 様"), the period line and at the right "支給額" with the net
// amount; the column captions; one line per day (the date "d(ddd)", the working time "h:nn" and
// the eighteen amounts "%.0n", right-aligned). Counts are not printed and there is no totals
// line. The preview neither saves nor loads pages, hides its print setup and closes with "閉じる".
//
//     TCompanionSalaryBRFormC layout(days, castLine, periodLine, payText);
//     layout.Output(TCompanionSalaryBRFormC::Preview);

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportOutput.h"
#include "payroll/SalaryDataC.h"

#include <QStringList>

class TCompanionSalaryBRFormC : public TReportOutputs {
public:
    TCompanionSalaryBRFormC(const SalaryC::TSalaryDataList& days, const QString& companionName, const QString& dataDate,
                            const QString& shikyugaku);
    ~TCompanionSalaryBRFormC();

    // Nothing happens for a list without days. Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    // The twenty column captions and one day's texts in their order.
    static QStringList Captions();
    static QStringList DayTexts(const SalaryC::TSalaryData& day);

    TBandReport BandReport1;

private:
    TBRRowsDataSet FData;
    bool FEmpty;
};
