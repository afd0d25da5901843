/*
 * Turns the cash book's payouts into a grid of business days by payout kind, for the printed page
 * and the CSV file. CalcKeihi reads the kinds first, since they fix the columns, then adds the
 * entries into their day and column and sums last. KeihiTable renders the grid as rows, and
 * KeihiPage cuts a ten-column slice out of that table for one printed page. In the report
 * definition Calc stores the grid in a shared object which Page lays out, so Calc has to run
 * before Page.
 */
#include "reports/monthly/HibetsuKeihi.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "model/GeppouDataModule.h"
#include "model/ReportPeriod.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/HibetsuKeihiGeppouBRForm.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/StoreListPage.h"
#include "reports/monthly/UrikakeGeppou.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Month and day carry no leading zero: 5 January 2024 becomes 2024年1月5日.
QString YmdText(const QDate& d) { return u"%1年%2月%3日"_s.arg(d.year()).arg(d.month()).arg(d.day()); }

} // namespace

// The difference is one less than the number of days: 1 to 31 January gives 30 and passes, 1
// January to 1 February gives 31 and is refused.
bool KeihiRangeTooLong(const QDate& from, const QDate& to) { return std::abs(from.daysTo(to)) >= KeihiMaxDays; }

THibetsuKeihi CalcKeihi(TDatabase& db, const TReportPeriod& period)
{
    THibetsuKeihi keihi;
    TTransactionScope scope(db, {.ReadOnly = true});
    QString sonotaName;
    {
        TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\" FROM \"SuitouOutKind\" WHERE \"Code\" < 99 ORDER BY \"Code\""_s);
        q.Open();
        while (q.Next()) {
            const int code = int(q.Field(0).AsInteger());
            // Kind 0 gives only its name, kept until the loop is over because the catch-all column
            // has to stand after the kinds with a column of their own. Without a kind 0 the column
            // remains, with an empty title.
            if (code == 0) {
                sonotaName = q.Field(1).AsString();
                continue;
            }
            keihi.Titles << q.Field(1).AsString();
            keihi.Tags.push_back(code);
        }
    }
    // Taken before the two closing titles go in, so it equals the number of kinds with a column of
    // their own. Kinds 0, 3 and 5 give Tags {3, 5, 0, -1} and SonotaIx 2; Titles and Tags must
    // stay the same length.
    keihi.SonotaIx = int(keihi.Titles.size());
    keihi.Titles << sonotaName << u"合計"_s;
    keihi.Tags.push_back(0);
    keihi.Tags.push_back(-1);
    const size_t columns = keihi.Titles.size();

    // A longer period is cut to its first 31 days, even if the caller did not ask
    // KeihiRangeTooLong.
    for (int d = 0; d < period.Days() && d < KeihiMaxDays; ++d) keihi.Dates.push_back(period.StartDate.addDays(d));
    // One row more than there are days: the last takes the totals, so Totals() is valid even for a
    // period of no days.
    keihi.Kingaku.assign(keihi.Dates.size() + 1, std::vector<Currency>(columns));

    TQuery q(scope.Transaction(), u"SELECT \"DateTime\", \"Kind\", \"Kingaku\" FROM \"Suitou\" "
                                  "WHERE \"DateTime\" >= :START_DT AND \"DateTime\" < :END_DT AND \"InOutCode\" = 1"_s);
    period.Bind(q, u"START_DT"_s, u"END_DT"_s);
    q.Open();
    while (q.Next()) {
        // With StartDate 1 May, an entry whose business date is 3 May lands in row 2.
        const qint64 row = period.StartDate.daysTo(GetBusinessDate(q.Field(0).AsDateTime(), period.ChangeTime));
        // The query covers the whole period while Dates may have been cut to 31 days; a later
        // entry would index past the grid.
        if (row < 0 || row >= qint64(keihi.Dates.size())) continue;
        size_t column = size_t(keihi.SonotaIx);
        if (!q.Field(1).IsNull())
            for (size_t c = 0; c < size_t(keihi.SonotaIx); ++c)
                if (keihi.Tags[c] == q.Field(1).AsInteger()) column = c;
        // Payouts are stored negative; the table shows what went out.
        keihi.Kingaku[size_t(row)][column] -= q.Field(2).AsCurrency();
    }
    scope.Commit();

    std::vector<Currency>& totals = keihi.Kingaku.back();
    for (size_t d = 0; d < keihi.Dates.size(); ++d) {
        std::vector<Currency>& row = keihi.Kingaku[d];
        // The day's total is summed first, without its own cell; then the whole row goes into the
        // totals, so the corner cell is the sum of the daily totals. In the opposite order the
        // corner would stay zero.
        for (size_t c = 0; c + 1 < columns; ++c) row.back() += row[c];
        for (size_t c = 0; c < columns; ++c) totals[c] += row[c];
    }
    return keihi;
}

namespace {

// A day's amounts, or the totals, under its label.
struct TKeihiLine {
    QString Label;
    // Points into the THibetsuKeihi being tabulated, which must outlive the line.
    const std::vector<Currency>* Amounts;
};

} // namespace

TReportTable KeihiTable(const THibetsuKeihi& keihi)
{
    using L = TKeihiLine;
    using C = TReportColumn<L>;
    // The index i of the repeated column is the position in both Titles and Amounts. Rounding is
    // done cell by cell, so the rounded cells of a row need not add up to its rounded total.
    const TReportColumns<L> columns{
        {u"Date"_s, u"日付"_s, rkText, [](const L& l) { return QVariant(l.Label); }},
        C::Repeated(u"C"_s, keihi.Titles, rkCount,
                    [](const L& l, int i) { return QVariant(qint64((*l.Amounts)[size_t(i)].Round())); })
            .InFile(rkMoney, [](const L& l, int i) { return MoneyValue((*l.Amounts)[size_t(i)]); }),
    };
    std::vector<L> days;
    for (size_t d = 0; d < keihi.Dates.size(); ++d) days.push_back({DateText(u"m/d"_s, keihi.Dates[d]), &keihi.Kingaku[d]});
    TReportTable table = Tabulate(columns, days);
    table.Totals.push_back(TabulateRow(columns, L{u"合計"_s, &keihi.Totals()}));
    return table;
}

TReportTable KeihiPage(const THibetsuKeihi& keihi, int first)
{
    const TReportTable all = KeihiTable(keihi).Shown();
    TReportTable page;
    page.Columns.push_back(all.Columns[0]);
    // The page's slot i shows the table's column 1 + first + i; a slot past the last is blank.
    const auto at = [&](int i) { return size_t(1 + first + i); };
    // With 12 titles and first 10, slots 0 and 1 take columns 11 and 12 and slots 2 to 9 are
    // blank, so a page has its date and ten columns whatever remains.
    for (int i = 0; i < KeihiColumnsPerPage; ++i)
        page.Columns.push_back(at(i) < all.Columns.size() ? all.Columns[at(i)] : TReportColumnInfo{u"C%1"_s.arg(i), u" "_s, rkCount});
    const auto slice = [&](const TReportValues& row) {
        TReportValues values{row[0]};
        for (int i = 0; i < KeihiColumnsPerPage; ++i) values.push_back(at(i) < row.size() ? row[at(i)] : QVariant());
        return values;
    };
    for (const TReportValues& row : all.Rows) page.Rows.push_back(slice(row));
    for (const TReportValues& row : all.Totals) page.Totals.push_back(slice(row));
    return page;
}

QString KeihiCsvName(const QDate& from, const QDate& to)
{
    return CsvFileName(u"日別経費出金月報"_s, YmdText(from) + u'-' + YmdText(to));
}

// ---- 日別経費出金月報 ----------------------------------------------------------------------------------

TReportDefinition HibetsuKeihiGeppouReport(TDatabase& db)
{
    // The figures of the dates last calculated, which the page lays out.
    auto kept = std::make_shared<THibetsuKeihi>();
    // Calc and Page share ownership of the kept figures, which live as long as these callbacks; db
    // is held by reference and must outlive them.
    return {.Name = u"HibetsuKeihiGeppouForm"_s,
            .Key = rsHibetsuKeihiGeppou,
            .Period = rpRange,
            .Frame = {.Size = {640, 160},
                      .Csv = {136, 84, 120, 64},
                      .Print = {8, 84, 120, 64},
                      .Close = {512, 84, 120, 64},
                      .Centred = false},
            .Calc = [&db, kept](const TReportDates& d) -> std::optional<TReportTable> {
                // Checked before anything is read; a refused range leaves the figures of the
                // previous calculation untouched.
                if (KeihiRangeTooLong(d.From, d.To)) {
                    Prompt().Warning(KeihiRangeWarning);
                    return std::nullopt;
                }
                *kept = CalcKeihi(db, ListPeriod(d.From, d.To));
                return KeihiTable(*kept);
            },
            .Page =
                [kept](const TReportDates& d, const TReportTable&, const QString& storeLine) {
                    // The table argument is not used: the form cuts its own slices from the full
                    // grid.
                    return TReportPage(std::make_unique<THibetsuKeihiGeppouBRForm>(*kept, storeLine,
                                                                                   RangeText(Kara, d.From, d.To), PrintedAt()));
                },
            .CsvFileName = [](const TReportDates& d) { return KeihiCsvName(d.From, d.To); }};
}
