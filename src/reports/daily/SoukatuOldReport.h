#pragma once
// The one-page summary of a business day ("売上総括日報(帳票)"), worked out in memory: the
// day's sales by class, tax, parties, guests, average stay and members beside the same figures
// of the same date a year earlier (1 March when that date does not exist), the discounts, the
// sales split over the report time zones in use, the payment classes and the attendance.
// Both year columns count parties (bills not re-opened) and discounts (classes 60 to 199) by
// the same rules; bottles count as "その他" in the day columns and in the zones alike. Labels
// gives every text of the page by the layout's label names.
//
//     const TSoukatuOldReport report = MakeOldReport(db, day, TBumonSet{}, TReportTimeZones::Load(db));
//     TSoukatuNippouBRForm layout(report.Labels(store));

#include "model/ReportTimeZones.h"
#include "platform/Currency.h"
#include "reports/daily/SoukatuNippouDataModule.h"

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <vector>

// The sums of one column or zone.
struct TOldReportSales {
    Currency Room, Food, Drink, Item, Other, Nominate, Entry, Discount, Tax;
    Currency Total;              // the classes below the tax classes
    qint64 Kumi = 0, Nsuu = 0;
};

struct TOldReportYear {
    QDate Day;
    TOldReportSales Sales;
    qint64 Stays = 0;            // sales with a stay
    qint64 StaySeconds = 0;
    qint64 NewMembers = 0, AllMembers = 0;
};

struct TOldReportZone {
    int Zone = 0;                // 0 to 3
    QTime Start, End;
    TOldReportSales Sales;
};

struct TOldReportLine {
    QString Name;
    QString Count;               // "%d件" or "%d枚"
    Currency Amount;
};

struct TSoukatuOldReport {
    TBumonSet Bumon;
    TOldReportYear Today, LastYear;
    qint64 LowReceiptNo = 0, HighReceiptNo = 0;   // both 0: no sale
    std::vector<TOldReportZone> Zones;             // the zones in use
    std::vector<TOldReportLine> Discounts;         // at most 14
    std::vector<TOldReportLine> Payments;          // at most 6, the lowest classes
    qint64 Casts = 0, Staff = 0;
    int FillRateBase = 0;

    // Every filled label of the page by name; storeName is the store line's text.
    std::map<QString, QString> Labels(const QString& storeName) const;
};

// The date a year before day: the same month and day, or 1 March when it does not exist.
QDate OldReportLastYear(const QDate& day);
// "【全売上】", or the chosen departments' names between the brackets, joined by "＋".
QString GetBumonTitle(const TBumonSet& bumon);

// Reads SystemPreset's day change and turnover base; an empty department set gives no report.
TSoukatuOldReport MakeOldReport(TDatabase& db, const QDate& day, const TBumonSet& bumon, const TReportTimeZones& zones);
