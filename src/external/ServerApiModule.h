#pragma once
// The web reporting interface: the store's figures posted to the service at "spServerApiUrl"
// as form posts, one command each. The figures are read here, on the caller's thread, in one
// read-only unit per operation; the posts go out in order through TServerApiSender, which
// keeps them until the service took them and logs each answer and every failure. An empty "spServerApiUrl" switches everything off: no
// figure is read, nothing is logged or posted.
//
//     TServerApiModule api(db, sender, services);
//     api.CheckSendTime(pre, now);      // every minute: the time zones that fell due
//     api.SendData(day, 6);             // closing: the aggregate, then zone 6
//     api.SendKaikei(day);

#include "external/ServerApiSchedule.h"
#include "external/ServerApiSender.h"
#include "platform/Currency.h"

#include <QDate>
#include <functional>

class TDatabase;

// What the live floor adds to a post of the current time zone.
struct TServerApiLive {
    int Tables = 0;       // occupied tables
    int Guests = 0;       // their guests not yet left
    Currency OpenBills;   // their bills, recomputed now
};

struct TServerApiServices {
    std::function<TServerApiLive()> Live;
    std::function<QString()> TenpoName;
    std::function<QString(int code)> CompanionName;
    std::function<int(int code)> CompanionRank;
    std::function<bool()> FractionOmitDaily;   // "spWorkTimeFractionOmitDaily"
};

class TServerApiModule {
public:
    TServerApiModule(TDatabase& db, TServerApiSender& sender, TServerApiServices services);

    bool ServerApiDisabled() const;
    void CheckSendTime(const QTime& preTime, const QTime& nowTime);
    // Slot 1 to 5, or 6 for the closing: the day's aggregate first, then zone 6.
    void SendData(const QDate& day, int ix);
    void SendKaikei(const QDate& day);
    void SetKintai(const QDate& day, int companionCode);
    void DelKintai(const QDate& day, int companionCode);
    void SetSuitouOutKind();
    void SetTimeZone();

private:
    TServerApiJob RealtimeSales(const QDate& day, int ix, const TServerApiWindow& w);
    TServerApiJob AggregateSales(const QDate& day, const TServerApiWindow& w);
    TServerApiPost Post(const QString& command, const QDate& day) const;
    void Queue(TServerApiJob job);

    TDatabase& FDb;
    TServerApiSender& FSender;
    TServerApiServices FServices;
};
