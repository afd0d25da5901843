// The round trips of a terminal across a LAN. A private Firebird server on loopback, and a
// proxy between it and the program that delays every packet by 1 ms each way (the first
// argument gives another delay in microseconds) and counts round trips. Through it the program
// starts to its floor on a house it ran the day before (the first start of a business day,
// which does the day's opening work,
// and a start again the same day) and runs the paths a LAN makes slow: the minute tick with the
// tiles on the billed amount (20 and 128 staying tables), the switch of the tiles to the billed
// amount, a check-in, an order of two lines, the settlement opened and committed. Printed per
// path: round trips and wall time; and the bare write of ten rows in one transaction as the
// yardstick. Then, on one machine (embedded database), the start to the floor against a bare
// window shown after an attach to the same database (ratio, goal at most 2): once within this
// process, repeated, and once as a user starts the program, each in a new process. With
// "--start" as its argument, only the start on one machine is measured.
#include "FloorStaff.h"
#include "FullHouse.h"
#include "ProgramStart.h"
#include "floor/CheckIn.h"
#include "floor/OrderEntry.h"
#include "floor/settlement/CheckOut.h"
#include "platform/Clock.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "schema/MasterInitializeModule.h"
#include "startup/AppMainForm.h"
#include "startup/MainClock.h"
#include "startup/Startup.h"
#include "support/FirebirdServer.h"
#include "support/RecordedPrompts.h"
#include "support/RoundTripProxy.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using namespace FullHouse;
using TSteady = std::chrono::steady_clock;

void PrintPath(const QString& path, long roundTrips, double ms, const char* goal)
{
    std::printf("| %-52s | %11ld | %9.1f | %-14s |\n", qPrintable(path), roundTrips, ms, goal);
    std::fflush(stdout);
}

// Round trips and wall time of one piece of work through the proxy.
template <class TWork> void Measure(TRoundTripProxy& proxy, const char* path, const char* goal, TWork work)
{
    proxy.ResetCount();
    const auto t0 = TSteady::now();
    work();
    PrintPath(QString::fromUtf8(path), proxy.RoundTrips(), std::chrono::duration<double, std::milli>(TSteady::now() - t0).count(),
              goal);
}

// A path of the screens, from a key or click until the next window is up: Start before the
// user's action, End once what it leads to shows.
class TScreenPath {
public:
    explicit TScreenPath(TRoundTripProxy& proxy) : FProxy(proxy) {}
    void Start(const QString& path, const char* goal)
    {
        FPath = path;
        FGoal = goal;
        FProxy.ResetCount();
        FStart = TSteady::now();
    }
    void End()
    {
        if (FPath.isEmpty()) return;
        PrintPath(FPath, FProxy.RoundTrips(), std::chrono::duration<double, std::milli>(TSteady::now() - FStart).count(), FGoal);
        FPath.clear();
    }

private:
    TRoundTripProxy& FProxy;
    QString FPath;
    const char* FGoal = "";
    TSteady::time_point FStart;
};

// Ten casts and a nomination whose cast's name shows on the tile; each guest of the first
// staying tables nominated a cast of their own, as on a club's floor in business.
void AddNominations(TDatabase& db, int staying)
{
    constexpr int Casts = 10, Nomination = 900;
    for (int code = 1; code <= Casts; ++code)
        Exec(db, u"UPDATE OR INSERT INTO \"Companion\" (\"Code\", \"Name\", \"RankNo\") VALUES (:P1, :P2, 1) "
                 "MATCHING (\"Code\")"_s,
             {code, u"キャスト%1"_s.arg(code)});
    Exec(db, u"UPDATE OR INSERT INTO \"MenuItem\" (\"Code\", \"UriageCode\", \"Name\", \"Price\", \"MenuClass\", "
             "\"IncludePattern\", \"CompanionNameDispFlag\") VALUES (:P1, 10, '本指名', 3000, 0, 0, 1) "
             "MATCHING (\"Code\")"_s,
         {Nomination});
    for (int r = 0; r < staying; ++r)
        for (int g = 0; g < 2; ++g)
            Exec(db, u"INSERT INTO \"NominateItem\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\", \"MenuCode\", "
                     "\"CompanionCode\") VALUES (:P1, :P2, 1, 0, :P3, :P4)"_s,
                 {r, g, Nomination, (r + g) % Casts + 1});
}

// A database on the server with the full house's tables and menu; the first staying tables
// checked in with two guests at 20:00 and ten order lines each, each guest with a nominated
// cast. With dayBefore, the program
// ran on it the day before, as on a house in business: it wrote the names it keeps and that
// day's opening, and every table's row when its floor closed (the data folder's settings
// must name the database).
void PrepareDatabase(const QString& connection, int staying, bool dayBefore = false)
{
    TDatabase db;
    db.Create(connection);
    TMasterInitializeModule(db, [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); })
        .ExecInitialize();
    AddPresets(db);
    if (dayBefore) {
        TPromptsInstalled prompts;
        TPinnedClock pin(CheckIn.addDays(-1));
        StartToFloor([](TDataModules&, TAppMainForm&) {});
    }
    AddStayingTables(db, staying);
    AddNominations(db, staying);
}

// The bare yardstick: ten rows written by one prepared statement and committed.
void BareWrite(TDatabase& db)
{
    TTransaction tr(db);
    TQuery q(tr, u"INSERT INTO \"Kadou\" (\"Rptr\", \"DateTime\", \"ActionCode\") VALUES (:R, CURRENT_TIMESTAMP, 99)"_s);
    for (int i = 0; i < 10; ++i) {
        q.Param(u"R"_s).SetInteger(900 + i);
        q.Execute();
    }
    tr.Commit();
}

void PrintPrompts(TPromptsInstalled& prompts)
{
    for (const TRecordedPrompt& p : prompts->Prompts)
        std::fprintf(stderr, "  prompt: %s\n", qPrintable(QString(p.Text).replace(u'\r', u' ')));
    prompts->Prompts.clear();
}

// An attach to the database file and a bare main window shown; shown runs once it is. With
// readText, one text value is read after the attach, as the program's first read does: the
// engine then loads its conversion of the database's character set, once per process.
void BareWindow(const QString& file, const std::function<void()>& shown, bool readText = false)
{
    TDatabase db;
    db.Attach(file);
    if (readText) {
        TTransaction tr(db);
        TQuery q(tr, u"SELECT \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = 0"_s);
        q.OpenFirst();
        q.Close();
        tr.Commit();
    }
    QMainWindow window;
    window.resize(1366, 768);
    window.show();
    QApplication::processEvents();
    shown();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Six runs of measure(), each the milliseconds of a start to the floor and of a bare window
// plus attach; the first warms the caches. Prints the medians of the other five and their ratio.
void PrintStartRatio(const char* how, const std::function<std::pair<double, double>()>& measure)
{
    std::vector<double> start, bare;
    for (int run = 0; run < 6; ++run) {
        const auto [s, b] = measure();
        if (run == 0) continue;
        start.push_back(s);
        bare.push_back(b);
    }
    const double s = Median(start), b = Median(bare);
    std::printf("One machine, %s: start to floor %.0f ms, bare window plus attach %.0f ms, "
                "ratio %.2f (goal at most 2)\n",
                how, s, b, s / b);
}

// One machine: the start to the floor of 20 staying tables on an embedded database, against
// an attach to it and a bare main window shown, each until it is shown, within this process.
void StartRatioOnOneMachine()
{
    QTemporaryDir home;
    const QString file = home.filePath(u"local.fdb"_s);
    PrepareDatabase(file, 20);
    WriteTerminalSettings(home.path(), file);
    TPromptsInstalled prompts;
    TPinnedClock pin(CheckIn.addSecs(100 * 60));
    TSteady::time_point shownAt;
    const auto shown = [&] { shownAt = TSteady::now(); };
    const auto ms = [&](TSteady::time_point from) {
        return std::chrono::duration<double, std::milli>(shownAt - from).count();
    };
    std::printf("\n");
    PrintStartRatio("within this process", [&] {
        auto t0 = TSteady::now();
        StartToFloor([&](TDataModules&, TAppMainForm&) { shown(); });
        const double s = ms(t0);
        t0 = TSteady::now();
        BareWindow(file, shown);
        return std::pair{s, ms(t0)};
    });
    PrintPrompts(prompts);
    TDatabase drop;
    drop.Attach(file);
    drop.Drop();
}

// A new process measured from its launch: the program to its floor ("start") or a bare window
// after an attach ("bare"; "text" with one text value read) on the database file, as the
// child of LaunchedChild.
int RunChild(const std::string& mode, const QString& file)
{
    const auto launched =
        TSteady::time_point(TSteady::duration(qEnvironmentVariable("ORVAN_LAUNCHED_AT").toLongLong()));
    const auto shown = [&] {
        std::printf("%.3f\n", std::chrono::duration<double, std::milli>(TSteady::now() - launched).count());
        std::fflush(stdout);
    };
    if (mode == "bare" || mode == "text") {
        BareWindow(file, shown, mode == "text");
    } else {
        TPromptsInstalled prompts;
        TPinnedClock pin(CheckIn.addSecs(100 * 60));
        StartToFloor([&](TDataModules&, TAppMainForm&) { shown(); });
    }
    return 0;
}

// Milliseconds from launching this program in mode ("start", "bare" or "text") to what is
// shown. The steady clock is the machine's, so the child measures from the launch time passed
// to it.
double LaunchedChild(const char* mode, const QString& file)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ORVAN_LAUNCHED_AT"_s, QString::number(TSteady::now().time_since_epoch().count()));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {u"--child"_s, QString::fromLatin1(mode), file});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed().toDouble();
}

// One machine, as a user starts the program: a new process to the floor of 20 staying tables
// on an embedded database against a new process that attaches and shows a bare main window;
// the process start, the libraries and the engine's load are in both.
void LaunchRatioOnOneMachine()
{
    QTemporaryDir home;
    const QString file = home.filePath(u"launch.fdb"_s);
    PrepareDatabase(file, 20);
    WriteTerminalSettings(home.path(), file);
    PrintStartRatio("new processes", [&] {
        const double s = LaunchedChild("start", file);
        return std::pair{s, LaunchedChild("bare", file)};
    });
    // The share of the character set's first load: the bare window once more, with a read.
    std::vector<double> text;
    for (int run = 0; run < 6; ++run)
        if (const double t = LaunchedChild("text", file); run > 0) text.push_back(t);
    std::printf("One machine, new processes: bare window plus attach and one text value read %.0f ms\n", Median(text));
    TDatabase drop;
    drop.Attach(file);
    drop.Drop();
}

// The visit of a vacant table (pointer 20 or later) on the floor: check-in, an order of
// two lines, the settlement opened and committed; then the bare yardstick. The first visit
// prepares the statements; a second one (again) runs on the kept ones, as every later visit does.
void RunVisit(TDataModules& m, TRoundTripProxy& proxy, TPromptsInstalled& prompts, int rptr, const char* again)
{
    TLateInEarlyOutList guests;
    for (int g = 0; g < 2; ++g)
        guests.Get(guests.AddItem(QDateTime(), QDateTime(), 0))
            ->SetChargeRankList.AddItem(1, 1, 1, 1, QDateTime(), Currency(5000));
    TCheckInEntry entry;
    entry.RoomNumber = rptr + 1;
    entry.Persons = 2;
    entry.StayHours = 1;
    entry.Guests = &guests;
    Measure(proxy, qPrintable(u"check-in commit%1"_s.arg(QLatin1String(again))), "at most 20", [&] {
        TCheckIn checkIn(m);
        if (checkIn.Commit(entry) != ciDone) std::fprintf(stderr, "  the check-in failed\n");
    });
    PrintPrompts(prompts);
    TOrderEntry order(m, rptr, oeByCode, {}, {});
    Measure(proxy, qPrintable(u"order: two lines entered%1"_s.arg(QLatin1String(again))), "", [&] {
        order.Refresh();
        order.ClearPending();
        order.AddOrderLine({.Code = 1, .Quantity = 1, .Price = Currency(500)});
        order.AddOrderLine({.Code = 2, .Quantity = 2, .Price = Currency(1000)});
    });
    Measure(proxy, qPrintable(u"order of two lines, commit%1"_s.arg(QLatin1String(again))), "at most 20", [&] {
        if (!order.Commit()) std::fprintf(stderr, "  the order failed\n");
    });
    PrintPrompts(prompts);
    TCheckOut checkOut(m);
    Measure(proxy, qPrintable(u"open the settlement%1"_s.arg(QLatin1String(again))), "at most 20", [&] { checkOut.Open(rptr); });
    Measure(proxy, qPrintable(u"settlement commit, two lines, cash%1"_s.arg(QLatin1String(again))), "at most 20", [&] {
        checkOut.SetCash(checkOut.Figures().Remaining() + Currency(5000));
        if (!checkOut.Commit()) std::fprintf(stderr, "  the settlement failed\n");
    });
    PrintPrompts(prompts);
    Measure(proxy, qPrintable(u"bare write of 10 rows and commit%1"_s.arg(QLatin1String(again))), "yardstick", [&] { BareWrite(m.Database()); });
}

// The visit of a vacant table through the floor's screens (FloorStaff), each path from the
// key or button to the window it leads to.
void RunScreenVisit(TAppMainForm& form, TRoundTripProxy& proxy, TPromptsInstalled& prompts, int rptr, const char* again)
{
    TScreenPath path(proxy);
    FloorStaff::VisitThroughScreens(
        form, rptr,
        {.Start = [&](const char* step, const char* goal) { path.Start(u"screens: "_s + QString::fromUtf8(step) + QLatin1String(again), goal); },
         .End = [&] { path.End(); }});
    PrintPrompts(prompts);
}

// The program started through the proxy on a floor of `staying` tables; with actions, the
// visit of table 21 follows.
void RunFloor(TFirebirdServer& server, TRoundTripProxy& proxy, int staying, bool actions)
{
    QTemporaryDir home;
    const QString file = home.filePath(u"floor.fdb"_s);
    WriteTerminalSettings(home.path(), u"127.0.0.1/%1:%2"_s.arg(proxy.Port()).arg(file));
    PrepareDatabase(server.ConnectionString(file), staying, true);
    TPromptsInstalled prompts;
    TPinnedClock pin(CheckIn.addSecs(100 * 60));
    // The round trips and time of a start, begun at t0, once its floor is shown.
    const auto printStart = [&](const QString& path, TSteady::time_point t0) {
        std::printf("| %-52s | %11ld | %9.1f | %-14s |\n", qPrintable(path), proxy.RoundTrips(),
                    std::chrono::duration<double, std::milli>(TSteady::now() - t0).count(), "at most 50");
        PrintPrompts(prompts);
    };
    proxy.ResetCount();
    const auto t0 = TSteady::now();
    StartToFloor([&](TDataModules& m, TAppMainForm& form) {
        printStart(u"start to floor, first of the day, %1 staying tables"_s.arg(staying), t0);
        form.MainClock().Stop();
        // At most 2 round trips per changed table (each changes every minute here).
        const QByteArray perTable = "at most " + QByteArray::number(2 * staying);
        Measure(proxy, qPrintable(u"switch the tiles to the billed amount, %1 tables"_s.arg(staying)), perTable.constData(), [&] {
            while (form.Display().RoomDisplayItem != rdBilledAmount) form.NextDisplayItem();
            form.repaint();
        });
        for (int tick = 0; tick < 2; ++tick) {
            TClock::Advance(59 * 1000);
            form.MainClock().Tick();
            TClock::Advance(1000);
            Measure(proxy, qPrintable(u"minute tick, %1 staying tables (minute %2)"_s.arg(staying).arg(101 + tick)),
                    perTable.constData(), [&] {
                form.MainClock().Tick();
                form.repaint();
            });
        }
        PrintPrompts(prompts);
        if (!actions) return;
        RunVisit(m, proxy, prompts, 20, "");
        RunVisit(m, proxy, prompts, 21, " (again)");
        RunScreenVisit(form, proxy, prompts, 22, "");
        RunScreenVisit(form, proxy, prompts, 23, " (again)");
    });
    // A terminal started again the same day: the day's opening work is done.
    proxy.ResetCount();
    const auto t1 = TSteady::now();
    StartToFloor([&](TDataModules&, TAppMainForm&) {
        printStart(u"start to floor, again the same day, %1 tables"_s.arg(staying), t1);
    });
    TDatabase drop;
    drop.Attach(server.ConnectionString(file));
    drop.Drop();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareProcess();
    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    if (argc > 3 && std::string(argv[1]) == "--child")
        return RunChild(argv[2], QString::fromLocal8Bit(argv[3]));
    if (argc > 1 && std::string(argv[1]) == "--start") {
        StartRatioOnOneMachine();
        LaunchRatioOnOneMachine();
        return 0;
    }
    const long delayUs = argc > 1 ? std::atol(argv[1]) : 1000;
    TFirebirdServer server;
    if (!server.Running()) {
        std::fprintf(stderr, "round trips: no Firebird server: %s\n", qPrintable(server.Error()));
        return 0;
    }
    TRoundTripProxy proxy(server.Port(), std::chrono::microseconds(delayUs));
    std::printf("Round trips through a proxy adding %ld us each way\n\n", delayUs);
    std::printf("| %-52s | round trips | wall (ms) | %-14s |\n|%s|%s|%s|%s|\n", "path", "goal", std::string(54, '-').c_str(),
                std::string(13, '-').c_str(), std::string(11, '-').c_str(), std::string(16, '-').c_str());
    RunFloor(server, proxy, 20, true);
    RunFloor(server, proxy, Tables, false);
    StartRatioOnOneMachine();
    LaunchRatioOnOneMachine();
    return 0;
}
