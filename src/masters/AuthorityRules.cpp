/*
 * Converts access levels to names and back, and changes the password of a level. Both conversions
 * use the position in AuthorityLevelNames, so the order of that list fixes the stored numbers.
 * ChangePassword reads, compares and writes within one transaction scope.
 */
#include "masters/AuthorityRules.h"

#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

const QString OldPasswordWrongText = u"古いパスワードが違います。"_s;
const QString NewPasswordMismatchText = u"新しいパスワードに間違いがあります。\rもう一度入力してください。"_s;

QStringList AuthorityLevelNames()
{
    return {u"制限なし"_s, u"レベル１(低)"_s, u"レベル２(中)"_s, u"レベル３(高)"_s};
}

QString AuthorityLevelName(int level)
{
    const QStringList names = AuthorityLevelNames();
    // Levels 0 to 3 pick their own name; -1 or 4 falls back to index 0.
    return names.value(level >= 0 && level < names.size() ? level : 0);
}

int AuthorityLevelOf(const QString& name)
{
    // indexOf gives -1 for an unknown text, which max raises to 0; "レベル２(中)" gives 2.
    return std::max(0, int(AuthorityLevelNames().indexOf(name)));
}

TPasswordChange ChangePassword(TDatabase& db, int level, const QString& oldPassword, const QString& newPassword,
                               const QString& confirmation)
{
    TTransactionScope scope(db);
    TQuery read(scope.Transaction(), u"SELECT \"PasswordStr\" FROM \"PasswordList\" WHERE \"Level\" = :LEVEL"_s);
    read.Param(u"LEVEL"_s).SetInteger(level);
    const QString stored = read.OpenFirst() ? read.Field(0).AsString() : QString();
    read.Close();
    // The old password is checked first, so OldWrong is returned even when the two new entries
    // differ as well.
    if (oldPassword != stored) return TPasswordChange::OldWrong;
    if (newPassword != confirmation) return TPasswordChange::NewMismatch;
    TQuery write(scope.Transaction(), u"UPDATE OR INSERT INTO \"PasswordList\" (\"Level\", \"PasswordStr\") "
                                      "VALUES (:LEVEL, :PASSWORD) MATCHING (\"Level\")"_s);
    write.Param(u"LEVEL"_s).SetInteger(level);
    write.Param(u"PASSWORD"_s).SetString(newPassword);
    write.Execute();
    scope.Commit();
    return TPasswordChange::Changed;
}
