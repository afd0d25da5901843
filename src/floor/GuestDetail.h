#pragma once
// The guest details of a party, without a window: one row per guest with its arrival time,
// charge rank, working charge sets, charge, nomination kind and cast, additional casts; the
// planned stay from the largest base time of the ranks chosen; the total. TCheckInForm2 shows
// it; check-in and the additional arrival take the confirmed guest sets. Nothing is written.
//
//     TGuestDetail detail(modules);
//     detail.Open(rptr, 0, memberNo, persons, stayMinutes, false);
//     detail.SetRank(2, 5);
//     detail.Confirm(guests);             // the rows shown, as guest sets

#include "model/LateInEarlyOut.h"
#include "model/RoomInfo.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TDataModules;

struct TGuestRow {
    QString TimeText;              // "hh:nn"
    int Rank = 1;                  // 1..20
    Currency Charge;
    int MenuCode = 0;              // the main nomination's kind
    int CastCode = 0;              // its cast, 0: "指名なし"
    std::vector<std::pair<int, int>> ExtraCasts;   // further (menu code, cast) of the row
    TSetChargeRankList Sets;       // the working charge sets
};

class TGuestDetail {
public:
    static constexpr int MaxRows = 99;
    // A stay from 24 hours up is cut to this (a stay is kept as a time of day).
    static constexpr int MaxStayMinutes = 23 * 60 + 59;

    explicit TGuestDetail(TDataModules& modules);

    // The rows for persons guests of table rptr (baseNsuu already seated), all arriving now.
    // lateIn: guests joining a seated party. stayMinutes is shown until the ranks replace it.
    void Open(int rptr, int baseNsuu, int memberNo, int persons, int stayMinutes, bool lateIn);

    int Persons() const { return FPersons; }
    // Rows up to persons are made (never removed) and shown; every row priced again.
    void SetPersons(int persons);
    int RowCount() const { return int(FRows.size()); }
    const TGuestRow& Row(int n) const { return *FRows.at(size_t(n - 1)); }   // 1-based

    // The default rank warning was given (the table has no rank): rank 1 is used.
    bool NoTableRank() const { return FNoTableRank; }
    int DefaultRank() const { return FDefaultRank; }
    void SetRank(int n, int rank);
    void SetBulkRank(int rank);
    // Late arrival: the row's arrival time, then its charge and the total again.
    void SetRowTime(int n, int hour, int minute);
    // Late arrival, "最初から滞在していた事にする": every row from the table's check-in over its
    // planned stay, nominations cleared and closed; unticked: the rows arrive now again.
    void SetFirstTime(bool on);
    bool FirstTime() const { return FFirstTime; }
    void SetKind(int n, int menuCode);
    void SetCast(int n, int castCode);
    void SetExtraCasts(int n, std::vector<std::pair<int, int>> casts);

    int PlannedMinutes() const { return FStayMinutes; }
    // The rows shown.
    Currency Total() const;
    // "hh:nn" as a moment of the present business day.
    QDateTime DatedTime(const QString& hhnn) const;

    // The rows shown as guest sets (nominations of a cast only); the log line's text after
    // caption.
    void Confirm(TLateInEarlyOutList& guests) const;
    QString LogText(const QString& caption) const;
    // Late arrival, on the confirmed guest sets (guest r from row r + 1): a guest whose time is
    // not the table's check-in is dated from it over the planned stay (until now at least) and
    // keeps its sets; one who arrived with the table is priced from the table's check-in over
    // the table's planned stay with its sets rebuilt. Periods charged beyond a guest's sets
    // become sets of their own, each with the extension items of the first set's nominations
    // (kind carrying the extension option, cast named); their prices go into totalCharge.
    void DateLateGuests(TLateInEarlyOutList& guests, Currency& totalCharge) const;

private:
    void InitRow(TGuestRow& row) const;
    void CalcRowCharge(int n);
    void CalcPlannedStay(const QDateTime& lookup);
    QDateTime LookupTime(int n) const;
    void RecalcAll();

    TDataModules& FModules;
    int FRptr = 0;
    int FBaseNsuu = 0;
    int FMemberNo = 0;
    int FPersons = 1;
    int FStayMinutes = 0;
    bool FLateIn = false;
    bool FFirstTime = false;
    bool FNoTableRank = false;
    int FDefaultRank = 1;
    QDateTime FInTime;
    TRoomInfo FRoomInfo;
    std::vector<std::unique_ptr<TGuestRow>> FRows;
};
