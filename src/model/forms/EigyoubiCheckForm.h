#pragma once
// The business-day question ("営業日確認"): "営業日" records the date as a business day,
// "休店日" removes it. Shown modally as it is, it asks about today's business date.

#include "app/forms/BaseForm.h"

#include <QDate>

class QLabel;
class TCalendarPreset;
class TplButton;

class TEigyoubiCheckForm : public TBaseForm {
    Q_OBJECT
public:
    TEigyoubiCheckForm(TCalendarPreset& calendar, QWidget* parent = nullptr);

    // Asks about DataDate; the modal result.
    int Execute(const QDate& DataDate);

protected:
    void FitToScreen() override;

private:
    void ShowDate();
    void Answer(bool open);

    TCalendarPreset& FCalendar;
    QDate FDataDate;
    QLabel* Label1;
    QLabel* DateLabel;
    TplButton* plButton1;
    TplButton* plButton2;
};
