// The PDF writer checked by real readers: qpdf checks the file's structure, pdftotext reads
// the text back, pdftoppm draws the pages for a comparison with the preview.
#include "reportengine/BRPDFDocumentFilter.h"

#include "SampleReports.h"
#include "StandardPreviewInstalled.h"
#include "reportengine/BRError.h"
#include "reportengine/PDFConst.h"
#include "reportengine/PageText.h"
#include "reportengine/StandardPreview.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The output of a reader program, or nullopt when it is not installed.
std::optional<QByteArray> RunTool(const QString& Program, const QStringList& Arguments, int* ExitCode = nullptr)
{
    // An empty optional means the program was not found on the path. PageText and
    // ExpectQpdfAccepts dereference the result unchecked, so a test calls REQUIRE_TOOLS before
    // them.
    const QString path = QStandardPaths::findExecutable(Program);
    if (path.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(path, Arguments);
    // Blocks for up to two minutes, so that a reader that hangs cannot stall the suite for ever.
    process.waitForFinished(120000);
    if (ExitCode)
        *ExitCode = process.exitCode();
    // Error output follows standard output, so a reader's complaint shows up in the message of a
    // failed check.
    return process.readAllStandardOutput() + process.readAllStandardError();
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: it has to
// be used directly in the test body.
#define REQUIRE_TOOLS()                                                                                                   \
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()                                                  \
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()                                          \
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())                                          \
    GTEST_SKIP() << "poppler-utils and qpdf are not installed (scripts/install-deps)"

// Gives -f and -l the same number, so the text comes from that page alone; the final "-" sends it
// to standard output instead of a file.
QString PageText(const QString& File, int Page)
{
    return QString::fromUtf8(*RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                                                                 QString::number(Page), QStringLiteral("-layout"), File,
                                                                 QStringLiteral("-")}));
}

void ExpectQpdfAccepts(const QString& File)
{
    // Starts at -1 so that only an exit code really read from qpdf can pass as 0. qpdf exits with
    // a code other than 0 for warnings too, so a file it merely repairs fails here.
    int code = -1;
    const QByteArray out = *RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), File}, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains("No syntax or stream encoding errors")) << out.toStdString();
}

TEST(PDFConstTest, ASCII85CodesGroupsAsTheFilterReadsThem)
{
    // Four zero bytes are "z"; a last group of n bytes writes n + 1 characters; "~>" ends it.
    EXPECT_EQ(ASCII85Encode(QByteArray(4, '\0')), QByteArray("z~>"));
    // The first four zeros shorten to "z". The fifth is a group of one byte, which must not be
    // shortened: padded it codes as "!!!!!", and its first two characters are kept.
    EXPECT_EQ(ASCII85Encode(QByteArray("\0\0\0\0\0", 5)), QByteArray("z!!~>"));
    // The four bytes make the number 1298230816, whose base 85 digits are 24, 73, 80, 78 and 61;
    // adding 33 to each gives the characters 9jqo^.
    EXPECT_EQ(ASCII85Encode(QByteArray("Man ")), QByteArray("9jqo^~>"));
    // Padded with two zero bytes, the digits begin 24, 73, 77, and two bytes keep three
    // characters: 9jn.
    EXPECT_EQ(ASCII85Encode(QByteArray("Ma")), QByteArray("9jn~>"));
    EXPECT_EQ(ASCII85Encode({}), QByteArray("~>"));
    // A line break once a line passes 200 characters.
    const QByteArray long85 = ASCII85Encode(QByteArray(400, 'x'));
    // 400 bytes make 100 groups of five characters. After 40 groups the line has exactly 200 and
    // goes on; the 41st takes it to 205, and the break follows that whole group.
    EXPECT_EQ(long85.indexOf("\r\n"), 205);
}

TEST(PDFFilterTest, AOnePageReportIsAFileReadersAccept)
{
    REQUIRE_TOOLS();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("one.pdf"));
    TRuledGroupList report;
    TBRPDFDocumentFilter filter(file);
    // The strings are picked for what they put to the test: parentheses and a backslash need
    // escaping inside a PDF string, and the Japanese one does not fit in ASCII.
    filter.SetDocumentInfo(QStringLiteral("Orvan4"), QStringLiteral("(Night) \\ owl"), QStringLiteral("売上明細 (8月)"),
                           QStringLiteral("Sales"));
    report.ExportToFilter(filter);
    ExpectQpdfAccepts(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1.3\r\n"));
    // Catalog 1, outlines 2, pages 3, page 4 and its contents 5, then five objects per
    // composite font from 6 on (regular and bold here), the information and the procedure set.
    const int fonts = int(bytes.count("/Subtype /Type0"));
    // The object numbers below are worked out from this count, so the test stops here if it is
    // wrong.
    ASSERT_EQ(fonts, 2);
    EXPECT_TRUE(bytes.contains("/Kids [4 0 R]"));
    // With two fonts, 6 to 15 are font objects, 16 is the information and 17 the procedure set.
    // Size is one more than the highest number, as object 0 counts too: 18.
    EXPECT_TRUE(bytes.contains("/Size " + QByteArray::number(6 + 5 * fonts + 2)));
    EXPECT_TRUE(bytes.contains("/Info " + QByteArray::number(6 + 5 * fonts) + " 0 R"));
    EXPECT_TRUE(bytes.contains("/Encoding /Identity-H"));
    // The first font's five objects are 6 to 10: its font file is the fourth and its map back to
    // Unicode the fifth.
    EXPECT_TRUE(bytes.contains("/FontFile2 9 0 R"));
    EXPECT_TRUE(bytes.contains("/ToUnicode 10 0 R"));
    // Every string is escaped, the information strings included.
    EXPECT_TRUE(bytes.contains("/Author (\\(Night\\) \\\\ owl)"));
    // The descriptor names the base font, as the fonts do.
    const qsizetype base = bytes.indexOf("/BaseFont /");
    // 11 is the length of "/BaseFont /", so the name runs from behind the slash to the end of its
    // line.
    const QByteArray baseName = bytes.mid(base + 11, bytes.indexOf("\r\n", base) - base - 11);
    EXPECT_TRUE(bytes.contains("/FontName /" + baseName)) << baseName.toStdString();
    const QString text = PageText(file, 1);
    for (const QString& wanted : {QStringLiteral("売上明細"), QStringLiteral("ウイスキー水割り"), QStringLiteral("60分セット"),
                                  QStringLiteral("30,000"), QStringLiteral("合計")})
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << " not in " << text.toStdString();
    const QString info = QString::fromUtf8(*RunTool(QStringLiteral("pdfinfo"), {file}));
    EXPECT_TRUE(info.contains(QStringLiteral("売上明細 (8月)"))) << info.toStdString();
}


TEST(PDFFilterTest, EveryPageReadsBackAndLooksLikeThePreview)
{
    REQUIRE_TOOLS();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("month.pdf"));
    TMonthlySalesList report(120);
    // This run gives the page count that the export prints in "Page 1 of N", and the one its pages
    // are compared with.
    report.Prepare();
    const int pages = report.BRPrinter()->PageCount();
    TBRPDFDocumentFilter filter(file);
    report.ExportToFilter(filter);
    ExpectQpdfAccepts(file);
    EXPECT_EQ(filter.PageCount(), pages);
    for (int p = 1; p <= pages; ++p) {
        const QString text = PageText(file, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages))) << p;
        // The first slip of the page as the preview shows it.
        const QStringList shown = Texts(report, p);
        // The anchors keep only texts that are a slip number and nothing else.
        const QStringList slips = shown.filter(QRegularExpression(QStringLiteral("^S-\\d+$")));
        ASSERT_FALSE(slips.isEmpty());
        EXPECT_TRUE(text.contains(slips.front())) << slips.front().toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("綾瀬かおり")));
        // The page drawn by a reader matches the preview within a tolerance.
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QString::number(p),
                                         QStringLiteral("-l"), QString::number(p), QStringLiteral("-png"), file,
                                         dir.filePath(QStringLiteral("page"))});
        // pdftoppm pads the page number in the file name to suit the document's length, so the
        // name is looked up, not built.
        const QStringList drawn = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(drawn.isEmpty());
        const QImage reader(dir.filePath(drawn.back()));
        EXPECT_LT(PageDifference(report.PageImage(p), reader), 5.0) << "page " << p;
        // Removed so that the next round's listing holds only the page drawn in that round.
        QFile::remove(dir.filePath(drawn.back()));
    }
}

TEST(PDFFilterTest, BadInputIsReportedAndLeavesNoFile)
{
    QTemporaryDir dir;
    struct TCase {
        const char* Name;
        // Adds the fault to a title band that already holds a good label, so the export fails on
        // this one thing.
        std::function<void(TSampleReport&, TBRBand&)> Spoil;
        QString Target;
        QString Message;
    };
    const TCase cases[] = {
        // A character no installed font draws.
        {"NoGlyph", [](TSampleReport&, TBRBand& Band) { TSampleReport::Label(Band, QString(QChar(0xE8F0)), 0, 20, 50); },
         dir.filePath(QStringLiteral("glyph.pdf")), QStringLiteral("has no glyph")},
        // Picture bytes no image format reads.
        {"Picture",
         [](TSampleReport&, TBRBand& Band) { TSampleReport::Place<TBRImage>(Band, 0, 20, 30, 30).LoadPicture("not a picture"); },
         dir.filePath(QStringLiteral("picture.pdf")), QStringLiteral("cannot be read")},
        // A folder that does not exist.
        {"Unwritable", [](TSampleReport&, TBRBand&) {}, dir.filePath(QStringLiteral("missing/list.pdf")),
         QStringLiteral("Cannot create file")},
    };
    for (const TCase& c : cases) {
        TSampleReport report;
        TBRBand& title = report.CreateBand(TBRBandType::rbTitle);
        title.Size().SetNativeHeight(600);
        TSampleReport::Label(title, QStringLiteral("見出し"), 0, 0, 60);
        c.Spoil(report, title);
        TBRPDFDocumentFilter filter(c.Target);
        // Stays empty if nothing is thrown, and the check for the expected words then fails.
        QString message;
        try {
            report.ExportToFilter(filter);
        } catch (const EBRError& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.contains(c.Message)) << c.Name << ": " << message.toStdString();
        EXPECT_FALSE(QFile::exists(c.Target)) << c.Name;
        // A failed export must leave the report free for another run.
        EXPECT_TRUE(report.Available()) << c.Name;
    }
    // The check in the loop sees only the target's own name; this one also finds hidden files or
    // files written under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no file left behind";
}

TEST(PDFFilterTest, ThePreviewSavesPdfWithSelectableJapanese)
{
    REQUIRE_TOOLS();
    TScreenGuard screen;
    TPromptsInstalled prompts;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.pdf"));
    TRuledGroupList report;
    const TStandardPreviewInstalled installed;
    EXPECT_TRUE(ExportFilterLibrary().SaveDialogFilterString().contains(QStringLiteral("|PDF document (*.PDF)|*.PDF")));
    // The window over the report's finished pages, as its preview leaves it.
    report.Prepare();
    auto* window = new TBRStandardPreview(nullptr, report.BRPrinter());
    window->Show();
    // SaveClick does not return while the file dialog is open, so the dialog is filled in and
    // accepted from the second argument's function.
    DriveModal([&] { window->SaveClick(); return 0; }, {[&](QWidget* modal) {
                   auto* dialog = qobject_cast<QFileDialog*>(modal);
                   ASSERT_NE(dialog, nullptr);
                   dialog->setDirectory(dir.path());
                   // fileNameEdit is the name field of Qt's own file dialog; a native dialog has
                   // no such child.
                   Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("history.pdf"));
                   // accept is protected in QFileDialog but public in QDialog. The call is
                   // virtual, so the file dialog's own version still runs.
                   static_cast<QDialog*>(dialog)->accept();
               }});
    window->close();
    // Saving must go through without a question or an error message to the user.
    EXPECT_TRUE(prompts->Prompts.empty());
    ASSERT_TRUE(QFile::exists(file));
    ExpectQpdfAccepts(file);
    EXPECT_TRUE(PageText(file, 1).contains(QStringLiteral("ウイスキー水割り")));
}

} // namespace
