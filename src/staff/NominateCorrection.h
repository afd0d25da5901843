#pragma once
// The correction of the cast credited with a settled order line (the line's "Tanto", on which
// the back points and the cast results rest): the settled receipts of a window of time, the
// lines of one receipt that carry a registered cast, and the change of a line's cast with its
// audit record (4002) in one unit of work. Nothing else of the sale changes: the line keeps
// the rank recorded when it was ordered, and the nominations of the sets stay as they were.
// Every list is read in a short unit of its own.

#include <QDateTime>
#include <QString>
#include <vector>

class TDatabase;
class TReigaiDataModule;

struct TNominateReceipt {
    qint64 ReceiptNo = 0;
    QDateTime CheckOutTime;
    int Person = 0;
    qint64 MemberNo = 0;
    QString MemberName;
    int Rptr = 0;
    QString Table;            // the table's number, or "ﾌﾛﾝﾄ" (front sale) / "ﾚｽﾄﾗﾝ" without one
    int Aiban = 0;            // co-serving casts of the receipt
    QString CompanionName;    // the receipt's nominated casts, "," between, at most 60 characters
};

struct TNominateLine {
    qint64 KeyNo = 0;
    int Quantity = 0;
    double Price = 0;         // quantity x unit price
    int MenuCode = 0;
    QString MenuItemName;
    int CompanionCode = 0;
    QString CompanionName;
};

class TNominateCorrection {
public:
    TNominateCorrection(TDatabase& db, TReigaiDataModule& reigai);

    // The window of a business day: from its change time to the same time a day later less a
    // millisecond.
    static std::pair<QDateTime, QDateTime> DayWindow(const QDate& day, const QTime& changeTime);
    // The receipts settled from from to to, by number.
    std::vector<TNominateReceipt> Receipts(const QDateTime& from, const QDateTime& to) const;
    // A receipt of that number was recorded (of any day).
    bool ReceiptExists(qint64 receiptNo) const;
    // The receipt's order lines whose cast is registered, by key.
    std::vector<TNominateLine> Lines(qint64 receiptNo) const;
    // "このメニューのキャストを花子から桃子に変更しますか？"
    static QString Question(const TNominateLine& line, const QString& newName);
    // The line is given to the cast newCode and the audit record written, both or neither
    // (the same cast again is written and audited too).
    void ChangeCast(qint64 receiptNo, const TNominateLine& line, int newCode, const QString& newName);

private:
    TDatabase& FDb;
    TReigaiDataModule& FReigai;
};
