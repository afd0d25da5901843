#pragma once
// "暫定損益集計表": the provisional profit and loss of the dates in the from and to fields.
// "集計" computes it (CalcZanteiSonneki) and shows a row per date with the totals and the
// averages per business day beneath, in a grid that keeps the columns of the rows and scrolls
// with them: each figure's column is wide enough for 999,999,999, and the date, weekday and
// closed mark stay at the left while the figures scroll sideways. "CSV出力" (enabled once a
// calculation gave a day) writes the file its TReportSinks names. While a button works it is
// disabled; it comes back on every path, and a failure is shown in the standard error box.

#include "app/forms/GeppouBaseForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/ZanteiSonneki.h"

class TReportGrid;

class TZanteiSonnekiForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    TZanteiSonnekiForm(TDatabase& db, TCastDayPays pays, TReportSinks sinks, QWidget* parent = nullptr);

    int Execute() { return exec(); }
    const TZanteiSonneki& Result() const { return FResult; }

    TReportSinks Sinks;

    QPushButton* CalcButton;
    QPushButton* CSVButton;
    TReportGrid* Grid;

private:
    void CalcButtonClick();
    void CSVButtonClick();

    TDatabase& FDb;
    TCastDayPays FPays;
    TZanteiSonneki FResult;
};
