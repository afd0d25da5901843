#include "reports/cast/CompanionExportAFiles.h"

#include "platform/CsvWriter.h"
#include "reports/cast/CompanionExportText.h"

using namespace Qt::StringLiterals;

namespace ExportA {

using namespace CastExport;

namespace {

// The title suffix of each back kind and whether it is shown with two decimals (points).
const QString KindTitles[BackKinds] = {u":指名ポイント"_s, u":オーダーバック"_s, u":Other1"_s, u":Other2"_s};
constexpr bool KindPoints[BackKinds] = {true, false, false, true};

QString KindText(TBackKind kind, const Currency& value)
{
    return KindPoints[kind] ? Points(value.ToDouble()) : Yen(value);
}

// The ranked figures of a cast: sales share and set share; none without an entry.
const TJoshiRank* RankOf(const TCompanionExportA& exportA, int code)
{
    const int i = exportA.RankList().FindCompanion(code);
    return i < 0 ? nullptr : &exportA.RankList().Get(i);
}

bool HasWorkTime(const TCompanionData& d) { return !d.SalaryDataList.empty() && d.SalaryDataList[0].Salary.WorkTime != 0; }

// The deduction of slot k of the cast's totals.
Currency Deduction(const TSalaryDay& totals, int k)
{
    return size_t(k) < totals.Deductions.size() ? totals.Deductions[size_t(k)] : Currency();
}

} // namespace

QStringList Titles(const TCompanionExportA& exportA)
{
    QStringList titles{u"キャスト名"_s, u"勤務時間合計"_s, u"売上合計"_s, u"セット売上合計"_s, u"控除金額合計"_s};
    for (const TTargetItem& item : exportA.Items())
        for (int k = 0; k < BackKinds; ++k)
            if (item.Shown[size_t(k)]) titles << item.Name + KindTitles[k];
    titles << u"修正:Point"_s << u"修正:B金額"_s << u"修正:Other1"_s << u"修正:Other2"_s << u"修正:売上"_s
           << u"送迎"_s << u"ヘアメイク"_s << u"その他"_s << u"日払い"_s << u"メールアドレス"_s;
    return titles;
}

TReportTable Grid(const TCompanionExportA& exportA, bool withRows, bool zeroTime)
{
    TReportTable table;
    const QStringList titles = Titles(exportA);
    for (int c = 0; c < titles.size(); ++c) {
        // The name and the mail address from the left, every figure from the right.
        const bool text = c == 0 || c == titles.size() - 1;
        // In the grid's units: about ten figures in view, the name twice as wide, the mail
        // address wider still.
        const int share = c == 0 ? 6 : c == titles.size() - 1 ? 7 : 3;
        table.Columns.push_back({u"C"_s + QString::number(c), titles[c], text ? rkText : rkMoney, share});
    }
    if (!withRows) return table;
    const TCompanionList& casts = exportA.CompanionList();
    for (int i = 0; i < casts.Count(); ++i) {
        const TCompanionData& d = casts.Get(i);
        if ((!HasWorkTime(d) && !zeroTime) || d.SalaryDataList.empty()) continue;
        const TSalaryDay& totals = d.SalaryDataList[0];
        const TJoshiRank* rank = RankOf(exportA, d.Code);
        TReportValues row{d.Name, WorkTimeText(totals.Salary.WorkTime), rank ? Yen(rank->Uriage) : u"0"_s,
                          rank ? Yen(rank->SetUriage) : u"0"_s, Yen(totals.Salary.Subtract)};
        for (size_t item = 0; item < exportA.Items().size(); ++item)
            for (int k = 0; k < BackKinds; ++k)
                if (exportA.Items()[item].Shown[size_t(k)]) row.push_back(KindText(TBackKind(k), d.Item(TBackKind(k), item)));
        row.insert(row.end(), {Points(d.AdjustBackPoint.ToDouble()), Yen(d.AdjustBackCharge), Yen(d.AdjustSales),
                               Points(d.AdjustFreePoint.ToDouble()), Yen(d.AdjustUriage)});
        for (int k = 0; k < ShojiKinds; ++k) row.push_back(Yen(Deduction(totals, k)));
        row.insert(row.end(), {Yen(totals.Salary.Hibarai), d.MailAddress});
        table.Rows.push_back(std::move(row));
    }
    return table;
}

void WriteCsv(TCsvWriter& csv, const TCompanionExportA& exportA)
{
    WritePeriodLine(csv, exportA.StartDate(), exportA.EndDate());
    csv.Header(QStringList{u"コード"_s} + Titles(exportA));
    const TCompanionList& casts = exportA.CompanionList();
    for (int i = 0; i < casts.Count(); ++i) {
        const TCompanionData& d = casts.Get(i);
        if (!HasWorkTime(d)) continue;
        const TSalaryDay& totals = d.SalaryDataList[0];
        const TJoshiRank* rank = RankOf(exportA, d.Code);
        csv.Number(d.Code).Text(d.Name).Text(WorkTimeText(totals.Salary.WorkTime));
        csv.Number(rank ? rank->Uriage : Currency()).Number(rank ? rank->SetUriage : Currency());
        csv.Number(totals.Salary.Subtract);
        for (size_t item = 0; item < exportA.Items().size(); ++item)
            for (int k = 0; k < BackKinds; ++k)
                if (exportA.Items()[item].Shown[size_t(k)]) csv.Number(d.Item(TBackKind(k), item));
        csv.Fixed(d.AdjustBackPoint.ToDouble(), 2).Fixed(d.AdjustBackCharge.ToDouble(), 0).Fixed(d.AdjustSales.ToDouble(), 0);
        csv.Fixed(d.AdjustFreePoint.ToDouble(), 2).Fixed(d.AdjustUriage.ToDouble(), 0);
        for (int k = 0; k < ShojiKinds; ++k) csv.Fixed(Deduction(totals, k).ToDouble(), 0);
        csv.Fixed(totals.Salary.Hibarai.ToDouble(), 0).Text(d.MailAddress).EndRow();
    }
}

} // namespace ExportA
