#pragma once
// When the web reporting posts and the sales report mails fall due, and which stretch of the
// business day each post covers.
//
// The minute tick hands over the times of day of its previous and current tick; a send time
// is due when it lies after the previous and not after the current one, also across
// midnight. A time zone's window runs from the send time before it to its own, on the
// business day (a time before the day-change time lies on the next calendar date); windows
// are half-open, so a moment exactly at a send time counts in one zone only, and zone 6 and
// the whole day end inclusively one millisecond before the next day begins.
//
//     for (const TDueSlot& due : DueSendSlots(u"WEBデータ送信"_s, pre, now, times)) ...
//     const TServerApiWindow w = ServerApiWindow(day, 2, updateTime, times);

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// Send times 1 to 5; none for a switched-off slot.
using TServerSendTimes = std::array<std::optional<QTime>, 5>;

struct TServerApiWindow {
    QDateTime Start;   // included
    QDateTime End;     // included only when EndIncluded
    bool EndIncluded = false;

    bool operator==(const TServerApiWindow&) const = default;
};

struct TDueSlot {
    int Slot;
    QString LogLine;   // "WEBデータ送信 #1 21:00 PreTime[20:59:30.000] NowTime[21:00:30.000]"
};

// The slots due between two ticks, each with its log line opened by label.
std::vector<TDueSlot> DueSendSlots(const QString& label, const QTime& preTime, const QTime& nowTime,
                                   const TServerSendTimes& times);

// The window of slot 1 to 5, or 6 for the rest of the day after slot 5.
TServerApiWindow ServerApiWindow(const QDate& day, int slot, const QTime& updateTime, const TServerSendTimes& times);
// The whole business day, both ends included.
TServerApiWindow ServerApiDayWindow(const QDate& day, const QTime& updateTime);
