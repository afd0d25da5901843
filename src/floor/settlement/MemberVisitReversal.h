#pragma once
// Takes back what a settled sale gave its member, for the cancels of a settlement, of a front
// sale and the deletion of a receipt: the visit-history row, the settlement points the visit
// earned (the points it spent on a point discount given back), the visit points, one visit,
// the stay, the persons, the sales and the receivable, and a rank-up the settlement made. It
// runs inside the caller's unit of work, so the sale's deletion and this reversal stand or fall
// together and a retry after a failure reverses once.
//
//     TTransactionScope unit(db);
//     … delete the sale …
//     const auto points = TMemberVisitReversal(members, points).Reverse(visit);
//     unit.Commit();

#include "platform/Currency.h"

#include <QDateTime>

class TMemberDataModule;
class TPointDataModule;
struct TRoomInfo;

struct TReversedVisit {
    int Rptr = 0;              // the open bill holding the sale's lines (the table, or 999)
    qint64 ReceiptNo = 0;
    int MemberNumber = 0;      // 0: nothing to take back
    int MemberClass = 0;
    int Persons = 0;
    QDateTime CheckInTime, CheckOutTime;
    Currency Urikake;          // the receivable recorded with the receipt
};

// The visit of a recorded sale: member, class, persons and check-in from the sale's table
// record, its lines in the open bill rptr, settled at checkOut with the receivable urikake.
TReversedVisit ReversedVisitOf(const TRoomInfo& sale, int rptr, qint64 receiptNo, const QDateTime& checkOut,
                               Currency urikake);

class TMemberVisitReversal {
public:
    TMemberVisitReversal(TMemberDataModule& members, TPointDataModule& points);

    // The points booked back: Point1 the settlement points, Point2 the visit points (both
    // negative or 0), as the point log carries them.
    struct TResult {
        int Point1 = 0, Point2 = 0;
    };
    TResult Reverse(const TReversedVisit& visit);

private:
    TMemberDataModule& FMembers;
    TPointDataModule& FPoints;
};
