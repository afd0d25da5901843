#pragma once
// What the pay reports declared for TReportForm share: the frame (the date range at the top
// left, the person picker beside it with the setting box beneath, "集計", "CSV出力", "印刷" and
// the close button along the top, the grid "Grid" below), the people of the picker (the casts
// of the register by code, or the staff members with an hourly pay), the box of the shared
// setting "時給計算集計の端数時間を日毎に切り捨てる".
//
//     TReportDefinition definition = PayReport(u"StaffSalaryFormB"_s, u"スタッフ給与期間集計"_s);
//     definition.Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> {
//         return …;
//     };

#include "payroll/Attendance.h"
#include "reports/ReportForm.h"

#include <QColor>

class TDatabase;
class TSystemPresetDataModule;

// The colours of the pay columns: the pay light green, the manual amounts silver.
inline const QColor PayColour{192, 220, 192};
inline const QColor ManualAmountColour{192, 192, 192};

// The frame of the pay reports, filling the screen.
inline const TReportFrame PayReportFrame{.Size = {1366, 768},
                                         .Run = {680, 8, 120, 64},
                                         .Csv = {812, 8, 120, 64},
                                         .Print = {944, 8, 120, 64},
                                         .Close = {1236, 8, 120, 64},
                                         .GridTop = 84,
                                         .Centred = false,
                                         .Person = {336, 8, 320, 32},
                                         .Setting = {336, 44, 340, 28}};

// A pay report's definition with its name, caption, range and frame; its grid "Grid" 620 high.
TReportDefinition PayReport(const QString& name, const QString& caption);
// The people of the group, read in one statement: the casts of the register, or the staff
// members with an hourly pay, by code.
std::vector<TReportPerson> PayPeople(TDatabase& db, TAttendanceGroup group);
// Gives definition a person picker of the group ("CompanionComboBox" or "StaffComboBox").
void PickPerson(TReportDefinition& definition, TDatabase& db, TAttendanceGroup group);
// The box of the shared setting "時給計算集計の端数時間を日毎に切り捨てる"; a failure to store it
// back leaves the setting as it was.
TReportDefinition::TSettingBox OmitDailyBox(TSystemPresetDataModule& settings);
