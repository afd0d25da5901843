#pragma once
// "出退勤時間調整": sets the time adjustment of one cast's or staff member's day. "選択" picks the
// person (cast or staff, then the picker), "マイナス" takes the time off instead of adding it,
// "実行" stores it through TAttendance::AdjustTime (record 10 with it) and closes. A day on
// which the person has no attendance row is refused with a warning and nothing is written.

#include "app/forms/BaseForm.h"
#include "app/forms/ReportDateFields.h"
#include "payroll/Attendance.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TReigaiDataModule;

// Picks the person: her group, code and name; false when nobody was picked.
using TPersonPicker = std::function<bool(QWidget* owner, TAttendanceGroup& group, int& code, QString& name)>;

class TKintaiAdjustEntryForm : public TBaseForm {
    Q_OBJECT
public:
    TKintaiAdjustEntryForm(TDatabase& db, TReigaiDataModule& reigai, TPersonPicker picker, QWidget* parent = nullptr);
    int Execute() { return exec(); }

    int CompanionCode = 0;
    int StaffCode = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void FitToScreen() override;

private:
    void SelectPerson();
    void Run();

    TDatabase& FDb;
    TReigaiDataModule& FReigai;
    TPersonPicker FPicker;
    TReportDateFields FDate;
    QLabel* NameLabel;
    QLineEdit* AdjustEdit;
    QPushButton* MinusButton;
};
