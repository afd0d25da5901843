#pragma once
// The base of the daily reports that print one table on A4: "印刷" makes the table of the
// business day in the date fields and shows its report's preview (printed from there, without
// printer setup), under the title (the screen's caption), the store line and the day line.
//
//     class THeyabetuNippouForm : public TRowsNippouForm {
//         TReportTable Table(const QDate& day) override { return ...; }
//     };

#include "reports/ReportTable.h"
#include "reports/daily/ReceiptReportForm.h"

#include <functional>

class TRowsReport;

class TRowsNippouForm : public TReceiptReportForm {
    Q_OBJECT
public:
    TRowsNippouForm(const QString& name, const QString& caption, TDatabase& db, TSoukatuOutputs outputs,
                    QWidget* parent = nullptr);

    // What "印刷" does with the report: by default its preview.
    std::function<void(TRowsReport& report)> Output;

protected:
    // The report's rows of the business day.
    virtual TReportTable Table(const QDate& day) = 0;
    // The day line under the store line ("%d年 %d月 %d日分" unless a report has its own).
    virtual QString DayHeading(const QDate& day) const;
};
