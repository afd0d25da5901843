#include "reports/cast/CompanionExportBFiles.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reports/cast/CompanionExportText.h"

#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;

namespace ExportB {

using namespace CastExport;

namespace {

QString Fixed2(double value) { return AnsiFormat(u"%.2f"_s, {value}); }
QString Whole(int value) { return QString::number(value); }

// What a row of either grid reads: the figures of the cast or the day, her ranking entry (none:
// the ranked pairs show "0"), the pay record of the cast or the day.
struct TRowSource {
    const TCompanionData& Data;
    const TJoshiRank* Rank;
    const TSalaryDay& Salary;
    bool Day;   // the individual grid: the small sales stand without the day's correction taken off
};

using TCell = std::function<QString(const TRowSource&)>;
struct TColumn {
    QString Title;
    TCell Cell;
};

// A ranked value: "0" without an entry.
TCell Ranked(std::function<Currency(const TJoshiRank&, const TRowSource&)> value)
{
    return [value](const TRowSource& s) { return s.Rank ? Yen(value(*s.Rank, s)) : u"0"_s; };
}

void AddNominate(std::vector<TColumn>& columns, const QString& prefix, const QString& kind,
                 std::function<TNominateData(const TCompanionData&)> of)
{
    columns.push_back({prefix + kind + u"本数"_s, [of](const TRowSource& s) { return Whole(of(s.Data).Quantity); }});
    columns.push_back({prefix + kind + u"Point"_s, [of](const TRowSource& s) { return Fixed2(of(s.Data).BackPoint); }});
    columns.push_back({prefix + kind + u"B金額"_s, [of](const TRowSource& s) { return Yen(of(s.Data).BackCharge); }});
    columns.push_back({prefix + kind + u"売上"_s, [of](const TRowSource& s) { return Yen(of(s.Data).Sales); }});
}

// The columns from the sales to "日払い", shared by both grids.
std::vector<TColumn> FigureColumns(const TCompanionExportB& exportB, const TColumnOptions& o)
{
    std::vector<TColumn> c;
    const auto smallSales = [](bool b) {
        return Ranked([b](const TJoshiRank& r, const TRowSource& s) {
            const Currency sales = b ? r.UriageB : r.Uriage;
            return s.Day ? sales : sales - (b ? s.Data.AdjustUriageB : s.Data.AdjustUriageA);
        });
    };
    const auto sales = [&](const QString& p, bool b) {
        c.push_back({p + u"売上"_s, Ranked([b](const TJoshiRank& r, const TRowSource&) { return b ? r.TotalUriageB : r.TotalUriage; })});
        c.push_back({p + u"小売上"_s, smallSales(b)});
        c.push_back({p + u"セット売上"_s, [b](const TRowSource& s) { return Yen(b ? s.Data.SetSalesB : s.Data.SetSales); }});
        c.push_back({p + u"セット数"_s, [b](const TRowSource& s) { return Whole(b ? s.Data.SetCountB : s.Data.SetCount); }});
        c.push_back({p + u"延長S売上"_s, [b](const TRowSource& s) { return Yen(b ? s.Data.ExtendSetSalesB : s.Data.ExtendSetSales); }});
        c.push_back({p + u"延長S数"_s, [b](const TRowSource& s) { return Whole(b ? s.Data.ExtendSetCountB : s.Data.ExtendSetCount); }});
    };
    if (o.WithSalesB) {
        sales(u"A"_s, false);
        sales(u"B"_s, true);
    } else {
        sales(QString(), false);
    }
    c.push_back({u"サービス料"_s, Ranked([](const TJoshiRank& r, const TRowSource&) { return r.ServiceCharge; })});
    c.push_back({u"消費税"_s, Ranked([](const TJoshiRank& r, const TRowSource&) { return r.Tax; })});
    const auto classes = [&](const QString& p, TNominateData TCompanionData::*nominate, TNominateData TCompanionData::*extend) {
        AddNominate(c, p, u"指名"_s, [nominate](const TCompanionData& d) { return d.*nominate; });
        AddNominate(c, p, u"延長"_s, [extend](const TCompanionData& d) { return d.*extend; });
        AddNominate(c, p, u"合計"_s, [nominate, extend](const TCompanionData& d) {
            TNominateData sum = d.*nominate;
            return sum += d.*extend;
        });
    };
    classes(u"A"_s, &TCompanionData::NominateA, &TCompanionData::ExtendA);
    classes(u"B"_s, &TCompanionData::NominateB, &TCompanionData::ExtendB);
    classes(u"他"_s, &TCompanionData::NominateOther, &TCompanionData::ExtendOther);
    AddNominate(c, u"同伴"_s, QString(), [](const TCompanionData& d) { return d.Accompany; });
    const QString groups[ItemCount] = {u"ドリンク"_s, u"ボトル"_s, u"その他"_s};
    for (size_t g = 0; g < size_t(ItemCount); ++g) {
        c.push_back({groups[g] + u":本数"_s, [g](const TRowSource& s) { return Whole(s.Data.ItemQuantity[g]); }});
        c.push_back({groups[g] + u":Point"_s, [g](const TRowSource& s) { return Points(s.Data.ItemBackPoint[g].ToDouble()); }});
        c.push_back({groups[g] + u":B金額"_s, [g](const TRowSource& s) { return Yen(s.Data.ItemBackCharge[g]); }});
    }
    c.push_back({u"合計:Other1"_s, [](const TRowSource& s) { return Yen(s.Data.TotalSales - s.Data.AdjustSales); }});
    c.push_back({u"合計:Other2"_s, [](const TRowSource& s) { return Points((s.Data.TotalFreePoint - s.Data.AdjustFreePoint).ToDouble()); }});
    c.push_back({u"修正:Point"_s, [](const TRowSource& s) { return Points(s.Data.AdjustBackPoint.ToDouble()); }});
    c.push_back({u"修正:B金額"_s, [](const TRowSource& s) { return Yen(s.Data.AdjustBackCharge); }});
    c.push_back({u"修正:Other1"_s, [](const TRowSource& s) { return Yen(s.Data.AdjustSales); }});
    c.push_back({u"修正:Other2"_s, [](const TRowSource& s) { return Points(s.Data.AdjustFreePoint.ToDouble()); }});
    if (o.SumDiscount) c.push_back({u"合計割引額"_s, [](const TRowSource& s) { return Yen(s.Data.TotalDiscount); }});
    if (o.WithSalesB) {
        c.push_back({u"修正:A売上"_s, [](const TRowSource& s) { return Yen(s.Data.AdjustUriageA); }});
        c.push_back({u"修正:B売上"_s, [](const TRowSource& s) { return Yen(s.Data.AdjustUriageB); }});
    } else {
        c.push_back({u"修正:売上"_s, [](const TRowSource& s) { return Yen(s.Data.AdjustUriageA); }});
    }
    QStringList deductions;
    if (o.DisplayShoji)
        for (const TShojiItem& item : exportB.ShojiNameList()) deductions << item.Name;
    else
        deductions = {u"送迎"_s, u"ヘアメイク"_s, u"その他"_s};
    for (int k = 0; k < deductions.size(); ++k)
        c.push_back({deductions[k], [k](const TRowSource& s) {
                         return size_t(k) < s.Salary.Deductions.size() ? Yen(s.Salary.Deductions[size_t(k)]) : u"0"_s;
                     }});
    c.push_back({u"日払い"_s, [](const TRowSource& s) { return Yen(s.Salary.Salary.Hibarai); }});
    return c;
}

const TJoshiRank* RankOf(const TJoshiRankList& ranks, int code)
{
    const int i = ranks.FindCompanion(code);
    return i < 0 ? nullptr : &ranks.Get(i);
}

} // namespace

TReportTable TExportGrid::Table(bool wholeStore) const
{
    // Texts in rkMoney columns stand right-aligned as they are, in rkPoints ones centred.
    TReportTable table;
    for (int c = 0; c < Titles.size(); ++c) {
        TReportKind kind = rkMoney;
        if (wholeStore) {
            if (c == 0 || c == 3 || c == 4) kind = rkPoints;
            else if (c == 1 || c == 2 || c == Titles.size() - 1) kind = rkText;
        } else if (c < 2) {
            kind = rkPoints;
        }
        table.Columns.push_back({u"C"_s + QString::number(c), Titles[c], kind, kind == rkText ? 2 : 1});
    }
    for (const QStringList& row : Rows) {
        TReportValues values;
        for (const QString& cell : row) values.push_back(cell);
        table.Rows.push_back(std::move(values));
    }
    return table;
}

TExportGrid WholeStoreGrid(const TCompanionExportB& exportB, const TColumnOptions& options, bool withRows, bool zeroDays)
{
    TExportGrid grid;
    grid.Titles = {u"No."_s, u"キャスト名"_s, u"本名"_s, u"出勤日数"_s, u"勤務時間"_s};
    if (options.DisplayHourlyWage) grid.Titles << u"時給"_s;
    const std::vector<TColumn> figures = FigureColumns(exportB, options);
    for (const TColumn& c : figures) grid.Titles << c.Title;
    grid.Titles << u"メールアドレス"_s;
    if (!withRows) return grid;
    const TCompanionList& casts = exportB.CompanionList();
    for (int i = 0; i < casts.Count(); ++i) {
        const TCompanionData& d = casts.Get(i);
        if (d.WorkDays <= 0 && !zeroDays) continue;
        if (d.SalaryDataList.empty()) continue;
        const TRowSource source{d, RankOf(exportB.RankList(), d.Code), d.SalaryDataList[0], false};
        QStringList row{Whole(d.Code), d.Name, d.TrueName, Whole(d.WorkDays),
                        WorkTimeText(std::abs(d.SalaryDataList[0].Salary.WorkTime))};
        if (options.DisplayHourlyWage) row << Yen(d.Payment);
        for (const TColumn& c : figures) row << c.Cell(source);
        row << d.MailAddress;
        grid.Rows.push_back(std::move(row));
    }
    return grid;
}

TExportGrid IndividualGrid(const TCompanionExportB& exportB, const TColumnOptions& options, bool withRows)
{
    TExportGrid grid;
    grid.Titles = {u"日付"_s, u"勤務時間"_s};
    if (options.DisplayHourlyWage) grid.Titles << u"時給"_s;
    const std::vector<TColumn> figures = FigureColumns(exportB, options);
    for (const TColumn& c : figures) grid.Titles << c.Title;
    if (!withRows) return grid;
    const int index = exportB.CompanionList().Find(exportB.IndividualCast());
    if (index < 0) return grid;
    const TCompanionData& cast = exportB.CompanionList().Get(index);
    const TCompanionDateList& days = exportB.DateList();
    for (int i = 0; i < days.Count(); ++i) {
        const TCompanionDateData& day = days.Get(i);
        const qint64 k = exportB.StartDate().daysTo(day.DataDate) + 1;
        if (k < 1 || k >= qint64(cast.SalaryDataList.size())) continue;
        const TSalaryDay& salary = cast.SalaryDataList[size_t(k)];
        const TRowSource source{day.CompanionData, RankOf(exportB.DayRanks(i), cast.Code), salary, true};
        QStringList row{QString::number(day.DataDate.day()) + u"("_s + DateText(u"aaa"_s, day.DataDate) + u")"_s,
                        WorkTimeText(salary.Salary.WorkTime)};
        if (options.DisplayHourlyWage) row << Yen(cast.Payment);
        for (const TColumn& c : figures) row << c.Cell(source);
        grid.Rows.push_back(std::move(row));
    }
    return grid;
}

QString IndividualCsvName(const QString& castName) { return CsvFileName(u"個別キャスト成績出力"_s, SafeFileNamePart(castName)); }

void WriteWholeStoreCsv(TCsvWriter& csv, const TExportGrid& grid, const QDate& from, const QDate& to)
{
    WritePeriodLine(csv, from, to);
    csv.Header(QStringList{u"コード"_s} + grid.Titles.mid(1));
    for (const QStringList& row : grid.Rows) {
        csv.Plain(row[0]).Text(row[1]).Text(row[2]).Plain(row[3]).Text(row[4]);
        for (int c = 5; c < row.size() - 1; ++c) csv.Plain(NoCommas(row[c]));
        csv.Text(row.last()).EndRow();
    }
}

void WriteIndividualCsv(TCsvWriter& csv, const TExportGrid& grid, const TCompanionData& cast,
                        const TCompanionDateList& days)
{
    csv.Text(u"キャスト名"_s).Text(cast.Name).Text(u"本名"_s).Text(cast.TrueName).EndRow();
    csv.Header(QStringList{u"日"_s, u"曜"_s} + grid.Titles.mid(1));
    for (size_t r = 0; r < grid.Rows.size() && int(r) < days.Count(); ++r) {
        const QDate day = days.Get(int(r)).DataDate;
        const QStringList& row = grid.Rows[r];
        csv.Text(DateText(u"m/d"_s, day)).Text(DateText(u"aaa"_s, day)).Text(row[1]);
        for (int c = 2; c < row.size(); ++c) csv.Plain(NoCommas(row[c]));
        csv.EndRow();
    }
}

} // namespace ExportB
