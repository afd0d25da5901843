#pragma once
// Two nights of two casts for the salary tests, every figure worked out by hand in the tests:
// the settings (day change 06:00, cast window 20:00 to 05:00, unit 15 minutes), the casts
// Hanako (3,000 yen an hour) and Momoko (2,000) and one who left, menu items with back values
// and summary classes, receipts with and without co-serving casts, split order backs,
// attendance with a break and a minus adjustment, a sundry item, advances, a back adjustment
// and manual amounts.

#include "app/SystemPreset.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <utility>
#include <vector>

namespace SalaryScene {

using namespace Qt::StringLiterals;

const QDate D(2026, 3, 10);
inline QDateTime At(int dayOffset, int h, int m = 0) { return QDateTime(D.addDays(dayOffset), QTime(h, m)); }

// Items: 1 beer (no summary class, 0.5 points and 100 yen a glass), 2 main nomination (class 1,
// 1 point, 1,000 yen), 3 accompaniment (class 6, 2,000 yen), 4 water (no back value).
enum { Beer = 1, Main = 2, Accompany = 3, Water = 4 };
enum { Hanako = 1, Momoko = 2, Left = 3 };

// Writes the scene and sets the settings (the caller restores SystemPreset).
inline void Write(TDatabase& db)
{
    const auto exec = [&db](const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
        TTransactionScope scope(db);
        TQuery q(scope.Transaction(), sql);
        for (const auto& [name, value] : params) q.Param(name).SetValue(value);
        q.Execute();
        scope.Commit();
    };
    SystemPreset.UpdateTime = QTime(6, 0);
    SystemPreset.StartTimeCast = QTime(20, 0);
    SystemPreset.EndTimeCast = QTime(5, 0);
    SystemPreset.PaymentBaseTimeCast = 15;

    TTestDataBuilder data(db);
    data.Cast({Hanako, u"花子"_s}).Cast({Momoko, u"桃子"_s}).Cast({Left, u"退店"_s});
    exec(u"UPDATE \"Companion\" SET \"PaymentPerHour\" = 3000 WHERE \"Code\" = 1"_s, {});
    exec(u"UPDATE \"Companion\" SET \"PaymentPerHour\" = 2000 WHERE \"Code\" = 2"_s, {});
    exec(u"UPDATE \"Companion\" SET \"DeleteFlag\" = 1 WHERE \"Code\" = 3"_s, {});
    data.MenuItem({.Code = Beer, .Name = u"ビール"_s, .Price = Currency(800)});
    data.MenuItem({.Code = Main, .Name = u"本指名"_s, .Price = Currency(3000), .CompanionSummaryClass = 1});
    data.MenuItem({.Code = Accompany, .Name = u"同伴"_s, .Price = Currency(3000), .CompanionSummaryClass = 6});
    data.MenuItem({.Code = Water, .Name = u"水"_s, .Price = Currency(0)});
    data.BackPoint(Beer, 0, Currency::FromScaled(5000), Currency(100));
    data.BackPoint(Main, 0, Currency(1), Currency(1000));
    data.BackPoint(Accompany, 0, Currency(), Currency(2000));
    exec(u"DELETE FROM \"ShojiName\""_s, {});
    exec(u"INSERT INTO \"ShojiName\" (\"Code\", \"Kind\", \"Name\", \"Price\") VALUES (1, 0, '送迎', 1000)"_s, {});
    exec(u"INSERT INTO \"ShojiName\" (\"Code\", \"Kind\", \"Name\", \"Price\") VALUES (2, 1, 'ヘアメイク', 500)"_s, {});

    // Receipt 1 without co-serving casts: Hanako's 3 beers and her main nomination.
    data.Uriage({.ReceiptNo = 1, .CheckOutTime = At(1, 1)});
    data.UriageOrder(1, {.MenuCode = Beer, .Quantity = 3, .Tanto = Hanako, .DateTime = At(0, 21)});
    data.UriageOrder(1, {.MenuCode = Main, .Quantity = 1, .Tanto = Hanako, .DateTime = At(0, 21)});
    data.UriageOrder(1, {.MenuCode = Water, .Quantity = 1, .Tanto = Hanako, .DateTime = At(0, 21)});
    // Receipts 2 and 3, checked out in the same second, both co-served by Hanako; receipt 2's
    // 2 beers of Hanako count only through their split rows, 100 yen to each cast.
    data.Uriage({.ReceiptNo = 2, .CheckOutTime = At(1, 2)});
    data.Uriage({.ReceiptNo = 3, .CheckOutTime = At(1, 2)});
    data.UriageOrder(2, {.MenuCode = Beer, .Quantity = 2, .Tanto = Hanako, .DateTime = At(0, 23)});
    exec(u"INSERT INTO \"Aiban\" (\"ReceiptNo\", \"CompanionCode\") VALUES (2, 1)"_s, {});
    exec(u"INSERT INTO \"Aiban\" (\"ReceiptNo\", \"CompanionCode\") VALUES (2, 2)"_s, {});
    exec(u"INSERT INTO \"Aiban\" (\"ReceiptNo\", \"CompanionCode\") VALUES (3, 1)"_s, {});
    for (const int cast : {Hanako, Momoko})
        exec(u"INSERT INTO \"UriageOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", "
             u"\"FreePoint\") SELECT \"KeyNo\", :C, 0.5, 100, 0, 0 FROM \"UriageOrder\" WHERE \"ReceiptNo\" = 2"_s,
             {{u"C"_s, cast}});
    // The next night: Momoko's accompaniment, on a receipt of her own.
    data.Uriage({.ReceiptNo = 4, .CheckOutTime = At(2, 0, 30)});
    data.UriageOrder(4, {.MenuCode = Accompany, .Quantity = 1, .Tanto = Momoko, .DateTime = At(1, 20, 30)});

    // Hanako 19:30 to 02:10 with a break of 30 minutes; Momoko 21:00 to 01:00 less 0:30.
    exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\", \"EndTime\", \"OutTime\", \"InTime\") "
         u"VALUES (:D, 1, :S, :E, :O, :I)"_s,
         {{u"D"_s, D}, {u"S"_s, At(0, 19, 30)}, {u"E"_s, At(1, 2, 10)}, {u"O"_s, At(0, 23)}, {u"I"_s, At(0, 23, 30)}});
    exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\", \"EndTime\", \"AdjustTime\", "
         u"\"MinusAdjust\") VALUES (:D, 2, :S, :E, '0:30:00', 1)"_s,
         {{u"D"_s, D}, {u"S"_s, At(0, 21)}, {u"E"_s, At(1, 1)}});
    // A row seeded at opening with no time is no working day.
    exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\") VALUES (:D, 1)"_s, {{u"D"_s, D.addDays(1)}});
    // Hanako's deductions and manual amounts of the first night; the left cast's advance.
    exec(u"INSERT INTO \"Shoji\" (\"SerialNo\", \"DataDate\", \"CompanionCode\", \"ShojiCode\", \"Amount\") "
         u"VALUES (0, :D, 1, 1, 1000)"_s, {{u"D"_s, D}});
    exec(u"INSERT INTO \"Hibarai\" (\"DataDate\", \"CompanionCode\", \"Amount\") VALUES (:D, 1, 5000)"_s, {{u"D"_s, D}});
    exec(u"INSERT INTO \"Hibarai\" (\"DataDate\", \"CompanionCode\", \"Amount\") VALUES (:D, 3, 9000)"_s, {{u"D"_s, D}});
    exec(u"INSERT INTO \"OrderBackAdjust\" (\"DataDate\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", "
         u"\"FreePoint\") VALUES (:D, 1, 2, 500, 0, 0)"_s, {{u"D"_s, D}});
    exec(u"INSERT INTO \"SalaryAdjust\" (\"SerialNo\", \"DataDate\", \"CompanionCode\", \"Adjust1\", \"Adjust2\") "
         u"VALUES (0, :D, 1, 2000, 300)"_s, {{u"D"_s, D}});
}

// A fresh database with the scene written in; the settings as they were afterwards.
class TSalarySceneTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        Saved = SystemPreset;
        Write(Db());
    }
    void TearDown() override
    {
        SystemPreset = Saved;
        TSchemaFixture::TearDown();
    }

private:
    TSystemPreset Saved;
};

} // namespace SalaryScene
