/*
 * Sends prepared mails over a single SMTP session from a pool thread, and turns a std::exception
 * on the way into a log line instead of letting it leave run().
 */
#include "external/SendReportThread.h"

#include "platform/MailTransport.h"

using namespace Qt::StringLiterals;

TSendReportThread::TSendReportThread(QString logPrefix, std::vector<TReportMailMessage> messages)
    : FLogPrefix(std::move(logPrefix)), FMessages(std::move(messages))
{
}

void TSendReportThread::WriteLog(const QString& line) const
{
    if (FWriteLog) FWriteLog(FLogPrefix + line);
}

void TSendReportThread::run()
{
    const auto error = [](const std::exception& e) { return QString::fromUtf8(e.what()); };
    if (FAccount.Authentication == maPopBeforeSmtp) {
        // A failed login ends the run before SMTP is tried, so the messages get no log lines of
        // their own.
        try {
            PopBeforeSmtp(FAccount.Pop3, PopWaitMs);
        } catch (const std::exception& e) {
            WriteLog(u"ＰＯＰ認証に失敗 "_s + error(e));
            return;
        }
    }
    // The inner try ends the run when connecting fails; the outer one also covers the session's
    // constructor.
    try {
        TSmtpSession smtp(FAccount.Smtp);
        try {
            smtp.Connect();
        } catch (const std::exception& e) {
            WriteLog(u"送信サーバーへの接続に失敗 "_s + error(e));
            return;
        }
        for (const TReportMailMessage& m : FMessages) {
            try {
                smtp.Send(FAccount.From, m.To, m.Bytes);
                WriteLog(u"<"_s + m.RecipientText + u">へ送信"_s);
            } catch (const std::exception& e) {
                WriteLog(u"送信失敗("_s + m.RecipientText + u") "_s + error(e));
            }
        }
    } catch (const std::exception& e) {   // the transport could not be set up at all
        WriteLog(u"送信サーバーへの接続に失敗 "_s + error(e));
    }
}
