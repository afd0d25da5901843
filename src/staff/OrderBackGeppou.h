#pragma once
// "個別オーダーバック期間集計" (monthly menu, button 10): one cast's order backs over the range, a
// report run by TReportForm. Choosing a cast (the list "CompanionComboBox" or the picker "選択")
// lists; "集計" lists again. "印刷" (enabled once a listing found a day of attendance, and only
// where this terminal's receipts print) queues the listing with its own cast and dates through
// the sinks (journaled), as its two options say ("件数が０のアイテムを印刷しない", and beneath it
// "指名関連は０件でも印刷する"). The B option ("Ｂ指名の売上を集計する", "WithSalesBCheckBox") is
// this terminal's setting "WithSalesB", read at opening and stored at closing; switching it
// drops the listing and shows the item list of the new layout with zero figures.
//
//     ShowReport(OrderBackGeppouReport(db, settings, localSettingsFile, pickCast), modules, owner);


#include <functional>

class TDatabase;
struct TReportDefinition;
class TSystemPresetDataModule;

// pickCast: the cast picker (true with a code), or none.
TReportDefinition OrderBackGeppouReport(TDatabase& db, TSystemPresetDataModule& settings, const QString& localSettingsFile,
                                  std::function<bool(QWidget*, int&)> pickCast);
