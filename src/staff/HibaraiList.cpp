/*
 * Sums the daily wage advances per person over a date range and lays them out as screen text,
 * receipt text and a table for the CSV file. ReadHibaraiList does the one query, and the layout
 * functions work from its result alone, so they agree on rows, order and total. HibaraiListReport
 * ties them to a screen: each action reads the list again for its dates and for the group chosen
 * by the radio buttons.
 */
#include "staff/HibaraiList.h"

#include "app/controls/EditNumX.h"
#include "devices/ReceiptText.h"
#include "model/QueryRows.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportForm.h"
#include "staff/PayReport.h"

#include <QRadioButton>
#include <memory>

using namespace Qt::StringLiterals;

Currency THibaraiList::Total() const
{
    // Added up from the rows already read, so the total always matches the lines shown; an empty
    // list gives zero.
    Currency total;
    for (const THibaraiRow& r : Rows) total += r.Amount;
    return total;
}

QString THibaraiList::Heading() const { return People == Casts ? u"女子キャスト名"_s : u"男子スタッフ名"_s; }

THibaraiList ReadHibaraiList(TDatabase& db, const QDate& from, const QDate& to, THibaraiList::TPeople people)
{
    THibaraiList list{.People = people, .From = from, .To = to};
    // Both queries return the same three column names, so one loop below reads either group. The
    // inner join leaves out people without an advance, and the sum makes one row of several:
    // advances of 3000 and 2000 in the range come back as 5000.
    const QString sql = people == THibaraiList::Casts
        ? u"SELECT C.\"Code\", C.\"Name\", SUM(H.\"Amount\") AS \"Amount\" FROM \"Hibarai\" H "
          "JOIN \"Companion\" C ON C.\"Code\" = H.\"CompanionCode\" "
          "WHERE H.\"DataDate\" BETWEEN :START_DT AND :END_DT GROUP BY C.\"Code\", C.\"Name\" ORDER BY C.\"Code\""_s
        : u"SELECT S.\"Code\", S.\"Name\", SUM(H.\"Amount\") AS \"Amount\" FROM \"StaffHibarai\" H "
          "JOIN \"Staff\" S ON S.\"Code\" = H.\"StaffCode\" "
          "WHERE H.\"DataDate\" BETWEEN :START_DT AND :END_DT GROUP BY S.\"Code\", S.\"Name\" ORDER BY S.\"Code\""_s;
    const TQueryRows rows = TQueryRows::Read(db, sql, {{u"START_DT"_s, from}, {u"END_DT"_s, to}});
    for (int r = 0; r < rows.Count(); ++r)
        list.Rows.push_back({int(rows.Field(r, u"Code"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString(),
                             rows.Field(r, u"Amount"_s).AsCurrency()});
    return list;
}

QString HibaraiAmountText(const Currency& amount) { return ToZenkaku(AnsiFormat(u"%.0m"_s, {amount})); }

QStringList HibaraiMemoLines(const THibaraiList& list)
{
    // The rule is as wide as a line: 22 for the name and 20 for the amount make 42. Change the
    // three together.
    const QString rule(42, u'-');
    // The .22 cuts a long name as well as padding a short one, which keeps the amounts in their
    // column. The plain %20s only pads.
    QStringList lines{AnsiFormat(u"%-22.22s%20s"_s, {list.Heading(), u"金　額"_s}), rule};
    for (const THibaraiRow& r : list.Rows)
        lines << AnsiFormat(u"%-22.22s"_s, {r.Name}) + AnsiFormat(u"%20s"_s, {HibaraiAmountText(r.Amount)});
    lines << rule << AnsiFormat(u"%22s"_s, {u"合計金額"_s}) + AnsiFormat(u"%20s"_s, {HibaraiAmountText(list.Total())});
    return lines;
}

QString HibaraiReceiptText(const THibaraiList& list, const TReceiptText& text, const QString& paperCut)
{
    // Six blanks between name and amount widen the line from 42 to 48 (22 + 6 + 20) on the wider
    // paper. Each line, heading and total included, must use p or the columns drift apart.
    const QString p = text.CharCount() == 48 ? u"      "_s : QString();
    // Month and day are padded with a blank, not a zero, so every date with a four-digit year has
    // the same width: "2026年 3月 1日".
    const auto date = [](const QDate& d) { return AnsiFormat(u"%4d年%2d月%2d日"_s, {d.year(), d.month(), d.day()}); };
    QString t = text.ReceiptHeaderString(u"日払いリスト"_s, false) + u"\n"_s;
    t += text.Centering(date(list.From) + u" ～ "_s + date(list.To)) + u"\n\n"_s;
    t += AnsiFormat(u"%-22.22s"_s + p + u"%20s"_s, {list.Heading(), u"金　額"_s}) + u"\n"_s + text.ReceiptSeparator();
    for (const THibaraiRow& r : list.Rows)
        t += AnsiFormat(u"%-22.22s"_s, {r.Name}) + p + AnsiFormat(u"%20s"_s, {HibaraiAmountText(r.Amount)}) + u"\n"_s;
    t += text.ReceiptSeparator() + AnsiFormat(u"%22s"_s, {u"合計金額"_s}) + p
         + AnsiFormat(u"%20s"_s, {HibaraiAmountText(list.Total())}) + u"\n"_s;
    return t + paperCut;
}

QString HibaraiCsvName(const QDate& from, const QDate& to) { return CsvFileName(u"日払いリスト"_s, PeriodText(from, to)); }

TReportTable HibaraiTable(const THibaraiList& list)
{
    using R = THibaraiRow;
    const TReportColumns<R> columns{
        {u"Code"_s, u"コード"_s, rkCount, [](const R& r) { return QVariant(r.Code); }},
        {u"Name"_s, list.Heading(), rkText, [](const R& r) { return QVariant(r.Name); }},
        {u"Amount"_s, u"金額"_s, rkMoney, [](const R& r) { return MoneyValue(r.Amount); }},
    };
    TReportTable table = Tabulate(columns, list.Rows);
    // One cell for each column in the same order; the code cell stays empty.
    table.Totals = {{QVariant(), u"合計"_s, MoneyValue(list.Total())}};
    return table;
}

TReportDefinition HibaraiListReport(TDatabase& db)
{
    // The staff button, made with the screen.
    auto staff = std::make_shared<QRadioButton*>(nullptr);
    // The list of the dates (the form has checked them).
    const auto read = [&db, staff](const TReportDates& d) {
        // Looks at the button at the moment of reading, so a changed choice counts from the next
        // action. SetUp must have run before this, since the pointer is null until then.
        return ReadHibaraiList(db, d.From, d.To, (*staff)->isChecked() ? THibaraiList::Staff : THibaraiList::Casts);
    };
    // The callbacks outlive this call. Their copies of the shared pointer keep the button's holder
    // alive, while db is held by reference and must outlive the definition.
    return {
        .Name = u"HibaraiListForm"_s,
        .Key = rsHibaraiList,
        .Period = rpRange,
        .Frame = {.Size = {820, 720}, .Csv = {576, 8, 110, 64}, .Close = {702, 8, 110, 64}, .Actions = {340, 8, 110, 64},
                  .MemoTop = 132},
        .Calc = [read](const TReportDates& d) -> std::optional<TReportTable> { return HibaraiTable(read(d)); },
        .SetUp =
            [staff](TReportForm& form) {
                auto* casts = new QRadioButton(u"女子キャスト"_s, &form);
                casts->setObjectName(u"RadioButton1"_s);
                casts->setGeometry(8, 92, 160, 28);
                // Both buttons have the form as parent, so Qt lets only one be checked; asking the
                // staff button alone is therefore enough.
                casts->setChecked(true);
                *staff = new QRadioButton(u"男子スタッフ"_s, &form);
                (*staff)->setObjectName(u"RadioButton2"_s);
                (*staff)->setGeometry(176, 92, 160, 28);
            },
        .CsvFileName = [](const TReportDates& d) { return HibaraiCsvName(d.From, d.To); },
        .CsvCaption = u"CSV"_s,
        .Actions = {{.Caption = u"表示"_s,
                     .Name = "DisplayButton",
                     .DoDates = [read](TReportForm& form,
                                       const TReportDates& d) { form.ShowMemo(HibaraiMemoLines(read(d)).join(u'\n')); }},
                    {.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     // After printing, the focus on the from row's day.
                     .DoDates =
                         [read](TReportForm& form, const TReportDates& d) {
                             // The receipt is made from a fresh read, not from what the memo
                             // shows, so printing does not depend on "表示" having been pressed.
                             form.Sinks.QueueReceipt(HibaraiReceiptText(read(d), form.Sinks.ReceiptText(), QString()));
                             form.FromFields().Day->setFocus();
                         },
                     .PrintsReceipt = true,
                     .FocusDay = false}},
    };
}
