#include "reports/cast/CastSales.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "payroll/CastFigures.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

int TSalesDataList::FindDate(const QDate& date) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].DataDate == date) return int(i);
    return -1;
}

TSalesData& TSalesDataList::Get(int index)
{
    if (index < 0 || index >= Count()) throw std::out_of_range("Indexが範囲を超えています\nTSalesDataList");
    return FItems[size_t(index)];
}

const TSalesData& TSalesDataList::Get(int index) const { return const_cast<TSalesDataList*>(this)->Get(index); }

TSalesDataList CalcCastSales(TDatabase& db, const TReportPeriod& period, int cast)
{
    TSalesDataList days;
    for (QDate d = period.StartDate; d <= period.EndDate; d = d.addDays(1)) days.AddItem({d, {}, {}});
    if (days.Count() == 0) return days;
    TCastFigureVariant variant = CastFigureVariant(crCastSales);
    variant.Cast = cast;
    TCastFigures figures(db, period, variant);
    TTransactionScope scope(db, {.ReadOnly = true});   // one snapshot: the figures' reads join it
    for (const auto& [code, sales] : figures.SalesShare())
        for (const auto& [day, amount] : sales)
            if (const int i = days.FindDate(day); i >= 0) days.Get(i).Sales += amount;
    for (const auto& [code, adjust] : figures.SalesAdjust())
        for (const auto& [day, amount] : adjust)
            if (const int i = days.FindDate(day); i >= 0) days.Get(i).Adjust = amount;
    scope.Commit();
    return days;
}

TReportTable CastSalesTable(const TSalesDataList& days)
{
    static const TReportColumns<TSalesData> columns{
        TReportColumn<TSalesData>(u"DataDate"_s, u"日付"_s, rkText,
                                  [](const TSalesData& d) { return QVariant(DateText(u"m/d"_s, d.DataDate)); })
            .InFile(rkText, [](const TSalesData& d) { return QVariant(DateText(u"yyyy/mm/dd"_s, d.DataDate)); })
            .InCentre(),
        TReportColumn<TSalesData>(u"Week"_s, u"曜日"_s, rkText,
                                  [](const TSalesData& d) { return QVariant(DateText(u"aaa"_s, d.DataDate)); })
            .InCentre(),
        {u"Sales"_s, u"売上"_s, rkMoney, [](const TSalesData& d) { return MoneyValue(d.Sales); }, 2},
        {u"Adjust"_s, u"修正"_s, rkMoney, [](const TSalesData& d) { return MoneyValue(d.Adjust); }, 2},
    };
    return Tabulate(columns, days);
}

QString CastSalesCsvName(const QString& castName) { return CsvFileName(u"キャスト別売上"_s, SafeFileNamePart(castName)); }
