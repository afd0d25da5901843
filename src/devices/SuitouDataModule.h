#pragma once
// The cash-book data module: the register cash of a business day, the carry-over written at
// each business start with its receipt, the cash daily report, the rows of the cash book
// written by the cash screens and the settlement, the shared sums over a business day, the
// emptying of the cash tables, and the exchange log (one row per request to open the cash
// drawer with its reason, written whether or not a drawer is attached).
//
// Cash-book rows are keyed by their instant: a row that meets a taken instant (two
// terminals at once, two rows of one operation) moves on by a millisecond instead of failing.

#include "app/DrawerService.h"
#include "model/ReportPeriod.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class TDatabase;
class TMenuItemDataModule;
class TReceiptModule;
class TRoomPresetDataModule;
class TTransaction;

// The memo of a change-fund row in the cash book, by which the cash daily report finds it.
inline const QString TurisenMemo = QStringLiteral("釣り銭");

// "InOutCode" of a cash-book row.
enum TInOutCode { icIn = 0, icOut = 1, icKurikosi = 2, icSimeShukkin = 3 };
// "入金", "出金", "前日繰越", "締め出金", by InOutCode.
const QStringList& InOutNames();
// Sub-kinds of cash in: "その他", "釣銭入金", "売掛回収", "売上調整", "日払い取消", "立替金".
const QStringList& CashInKindNames();
constexpr int ikOther = 0, ikTurisen = 1, ikBillCollection = 2, ikAdjustment = 3, ikHibaraiCancel = 4, ikTatekae = 5;
// Cash-out kinds the system itself writes ("SuitouOutKind" codes).
constexpr int okOther = 0, okHibarai = 1, okTatekae = 98, okAdjustment = 99;

// The notes and coins counted into "Kinshu0" … "Kinshu9".
struct TDenomination {
    const char16_t* Name;   // "一万円" …
    int Value;              // yen
};
extern const std::array<TDenomination, 10> Denominations;

// A cash-book row that cannot be recorded as given; Message() is the text the user sees.
class ESuitouError : public std::invalid_argument {
public:
    explicit ESuitouError(const QString& message) : std::invalid_argument(message.toStdString()), FMessage(message) {}
    QString Message() const { return FMessage; }
private:
    QString FMessage;
};

// One row of "Suitou".
struct TSuitouRow {
    QDateTime DateTime;              // invalid: now
    int InOutCode = icIn;
    int Kind = 0;
    std::optional<int> Tanto;        // cast or staff of a wage advance
    Currency Kingaku;                // + into the register, - out of it
    QString Memo;                    // empty is stored as NULL
    int Tax = 0;                     // percent of a cash-out expense: 10, 8 or 0
};

// The notes and coins of one business day by denomination: the change fund put in
// ("TurisenIn") or the closing count ("SimeShukkin").
struct TKinshuCount {
    QDate DataDate;                  // the business date
    QDateTime ExecTime;              // when it was entered; a deposit's cash-book row has this instant
    std::array<int, 10> Kinshu{};    // counts in the order of Denominations, 0 to 999 each
    Currency Total() const;
};

// The sums over one business day that other screens and reports share.
enum class TCashSum {
    Suitou,        // the whole cash book
    UriageCash,    // sales paid in cash, change paid back from an advance, advance payments
    UriageTotal,   // every payment line of the sales
    UriageCredit,  // cards
    UriageBill,    // receivables
    UriageKinken,  // vouchers
    Tatekaekin,    // money advanced for guests
    Turisen,       // change-fund deposits (memo "釣り銭")
    InCash,        // cash in and carry-over, change-fund deposits left out
    OutCash,       // cash out and closing pay-out, change-fund deposits left out
};

// The payments of one card or voucher code over a business day.
struct TSeisanDetail {
    int SeisanCode = 0;
    Currency Kingaku;
    int Kensuu = 0;
};

// What the cash book prints with: the receipt queue, the paper cut and the store name. They
// come up after the cash book (the device host writes its exchange log there), so the book
// asks for them when a receipt goes out; a terminal without a receipt queue prints nothing,
// and its business start and printed report fail.
struct TSuitouPrinter {
    std::function<TReceiptModule*()> Receipts;
    std::function<QString()> PaperCut;
    std::function<QString()> StoreName;
};

class TSuitouDataModule {
public:
    // rooms and names give the cash daily report its table numbers and the names of the wage
    // advances.
    TSuitouDataModule(TDatabase& database, const TRoomPresetDataModule& rooms, const TMenuItemDataModule& names,
                      TSuitouPrinter printer = {});
    ~TSuitouDataModule();
    TSuitouDataModule(const TSuitouDataModule&) = delete;
    TSuitouDataModule& operator=(const TSuitouDataModule&) = delete;

    // The business day's window (the report period of that one day).
    static TReportPeriod Window(const QDate& BusinessDate);

    // Writes one cash-book row, joining the caller's unit of work; returns the instant stored
    // (the row's own, or the next free millisecond). Throws std::invalid_argument for an
    // unknown code or an amount whose sign goes against it, ESuitouError for an instant
    // outside the present business day and the days either side of it, EDatabaseError on a
    // write failure.
    QDateTime AddSuitou(const TSuitouRow& Row);
    // The row stored at exactly At, nullopt when there is none.
    std::optional<TSuitouRow> GetSuitou(const QDateTime& At);
    // Rewrites the code, kind, person, amount, memo and tax of the row stored at At with
    // Row's (the instant stays, Row.DateTime is not read); checked as AddSuitou checks. False,
    // writing nothing, when no row is stored at At. Joins the caller's unit of work.
    bool UpdateSuitou(const QDateTime& At, const TSuitouRow& Row);
    // Deletes the row stored at At (a correction); false when there was none. Joins the
    // caller's unit of work; errors reach the caller.
    bool DeleteSuitou(const QDateTime& At);

    // The change fund put in and the closing count of a business date; nullopt before the
    // first entry of the day.
    std::optional<TKinshuCount> GetTurisenIn(const QDate& DataDate);
    std::optional<TKinshuCount> GetSimeShukkin(const QDate& DataDate);
    // Stores the day's count, replacing an earlier one of the same date ("Tanto" 0). Throws
    // ESuitouError for a date outside the present business day and the days either side of
    // it, a count outside 0 to 999 or no entry time. Joins the caller's unit of work.
    void SaveTurisenIn(const TKinshuCount& Count);
    void SaveSimeShukkin(const TKinshuCount& Count);
    // The next day's change float fixed at the closing of a business date; nullopt when none.
    std::optional<Currency> GetJunbikin(const QDate& DataDate);
    // Stores it, replacing an earlier one of the same date; a negative float or a date as
    // SaveTurisenIn refuses it throws ESuitouError. Joins the caller's unit of work.
    void SaveJunbikin(const QDate& DataDate, Currency Kingaku);
    // The cash-book rows of a business day in time order (every row, or those of one code).
    std::vector<TSuitouRow> SuitouRows(const QDate& BusinessDate, std::optional<int> InOutCode = std::nullopt);

    // Register cash of a business day: its cash book and the cash-like payments of its sales.
    Currency CalcRegiCash(const QDate& BusinessDate);
    Currency CashSum(TCashSum Sum, const QDate& BusinessDate);
    // Cards (100 to 199) or vouchers (500 to 599) of a business day, per code.
    std::vector<TSeisanDetail> CreditDetail(const QDate& BusinessDate);
    std::vector<TSeisanDetail> KinkenDetail(const QDate& BusinessDate);

    // The business start: writes the carry-over rows of business days that had no start and
    // today's, and prints the business-start receipt. False, doing nothing, when today already
    // has its carry-over. Errors reach the caller; rows written before stay.
    bool KurikosiCheck();

    // Builds the cash daily report of a business day in memory: into List (screen lines) or,
    // without a list, printed on the receipt printer. Progress, when given, hears (rows done,
    // rows in all) as the lines are made. Nothing is written; errors reach the caller.
    void SetSuitouListTable(const QDate& BusinessDate, QStringList* List,
                            const std::function<void(int, int)>& Progress = {});

    // Deletes the advanced-money row of a cancelled sale, of whichever business day. A
    // failure is rolled back without a message.
    void DeleteTatekae(qint64 ReceiptNo);

    // The data clear: each empties its tables; a failure is rolled back without a message.
    void DeleteSuitouData();
    void DeleteTurisenData();
    void DeleteSimeShukkinData();
    void DeleteJunbikinData();
    void DeleteHibarai();   // "Hibarai" and "StaffHibarai"
    void DeleteExchangeData();

    // One "ExchangeLog" row at DateTime (an invalid one stands for now); its key, or -1 when
    // it could not be written (the failure is shown and the caller goes on).
    qint64 AddExchangeLog(const QDateTime& DateTime, TDrawerStatus DrawerStatus);

private:
    // The insert of AddSuitou without its checks (the business start fills past days).
    QDateTime InsertSuitou(const TSuitouRow& Row);
    std::optional<TKinshuCount> GetKinshuCount(const QString& Table, const QDate& DataDate);
    void SaveKinshuCount(const QString& Table, const TKinshuCount& Count);
    Currency SumOf(TTransaction& tr, TCashSum Sum, const TReportPeriod& window);
    std::vector<TSeisanDetail> Detail(const QDate& BusinessDate, int FirstCode, int LastCode);
    QDateTime InsertKurikosi(const QDateTime& At, Currency Amount);
    // One line of the cash daily report: the cash book's rows, the day's cash sales, refunds
    // and advances, and the advances of the tables still open, by instant.
    struct TCashListLine {
        QDateTime At;
        QString Name, Memo;
        Currency Amount;
    };
    std::vector<TCashListLine> CashListLines(TTransaction& tr, const TReportPeriod& window);
    // The report's memo of a sales line (the front or the table number) and of a cash-book row.
    QString PlaceMemo(int rptr) const;
    QString BookMemo(const TSuitouRow& row) const;
    void EmptyTables(const QStringList& Tables);
    // The receipt queue; throws std::logic_error on a terminal without one.
    TReceiptModule& Receipts() const;

    TDatabase& FDatabase;
    const TRoomPresetDataModule& FRooms;
    const TMenuItemDataModule& FNames;
    TSuitouPrinter FPrinter;
};
