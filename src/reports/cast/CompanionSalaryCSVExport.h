#pragma once

struct TReportDefinition;
// "キャスト成績CSV出力" in the older layout (export A, monthly button 25 on a terminal without the
// option for the newer one), a TReportDefinition run by TReportForm: every cast with working time over
// the period, one row each, with the order-back figures of every menu item that carries back
// values by the kinds its export row flags; "CSV出力" writes "キャスト成績出力.csv" of the period
// last calculated, one line per cast with working time whatever the grid shows ("CheckBox2"
// lists the casts without it too). The work-time option "CheckBox1" is the setting of every
// terminal, read when the screen opens and stored when it closes.
//
//     ShowReport(CompanionSalaryCSVExportReport(db, geppou, settings), modules, owner);


class TDatabase;
class TGeppouDataModule;
class TSystemPresetDataModule;

TReportDefinition CompanionSalaryCSVExportReport(TDatabase& db, TGeppouDataModule& geppou, TSystemPresetDataModule& settings);
