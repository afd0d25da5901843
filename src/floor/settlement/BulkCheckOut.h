#pragma once
// Stopping the charge of every staying table at one closing time, without a window: a table
// whose remaining time runs out before the stop is extended first (the extension screen's
// proposal, applied unseen), then its charge stops at that time; each table is one unit of
// work, and its bill is printed once that has committed. A table that fails is left as it was
// and named in the outcome, and the others are still handled. The stop is taken back from every
// stopped staying table the same way.
//
//     TBulkCheckOut bulk(modules, forceExtend, printBill);
//     const QDateTime stop = TBulkCheckOut::StopTime(u"01:00"_s, TClock::Now());
//     const TBulkOutcome outcome = bulk.Stop(stop);   // outcome.Failures: one line per table

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <vector>

class TDataModules;

struct TBulkOutcome {
    std::vector<int> Extended;   // tables extended before their stop
    std::vector<int> Done;       // tables stopped (or released)
    QStringList Failures;        // "テーブル<number>: <reason>", one per table left as it was
};

class TBulkCheckOut {
public:
    // extend: applies the extension the extension screen proposes to a staying table, false
    // when nothing was applied (empty: no table is extended). printBill: prints a table's bill.
    TBulkCheckOut(TDataModules& modules, std::function<bool(int rptr)> extend, std::function<void(int rptr)> printBill);

    // The moment a typed closing time "hh:nn" stands for at now: on the business date of now,
    // or the calendar day after it for a time before the day change. Null when the text is
    // not a time.
    static QDateTime StopTime(const QString& text, const QDateTime& now);

    // Every staying floor table still charging: extended when its remaining minutes are fewer
    // than those from now to stop, then stopped at stop, then its bill printed.
    TBulkOutcome Stop(const QDateTime& stop);
    // Every staying floor table whose charge is stopped charges again.
    TBulkOutcome Release();

private:
    // The staying floor tables whose charge is stopped (or, stopped false, still running).
    std::vector<int> StayingTables(bool stopped) const;
    // Runs one table's unit of work; a failure is added to outcome with the table's number.
    bool RunTable(int rptr, const QString& operation, TBulkOutcome& outcome, const std::function<void()>& work);

    TDataModules& FModules;
    std::function<bool(int)> FExtend;
    std::function<void(int)> FPrintBill;
};
