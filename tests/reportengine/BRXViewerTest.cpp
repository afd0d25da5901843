// The report document viewer as a user meets it: a report run into it page by page, paging
// by buttons and keys, zoom, search with its result list, printing, and a document file that
// cannot be read, which leaves the document shown before.
#include "reportengine/BRXStandardViewer.h"

#include "SampleReports.h"
#include "platform/Clock.h"
#include "reportengine/BRXDocument.h"
#include "reportengine/BRXPreviewInterface.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A report with predictable content: one detail band of 60 native units per row, holding a single
// text. With 120 rows it needs 7200 units, which the tests below see as three pages; with 10 rows
// it needs 600.
class TNamedList : public TSampleReport {
public:
    TMemoryDataSet Data{QStringLiteral("Cast"), {{QStringLiteral("Name"), TBRFieldType::ftString, 20}}};

    explicit TNamedList(int Rows)
    {
        ReportTitle = QStringLiteral("キャスト一覧");
        // Numbers start at 1 and are not padded with zeros, so one name can be the beginning of
        // another: さくら11 is also found in さくら110. The search test counts on this.
        for (int i = 1; i <= Rows; ++i)
            Data.Rows.push_back({QStringLiteral("さくら%1").arg(i)});
        SetDataSet(&Data);
        TBRBand& detail = CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(60);
        Field(detail, Data, QStringLiteral("Name"), 20, 0.5, 60).SetName(QStringLiteral("NameText"));
    }
};

class BRXViewerTest : public ::testing::Test {
protected:
    // The preview interface class is held in a global, so it is installed for each test and the
    // destructor sets it back to null. Later tests in the same process then do not inherit it.
    BRXViewerTest() { TBRXMLStandardPreviewInterface::Install(); }
    ~BRXViewerTest() override
    {
        BRXMLPreviewInterfaceClass = nullptr;
        // Windows a test left open are closed while Document still exists, because members are
        // destroyed after the destructor body.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TBRXStandardViewer*>(w))
                w->close();
        // Deferred deletions wait for an event loop, and none is running here. Sending them by
        // hand lets a window released with deleteLater go before Document does.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the report into the document and returns the window left open.
    TBRXStandardViewer& View(TCustomBandReport& Report)
    {
        // Both settings are made before ViewReport opens the window. The last test views a
        // document without setting them and finds the side tabs hidden.
        Document.Showthumbs = true;
        Document.ShowSearch = true;
        Document.ViewReport(Report);
        QApplication::sendPostedEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<TBRXStandardViewer*>(w); viewer && viewer->isVisible())
                return *viewer;
        // The result is a reference, so there is no null to return. The exception fails the
        // calling test at this point.
        throw std::runtime_error("no viewer window");
    }

    static QToolButton* Button(QWidget& Window, const char* Name) { return Child<QToolButton>(&Window, QString::fromLatin1(Name)); }

    // FindButtonClick blocks in a modal dialog, so the typing and the click on SpeedButton2 are
    // handed to DriveModal as a step to run while the dialog is open.
    static void Search(TBRXStandardViewer& Window, const QString& Text)
    {
        DriveModal([&] { Window.FindButtonClick(); return 0; }, {[Text](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("BRX Text Search"));
            Child<QLineEdit>(w, QStringLiteral("Edit1"))->setText(Text);
            Child<QPushButton>(w, QStringLiteral("SpeedButton2"))->click();
        }});
    }

    // Declared before Document, so the clock is pinned before Document is constructed and stays so
    // until after it is destroyed.
    TPinnedClock Clock{QDateTime(QDate(2026, 3, 1), QTime(23, 30))};
    TBRXDocument Document;
};

TEST_F(BRXViewerTest, PagesArriveAndTheUserPagesZoomsAndPrints)
{
    TNamedList report(120);
    TBRXStandardViewer& window = View(report);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("キャスト一覧"));
    EXPECT_EQ(window.PanelText(1), QStringLiteral("Page: 1 of 3"));
    EXPECT_FALSE(Button(window, "cancelbutton")->isEnabled());
    for (const char* name : {"Print", "PrintSetup", "copybutton", "ZoomFit", "SaveReport", "nextpage"})
        EXPECT_TRUE(Button(window, name)->isEnabled()) << name;

    // Going past either end must change nothing: Next on page 3 stays on 3, and further down
    // Previous after Home stays on 1.
    Button(window, "LastPage")->click();
    Button(window, "nextpage")->click();
    EXPECT_EQ(window.PageNumber, 3);
    QTest::keyClick(&window, Qt::Key_Home);
    Button(window, "PreviousPage")->click();
    EXPECT_EQ(window.PageNumber, 1);
    // Ctrl with Shift is not Ctrl alone: the next page, not the last.
    QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.PageNumber, 2);
    QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window.PageNumber, 3);
    // CurrentPage counts from 0 while the window's PageNumber counts from 1, so page 3 is index 2
    // here.
    EXPECT_EQ(Document.CurrentPage(), 2);

    window.findChild<QMenu*>(QStringLiteral("Zoommenu"))->findChild<QAction*>(QStringLiteral("N80"))->trigger();
    EXPECT_EQ(window.PanelText(0), QStringLiteral("Zoom: 80   %"));
    // An A4 page is 794 pixels wide at 96 pixels per inch (210 / 25.4 x 96 = 793.7). At 80 % that
    // is 635.2, rounded to 635.
    EXPECT_EQ(Document.PageImage().width(), int(std::lround(0.8 * 794)));
    window.grab().save(QDir::temp().filePath(QStringLiteral("brx-viewer.png")));

    Button(window, "Print")->click();
    EXPECT_EQ(report.Device.Sheets.size(), 3u);
}

TEST_F(BRXViewerTest, SearchListsCopiesOfTheHitsThatStayUsable)
{
    TNamedList report(120);
    TBRXStandardViewer& window = View(report);
    auto* box = Child<QListWidget>(&window, QStringLiteral("SearchResultBox"));
    Search(window, QStringLiteral("nowhere"));
    // A search without hits leaves one line of text in the list, and the list is disabled so that
    // this line cannot be chosen as a result.
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->item(0)->text(), QStringLiteral("No matching text"));
    EXPECT_FALSE(box->isEnabled());

    Search(window, QStringLiteral("さくら11"));
    // The hits are さくら11 itself and さくら110 to さくら119, so 1 + 10 = 11. The check must stop the test
    // on failure, because item(10) is used below.
    ASSERT_EQ(box->count(), 11);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(window.PageNumber, 1);   // さくら11 is on page 1
    // A search that the user cancels rebuilds the index; the old results still lead to their page.
    DriveModal([&] { window.FindButtonClick(); return 0; },
               {[](QWidget* w) { Child<QPushButton>(w, QStringLiteral("SpeedButton1"))->click(); }});
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list box. Index 10 is the eleventh and last hit.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(10)).center());
    EXPECT_EQ(window.PageNumber, 3);
}

TEST_F(BRXViewerTest, AFileThatCannotBeReadLeavesTheDocumentShown)
{
    TNamedList report(120);
    TBRXStandardViewer& window = View(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.brx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text ends inside the Header start tag, so it is not well-formed XML and reading it has
    // to fail.
    file.write("<?xml version=\"1.0\"?><QXDocument><Header Pagewidth=\"210\"");
    file.close();
    TPromptsInstalled prompts;
    DriveModal([&] { window.LoadReportClick(); return 0; }, {[path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
        // accept is protected in QFileDialog but public in QDialog, hence the cast. The function
        // is virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    }});
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.contains(QStringLiteral("broken.brx is not a readable report document")));
    EXPECT_EQ(Document.Pagecount(), 3);
    EXPECT_EQ(window.PanelText(1), QStringLiteral("Page: 1 of 3"));
}

TEST_F(BRXViewerTest, ADocumentFileIsShownWithoutSaveAndSideTabsFollowTheSettings)
{
    TNamedList report(10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.brx"));
    ASSERT_TRUE(Document.SaveReportAsXML(report, path));
    TBRXDocument reread;
    reread.SetReport(&report);
    ASSERT_TRUE(reread.LoadAndViewXML(path, nullptr, false));
    TBRXStandardViewer* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TBRXStandardViewer*>(w); v && v->isVisible())
            window = v;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Button(*window, "SaveReport")->isEnabled());
    // Ten rows take 600 units, yet Next stays enabled: the button does not depend on there being
    // another page.
    EXPECT_TRUE(Button(*window, "nextpage")->isEnabled());
    // isVisibleTo asks whether the tabs would show when the window does, so the answer is about
    // the tabs' own hidden state.
    EXPECT_FALSE(Child<QTabWidget>(window, QStringLiteral("Tabs"))->isVisibleTo(window));
    EXPECT_FALSE(reread.LoadAndViewXML(dir.filePath(QStringLiteral("missing.brx")), nullptr, false));
}

} // namespace
