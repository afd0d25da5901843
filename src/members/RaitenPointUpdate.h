#pragma once
// The visit points of a member who drops in without a sale, at most once a business day: the
// check of the card read or the number typed, and the visit, its point log and the member's
// figures written in one unit of work.
//
//     TRaitenPointUpdate update(db, members, points);
//     TMemberRecord member;
//     if (const QString refusal = update.CheckNumber(15, member); refusal.isEmpty())
//         update.Add(member);     // MemberCareer, PointLog (0, V), Raiten + 1, RaitenPoint + V

#include "model/MemberDataModule.h"

#include <QDateTime>
#include <QString>

class TDatabase;
class TPointDataModule;
struct TCardRead;

class TRaitenPointUpdate {
public:
    TRaitenPointUpdate(TDatabase& db, TMemberDataModule& members, TPointDataModule& points);

    // The refusal of a card ("カードが無効です。", "この会員番号は未登録です。", "本日は
    // ポイントを加算済みです。" while the card's last access lies in today's business day);
    // empty, with the member read, when the points may be added.
    QString CheckCard(const TCardRead& card, TMemberRecord& member) const;
    // The same for a typed number, by the member's last visit; the walk-in number 0 is refused.
    QString CheckNumber(int number, TMemberRecord& member) const;

    // One unit of work, now: the visit (1 person, nothing spent), the point log (0, the
    // class's visit points) and the member's visit points, count, guests and last visit. A
    // member another terminal holds is asked about outside the unit (false after Cancel).
    // Throws EMemberError for the walk-in number or a member no longer there.
    bool Add(const TMemberRecord& member);

    static const QString AlreadyAddedText;   // "本日はポイントを加算済みです。"
    static const QString WalkInText;         // "会員以外の方にはポイントを加算できません。"

private:
    QString CheckVisit(int number, const QDateTime& lastAccess, TMemberRecord& member) const;

    TDatabase& FDb;
    TMemberDataModule& FMembers;
    TPointDataModule& FPoints;
};
