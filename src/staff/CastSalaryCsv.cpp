/*
 * Turns salary figures into the texts, columns and file names of the salary tallies.
 * TallyAmountColumns describes the amount columns, whose getters go through the TTallyLine methods
 * so that an average line is divided by its count and other lines pass unchanged.
 */
#include "staff/CastSalaryCsv.h"

#include "platform/JapaneseText.h"
#include "staff/PayReport.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

// The sign is taken off first, since -5 / 60 is 0 and would lose it: -5 gives "-0:05" and -75
// gives "-1:15".
QString DurationText(int minutes)
{
    const int m = std::abs(minutes);
    return (minutes < 0 ? u"-"_s : QString()) + u"%1:%2"_s.arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString ClockText(const QTime& time) { return time.isValid() ? time.toString(u"hh:mm"_s) : u"--:--"_s; }

QString CastSalaryCsvName(const QString& castName) { return u"個別キャスト給与集計("_s + castName + u").csv"_s; }

// An average over no days is shown as zero, which also avoids dividing by zero.
QVariant TTallyLine::Money(const Currency& amount) const
{
    if (Kind != Average) return MoneyValue(amount);
    return MoneyValue(Count < 1 ? Currency() : amount.MulDiv(1, Count));
}

QVariant TTallyLine::Points(const Currency& points) const
{
    if (Kind == Average && Count < 1) return u"0"_s;
    return AnsiFormat(u"%.2n"_s, {Kind == Average ? points.MulDiv(1, Count) : points});
}

// A plain line shows a whole number, an average two decimals: 3 receipts over 2 give 1.50.
QVariant TTallyLine::Receipts(int receipts) const
{
    if (Kind != Average) return QString::number(receipts);
    return AnsiFormat(u"%.2n"_s, {Count < 1 ? Currency() : Currency(receipts).MulDiv(1, Count)});
}

TReportColumns<TTallyLine> TallyAmountColumns(const std::vector<TSalaryColumn>& sundries,
                                              const std::vector<TSalaryColumn>& items)
{
    using L = TTallyLine;
    using C = TReportColumn<L>;
    const auto names = [](const std::vector<TSalaryColumn>& columns) {
        QStringList captions;
        for (const TSalaryColumn& c : columns) captions << c.Name;
        return captions;
    };
    // The repeated columns pair caption i with element i of Shoji or ItemBackCharge, so both lists
    // must be the ones that sized the day records.
    return {
        {u"BaseSalary"_s, u"基本給支給額"_s, rkMoney, [](const L& l) { return l.Money(l.Data.BaseSalary); }, 3},
        C::Repeated(u"Shoji"_s, names(sundries), rkMoney, [](const L& l, int i) { return l.Money(l.Data.Shoji[size_t(i)]); }, 2),
        C::Repeated(u"Item"_s, names(items), rkMoney,
                    [](const L& l, int i) { return l.Money(l.Data.ItemBackCharge[size_t(i)]); }, 2),
        C(u"Points"_s, u"ポイント合計"_s, rkDecimal,
          [](const L& l) { return l.Points(l.Data.TotalBackPoint + l.Data.TotalFreePoint); }, 3)
            .InFile(rkDecimal, [](const L& l) { return MoneyValue(l.Data.TotalBackPoint + l.Data.TotalFreePoint); }),
        {u"BackCharge"_s, u"バック金額"_s, rkMoney, [](const L& l) { return l.Money(l.Data.TotalBackCharge); }, 2},
        C(u"Aiban"_s, u"相番件数"_s, rkDecimal, [](const L& l) { return l.Receipts(l.Data.TotalAiban); }, 2)
            .InFile(rkDecimal, [](const L& l) { return MoneyValue(Currency(l.Data.TotalAiban)); }),
        C(u"TotalAmount"_s, u"合計支給額"_s, rkMoney, [](const L& l) { return l.Money(l.Data.TotalAmount); }, 3)
            .Coloured(PayColour),
    };
}

// Captions go by position: 2 at the start, 6 pairs of an empty and a named one, then 12 more, 26
// in all.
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
