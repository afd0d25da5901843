#pragma once
// The base of the range reports: a TBaseForm with a from and a to date as two rows of year,
// month and day fields (full width, zero not shown), defaulting to the first and the last
// day of the month of the business date of now. A year before 1997, a month outside 1 to
// 12 or a day the row's month lacks beeps and keeps the focus.

#include "app/forms/BaseForm.h"
#include "app/forms/ReportDateFields.h"

class TGeppouBaseForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TGeppouBaseForm(const QString& name, QWidget* parent = nullptr);

    QDate DateFrom() const { return FFrom.Date(); }
    QDate DateTo() const { return FTo.Date(); }
    const TReportDateFields& FromFields() const { return FFrom; }
    const TReportDateFields& ToFields() const { return FTo; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TReportDateFields FFrom;
    TReportDateFields FTo;
};
