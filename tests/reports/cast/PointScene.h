#pragma once
// A small scene for the point reports, worked by hand. The business day changes at 06:00.
//
// Items: 1 "セット" (table charge), 2 "本指名" (table charge, main nomination, 1 point and 500
// yen a nomination), 4 "ビール" (0.6 points, 100 yen, Other1 50, Other2 0.3 a glass), 5 "同伴"
// (accompaniment). Casts 1 "あい", 2 "ゆき", 3 "れな\"R\"" (a quote in her name), 4 deleted.
//
//   receipt 1, out 3/11 02:00 (business date 3/10): set by casts 1 and 2 at 20:00, beer of
//              cast 1 at 21:00 and 3 beers of cast 2 at 21:30; lines 0: 10000, 10: 2000,
//              52: 1200, 9998: 1320 (12000 eligible, 6000 each)
//   receipt 2, out 3/11 23:00: beer of cast 1 at 3/11 21:00
//   receipt 3, out 3/10 23:30: 2 beers of cast 2 at 22:00; co-served by casts 2 and 3
//   adjustment of cast 1 dated 3/11: 2.5 points
//   attendance: cast 1 on 3/10 and 3/11, cast 2 on 3/10, cast 3 a row without clock-in
//
// Ranking over 3/10-3/11, co-serving rule (b) (receipt 3's lines of cast 2, herself co-serving,
// drop out): cast 1 beer 1.2 + adjustment 2.5 = 3.7 points (truncated per day: 0 + 3 = 3),
// 200 yen; cast 2 beer 1.8 points (1), 300 yen; cast 3 nothing.

#include "support/TestDataBuilder.h"

#include <QDateTime>

namespace PointScene {

using namespace Qt::StringLiterals;

const QDate Night(2026, 3, 10);
const QTime Change(6, 0);
inline QDateTime At(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(Night.addDays(dayOffset), QTime(hour, minute));
}
enum { Set = 1, Main = 2, Beer = 4, Accompany = 5 };

inline void Receipt(TTestDataBuilder& data, qint64 no, const QDateTime& out)
{
    data.Uriage({.ReceiptNo = no, .CheckOutTime = out});
}

inline void Write(TDatabase& db)
{
    TTestDataBuilder data(db);
    data.MenuItem({.Code = Set, .Name = u"セット"_s, .Price = Currency(5000)})
        .MenuItem({.Code = Main, .Name = u"本指名"_s, .Price = Currency(3000)})
        .MenuItem({.Code = Beer, .Name = u"ビール"_s, .Price = Currency(800)})
        .MenuItem({.Code = Accompany, .Name = u"同伴"_s, .Price = Currency(3000)})
        .Execute(u"UPDATE \"MenuItem\" SET \"TableChargeWhenSelectFlag\" = 1 WHERE \"Code\" IN (1, 2)"_s)
        .Execute(u"UPDATE \"MenuItem\" SET \"ARankNominateFlag\" = 1 WHERE \"Code\" = 2"_s)
        .Execute(u"UPDATE \"MenuItem\" SET \"AccompanyFlag\" = 1 WHERE \"Code\" = 5"_s)
        .BackPoint(Main, 0, Currency(1), Currency(500))
        .BackPoint(Beer, 0, Currency::FromScaled(6000), Currency(100), Currency(50), Currency::FromScaled(3000))
        .Cast({.Code = 1, .Name = u"あい"_s})
        .Cast({.Code = 2, .Name = u"ゆき"_s})
        .Cast({.Code = 3, .Name = u"れな\"R\""_s})
        .Cast({.Code = 4, .Name = u"やめた"_s})
        .Execute(u"UPDATE \"Companion\" SET \"DeleteFlag\" = 1 WHERE \"Code\" = 4"_s);
    Receipt(data, 1, At(1, 2));
    data.UriageOrder(1, {.MenuCode = Set, .Tanto = 1, .DateTime = At(0, 20)})
        .UriageOrder(1, {.MenuCode = Set, .Tanto = 2, .DateTime = At(0, 20)})
        .UriageOrder(1, {.MenuCode = Beer, .Tanto = 1, .DateTime = At(0, 21)})
        .UriageOrder(1, {.MenuCode = Beer, .Quantity = 3, .Tanto = 2, .DateTime = At(0, 21, 30)})
        .UriageCharge(1, 0, 1, Currency(10000))
        .UriageCharge(1, 10, 1, Currency(2000))
        .UriageCharge(1, 52, 1, Currency(1200))
        .UriageCharge(1, 9998, 1, Currency(1320));
    Receipt(data, 2, At(1, 23));
    data.UriageOrder(2, {.MenuCode = Beer, .Tanto = 1, .DateTime = At(1, 21)});
    Receipt(data, 3, At(0, 23, 30));
    data.UriageOrder(3, {.MenuCode = Beer, .Quantity = 2, .Tanto = 2, .DateTime = At(0, 22)})
        .Row(u"Aiban"_s, {{u"ReceiptNo"_s, 3}, {u"CompanionCode"_s, 2}})
        .Row(u"Aiban"_s, {{u"ReceiptNo"_s, 3}, {u"CompanionCode"_s, 3}})
        .Row(u"OrderBackAdjust"_s, {{u"DataDate"_s, Night.addDays(1)}, {u"CompanionCode"_s, 1}, {u"BackPoint"_s, 2.5},
                                    {u"BackCharge"_s, 0}, {u"Sales"_s, 0}, {u"FreePoint"_s, 0}})
        .Row(u"Kintai"_s, {{u"DataDate"_s, Night}, {u"CompanionCode"_s, 1}, {u"StartTime"_s, At(0, 19)}})
        .Row(u"Kintai"_s, {{u"DataDate"_s, Night.addDays(1)}, {u"CompanionCode"_s, 1}, {u"StartTime"_s, At(1, 19)}})
        .Row(u"Kintai"_s, {{u"DataDate"_s, Night}, {u"CompanionCode"_s, 2}, {u"StartTime"_s, At(0, 20)}})
        .Row(u"Kintai"_s, {{u"DataDate"_s, Night}, {u"CompanionCode"_s, 3}});
}

} // namespace PointScene
