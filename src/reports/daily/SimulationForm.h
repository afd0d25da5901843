#pragma once
// "売上シミュレーション": the key figures of a business day ("日報") or a range of days ("月報")
// counted by "集計", a what-if run by "実行", and the short report on the receipt printer by
// Ctrl+Shift+P. Invalid dates beep and keep the focus (a year from 2000). Writes nothing.

#include "app/forms/BaseForm.h"
#include "app/forms/ReportDateFields.h"
#include "reports/daily/Simulation.h"
#include "reports/ReportOutput.h"

#include <array>

class QCheckBox;
class QLabel;
class TEditCurrency;

class TSimulationForm : public TBaseForm {
    Q_OBJECT
public:
    TSimulationForm(TDatabase& db, TReportSinks sinks, QWidget* parent = nullptr);

    int Execute() { return exec(); }

    QPushButton* DailyButton;
    QPushButton* MonthlyButton;
    QPushButton* CalcButton;
    QPushButton* ExecButton;
    QCheckBox* TaxCheckBox;
    std::array<QLabel*, TSimulation::RowCount + 1> BaseValueLabel{};
    std::array<TEditCurrency*, TSimulation::RowCount + 1> EditCurrency{};
    TReportDateFields From, To;

    // Prints the receipt (what Ctrl+Shift+P does).
    void PrintReceipt();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void FitToScreen() override;

private:
    void SetMonthly(bool monthly);
    void Calc();
    void Run();
    void Show();
    QDate ToDate() const;

    TDatabase& FDb;
    TReportSinks FSinks;
    TSimulation FSimulation;
    bool FMonthly = false;
    bool FShowing = false;
    QLabel* FToLabel;
};
