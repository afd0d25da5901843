#pragma once
// "月間キャスト出勤リスト" (monthly menu, button 23): the month of Year1 and Month1 (the other
// date fields hidden); "集計" ranks last month and every day of the month through the range
// aggregation, "CSV出力" (enabled once a day had a cast at work) writes the matrix to the file
// its TReportSinks names.

#include "app/forms/GeppouBaseForm.h"
#include "model/JoshiRank.h"
#include "reports/ReportOutput.h"

class QPushButton;
class TGeppouDataModule;
class TReportGrid;

class TMonthlyCompanionWorkListForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    TMonthlyCompanionWorkListForm(TGeppouDataModule& geppou, TReportSinks sinks, QWidget* parent = nullptr);
    int Execute() { return exec(); }

    QPushButton* CalcButton;
    QPushButton* CSVButton;
    TReportGrid* StringGrid1;
    TReportSinks Sinks;

private:
    void CalcButtonClick();
    void CSVButtonClick();

    TGeppouDataModule& FGeppou;
    TJoshiRankList RankList;
    TJoshiShukkinList ShukkinList;
};
