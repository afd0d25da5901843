#include "reports/monthly/MishuukinList.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The open receivables of a member at :DT: put on account by then and not settled by then.
const QString OpenAtDT = u"FROM \"BillLog\" B4 WHERE B4.\"MemberNo\" = B.\"MemberNo\" AND B4.\"StoreNo\" = B.\"StoreNo\" "
                         "AND B4.\"Bill\" > 0 AND B4.\"DateTime\" <= :DT "
                         "AND (B4.\"DeleteFlag\" = 0 OR B4.\"DeleteTime\" > :DT)"_s;

QString Statement(bool withoutTanto)
{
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

QString DateTimeText(const QDateTime& t) { return t.isValid() ? DateText(u"yyyy/mm/dd hh:nn:ss"_s, t) : QString(); }

} // namespace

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
    if (!withoutTanto) q.Param(u"TANTO"_s).SetString(tanto);
    q.Open();
    while (q.Next()) {
        TMishuukinRow row;
        row.MemberNo = q.Field(0).AsInteger();
        row.Name = q.Field(1).AsString();
        if (!q.Field(2).IsNull()) row.LastBill = q.Field(2).AsDateTime();
        if (!q.Field(3).IsNull()) row.LastCollection = q.Field(3).AsDateTime();
        row.RemainBill = q.Field(4).AsCurrency();
        rows.push_back(std::move(row));
    }
    scope.Commit();
    return rows;
}

Currency MishuukinTotal(const std::vector<TMishuukinRow>& rows)
{
    Currency total;
    for (const TMishuukinRow& r : rows) total += r.RemainBill;
    return total;
}

TReportTable MishuukinTable(const std::vector<TMishuukinRow>& rows)
{
    using C = TReportColumn<TMishuukinRow>;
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
    return CsvFileName(u"担当者別未収金リスト"_s, SafeFileNamePart(tanto) + u' ' + day.toString(u"yyyyMMdd"_s));
}
