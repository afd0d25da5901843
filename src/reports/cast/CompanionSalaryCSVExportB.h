#pragma once

struct TReportDefinition;
// "キャスト成績CSV出力" in the newer layout (export B, monthly button 25 on a terminal with the
// option for it), a TReportDefinition run by TReportForm. Its two views are the tabs of "PageControl1":
// "全体" lists every cast over the period and its CSV button ("全体CSV出力") writes
// "キャスト成績出力.csv"; "個別", offered after a whole-store listing with rows, lists the cast
// chosen in "CompanionComboBox" day by day over that period (listed again on "集計" or another
// cast) and its CSV button ("個別CSV出力") writes "個別キャスト成績出力(<name>).csv". Files carry
// the period last calculated; a change of the dates withdraws the tab "個別". A click on one of
// the options of this terminal ("WithSalesBCheckBox", "SumDiscountCheckBox", "CheckBox3",
// "CheckBox4") stores it, shows the columns it chooses and withdraws the listing until the next
// "集計". They are read when the screen opens; the work-time option "CheckBox1", the setting of
// every terminal, is stored when it closes.
//
//     ShowReport(CompanionSalaryCSVExportReportB(db, geppou, settings), modules, owner);


class TDatabase;
class TGeppouDataModule;
class TSystemPresetDataModule;

TReportDefinition CompanionSalaryCSVExportReportB(TDatabase& db, TGeppouDataModule& geppou, TSystemPresetDataModule& settings);
