#pragma once
// The keys of the report screens and, in one table beside them, where each sits: its menu, its
// button there and the button's caption. The menus make their buttons from this table and the
// libraries register their screens under these keys (TReportScreens); a report is added by its
// key here, its row in the table and its registration.

#include <QString>
#include <QStringView>
#include <array>
#include <string_view>

// The report menus: the report and member menu on F11 ("帳票印刷・会員登録処理"), the daily report
// menu and the monthly report menu (buttons 1 and 2 of the first).
enum TReportMenu { rmMember, rmNippou, rmGeppou };

// In the table's order; each key's row is ReportKeyTable[key].
enum TReportKey {
    rsNippouMenu, rsGeppouMenu, rsReportTimeZonePreset, rsMemberEntry, rsExtractMember,
    rsHeyabetuGeppou, rsHibetuGeppou, rsSoukatuGeppou, rsShouhinGeppou, rsKubunbetuShouhinGeppou, rsTaxGeppou,
    rsUrikakeGeppou, rsPointResultReport, rsHibetuPointResult, rsOrderBackGeppou, rsCompanionSalaryA,
    rsCompanionSalaryB, rsStaffSalaryA, rsStaffSalaryB, rsSetChargeGeppou, rsJissekiShuukei, rsJoshiRank,
    rsHibaraiList, rsSoukatuGeppouNew, rsCompanionSalaryC, rsGuideReport, rsPointBackGraph,
    rsMonthlyCompanionWorkList, rsCompanionSalaryCompare, rsCompanionSalaryCSVExport, rsDeleteReceiptList,
    rsKobetsuKintaiGeppou, rsMonthlyCompanionResult, rsReceiptPrintLog, rsHibetsuKeihiGeppou, rsMishuukinList,
    rsKaikeiDataCSV, rsRealStockEditList, rsCastSales, rsZanteiSonneki,
    rsReceiptNippou, rsShouhinReceiptNippou, rsShouhinReceiptNippou2, rsSoukatuNippou, rsHeyabetuNippou,
    rsShouhinNippou, rsReigaiDisplay, rsSuitouNippou, rsReceiptJournal, rsKadouNippou, rsBackPointNippou,
    rsBackPointNippou2, rsOrderBackNippou, rsKintaiReigaiDisplay, rsHibetuOrderBackPrint, rsSoukatuNippouNew,
    rsCompanionKintaiNippou, rsHibaraiListNippou, rsHibetsuDenpyou, rsCommentOrderList, rsDailyCompanionResult,
    rsKaikeiList, rsTatekaekinNippou,
    rsCompanionSalaryCSVExportB,
    ReportKeyCount
};

struct TReportKeyRow {
    TReportKey Key;
    TReportMenu Menu;
    int Button;
    // Empty for a key without a button of its own.
    std::u16string_view Caption;
};

inline constexpr std::array<TReportKeyRow, ReportKeyCount> ReportKeyTable{{
    {rsNippouMenu, rmMember, 1, u"日報印刷"},
    {rsGeppouMenu, rmMember, 2, u"月報印刷"},
    {rsReportTimeZonePreset, rmMember, 4, u"帳票時間帯設定"},
    {rsMemberEntry, rmMember, 5, u"会員登録"},
    {rsExtractMember, rmMember, 6, u"会員抽出"},

    {rsHeyabetuGeppou, rmGeppou, 1, u"テーブル別売上月報"},
    {rsHibetuGeppou, rmGeppou, 2, u"日別売上月報"},
    {rsSoukatuGeppou, rmGeppou, 3, u"売上総括月報"},
    {rsShouhinGeppou, rmGeppou, 4, u"商品売上月報"},
    {rsKubunbetuShouhinGeppou, rmGeppou, 5, u"区分別商品売上月報"},
    {rsTaxGeppou, rmGeppou, 6, u"税金月報"},
    {rsUrikakeGeppou, rmGeppou, 7, u"売掛金一覧表"},
    {rsPointResultReport, rmGeppou, 8, u"ポイント成績表"},
    {rsHibetuPointResult, rmGeppou, 9, u"日別ポイント成績表"},
    {rsOrderBackGeppou, rmGeppou, 10, u"個別オーダーバック期間集計"},
    {rsCompanionSalaryA, rmGeppou, 11, u"個別キャスト給与集計"},
    {rsCompanionSalaryB, rmGeppou, 12, u"キャスト給与期間集計"},
    {rsStaffSalaryA, rmGeppou, 13, u"個別スタッフ給与集計"},
    {rsStaffSalaryB, rmGeppou, 14, u"スタッフ給与期間集計"},
    {rsSetChargeGeppou, rmGeppou, 15, u"個別セット売上集計表"},
    {rsJissekiShuukei, rmGeppou, 16, u"売上実績集計"},
    {rsJoshiRank, rmGeppou, 17, u"キャストランク集計"},
    {rsHibaraiList, rmGeppou, 18, u"日払いリスト印刷"},
    {rsSoukatuGeppouNew, rmGeppou, 19, u"売上総括月報(新)"},
    {rsCompanionSalaryC, rmGeppou, 20, u"個別給与期間集計"},
    {rsGuideReport, rmGeppou, 21, u"案内所売上集計"},
    {rsPointBackGraph, rmGeppou, 22, u"月間ポイント比較グラフ"},
    {rsMonthlyCompanionWorkList, rmGeppou, 23, u"月間キャスト出勤リスト"},
    {rsCompanionSalaryCompare, rmGeppou, 24, u"暫定給比率"},
    {rsCompanionSalaryCSVExport, rmGeppou, 25, u"キャスト成績CSV出力"},
    {rsDeleteReceiptList, rmGeppou, 26, u"削除伝票一覧"},
    {rsKobetsuKintaiGeppou, rmGeppou, 27, u"個別出退勤月報"},
    {rsMonthlyCompanionResult, rmGeppou, 28, u"キャスト成績月報"},
    {rsReceiptPrintLog, rmGeppou, 29, u"領収証発行履歴"},
    {rsHibetsuKeihiGeppou, rmGeppou, 30, u"日別経費出金月報"},
    {rsMishuukinList, rmGeppou, 31, u"担当者別未収金リスト"},
    {rsKaikeiDataCSV, rmGeppou, 32, u"会計データCSV出力"},
    {rsRealStockEditList, rmGeppou, 33, u"棚卸実在庫入力履歴"},
    {rsCastSales, rmGeppou, 34, u"キャスト別売上"},
    {rsZanteiSonneki, rmGeppou, 35, u"暫定損益計算表"},

    {rsReceiptNippou, rmNippou, 1, u"売上総括日報(ﾚｼｰﾄ)"},
    {rsShouhinReceiptNippou, rmNippou, 2, u"商品売上日報(ﾚｼｰﾄ)"},
    {rsShouhinReceiptNippou2, rmNippou, 3, u"時間帯別商品売上日報(ﾚ"},
    {rsSoukatuNippou, rmNippou, 4, u"売上総括日報(帳票)"},
    {rsHeyabetuNippou, rmNippou, 5, u"テーブル別売上日報"},
    {rsShouhinNippou, rmNippou, 6, u"商品売上日報(帳票)"},
    {rsReigaiDisplay, rmNippou, 7, u"例外処理記録表示"},
    {rsSuitouNippou, rmNippou, 8, u"現金出納日報印刷"},
    {rsReceiptJournal, rmNippou, 9, u"レシートジャーナル印刷"},
    {rsKadouNippou, rmNippou, 10, u"テーブル別稼動日報"},
    {rsBackPointNippou, rmNippou, 11, u"担当別ポイント一覧"},
    {rsBackPointNippou2, rmNippou, 12, u"担当別ポイント明細"},
    {rsOrderBackNippou, rmNippou, 13, u"オーダーバック商品日報"},
    {rsKintaiReigaiDisplay, rmNippou, 14, u"出退勤例外処理記録"},
    {rsHibetuOrderBackPrint, rmNippou, 15, u"日別分割処理印字"},
    {rsSoukatuNippouNew, rmNippou, 16, u"売上総括日報(新)"},
    {rsCompanionKintaiNippou, rmNippou, 17, u"キャスト出勤日報"},
    {rsHibaraiListNippou, rmNippou, 18, u"日払いリスト日報"},
    {rsHibetsuDenpyou, rmNippou, 19, u"日別伝票一覧"},
    {rsCommentOrderList, rmNippou, 20, u"オーダーリスト"},
    {rsDailyCompanionResult, rmNippou, 21, u"キャスト成績日報"},
    {rsKaikeiList, rmNippou, 22, u"会計リスト表示"},
    {rsTatekaekinNippou, rmNippou, 23, u"立替金日報"},

    // Monthly button 25 opens this screen instead of rsCompanionSalaryCSVExport while the
    // terminal's option loNewSalaryCSVExport is on (TGeppouMenuForm).
    {rsCompanionSalaryCSVExportB, rmGeppou, 25, {}},
}};

// Each key's row stands at its index, so a key added to the enumeration without its row (or
// out of order) fails to compile.
static_assert([] {
    for (size_t i = 0; i < ReportKeyTable.size(); ++i)
        if (ReportKeyTable[i].Key != TReportKey(i)) return false;
    return true;
}());
// No two buttons of a menu share a number.
static_assert([] {
    for (const TReportKeyRow& a : ReportKeyTable)
        for (const TReportKeyRow& b : ReportKeyTable)
            if (&a != &b && a.Menu == b.Menu && a.Button == b.Button && !a.Caption.empty() && !b.Caption.empty())
                return false;
    return true;
}());

constexpr const TReportKeyRow& ReportKeyRow(TReportKey key) { return ReportKeyTable[size_t(key)]; }

// The caption of key's button; empty for a key without a button of its own.
inline QString ReportCaption(TReportKey key)
{
    const std::u16string_view caption = ReportKeyRow(key).Caption;
    return QStringView(caption.data(), qsizetype(caption.size())).toString();
}
