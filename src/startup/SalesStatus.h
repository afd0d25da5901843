#pragma once
// The figures of the floor screen's summary panel for the current business day: takings,
// guests and tables present, casts on duty, their difference and the turnover.

#include "platform/Currency.h"

#include <QDate>
#include <QString>

class TDatabase;
class TRoomInfoDataModule;
class TRoomPresetDataModule;

struct TSalesStatusValues {
    Currency Uriage;          // "売上": the payments of the sales checked out in the day
    int Kyakusuu = 0;         // "客数": guests present now
    int Kumisuu = 0;          // "組数": tables staying or after check-out
    int Companion = 0;        // "出勤": casts on duty
    int Sub = 0;              // "差": casts on duty − guests present
    double Rate = 0;          // "回転率": (settled guests + guests present) / guests per turnover
    QString RateText() const; // "%5.2f" in full-width characters
};

class TSalesStatus {
public:
    TSalesStatus(TDatabase& db, TRoomInfoDataModule& rooms, TRoomPresetDataModule& presets);

    // The figures now; the floor loops end at lastRoomIndex. Writes the durations to the log.
    TSalesStatusValues Calc(int lastRoomIndex);

    // Casts of business date date who clocked in and not out.
    static int CastsOnDuty(TDatabase& db, const QDate& date);

private:
    TDatabase& FDb;
    TRoomInfoDataModule& FRooms;
    TRoomPresetDataModule& FPresets;
};
