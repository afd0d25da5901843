#pragma once
// "テーブル別売上日報" (daily menu button 5): "印刷" sums the business day in the date fields per
// table with the range aggregation (each floor table, then the restaurant and the front, with
// parties, guests, stay, utilisation and the sales by kind) and shows the by-table A4 list of
// the monthly report for that one day.

#include "reports/daily/RowsNippouForm.h"

class TGeppouDataModule;

class THeyabetuNippouForm : public TRowsNippouForm {
    Q_OBJECT
public:
    // geppou: the aggregation the menu made for this screen.
    THeyabetuNippouForm(TGeppouDataModule& geppou, TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

protected:
    TReportTable Table(const QDate& day) override;
    // "%d年%d月%d日分"
    QString DayHeading(const QDate& day) const override;

private:
    TGeppouDataModule& FGeppou;
};
