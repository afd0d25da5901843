/*
 * Reads and lays out the two one-day lists. Each Read passes its query to ReadPeriodRows with a
 * lambda that builds a row from the fields by position, so the SELECT order and the lambda have to
 * change together. Table() does not touch the database: it tabulates the Rows of the last Read,
 * and gives a table without rows before the first one.
 */
#include "reports/daily/DailyList.h"

#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The sums are subselects so that a receipt stays one row however many payments it has. Payments
// of 5000 under code 0, 3000 under 150 and 2000 under 200 give a total of 10000, split into 5000,
// 3000 and 2000. A code outside these groups, such as 300, counts in the total alone, so the three
// parts need not add up to it. The LEFT JOIN keeps receipts that have no matching member.
const QString HibetsuDenpyouQuery =
    u"SELECT U.\"ReceiptNo\", U.\"CheckOutTime\", U.\"MemberNo\", M.\"Name\", M.\"CompanyName\", "
    u"(SELECT SUM(S.\"Price\") FROM \"UriageSeisan\" S WHERE S.\"ReceiptNo\" = U.\"ReceiptNo\"), "
    u"(SELECT SUM(S.\"Price\") FROM \"UriageSeisan\" S WHERE S.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u" AND S.\"SeisanCode\" IN (0, 10, 20, 700, 800)), "
    u"(SELECT SUM(S.\"Price\") FROM \"UriageSeisan\" S WHERE S.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u" AND S.\"SeisanCode\" BETWEEN 100 AND 199), "
    u"(SELECT SUM(S.\"Price\") FROM \"UriageSeisan\" S WHERE S.\"ReceiptNo\" = U.\"ReceiptNo\" AND S.\"SeisanCode\" = 200) "
    u"FROM \"Uriage\" U LEFT JOIN \"Member\" M ON M.\"StoreNo\" = U.\"MemberStoreNo\" AND M.\"MemberNo\" = U.\"MemberNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E ORDER BY U.\"ReceiptNo\""_s;

// An order line shows only if its menu item, the item's class and its receipt exist; a missing
// RoomPreset row does not drop it. KeyNo puts lines of the same time in a fixed order. The last
// field is the line's amount: 3 at 500 give 1500.
const QString CommentOrderQuery =
    u"SELECT O.\"DateTime\", U.\"Rptr\", P.\"RoomNumber\", O.\"MenuCode\", C.\"Name\", M.\"Name\", O.\"Comment\", "
    u"O.\"Quantity\", O.\"Quantity\" * O.\"Price\" "
    u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
    u"JOIN \"MenuClass\" C ON C.\"Code\" = M.\"MenuClass\" JOIN \"Uriage\" U ON U.\"ReceiptNo\" = O.\"ReceiptNo\" "
    u"LEFT JOIN \"RoomPreset\" P ON P.\"RoomPointer\" = U.\"Rptr\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E ORDER BY O.\"DateTime\", O.\"KeyNo\""_s;

// For showing only: the exact amount goes to the file through MoneyValue.
QVariant Yen(const Currency& v) { return QVariant(qint64(v.Round())); }

// Runs sql over the period and turns each record into a Row with read. The rows are collected in a
// local vector, so when anything throws, the caller's assignment does not happen and its former
// rows stay.
template <class Row, class Read>
std::vector<Row> ReadPeriodRows(TDatabase& db, const QString& sql, const TReportPeriod& day, Read read)
{
    std::vector<Row> rows;
    // The snapshot gives the query one consistent view of the data while other terminals go on
    // writing.
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), sql);
    // Both queries take their window from :S and :E, start included and end excluded, so an entry
    // exactly at the change of day belongs to one day only.
    day.Bind(q);
    q.Open();
    while (q.Next()) rows.push_back(read(q));
    scope.Commit();
    return rows;
}

// Pointers from 128 up share one label, whatever their room number; pointer 5 with room number 12
// shows "12".
QString TableText(const TCommentOrderRow& r) { return r.Rptr >= 128 ? u"その他"_s : QString::number(r.RoomNumber); }

} // namespace

QString TDailyList::DayHeading(const QDate& day) const { return DateText(FInfo.DayFormat, day); }

// The widths in Table() add up to the 892 units: 113 + 74 + 88 + 134 + 99 + 4 × 96. Changing a
// column's width means changing Units too, and Rest is the index of the column that takes the
// remainder.
THibetsuDenpyouList::THibetsuDenpyouList()
    : TDailyRowsList({u"日別伝票一覧"_s, u"CSV出力"_s, u"日別伝票一覧"_s, u"yyyy年 m月 d日 （aaa）"_s, false,
                      // In 892ths of the width, the receipt number takes what is left.
                      {.Units = 892, .Rest = 0}})
{
}

QString THibetsuDenpyouList::CsvFileName(const QDate&) const { return u"日別伝票一覧.csv"_s; }

void THibetsuDenpyouList::Read(TDatabase& db, const TReportPeriod& day)
{
    Rows = ReadPeriodRows<THibetsuDenpyouRow>(db, HibetsuDenpyouQuery, day, [](TQuery& q) {
        return THibetsuDenpyouRow{q.Field(0).AsInteger(),   DateTimeField(q.Field(1)), q.Field(2).AsInteger(),
                                  q.Field(3).AsString(),  q.Field(4).AsString(),          q.Field(5).AsCurrency(),
                                  q.Field(6).AsCurrency(), q.Field(7).AsCurrency(),         q.Field(8).AsCurrency()};
    });
}

// Member 1234 shows as 00001234 but goes to the file as 1234. The time column has no date, so a
// receipt settled after midnight shows just its hour and minute.
TReportTable THibetsuDenpyouList::Table() const
{
    using R = THibetsuDenpyouRow;
    using C = TReportColumn<R>;
    // The file writes the numbers bare and the amounts exactly.
    const TReportColumns<R> columns{
        C(u"ReceiptNo"_s, u"伝票番号"_s, rkText, [](const R& r) { return QVariant(QString::number(r.ReceiptNo)); }, 113)
            .InFile(rkCount, [](const R& r) { return QVariant(r.ReceiptNo); }),
        {u"CheckOutTime"_s, u"精算時刻"_s, rkText, [](const R& r) { return QVariant(r.CheckOutTime.toString(u"hh:mm"_s)); }, 74},
        C(u"MemberNo"_s, u"会員番号"_s, rkText,
          [](const R& r) { return QVariant(QString::number(r.MemberNo).rightJustified(8, u'0')); }, 88)
            .InFile(rkCount, [](const R& r) { return QVariant(r.MemberNo); }),
        {u"Name"_s, u"氏名"_s, rkText, [](const R& r) { return QVariant(r.Name); }, 134},
        {u"Tanto"_s, u"担当者"_s, rkText, [](const R& r) { return QVariant(r.Tanto); }, 99},
        C(u"Total"_s, u"会計金額"_s, rkCount, [](const R& r) { return Yen(r.Total); }, 96)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.Total); }),
        C(u"Cash"_s, u"現金"_s, rkCount, [](const R& r) { return Yen(r.Cash); }, 96)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.Cash); }),
        C(u"Credit"_s, u"クレジット"_s, rkCount, [](const R& r) { return Yen(r.Credit); }, 96)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.Credit); }),
        C(u"Bill"_s, u"売掛"_s, rkCount, [](const R& r) { return Yen(r.Bill); }, 96)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.Bill); }),
    };
    return Tabulate(columns, Rows);
}


// Here the widths are 6 + 6 + 6 + 20 + 20 + 20 + 4 + 12 = 94, and Rest 7 is the amount, the eighth
// column counted from 0.
TCommentOrderList::TCommentOrderList()
    : TDailyRowsList({u"オーダーリスト"_s, u"CSV"_s, u"オーダーリスト"_s, u"yyyy年m月d日"_s, true,
                      // In 94ths of the width, the amount takes what is left.
                      {.Units = 94, .Rest = 7}})
{
}

QString TCommentOrderList::CsvFileName(const QDate& day) const
{
    // The day in the name keeps the files of different days apart.
    return u"オーダーリスト("_s + day.toString(u"yyyy-MM-dd"_s) + u").csv"_s;
}

void TCommentOrderList::Read(TDatabase& db, const TReportPeriod& day)
{
    Rows = ReadPeriodRows<TCommentOrderRow>(db, CommentOrderQuery, day, [](TQuery& q) {
        return TCommentOrderRow{DateTimeField(q.Field(0)), int(q.Field(1).AsInteger()), int(q.Field(2).AsInteger()), int(q.Field(3).AsInteger()),
                                q.Field(4).AsString(),           q.Field(5).AsString(),     q.Field(6).AsString(),     q.Field(7).AsInteger(),
                                q.Field(8).AsCurrency()};
    });
}

TReportTable TCommentOrderList::Table() const
{
    using R = TCommentOrderRow;
    using C = TReportColumn<R>;
    // A column inserted before the amount shifts its index, and Rest in the constructor has to
    // follow.
    const TReportColumns<R> columns{
        {u"DateTime"_s, u"時刻"_s, rkText, [](const R& r) { return QVariant(r.DateTime.toString(u"hh:mm"_s)); }, 6},
        {u"Rptr"_s, u"テーブル"_s, rkText, [](const R& r) { return QVariant(TableText(r)); }, 6},
        {u"MenuCode"_s, u"コード"_s, rkCount, [](const R& r) { return QVariant(r.MenuCode); }, 6},
        {u"ClassName"_s, u"商品区分"_s, rkText, [](const R& r) { return QVariant(r.ClassName); }, 20},
        {u"ItemName"_s, u"商品名"_s, rkText, [](const R& r) { return QVariant(r.ItemName); }, 20},
        {u"Comment"_s, u"コメント"_s, rkText, [](const R& r) { return QVariant(r.Comment); }, 20},
        {u"Quantity"_s, u"数量"_s, rkCount, [](const R& r) { return QVariant(r.Quantity); }, 4},
        C(u"Price"_s, u"金額"_s, rkCount, [](const R& r) { return Yen(r.Price); }, 12)
            .InFile(rkMoney, [](const R& r) { return MoneyValue(r.Price); }),
    };
    return Tabulate(columns, Rows);
}

