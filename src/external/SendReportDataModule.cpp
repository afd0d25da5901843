/*
 * Turns the running business day into a mail text and hands it to the report mail sender.
 * CheckSendTime finds the send times that have passed and calls SendReport for each one;
 * SendReport gets the body from ReportText, has SalesReportMessages encode it for each recipient,
 * and passes the batch on with a callback that suits the mode. ReportText takes its figures from
 * the database in one read-only transaction, except for the closing, whose text comes from the
 * services and the caller.
 */
#include "external/SendReportDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "external/ServerApiSchedule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "platform/mail/MailMessage.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString SalesReportMailSubject = u"売上報告メール"_s;

struct TCounts {
    int Groups = 0, Persons = 0;
    Currency Amount;
};

// One row per receipt or table: a row with persons counts one group.
TCounts Count(TQuery& q)
{
    TCounts c;
    q.Open();
    while (q.Next()) {
        const int persons = int(q.Field(u"Nsuu"_s).AsInteger());
        // A row of 4 persons adds 1 group and 4 persons; a row of 0 adds neither, but its amount
        // still counts.
        if (persons > 0) ++c.Groups;
        c.Persons += persons;
        if (!q.Field(u"Uriage"_s).IsNull()) c.Amount += q.Field(u"Uriage"_s).AsCurrency();
    }
    q.Close();
    return c;
}

QString Groups(const QString& label, int n) { return label + AnsiFormat(u"%3d"_s, {n}); }
QString Amount(const QString& label, Currency a) { return label + AnsiFormat(u"%9.0n"_s, {a}); }

} // namespace

TSendReportDataModule::TSendReportDataModule(TDatabase& db, TReportMailSender& mails, TSendReportServices services)
    : FDb(db), FMails(mails), FServices(std::move(services))
{
}

void TSendReportDataModule::CheckSendTime(const QTime& preTime, const QTime& nowTime)
{
    TServerSendTimes times;
    // The preset counts its send times from 1, the array from 0.
    for (int n = 1; n <= 5; ++n) times[size_t(n - 1)] = MailPreset.ReportSendTime[n];
    const std::vector<TDueSlot> due = DueSendSlots(u"売上報告メール送信"_s, preTime, nowTime, times);
    // Kept mails are started once per call, however many slots are due, and ahead of the new
    // reports.
    if (!due.empty()) FMails.SendPending();
    for (const TDueSlot& slot : due) {
        OperationLog().WriteLogFile(slot.LogLine);
        SendReport(smNormal);
    }
}

QString TSendReportDataModule::ReportText(TSendMode mode, const QString& simeShukkinDocument)
{
    // Has to come before the MeisaiCharge query below, which would otherwise sum outdated bills.
    if (FServices.CalcChargeAllTable) FServices.CalcChargeAllTable();
    const QDateTime now = TClock::Now();
    const QDate day = GetBusinessDate(now);
    const QString tenpo = FServices.TenpoName ? FServices.TenpoName() : QString();
    const QString time = now.toString(u"H:mm"_s);
    QStringList lines{tenpo};
    // The closing needs none of the counts, so it returns before the queries.
    if (mode == smEnd) {
        lines << u"集計時刻【"_s + time + u"】営業終了"_s;
        if (FServices.EndReport) lines << FServices.EndReport();
        if (!simeShukkinDocument.isEmpty()) lines << simeShukkinDocument;
        return lines.join(u"\r\n"_s);
    }
    // BETWEEN takes in both bounds, so the end stops one millisecond short of the next day's
    // start: with an UpdateTime of 5:00 the window runs from 5:00:00.000 to 4:59:59.999, and a
    // receipt closed at 5:00 sharp belongs to one day only.
    const QDateTime start(day, SystemPreset.UpdateTime), end = start.addMSecs(24 * 60 * 60 * 1000 - 1);
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    // Grouping by receipt folds the joined charge lines into one row, so a receipt with three
    // charges still gives its persons once.
    TQuery uriage(tr, u"SELECT U.\"ReceiptNo\", U.\"Rptr\", U.\"Person\" AS \"Nsuu\", SUM(C.\"Price\") AS \"Uriage\" "
                      "FROM \"Uriage\" U JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" "
                      "WHERE U.\"CheckOutTime\" BETWEEN :START_DT AND :END_DT "
                      "GROUP BY U.\"ReceiptNo\", U.\"Rptr\", U.\"Person\""_s);
    uriage.Param(u"START_DT"_s).SetDateTime(start);
    uriage.Param(u"END_DT"_s).SetDateTime(end);
    const TCounts settled = Count(uriage);
    TQuery meisai(tr, u"SELECT R.\"Rptr\", R.\"Person\" AS \"Nsuu\", SUM(C.\"Price\") AS \"Uriage\" "
                      "FROM \"RoomInfo\" R JOIN \"MeisaiCharge\" C ON C.\"Rptr\" = R.\"Rptr\" "
                      "WHERE R.\"Condition\" = 1 GROUP BY R.\"Rptr\", R.\"Person\""_s);
    const TCounts staying = Count(meisai);
    // EndTime is not looked at, so casts who have already left are counted as well.
    TQuery casts(tr, u"SELECT COUNT(*) FROM \"Kintai\" WHERE \"StartTime\" IS NOT NULL AND \"DataDate\" = :DT"_s);
    casts.Param(u"DT"_s).SetDate(day);
    casts.OpenFirst();
    const int castCount = int(casts.Field(0).AsInteger());
    casts.Close();
    scope.Commit();

    lines << u"集計時刻【"_s + time + u"】"_s + (mode == smTest ? u"送信テスト"_s : QString()) << QString()
          << Groups(u"　滞在組数:"_s, staying.Groups) << Groups(u"　滞在人数:"_s, staying.Persons)
          << Amount(u"　滞在金額:"_s, staying.Amount) << QString()
          << Groups(u"　売上組数:"_s, settled.Groups) << Groups(u"　売上人数:"_s, settled.Persons)
          << Amount(u"　売上金額:"_s, settled.Amount) << QString()
          << Groups(u"　合計組数:"_s, settled.Groups + staying.Groups)
          << Groups(u"　合計人数:"_s, settled.Persons + staying.Persons)
          << Amount(u"　合計金額:"_s, settled.Amount + staying.Amount) << QString()
          << Groups(u"女子出勤数:"_s, castCount);
    return lines.join(u"\r\n"_s);
}

void TSendReportDataModule::SendReport(TSendMode mode, const QString& simeShukkinDocument)
{
    const QString body = ReportText(mode, simeShukkinDocument);
    TReportMailBatch mail{u"売上通知："_s, SalesReportMessages(FMails.From(), TClock::Now(), body), mode == smEnd, {}};
    // A test reports all three outcomes, a closing speaks up only on failure, and a mail at a send
    // time has no callback, so it shows nothing here.
    if (mode == smTest)
        mail.Done = [](const TReportMailOutcome& o) {
            if (o.Failed > 0) Prompt().Error(u"売上報告メールを送信できませんでした\r"_s + o.Reason);
            else if (o.Sent == 0) Prompt().Info(u"売上報告メールの送信先アドレスが設定されていません"_s);
            else Prompt().Info(u"売上報告メールを送信しました"_s);
        };
    else if (mode == smEnd)
        mail.Done = [](const TReportMailOutcome& o) {
            if (o.Failed == 0) return;
            Prompt().Error(u"売上報告メールを送信できませんでした\r"_s + o.Reason
                           + (o.Kept > 0 ? u"\r次の送信時刻か次回の起動時に送信し直します"_s : QString()));
        };
    FMails.Send(std::move(mail));
}

std::vector<TReportMailMessage> SalesReportMessages(const QString& from, const QDateTime& date, const QString& body)
{
    std::vector<TReportMailMessage> messages;
    for (int n = 1; n <= 6; ++n) {
        const QString text = MailPreset.ReportRecipientAddress[n];
        if (text.isEmpty()) continue;
        const bool utf8 = MailPreset.ReportRecipientUTF8Flag[n];
        // One slot may hold several addresses; they share one message.
        const QStringList to = ParseAddressList(text);
        // Each replacement works on a fresh copy, since body is shared by recipients of both
        // encodings.
        const QString sent = utf8 ? QString(body).replace(u'\\', u'￥') : QString(body).replace(u'～', u'~');
        messages.push_back({text, to, ComposeReportMail({from, to, date, SalesReportMailSubject, sent, utf8 ? mcUtf8 : mcIso2022Jp})});
    }
    return messages;
}
