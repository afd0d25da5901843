#pragma once
// "ポイント成績表" (monthly button 8): the casts of the range ranked by the kind button's total
// ("ポイント合計順", "金額合計順", "Other1合計順", "Other2合計順") with their scores; another
// kind re-sorts the list in memory. The note on daily truncation shows while the shared
// setting is on. The CSV is the list as last sorted.

#include "reports/cast/PointReportForm.h"
#include "reports/cast/PointResultReport.h"

class TPointResultReportForm : public TPointReportForm {
    Q_OBJECT
public:
    TPointResultReportForm(TDatabase& db, TSystemPresetDataModule& settings, TReportSinks sinks, QWidget* parent);

    const PointResultReport::TPointDataList& List() const { return FList; }
    PointResultReport::TSortKind SortKind() const;

protected:
    void Calculate(const QDate& from, const QDate& to) override;
    bool Calculated() const override { return FCalculated; }
    void ShowList() override;
    // Re-sorts and ranks the list in memory.
    void KindChanged() override;
    QString CsvName() const override;
    void WriteCsv(TCsvWriter& csv) const override;

private:
    std::vector<TTargetItem> FItems;
    PointResultReport::TPointDataList FList;
    bool FCalculated = false;
};
