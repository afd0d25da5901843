// Text controls: line breaking (modes, explicit breaks, words that cannot fit, the Japanese
// caption), printing with stretching over pages, data fields with masks, system values.
#include "MemoryDataSet.h"
#include "ReportProbe.h"

#include "reportengine/BRDBText.h"
#include "reportengine/PageText.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using enum TBRBandType;

namespace {

struct TFormatCase {
    const char* Name;
    const char16_t* Text;
    // The control is exactly as wide as this text measures.
    const char16_t* WidthOf;
    TWrapStyle Style;
    bool WordWrap;
    bool AutoSize;
    std::vector<const char16_t*> Lines;
    int LogLines;   // losses written to the log
};

class BRLabelFormatTest : public ::testing::TestWithParam<TFormatCase> {};

QStringList Strings(const std::vector<const char16_t*>& Lines)
{
    QStringList list;
    for (const char16_t* l : Lines)
        list.append(QString::fromUtf16(l));
    return list;
}

} // namespace

TEST_P(BRLabelFormatTest, LinesFollowTheBreakRules)
{
    const TFormatCase& c = GetParam();
    TReportLog log;
    TProbeReport report;
    TBRLabel& label = report.CreateBand(rbDetail).AddPrintable<TBRLabel>();
    label.AutoSize = c.AutoSize;
    label.WrapStyle = c.Style;
    label.WordWrap = c.WordWrap;
    label.SetPixelWidth(report.TextWidth(label.Font, QString::fromUtf16(c.WidthOf)));
    label.PreparePrinting();   // as in a run, where lost text is logged
    label.SetCaption(QString::fromUtf16(c.Text));
    EXPECT_EQ(label.FormattedLines(), Strings(c.Lines));
    EXPECT_EQ(log.Lines().size(), c.LogLines) << log.Lines().join(u'\n').toStdString();
    if (c.AutoSize) {
        EXPECT_EQ(label.PixelWidth(), report.TextWidth(label.Font, label.FormattedLines().value(0)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BRLabelFormatTest, ::testing::Values(
    // CR LF ends a line; a lone LF is dropped and joins its neighbours.
    TFormatCase{"CrLf", u"abc\r\ndef", u"abcdefgh", TWrapStyle::BreakOnSpaces, true, false, {u"abc", u"def"}, 0},
    TFormatCase{"LoneLf", u"abc\ndef", u"abcdefgh", TWrapStyle::BreakOnSpaces, true, false, {u"abcdef"}, 0},
    // A closing CR leaves an empty last paragraph: a line when breaking on blanks, none otherwise.
    TFormatCase{"TrailingCrOnSpaces", u"abc\r", u"abcdefgh", TWrapStyle::BreakOnSpaces, true, false, {u"abc", u""}, 0},
    TFormatCase{"TrailingCrAnywhere", u"abc\r", u"abcdefgh", TWrapStyle::BreakAnywhere, true, false, {u"abc"}, 0},
    // Words that fit together share the next line (words keep their blank).
    TFormatCase{"WrapsAtBlanks", u"aaa aaa aaa aaa", u"aaa aaa ", TWrapStyle::BreakOnSpaces, true, false,
                {u"aaa aaa ", u"aaa aaa"}, 0},
    TFormatCase{"BreaksAfterHyphen", u"well-known", u"knownn", TWrapStyle::BreakOnSpaces, true, false,
                {u"well-", u"known"}, 0},
    // A word wider than the control keeps what fits strictly inside; the rest is lost, logged.
    TFormatCase{"LongWordAtLineStart", u"abcdefgh", u"abcd", TWrapStyle::BreakOnSpaces, true, false, {u"abc"}, 1},
    // Without word wrap the overflowing word and the paragraph's last partial line are lost.
    TFormatCase{"WordWrapOff", u"aaa aaa aaa", u"aaa aaa ", TWrapStyle::BreakOnSpaces, false, false, {u"aaa aaa "}, 0},
    // A Japanese caption has no blanks: one word, of which the first line keeps what fits.
    TFormatCase{"JapaneseOnSpaces", u"山田花子様御一行", u"山田花子", TWrapStyle::BreakOnSpaces, true, false, {u"山田花"}, 1},
    TFormatCase{"JapaneseAnywhere", u"山田花子様御一行", u"山田花子", TWrapStyle::BreakAnywhere, true, false,
                {u"山田花子", u"様御一行"}, 0},
    // AutoSize never wraps: the control takes the width of its line.
    TFormatCase{"AutoSizeNeverWraps", u"aaa aaa aaa", u"a", TWrapStyle::BreakOnSpaces, true, true, {u"aaa aaa aaa"}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

namespace {

// A report whose pages are read back as text.
class BRLabelPrintTest : public ::testing::Test {
protected:
    TProbeReport Report;

    QStringList PageText(int Page)
    {
        const std::optional<TMetafile> page = Report.BRPrinter()->GetPage(Page);
        return page ? PageTexts(*page) : QStringList();
    }
};

} // namespace

TEST_F(BRLabelPrintTest, StretchingTextContinuesOnTheNextPageWhereItStopped)
{
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("N"), TBRFieldType::ftInteger, 0}});
    data.Rows = {{1}};
    Report.SetDataSet(&data);
    TBRBand& title = Report.CreateBand(rbTitle);
    title.Size().SetNativeHeight(2500);   // leaves 270 of the page for the detail
    TBRBand& detail = Report.CreateBand(rbDetail);
    detail.Size().SetNativeHeight(60);
    TBRLabel& label = detail.AddPrintable<TBRLabel>();
    label.AutoSize = false;
    label.AutoStretch = true;
    label.SetPixelWidth(400);
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines.append(QStringLiteral("line%1").arg(i));
    label.SetCaption(lines.join(QStringLiteral("\r\n")));
    Report.Prepare();
    ASSERT_EQ(Report.Pages(), 2);
    const QStringList first = PageText(1), second = PageText(2);
    // The lines that fit in the space left on page 1, then the rest from the top of page 2.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(first + second, lines);
    EXPECT_LT(first.size(), 12);
}

TEST_F(BRLabelPrintTest, OnPrintChangesOnlyTheCurrentPrint)
{
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("N"), TBRFieldType::ftInteger, 0}});
    data.Rows = {{1}, {2}};
    Report.SetDataSet(&data);
    TBRLabel& label = Report.CreateBand(rbDetail).AddPrintable<TBRLabel>();
    label.SetCaption(QStringLiteral("合計"));
    label.OnPrint = [&](QObject*, QString& Value) {
        if (data.Current == 0)
            Value += QStringLiteral("!");
    };
    Report.Prepare();
    EXPECT_EQ(PageText(1), (QStringList{QStringLiteral("合計!"), QStringLiteral("合計")}));
    EXPECT_EQ(label.Caption(), QStringLiteral("合計"));
}

TEST_F(BRLabelPrintTest, PageNumberOnThePageHeaderCountsFromOne)
{
    TPinnedClock pin(QDateTime(QDate(2026, 8, 5), QTime(0, 0)));
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("N"), TBRFieldType::ftInteger, 0}});
    data.Rows = {{1}, {2}};
    Report.SetDataSet(&data);
    TBRBand& header = Report.CreateBand(rbPageHeader);
    header.AddPrintable<TBRSysData>().SetData(TBRSysDataType::brsPageNumber);
    TBRSysData& date = header.AddPrintable<TBRSysData>();
    date.SetData(TBRSysDataType::brsDateTime);
    date.SetText(QStringLiteral("印刷 "));
    TBRBand& detail = Report.CreateBand(rbDetail);
    detail.ForceNewPage = true;
    // At exactly midnight the date prints without its time.
    Report.Prepare();
    EXPECT_EQ(PageText(1), (QStringList{QStringLiteral("1"), QStringLiteral("印刷 2026/08/05")}));
    EXPECT_EQ(PageText(2), (QStringList{QStringLiteral("2"), QStringLiteral("印刷 2026/08/05")}));
}

namespace {

struct TMaskCase {
    const char* Name;
    TBRFieldType Type;
    QVariant Value;
    const char16_t* Mask;
    const char16_t* Printed;
};

class BRDBTextMaskTest : public ::testing::TestWithParam<TMaskCase> {};

} // namespace

TEST_P(BRDBTextMaskTest, MaskedFieldPrintsItsValue)
{
    const TMaskCase& c = GetParam();
    TReportLog log;
    TProbeReport report;
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("V"), c.Type, 0}});
    data.Rows = {{c.Value}};
    report.SetDataSet(&data);
    TBRDBText& text = report.CreateBand(rbDetail).AddPrintable<TBRDBText>();
    text.SetDataSet(&data);
    text.SetDataField(QStringLiteral("V"));
    text.Mask = QString::fromUtf16(c.Mask);
    report.Prepare();
    const QStringList printed = PageTexts(*report.BRPrinter()->GetPage(1));
    EXPECT_EQ(printed, QStringList{QString::fromUtf16(c.Printed)});
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_EQ(text.Caption(), QStringLiteral("V"));   // the design caption comes back after the run
}

INSTANTIATE_TEST_SUITE_P(Cases, BRDBTextMaskTest, ::testing::Values(
    TMaskCase{"Integer", TBRFieldType::ftInteger, 1234567, u"#,##0", u"1,234,567"},
    // A BIGINT total prints its value, not the field's name.
    TMaskCase{"Largeint", TBRFieldType::ftLargeint, qlonglong(12345678901), u"#,##0", u"12,345,678,901"},
    TMaskCase{"Percent", TBRFieldType::ftFloat, 12.34, u"##0.0'%'", u"12.3%"},
    TMaskCase{"Date", TBRFieldType::ftDate, QDate(2026, 3, 1), u"yyyy年m月d日", u"2026年3月1日"},
    // A text field ignores the mask.
    TMaskCase{"String", TBRFieldType::ftString, QStringLiteral("山田"), u"#,##0", u"山田"},
    TMaskCase{"NoMask", TBRFieldType::ftFloat, 2.5, u"", u"2.5"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BRDBTextTest, MissingFieldPrintsNothingAndSaysSoInTheLog)
{
    TReportLog log;
    TProbeReport report;
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("V"), TBRFieldType::ftInteger, 0}});
    data.Rows = {{1}};
    report.SetDataSet(&data);
    TBRDBText& text = report.CreateBand(rbDetail).AddPrintable<TBRDBText>();
    text.SetName(QStringLiteral("Amount"));
    text.SetDataSet(&data);
    text.SetDataField(QStringLiteral("Kingaku"));
    report.Prepare();
    EXPECT_EQ(PageTexts(*report.BRPrinter()->GetPage(1)), QStringList{});
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("Kingaku")));
}

TEST(PageTextTest, StringDrawnInSeveralFontsReadsAsOne)
{
    TProbeReport report;
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("N"), TBRFieldType::ftInteger, 0}});
    data.Rows = {{1}};
    report.SetDataSet(&data);
    TBRBand& detail = report.CreateBand(rbDetail);
    detail.AddPrintable<TBRLabel>().SetCaption(QStringLiteral("売上 Total 合計!"));
    detail.AddPrintable<TBRLabel>().SetCaption(QStringLiteral("次"));
    report.Prepare();
    EXPECT_EQ(PageTexts(*report.BRPrinter()->GetPage(1)), (QStringList{QStringLiteral("売上 Total 合計!"), QStringLiteral("次")}));
}

TEST(BRDBTextTest, ValueTheMaskCannotFormatPrintsNothingAndSaysSoInTheLog)
{
    TReportLog log;
    TProbeReport report;
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("Rate"), TBRFieldType::ftFloat, 0}});
    data.Rows = {{std::nan("")}, {2.0}};
    report.SetDataSet(&data);
    TBRDBText& text = report.CreateBand(rbDetail).AddPrintable<TBRDBText>();
    text.SetDataSet(&data);
    text.SetDataField(QStringLiteral("Rate"));
    text.Mask = QStringLiteral("##0.0'%'");
    report.Prepare();
    // The next record prints again.
    EXPECT_EQ(PageTexts(*report.BRPrinter()->GetPage(1)), QStringList{QStringLiteral("2.0%")});
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("cannot format")));
}

namespace {

// Writes down what an export run hands it.
class TRecordingFilter : public TBRExportFilter {
public:
    TRecordingFilter() : TBRExportFilter(QStringLiteral("out.txt")) {}
    QStringList Calls;
    void Start(int PaperWidth, int PaperHeight, const QFont& Font) override
    {
        TBRExportFilter::Start(PaperWidth, PaperHeight, Font);
        Calls.append(QStringLiteral("Start %1x%2").arg(PaperWidth).arg(PaperHeight));
    }
    void NewPage() override { Calls.append(QStringLiteral("NewPage")); }
    void EndPage() override { Calls.append(QStringLiteral("EndPage")); }
    void Finish() override
    {
        TBRExportFilter::Finish();
        Calls.append(QStringLiteral("Finish"));
    }
    void TextOut(double X, double Y, const QFont&, const QColor&, Qt::Alignment, const QString& Text) override
    {
        Calls.append(QStringLiteral("%1 @%2,%3").arg(Text).arg(X).arg(Y));
    }
};

} // namespace

TEST(BandReportTest, PageContainsTheTextItPrinted)
{
    TProbeReport report;
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("V"), TBRFieldType::ftInteger, 0}});
    data.Rows = {{1}};
    report.SetDataSet(&data);
    report.CreateBand(rbDetail).AddPrintable<TBRLabel>().SetCaption(QStringLiteral("売上合計 Total"));
    report.Prepare();
    const TMetafile page = *report.BRPrinter()->GetPage(1);
    EXPECT_TRUE(report.PageContainsText(QStringLiteral("合計"), page, true));   // Japanese is found
    EXPECT_TRUE(report.PageContainsText(QStringLiteral("TOTAL"), page, false));
    EXPECT_FALSE(report.PageContainsText(QStringLiteral("TOTAL"), page, true));
    EXPECT_FALSE(report.PageContainsText(QStringLiteral("明細"), page, false));
}

TEST(BRLabelExportTest, ExportRunHandsEveryLineToTheFilterInNativeUnits)
{
    TProbeReport report;
    TMemoryDataSet data(QStringLiteral("D"), {{QStringLiteral("N"), TBRFieldType::ftInteger, 0}});
    data.Rows = {{1}, {2}};
    report.SetDataSet(&data);
    TBRBand& detail = report.CreateBand(rbDetail);
    detail.Size().SetNativeHeight(2000);
    TBRDBText& text = detail.AddPrintable<TBRDBText>();
    text.SetDataSet(&data);
    text.SetDataField(QStringLiteral("N"));
    text.Size().SetNativeLeft(50);
    TRecordingFilter filter;
    report.ExportToFilter(filter);
    // One record a page; the text sits 50 right of the left margin, at the band's top.
    EXPECT_EQ(filter.Calls, (QStringList{QStringLiteral("Start 2100x2970"), QStringLiteral("EndPage"), QStringLiteral("NewPage"), QStringLiteral("1 @150,100"),
                                         QStringLiteral("EndPage"), QStringLiteral("NewPage"), QStringLiteral("2 @150,100"),
                                         QStringLiteral("EndPage"), QStringLiteral("Finish")}));
    EXPECT_FALSE(report.Exporting());
    EXPECT_TRUE(report.FinalPass());
}
