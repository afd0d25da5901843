#pragma once
// The start time of an hourly-billed order ("時間課金メニュー"): one field "開始時刻" (hh:nn).
// The time in the field is handed back however the dialog is left; a field that is not a
// time keeps the dialog open with a warning.
//
//     THourlyBillingStartTimeForm form(this);
//     QTime start = TClock::Time();
//     form.Execute(start);          // start: the time in the field, in whole minutes

#include "app/forms/BaseForm.h"

#include <QTime>

class QLineEdit;

class THourlyBillingStartTimeForm : public TBaseForm {
    Q_OBJECT
public:
    explicit THourlyBillingStartTimeForm(QWidget* parent = nullptr);

    // Shows startTime (whole minutes); startTime receives the field's time whatever the
    // result. Returns the modal result (Enter: mrOk).
    int Execute(QTime& startTime);

    void done(int result) override;

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The field's time; invalid when the field is not a time.
    QTime FieldTime() const;

    QLineEdit* StartTimeEdit;
};
