#pragma once
// The figures of the monthly sales summary, computed in memory from a from/to date range of
// business days (nothing is written, so two terminals running it at once each get their own):
//
// - MakeNewReport, "売上総括月報(新)": the list of labelled rows of the summary sales report
//   (groups 1 to 7, 9 to 11 and 15 to 19), period totals with their average per business day,
//   which the A4 summary layout, the receipt text and the CSV file print;
// - MakeOldReport, "売上総括月報": the one A4 page that sets this period beside the same period
//   a year earlier, as the texts of the page's named labels (label name → text).
//
// Every statement binds the business-day window and reads one set; a run reads in one read-only
// snapshot. The cast pay is the payroll's period pay of every cast (CalcTotalSalary).
//
//     TSoukatuGeppou summary(db, omitDaily);
//     const TSoukatuNippou2 rows = summary.MakeNewReport(from, to);
//     const TSoukatuGeppouPage page = summary.MakeOldReport(from, to, TReportTimeZones::Load(db));

#include "model/ReportTimeZones.h"
#include "reports/daily/SoukatuNippou2.h"
#include "reports/daily/SoukatuNippouDataModule.h"

#include <QDateTime>
#include <array>
#include <map>

class TDatabase;
struct TReportDefinition;

// The report time zones of the one-page summary: zone n (1 to 4) from its start to its end as
// times since the midnight that begins the business date (a time before the day change a day
// later); the earliest zone in use opens at the day change and the latest closes just before
// the next one, so every settlement of the day falls into a zone once any zone is in use.
// Zone 5 is the whole business day.
class TSoukatuTimeZones {
public:
    TSoukatuTimeZones(const TReportTimeZones& zones, const QTime& changeTime);

    // 1 to 4, or −1 when the time lies in no zone in use.
    int GetTimeZoneNo(const QDateTime& t) const;
    bool InUse(int zone) const { return FStart[size_t(zone)] != FEnd[size_t(zone)]; }
    // The zone's bounds as set up ("h:nn ～ h:nn" on the page).
    QTime StartTime(int zone) const { return FZones.Zones[size_t(zone - 1)].Start; }
    QTime EndTime(int zone) const { return FZones.Zones[size_t(zone - 1)].End; }

private:
    TReportTimeZones FZones;
    QTime FChangeTime;
    // Milliseconds since the midnight of the business date, as set up and as matched.
    std::array<qint64, 6> FStart{}, FEnd{}, FRStart{}, FREnd{};
};

// The one-page summary: the texts of the page's labels by name ("UriageMonth1", "TimeZone2" …);
// a label missing from the map is empty.
struct TSoukatuGeppouPage {
    std::map<QString, QString> Labels;

    QString Text(const QString& label) const
    {
        const auto it = Labels.find(label);
        return it == Labels.end() ? QString() : it->second;
    }
};

// The slots of the page: discounts (four fixed ones and ten ticket kinds) and payment kinds.
constexpr int SoukatuTicketSlots = 14;
constexpr int SoukatuSeisanSlots = 6;

class TSoukatuGeppou {
public:
    // castPayOmitDaily: the cast pay counts the paid time as the working time (the shared
    // setting spWorkTimeFractionOmitDaily).
    TSoukatuGeppou(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon = {});

    // The rows of the period, in print order; none for an empty department set or an invalid
    // period. Reads the shared settings of SystemPreset (day change, seat base).
    TSoukatuNippou2 MakeNewReport(const QDate& from, const QDate& to);
    // The business days the last MakeNewReport found in its period (its averages divide by
    // them; 0 leaves every average 0).
    qint64 BusinessDays() const { return FBusinessDays; }
    // The page's labels; empty for an empty department set or an invalid period.
    TSoukatuGeppouPage MakeOldReport(const QDate& from, const QDate& to, const TReportTimeZones& zones,
                                     int tenpoCode = 0, const QString& tenpoName = {});

    // "【ＣＬＵＢ売上】", or "【全売上】" with all three departments.
    static QString GetBumonTitle(const TBumonSet& bumon);

private:
    TDatabase& FDb;
    bool FCastPayOmitDaily;
    TBumonSet FBumon;
    qint64 FBusinessDays = 0;
};

// The department condition on a receipt's table pointer ("U" the receipt): empty with all three
// departments (no condition), else the chosen ones joined by OR.
QString SoukatuBumonCondition(const TBumonSet& bumon);

// "売上総括月報": the monthly sales summary over the dates in the from and to fields, as declared
// report screens. "印刷" of SoukatuGeppouReport (menu button 3) shows the one page beside the
// previous year (TSoukatuGeppouBRForm); SoukatuGeppouNewReport (button 19, "売上総括月報(新)")
// has "印刷" show the summary list on A4 (TSoukatuNippou2BRForm), "レシート" queue its text on
// this terminal's receipt printer and "CSV" write the file at the path the sinks ask for. Each
// button computes the summary again (TSoukatuGeppou) for the dates shown at the press; the
// pages are headed by the sinks' store. "レシート" stays disabled on a terminal whose receipt
// printing does nothing. The departments are the floor tables'.
// castPayOmitDaily: the summaries' cast pay (spWorkTimeFractionOmitDaily).
TReportDefinition SoukatuGeppouReport(TDatabase& db, bool castPayOmitDaily);
TReportDefinition SoukatuGeppouNewReport(TDatabase& db, bool castPayOmitDaily);
