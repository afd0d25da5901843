// The card face templates: the filler on one line, the face within its line budget, the
// stored template split into slots, the formats the settings screen writes, the preview.
#include "devices/CardPreviewBox.h"
#include "devices/CardTemplates.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString E = QString(QChar(0x1b));

TCardPrintData Sample()
{
    TCardPrintData d;
    d.MemberNumber = 1234;
    d.MemberName = u" 山田　太郎 "_s;
    d.MemberClass = 2;
    d.MemberClassName = u"ゴールド"_s;
    d.ValidPoint = 1500;
    d.ThisPoint = 35;
    d.UsedPoint = 5;
    d.RaitenCount = 12;
    return d;
}

struct TFillCase {
    const char* Name;
    QString Template;
    int Width;
    QString Expected;
    int Height;
    TCardPrintData Data = Sample();
};
void PrintTo(const TFillCase& c, std::ostream* os) { *os << c.Name; }


class CardFillTest : public ::testing::TestWithParam<TFillCase> {};

TEST_P(CardFillTest, FillsTheLine)
{
    const TFillCase& c = GetParam();
    const TCardLine line = FillCardLine(c.Template, c.Data, c.Width);
    EXPECT_EQ(line.Text, c.Expected);
    EXPECT_EQ(line.Height, c.Height);
}

TCardPrintData WithName(const QString& name)
{
    TCardPrintData d = Sample();
    d.MemberName = name;
    return d;
}

TCardPrintData WithExpiry()
{
    TCardPrintData d = Sample();
    d.Kigen = QDate(2027, 3, 31);
    return d;
}

const QString Ascii30 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"_s;
const QString Kanji30 = QString(30, QChar(0x5c71));   // 山 × 30

INSTANTIATE_TEST_SUITE_P(
    Cases, CardFillTest,
    ::testing::Values(
        TFillCase{"PlainText", u"ご来店ありがとう"_s, 25, u"ご来店ありがとう"_s, 1},
        // Number with eight digits; the name trimmed of its blanks, padded to its width.
        TFillCase{"MemberNumber", u"No.$1%0.8d"_s, 25, u"No.00001234"_s, 1},
        TFillCase{"NameLeft", u"$2%-8s様"_s, 25, u"山田　太郎   様"_s, 1},
        TFillCase{"NameRight", u"$2%8s"_s, 25, u"   山田　太郎"_s, 1},
        TFillCase{"Points", u"$3%-6s$5%6d"_s, 25, u"ゴールド    1500"_s, 1},
        TFillCase{"ThisPointUsedVisits", u"$4%3d/$7%2d/$9%3d"_s, 25, u" 35/ 5/ 12"_s, 1},
        // The expiry, or "なし" when there is none.
        TFillCase{"NoExpiry", u"期限$6%10s"_s, 25, u"期限        なし"_s, 1},
        TFillCase{"Expiry", u"期限$6%10s"_s, 25, u"期限2027/03/31"_s, 1, WithExpiry()},
        // A 30-character name is cut at the 25 columns; the rest of the line goes.
        TFillCase{"LongNameCut", u"$2%-22s様"_s, 25, Ascii30.left(25), 1, WithName(Ascii30)},
        // Full-width characters are cut by their Shift-JIS bytes: 12 of them make 24.
        TFillCase{"LongKanjiNameCut", u"$2%-22s様"_s, 25, Kanji30.left(12), 1, WithName(Kanji30)},
        // Double size: the line counts 2, each character 2 columns (12 of 25 fit).
        TFillCase{"DoubleSizeName", u"$X$2%-22s"_s, 25, E + u"XABC"_s + QString(9, u' '), 2, WithName(u"ABC"_s)},
        TFillCase{"DoubleHeight", u"$T大きく$N普通"_s, 25, E + u"T大きく"_s + E + u"N普通"_s, 2},
        TFillCase{"DoubleWidth", u"$YABCDEFGHIJKLM"_s, 25, E + u"YABCDEFGHIJKL"_s, 1},
        // $7 written by hand without a format prints nothing; $$ is a "$"; $Z the "Z".
        TFillCase{"NoFormat", u"使用$7ポイント"_s, 25, u"使用ポイント"_s, 1},
        TFillCase{"Dollar", u"$$100"_s, 25, u"$100"_s, 1},
        TFillCase{"OtherCharacter", u"$Z1"_s, 25, u"Z1"_s, 1},
        TFillCase{"TrailingDollar", u"AB$"_s, 25, u"AB"_s, 1},
        // A format that never ends is no format: it stays as text.
        TFillCase{"UnendedFormat", u"$5%6"_s, 25, u"%6"_s, 1},
        // Blanks and empty messages only: an empty line.
        TFillCase{"OnlyBlanks", u"  $A%5s　$B  "_s, 25, QString(), 1},
        TFillCase{"HorizontalWidth", QString(40, u'x'), 38, QString(38, u'x'), 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CardTemplatesTest, TheStoredTextFillsTheSlots)
{
    TCardTemplates templates;
    templates.TableDataToCardLines(3, u"a\nb\nc\n"_s, {});
    templates.TableDataToCardLines(3, u"A\nB\nlast without its line feed"_s, u"ignored"_s);
    // Slots beyond the last whole line keep what they held.
    EXPECT_EQ(templates.Lines(3).mid(0, 4), (QStringList{u"A"_s, u"B"_s, u"c"_s, QString()}));
    QString twenty;
    for (int i = 1; i <= 20; ++i) twenty += QString::number(i) + u'\n';
    templates.TableDataToCardLines(4, twenty, {});
    EXPECT_EQ(templates.Line(4, 17), u"17"_s);
    EXPECT_EQ(templates.Lines(4).size(), 17);
    EXPECT_EQ(templates.PrintFmt1(4), twenty.left(twenty.indexOf(u"18\n"_s)));
    // Classes outside 0..99 hold nothing.
    templates.TableDataToCardLines(100, u"x\n"_s, {});
    EXPECT_EQ(templates.Line(100, 1), QString());
}

TEST(CardTemplatesTest, AFaceKeepsWithinItsLineBudget)
{
    TCardTemplates templates;
    QStringList lines(16, u"L"_s);
    lines << u"$T高い"_s;
    templates.SetLines(2, lines);
    const TCardPrintData data = Sample();
    const std::vector<TCardLine> face = templates.Face(data);
    ASSERT_EQ(face.size(), 17u);
    EXPECT_TRUE(face[15].Taken);
    EXPECT_FALSE(face[16].Taken);   // 16 + 2 > 17
    EXPECT_EQ(templates.FaceText(data), QStringList(16, u"L"_s).join(u"\r\n"_s));
    // Horizontal: eleven lines of budget 11.
    templates.SetOrientation(2, coHorizontal);
    EXPECT_EQ(templates.Face(data).size(), 11u);
    EXPECT_EQ(templates.FaceText(data), QStringList(11, u"L"_s).join(u"\r\n"_s));
}

TEST(CardTemplatesTest, ThePreviewDrawsTheOverflowAsLineOverrun)
{
    TCardTemplates templates;
    QStringList lines(16, u"L"_s);
    lines[2] = u"$X大"_s;   // one double-height line early on pushes the later lines down a pitch
    lines[15] = QString();
    lines << u"last"_s;
    templates.SetLines(2, lines);
    const std::vector<TPreviewLine> drawn = TCardPreviewBox::LayoutLines(templates.Face(Sample(), coVertical), 8 + 17 * 20, 15);
    // 1 + 1 + 2 + 12 + 1 (the empty 16th) = 17: the 17th line is over.
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn.back().Over);
    EXPECT_EQ(drawn.back().Text, u"行数オーバー"_s);
    // Pitch 20 (larger than the even font height 14); line 1 at 8, line 3 one pitch lower for its height.
    EXPECT_EQ(drawn[0].Y, 8);
    EXPECT_EQ(drawn[2].Y, (3 + 1 - 1) * 20 + 8);
    EXPECT_EQ(drawn[3].Y, (4 + 1 - 1) * 20 + 8);
}

TEST(CardTemplatesTest, TheScreenWritesAndStripsTheFormatsOfTokensOneToSix)
{
    TCardTokenFormats formats;
    formats.NameWidth = 20;
    formats.NameRight = false;
    formats.ValidPointWidth = 7;
    const QString shown = u"No.$1 $2様 $3 $4 $5 $6 $7 $$2"_s;
    const QString stored = WithTokenFormats(shown, formats);
    EXPECT_EQ(stored, u"No.$1%0.8d $2%-20s様 $3%-14s $4%6d $5%7d $6%10s $7 $$2"_s);
    TCardTokenFormats found;
    EXPECT_EQ(WithoutTokenFormats(stored, found), shown);
    EXPECT_EQ(found, formats);
    // A format written by hand after a token the screen formats is replaced; others stay.
    EXPECT_EQ(WithTokenFormats(u"$5%3d $9%3d"_s, formats), u"$5%7d $9%3d"_s);
}

} // namespace
