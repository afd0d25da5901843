#pragma once
// The cast status board without a window: the head line (guests in the house, casts on duty,
// nominated and free guests, pending check-out calls) and one TCastStatus per cast on duty with
// its twelve counters, the colour of its name and its red mark, ordered busiest first. The
// figures come from the table model's grouped reads (TRoomInfoDataModule::OperationStatusQuery).
//
//     TCastStatusHead head;
//     TStatusList list;
//     FillCastStatusBoard(modules.Rooms(), TClock::Now(), head, list);

#include <QColor>
#include <QDateTime>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class TRoomInfoDataModule;

// Suffix 1: settled today; suffix 2: at the tables staying now.
class TCastStatus {
public:
    int CompanionCode = 0;
    QString CompanionName;
    qint64 SortValue = 0;                 // nominated guests served now (本指名 and 場内指名)
    QColor CompanionNameColor;            // background of the name
    QColor CompanionNameFontColor;
    bool IsBlink = false;                 // one of her tables has a pending check-out call
    int ACompany1 = 0;
    int ACompany2 = 0;
    int Nominate1 = 0;
    int Nominate2 = 0;
    int ExtendNominate1 = 0;
    int ExtendNominate2 = 0;
    int InStoreNominate1 = 0;
    int InStoreNominate2 = 0;
    int InStoreExtendNominate1 = 0;
    int InStoreExtendNominate2 = 0;
    int Other1 = 0;
    int Other2 = 0;

    // The twelve counters in the order above (the board's columns 3 to 14).
    std::array<int, 12> Counters() const;
};

// The board's sort: 1 when a's SortValue is smaller, -1 when greater, 0 when equal, so that
// sorting by it puts the busiest first.
int CompareCastStatus(const TCastStatus& a, const TCastStatus& b);

// The casts of the board; owns them.
class TStatusList {
public:
    // A new cast at the end; its index.
    int AddItem();
    // The index of the cast with that code, -1 when absent (the first from the front).
    int Find(int code) const;
    // Throws std::out_of_range ("Indexが範囲を超えています" CR "TStatusList") for a bad index.
    TCastStatus& Get(int index) const;
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Busiest first (CompareCastStatus); the order among equals is kept.
    void Sort();

private:
    std::vector<std::unique_ptr<TCastStatus>> FItems;
};

struct TCastStatusHead {
    int Guests = 0;        // "滞在客数": guests who have not left, at the staying tables
    int OnDuty = 0;        // "出勤数"
    int Nominated = 0;     // "指名客数": guest sets not left that hold a nomination
    int Warnings = 0;      // "警告": staying tables with a pending check-out call

    int Difference() const { return OnDuty - Guests; }   // "差"
    int Free() const { return Guests - Nominated; }        // "フリー客数"
};

// The name's background and text colours by SortValue: silver and black up to 0, green 1,
// olive yellow 2, red from 3 (white text on the coloured ones).
void SetNameColors(TCastStatus& cast);

// Saves the floor so that the reads see it, then fills the head line and the casts on duty of
// the business day at now, coloured and sorted.
void FillCastStatusBoard(TRoomInfoDataModule& rooms, const QDateTime& now, TCastStatusHead& head, TStatusList& list);

// One cell of a board row (15 columns): text, colours and alignment.
struct TCastStatusCell {
    QString Text;
    QColor Background;     // invalid: the grid's own
    QColor Ink;            // invalid: the grid's own
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
};
constexpr int CastStatusColumns = 15;
TCastStatusCell CastStatusCell(const TCastStatus& cast, int column);
