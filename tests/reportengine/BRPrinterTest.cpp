// The report printer: units, the run protocol and its notices, printing stored pages, the
// saved-page file through the printer, and a whole round trip of rendered pages.
#include "reportengine/BRPrinter.h"

#include "TestPrinterDevice.h"
#include "platform/Clock.h"
#include "reportengine/BRError.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PrinterDevice.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <typeinfo>
#include <gtest/gtest.h>

namespace {

// Collects the notices a printer posts to its client or master.
class TNoticeCatcher : public QObject {
public:
    // Event type and value of each notice, in order of arrival.
    std::vector<std::pair<int, int>> Notices;
    std::vector<int> Values(int Type) const
    {
        std::vector<int> v;
        for (const auto& [t, value] : Notices)
            if (t == Type)
                v.push_back(value);
        return v;
    }

protected:
    // Qt routes events of user-defined types here. The cast is unchecked, so nothing but
    // TBRPrinterEvent may be posted to this object under such a type.
    void customEvent(QEvent* Event) override
    {
        Notices.emplace_back(int(Event->type()), static_cast<TBRPrinterEvent*>(Event)->Value());
    }
};

// The smallest report a printer can work for: an A4 page in tenths of a millimetre, switchable
// progress, and a count of the AfterPrint calls.
class TA4Report : public TBRPrinterReport {
public:
    // Handed out by reference, so a test can set the page range here and later see what the
    // printer changed in it.
    TBRPrinterSettings Settings;
    bool Progress = false;
    int AfterPrints = 0;
    TBRPrinterSettings& PrinterSettings() override { return Settings; }
    bool ShowProgress() const override { return Progress; }
    QSizeF PageSizeNative() const override { return QSizeF(2100, 2970); }
    void AfterPrint() override { ++AfterPrints; }
};

// Page p carries its number in large type and a box whose width depends on it.
void DrawPage(TBRPrinter& Printer, int Page)
{
    QPainter& p = *Printer.Canvas();
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    // Sizing the font through YSize keeps the text in proportion at another resolution: 80 units
    // are 8 mm, which is 30 pixels at 96 dots per inch.
    font.setPixelSize(Printer.YSize(80));
    p.setFont(font);
    p.drawText(Printer.XPos(200), Printer.YPos(300), QStringLiteral("ページ %1").arg(Page));
    p.setBrush(QColor(40 * Page % 255, 120, 200));
    // The width grows by 30 mm a page, about 113 pixels at 96 dots per inch. Tests rely on this to
    // tell pages apart by sampling a single pixel, so changing the box means choosing new sample
    // points.
    p.drawRect(QRect(Printer.XPos(200), Printer.YPos(400), Printer.XSize(300 * Page), Printer.YSize(100)));
}

// Follows the order the printer demands: BeginDoc, then NewPage before anything is drawn on a
// page, then EndDoc. Where the pages go depends on the destination the caller has set; without one
// they are stored in the printer.
void RunReport(TBRPrinter& Printer, int Pages)
{
    Printer.BeginDoc();
    for (int p = 1; p <= Pages; ++p) {
        Printer.NewPage();
        DrawPage(Printer, p);
    }
    Printer.EndDoc();
}

class BRPrinterTest : public ::testing::Test {
protected:
    // Holds the time at a fixed moment for the duration of a test, so page times do not depend on
    // when the tests run.
    TPinnedClock Clock{PrintEvening};
    // Printers in the tests keep the addresses of the device and the report. As fixture members
    // these outlive the printers, which are local to the test bodies.
    TTestPrinterDevice Device;
    TA4Report Report;
    QTemporaryDir Dir;
};

} // namespace

TEST_F(BRPrinterTest, NativeUnitsAndPaperValues)
{
    TBRPrinter printer(&Report, &Device);
    printer.SetPaperSize(TBRPaperSize::A4);
    EXPECT_EQ(printer.PaperWidthValue(), 2100);
    EXPECT_EQ(printer.PaperLengthValue(), 2970);
    EXPECT_EQ(printer.XSize(2100), 794);   // Round(2100 x 96 / 254)
    // Turning the paper swaps the two values that are read: the width is now A4's length.
    printer.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(printer.PaperWidthValue(), 2970);
    printer.SetPaperSize(TBRPaperSize::Custom);
    // The settings keep the sides as for portrait even though the printer is still in landscape.
    // The swap happens on reading, so 1000 by 1480 reads as 1480 wide here and as 1000 wide once
    // portrait is back.
    printer.PrinterSettings().SetPaperWidth(1000);
    printer.PrinterSettings().SetPaperLength(1480);
    EXPECT_EQ(printer.PaperWidthValue(), 1480);
    printer.SetOrientation(TPrinterOrientation::poPortrait);
    EXPECT_EQ(printer.PaperWidthValue(), 1000);
    EXPECT_EQ(printer.PaperLengthValue(), 1480);
    // Positions count from 1, which leaves 0 free to mean not found. An empty search text also
    // gives 0.
    EXPECT_EQ(BRTextPos(QStringLiteral("b"), QStringLiteral("abc")), 2);
    EXPECT_EQ(BRTextPos(QStringLiteral("x"), QStringLiteral("abc")), 0);
    EXPECT_EQ(BRTextPos(QString(), QStringLiteral("abc")), 0);
}

TEST_F(BRPrinterTest, RunProtocolIsEnforced)
{
    TBRPrinter printer(&Report, &Device);
    // FAIL returns from the test instead of throwing, so the handler below sees nothing but the
    // printer's own error.
    try {
        printer.NewPage();
        FAIL();
    } catch (const EBRError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Illegal call to NewPage"));
    }
    // The refused NewPage must leave the printer ready, since this BeginDoc has to succeed before
    // the second one can be refused.
    printer.BeginDoc();
    try {
        printer.BeginDoc();
        FAIL();
    } catch (const EBRError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("BRPrinter not ready"));
    }
}

TEST_F(BRPrinterTest, RunToThePageStoreAnnouncesEveryPage)
{
    TNoticeCatcher client;
    TBRPrinter printer(&Report, &Device);
    printer.SetClient(&client);
    RunReport(printer, 3);
    // Notices are posted, not sent directly, so the client's list is complete only after the event
    // loop has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(printer.PageCount(), 3);
    // Each notice carries the number of pages available so far, not merely a signal that one was
    // added.
    EXPECT_EQ(client.Values(BRPM_AVAILABLEPAGES), (std::vector<int>{1, 2, 3}));
    QByteArray file;
    printer.PageList().SaveToStream(file);
    // The saved form holds the page count as a little-endian 32-bit integer at byte offset 8. A
    // change to the header layout shows up here.
    EXPECT_EQ(qFromLittleEndian<int32_t>(file.constData() + 8), 3);
    // A4 at 96 dots per inch: 2100 x 96 / 254 = 793.7 and 2970 x 96 / 254 = 1122.5, both rounded.
    EXPECT_EQ(printer.GetPage(2)->Size(), QSize(794, 1123));
    // Page numbers start at 1, and a number past the end gives an empty result rather than an
    // error.
    EXPECT_FALSE(printer.GetPage(4));
}

TEST_F(BRPrinterTest, RunWithoutPagesSavesAndLoadsAsEmptyDocument)
{
    TNoticeCatcher client;
    TBRPrinter printer(&Report, &Device);
    printer.SetClient(&client);
    printer.BeginDoc();
    printer.EndDoc();
    QCoreApplication::processEvents();
    // Even a run without pages posts one notice, with the value 1. A client must therefore not
    // take that value as proof that page 1 exists; the loaded count below is 0.
    EXPECT_EQ(client.Values(BRPM_AVAILABLEPAGES), std::vector<int>{1});
    const QString name = Dir.filePath(QStringLiteral("empty.BRP"));
    printer.Save(name);
    // Loading and viewing stored pages needs no report, hence the null.
    TBRPrinter loaded(nullptr, &Device);
    loaded.Load(name);
    EXPECT_EQ(loaded.PageCount(), 0);
    EXPECT_EQ(loaded.Status(), TBRPrinterStatus::mpFinished);
}

TEST_F(BRPrinterTest, CancelledRunSavesItsRealPageCount)
{
    TBRPrinter printer(&Report, &Device);
    printer.BeginDoc();
    for (int p = 1; p <= 3; ++p) {
        printer.NewPage();
        DrawPage(printer, p);
    }
    // Page 3 is still open when the run is aborted, yet it counts as a page: the file must hold
    // all three, the same number that was started.
    printer.AbortDoc();
    const QString name = Dir.filePath(QStringLiteral("cancelled.BRP"));
    printer.Save(name);
    TBRPrinter loaded(nullptr, &Device);
    loaded.Load(name);
    EXPECT_EQ(loaded.PageCount(), 3);
}

TEST_F(BRPrinterTest, PagesSavedLoadedAndReplayedLookTheSame)
{
    // The demonstration: pages drawn into the recorder, rendered, saved, loaded by another
    // printer object and rendered again.
    TBRPrinter printer(&Report, &Device);
    printer.SetTitle(QStringLiteral("売上日報"));
    RunReport(printer, 3);
    std::vector<QImage> first;
    for (int p = 1; p <= 3; ++p)
        first.push_back(TMetafilePlayer::Render(*printer.GetPage(p), QSize(794, 1123)));
    const QString name = Dir.filePath(QStringLiteral("daily.BRP"));
    printer.Save(name);
    TBRPrinter loaded(nullptr, &Device);
    loaded.Load(name);
    ASSERT_EQ(loaded.PageCount(), 3);
    EXPECT_TRUE(loaded.ReportLoaded());
    EXPECT_TRUE(PrintStoredPages);
    // Reading backwards shows that a loaded page can be fetched on its own, without passing
    // through the ones before it.
    for (int p = 3; p >= 1; --p) {
        const QImage again = TMetafilePlayer::Render(*loaded.GetPage(p), QSize(794, 1123));
        // The comparison is exact, pixel by pixel, so the file must preserve the drawing commands
        // without loss.
        EXPECT_EQ(again, first[size_t(p - 1)]) << p;
        EXPECT_TRUE(again.save(Dir.filePath(QStringLiteral("page%1.png").arg(p))));
    }
    // Guards the comparison above, which would also succeed if all pages came out blank.
    EXPECT_NE(first[0], first[1]);
}

// Watches the progress notices of the whole program: the stored-page print shows them in a
// progress window of its own.
class TProgressWatch : public QObject {
public:
    std::vector<int> Values;
    // Runs parallel to Values: the class name of the object each notice was delivered to.
    std::vector<QString> Receivers;
    // Runs once, after the first value is recorded and before the receiver has handled the event.
    std::function<void()> OnFirst;
    // A filter on the application object sees events before their receivers do, whichever object
    // they go to. That is how a window created inside Print can be observed without a pointer to
    // it.
    TProgressWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~TProgressWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (int(Event->type()) == BRPM_PROGRESS) {
            Values.push_back(static_cast<TBRPrinterEvent*>(Event)->Value());
            // The name comes from typeid and may be decorated by the compiler, so tests look for
            // the class name within it instead of comparing the whole.
            Receivers.push_back(QString::fromLatin1(typeid(*Watched).name()));
            if (OnFirst && Values.size() == 1)
                OnFirst();
        }
        // Returning false passes the event on, so watching does not disturb the progress window.
        return false;
    }
};

TEST_F(BRPrinterTest, PrintingStoredPagesHonoursTheRangeAndProgress)
{
    TNoticeCatcher client;
    TProgressWatch progress;
    TBRPrinter printer(&Report, &Device);
    RunReport(printer, 5);
    printer.SetClient(&client);
    // Switched on after the pages are recorded, so the progress values come from the print alone.
    Report.Progress = true;
    Report.Settings.FirstPage = 2;
    Report.Settings.LastPage = 3;
    printer.Print();
    QCoreApplication::processEvents();
    // Five pages are stored, but the range 2 to 3 sends two of them to the device.
    EXPECT_EQ(Device.Sheets.size(), 2u);
    // The progress goes to the print's own progress window; the client is the client again.
    EXPECT_EQ(progress.Values, (std::vector<int>{50}));
    ASSERT_FALSE(progress.Receivers.empty());
    EXPECT_TRUE(progress.Receivers.front().contains(QStringLiteral("TBRProgressForm")));
    EXPECT_EQ(printer.Client(), &client);
    EXPECT_EQ(Report.AfterPrints, 1);
    // Printing clears the range in the report's settings, so a later print does not inherit it.
    EXPECT_EQ(Report.Settings.FirstPage, 0);
    // The sheets show pages 2 and 3: the box of page 3 is wider.
    auto inked = [](const QImage& sheet, int x) { return sheet.pixel(x, 160) != qRgb(255, 255, 255); };
    // The boxes start at the same place and are about 227 and 340 pixels wide at 96 dots per inch.
    // Column 150 therefore lies in both, while column 350 is past the end of page 2's box and
    // still inside page 3's.
    EXPECT_TRUE(inked(Device.Sheets[0], 150));
    EXPECT_FALSE(inked(Device.Sheets[0], 350));
    EXPECT_TRUE(inked(Device.Sheets[1], 350));
}

TEST_F(BRPrinterTest, CancelStopsTheStoredPagePrintLoop)
{
    TBRPrinter printer(&Report, &Device);
    RunReport(printer, 5);
    // The progress notice of the first sheet cancels the job, as the window's Cancel does.
    TProgressWatch progress;
    // Cancel is called from within event delivery, while Print is still on the stack. The watch is
    // declared after the printer and so is destroyed first, which keeps the captured reference
    // valid.
    progress.OnFirst = [&] { printer.Cancel(); };
    Report.Progress = true;
    printer.Print();
    // The notice of sheet 1 arrives while sheet 2 is prepared; the job ends there instead of
    // running on to all five sheets.
    EXPECT_TRUE(Device.Aborted);
    EXPECT_EQ(Device.Sheets.size(), 3u);
}

TEST_F(BRPrinterTest, DirectRunPrintsOnlyTheRange)
{
    TBRPrinter printer(&Report, &Device);
    // With the printer as destination the pages go to the device during the run itself; no call to
    // Print follows.
    printer.SetDestination(TBRPrinterDestination::brdPrinter);
    printer.SetFirstPage(2);
    printer.SetLastPage(3);
    int afterPrint = 0;
    // Counts once per job, not per page: two sheets are printed, but the result must be 1.
    printer.OnAfterPrint = [&](TBRPrinter&) { ++afterPrint; };
    // All four pages are still started and drawn by the caller. The printer itself keeps pages 1
    // and 4 off the device.
    RunReport(printer, 4);
    EXPECT_EQ(Device.Jobs, 1);
    EXPECT_EQ(Device.Sheets.size(), 2u);
    EXPECT_EQ(afterPrint, 1);
}

TEST_F(BRPrinterTest, MissingVerticalResolutionFollowsTheHorizontal)
{
    // The device reports no vertical resolution. Taken literally, the zero would give a vertical
    // factor of 0 and flatten everything drawn.
    Device.Ppi = QSize(600, 0);
    TBRPrinter printer(&Report, &Device);
    printer.SetDestination(TBRPrinterDestination::brdPrinter);
    printer.BeginDoc();
    EXPECT_DOUBLE_EQ(printer.XFactor(), 600 / 254.0);
    EXPECT_DOUBLE_EQ(printer.YFactor(), 600 / 254.0);
    printer.NewPage();
    // Checked again after NewPage, because starting a page must not bring the device's zero back.
    EXPECT_DOUBLE_EQ(printer.YFactor(), 600 / 254.0);
    printer.EndDoc();
}

// Pixels is the stored page's size at 96 dots per inch, the one clue from which the paper and
// orientation are worked out.
struct TLoadedPaper {
    const char* Name;
    QSize Pixels;
    TBRPaperSize Expected;
    TPrinterOrientation Orientation;
};

class BRPrinterPaperTest : public ::testing::TestWithParam<TLoadedPaper> {};

TEST_P(BRPrinterPaperTest, LoadedPagesChooseThePaper)
{
    TTestPrinterDevice device;
    // Replaces the device's own list with the codes 1 to 68, so the expected papers are on offer.
    device.Papers.clear();
    for (int code = 1; code <= 68; ++code)
        device.Papers.push_back(code);
    // A page of the given size, stored by hand.
    TMetafileCanvas canvas(GetParam().Pixels);
    // The temporary painter ends with this statement, before Finish closes the recording.
    QPainter(&canvas).drawLine(0, 0, 10, 10);
    TBRPageList pages;
    pages.SetStream(std::make_unique<TBRStream>(1000000));
    pages.AddPage(canvas.Finish(), PrintEvening);
    pages.Finish(PrintEvening);
    QByteArray file;
    pages.SaveToStream(file);
    TBRPrinter printer(nullptr, &device);
    // B5 matches none of the sizes tested. It shows whether loading replaced the paper or, for a
    // page of unknown size, left it alone.
    printer.SetPaperSize(TBRPaperSize::B5);
    printer.LoadFromStream(file);
    EXPECT_EQ(printer.PaperSize(), GetParam().Expected);
    EXPECT_EQ(printer.Orientation(), GetParam().Orientation);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BRPrinterPaperTest, ::testing::Values(
    // A4 and A4Small share their size: the later one wins.
    TLoadedPaper{"A4", QSize(794, 1123), TBRPaperSize::A4Small, TPrinterOrientation::poPortrait},
    TLoadedPaper{"A4Landscape", QSize(1123, 794), TBRPaperSize::A4Small, TPrinterOrientation::poLandscape},
    // Letter, LetterSmall and Note share theirs: Note is the last of the table's first 26.
    TLoadedPaper{"Letter", QSize(816, 1056), TBRPaperSize::Note, TPrinterOrientation::poPortrait},
    // Not in the table and wider than long: landscape, the paper size stays.
    TLoadedPaper{"Strip", QSize(2000, 300), TBRPaperSize::B5, TPrinterOrientation::poLandscape}),
    [](const ::testing::TestParamInfo<TLoadedPaper>& info) { return std::string(info.param.Name); });

TEST_F(BRPrinterTest, StoredPagesPrintToAPdfThroughQtPrinting)
{
    const QString pdf = Dir.filePath(QStringLiteral("report.pdf"));
    // Given a file name, the device writes a PDF there. It is declared before the printer that
    // uses it and so outlives it.
    TQtPrinterDevice device(pdf);
    TBRPrinter printer(&Report, &device);
    ASSERT_TRUE(printer.PrinterOK());
    printer.SetPaperSize(TBRPaperSize::A4);
    EXPECT_EQ(printer.PrinterSettings().PaperWidth(), 2100);
    RunReport(printer, 2);
    // The run above only stored the pages; this call sends them to the device.
    printer.Print();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Page objects are counted with the character that follows them, because a bare search for
    // /Type /Page would also match the /Type /Pages node of the page tree.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}
