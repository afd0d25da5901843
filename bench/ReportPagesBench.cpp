// A long report into the page store: 2,000 A4 pages of a monthly list, each recorded as a
// metafile and appended to the page stream, which moves to a temporary file past 1 MB. The
// bare work is recording the same pages without storing them; the ratio is what the store
// adds. The resident memory is sampled once the stream has moved and at the end: it stays flat.
#include "BenchHarness.h"
#include "platform/ProcessSetup.h"
#include "reportengine/BRPrinter.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int Pages = 2000;
constexpr int LinesPerPage = 60;

// Resident and peak resident memory of the process in megabytes.
double ProcStatusMB(const char* Key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(Key))
            return line.mid(int(qstrlen(Key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

class TMonthlyList : public TBRPrinterReport {
public:
    TBRPrinterSettings Settings;
    TBRPrinterSettings& PrinterSettings() override { return Settings; }
    QSizeF PageSizeNative() const override { return QSizeF(2100, 2970); }
};

void DrawPage(QPainter& P, const TBRPrinter& Printer, int Page)
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(Printer.YSize(35));
    P.setFont(font);
    P.drawText(Printer.XPos(150), Printer.YPos(150), QStringLiteral("月間売上一覧 ページ %1").arg(Page));
    for (int line = 0; line < LinesPerPage; ++line) {
        const int y = Printer.YPos(250 + line * 45);
        P.drawText(Printer.XPos(150), y, QStringLiteral("%1  キャスト%2  ¥%3").arg(Page * 100 + line).arg(line).arg(line * 1234 + Page));
        P.drawLine(Printer.XPos(150), y + 4, Printer.XPos(1950), y + 4);
    }
    P.drawRect(QRect(Printer.XPos(140), Printer.YPos(200), Printer.XSize(1820), Printer.YSize(2750)));
}

void BM_StoreLongReport(benchmark::State& State)
{
    using Clock = std::chrono::steady_clock;
    for (auto _ : State) {
        TMonthlyList report;
        TBRPrinter printer(&report, nullptr);
        printer.SetPaperSize(TBRPaperSize::A4);

        // Bare work: the same pages recorded and thrown away.
        const auto bareStart = Clock::now();
        for (int p = 1; p <= Pages; ++p) {
            TMetafileCanvas canvas(QSize(printer.XSize(2100), printer.YSize(2970)));
            {
                QPainter painter(&canvas);
                DrawPage(painter, printer, p);
            }
            benchmark::DoNotOptimize(canvas.Finish());
        }
        const double bare = std::chrono::duration<double>(Clock::now() - bareStart).count();

        const auto storeStart = Clock::now();
        printer.BeginDoc();
        double movedAt = 0;
        int movedPage = 0;
        for (int p = 1; p <= Pages; ++p) {
            printer.NewPage();
            DrawPage(*printer.Canvas(), printer, p);
            // Sampled a hundred pages after the move, when the process has settled.
            if (!movedPage && !printer.PageList().Stream()->InMemory())
                movedPage = p;
            if (movedPage && p == movedPage + 100)
                movedAt = ProcStatusMB("VmRSS:");
        }
        printer.EndDoc();
        const double stored = std::chrono::duration<double>(Clock::now() - storeStart).count();

        State.counters["ratio_to_bare"] = stored / bare;
        State.counters["pages"] = printer.PageCount();
        State.counters["moved_at_page"] = movedPage;
        State.counters["rss_after_move_MB"] = movedAt;
        State.counters["rss_at_end_MB"] = ProcStatusMB("VmRSS:");
        State.counters["peak_rss_MB"] = ProcStatusMB("VmHWM:");
        State.counters["stream_MB"] = double(printer.PageList().Stream()->Size()) / (1024 * 1024);
    }
}
BENCHMARK(BM_StoreLongReport)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarks<QApplication>(argc, argv);
}
