#pragma once
// Access levels of screens and sensitive operations. The table "Authority" gives a form or
// operation name a level, "PasswordList" gives each level a password; AuthorityLevelCheck
// asks for the password (the password prompt) when the name's level has one.
//
// The check fails closed: without a database connection, or when a lookup fails (logged as
// "GetAuthorityLevel…"), access is denied, and the operator is told why (an error prompt),
// so that a refused screen or close query does not just do nothing. Where several rows share a name, the strictest
// (highest) level holds. The typed text must equal the level's password exactly, or the
// master override code; any other text is refused with "パスワードが違います".
//
// Besides form names, callers pass "PasswordLevel1" to "PasswordLevel3" (those levels),
// "ComeCountEdit", "PointEdit", "EndProcess" and "QuitProcess".

#include <QString>
#include <functional>
#include <optional>

class TDatabase;
class QWidget;

class TAuthorityDataModule {
public:
    // Asks for a password: returns the modal result (1 = OK) and the typed text.
    using TPasswordPrompt = std::function<int(QString& password)>;

    // The prompt is the password form unless another is given.
    explicit TAuthorityDataModule(TDatabase& database, TPasswordPrompt prompt = {});
    ~TAuthorityDataModule();
    TAuthorityDataModule(const TAuthorityDataModule&) = delete;
    TAuthorityDataModule& operator=(const TAuthorityDataModule&) = delete;

    // True when the operator may open FormName (or run that operation) now.
    bool AuthorityLevelCheck(const QString& FormName);

    // The code that opens every level, whatever its password.
    static QString MasterOverrideCode() { return QStringLiteral("5284930176402851"); }

private:
    // Tells the operator that the check could not be made, and why.
    static void CheckFailed(const QString& reason);
    // The level of a name: 0 when unprotected, nothing when the lookup failed (and told).
    std::optional<int> GetAuthorityLevel(const QString& FormName);

    TDatabase& FDatabase;
    TPasswordPrompt FPrompt;
};
