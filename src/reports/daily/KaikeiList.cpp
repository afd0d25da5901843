/*
 * Reads the receipts settled in a business day with their sums and nominated casts, and turns them
 * into a table for the screen or for paper. Read runs two queries: the first gathers cast names
 * into four lists keyed by receipt number, the second yields one row per receipt, which then picks
 * its names from those lists. Table and PrintTable build the same columns from the stored Rows and
 * differ only in the caption of the A column and in how names are parted, so Read has to come
 * first.
 */
#include "reports/daily/KaikeiList.h"

#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// Every receipt settled in the day; its sets, nominations and orders as far as it has them.
const QString KaikeiQuery =
    u"SELECT U.\"ReceiptNo\", U.\"MemberNo\", M.\"Name\", U.\"CheckInTime\", U.\"CheckOutTime\", U.\"Person\", "
    u"(SELECT SUM(C.\"Price\") FROM \"UriageCharge\" C WHERE C.\"ReceiptNo\" = U.\"ReceiptNo\"), "
    u"(SELECT COUNT(*) FROM \"UriageSetChargeRank\" R WHERE R.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u" AND R.\"StartTime\" >= :S AND R.\"StartTime\" < :E), "
    u"(SELECT SUM(R.\"Charge\") FROM \"UriageSetChargeRank\" R WHERE R.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u" AND R.\"StartTime\" >= :S AND R.\"StartTime\" < :E), "
    u"(SELECT SUM(O.\"Quantity\") FROM \"UriageOrder\" O JOIN \"MenuItem\" I ON I.\"Code\" = O.\"MenuCode\" "
    u" WHERE O.\"ReceiptNo\" = U.\"ReceiptNo\" AND I.\"CompanionSummaryClass\" <> 0), "
    u"(SELECT SUM(O.\"Price\" * O.\"Quantity\") FROM \"UriageOrder\" O JOIN \"MenuItem\" I ON I.\"Code\" = O.\"MenuCode\" "
    u" WHERE O.\"ReceiptNo\" = U.\"ReceiptNo\" AND I.\"CompanionSummaryClass\" <> 0), "
    u"(SELECT SUM(O.\"Price\" * O.\"Quantity\") FROM \"UriageOrder\" O JOIN \"MenuItem\" I ON I.\"Code\" = O.\"MenuCode\" "
    u" WHERE O.\"ReceiptNo\" = U.\"ReceiptNo\" AND I.\"CompanionSummaryClass\" = 0) "
    u"FROM \"Uriage\" U LEFT JOIN \"Member\" M ON M.\"StoreNo\" = U.\"MemberStoreNo\" AND M.\"MemberNo\" = U.\"MemberNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E ORDER BY U.\"ReceiptNo\""_s;

// The casts nominated in the sets started in the day, once per receipt, flags and cast.
const QString NominateQuery =
    u"SELECT DISTINCT U.\"ReceiptNo\", M.\"ARankNominateFlag\", M.\"BRankNominateFlag\", M.\"AccompanyFlag\", "
    u"C.\"Code\", C.\"Name\" "
    u"FROM \"UriageSetChargeRank\" U JOIN \"UriageNominateItem\" N ON U.\"ReceiptNo\" = N.\"ReceiptNo\" "
    u" AND U.\"IndexNo\" = N.\"IndexNo\" AND U.\"SetNo\" = N.\"SetNo\" "
    u"JOIN \"Companion\" C ON N.\"CompanionCode\" = C.\"Code\" JOIN \"MenuItem\" M ON N.\"MenuCode\" = M.\"Code\" "
    u"WHERE U.\"StartTime\" >= :S AND U.\"StartTime\" < :E "
    u"ORDER BY U.\"ReceiptNo\", C.\"Code\""_s;

QVariant YenValue(const Currency& v) { return QVariant(qint64(v.Round())); }

// "h:nn" of a time of day, and of a span in whole minutes.
QString HourMinute(const QDateTime& t) { return t.isValid() ? t.toString(u"h:mm"_s) : QString(); }
// Seconds are dropped, not rounded: 18:00:00 to 19:05:59 is 3959 seconds, 65 minutes, shown as
// "1:05". Hours run on past 24, a check-out before the check-in gives "0:00", and a missing time
// leaves the cell empty.
QString Stay(const TKaikeiListRow& r)
{
    if (!r.CheckInTime.isValid() || !r.CheckOutTime.isValid()) return {};
    const qint64 minutes = std::max<qint64>(0, r.CheckInTime.secsTo(r.CheckOutTime) / 60);
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}
// Pads with zeros to eight digits, 123 becoming "00000123"; a longer number is kept whole.
QString MemberNoText(qint64 no) { return QString::number(no).rightJustified(8, u'0'); }

// A receipt without nominations of this sort has no entry in the list and gets an empty text.
QString Entry(const TNominateList& list, qint64 receiptNo)
{
    const auto it = list.find(receiptNo);
    return it == list.end() ? QString() : it->second;
}

// The list's columns; names shows the nominated casts (as they stand, or parted by blanks).
TReportTable KaikeiColumns(const std::vector<TKaikeiListRow>& rows, const QString& aCaption,
                     const std::function<QString(const QString&)>& names)
{
    using R = TKaikeiListRow;
    using C = TReportColumn<R>;
    // The file writes the numbers bare and the amounts exactly.
    const TReportColumns<R> columns{
        C(u"ReceiptNo"_s, u"伝票番号"_s, rkText, [](const R& r) { return QVariant(QString::number(r.ReceiptNo)); }, 2)
            .InFile(rkCount, [](const R& r) { return QVariant(r.ReceiptNo); }),
        C(u"MemberNo"_s, u"会員番号"_s, rkText, [](const R& r) { return QVariant(MemberNoText(r.MemberNo)); }, 2)
            .InFile(rkCount, [](const R& r) { return QVariant(r.MemberNo); }),
        {u"MemberName"_s, u"会員氏名"_s, rkText, [](const R& r) { return QVariant(r.MemberName); }, 3},
        {u"CheckInTime"_s, u"入店"_s, rkText, [](const R& r) { return QVariant(HourMinute(r.CheckInTime)); }, 1},
        {u"CheckOutTime"_s, u"精算"_s, rkText, [](const R& r) { return QVariant(HourMinute(r.CheckOutTime)); }, 1},
        {u"StayTime"_s, u"滞在"_s, rkText, [](const R& r) { return QVariant(Stay(r)); }, 1},
        {u"Person"_s, u"客数"_s, rkCount, [](const R& r) { return QVariant(r.Person); }, 1},
        C(u"KaikeiKingaku"_s, u"会計金額"_s, rkCount, [](const R& r) { return YenValue(r.KaikeiKingaku); }, 2)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.KaikeiKingaku); }),
        {u"SetCount"_s, u"SET数"_s, rkCount, [](const R& r) { return QVariant(r.SetCount); }, 2},
        C(u"SetCharge"_s, u"SET料"_s, rkCount, [](const R& r) { return YenValue(r.SetCharge); }, 2)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.SetCharge); }),
        {u"NominateCount"_s, u"指名数"_s, rkCount, [](const R& r) { return QVariant(r.NominateCount); }, 2},
        C(u"NominateCharge"_s, u"指名料"_s, rkCount, [](const R& r) { return YenValue(r.NominateCharge); }, 2)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.NominateCharge); }),
        C(u"OrderCharge"_s, u"オーダー料"_s, rkCount, [](const R& r) { return YenValue(r.OrderCharge); }, 3)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.OrderCharge); }),
        {u"ARankNominate"_s, aCaption, rkText, [names](const R& r) { return QVariant(names(r.ARankNominate)); }, 3},
        {u"BRankNominate"_s, u"Ｂ指名"_s, rkText, [names](const R& r) { return QVariant(names(r.BRankNominate)); }, 3},
        {u"OtherNominate"_s, u"その他指名"_s, rkText, [names](const R& r) { return QVariant(names(r.OtherNominate)); }, 3},
        {u"AccompanyNominate"_s, u"同伴"_s, rkText,
         [names](const R& r) { return QVariant(names(r.AccompanyNominate)); }, 3},
    };
    return Tabulate(columns, rows);
}

} // namespace

// Only the first name of a receipt goes in bare; each later one is appended behind a comma, so X
// and then Y give "X,Y". Names stand in the order of the calls, and a repeated name is not
// filtered out here.
void AddNominateName(TNominateList& list, qint64 receiptNo, const QString& name)
{
    const auto [it, added] = list.try_emplace(receiptNo, name);
    if (!added) it->second += u',' + name;
}

TKaikeiList::TKaikeiList()
    : TDailyRowsList({u"会計リスト表示"_s, u"CSV出力"_s, u"会計リスト"_s, u"yyyy年 m月 d日 （aaa）"_s, false})
{
}

QString TKaikeiList::CsvFileName(const QDate& day) const
{
    // Month and day are not padded: 5 March 2024 gives "会計リスト(2024-3-5).csv".
    return u"会計リスト(%1-%2-%3).csv"_s.arg(day.year()).arg(day.month()).arg(day.day());
}

void TKaikeiList::Read(TDatabase& db, const TReportPeriod& day)
{
    TNominateList a, b, accompany, other;
    std::vector<TKaikeiListRow> rows;
    // Both queries run in one read-only snapshot, so a receipt or nomination saved between them
    // cannot make the names disagree with the sums.
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery nominations(scope.Transaction(), NominateQuery);
    day.Bind(nominations);
    nominations.Open();
    while (nominations.Next()) {
        // Each nomination goes into exactly one list, and the first flag that is 1 decides, in the
        // order A, B, accompanied. A menu item with both the A and the accompanied flag therefore
        // counts as A only; one with none of the three goes to the other nominations.
        TNominateList& list = nominations.Field(1).AsInteger() == 1   ? a
                              : nominations.Field(2).AsInteger() == 1 ? b
                              : nominations.Field(3).AsInteger() == 1 ? accompany
                                                               : other;
        // Field 5 is the cast's name. Field 4, her code, is not read here, but it keeps two casts
        // of the same name apart under DISTINCT and sets the order of the names within a receipt.
        AddNominateName(list, nominations.Field(0).AsInteger(), nominations.Field(5).AsString());
    }
    TQuery q(scope.Transaction(), KaikeiQuery);
    day.Bind(q);
    q.Open();
    while (q.Next()) {
        // The twelve query columns fill the first twelve members of TKaikeiListRow by position, so
        // the SELECT list and the struct must change together. The four name members stay empty
        // until the lookups below.
        TKaikeiListRow r{q.Field(0).AsInteger(),          q.Field(1).AsInteger(),        q.Field(2).AsString(),
                         DateTimeField(q.Field(3)), DateTimeField(q.Field(4)), int(q.Field(5).AsInteger()),
                         q.Field(6).AsCurrency(),        int(q.Field(7).AsInteger()),   q.Field(8).AsCurrency(),
                         q.Field(9).AsInteger(),          q.Field(10).AsCurrency(),     q.Field(11).AsCurrency()};
        // The names come from sets started in the day, the rows from receipts checked out in it. A
        // receipt settled today whose sets all began before the day's start thus shows no names,
        // and names gathered for a receipt not settled today are never looked up.
        r.ARankNominate = Entry(a, r.ReceiptNo);
        r.BRankNominate = Entry(b, r.ReceiptNo);
        r.OtherNominate = Entry(other, r.ReceiptNo);
        r.AccompanyNominate = Entry(accompany, r.ReceiptNo);
        rows.push_back(std::move(r));
    }
    scope.Commit();
    // Rows is replaced only after everything was read and committed; an exception on the way
    // leaves the previous list in place.
    Rows = std::move(rows);
}

TReportTable TKaikeiList::Table() const
{
    return KaikeiColumns(Rows, u"A指名"_s, [](const QString& names) { return names; });
}

TReportTable TKaikeiList::PrintTable() const
{
    // The lambda takes its text by value because replace changes it in place; the stored row keeps
    // its commas. "X,Y" is printed as "X Y".
    return KaikeiColumns(Rows, u"Ａ指名"_s, [](QString names) { return names.replace(u',', u' '); });
}

