/*
 * Turns used points into a negative sales line on the bill and reads that line back. Enter checks
 * both limits before it writes, so a refusal leaves the bill as it was.
 */
#include "floor/settlement/PointDiscountEntry.h"

#include "model/OpenBill.h"
#include "model/PointDataModule.h"
#include "model/UriageDataModule.h"

using namespace Qt::StringLiterals;

TPointDiscountEntry::TPointDiscountEntry(TUriageDataModule& uriage, TPointDataModule& points, int rptr,
                                         int limitPoint, int memberClass, Currency limitAmount)
    : FUriage(uriage), FPoints(points), FRptr(rptr), FLimitPoint(limitPoint), FMemberClass(memberClass),
      FLimitAmount(limitAmount)
{
}

int TPointDiscountEntry::PresentPoints() const
{
    return FPoints.CalcDiscountPoint(FRptr, FMemberClass);
}

Currency TPointDiscountEntry::PresentDiscount() const
{
    return -FUriage.LoadBill(FRptr).Price(PointDiscountUriageCode);
}

Currency TPointDiscountEntry::Discount(int points) const
{
    return FPoints.GetPointPreset(FMemberClass).DiscountRate * points;
}

QString TPointDiscountEntry::Enter(int points)
{
    const Currency discount = Discount(points);
    if (points > FLimitPoint) return u"使用ポイントがポイント残高を超えています。"_s;
    if (discount > FLimitAmount) return u"割引金額が請求額を超えています。"_s;
    // The line is replaced, not added to. At 5 yen a point, 200 points write quantity 1 at -1000;
    // 0 points write quantity 0, which removes it. Both limits themselves are still allowed.
    FUriage.AddUriageToMeisai(FRptr, PointDiscountUriageCode, points == 0 ? 0 : 1, -discount, true);
    return {};
}
