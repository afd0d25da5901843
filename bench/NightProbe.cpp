// The night probe: the program's floor runs a long night on the default embedded database, its
// clock moved on as the night goes: every few minutes a table is checked in, ordered for and
// settled through the floor's screens as staff do (来店, the order, 精算, 使用終了), the order
// screen opened and left with 取消 once in between, and the minute's work runs at every minute.
// Printed: the program's resident memory, its open handles (file descriptors) and its threads at
// the floor's start, after the first visits (the caches filled: the start of the night proper) and
// at the night's end, and the memory each later visit kept on average. A program that keeps
// something at every visit grows all night; one that does not stays flat after the first visits.
//
//     night_probe [--visits N] [--minutes M] [--warm-up W]
//
// The floor is 128 tables with 20 of them staying all night (the full house of the floor
// benchmarks); the visits go round tables 21 to 28.
#include "FloorStaff.h"
#include "FullHouse.h"
#include "ProgramStart.h"
#include "platform/Clock.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "schema/MasterInitializeModule.h"
#include "startup/MainClock.h"
#include "support/RecordedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using namespace FullHouse;

constexpr int Staying = 20;
constexpr int VisitTables = 8;

struct TOptions {
    int Visits = 60;
    int Minutes = 6;   // the clock's minutes from one visit to the next
    int WarmUp = 10;   // visits before the night proper is measured from
};

// What the process holds: resident memory (kB), open file descriptors, threads.
struct TFootprint {
    long RssKb = 0;
    int Handles = 0;
    int Threads = 0;
};

long StatusField(const QByteArray& status, const char* field)
{
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(field)) return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

TFootprint Footprint()
{
    QFile status(u"/proc/self/status"_s);
    const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
    return {StatusField(text, "VmRSS:"), int(QDir(u"/proc/self/fd"_s).entryList(QDir::NoDotAndDotDot | QDir::System).size()),
            int(StatusField(text, "Threads:"))};
}

void Print(const char* when, const TFootprint& f)
{
    std::printf("| %-36s | %9.1f | %7d | %7d |\n", when, f.RssKb / 1024.0, f.Handles, f.Threads);
    std::fflush(stdout);
}

// The clock moved on by minutes, the minute's work at every minute as the floor's clock does it.
void PassMinutes(TAppMainForm& form, int minutes)
{
    for (int m = 0; m < minutes; ++m) {
        TClock::Advance(60 * 1000);
        form.MainClock().Tick();
        QApplication::processEvents();
    }
}

// The order screen of a staying table opened and left with 取消, through its table's menu.
void OpenOrderScreenAndCancel(TAppMainForm& form, int rptr)
{
    FloorStaff::AnswerModals([&] { form.RoomClick(form.GetRoomForm(rptr)); },
                             {[](QWidget* menu) {
                                  for (auto* b : menu->findChildren<QAbstractButton*>())
                                      if (b->isVisible() && b->text() == u"オーダー入力"_s) FloorStaff::ClickLater(b);
                              },
                              [](QWidget* order) { FloorStaff::ClickLater(order, "CancelButton"); }});
}

int Run(const TOptions& options)
{
    QTemporaryDir home;
    const QString file = home.filePath(u"night.fdb"_s);
    {
        TDatabase db;
        db.Create(file);
        TMasterInitializeModule(db, [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); }).ExecInitialize();
        AddPresets(db);
        AddStayingTables(db, Staying);
    }
    WriteTerminalSettings(home.path(), file);
    TPromptsInstalled prompts;
    TPinnedClock pin(CheckIn.addSecs(30 * 60));
    std::printf("A night of %d visits, one every %d minutes\n\n| %-36s | RSS (MB) | handles | threads |\n|%s|%s|%s|%s|\n",
                options.Visits, options.Minutes, "when", std::string(38, '-').c_str(), std::string(10, '-').c_str(),
                std::string(9, '-').c_str(), std::string(9, '-').c_str());
    int failed = 0;
    StartToFloor([&](TDataModules&, TAppMainForm& form) {
        form.MainClock().Stop();   // the probe moves the clock and runs its minutes itself
        Print("the floor shown", Footprint());
        TFootprint warm;
        for (int v = 0; v < options.Visits; ++v) {
            const int rptr = Staying + v % VisitTables;
            FloorStaff::VisitThroughScreens(form, rptr, {});
            PassMinutes(form, options.Minutes / 2);
            OpenOrderScreenAndCancel(form, (v * 7) % Staying);
            FloorStaff::TableMenuAction(form, rptr, u"使用終了"_s);
            PassMinutes(form, options.Minutes - options.Minutes / 2);
            for (const TRecordedPrompt& p : prompts->Prompts) {
                std::fprintf(stderr, "  visit %d: %s\n", v + 1, qPrintable(QString(p.Text).replace(u'\r', u' ')));
                ++failed;
            }
            prompts->Prompts.clear();
            if (v + 1 == options.WarmUp) {
                warm = Footprint();
                Print(qPrintable(u"after %1 visits (the night's start)"_s.arg(v + 1)), warm);
            }
        }
        const TFootprint end = Footprint();
        Print(qPrintable(u"after %1 visits (the night's end)"_s.arg(options.Visits)), end);
        if (options.Visits > options.WarmUp)
            std::printf("\nKept per visit after the first %d: %.1f kB (%s)\n", options.WarmUp,
                        double(end.RssKb - warm.RssKb) / (options.Visits - options.WarmUp),
                        TClock::Now().toString(u"'the night ended at' hh:mm"_s).toUtf8().constData());
    });
    if (failed) std::printf("%d box(es) came up in the night: see above\n", failed);
    return failed ? 1 : 0;
}

QtMessageHandler QtMessages = nullptr;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says at every activated dialog that it cannot raise it.
    QtMessages = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(u"This plugin does not support"_s)) QtMessages(type, context, text);
    });
    PrepareProcess();
    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    TOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (name == "--visits") options.Visits = value;
        else if (name == "--minutes") options.Minutes = value;
        else if (name == "--warm-up") options.WarmUp = value;
    }
    return Run(options);
}
