// The table utilisation chart: the hour axis from opening to closing, each table's periods cut
// to the opening hours (a table staying past both ends fills the axis, one still staying ends
// now, stand-by counts as staying, any number of periods), the rates with nothing to divide by
// as 0, the pages in colour and in grey, a small night against its reviewed image, the
// screen's print to a PDF (none without tables), and a night of the month of nights printed
// to a PDF and read back by a PDF reader.

#include "reports/daily/KadouNippou.h"
#include "reports/ReportForm.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "model/ChargePresetDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reportengine/PrinterDevice.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/MonthOfNights.h"
#include "support/ScreenFixture.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDateTime Open = FridayAt(19), Close = FridayAt(1, 30);
const QDateTime WindowEnd = QDateTime(Friday.addDays(1), QTime(5, 59, 59, 999));
const QDateTime AfterTheDay = WindowEnd.addDays(1);

std::vector<TKadouRecord> History(std::initializer_list<std::pair<QDateTime, int>> rows)
{
    std::vector<TKadouRecord> records;
    for (const auto& [at, code] : rows) records.push_back({at, code});
    return records;
}

int CountPixels(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

TEST(KadouNippou, TheAxisRunsFromOpeningToClosingInHours)
{
    const TKadouNippou chart(Open, Close);
    EXPECT_EQ(chart.HourCount(), 7);
    ASSERT_EQ(chart.Zones().size(), 7u);
    EXPECT_EQ(chart.Zones().front().Start, FridayAt(19));
    EXPECT_EQ(chart.Zones().back().Start, FridayAt(1));
    EXPECT_EQ(chart.Zones().back().End, FridayAt(1, 30));
    EXPECT_EQ(TKadouNippou(FridayAt(19), FridayAt(19)).HourCount(), 24);
}

TEST(KadouNippou, PeriodsOfATableCutToTheOpeningHours)
{
    struct TCase {
        const char* Name;
        std::vector<TKadouRecord> Records;
        QDateTime Now;
        std::vector<TKadouSegment> Segments;
        double Rate;
    };
    const TCase cases[] = {
        {"staying past both ends", History({{FridayAt(18), 1}, {FridayAt(3), 0}}), AfterTheDay, {{Open, Close, 0}}, 100.0},
        {"vacant all day", {}, AfterTheDay, {}, 0.0},
        {"still staying: up to now", History({{FridayAt(22), 1}}), FridayAt(23, 30), {{FridayAt(22), FridayAt(23, 30), 0}}, 1.5 / 6.5 * 100},
        {"still staying, the day over", History({{FridayAt(22), 1}}), AfterTheDay, {{FridayAt(22), Close, 0}}, 3.5 / 6.5 * 100},
        {"stand-by counts as staying", History({{FridayAt(20), 6}, {FridayAt(21), 0}}), AfterTheDay, {{FridayAt(20), FridayAt(21), 0}},
         1 / 6.5 * 100},
        {"cleaning, cancel, maintenance and after the bill are drawn, not counted",
         History({{FridayAt(20), 2}, {FridayAt(20, 10), 3}, {FridayAt(20, 20), 4}, {FridayAt(20, 30), 5}, {FridayAt(20, 40), 0}}), AfterTheDay,
         {{FridayAt(20), FridayAt(20, 10), 1}, {FridayAt(20, 10), FridayAt(20, 20), 2}, {FridayAt(20, 20), FridayAt(20, 30), 3}, {FridayAt(20, 30), FridayAt(20, 40), 4}},
         0.0},
        {"after closing: nothing", History({{FridayAt(2), 1}, {FridayAt(3), 0}}), AfterTheDay, {}, 0.0},
    };
    for (const TCase& c : cases) {
        TKadouNippou chart(Open, Close);
        chart.AddTable(0, 1, c.Records, WindowEnd, c.Now);
        ASSERT_EQ(chart.Tables().size(), 1u) << c.Name;
        EXPECT_EQ(chart.Tables()[0].Segments, c.Segments) << c.Name;
        EXPECT_NEAR(chart.TableRate(chart.Tables()[0]), c.Rate, 1e-9) << c.Name;
    }
}

TEST(KadouNippou, ABusyTableKeepsEveryPeriod)
{
    std::vector<TKadouRecord> records;
    for (int i = 0; i < 700; ++i) records.push_back({Open.addSecs(i * 30), i % 2 ? 0 : 1});
    TKadouNippou chart(Open, Close);
    chart.AddTable(0, 1, records, WindowEnd, AfterTheDay);
    EXPECT_EQ(chart.Tables()[0].Segments.size(), 350u);
    EXPECT_EQ(chart.Tables()[0].StaySeconds, 350 * 30);
}

TEST(KadouNippou, HourRatesShareTheTablesAndAreZeroWithNothingToDivide)
{
    TKadouNippou chart(Open, Close);
    EXPECT_EQ(chart.ZoneRate(0), 0.0);   // no table
    chart.AddTable(0, 1, History({{FridayAt(18), 1}}), WindowEnd, AfterTheDay);
    chart.AddTable(1, 2, History({{FridayAt(20), 6}, {FridayAt(21), 0}}), WindowEnd, AfterTheDay);
    EXPECT_DOUBLE_EQ(chart.ZoneRate(0), 50.0);
    EXPECT_DOUBLE_EQ(chart.ZoneRate(1), 100.0);
    EXPECT_DOUBLE_EQ(chart.ZoneRate(6), 50.0);   // the last half hour
    EXPECT_EQ(chart.ZoneRate(7), 0.0);
    TKadouNippou empty(FridayAt(19), FridayAt(19));
    empty.AddTable(0, 1, History({{FridayAt(18), 1}}), WindowEnd, AfterTheDay);
    EXPECT_EQ(empty.TableRate(empty.Tables()[0]), 0.0);
    EXPECT_EQ(empty.ZoneRate(0), 0.0);
}

TEST(KadouNippou, PagesInColourOrGreyWithANewPageWhenTheRowsRunOver)
{
    TScreenGuard screen;
    TKadouNippou chart(Open, Close);
    for (int t = 0; t < 60; ++t) chart.AddTable(t, t + 1, History({{FridayAt(20), 1}, {FridayAt(22), 0}}), WindowEnd, AfterTheDay);
    for (const bool grey : {false, true}) {
        QImage page(1123, 794, QImage::Format_RGB32);   // A4 landscape at 96 dpi
        page.fill(Qt::white);
        int pages = 1;
        {
            QPainter p(&page);
            TKadouChartPainter(chart, Friday, grey, FridayAt(23)).Paint(p, page.size(), [&] {
                ++pages;
                page.fill(Qt::white);
            });
        }
        EXPECT_EQ(pages, 2) << grey;
        // The staying blocks of the last page's rows, in the mode's colour only.
        EXPECT_GT(CountPixels(page, TKadouChartPainter::KindColor(0, grey)), 10000) << grey;
        if (grey) {
            EXPECT_EQ(CountPixels(page, TKadouChartPainter::KindColor(0, false)), 0);
        }
        const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(page.save(dir + (grey ? u"/KadouChartGrey.png"_s : u"/KadouChart.png"_s)));
        }
    }
}

// A small night painted at a fixed size (A4 landscape at 96 dpi) in the pinned fonts, against
// its reviewed image golden/kadou-chart.png pixel for pixel: text is painted without
// anti-aliasing, so nothing depends on how a machine blends glyph edges. Five tables: one
// staying past both ends (the whole axis, 100.0%), one vacant, one with staying, cleaning
// and after-the-bill periods, one with stand-by, a cancelled check-in and maintenance, and one
// still staying, drawn up to the moment of printing; the hourly rates under them.
// ORVAN_UPDATE_GOLDEN=1 writes the image anew for review.
TEST(KadouNippou, TheChartOfASmallNightAgainstItsReviewedImage)
{
    TScreenGuard screen;
    const QDateTime printedAt = FridayAt(0, 15);
    TKadouNippou chart(Open, Close);
    chart.AddTable(0, 1, History({{FridayAt(18), 1}, {FridayAt(3), 0}}), WindowEnd, printedAt);
    chart.AddTable(1, 2, {}, WindowEnd, printedAt);
    chart.AddTable(2, 3, History({{FridayAt(20), 1}, {FridayAt(21, 30), 2}, {FridayAt(21, 45), 0}, {FridayAt(22), 1}, {FridayAt(23, 10), 5}, {FridayAt(23, 30), 0}}),
                   WindowEnd, printedAt);
    chart.AddTable(3, 5, History({{FridayAt(19, 30), 6}, {FridayAt(20, 30), 0}, {FridayAt(21), 3}, {FridayAt(21, 10), 0}, {FridayAt(0), 4}, {FridayAt(0, 40), 0}}),
                   WindowEnd, printedAt);
    chart.AddTable(4, 12, History({{FridayAt(23), 1}}), WindowEnd, printedAt);
    QImage image(1123, 794, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        TKadouChartPainter(chart, Friday, false, printedAt).Paint(p, image.size(), [] { ADD_FAILURE() << "a second page"; });
    }
    const QString path = QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/kadou-chart.png");
    if (qEnvironmentVariableIsSet("ORVAN_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image.save(path));
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), image.size()) << "no reviewed image " << path.toStdString();
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) differing += image.pixel(x, y) != golden.pixel(x, y);
    if (differing > 0) {
        image.save(QDir::temp().filePath(u"kadou-chart-actual.png"_s));
    }
    EXPECT_EQ(differing, 0) << "pixels differing from the reviewed chart; the chart painted now is "
                            << QDir::temp().filePath(u"kadou-chart-actual.png"_s).toStdString();
}

class KadouNippouFormTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;

    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        int serial = 0;
        for (const auto& [rptr, at, code] : {std::tuple{0, FridayAt(20), 1}, std::tuple{0, FridayAt(22), 0}, std::tuple{1, FridayAt(21), 2}})
            data.Row(u"Kadou"_s, {{u"SerialNo"_s, ++serial}, {u"DateTime"_s, at}, {u"Rptr"_s, rptr}, {u"ActionCode"_s, code}});
    }
    // Prints the day through the screen to path; whether a printer was asked for.
    bool Print(const std::vector<std::pair<int, int>>& tables, const QString& path)
    {
        bool asked = false;
        TPinnedClock clock(FridayAt(23));
        DriveModal(
            [&] {
                TReportForm form(KadouNippouReport(Db(), [](const QDateTime&, QDateTime& open, QDateTime& close) {
                    open = Open;
                    close = Close;
                }, tables), {});
                form.Sinks.Printer = [&] {
                    asked = true;
                    return std::make_unique<TQtPrinterDevice>(path);
                };
                form.Execute();
            },
            {[&](QWidget* w) {
                auto* form = static_cast<TReportForm*>(w);
                EXPECT_EQ(form->windowTitle(), u"テーブル別稼動日報"_s);
                form->Year()->Setnum(Friday.year());
                form->Month()->Setnum(Friday.month());
                form->Day()->Setnum(Friday.day());
                auto* mono = form->findChild<QCheckBox*>(u"MonoCheckBox"_s);
                ASSERT_NE(mono, nullptr);
                mono->setChecked(true);
                QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                EXPECT_TRUE(form->PrintButton->isEnabled());
                form->reject();
            }});
        return asked;
    }
};

TEST_F(KadouNippouFormTest, PrintsTheDayOnAFourLandscapeAndNothingWithoutTables)
{
    const QString pdf = TempFolder() + u"/kadou.pdf"_s;
    EXPECT_TRUE(Print({{0, 11}, {1, 12}}, pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "%PDF");
    EXPECT_FALSE(Print({}, TempFolder() + u"/none.pdf"_s));
    EXPECT_FALSE(QFile::exists(TempFolder() + u"/none.pdf"_s));
}

namespace {

// What a reader of the PDF finds: the text of its first page, as pdftotext reads it, and the
// page drawn by pdftoppm at 96 dpi without smoothing, so a bar's inside keeps its colour.
struct TPdfPage {
    QString Text;
    QImage Image;
    int Pages = 0;
};

TPdfPage ReadPdf(const QString& pdf, const QString& folder)
{
    TPdfPage page;
    const auto run = [](const QString& tool, const QStringList& args) {
        QProcess p;
        p.start(QStandardPaths::findExecutable(tool), args);
        EXPECT_TRUE(p.waitForFinished(30000)) << tool.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    };
    // The reader gives some ideographs as their radicals' look-alikes (⽉ for 月): read as one.
    page.Text = QString::fromUtf8(run(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s}))
                    .normalized(QString::NormalizationForm_KC);
    for (const QByteArray& line : run(u"pdfinfo"_s, {pdf}).split('\n'))
        if (line.startsWith("Pages:")) page.Pages = line.mid(6).trimmed().toInt();
    run(u"pdftoppm"_s, {u"-r"_s, u"96"_s, u"-aa"_s, u"no"_s, u"-aaVector"_s, u"no"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                        u"-singlefile"_s, u"-png"_s, pdf, folder + u"/kadou-page"_s});
    page.Image = QImage(folder + u"/kadou-page.png"_s).convertToFormat(QImage::Format_RGB32);
    return page;
}

// The blocks of one colour on the page, top to bottom: each run of pixel rows holding it, with
// the leftmost and rightmost pixel of that colour in the run.
struct TBlock {
    int Top, Left, Right;
    int Width() const { return Right - Left + 1; }
};
std::vector<TBlock> Blocks(const QImage& image, const QColor& colour)
{
    std::vector<TBlock> blocks;
    bool open = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0) {
            open = false;
            continue;
        }
        if (!open) blocks.push_back({y, left, right});
        blocks.back().Left = std::min(blocks.back().Left, left);
        blocks.back().Right = std::max(blocks.back().Right, right);
        open = true;
    }
    return blocks;
}

class KadouNippouMonthTest : public TModulesFixture {
protected:
    TScreenGuard FScreen;
    static constexpr int Tables = 4;   // the night's visits sit at the first three; the fourth stays vacant

    void BeforeModules() override
    {
        BuildMonthOfNights(Db(), {.Days = 7});
        Exec(u"UPDATE \"RoomPreset\" SET \"RoomNumber\" = \"RoomPointer\" + 1 WHERE \"RoomPointer\" < :N"_s, {{u"N"_s, Tables}});
    }
};

} // namespace

// A night of the month printed through the screen to a PDF file, as a club without a paper
// printer prints it, and read back by a PDF reader: the headings, each table's number and
// utilisation, the hourly rates, and the bars. The night's three visits start 40 minutes
// apart and each stays 80 minutes, then waits 10 after the bill and is cleaned for 10: three
// staying bars of one length, each starting half a bar after the one above, the bill's wait
// and the cleaning following each.
TEST_F(KadouNippouMonthTest, ANightOfTheMonthPrintedToAPdfReadsBack)
{
    for (const char* tool : {"pdftotext", "pdftoppm", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    const QDate night = TMonthOfNightsSize{}.FirstDay.addDays(6);
    const TPinnedClock clock(QDateTime(night.addDays(3), QTime(12, 0)));
    QDateTime open, close;
    Modules().Find<TChargePresetDataModule>()->GetOpenCloseTime(QDateTime(night, QTime(12, 0)), open, close);
    ASSERT_EQ(open.time().minute(), 0) << "the hours below count from a whole hour";
    ASSERT_LE(open, MonthVisitStart(night, 0));
    ASSERT_GE(close, MonthVisitStart(night, 2).addSecs(120 * 60));

    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    ASSERT_NE(reports.Find(rsKadouNippou), nullptr);
    const QString pdf = TempFolder() + u"/kadou.pdf"_s;
    DriveModal([&] { (*reports.Find(rsKadouNippou))(nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TReportForm*>(w);
                   form->Sinks.Printer = [&] { return std::make_unique<TQtPrinterDevice>(pdf); };
                   form->Year()->Setnum(night.year());
                   form->Month()->Setnum(night.month());
                   form->Day()->Setnum(night.day());
                   QTest::mouseClick(form->PrintButton, Qt::LeftButton);
                   form->reject();
               }});
    const TPdfPage page = ReadPdf(pdf, TempFolder());
    EXPECT_EQ(page.Pages, 1);
    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(page.Image.save(dir + u"/KadouChartPdf.png"_s));
    }

    // Each visit's table stayed 80 minutes of the opening hours; the fourth table none.
    const double stay = 80.0 * 60 / double(open.secsTo(close)) * 100;
    QStringList expected{u"テーブル別稼動表"_s, u"印刷日時 2026/03/10 12:00"_s, u"2026年 3月 7日分"_s, u"稼働率"_s, u"- 1 -"_s,
                         AnsiFormat(u"%5.1f%%"_s, {stay}).trimmed(), u"0.0%"_s};
    // Hour 20: tables 1 and 2 stay 60 and 20 minutes of the 4 × 60; hour 21: 20 + 60 + 40;
    // hour 22: the third table's last 40.
    for (const char* rate : {"33.3%", "50.0%", "16.7%"}) expected << QString::fromLatin1(rate);
    for (int t = 1; t <= Tables; ++t) expected << QString::number(t);
    for (int h = 0; h < 3; ++h) expected << QString::number(open.addSecs(3600 * h).time().hour());
    for (const QString& legend : {u"：滞在"_s, u"：待機"_s, u"：来店取消"_s, u"：退席待ち"_s})
        expected << legend.normalized(QString::NormalizationForm_KC);
    // The reader leaves out some blanks ("- 1 -" reads "-1-"): compared without them.
    const QString text = QString(page.Text).remove(u' ');
    for (const QString& t : expected)
        EXPECT_TRUE(text.contains(QString(t).remove(u' '))) << t.toStdString() << " in:\n" << page.Text.toStdString();

    ASSERT_FALSE(page.Image.isNull());
    const auto bars = [&](int kind) {
        std::vector<TBlock> blocks = Blocks(page.Image, TKadouChartPainter::KindColor(kind, false));
        if (!blocks.empty()) blocks.pop_back();   // the legend's swatch on the bottom line
        return blocks;
    };
    const std::vector<TBlock> staying = bars(0), afterBill = bars(4), cleaning = bars(1);
    ASSERT_EQ(staying.size(), 3u);
    ASSERT_EQ(afterBill.size(), 3u);
    ASSERT_EQ(cleaning.size(), 3u);
    const int length = staying[0].Width();   // 80 minutes
    EXPECT_GT(length, 50);
    for (size_t t = 0; t < 3; ++t) {
        EXPECT_NEAR(staying[t].Width(), length, 2) << t;
        if (t > 0) {
            EXPECT_GT(staying[t].Top, staying[t - 1].Top) << t;
            EXPECT_NEAR(staying[t].Left - staying[t - 1].Left, length / 2, 2) << t;
        }
        EXPECT_EQ(afterBill[t].Top, staying[t].Top) << t;
        EXPECT_NEAR(afterBill[t].Left, staying[t].Right + 1, 2) << t;
        EXPECT_NEAR(afterBill[t].Width(), length / 8, 2) << t;
        EXPECT_EQ(cleaning[t].Top, staying[t].Top) << t;
        EXPECT_NEAR(cleaning[t].Left, afterBill[t].Right + 1, 2) << t;
        EXPECT_NEAR(cleaning[t].Width(), length / 8, 2) << t;
    }
}
