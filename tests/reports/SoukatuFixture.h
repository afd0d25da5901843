#pragma once
// What the tests of the daily and the monthly summary share: the settings of the summaries
// (the day changes at 06:00, a seat base of 8, the cast pay with deductions), writers of
// sales and cash-book entries, and the small night of August 2025 worked out by hand: the
// masters, five sales on the 1st and the 2nd with their guest sets.
//
//     class SoukatuNippouTest : public TSoukatuFixture { ... };
//     WriteMasters();
//     WriteSales();

#include "app/SystemPreset.h"
#include "reports/daily/SoukatuNippou2.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"
#include "support/Yen.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

inline const std::optional<Currency> Blank;

// The row of group and name; nullptr when there is none.
inline const TSoukatuNippou2Row* Find(const TSoukatuNippou2& rows, int group, const QString& name)
{
    for (const TSoukatuNippou2Row& r : rows)
        if (r.GroupID == group && r.ItemName == name) return &r;
    return nullptr;
}

// A figure worked out by hand, with why it is right.
struct TFigure {
    const char* Case;
    int Group;
    QString Name;
    std::optional<qint64> Quantity;
    std::optional<Currency> Amount, TotalAmount, Average;
};

inline void ExpectFigures(const TSoukatuNippou2& rows, const std::vector<TFigure>& figures)
{
    for (const TFigure& f : figures) {
        SCOPED_TRACE(f.Case);
        const TSoukatuNippou2Row* r = Find(rows, f.Group, f.Name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Quantity, f.Quantity);
        EXPECT_EQ(r->Amount, f.Amount);
        EXPECT_EQ(r->TotalAmount, f.TotalAmount);
        EXPECT_EQ(r->Average, f.Average);
    }
}

struct TSale {
    qint64 No;
    int Rptr;
    QDateTime In, Out;
    int Persons;
    std::vector<std::pair<int, int>> Charges;    // class, price
    std::vector<std::pair<int, int>> Payments;   // class, price
};

class TSoukatuFixture : public TSchemaFixture {
protected:
    // The business days of the night: the month's first and the summary's day.
    inline static const QDate Day1{2025, 8, 1}, Day2{2025, 8, 2};
    // The time on a business day (the hours before 06:00 fall on the next date).
    static QDateTime On(const QDate& day, int hour, int minute = 0, int second = 0, int ms = 0)
    {
        return QDateTime(hour < 6 ? day.addDays(1) : day, QTime(hour, minute, second, ms));
    }

    void SetUp() override
    {
        TSchemaFixture::SetUp();
        FSaved = SystemPreset;
        SystemPreset.UpdateTime = QTime(6, 0);
        SystemPreset.FillRateBase = 8;
        MailPreset.ReportWithDeduction = true;
    }
    void TearDown() override
    {
        SystemPreset = FSaved;
        MailPreset.ReportWithDeduction = false;
        TSchemaFixture::TearDown();
    }

    void Sale(const TSale& s)
    {
        TTestDataBuilder data(Db());
        data.Uriage({.ReceiptNo = s.No, .Rptr = s.Rptr, .CheckInTime = s.In, .CheckOutTime = s.Out, .Person = s.Persons});
        for (const auto& [code, price] : s.Charges) data.UriageCharge(s.No, code, 1, Currency(price));
        for (const auto& [code, price] : s.Payments) data.UriageSeisan(s.No, code, 1, Currency(price));
    }
    void CashBook(const QDateTime& at, int inOut, int kind, int amount, const QString& memo = {}, int tanto = 0)
    {
        TTestDataBuilder(Db()).Row(u"Suitou"_s, {{u"DateTime"_s, at}, {u"InOutCode"_s, inOut}, {u"Kind"_s, kind},
                                                  {u"Tanto"_s, tanto}, {u"Kingaku"_s, amount},
                                                  {u"Memo"_s, memo.isEmpty() ? QVariant() : QVariant(memo)}});
    }

    // The cast, two staff, the nomination item, a card and a voucher class, three payout kinds,
    // a ticket and the two business days.
    void WriteMasters()
    {
        TTestDataBuilder data(Db());
        data.Cast({.Code = 1, .Name = u"花子"_s});
        data.Staff({.Code = 1, .Name = u"山田"_s}).Staff({.Code = 2, .Name = u"佐藤"_s});
        data.MenuItem({.Code = 2, .Name = u"本指名"_s, .Price = Currency(5000), .UriageCode = 53});
        data.Execute(u"UPDATE \"MenuItem\" SET \"TableChargeWhenSelectFlag\" = 1 WHERE \"Code\" = 2"_s);
        data.Row(u"SeisanClass"_s, {{u"Code"_s, 101}, {u"Name"_s, u"VISA"_s}, {u"Tsurisen"_s, 0}}, {u"Code"_s});
        data.Row(u"SeisanClass"_s, {{u"Code"_s, 501}, {u"Name"_s, u"商品券"_s}, {u"Tsurisen"_s, 0}}, {u"Code"_s});
        data.Row(u"SuitouOutKind"_s, {{u"Code"_s, 1}, {u"Name"_s, u"消耗品"_s}}, {u"Code"_s});
        data.Row(u"SuitouOutKind"_s, {{u"Code"_s, 2}, {u"Name"_s, u"日払い"_s}}, {u"Code"_s});
        data.Row(u"SuitouOutKind"_s, {{u"Code"_s, 7}, {u"Name"_s, u"交通費"_s}}, {u"Code"_s});
        data.Row(u"TicketPreset"_s, {{u"Code"_s, 0}, {u"Name"_s, u"早割"_s}}, {u"Code"_s});
        data.Row(u"Eigyoubi"_s, {{u"DataDate"_s, Day1}}).Row(u"Eigyoubi"_s, {{u"DataDate"_s, Day2}});
    }

    // The 1st: one floor party. The 2nd: a nominated floor party (member discount, bottle) paid
    // in cash and by card, a floor party with a ticket, a lounge sale, a front sale paid with a
    // voucher. Their guest sets: one, two nominated and one, one, one.
    void WriteSales()
    {
        Sale({1, 1, On(Day1, 19), On(Day1, 21), 2, {{1, 20000}, {10, 8000}, {9998, 2800}}, {{0, 30800}}});
        Sale({2, 2, On(Day2, 18, 30), On(Day2, 20, 10), 3,
              {{1, 30000}, {53, 5000}, {10, 12000}, {15, 10000}, {80, -2000}, {9998, 5500}}, {{0, 40000}, {101, 20500}}});
        Sale({3, 3, On(Day2, 22), On(Day2, 23, 30), 1, {{1, 10000}, {100, -1000}, {9998, 900}}, {{0, 9900}}});
        Sale({4, 130, On(Day2, 21, 30), On(Day2, 23), 2, {{20, 10100}}, {{0, 10100}}});
        Sale({5, 128, On(Day2, 20, 50), On(Day2, 21), 1, {{30, 3000}}, {{501, 3000}}});
        GuestSets(1, 1, 1);
        GuestSets(2, 1, 2, 1);
        GuestSets(2, 2, 1);
        GuestSets(3, 1, 1);
    }

    // On the 2nd: two staff (20:00 to 02:30, and one clocked in only) and the cast on duty
    // (clocked in only, so no time pay) with a manual addition of 12,795 to her pay: 12,000 net
    // of the day's income tax of 795 (10.21 % of the 7,795 above the 5,000 allowance, cut to
    // the yen); three members, one registered that day; receivables collected in cash 5,000
    // and by card 8,000, and a new receivable, which is no collection.
    void WritePeopleAndCollections()
    {
        TTestDataBuilder data(Db());
        data.Row(u"StaffKintai"_s, {{u"DataDate"_s, Day2}, {u"StaffCode"_s, 1}, {u"StartTime"_s, On(Day2, 20)},
                                    {u"EndTime"_s, On(Day2, 2, 30)}});
        data.Row(u"StaffKintai"_s, {{u"DataDate"_s, Day2}, {u"StaffCode"_s, 2}, {u"StartTime"_s, On(Day2, 21)}});
        data.Row(u"Kintai"_s, {{u"DataDate"_s, Day2}, {u"CompanionCode"_s, 1}, {u"StartTime"_s, On(Day2, 19)}});
        CastPayAddition(Day2, 12795);
        for (int n : {1, 2, 3}) data.Member({.Number = n, .Name = u"会員%1"_s.arg(n)});
        data.Execute(u"UPDATE \"Member\" SET \"Touroku\" = :P1 WHERE \"MemberNo\" = 3"_s, {Day2});
        data.Execute(u"UPDATE \"Member\" SET \"Touroku\" = :P1 WHERE \"MemberNo\" < 3"_s, {Day2.addDays(-40)});
        data.Row(u"BillLog"_s, {{u"StoreNo"_s, 0}, {u"MemberNo"_s, 1}, {u"DateTime"_s, On(Day2, 21)}, {u"Bill"_s, -5000},
                                {u"Tanto"_s, 0}, {u"ClassCode"_s, 0}});
        data.Row(u"BillLog"_s, {{u"StoreNo"_s, 0}, {u"MemberNo"_s, 2}, {u"DateTime"_s, On(Day2, 22)}, {u"Bill"_s, -8000},
                                {u"Tanto"_s, 0}, {u"ClassCode"_s, 101}});
        data.Row(u"BillLog"_s, {{u"StoreNo"_s, 0}, {u"MemberNo"_s, 3}, {u"DateTime"_s, On(Day2, 23)}, {u"Bill"_s, 3000},
                                {u"Tanto"_s, 0}, {u"ClassCode"_s, 0}});
    }

    // A manual addition to the cast's pay (salary model C) on a business date.
    void CastPayAddition(const QDate& day, int amount)
    {
        TTestDataBuilder(Db()).Row(u"SalaryAdjust"_s, {{u"DataDate"_s, day}, {u"CompanionCode"_s, 1},
                                                        {u"Adjust1"_s, amount}, {u"Adjust2"_s, 0}});
    }
    // The cast pay of a summary of from to to after WritePeopleAndCollections(): pay on the days
    // either side of the period does not count, and without the deductions the pay is the gross.
    void ExpectCastPayOfThePeriod(const QDate& from, const QDate& to, const std::function<TSoukatuNippou2()>& report)
    {
        CastPayAddition(from.addDays(-1), 4000);
        CastPayAddition(to.addDays(1), 4000);
        EXPECT_EQ(Find(report(), 17, u"キャスト給"_s)->Amount, Yen("12000"));
        MailPreset.ReportWithDeduction = false;
        EXPECT_EQ(Find(report(), 17, u"キャスト給"_s)->Amount, Yen("12795"));
        MailPreset.ReportWithDeduction = true;
    }

private:
    void GuestSets(qint64 receipt, int index, int sets, std::optional<int> nominatedBy = {})
    {
        TTestDataBuilder data(Db());
        data.Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, receipt}, {u"IndexNo"_s, index}});
        for (int set = 1; set <= sets; ++set)
            data.Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, receipt}, {u"IndexNo"_s, index}, {u"SetNo"_s, set},
                                                {u"ModeNo"_s, 1}, {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1},
                                                {u"StartTime"_s, On(Day2, 20)}, {u"Charge"_s, 5000}});
        if (nominatedBy)
            data.Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, receipt}, {u"IndexNo"_s, index}, {u"SetNo"_s, 1},
                                               {u"ItemIndex"_s, 1}, {u"MenuCode"_s, 2}, {u"CompanionCode"_s, *nominatedBy}});
    }

    TSystemPreset FSaved;
};
