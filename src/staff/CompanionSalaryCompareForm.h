#pragma once
// "暫定給比率": every cast's provisional pay against her sales over the range (CalcSalaryCompare)
// with the totals beneath; the sales come from the cast ranking through Sales, run by each
// "集計". "CSV出力" writes "暫定給比率.csv", "印刷" queues the list on the receipt printer.

#include "staff/CastPayForm.h"
#include "staff/SalaryCompare.h"

#include <functional>

class TJoshiRankList;

class TCompanionSalaryCompareForm : public TCastPayForm {
    Q_OBJECT
public:
    // Fills the ranking of the casts from to to (one-day rules, without total sales).
    using TSales = std::function<void(const QDate& from, const QDate& to, TJoshiRankList& rank)>;

    TCompanionSalaryCompareForm(TDatabase& db, TSystemPresetDataModule& settings, TSales sales, TSalaryReceiptOutput output,
                                TReportSinks sinks, QWidget* parent = nullptr);

protected:
    void Tally(const TPerson& person, const QDate& from, const QDate& to) override;
    QString CsvName(const TPerson& person) const override;
    void WriteCsv(TCsvWriter& csv) const override;

private:
    void Print();

    TSales FSales;
    TSalaryReceiptOutput FOutput;
    TSalaryCompare FCompare;
    QPushButton* PrintButton;
};
