/*
 * Reads the member classes and stores one card template per class. Each call opens its own
 * transaction, and its queries run on that one. Commit is the last database step, so an error
 * thrown by a query leaves the method before anything is committed.
 */
#include "devices/CardImageTable.h"

#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

std::vector<TCardImageClass> TCardImageTable::MemberClasses() const
{
    std::vector<TCardImageClass> classes;
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(),
             u"SELECT \"ClassCode\", \"Name\", \"AdmissionLimitUnit\" FROM \"MemberClass\" ORDER BY \"ClassCode\""_s);
    q.Open();
    // Fields are read by position, so the order of the SELECT list must match the members of
    // TCardImageClass.
    while (q.Next())
        classes.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString(), int(q.Field(2).AsInteger())});
    q.Close();
    scope.Commit();
    return classes;
}

void TCardImageTable::Save(int RankNo, const QString& PrintFmt1, int Orientation)
{
    TTransactionScope scope(FDb);
    TQuery update(scope.Transaction(), u"UPDATE \"CardImage\" SET \"PrintFmt1\" = :Fmt, \"Orientation\" = :Orientation "
                                        "WHERE \"RankNo\" = :RankNo"_s);
    update.Param(u"Fmt"_s).SetString(PrintFmt1);
    update.Param(u"Orientation"_s).SetInteger(Orientation);
    update.Param(u"RankNo"_s).SetInteger(RankNo);
    update.Execute();
    // No row matched, so the class has none yet: for RankNo 3 a row named "カードイメージ3" is inserted.
    // This relies on RowsAffected counting a matched row even when its values stay the same.
    // FormatName is written here alone, so a later save keeps the stored name.
    if (update.RowsAffected() == 0) {
        TQuery insert(scope.Transaction(), u"INSERT INTO \"CardImage\" (\"RankNo\", \"FormatName\", \"PrintFmt1\", "
                                            "\"Orientation\") VALUES (:RankNo, :Name, :Fmt, :Orientation)"_s);
        insert.Param(u"RankNo"_s).SetInteger(RankNo);
        insert.Param(u"Name"_s).SetString(u"カードイメージ"_s + QString::number(RankNo));
        insert.Param(u"Fmt"_s).SetString(PrintFmt1);
        insert.Param(u"Orientation"_s).SetInteger(Orientation);
        insert.Execute();
    }
    scope.Commit();
}
