#pragma once
// The settlement's printouts for the receipt printer, as fixed-width Shift-JIS text: the
// settlement receipt ("明細書", kind 0), the bill ("会計伝票", kind 2) and the formal receipt
// ("領収証"). The texts are built from what was gathered of the visit (TSettlementReceipt,
// TFormalReceipt), so they are tested without a database or a printer.
//
//     const QString text = SettlementReceiptText(data, receipts.Text(), host.GetStamp(), host.PaperCutStr(0));

#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class TReceiptText;

// Kinds of the settlement texts.
enum TSettlementTextKind { stReceipt = 0, stBill = 2 };

struct TReceiptAmount {
    QString Name;
    Currency Price;
};

struct TReceiptCast {
    QString CastName;
    QString ItemName;
    int Quantity = 0;
};

struct TReceiptOrder {
    int MenuCode = 0;
    QString Name;
    int Quantity = 0;
    Currency Price;
};

// The sets of one charge rank, first sets or extension sets.
struct TReceiptSets {
    QString RankName;
    int Count = 0;
    Currency Charge;
};

struct TReceiptCharge {
    int Code = 0;
    QString Name;
    Currency Price;
};

struct TSettlementReceipt {
    TSettlementTextKind Kind = stReceipt;
    bool Practice = false;                 // "練習モード" instead of the number
    qint64 ReceiptNumber = 0;
    int Rptr = 0;
    int ReStartCount = 0;
    bool Aiban = false;                    // co-serving casts: the journal's marker
    QString RoomName;
    int RoomNumber = 0;                    // as shown (a lounge table: pointer mod 1000 + 1)
    int Persons = 0;                       // guests present
    int MemberNumber = 0;                  // 0: "上  様"
    QString MemberClassName;
    QString MemberName;
    bool DateLine = false;                 // front sale, lounge table or lounge terminal
    bool NoPrintCheckOutTime = false;      // spNoPrintCheckOutTime
    QDateTime CheckInTime;
    QDateTime CheckOutTime;
    QDateTime LeaveTime;                   // "お帰り": check-in plus the planned stay
    QString StayText;                      // "滞在" as shown
    bool GuideEnabled = false;
    QString GuideName;
    std::vector<TReceiptCast> Casts;       // the bill only
    std::vector<TReceiptOrder> Orders;     // items printed on the receipt
    std::vector<TReceiptSets> FirstSets;
    std::vector<TReceiptSets> ExtensionSets;
    std::vector<TReceiptCharge> Charges;   // by code
    bool UnPrintCardFee = false;           // spUnPrintCardFee
    Currency Billed;                       // "請求金額"
    int TaxRate = 0;
    Currency TaxObject, TaxExclude, TaxInclude;
    std::vector<TReceiptAmount> Tatekae;   // advanced money by item
    Currency TatekaeTotal;
    std::vector<TReceiptAmount> Payments;
    Currency Remaining, Cash, Change, Split, SplitRemainder;
    bool PrintWarikan = true;              // spNoPrintWarikan off
    bool PrintPoints = false;              // a member and a point unit
    int SeisanPoint = 0;
};

// Pieces every printout of a sale shares.
// A money format in the printer's code page (the yen sign as 0x5C).
QString ReceiptMoney(const QString& format, Currency amount);
// The blanks between a name and its amount: 8 on a 48-column printer, 2 otherwise.
QString ReceiptNameIndent(const TReceiptText& text);
// "%-20.20s" of the name, the indent and "%10.0m" of the amount in full width, line feed.
QString ReceiptAmountLine(const TReceiptText& text, const QString& name, Currency price);
// "【キャスト】" and one line per cast and item, then an empty line; nothing without casts.
QString ReceiptCastBlock(const std::vector<TReceiptCast>& casts, const TReceiptText& text);
// The order lines between their title and two separators; nothing without orders. A reprint
// marks what the menu no longer knows: a null name as a deleted item, a code of 1000 or more
// as "****".
QString ReceiptOrderBlock(const std::vector<TReceiptOrder>& orders, const TReceiptText& text, bool reprint = false);

// The settlement receipt or the bill: logo, stamp, title block and the body, ending with the
// person-in-charge stamp (the receipt) and paperCut.
QString SettlementReceiptText(const TSettlementReceipt& r, const TReceiptText& text, const QString& stamp,
                              const QString& paperCut);

struct TFormalReceipt {
    bool Practice = false;
    qint64 Serial = 0;                     // the reissue log's serial ("99999999" in practice)
    qint64 ReceiptNumber = 0;
    int Copy = 0;                          // a split issue's copy, after the slip number ("-2"); 0: not split
    QString Addressee;                     // up to 16 characters double size, longer double height
    QString Note = QStringLiteral("ご飲食代金として");   // "但し"
    Currency Amount;                       // the bill less the no-change vouchers
    int TaxRate = 0;
    Currency TaxObject, TaxExclude, TaxInclude;
    Currency Credit;                       // the first card payment
    QDate Date;
    QString TenpoName, Addr1, Addr2, TelNo, RegistrationNo;
};

// The formal receipt ("領収証") with the revenue-stamp box, ending with paperCut.
QString FormalReceiptText(const TFormalReceipt& r, const TReceiptText& text, const QString& paperCut);

// The reprint of a recorded sale, titled "明細書", or "伝票削除" when the slip is deleted: the
// settlement date and number, table, guest, times, casts, orders (a null item name prints as a
// deleted item, a code of 1000 or more as "****"), sets, class lines, "請求金額", the sale's
// tax and every payment line, the cash line among them; then, as the settlement's receipt
// ends, the money tendered and the change on the cash part (tendered less the cash line: after
// a correction or with a card beside the cash, the change is not tendered less the bill).
struct TReprintReceipt {
    bool DeleteSlip = false;
    TSettlementReceipt Sale;
    Currency Azukari;                      // the money tendered; negative when none was recorded
    Currency CashPaid;                     // the sale's cash line; 0 without one
};
QString ReprintReceiptText(const TReprintReceipt& r, const TReceiptText& text, const QString& stamp,
                           const QString& paperCut);

class TLateInEarlyOutList;
// The charge sets of a visit's guests summed per rank 1 to 20 into FirstSets (the first set
// of each guest when the visit never restarted) and ExtensionSets, named by rankName.
void SumChargeSets(const TLateInEarlyOutList& guests, int reStartCount, const std::function<QString(int)>& rankName,
                   TSettlementReceipt& r);
// What the settlement cancel's slip ("精算取消") prints of the settled visit, gathered before
// the cancel deletes the sale and its payment lines.
struct TCancelSlip {
    qint64 ReceiptNumber = 0;              // the settlement's receipt
    int Rptr = 0;
    QString RoomName;
    int RoomNumber = 0;                    // as shown
    int Persons = 0;
    int MemberNumber = 0;                  // 0: "上  様"
    QString MemberClassName;
    QString MemberName;
    QDateTime CheckInTime;
    QDateTime CheckOutTime;                // the settlement
    std::vector<TReceiptCast> Casts;       // the receipt's nominations
    std::vector<TReceiptOrder> Orders;     // items printed on receipts
    std::vector<TReceiptAmount> Charges;   // the open bill's class lines
    Currency Billed;
    Currency TatekaeTotal;
    std::vector<TReceiptAmount> Payments;  // the open bill's payment lines
};

// The settlement cancel's slip, ending with paperCut; the journal keeps it by its title.
QString CancelSlipText(const TCancelSlip& s, const TReceiptText& text, const QString& paperCut);
