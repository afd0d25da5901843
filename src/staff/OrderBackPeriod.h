#pragma once
// "個別オーダーバック期間集計": one cast's order-back figures over a range of dates item by
// item (count, back points, back charge, Other1, Other2), her settlement amount (sales share
// with the manual sales adjustments, split into an A and a B part under the B option), her
// set-charge share (when set charges are shared), the days she worked and her working time
// (SalaryMinutes, as her pay counts it). The screen's grids and the receipt printout of 48 or
// 42 columns are made from the same figures.
//
//     TOrderBackPeriod period = MakeOrderBackItems(db, {.WithSalesB = b, .ShareTableCharge = s});
//     CalcOrderBackGeppou(db, cast, from, to, omitDaily, period);
//     sinks.QueueReceipt(OrderBackReceiptText(period, {...}, sinks.ReceiptText(), QString()));

#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <vector>

class TDatabase;
class TReceiptText;

// Codes of the pseudo rows before the menu items.
enum TOrderBackPseudo {
    obAdjust = 10000,        // "売上調整" / "Ａ売上調整"
    obSettlement = 10001,    // "精算金額" / "Ａ精算金額"
    obSetCharge = 10002,     // "セット料金" / "Ａセット料金"
    obAdjustB = 20000,       // "Ｂ売上調整"
    obSettlementB = 20001,   // "Ｂ精算金額"
    obSetChargeB = 20002,    // "Ｂセット料金"
    obBackAdjust = 9999,     // "バック調整", after the menu items
};

struct TOrderBackItem {
    int Code = 0;
    QString Name;
    bool Nominate = false;   // a nomination or accompaniment item
    int Count = 0;
    Currency BackPoint, BackCharge, FreePoint;
    Currency Sales;          // Other1; the amount of a pseudo row
};

struct TOrderBackLayout {
    bool WithSalesB = false;        // "Ｂ指名の売上を集計する"
    bool ShareTableCharge = false;  // "セット料金を分割してキャスト毎に集計する"
};

struct TOrderBackPeriod {
    TOrderBackLayout Layout;
    std::vector<TOrderBackItem> Items;   // pseudo rows, menu items by code, "バック調整"
    Currency TotalCheck, CheckAdjust, TotalCheckB, CheckAdjustB;
    Currency SetChargeCount, SetChargeCountB;   // fractional set counts
    int DayCount = 0;
    int TotalWorkMinutes = 0, TotalAdjustMinutes = 0;

    int PseudoRows() const;
    bool IsPseudo(int code) const { return code >= obAdjust; }
    TOrderBackItem* Find(int code);
    const TOrderBackItem* Find(int code) const { return const_cast<TOrderBackPeriod*>(this)->Find(code); }
    // The four column totals over the menu items and "バック調整" (never the pseudo rows).
    TOrderBackItem ColumnTotals() const;
};

// The item list of the layout with every figure zero.
TOrderBackPeriod MakeOrderBackItems(TDatabase& db, const TOrderBackLayout& layout);
// Clears the figures and calculates cast's from..to.
void CalcOrderBackGeppou(TDatabase& db, int cast, const QDate& from, const QDate& to, bool fractionOmitDaily,
                         TOrderBackPeriod& period);

// "出勤日数:n日  勤務時間 h:mm" and, with an adjustment, "(調整分 -h:mm を含む)".
QString OrderBackDayCountLabel(const TOrderBackPeriod& period);
// The item grid (the set-charge rows count their sets "%.1n") and the totals grid ("合計",
// "１日平均").
TReportTable OrderBackItemTable(const TOrderBackPeriod& period);

// The colours of a grid cell, unselected and selected; invalid: the grid's own (white on blue
// when selected).
struct TOrderBackColours {
    QColor Normal, Selected;
};
// An item row's: the settlement rows lime, the set-charge rows aqua while set charges are
// shared, each lighter when selected.
TOrderBackColours OrderBackRowColours(const TOrderBackPeriod& period, int row);
// A cell of the totals grid's: the settlement column money green, lime when selected.
TOrderBackColours OrderBackTotalsColours(int column);

struct TOrderBackPrint {
    QString StoreName, CastName;
    QDate From, To;
    bool SkipZero = true;            // "件数が０のアイテムを印刷しない"
    bool KeepNominations = true;     // "指名関連は０件でも印刷する"
};
// The printout, paper cut appended; lines end in a line feed.
QString OrderBackReceiptText(const TOrderBackPeriod& period, const TOrderBackPrint& print, const TReceiptText& text,
                             const QString& paperCut);
