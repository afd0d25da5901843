#pragma once
// "会計リスト表示": the accounting list of one business day (TKaikeiList) in the one-day list
// screen, printed on A4 landscape; a double click on a receipt shows it read-only through
// ShowReceipt (the settlement correction under the correction slot lock, set by the registry).

#include "reports/daily/DailyListForm.h"
#include "reports/daily/KaikeiList.h"

class QLabel;

class TKaikeiListForm : public TDailyListForm {
    Q_OBJECT
public:
    TKaikeiListForm(TDatabase& db, QString storeLine, QWidget* parent = nullptr);

    std::function<void(qint64 receiptNo)> ShowReceipt;

    QLabel* Label1;

protected:
    TReportTable PrintTable() const override { return FKaikei->PrintTable(); }
    bool Landscape() const override { return true; }

private:
    TKaikeiListForm(TKaikeiList* list, TDatabase& db, QString storeLine, QWidget* parent);

    TKaikeiList* FKaikei;   // owned by the list screen
};
