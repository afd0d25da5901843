/*
 * Turns search rows into recipients and sends one message to each of them in order. SendNext keeps
 * its place in FPosition, so that after a batch or a failure the next call goes on with the
 * following row. Rows passed over move the position too, while FSent counts only messages the
 * server took.
 */
#include "members/MailSendRun.h"

#include "model/QueryRows.h"

using namespace Qt::StringLiterals;

QStringList MailRecipientColumns()
{
    return {u"StoreNo"_s, u"MemberNo"_s, u"Name"_s, u"MailAddress"_s, u"SendMail"_s};
}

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

TMailSendRun::TMailSendRun(std::vector<TMailRecipient> rows, TMailRange range, QString from, QString subject, QString body)
    : FRows(std::move(rows)), FRange(range), FFrom(std::move(from)), FSubject(std::move(subject)), FBody(std::move(body))
{
}

TMailSendRun::TRunState TMailSendRun::SendNext(TMailSender& sender, const QDateTime& now, const TMailRunEvents& events)
{
    int batch = 0;
    // Failure() speaks of the latest call only.
    FFailure.reset();
    while (FPosition < int(FRows.size())) {
        const TMailRecipient& row = FRows[size_t(FPosition)];
        const int position = FPosition + 1;
        const bool inRange = FRange.Method == mmAllAtOnce || (position >= FRange.First && position <= FRange.Last);
        QString address;
        // A member who does not allow mail is passed over, whatever search found her.
        const TMailAddressCheck check = inRange && row.MayMail ? CheckMailAddress(row.MailAddress, address) : maEmpty;
        // Rows outside the range or without permission come here as maEmpty: no event is raised,
        // but their position counts.
        if (check == maUsable) {
            QByteArray bytes;
            // Ends the run before anything is sent for this row. FFailure stays empty, so the
            // caller finds the cause in Refused().
            if (!ComposeMail({FFrom, address, now, FSubject, FBody}, bytes, FRefused)) return rsInterrupted;
            if (events.Sending) events.Sending(position);
            try {
                sender.Send(FFrom, address, bytes);
                ++FSent;
                if (events.Sent) events.Sent(position, row.MemberNo);
            } catch (const EMailTransportError& e) {
                if (!e.RecipientRefused() || !events.Failed) {
                    FFailure = e;   // the row stays to be sent
                    return rsInterrupted;
                }
                events.Failed(row, QString::fromUtf8(e.what()));
            }
        } else if (check == maUnusable && events.Failed) {
            events.Failed(row, {});
        }
        FPosition = position;
        // Only usable addresses fill a batch, a refused one included. With the range 1 to 100 and
        // batches of 30, the run pauses after the 30th usable row, but not after position 100 or
        // the last row, where the caller would wait for nothing.
        if (check == maUsable && FRange.Method == mmAutomatic && ++batch >= FRange.BatchSize
            && FPosition < int(FRows.size()) && FPosition < FRange.Last)
            return rsBatchDone;
    }
    return rsFinished;
}

QString TMailSendRun::InterruptedText() const
{
    return u"送信を中断しました\r\n%1\r\n"_s.arg(FFailure ? FFailure->Text() : QString()) + ReachedText();
}

QString TMailSendRun::ReachedText() const
{
    // With 10 messages taken and position 12 handled, it reports 10 sent and 13 as the next row.
    return u"%1件送信しました（%2件目から送信していません）"_s.arg(FSent).arg(FPosition + 1);
}
