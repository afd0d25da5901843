// Direct mail: the customer barcode drawn as the postal service's bars, labels and postcards
// for the members of a search (a test print takes one page from the end of the result), the
// paper type remembered, and the printer's bins on a private CUPS scheduler with the job
// queued for the bin chosen; grabs of the dialog, a label sheet and a postcard.

#include "MemberFixture.h"

#include "members/CustomerBarcodeBars.h"
#include "members/DMPrintForm.h"
#include "model/QueryRows.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/PrinterDevice.h"
#include "reportengine/TestPrinterDevice.h"
#include "support/PrivateCups.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The published sample: 〒263-0023 …緑町３丁目３０－８　郵便ビル４０３号.
const QString Sample = u"(26300233-30-8-403DDD5)"_s;

QImage SampleImage()
{
    // Ten pixels a millimetre, two millimetres of white around the bars.
    constexpr double Unit = 10;
    QImage image(int((CustomerBarcodeWidthMM(Sample) + 4) * Unit), int((CustomerBarcodeHeightMM + 4) * Unit),
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintCustomerBarcode(p, QPointF(2 * Unit, 2 * Unit), Unit, Sample);
    return image;
}

TEST(CustomerBarcodeBarsTest, ThePublishedSampleAsBars)
{
    using enum TBarKind;
    const std::vector<TBarKind> bars = CustomerBarcodeBars(Sample);
    // Start and stop two bars each, the 21 characters three each.
    ASSERT_EQ(bars.size(), 67u);
    // Start: long, descender; "2": long, descender, ascender; the check "5": long, timing, long.
    EXPECT_EQ(std::vector<TBarKind>(bars.begin(), bars.begin() + 5),
              (std::vector<TBarKind>{bkLong, bkDescender, bkLong, bkDescender, bkAscender}));
    EXPECT_EQ(std::vector<TBarKind>(bars.end() - 5, bars.end()),
              (std::vector<TBarKind>{bkLong, bkTiming, bkLong, bkDescender, bkLong}));
    // CC4, the filler: timing, descender, ascender.
    EXPECT_EQ(std::vector<TBarKind>(bars.begin() + 2 + 17 * 3, bars.begin() + 2 + 18 * 3),
              (std::vector<TBarKind>{bkTiming, bkDescender, bkAscender}));
    EXPECT_TRUE(CustomerBarcodeBars(u"(12x)"_s).empty()) << "a character without bars draws nothing";
    EXPECT_DOUBLE_EQ(CustomerBarcodeWidthMM(Sample), 66 * 1.2 + 0.6);

    const QImage image = SampleImage();
    QDir().mkpath(u"gallery"_s);
    image.save(u"gallery/CustomerBarcode.png"_s);
    const QImage golden(QStringLiteral(ORVAN_TEST_SOURCE_DIR "/golden/customer-barcode.png"));
    ASSERT_FALSE(golden.isNull());
    EXPECT_EQ(image, golden.convertToFormat(QImage::Format_Grayscale8)) << "see gallery/CustomerBarcode.png";
}

class DMPrintTest : public TMemberTest {
protected:
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        for (int no = 1; no <= 14; ++no) {
            Data().Member({.Number = no, .Name = u"会員%1"_s.arg(no)});
            Exec(u"UPDATE \"Member\" SET \"HomePost\" = '100-0005', \"HomeAddr1\" = '東京都千代田区丸の内', "
                 "\"HomeAddr2\" = :Addr2, \"HomeAddr3\" = '' WHERE \"MemberNo\" = :No"_s,
                 {{u"No"_s, no}, {u"Addr2"_s, u"１丁目１－%1"_s.arg(no)}});
        }
        Exec(u"UPDATE \"Member\" SET \"HomePost\" = '263-0023', \"HomeAddr1\" = '千葉県千葉市稲毛区緑町', "
             "\"HomeAddr2\" = '３丁目３０－８', \"HomeAddr3\" = '郵便ビル４０３号' WHERE \"MemberNo\" = 14"_s);
        MakePostalDatabase();
        TDatabase postal;
        postal.Attach(TempFolder() + u"/POSTADDR.FDB"_s);
        TTransaction tr(postal);
        TQuery q(tr, u"INSERT INTO \"TownName\" VALUES (2630023, '緑町', 12101)"_s);
        q.Execute();
        tr.Commit();
        postal.Detach();
    }
    void TearDown() override
    {
        Form.reset();
        TMemberTest::TearDown();
    }
    void Open(int members = 14)
    {
        Members = TQueryRows::Read(Db(), u"SELECT FIRST %1 * FROM \"Member\" ORDER BY \"MemberNo\""_s.arg(members));
        Form = std::make_unique<TDMPrintForm>(Db(), Members);
        ShowActive(*Form);
    }
    template <typename T = QWidget> T* Get(const QString& name) { return Child<T>(Form.get(), name); }
    void Paper(int type) { QTest::mouseClick(Get<QPushButton>(u"PaperButton%1"_s.arg(type)), Qt::LeftButton); }

    // The pages of the chosen paper, drawn on the test printer.
    std::vector<TMetafile> Pages(bool test)
    {
        Form->TestPrint = test;
        std::unique_ptr<TDMReport> report = Form->MakeReport();
        TTestPrinterDevice device;
        report->BandReport1.SetPrinterDevice(&device);
        report->BandReport1.SetShowProgress(false);
        report->BandReport1.Prepare();
        std::vector<TMetafile> pages;
        for (int i = 1; i <= report->BandReport1.BRPrinter()->PageCount(); ++i)
            pages.push_back(*report->BandReport1.BRPrinter()->GetPage(i));
        return pages;
    }
    static QStringList NamesOn(const TMetafile& page)
    {
        return PageTexts(page).filter(QRegularExpression(u"^会員\\d+$"_s));
    }
    static void Save(const TMetafile& page, const QString& name)
    {
        QDir().mkpath(u"gallery"_s);
        TMetafilePlayer::Render(page, page.Size()).save(u"gallery/"_s + name + u".png"_s);
    }

    TQueryRows Members;
    std::unique_ptr<TDMPrintForm> Form;
};

// A test print of labels is one sheet from the end of the result; with fewer members than a
// sheet holds, all of them.
TEST_F(DMPrintTest, ATestPrintOfLabelsIsTheLastSheet)
{
    Open();
    const std::vector<TMetafile> all = Pages(false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(NamesOn(all[0]).size(), 12);
    const std::vector<TMetafile> test = Pages(true);
    ASSERT_EQ(test.size(), 1u);
    QStringList last;
    for (int no = 3; no <= 14; ++no) last << u"会員%1"_s.arg(no);
    EXPECT_EQ(NamesOn(test[0]), last) << "the last twelve, in the search's order";
    const QStringList texts = PageTexts(test[0]);
    EXPECT_TRUE(texts.contains(u"100-0005"_s));
    EXPECT_TRUE(texts.contains(u"郵便ビル４０３号"_s));
    EXPECT_TRUE(texts.contains(u"様"_s));
    Save(test[0], u"DMSealBRForm"_s);

    Form.reset();
    Open(5);
    const std::vector<TMetafile> five = Pages(true);
    ASSERT_EQ(five.size(), 1u);
    EXPECT_EQ(NamesOn(five[0]), (QStringList{u"会員1"_s, u"会員2"_s, u"会員3"_s, u"会員4"_s, u"会員5"_s}));
}

// The postcards: one member a card, the code in its seven boxes (the last four without the
// "-"), four cards a sheet on the printed four-card sheet; the test print is the last card or
// the last four.
TEST_F(DMPrintTest, PostcardsCarryTheCodeInItsBoxes)
{
    Open();
    Paper(dmtPostCard1);
    const std::vector<TMetafile> card = Pages(true);
    ASSERT_EQ(card.size(), 1u);
    const QStringList texts = PageTexts(card[0]);
    EXPECT_EQ(texts.mid(0, 7), (QStringList{u"2"_s, u"6"_s, u"3"_s, u"0"_s, u"0"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(NamesOn(card[0]), QStringList{u"会員14"_s});
    Save(card[0], u"DMPostCard1BRForm"_s);
    EXPECT_EQ(Pages(false).size(), 14u);

    Paper(dmtPostCard4P);
    const std::vector<TMetafile> sheet = Pages(true);
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(NamesOn(sheet[0]), (QStringList{u"会員11"_s, u"会員12"_s, u"会員13"_s, u"会員14"_s}));
    EXPECT_EQ(Pages(false).size(), 4u);
}

// The barcode of each member from the postal code and the whole address, through the postal
// database; none for a code ending in "00" or a town the address does not hold.
TEST_F(DMPrintTest, TheBarcodeOfAMember)
{
    Open();
    EXPECT_EQ(Form->GetCustomerBarcode(2630023, u"千葉県千葉市稲毛区緑町３丁目３０－８郵便ビル４０３号"_s), Sample);
    EXPECT_EQ(Form->GetCustomerBarcode(1000005, u"東京都千代田区丸の内１丁目１－１"_s).mid(8, 5), u"1-1-1"_s);
    EXPECT_EQ(Form->GetCustomerBarcode(1000000, u"東京都千代田区丸の内１丁目１－１"_s), QString());
    EXPECT_EQ(Form->GetCustomerBarcode(1000005, u"東京都千代田区大手町１"_s), QString());
    EXPECT_EQ(Form->GetCustomerBarcode(0, u""_s), QString()) << "a member without a postal code";
}

// The paper chosen last is chosen again.
TEST_F(DMPrintTest, TheLastPaperIsRemembered)
{
    Open();
    Paper(dmtPostCard1P);
    Grab(Form.get(), u"DMPrintForm"_s);
    Form.reset();
    Open();
    EXPECT_EQ(Form->findChild<QButtonGroup*>()->checkedId(), int(dmtPostCard1P));
    Paper(dmtSeal);
}

// The printers and the chosen printer's bins; the whole run printed there is one job for the
// bin chosen.
TEST_F(DMPrintTest, PrintsOnTheBinChosen)
{
    TPrivateCups cups;
    if (!cups.Running()) GTEST_SKIP() << "no CUPS scheduler here";
    Open();
    auto* printers = Get<QComboBox>(u"PrinterCombo"_s);
    const int index = printers->findText(QString::fromLatin1(TPrivateCups::Printer));
    ASSERT_GE(index, 0);
    printers->setCurrentIndex(index);
    auto* bins = Get<QComboBox>(u"BinCombo"_s);
    ASSERT_EQ(bins->count(), 3);
    EXPECT_EQ(bins->currentText(), u"Tray 1"_s) << "the first bin preselected";
    bins->setCurrentIndex(1);
    Grab(Form.get(), u"DMPrintFormBins"_s);

    Paper(dmtPostCard1P);
    Form->TestPrint = true;
    std::unique_ptr<TDMReport> report = Form->MakeReport();
    TQtPrinterDevice device;
    report->BandReport1.SetPrinterDevice(&device);
    report->BandReport1.SetShowProgress(false);
    report->BandReport1.Print();
    EXPECT_EQ(cups.JobAttribute(1, "InputSlot"), u"Tray2"_s);
    Paper(dmtSeal);
}

} // namespace
