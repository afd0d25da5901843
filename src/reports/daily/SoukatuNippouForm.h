#pragma once
// "売上総括日報": the summary sales report of the business day in the date fields. "印刷" shows
// the one-page layout with last year beside the day (TSoukatuNippouBRForm) through the sinks
// (the preview); with the new layout (NewReport, caption "売上総括日報(新)") "印刷" shows the
// new A4 layout, "レシート" queues the receipt text on this terminal's receipt printer and
// "CSV" writes the file at the path the sinks ask for. Each output computes the whole report
// again (TSoukatuNippouDataModule) for the date shown at the press; while it runs the buttons are disabled and they come back
// on every path. A failure is shown in the standard error box. On a front-sale terminal
// nothing is computed. The report mail takes GetNewReportDocument.

#include "app/forms/NippouBaseForm.h"
#include "reports/ReportOutput.h"
#include "reports/daily/SoukatuNippou2.h"
#include "reports/daily/SoukatuNippouDataModule.h"

#include <functional>

class TReceiptModule;
class TSoukatuNippou2BRForm;
class TSoukatuNippouBRForm;

// What the outputs need of the terminal.
struct TSoukatuOutputs {
    TReceiptModule* Receipts = nullptr;   // none: "レシート" prints nothing
    QString PaperCut;                     // appended to the receipt text
    QString StoreName;
    bool FrontSaleTerminal = false;
    bool PrintRefused = false;            // a back-office terminal or the pantry prints no receipt
    int StoreCode = 0;                    // the A4 pages' store line: "%.3d:" and the name
    bool CastPayOmitDaily = false;        // the summaries' cast pay (spWorkTimeFractionOmitDaily)
};

class TSoukatuNippouForm : public TNippouBaseForm {
    Q_OBJECT
public:
    TSoukatuNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    int Execute() { return exec(); }
    // The new layout with its receipt and CSV buttons, shown modally; the modal result.
    int NewReport();
    // The mail text of the day in the date fields (CR LF lines; empty on a front-sale terminal).
    QString GetNewReportDocument();

    // Where the CSV file's path is asked (by default the save dialog) and where "印刷" sends
    // the layout's band report (by default its preview).
    TReportSinks Sinks;

    QPushButton* PrintButton;
    QPushButton* ReceiptButton;
    QPushButton* CSVButton;

protected:
    void FitToScreen() override;

private:
    enum TMode { Preview, Receipt, Csv, Mail };
    void ButtonClick(TMode mode);
    void MakeNewReport(TMode mode);
    void MakeOldReport();

    TDatabase& FDb;
    TSoukatuOutputs FOutputs;
    bool FNewReport = false;
    QString FMailText;
};
