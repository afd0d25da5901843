#include "model/ReportTimeZones.h"

#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// A time of day on the business day: before the change time it is on the next calendar day.
QDateTime Dated(const QTime& t, const TReportPeriod& day)
{
    return QDateTime(t < day.ChangeTime ? day.StartDate.addDays(1) : day.StartDate, t);
}

} // namespace

TReportTimeZones TReportTimeZones::Load(TDatabase& db)
{
    TReportTimeZones zones;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"Start0\", \"End0\", \"Start1\", \"End1\", \"Start2\", \"End2\", "
                                  u"\"Start3\", \"End3\" FROM \"ReportTimeZone\" WHERE \"Tenpo\" = 0"_s);
    q.Open();
    if (q.Next())
        for (int n = 0; n < ReportTimeZoneCount; ++n) {
            TReportTimeZone& zone = zones.Zones[size_t(n)];
            if (!q.Field(2 * n).IsNull()) zone.Start = q.Field(2 * n).AsTime();
            if (!q.Field(2 * n + 1).IsNull()) zone.End = q.Field(2 * n + 1).AsTime();
        }
    q.Close();
    scope.Commit();
    return zones;
}

TTimeWindow TReportTimeZones::Window(int zone, const TReportPeriod& day) const
{
    if (!InUse(zone)) return {day.Start, day.Start};
    const TReportTimeZone& z = Zones.at(size_t(zone));
    // Both bounds dated this way lie inside the day.
    const QDateTime start = Dated(z.Start, day);
    const QDateTime end = Dated(z.End, day);
    return {start, start < end ? end : day.End};
}
