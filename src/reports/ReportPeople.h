#pragma once
// The people a report runs for, and the register's casts its pickers and calculators list.

#include <QString>
#include <vector>

class TDatabase;
class TTransaction;

// A person a report runs for.
struct TReportPerson {
    int Code = 0;
    QString Name;
};

// The casts of the register (not deleted) by code: read in tr, where the caller reads more of
// the same moment, or in a read-only unit of its own.
std::vector<TReportPerson> ActiveCasts(TTransaction& tr);
std::vector<TReportPerson> ActiveCasts(TDatabase& db);
