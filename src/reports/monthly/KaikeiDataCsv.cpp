/*
 * Writes an accounting CSV file that mixes daily sales totals with single cash book entries.
 * WriteKaikeiCsv first collects its data in one read-only transaction: sales and take-outs summed
 * by business day, the other entries listed by day, and two tables of names. After the commit it
 * walks the days in order and writes their lines. The report definition passes the dates and the
 * store name through shared objects, because the callback that writes the file receives only the
 * writer and a table.
 */
#include "reports/monthly/KaikeiDataCsv.h"

#include "app/CommonProcedures.h"
#include "model/GeppouDataModule.h"
#include "model/ReportPeriod.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/StoreListPage.h"
#include "reports/monthly/UrikakeGeppou.h"

#include <QHash>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Payouts of this kind show the fixed text 立替金 in place of their memo.
constexpr int TatekaeKind = 98;
constexpr int ClosingKind = -1;   // the entries the closing count writes

struct TDaySales {
    // TakeOut keeps the sign stored in the book and is negated only when written.
    Currency Cash, Card, Kinken, TakeOut;
};

struct TBookEntry {
    int InOutCode = 0;
    QString Kamoku;
    Currency Kingaku;
    QString Tekiyou;
    // Empty when the entry names nobody. The number alone does not tell which table it belongs to;
    // the memo text decides between casts and staff.
    std::optional<int> Tanto;
    int Kind = 0;
    // Only 10 and 8 mark a tax column; another value leaves both blank.
    int Tax = 0;
};

QHash<int, QString> Names(TTransaction& tr, const QString& table)
{
    QHash<int, QString> names;
    // A table name cannot be bound as a parameter, so it is joined into the text: pass fixed names
    // only, as the callers here do. If a code occurs twice, the last row read wins.
    TQuery q(tr, u"SELECT \"Code\", \"Name\" FROM \""_s + table + u"\""_s);
    q.Open();
    while (q.Next()) names.insert(int(q.Field(0).AsInteger()), q.Field(1).AsString());
    return names;
}

} // namespace

QString KaikeiCsvName(const QString& storeName) { return CsvFileName(u"会計データ"_s, SafeFileNamePart(storeName)); }

void WriteKaikeiCsv(TCsvWriter& csv, TDatabase& db, const TReportPeriod& period)
{
    std::map<QDate, TDaySales> sales;
    std::map<QDate, std::vector<TBookEntry>> entries;
    QHash<int, QString> casts, staff;
    {
        TTransactionScope scope(db, {.ReadOnly = true});
        TTransaction& tr = scope.Transaction();
        TQuery s(tr, u"SELECT A.\"CheckOutTime\", B.\"SeisanCode\", B.\"Price\" FROM \"Uriage\" A "
                     "JOIN \"UriageSeisan\" B ON B.\"ReceiptNo\" = A.\"ReceiptNo\" "
                     "WHERE A.\"CheckOutTime\" >= :START_DT AND A.\"CheckOutTime\" < :END_DT "
                     "AND (B.\"SeisanCode\" IN (0, 700, 800) OR B.\"SeisanCode\" BETWEEN 100 AND 199 "
                     "OR B.\"SeisanCode\" BETWEEN 500 AND 599)"_s);
        period.Bind(s, u"START_DT"_s, u"END_DT"_s);
        s.Open();
        while (s.Next()) {
            TDaySales& day = sales[GetBusinessDate(s.Field(0).AsDateTime(), period.ChangeTime)];
            const qint64 code = s.Field(1).AsInteger();
            const Currency price = s.Field(2).AsCurrency();
            // The query lets through only 0, 700, 800 and the two ranges, so the last branch means
            // those three codes: 120 goes to Card, 510 to Kinken, 700 to Cash. A code added to the
            // query needs its own branch, or it counts as cash.
            if (code >= 100 && code <= 199) day.Card += price;
            else if (code >= 500 && code <= 599) day.Kinken += price;
            else day.Cash += price;
        }
        // The outer join keeps entries whose kind has no row in SuitouOutKind; an inner join would
        // lose their amounts. Entries are appended as read, so ORDER BY also sets their order
        // within a day in the file.
        TQuery b(tr, u"SELECT S.\"DateTime\", S.\"InOutCode\", K.\"Name\", S.\"Kingaku\", S.\"Memo\", S.\"Tanto\", "
                     "S.\"Kind\", S.\"Tax\" FROM \"Suitou\" S LEFT OUTER JOIN \"SuitouOutKind\" K ON S.\"Kind\" = K.\"Code\" "
                     "WHERE S.\"InOutCode\" IN (0, 1, 3) AND S.\"DateTime\" >= :START_DT AND S.\"DateTime\" < :END_DT "
                     "ORDER BY S.\"DateTime\""_s);
        period.Bind(b, u"START_DT"_s, u"END_DT"_s);
        b.Open();
        while (b.Next()) {
            const QDate day = GetBusinessDate(b.Field(0).AsDateTime(), period.ChangeTime);
            TBookEntry e;
            e.InOutCode = int(b.Field(1).AsInteger());
            e.Kingaku = b.Field(3).AsCurrency();
            // Take-outs are summed before the test of the kind below, so they count even without a
            // kind.
            if (e.InOutCode == 3) {
                sales[day].TakeOut += e.Kingaku;
                continue;
            }
            // Entries without a kind and those of the closing count stay out of the file, incoming
            // and outgoing alike.
            if (b.Field(6).IsNull() || b.Field(6).AsInteger() == ClosingKind) continue;
            e.Kamoku = b.Field(2).AsString();
            e.Tekiyou = b.Field(4).AsString();
            if (!b.Field(5).IsNull()) e.Tanto = int(b.Field(5).AsInteger());
            e.Kind = int(b.Field(6).AsInteger());
            e.Tax = int(b.Field(7).AsInteger());
            entries[day].push_back(std::move(e));
        }
        casts = Names(tr, u"Companion"_s);
        staff = Names(tr, u"Staff"_s);
        scope.Commit();
    }

    csv.Header({u"日付"_s, u"科目"_s, u"摘要"_s, u"入金額"_s, u"出金額"_s, u"課税10"_s, u"課税8"_s});
    // The end date is included. A day without sales still gets its four lines, with zero amounts.
    for (QDate d = period.StartDate; d <= period.EndDate; d = d.addDays(1)) {
        const QString date = DateText(u"yyyy/mm/dd"_s, d);
        const QString md = DateText(u"m/d"_s, d);
        const TDaySales day = sales.count(d) ? sales[d] : TDaySales{};
        // Writes the first five of the seven columns and leaves the line open: sales and incoming
        // lines are ended at once, while payouts add their two tax fields first.
        const auto row = [&](const QString& kamoku, const QString& tekiyou, const Currency& in, const Currency& out) -> TCsvWriter& {
            return csv.Plain(date).Text(kamoku).Text(tekiyou).Number(in).Number(out);
        };
        row(u"売上"_s, u"現金"_s + md, day.Cash, {}).EndRow();
        row(u"売上"_s, u"カード"_s + md, day.Card, {}).EndRow();
        row(u"売上"_s, u"金券"_s + md, day.Kinken, {}).EndRow();
        // A stored take-out of -50000 appears as 50000 in the outgoing column.
        row(u"現金"_s, u"入金額"_s + md, {}, -day.TakeOut).EndRow();
        if (!entries.count(d)) continue;
        for (const TBookEntry& e : entries[d]) {
            // Incoming money keeps its stored sign and its memo, under a fixed account title
            // instead of the name of its kind.
            if (e.InOutCode == 0) {
                row(u"入金"_s, e.Tekiyou, e.Kingaku, {}).EndRow();
                continue;
            }
            QString tekiyou = e.Tekiyou;
            // Tested first, so a memo of this kind is replaced even if it contains 日払い.
            if (e.Kind == TatekaeKind) {
                tekiyou = u"立替金"_s;
            } else if (tekiyou.contains(u"日払い"_s)) {
                // A 日払い memo that also contains スタッフ looks Tanto up among the staff, otherwise
                // among the casts; the same number 12 can mean two people. No Tanto or an unknown
                // code leaves the brackets empty.
                const QHash<int, QString>& people = tekiyou.contains(u"スタッフ"_s) ? staff : casts;
                tekiyou = u"日払い("_s + (e.Tanto ? people.value(*e.Tanto) : QString()) + u")"_s;
            }
            row(e.Kamoku, tekiyou, {}, -e.Kingaku);
            // A payout line gets both tax fields in each case: 10 gives 1 and a blank, 8 a blank
            // and 1, anything else two blanks.
            if (e.Tax == 10) csv.Plain(u"1"_s).Empty();
            else if (e.Tax == 8) csv.Empty().Plain(u"1"_s);
            else csv.Empty().Empty();
            csv.EndRow();
        }
    }
}

// ---- 会計データCSV出力 --------------------------------------------------------------------------------

TReportDefinition KaikeiDataCsvReport(TDatabase& db)
{
    // The dates of the press, which the file is read for, and the store the file is named after.
    auto dates = std::make_shared<TReportDates>();
    auto store = std::make_shared<QString>();
    return {.Name = u"KaikeiDataCSVForm"_s,
            .Key = rsKaikeiDataCSV,
            .Period = rpRange,
            .Frame = {.Size = {640, 160}, .Csv = {8, 84, 120, 64}, .Close = {512, 84, 120, 64}, .Centred = false},
            .Calc = [dates](const TReportDates& d) -> std::optional<TReportTable> {
                *dates = d;
                // Nothing is read from the database yet: the table stays empty, and Csv does the
                // reading with the dates stored here, so Calc has to run before it.
                return TReportTable();
            },
            .SetUp = [store](TReportForm& form) { *store = form.Sinks.StoreName; },
            .CsvFileName = [store](const TReportDates&) { return KaikeiCsvName(*store); },
            .Csv =
                [&db, dates](TCsvWriter& csv, const TReportTable&) {
                    // Lives until the end of the callback, thus through both reading and writing.
                    TWaitCursor wait;
                    WriteKaikeiCsv(csv, db, ListPeriod(dates->From, dates->To));
                }};
}
