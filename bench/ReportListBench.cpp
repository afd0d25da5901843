// A 100-page list laid out by the report engine from a query of 5,000 rows and saved as a
// saved-page file, against the bare work: the same strings drawn straight into the page
// recorder, 50 lines a page. Reported: the report's time and its ratio to the bare pages.
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "reportengine/BRDBText.h"
#include "reportengine/BRQueryDataSet.h"
#include "reportengine/BandReport.h"
#include "reportengine/BRFormat.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rows = 5000;
constexpr int RowsPerPage = 50;

void FillSales(TDatabase& Db)
{
    TTransaction tr(Db);
    tr.ExecuteImmediate(u"CREATE TABLE \"Sales\" (\"No\" INTEGER, \"Name\" VARCHAR(40), \"Amount\" BIGINT)"_s);
    tr.Commit();
    TTransaction fill(Db);
    TQuery insert(fill, u"INSERT INTO \"Sales\" (\"No\", \"Name\", \"Amount\") VALUES (:No, :Name, :Amount)"_s);
    for (int i = 1; i <= Rows; ++i) {
        insert.Param(u"No"_s).SetInteger(i);
        insert.Param(u"Name"_s).SetString(u"キャスト%1"_s.arg(i % 97));
        insert.Param(u"Amount"_s).SetInteger(qint64(i) * 1234);
        insert.Execute();
    }
    fill.Commit();
}

// The list: a page header, a detail of three data texts (the amount masked), 50 lines a page.
struct TSalesList {
    TBandReport Report;
    TSalesList(TBRDataSet& Data)
    {
        Report.SetShowProgress(false);
        Report.SetDataSet(&Data);
        TBRBand& header = Report.CreateBand(TBRBandType::rbPageHeader);
        header.Size().SetNativeHeight(200);
        header.AddPrintable<TBRLabel>().SetCaption(u"売上一覧"_s);
        TBRBand& detail = Report.CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(51);   // 50 of them below the header, not 51
        // Text on white paper: nothing to fill behind the lines, as in the bare pages.
        detail.TransparentBand = true;
        int left = 0;
        for (const auto& [field, mask, width] : {std::tuple{u"No"_s, QString(), 150}, {u"Name"_s, QString(), 600},
                                                  {u"Amount"_s, u"#,##0"_s, 400}}) {
            TBRDBText& text = detail.AddPrintable<TBRDBText>();
            text.AutoSize = false;
            text.SetDataSet(&Data);
            text.SetDataField(field);
            text.Mask = mask;
            text.SetTransparent(true);
            text.Size().SetBoundsMM(left / 10.0, 0, width / 10.0, 4.5);
            left += width + 50;
        }
    }
};

void BM_SalesList(benchmark::State& State)
{
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); };
    PrepareEmbeddedEngine();
    QTemporaryDir folder;
    TDatabase db;
    db.Create(folder.filePath(u"bench.fdb"_s));
    FillSales(db);
    for (auto _ : State) {
        // Both sides run three times, interleaved; the fastest of each counts (a shared
        // machine's load only ever slows a round down).
        double report = 1e12, bare = 1e12, query = 0, layout = 0, save = 0;
        int pages = 0;
        for (int round = 0; round < 3; ++round) {
            const auto queryStart = Clock::now();
            TTransaction tr(db);
            TQuery sales(tr, u"SELECT \"No\", \"Name\", \"Amount\" FROM \"Sales\" ORDER BY \"No\""_s);
            TBRQueryDataSet data(u"Sales"_s, sales);
            data.Open();
            const auto layoutStart = Clock::now();
            TSalesList list(data);
            list.Report.Prepare();
            const auto saveStart = Clock::now();
            list.Report.BRPrinter()->Save(folder.filePath(u"list.brp"_s));
            const auto reportEnd = Clock::now();
            pages = list.Report.BRPrinter()->PageCount();
            if (ms(reportEnd - queryStart) < report) {
                report = ms(reportEnd - queryStart);
                query = ms(layoutStart - queryStart);
                layout = ms(saveStart - layoutStart);
                save = ms(reportEnd - saveStart);
            }

            // Bare: the same strings, placed by hand, into the recorder.
            const auto bareStart = Clock::now();
            for (int p = 0; p < pages; ++p) {
                TMetafileCanvas canvas(QSize(794, 1123));
                {
                    QPainter painter(&canvas);
                    painter.setFont(list.Report.Font);
                    painter.drawText(QPointF(38, 50), u"売上一覧"_s);
                    for (int line = 0; line < RowsPerPage; ++line) {
                        const int row = p * RowsPerPage + line + 1;
                        const double y = 120 + line * 19;
                        painter.drawText(QPointF(38, y), QString::number(row));
                        painter.drawText(QPointF(113, y), u"キャスト%1"_s.arg(row % 97));
                        painter.drawText(QPointF(359, y), *BRFormatFloat(u"#,##0"_s, double(row) * 1234));
                    }
                }
                benchmark::DoNotOptimize(canvas.Finish());
            }
            bare = std::min(bare, ms(Clock::now() - bareStart));
        }
        State.counters["pages"] = pages;
        State.counters["report_ms"] = report;
        State.counters["query_ms"] = query;
        State.counters["layout_ms"] = layout;
        State.counters["save_ms"] = save;
        State.counters["bare_ms"] = bare;
        State.counters["ratio"] = report / bare;
    }
}
BENCHMARK(BM_SalesList)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
