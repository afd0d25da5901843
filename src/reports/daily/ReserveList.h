#pragma once
// "予約一覧": the reservations of one business day in order of their start time, those of a
// table with a preset only, listed on the screen and printed as the A4 list "予約一覧表" (the
// title, the store, the day and the moment of printing on every page, the columns parted by
// lines). The list is read when the screen opens and when Enter is pressed in a date field;
// a date that does not exist beeps and keeps the focus, the list staying as it was.

#include "model/ReportPeriod.h"

#include <vector>

struct TReportDefinition;

struct TReserveListRow {
    QDateTime StartTime, EndTime;
    int Persons = 0;
    int RoomNumber = 0;
    qint64 MemberNo = 0;
    QString Name;
};

// The reservations starting in window, by start time.
std::vector<TReserveListRow> ReadReserveList(TDatabase& db, const TTimeWindow& window);

TReportDefinition ReserveListReport(TDatabase& db);
