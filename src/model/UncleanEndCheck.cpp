#include "model/UncleanEndCheck.h"

#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

namespace {

// A check: the statement (with :SINCE where it looks at the last run's work only) and the text
// of each row it finds, from the row's first two columns.
struct TCheck {
    QString Sql;
    QString Text;   // %1, %2: the first two columns
};

// Receipts and point logs are matched by the check-out time the settlement gave both; the
// point log takes the next free millisecond when two land on one, so it may lie a little later.
const TCheck Checks[] = {
    {u"SELECT U.\"ReceiptNo\", U.\"MemberNo\" FROM \"Uriage\" U WHERE U.\"CheckOutTime\" >= :SINCE "
     "AND U.\"MemberNo\" > 0 AND NOT EXISTS (SELECT 1 FROM \"Member\" M WHERE M.\"StoreNo\" = 0 "
     "AND M.\"MemberNo\" = U.\"MemberNo\")"_s,
     u"伝票番号%1の会員番号%2が会員にありません"_s},
    {u"SELECT U.\"ReceiptNo\", U.\"MemberNo\" FROM \"Uriage\" U WHERE U.\"CheckOutTime\" >= :SINCE "
     "AND U.\"MemberNo\" > 0 AND NOT EXISTS (SELECT 1 FROM \"PointLog\" P WHERE P.\"MemberNo\" = U.\"MemberNo\" "
     "AND P.\"DateTime\" >= U.\"CheckOutTime\" AND P.\"DateTime\" < DATEADD(1 MINUTE TO U.\"CheckOutTime\"))"_s,
     u"伝票番号%1（会員番号%2）のポイント記録がありません"_s},
    {u"SELECT P.\"MemberNo\", P.\"DateTime\" FROM \"PointLog\" P WHERE P.\"DateTime\" >= :SINCE "
     "AND NOT EXISTS (SELECT 1 FROM \"Uriage\" U WHERE U.\"MemberNo\" = P.\"MemberNo\" "
     "AND P.\"DateTime\" >= U.\"CheckOutTime\" AND P.\"DateTime\" < DATEADD(1 MINUTE TO U.\"CheckOutTime\"))"_s,
     u"会員番号%1のポイント記録（%2）に伝票がありません"_s},
    {u"SELECT M.\"MemberNo\", M.\"LastCome\" FROM \"Member\" M WHERE M.\"LastCome\" >= :SINCE "
     "AND NOT EXISTS (SELECT 1 FROM \"Uriage\" U WHERE U.\"MemberNo\" = M.\"MemberNo\" "
     "AND U.\"CheckOutTime\" = M.\"LastCome\")"_s,
     u"会員番号%1の最終来店（%2）に伝票がありません"_s},
    {u"SELECT C.\"MemberNo\", C.\"CheckInTime\" FROM \"MemberCareer\" C WHERE C.\"CheckOutTime\" >= :SINCE "
     "AND NOT EXISTS (SELECT 1 FROM \"Uriage\" U WHERE U.\"MemberNo\" = C.\"MemberNo\" "
     "AND U.\"CheckInTime\" = C.\"CheckInTime\")"_s,
     u"会員番号%1の来店記録（%2 入店）に伝票がありません"_s},
    {u"SELECT R.\"RoomNumber\", R.\"PreReceiptNo\" FROM \"RoomInfo\" R WHERE R.\"PreReceiptNo\" > 0 "
     "AND NOT EXISTS (SELECT 1 FROM \"Uriage\" U WHERE U.\"ReceiptNo\" = R.\"PreReceiptNo\")"_s,
     u"テーブル%1の精算の伝票番号%2がありません"_s},
    {u"SELECT R.\"RoomNumber\", U.\"ReceiptNo\" FROM \"RoomInfo\" R JOIN \"Uriage\" U ON U.\"Rptr\" = R.\"Rptr\" "
     "AND U.\"CheckInTime\" = R.\"CheckInTime\" WHERE R.\"Condition\" = 1"_s,
     u"テーブル%1は滞在中ですが精算済みです（伝票番号%2）"_s},
    // A settlement records the bill and deletes it in one unit: a bill line of a staying table
    // that a sale of the table already holds is a settlement's deletion lost, and a line two
    // sales of one table hold is such a line recorded again. A line is told by its own instant
    // and content, never by comparing instants with the visit's: the machine's clock may have
    // been set (the time server, staff) between a check-in and its orders.
    {u"SELECT R.\"RoomNumber\", COUNT(*) FROM \"RoomInfo\" R JOIN \"MeisaiOrder\" O ON O.\"Rptr\" = R.\"Rptr\" "
     "WHERE R.\"Condition\" = 1 AND EXISTS (SELECT 1 FROM \"Uriage\" U JOIN \"UriageOrder\" S ON S.\"ReceiptNo\" = "
     "U.\"ReceiptNo\" WHERE U.\"Rptr\" = R.\"Rptr\" AND U.\"CheckOutTime\" >= :SINCE AND S.\"DateTime\" = O.\"DateTime\" "
     "AND S.\"MenuCode\" = O.\"MenuCode\" AND S.\"Quantity\" = O.\"Quantity\") GROUP BY R.\"RoomNumber\""_s,
     u"テーブル%1に精算済みの注文が%2件残っています"_s},
    {u"SELECT R.\"RoomNumber\", COUNT(*) FROM \"RoomInfo\" R JOIN \"MeisaiTatekae\" T ON T.\"Rptr\" = R.\"Rptr\" "
     "WHERE R.\"Condition\" = 1 AND EXISTS (SELECT 1 FROM \"Uriage\" U JOIN \"Tatekaekin\" S ON S.\"ReceiptNo\" = "
     "U.\"ReceiptNo\" WHERE U.\"Rptr\" = R.\"Rptr\" AND U.\"CheckOutTime\" >= :SINCE AND S.\"DateTime\" = T.\"DateTime\" "
     "AND S.\"KindCode\" = T.\"KindCode\" AND S.\"Amount\" = T.\"Amount\") GROUP BY R.\"RoomNumber\""_s,
     u"テーブル%1に精算済みの立替金が%2件残っています"_s},
    {u"WITH L AS (SELECT U.\"Rptr\", U.\"ReceiptNo\", O.\"DateTime\", O.\"MenuCode\", O.\"Quantity\" FROM \"Uriage\" U "
     "JOIN \"UriageOrder\" O ON O.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :SINCE) "
     "SELECT A.\"ReceiptNo\", COUNT(*) FROM L A JOIN L B ON B.\"Rptr\" = A.\"Rptr\" AND B.\"DateTime\" = A.\"DateTime\" "
     "AND B.\"MenuCode\" = A.\"MenuCode\" AND B.\"Quantity\" = A.\"Quantity\" AND B.\"ReceiptNo\" < A.\"ReceiptNo\" "
     "GROUP BY A.\"ReceiptNo\""_s,
     u"伝票番号%1に他の伝票の注文が%2件あります"_s},
    {u"WITH L AS (SELECT U.\"Rptr\", U.\"ReceiptNo\", T.\"DateTime\", T.\"KindCode\", T.\"Amount\" FROM \"Uriage\" U "
     "JOIN \"Tatekaekin\" T ON T.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :SINCE) "
     "SELECT A.\"ReceiptNo\", COUNT(*) FROM L A JOIN L B ON B.\"Rptr\" = A.\"Rptr\" AND B.\"DateTime\" = A.\"DateTime\" "
     "AND B.\"KindCode\" = A.\"KindCode\" AND B.\"Amount\" = A.\"Amount\" AND B.\"ReceiptNo\" < A.\"ReceiptNo\" "
     "GROUP BY A.\"ReceiptNo\""_s,
     u"伝票番号%1に他の伝票の立替金が%2件あります"_s},
};

QString Value(const TField& field)
{
    if (field.AsVariant().typeId() == QMetaType::QDateTime)
        return field.AsDateTime().toString(u"yyyy/MM/dd hh:mm:ss"_s);
    return field.AsString();
}

} // namespace

QStringList CheckAfterUncleanEnd(TDatabase& db, const QDateTime& since)
{
    QStringList faults;
    TTransaction tr(db, TTxIsolation::Snapshot, false, true);
    for (const TCheck& check : Checks) {
        TQuery q(tr, check.Sql);
        if (q.HasParam(u"SINCE"_s))
            q.Param(u"SINCE"_s).SetDateTime(since);
        q.Open();
        while (q.Next())
            faults << check.Text.arg(Value(q.Field(0)), Value(q.Field(1)));
        q.Close();
    }
    tr.Commit();
    return faults;
}
