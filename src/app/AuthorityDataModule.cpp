#include "app/AuthorityDataModule.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/forms/PassWordCheckForm.h"
#include "platform/db/TransactionScope.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

const QString PasswordRefusedText = u"パスワードが違います"_s;

// The password of a level; empty when there is none. Throws on a database failure.
QString ReadPassword(TDatabase& db, int level)
{
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"PasswordStr\" FROM \"PasswordList\" WHERE \"Level\" = :LEVEL"_s);
    q.Param(u"LEVEL"_s).SetInteger(level);
    const QString password = q.OpenFirst() && !q.Field(0).IsNull() ? q.Field(0).AsString() : QString();
    q.Close();
    scope.Commit();
    return password;
}
} // namespace

TAuthorityDataModule::TAuthorityDataModule(TDatabase& database, TPasswordPrompt prompt)
    : FDatabase(database)
    , FPrompt(std::move(prompt))
{
    if (!FPrompt)
        FPrompt = [](QString& password) {
            TPassWordCheckForm form(QApplication::activeWindow());
            return form.EnterPassWord(password);
        };
}

TAuthorityDataModule::~TAuthorityDataModule() = default;

void TAuthorityDataModule::CheckFailed(const QString& reason)
{
    Prompt().Error(u"権限の確認ができないため、この操作は行えません。\r"_s + reason);
}

std::optional<int> TAuthorityDataModule::GetAuthorityLevel(const QString& FormName)
{
    if (FormName == u"PasswordLevel1"_s) return 1;
    if (FormName == u"PasswordLevel2"_s) return 2;
    if (FormName == u"PasswordLevel3"_s) return 3;
    // Both cast salary export screens share one level.
    const QString name = FormName == u"CompanionSalaryCSVExportFormB"_s ? u"CompanionSalaryCSVExportForm"_s : FormName;
    try {
        TTransactionScope scope(FDatabase, {.ReadOnly = true});
        // Several rows under one name: the strictest level holds.
        TQuery q(scope.Transaction(), u"SELECT MAX(\"AuthorityLevel\") FROM \"Authority\" WHERE \"FormName\" = :FNAME"_s);
        q.Param(u"FNAME"_s).SetString(name);
        const int level = q.OpenFirst() && !q.Field(0).IsNull() ? int(q.Field(0).AsInteger()) : 0;
        q.Close();
        scope.Commit();
        return level;
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(u"GetAuthorityLevel"_s + QString::fromUtf8(e.what()));
        CheckFailed(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

bool TAuthorityDataModule::AuthorityLevelCheck(const QString& FormName)
{
    // The lookup's unit attaches again after the server went away; while it is away, or with
    // the connection closed, the lookup fails and says so.
    const std::optional<int> level = GetAuthorityLevel(FormName);
    if (!level) return false;
    if (*level <= 0) return true;
    QString password;
    try {
        password = ReadPassword(FDatabase, *level);
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(u"GetAuthorityLevel"_s + QString::fromUtf8(e.what()));
        CheckFailed(QString::fromUtf8(e.what()));
        return false;
    }
    if (password.isEmpty()) return true;
    QString typed;
    if (FPrompt(typed) != 1) return false;
    if (typed == MasterOverrideCode() || typed == password) return true;
    // Said, so that staff can tell a wrong password from a click that missed.
    Prompt().Warning(PasswordRefusedText);
    return false;
}
