/*
 * Checks the shared arithmetic of the application: rounding a fraction of an amount, dating times
 * by business day, signed minutes and overlaps, ages and month lengths, and two GUI helpers for
 * stretched text and the wait cursor. The larger sets of cases are tables of literal inputs and
 * results run through a parameterised test or a loop, so a new case is a new row. Two of the date
 * checks leave out the change time and therefore rest on the shared setting still being 6:00. The
 * drawing and cursor checks need a QGuiApplication to exist before they run.
 */
#include "app/CommonProcedures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// One row of the rounding table: `value` times numerator / denominator, brought to a multiple of
// the unit. Rows are filled by position, so the order of the fields is part of every row.
struct RoundCase {
    const char* why;
    // Unit and method are list indexes, not amounts. Units 0 to 4 are 1, 10, 100, 1000 and 500
    // yen, so 500 comes last, out of order of size; methods 0, 1 and 2 are down, up and half.
    int numerator, denominator, unit, method;
    Currency value;
    Currency expected;
};

// Takes ten-thousandths of a yen, for rows that need a fraction: 12499000 is 1249.9 yen. A bare
// number in a row is whole yen.
Currency Yen(int64_t scaled) { return Currency::FromScaled(scaled); }

class RoundByFractionTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundByFractionTest, Rounds)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(RoundByFraction(c.numerator, c.denominator, c.unit, c.method, c.value), c.expected) << c.why;
}

// Half adds half a unit and truncates: with unit 500, 1249 + 250 = 1499 gives 1000, while 1250 +
// 250 = 1500 stays 1500. Rounding up to one yen looks no further than tenths, so 1000.05 stays
// 1000 and 1000.1 becomes 1001. The rows around each such edge belong together: changing one limit
// should move both neighbours.
INSTANTIATE_TEST_SUITE_P(Cases, RoundByFractionTest, ::testing::Values(
    RoundCase{"10% of 12345 is 1234.5, down to tens", 10, 100, 1, 0, 12345, 1230},
    RoundCase{"1234.5 up to tens", 10, 100, 1, 1, 12345, 1240},
    RoundCase{"1234.5 + 5 = 1239.5 truncated to tens", 10, 100, 1, 2, 12345, 1230},
    RoundCase{"1001 up to 500", 100, 100, 4, 1, 1001, 1500},
    RoundCase{"1000 is already a multiple of 500", 100, 100, 4, 1, 1000, 1000},
    RoundCase{"fractions of a yen do not raise a 500 unit", 100, 100, 4, 1, Yen(10005000), 1000},
    RoundCase{"1249 half to 500 stays below 1250", 100, 100, 4, 2, 1249, 1000},
    RoundCase{"1250 is half of 500 above 1000", 100, 100, 4, 2, 1250, 1500},
    RoundCase{"1249.9 half to 500", 100, 100, 4, 2, Yen(12499000), 1000},
    RoundCase{"1500 half to 1000", 100, 100, 3, 2, 1500, 2000},
    RoundCase{"1499 half to 1000", 100, 100, 3, 2, 1499, 1000},
    RoundCase{"1499.9 half to 1000", 100, 100, 3, 2, Yen(14999000), 1000},
    RoundCase{"below a tenth of a yen is ignored when rounding up", 100, 100, 0, 1, Yen(10000500), 1000},
    RoundCase{"a tenth of a yen rounds up", 100, 100, 0, 1, Yen(10001000), 1001},
    RoundCase{"hundreds down", 100, 100, 2, 0, 1299, 1200},
    RoundCase{"hundreds up", 100, 100, 2, 1, 1201, 1300},
    RoundCase{"tax contained in 1100 at 10%", 10, 110, 0, 0, 1100, 100},
    RoundCase{"tax contained in 1000 at 10%: 90.909 down", 10, 110, 0, 0, 1000, 90},
    RoundCase{"tax contained in 1000 at 10%: 90.909 up", 10, 110, 0, 1, 1000, 91},
    RoundCase{"tax contained in 1000 at 8%: 74.07 half", 8, 108, 0, 2, 1000, 74},
    RoundCase{"a third of a yen, exactly, is not raised by float noise", 1, 3, 0, 1, 3, 1},
    // Below zero every method truncates towards zero after its own adjustment.
    RoundCase{"-1234.5 down to tens goes towards zero", 10, 100, 1, 0, -12345, -1230},
    RoundCase{"round up never adds a unit below zero", 100, 100, 4, 1, -1200, -1000},
    RoundCase{"-1234.5 up to tens goes towards zero", 10, 100, 1, 1, -12345, -1230},
    RoundCase{"-1.6 half: -16 tenths + 5 truncates to -1", 100, 100, 0, 2, Yen(-16000), -1},
    RoundCase{"-1.4 half truncates to 0", 100, 100, 0, 2, Yen(-14000), 0},
    RoundCase{"a negative denominator is the same fraction", -10, -100, 1, 0, 12345, 1230}));

TEST(RoundByFraction, ArgumentsOutsideTheListsAreRefused)
{
    // Each call has one bad argument: a denominator of zero, unit 5 just past the last index 4,
    // and method 3 just past the last index 2. The refusal is an exception, not a silently
    // unrounded amount.
    EXPECT_THROW(RoundByFraction(10, 0, 0, 0, 100), std::out_of_range);
    EXPECT_THROW(RoundByFraction(10, 100, 5, 0, 100), std::out_of_range);
    EXPECT_THROW(RoundByFraction(10, 100, 0, 3, 100), std::out_of_range);
}

TEST(RoundByFraction, LabelsFollowTheIndexes)
{
    // A list index is what the presets store: a label out of place would set another unit.
    const QStringList units = FractionUnitLabels();
    // Ends the test on a wrong count, because the lines below index the list and would read past
    // its end. The 500 yen unit has the highest index, hence the + 1.
    ASSERT_EQ(units.size(), fuFiveHundredYen + 1);
    EXPECT_EQ(units[fuOneYen], QStringLiteral("一円単位"));
    EXPECT_EQ(units[fuTenYen], QStringLiteral("十円単位"));
    EXPECT_EQ(units[fuHundredYen], QStringLiteral("百円単位"));
    EXPECT_EQ(units[fuThousandYen], QStringLiteral("千円単位"));
    EXPECT_EQ(units[fuFiveHundredYen], QStringLiteral("五百円単位"));
    EXPECT_EQ(FractionOmitLabels(), QStringList({QStringLiteral("切り捨て"), QStringLiteral("切り上げ"),
                                                 QStringLiteral("四捨五入")}));
}

TEST(BusinessDate, ChangesAtTheChangeTime)
{
    const QTime six(6, 0);
    // The last millisecond before 6:00 still counts for the 9th, and 6:00 itself already for the
    // 10th. The two rows after these step back over the end of a month and of a year.
    EXPECT_EQ(GetBusinessDate(QDateTime(QDate(2026, 3, 10), QTime(5, 59, 59, 999)), six), QDate(2026, 3, 9));
    EXPECT_EQ(GetBusinessDate(QDateTime(QDate(2026, 3, 10), QTime(6, 0)), six), QDate(2026, 3, 10));
    EXPECT_EQ(GetBusinessDate(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), six), QDate(2026, 2, 28));
    EXPECT_EQ(GetBusinessDate(QDateTime(QDate(2026, 1, 1), QTime(3, 0)), six), QDate(2025, 12, 31));
    // Without a change time given, the shared setting (6:00 by default) decides.
    EXPECT_EQ(GetBusinessDate(QDateTime(QDate(2026, 3, 10), QTime(5, 0))), QDate(2026, 3, 9));
}

// A time of day typed during a business day, dated: around the day-change time (6:00) and
// midnight, from both sides of each.
struct TBusinessDayTimeCase {
    const char* Name;
    // Now only settles which business day is meant; the typed time then gets that date or the next
    // one.
    QDateTime Now;
    QTime Typed;
    QDateTime Expected;
};
class BusinessDayTimeTest : public ::testing::TestWithParam<TBusinessDayTimeCase> {};

TEST_P(BusinessDayTimeTest, DatesTheTimeInTheBusinessDayOfNow)
{
    const TBusinessDayTimeCase& c = GetParam();
    // The change time is passed in, so this table does not depend on the shared setting.
    EXPECT_EQ(BusinessDayTime(c.Typed, c.Now, QTime(6, 0)), c.Expected);
}

const QDate Aug5(2026, 8, 5), Aug6(2026, 8, 6), Aug4(2026, 8, 4);
// Expected dates follow in two steps. Now gives the business day: 00:30 on 6 August still belongs
// to the 5th. A typed time from 6:00 on takes that date, an earlier one the date after it, so
// 23:50 is on the 5th and 00:10 on the 6th.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusinessDayTimeTest,
    ::testing::Values(
        // In the evening the night's small hours belong to the next calendar day.
        TBusinessDayTimeCase{"EveningSmallHours", QDateTime(Aug5, QTime(23, 0)), QTime(2, 30), QDateTime(Aug6, QTime(2, 30))},
        TBusinessDayTimeCase{"EveningEvening", QDateTime(Aug5, QTime(23, 0)), QTime(21, 15), QDateTime(Aug5, QTime(21, 15))},
        // After midnight the business day is still the previous date: an evening time is
        // yesterday's, a small hour today's.
        TBusinessDayTimeCase{"AfterMidnightEvening", QDateTime(Aug6, QTime(0, 30)), QTime(23, 50), QDateTime(Aug5, QTime(23, 50))},
        TBusinessDayTimeCase{"AfterMidnightSmallHours", QDateTime(Aug6, QTime(0, 30)), QTime(0, 10), QDateTime(Aug6, QTime(0, 10))},
        TBusinessDayTimeCase{"MidnightItself", QDateTime(Aug5, QTime(22, 0)), QTime(0, 0), QDateTime(Aug6, QTime(0, 0))},
        // The day-change time itself opens the business day; a minute before closes the last.
        TBusinessDayTimeCase{"ChangeTimeOpensTheDay", QDateTime(Aug5, QTime(6, 0)), QTime(6, 0), QDateTime(Aug5, QTime(6, 0))},
        TBusinessDayTimeCase{"MinuteBeforeChangeIsTheNight", QDateTime(Aug5, QTime(6, 0)), QTime(5, 59), QDateTime(Aug6, QTime(5, 59))},
        TBusinessDayTimeCase{"JustBeforeChangeNowIsYesterday", QDateTime(Aug5, QTime(5, 59)), QTime(6, 0), QDateTime(Aug4, QTime(6, 0))},
        TBusinessDayTimeCase{"JustBeforeChangeSmallHour", QDateTime(Aug5, QTime(5, 59)), QTime(5, 0), QDateTime(Aug5, QTime(5, 0))}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BusinessDate, BusinessDayTimeUsesTheSharedChangeTime)
{
    // Without a change time given, the shared setting (6:00 by default) decides.
    EXPECT_EQ(BusinessDayTime(QTime(2, 30), QDateTime(Aug5, QTime(23, 0))), QDateTime(Aug6, QTime(2, 30)));
}

TEST(TimeArithmetic, SignedMinutesDropFractions)
{
    const QDate d(2026, 3, 10);
    // The later time is the first argument; the result is first minus second.
    EXPECT_EQ(SignedMinutesBetween(QDateTime(d, QTime(10, 0)), QDateTime(d, QTime(9, 30))), 30);
    EXPECT_EQ(SignedMinutesBetween(QDateTime(d, QTime(9, 30)), QDateTime(d, QTime(10, 0))), -30);
    EXPECT_EQ(SignedMinutesBetween(QDateTime(d, QTime(10, 0, 59)), QDateTime(d, QTime(10, 0))), 0);
    // 90 seconds short gives -1, not -2: fractions are cut towards zero on both sides, as the 59
    // seconds above give 0.
    EXPECT_EQ(SignedMinutesBetween(QDateTime(d, QTime(9, 58, 30)), QDateTime(d, QTime(10, 0))), -1);
    // Across midnight, as a stay does.
    EXPECT_EQ(SignedMinutesBetween(QDateTime(d.addDays(1), QTime(1, 0)), QDateTime(d, QTime(23, 0))), 120);
}

TEST(TimeArithmetic, OverlapOfTwoRanges)
{
    using std::chrono::hours;
    using std::chrono::milliseconds;
    const QDate d(2026, 3, 10);
    auto at = [&](int h) { return QDateTime(d, QTime(h, 0)); };
    // The common part runs from the later start to the earlier end: 21:00 to 22:00 here. The next
    // line swaps the two ranges and must give the same.
    EXPECT_EQ(OverlapTime(at(20), at(22), at(21), at(23)), hours(1));
    EXPECT_EQ(OverlapTime(at(21), at(23), at(20), at(22)), hours(1));
    EXPECT_EQ(OverlapTime(at(20), at(23), at(21), at(22)), hours(1));    // one inside the other
    EXPECT_EQ(OverlapTime(at(20), at(21), at(21), at(22)), milliseconds(0));   // touching
    EXPECT_EQ(OverlapTime(at(20), at(21), at(22), at(23)), milliseconds(0));   // apart
    // A range given end before start has no common part instead of a negative one.
    EXPECT_EQ(OverlapTime(at(21), at(20), at(19), at(23)), milliseconds(0));
}

TEST(CalcAge, BirthdaysAndLeapDays)
{
    struct Case { QDate birth, today; int age; };
    // An unknown birth date gives the fixed age 20. Without that rule the day-zero row would count
    // from 1899 and come out as 126.
    const Case cases[] = {
        {QDate(2000, 5, 10), QDate(2026, 5, 10), 26},   // the birthday itself counts as reached
        {QDate(2000, 5, 10), QDate(2026, 5, 9), 25},
        {QDate(2000, 2, 29), QDate(2026, 2, 28), 25},   // 29 February counts from 1 March
        {QDate(2000, 2, 29), QDate(2026, 3, 1), 26},
        {QDate(2000, 2, 29), QDate(2028, 2, 29), 28},
        {QDate(), QDate(2026, 1, 1), 20},               // no birth date
        {QDate(1899, 12, 30), QDate(2026, 1, 1), 20},   // day zero as the database keeps it
    };
    for (const Case& c : cases) EXPECT_EQ(CalcAge(c.birth, c.today), c.age) << c.birth.toString().toStdString();
}

TEST(DaysOfMonth, LastDayOfTheMonth)
{
    EXPECT_EQ(DaysOfMonth(2026, 1), 31);
    EXPECT_EQ(DaysOfMonth(2026, 4), 30);
    EXPECT_EQ(DaysOfMonth(2026, 2), 28);
    EXPECT_EQ(DaysOfMonth(2028, 2), 29);
    // A century year not divisible by 400 has no leap day, although 2100 is divisible by 4.
    EXPECT_EQ(DaysOfMonth(2100, 2), 28);
}

// Width in pixels of what was drawn on a white image.
int InkWidth(const QImage& image)
{
    // The bounds start crossed, so an image without a dark pixel ends with right < left and gives
    // 0. Only greys below 128 count as ink, which leaves out the faint edge of smoothed letters.
    // Gaps between letters are part of the width.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) { left = std::min(left, x); right = std::max(right, x); }
    return right < left ? 0 : right - left + 1;
}

TEST(FitFontToWidth, DoubleWidthDrawsTwiceAsWide)
{
    auto draw = [](int percent) {
        // Wide enough for the doubled text as well; ink cut off at the border would spoil the
        // ratio.
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Declared after the image so that it is destroyed first: an image must outlive the
        // painter working on it.
        QPainter p(&image);
        QFont font = p.font();
        font.setPixelSize(20);
        p.setFont(font);
        FitFontToWidth(p, 10, 10, QStringLiteral("MMMM"), percent, 0);
        EXPECT_EQ(p.font().pixelSize(), 20);   // the painter's own state is kept
        return InkWidth(image);
    };
    const int normal = draw(100);
    const int wide = draw(200);
    // Nothing drawn would make the ratio below a division by zero.
    ASSERT_GT(normal, 0);
    // Letter edges fall on whole pixels, so the ratio is not exactly 2; 1.85 to 2.15 passes.
    EXPECT_NEAR(double(wide) / normal, 2.0, 0.15);
}

TEST(BusyCursor, NestsAndRestoresTheCursor)
{
    // A cursor left over from elsewhere would make the final check for none meaningless, so the
    // test stops here.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const TWaitCursor outer;
        {
            // Ends at the next brace while the outer one lives on. The checks after it show that
            // the inner end does not take the outer's wait cursor away.
            const TWaitCursor inner;
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
