#pragma once
// The check-in slip ("来店伝票") for the receipt printer: member, stand-by mark, table, start,
// planned end, persons, planned stay and the advance taken, in Shift-JIS byte widths.
//
//     const QString text = CheckInSlipText(slip, receipts.Text(), host.GetStamp(), host.PaperCutStr(0));

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

class TReceiptText;

struct TCheckInSlip {
    int MemberNumber = 0;          // 0: no member line
    QString MemberName;
    bool StandBy = false;
    int RoomNumber = 0;
    QDateTime CheckInTime;
    int StayMinutes = 0;
    int Persons = 0;
    Currency Advance;              // 0: no advance line
};

// The whole printout: stamp, header for the printer's width, the slip, person stamp and cut.
QString CheckInSlipText(const TCheckInSlip& slip, const TReceiptText& text, const QString& stamp,
                        const QString& paperCut);
