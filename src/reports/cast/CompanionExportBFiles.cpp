/*
 * Turns a calculated export B into the two tables that serve both the screen grid and the CSV
 * file. FigureColumns describes the figures both grids share as title, shape and cell function,
 * and AddFigures turns those into report columns placed after the fixed columns of each grid.
 * WholeStoreGrid and IndividualGrid then collect one line per cast or per day, each pointing at
 * its figures, ranking entry and pay record, and pass columns and lines to Tabulate. The export
 * must already be calculated when rows are asked for, because nothing is computed here beyond
 * small sums and differences.
 */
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

// How a figure reads on the screen: whole yen "%.0n", points "%.2n", "%.2f", a count. The file
// writes each plain: whole, or with two decimals.
enum TShape { shYen, shPoints, shFixed2, shWhole };

// What a row of either grid reads: the figures of the cast or the day, her ranking entry (none:
// the ranked pairs show "0"), the pay record of the cast or the day.
struct TRowSource {
    // Data and Salary are references and Rank a plain pointer, so the export's lists must outlive
    // the row and stay unchanged while it is read.
    const TCompanionData& Data;
    const TJoshiRank* Rank;
    const TSalaryDay& Salary;
    bool Day;   // the individual grid: the small sales stand without the day's correction taken off
};

using TCell = std::function<double(const TRowSource&)>;
// A figure not yet tied to a report column: the cell gives the raw number, and the shape decides
// later how screen and file write it.
struct TColumn {
    QString Title;
    TShape Shape;
    TCell Cell;
};

// A ranked value: 0 without an entry.
TCell Ranked(std::function<Currency(const TJoshiRank&, const TRowSource&)> value)
{
    // The missing entry is caught here once, so the callbacks take the entry by reference and need
    // no null check. They work in Currency, and only their result becomes a double.
    return [value](const TRowSource& s) { return s.Rank ? value(*s.Rank, s).ToDouble() : 0.0; };
}

// Appends the four columns of one nomination kind, titled prefix, kind, then figure: "A", "指名" and
// "本数" give "A指名本数". The function is called again for each cell and returns its record by value,
// which lets a caller pass a sum made on the spot.
void AddNominate(std::vector<TColumn>& columns, const QString& prefix, const QString& kind,
                 std::function<TNominateData(const TCompanionData&)> of)
{
    columns.push_back({prefix + kind + u"本数"_s, shWhole, [of](const TRowSource& s) { return double(of(s.Data).Quantity); }});
    columns.push_back({prefix + kind + u"Point"_s, shFixed2, [of](const TRowSource& s) { return of(s.Data).BackPoint; }});
    columns.push_back({prefix + kind + u"B金額"_s, shYen, [of](const TRowSource& s) { return of(s.Data).BackCharge.ToDouble(); }});
    columns.push_back({prefix + kind + u"売上"_s, shYen, [of](const TRowSource& s) { return of(s.Data).Sales.ToDouble(); }});
}

// The columns from the sales to "日払い", shared by both grids.
std::vector<TColumn> FigureColumns(const TCompanionExportB& exportB, const TColumnOptions& o)
{
    std::vector<TColumn> c;
    // With Uriage 50000 and a correction of 3000 the whole store's row shows 47000, while a day's
    // row shows 50000. The subtraction sits inside Ranked, so a cast without an entry shows 0 and
    // not a negative correction.
    const auto smallSales = [](bool b) {
        return Ranked([b](const TJoshiRank& r, const TRowSource& s) {
            const Currency sales = b ? r.UriageB : r.Uriage;
            return s.Day ? sales : sales - (b ? s.Data.AdjustUriageB : s.Data.AdjustUriageA);
        });
    };
    // The helper reaches the column list by reference because it runs only inside this function.
    // The cells outlive the function and therefore copy the flag b.
    const auto sales = [&](const QString& p, bool b) {
        c.push_back({p + u"売上"_s, shYen, Ranked([b](const TJoshiRank& r, const TRowSource&) { return b ? r.TotalUriageB : r.TotalUriage; })});
        c.push_back({p + u"小売上"_s, shYen, smallSales(b)});
        c.push_back({p + u"セット売上"_s, shYen, [b](const TRowSource& s) { return (b ? s.Data.SetSalesB : s.Data.SetSales).ToDouble(); }});
        c.push_back({p + u"セット数"_s, shWhole, [b](const TRowSource& s) { return double(b ? s.Data.SetCountB : s.Data.SetCount); }});
        c.push_back({p + u"延長S売上"_s, shYen, [b](const TRowSource& s) { return (b ? s.Data.ExtendSetSalesB : s.Data.ExtendSetSales).ToDouble(); }});
        c.push_back({p + u"延長S数"_s, shWhole, [b](const TRowSource& s) { return double(b ? s.Data.ExtendSetCountB : s.Data.ExtendSetCount); }});
    };
    if (o.WithSalesB) {
        sales(u"A"_s, false);
        sales(u"B"_s, true);
    } else {
        // Without the B sales the A figures stand alone, so their titles carry no letter: "売上"
        // instead of "A売上".
        sales(QString(), false);
    }
    c.push_back({u"サービス料"_s, shYen, Ranked([](const TJoshiRank& r, const TRowSource&) { return r.ServiceCharge; })});
    c.push_back({u"消費税"_s, shYen, Ranked([](const TJoshiRank& r, const TRowSource&) { return r.Tax; })});
    // Member pointers name the two records of a class, so one helper makes its twelve columns:
    // four for the nomination, four for the extension and four for both together.
    const auto classes = [&](const QString& p, TNominateData TCompanionData::*nominate, TNominateData TCompanionData::*extend) {
        AddNominate(c, p, u"指名"_s, [nominate](const TCompanionData& d) { return d.*nominate; });
        AddNominate(c, p, u"延長"_s, [extend](const TCompanionData& d) { return d.*extend; });
        AddNominate(c, p, u"合計"_s, [nominate, extend](const TCompanionData& d) {
            // Added up on a copy, since the cast's own record is const and must keep its separate
            // figures.
            TNominateData sum = d.*nominate;
            return sum += d.*extend;
        });
    };
    classes(u"A"_s, &TCompanionData::NominateA, &TCompanionData::ExtendA);
    classes(u"B"_s, &TCompanionData::NominateB, &TCompanionData::ExtendB);
    classes(u"他"_s, &TCompanionData::NominateOther, &TCompanionData::ExtendOther);
    AddNominate(c, u"同伴"_s, QString(), [](const TCompanionData& d) { return d.Accompany; });
    // The names go by index with the item arrays of the figures. A larger ItemCount would leave
    // the added groups with an empty name in their titles.
    const QString groups[ItemCount] = {u"ドリンク"_s, u"ボトル"_s, u"その他"_s};
    for (size_t g = 0; g < size_t(ItemCount); ++g) {
        c.push_back({groups[g] + u":本数"_s, shWhole, [g](const TRowSource& s) { return double(s.Data.ItemQuantity[g]); }});
        c.push_back({groups[g] + u":Point"_s, shPoints, [g](const TRowSource& s) { return s.Data.ItemBackPoint[g].ToDouble(); }});
        c.push_back({groups[g] + u":B金額"_s, shYen, [g](const TRowSource& s) { return s.Data.ItemBackCharge[g].ToDouble(); }});
    }
    // The totals here include the correction, which has its own column further down, so it is
    // taken off: a total of 1200 with a correction of 200 shows 1000 here and 200 under
    // "修正:Other1". The free points on the next line follow the same rule.
    c.push_back({u"合計:Other1"_s, shYen, [](const TRowSource& s) { return (s.Data.TotalSales - s.Data.AdjustSales).ToDouble(); }});
    c.push_back({u"合計:Other2"_s, shPoints, [](const TRowSource& s) { return (s.Data.TotalFreePoint - s.Data.AdjustFreePoint).ToDouble(); }});
    c.push_back({u"修正:Point"_s, shPoints, [](const TRowSource& s) { return s.Data.AdjustBackPoint.ToDouble(); }});
    c.push_back({u"修正:B金額"_s, shYen, [](const TRowSource& s) { return s.Data.AdjustBackCharge.ToDouble(); }});
    c.push_back({u"修正:Other1"_s, shYen, [](const TRowSource& s) { return s.Data.AdjustSales.ToDouble(); }});
    c.push_back({u"修正:Other2"_s, shPoints, [](const TRowSource& s) { return s.Data.AdjustFreePoint.ToDouble(); }});
    if (o.SumDiscount) c.push_back({u"合計割引額"_s, shYen, [](const TRowSource& s) { return s.Data.TotalDiscount.ToDouble(); }});
    if (o.WithSalesB) {
        c.push_back({u"修正:A売上"_s, shYen, [](const TRowSource& s) { return s.Data.AdjustUriageA.ToDouble(); }});
        c.push_back({u"修正:B売上"_s, shYen, [](const TRowSource& s) { return s.Data.AdjustUriageB.ToDouble(); }});
    } else {
        // The single correction column reads the A correction, matching the sales columns, which
        // show the A figures when B is switched off.
        c.push_back({u"修正:売上"_s, shYen, [](const TRowSource& s) { return s.Data.AdjustUriageA.ToDouble(); }});
    }
    // Titles and amounts are matched by position only: title k stands over Deductions[k]. The
    // option must therefore agree with the way the pay records were calculated, by listed sundry
    // or by the three fixed kinds.
    QStringList deductions;
    if (o.DisplayShoji)
        for (const TShojiItem& item : exportB.ShojiNameList()) deductions << item.Name;
    else
        deductions = {u"送迎"_s, u"ヘアメイク"_s, u"その他"_s};
    for (int k = 0; k < deductions.size(); ++k)
        c.push_back({deductions[k], shYen, [k](const TRowSource& s) {
                         // A pay record with fewer deductions than there are titles shows 0 in the
                         // remaining columns instead of reading past its end.
                         return size_t(k) < s.Salary.Deductions.size() ? s.Salary.Deductions[size_t(k)].ToDouble() : 0.0;
                     }});
    c.push_back({u"日払い"_s, shYen, [](const TRowSource& s) { return s.Salary.Salary.Hibarai.ToDouble(); }});
    return c;
}

// The pointer leads into the list itself and is good only while that list lives unchanged. Null
// means the code has no entry, which Ranked turns into 0.
const TJoshiRank* RankOf(const TJoshiRankList& ranks, int code)
{
    const int i = ranks.FindCompanion(code);
    return i < 0 ? nullptr : &ranks.Get(i);
}

// A row of either grid: the cast's or the day's figures, the cast's hourly wage, and in the
// individual grid the day.
struct TGridLine {
    TRowSource Source;
    Currency Payment;
    QDate Day;
};

using L = TGridLine;
using C = TReportColumn<L>;

// A figure column: its text drawn from the right on the screen, the value plain in the file,
// whole or with two decimals.
C FigureColumn(const QString& field, const QString& title, TShape shape, const TCell& cell)
{
    // The cell function is called separately for the screen text and for the file value, so it
    // must be free of side effects. A value of 12.5 in shape shFixed2 reads "12.50" on the screen
    // and is written with two decimals in the file.
    return C(field, title, rkMoney,
             [shape, cell](const L& l) -> QVariant {
                 const double v = cell(l.Source);
                 switch (shape) {
                 case shYen: return AnsiFormat(u"%.0n"_s, {v});
                 case shPoints: return Points(v);
                 case shFixed2: return AnsiFormat(u"%.2f"_s, {v});
                 case shWhole: break;
                 }
                 // Reached by shWhole only. The conversion cuts off a fraction instead of rounding
                 // it, which suits counts.
                 return QString::number(qint64(v));
             })
        .InFile(rkMoney, [cell](const L& l) { return QVariant(cell(l.Source)); })
        .FixedInFile(shape == shPoints || shape == shFixed2 ? 2 : 0);
}

// The figure columns after the fixed ones: the hourly wage (an option), then FigureColumns.
void AddFigures(TReportColumns<L>& columns, const TCompanionExportB& exportB, const TColumnOptions& options)
{
    if (options.DisplayHourlyWage)
        columns.push_back(C(u"Payment"_s, u"時給"_s, rkMoney, [](const L& l) { return QVariant(Yen(l.Payment)); })
                              .InFile(rkMoney, [](const L& l) { return QVariant(l.Payment.ToDouble()); })
                              .FixedInFile(0));
    // The field names are mere positions and shift with the options: "サービス料" is F6 with one set of
    // sales columns and F12 when the A and B sets are both shown. Code that looks for a particular
    // figure cannot rely on such a name.
    int i = 0;
    for (const TColumn& c : FigureColumns(exportB, options))
        columns.push_back(FigureColumn(u"F%1"_s.arg(i++), c.Title, c.Shape, c.Cell));
}

} // namespace

TReportTable WholeStoreGrid(const TCompanionExportB& exportB, const TColumnOptions& options, bool withRows, bool zeroDays)
{
    // The code, the days and the working time centred, the names and the mail address from the
    // left; the file captions the code "コード".
    TReportColumns<L> columns{
        C(u"Code"_s, u"No."_s, rkPoints, [](const L& l) { return QVariant(QString::number(l.Source.Data.Code)); })
            .InFile(rkCount, [](const L& l) { return QVariant(l.Source.Data.Code); })
            .CaptionInFile(u"コード"_s),
        {u"Name"_s, u"キャスト名"_s, rkText, [](const L& l) { return QVariant(l.Source.Data.Name); }, 2},
        {u"TrueName"_s, u"本名"_s, rkText, [](const L& l) { return QVariant(l.Source.Data.TrueName); }, 2},
        C(u"WorkDays"_s, u"出勤日数"_s, rkPoints, [](const L& l) { return QVariant(QString::number(l.Source.Data.WorkDays)); })
            .InFile(rkCount, [](const L& l) { return QVariant(l.Source.Data.WorkDays); }),
        {u"WorkTime"_s, u"勤務時間"_s, rkPoints,
         [](const L& l) { return QVariant(CastExport::WorkTimeText(std::abs(l.Source.Salary.Salary.WorkTime))); }},
    };
    // The figures follow the fixed columns, and the mail address is added afterwards so that it
    // stays last whatever the options bring in.
    AddFigures(columns, exportB, options);
    columns.push_back({u"MailAddress"_s, u"メールアドレス"_s, rkText, [](const L& l) { return QVariant(l.Source.Data.MailAddress); }, 2});
    std::vector<L> lines;
    const TCompanionList& casts = exportB.CompanionList();
    // Without withRows the loop never starts, and Tabulate gets the columns with no lines.
    for (int i = 0; withRows && i < casts.Count(); ++i) {
        const TCompanionData& d = casts.Get(i);
        if (d.WorkDays <= 0 && !zeroDays) continue;
        // Entry 0 is read just below, so a cast without any pay record has to be passed over.
        if (d.SalaryDataList.empty()) continue;
        // Entry 0 of the pay records is the sum over the period. The false marks a whole store
        // row, whose small sales have the correction taken off, and the date stays null because no
        // column of this grid reads it.
        lines.push_back({{d, RankOf(exportB.RankList(), d.Code), d.SalaryDataList[0], false}, d.Payment, QDate()});
    }
    TReportTable table = Tabulate(columns, lines);
    table.FileHead = {PeriodLine(exportB.StartDate(), exportB.EndDate())};
    return table;
}

TReportTable IndividualGrid(const TCompanionExportB& exportB, const TColumnOptions& options, bool withRows)
{
    // The day "10(火)" centred on the screen, in the file its date "3/10" under "日" and its
    // weekday under "曜".
    TReportColumns<L> columns{
        C(u"Day"_s, u"日付"_s, rkPoints,
          [](const L& l) { return QVariant(QString::number(l.Day.day()) + u"("_s + DateText(u"aaa"_s, l.Day) + u")"_s); })
            .InFile(rkText, [](const L& l) { return QVariant(DateText(u"m/d"_s, l.Day)); })
            .CaptionInFile(u"日"_s),
        C(u"Weekday"_s, u"曜"_s, rkText, [](const L& l) { return QVariant(DateText(u"aaa"_s, l.Day)); }).OnlyInFile(),
        {u"WorkTime"_s, u"勤務時間"_s, rkPoints, [](const L& l) { return QVariant(CastExport::WorkTimeText(l.Source.Salary.Salary.WorkTime)); }},
    };
    AddFigures(columns, exportB, options);
    std::vector<L> lines;
    std::vector<TReportValues> head;
    // A negative index means the chosen cast is not in the list. The table then has its columns
    // but neither rows nor a head line.
    const int index = exportB.CompanionList().Find(exportB.IndividualCast());
    if (withRows && index >= 0) {
        const TCompanionData& cast = exportB.CompanionList().Get(index);
        head.push_back({u"キャスト名"_s, cast.Name, u"本名"_s, cast.TrueName});
        const TCompanionDateList& days = exportB.DateList();
        for (int i = 0; i < days.Count(); ++i) {
            const TCompanionDateData& day = days.Get(i);
            // Pay records count from 1 for the first day, with the sum at 0: for a period from the
            // 1st, the 10th gives 9 + 1 = 10. A period of 31 days has 32 entries, so 32 and above,
            // or below 1, falls outside and the day is skipped.
            const qint64 k = exportB.StartDate().daysTo(day.DataDate) + 1;
            if (k < 1 || k >= qint64(cast.SalaryDataList.size())) continue;
            // The day's ranking is found by the position i in the date list, the pay record by the
            // distance k from the start. The two differ as soon as a day is absent from the list,
            // so they must not be swapped. The wage is the cast's and repeats on each line.
            lines.push_back({{day.CompanionData, RankOf(exportB.DayRanks(i), cast.Code), cast.SalaryDataList[size_t(k)], true},
                             cast.Payment, day.DataDate});
        }
    }
    TReportTable table = Tabulate(columns, lines);
    table.FileHead = std::move(head);
    return table;
}

QString IndividualCsvName(const QString& castName) { return CsvFileName(u"個別キャスト成績出力"_s, SafeFileNamePart(castName)); }

} // namespace ExportB
