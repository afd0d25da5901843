#pragma once
// The closing count of a business day: what the cash book and the cash sales say the
// register should hold, the counted cash by denomination, the excess or shortage, the check
// receipt ("点検"), and the closing ("精算"): the difference row, the pay-out of the whole
// counted cash, the next day's float row, the float table and the count, all in one unit of
// work, after which the day's cash book and cash sales add up to exactly the float. Only
// once that has committed does the closing print its receipt and hand the end-of-business
// reports to the services that send them (each skipped while it is not registered).

#include "devices/SuitouDataModule.h"

#include <QString>
#include <array>
#include <chrono>
#include <functional>

class TDatabase;
class TDeviceHost;
class TReceiptModule;
class TReceiptText;

// The day's figures the count is compared with.
struct TClosingSums {
    Currency Turisen, InCash, OutCash, UriageTotal, UriageCash;
    bool Read = false;   // every sum could be read
    bool Done = false;   // the day has its closing pay-out already
    Currency Expected() const { return Turisen + InCash + OutCash + UriageCash; }
};

// One state of the count: the figures, the counts and the float.
struct TClosingFigures {
    TClosingSums Sums;
    std::array<int, 10> Kinshu{};
    Currency Junbikin;
    Currency Counted() const;
    Currency Difference() const { return Counted() - Sums.Expected(); }
};

// The check receipt, the closing receipt and the report-mail document (CR LF lines).
QString SimeCheckReceiptText(const TReceiptText& Text, const QString& StoreName, const TClosingFigures& Figures,
                             const QString& PaperCut);
QString SimeClosingReceiptText(const TReceiptText& Text, const QString& StoreName, const TClosingFigures& Figures,
                               const QString& PaperCut);
QString SimeShukkinDocumentText(const TReceiptText& Text, const TClosingFigures& Figures);

// The end-of-business sends the closing hands on; an empty one is skipped.
struct TClosingSends {
    std::function<void(const QString& document)> ReportMail;   // the sales report mail at the end
    std::function<void()> OrderBackMails;                       // every cast's order-back mail
    std::function<void(const QDate& day, int slot)> WebData;    // web reporting, a slot's figures
    std::function<void(const QDate& day)> WebKaikei;            // web reporting, the day's accounts
    std::function<bool()> SalesDataAddress;                     // a sales-data destination is set
    std::function<bool(const QDate& day)> SalesData;            // the sales-data mail; true when sent
    std::function<bool()> ReceiptQueueIdle;                     // this terminal's receipts are out
    // How long the sales data waits for the receipts before asking whether to wait again.
    std::chrono::milliseconds ReceiptQueueWait{30000};
};

enum class TClosingResult { Closed, Declined, Refused, Failed };

class TClosingCount {
public:
    TClosingCount(TDatabase& Database, TSuitouDataModule& Suitou, TReceiptModule& Receipts, TDeviceHost& Devices,
                  QString StoreName, TClosingSends Sends = {});

    // Opens the count of the business day of now: reads the sums (a failed one leaves the
    // rest at 0 and Read false), the stored count, and opens the drawer.
    TClosingFigures Open();
    QDate Day() const { return FDay; }

    // The check receipt of the figures.
    void PrintCheck(const TClosingFigures& Figures);
    // Stores the count (the screen closes); a failure is logged, not shown.
    void SaveCount(const std::array<int, 10>& Kinshu);
    // The closing, asking its two questions through Prompt() before anything is written or sent.
    TClosingResult Close(const TClosingFigures& Figures);
    // The closing-count text of the report mail.
    QString Document(const TClosingFigures& Figures) const;

private:
    void Book(const TClosingFigures& Figures);
    void SendReports(const TClosingFigures& Figures);
    // Waits a bounded while for this terminal's receipts to be out, then asks whether to wait
    // again or go on.
    void WaitForReceipts();

    TDatabase& FDatabase;
    TSuitouDataModule& FSuitou;
    TReceiptModule& FReceipts;
    TDeviceHost& FDevices;
    QString FStoreName;
    TClosingSends FSends;
    QDate FDay;
};
