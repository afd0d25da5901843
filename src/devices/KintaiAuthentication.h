#pragma once
// The attendance identity check, worked out before any window opens: what the check asks of
// a cast or a staff member by the terminal's authentication type, the readers at hand and
// what the person has enrolled.
//
// Nobody is confirmed without something enrolled to check against: an empty password, no
// stored template or an all-zero fingerprint record is "not enrolled", told as such and never
// confirmed. A terminal without the reader its type names asks for the personal password.

#include "app/SystemPreset.h"
#include "platform/devices/FingerPrintReader.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TDatabase;

enum class TKintaiPerson { Cast, Staff };

// What a person has enrolled: "PasswordStr" and "FingerPrintData" of the person's row, both
// empty when there is no row.
struct TKintaiEnrolment {
    QString PasswordStr;
    QByteArray FingerPrintData;
};

// Reads the person's enrolment in a unit of its own, ended before the check asks anything.
TKintaiEnrolment ReadKintaiEnrolment(TDatabase& db, TKintaiPerson person, int code);

struct TKintaiReaders {
    bool FingerPrint = false;
    bool VeinPattern = false;
};

// What one check asks.
struct TKintaiCheck {
    enum TKind {
        kcNone,          // no check: the person is not confirmed
        kcPassword,      // Prompt, and Password confirms
        kcFingerPrint,   // a finger against FingerData
        kcVeinPattern,   // a palm against VeinPattern
        kcNotEnrolled,   // Message is told; the person is not confirmed
    };
    TKind Kind = kcNone;
    QString Prompt;
    QString Password;
    TSREX_INFO FingerData;
    QString VeinPattern;
    QString Message;
};

// The check by type. enrolment reads the person's row; it is not called for atNone and the
// common password, which need nothing of the person.
TKintaiCheck PlanKintaiCheck(TAuthenticationType type, TKintaiReaders readers, const QString& commonPassword,
                             const std::function<TKintaiEnrolment()>& enrolment);
