/*
 * Keeps one calculated list in memory and derives the grid, the CSV and its name from that list,
 * the target items and the kind selected. Calculate is where the figures are read; KindChanged
 * only re-sorts and redraws them.
 */
#include "reports/cast/PointResultReportForm.h"

#include "app/SystemPreset.h"
#include "reports/ReportGrid.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TPointResultReportForm::TPointResultReportForm(TDatabase& db, TSystemPresetDataModule& settings, TReportSinks sinks,
                                               QWidget* parent)
    : TPointReportForm(u"PointResultReportForm"_s, u"ポイント成績表"_s,
                       {u"ポイント合計順"_s, u"金額合計順"_s, u"Other1合計順"_s, u"Other2合計順"_s}, db, settings,
                       std::move(sinks), parent)
{
    // Must be read before ShowList, because the table's item columns come from FItems even while
    // the list is still empty.
    FItems = TCastFigures::TargetItems(db, FShareTableCharge);
    Note->setText(u"ポイントの合計は少数以下を日毎に切り捨てた合計です"_s);
    Note->setVisible(FOmitDaily);
    // The rank, the cast and her attendance stay in view while the items scroll.
    Grid->SetFixedColumns(5);
    ShowList();
}

PointResultReport::TSortKind TPointResultReportForm::SortKind() const
{
    // A negative Kind() falls back to code order. Otherwise the index is cast directly, so the
    // captions given to the constructor must keep the order of TSortKind: index 1 is "金額合計順" and
    // skCharge.
    const int kind = Kind();
    return kind < 0 ? PointResultReport::skNumber : PointResultReport::TSortKind(kind);
}

void TPointResultReportForm::Calculate(const QDate& from, const QDate& to)
{
    FList = PointResultReport::CalcPointResult(FDb, TReportPeriod(from, to, SystemPreset.UpdateTime), FItems, FOmitDaily);
    // Set for an empty result too: it records that a calculation finished, not that casts were
    // found.
    FCalculated = true;
    // Ranked by points when somebody worked; by the kind shown then.
    if (FList.Count() > 0 && FList.Get(0).Ranking != 0 && SortKind() != PointResultReport::skPoint) FList.SortItem(SortKind());
}

void TPointResultReportForm::KindChanged()
{
    FList.SortItem(SortKind());
    ShowList();
}

void TPointResultReportForm::ShowList() { Grid->SetTable(PointResultReport::PointResultTable(FList, FItems, SortKind())); }

QString TPointResultReportForm::CsvName() const { return PointResultReport::PointResultCsvName(SortKind()); }

void TPointResultReportForm::WriteCsv(TCsvWriter& csv) const
{
    ::WriteCsv(csv, PointResultReport::PointResultTable(FList, FItems, SortKind()));
}
