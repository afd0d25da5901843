#pragma once
// "出勤確認": the casts of the business day with a time or a sundry item, by code: clock-in and
// clock-out ("--:--" when missing), the adjustment, the paid working time (CalcWorkMinutes),
// the wage advance and per sundry item the sum of her rows. Filled when shown.

#include "app/forms/BaseForm.h"
#include "reports/ReportTable.h"

class QDate;
class TDatabase;
class TReportGrid;
struct TConfirmationList;

class TShukkinKakuninForm : public TBaseForm {
    Q_OBJECT
public:
    TShukkinKakuninForm(TDatabase& db, QWidget* parent = nullptr);
    int Execute() { return exec(); }

    // The list as the grid shows it, the working time as paid on day.
    static TReportTable Table(const TConfirmationList& list, const QDate& day);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Fill();

    TDatabase& FDb;
    bool FFilled = false;
    TReportGrid* DBGrid1;
};
