#include "reports/cast/CompanionExportAFiles.h"

#include "reports/cast/CompanionExportText.h"

#include <functional>
#include <utility>
#include <vector>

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

namespace {

// A cast's line: her record, her entry in the ranking (none: not ranked) and her pay totals.
struct TCastLine {
    const TCompanionData* D;
    const TJoshiRank* Rank;
    const TSalaryDay* Totals;
};

} // namespace

TReportTable Grid(const TCompanionExportA& exportA, bool withRows, bool zeroTime)
{
    using L = TCastLine;
    using C = TReportColumn<L>;
    // In the grid's units: about ten figures in view, the name twice as wide, the mail address
    // wider still. Figures read "%.0n" (points "%.2n") on the screen; in the file the ranked and
    // tallied amounts are exact, the corrections, deductions and the advance fixed to whole yen
    // (points to two decimals).
    const auto exact = [](const QString& field, const QString& caption, std::function<Currency(const L&)> value) {
        return C(field, caption, rkMoney, [value](const L& l) { return QVariant(Yen(value(l))); }, 3)
            .InFile(rkMoney, [value](const L& l) { return MoneyValue(value(l)); });
    };
    const auto fixed = [](const QString& field, const QString& caption, bool points, std::function<Currency(const L&)> value) {
        return C(field, caption, rkMoney,
                 [points, value](const L& l) { return QVariant(points ? Points(value(l).ToDouble()) : Yen(value(l))); }, 3)
            .InFile(rkMoney, [value](const L& l) { return QVariant(value(l).ToDouble()); })
            .FixedInFile(points ? 2 : 0);
    };
    // The order-back columns: each target item by the kinds it shows.
    std::vector<std::pair<size_t, TBackKind>> backs;
    QStringList backTitles;
    for (size_t item = 0; item < exportA.Items().size(); ++item)
        for (int k = 0; k < BackKinds; ++k)
            if (exportA.Items()[item].Shown[size_t(k)]) {
                backs.emplace_back(item, TBackKind(k));
                backTitles << exportA.Items()[item].Name + KindTitles[k];
            }
    TReportColumns<L> columns{
        C(u"Code"_s, u"コード"_s, rkCount, [](const L& l) { return QVariant(l.D->Code); }).OnlyInFile(),
        {u"Name"_s, u"キャスト名"_s, rkText, [](const L& l) { return QVariant(l.D->Name); }, 6},
        {u"WorkTime"_s, u"勤務時間合計"_s, rkMoney, [](const L& l) { return QVariant(CastExport::WorkTimeText(l.Totals->Salary.WorkTime)); }, 3},
        exact(u"Uriage"_s, u"売上合計"_s, [](const L& l) { return l.Rank ? l.Rank->Uriage : Currency(); }),
        exact(u"SetUriage"_s, u"セット売上合計"_s, [](const L& l) { return l.Rank ? l.Rank->SetUriage : Currency(); }),
        exact(u"Subtract"_s, u"控除金額合計"_s, [](const L& l) { return l.Totals->Salary.Subtract; }),
        C::Repeated(u"Back"_s, backTitles, rkMoney,
                    [backs](const L& l, int i) {
                        const auto& [item, kind] = backs[size_t(i)];
                        return QVariant(KindText(kind, l.D->Item(kind, item)));
                    }, 3)
            .InFile(rkMoney,
                    [backs](const L& l, int i) {
                        const auto& [item, kind] = backs[size_t(i)];
                        return MoneyValue(l.D->Item(kind, item));
                    }),
        fixed(u"AdjustBackPoint"_s, u"修正:Point"_s, true, [](const L& l) { return l.D->AdjustBackPoint; }),
        fixed(u"AdjustBackCharge"_s, u"修正:B金額"_s, false, [](const L& l) { return l.D->AdjustBackCharge; }),
        fixed(u"AdjustSales"_s, u"修正:Other1"_s, false, [](const L& l) { return l.D->AdjustSales; }),
        fixed(u"AdjustFreePoint"_s, u"修正:Other2"_s, true, [](const L& l) { return l.D->AdjustFreePoint; }),
        fixed(u"AdjustUriage"_s, u"修正:売上"_s, false, [](const L& l) { return l.D->AdjustUriage; }),
    };
    const QString deductions[ShojiKinds] = {u"送迎"_s, u"ヘアメイク"_s, u"その他"_s};
    for (int k = 0; k < ShojiKinds; ++k)
        columns.push_back(fixed(u"Deduction%1"_s.arg(k), deductions[k], false, [k](const L& l) { return Deduction(*l.Totals, k); }));
    columns.push_back(fixed(u"Hibarai"_s, u"日払い"_s, false, [](const L& l) { return l.Totals->Salary.Hibarai; }));
    columns.push_back({u"MailAddress"_s, u"メールアドレス"_s, rkText, [](const L& l) { return QVariant(l.D->MailAddress); }, 7});

    std::vector<L> lines;
    const TCompanionList& casts = exportA.CompanionList();
    for (int i = 0; withRows && i < casts.Count(); ++i) {
        const TCompanionData& d = casts.Get(i);
        if ((!HasWorkTime(d) && !zeroTime) || d.SalaryDataList.empty()) continue;
        lines.push_back({&d, RankOf(exportA, d.Code), &d.SalaryDataList[0]});
    }
    TReportTable table = Tabulate(columns, lines);
    table.FileHead = {PeriodLine(exportA.StartDate(), exportA.EndDate())};
    return table;
}

} // namespace ExportA
