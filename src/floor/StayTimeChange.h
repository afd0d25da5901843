#pragma once
// Lengthening or shortening a staying table's planned stay by a number of minutes, without
// sets or orders ("延長処理"): the time checks, keeping clear of the table's next reservation
// and the change itself as one unit of work. The refusals and the question go through Prompt().
//
//     TStayTimeChange change(modules.Rooms(), modules.Reserve());
//     change.Open(rptr);                                       // check-out time = now
//     if (change.Apply(rptr, 30, false) != stRefused) close(); // +30 minutes

class TReserveDataModule;
class TRoomInfoDataModule;
class QString;

enum TStayTimeResult {
    stRefused,   // a warning was shown; the table is unchanged and the dialog stays
    stAbandoned, // "いいえ" to the reservation question; unchanged, the dialog closes
    stChanged    // the planned stay changed
};

class TStayTimeChange {
public:
    TStayTimeChange(TRoomInfoDataModule& rooms, TReserveDataModule& reserve) : FRooms(rooms), FReserve(reserve) {}

    // The dialog opened: the table's check-out time becomes now.
    void Open(int rptr);
    // Lengthens (reduce false) or shortens the planned stay by minutes.
    TStayTimeResult Apply(int rptr, int minutes, bool reduce);

private:
    TRoomInfoDataModule& FRooms;
    TReserveDataModule& FReserve;
};
