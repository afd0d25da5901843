#pragma once
// Whether a received mail is a delivery-failure notice, and the address that failed: a notice
// by its subject ("returned mail", "undelivered") or its sender (MAILER-DAEMON, POSTMASTER@,
// ADMINISTRATOR); the address from the "To:" line of a mobile carrier's notice, otherwise from
// the first line holding "RFC822;" (then "TO:") in the main body and then in the text parts.
//
//     TReceivedMailKind kind = ClassifyReceivedMail(TMimeMessage::Parse(bytes));
//     if (kind.Notice && !kind.FailedAddress.isEmpty()) … MarkMailError(kind.FailedAddress);

#include <QString>
#include <QStringList>

struct TMimeMessage;

struct TReceivedMailKind {
    bool Notice = false;
    QString FailedAddress;   // empty when a notice names none
};

// Fragments of the senders' domains of the carriers whose notices name the address on "To:".
const QStringList& CarrierNoticeDomains();

TReceivedMailKind ClassifyReceivedMail(const TMimeMessage& mail, const QStringList& carrierDomains = CarrierNoticeDomains());
