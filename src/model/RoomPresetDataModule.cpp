/*
 * Reads the table presets and the lounge's shared settings into memory and answers lookups by
 * table pointer from there. Loading fills the preset buffer, the lounge preset and the seat total,
 * which the getters then use without touching the database; GetRoomClassName is the exception.
 * Pointers outside the presets get fixed answers, so callers need not sort out front table and
 * lounges first. Saving the lounge preset changes memory only after the commit.
 */
#include "model/RoomPresetDataModule.h"

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

namespace {
// The position is the printer's index: entry i here belongs to OrderPrinter[i] of the lounge
// preset, on loading as well as on saving. Reordering the keys would swap stored printers.
const TSharePreset LoungePrinterKeys[5] = {spLoungePrinter1, spLoungePrinter2, spLoungePrinter3, spLoungePrinter4,
                                           spLoungePrinter5};

// The lounge's shared settings: its name and its five order printers.
std::vector<TSharePreset> LoungeKeys()
{
    std::vector<TSharePreset> keys{spLoungeName};
    keys.insert(keys.end(), std::begin(LoungePrinterKeys), std::end(LoungePrinterKeys));
    return keys;
}
} // namespace

TRoomPresetDataModule::TRoomPresetDataModule(TDatabase& db, TSystemPresetDataModule& settings)
    : FDb(db), FSettings(settings)
{
    // Made at start-up right after the settings were read: their read serves.
    LoadPreset(FSettings.LoadedSharePresets(LoungeKeys()));
}

TRoomPresetDataModule::~TRoomPresetDataModule() = default;

void TRoomPresetDataModule::SaveLoungePreset(const TLoungePreset& preset)
{
    TTransactionScope scope(FDb);
    FSettings.SetSharePreset(spLoungeName, preset.LoungeName);
    for (int i = 0; i < 5; ++i)
        FSettings.SetSharePreset(LoungePrinterKeys[i], preset.OrderPrinter[size_t(i)]);
    // The preset is captured by value, as the callback may run after the caller's reference is
    // gone when the scope joined a larger unit of work.
    scope.AfterCommit([this, preset] { FLoungePreset = preset; });
    scope.Commit();
}

// Reloads on request. Unlike the constructor, it asks for the shared settings through
// GetSharePresets instead of taking the ones already loaded.
void TRoomPresetDataModule::LoadPreset()
{
    LoadPreset(FSettings.GetSharePresets(LoungeKeys()));
}

void TRoomPresetDataModule::LoadPreset(const TSharePresetValues& shared)
{
    // Defaults apply when a setting is absent: this name for the lounge and -1, no printer, for
    // each of its order printers.
    FLoungePreset.LoungeName = shared.Get(spLoungeName, QStringLiteral("レストラン"));
    for (int i = 0; i < 5; ++i)
        FLoungePreset.OrderPrinter[size_t(i)] = shared.GetInt(LoungePrinterKeys[i], -1);

    TTransactionScope scope(FDb, {.ReadOnly = true});

    TTransaction& tr = scope.Transaction();
    // The outer join keeps a table whose class code has no entry in RoomClass; an inner join would
    // drop the whole preset.
    TQuery q(tr, QStringLiteral(
        "SELECT P.*, C.\"ClassName\" FROM \"RoomPreset\" P "
        "LEFT OUTER JOIN \"RoomClass\" C ON C.\"ClassCode\" = P.\"ClassCode\" "
        "ORDER BY P.\"RoomPointer\""));
    int capacitySum = 0;
    q.Open();
    while (q.Next()) {
        const int rptr = int(q.Field(QStringLiteral("RoomPointer")).AsInteger());
        // The pointer indexes a fixed-size array, so a row with a pointer outside the table range
        // is passed over before it is used.
        if (!IsRoomPointer(rptr))
            continue;
        TRoomPreset& p = FRoomPresetBuffer[size_t(rptr)];
        p.Number = int(q.Field(QStringLiteral("RoomNumber")).AsInteger());
        p.Name = q.Field(QStringLiteral("RoomName")).AsString();
        p.Capacity = int(q.Field(QStringLiteral("Capacity")).AsInteger());
        p.ChargeRank = int(q.Field(QStringLiteral("CommonChargeClass")).AsInteger());
        p.MemberChargeRank = int(q.Field(QStringLiteral("MemberChargeClass")).AsInteger());
        // Columns OrderPrinter1 to OrderPrinter5 land at indexes 0 to 4.
        for (int i = 0; i < 5; ++i)
            p.OrderPrinter[size_t(i)] =
                int(q.Field(QStringLiteral("OrderPrinter%1").arg(i + 1)).AsInteger());
        const TField& port = q.Field(QStringLiteral("DIOPort"));
        // A NULL port means the lamp output has the same number as the table pointer: pointer 7
        // uses port 7. A stored 0 is a real value and stays 0.
        p.DIO_PortNo = port.IsNull() ? rptr : int(port.AsInteger());
        p.RoomClass = int(q.Field(QStringLiteral("ClassCode")).AsInteger());
        p.ClassName = q.Field(QStringLiteral("ClassName")).AsString();
        p.DisplayPointer = int(q.Field(QStringLiteral("DisplayPointer")).AsInteger());
        // Seats of unconfigured pointers do not count. Tables with 4 and 6 seats plus an entry
        // numbered 0 with 8 seats give 10.
        if (p.Number != 0)
            capacitySum += p.Capacity;
    }
    q.Close();
    scope.Commit();

    // The stored 0 ("automatic") stays: FillRateBase() takes the seats where it is used.
    FCapacitySum = capacitySum;
}

// The result is at least 1, so callers can divide by it. A setting of 0 with 10 seats gives 10,
// and with no seats at all gives 1.
int TRoomPresetDataModule::FillRateBase() const
{
    if (SystemPreset.FillRateBase > 0)
        return SystemPreset.FillRateBase;
    return FCapacitySum > 0 ? FCapacitySum : 1;
}

// Counts configured tables from pointer 0 up to the first gap. Numbers 1, 2, 0, 4 give 2, so
// configured tables behind a gap are not included.
int TRoomPresetDataModule::GetMaxRoomCount() const
{
    int count = 0;
    while (count < RoomBufferCount && FRoomPresetBuffer[size_t(count)].Number != 0)
        ++count;
    return count;
}

int TRoomPresetDataModule::GetRoomPointer(int roomNumber) const
{
    // Unconfigured entries carry number 0, so without this test a search for 0 would return the
    // first of them as a table. If two tables share a number, the lower pointer wins.
    if (roomNumber == 0)
        return -1;
    for (int r = 0; r < RoomBufferCount; ++r)
        if (FRoomPresetBuffer[size_t(r)].Number == roomNumber)
            return r;
    return -1;
}

QString TRoomPresetDataModule::GetRoomClassName(int classCode) const
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    TQuery q(tr, QStringLiteral("SELECT \"ClassName\" FROM \"RoomClass\" WHERE \"ClassCode\" = :CODE"));
    q.Param(QStringLiteral("CODE")).SetInteger(classCode);
    // A class code without a row gives an empty name.
    const QString name = q.OpenFirst() ? q.Field(0).AsString() : QString();
    q.Close();
    scope.Commit();
    return name;
}

// Pointers 0 to 127 answer from their preset; the front table and the lounges have fixed answers.
int TRoomPresetDataModule::GetRoomNumber(int rptr) const
{
    if (rptr >= 0 && rptr < FrontPointer)
        return FRoomPresetBuffer[size_t(rptr)].Number;
    // FrontPointer is 128, so the front table is number 129. For the lounges the remainder counts
    // from 0: pointer 1002 gives 3.
    return rptr == FrontPointer ? FrontPointer + 1 : rptr % 1000 + 1;
}

QString TRoomPresetDataModule::GetRoomName(int rptr) const
{
    return rptr >= 0 && rptr < FrontPointer ? FRoomPresetBuffer[size_t(rptr)].Name : QString();
}

int TRoomPresetDataModule::GetRoomCapacity(int rptr) const
{
    return rptr >= 0 && rptr < FrontPointer ? FRoomPresetBuffer[size_t(rptr)].Capacity : 5;
}

int TRoomPresetDataModule::GetRoomChargeRank(int rptr) const
{
    return rptr >= 0 && rptr < FrontPointer ? FRoomPresetBuffer[size_t(rptr)].ChargeRank : 0;
}

int TRoomPresetDataModule::GetRoomMemberChargeRank(int rptr) const
{
    return rptr >= 0 && rptr < FrontPointer ? FRoomPresetBuffer[size_t(rptr)].MemberChargeRank : 0;
}

int TRoomPresetDataModule::GetRoomDIOPortNo(int rptr) const
{
    return rptr >= 0 && rptr < FrontPointer ? FRoomPresetBuffer[size_t(rptr)].DIO_PortNo : NoLampPort;
}

int TRoomPresetDataModule::GetRoomDisplayPointer(int rptr) const
{
    return rptr >= 0 && rptr < FrontPointer ? FRoomPresetBuffer[size_t(rptr)].DisplayPointer : 0;
}

// The range test lets FrontPointer through, unlike the other getters, so the front table's class
// comes from the buffer. Pointers beyond it get the restart class and an empty name.
int TRoomPresetDataModule::GetRoomClass(int rptr, QString& className) const
{
    if (rptr < 0 || rptr > FrontPointer) {
        className.clear();
        return RestartClockClass;
    }
    className = FRoomPresetBuffer[size_t(rptr)].ClassName;
    return FRoomPresetBuffer[size_t(rptr)].RoomClass;
}

int TRoomPresetDataModule::GetRoomClass(int rptr) const
{
    QString ignored;
    return GetRoomClass(rptr, ignored);
}

// Callers count printers from 1, the arrays from 0. A pno outside 1 to 5 and the front table both
// give -1, no printer; lounges share the one lounge preset.
int TRoomPresetDataModule::GetOrderPrinterNo(int rptr, int pno) const
{
    if (pno < 1 || pno > 5)
        return -1;
    if (rptr >= 0 && rptr < FrontPointer)
        return FRoomPresetBuffer[size_t(rptr)].OrderPrinter[size_t(pno - 1)];
    return rptr == FrontPointer ? -1 : FLoungePreset.OrderPrinter[size_t(pno - 1)];
}

QString TRoomPresetDataModule::RoomPresetTableOrderPrinterGetText(int printerNo)
{
    if (printerNo == -1)
        return QStringLiteral("なし");
    if (printerNo == 0)
        return QStringLiteral("PRINTER");
    if (printerNo >= 1 && printerNo <= 5)
        return QStringLiteral("KITCHEN%1").arg(printerNo);
    return QString::number(printerNo);
}

// Reverses RoomPresetTableOrderPrinterGetText for -1 to 5. Other numbers do not survive the round
// trip: 7 is shown as "7", which reads back as -1. The match is exact, including case.
int TRoomPresetDataModule::RoomPresetTableOrderPrinter1SetText(const QString& text)
{
    if (text == QStringLiteral("なし"))
        return -1;
    if (text == QStringLiteral("PRINTER"))
        return 0;
    for (int no = 1; no <= 5; ++no)
        if (text == QStringLiteral("KITCHEN%1").arg(no))
            return no;
    // A text that names no printer sends no slips anywhere, rather than to the receipt printer.
    return -1;
}
