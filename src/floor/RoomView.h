#pragma once
// What a table tile shows, worked out from the table state without a window: the texts,
// colours and visibility of every element of the tile. TRoomForm applies it to its widgets.

#include "floor/FloorDisplay.h"
#include "model/RoomInfo.h"

#include <QColor>
#include <QDateTime>
#include <QString>

// Everything the drawing reads, gathered by the tile from the model and the floor screen.
struct TRoomViewInput {
    TRoomInfo Info;                 // RemainTime already recomputed
    QString RoomName;               // the preset's name
    QDateTime ReserveStart;         // the next reservation; null when none
    int MaxSetCount = 0;            // most charge sets of any guest
    int CurrentPerson = 0;          // guests not yet left
    bool HasMemo = false;
    QString ChargeRankName;         // rank of the first set of the first guest
    TCastNameList CastNames;
    Currency BilledAmount;
    TRoomDisplayItem DisplayItem = rdMemberName;
    QDateTime Now;
};

// One text element: hidden elements keep an empty text.
struct TRoomElement {
    bool Visible = false;
    QString Text;
    QColor Color = Qt::black;
    QColor Background;              // invalid: the element draws no background of its own
};

struct TRoomView {
    QColor Panel;
    QColor NumberColor = Qt::white;
    TRoomElement Name;
    TRoomElement Accompany;
    TRoomElement Person;
    bool PersonBold = false;
    TRoomElement StayTime;
    TRoomElement Memo;
    bool MemoBorder = false;        // the information line has a border, the state words none
    TRoomElement Reserve;
    bool CastNamesVisible = false;
    TCastNameList CastNames;
    bool ChargeStopVisible = false;
    bool MemoImageVisible = false;
};

// The panel colour of a vacant tile; a move is dropped only on a tile last drawn in it.
inline const QColor RoomVacantColor{160, 160, 164};

// The tile of a table state; reads the shared options, alert times and colours of SystemPreset.
TRoomView BuildRoomView(const TRoomViewInput& in);
