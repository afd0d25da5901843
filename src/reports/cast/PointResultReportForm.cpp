#include "reports/cast/PointResultReportForm.h"

#include "app/SystemPreset.h"
#include "reports/ReportGrid.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TPointResultReportForm::TPointResultReportForm(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent)
    : TPointReportForm(u"PointResultReportForm"_s, u"ポイント成績表"_s,
                       {u"ポイント合計順"_s, u"金額合計順"_s, u"Other1合計順"_s, u"Other2合計順"_s}, db, settings, parent)
{
    FItems = TCastFigures::TargetItems(db, FShareTableCharge);
    Note->setText(u"ポイントの合計は少数以下を日毎に切り捨てた合計です"_s);
    Note->setVisible(FOmitDaily);
    // The rank, the cast and her attendance stay in view while the items scroll.
    Grid->SetFixedColumns(5);
    ShowList();
}

PointResultReport::TSortKind TPointResultReportForm::SortKind() const
{
    const int kind = Kind();
    return kind < 0 ? PointResultReport::skNumber : PointResultReport::TSortKind(kind);
}

void TPointResultReportForm::Calculate(const QDate& from, const QDate& to)
{
    FList = PointResultReport::CalcPointResult(FDb, TReportPeriod(from, to, SystemPreset.UpdateTime), FItems, FOmitDaily);
    FCalculated = true;
    // Ranked by points when somebody worked; by the kind shown then.
    if (FList.Count() > 0 && FList.Get(0).Ranking != 0 && SortKind() != PointResultReport::skPoint) FList.SortItem(SortKind());
}

void TPointResultReportForm::KindChanged()
{
    FList.SortItem(SortKind());
    ShowList();
}

void TPointResultReportForm::ShowList()
{
    const PointResultReport::TSortKind kind = SortKind();
    const TReportKind figure = kind == PointResultReport::skCharge || kind == PointResultReport::skSales ? rkMoney : rkPoints;
    TReportTable table;
    table.Columns = {{u"Ranking"_s, u"順位"_s, rkCount}, {u"Code"_s, u" No. "_s, rkCount},
                     {u"Name"_s, u"名前"_s, rkText, 2}, {u"DayCount"_s, u"出勤"_s, rkCount},
                     {u"Aiban"_s, u"相番"_s, rkCount}};
    for (const TTargetItem& item : FItems) table.Columns.push_back({u"Item"_s + QString::number(item.Code), item.Name, figure});
    table.Columns.push_back({u"Total"_s, u"合計"_s, figure});
    table.Columns.push_back({u"Average"_s, u"１日平均"_s, figure});
    table.Columns.push_back({u"Deviation"_s, u"偏差値"_s, rkPoints});
    const auto value = [figure](const Currency& c) { return figure == rkMoney ? MoneyValue(c) : QVariant(c.ToDouble()); };
    for (int i = 0; i < FList.Count(); ++i) {
        const PointResultReport::TPointData& d = FList.Get(i);
        TReportValues row{d.Ranking, d.CompanionCode, d.CompanionName, d.DayCount, d.TotalAiban};
        for (const Currency& c : d.Items(kind)) row.push_back(value(c));
        row.push_back(value(d.Total(kind)));
        const std::optional<Currency> average = d.DayAverage(kind);
        row.push_back(average ? value(*average) : QVariant(u"-"_s));
        row.push_back(d.Deviation(kind));
        table.Rows.push_back(std::move(row));
    }
    Grid->SetTable(table);
}

QString TPointResultReportForm::CsvName() const { return PointResultReport::PointResultCsvName(SortKind()); }

void TPointResultReportForm::WriteCsv(TCsvWriter& csv) const { PointResultReport::WritePointResultCsv(csv, FList, FItems, SortKind()); }
