#pragma once
// The base of the daily reports: a TBaseForm with the business day as year, month and day
// fields (zero-filled, full width), defaulting to the business date of now. A year before
// 1990, a month outside 1 to 12 or a day the month lacks beeps and keeps the focus.

#include "app/forms/BaseForm.h"
#include "app/forms/ReportDateFields.h"

class TNippouBaseForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TNippouBaseForm(const QString& name, QWidget* parent = nullptr);

    // The day the fields give (null while they make no date).
    QDate Date() const { return FFields.Date(); }
    TEditNumX* Year() const { return FFields.Year; }
    TEditNumX* Month() const { return FFields.Month; }
    TEditNumX* Day() const { return FFields.Day; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TReportDateFields FFields;
};
