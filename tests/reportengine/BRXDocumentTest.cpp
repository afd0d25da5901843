// The report document: what the export filter writes, loading (and what it refuses, keeping
// the document held before), the texts' operations, drawing against the preview's pages,
// search, hit tests, printing and the HTML conversion.
#include "SampleReports.h"

#include "platform/Clock.h"
#include "reportengine/BRXDocument.h"
#include "reportengine/BRXDocumentFilter.h"
#include "reportengine/BRXDocumentText.h"
#include "reportengine/BRError.h"
#include "reportengine/LZW.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A list of Rows numbered lines with a Japanese name, three pages for 120 rows.
class TLongList : public TSampleReport {
public:
    // Declared before the constructor body runs and held by value, so the data set lives as long
    // as the report whose fields refer to it.
    TMemoryDataSet Data{QStringLiteral("Cast"),
                        {{QStringLiteral("No"), TBRFieldType::ftInteger, 0}, {QStringLiteral("Name"), TBRFieldType::ftString, 20}}};

    // Fills the rows, then lays out a 12 mm page header over 6 mm detail rows. The tests count on
    // the paging that follows: 120 rows take three pages and 200 take five, so a page holds
    // between 40 and 49 rows. Changing a band height shifts those counts.
    explicit TLongList(int Rows)
    {
        // Names count from 1 while records count from 0, so さくら120 is record 119, the DBR value
        // the first test looks for.
        for (int i = 1; i <= Rows; ++i)
            Data.Rows.push_back({i, QStringLiteral("さくら%1").arg(i)});
        SetDataSet(&Data);
        TBRBand& header = CreateBand(TBRBandType::rbPageHeader);
        header.Size().SetNativeHeight(120);
        // The title carries a less-than sign, an ampersand, a greater-than sign and quotes, so the
        // exported text shows whether markup characters are escaped.
        Label(header, QStringLiteral("キャスト一覧 <&> \"A\""), 0, 0, 120, 14).SetName(QStringLiteral("Title"));
        TBRBand& detail = CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(60);
        Field(detail, Data, QStringLiteral("No"), 1, 0.5, 12, TAlignment::taRightJustify).SetName(QStringLiteral("NoText"));
        Field(detail, Data, QStringLiteral("Name"), 20, 0.5, 60).SetName(QStringLiteral("NameText"));
        Shape(detail, TBRShapeType::brsHorLine, 0, 5.5, 85, 1).SetName(QStringLiteral("Rule"));
    }
};

// The document of a report run through the export filter in complete mode.
QByteArray Exported(TCustomBandReport& Report)
{
    // The bytes are taken from the filter's StreamData after the run, so no file is read back.
    TBRXDocumentFilter filter{QString()};
    Report.ExportToFilter(filter);
    return filter.StreamData();
}

// A failed load is only recorded by EXPECT_TRUE, since the fatal ASSERT macros cannot be used in a
// function that returns a value. The caller then gets the document as the failed load left it.
std::unique_ptr<TBRXDocument> Loaded(const QByteArray& Text)
{
    auto document = std::make_unique<TBRXDocument>();
    // QBuffer needs a byte array it may change, hence the copy of the const argument. The copy is
    // declared before the buffer because the buffer works on it directly.
    QByteArray bytes = Text;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(document->LoadFromStream(buffer)) << document->LoadError().toStdString();
    return document;
}

// A small document written by hand: Items are the lines between <Page> and </Page>.
QByteArray Document(const QStringList& Pages)
{
    // Each entry of Pages becomes one page, so several items meant for the same page have to be
    // joined into one string first. The pages are written without a Number attribute.
    QStringList lines = BRXPrologueLines(QString());
    lines << QStringLiteral("<QXDocument>") << BRXHeaderLines({210, 297, QStringLiteral("Hand"), {}, {}, {}, {}, {}, QStringLiteral("Portrait")});
    for (const QString& page : Pages)
        lines << QStringLiteral("<Page>") << page << QStringLiteral("</Page>");
    lines << QStringLiteral("</QXDocument>");
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// The position is passed as text, not as a number, so that a test can write one the loader has to
// reject, such as "1,5". The text itself is escaped, so markup characters in it do not break the
// document.
QString TextItem(const QString& Text, const QString& X = QStringLiteral("10.00"), const QString& Y = QStringLiteral("10.00"),
                 const QString& Cid = QStringLiteral("Label1"))
{
    // One arg call with four strings fills the places in a single pass. Chained calls would
    // replace a "%1" that happened to stand in the text.
    return QStringLiteral("<Item Type=\"Text\" LY=\"0\" Font=\"Noto Sans CJK JP\" X=\"%1\" Y=\"%2\" Height=\"10\" Color=\"#000000\" "
                          "FR=\"  0\" FW=\"normal\" Dec=\"none none \" CID=\"%3\" DBR=\"0\">\r\n%4\r\n</Item>")
        .arg(X, Y, Cid, BRXEscape(Text));
}

// Share of pixels whose colour differs by more than 64 in a channel, inside a border of Margin.
double DifferingShare(const QImage& A, const QImage& B, int Margin = 0)
{
    // The rectangle is worked out from A and cut from both images. With Margin 1, an image of 794
    // by 1123 pixels is compared over 792 by 1121.
    const QRect inner = A.rect().adjusted(Margin, Margin, -Margin, -Margin);
    // Both are brought to the same 32-bit format, because the loop below reads the scan lines as
    // QRgb values.
    const QImage a = A.copy(inner).convertToFormat(QImage::Format_RGB32), b = B.copy(inner).convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // Each comparison adds 0 or 1, so a pixel counts once however many of its channels differ.
        // A difference of exactly 64 is still tolerated, 65 is not.
        for (int x = 0; x < a.width(); ++x)
            differing += std::abs(qRed(p[x]) - qRed(q[x])) > 64 || std::abs(qGreen(p[x]) - qGreen(q[x])) > 64
                || std::abs(qBlue(p[x]) - qBlue(q[x])) > 64;
    }
    return double(differing) / (double(a.width()) * a.height());
}

// googletest builds a new fixture object for each test, so each one starts with its own clock
// object set to the same time.
class BRXDocumentTest : public ::testing::Test {
protected:
    TPinnedClock Clock{QDateTime(QDate(2026, 3, 1), QTime(23, 30))};
};

TEST_F(BRXDocumentTest, CompleteModeFramesEachPageOnceAndDeclaresUtf8)
{
    TLongList report(120);
    const QByteArray bytes = Exported(report);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("<Header Pagewidth=\"210.00\" Pageheight=\"297.00\" PaperName=\"A4\" Units=\"mm\">")));
    // The search string includes the closing quote and bracket, so page 1 is not mistaken for a
    // page 10.
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(text.count(QStringLiteral("<Page Number=\"%1\">").arg(p)), 1) << p;
    EXPECT_FALSE(text.contains(QStringLiteral("<Page Number=\"4\">")));
    // Counting the closing tags as well rules out an extra page frame written without a number.
    EXPECT_EQ(text.count(QStringLiteral("</Page>")), 3);
    // Japanese text survives (code page 1252 would have made it question marks).
    EXPECT_TRUE(text.contains(QStringLiteral("さくら120")));
    EXPECT_TRUE(text.contains(QStringLiteral("キャスト一覧 &lt;&amp;&gt; &quot;A&quot;")));
    // The text's control and record.
    EXPECT_TRUE(text.contains(QStringLiteral("CID=\"NameText\" DBR=\"119\"")));
    // What was written must also be accepted by the loader, with the page count and width it was
    // made with.
    const std::unique_ptr<TBRXDocument> document = Loaded(text.toUtf8());
    EXPECT_EQ(document->Pagecount(), 3);
    EXPECT_DOUBLE_EQ(document->Pagewidth(), 210);
}

TEST_F(BRXDocumentTest, AnEmptyRunStillWritesAWellFormedDocument)
{
    TBRXDocumentFilter filter{QString()};
    // The size is in tenths of a millimetre here, 2100 by 2970 for a sheet of 210 by 297 mm.
    // EndPage follows at once, with nothing drawn, and must not leave a page behind.
    filter.Start(2100, 2970, QFont());
    filter.EndPage();
    filter.Finish();
    const std::unique_ptr<TBRXDocument> document = Loaded(filter.StreamData());
    EXPECT_EQ(document->Pagecount(), 0);
    // The print range counts from 1, so first 1 and last 0 is the empty range of a document
    // without pages.
    EXPECT_EQ(document->FirstPage, 1);
    EXPECT_EQ(document->LastPage, 0);
}

TEST_F(BRXDocumentTest, NumbersUseAPointWhateverTheLocale)
{
    // A default-constructed QLocale takes the current default, which is kept here to be put back.
    // The default is shared by the whole process, so it would otherwise reach the tests that run
    // later.
    const QLocale previous;
    // German writes the decimal sign as a comma, so a number formatted by the default locale would
    // show up as "210,00".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TLongList report(3);
    const QByteArray text = Exported(report);
    // Restored before the checks, so that only the export runs under the German locale.
    QLocale::setDefault(previous);
    EXPECT_TRUE(text.contains("Pagewidth=\"210.00\""));
    // The name field 20 mm into the 10 mm margin.
    EXPECT_FALSE(text.contains("X=\"30,00\""));
    EXPECT_TRUE(text.contains("X=\"30.00\""));
}

TEST_F(BRXDocumentTest, SinglePageModeHandsTheDocumentOnePageAtATime)
{
    TLongList report(120);
    TBRXDocument document;
    // The document gets its title and paper before the filter runs, as here the pages arrive one
    // by one and no file is loaded.
    document.InitialiseDoc(QStringLiteral("一覧"), 210, 297, QStringLiteral("paper"), QStringLiteral("portrait"), QString());
    TBRXDocumentFilter filter{QString()};
    filter.FSinglePageMode = true;
    // The filter gets the address of a local document. The document is declared first, so it is
    // destroyed after the filter that points to it.
    filter.FBRXDocument = &document;
    report.ExportToFilter(filter);
    EXPECT_EQ(document.Pagecount(), 3);
    EXPECT_TRUE(document.DisplayFinished());
    // GetPage counts from 0 and the Number attribute from 1, so index 2 is page "3".
    EXPECT_EQ(document.GetPage(2).attribute(QStringLiteral("Number")), QStringLiteral("3"));
    // The pages were indexed as they came.
    std::vector<TPageItem> hits;
    // No MakeTextIndex call comes before this search, unlike in the tests that load a document.
    document.FindText(QStringLiteral("さくら120"), true, hits);
    ASSERT_EQ(hits.size(), 1u);
    // Despite its name, DBRecord does not hold the record in a search hit: さくら120 is record 119,
    // yet 2 is expected, the zero-based index of the third page.
    EXPECT_EQ(hits[0].DBRecord, 2);
}

// The preview's page and the document's page drawn from the export of the same report agree
// but for the document's frame around the page (left out of the comparison), anti-aliased
// edges, the dotted lines, which the document draws solid, and what the report gives only to
// its PDF export (the horizontal rule) or does not export at all (a picture's frame).
TEST_F(BRXDocumentTest, ExportedPagesDrawAsThePreviewShowsThem)
{
    // Make builds the report only when its case comes up. Share is the largest part of the pixels
    // that may differ: 0.005 of 792 by 1121 pixels is about 4,439.
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TSampleReport>()> Make;
        double Share;
    };
    const TCase cases[] = {
        {"ruled group list", [] { return std::make_unique<TRuledGroupList>(); }, 0.005},
        {"shapes and picture", [] { return std::make_unique<TShapesAndPicture>(); }, 0.012},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TSampleReport> report = c.Make();
        // The preview image is taken before the export, which runs the same report object a second
        // time.
        report->Prepare();
        const QImage preview = report->PageImage();
        const std::unique_ptr<TBRXDocument> document = Loaded(Exported(*report));
        document->RenderPage(0);
        // The margin of one pixel cuts off the frame that the document draws around its page.
        const double share = DifferingShare(document->PageImage(), preview, 1);
        // Both images are saved only when the limit is passed, under the name of the case in the
        // temporary folder, so the difference can be looked at. The check itself follows after
        // that.
        if (share > c.Share) {
            document->PageImage().save(QDir::temp().filePath(QString::fromLatin1(c.Name) + QStringLiteral("-document.png")));
            preview.save(QDir::temp().filePath(QString::fromLatin1(c.Name) + QStringLiteral("-preview.png")));
        }
        EXPECT_LE(share, c.Share) << c.Name;
        // An item that could not be drawn might change too few pixels to pass the limit, so the
        // count of skipped items is checked separately.
        EXPECT_EQ(document->SkippedItems(), 0) << c.Name;
    }
}

TEST_F(BRXDocumentTest, AFailedLoadKeepsTheDocumentAndSaysWhy)
{
    QByteArray good = Document({TextItem(QStringLiteral("one")), TextItem(QStringLiteral("two"))});
    const std::unique_ptr<TBRXDocument> document = Loaded(good);
    ASSERT_EQ(document->Pagecount(), 2);
    QByteArray png;
    {
        // The inner block ends the buffer's life before the table below copies the picture's
        // bytes.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    // Why names the case in a failure message, and Message is a part of the error text expected
    // from LoadError. The widths cover a letter l in place of a 1, a decimal comma, and a number
    // that reads well but is out of range: 1000000 mm is a kilometre.
    const struct {
        const char* Why;
        QByteArray Text;
        const char* Message;
    } bad[] = {
        {"malformed", good.left(good.size() / 2), "not a readable report document"},
        {"another format", png, "not a readable report document"},
        {"another XML", QByteArray("<?xml version=\"1.0\"?><html><body/></html>"), "no document header"},
        {"no page width", QByteArray("<QXDocument><Header Pageheight=\"297\"/></QXDocument>"), "page width missing"},
        {"width no number", QByteArray("<QXDocument><Header Pagewidth=\"2l0\" Pageheight=\"297\"/></QXDocument>"), "no paper size"},
        {"width with comma", QByteArray("<QXDocument><Header Pagewidth=\"210,00\" Pageheight=\"297\"/></QXDocument>"), "no paper size"},
        {"width of a kilometre", QByteArray("<QXDocument><Header Pagewidth=\"1000000\" Pageheight=\"297\"/></QXDocument>"), "no paper size"},
    };
    // The same document object takes each bad text in turn, so a case that damaged it would show
    // in the checks that follow.
    for (const auto& b : bad) {
        QByteArray bytes = b.Text;
        QBuffer buffer(&bytes);
        EXPECT_FALSE(document->LoadFromStream(buffer)) << b.Why;
        EXPECT_TRUE(document->LoadError().contains(QString::fromLatin1(b.Message))) << b.Why << ": " << document->LoadError().toStdString();
        // Still loaded and still two pages: a refused text must neither empty the document nor
        // leave part of itself in it.
        EXPECT_TRUE(document->DocumentLoaded()) << b.Why;
        EXPECT_EQ(document->Pagecount(), 2) << b.Why;
    }
    // A file that cannot be opened has to leave the document alone just as unreadable content
    // does.
    EXPECT_FALSE(document->LoadFromFile(QStringLiteral("/nonexistent/report.brx")));
    EXPECT_EQ(document->Pagecount(), 2);
}

TEST_F(BRXDocumentTest, UnreadableItemsAreLeftOutAndTheRestOfThePageDrawn)
{
    // The item is well-formed XML, so the document loads. What is damaged is the picture inside
    // it: ten hexadecimal digits, five bytes, declared as lzw.
    const QString damagedPicture = QStringLiteral("<Item Type=\"Image\" X=\"50\" Y=\"50\" Width=\"10\" Height=\"10\" LY=\"1\" "
                                                  "XS=\"1\" YS=\"1\" Cmp=\"lzw\" CID=\"Pic\" DBR=\"0\">0123ABCDEF</Item>");
    const QString vector = QStringLiteral("<Item Type=\"Vector\" LY=\"0\"> 1?10?10!2?1.5?20</Item>");
    // The six items are joined into one string because each list entry becomes a page of its own.
    // Two of them are good. The other four have a comma in X, a fractional layer, the damaged
    // picture and the vector with 1.5 among its numbers.
    const std::unique_ptr<TBRXDocument> document = Loaded(Document({QStringList{TextItem(QStringLiteral("kept")),
                                                         TextItem(QStringLiteral("bad x"), QStringLiteral("1,5")),
                                                         TextItem(QStringLiteral("bad layer")).replace(QStringLiteral("LY=\"0\""), QStringLiteral("LY=\"0.5\"")),
                                                         damagedPicture, vector, TextItem(QStringLiteral("also kept"), QStringLiteral("10"), QStringLiteral("30"))}
                                                 .join(QStringLiteral("\r\n"))}));
    document->RenderPage(0);
    // Six items less the two good texts. One bad item must not stop the ones after it, which is
    // why a good text stands last.
    EXPECT_EQ(document->SkippedItems(), 4);
    QString text;
    int record = -1;
    // Both good texts were drawn and can be hit.
    const int y10 = int(10 * TBRXDocument::ScreenPixelsPerMM) + 5, y30 = int(30 * TBRXDocument::ScreenPixelsPerMM) + 5;
    // At about 3.78 pixels to the millimetre, 10 mm gives 37, and 5 more is 42. The point lies
    // just inside the corner of the text, not on its edge.
    const int x = int(10 * TBRXDocument::ScreenPixelsPerMM) + 5;
    // The control's name is returned, while its text and record come back through the last two
    // arguments. Both good items are called Label1, so only the text tells them apart.
    EXPECT_EQ(document->GetControlFromPosition(x, y10, text, record), QStringLiteral("Label1"));
    EXPECT_EQ(text, QStringLiteral("kept"));
    EXPECT_EQ(document->GetControlFromPosition(x, y30, text, record), QStringLiteral("Label1"));
    EXPECT_EQ(text, QStringLiteral("also kept"));
}

TEST_F(BRXDocumentTest, DeclaredDefaultsFillMissingAttributes)
{
    // No Type and no LY: a text of layer 0 by the internal declaration.
    const std::unique_ptr<TBRXDocument> document = Loaded(Document({QStringLiteral("<Item X=\"10\" Y=\"10\" CID=\"C\">plain</Item>")}));
    // The attributes are read from the loaded element, so the defaults must have been filled in by
    // loading, not by drawing.
    const QDomElement item = document->GetPage(0).firstChildElement();
    EXPECT_EQ(item.attribute(QStringLiteral("Type")), QStringLiteral("Text"));
    EXPECT_EQ(item.attribute(QStringLiteral("LY")), QStringLiteral("0"));
    document->MakeTextIndex();
    std::vector<TPageItem> hits;
    // With false as the second argument the search ignores case, so PLAIN finds "plain".
    document->FindText(QStringLiteral("PLAIN"), false, hits);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(BRXDocumentTest, TokensAreReplacedInTextsOnly)
{
    const std::unique_ptr<TBRXDocument> document = Loaded(Document({TextItem(QStringLiteral("Page #P of #N")), TextItem(QStringLiteral("#P/#N")),
                                             TextItem(QStringLiteral("Page #P of #N"))}));
    // The first token becomes the page's number counted from 1, the second the number of pages.
    // The second of three pages therefore turns "#P/#N" into "2/3".
    document->ReNumberpages(QStringLiteral("#P"), QStringLiteral("#N"));
    EXPECT_EQ(BRXItemText(document->GetPage(1).firstChildElement()), QStringLiteral("2/3"));
    // Markup characters in a replacement stay text, and the control name is not touched.
    document->ReplaceToken(QStringLiteral("Page"), QStringLiteral("<b>&\"Seite\""));
    // Label1 stands only in the CID attribute and in none of the texts, so this call must change
    // nothing.
    document->ReplaceToken(QStringLiteral("Label1"), QStringLiteral("X"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.brx"));
    // Saving and loading again shows that the inserted markup characters were escaped on the way
    // out. Unescaped, the b tag would never be closed and the file could not be read.
    document->SaveToFile(path);
    TBRXDocument reread;
    ASSERT_TRUE(reread.LoadFromFile(path)) << reread.LoadError().toStdString();
    const QDomElement first = reread.GetPage(0).firstChildElement();
    EXPECT_EQ(BRXItemText(first), QStringLiteral("<b>&\"Seite\" 1 of 3"));
    EXPECT_EQ(first.attribute(QStringLiteral("CID")), QStringLiteral("Label1"));
    EXPECT_EQ(reread.CurrentFile, path);
}

TEST_F(BRXDocumentTest, ValueFormsOfTheText)
{
    // 3000 bytes make 6000 digits, which are split into a line of 4096 and one of 1904. As 7 is
    // odd, i * 7 runs through all 256 byte values before it repeats.
    QByteArray bytes(3000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const QStringList lines = BRXHexLines(bytes);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 4096);
    EXPECT_EQ(lines[1].size(), 1904);
    // Blanks and line breaks are skipped, so are lower-case digits, and a dangling digit is dropped.
    EXPECT_EQ(BRXHexDecode(lines.join(QStringLiteral(" \r\n")) + u'F'), bytes);
    // The lower-case a is skipped, leaving 0, 1 and B. The first two make the byte 01, and the B
    // has no partner and is dropped.
    EXPECT_EQ(BRXHexDecode(QStringLiteral("0a1B")), QByteArray("\x01", 1));
    // Colours are read more freely than picture data: lower-case digits count, and the # may be
    // missing or stand at the end. Five digits, letters beyond F and colour names give no colour.
    const struct {
        const char* Text;
        std::optional<QRgb> Rgb;
    } colours[] = {{"#FF8000", 0xFF8000}, {"ff8000", 0xFF8000}, {"#ff8000", 0xFF8000}, {"FF8000#", 0xFF8000},
                   {"#FF800", std::nullopt}, {"#GG8000", std::nullopt}, {"red", std::nullopt}};
    for (const auto& c : colours) {
        const std::optional<QColor> colour = BRXReadColor(QString::fromLatin1(c.Text));
        EXPECT_EQ(colour.has_value(), c.Rgb.has_value()) << c.Text;
        // A mismatch in the check above does not end the test, so both values have to be there
        // before they are read.
        if (colour && c.Rgb) {
            // QColor::rgb sets the alpha byte, giving 0xFFFF8000 for the first entry. The mask
            // leaves 0xFF8000, the form used in the table.
            EXPECT_EQ(colour->rgb() & 0xFFFFFF, *c.Rgb) << c.Text;
        }
    }
    // 1 becomes 01, 171 becomes AB and 255 becomes FF: two upper-case digits for each channel,
    // padded with a zero.
    EXPECT_EQ(BRXColorString(QColor(1, 171, 255)), QStringLiteral("#01ABFF"));
}

TEST_F(BRXDocumentTest, SearchResultsOutliveTheIndex)
{
    TLongList report(120);
    const std::unique_ptr<TBRXDocument> document = Loaded(Exported(report));
    document->MakeTextIndex();
    std::vector<TPageItem> hits;
    document->FindText(QStringLiteral("さくら11"), false, hits);
    ASSERT_EQ(hits.size(), 11u);   // 11 and 110 to 119
    // The index is built again while the hits are held. They must keep their own text and not
    // refer to the index that was replaced.
    document->MakeTextIndex();
    EXPECT_EQ(hits.back().cText, QStringLiteral("さくら119"));
    EXPECT_EQ(hits.back().DBRecord, 2);
    std::vector<TPageItem> none;
    // An empty search text matches nothing, where a plain substring search would find it in each
    // text.
    document->FindText(QString(), false, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(BRXDocumentTest, ZoomThumbnailsAndHitTests)
{
    TLongList report(120);
    const std::unique_ptr<TBRXDocument> document = Loaded(Exported(report));
    document->SetZoomFactor(200);
    // Twice the 794 by 1123 pixels that a sheet of 210 by 297 mm takes at 100 percent.
    EXPECT_EQ(document->PageImage().size(), QSize(1588, 2246));
    document->RenderPage(3);   // past the last page: nothing changes
    EXPECT_EQ(document->PageImage().size(), QSize(1588, 2246));
    EXPECT_EQ(document->RenderThumbnail(0, QRect(0, 0, 100, 140)).width(), 80);
    // Back to 100 percent, because the position below is worked out from ScreenPixelsPerMM without
    // a zoom.
    document->SetZoomFactor(100);
    QString text;
    int record = -1;
    // The first detail row's name, 20 mm into the 10 mm margin, under the 12 mm header.
    const int x = int(35 * TBRXDocument::ScreenPixelsPerMM), y = int(25 * TBRXDocument::ScreenPixelsPerMM);
    // The header ends 22 mm down and the first row at 28 mm, so 25 mm is the middle of that row.
    // The name starts at 30 mm, and 35 mm lies within it.
    EXPECT_EQ(document->GetControlFromPosition(x, y, text, record), QStringLiteral("NameText"));
    EXPECT_EQ(text, QStringLiteral("さくら1"));
    EXPECT_EQ(record, 0);
    // 397 pixels is half of the 794 that the page is wide at 100 percent.
    document->ZoomToWidth(397);
    EXPECT_NEAR(document->GetZoom(), 50, 0.1);
}

TEST_F(BRXDocumentTest, PrintsThePageRangeEachOnItsSheet)
{
    TLongList report(200);
    const std::unique_ptr<TBRXDocument> document = Loaded(Exported(report));
    ASSERT_EQ(document->Pagecount(), 5);
    TTestPrinterDevice printer;
    // FirstPage and LastPage count from 1 and are both included, so 2 to 3 gives two sheets.
    document->FirstPage = 2;
    document->LastPage = 3;
    ASSERT_TRUE(document->Print(printer));
    ASSERT_EQ(printer.Sheets.size(), 2u);
    document->FirstPage = 2;
    document->LastPage = 2;
    // The index here counts from 0, so 1 is the page that the range calls 2.
    const QImage page2 = document->RenderPageToBM(1);
    ASSERT_TRUE(document->Print(printer));
    // One sheet, not three: the second print job does not add to the sheets of the first.
    ASSERT_EQ(printer.Sheets.size(), 1u);
    // A sheet is the page without its screen frame.
    EXPECT_LE(DifferingShare(printer.Sheets[0], page2), 0.01);
}

TEST_F(BRXDocumentTest, HtmlPlacesPagesBelowEachOtherWithEscapedUtf8Text)
{
    TShapesAndPicture pictures;
    // The replacement turns the weight attribute of the first text into Bold. It works on the
    // finished item, so the text itself must not contain the word "normal".
    QByteArray text = Document({TextItem(QStringLiteral("a < b & ラベル")).replace(QStringLiteral("normal"), QStringLiteral("Bold")),
                                TextItem(QStringLiteral("second"))});
    const std::unique_ptr<TBRXDocument> document = Loaded(text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.html"));
    document->SaveAsHTMLFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("a &lt; b &amp; ラベル")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight :bold")));
    // Both texts carry "none none " as their decoration, so the style appears once for each.
    EXPECT_EQ(html.count(QStringLiteral("text-decoration:none")), 2);
    // 10 mm is 38 pixels; the second page starts 297 mm (1123 pixels) lower.
    EXPECT_TRUE(html.contains(QStringLiteral("top:38px;left:38px")));
    // 38 pixels from the top of its own page plus the 1123 of the page before make 1161.
    EXPECT_TRUE(html.contains(QStringLiteral("top:1161px;left:38px")));

    const std::unique_ptr<TBRXDocument> shapes = Loaded(Exported(pictures));
    const QString shapesPath = dir.filePath(QStringLiteral("shapes->html"));
    shapes->SaveAsHTMLFile(shapesPath);
    QFile shapesFile(shapesPath);
    ASSERT_TRUE(shapesFile.open(QIODevice::ReadOnly));
    const QString shapesHtml = QString::fromUtf8(shapesFile.readAll());
    // The pictures are written as files beside the HTML and linked by relative paths, numbered
    // from 0.
    EXPECT_TRUE(shapesHtml.contains(QStringLiteral("<img src=\"./Image0.jpg\">")));
    EXPECT_TRUE(shapesHtml.contains(QStringLiteral("<img src=\"./Image1.jpg\">")));
    QFile jpeg(dir.filePath(QStringLiteral("Image0.jpg")));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // A JPEG file begins with the bytes FF D8 FF, so the picture was really converted and not just
    // given the file name.
    EXPECT_TRUE(jpeg.read(3) == QByteArray("\xFF\xD8\xFF"));
    // A 2-pixel pen (0.53 mm) is a rule of one point and a half, made once into points.
    EXPECT_TRUE(shapesHtml.contains(QStringLiteral("size=\"1\"")));

    // ORVAN_HTML_SAMPLE=folder writes the ruled list and the shapes there, to be looked at in a browser.
    if (const QString folder = qEnvironmentVariable("ORVAN_HTML_SAMPLE"); !folder.isEmpty()) {
        TRuledGroupList list;
        // The temporary document lives until the end of this statement, which is long enough for
        // the call.
        Loaded(Exported(list))->SaveAsHTMLFile(QDir(folder).filePath(QStringLiteral("ruled-group-list.html")));
        shapes->SaveAsHTMLFile(QDir(folder).filePath(QStringLiteral("shapes-and-picture.html")));
    }
}

} // namespace
