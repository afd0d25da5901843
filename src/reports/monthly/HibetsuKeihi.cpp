#include "reports/monthly/HibetsuKeihi.h"

#include "app/CommonProcedures.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QString YmdText(const QDate& d) { return u"%1年%2月%3日"_s.arg(d.year()).arg(d.month()).arg(d.day()); }

} // namespace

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
            if (code == 0) {
                sonotaName = q.Field(1).AsString();
                continue;
            }
            keihi.Titles << q.Field(1).AsString();
            keihi.Tags.push_back(code);
        }
    }
    keihi.SonotaIx = int(keihi.Titles.size());
    keihi.Titles << sonotaName << u"合計"_s;
    keihi.Tags.push_back(0);
    keihi.Tags.push_back(-1);
    const size_t columns = keihi.Titles.size();

    for (int d = 0; d < period.Days() && d < KeihiMaxDays; ++d) keihi.Dates.push_back(period.StartDate.addDays(d));
    keihi.Kingaku.assign(keihi.Dates.size() + 1, std::vector<Currency>(columns));

    TQuery q(scope.Transaction(), u"SELECT \"DateTime\", \"Kind\", \"Kingaku\" FROM \"Suitou\" "
                                  "WHERE \"DateTime\" >= :START_DT AND \"DateTime\" < :END_DT AND \"InOutCode\" = 1"_s);
    period.Bind(q, u"START_DT"_s, u"END_DT"_s);
    q.Open();
    while (q.Next()) {
        const qint64 row = period.StartDate.daysTo(GetBusinessDate(q.Field(0).AsDateTime(), period.ChangeTime));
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
        for (size_t c = 0; c + 1 < columns; ++c) row.back() += row[c];
        for (size_t c = 0; c < columns; ++c) totals[c] += row[c];
    }
    return keihi;
}

TReportTable KeihiPage(const THibetsuKeihi& keihi, int first)
{
    TReportTable table;
    table.Columns.push_back({u"Date"_s, u"日付"_s, rkText, 1});
    const int columns = int(keihi.Titles.size());
    for (int i = 0; i < KeihiColumnsPerPage; ++i) {
        const int c = first + i;
        table.Columns.push_back({u"C%1"_s.arg(i), c < columns ? keihi.Titles[c] : u" "_s, rkCount, 1});
    }
    const auto row = [&](const QString& label, const std::vector<Currency>& amounts) {
        TReportValues values{label};
        for (int i = 0; i < KeihiColumnsPerPage; ++i) {
            const int c = first + i;
            values.push_back(c < columns ? QVariant(qint64(amounts[size_t(c)].Round())) : QVariant());
        }
        return values;
    };
    for (size_t d = 0; d < keihi.Dates.size(); ++d)
        table.Rows.push_back(row(DateText(u"m/d"_s, keihi.Dates[d]), keihi.Kingaku[d]));
    table.Totals.push_back(row(u"合計"_s, keihi.Totals()));
    return table;
}

QString KeihiCsvName(const QDate& from, const QDate& to)
{
    return CsvFileName(u"日別経費出金月報"_s, YmdText(from) + u'-' + YmdText(to));
}

void WriteKeihiCsv(TCsvWriter& csv, const THibetsuKeihi& keihi)
{
    csv.Header(QStringList{u"日付"_s} + keihi.Titles);
    const auto row = [&](const QString& label, const std::vector<Currency>& amounts) {
        csv.Text(label);
        for (const Currency& a : amounts) csv.Number(a);
        csv.EndRow();
    };
    for (size_t d = 0; d < keihi.Dates.size(); ++d) row(DateText(u"m/d"_s, keihi.Dates[d]), keihi.Kingaku[d]);
    row(u"合計"_s, keihi.Totals());
}
