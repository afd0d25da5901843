/*
 * Builds the transport's account from the mail preset and two shared TLS switches, with every port
 * passed through the environment's port map.
 */
#include "app/MailAccount.h"

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"

using namespace Qt::StringLiterals;

int MailPort(int standardPort)
{
    const QString map = qEnvironmentVariable("ORVAN_MAIL_PORTS");
    // The first matching pair wins: with "25=2525,587=2587", port 587 passes over the first pair
    // and gives 2587. A malformed pair is skipped.
    for (const QString& pair : map.split(u',', Qt::SkipEmptyParts)) {
        const QStringList sides = pair.split(u'=');
        bool standardOk = false, otherOk = false;
        // value() gives an empty string for a missing side, which fails the conversion instead of
        // reading out of range.
        const int from = sides.value(0).trimmed().toInt(&standardOk), to = sides.value(1).trimmed().toInt(&otherOk);
        if (sides.size() == 2 && standardOk && otherOk && from == standardPort) return to;
    }
    return standardPort;
}

TMailAccount MailAccount(const TMailPreset& preset, TSystemPresetDataModule& settings)
{
    TMailAccount account;
    const int mode = preset.SMTPAuthentication;
    // Any mode other than 1 or 2 counts as no authentication.
    account.Authentication = mode == 1 ? maSmtpLogin : mode == 2 ? maPopBeforeSmtp : maNone;
    account.Smtp.Host = preset.SMTPServer.trimmed();
    account.Smtp.Port = MailPort(preset.UseSubmissionPort ? 587 : 25);
    if (account.Authentication == maSmtpLogin) {
        account.Smtp.User = preset.SMTPUserID;
        account.Smtp.Password = preset.SMTPPassword;
    }
    account.Smtp.RequireTls = settings.GetSharePresetBoolean(spSMTPSSL, false);
    account.Pop3.Host = preset.POP3Server.trimmed();
    account.Pop3.Port = MailPort(110);
    account.Pop3.User = preset.POP3UserID;
    account.Pop3.Password = preset.POP3Password;
    account.Pop3.RequireTls = settings.GetSharePresetBoolean(spPOP3SSL, false);
    account.From = preset.MailAddress.trimmed();
    return account;
}
