#pragma once
// The point discount of a member's bill: points used at the member class's rate (yen per
// point) as the negative sales line 90. At most the member's balance, and a discount no
// larger than the bill before tax.
//
//     TPointDiscountEntry points(uriage, pointModule, rptr, balance, memberClass, billBeforeTax);
//     if (const QString refused = points.Enter(used); !refused.isEmpty()) … warn, stay …

#include "platform/Currency.h"

#include <QString>

class TPointDataModule;
class TUriageDataModule;

class TPointDiscountEntry {
public:
    TPointDiscountEntry(TUriageDataModule& uriage, TPointDataModule& points, int rptr, int limitPoint, int memberClass,
                        Currency limitAmount);

    // The points the table's discount line stands for now.
    int PresentPoints() const;
    // The discount the line holds now (0 without one).
    Currency PresentDiscount() const;
    Currency Discount(int points) const;
    // Writes the discount in one unit of work (0 points removes it) and returns ""; or
    // returns why it was refused, with nothing written.
    QString Enter(int points);

private:
    TUriageDataModule& FUriage;
    TPointDataModule& FPoints;
    int FRptr;
    int FLimitPoint;
    int FMemberClass;
    Currency FLimitAmount;
};
