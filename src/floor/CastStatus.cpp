/*
 * Builds the cast status board: totals for the head and one row per cast, then the text and
 * colours of each cell. FillCastStatusBoard counts guests in the floor's memory, saves the floor,
 * queries the casts' figures for the business day and sorts the rows. CastStatusCell then only
 * reads a finished row, so the name colours have to be set during the fill.
 */
#include "floor/CastStatus.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "model/FloorEvents.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfoDataModule.h"
#include "platform/JapaneseText.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

// The order is that of the board's columns from 3 on; CastStatusCell indexes into it, so moving an
// entry moves its column.
std::array<int, 12> TCastStatus::Counters() const
{
    return {ACompany1,        ACompany2,        Nominate1,       Nominate2,       ExtendNominate1,        ExtendNominate2,
            InStoreNominate1, InStoreNominate2, InStoreExtendNominate1, InStoreExtendNominate2, Other1, Other2};
}

// Reversed on purpose: the larger SortValue compares as smaller and so comes first.
int CompareCastStatus(const TCastStatus& a, const TCastStatus& b)
{
    if (a.SortValue < b.SortValue) return 1;
    if (a.SortValue > b.SortValue) return -1;
    return 0;
}

int TStatusList::AddItem()
{
    // Each row is allocated separately, so a reference from Get stays valid while the list grows
    // or is sorted.
    FItems.push_back(std::make_unique<TCastStatus>());
    return Count() - 1;
}

int TStatusList::Find(int code) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->CompanionCode == code) return i;
    return -1;
}

TCastStatus& TStatusList::Get(int index) const
{
    if (index < 0 || index >= Count()) throw std::out_of_range(u"Indexが範囲を超えています\rTStatusList"_s.toStdString());
    return *FItems[size_t(index)];
}

void TStatusList::Sort()
{
    // Stable, so casts with equal values keep the order in which the query returned them.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) { return CompareCastStatus(*a, *b) < 0; });
}

void SetNameColors(TCastStatus& cast)
{
    if (cast.SortValue <= 0) {
        cast.CompanionNameColor = QColor(192, 192, 192);
        cast.CompanionNameFontColor = Qt::black;
        return;
    }
    // One is green, two is yellow and three or more is red, each with white text.
    cast.CompanionNameColor = cast.SortValue == 1 ? QColor(0, 128, 0) : cast.SortValue == 2 ? QColor(204, 204, 0) : QColor(Qt::red);
    cast.CompanionNameFontColor = Qt::white;
}

void FillCastStatusBoard(TRoomInfoDataModule& rooms, const QDateTime& now, TCastStatusHead& head, TStatusList& list)
{
    head = {};
    list.Clear();
    const int lastRoom = std::min(rooms.Events().LastRoomIndex(), LastFloorPointer);
    for (int rptr = 0; rptr <= lastRoom; ++rptr) {
        if (rooms.GetRoomCondition(rptr) != rcStaying) continue;
        const TLateInEarlyOutList& guests = rooms.GetLateInEarlyOutList(rptr);
        head.Guests += guests.CurrentPerson(QDateTime());
        // Counts entries of the guest list that have not checked out, not persons: a nominating
        // entry adds one whatever its size.
        for (const auto& guest : guests)
            if (!guest->CheckOutTime.isValid() && guest->IsNominate()) ++head.Nominated;
        if (rooms.GetRoomOutCallStatus(rptr) > 0) ++head.Warnings;
    }

    // The check-out calls live in memory; the reads see them once the floor is saved.
    rooms.SaveRoomInfo();
    const QDate day = GetBusinessDate(now);
    const QDateTime dayStart(day, SystemPreset.UpdateTime);
    // With an update time of 05:00 the day runs from 05:00:00.000 to 04:59:59.999 on the next
    // date, so no moment belongs to two days.
    const QDateTime dayEnd = dayStart.addDays(1).addMSecs(-1);
    for (const TOperationStatus& row : rooms.OperationStatusQuery(day, dayStart, dayEnd)) {
        TCastStatus& cast = list.Get(list.AddItem());
        cast.CompanionCode = row.CompanionCode;
        cast.CompanionName = row.CompanionName;
        cast.IsBlink = row.F[0] > 0;
        cast.ACompany1 = row.F[1];
        cast.ACompany2 = row.F[2];
        // A nomination at a table where she is also extended counts as done, not as serving.
        cast.Nominate1 = row.F[3] + row.F34;
        // Moves F34 from one counter to the other and keeps their sum: 1 and 2 with F34 = 1 become
        // 2 and 1.
        cast.Nominate2 = row.F[4] - row.F34;
        cast.ExtendNominate1 = row.F[5];
        cast.ExtendNominate2 = row.F[6];
        cast.InStoreNominate1 = row.F[7] + row.F78;
        cast.InStoreNominate2 = row.F[8] - row.F78;
        cast.InStoreExtendNominate1 = row.F[9];
        cast.InStoreExtendNominate2 = row.F[10];
        cast.Other1 = row.F[11];
        cast.Other2 = row.F[12];
        // Uses the raw figures, before F34 and F78 are taken off, so order and name colour can
        // count more than the cells show. Widened first so that the sum cannot overflow an int.
        cast.SortValue = qint64(row.F[4]) + row.F[8];
        SetNameColors(cast);
    }
    head.OnDuty = list.Count();
    list.Sort();
}

TCastStatusCell CastStatusCell(const TCastStatus& cast, int column)
{
    TCastStatusCell cell;
    if (column == 0) {
        cell.Text = u"Ｔ"_s;
        cell.Align = Qt::AlignCenter;
    } else if (column == 1) {
        cell.Text = cast.CompanionName;
        cell.Background = cast.CompanionNameColor;
        cell.Ink = cast.CompanionNameFontColor;
    } else if (column == 2) {
        cell.Text = cast.IsBlink ? u"●"_s : QString();
        cell.Ink = Qt::red;
        cell.Align = Qt::AlignCenter;
    } else if (column >= 3 && column < CastStatusColumns) {
        // Column 4 reads entry 1, ACompany2; zero is shown as a blank cell without highlight.
        const int value = cast.Counters()[size_t(column - 3)];
        cell.Text = value == 0 ? QString() : ToZenkaku(QString::number(value));
        cell.Align = Qt::AlignRight | Qt::AlignVCenter;
        // The "now serving" counters sit in the even columns.
        if (value != 0 && column % 2 == 0) cell.Background = QColor(0, 255, 255);
    }
    return cell;
}
