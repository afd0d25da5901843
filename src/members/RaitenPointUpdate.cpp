/*
 * Decides whether a member may get today's visit points, and writes them. CheckCard and
 * CheckNumber both end in CheckVisit, which fills the member record that the caller then hands to
 * Add. An empty text means no refusal.
 */
#include "members/RaitenPointUpdate.h"

#include "app/CommonProcedures.h"
#include "devices/PointCardModule.h"
#include "model/PointDataModule.h"
#include "model/UnitRefusal.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

const QString TRaitenPointUpdate::AlreadyAddedText = u"本日はポイントを加算済みです。"_s;
const QString TRaitenPointUpdate::WalkInText = u"会員以外の方にはポイントを加算できません。"_s;

TRaitenPointUpdate::TRaitenPointUpdate(TDatabase& db, TMemberDataModule& members, TPointDataModule& points)
    : FDb(db), FMembers(members), FPoints(points)
{
}

QString TRaitenPointUpdate::CheckVisit(int number, const QDateTime& lastAccess, TMemberRecord& member) const
{
    if (number == 0)
        return WalkInText;
    if (!FMembers.GetMemberRecord(number, member))
        return u"この会員番号は未登録です。"_s;
    // The card's last access, or the member's last visit: once a business day.
    const QDateTime last = lastAccess.isValid() ? lastAccess : member.LastCome;
    // Business dates are compared, not times: a last visit on the same business date refuses, one
    // on the date before passes. A member without a valid last visit passes too.
    if (last.isValid() && GetBusinessDate(last) >= GetBusinessDate(TClock::Now()))
        return AlreadyAddedText;
    return {};
}

QString TRaitenPointUpdate::CheckCard(const TCardRead& card, TMemberRecord& member) const
{
    if (card.MemberNumber < 0)
        return u"カードが無効です。"_s;
    return CheckVisit(card.MemberNumber, card.AccessDt, member);
}

QString TRaitenPointUpdate::CheckNumber(int number, TMemberRecord& member) const
{
    return CheckVisit(number, QDateTime(), member);
}

bool TRaitenPointUpdate::Add(const TMemberRecord& member)
{
    if (member.Number == 0)
        throw EMemberError(WalkInText);
    // The time and the points are fixed before the unit of work, so a repeated attempt writes the
    // same values to all three records.
    const QDateTime now = TClock::Now();
    const int points = FPoints.GetRaitenPoint(member.MemberClass);
    return RunAskingWhileMemberBusy([&] {
        // The scope lives inside the lambda, so each attempt has a transaction of its own, and an
        // exception before Commit leaves it uncommitted.
        TTransactionScope scope(FDb);
        FMembers.AddRaitenPoint(member.Number, member.MemberClass, 0, points, 1, 0, 1, now, Currency(), Currency());
        FMembers.AddCareer(member.Number, 1, Currency(), now, now);
        FPoints.AddPointLog(member.Number, 0, points, now);
        scope.Commit();
    });
}
