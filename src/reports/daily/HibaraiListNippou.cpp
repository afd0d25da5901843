/*
 * Reads one day's wage advances for casts or staff and turns the same rows into a receipt, a memo
 * or a table for the CSV file. ReadHibarai supplies the rows; the receipt and the memo share
 * HibaraiLines, while HibaraiDayTable builds its own columns and total. The report definition ties
 * these to the screen, where the radio buttons made in SetUp decide the kind at the moment a
 * button is used.
 */
#include "reports/daily/HibaraiListNippou.h"

#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/daily/ReceiptReport.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The inner join leaves out an advance whose code has no row in the person table, so it is missing
// from the total too.
const QString HibaraiQuery =
    u"SELECT C.\"Code\", C.\"Name\", H.\"Amount\" FROM \"Hibarai\" H JOIN \"Companion\" C ON C.\"Code\" = H.\"CompanionCode\" "
    u"WHERE H.\"DataDate\" = :D ORDER BY C.\"Code\""_s;
const QString StaffHibaraiQuery =
    u"SELECT S.\"Code\", S.\"Name\", H.\"Amount\" FROM \"StaffHibarai\" H JOIN \"Staff\" S ON S.\"Code\" = H.\"StaffCode\" "
    u"WHERE H.\"DataDate\" = :D ORDER BY S.\"Code\""_s;

// Full-width characters take two bytes in Shift-JIS, so a 20-byte amount column holds ten of them.
QString AmountText(const Currency& amount) { return ToZenkaku(AnsiFormat(u"%.0m"_s, {amount})); }

Currency Total(const std::vector<THibaraiRow>& rows)
{
    Currency total;
    for (const THibaraiRow& r : rows) total += r.Amount;
    return total;
}

// The column line, the rows and the total between separators; the gap only on 48 columns.
void HibaraiLines(TReceiptReport& r, const std::vector<THibaraiRow>& rows, THibaraiKind kind)
{
    // 22 + 6 + 20 fills the 48 columns of wide paper, and without the gap 22 + 20 fills 42.
    const QString gap = r.Wide() ? QString(6, u' ') : QString();
    // The name is padded and also cut to 22, so a long one cannot push the amount out of its
    // column.
    const QString line = u"%-22.22s"_s + gap + u"%20s"_s;
    r.Line(AnsiFormat(line, {HibaraiNameLabel(kind), u"金　額"_s})).Separator();
    for (const THibaraiRow& row : rows) r.Line(AnsiFormat(line, {row.Name, AmountText(row.Amount)}));
    r.Separator().Line(AnsiFormat(u"%22s"_s + gap + u"%20s"_s, {u"合計金額"_s, AmountText(Total(rows))}));
}

} // namespace

std::vector<THibaraiRow> ReadHibarai(TDatabase& db, const QDate& day, THibaraiKind kind)
{
    std::vector<THibaraiRow> rows;
    // A read-only snapshot gives the query one consistent view of the data while other work goes
    // on writing.
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    // Both queries return code, name and amount in that order, so one loop reads either.
    TQuery q(scope.Transaction(), kind == hkCast ? HibaraiQuery : StaffHibaraiQuery);
    q.Param(u"D"_s).SetDate(day);
    q.Open();
    while (q.Next())
        rows.push_back({int(q.Field(0).AsInteger()), q.Field(1).IsNull() ? QString() : q.Field(1).AsString(),
                        q.Field(2).AsCurrency()});
    scope.Commit();
    return rows;
}

QString HibaraiNameLabel(THibaraiKind kind) { return kind == hkCast ? u"キャスト名"_s : u"スタッフ名"_s; }

QString HibaraiReceiptText(const TReceiptText& text, const std::vector<THibaraiRow>& rows, THibaraiKind kind,
                           const QDate& day)
{
    TReceiptReport r(text);
    r.Title(u"日払いリスト"_s);
    r.Line(text.Centering(AnsiFormat(u"%4d年%2d月%2d日"_s, {day.year(), day.month(), day.day()}))).Empty();
    HibaraiLines(r, rows, kind);
    return r.Result();
}

QString HibaraiMemoText(const std::vector<THibaraiRow>& rows, THibaraiKind kind)
{
    TReceiptReport r(TReceiptText(42), TReceiptReport::Memo);
    HibaraiLines(r, rows, kind);
    return r.Result();
}

TReportTable HibaraiDayTable(const std::vector<THibaraiRow>& rows, THibaraiKind kind)
{
    using R = THibaraiRow;
    const TReportColumns<R> columns{
        {u"Code"_s, u"コード"_s, rkCount, [](const R& r) { return QVariant(r.Code); }},
        {u"Name"_s, HibaraiNameLabel(kind), rkText, [](const R& r) { return QVariant(r.Name); }},
        {u"Amount"_s, u"金額"_s, rkMoney, [](const R& r) { return MoneyValue(r.Amount); }},
    };
    TReportTable table = Tabulate(columns, rows);
    // The empty first cell keeps the label under the name column and the sum under the amount.
    table.Totals = {{QVariant(), u"合計"_s, MoneyValue(Total(rows))}};
    return table;
}

QString HibaraiCsvFileName(const QDate& day) { return CsvFileName(u"日払いリスト日報"_s, day.toString(u"yyyyMMdd"_s)); }

TReportDefinition HibaraiListNippouReport(TDatabase& db)
{
    // The staff button, made with the screen.
    auto staff = std::make_shared<QRadioButton*>(nullptr);
    // Reads the button at the time of the call, not when the definition is built; SetUp must have
    // run first, since until then the shared pointer holds null.
    const auto kind = [staff] { return (*staff)->isChecked() ? hkStaff : hkCast; };
    TReportFrame frame = ReceiptFrame(700, 152);
    frame.Csv = {244, 64, 110, 44};
    return {
        .Name = u"HibaraiListNippouForm"_s,
        .Key = rsHibaraiListNippou,
        .Frame = frame,
        .Calc = [&db, kind](const TReportDates& dates) -> std::optional<TReportTable> {
            return HibaraiDayTable(ReadHibarai(db, dates.From, kind()), kind());
        },
        .SetUp =
            [staff](TReportForm& form) {
                auto* cast = new QRadioButton(u"キャスト"_s, &form);
                cast->setObjectName(u"CastRadio"_s);
                cast->setGeometry(16, 116, 120, 28);
                // Radio buttons with the same parent exclude each other, so checking this one
                // leaves StaffRadio off until it is chosen.
                cast->setChecked(true);
                *staff = new QRadioButton(u"スタッフ"_s, &form);
                (*staff)->setObjectName(u"StaffRadio"_s);
                (*staff)->setGeometry(144, 116, 120, 28);
            },
        .CsvFileName = [](const TReportDates& dates) { return HibaraiCsvFileName(dates.From); },
        .CsvCaption = u"CSV"_s,
        .Actions = {{.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do =
                         [&db, kind](TReportForm& form, const QDate& day) {
                             // The rows are read again on each press, so the receipt shows the day
                             // and kind chosen now, not an earlier display.
                             form.Sinks.QueueReceipt(
                                 HibaraiReceiptText(form.Sinks.ReceiptText(), ReadHibarai(db, day, kind()), kind(), day));
                         }},
                    {.Caption = u"表示"_s,
                     .Name = "DisplayButton",
                     .Do =
                         [&db, kind](TReportForm& form, const QDate& day) {
                             form.ShowMemo(HibaraiMemoText(ReadHibarai(db, day, kind()), kind()));
                         },
                     .FocusDay = false}},
    };
}
