// The demonstration report on a real database: one table's evenings recorded through the floor
// model's operation records, laid out as a ruled list grouped by day. With ORVAN_DEMO_REPORT_PNG
// set, its first page is written there as a picture.
#include "KadouHistoryReport.h"

#include "model/KadouDataModule.h"
#include "platform/Clock.h"
#include "reportengine/PageTextSearch.h"
#include "reportengine/StandardPreview.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"
#include "support/ScreenFixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records a table's room states through TKadouDataModule, lays them out with TKadouHistoryReport
// and checks the outcome in two ways: one test searches the page metafile for texts, the other
// saves a PDF from the preview window and reads it back with pdftotext. Both call RecordEvenings
// first, then open the transaction that the report reads through and commit it near the end. The
// pinned clock stands at 10:00 on 3 March 2026, the morning after the last recorded change.
class DemoReportTest : public TSchemaFixture {
protected:
    // Two evenings of table 5 (tile index 4), and a visit at another table that stays out.
    void RecordEvenings()
    {
        TKadouDataModule kadou(Db());
        // Day is a day of March 2026 and the rows run in time order. Day 1 ends vacant at 23:58
        // and day 2 opens with maintenance at 18:00, which supplies the texts the tests look for.
        const struct { int Day; int Hour; int Minute; TRoomCondition State; } changes[] = {
            {1, 19, 5, rcStaying}, {1, 20, 40, rcAfterCheck}, {1, 20, 45, rcCleaning}, {1, 20, 55, rcVacant},
            {1, 21, 30, rcStaying}, {1, 23, 50, rcAfterCheck}, {1, 23, 58, rcVacant},
            {2, 18, 0, rcMaintenance}, {2, 19, 0, rcVacant}, {2, 20, 15, rcStaying}, {2, 22, 5, rcAfterCheck},
            {2, 22, 10, rcCleaning}, {2, 22, 20, rcStandBy}};
        for (const auto& c : changes)
            kadou.SetKadou(4, QDateTime(QDate(2026, 3, c.Day), QTime(c.Hour, c.Minute)), c.State);
        // No row above falls at 20:00 on day 1, so that time can only come from this other table.
        kadou.SetKadou(7, QDateTime(QDate(2026, 3, 1), QTime(20, 0)), rcStaying);
    }
    TPinnedClock Clock{QDateTime(QDate(2026, 3, 3), QTime(10, 0))};
};

TEST_F(DemoReportTest, TheHistoryOfOneTable)
{
    RecordEvenings();
    TTransaction tr(Db());
    TKadouHistoryReport report(tr, 4, QStringLiteral("テーブル 5"));
    report.Prepare();
    // Stops the test on any other count, because the next line dereferences page 1.
    ASSERT_EQ(report.BRPrinter()->PageCount(), 1);
    const TMetafile page = *report.BRPrinter()->GetPage(1);
    const TBRPageTextSearch search;
    EXPECT_TRUE(search.Contains(QStringLiteral("2026/03/02"), page, true));
    EXPECT_TRUE(search.Contains(QStringLiteral("メンテナンス"), page, true));
    EXPECT_TRUE(search.Contains(QStringLiteral("23:58"), page, true));
    EXPECT_FALSE(search.Contains(QStringLiteral("2026/03/01 20:00"), page, true));
    const QImage image = report.PageImage();
    EXPECT_FALSE(image.isNull());
    if (const QString out = qEnvironmentVariable("ORVAN_DEMO_REPORT_PNG"); !out.isEmpty()) {
        EXPECT_TRUE(image.save(out));
    }
    tr.Commit();
}

TEST_F(DemoReportTest, TheHistorySavedAsPdfFromThePreviewKeepsItsJapaneseText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/install-deps)";
    TScreenGuard screen;
    TPromptsInstalled prompts;
    TBRStandardPreviewInterface::Install();
    RecordEvenings();
    QTemporaryDir dir;
    TTransaction tr(Db());
    TKadouHistoryReport report(tr, 4, QStringLiteral("テーブル 5"));
    report.Prepare();
    // The window works on the report's own printer, so it is closed below while the report is
    // still alive.
    auto* window = new TBRStandardPreview(nullptr, report.BRPrinter());
    window->Show();
    // Save, with PDF chosen by its file name, as a user saves from the preview.
    DriveModal([&] { window->SaveClick(); return 0; }, {[&](QWidget* modal) {
                   auto* dialog = qobject_cast<QFileDialog*>(modal);
                   ASSERT_NE(dialog, nullptr);
                   dialog->setDirectory(dir.path());
                   Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("history.pdf"));
                   // QFileDialog declares accept as protected, while in QDialog it is public. The
                   // cast lets the call compile, and virtual dispatch still runs the file dialog's
                   // version.
                   static_cast<QDialog*>(dialog)->accept();
               }});
    window->close();
    tr.Commit();
    // A save must raise no prompt; if one came, its text becomes the failure message.
    EXPECT_TRUE(prompts->Prompts.empty()) << (prompts->Prompts.empty() ? std::string() : prompts->Prompts[0].Text.toStdString());
    QProcess text;
    // The dash sends the extracted text to standard output instead of a file.
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {dir.filePath(QStringLiteral("history.pdf")), QStringLiteral("-")});
    text.waitForFinished(60000);
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(read.contains(QStringLiteral("メンテナンス"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("テーブル 5"))) << read.toStdString();
}

} // namespace
