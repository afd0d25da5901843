#include "app/SocketLogTally.h"

#include "app/OperationLog.h"

#include <QList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 TallyMinuteMs = 60000;
// The connections of one address a minute that are logged line by line: a terminal that
// starts, loses its connection and comes back stays in the log.
constexpr int ConnectsToldPerMinute = 3;
// The addresses a minute's counts keep apart, and how many of them the line names; the rest
// count together (a flood from a whole network costs no more memory than this).
constexpr qsizetype TallyAddressLimit = 4096;
constexpr int SendersNamed = 3;
const QString OtherSenders = u"その他"_s;

} // namespace

void TSocketLogTally::Refused(const QString& why, const QString& address)
{
    ++FReasons[why];
    ++FRefused;
    CountSender(address);
    WriteWhenDue();
}

bool TSocketLogTally::TellsConnect(const QString& address)
{
    if (FConnectsMinute.hasExpired()) {
        FConnects.clear();
        FConnectsMinute.setRemainingTime(TallyMinuteMs);
    }
    if (FConnects.size() < TallyAddressLimit || FConnects.contains(address))
        if (++FConnects[address] <= ConnectsToldPerMinute) return true;
    ++FFrequent;
    CountSender(address);
    WriteWhenDue();
    return false;
}

void TSocketLogTally::CountSender(const QString& address)
{
    if (address.isEmpty()) return;
    ++FSenders[FSenders.size() < TallyAddressLimit || FSenders.contains(address) ? address : OtherSenders];
}

void TSocketLogTally::Dropped(qint64 bytes)
{
    FDroppedBytes += bytes;
    WriteWhenDue();
}

void TSocketLogTally::Tick()
{
    if (FRefused > 0 || FFrequent > 0 || FDroppedBytes > 0) WriteWhenDue();
}

void TSocketLogTally::WriteWhenDue()
{
    if (FNextLine.hasExpired()) Write();
}

void TSocketLogTally::Write()
{
    QStringList parts;
    if (FRefused > 0) {
        QStringList reasons;
        for (const auto& [why, count] : FReasons) reasons << why + u' ' + QString::number(count);
        parts << u"接続拒否 "_s + QString::number(FRefused) + u"件 ("_s + reasons.join(u", "_s) + u')';
    }
    if (FFrequent > 0) parts << u"頻繁な接続 "_s + QString::number(FFrequent) + u'件';
    if (FDroppedBytes > 0) parts << u"SocketPacket 不正なデータを破棄 "_s + QString::number(FDroppedBytes) + u"byte"_s;
    if (!FSenders.isEmpty()) {
        // The addresses that came most, so that the line says who it is.
        QList<QPair<qint64, QString>> senders;
        for (auto it = FSenders.cbegin(); it != FSenders.cend(); ++it) senders << qMakePair(-it.value(), it.key());
        const qsizetype named = std::min<qsizetype>(SendersNamed, senders.size());
        std::partial_sort(senders.begin(), senders.begin() + named, senders.end());
        QStringList most;
        for (qsizetype i = 0; i < named; ++i) most << senders[i].second + u' ' + QString::number(-senders[i].first) + u'件';
        parts << u"送信元 "_s + QString::number(FSenders.size()) + u"か所: "_s + most.join(u", "_s);
    }
    OperationLog().WriteLogFile(parts.join(u' '));
    FReasons.clear();
    FSenders.clear();
    FRefused = FFrequent = FDroppedBytes = 0;
    FNextLine.setRemainingTime(TallyMinuteMs);
}
