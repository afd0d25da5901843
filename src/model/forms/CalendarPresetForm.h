#pragma once
// The calendar screen ("カレンダー設定"): the charge mode of each weekly slot on the tab
// "週間設定", and on "日付指定" a month grid with the holidays, the modes of single dates and
// the closed days, where a click on a day opens the menu that sets its mode or asks whether
// it is a business day. Closing the screen stores the weekly slots and tells the other
// terminals to reload the calendar.

#include "app/forms/BaseForm.h"
#include "model/CalendarPreset.h"

#include <array>

class QAction;
class QComboBox;
class QMenu;
class TChargePresetDataModule;
class TEditNumX;
class TSocketDataModule;

class TCalendarPresetForm : public TBaseForm {
    Q_OBJECT
public:
    // sockets: the terminal messaging that tells the others of a saved calendar (none on a
    // terminal without it).
    TCalendarPresetForm(TCalendarPreset& calendar, const TChargePresetDataModule& charges, TSocketDataModule* sockets,
                        QWidget* parent = nullptr);

    // Shows the weekly slots and this month; the modal result.
    int Execute();

    // Names of modes 1..16: the charge mode's own name or "料金モード" + the number.
    QString ModeName(int mode) const { return FModeName[size_t(mode)]; }
    // The month shown on the grid.
    const TCalendarMonth& Month() const { return FMonth; }

protected:
    void done(int result) override;

private:
    void LoadModeName();
    void ShowMonth(int year, int month);
    // A left click on the grid cell (col, row); at is the screen point of the menu.
    void MonthlyGridMouseDown(int col, int row, const QPoint& at);
    void MModeClick(int mode);
    void N2Click();
    void CurrentMonthEditChange();
    void CurrentYearEditExit();

    TCalendarPreset& FCalendar;
    const TChargePresetDataModule& FCharges;
    TSocketDataModule* FSockets;
    std::array<QComboBox*, WeekSlotCount> FComboBoxes{};
    TEditNumX* CurrentYearEdit;
    TEditNumX* CurrentMonthEdit;
    QWidget* MonthlyGrid;
    QMenu* MonthlyModeMenu;
    std::array<QAction*, 17> MMenuMode{};   // 0 "設定無し", then the modes
    QAction* N2;                            // "営業日設定"
    std::array<QString, 17> FModeName;
    TCalendarMonth FMonth;
    int FDay = 0;                           // the day last clicked
    bool FClosed = false;
};
