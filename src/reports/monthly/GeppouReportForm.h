#pragma once
// The store's range reports, one screen for the five: on the aggregation module "テーブル別売上月報"
// (menu button 1), "日別売上月報" (2, with "CSV出力") and "税金月報" (6), and the product reports
// "商品売上月報" (4, on the page of the daily product report) and "区分別商品月報" (5). "印刷"
// aggregates the dates in the from and to fields afresh and previews the A4 list (by day in
// landscape); the lists by table, by day and of products print nothing without rows, the tax
// report and the category report print their page also when empty. The by-day and tax reports refuse more than 31 days, the
// CSV file as well as the print. While a run works the buttons are disabled; they come back on
// every path, and a failure is shown in the standard error box.

#include "app/forms/GeppouBaseForm.h"
#include "reports/ReportTable.h"

#include <functional>

class TDatabase;
class TGeppouDataModule;
class TBandReport;

class TGeppouReportForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    enum TKind { Heyabetu, Hibetu, Tax, Shouhin, Kubunbetu };
    // geppou: the aggregation module of the first three kinds (none for the product reports).
    TGeppouReportForm(TDatabase& db, TGeppouDataModule* geppou, TKind kind, int storeCode, const QString& storeName,
                      QWidget* parent = nullptr);

    int Execute() { return exec(); }

    // The CSV file's path: by default the save dialog with proposed as the name; empty when
    // cancelled.
    std::function<QString(const QString& proposed)> ChooseCsvFile;
    // What "印刷" does with the layout: by default its preview.
    std::function<void(TBandReport& report)> ShowReport;

    QPushButton* PrintButton;
    QPushButton* CSVButton;

private:
    void Run(bool csv);
    void Print();
    // The list of the period (by table or by day); false when the aggregation
    // refused it.
    bool Calc(TReportTable& table);

    TDatabase& FDb;
    TGeppouDataModule* FGeppou;
    TKind FKind;
    QString FStore;
};
