/*
 * Reads and writes the money advanced for one table's guests. The table number given at
 * construction is bound into each statement on "MeisaiTatekae", so one object serves one table.
 * The readers copy query results into plain structs, while Add and Delete each open a transaction
 * scope and commit it themselves. Nothing is cached here, so a caller sees a change by calling
 * Rows again.
 */
#include "floor/settlement/TatekaekinEntry.h"

#include "model/QueryRows.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TTatekaekinEntry::TTatekaekinEntry(TDatabase& db, int rptr) : FDb(db), FRptr(rptr) {}

std::vector<TPresetRow> TTatekaekinEntry::LoadTatekaeKinds() const
{
    const TQueryRows rows =
        TQueryRows::Read(FDb, u"SELECT \"Code\", \"Name\" FROM \"TatekaeKind\" WHERE \"Code\" > 0 ORDER BY \"Code\""_s);
    std::vector<TPresetRow> kinds;
    for (int i = 0; i < rows.Count(); ++i)
        kinds.push_back({int(rows.Field(i, u"Code"_s).AsInteger()), rows.Field(i, u"Name"_s).AsString()});
    return kinds;
}

std::vector<TTatekaeRow> TTatekaekinEntry::Rows() const
{
    // The inner join supplies the item's name, so a row whose "KindCode" has no "TatekaeKind"
    // entry is not listed. "KeyNo" settles the order of rows with the same "DateTime".
    const TQueryRows rows = TQueryRows::Read(
        FDb, u"SELECT A.\"KeyNo\", A.\"KindCode\", A.\"Amount\", A.\"DateTime\", B.\"Name\" AS \"KindName\" "
             "FROM \"MeisaiTatekae\" A JOIN \"TatekaeKind\" B ON A.\"KindCode\" = B.\"Code\" "
             "WHERE A.\"Rptr\" = :RPTR ORDER BY A.\"DateTime\", A.\"KeyNo\""_s,
        {{u"RPTR"_s, FRptr}});
    std::vector<TTatekaeRow> list;
    for (int i = 0; i < rows.Count(); ++i)
        list.push_back({rows.Field(i, u"KeyNo"_s).AsInteger(), int(rows.Field(i, u"KindCode"_s).AsInteger()),
                        rows.Field(i, u"KindName"_s).AsString(), rows.Field(i, u"Amount"_s).AsCurrency(),
                        rows.Field(i, u"DateTime"_s).AsDateTime()});
    return list;
}

QString TTatekaekinEntry::Add(int kindCode, Currency amount)
{
    // Both checks run before the scope opens, so a refusal touches no table. With item and amount
    // both missing, the item is reported.
    if (kindCode <= 0) return u"品名を選択してください"_s;
    if (amount == Currency()) return u"金額を入力してください"_s;
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"INSERT INTO \"MeisaiTatekae\" (\"KeyNo\", \"Rptr\", \"DateTime\", \"KindCode\", "
                                  "\"Amount\") VALUES (0, :RPTR, :STAMP, :KIND, :AMOUNT)"_s);
    q.Param(u"RPTR"_s).SetInteger(FRptr);
    q.Param(u"STAMP"_s).SetDateTime(TClock::Now());
    q.Param(u"KIND"_s).SetInteger(kindCode);
    q.Param(u"AMOUNT"_s).SetCurrency(amount);
    q.Execute();
    scope.Commit();
    return {};
}

void TTatekaekinEntry::Delete(qint64 keyNo)
{
    TTransactionScope scope(FDb);
    // "Rptr" in the condition keeps the deletion to this table: a key belonging to another table's
    // row matches nothing.
    TQuery q(scope.Transaction(), u"DELETE FROM \"MeisaiTatekae\" WHERE \"KeyNo\" = :KEYNO AND \"Rptr\" = :RPTR"_s);
    q.Param(u"KEYNO"_s).SetInteger(keyNo);
    q.Param(u"RPTR"_s).SetInteger(FRptr);
    q.Execute();
    scope.Commit();
}
