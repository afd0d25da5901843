#pragma once
// "個別キャスト給与集計": one cast's pay with salary model A over the date range (CalcCastSalary):
// per day the attendance, rest and adjustment, the basic pay, the sundry deductions, the back
// amounts per tallied item, the points, the co-serving receipts and the day's pay, with the
// rows "合計" and "平均" (per working day) beneath. A double click on a day opens
// "休憩時間入力" and stores the break (TAttendance::StoreRest); the tally follows. "CSV出力"
// writes the table's days (Table: the date in the file as "yyyy/M/d", no totals).

#include "reports/ReportTable.h"
#include "staff/CastPayForm.h"
#include "payroll/CastSalary.h"

class TReigaiDataModule;

class TCompanionSalaryFormA : public TCastPayForm {
    Q_OBJECT
public:
    TCompanionSalaryFormA(TDatabase& db, TSystemPresetDataModule& settings, TReigaiDataModule& reigai, QWidget* parent = nullptr);

    const TCastSalaryA& Salary() const { return FSalary; }
    static TReportTable Table(const TCastSalaryA& salary);

protected:
    void Tally(const TPerson& cast, const QDate& from, const QDate& to) override;
    QString CsvName(const TPerson& cast) const override;
    void WriteCsv(TCsvWriter& csv) const override;
    void DayDoubleClicked(int row) override;

private:
    TReigaiDataModule& FReigai;
    TCastSalaryA FSalary;
};
