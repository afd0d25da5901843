#pragma once
// "出退勤時刻": one person's clock-in or clock-out, opened by a board for one action. It proposes
// the time, lets an authorising staff member change a time, identifies the person (unless the
// board was opened for her or the terminal checks nobody), takes a deputy's registration,
// cancels a clock-in, a clock-out or a sundry item, and lists the day's sundry items with the
// sundry entry. It stores nothing of the attendance row itself: the board stores the returned
// entry (TAttendance::Store), exception records included. A sundry item's cancel is stored at
// once.

#include "app/forms/BaseForm.h"
#include "staff/AttendanceServices.h"

#include <QColor>

class QLabel;
class QLineEdit;
class QTableWidget;

// The colours of a companion on duty and clocked out, on this form and the attendance board.
inline const QColor OnDutyColour(0x00, 0x66, 0xAA), ClockedOutColour(0xAA, 0x00, 0x66);

class TShuttaikinTimeForm : public TBaseForm {
    Q_OBJECT
public:
    TShuttaikinTimeForm(TAttendance& attendance, const TAttendanceServices& services, std::function<bool(int)> isVerified,
                        QWidget* parent = nullptr);

    // Clock-in of a person without a start, proposing now.
    TClockEntry ShukkinExecute(const QDate& day, const TAttendanceRow& row, const QTime& now);
    // Clock-out (proposing now) or correction (the stored end) of a person with a start.
    TClockEntry TaikinExecute(const QDate& day, const TAttendanceRow& row, const QTime& now);
    // Sundry mode: the times only shown; the modal result.
    int ShojiEntry(const QDate& day, const TAttendanceRow& row);

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TClockEntry Run();
    void ShowTimes(const TAttendanceRow& row, const QTime& start, const QTime& end);
    void LoadSundries();
    // A click on a read-only time: the question, then a staff member authorises the change.
    void ChangeTime(QLineEdit* edit);
    void Register();
    void CancelTime(bool start);
    void CancelSundry();
    void EnterSundry();
    bool Authorise(TAuthoriser& by, QString* name = nullptr);
    // The edit's time of day; null when blank; false when it does not read.
    static bool ReadTime(QLineEdit* edit, QTime& time);

    TAttendance& FAttendance;
    const TAttendanceServices& FServices;
    std::function<bool(int)> FIsVerified;
    QDate FDay;
    TAttendanceRow FRow;
    TClockEntry FEntry;
    bool FShojiOnly = false;
    bool FChecking = false;
    std::vector<TSundry> FSundries;
    QLabel* NameLabel;
    QLabel* StartLabel;
    QLabel* EndLabel;
    QLineEdit* StartTimeEdit;
    QLineEdit* EndTimeEdit;
    QTableWidget* ShojiGrid;
    QPushButton* DeputyButton;
    QLabel* DeputyLabel;
    QPushButton* ShojiButton;
    QPushButton* ExecButton;
    QAction* StartCancelAction;
    QAction* EndCancelAction;
    QAction* ShojiCancelAction;
};
