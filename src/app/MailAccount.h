#pragma once
// The store's mail account as the transport takes it, from the mail settings: the SMTP server
// on the submission port (587) or the standard one (25), its login with authentication 1, the
// POP3 mailbox on 110 (its login also before sending with authentication 2), STARTTLS taken
// whenever a server offers it and required when the account's TLS setting says so.
//
// $ORVAN_MAIL_PORTS maps those ports to others ("25=2525,587=2587,110=2110"): how a trial run
// or a test reaches a mail server of its own on loopback. Off unless set.
//
//     const TMailAccount account = MailAccount(MailPreset, modules.Settings());
//     if (account.Authentication == maPopBeforeSmtp) PopBeforeSmtp(account.Pop3);
//     TSmtpSession smtp(account.Smtp);

#include "platform/MailTransport.h"

struct TMailPreset;
class TSystemPresetDataModule;

enum TMailAuthentication { maNone = 0, maSmtpLogin = 1, maPopBeforeSmtp = 2 };

struct TMailAccount {
    TMailServer Smtp, Pop3;
    TMailAuthentication Authentication = maNone;
    QString From;   // the sender address, bare
};

// settings gives the TLS switches (spSMTPSSL, spPOP3SSL) that the preset record does not hold.
TMailAccount MailAccount(const TMailPreset& preset, TSystemPresetDataModule& settings);
// The port the program uses for a standard mail port, after $ORVAN_MAIL_PORTS.
int MailPort(int standardPort);
