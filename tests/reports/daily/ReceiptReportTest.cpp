// The receipt frame of the daily reports: its text at 48 and 42 columns against golden files,
// the widths of its fixed-width lines over a table of labels and amounts, and the same lines
// as a memo.

#include "reports/daily/ReceiptReport.h"

#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/ReportDays.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the receipt frame by building reports in memory, without a database or a printer. Sample
// chains one of each kind of line into a report, which the golden test finishes as a receipt and
// the memo test reads as plain text. The width test builds its own reports from awkward labels and
// amounts, and the last test checks the amount format alone.
TReceiptReport Sample(int width, TReceiptReport::TMode mode = TReceiptReport::Receipt)
{
    TReceiptReport r(TReceiptText(width), mode);
    r.Header(u"売上総括日報"_s, u"　クラブ オルヴァン "_s, Saturday).Empty();
    r.Line(u"【フロア売上】"_s);
    r.Amount(u"組数"_s, Currency(3)).Amount(u"セット料金"_s, Currency(1234567)).Separator();
    r.Quantity(u"早割チケット"_s, 2, Currency(-1000));
    r.Value(u"回転数"_s, ToZenkaku(u"0.38"_s)).Empty();
    r.Amount(u"とても長い売上区分の名前がここまで続く"_s, Currency(5));
    return r;
}

// The fixed-width lines of the sample (the header, heading and empty lines left out).
TEST(ReceiptReportTest, GoldenTextAt48And42)
{
    // Pinned so that any time of printing in the text stays the same from run to run; 05:10 on
    // Sunday still belongs to Saturday's business day.
    TPinnedClock clock(QDateTime(Saturday.addDays(1), QTime(5, 10)));
    // The frame ends its lines with a bare line feed, so they are turned into CRLF before the
    // comparison.
    ExpectDailyGolden(Sample(48).Finished(u"<CUT>\n"_s).replace(u"\n"_s, u"\r\n"_s), u"frame48.txt"_s);
    ExpectDailyGolden(Sample(42).Finished(u"<CUT>\n"_s).replace(u"\n"_s, u"\r\n"_s), u"frame42.txt"_s);
}

TEST(ReceiptReportTest, FixedWidthLinesFillThePrinterExactly)
{
    struct TCase {
        const char* name;
        QString label;
        qint64 quantity;
        Currency amount;
    };
    // The kana label is 20 characters, 40 columns, and the half-width one 36. Cutting at an odd
    // column would split a full-width character, so the line has to make up the missing column to
    // keep its width.
    const std::vector<TCase> cases{
        {"short label", u"組数"_s, 3, Currency(0)},
        {"label cut inside a full-width character", u"あいうえおかきくけこさしすせそたちつてと"_s, 1, Currency(12345)},
        {"half-width label beyond the field", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"_s, 99, Currency(-99999)},
        {"amount of eight digits", u"売上合計"_s, 12, Currency(99999999)},
    };
    for (int width : {48, 42}) {
        for (const TCase& c : cases) {
            // Memo mode leaves out the header and empty lines, so each line left must fill the
            // width exactly.
            TReceiptReport r(TReceiptText(width), TReceiptReport::Memo);
            r.Amount(c.label, c.amount).Quantity(c.label, c.quantity, c.amount).Value(c.label, u"０．０"_s).Separator();
            for (const QString& line : r.Lines())
                EXPECT_EQ(ShiftJisLength(line), width) << c.name << " at " << width << ": " << line.toStdString();
        }
    }
}

TEST(ReceiptReportTest, MemoHasNoHeaderNoEmptyLinesNoLineFeeds)
{
    const QString memo = Sample(48, TReceiptReport::Memo).Result();
    // The shop's name occurs only in the header, so its absence shows that the header was dropped.
    EXPECT_FALSE(memo.contains(u"オルヴァン"_s));
    EXPECT_FALSE(memo.contains(u"\n\n"_s));
    EXPECT_FALSE(memo.endsWith(u'\n'));
    EXPECT_TRUE(memo.startsWith(u"【フロア売上】\n組数"_s)) << memo.toStdString();
    // Seven lines remain: the heading, two amounts, the separator, the quantity, the value and the
    // long label.
    EXPECT_EQ(memo.split(u'\n').size(), 7);
}

TEST(ReceiptReportTest, AmountTextIsWholeYenInFullWidth)
{
    EXPECT_EQ(TReceiptReport::AmountText(Currency(1234567)), u"１，２３４，５６７"_s);
    // A half goes up: rounding to the even neighbour would give 2 here.
    EXPECT_EQ(TReceiptReport::AmountText(Currency::FromString(u"2.5"_s)), u"３"_s);
    EXPECT_EQ(TReceiptReport::AmountText(Currency(-1000)), u"－１，０００"_s);
    EXPECT_EQ(TReceiptReport::AmountText(Currency()), u"０"_s);
}

} // namespace
