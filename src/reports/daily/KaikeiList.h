#pragma once
// "会計リスト表示": a row per receipt settled in the business day with its bill, its charge sets
// started in the day, its nomination and other orders and the casts nominated on it (A, B, other
// nominations and accompanied arrivals). Shown by KaikeiListReport; the printed list is A4
// landscape with the names parted by blanks instead of ",".

#include "reports/daily/DailyList.h"

#include <map>

struct TKaikeiListRow {
    qint64 ReceiptNo = 0;
    qint64 MemberNo = 0;
    QString MemberName;
    QDateTime CheckInTime, CheckOutTime;
    int Person = 0;
    Currency KaikeiKingaku;
    int SetCount = 0;
    Currency SetCharge;
    qint64 NominateCount = 0;
    Currency NominateCharge, OrderCharge;
    QString ARankNominate, BRankNominate, OtherNominate, AccompanyNominate;
};

// The nominated casts of each receipt, by receipt number: "," between the names.
using TNominateList = std::map<qint64, QString>;
void AddNominateName(TNominateList& list, qint64 receiptNo, const QString& name);

class TKaikeiList : public TDailyRowsList<TKaikeiListRow> {
public:
    TKaikeiList();
    QString CsvFileName(const QDate& day) const override;
    void Read(TDatabase& db, const TReportPeriod& day) override;
    TReportTable Table() const override;
    // The printed list: the grid's columns with "Ａ指名" and the names parted by blanks.
    TReportTable PrintTable() const;
};
