#pragma once
// The four report time zones of the business day (the one ReportTimeZone row, Tenpo 0), which
// the time-zone reports print separately. Zone n runs from Start(n−1) to End(n−1); a zone whose
// start equals its end is not in use. A zone of a business day is a half-open window: each
// bound is dated by the day-change rule (a time before the change time is on the calendar day
// after the business date), and an end that is not after its start, such as the change time
// itself, closes the zone at the day's end; no zone reaches past the day's end.
//
//     const TReportTimeZones zones = TReportTimeZones::Load(db);
//     const TReportPeriod day = TReportPeriod::Day(date, SystemPreset.UpdateTime);
//     for (int n = 0; n < ReportTimeZoneCount; ++n)
//         if (zones.InUse(n)) zones.Window(n, day).Bind(q);

#include "model/ReportPeriod.h"

#include <QTime>
#include <array>

class TDatabase;

constexpr int ReportTimeZoneCount = 4;

struct TReportTimeZone {
    QTime Start{0, 0}, End{0, 0};
};

class TReportTimeZones {
public:
    // The zones as stored; all four 00:00 ～ 00:00 (none in use) when the row is missing.
    static TReportTimeZones Load(TDatabase& db);

    std::array<TReportTimeZone, ReportTimeZoneCount> Zones{};

    bool InUse(int zone) const { return Zones.at(size_t(zone)).Start != Zones.at(size_t(zone)).End; }
    // Zone (0 to 3) of the business day day (a one-day period); empty when the zone is not in use.
    TTimeWindow Window(int zone, const TReportPeriod& day) const;
};
