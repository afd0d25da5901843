#pragma once
// "日別ポイント成績表" (monthly button 9): one row per date for the cast chosen ("全　体" for
// all casts; choosing recalculates), the kind shown by the kind buttons ("ポイント表示",
// "バック金額表示", "Other1表示", "Other2表示") without reading again. The CSV's name follows the
// cast last calculated, not the selector at saving time.

#include "reports/cast/HibetuPointResult.h"
#include "reports/cast/PointReportForm.h"

class QComboBox;

class THibetuPointResultForm : public TPointReportForm {
    Q_OBJECT
public:
    THibetuPointResultForm(TDatabase& db, TSystemPresetDataModule& settings, TReportSinks sinks, QWidget* parent);

    QComboBox* CompanionComboBox;
    const HibetuPointResult::TPointDataList& List() const { return FList; }

protected:
    void Calculate(const QDate& from, const QDate& to) override;
    bool Calculated() const override { return FCalculated; }
    void ShowList() override;
    QString CsvName() const override;
    void WriteCsv(TCsvWriter& csv) const override;

private:
    HibetuPointResult::TDataKind DataKind() const;

    std::vector<TTargetItem> FItems;
    HibetuPointResult::TPointDataList FList;
    bool FCalculated = false;
    QString FCalculatedSelector;
};
