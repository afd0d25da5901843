#pragma once
// The cast results of a business day ("キャスト成績日報") or of a range of dates
// ("キャスト成績月報"): one line per cast with attendance (a start or an end) in the dates,
// in code order, after the totals line. Working time comes from salary model A (one day record
// per date); the sales share, set share and order backs from TCastFigures; the counts, sundries
// and advances each from one statement for the whole span. Lines of rows whose cast has no line
// (no attendance, or left the register) are ignored; rows without a cast (code 0) count in the
// totals line only, so the totals can exceed the sum of the casts.
//
//     const TCastResultSetup setup = ReadCastResultSetup(db);        // once, when the screen opens
//     CastResult::TResultDataList lines;
//     CalcCastResults(db, from, to, setup, {.Daily = false, .FractionOmitDaily = omit}, lines);

#include "staff/CastResultData.h"

#include <QDate>
#include <utility>
#include <vector>

class TCsvWriter;
class TDatabase;

// What the results screens load when they open.
struct TCastResultSetup {
    // The sundry kinds shown: price above 0 and a name, by code (code, name).
    std::vector<std::pair<int, QString>> Sundries;
    // The casts of the register (not deleted), by code.
    CastResult::TCompanionDataList Companions;
};
TCastResultSetup ReadCastResultSetup(TDatabase& db);

struct TCastResultOptions {
    // The daily results: clock times kept on the lines, order lines of receipts with co-serving
    // casts credited too, a nomination order line counting once, no manual sales adjustment.
    // The range results: order lines of co-served receipts left to their split rows, a
    // nomination line counting its quantity, the manual sales adjustments added.
    bool Daily = false;
    bool FractionOmitDaily = false;   // "時給計算集計の端数時間を(日毎に)切り捨てる"
    bool WithoutBNominate = false;    // the cast's B-rank nominations make no receipt of hers
};

// Fills lines (cleared first) for the business dates from..to; to before from gives the
// totals line alone.
void CalcCastResults(TDatabase& db, const QDate& from, const QDate& to, const TCastResultSetup& setup,
                     const TCastResultOptions& options, CastResult::TResultDataList& lines);

// Screen and file texts of the figures.
QString ResultDuration(int minutes, bool signedText);   // "%d:%.2d", "-" before a negative one when signed
QString ResultClock(const QDateTime& t);                // "hh:nn"; empty when none
