#pragma once
// The sales summary of one business day for the receipt printer ("売上総括日報（レシート）"):
// per department (the floor tables 0-127, the front sale 128, the restaurant 129-9999 and the
// grand total 0-9999) the receipt range, parties and persons, the sales and settlement
// classes and the member counts, with the casts and staff on duty of the day. Worked out in
// memory in one read-only snapshot, one statement per kind of figure for every department.
//
//     const TReceiptNippou n = MakeReceiptNippou(db, day, TBumonSet::ForTerminal(front));
//     TReceiptReport r(receipts.Text());
//     receipts.PrintReceipt(ReceiptNippouText(n, r.Header(u"売上総括日報"_s, store, day)).Finished(cut), true);

#include "platform/Currency.h"
#include "reports/daily/SoukatuNippouDataModule.h"

#include <QDate>
#include <QString>
#include <vector>

class TDatabase;
class TReceiptReport;
struct TReportDefinition;

struct TReceiptNippouClass {
    int Code = 0;
    QString Name;
    Currency Price;
    qint64 Quantity = 0;
    bool operator==(const TReceiptNippouClass&) const = default;
};

struct TReceiptNippouSection {
    QString Heading;                       // "フロア売上", "フロント販売", "レストラン売上", "総　合　計"
    qint64 LowReceiptNo = 0, HighReceiptNo = 0;
    qint64 Kumi = 0, Nsuu = 0;             // parties and persons (first sittings only)
    qint64 NewMembers = 0, NonMembers = 0;
    std::vector<TReceiptNippouClass> Sales, Settlements;   // in code order
};

struct TReceiptNippou {
    std::vector<TReceiptNippouSection> Sections;   // the printed ones, the grand total last
    qint64 Casts = 0, Staff = 0;                   // on duty on the day
    int FillRateBase = 0;
};

// The figures of the day: the departments of printed (the floor, front and restaurant of
// the set) and always the grand total. Reads the day change and the seat base of SystemPreset.
TReceiptNippou MakeReceiptNippou(TDatabase& db, const QDate& day, TBumonSet printed);

// Appends the report's lines to report (a receipt or a memo) and hands it back.
TReceiptReport& ReceiptNippouText(const TReceiptNippou& n, TReceiptReport& report);

// "売上総括日報（レシート）": the sales summary of the business day in the date fields on this
// terminal's receipt printer ("印刷", with the journal copy) or in the read-only memo beneath
// the buttons ("表示"). Both compute the day again (MakeReceiptNippou) over the departments
// given (only the grand total on a front-sale terminal); "印刷" is off where the terminal's
// receipts do not print (a back-office terminal, the pantry).
TReportDefinition ReceiptNippouReport(TDatabase& db, TBumonSet bumon);
