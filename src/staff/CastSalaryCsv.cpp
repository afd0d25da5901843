#include "staff/CastSalaryCsv.h"

#include "platform/CsvWriter.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

QString DurationText(int minutes)
{
    const int m = std::abs(minutes);
    return (minutes < 0 ? u"-"_s : QString()) + u"%1:%2"_s.arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString ClockText(const QTime& time) { return time.isValid() ? time.toString(u"hh:mm"_s) : u"--:--"_s; }

QString CastSalaryCsvName(const QString& castName) { return u"個別キャスト給与集計("_s + castName + u").csv"_s; }

void WriteCastSalaryCsv(TCsvWriter& csv, const TCastSalaryA& tally)
{
    QStringList captions{u"日付"_s, u"出勤"_s, u"退勤"_s, u"調整"_s, u"勤務時間"_s, u"休憩"_s, u"時間給"_s, u"基本給支給額"_s};
    for (const TSalaryColumn& c : tally.Sundries) captions << c.Name;
    for (const TSalaryColumn& c : tally.Items) captions << c.Name;
    captions << u"ポイント合計"_s << u"バック金額"_s << u"相番件数"_s << u"合計支給額"_s;
    csv.Header(captions);
    for (int i = 1; i < tally.Days.Count(); ++i) {
        const SalaryA::TSalaryData& d = tally.Days.Get(i);
        csv.Text(d.DataDate.toString(u"yyyy/M/d"_s))
            .Text(ClockText(d.StartTime))
            .Text(ClockText(d.EndTime))
            .Text(DurationText(d.AdjustTime))
            .Text(DurationText(d.WorkTime))
            .Text(DurationText(d.RestTime))
            .Number(d.PaymentPerHour)
            .Number(d.BaseSalary);
        for (const Currency& s : d.Shoji) csv.Number(s);
        for (const Currency& b : d.ItemBackCharge) csv.Number(b);
        csv.Number(d.TotalBackPoint + d.TotalFreePoint).Number(d.TotalBackCharge).Number(d.TotalAiban).Number(d.TotalAmount).EndRow();
    }
}

QStringList PeriodSalaryCaptions()
{
    QStringList captions{u"日付"_s, u"勤務H"_s};
    for (const QString& name : {u"本指名"_s, u"本指名延長"_s, u"場内指名"_s, u"場内延長"_s, u"その他"_s, u"同伴"_s})
        captions << QString() << name;
    captions << u"***"_s << u"OrderB"_s << u"バック"_s << u"Ｂ総額"_s << u"給与"_s << u"所得税"_s << u"日払い"_s
             << u"送迎"_s << u"ヘアメイク"_s << u"その他"_s << u"その他"_s << u"控除総額"_s;
    return captions;
}

QString PeriodSalaryCsvName(const QString& castName) { return u"個別給与期間集計("_s + castName + u").csv"_s; }

void WritePeriodSalaryCsv(TCsvWriter& csv, const SalaryC::TSalaryDataList& days)
{
    csv.Header(PeriodSalaryCaptions());
    const auto amounts = [&csv](const SalaryC::TSalaryData& d) {
        for (int k = 0; k < SalaryC::SummaryClasses; ++k) csv.Number(d.SummaryCount[size_t(k)]).Number(d.SummaryAmount[size_t(k)]);
        csv.Number(d.Adjust1).Number(d.OrderBack).Number(d.BackAmount).Number(d.TotalBack).Number(d.TotalAmount)
            .Number(d.Tax).Number(d.Hibarai).Number(d.Shoji[0]).Number(d.Shoji[1]).Number(d.Shoji[2]).Number(d.Adjust2)
            .Number(d.Subtract)
            .EndRow();
    };
    for (int i = 1; i < days.Count(); ++i) {
        const SalaryC::TSalaryData& d = days.Get(i);
        csv.Text(d.DataDate.toString(u"yyyy/M/d"_s)).Text(DurationText(d.WorkTime));
        amounts(d);
    }
    if (days.Count() > 0) {
        csv.Text(u"合計"_s).Text(DurationText(days.Get(0).WorkTime));
        amounts(days.Get(0));
    }
}
