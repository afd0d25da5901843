#include "members/MailSendRun.h"

#include "model/QueryRows.h"

using namespace Qt::StringLiterals;

std::vector<TMailRecipient> MailRecipients(const TQueryRows& members)
{
    std::vector<TMailRecipient> rows;
    for (int r = 0; r < members.Count(); ++r) {
        const auto text = [&](const QString& c) { return members.Field(r, c).IsNull() ? QString() : members.Field(r, c).AsString(); };
        rows.push_back({members.Field(r, u"StoreNo"_s).AsInteger(), members.Field(r, u"MemberNo"_s).AsInteger(),
                        text(u"Name"_s), text(u"MailAddress"_s), members.Field(r, u"SendMail"_s).AsInteger() == 1});
    }
    return rows;
}

TMailSendRun::TMailSendRun(TFailed failed, std::vector<TMailRecipient> rows, TMailRange range, QString from,
                           QString subject, QString body)
    : FFailed(std::move(failed)), FRows(std::move(rows)), FRange(range), FFrom(std::move(from)), FSubject(std::move(subject)),
      FBody(std::move(body))
{
}

TMailSendRun::TRunState TMailSendRun::SendNext(TMailSender& sender, const QDateTime& now,
                                               const std::function<void(int, qint64)>& sent)
{
    int batch = 0;
    bool reached = false;   // a message of this call went out: the server is there
    while (FPosition < int(FRows.size())) {
        const TMailRecipient& row = FRows[size_t(FPosition)];
        ++FPosition;
        const bool inRange = FRange.Method == mmAllAtOnce || (FPosition >= FRange.First && FPosition <= FRange.Last);
        // A member who does not allow mail is passed over, whatever search found her.
        if (!inRange || !row.MayMail) continue;
        QString address;
        const TMailAddressCheck check = CheckMailAddress(row.MailAddress, address);
        if (check == maEmpty) continue;
        if (check == maUnusable) {
            if (FFailed) FFailed(row);
            continue;
        }
        QByteArray bytes;
        if (!ComposeMail({FFrom, address, now, FSubject, FBody}, bytes, FRefused)) return rsInterrupted;
        try {
            sender.Send(FFrom, address, bytes);
        } catch (const EMailTransportError& e) {
            if (e.ConnectFailed() && !reached) {
                --FPosition;   // not reached: the next try begins with this row
                throw;
            }
            if (FFailed) FFailed(row);
            return rsInterrupted;
        } catch (const std::exception&) {
            if (FFailed) FFailed(row);
            return rsInterrupted;
        }
        reached = true;
        if (sent) sent(FPosition, row.MemberNo);
        if (FRange.Method == mmAutomatic && ++batch >= FRange.BatchSize && FPosition < int(FRows.size())
            && FPosition < FRange.Last)
            return rsBatchDone;
    }
    return rsFinished;
}

QString TMailSendRun::InterruptedText() const
{
    return u"送信を中断しました\r\n%1件目まで処理しました"_s.arg(FPosition);
}
