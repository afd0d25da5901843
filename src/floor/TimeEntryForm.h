#pragma once
// Entry of an hour and a minute ("時刻入力"). An hour of 24 or more, or a minute of 60 or
// more, is refused with a warning when its field is left and the field goes back to the
// value handed in; "入力" accepts a valid time only.
//
//     TTimeEntryForm entry(this);
//     int hh = t.hour(), mm = t.minute();
//     if (entry.Execute(hh, mm) == mrOk) t = QTime(hh, mm);
//
// SetCaptionToConfirmCancel turns it into a confirmation ("時刻を指定してください", "確定",
// "中止" that Esc does not press).

#include "app/forms/BaseForm.h"

class TEditNumX;

class TTimeEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TTimeEntryForm(QWidget* parent = nullptr);

    // On mrOk hh and mm are the entered time; otherwise they stay.
    int Execute(int& hh, int& mm);
    void SetCaptionToConfirmCancel();

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Refuses a value out of range in field (warning, value handed in); true when it stands.
    bool CheckField(TEditNumX* field);
    void ExecButtonClick();

    TEditNumX* HourEdit;
    TEditNumX* MinuteEdit;
    QPushButton* ExecButton;
    int FHour = 0;
    int FMinute = 0;
    bool FConfirm = false;
    bool FChecking = false;
};
