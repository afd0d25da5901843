/*
 * Keeps the cash book of the shop in the database and derives the register's cash from it.
 * Movements are stored with signed amounts, so the cash of a business day is the plain sum of its
 * book rows and its cash settlements. Each day begins with a carry-over row computed from the day
 * before, which KurikosiCheck writes and prints once. Counts of notes and coins and the next day's
 * float are kept as one row per date. The daily report merges book rows, sales and advances into
 * one list, for the screen or the printer.
 */
#include "devices/SuitouDataModule.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "devices/ReceiptModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfo.h"
#include "model/RoomPresetDataModule.h"
#include "model/StampedInsert.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int ScreenWidth = 42;

// The window is half open, so a check-out exactly at the day change belongs to the new day only.
// The join gives one row per settlement line, which is why the sums add the line's Price and not a
// figure of the sale.
const QString SalesFrom = u"FROM \"Uriage\" A JOIN \"UriageSeisan\" B ON B.\"ReceiptNo\" = A.\"ReceiptNo\" "
                          u"WHERE A.\"CheckOutTime\" >= :START_DT AND A.\"CheckOutTime\" < :END_DT"_s;
const QString SuitouFrom = u"FROM \"Suitou\" WHERE \"DateTime\" >= :START_DT AND \"DateTime\" < :END_DT"_s;

// The statements share the parameter names START_DT and END_DT, so one BindWindow call serves any
// of them, also when two are nested in a larger statement as in KurikosiCheck. The three that
// filter on the change-fund memo also need TURISEN.
QString SumStatement(TCashSum sum)
{
    const QString sales = u"SELECT SUM(B.\"Price\") "_s + SalesFrom;
    const QString book = u"SELECT SUM(\"Kingaku\") "_s + SuitouFrom;
    // A NULL memo is no change-fund deposit: compared with <> it would drop the carry-over.
    const QString notTurisen = u" AND \"Memo\" IS DISTINCT FROM :TURISEN"_s;
    switch (sum) {
    case TCashSum::Suitou: return book;
    case TCashSum::UriageCash: return sales + u" AND B.\"SeisanCode\" IN (0, 700, 800)"_s;
    case TCashSum::UriageTotal: return sales;
    case TCashSum::UriageCredit: return sales + u" AND B.\"SeisanCode\" BETWEEN 100 AND 199"_s;
    case TCashSum::UriageBill: return sales + u" AND B.\"SeisanCode\" = 200"_s;
    case TCashSum::UriageKinken: return sales + u" AND B.\"SeisanCode\" BETWEEN 500 AND 599"_s;
    case TCashSum::Tatekaekin: return sales + u" AND B.\"SeisanCode\" = 300"_s;
    case TCashSum::Turisen: return book + u" AND \"Memo\" = :TURISEN"_s;
    case TCashSum::InCash: return book + u" AND \"InOutCode\" IN (0, 2)"_s + notTurisen;
    case TCashSum::OutCash: return book + u" AND \"InOutCode\" IN (1, 3)"_s + notTurisen;
    }
    throw std::invalid_argument("unknown cash sum");
}

void BindWindow(TQuery& q, const TReportPeriod& window) { window.Bind(q, u"START_DT"_s, u"END_DT"_s); }

QDate CheckedDate(const QDate& date)
{
    if (!date.isValid()) throw std::invalid_argument("no business date");
    return date;
}

// The amount may not go against the direction of the movement.
void CheckRow(const TSuitouRow& row)
{
    // Zero passes in both directions. Keeping the sign in the stored amount lets the sums add rows
    // without looking at InOutCode.
    switch (row.InOutCode) {
    case icIn:
    case icKurikosi:
        if (row.Kingaku < Currency()) throw std::invalid_argument("cash in with a negative amount");
        return;
    case icOut:
    case icSimeShukkin:
        if (row.Kingaku > Currency()) throw std::invalid_argument("cash out with a positive amount");
        return;
    }
    throw std::invalid_argument("unknown InOutCode");
}

// A business date the cash screens may write: the present one or a day either side of it (a
// count entered just after the day change, a closing row a second past it).
void CheckBusinessDate(const QDate& date, const QString& what, const QString& given)
{
    // With a present business date of the 10th, the 9th, 10th and 11th pass and the 8th and 12th
    // are refused.
    const QDate today = GetBusinessDate(TClock::Now());
    if (!date.isValid() || std::abs(today.daysTo(date)) > 1)
        throw ESuitouError(u"%1 %2 は営業日 %3 から離れすぎているため記録できません"_s
                               .arg(what, given.isEmpty() ? u"(なし)"_s : given, today.toString(u"yyyy/MM/dd"_s)));
}

// The instant is turned into its business date first, so a time after midnight but before the day
// change still counts as the day before.
void CheckInstant(const QDateTime& at)
{
    CheckBusinessDate(GetBusinessDate(at), u"現金出納の日時"_s, at.toString(u"yyyy/MM/dd hh:mm"_s));
}

void CheckDataDate(const QDate& date, const QString& what)
{
    CheckBusinessDate(date, what + u"の日付"_s, date.toString(u"yyyy/MM/dd"_s));
}

// A row without a time is stamped with the present one.
QDateTime RowInstant(const TSuitouRow& row) { return row.DateTime.isValid() ? row.DateTime : TClock::Now(); }

// Leaves DateTime to the caller, because the insert stamps it while the update uses it to find the
// row. An empty memo is stored as NULL, which the sum statements have to allow for.
void BindRow(TQuery& q, const TSuitouRow& row)
{
    q.Param(u"InOutCode"_s).SetInteger(row.InOutCode);
    q.Param(u"Kind"_s).SetInteger(row.Kind);
    if (row.Tanto) q.Param(u"Tanto"_s).SetInteger(*row.Tanto);
    else q.Param(u"Tanto"_s).SetNull();
    q.Param(u"Kingaku"_s).SetCurrency(row.Kingaku);
    if (row.Memo.isEmpty()) q.Param(u"Memo"_s).SetNull();
    else q.Param(u"Memo"_s).SetString(row.Memo);
    q.Param(u"Tax"_s).SetInteger(row.Tax);
}

// Fields are read by name, so the column order of the query does not matter, but all seven columns
// must be selected.
TSuitouRow ReadRow(TQuery& q)
{
    const std::optional<qint64> tanto = q.Field(u"Tanto"_s).AsOptionalInteger();
    return {.DateTime = q.Field(u"DateTime"_s).AsDateTime(),
            .InOutCode = int(q.Field(u"InOutCode"_s).AsInteger()),
            .Kind = int(q.Field(u"Kind"_s).AsInteger()),
            .Tanto = tanto ? std::optional<int>(int(*tanto)) : std::nullopt,
            .Kingaku = q.Field(u"Kingaku"_s).AsCurrency(),
            .Memo = q.Field(u"Memo"_s).AsString(),
            .Tax = int(q.Field(u"Tax"_s).AsInteger())};
}

constexpr int MaxKinshu = 999;   // three digits on the count screens

// "前日繰越" shows as "繰越", "締め出金" as "出金".
QString ShortName(const QString& name)
{
    return name.size() <= 2 ? name : name.mid(2, 2);
}
}

// The position in the list is the InOutCode, since the daily report looks the name up by it.
// Reordering the entries would relabel rows already stored.
const QStringList& InOutNames()
{
    static const QStringList names{u"入金"_s, u"出金"_s, u"前日繰越"_s, u"締め出金"_s};
    return names;
}

const QStringList& CashInKindNames()
{
    static const QStringList names{u"その他"_s,     u"釣銭入金"_s,   u"売掛回収"_s,
                                   u"売上調整"_s, u"日払い取消"_s, u"立替金"_s};
    return names;
}

// The order is tied to the stored data: entry i belongs to Kinshu[i] and to the column of the same
// number, so Kinshu0 counts the 10000 notes. New or moved entries would change what saved counts
// are worth.
const std::array<TDenomination, 10> Denominations{{{u"一万円", 10000},
                                                   {u"五千円", 5000},
                                                   {u"二千円", 2000},
                                                   {u"千円", 1000},
                                                   {u"五百円", 500},
                                                   {u"百円", 100},
                                                   {u"五十円", 50},
                                                   {u"十円", 10},
                                                   {u"五円", 5},
                                                   {u"一円", 1}}};

TSuitouDataModule::TSuitouDataModule(TDatabase& database, const TRoomPresetDataModule& rooms,
                                     const TMenuItemDataModule& names, TSuitouPrinter printer)
    : FDatabase(database), FRooms(rooms), FNames(names), FPrinter(std::move(printer))
{
}

// The module is asked for at each use and not kept, so it may be created after this object. A
// missing provider and a provider returning null both end in the exception.
TReceiptModule& TSuitouDataModule::Receipts() const
{
    TReceiptModule* receipts = FPrinter.Receipts ? FPrinter.Receipts() : nullptr;
    if (!receipts) throw std::logic_error("TReceiptModule is not created");
    return *receipts;
}

TSuitouDataModule::~TSuitouDataModule() = default;

// The business day starts at the preset's UpdateTime, not at midnight; the day-based queries take
// their bounds from here.
TReportPeriod TSuitouDataModule::Window(const QDate& BusinessDate)
{
    return TReportPeriod::Day(CheckedDate(BusinessDate), SystemPreset.UpdateTime);
}

// ---- Cash-book rows

Currency TKinshuCount::Total() const
{
    Currency total;
    // Three 10000 notes and five 1000 notes give 30000 + 5000 = 35000. The count is widened to 64
    // bits before the multiplication.
    for (size_t i = 0; i < Kinshu.size(); ++i) total += Currency(qint64(Kinshu[i]) * Denominations[i].Value);
    return total;
}

// Adds the sign and date checks that InsertSuitou leaves out; the carry-over rows go to
// InsertSuitou directly.
QDateTime TSuitouDataModule::AddSuitou(const TSuitouRow& Row)
{
    CheckRow(Row);
    CheckInstant(RowInstant(Row));
    return InsertSuitou(Row);
}

QDateTime TSuitouDataModule::InsertSuitou(const TSuitouRow& Row)
{
    TTransactionScope scope(FDatabase);
    TQuery insert(scope.Transaction(),
                  u"INSERT INTO \"Suitou\" (\"DateTime\", \"InOutCode\", \"Kind\", \"Tanto\", \"Kingaku\", \"Memo\", \"Tax\") "
                  u"VALUES (:DateTime, :InOutCode, :Kind, :Tanto, :Kingaku, :Memo, :Tax)"_s);
    BindRow(insert, Row);
    // The instant reported as stored goes back to the caller, who needs it because GetSuitou,
    // UpdateSuitou and DeleteSuitou find a row by DateTime alone.
    const QDateTime stored = InsertStamped(insert, u"DateTime"_s, RowInstant(Row));
    scope.Commit();
    return stored;
}

std::optional<TSuitouRow> TSuitouDataModule::GetSuitou(const QDateTime& At)
{
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"DateTime\", \"InOutCode\", \"Kind\", \"Tanto\", \"Kingaku\", \"Memo\", \"Tax\" "
                                  u"FROM \"Suitou\" WHERE \"DateTime\" = :DateTime"_s);
    q.Param(u"DateTime"_s).SetDateTime(At);
    std::optional<TSuitouRow> row;
    if (q.OpenFirst()) row = ReadRow(q);
    q.Close();
    scope.Commit();
    return row;
}

// Replaces the contents of the row at the given instant. Row.DateTime is not used, so an edit
// cannot move a row in time, and the date check looks at the key for the same reason. False means
// that no row had that instant.
bool TSuitouDataModule::UpdateSuitou(const QDateTime& At, const TSuitouRow& Row)
{
    CheckRow(Row);
    CheckInstant(At);
    TTransactionScope scope(FDatabase);
    TQuery update(scope.Transaction(),
                  u"UPDATE \"Suitou\" SET \"InOutCode\" = :InOutCode, \"Kind\" = :Kind, \"Tanto\" = :Tanto, "
                  u"\"Kingaku\" = :Kingaku, \"Memo\" = :Memo, \"Tax\" = :Tax WHERE \"DateTime\" = :DateTime"_s);
    BindRow(update, Row);
    update.Param(u"DateTime"_s).SetDateTime(At);
    update.Execute();
    const bool found = update.RowsAffected() > 0;
    scope.Commit();
    return found;
}

// The result tells whether a row existed at that instant; deleting an absent row is not an error.
bool TSuitouDataModule::DeleteSuitou(const QDateTime& At)
{
    TTransactionScope scope(FDatabase);
    TQuery remove(scope.Transaction(), u"DELETE FROM \"Suitou\" WHERE \"DateTime\" = :DateTime"_s);
    remove.Param(u"DateTime"_s).SetDateTime(At);
    remove.Execute();
    const bool found = remove.RowsAffected() > 0;
    scope.Commit();
    return found;
}

// Without an InOutCode the movements of all kinds are returned, oldest first.
std::vector<TSuitouRow> TSuitouDataModule::SuitouRows(const QDate& BusinessDate, std::optional<int> InOutCode)
{
    const TReportPeriod window = Window(BusinessDate);
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"DateTime\", \"InOutCode\", \"Memo\", \"Kingaku\", \"Kind\", \"Tanto\", \"Tax\" "_s
                                      + SuitouFrom + (InOutCode ? u" AND \"InOutCode\" = :CODE"_s : QString())
                                      + u" ORDER BY \"DateTime\""_s);
    BindWindow(q, window);
    // The CODE parameter exists only when the condition was added to the statement, so it is bound
    // under the same test.
    if (InOutCode) q.Param(u"CODE"_s).SetInteger(*InOutCode);
    q.Open();
    std::vector<TSuitouRow> rows;
    while (q.Next()) rows.push_back(ReadRow(q));
    q.Close();
    scope.Commit();
    return rows;
}

// ---- Counts of notes and coins, the next day's float

std::optional<TKinshuCount> TSuitouDataModule::GetKinshuCount(const QString& Table, const QDate& DataDate)
{
    TTransactionScope scope(FDatabase);
    // The table name is one of the two fixed names of this file.
    TQuery q(scope.Transaction(), u"SELECT * FROM \"%1\" WHERE \"DataDate\" = :DataDate"_s.arg(Table));
    q.Param(u"DataDate"_s).SetDate(DataDate);
    std::optional<TKinshuCount> count;
    // No row gives an empty result, which lets callers tell a count that was not entered from one
    // that was entered as zeros.
    if (q.OpenFirst()) {
        count.emplace();
        count->DataDate = q.Field(u"DataDate"_s).AsDate();
        count->ExecTime = q.Field(u"ExecTime"_s).AsDateTime();
        for (size_t i = 0; i < count->Kinshu.size(); ++i)
            count->Kinshu[i] = int(q.Field(u"Kinshu%1"_s.arg(i)).AsInteger());
    }
    q.Close();
    scope.Commit();
    return count;
}

void TSuitouDataModule::SaveKinshuCount(const QString& Table, const TKinshuCount& Count)
{
    // Everything is checked before the transaction opens, so a refused count leaves the earlier
    // one for that date in place.
    CheckDataDate(Count.DataDate, u"金種"_s);
    if (!Count.ExecTime.isValid()) throw ESuitouError(u"金種の入力日時がありません"_s);
    for (size_t i = 0; i < Count.Kinshu.size(); ++i)
        if (Count.Kinshu[i] < 0 || Count.Kinshu[i] > MaxKinshu)
            throw ESuitouError(u"%1の枚数 %2 は 0 から %3 で入力してください"_s
                                   .arg(QString::fromUtf16(Denominations[i].Name)).arg(Count.Kinshu[i]).arg(MaxKinshu));
    // Column names and values grow in step, one pair per denomination, so both lists must keep the
    // same order. Tanto is written as a constant 0 and has no parameter.
    QStringList columns{u"\"DataDate\""_s, u"\"ExecTime\""_s, u"\"Tanto\""_s}, values{u":DataDate"_s, u":ExecTime"_s, u"0"_s};
    for (size_t i = 0; i < Count.Kinshu.size(); ++i) {
        columns << u"\"Kinshu%1\""_s.arg(i);
        values << u":Kinshu%1"_s.arg(i);
    }
    TTransactionScope scope(FDatabase);
    // MATCHING on DataDate makes this a replacement: saving a second count for the same date
    // overwrites the first instead of adding a row.
    TQuery put(scope.Transaction(), u"UPDATE OR INSERT INTO \"%1\" (%2) VALUES (%3) MATCHING (\"DataDate\")"_s
                                        .arg(Table, columns.join(u", "_s), values.join(u", "_s)));
    put.Param(u"DataDate"_s).SetDate(Count.DataDate);
    put.Param(u"ExecTime"_s).SetDateTime(Count.ExecTime);
    for (size_t i = 0; i < Count.Kinshu.size(); ++i) put.Param(u"Kinshu%1"_s.arg(i)).SetInteger(Count.Kinshu[i]);
    put.Execute();
    scope.Commit();
}

std::optional<TKinshuCount> TSuitouDataModule::GetTurisenIn(const QDate& DataDate)
{
    return GetKinshuCount(u"TurisenIn"_s, DataDate);
}

std::optional<TKinshuCount> TSuitouDataModule::GetSimeShukkin(const QDate& DataDate)
{
    return GetKinshuCount(u"SimeShukkin"_s, DataDate);
}

void TSuitouDataModule::SaveTurisenIn(const TKinshuCount& Count) { SaveKinshuCount(u"TurisenIn"_s, Count); }

void TSuitouDataModule::SaveSimeShukkin(const TKinshuCount& Count) { SaveKinshuCount(u"SimeShukkin"_s, Count); }

// An empty result means no float was recorded for the date, which differs from a recorded float of
// zero.
std::optional<Currency> TSuitouDataModule::GetJunbikin(const QDate& DataDate)
{
    TTransactionScope scope(FDatabase);
    TQuery q(scope.Transaction(), u"SELECT \"Kingaku\" FROM \"Junbikin\" WHERE \"DataDate\" = :DataDate"_s);
    q.Param(u"DataDate"_s).SetDate(DataDate);
    std::optional<Currency> amount;
    if (q.OpenFirst()) amount = q.Field(0).AsCurrency();
    q.Close();
    scope.Commit();
    return amount;
}

void TSuitouDataModule::SaveJunbikin(const QDate& DataDate, Currency Kingaku)
{
    CheckDataDate(DataDate, u"翌日釣銭準備金"_s);
    // Zero is accepted as a float. As with the counts, saving again for the same date replaces the
    // amount.
    if (Kingaku < Currency()) throw ESuitouError(u"翌日釣銭準備金に負の金額は記録できません"_s);
    TTransactionScope scope(FDatabase);
    TQuery put(scope.Transaction(), u"UPDATE OR INSERT INTO \"Junbikin\" (\"DataDate\", \"Kingaku\") "
                                    u"VALUES (:DataDate, :Kingaku) MATCHING (\"DataDate\")"_s);
    put.Param(u"DataDate"_s).SetDate(DataDate);
    put.Param(u"Kingaku"_s).SetCurrency(Kingaku);
    put.Execute();
    scope.Commit();
}

// ---- Sums

Currency TSuitouDataModule::SumOf(TTransaction& tr, TCashSum Sum, const TReportPeriod& window)
{
    TQuery q(tr, SumStatement(Sum));
    BindWindow(q, window);
    // Asking the statement itself keeps this method free of a second list of the sums that use the
    // memo.
    if (q.HasParam(u"TURISEN"_s)) q.Param(u"TURISEN"_s).SetString(TurisenMemo);
    q.OpenFirst();
    // SUM without GROUP BY yields one row even when nothing matched, but its value is then NULL;
    // that is read as zero.
    const Currency sum = q.Field(0).IsNull() ? Currency() : q.Field(0).AsCurrency();
    q.Close();
    return sum;
}

Currency TSuitouDataModule::CashSum(TCashSum Sum, const QDate& BusinessDate)
{
    const TReportPeriod window = Window(BusinessDate);
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    const Currency sum = SumOf(scope.Transaction(), Sum, window);
    scope.Commit();
    return sum;
}

// Cash in the register is book plus cash settlements. A carry-over of 30000, a payment of -5000
// and cash sales of 42000 give 67000. The day's own carry-over is part of the book, so each day
// builds on the one before.
Currency TSuitouDataModule::CalcRegiCash(const QDate& BusinessDate)
{
    const TReportPeriod window = Window(BusinessDate);
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    const Currency cash = SumOf(scope.Transaction(), TCashSum::Suitou, window)
                          + SumOf(scope.Transaction(), TCashSum::UriageCash, window);
    scope.Commit();
    return cash;
}

// Gives one entry per settlement code with its sum and number of lines, both ends of the range
// included. Codes without a settlement on that day do not appear, and the statement sets no order.
std::vector<TSeisanDetail> TSuitouDataModule::Detail(const QDate& BusinessDate, int FirstCode, int LastCode)
{
    const TReportPeriod window = Window(BusinessDate);
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT B.\"SeisanCode\", SUM(B.\"Price\"), COUNT(B.\"Price\") "_s + SalesFrom
                                      + u" AND B.\"SeisanCode\" BETWEEN :FIRST AND :LAST GROUP BY B.\"SeisanCode\""_s);
    BindWindow(q, window);
    q.Param(u"FIRST"_s).SetInteger(FirstCode);
    q.Param(u"LAST"_s).SetInteger(LastCode);
    q.Open();
    std::vector<TSeisanDetail> details;
    while (q.Next())
        details.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsCurrency(), int(q.Field(2).AsInteger())});
    q.Close();
    scope.Commit();
    return details;
}

std::vector<TSeisanDetail> TSuitouDataModule::CreditDetail(const QDate& BusinessDate)
{
    // The range has to match the one in SumStatement for UriageCredit, or the details would no
    // longer add up to the total; the same holds for 500 to 599 and UriageKinken.
    return Detail(BusinessDate, 100, 199);
}

std::vector<TSeisanDetail> TSuitouDataModule::KinkenDetail(const QDate& BusinessDate)
{
    return Detail(BusinessDate, 500, 599);
}

// ---- Business start

QDateTime TSuitouDataModule::InsertKurikosi(const QDateTime& At, Currency Amount)
{
    TSuitouRow row;
    row.DateTime = At;
    row.InOutCode = icKurikosi;
    // A negative register is carried over as zero. CheckRow does not run on this path, so the
    // limit here keeps its rule that cash in is not negative.
    row.Kingaku = std::max(Amount, Currency());
    // Days that never started lie in the past by design.
    return InsertSuitou(row);
}

// Starts the business day when it has no carry-over yet: fills in skipped days, writes today's row
// and prints the opening receipt. Returns false, with nothing written or printed, when the day was
// already started.
bool TSuitouDataModule::KurikosiCheck()
{
    const QDate today = GetBusinessDate(TClock::Now());
    const QDate yesterday = today.addDays(-1);
    // Whether today has its carry-over, the last one and the day before's register cash, in
    // one statement: a terminal restarted during business reads no more than that.
    QDate last;
    Currency carried;
    {
        TTransactionScope scope(FDatabase, {.ReadOnly = true});
        TQuery q(scope.Transaction(),
                 u"SELECT (SELECT COUNT(*) FROM \"Suitou\" WHERE \"DateTime\" >= :TODAY_START AND \"DateTime\" < :TODAY_END "
                 "AND \"InOutCode\" = 2), (SELECT MAX(\"DateTime\") FROM \"Suitou\" WHERE \"InOutCode\" = 2), ("_s
                     + SumStatement(TCashSum::Suitou) + u"), ("_s + SumStatement(TCashSum::UriageCash)
                     + u") FROM RDB$DATABASE"_s);
        Window(today).Bind(q, u"TODAY_START"_s, u"TODAY_END"_s);
        // Both nested sums use the same window names, so this one call sets yesterday for both;
        // today's window has names of its own to keep them apart.
        BindWindow(q, Window(yesterday));
        q.OpenFirst();
        const bool started = q.Field(0).AsInteger() > 0;
        if (!q.Field(1).IsNull()) last = GetBusinessDate(q.Field(1).AsDateTime());
        // Columns 2 and 3 are the book and the cash sales of yesterday, the same two parts that
        // CalcRegiCash adds. A NULL sum adds nothing.
        for (int i : {2, 3})
            if (!q.Field(i).IsNull()) carried += q.Field(i).AsCurrency();
        q.Close();
        scope.Commit();
        if (started) return false;
    }
    // Business days that never started get their carry-over, each from the day before.
    if (last.isValid() && last < yesterday) {
        // With the last carry-over on the 1st and today the 5th, rows are written for the 2nd, 3rd
        // and 4th. The order must be ascending, because the cash of the 3rd includes the row just
        // written for the 2nd.
        for (QDate day = last.addDays(1); day < today; day = day.addDays(1))
            InsertKurikosi(QDateTime(day, SystemPreset.UpdateTime), CalcRegiCash(day.addDays(-1)));
        // The sum read above was taken before yesterday had its carry-over row, so it has to be
        // computed again.
        carried = CalcRegiCash(yesterday);
    }
    // InsertKurikosi applies the same limit to its row; it is repeated here so that the receipt
    // prints the amount that was stored.
    carried = std::max(carried, Currency());
    // Written before printing, so the day counts as started whatever becomes of the receipt, and
    // the next call returns false.
    InsertKurikosi(TClock::Now(), carried);

    TReceiptModule& receipt = Receipts();
    // The two labels below both fill 12 columns, 10 for the text and 2 blanks, so the amounts
    // stand under each other at either indent.
    const QString pad = receipt.CharCount() == 48 ? u"    "_s : u" "_s;
    const QString amount = ToZenkaku(AnsiFormat(u"%9.0m"_s, {carried}));
    receipt.PrintReceipt(QChar(24) + receipt.ReceiptHeaderString(u"営業開始"_s, false)
                             + pad + AnsiFormat(u"%10s  "_s, {u"前日繰越"_s}) + amount + u"\n\n\n"_s
                             + pad + u"レジ内現金  "_s + amount + u"\n\n"_s
                             + TReceiptModule::TantoStamp() + FPrinter.PaperCut(),
                         true);
    return true;
}

// ---- Cash daily report

QString TSuitouDataModule::PlaceMemo(int rptr) const
{
    // The front is tested first. Pointers up to LastFloorPointer get their number from the room
    // settings; above it the last three digits plus one are used, so a pointer ending in 004 shows
    // as 5.
    if (rptr == FrontPointer) return u"フロント"_s;
    const int number = rptr <= LastFloorPointer ? FRooms.GetRoomNumber(rptr) : rptr % 1000 + 1;
    return u"テーブル"_s + QString::number(number);
}

QString TSuitouDataModule::BookMemo(const TSuitouRow& row) const
{
    // The memo text decides whether Tanto is looked up among staff or companions, so the wording
    // stored in the book matters here. A row without a person is looked up as number 0.
    if (row.Memo.contains(u"日払い"_s)) {
        const int person = row.Tanto.value_or(0);
        return u"日払い("_s + (row.Memo.contains(u"スタッフ"_s) ? FNames.GetStaffName(person) : FNames.GetCompanionName(person))
               + u')';
    }
    if ((row.InOutCode == icIn && row.Kind == ikTatekae) || (row.InOutCode == icOut && row.Kind == okTatekae))
        return u"立替金"_s;
    return row.Memo;
}

std::vector<TSuitouDataModule::TCashListLine> TSuitouDataModule::CashListLines(TTransaction& tr,
                                                                               const TReportPeriod& window)
{
    // Three sources are read one after the other: the cash book, the cash settlements of
    // checked-out sales and the advances of rooms with Condition 1. They are sorted together only
    // at the end.
    std::vector<TCashListLine> lines;
    const auto add = [&](const QDateTime& at, const QString& name, const QString& memo, Currency amount) {
        lines.push_back({at, name, memo, amount});
    };

    TQuery book(tr, u"SELECT \"DateTime\", \"InOutCode\", \"Memo\", \"Kingaku\", \"Kind\", \"Tanto\" "_s + SuitouFrom
                        + u" ORDER BY \"DateTime\""_s);
    BindWindow(book, window);
    book.Open();
    while (book.Next()) {
        // Tax is not selected here, so ReadRow cannot be used; the fields are read by position and
        // must follow the column order of the statement.
        const std::optional<qint64> tanto = book.Field(5).AsOptionalInteger();
        TSuitouRow row;
        row.InOutCode = int(book.Field(1).AsInteger());
        row.Kind = int(book.Field(4).AsInteger());
        row.Tanto = tanto ? std::optional<int>(int(*tanto)) : std::nullopt;
        row.Memo = book.Field(2).AsString();
        // An InOutCode outside the name list gives an empty name instead of failing.
        add(book.Field(0).AsDateTime(), InOutNames().value(row.InOutCode), BookMemo(row), book.Field(3).AsCurrency());
    }
    book.Close();

    TQuery sales(tr, u"SELECT A.\"CheckInTime\", A.\"CheckOutTime\", A.\"Rptr\", B.\"SeisanCode\", B.\"Price\" "_s
                         + SalesFrom
                         + u" AND B.\"SeisanCode\" IN (0, 700, 800) ORDER BY A.\"CheckOutTime\", A.\"ReceiptNo\", "
                           u"B.\"SeisanCode\""_s);
    BindWindow(sales, window);
    sales.Open();
    QDateTime previousOut;
    while (sales.Next()) {
        const QDateTime in = sales.Field(0).AsDateTime(), out = sales.Field(1).AsDateTime();
        const int rptr = int(sales.Field(2).AsInteger()), code = int(sales.Field(3).AsInteger());
        // A shift of 0 to 59 seconds that spreads lines falling on one instant; Rptr 125 gives 5
        // seconds. The list shows only hours and minutes, so it mainly affects the order.
        const int shift = rptr % 60;
        // An advance is listed at check-in, when the money came in, and not at check-out. For the
        // others, a line with the same check-out as the one before it is shifted: a sale at
        // 21:30:00 and its refund with Rptr 125 stand at 21:30:00 and 21:30:05.
        if (code == 800)
            add(in.addSecs(shift), u"前受"_s, PlaceMemo(rptr), sales.Field(4).AsCurrency());
        else
            add(out == previousOut ? out.addSecs(shift) : out, code == 700 ? u"返金"_s : u"売上"_s, PlaceMemo(rptr),
                sales.Field(4).AsCurrency());
        previousOut = out;
    }
    sales.Close();

    // Advances of rooms not yet checked out are not in the sales tables, so they come from the
    // room's own settlement lines. The query has no date window and takes the rooms as they stand
    // when the report runs.
    TQuery advances(tr, u"SELECT A.\"CheckInTime\", A.\"Rptr\", B.\"Price\" FROM \"RoomInfo\" A "
                        u"JOIN \"MeisaiSeisan\" B ON B.\"Rptr\" = A.\"Rptr\" "
                        u"WHERE A.\"Condition\" = 1 AND B.\"SeisanCode\" = 800"_s);
    advances.Open();
    while (advances.Next())
        add(advances.Field(0).AsDateTime(), u"前受"_s, PlaceMemo(int(advances.Field(1).AsInteger())),
            advances.Field(2).AsCurrency());
    advances.Close();
    // By instant; lines of one instant in the order they were read.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TCashListLine& a, const TCashListLine& b) { return a.At < b.At; });
    return lines;
}

void TSuitouDataModule::SetSuitouListTable(const QDate& BusinessDate, QStringList* List,
                                           const std::function<void(int, int)>& Progress)
{
    const TReportPeriod window = Window(BusinessDate);
    // A given List receives the lines for the screen; without one the same lines are printed. The
    // receipt module is fetched before any reading, so a missing one stops the report at once.
    TReceiptModule* receipt = List ? nullptr : &Receipts();
    // A line is 6 columns of time, 4 of name, a blank, the memo, a blank and 10 of amount. That
    // makes 42 with a memo of 20 and 48 with one of 26.
    const int memoWidth = receipt && receipt->CharCount() == 48 ? 26 : 20;
    const QString rule(ScreenWidth, u'-');

    // The three queries must see one state of the data. Otherwise a room checking out between them
    // could be missing from the sales already read and gone from the advances read next.
    TTransactionScope scope(FDatabase, {.Isolation = TTxIsolation::Snapshot});
    const std::vector<TCashListLine> lines = CashListLines(scope.Transaction(), window);

    QString text;
    const QString columns = u"時 刻 種別 "_s + AnsiFormat(u"%-*s%11s"_s, {memoWidth, u"摘  要"_s, u"金  額"_s});
    if (receipt) {
        text = receipt->ReceiptHeaderString(u"現金出納日報"_s, false)
               + receipt->Centering(FPrinter.StoreName()) + u'\n'
               + u"%1年 %2月 %3日分\n\n"_s.arg(BusinessDate.year()).arg(BusinessDate.month()).arg(BusinessDate.day())
               + columns + u'\n' + receipt->ReceiptSeparator();
    } else {
        *List << columns << rule;
    }

    const int count = int(lines.size());
    // Reports the number of lines before the first one is done; an empty day gives just this one
    // call, with 0 and 0.
    if (Progress) Progress(0, count);
    Currency total;
    for (int done = 1; done <= count; ++done) {
        const TCashListLine& l = lines[size_t(done - 1)];
        total += l.Amount;
        // The memo width is given both as width and as precision, so short memos are padded and
        // long ones cut, and the amount column stays in place.
        const QString line = l.At.toString(u"hh:mm "_s) + ShortName(l.Name)
                             + AnsiFormat(u" %-*.*s"_s, {memoWidth, memoWidth, l.Memo})
                             + AnsiFormat(u" %10.0n"_s, {l.Amount});
        if (receipt) text += line + u'\n';
        else *List << line;
        if (Progress) Progress(done, count);
    }

    // The 11 blanks stand for time, name and the blank after them, which puts the label under the
    // memos and the total under the amounts.
    const QString footer = AnsiFormat(u"%11s%-*s"_s, {QString(), memoWidth, u"レジ内現金"_s}) + AnsiFormat(u" %10.0n"_s, {total});
    if (receipt) {
        text += receipt->ReceiptSeparator() + footer + u"\n\n\n"_s + TReceiptModule::TantoStamp()
                + FPrinter.PaperCut();
    } else {
        *List << rule << footer;
    }
    scope.Commit();
    // Printed after the commit, so the snapshot is not held open while the printer works.
    if (receipt) receipt->PrintReceipt(text, true);
}

// ---- Deletions

void TSuitouDataModule::DeleteTatekae(qint64 ReceiptNo)
{
    // Whatever the business day: a sale cancelled after the day change still takes its row.
    try {
        TTransactionScope scope(FDatabase);
        // MIN limits the deletion to the earliest matching row when a receipt number occurs more
        // than once. With no match the subquery is NULL, the comparison is not true and nothing is
        // deleted.
        TQuery remove(scope.Transaction(),
                      u"DELETE FROM \"Suitou\" WHERE \"DateTime\" = (SELECT MIN(\"DateTime\") FROM \"Suitou\" "
                      u"WHERE \"InOutCode\" = 1 AND \"Kind\" = 98 AND \"Memo\" = :Memo)"_s);
        remove.Param(u"Memo"_s).SetString(QString::number(ReceiptNo));
        remove.Execute();
        scope.Commit();
    } catch (const EDatabaseError&) {
        // the cancel goes on; the scope has rolled back
    }
}

// All tables of one call are cleared in one transaction, so DeleteHibarai empties both of its
// tables or neither. The names go into the statement as text, so callers must pass fixed names.
void TSuitouDataModule::EmptyTables(const QStringList& Tables)
{
    try {
        TTransactionScope scope(FDatabase);
        for (const QString& table : Tables)
            TQuery(scope.Transaction(), u"DELETE FROM \"%1\""_s.arg(table)).Execute();
        scope.Commit();
    } catch (const EDatabaseError&) {
        // the data clear goes on; the scope has rolled back
    }
}

void TSuitouDataModule::DeleteSuitouData() { EmptyTables({u"Suitou"_s}); }
void TSuitouDataModule::DeleteTurisenData() { EmptyTables({u"TurisenIn"_s}); }
void TSuitouDataModule::DeleteSimeShukkinData() { EmptyTables({u"SimeShukkin"_s}); }
void TSuitouDataModule::DeleteJunbikinData() { EmptyTables({u"Junbikin"_s}); }
void TSuitouDataModule::DeleteHibarai() { EmptyTables({u"Hibarai"_s, u"StaffHibarai"_s}); }
void TSuitouDataModule::DeleteExchangeData() { EmptyTables({u"ExchangeLog"_s}); }

// ---- Exchange log

qint64 TSuitouDataModule::AddExchangeLog(const QDateTime& DateTime, TDrawerStatus DrawerStatus)
{
    const auto tell = [](const QString& message) { Prompt().Error(u"両替記録ファイルの書き込み中にトラブル発生\r"_s + message); };
    try {
        TTransactionScope scope(FDatabase);
        qint64 key = -1;
        try {
            TQuery insert(scope.Transaction(),
                          u"INSERT INTO \"ExchangeLog\" (\"DateTime\", \"Amount\", \"Tanto\", \"Status\") "
                          u"VALUES (:DateTime, 0, NULL, :Status) RETURNING \"ReceiptNo\""_s);
            // A zero time stands for the present moment.
            insert.Param(u"DateTime"_s).SetDateTime(IsZeroDateTime(DateTime) ? TClock::Now() : DateTime);
            insert.Param(u"Status"_s).SetInteger(int(DrawerStatus));
            insert.Execute();
            key = insert.Field(u"ReceiptNo"_s).AsInteger();
        } catch (const EDatabaseError& e) {
            // The unit goes on without the row (the drawer of a settlement opens with its sale),
            // and the failure is told once the unit has ended.
            scope.AfterCommit([tell, message = e.Message()] { tell(message); });
        }
        // Reached after a failed insert too, with key still -1; committing is what lets the queued
        // message be shown.
        scope.Commit();
        return key;
    } catch (const EDatabaseError& e) {
        // A failure to open or commit the unit ends here. Any key already read is dropped, because
        // its row was not kept.
        tell(e.Message());
        return -1;
    }
}
