#pragma once
// "個別給与期間集計": one cast's pay with salary model C over the date range, day by day with the
// period totals beneath and the net "支給額" (CalcCastSalariesC). A double click on a day opens
// "調整額入力" for the day's manual amounts (StoreSalaryAdjust) and the tally follows; "CSV出力"
// writes the table (the date in the file as "yyyy/M/d", the totals line last); "印刷" previews
// the A4 page TCompanionSalaryBRFormC.

#include "reports/ReportTable.h"
#include "staff/CastPayForm.h"
#include "payroll/SalaryDataC.h"

class QLineEdit;

class TCompanionSalaryFormC : public TCastPayForm {
    Q_OBJECT
public:
    TCompanionSalaryFormC(TDatabase& db, TSystemPresetDataModule& settings, TReportSinks sinks, QWidget* parent = nullptr);

    const SalaryC::TSalaryDataList& SalaryDataList() const { return FDays; }
    // The rows and totals as the grid shows them.
    static TReportTable Table(const SalaryC::TSalaryDataList& days);
    // The period line of the page: "2026年3月1日から 2026年3月31日まで".
    QString PeriodText() const;

protected:
    void Tally(const TPerson& cast, const QDate& from, const QDate& to) override;
    QString CsvName(const TPerson& cast) const override;
    void WriteCsv(TCsvWriter& csv) const override;
    void DayDoubleClicked(int row) override;

private:
    void Print();
    QString PayText() const;

    SalaryC::TSalaryDataList FDays;
    QPushButton* PrintButton;
    QLineEdit* EditCurrency1;
};
