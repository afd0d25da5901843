/*
 * Undoes a settled sale's effect on its member by booking the same figures with the opposite sign.
 * Reverse removes the history row first, because that call yields the sales figure needed later,
 * then works out the points, logs them and corrects the member's totals. It opens no transaction
 * of its own, so the caller must have one open.
 */
#include "floor/settlement/MemberVisitReversal.h"

#include "app/CommonProcedures.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "model/RoomInfo.h"
#include "platform/Clock.h"

TReversedVisit ReversedVisitOf(const TRoomInfo& sale, int rptr, qint64 receiptNo, const QDateTime& checkOut,
                               Currency urikake)
{
    return {.Rptr = rptr, .ReceiptNo = receiptNo, .MemberNumber = sale.MemberNumber, .MemberClass = sale.MemberClass,
            .Persons = sale.Person, .CheckInTime = sale.CheckInTime, .CheckOutTime = checkOut, .Urikake = urikake};
}

TMemberVisitReversal::TMemberVisitReversal(TMemberDataModule& members, TPointDataModule& points)
    : FMembers(members), FPoints(points)
{
}

TMemberVisitReversal::TResult TMemberVisitReversal::Reverse(const TReversedVisit& visit)
{
    if (visit.MemberNumber == 0) return {};
    const Currency sales = FMembers.DelCareer(visit.MemberNumber, visit.CheckInTime);   // minus the visit's sales
    TResult points;
    points.Point2 = -FPoints.GetRaitenPoint(visit.MemberClass);
    // Points spent come back while points earned go: 30 earned and 10 spent give -30 + 10 = -20.
    points.Point1 = -FPoints.CalcPoint(visit.Rptr, visit.MemberClass) +
                    FPoints.CalcDiscountPoint(visit.Rptr, visit.MemberClass);
    FPoints.AddPointLog(visit.MemberNumber, points.Point1, points.Point2, TClock::Now());
    const int stay = SignedMinutesBetween(visit.CheckOutTime, visit.CheckInTime);
    // sales is already negative as DelCareer returned it; the stay, persons and receivable are
    // negated here.
    FMembers.AddRaitenPoint(visit.MemberNumber, visit.MemberClass, points.Point1, points.Point2, -1, -stay,
                            -visit.Persons, visit.CheckOutTime, sales, -visit.Urikake);
    FMembers.CancelRankup(static_cast<int>(visit.ReceiptNo));
    return points;
}
