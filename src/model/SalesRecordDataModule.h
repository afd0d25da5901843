#pragma once
// The recorded sales: a settled bill copied from the open-bill tables into the sales tables
// under a new receipt number, a recorded sale re-opened into an open bill and its correction
// written back, the guests, receivable and totals of a recorded sale, and its deletion.
// Recording and correcting are one unit of work each (joining the settlement's): a failure at
// any stage leaves nothing of the sale behind, so a retry does not make a second receipt.

#include "model/LateInEarlyOut.h"
#include "model/RoomInfo.h"
#include "model/TaxDataModule.h"
#include "platform/db/ExecuteBlock.h"

#include <QDateTime>
#include <QString>

class TDatabase;
class TMemberDataModule;
class TRoomInfoDataModule;
class TRoomPresetDataModule;
class TTaxDataModule;

class TSalesRecordDataModule {
public:
    // clientNo: this terminal's number, which keys its pending correction orders. The tax
    // gives a sale its rate, the members a reopened sale its member's name.
    TSalesRecordDataModule(TDatabase& db, TRoomInfoDataModule& rooms, TRoomPresetDataModule& presets,
                           const TTaxDataModule& tax, const TMemberDataModule& members, int clientNo);
    ~TSalesRecordDataModule();
    TSalesRecordDataModule(const TSalesRecordDataModule&) = delete;
    TSalesRecordDataModule& operator=(const TSalesRecordDataModule&) = delete;

    // Records the open bill of rptr (lines of quantity 0 left out) with its tax and the tax
    // rate in force (the one the tax was computed at), the money handed over and the table's guests; returns the receipt number. The
    // open bill stays. A failure raises EDatabaseError whose text names the stage
    // ("売上ヘッダー:", "飲食明細:", "売上項目:", "精算項目:", "消費税:", "立替金:") and
    // nothing of the sale is stored. The table's row is locked for the unit, and a table that
    // no longer holds the visit this terminal shows, or whose visit has a sale already, is
    // refused with ERoomStateChanged. charged, when given, takes the total of the class lines
    // the sale recorded.
    qint64 SaveUriageData(int rptr, const TTaxAmount& Tax, bool NewComer, Currency Azukari, Currency* charged = nullptr);
    // Rewrites a recorded sale from its correction on table Rptr: persons, class and payment
    // lines, tax (with the rate in force) and this terminal's pending correction orders
    // appended. Sagaku plays no part. Throws ESalesRecordError for a receipt that does not
    // exist; one unit of work.
    void SaveRegiMinusData(int Rptr, qint64 ReceiptNo, const TTaxAmount& Tax, Currency Sagaku);
    // Re-opens a recorded sale into the open bill of rptr (replacing it) and the table's
    // record; for the correction table also its guests. Azukari: the money handed over, or
    // -99999 when none was stored. Throws ESalesRecordError, changing nothing, for a receipt
    // that does not exist.
    void CopyUriageToMeisai(qint64 ReceiptNo, int rptr, TRoomInfo& RoomInfo, Currency& Azukari);
    // The guests of a recorded sale with their sets and nominations.
    void GetLateInEarlyOutList(qint64 rece_no, TLateInEarlyOutList& LateInEarlyOutList);

    // The sale and everything recorded with it; rptr >= 0 also drops the table's open
    // payment lines of cash (0) and advanced money (300).
    void DeleteUriageData(int rptr, qint64 rece_no);
    void DeleteUriageData2(qint64 rece_no);
    // Data clear: every sale and receipt reissue, their numbers restarted.
    void DeleteUriageTable();
    // Adds to block: no table refers to a previous receipt any more.
    static void DeletePreReceiptNo(TExecuteBlock& block);

    // The receivable (payment class 200) of a sale and its check-out time (null when the sale
    // is missing); the billed amount; the settled amount.
    Currency GetUrikake(qint64 rece_no, QDateTime& CheckOutTime);
    Currency GetSeikyuuKingaku(qint64 ReceiptNo);
    Currency GetSeisanAmount(qint64 rece_no);
    // The tax rate a sale was recorded with (a reprint shows that rate); a sale recorded
    // before the rate was kept gives currentRate.
    int GetTaxRate(qint64 ReceiptNo, int currentRate);

private:
    void CheckReceipt(class TTransaction& tr, qint64 receiptNo);
    void InsertTax(TTransaction& tr, qint64 receiptNo, const TTaxAmount& tax);

    TDatabase& FDb;
    TRoomInfoDataModule& FRooms;
    TRoomPresetDataModule& FPresets;
    const TTaxDataModule& FTax;
    const TMemberDataModule& FMembers;
    int FClientNo;
};

// A recorded sale that is not there.
class ESalesRecordError : public std::runtime_error {
public:
    explicit ESalesRecordError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    QString Message() const { return FMessage; }
private:
    QString FMessage;
};
