#pragma once
// The cast figures every cast report and mail credits: a cast's sales share of the receipts on
// which she had a table-charge item, her set-charge share of the sets in which she was
// nominated, and her order-back figures in four kinds (back points, back charge, Other1,
// Other2) from the order lines she served, the stored split rows and the manual adjustments.
// One calculator holds the rules; a report picks its variant (which receipts, which sources,
// how co-serving casts count) from CastFigureVariant and never builds the statements itself.
// Every statement binds the business-day window as parameters and reads one set per source;
// nothing is written. Figures are Currency; a double the database computes is read to the
// nearest 1/10000 and sums stay in fixed point.
//
//     TCastFigures figures(db, TReportPeriod(from, to, SystemPreset.UpdateTime),
//                          CastFigureVariant(crOrderBackMail));
//     const TCastSales sales = figures.SalesShare();
//     const TCastBacks backs = figures.OrderBacks();

#include "model/ReportPeriod.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class TDatabase;

// How order lines meet the co-serving casts ("Aiban") of their receipt.
enum TCoServing {
    csJoined,            // joined, not used: each order line counts once, whatever the number of
                         // co-serving casts of its receipt
    csOwnExcluded,       // a line whose cast in charge is herself co-serving on the receipt is left out
    csCoServedExcluded,  // every line of a receipt with a co-serving cast is left out
    csNoJoin,            // every order line counts once
};

// Which table-charge items make a receipt one of the cast's own receipts.
enum TBNominateFilter {
    bnAny,               // every table-charge item
    bnWithoutB,          // items without the B-rank nomination flag
    bnOnlyB,             // items with it: the B part
};

// A report's variant of the rules.
struct TCastFigureVariant {
    std::optional<int> Cast;          // one cast, or every cast at once
    bool PositiveReceipts = false;    // only receipts numbered above 0 (practice sales are not)
    bool SecondEnd = false;           // the end bound is the last whole second of the period
    TBNominateFilter BNominate = bnAny;
    TCoServing CoServing = csJoined;
    bool OrderLines = true;           // order-back sources
    bool SplitRows = true;
    bool Adjustments = true;
    bool PointOrChargeOnly = false;   // order lines whose back point or back charge is not 0
};

// The reports and mails that credit casts, each with its variant.
enum TCastReport {
    crPointRanking,      // ポイント成績表
    crHibetuPointResult, // 日別ポイント成績表
    crPointBackGraph,    // 月間ポイント比較グラフ
    crDailyCastResults,  // キャスト成績日報
    crCastRank,          // キャストランク集計
    crCastSales,         // キャスト別売上
    crOrderBackPeriod,   // 個別オーダーバック期間集計
    crCastCsvExport,     // キャスト成績CSV出力 A and B
    crWebSales,          // the web reporting sales command
    crOrderBackMail,     // オーダーバック集計 mail
};
TCastFigureVariant CastFigureVariant(TCastReport report);

// Order-back figures of one kind set.
struct TBackFigures {
    Currency BackPoint;   // "ポイント"
    Currency BackCharge;  // "バック金額"
    Currency Sales;       // "Other1"
    Currency FreePoint;   // "Other2"
    TBackFigures& operator+=(const TBackFigures& o)
    {
        BackPoint += o.BackPoint;
        BackCharge += o.BackCharge;
        Sales += o.Sales;
        FreePoint += o.FreePoint;
        return *this;
    }
    bool operator==(const TBackFigures&) const = default;
};

// The pseudo items of the order-back columns.
constexpr int SetChargeItem = 0;        // "セット料金"
constexpr int BackAdjustItem = 9999;    // "バック調整"

// One cast's order-back figures by business date and item (menu code, or BackAdjustItem).
struct TCastBackDays {
    std::map<QDate, std::map<int, TBackFigures>> Days;

    // Per item over the period.
    std::map<int, TBackFigures> Items() const;
    // Over the period; truncateDaily: the back points and Other2 of each business day are cut
    // toward zero to whole points before they are added (back charge and Other1 never are).
    TBackFigures Total(bool truncateDaily = false) const;
};
using TCastBacks = std::map<int, TCastBackDays>;           // by cast code

// Sales shares of each cast by the business date of the receipts' check-out.
using TCastSales = std::map<int, std::map<QDate, Currency>>;
Currency PeriodTotal(const std::map<QDate, Currency>& days);

// Which bill lines of a receipt make its sales.
enum TSalesLines {
    slEligible,          // every class but service charge (52), card fee (54) and the taxes (9998 on)
    slTableCharge,       // the table charge with its inclusive and adjustment parts (0, 1, 2)
};

// Co-serving assignments of each cast by the business date of the receipts' check-out.
using TCastCounts = std::map<int, std::map<QDate, int>>;

// A target item of the point reports' item columns.
struct TTargetItem {
    int Code = 0;
    QString Name;
    bool operator==(const TTargetItem&) const = default;
};

class TCastFigures {
public:
    TCastFigures(TDatabase& db, const TReportPeriod& period, const TCastFigureVariant& variant);

    // Each cast's share of the receipts checked out in the period on which she was in charge
    // of a table-charge item: the receipt's lines other than service charge, card fee and
    // taxes, divided by the number of persons in charge (lines without a cast count as one
    // person, whose share goes to nobody). A table-charge item cancelled by a correction line
    // counts nobody.
    TCastSales SalesShare(TSalesLines lines = slEligible);
    // The same shares receipt by receipt, for a report that counts the receipts.
    struct TReceiptShare {
        int Cast = 0;
        QDate Day;
        Currency Share;
    };
    std::vector<TReceiptShare> ReceiptShares(TSalesLines lines = slEligible);
    // The undivided sales of every receipt checked out in the period that has a person in
    // charge of a table-charge item (the store's side of the shares), by business date.
    std::map<QDate, Currency> ChargedReceiptSales(TSalesLines lines = slEligible);
    // The receipts checked out in the period on which each cast (the variant's cast, or every
    // cast) is listed as co-serving, counted by business date.
    TCastCounts CoServed();
    // The manual corrections of the sales share ("CastSalesAdjust") by business date, which a
    // report adds to the share or shows beside it.
    TCastSales SalesAdjust();
    // Each nominated cast's share of the set charges begun in the period: per cast, charge
    // rank and set number, the sum divided by the number of casts nominated for that set,
    // cut toward zero to whole yen.
    std::map<int, Currency> SetShare();
    // The order-back figures from the variant's sources.
    TCastBacks OrderBacks();

    // The item columns of the point reports: the items with a back value or an order charge,
    // by code, between "セット料金" (only with shareTableCharge) and "バック調整".
    static std::vector<TTargetItem> TargetItems(TDatabase& db, bool shareTableCharge);

private:
    struct TReceiptSales;
    // creditedOnly: the receipts that credit nobody may be left out.
    std::vector<TReceiptSales> ReceiptSales(TSalesLines lines, bool creditedOnly);
    QString Window(const QString& column) const;
    QDate BusinessDate(const QDateTime& t) const;

    TDatabase& FDb;
    TReportPeriod FPeriod;
    TCastFigureVariant FVariant;
};
