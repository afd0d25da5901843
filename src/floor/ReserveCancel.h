#pragma once
// The open reservations as the cancel screen lists them, and the deletion of one, without a
// window. The list is read in a short unit of its own, so no transaction waits on the staff;
// a deletion is one unit of work, after which every terminal's marks follow.

#include <QDateTime>
#include <QString>
#include <vector>

class TDatabase;
class TReserveDataModule;
class TSocketDataModule;

struct TOpenReserve {
    int KeyNo = 0;
    QDateTime StartTime;
    int StayMinutes = 0;
    int Persons = 0;
    int RoomNumber = 0;
    QString Name;
};

class TReserveCancel {
public:
    TReserveCancel(TDatabase& db, TReserveDataModule& reserve, TSocketDataModule* sockets);

    // Every open reservation by start time.
    void Load();
    const std::vector<TOpenReserve>& Rows() const { return FRows; }

    // The confirmation asked before deleting a row.
    static QString Question(const TOpenReserve& row);
    // Asks, then deletes the row's reservation (unless a check-in has taken it meanwhile) and
    // reads the list again; false when the staff said no.
    bool Delete(int row);

private:
    TDatabase& FDb;
    TReserveDataModule& FReserve;
    TSocketDataModule* FSockets;
    std::vector<TOpenReserve> FRows;
};
