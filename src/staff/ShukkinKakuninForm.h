#pragma once
// "出勤確認": the casts of the business day with a time or a sundry item, by code: clock-in and
// clock-out ("--:--" when missing), the adjustment, the paid working time (CalcWorkMinutes),
// the wage advance and per sundry item the sum of her rows. Filled when shown.

#include "app/forms/BaseForm.h"

class QTableWidget;
class TDatabase;

class TShukkinKakuninForm : public TBaseForm {
    Q_OBJECT
public:
    TShukkinKakuninForm(TDatabase& db, QWidget* parent = nullptr);
    int Execute() { return exec(); }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Fill();

    TDatabase& FDb;
    bool FFilled = false;
    QTableWidget* DBGrid1;
};
