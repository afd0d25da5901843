#pragma once
// "予約入力": a reservation taken for a member or a named guest on a six-hour timeline of the
// tables. The screen only shows and collects; TReserveEntry checks each field as the staff
// leave it and writes the reservation. Shown modally by the floor screen (F9).

#include "app/forms/BaseForm.h"
#include "floor/ReserveEntry.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataModules;
class TEditNumX;

class TReserveEntryForm : public TBaseForm {
    Q_OBJECT
public:
    // Ends with mrOk once a reservation has been stored.
    explicit TReserveEntryForm(TDataModules& modules, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The fields in the order of TReserveField, and the button.
    std::array<QWidget*, 12> FieldWidgets() const;
    TReserveFields Fields() const;
    void ShowFields(const TReserveFields& fields);
    void FocusField(TReserveField field);
    void Repaint();
    void ShowMember();
    void EnteringField(QWidget* field);
    bool EnterKey(QWidget* field);
    void ReserveClick();

    TDataModules& FModules;
    TReserveEntry FEntry;

    TReserveTimeline* PaintBox1 = nullptr;
    TEditNumX* MemberNoEdit = nullptr;
    TEditNumX* YearEdit = nullptr;
    TEditNumX* MonthEdit = nullptr;
    TEditNumX* DayEdit = nullptr;
    TEditNumX* HourEdit = nullptr;
    TEditNumX* MinuteEdit = nullptr;
    TEditNumX* StayHourEdit = nullptr;
    TEditNumX* StayMinuteEdit = nullptr;
    TEditNumX* NsuuEdit = nullptr;
    TEditNumX* RoomNoEdit = nullptr;
    QLabel* CommentLabel = nullptr;
    QLineEdit* CommentEdit = nullptr;
    QPushButton* ReserveButton = nullptr;
    QLabel* MemberPanel = nullptr;
    QLabel* StatusBar1 = nullptr;
};
