#pragma once
// What both cast performance export screens ("キャスト成績CSV出力", the older and the newer
// layout) share as report definitions run by TReportForm: the head (the range, "集計" and the CSV
// button, the close button at the right, the work-time option "CheckBox1" and beneath it the red
// option for casts without work "CheckBox2"), the note at the foot under the grid "StringGrid1",
// and the check of the range every calculation makes first.
//
//     TReportDefinition definition = ExportReport(u"CompanionSalaryCSVExportForm"_s, u"CSV出力"_s, 92, settings);
//     definition.SetUp = [](TReportForm& form) { QCheckBox* zero = SetUpExportScreen(form, …); … };

#include "reports/ReportForm.h"

#include <QString>

class QCheckBox;
class QWidget;
class TSystemPresetDataModule;

namespace CastExport {

// An export screen's definition: its name, the caption "キャスト成績CSV出力", the range, the head's
// frame with the CSV button captioned csvCaption and the grid from gridTop down, the file waiting
// for a listing with rows. The work-time option is the setting of every terminal: read on
// opening, stored on closing when changed (a failure to store only logged).
TReportDefinition ExportReport(const QString& name, const QString& csvCaption, int gridTop, TSystemPresetDataModule& settings);

// The screen as it opens: the red option "CheckBox2" (zeroCaption, not stored; returned), the
// note at the foot and the grid "StringGrid1" ending above it.
QCheckBox* SetUpExportScreen(TReportForm& form, const QString& zeroCaption);

QCheckBox* OptionBox(QWidget* parent, const QString& text, const char* name, int x, int y, int width = 350);


} // namespace CastExport
