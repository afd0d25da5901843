/*
 * Finds the send times that lie between two ticks and builds the stretch of date-times each slot
 * covers. Both work on the same array, where slot n stands at index n - 1, but treat a
 * switched-off slot differently: it never falls due, yet still serves as a window's bound.
 */
#include "external/ServerApiSchedule.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int DayMs = 24 * 60 * 60 * 1000;

// "h:nn:ss.zzz" of a time of day in milliseconds; a negative one as its distance from midnight.
QString TickText(int ms)
{
    return QTime::fromMSecsSinceStartOfDay(ms < 0 ? -ms : ms).toString(u"H:mm:ss.zzz"_s);
}

// A switched-off slot still bounds its neighbours' windows; it stands at midnight.
QTime SendTime(const TServerSendTimes& times, int slot) { return times[size_t(slot - 1)].value_or(QTime(0, 0)); }

} // namespace

std::vector<TDueSlot> DueSendSlots(const QString& label, const QTime& preTime, const QTime& nowTime,
                                   const TServerSendTimes& times)
{
    int pre = preTime.msecsSinceStartOfDay();
    const int now = nowTime.msecsSinceStartOfDay();
    // With ticks at 23:59:30 and 0:00:30, pre becomes -30000 and now is 30000, so a send time of
    // 0:00 (0) lies between them.
    if (now < pre) pre -= DayMs;
    std::vector<TDueSlot> due;
    for (int slot = 1; slot <= 5; ++slot) {
        const std::optional<QTime>& t = times[size_t(slot - 1)];
        if (!t) continue;
        const int at = t->msecsSinceStartOfDay();
        if (at > pre && at <= now)
            due.push_back({slot, u"%1 #%2 %3 PreTime[%4] NowTime[%5]"_s.arg(label).arg(slot)
                                     .arg(t->toString(u"H:mm"_s), TickText(pre), TickText(now))});
    }
    return due;
}

TServerApiWindow ServerApiDayWindow(const QDate& day, const QTime& updateTime)
{
    const QDateTime start(day, updateTime);
    return {start, start.addMSecs(DayMs - 1), true};
}

TServerApiWindow ServerApiWindow(const QDate& day, int slot, const QTime& updateTime, const TServerSendTimes& times)
{
    const TServerApiWindow whole = ServerApiDayWindow(day, updateTime);
    // With a day change at 6:00, a slot at 2:00 moves to the next date, while one at 6:00 equals
    // the start and stays; as slot 1 it then has an empty window.
    const auto rolled = [&](const QTime& t) {
        const QDateTime at(day, t);
        return at < whole.Start ? at.addDays(1) : at;
    };
    if (slot <= 1) return {whole.Start, rolled(SendTime(times, 1)), false};
    if (slot <= 5) return {rolled(SendTime(times, slot - 1)), rolled(SendTime(times, slot)), false};
    return {rolled(SendTime(times, 5)), whole.End, true};
}
