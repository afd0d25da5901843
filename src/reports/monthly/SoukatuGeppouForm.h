#pragma once
// "売上総括月報": the monthly sales summary over the dates in the from and to fields. Shown as
// it is (menu button 3), "印刷" previews the one page beside the previous year
// (TSoukatuGeppouBRForm). Through NewReport (button 19, "売上総括月報(新)") the screen shows
// "レシート" and "CSV" too, and each button computes the summary list again
// (TSoukatuGeppou::MakeNewReport) and then shows it on A4, queues its text on this terminal's
// receipt printer or writes the CSV file; the pages and the file go to its TReportSinks, whose
// store heads the pages. While a run works the buttons are
// disabled; they come back on every path, and a failure is shown in the standard error box with
// nothing written. "レシート" stays disabled on a terminal whose receipt printing does nothing.

#include "app/forms/GeppouBaseForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/SoukatuGeppou.h"

class QCheckBox;

class TSoukatuGeppouForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    // castPayOmitDaily: the summaries' cast pay (spWorkTimeFractionOmitDaily).
    TSoukatuGeppouForm(TDatabase& db, bool castPayOmitDaily, TReportSinks sinks, QWidget* parent = nullptr);

    int Execute() { return exec(); }
    // The new-report mode with its receipt and CSV buttons, shown modally; the modal result.
    int NewReport();

    TReportSinks Sinks;

    QCheckBox* RoomCheckBox;
    QCheckBox* FrontCheckBox;
    QCheckBox* LoungeCheckBox;
    QPushButton* ReceiptButton;
    QPushButton* CSVButton;
    QPushButton* PrintButton;

protected:
    void FitToScreen() override;

private:
    enum TMode { Print, Receipt, Csv };
    void ButtonClick(TMode mode);
    void OutputNewReport(TMode mode);
    void PrintOldReport();
    TBumonSet SelectBumon() const;

    TDatabase& FDb;
    bool FCastPayOmitDaily;
    bool FNewReport = false;
};
