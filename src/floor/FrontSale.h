#pragma once
// The front sale: goods sold at the counter without a table, billed on the pseudo table 128
// ("FRONT"). Preparing a sale replaces what the pseudo table held (its bill lines and its
// state) in one unit of work; the sale loop then runs order entry and the settlement on it
// alternately until the sale is settled.
//
// The pseudo table is one for the whole system. A terminal therefore holds it from the
// preparation until its sale loop has ended: another terminal's preparation meanwhile is
// refused with "他の端末で処理中です。" and writes nothing, so no terminal replaces the lines of
// a sale another one is still entering or settling.
//
//     TFrontSale sale(modules);
//     if (sale.Prepare(member, persons)) sale.RunSaleLoop(owner);   // the hold ends with the loop

#include "model/RoomInfo.h"

#include <QDateTime>
#include <memory>

class QWidget;
class TDataModules;
class TFrontTableLock;
struct TMemberRecord;

// The pseudo table's state for a sale to member (number 0: no member) with persons at now.
TRoomInfo FrontSaleRoomInfo(const TMemberRecord& member, int persons, const QDateTime& now);

class TFrontSale {
public:
    explicit TFrontSale(TDataModules& modules);
    ~TFrontSale();
    TFrontSale(const TFrontSale&) = delete;
    TFrontSale& operator=(const TFrontSale&) = delete;

    // Takes the pseudo table for this terminal and writes the new sale on it. False, said and
    // nothing written, when another terminal holds the table or the write failed; the hold is
    // then given up.
    bool Prepare(const TMemberRecord& member, int persons);
    // This terminal holds the pseudo table for a prepared sale.
    bool Held() const { return bool(FLock); }
    // Order entry for 128 and, after it returned 1, the settlement, alternately while the
    // settlement neither returns 1 nor recorded the sale and order entry returns 1; both from
    // the screen registry. The
    // hold ends with it, however it ends. Returns the first order entry's result (mrCancel
    // when nothing was prepared or a screen is not registered).
    int RunSaleLoop(QWidget* owner);
    // Gives the hold up without a sale loop.
    void Release();

private:
    TDataModules& FModules;
    std::unique_ptr<TFrontTableLock> FLock;
};
