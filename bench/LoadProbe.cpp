// The load probe: ten terminals on one Firebird server (a private server on loopback) share 40
// tables on purpose and run the program's own check-in, orders, extension, move, minute pricing
// and settlement until 2,000 visits are settled, each terminal a process of its own with its own
// set of data modules, as staff would (every question answered OK, every refusal read and the
// next table taken). Then the database is read back and the figures printed:
//
//   visits settled, sales recorded, duplicates (two sales of one visit), lost (a sale a terminal
//   was told it recorded but is not there), unwhole (payments not equal to the bill), member
//   figures against their sales and point logs, tables against their last action, refusals in
//   the system's words and raw engine texts shown (which must be 0).
//
//     load_probe [--terminals 10] [--tables 40] [--visits 2000] [--seconds 300] [--seed 1]
//
// The parts run as processes: "--worker CONNECTION FOLDER TERMINAL SEED VISITS SECONDS" is one
// terminal; the driver starts the server, the database and the terminals, and checks the end.
#include "FullHouse.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "floor/CheckIn.h"
#include "floor/ExtendEntry.h"
#include "floor/OrderEntry.h"
#include "floor/RoomChange.h"
#include "floor/settlement/CheckOut.h"
#include "model/MemberDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/UnitRefusal.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "schema/MasterInitializeModule.h"
#include "startup/DataModuleSteps.h"
#include "support/FirebirdServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Prepare inserts member numbers 1 to 5 and CheckIn draws from 0 to 5. So few members spread over
// all terminals means that one member is often wanted at several tables at once.
constexpr int Members = 5;

// In a worker process stdout is a pipe that the driver reads, so the text goes out as UTF-8, which
// the driver decodes, and is flushed line by line instead of waiting in the C buffer.
void Say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// An engine's own words on a screen: what staff must never read.
bool IsEngineText(const QString& text)
{
    // Any one fragment is enough, in either letter case. "lock " keeps its trailing space and so
    // does not match a text that ends in "deadlock", which has its own entry.
    for (const char16_t* word : {u"deadlock", u"conflict", u"violation", u"lock ", u"Code:", u"Indexが範囲"})
        if (text.contains(QString::fromUtf16(word), Qt::CaseInsensitive)) return true;
    return false;
}

// What a terminal showed, counted; every question is answered OK.
struct TShown {
    int Refusals = 0;      // the system's words: another terminal has or changed it
    int Raw = 0;           // an engine text
    int Other = 0;         // any other message
    // Samples for the report, at most five of each kind; the counters above go on past them.
    QStringList RawTexts, OtherTexts;

    void Count(const QString& text)
    {
        // The engine test comes first: a message that holds both an engine word and 他の端末 counts as
        // raw, and one raw text is enough for Check to fail the run.
        if (IsEngineText(text)) {
            ++Raw;
            if (RawTexts.size() < 5) RawTexts << text;
        } else if (text.contains(u"他の端末"_s)) {
            ++Refusals;
        } else {
            ++Other;
            if (OtherTexts.size() < 5) OtherTexts << text;
        }
    }
};

// What the screen's action (RunScreenAction) shows for a failure that reached it.
QString ScreenText(const std::exception& e)
{
    // A refusal is asked for first, then the database error's own failure text, and the plain
    // what() is the last resort. Step passes the result to TShown::Count, so the wording chosen
    // here decides which counter goes up.
    if (const std::optional<QString> refusal = RefusalText(e)) return *refusal;
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e)) return db->FailureText(u"操作"_s);
    return QString::fromUtf8(e.what());
}

// Answers the modules' prompts without a screen. It keeps only a reference to the counters, so the
// TShown must live as long as prompts can still arrive.
class TCountedPrompts : public TPromptService {
public:
    explicit TCountedPrompts(TShown& shown) : FShown(shown) {}
    // OK to every question; staff asked about a held member twenty times in a row give up.
    int Show(TPromptKind kind, const QString& text, int) override
    {
        // Only warnings and errors are counted; other kinds of prompt are answered and leave no
        // trace in the figures.
        if (kind == TPromptKind::Warning || kind == TPromptKind::Error) FShown.Count(text);
        if (!text.startsWith(u"その会員は他の端末で登録中です。"_s)) return idOK;
        // With a limit of 20, asks 1 to 19 get OK and the 20th gets Cancel and restarts the count.
        // Without the Cancel, a member held for long by another terminal could keep this one
        // asking with no end.
        if (++FMemberAsks < GiveUpAfter) return idOK;
        FMemberAsks = 0;
        return idCancel;
    }

private:
    static constexpr int GiveUpAfter = 20;
    TShown& FShown;
    int FMemberAsks = 0;
};

// One table's bill or sale lines as "code:quantity:price" in code order, in one statement.
QString BillLines(TDatabase& db, const QString& table, const QString& code, const QString& key, qint64 value)
{
    TTransaction tr(db, TTxIsolation::ReadCommitted, false, true);
    // Table and column names cannot be bound as parameters, so they are put in with arg and only
    // the key's value is bound. The COALESCE calls matter: a NULL in a || chain makes the whole
    // line NULL, and LIST leaves NULLs out, so the line would vanish. Code 3, quantity 2, price
    // 1500 reads "3:2:1500".
    TQuery q(tr, u"SELECT LIST(L, ' ') FROM (SELECT \"%2\" || ':' || COALESCE(\"Quantity\", 0) || ':' || "
                 "CAST(COALESCE(\"Price\", 0) AS BIGINT) AS L FROM \"%1\" WHERE \"%3\" = :K ORDER BY \"%2\")"_s
                     .arg(table, code, key));
    q.Param(u"K"_s).SetInteger(value);
    const QString lines = q.OpenFirst() ? q.Field(0).AsString() : QString();
    q.Close();
    tr.Commit();
    return lines;
}

// ------------------------------------------------------------------ one terminal

class TTerminal {
public:
    TTerminal(const QString& connection, const QString& folder, int number, quint32 seed)
        : FRandom(seed), FPrompts(new TCountedPrompts(FShown))
    {
        // Ownership goes to the prompt service here; FPrompts stays a plain pointer and must not
        // be deleted. This is done before the modules are created, so that a prompt raised while
        // they start finds the counting service.
        SetPromptService(std::unique_ptr<TPromptService>(FPrompts));
        FDb.Attach(connection);
        TDataModulesSettings settings;
        settings.LocalSettingsFileName = folder + u"/Orvan4Local.ini"_s;
        settings.DataFolder = folder + u"/"_s;
        settings.Devices = false;
        settings.Messaging = false;
        settings.SelfIP = [number] { return u"127.0.0.%1"_s.arg(10 + number); };
        FModules = std::make_unique<TDataModules>(FDb, settings);
        CreateAllModules(*FModules);
        // A terminal of a server: numbered by its address, so its pending order lines are its own.
        LocalPreset.SystemType = stClient;
        // Tables are indexed from 0, so the last index is one less than the count. FTables still
        // has its default of 40 here; SetTables puts in the real number afterwards.
        Rooms().Events().SetLastRoomIndex(FTables - 1);
        Rooms().LoadRoomInfo(-1);
        Rooms().LoadLateInEarlyOut(-1);
    }

    // To be called before the first Step: Pick, Move and the minute pricing take their range from
    // FTables, and the room events must agree with it.
    void SetTables(int tables)
    {
        FTables = tables;
        Rooms().Events().SetLastRoomIndex(tables - 1);
    }

    // One action of staff on a table picked at random; what it showed is counted.
    void Step()
    {
        const int rptr = Pick(FTables);
        try {
            switch (Rooms().GetRoomCondition(rptr)) {
            case rcVacant: CheckIn(rptr); break;
            case rcStaying: {
                // Of 20 equal draws, 0 to 6 order (35%), 7 and 8 extend (10%), 9 moves (5%), 10
                // runs the minute pricing (5%) and 11 to 19 settle (45%). Settling weighs most so
                // that tables turn over and the visits add up.
                const int what = Pick(20);
                if (what < 7) Order(rptr);
                else if (what < 9) Extend(rptr);
                else if (what < 10) Move(rptr);
                else if (what < 11) FModules->Uriage().CalcChargeAllTable(FTables - 1);   // the minute pricing
                else Settle(rptr);
                break;
            }
            // A table that is neither vacant nor staying is set vacant, so that a later step can
            // check in new guests there.
            default: Rooms().SetRoomVacant(rptr); break;
            }
        } catch (const std::exception& e) {
            // A failure ends this one action only. It is counted like a message on the screen, and
            // the terminal goes on with its next step.
            FShown.Count(ScreenText(e));
        }
    }

    const TShown& Shown() const { return FShown; }
    const QList<qint64>& Receipts() const { return FReceipts; }
    const QStringList& Opened() const { return FOpened; }
    int CheckIns() const { return FCheckIns; }
    int Orders() const { return FOrders; }
    int Extensions() const { return FExtensions; }
    int Moves() const { return FMoves; }
    TDatabase& Db() { return FDb; }

private:
    TRoomInfoDataModule& Rooms() { return FModules->Rooms(); }
    // Gives 0 to below - 1, so below must be at least 1. All choices of a terminal come from this
    // one generator, seeded by the driver.
    int Pick(int below) { return int(FRandom.bounded(below)); }

    void CheckIn(int rptr)
    {
        TLateInEarlyOutList guests;
        // One to three persons, with one guest entry each, so that Persons and the guest list
        // agree.
        const int persons = 1 + Pick(3);
        for (int g = 0; g < persons; ++g)
            guests.Get(guests.AddItem(QDateTime(), QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 1, QDateTime(), 0);
        TCheckInEntry entry;
        // The entry wants the table's number, which starts at 1, while rptr starts at 0: index 0
        // is table 1.
        entry.RoomNumber = rptr + 1;
        entry.MemberNumber = Pick(Members + 1);   // 0: no member
        entry.Persons = persons;
        entry.StayHours = 1;
        // The entry holds a pointer to the local list, so guests must stay alive until Commit has
        // returned.
        entry.Guests = &guests;
        if (TCheckIn(*FModules).Commit(entry) == ciDone) ++FCheckIns;
    }

    void Order(int rptr)
    {
        TOrderEntry entry(*FModules, rptr, oeTouch, {}, {});
        entry.Refresh();
        // Drops lines an earlier order may have left, as when its Commit threw before the closing
        // ClearPending, so that this order carries just the line added below.
        entry.ClearPending();
        const int code = 1 + Pick(FullHouse::OrdersPerTable);
        // The price follows from the code, so code 3 costs 1500 each. That makes the lines printed
        // for an unwhole sale easy to check by eye.
        entry.AddOrderLine({.Code = code, .Quantity = 1 + Pick(3), .Price = Currency(500 * code)});
        if (entry.Commit()) ++FOrders;
        entry.ClearPending();
    }

    void Extend(int rptr)
    {
        TExtendEntry entry(*FModules);
        entry.Open(rptr);
        entry.Apply(false, nullptr);
        ++FExtensions;
    }

    void Move(int rptr)
    {
        // The draws may repeat, so a vacant table can be missed: with one vacant table among 40,
        // the 40 tries find it about 64% of the time. When none is found, nothing is moved or
        // counted.
        for (int tries = 0; tries < FTables; ++tries) {
            const int target = Pick(FTables);
            if (target != rptr && Rooms().GetRoomCondition(target) == rcVacant) {
                // Another terminal can take the target between the test above and this call. If
                // Move throws, FMoves stays as it was and Step counts the message.
                TRoomChange(*FModules).Move(rptr, target);
                ++FMoves;
                return;
            }
        }
    }

    void Settle(int rptr)
    {
        TCheckOut checkOut(*FModules);
        checkOut.Open(rptr);
        // Whatever is still due is paid in cash, so a sale that goes through should have payments
        // equal to its charges, which is what Check compares.
        checkOut.SetCash(checkOut.Figures().Remaining());
        // The bill as the screen priced it, to set beside the sale recorded.
        const QString opened = u"table %1 billed %2 paid %3 cash %4 charges [%5]"_s.arg(rptr + 1)
                                   .arg(checkOut.Figures().Billed.ToString())
                                   .arg(checkOut.Figures().Paid.ToString())
                                   .arg(checkOut.Figures().Remaining().ToString())
                                   .arg(BillLines(FDb, u"MeisaiCharge"_s, u"UriageCode"_s, u"Rptr"_s, rptr));
        // A receipt is noted only after Commit has returned true with a number above 0. These are
        // the sales the terminal was told of, and Check looks each of them up.
        if (checkOut.Figures().CanCommit() && checkOut.Commit() && checkOut.ReceiptNumber() > 0) {
            FReceipts << checkOut.ReceiptNumber();
            // The receipt number goes first because the driver cuts the line at the first space to
            // get its key.
            FOpened << u"%1 %2"_s.arg(checkOut.ReceiptNumber()).arg(opened);
        }
    }

    QRandomGenerator FRandom;
    TShown FShown;
    TCountedPrompts* FPrompts;
    // Declared before FModules and so destroyed after it: the modules were given this database and
    // must go first.
    TDatabase FDb;
    std::unique_ptr<TDataModules> FModules;
    int FTables = 40;
    QList<qint64> FReceipts;
    QStringList FOpened;   // "receipt table … billed … charges […]" of each sale, as opened
    int FCheckIns = 0, FOrders = 0, FExtensions = 0, FMoves = 0;
};

// Gives the first column of the first row, or 0 when there is no row. Each call has a transaction
// of its own, so the worker's repeated count sees what other terminals have committed since.
qint64 Scalar(TDatabase& db, const QString& sql)
{
    TTransaction tr(db, TTxIsolation::ReadCommitted, false, true);
    TQuery q(tr, sql);
    const qint64 value = q.OpenFirst() ? q.Field(0).AsInteger() : 0;
    q.Close();
    tr.Commit();
    return value;
}

int Worker(const QStringList& args)
{
    // The positions must match the argument list the driver builds; the number of tables comes
    // last, in args[8].
    const QString connection = args[2], folder = args[3];
    const int number = args[4].toInt();
    const quint32 seed = args[5].toUInt();
    const int visits = args[6].toInt(), seconds = args[7].toInt(), tables = args[8].toInt();
    TTerminal terminal(connection, folder, number, seed);
    terminal.SetTables(tables);
    // Widened before the multiplication so that a large number of seconds cannot overflow an int;
    // 300 seconds become 300000 ms.
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    int steps = 0;
    while (!deadline.hasExpired()) {
        terminal.Step();
        // The count covers the sales of all terminals, and reading it only every 20th step keeps
        // the probe's own load small. Each terminal finds the target reached at its own next
        // reading, so the total can end somewhat above it.
        if (++steps % 20 == 0 && Scalar(terminal.Db(), u"SELECT COUNT(*) FROM \"Uriage\""_s) >= visits) break;
    }
    const TShown& shown = terminal.Shown();
    QStringList receipts;
    for (qint64 r : terminal.Receipts()) receipts << QString::number(r);
    // The driver finds the words "refusals", "raw" and "other" in this line and reads the number
    // after each; a word changed here alone would add 0 to its total.
    Say(u"terminal %1: steps %2 check-ins %3 orders %4 extensions %5 moves %6 settled %7 refusals %8 raw %9 other %10"_s
            .arg(number).arg(steps).arg(terminal.CheckIns()).arg(terminal.Orders()).arg(terminal.Extensions())
            .arg(terminal.Moves()).arg(terminal.Receipts().size()).arg(shown.Refusals).arg(shown.Raw).arg(shown.Other));
    // The carriage returns inside a message become slashes so that it prints as one readable line.
    // The text is copied first because replace works in place.
    for (const QString& text : shown.RawTexts) Say(u"raw: "_s + QString(text).replace(u'\r', u" / "_s));
    for (const QString& text : shown.OtherTexts) Say(u"other: "_s + QString(text).replace(u'\r', u" / "_s));
    Say(u"receipts: "_s + receipts.join(u' '));
    for (const QString& opened : terminal.Opened()) Say(u"opened: "_s + opened);
    return 0;
}

// ------------------------------------------------------------------ the driver

void Prepare(TDatabase& db, const QString& connection, int tables)
{
    db.Create(connection);
    TMasterInitializeModule(db, [](const QString& message) { Say(u"schema: "_s + message); }).ExecInitialize();
    FullHouse::AddPresets(db);
    // Room pointers start at 0, so with 40 tables the rows 0 to 39 stay and the rest go.
    FullHouse::Exec(db, u"DELETE FROM \"RoomPreset\" WHERE \"RoomPointer\" >= :P1"_s, {tables});
    // The members inserted below are all of class 1, so this setting applies to every one of them
    // and gives the points comparison in Check something to work on.
    FullHouse::Exec(db, u"UPDATE \"PointPreset\" SET \"RaitenPoint\" = 3 WHERE \"MemberClass\" = 1"_s);
    for (int m = 1; m <= Members; ++m)
        FullHouse::Exec(db, u"INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Name\", \"MemberClass\") "
                            "VALUES (0, :P1, :P2, 1)"_s,
                        {m, u"会員%1"_s.arg(m)});
}

// The database read back: one line per figure, and the faults.
int Check(TDatabase& db, const std::map<qint64, int>& told, const std::map<qint64, QString>& opened, const TShown& shown)
{
    const auto scalar = [&](const QString& sql) { return Scalar(db, sql); };
    const qint64 sales = scalar(u"SELECT COUNT(*) FROM \"Uriage\""_s);
    // Table and check-in time together identify a visit. The result counts visits with more than
    // one sale, not surplus sales: three sales of one visit give 1.
    const qint64 duplicates = scalar(u"SELECT COUNT(*) FROM (SELECT 1 AS N FROM \"Uriage\" GROUP BY \"Rptr\", \"CheckInTime\" "
                                      "HAVING COUNT(*) > 1)"_s);
    qint64 lost = 0;
    {
        TTransaction tr(db, TTxIsolation::Snapshot, false, true);
        TQuery q(tr, u"SELECT 1 FROM \"Uriage\" WHERE \"ReceiptNo\" = :R"_s);
        for (const auto& [receipt, times] : told) {
            q.Param(u"R"_s).SetInteger(receipt);
            // A number told more than once is also a loss: if two terminals were both told receipt
            // 57, at most one of them can be right. It adds 1 however often it was told.
            if (!q.OpenFirst() || times > 1) ++lost;
            q.Close();
        }
        tr.Commit();
    }
    // Kept as one text so that the count and the listing below select the same sales. A missing
    // sum counts as 0, so a sale with neither charges nor payments passes the comparison, but it
    // still needs a tax row.
    const QString unwholeSales =
        u"FROM \"Uriage\" U WHERE (SELECT COALESCE(SUM(\"Price\"), 0) FROM \"UriageSeisan\" S "
        "WHERE S.\"ReceiptNo\" = U.\"ReceiptNo\") <> (SELECT COALESCE(SUM(\"Price\"), 0) FROM \"UriageCharge\" C "
        "WHERE C.\"ReceiptNo\" = U.\"ReceiptNo\") OR NOT EXISTS (SELECT 1 FROM \"UriageTax\" T WHERE T.\"ReceiptNo\" = U.\"ReceiptNo\")"_s;
    const qint64 unwhole = scalar(u"SELECT COUNT(*) "_s + unwholeSales);
    // Each unwhole sale beside the bill its terminal priced when it opened the settlement.
    {
        TTransaction tr(db, TTxIsolation::Snapshot, false, true);
        // Only the first 60 are printed; the count above has no such limit.
        TQuery q(tr, u"SELECT FIRST 60 U.\"ReceiptNo\", U.\"MemberNo\", (SELECT COALESCE(SUM(\"Price\"), 0) FROM "
                     "\"UriageCharge\" C WHERE C.\"ReceiptNo\" = U.\"ReceiptNo\") AS CHARGED, (SELECT COALESCE(SUM(\"Price\"), 0) "
                     "FROM \"UriageSeisan\" S WHERE S.\"ReceiptNo\" = U.\"ReceiptNo\") AS PAID "_s + unwholeSales
                         + u" ORDER BY U.\"ReceiptNo\""_s);
        q.Open();
        while (q.Next()) {
            const qint64 receipt = q.Field(0).AsInteger();
            // Looked up with find because the map is const and may lack the receipt, as when a
            // terminal was stopped before it printed its lines.
            const auto seen = opened.find(receipt);
            Say(u"unwhole %1: member %2, charged %3, paid %4; recorded charges [%5] payments [%6]; opened: %7"_s
                    .arg(receipt).arg(q.Field(1).AsInteger()).arg(q.Field(2).AsCurrency().ToString())
                    .arg(q.Field(3).AsCurrency().ToString())
                    .arg(BillLines(db, u"UriageCharge"_s, u"UriageCode"_s, u"ReceiptNo"_s, receipt))
                    .arg(BillLines(db, u"UriageSeisan"_s, u"SeisanCode"_s, u"ReceiptNo"_s, receipt))
                    .arg(seen != opened.end() ? seen->second : u"(not told)"_s));
        }
        q.Close();
        tr.Commit();
    }
    // The member's visit counter must agree with both the sales and the career rows; a difference
    // from either one counts the member once.
    const qint64 memberVisits = scalar(
        u"SELECT COUNT(*) FROM \"Member\" M WHERE M.\"Raiten\" <> (SELECT COUNT(*) FROM \"Uriage\" U WHERE U.\"MemberNo\" = M.\"MemberNo\") "
        "OR M.\"Raiten\" <> (SELECT COUNT(*) FROM \"MemberCareer\" C WHERE C.\"MemberNo\" = M.\"MemberNo\")"_s);
    const qint64 memberPoints = scalar(
        u"SELECT COUNT(*) FROM \"Member\" M WHERE M.\"SeisanPoint\" + M.\"RaitenPoint\" <> (SELECT COALESCE(SUM("
        "P.\"AddPoint1\" + P.\"AddPoint2\"), 0) FROM \"PointLog\" P WHERE P.\"MemberNo\" = M.\"MemberNo\")"_s);
    // A signed sum for the report only: a member two visits short and another two over cancel to
    // 0. The verdict therefore rests on memberVisits, which counts each of them.
    const qint64 visitsLost = scalar(
        u"SELECT COALESCE(SUM((SELECT COUNT(*) FROM \"Uriage\" U WHERE U.\"MemberNo\" = M.\"MemberNo\") - M.\"Raiten\"), 0) "
        "FROM \"Member\" M"_s);
    // A staying table has no sale of its visit; a settled one names a sale that is there.
    const qint64 tables = scalar(
        u"SELECT COUNT(*) FROM \"RoomInfo\" R WHERE (R.\"Condition\" = 1 AND EXISTS (SELECT 1 FROM \"Uriage\" U "
        "WHERE U.\"Rptr\" = R.\"Rptr\" AND U.\"CheckInTime\" = R.\"CheckInTime\")) OR (R.\"Condition\" IN (3, 4) "
        "AND R.\"PreReceiptNo\" > 0 AND NOT EXISTS (SELECT 1 FROM \"Uriage\" U WHERE U.\"ReceiptNo\" = R.\"PreReceiptNo\"))"_s);
    Say(u"visits settled %1, sales recorded %2, duplicates %3, lost %4, unwhole %5"_s.arg(told.size()).arg(sales)
            .arg(duplicates).arg(lost).arg(unwhole));
    Say(u"members whose visits differ from their sales %1 (visits lost %2), whose points differ from their log %3, "
        "tables unlike their last action %4"_s.arg(memberVisits).arg(visitsLost).arg(memberPoints).arg(tables));
    Say(u"refusals in the system's words %1, raw engine texts %2, other messages %3"_s.arg(shown.Refusals)
            .arg(shown.Raw).arg(shown.Other));
    // Because told holds distinct receipts, equal sizes together with no losses mean that no sale
    // was recorded without its terminal knowing. Refusals and other messages do not fail the run,
    // since terminals sharing tables are expected to meet refusals.
    const bool sound = qint64(told.size()) == sales && duplicates == 0 && lost == 0 && unwhole == 0 && memberVisits == 0
                       && memberPoints == 0 && tables == 0 && shown.Raw == 0;
    return sound ? 0 : 1;
}

struct TOptions {
    int Terminals = 10;
    int Tables = 40;
    int Visits = 2000;
    int Seconds = 300;
    quint32 Seed = 1;
};

int Driver(const TOptions& options)
{
    TFirebirdServer server;
    if (!server.Running()) {
        Say(u"no server: "_s + server.Error());
        return 2;
    }
    QTemporaryDir folder;
    const QString connection = server.ConnectionString(folder.filePath(u"Orvan4.FDB"_s));
    TDatabase db;
    // The schema, presets and members must be complete before the first worker starts, since the
    // workers only attach to this database.
    Prepare(db, connection, options.Tables);
    Say(u"%1 terminals, %2 tables, %3 visits, at most %4 s, server %5"_s.arg(options.Terminals).arg(options.Tables)
            .arg(options.Visits).arg(options.Seconds).arg(connection));

    // Started after the preparation, so the elapsed time covers the terminals' start and work but
    // not the making of the database.
    QElapsedTimer timer;
    timer.start();
    // One seed yields the seeds of all terminals in order. The same seed repeats each terminal's
    // stream of random numbers, though not the way the processes interleave.
    QRandomGenerator random(options.Seed);
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int t = 1; t <= options.Terminals; ++t) {
        // Each terminal has its own folder for its settings file and data, so that the terminals
        // meet only in the database.
        const QString own = folder.filePath(u"terminal%1"_s.arg(t));
        QDir().mkpath(own);
        auto worker = std::make_unique<QProcess>();
        // Errors go straight to the driver's own stderr, while stdout stays in the pipe to be
        // parsed below.
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(QCoreApplication::applicationFilePath(),
                      {u"--worker"_s, connection, own, QString::number(t), QString::number(random.generate()),
                       QString::number(options.Visits), QString::number(options.Seconds), QString::number(options.Tables)});
        workers.push_back(std::move(worker));
    }
    std::map<qint64, int> told;
    std::map<qint64, QString> opened;
    TShown shown;
    for (auto& worker : workers) {
        // Bounded: a terminal that outlives the probe's time is stopped.
        if (!worker->waitForFinished((options.Seconds + 60) * 1000)) {
            // A worker prints its receipts only after its loop, so one killed before that reports
            // none. Sales it had recorded then make the recorded total larger than the told one,
            // and Check fails the run.
            worker->kill();
            worker->waitForFinished(-1);
            Say(u"a terminal did not finish in time"_s);
        }
        for (const QString& line : QString::fromUtf8(worker->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u"opened: "_s)) {
                // Skips the 8 characters of "opened: ". From "opened: 57 table 3 billed …" the key
                // is 57 and the rest is kept as text.
                const QString rest = line.mid(8);
                opened[rest.section(u' ', 0, 0).toLongLong()] = rest.section(u' ', 1);
                continue;
            }
            if (line.startsWith(u"receipts:"_s)) {
                for (const QString& r : line.mid(9).split(u' ', Qt::SkipEmptyParts)) ++told[r.toLongLong()];
                continue;
            }
            Say(line);
            // "… refusals R raw X other O"
            const QStringList words = line.split(u' ');
            // Matches a whole word and reads the number after it: "… raw 0 other 4" gives 4 for
            // "other". A word that is absent or stands last gives 0.
            const auto after = [&](const QString& word) {
                const qsizetype i = words.indexOf(word);
                return i >= 0 && i + 1 < words.size() ? words[i + 1].toInt() : 0;
            };
            // Only the summary line is added up; the sample messages are also printed here and
            // could contain the same words.
            if (line.startsWith(u"terminal "_s)) {
                shown.Refusals += after(u"refusals"_s);
                shown.Raw += after(u"raw"_s);
                shown.Other += after(u"other"_s);
            }
        }
    }
    Say(u"elapsed %1 s"_s.arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    const int result = Check(db, told, opened, shown);
    // Detached while the server still runs and before the temporary folder with the database file
    // is removed.
    db.Detach();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        // Nine arguments are the program's name, "--worker" and its seven values; Worker indexes
        // up to args[8] without a check of its own.
        if (args.size() >= 9 && args[1] == u"--worker") return Worker(args);
        TOptions options;
        // Options are read as pairs of name and value. A last name without a value is ignored, and
        // an unknown name is skipped together with its value.
        for (int i = 1; i + 1 < args.size(); i += 2) {
            if (args[i] == u"--terminals") options.Terminals = args[i + 1].toInt();
            else if (args[i] == u"--tables") options.Tables = args[i + 1].toInt();
            else if (args[i] == u"--visits") options.Visits = args[i + 1].toInt();
            else if (args[i] == u"--seconds") options.Seconds = args[i + 1].toInt();
            else if (args[i] == u"--seed") options.Seed = args[i + 1].toUInt();
        }
        return Driver(options);
    } catch (const std::exception& e) {
        // Exit code 2 means that the probe could not run to its end, as with a server that did not
        // start; 1 is kept for figures that Check found wrong.
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
