/*
 * Reads what a person has enrolled and decides from it, without any window, which check to run.
 * The decision is returned as a TKintaiCheck, whose Kind tells the form which of the other fields
 * to use. The database read is passed in as a function, so it happens only for types that depend
 * on the person.
 */
#include "devices/KintaiAuthentication.h"

#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TKintaiEnrolment ReadKintaiEnrolment(TDatabase& db, TKintaiPerson person, int code)
{
    TKintaiEnrolment enrolment;
    TTransactionScope scope(db, {.ReadOnly = true});
    // The person selects the table; the columns are the same, in the order that Field(0) and
    // Field(1) rely on.
    TQuery q(scope.Transaction(), person == TKintaiPerson::Staff
                                      ? u"SELECT \"PasswordStr\", \"FingerPrintData\" FROM \"Staff\" WHERE \"Code\" = :C_CODE"_s
                                      : u"SELECT \"PasswordStr\", \"FingerPrintData\" FROM \"Companion\" WHERE \"Code\" = :C_CODE"_s);
    q.Param(u"C_CODE"_s).SetInteger(code);
    // With no row both fields stay empty, which PlanKintaiCheck later reports as not enrolled.
    if (q.OpenFirst()) {
        enrolment.PasswordStr = q.Field(0).AsString();
        enrolment.FingerPrintData = q.Field(1).AsBlob();
    }
    q.Close();
    scope.Commit();
    return enrolment;
}

TKintaiCheck PlanKintaiCheck(TAuthenticationType type, TKintaiReaders readers, const QString& commonPassword,
                             const std::function<TKintaiEnrolment()>& enrolment)
{
    TKintaiCheck check;
    const auto notEnrolled = [&check](const QString& message) {
        check.Kind = TKintaiCheck::kcNotEnrolled;
        check.Message = message;
        return check;
    };
    const auto password = [&check](const QString& prompt, const QString& expected) {
        check.Kind = TKintaiCheck::kcPassword;
        check.Prompt = prompt;
        check.Password = expected;
        return check;
    };
    switch (type) {
    case atCommonPassword:
        if (commonPassword.isEmpty()) return notEnrolled(u"共通パスワードが設定されていません"_s);
        return password(u"共通パスワードを入力してください"_s, commonPassword);
    case atPassword:
    case atFingerPrint:
    case atVeinPattern:
        break;
    case atNone:
    // An unknown type is treated like atNone: Kind stays kcNone, and the form confirms nobody.
    default:
        return check;
    }

    const TKintaiEnrolment person = enrolment();
    // Example: atFingerPrint with readers.FingerPrint false skips both reader branches and asks
    // for PasswordStr, even when a fingerprint is stored.
    if (type == atFingerPrint && readers.FingerPrint) {
        check.FingerData = TSREX_INFO::FromBytes(person.FingerPrintData);
        if (check.FingerData.IsBlank()) return notEnrolled(u"指紋が登録されていません"_s);
        check.Kind = TKintaiCheck::kcFingerPrint;
        return check;
    }
    if (type == atVeinPattern && readers.VeinPattern) {
        // The same column serves both readers: raw template bytes for a finger, UTF-8 text for a
        // vein pattern.
        check.VeinPattern = QString::fromUtf8(person.FingerPrintData);
        if (check.VeinPattern.isEmpty()) return notEnrolled(u"静紋が登録されていません"_s);
        check.Kind = TKintaiCheck::kcVeinPattern;
        return check;
    }
    // The personal password, also where the terminal lacks the reader of its type.
    if (person.PasswordStr.isEmpty()) return notEnrolled(u"パスワードが登録されていません"_s);
    return password(u"パスワードを入力してください"_s, person.PasswordStr);
}
