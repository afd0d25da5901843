#pragma once
// The point scene (PointScene.h) with what the cast performance exports read besides, worked by
// hand.

#include "reports/cast/PointScene.h"

namespace ExportScene {

using namespace PointScene;

enum { BNominate = 6, Bottle = 7 };

// Beside the point scene:
//  - beer is a drink (class 10); "本指名" is the nomination charge (class 53, summary class 1,
//    1 point and 500 yen); 6 "場内" is a B nomination (summary class 3); 7 "ボトル" (class 15)
//  - receipt 1: cast 1's main nomination at 3/10 20:00, price 3000; cast 2's bottle at 22:00
//    (1000 yen back)
//  - receipt 3's two beers of cast 2 split to cast 3: 0.4 points, 50 yen
//  - receipt 4, out 3/11 01:00 (business date 3/10): set 1 of 10000 yen at 3/10 21:00 with
//    casts 1 and 2 main-nominated and cast 3 B-nominated, set 2 of 5000 yen with cast 1 alone;
//    discount lines 60: -1000 and 200: -77
//  - cast 1: clocked 19:00 to 21:05 on 3/10 (125 minutes); a sales correction on 3/11 of 1500
//    (B 300); deductions 送迎 1000 (3/10, shown in the export) and 衣装 500 (3/11, kind その他,
//    not shown); an advance of 3000 on 3/10
inline void WriteExportScene(TDatabase& db)
{
    Write(db);
    TTestDataBuilder data(db);
    data.MenuItem({.Code = BNominate, .Name = u"場内"_s, .Price = Currency(2000), .CompanionSummaryClass = 3})
        .MenuItem({.Code = Bottle, .Name = u"ボトル"_s, .Price = Currency(10000), .UriageCode = 15})
        .Execute(u"UPDATE \"MenuItem\" SET \"UriageCode\" = 10 WHERE \"Code\" = 4"_s)
        .Execute(u"UPDATE \"MenuItem\" SET \"UriageCode\" = 53, \"CompanionSummaryClass\" = 1 WHERE \"Code\" = 2"_s)
        .BackPoint(Bottle, 0, Currency(), Currency(1000))
        .UriageOrder(1, {.MenuCode = Main, .Price = Currency(3000), .Tanto = 1, .DateTime = At(0, 20)})
        .UriageOrder(1, {.MenuCode = Bottle, .Price = Currency(10000), .Tanto = 2, .DateTime = At(0, 22)})
        .Execute(u"INSERT INTO \"UriageOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", "
                 u"\"FreePoint\") SELECT \"KeyNo\", 3, 0.4, 50, 0, 0 FROM \"UriageOrder\" WHERE \"ReceiptNo\" = 3"_s);
    Receipt(data, 4, At(1, 1));
    data.Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, 4}, {u"IndexNo"_s, 1}});
    const auto set = [&](int setNo, int charge) {
        data.Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, 4}, {u"IndexNo"_s, 1}, {u"SetNo"_s, setNo}, {u"ModeNo"_s, 1},
                                            {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1}, {u"StartTime"_s, At(0, 21)},
                                            {u"Charge"_s, charge}});
    };
    const auto nominate = [&](int setNo, int item, int menu, int cast) {
        data.Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, 4}, {u"IndexNo"_s, 1}, {u"SetNo"_s, setNo}, {u"ItemIndex"_s, item},
                                           {u"MenuCode"_s, menu}, {u"CompanionCode"_s, cast}});
    };
    set(1, 10000);
    set(2, 5000);
    nominate(1, 1, Main, 1);
    nominate(1, 2, Main, 2);
    nominate(1, 3, BNominate, 3);
    nominate(2, 1, Main, 1);
    data.UriageCharge(4, 60, 1, Currency(-1000))
        .UriageCharge(4, 200, 1, Currency(-77))
        .Execute(u"UPDATE \"Kintai\" SET \"EndTime\" = :P1 WHERE \"CompanionCode\" = 1 AND \"DataDate\" = :P2"_s,
                 {At(0, 21, 5), Night})
        .Row(u"CastSalesAdjust"_s, {{u"DataDate"_s, Night.addDays(1)}, {u"CompanionCode"_s, 1}, {u"Sales"_s, 1500}, {u"SalesB"_s, 300}})
        .Execute(u"UPDATE \"ShojiName\" SET \"DisplayCastCSV\" = 0"_s)
        .Row(u"ShojiName"_s, {{u"Code"_s, 901}, {u"Kind"_s, 0}, {u"Name"_s, u"送迎"_s}, {u"DisplayCastCSV"_s, 1}})
        .Row(u"ShojiName"_s, {{u"Code"_s, 902}, {u"Kind"_s, 2}, {u"Name"_s, u"衣装"_s}, {u"DisplayCastCSV"_s, 0}})
        .Row(u"Shoji"_s, {{u"DataDate"_s, Night}, {u"CompanionCode"_s, 1}, {u"ShojiCode"_s, 901}, {u"Amount"_s, 1000}})
        .Row(u"Shoji"_s, {{u"DataDate"_s, Night.addDays(1)}, {u"CompanionCode"_s, 1}, {u"ShojiCode"_s, 902}, {u"Amount"_s, 500}})
        .Row(u"Hibarai"_s, {{u"DataDate"_s, Night}, {u"CompanionCode"_s, 1}, {u"Amount"_s, 3000}});
}

} // namespace ExportScene
