/*
 * Works out from the BillLog entries what each member of one person in charge still owed at the
 * end of a business day, and offers it as a grid, a page and a CSV file. Calc turns the chosen day
 * into a moment, reads the members, shows their sum under the grid and returns the table that the
 * page later extends with a total. Members without a person go under the text Mishitei, which
 * ReadTantous puts into the choice and ReadMishuukin recognises again, so both must use the same
 * constant.
 */
#include "reports/monthly/MishuukinList.h"

#include "model/GeppouDataModule.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/StoreListPage.h"
#include "reports/monthly/UrikakeGeppou.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The open receivables of a member at :DT: put on account by then and not settled by then.
const QString OpenAtDT = u"FROM \"BillLog\" B4 WHERE B4.\"MemberNo\" = B.\"MemberNo\" AND B4.\"StoreNo\" = B.\"StoreNo\" "
                         "AND B4.\"Bill\" > 0 AND B4.\"DateTime\" <= :DT "
                         "AND (B4.\"DeleteFlag\" = 0 OR B4.\"DeleteTime\" > :DT)"_s;

// The balance condition OpenAtDT goes in twice, as the column shown and as the filter, so the two
// cannot drift apart. A null person needs its own form of the condition, as "= :TANTO" is never
// true for null; the parameter TANTO then does not exist.
QString Statement(bool withoutTanto)
{
    // The join gives a row per log entry, but the columns depend on the member and store alone, so
    // DISTINCT folds them into one. Positive bills are sales on account, negative ones
    // collections. Collections are not subtracted: an entry leaves the balance through its
    // DeleteTime. A bill of 5000 from the 3rd, deleted on the 10th, still counts at the 5th and no
    // longer at the 12th. With no open entry the SUM is null, the comparison is not true and the
    // member drops out.
    return u"SELECT DISTINCT B.\"MemberNo\", M.\"Name\", "
           "(SELECT MAX(B2.\"DateTime\") FROM \"BillLog\" B2 WHERE B2.\"MemberNo\" = B.\"MemberNo\" "
           "AND B2.\"StoreNo\" = B.\"StoreNo\" AND B2.\"Bill\" > 0) \"LastBill\", "
           "(SELECT MAX(B3.\"DateTime\") FROM \"BillLog\" B3 WHERE B3.\"MemberNo\" = B.\"MemberNo\" "
           "AND B3.\"StoreNo\" = B.\"StoreNo\" AND B3.\"Bill\" < 0 AND B3.\"DateTime\" <= :DT) \"LastCollection\", "
           "(SELECT SUM(B4.\"Bill\") "_s + OpenAtDT + u") \"RemainBill\" "
           "FROM \"BillLog\" B, \"Member\" M "
           "WHERE B.\"MemberNo\" = M.\"MemberNo\" AND B.\"StoreNo\" = M.\"StoreNo\" AND B.\"DateTime\" <= :DT "_s
           + (withoutTanto ? u"AND M.\"CompanyName\" IS NULL "_s : u"AND M.\"CompanyName\" = :TANTO "_s)
           + u"AND (SELECT SUM(B4.\"Bill\") "_s + OpenAtDT + u") > 0 ORDER BY B.\"MemberNo\""_s;
}

// A date that was null in the database stays invalid in the row and shows as empty text.
QString DateTimeText(const QDateTime& t) { return t.isValid() ? DateText(u"yyyy/mm/dd hh:nn:ss"_s, t) : QString(); }

} // namespace

// DISTINCT treats nulls as equal, so the members without a person give a single entry, however
// many there are.
QStringList ReadTantous(TDatabase& db)
{
    QStringList tantous;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT DISTINCT \"CompanyName\" AS \"Tantou\" FROM \"Member\" ORDER BY \"CompanyName\""_s);
    q.Open();
    while (q.Next()) tantous << (q.Field(0).IsNull() ? Mishitei : q.Field(0).AsString());
    scope.Commit();
    return tantous;
}

// With a change time of 05:00, 3 March ends at 04:59:59.999 on 4 March. The statement compares
// with <=, so an entry at exactly 05:00 already belongs to the next day.
QDateTime MishuukinMoment(const QDate& day, const QTime& changeTime)
{
    return QDateTime(day.addDays(1), changeTime).addMSecs(-1);
}

std::vector<TMishuukinRow> ReadMishuukin(TDatabase& db, const QDateTime& at, const QString& tanto)
{
    std::vector<TMishuukinRow> rows;
    const bool withoutTanto = tanto == Mishitei;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), Statement(withoutTanto));
    q.Param(u"DT"_s).SetDateTime(at);
    // TANTO is in the statement only when a person is named, so it is set under the same condition
    // that chose the text.
    if (!withoutTanto) q.Param(u"TANTO"_s).SetString(tanto);
    q.Open();
    while (q.Next()) {
        TMishuukinRow row;
        row.MemberNo = q.Field(0).AsInteger();
        row.Name = q.Field(1).AsString();
        // The fields go by their position in the SELECT list of Statement; a column added there
        // shifts these numbers.
        if (!q.Field(2).IsNull()) row.LastBill = q.Field(2).AsDateTime();
        if (!q.Field(3).IsNull()) row.LastCollection = q.Field(3).AsDateTime();
        row.RemainBill = q.Field(4).AsCurrency();
        rows.push_back(std::move(row));
    }
    scope.Commit();
    return rows;
}

// Adds the exact balances, not the rounded ones of the grid: three balances of 100.40 read 100
// each, while their total shows as 301.
Currency MishuukinTotal(const std::vector<TMishuukinRow>& rows)
{
    Currency total;
    for (const TMishuukinRow& r : rows) total += r.RemainBill;
    return total;
}

TReportTable MishuukinTable(const std::vector<TMishuukinRow>& rows)
{
    using C = TReportColumn<TMishuukinRow>;
    // The functions capture nothing and work on the row handed in, so one static set of columns
    // serves each call. InFile and CaptionInFile replace the value or caption for the file alone.
    static const TReportColumns<TMishuukinRow> columns{
        C(u"MemberNo"_s, u"会員番号"_s, rkText, [](const TMishuukinRow& r) { return QVariant(QString::number(r.MemberNo)); }, 2)
            .InFile(rkCount, [](const TMishuukinRow& r) { return QVariant(r.MemberNo); }),
        C(u"Name"_s, u"氏　名"_s, rkText, [](const TMishuukinRow& r) { return QVariant(r.Name); }, 2).CaptionInFile(u"氏名"_s),
        {u"LastBill"_s, u"最終売掛日"_s, rkText, [](const TMishuukinRow& r) { return QVariant(DateTimeText(r.LastBill)); }, 3},
        {u"LastCollection"_s, u"最終回収日"_s, rkText,
         [](const TMishuukinRow& r) { return QVariant(DateTimeText(r.LastCollection)); }, 3},
        C(u"RemainBill"_s, u"未収残合計"_s, rkCount, [](const TMishuukinRow& r) { return QVariant(qint64(r.RemainBill.Round())); }, 2)
            .InFile(rkMoney, [](const TMishuukinRow& r) { return MoneyValue(r.RemainBill); }),
    };
    return Tabulate(columns, rows);
}

QString MishuukinCsvName(const QString& tanto, const QDate& day)
{
    // The person is free text from the register and has to be made fit for a file name; the date
    // is just digits.
    return CsvFileName(u"担当者別未収金リスト"_s, SafeFileNamePart(tanto) + u' ' + day.toString(u"yyyyMMdd"_s));
}

// ---- 担当者別未収金リスト --------------------------------------------------------------------------------

TReportDefinition MishuukinListReport(TDatabase& db)
{
    // The total owed of the listing, shown under the grid.
    auto totalBox = std::make_shared<QLineEdit*>(nullptr);
    // The definition outlives this call: db is captured by reference and must live as long as it
    // does, while Calc and SetUp share ownership of totalBox. SetUp has to run first, because Calc
    // writes through the pointer that SetUp stores there.
    return {.Name = u"MishuukinListForm"_s,
            .Key = rsMishuukinList,
            .Frame = {.Size = {1024, 768},
                      .Run = {632, 8, 120, 64},
                      .Csv = {8, 696, 120, 64},
                      .Print = {136, 696, 120, 64},
                      .Close = {896, 8, 120, 64},
                      .GridTop = 84,
                      .Centred = false,
                      .Person = {380, 8, 240, 32}},
            .Calc = [&db, totalBox](const TReportDates& d) -> std::optional<TReportTable> {
                // The list is for a single day, so From alone is used. The person goes in by name,
                // which is what the statement compares.
                const auto rows = ReadMishuukin(db, MishuukinMoment(d.From, SystemPreset.UpdateTime), d.Person.Name);
                (*totalBox)->setText(AnsiFormat(u"%.0n"_s, {MishuukinTotal(rows)}));
                return MishuukinTable(rows);
            },
            .SetUp =
                [totalBox](TReportForm& form) {
                    form.DBGrid1->setGeometry(8, 84, 1008, 604);
                    form.DBGrid1->SetTable(MishuukinTable({}));   // the captions before anything is listed
                    auto* person = new QLabel(u"担当者"_s, &form);
                    person->setGeometry(300, 8, 80, 28);
                    auto* total = new QLabel(u"未収残総合計"_s, &form);
                    total->setGeometry(600, 710, 140, 32);
                    // Stores the box for Calc as well. The form owns it as its Qt parent, so the
                    // pointer is good no longer than the form.
                    QLineEdit* box = *totalBox = new QLineEdit(&form);
                    box->setObjectName(u"EditCurrency1"_s);
                    box->setReadOnly(true);
                    box->setEnabled(false);
                    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    box->setGeometry(744, 706, 200, 40);
                },
            // The page's store line names the person in charge.
            .Page =
                [](const TReportDates& d, const TReportTable& listed, const QString&) {
                    // Works on a copy, so the total line is on the page but not in the table that
                    // was listed.
                    TReportTable table = listed;
                    table.Totals = {SumRow(table, u"合計"_s)};
                    return RowsPage(u"担当者別未収金リスト"_s,
                                    {d.Person.Name, u"%1年 %2月 %3日"_s.arg(d.From.year()).arg(d.From.month()).arg(d.From.day()),
                                     PrintedAt()},
                                    table);
                },
            .CsvFileName = [](const TReportDates& d) { return MishuukinCsvName(d.Person.Name, d.From); },
            .OutputsWhenEmpty = false,
            .People =
                [&db] {
                    // The number is the position in the list, from 0, taken before the entry is
                    // added. It may change when persons come or go; the reading does not depend on
                    // it.
                    std::vector<TReportPerson> people;
                    for (const QString& name : ReadTantous(db)) people.push_back({int(people.size()), name});
                    return people;
                },
            .PeopleName = u"TantouComboBox"_s};
}
