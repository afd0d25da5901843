#pragma once
// The member register's work without a window: a member opened by number (the row read, or a
// new row with the defaults of its class), saved in one unit of work with its point log and
// audit records, deleted; its category choices, companions and visit history; the mail
// address's two halves and the carrier-domain check.
//
//     TMemberEntry entry(db, members, points, reigai, reload);
//     TMemberEntryRow row;
//     if (entry.Open(15, row) == TMemberEntry::orOpened) {
//         row.Values[u"SeisanPoint"_s] = 150;
//         entry.Save(row);        // the row, PointLog +30, audit 3001 "会員番号:15 120->150"
//     }

#include "model/QueryRows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class TDatabase;
class TMemberDataModule;
class TPointDataModule;
class TReigaiDataModule;

// One member as the register edits it: the columns of "Member" it shows by name, and what the
// protected figures were when it was opened.
struct TMemberEntryRow {
    int Number = 0;
    bool New = false;
    QVariantMap Values;
    int PointBuffer = 0;     // "SeisanPoint" as opened (0 for a new member)
    int RaitenBuffer = 0;    // "Raiten" as opened (0 for a new member)
};

// Another terminal is writing the member right now: "その会員は他の端末で登録中です。".
class EMemberEntryBusy : public std::runtime_error {
public:
    EMemberEntryBusy();
    static const QString Text;
};

// The visit count and last visit a change of the visit history left the member with.
struct TMemberVisitFigures {
    int Raiten = 0;
    QDateTime LastCome;      // invalid: no visit left
};

// A category's choices: detail number and name, by number.
using TCategoryChoices = std::vector<std::pair<int, QString>>;

class TMemberEntry {
public:
    // Reload runs after each committed change (every terminal then reads the member again).
    TMemberEntry(TDatabase& db, TMemberDataModule& members, TPointDataModule& points, TReigaiDataModule& reigai,
                 std::function<void()> reload = {});

    TMemberDataModule& Members() const { return FMembers; }

    // The columns the register edits (texts, dates, codes and flags, the categories).
    static const QStringList& EditColumns();

    enum TOpenResult { orOpened, orNew, orZero, orBusy };
    // Number 0 is refused (orZero); a row another terminal is writing now is orBusy (its lock
    // seen by the engine's error code); otherwise the row or a new one with the defaults.
    TOpenResult Open(int number, TMemberEntryRow& row) const;
    // A new member's class: its visit points 0 and the starting points of the class.
    void ChangeClass(TMemberEntryRow& row, int memberClass) const;

    // One unit of work: the row ("Renew" now; the settlement points and the visit count only
    // when changed since opening), then the point log of the change with audit 3001 and the
    // audit 3006 of a changed visit count. Throws (EMemberEntryBusy when another terminal
    // holds the member); nothing stays of a failed save.
    void Save(const TMemberEntryRow& row);
    // The member and, through the schema's cascading keys, its companions and visits.
    void Delete(int number);

    // "会員分類" followed by i in full-width digits where category i has no row.
    std::array<QString, 20> CategoryLabels() const;
    std::array<TCategoryChoices, 20> CategoryChoices() const;

    // The companions ("FriendNo", "Name"), by number.
    TQueryRows Friends(int number) const;
    void AddFriend(int number, int friendNo);
    void DeleteFriend(int number, int friendNo);

    // The visit history, newest first ("CheckOutTime", "Persons", "Amount", "Flag": 1 for an
    // accompanying visit, "ReceiptNo").
    TQueryRows Career(int number) const;
    // An accompanying visit on a settled receipt. The count rises by one only when the row is
    // new and the receipt is not the member's own visit; nothing when nothing changed.
    enum TAccompanyResult { arAdded, arAlreadyThere, arOwnVisit };
    TAccompanyResult AddAccompany(int number, qint64 receiptNo, TMemberVisitFigures& figures);
    // Takes an accompanying visit off; false when it was not there.
    bool DeleteAccompany(int number, qint64 receiptNo, TMemberVisitFigures& figures);

    // "a@b" → "a", "@b"; without an at sign the whole text is the local part.
    static std::pair<QString, QString> SplitMailAddress(const QString& address);
    // The carrier domains the domain list offers, each with its at sign.
    static const QStringList& CarrierDomains();
    // A known misspelling in the domain: the wrong fragment and its correction.
    static std::optional<std::pair<QString, QString>> CarrierMisspelling(const QString& domain);
    // The reading field's form of a composition's kana: half-width katakana ("やまだ" → "ﾔﾏﾀﾞ").
    static QString ReadingOf(const QString& kana);
    // The audit text of a changed figure: "会員番号:15 120->150".
    static QString ChangeText(int number, int before, int after);

private:
    TMemberVisitFigures CorrectComeCount(int number, int delta);

    TDatabase& FDb;
    TMemberDataModule& FMembers;
    TPointDataModule& FPoints;
    TReigaiDataModule& FReigai;
    std::function<void()> FReload;
};
