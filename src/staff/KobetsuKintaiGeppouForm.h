#pragma once
// "個別出退勤月報": one cast's clock times for every date of the range with the working time of
// salary model A (CalcCastSalary, the shared setting "時給計算集計の端数時間を日毎に切り捨てる"
// without a check box of its own) and the total working time; "CSV出力" writes
// "個別出退勤月報(name).csv", "印刷" queues the month on the receipt printer (journaled).

#include "staff/CastPayForm.h"
#include "payroll/CastSalary.h"
#include "reports/ReportTable.h"

class TReceiptText;

class TKobetsuKintaiGeppouForm : public TCastPayForm {
    Q_OBJECT
public:
    TKobetsuKintaiGeppouForm(TDatabase& db, TSystemPresetDataModule& settings, TSalaryReceiptOutput output,
                             TReportSinks sinks, QWidget* parent = nullptr);

    // The grid's and the file's columns (the file writes the date as "yyyy/m/d" and the weekday
    // bare; no total).
    static TReportTable Table(const SalaryA::TSalaryDataList& days);
    static QString ReceiptText(const SalaryA::TSalaryDataList& days, const QString& castName, const QDate& from,
                               const QDate& to, const TReceiptText& text, const QString& paperCut);

protected:
    void Tally(const TPerson& person, const QDate& from, const QDate& to) override;
    QString CsvName(const TPerson& person) const override;
    void WriteCsv(TCsvWriter& csv) const override;

private:
    void Print();

    TSalaryReceiptOutput FOutput;
    SalaryA::TSalaryDataList FDays;
    QPushButton* PrintButton;
};
