// A 100-page list exported to PDF by the report's PDF filter, against Qt's own PDF writer
// drawing the same pages (laid out by the engine, then played onto a QPdfWriter). Reported:
// both times and their ratio (the filter is to stay within 2x). Then a 2,000-page export, with
// the resident memory after 200 pages and at the end: the filter writes each page as it is
// done, so the two stay close.
#include "platform/ProcessSetup.h"
#include "reportengine/BRLabel.h"
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BandReport.h"
#include "reportengine/MetafilePlayer.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// Sets only how many rows are fed: 100 pages ask for 5,000 rows. Where a page breaks follows from
// the header and detail heights, so changing this alone changes the page count, not the lines on a
// page.
constexpr int RowsPerPage = 50;

// Key is the line's label with its colon, such as "VmRSS:". The kernel gives the figure in kB, so
// "204800 kB" becomes 200.0. A result of 0 means the file or the label was not found.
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

// A list fed by OnNeedData: a page header and a detail of three texts, 50 lines a page.
struct TList {
    TBandReport Report;
    // The last row handed out. It is never set back, so a list serves one run and each export
    // below builds its own.
    int Row = 0;
    std::function<void()> EveryPage;

    // The two handlers capture this, so a list must stay where it was built: a copy or a move
    // would leave them pointing at the old object.
    explicit TList(int Pages)
    {
        Report.SetShowProgress(false);
        Report.Font = QFont(u"Noto Sans CJK JP"_s, 10);
        TBRBand& header = Report.CreateBand(TBRBandType::rbPageHeader);
        header.Size().SetNativeHeight(200);
        header.AddPrintable<TBRLabel>().SetCaption(u"売上一覧 綾瀬かおり"_s);
        TBRBand& detail = Report.CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(51);
        detail.TransparentBand = true;
        std::vector<TBRLabel*> texts;
        int left = 0;
        // Widths in tenths of a millimetre with a gap of 50: the columns start at 0, 20 and 85 mm.
        for (int width : {150, 600, 400}) {
            TBRLabel& text = detail.AddPrintable<TBRLabel>();
            text.AutoSize = false;
            text.SetTransparent(true);
            text.Size().SetBoundsMM(left / 10.0, 0, width / 10.0, 4.5);
            left += width + 50;
            texts.push_back(&text);
        }
        const int rows = Pages * RowsPerPage;
        // Counts first, then answers: for 5,000 rows, call 5,000 still says yes and call 5,001
        // ends the list. The texts are captured by value because the vector is local to the
        // constructor.
        Report.OnNeedData = [this, texts, rows](QObject*, bool& MoreData) {
            ++Row;
            MoreData = Row <= rows;
            texts[0]->SetCaption(QString::number(Row));
            texts[1]->SetCaption(u"キャスト%1 焼酎ボトル"_s.arg(Row % 97));
            texts[2]->SetCaption(QString::number(Row * 1234));
        };
        // EveryPage is looked up at each page end, so it can be set after construction or left
        // empty.
        Report.OnEndPage = [this](TCustomBandReport&) {
            if (EveryPage)
                EveryPage();
        };
    }
};

void BM_PdfExport(benchmark::State& State)
{
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); };
    QTemporaryDir folder;
    for (auto _ : State) {
        // Both sides three times, interleaved; the fastest of each counts.
        double filter = 1e12, qt = 1e12;
        int pages = 0;
        for (int round = 0; round < 3; ++round) {
            const auto filterStart = Clock::now();
            {
                // The inner block destroys the list and the filter before the clock is read, so
                // their clean-up counts in the time.
                TList list(100);
                TBRPDFDocumentFilter pdf(folder.filePath(u"filter.pdf"_s));
                list.Report.ExportToFilter(pdf);
                pages = pdf.PageCount();
            }
            filter = std::min(filter, ms(Clock::now() - filterStart));

            const auto qtStart = Clock::now();
            {
                TList list(100);
                list.Report.Prepare();
                QPdfWriter writer(folder.filePath(u"qt.pdf"_s));
                writer.setPageSize(QPageSize(QPageSize::A4));
                // Without margins the writer's width and height span the whole sheet, which the
                // page is scaled to below.
                writer.setPageMargins(QMarginsF());
                writer.setResolution(1200);
                // Declared after the writer, so it is destroyed first and ends the PDF while the
                // writer still exists, within the timed block.
                QPainter painter(&writer);
                TBRPrinter& printer = *list.Report.BRPrinter();
                for (int p = 1; p <= printer.PageCount(); ++p) {
                    // The writer already stands on its first page; a call for page 1 would leave a
                    // blank sheet in front.
                    if (p > 1)
                        writer.newPage();
                    TMetafilePlayer::Play(*printer.GetPage(p), painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
                }
            }
            qt = std::min(qt, ms(Clock::now() - qtStart));
        }
        State.counters["pages"] = pages;
        State.counters["filter_ms"] = filter;
        State.counters["qt_pdf_ms"] = qt;
        // Above 1 the filter is the slower side: 300 ms against 200 ms gives 1.5.
        State.counters["ratio"] = filter / qt;
        State.counters["filter_file_KB"] = QFile(folder.filePath(u"filter.pdf"_s)).size() / 1024.0;
        State.counters["qt_file_KB"] = QFile(folder.filePath(u"qt.pdf"_s)).size() / 1024.0;
    }
}
// One iteration is enough as the rounds repeat inside it; the benchmark's own time covers both
// sides together, so read the counters.
BENCHMARK(BM_PdfExport)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PdfExport2000Pages(benchmark::State& State)
{
    QTemporaryDir folder;
    for (auto _ : State) {
        TList list(2000);
        int page = 0;
        double at200 = 0;
        // Must be set before the export starts. With fewer than 200 pages the sample would stay 0.
        list.EveryPage = [&] {
            if (++page == 200)
                at200 = ProcStatusMB("VmRSS:");
        };
        TBRPDFDocumentFilter pdf(folder.filePath(u"long.pdf"_s));
        list.Report.ExportToFilter(pdf);
        State.counters["pages"] = pdf.PageCount();
        State.counters["rss_at_200_pages_MB"] = at200;
        State.counters["rss_at_end_MB"] = ProcStatusMB("VmRSS:");
        State.counters["file_MB"] = QFile(folder.filePath(u"long.pdf"_s)).size() / 1048576.0;
    }
}
BENCHMARK(BM_PdfExport2000Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();
    // Qt reads this when the application object is built, so it has to come first; the benchmark
    // then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
