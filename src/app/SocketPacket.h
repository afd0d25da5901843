#pragma once
// One terminal notice: exactly 16 bytes, little-endian, sent as is. Byte 0 is the command,
// bytes 1 to 3 are zero, bytes 4 to 7 the table pointer (the receipt number for
// mcReceiptEdit), bytes 8 to 15 the value the command carries; unused bytes are zero.
//
// Where the club has a site password, the server's challenge and a terminal's answer to it are
// mcStartUp records carrying a 12-byte token in bytes 4 to 15. No notice carries one, so a
// terminal without a site password drops them as noise.

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <cstdint>

enum TMessageCommand : quint8 {
    mcFileEdit, mcRoomEdit, mcTimeSet, mcStartUp, mcMaxRoom, mcReceiptPrint, mcReserveCheck, mcRoomAccess,
    mcShutDown, mcSetFreeOrderFlag, mcGetFreeOrderFlag, mcOrderReceipt, mcMemberInfoReload, mcCheckOutCall,
    mcCompanionCount, mcReceiptEdit,
};
enum TSubCommand : quint8 {
    scRoomPreset, scMenuItem, scTaxPreset, scRoomChargePreset, scCalendarPreset, scCheckInPreset, scTicketPreset,
    scKinkenPreset, scMemberDiscount, scSystemPreset, scPointPreset, scCardImage, scChargeRankName, scBeep,
};
enum TShutdownStatus : quint8 { ssNone, ssShutdown, ssReboot };

// The enumerator names the log lines use ("mcRoomEdit", "scBeep"); empty for other values.
QString MessageCommandName(quint8 command);
QString SubCommandName(quint8 subCommand);

class TSocketPacket {
public:
    static constexpr int Size = 16;
    static constexpr int TokenSize = 12;

    TSocketPacket() = default;
    TSocketPacket(TMessageCommand command, qint32 rptr = 0);
    // The notice in 16 received bytes.
    static TSocketPacket FromBytes(const char* bytes);
    // mcStartUp carrying token (TokenSize bytes): a challenge or the answer to one.
    static TSocketPacket WithToken(const QByteArray& token);
    QByteArray ToBytes() const;
    // A notice another terminal can really have sent: a known command, the filler and every
    // byte the command does not use zero, and what it carries within its range (a table
    // pointer of the floor, front or lounges, a sub-command, a flag, a key, a clock between
    // 2000 and 2100). Anything else is noise on the line or forged.
    bool Plausible() const;

    quint8 MessageCommand() const { return FBytes[0]; }
    // The token of a challenge or an answer; all zero in a plain greeting.
    QByteArray Token() const;
    bool CarriesToken() const;
    qint32 Rptr() const { return Int32At(4); }
    quint8 SubCommand() const { return FBytes[8]; }
    void SetSubCommand(TSubCommand value) { FBytes[8] = value; }
    // Days since 30 December 1899 with the time of day as the fraction, as an 8-byte double.
    QDateTime NowTime() const;
    void SetNowTime(const QDateTime& value);
    qint32 KeyNo() const { return Int32At(8); }   // also RoomCount
    void SetKeyNo(qint32 value) { SetInt32At(8, value); }
    bool AccessFlag() const { return FBytes[8] != 0; }   // also the mcReceiptEdit mark
    void SetAccessFlag(bool value) { FBytes[8] = value ? 1 : 0; }
    quint8 ShutdownStatus() const { return FBytes[8]; }
    void SetShutdownStatus(TShutdownStatus value) { FBytes[8] = value; }

private:
    qint32 Int32At(int offset) const;
    void SetInt32At(int offset, qint32 value);

    std::array<quint8, Size> FBytes{};
};
