#pragma once
// The extension estimate on the receipt printer: the bill now, the money advanced for the
// guests and the advance already paid, then the bill after up to two extension scenarios.
// The text is built from plain data, so that its bytes can be checked without a printer.
//
//     PrintEstimate(modules, entry, 30, 2, 60, -1);    // scenarios: 30 min at rank 2, 60 min as the rows show

#include "platform/Currency.h"

#include <QString>
#include <vector>

class TDataModules;
class TExtendEntry;
class TReceiptText;

// A scenario's rank that keeps every guest at the rank shown on its row.
constexpr int CurrentRankScenario = -1;

struct TEstimateAmount {
    QString Name;
    Currency Amount;
};

struct TExtendEstimate {
    QString RoomName;
    int RoomNumber = 0;
    int Persons = 0;
    Currency Current;                          // the bill now
    std::vector<TEstimateAmount> Advanced;     // money advanced for the guests, by kind, in time order
    Currency AdvancedTotal;
    Currency Paid;                             // the advance paid (cash 800, card companies 100..199)
    std::vector<TEstimateAmount> Scenarios;    // title part ("現在のランク" or the rank's name) and the bill
};

// An amount in full-width characters on a line of the receipt: double width (large: double
// height and width) centred when it fits half the line, double height only when it is wider.
QString BigAmountLine(const TReceiptText& text, bool underline, bool large, Currency amount);
// The estimate's text up to the paper cut.
QString ExtendEstimateText(const TExtendEstimate& estimate, const TReceiptText& text);
// The estimate of the opened extension with the scenarios (minutes, rank) whose minutes and
// rank are both non-zero.
TExtendEstimate GatherEstimate(TDataModules& modules, TExtendEntry& entry, int time1, int rank1, int time2,
                               int rank2);
// Queues the estimate on this terminal's receipt printer (kept in the journal).
void PrintEstimate(TDataModules& modules, TExtendEntry& entry, int time1, int rank1, int time2, int rank2);
