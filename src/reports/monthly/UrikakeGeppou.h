#pragma once
// "売掛金一覧表": the receivables put on members' accounts and their collections recorded in a
// range, member by member, with how each was collected and a total per member. Members are
// told apart by their number: two members of one name keep their own groups and totals.
//
//     const auto rows = ReadUrikake(db, period, {.LeaveOutCollected = true});
//     TRowsReport report(u"売掛金一覧表"_s, headings, UrikakeTable(rows));

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QDateTime>
#include <vector>

class TDatabase;
struct TReportDefinition;

struct TUrikakeRow {
    qint64 MemberNo = 0;
    QString Name;
    QDateTime DateTime;      // when it arose or was collected
    Currency Bill;           // positive: put on account; zero or negative: a collection
    QDateTime DeleteTime;    // when a receivable was collected; none while open
    QString Method;          // blank for a receivable; 現金, 振込 or the settlement class's name
};

struct TUrikakeOptions {
    bool LeaveOutCollected = false;     // "回収済みの売掛を除く"
    bool LeaveOutCollections = false;   // "回収金額の記録を除く"
};

// The statement for the options (fixed texts only; the period is bound).
QString UrikakeStatement(TUrikakeOptions options);
// By member number, then time.
std::vector<TUrikakeRow> ReadUrikake(TDatabase& db, const TReportPeriod& period, TUrikakeOptions options);

// A heading line per member (number and name), its rows, "合計" with the member's sum and an
// empty line; an empty range gives no rows.
TReportTable UrikakeTable(const std::vector<TUrikakeRow>& rows);

// "売掛金一覧表": "印刷" reads the dates shown, leaving out what the two boxes say, and previews
// the receivables per member.
TReportDefinition UrikakeGeppouReport(TDatabase& db);
