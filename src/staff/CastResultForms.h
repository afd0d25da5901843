#pragma once
// The cast results screens: "キャスト成績月報" (TMonthlyCompanionResultForm, a range of dates,
// monthly menu) and "キャスト成績日報" (TDailyCompanionResultForm, one business day, daily
// menu). "集計" tallies (CalcCastResults) with the check box's rounding of working time (from
// the shared setting, not stored back) and this terminal's option WithoutBNominate;
// "CSV出力" writes the last tally, named after the dates it was tallied for (the path asked through the sinks).

#include "app/forms/GeppouBaseForm.h"
#include "app/forms/NippouBaseForm.h"
#include "staff/CastResults.h"
#include "reports/ReportOutput.h"

class QCheckBox;
class QPushButton;
class TReportGrid;

// What both screens hold: the buttons, the check box, the grid and the last tally.
class TCastResultView {
public:
    TCastResultView(QWidget* form, TDatabase& db, bool daily, bool omitDaily, bool withoutB, TReportSinks sinks);

    // Tallies from..to (checked first) and shows it.
    void Calc(const QDate& from, const QDate& to);
    void SaveCsv();

    QPushButton* CalcButton;
    QPushButton* CSVButton;
    QCheckBox* CheckBox1;
    TReportGrid* StringGrid1;
    TReportSinks Sinks;
    const CastResult::TResultDataList& Lines() const { return FLines; }

private:
    QWidget* FForm;
    TDatabase& FDb;
    bool FDaily, FWithoutB;
    TCastResultSetup FSetup;
    CastResult::TResultDataList FLines;
    QDate FFrom, FTo;   // of the last tally
};

class TMonthlyCompanionResultForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    // omitDaily: the shared setting "時給計算集計の端数時間を日毎に切り捨てる"; withoutB: this
    // terminal's option.
    TMonthlyCompanionResultForm(TDatabase& db, bool omitDaily, bool withoutB, TReportSinks sinks, QWidget* parent = nullptr);
    int Execute() { return exec(); }
    TCastResultView View;
};

class TDailyCompanionResultForm : public TNippouBaseForm {
    Q_OBJECT
public:
    TDailyCompanionResultForm(TDatabase& db, bool omitDaily, bool withoutB, TReportSinks sinks, QWidget* parent = nullptr);
    int Execute() { return exec(); }
    TCastResultView View;
};
