// The kill probe: a floor terminal's visit loop (check-ins with an order and an advance, orders,
// the minute pricing of the floor, moves, settlements with the member's visit and points, the
// end of use) runs on the default embedded database through the program's modules and is killed
// with SIGKILL at random moments. After each kill the program's next start is made: the
// database is opened, the program's own check after an unclean end runs, and the probe checks
// the loop's ledger (it is the only writer, so every member's visits and points must equal
// their receipts and point logs, every table must hold a whole visit or none). The figure is
// the number of kills after which anything disagreed; it must be 0.
//
//     kill_probe [--kills N] [--seed S] [--sweep-interval N] [--housekeeping K] [--backup K] [--keep DIR]
//                [--clock-jumps 1]
//
// Each kill also tells whether it came inside a settlement (between its start and its commit);
// a step of the loop that fails, or a box it shows, fails the probe as damage does.
// --sweep-interval N puts the engine's automatic sweep back on at N transactions (the engine's
// own default is 20000; the program switches it off), so that the probe can show what it does
// after a killed terminal. --housekeeping K sweeps at every K-th start when the engine's online
// validation found the pages consistent: the housekeeping the program would need to run a
// sweep of its own, which the probe showed unsafe. --backup K runs the program's backup at every
// K-th start, right after the crash: it must collect none of the killed work's garbage, and its
// restore must hold the ledger. --clock-jumps 1 sets the terminal's clock back and forward by up
// to two hours now and then, as the time server or staff set a machine's clock in the middle of
// a night: no visit may look damaged for it (a check that compares a line's instant with its
// visit's took such visits for damage).
//
// The parts run as processes of their own: "--worker DB SEED" is the terminal, "--start DB
// SINCE" the next start; the driver runs them in turn.
#include "FullHouse.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "model/UncleanEndCheck.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/Services.h"
#include "platform/db/TransactionScope.h"
#include "schema/MasterInitializeModule.h"
#include "startup/DataModuleSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Tables = 8;            // few tables: visits meet on them often
constexpr int Members = 5;
constexpr int MenuItems = FullHouse::OrdersPerTable;
constexpr int AdvanceKind = 1;

void Say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Nobody answers a box in the probe: every prompt is written out and cancelled.
class TNoPrompts : public TPromptService {
public:
    int Show(TPromptKind, const QString& text, int) override
    {
        // A box in the loop of one terminal is a failure the driver counts.
        Say(u"prompt: "_s + text.simplified());
        return idCancel;
    }
};

// ------------------------------------------------------------------ the terminal

struct TTerminal {
    TDatabase Db;
    std::unique_ptr<TDataModules> Modules;
    QRandomGenerator Random;

    TTerminal(const QString& path, quint32 seed, bool clockJumps) : Random(seed), ClockJumps(clockJumps)
    {
        Db.Attach(path);
        // The program's own set of modules, as a stand-alone terminal without devices builds it.
        TDataModulesSettings settings;
        settings.LocalSettingsFileName = QFileInfo(path).dir().filePath(u"Orvan4Local.ini"_s);
        settings.DataFolder = QFileInfo(path).dir().path() + u"/"_s;
        settings.Devices = false;
        settings.Messaging = false;
        Modules = std::make_unique<TDataModules>(Db, settings);
        CreateAllModules(*Modules);
        Rooms().Events().SetLastRoomIndex(Tables - 1);
        TRoomChargeContext context = Modules->Charges().CalcContext();
        context.ChargeMode = [](const QDateTime&) { return 1; };
        Modules->Charges().SetCalcContext(context);
        Rooms().LoadRoomInfo(-1);
        Rooms().LoadLateInEarlyOut(-1);
    }

    const bool ClockJumps;
    qint64 ClockOffset = 0;   // ms the terminal's clock is set away from the machine's

    TRoomInfoDataModule& Rooms() const { return Modules->Rooms(); }
    TUriageDataModule& Bill() const { return Modules->Uriage(); }

    int Pick(int below) { return int(Random.bounded(below)); }

    void Order(int rptr)
    {
        Bill().AddMeisaiOrder(rptr, 1 + Pick(MenuItems), 1 + Pick(3), 0, QString());
    }

    void Advance(int rptr)
    {
        TTransactionScope scope(Db);
        TQuery q(scope.Transaction(), u"INSERT INTO \"MeisaiTatekae\" (\"Rptr\", \"DateTime\", \"KindCode\", \"Amount\") "
                                      "VALUES (:R, :T, :K, :A)"_s);
        q.Param(u"R"_s).SetInteger(rptr);
        q.Param(u"T"_s).SetDateTime(TClock::Now());
        q.Param(u"K"_s).SetInteger(AdvanceKind);
        q.Param(u"A"_s).SetDouble(1000.0 * (1 + Pick(5)));
        q.Execute();
        scope.Commit();
    }

    // A check-in with its first order and an advance, as one unit.
    void CheckIn(int rptr)
    {
        const QDateTime now = TClock::Now();
        TRoomInfo info;
        info.CheckInTime = now;
        info.CheckOutTime = now;
        info.ReserveTime = 60;
        info.Person = 1 + Pick(3);
        info.ChargeRank = 1;
        const int member = Pick(Members + 1);   // 0: no member
        if (member > 0) {
            info.MemberNumber = member;
            info.MemberClass = 1;
        }
        TLateInEarlyOutList guests;
        for (int g = 0; g < info.Person; ++g)
            guests.Get(guests.AddItem(now, QDateTime(), member))->SetChargeRankList.AddItem(1, 1, 1, 1, now, 0);
        TTransactionScope unit(Db);
        Rooms().SetRoomCheckIn(rptr, info, guests);
        Order(rptr);
        Advance(rptr);
        unit.Commit();
    }

    // The settlement: the bill priced, the sale recorded, the member's visit and points, the
    // table into its after-settlement state and its bill cleared, as one unit.
    void Settle(int rptr)
    {
        // The settlement screen sets the check-out time when it opens, then commits as one unit.
        const QDateTime now = TClock::Now();
        Say(u"settle"_s);
        Rooms().SetRoomCheckOutTime(rptr, now);
        TTransactionScope unit(Db);
        QString trace;
        const TCalcChargeResult bill = Bill().CalcCharge(rptr, {}, trace);
        const qint64 receipt = Modules->Sales().SaveUriageData(rptr, {}, false, bill.Total);
        TRoomInfo info;
        Rooms().GetRoomInfo(rptr, info);
        if (info.MemberNumber > 0) {
            const int mno = info.MemberNumber;
            Modules->Members().AddCareer(mno, info.Person, bill.Total, info.CheckInTime, now);
            const int earned = Modules->Points().CalcPoint(rptr, info.MemberClass);
            const int visit = Modules->Points().GetRaitenPoint(info.MemberClass);
            Modules->Points().AddPointLog(mno, earned, visit, now);
            Modules->Members().AddRaitenPoint(mno, info.MemberClass, earned, visit, 1,
                                         int(info.CheckInTime.secsTo(now) / 60), info.Person, now, bill.Total, {});
        }
        info.PreReceiptNo = int(receipt);
        info.CheckOutTime = now;
        Rooms().SetRoomCheckOut(rptr, info);
        Bill().DeleteMeisai(rptr);
        unit.Commit();
        Say(u"settled"_s);
    }

    void Move(int rptr)
    {
        for (int tries = 0; tries < Tables; ++tries) {
            const int target = Pick(Tables);
            if (target != rptr && Rooms().GetRoomCondition(target) == rcVacant) {
                Rooms().SetRoomChange(rptr, target, false);
                return;
            }
        }
    }

    // The clock of a terminal whose machine's clock is set now and then: the probe's own reading
    // of the machine's clock, moved by the jumps so far.
    void TickClock()
    {
        if (!ClockJumps) return;
        if (Pick(25) == 0) ClockOffset += (Pick(2) == 0 ? -1 : 1) * qint64(1 + Pick(7200)) * 1000;
        TClock::Pin(QDateTime::currentDateTime().addMSecs(ClockOffset));
    }

    void Step()
    {
        TickClock();
        const int rptr = Pick(Tables);
        switch (Rooms().GetRoomCondition(rptr)) {
        case rcVacant: CheckIn(rptr); break;
        case rcStaying: {
            const int what = Pick(10);
            if (what < 4) Order(rptr);
            else if (what < 5) Advance(rptr);
            else if (what < 7) Bill().CalcChargeAllTable(Tables - 1);   // the minute pricing
            else if (what < 8) Move(rptr);
            else Settle(rptr);
            break;
        }
        default: Rooms().SetRoomVacant(rptr); break;
        }
    }
};

int Worker(const QString& path, quint32 seed, bool clockJumps)
{
    SetPromptService(std::make_unique<TNoPrompts>());
    TTerminal terminal(path, seed, clockJumps);
    Say(u"ready"_s);
    for (;;) {
        try {
            terminal.Step();
        } catch (const std::exception& e) {
            // One line, so that the driver counts it.
            Say(u"step failed: "_s + QString::fromUtf8(e.what()).simplified());
        }
    }
}

// ------------------------------------------------------------------ the next start

// The loop's ledger; one line per disagreement.
QStringList Ledger(TDatabase& db)
{
    QStringList faults;
    TTransaction tr(db, TTxIsolation::Snapshot, false, true);
    const auto rows = [&](const QString& sql, const QString& text) {
        TQuery q(tr, sql);
        q.Open();
        while (q.Next()) {
            QString line = text;
            for (int i = 0; i < q.FieldCount(); ++i) line = line.arg(q.Field(i).AsString());
            faults << line;
        }
        q.Close();
    };
    rows(u"SELECT COUNT(*) FROM \"Member\" HAVING COUNT(*) <> %1"_s.arg(Members), u"会員が%1人"_s);
    rows(u"SELECT M.\"MemberNo\", M.\"Raiten\", (SELECT COUNT(*) FROM \"Uriage\" U WHERE U.\"MemberNo\" = M.\"MemberNo\") "
         "FROM \"Member\" M WHERE M.\"Raiten\" <> (SELECT COUNT(*) FROM \"Uriage\" U WHERE U.\"MemberNo\" = M.\"MemberNo\")"_s,
         u"会員%1 来店%2回 伝票%3枚"_s);
    rows(u"SELECT M.\"MemberNo\", M.\"SeisanPoint\" + M.\"RaitenPoint\", (SELECT COALESCE(SUM(P.\"AddPoint1\" + P.\"AddPoint2\"), 0) "
         "FROM \"PointLog\" P WHERE P.\"MemberNo\" = M.\"MemberNo\") FROM \"Member\" M WHERE M.\"SeisanPoint\" + M.\"RaitenPoint\" "
         "<> (SELECT COALESCE(SUM(P.\"AddPoint1\" + P.\"AddPoint2\"), 0) FROM \"PointLog\" P WHERE P.\"MemberNo\" = M.\"MemberNo\")"_s,
         u"会員%1 ポイント%2 記録%3"_s);
    rows(u"SELECT M.\"MemberNo\", M.\"Raiten\", (SELECT COUNT(*) FROM \"MemberCareer\" C WHERE C.\"MemberNo\" = M.\"MemberNo\") "
         "FROM \"Member\" M WHERE M.\"Raiten\" <> (SELECT COUNT(*) FROM \"MemberCareer\" C WHERE C.\"MemberNo\" = M.\"MemberNo\")"_s,
         u"会員%1 来店%2回 来店記録%3件"_s);
    // A settled or empty table has no bill. Whether a staying table's bill or a sale holds lines
    // of another visit the program's own check says (CheckAfterUncleanEnd), by the lines
    // themselves: their instants say nothing of it once the clock has been set.
    rows(u"SELECT R.\"Rptr\", COUNT(*) FROM \"RoomInfo\" R JOIN \"MeisaiOrder\" O ON O.\"Rptr\" = R.\"Rptr\" "
         "WHERE R.\"Condition\" <> 1 GROUP BY R.\"Rptr\""_s,
         u"テーブル連番%1に他の来店の注文%2件"_s);
    rows(u"SELECT R.\"Rptr\", COUNT(*) FROM \"RoomInfo\" R JOIN \"MeisaiTatekae\" T ON T.\"Rptr\" = R.\"Rptr\" "
         "WHERE R.\"Condition\" <> 1 GROUP BY R.\"Rptr\""_s,
         u"テーブル連番%1に他の来店の立替金%2件"_s);
    rows(u"SELECT U.\"Rptr\", U.\"CheckInTime\", COUNT(*) FROM \"Uriage\" U GROUP BY U.\"Rptr\", U.\"CheckInTime\" "
         "HAVING COUNT(*) > 1"_s,
         u"テーブル連番%1 %2 の来店に伝票%3枚"_s);
    tr.Commit();
    return faults;
}

// The garbage the engine has collected in this process's attachments of the database so far:
// back versions undone (backouts), removed (purges) and deleted records gone (expunges).
qint64 CollectedGarbage(TDatabase& db)
{
    TTransaction tr(db);
    TQuery q(tr, u"SELECT S.MON$RECORD_BACKOUTS + S.MON$RECORD_PURGES + S.MON$RECORD_EXPUNGES AS N "
                  "FROM MON$DATABASE D JOIN MON$RECORD_STATS S ON S.MON$STAT_ID = D.MON$STAT_ID"_s);
    const qint64 n = q.OpenFirst() ? q.Field(u"N"_s).AsInteger() : -1;
    q.Close();
    tr.Commit();
    return n;
}

// The business-day backup right after the crash, as the program runs it: what it collected
// of the killed terminal's traces, and whether a restore of it holds the loop's ledger.
QStringList BackupAfterCrash(TDatabase& db, const QString& path)
{
    const QString backup = path + u".fbk"_s;
    const QString restored = path + u".restored.fdb"_s;
    QFile::remove(backup);
    QFile::remove(restored);
    const qint64 before = CollectedGarbage(db);
    BackupDatabase(path, backup, {});
    const qint64 collected = CollectedGarbage(db) - before;
    QStringList faults = Ledger(db);
    RestoreDatabase(backup, restored, false, {});
    TDatabase copy;
    copy.Attach(restored);
    const QStringList restoredFaults = Ledger(copy);
    copy.Detach();
    QFile::remove(backup);
    QFile::remove(restored);
    Say(u"backup: %1 garbage records collected; its restore holds the ledger%2"_s.arg(collected)
            .arg(restoredFaults.isEmpty() ? QString() : u" NOT"_s));
    if (collected != 0) faults << u"バックアップがガベージ%1件を回収"_s.arg(collected);
    for (const QString& fault : restoredFaults) faults << u"復元後: "_s + fault;
    return faults;
}

int Start(const QString& path, const QDateTime& since, bool housekeeping, bool backup)
{
    TDatabase db;
    db.Attach(path);
    QStringList faults = CheckAfterUncleanEnd(db, since);
    faults += Ledger(db);
    if (backup) faults += BackupAfterCrash(db, path);
    db.Detach();
    if (housekeeping) {
        // A sweep only over pages the engine's validation found consistent (this is what the
        // probe showed unsafe: the damage comes with such a sweep all the same).
        QStringList lines;
        const int found = ValidateDatabase(path, [&](const QString& line) {
            if (line.contains(u"ERROR"_s)) lines << line;
        });
        if (found == 0) SweepDatabase(path);
        Say(found == 0 ? u"swept after a clean validation"_s : u"not swept: "_s + lines.join(u" | "_s));
        db.Attach(path);
        faults += Ledger(db);
        db.Detach();
    }
    for (const QString& fault : faults) Say(u"fault: "_s + fault);
    return faults.isEmpty() ? 0 : 1;
}

// ------------------------------------------------------------------ the driver

void Prepare(const QString& path, int sweepInterval)
{
    TDatabase db;
    db.Create(path);
    TMasterInitializeModule(db, [](const QString& message) { Say(u"schema: "_s + message); }).ExecInitialize();
    FullHouse::AddPresets(db);
    FullHouse::Exec(db, u"UPDATE OR INSERT INTO \"TatekaeKind\" (\"Code\", \"Name\") VALUES (:P1, '立替') MATCHING (\"Code\")"_s,
                    {AdvanceKind});
    FullHouse::Exec(db, u"UPDATE \"PointPreset\" SET \"RaitenPoint\" = 3 WHERE \"MemberClass\" = 1"_s);
    for (int m = 1; m <= Members; ++m)
        FullHouse::Exec(db, u"INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Name\", \"MemberClass\") "
                            "VALUES (0, :P1, :P2, 1)"_s,
                        {m, u"会員%1"_s.arg(m)});
    if (sweepInterval >= 0) db.SetSweepInterval(sweepInterval);
    Say(u"database %1, sweep interval %2"_s.arg(path).arg(db.SweepInterval()));
    db.Detach();
}

struct TOptions {
    int Kills = 100;
    quint32 Seed = 1;
    int SweepInterval = -1;   // -1: as the program leaves it
    int Housekeeping = 0;
    int Backup = 0;
    bool ClockJumps = false;
    QString Keep;
};

int Driver(const TOptions& options)
{
    QTemporaryDir folder;
    const QString dir = options.Keep.isEmpty() ? folder.path() : options.Keep;
    QDir().mkpath(dir);
    const QString path = dir + u"/Orvan4.FDB"_s;
    QFile::remove(path);
    Prepare(path, options.SweepInterval);
    // The probe's database holds its run alone: the next start checks all of it, wherever the
    // terminal's clock was when it wrote.
    const QDateTime since(QDate(2000, 1, 1), QTime(0, 0));
    QRandomGenerator random(options.Seed);
    const QString self = QCoreApplication::applicationFilePath();
    int damaged = 0;
    int failedSteps = 0;
    int killsInSettlement = 0;
    for (int kill = 1; kill <= options.Kills; ++kill) {
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(self, {u"--worker"_s, path, QString::number(random.generate()), options.ClockJumps ? u"1"_s : u"0"_s});
        if (!worker.waitForReadyRead(60000)) {
            Say(u"kill %1: the terminal did not start"_s.arg(kill));
            return 2;
        }
        // A random moment of the loop, from its first steps to a few seconds in.
        QThread::msleep(50 + random.bounded(3000));
        ::kill(pid_t(worker.processId()), SIGKILL);
        worker.waitForFinished(-1);
        // What the terminal said of its loop: its failed steps and boxes, and whether the kill
        // came between a settlement's start and its commit.
        bool inSettlement = false;
        QStringList failures;
        for (const QString& line : QString::fromUtf8(worker.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line == u"settle") {
                inSettlement = true;
            } else if (line == u"settled") {
                inSettlement = false;
            } else if (line.startsWith(u"step failed: "_s) || line.startsWith(u"prompt: "_s)) {
                inSettlement = false;
                failures << line;
            }
        }
        failedSteps += int(failures.size());
        if (inSettlement) ++killsInSettlement;

        QProcess start;
        start.setProcessChannelMode(QProcess::MergedChannels);
        const bool housekeeping = options.Housekeeping > 0 && kill % options.Housekeeping == 0;
        QStringList arguments{u"--start"_s, path, since.toString(Qt::ISODateWithMs)};
        if (housekeeping) arguments << u"--housekeeping"_s;
        if (options.Backup > 0 && kill % options.Backup == 0) arguments << u"--backup"_s;
        start.start(self, arguments);
        start.waitForFinished(-1);
        const QString output = QString::fromUtf8(start.readAll()).trimmed();
        const bool crashed = start.exitStatus() != QProcess::NormalExit;
        const bool bad = crashed || start.exitCode() != 0;
        if (bad) ++damaged;
        const QString verdict = !bad ? u"ok"_s
                                : crashed ? u"DAMAGED (the start crashed)"_s
                                          : u"DAMAGED (exit code %1)"_s.arg(start.exitCode());
        Say(u"kill %1%2: %3%4"_s.arg(kill).arg(inSettlement ? u" (inside a settlement)"_s : QString(), verdict,
                                            output.isEmpty() ? QString() : u"\n"_s + output));
        for (const QString& failure : failures.mid(0, 3)) Say(u"  "_s + failure);
        if (failures.size() > 3) Say(u"  … %1 failed steps in all"_s.arg(failures.size()));
        if (bad && options.Keep.isEmpty()) break;   // the file goes with the folder: stop at the first
    }
    Say(u"kills %1, inside a settlement %2, damaged %3, failed steps %4"_s.arg(options.Kills).arg(killsInSettlement)
            .arg(damaged).arg(failedSteps));
    // The probe shows something only when its loop ran: a failing step fails it as damage does.
    return damaged == 0 && failedSteps == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();
    QCoreApplication app(argc, argv);
    PrepareEmbeddedEngine();
    const QStringList args = app.arguments();
    try {
        if (args.size() >= 5 && args[1] == u"--worker") return Worker(args[2], args[3].toUInt(), args[4] == u"1");
        if (args.size() >= 4 && args[1] == u"--start")
            return Start(args[2], QDateTime::fromString(args[3], Qt::ISODateWithMs), args.contains(u"--housekeeping"_s),
                         args.contains(u"--backup"_s));
        TOptions options;
        for (int i = 1; i + 1 < args.size(); i += 2) {
            if (args[i] == u"--kills") options.Kills = args[i + 1].toInt();
            else if (args[i] == u"--seed") options.Seed = args[i + 1].toUInt();
            else if (args[i] == u"--sweep-interval") options.SweepInterval = args[i + 1].toInt();
            else if (args[i] == u"--housekeeping") options.Housekeeping = args[i + 1].toInt();
            else if (args[i] == u"--backup") options.Backup = args[i + 1].toInt();
            else if (args[i] == u"--keep") options.Keep = args[i + 1];
            else if (args[i] == u"--clock-jumps") options.ClockJumps = args[i + 1] == u"1";
        }
        return Driver(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
