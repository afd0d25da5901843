#pragma once
// The attendance boards of the business day, one design: "女子キャスト出勤登録"
// (TShukkinEntryForm) and "男子スタッフ出勤登録" (TStaffShukkinEntryForm). A panel per active
// person, four columns by fourteen rows to a screen (scrolling beyond), with the name and "出退"
// coloured by the state; a touch opens "出退勤時刻" for that person and the board stores what it
// returns through TAttendance, then reads the day again. A failed store is rolled back and
// told, and the board reads the day again. The cast board adds bulk clock-in and clock-out,
// "確認表示" (the confirmation list), "リスト印刷" (off until the daily report is registered)
// and "諸事入力" on a panel's menu; the staff board asks the business-day question at the
// day's first clock-in. On a palm-vein terminal a completed clock action closes the board.

#include "app/forms/BaseForm.h"
#include "staff/AttendanceServices.h"

#include <map>

class QCheckBox;
class QGridLayout;
class QLabel;
class QScrollArea;

class TAttendanceBoard : public TBaseForm {
    Q_OBJECT
public:
    // Shows the board for the person already identified by the caller (0: none), whose clock
    // action then starts by itself; the modal result.
    int Execute(int code);
    // The board was opened for code.
    bool IsVerified(int code) const { return code > 0 && code == FCode; }
    // The panel of a person (its name button), for the staff's touch.
    QPushButton* Panel(int code) const;

protected:
    TAttendanceBoard(const QString& name, TAttendance& attendance, const TAttendanceServices& services, QWidget* parent);
    TAttendance& Attendance() const { return FAttendance; }
    const TAttendanceServices& Services() const { return FServices; }
    QDate Day() const { return FDay; }
    const std::vector<TAttendanceRow>& Rows() const { return FRows; }
    // Reads the day again and redraws the panels and the count.
    void Reload();
    QPushButton* AddButton(const QString& caption, const char* name, int slot);
    // The sundry entry of a cast's panel.
    void EnterSundry(int code);

private:
    void ClockAction(int code);
    bool VeinTerminal() const;

    TAttendance& FAttendance;
    const TAttendanceServices& FServices;
    QDate FDay;
    int FCode = 0;
    std::vector<TAttendanceRow> FRows;
    std::map<int, QPushButton*> FPanels;
    QWidget* FPanelArea;
    QGridLayout* FGrid;
    QScrollArea* FScroll;
    QLabel* CountLabel;
};

class TShukkinEntryForm : public TAttendanceBoard {
    Q_OBJECT
public:
    TShukkinEntryForm(TAttendance& attendance, const TAttendanceServices& services, QWidget* parent = nullptr);

private:
    void BulkClockIn();
    void BulkClockOut();
    // The question, the authorising staff member and the typed time of a bulk action.
    bool AskBulk(const QString& question, TAuthoriser& by, QDateTime& at, const std::function<bool()>& choose);
};

class TStaffShukkinEntryForm : public TAttendanceBoard {
    Q_OBJECT
public:
    TStaffShukkinEntryForm(TAttendance& attendance, const TAttendanceServices& services, QWidget* parent = nullptr);
};
