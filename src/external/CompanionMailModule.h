#pragma once
// "オーダーバック集計": each cast's order-back figures of the business day and of her current
// period, mailed to her own address. The closing mails every cast marked for mail (code 0),
// the cast register one cast. The texts are made here, on the caller's thread; each mail goes
// out on the report mail workers over its own connection, in ISO-2022-JP.
//
//     TCompanionMailModule mails(db, pool, account);
//     mails.SendOrderBackReport(0);

#include "external/ReportMailSender.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDatabase;

// The accumulation period holding date d by "spCompanionMailUpdateDate" (0 the month, 10 and
// 15 parts of the month, 1 to 7 the week ending on that weekday); for one cast from the
// register the period ends the day before d, never before its start.
struct TOrderBackDates {
    QDate Start, End;
    bool operator==(const TOrderBackDates&) const = default;
};
TOrderBackDates CalcOrderBackPeriod(const QDate& d, int updateDate, bool oneCast);

// One day's paid minutes of a cast by the mail's rule: presence within the cast window less the
// time out, cut down to whole pay units.
struct TOrderBackWorkRule {
    QTime UpdateTime, StartTimeCast, EndTimeCast;
    int PaymentBaseTimeCast = 0;
};
int OrderBackWorkMinutes(const TOrderBackWorkRule& rule, const QDateTime& start, const QDateTime& end,
                         const QDateTime& outTime, const QDateTime& inTime);

class TCompanionMailModule {
public:
    // Reads the items that carry order-back values.
    TCompanionMailModule(TDatabase& db, TReportMailSender& mails);

    // 0: every cast marked for mail with an address; else that cast. Returns once the mails
    // are handed to the worker.
    void SendOrderBackReport(int companionCode);
    // The mail text of one cast for the business date d (CR LF lines).
    QString MakeOrderBackReport(int code, const QString& name, bool oneCast, const QDate& d);

private:
    struct TItem {
        int Code = 0;
        QString Name;
        bool Nominate = false;
        Currency BackPoint, BackCharge;
    };
    void CalcOrderBackTotals(int code, const QDate& start, const QDate& end);
    QStringList BlockLines() const;
    TDatabase& FDb;
    TReportMailSender& FMails;
    std::vector<TItem> ItemCodeList;
    Currency TotalBackPoint, TotalBackCharge, TotalCheck, CheckAdjust;
    int DayCount = 0;
    int TotalWorkMinutes = 0;
};
