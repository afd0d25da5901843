// The restart probe: two client terminals check in, order and settle on their server, and in
// the middle of the night the server goes (the Firebird server, stopped at an instant of its
// own while the terminals work, and the server terminal's messaging with it) and comes back
// after a while. What it counts: the actions each terminal was refused while the server was
// away and the words it said; the sales each terminal recorded against those in the database
// (none lost, none recorded twice); and that each terminal goes on by itself once the server
// is back (its next settlement done, without anybody's help). Everything runs on loopback.
//
//     restart_probe [--before 20] [--outage 30] [--after 20] [--seed 1]   (seconds)
//
// Exit status 0 when nothing was lost or doubled, every refusal was said in the system's words
// and both terminals settled a table after the restart.

#include "app/PromptService.h"
#include "floor/settlement/CheckOut.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/ProcessSetup.h"
#include "platform/db/EmbeddedEngine.h"
#include "schema/MasterInitializeModule.h"
#include "support/ClientTerminal.h"
#include "support/FirebirdServer.h"
#include "support/TestDataBuilder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int TablesPerTerminal = 2;
constexpr int MenuCode = 60;

void Say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

struct TOptions {
    int Before = 20;
    int Outage = 30;
    int After = 20;
    quint32 Seed = 1;
};

// What one terminal did and said.
struct TTally {
    QString Name;
    int Done[3] = {};                    // actions that went through: before, during, after
    int Settled = 0;                     // commits that answered true
    int SettledAfter = 0;                // ... after the server was back
    qint64 FirstAfterMs = -1;            // from the restart to its first action that went through
    qint64 SeenAfterMs = -1;             // the longest its check-ins took to show on the other floor
    int SeenAfter = 0;                   // ... and how many showed there
    std::map<QString, int> Said;         // refusals and prompts by text
};

// The prompts of the data modules go to the terminal acting at the moment; nobody answers.
class TProbePrompts : public TPromptService {
public:
    int Show(TPromptKind, const QString& text, int) override
    {
        if (Current) ++Current->Said[text];
        return idCancel;
    }
    TTally* Current = nullptr;
};

// One terminal's own tables and the step each is at.
struct TProbeTerminal {
    std::unique_ptr<TClientTerminal> Terminal;
    TTally Tally;
    int FirstTable = 0;
    std::map<int, int> Orders;

    // The next step of one of its tables, as the staff would do it: a vacant table is checked in,
    // a staying one gets two orders and is settled, a settled one is cleared. True when it went
    // through; a refusal is counted by its text.
    bool Step(int rptr, TProbePrompts& prompts)
    {
        prompts.Current = &Tally;
        TRoomInfoDataModule& rooms = *Terminal->Rooms;
        try {
            switch (rooms.GetRoomCondition(rptr)) {
            case rcVacant:
                Terminal->CheckIn(rptr, TClock::Now());
                Orders[rptr] = 0;
                return true;
            case rcStaying:
                if (Orders[rptr] < 2) {
                    Terminal->Modules->Uriage().AddMeisaiOrder(rptr, MenuCode, 1, 0, QString());
                    ++Orders[rptr];
                    return true;
                } else {
                    TCheckOut checkOut(*Terminal->Modules);
                    checkOut.Open(rptr);
                    checkOut.SetCash(checkOut.Figures().Remaining());
                    if (!checkOut.Figures().CanCommit() || !checkOut.Commit()) return false;
                    ++Tally.Settled;
                    return true;
                }
            default: rooms.SetRoomVacant(rptr); return true;
            }
        } catch (const std::exception& e) {
            ++Tally.Said[QString::fromUtf8(e.what())];
            return false;
        }
    }
};

qint64 Count(TDatabase& db, const QString& sql)
{
    TTransaction tr(db);
    TQuery q(tr, sql);
    q.Open();
    return q.Next() ? q.Field(0).AsInteger() : 0;
}

int Run(const TOptions& options)
{
    TFirebirdServer firebird;
    if (!firebird.Running()) throw std::runtime_error(firebird.Error().toStdString());
    QTemporaryDir folder;
    const QString path = folder.filePath(u"probe.fdb"_s);
    {
        TDatabase db;
        db.Create(path);
        TMasterInitializeModule(db, [](const QString& message) { throw std::runtime_error(message.toStdString()); })
            .ExecInitialize();
        TTestDataBuilder builder(db);
        for (int r = 0; r < 2 * TablesPerTerminal; ++r)
            builder.Room({.Rptr = r, .Number = r + 1, .Name = u"T%1"_s.arg(r + 1), .Capacity = 4, .ChargeRank = 2});
        builder.MenuItem({.Code = MenuCode, .Name = u"ビール"_s, .Price = 1000, .UriageCode = 53});
    }
    {
        QSettings ini(folder.filePath(u"Orvan4Local.ini"_s), QSettings::IniFormat);
        ini.setValue(u"SYSTEM/SystemType"_s, int(stClient));
        ini.setValue(u"SYSTEM/ServerAddress"_s, u"127.0.0.1"_s);
    }
    auto prompts = std::make_unique<TProbePrompts>();
    TProbePrompts& said = *prompts;
    SetPromptService(std::move(prompts));

    // The server terminal's messaging, on a free port that it takes again when it comes back.
    TSocketOptions messagingOptions;
    messagingOptions.Port = 0;
    auto messaging = std::make_unique<TSocketDataModule>(stServer, QString(), messagingOptions);
    messagingOptions.Port = messaging->ServerPort();

    TPinnedClock pin(QDateTime(QDate(2024, 8, 5), QTime(20, 0)));
    const QString name = firebird.ConnectionString(path);
    const int lastRoom = 2 * TablesPerTerminal - 1;
    TProbeTerminal terminals[2];
    for (int i = 0; i < 2; ++i) {
        terminals[i].Terminal = std::make_unique<TClientTerminal>(name, folder.path(), u"127.0.0.%1"_s.arg(i + 2),
                                                                  messagingOptions.Port, i == 0, lastRoom);
        terminals[i].Tally.Name = i == 0 ? u"terminal A"_s : u"terminal B"_s;
        terminals[i].FirstTable = i * TablesPerTerminal;
    }

    QRandomGenerator random(options.Seed);
    // The server stops at an instant of its own, whatever the terminals are doing then.
    const qint64 stopAt = options.Before * 1000LL + random.bounded(1000);
    const qint64 serverPid = firebird.ProcessId();
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        while (!finished && clock.elapsed() < stopAt) QThread::msleep(1);
        if (!finished) ::kill(pid_t(serverPid), SIGTERM);
    });

    int phase = 0;
    qint64 stoppedAt = -1, restartedAt = -1;
    // After the restart: each check-in's table and instant, until the other terminal shows it.
    std::map<std::pair<int, int>, qint64> unseen;
    const qint64 endAt = stopAt + options.Outage * 1000LL + options.After * 1000LL;
    while (clock.elapsed() < endAt) {
        if (phase == 0 && !firebird.Running()) {
            phase = 1;
            stoppedAt = clock.elapsed();
            messaging.reset();
            Say(u"server stopped at %1 s"_s.arg(stoppedAt / 1000.0, 0, 'f', 1));
        }
        if (phase == 1 && clock.elapsed() >= stoppedAt + options.Outage * 1000LL) {
            if (!firebird.Start()) throw std::runtime_error(firebird.Error().toStdString());
            messaging = std::make_unique<TSocketDataModule>(stServer, QString(), messagingOptions);
            phase = 2;
            restartedAt = clock.elapsed();
            Say(u"server started again at %1 s"_s.arg(restartedAt / 1000.0, 0, 'f', 1));
        }
        for (TProbeTerminal& t : terminals)
            for (int r = t.FirstTable; r < t.FirstTable + TablesPerTerminal; ++r) {
                const bool settling = t.Terminal->Rooms->GetRoomCondition(r) == rcStaying && t.Orders[r] >= 2;
                const bool checkingIn = t.Terminal->Rooms->GetRoomCondition(r) == rcVacant;
                if (!t.Step(r, said)) continue;
                ++t.Tally.Done[phase];
                if (phase == 2) {
                    if (t.Tally.FirstAfterMs < 0) t.Tally.FirstAfterMs = clock.elapsed() - restartedAt;
                    if (settling) ++t.Tally.SettledAfter;
                    if (checkingIn) unseen[{int(&t - terminals), r}] = clock.elapsed();
                }
            }
        for (auto it = unseen.begin(); it != unseen.end();) {
            TProbeTerminal& by = terminals[it->first.first];
            const TProbeTerminal& other = terminals[1 - it->first.first];
            if (other.Terminal->Rooms->GetRoomCondition(it->first.second) == rcVacant) {
                ++it;
                continue;
            }
            by.Tally.SeenAfterMs = std::max(by.Tally.SeenAfterMs, clock.elapsed() - it->second);
            ++by.Tally.SeenAfter;
            it = unseen.erase(it);
        }
        said.Current = nullptr;
        // A few minutes of the night pass with every round; the notices and the sockets go on.
        TClock::Pin(TClock::Now().addSecs(20));
        const QDeadlineTimer round(20);
        while (!round.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    finished = true;
    stopper.join();
    // The last check-ins' notices still on their way.
    const QDeadlineTimer drain(10000);
    while (!drain.hasExpired() && std::any_of(unseen.begin(), unseen.end(), [&](const auto& u) {
               return terminals[1 - u.first.first].Terminal->Rooms->GetRoomCondition(u.first.second) == rcVacant;
           }))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::erase_if(unseen, [&](const auto& u) {
        return terminals[1 - u.first.first].Terminal->Rooms->GetRoomCondition(u.first.second) != rcVacant;
    });

    TDatabase db;
    db.Attach(name);
    // A visit is its table and its check-in time.
    const qint64 recorded = Count(db, u"SELECT COUNT(*) FROM \"Uriage\""_s);
    const qint64 visits = Count(db, u"SELECT COUNT(DISTINCT \"Rptr\" || '/' || \"CheckInTime\") FROM \"Uriage\""_s);
    const qint64 twice = recorded - visits;
    int settled = 0;
    bool ok = phase == 2;
    for (const TProbeTerminal& t : terminals) {
        const TTally& tally = t.Tally;
        settled += tally.Settled;
        Say(u"%1: done before %2, while away %3, after %4 (first %5 ms after the restart); settled %6 (%7 after); "
            "its check-ins after the restart shown on the other floor %8 (at most %9 ms)"_s
                .arg(tally.Name)
                .arg(tally.Done[0])
                .arg(tally.Done[1])
                .arg(tally.Done[2])
                .arg(tally.FirstAfterMs)
                .arg(tally.Settled)
                .arg(tally.SettledAfter)
                .arg(tally.SeenAfter)
                .arg(tally.SeenAfterMs));
        if (tally.SeenAfter == 0) ok = false;
        for (const auto& [text, times] : tally.Said) {
            Say(u"  said %1 times: %2"_s.arg(times).arg(QString(text).replace(u'\r', u' ').replace(u'\n', u' ')));
            if (text != ConnectionLostText) ok = false;
        }
        if (tally.SettledAfter == 0) ok = false;
    }
    // Lost: a settlement the terminal took for done that the database does not hold; unsaid: a
    // sale the database holds that its terminal was told had failed.
    const qint64 lost = std::max<qint64>(settled - visits, 0), unsaid = std::max<qint64>(visits - settled, 0);
    if (!unseen.empty()) {
        Say(u"check-ins never shown on the other floor: %1"_s.arg(unseen.size()));
        ok = false;
    }
    Say(u"sales: settled %1, recorded %2 (visits %3), lost %4, recorded twice %5, recorded though refused %6"_s
            .arg(settled).arg(recorded).arg(visits).arg(lost).arg(twice).arg(unsaid));
    ok = ok && lost == 0 && twice == 0 && unsaid == 0;
    for (TProbeTerminal& t : terminals) t.Terminal.reset();
    messaging.reset();
    SetPromptService(nullptr);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareEmbeddedEngine();
    const QStringList args = app.arguments();
    TOptions options;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--before") options.Before = args[i + 1].toInt();
        else if (args[i] == u"--outage") options.Outage = args[i + 1].toInt();
        else if (args[i] == u"--after") options.After = args[i + 1].toInt();
        else if (args[i] == u"--seed") options.Seed = args[i + 1].toUInt();
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
