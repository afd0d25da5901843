// The member search of a club of 10,000 and of 100,000 members (each with a memo): the search
// as its screen runs it (the keys of every member found, and the first one read for the panel)
// against the engine reading the same columns of the same statement ("ratio", goal at most
// 1.2), and the CSV file of every member found against the engine reading the CSV's columns
// (the memo's text too, as the file's walk reads it);
// then, in a new process per size, the peak resident memory of the search, its panel, its CSV
// file and its printed list laid out (goal: under 100 MB at 100,000 members, and no growth with
// the members beyond what the rows' keys take).
#include "members/MemberCsv.h"
#include "members/MemberExtract.h"
#include "members/MemberListBRForm.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "schema/MasterInitializeModule.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using TSteady = std::chrono::steady_clock;

// Every column of the CSV file.
const QStringList CsvColumns = {u"MemberNo"_s,    u"Name"_s,        u"Kana"_s,     u"ClassName"_s, u"Kigen"_s,
                                u"Sex"_s,         u"Birth"_s,       u"HomePost"_s, u"HomeAddr1"_s, u"HomeAddr2"_s,
                                u"HomeAddr3"_s,   u"HomeTel1"_s,    u"HomeTel2"_s, u"RaitenPoint"_s, u"SeisanPoint"_s,
                                u"Raiten"_s,      u"Touroku"_s,     u"LastCome"_s, u"Memo"_s,      u"MailAddress"_s};

// The search the bench makes: members 1 to 99999999 by number, every one of them.
const TMemberConditions Everyone;

// A club's members: names, readings, addresses, telephone, visits and a memo each.
void FillMembers(TDatabase& db, int members)
{
    TTransaction tr(db);
    TQuery q(tr, u"INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Kana\", \"Name\", \"HomeTel1\", \"MailAddress\", "
                 "\"Birth\", \"MemberClass\", \"Sex\", \"Memo\", \"RaitenPoint\", \"SeisanPoint\", \"Touroku\", "
                 "\"Raiten\", \"LastCome\", \"HomePost\", \"HomeAddr1\", \"HomeAddr2\", \"SendMail\") VALUES (0, :No, "
                 ":Kana, :Name, '03-1234-5678', :Mail, '1980-05-05', 1, 1, :Memo, 10, 150, '2024-04-01', 12, "
                 "'2026-03-01 22:00:00', '150-0001', '東京都渋谷区神宮前', '１－２－３', 1)"_s);
    for (int no = 1; no <= members; ++no) {
        q.Param(u"No"_s).SetInteger(no);
        q.Param(u"Kana"_s).SetString(u"ｶｲｲﾝ%1"_s.arg(no % 977));
        q.Param(u"Name"_s).SetString(u"会員%1"_s.arg(no));
        q.Param(u"Mail"_s).SetString(u"member%1@example.jp"_s.arg(no));
        q.Param(u"Memo"_s).SetString(u"ボトルキープ：焼酎一本。奥の席を好む。%1回目の来店で紹介あり。"_s.arg(no % 50));
        q.Execute();
    }
    tr.Commit();
}

// The bare work: the statement of the search with columns, every row fetched and each field read.
void EngineReads(TDatabase& db, const TMemberSql& sql)
{
    TTransaction tr(db, TTxIsolation::ReadCommitted, false, true);
    {
        TQuery q(tr, sql.Text);
        for (const auto& [name, value] : sql.Params) q.Param(name).SetValue(value);
        q.Open();
        while (q.Next())
            for (int i = 0; i < q.FieldCount(); ++i) (void)q.Field(i).AsVariant();
    }
    tr.Commit();
}

double Ms(TSteady::time_point from) { return std::chrono::duration<double, std::milli>(TSteady::now() - from).count(); }

// Five rounds of work then bare, alternately; the fastest of each (a shared machine's load only
// ever slows a round down). Prints both and their ratio against the goal.
void Compare(const char* what, int members, const char* goal, const std::function<void()>& work,
             const std::function<void()>& bare)
{
    double w = 1e12, b = 1e12;
    for (int round = 0; round < 5; ++round) {
        auto t0 = TSteady::now();
        work();
        w = std::min(w, Ms(t0));
        t0 = TSteady::now();
        bare();
        b = std::min(b, Ms(t0));
    }
    std::printf("| %-30s | %7d | %9.1f | %9.1f | %5.2f | %-11s |\n", what, members, w, b, w / b, goal);
    std::fflush(stdout);
}

// The process's own peak resident memory (VmHWM): unlike getrusage's, it does not start from the
// memory of the parent that started the process.
long PeakKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// In a new process: the search, its panel, the CSV file and the list laid out; prints the peak
// resident memory (kilobytes) after the attach and after all that.
int RunChild(const QString& file, const QString& csvPath)
{
    TDatabase db;
    db.Attach(file);
    const long attached = PeakKilobytes();
    const TFoundMembers found = TMemberExtract(db).Search(Everyone);
    (void)found.Member(found.Count() - 1, {u"Name"_s, u"Memo"_s});
    TCsvWriter csv(csvPath);
    WriteMemberCsv(csv, found);
    csv.Commit();
    TMemberListBRForm list(found);
    list.BandReport1.SetShowProgress(false);
    list.BandReport1.Prepare();
    std::printf("%ld %ld %d\n", attached, PeakKilobytes(), list.BandReport1.BRPrinter()->PageCount());
    return 0;
}

void MeasureSize(int members)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"members.fdb"_s);
    {
        TDatabase db;
        db.Create(file);
        TMasterInitializeModule(db, [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); }).ExecInitialize();
        FillMembers(db, members);
    }
    TDatabase db;
    db.Attach(file);
    const QString csvPath = folder.filePath(u"members.csv"_s);
    Compare("search (keys and the panel)", members, "at most 1.2", [&] {
        const TFoundMembers found = TMemberExtract(db).Search(Everyone);
        (void)found.Member(0, {u"Name"_s, u"Memo"_s});
    }, [&] { EngineReads(db, TMemberExtract::BuildMemberSql(Everyone, TClock::Today(), {u"StoreNo"_s, u"MemberNo"_s})); });
    const TFoundMembers found = TMemberExtract(db).Search(Everyone);
    Compare("CSV file of every member", members, "at most 1.2", [&] {
        TCsvWriter csv(csvPath);
        WriteMemberCsv(csv, found);
        csv.Commit();
    }, [&] { EngineReads(db, TMemberExtract::BuildMemberWalkSql(Everyone, TClock::Today(), CsvColumns)); });
    db.Detach();

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, file, csvPath});
    child.waitForFinished(600000);
    const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (figures.size() < 3) {
        std::printf("| %-30s | %7d | the child failed: %s\n", "peak memory", members,
                    qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
        return;
    }
    std::printf("| %-30s | %7d | %6.1f MB after the attach, %6.1f MB at the peak (%s pages) | goal under 100 MB |\n",
                "search, panel, CSV, list", members, figures[0].toDouble() / 1024, figures[1].toDouble() / 1024,
                qPrintable(figures[2]));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareProcess();
    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    if (argc > 3 && std::string(argv[1]) == "--child")
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    std::printf("Member search (fastest of five rounds each)\n\n");
    std::printf("| %-30s | members | work (ms) | bare (ms) | ratio | goal        |\n|%s|%s|%s|%s|%s|%s|\n", "path",
                std::string(32, '-').c_str(), std::string(9, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(7, '-').c_str(), std::string(13, '-').c_str());
    for (int members : {10000, 100000}) MeasureSize(members);
    return 0;
}
