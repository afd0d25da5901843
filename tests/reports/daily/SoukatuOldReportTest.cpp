// The one-page summary with last year: which report time zone a check-out falls in (zones
// 18:00-21:00 and 21:00-03:00 with the day changing at 06:00), last year's date (29 February
// against 1 March), both year columns counting parties and discounts alike, bottles in the
// zones' "その他", a day without sales, the six lowest of seven payment classes, and the
// department titles. The layout's labels are checked on a PDF of the page.

#include "reports/daily/SoukatuOldReport.h"
#include "reports/daily/SoukatuNippouBRForm.h"

#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "reportengine/BRLabel.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PageText.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QDate LastYear(2024, 8, 2);

TReportTimeZones NightZones()
{
    TReportTimeZones zones;
    zones.Zones = {TReportTimeZone{QTime(18, 0), QTime(21, 0)}, TReportTimeZone{QTime(21, 0), QTime(3, 0)},
                   TReportTimeZone{QTime(0, 0), QTime(0, 0)}, TReportTimeZone{QTime(0, 0), QTime(0, 0)}};
    return zones;
}

class SoukatuOldReportTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        FSaved = SystemPreset;
        SystemPreset.UpdateTime = QTime(6, 0);
        SystemPreset.FillRateBase = 4;
    }
    void TearDown() override
    {
        SystemPreset = FSaved;
        TSchemaFixture::TearDown();
    }
    // A sale checked out at out, with its charges (class, price) and payment.
    void Sale(qint64 no, const QDateTime& out, int persons, const std::vector<std::pair<int, int>>& charges,
              int restart = 0, int rptr = 1)
    {
        TTestDataBuilder data(Db());
        data.Uriage({.ReceiptNo = no, .Rptr = rptr, .CheckInTime = out.addSecs(-5400), .CheckOutTime = out, .Person = persons});
        if (restart) data.Execute(u"UPDATE \"Uriage\" SET \"ReStartCount\" = :P1 WHERE \"ReceiptNo\" = :P2"_s, {restart, no});
        int total = 0;
        for (const auto& [code, price] : charges) {
            data.UriageCharge(no, code, 1, Currency(price));
            total += price;
        }
        data.UriageSeisan(no, 0, 1, Currency(total));
    }
    TSystemPreset FSaved;
};

} // namespace

TEST_F(SoukatuOldReportTest, ZonesYearsAndTheMendedCounts)
{
    // Zone 1 from the day's start: 07:00 counts there; zone 2 to the day's end: 05:59 there.
    Sale(1, QDateTime(Saturday, QTime(7, 0)), 2, {{1, 10000}, {9998, 1000}});
    Sale(2, QDateTime(Saturday.addDays(1), QTime(5, 59)), 3, {{10, 6000}, {15, 30000}, {61, -1000}, {9998, 3500}});
    Sale(3, QDateTime(Saturday, QTime(22, 0)), 1, {{53, 2000}}, 1);   // a re-opened bill: no party
    Sale(4, QDateTime(LastYear, QTime(22, 0)), 2, {{1, 8000}, {61, -500}});
    Sale(5, QDateTime(LastYear, QTime(23, 0)), 5, {{1, 4000}}, 1);
    const TSoukatuOldReport r = MakeOldReport(Db(), Saturday, TBumonSet{}, NightZones());
    ASSERT_EQ(r.Zones.size(), 2u);   // zones of equal bounds are not in use
    EXPECT_EQ(r.Zones[0].Sales.Room, Currency(10000));
    EXPECT_EQ(r.Zones[0].Sales.Kumi, 1);
    EXPECT_EQ(r.Zones[1].Sales.Drink, Currency(6000));
    EXPECT_EQ(r.Zones[1].Sales.Kumi, 1);
    EXPECT_EQ(r.Zones[1].Sales.Nsuu, 3);
    // Bottles count as "その他" in the zone as in the day.
    EXPECT_EQ(r.Zones[1].Sales.Other, Currency(30000));
    EXPECT_EQ(r.Today.Sales.Other, Currency(30000));
    // A re-opened bill is no party in either year; class 61 is a discount in both.
    EXPECT_EQ(r.Today.Sales.Kumi, 2);
    EXPECT_EQ(r.LastYear.Sales.Kumi, 1);
    EXPECT_EQ(r.Today.Sales.Discount, Currency(-1000));
    EXPECT_EQ(r.LastYear.Sales.Discount, Currency(-500));
    EXPECT_EQ(r.LastYear.Day, LastYear);
    EXPECT_EQ(r.LowReceiptNo, 1);
    EXPECT_EQ(r.HighReceiptNo, 3);

    TPinnedClock clock(QDateTime(Saturday.addDays(1), QTime(6, 30)));
    const std::map<QString, QString> l = r.Labels(u"001:クラブ オルヴァン"_s);
    // Today without tax: 10,000 + 6,000 + 30,000 − 1,000 + 2,000 = 47,000; tax 4,500.
    EXPECT_EQ(l.at(u"UriageToday0"_s), u"47,000"_s);
    EXPECT_EQ(l.at(u"AmountToday"_s), u"51,500"_s);
    // Two parties: 47,000 / 2 and 51,500 / 2.
    EXPECT_EQ(l.at(u"KumiTankaToday"_s), u"(23,500)"_s);
    EXPECT_EQ(l.at(u"KumiTankaZToday"_s), u"25,750"_s);
    // The share base is every class but the discount: 48,000; the table's 10,000 is 20.8%.
    EXPECT_EQ(l.at(u"UriageTodayRate1"_s), u" 20.8%"_s);
    EXPECT_EQ(l.at(u"TimeZone2"_s), u"21:00 ～ 3:00"_s);
    // Zone 2: 6,000 + 30,000 − 1,000 = 35,000 of the zones' 45,000 (the re-opened bill's
    // nomination at 22:00 is in zone 2 too: 37,000 of 47,000).
    EXPECT_EQ(l.at(u"Total2"_s), u"37,000"_s);
    EXPECT_EQ(l.at(u"TotalRate2"_s), u" 78.7%"_s);
    EXPECT_EQ(l.at(u"KumiRate1"_s), u" 50.0%"_s);
    EXPECT_EQ(l.at(u"StayTimeToday"_s), u"1時間 30分"_s);
    EXPECT_EQ(l.at(u"KaitenSuu"_s), u" 1.25"_s);   // 5 persons (parties only) over a base of 4
    EXPECT_EQ(l.count(u"TimeZone3"_s), 0u);

    // The page: the labels filled by name, a PDF of the one page.
    TSoukatuNippouBRForm layout(l);
    ASSERT_NE(layout.Label(u"UriageZennen1"_s), nullptr);
    layout.BandReport1.Prepare();
    const QStringList texts = PageTexts(*layout.BandReport1.BRPrinter()->GetPage(1));
    for (const QString& t : {u"001:クラブ オルヴァン"_s, u"【ＣＬＵＢ売上】"_s, u"47,000"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_EQ(layout.BandReport1.BRPrinter()->PageCount(), 1);
}

TEST_F(SoukatuOldReportTest, DayWithoutSalesAndPaymentList)
{
    const std::map<QString, QString> none = MakeOldReport(Db(), Saturday, TBumonSet{}, NightZones()).Labels({});
    EXPECT_EQ(none.at(u"LowReceiptNoLabel"_s), u"********"_s);
    EXPECT_EQ(none.at(u"HighReceiptNoLabel"_s), u"********"_s);
    EXPECT_EQ(none.at(u"UriageTodayRate1"_s), u"0.0%"_s);
    EXPECT_EQ(none.at(u"StayTimeToday"_s), u"*時間 **分"_s);
    EXPECT_EQ(none.at(u"KumiTankaToday"_s), u"(0)"_s);
    EXPECT_EQ(none.at(u"KyakuTankaZToday"_s), u"0"_s);
    EXPECT_EQ(none.at(u"TotalRate1"_s), u"0.0%"_s);

    // Seven payment classes: the six lowest codes are listed.
    TTestDataBuilder data(Db());
    for (int code : {1, 2, 3, 4, 5, 6}) data.SeisanClass(code, u"精算%1"_s.arg(code));
    data.Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = QDateTime(Saturday, QTime(20, 0)), .CheckOutTime = QDateTime(Saturday, QTime(21, 0))});
    for (int code : {6, 5, 4, 3, 2, 1, 0}) data.UriageSeisan(1, code, 1, Currency(1000 * (code + 1)));
    const TSoukatuOldReport r = MakeOldReport(Db(), Saturday, TBumonSet{}, NightZones());
    ASSERT_EQ(r.Payments.size(), 6u);
    EXPECT_EQ(r.Payments[0].Name, u"現金"_s);
    EXPECT_EQ(r.Payments[5].Name, u"精算5"_s);
    EXPECT_EQ(r.Payments[5].Count, u"1件"_s);
}

TEST_F(SoukatuOldReportTest, LastYearsDateAndTheDepartmentTitle)
{
    struct TCase {
        const char* name;
        QDate day, lastYear;
    };
    const std::vector<TCase> cases{
        {"the same month and day", QDate(2025, 8, 2), QDate(2024, 8, 2)},
        {"29 February has no date last year: 1 March", QDate(2028, 2, 29), QDate(2027, 3, 1)},
        {"28 February of a year after a leap year", QDate(2025, 2, 28), QDate(2024, 2, 28)},
    };
    for (const TCase& c : cases) EXPECT_EQ(OldReportLastYear(c.day), c.lastYear) << c.name;
    EXPECT_EQ(GetBumonTitle({true, true, true}), u"【全売上】"_s);
    EXPECT_EQ(GetBumonTitle({true, false, false}), u"【ＣＬＵＢ売上】"_s);
    EXPECT_EQ(GetBumonTitle({false, true, true}), u"【フロント売上＋レストラン売上】"_s);
}
