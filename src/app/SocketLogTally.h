#pragma once
// Keeps what the notice channel writes to the day's log to a size no flood can grow. A
// terminal's connection and its end are logged line by line, but for an address that
// connects more than a few times a minute; connections refused or closed before they proved
// themselves, those extra connections and records dropped as noise are counted, and the
// counts go to the log in one line at most once a minute (at once when the log has heard
// nothing of them for a minute, so that a lone refusal shows when it happens).
//
//     TSocketLogTally tally;
//     tally.Refused(u"認証失敗"_s, u"192.168.1.40"_s);   // written now, or with the minute's line
//     if (tally.TellsConnect(address)) OperationLog().WriteLogFile(u"接続 ADDR "_s + address);
//     tally.Tick();                                       // from a timer: the minute's line when due

#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <map>

class TSocketLogTally {
public:
    // A connection refused or closed before it counted, for why, from address (empty: none
    // known).
    void Refused(const QString& why, const QString& address);
    // A counted connection from address: true when its connect and end are logged line by
    // line, false when it is only counted (the address came too often this minute).
    bool TellsConnect(const QString& address);
    // Bytes dropped as noise from the terminals' connections.
    void Dropped(qint64 bytes);
    // Writes the minute's line once it is due.
    void Tick();

private:
    void CountSender(const QString& address);
    void WriteWhenDue();
    void Write();

    std::map<QString, qint64> FReasons;    // refusals by why (sorted: the line reads the same every time)
    QHash<QString, qint64> FSenders;       // refusals and extra connections by address
    qint64 FRefused = 0;
    qint64 FFrequent = 0;                  // connections counted, not logged
    qint64 FDroppedBytes = 0;
    QDeadlineTimer FNextLine{0};           // the counts go to the log once it has expired
    QHash<QString, int> FConnects;         // counted connections by address, this minute
    QDeadlineTimer FConnectsMinute{0};
};
