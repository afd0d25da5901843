#pragma once
// "現状売上確認": the figures of TUriageCheck for the day picked (parties, persons and amount by
// department; today adds the tables still staying, after their bills are brought up to date
// by RecalcOpenBills) and, beside them, today's orders by sales category (read once, when the
// screen opens). Recomputed when shown and whenever another day is picked; writes nothing.

#include "app/forms/BaseForm.h"
#include "reports/daily/UriageCheck.h"

#include <QTime>
#include <functional>

class QDateEdit;
class QLabel;
class TReportGrid;

class TUriageCheckForm : public TBaseForm {
    Q_OBJECT
public:
    // updateTime: the day-change time of the business day.
    TUriageCheckForm(TDatabase& db, QTime updateTime, QWidget* parent = nullptr);

    int Execute() { return exec(); }

    // Brings the open bills of the staying tables up to date (the floor's minute tick).
    std::function<void()> RecalcOpenBills;

    QDateEdit* DateTimePicker1;
    QLabel* Label1;
    TReportGrid* StringGrid1;    // the figures: a row per figure under the departments, filling the box
    QLabel* Label2;
    TReportGrid* DBGrid1;        // today's orders by sales category

    // Computes the figures of the picked day and shows them.
    void Calc();
    const TUriageCheck::TFigures& Figures() const { return FFigures; }

protected:
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;

private:
    TReportPeriod Period(const QDate& day) const;

    TDatabase& FDb;
    QTime FUpdateTime;
    QDate FToday;
    TUriageCheck::TFigures FFigures{};
};
