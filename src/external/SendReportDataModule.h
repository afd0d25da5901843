#pragma once
// "売上報告メール": the business day's figures mailed to up to six recipients at the send
// times of the minute tick (smNormal), at the closing (smEnd, with the summary daily report
// and the closing count) and as the settings screen's test (smTest). The text is made here, on
// the caller's thread, from the settled receipts, the staying tables and the casts at work;
// the mail goes out on the report mails' worker, one connection for the six recipients, each
// in ISO-2022-JP or, where the recipient's flag says so, in UTF-8. The closing's mail is kept
// until the server took it and sent again at the next send time or start; its failure, and the
// test's result either way, are shown to the staff.
//
//     TSendReportDataModule report(db, mails, services);
//     report.CheckSendTime(pre, now);               // every minute
//     report.SendReport(smEnd, closingDocument);    // the closing

#include "external/ReportMailSender.h"

#include <QDate>
#include <QTime>
#include <functional>

class TDatabase;

enum TSendMode { smNormal, smEnd, smTest };

struct TSendReportServices {
    std::function<void()> CalcChargeAllTable;            // the staying tables' bills brought up to date
    std::function<QString()> TenpoName;
    std::function<QString()> EndReport;                  // the day's summary daily report as mail text
};

class TSendReportDataModule {
public:
    TSendReportDataModule(TDatabase& db, TReportMailSender& mails, TSendReportServices services);

    // The send times after preTime and up to nowTime (times of day; across midnight too); a
    // send time also sends the mails kept from before.
    void CheckSendTime(const QTime& preTime, const QTime& nowTime);
    // Makes the text and starts its mail; the closing passes its closing count text with smEnd.
    void SendReport(TSendMode mode, const QString& simeShukkinDocument = {});
    // The mail's text (CR LF lines) as SendReport makes it.
    QString ReportText(TSendMode mode, const QString& simeShukkinDocument = {});

private:
    TDatabase& FDb;
    TReportMailSender& FMails;
    TSendReportServices FServices;
};

// The sales report's messages, one per recipient slot that holds an address: UTF-8 with "\"
// as "￥", or ISO-2022-JP with "～" as "~".
std::vector<TReportMailMessage> SalesReportMessages(const QString& from, const QDateTime& date, const QString& body);
