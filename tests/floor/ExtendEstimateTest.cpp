// The extension estimate: the amount line at, below and beyond half the line, the printout in
// golden Shift-JIS bytes at 42 and 48 columns, what it is gathered from on a real table, and
// the comparison patterns with their two screens.

#include "ExtendFixture.h"

#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "devices/ReceiptText.h"
#include "floor/ExtendEntry.h"
#include "floor/ExtendEntryForm.h"
#include "floor/ExtendEstimate.h"
#include "floor/ExtendPattern.h"
#include "floor/ExtendPatternPresetForm.h"
#include "floor/SelectExtendPatternForm.h"
#include "platform/JapaneseText.h"
#include "support/GoldenText.h"
#include "support/SpooledReceipts.h"
#include "support/WaitUntil.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
// Each centred line starts with half of what it leaves free of the 42 columns, a full-width
// character counting two and a 4C or 2C one four. "￥２３，０００" is 7 characters, so 28 columns
// doubled, and (42 - 28) / 2 gives its 7 blanks. The blanks are part of the expectation: a longer
// amount or heading needs new ones. In each section the total is the bill plus the advanced money,
// and the last amount is that less the advance: 23,000 + 3,000 = 26,000, then 16,000.
const QString EstimateGolden42 = QString::fromUtf16(
    u"       \x1b|4C現在の会計金額\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/05 22:00\n"
    u"テーブル名　 A1\n"
    u"テーブル番号 １  人数 ２名\n"
    u"\n"
    u"              現在の会計金額\n"
    u"       \x1b|4C\x1b|2uC￥２３，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"                【立替金】\n"
    u"   タバコ                  ￥３，０００\n"
    u"                 立替金額\n"
    u"         \x1b|2C￥３，０００\x1b|1C\n"
    u"\n"
    u"                 合計金額\n"
    u"       \x1b|4C\x1b|2uC￥２６，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"                前受け金額\n"
    u"       \x1b|2C￥１０，０００\x1b|1C\n"
    u"\n"
    u"                 差引金額\n"
    u"       \x1b|4C\x1b|2uC￥１６，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"------------------------------------------\n"
    u"         延長時会計金額(ランク２)\n"
    u"       \x1b|4C￥２７，０００\x1b|1C\n"
    u"\n"
    u"                【立替金】\n"
    u"   タバコ                  ￥３，０００\n"
    u"                 立替金額\n"
    u"         \x1b|2C￥３，０００\x1b|1C\n"
    u"\n"
    u"                 合計金額\n"
    u"       \x1b|4C\x1b|2uC￥３０，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"                前受け金額\n"
    u"       \x1b|2C￥１０，０００\x1b|1C\n"
    u"\n"
    u"            差引延長時会計金額\n"
    u"       \x1b|4C\x1b|2uC￥２０，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"------------------------------------------\n"
    u"       延長時会計金額(現在のランク)\n"
    u"       \x1b|4C￥３１，０００\x1b|1C\n"
    u"\n"
    u"                【立替金】\n"
    u"   タバコ                  ￥３，０００\n"
    u"                 立替金額\n"
    u"         \x1b|2C￥３，０００\x1b|1C\n"
    u"\n"
    u"                 合計金額\n"
    u"       \x1b|4C\x1b|2uC￥３４，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"                前受け金額\n"
    u"       \x1b|2C￥１０，０００\x1b|1C\n"
    u"\n"
    u"            差引延長時会計金額\n"
    u"       \x1b|4C\x1b|2uC￥２４，０００\x1b|0uC\x1b|1C\n"
    u"\n"
);

// The same estimate on a 48-column line. Centred lines gain 3 blanks, since (48 - 28) / 2 = 10
// where 42 columns gave 7, and the rule grows to 48 dashes. The print time, the table name and the
// number line start where they did, and the cigarette line moves as one block, keeping the gap
// before its amount. A change of wording has to be made in both texts.
const QString EstimateGolden48 = QString::fromUtf16(
    u"          \x1b|4C現在の会計金額\x1b|1C\n"
    u"\n"
    u"       印刷日時  2026/08/05 22:00\n"
    u"テーブル名　 A1\n"
    u"テーブル番号 １  人数 ２名\n"
    u"\n"
    u"                 現在の会計金額\n"
    u"          \x1b|4C\x1b|2uC￥２３，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"                   【立替金】\n"
    u"      タバコ                  ￥３，０００\n"
    u"                    立替金額\n"
    u"            \x1b|2C￥３，０００\x1b|1C\n"
    u"\n"
    u"                    合計金額\n"
    u"          \x1b|4C\x1b|2uC￥２６，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"                   前受け金額\n"
    u"          \x1b|2C￥１０，０００\x1b|1C\n"
    u"\n"
    u"                    差引金額\n"
    u"          \x1b|4C\x1b|2uC￥１６，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"------------------------------------------------\n"
    u"            延長時会計金額(ランク２)\n"
    u"          \x1b|4C￥２７，０００\x1b|1C\n"
    u"\n"
    u"                   【立替金】\n"
    u"      タバコ                  ￥３，０００\n"
    u"                    立替金額\n"
    u"            \x1b|2C￥３，０００\x1b|1C\n"
    u"\n"
    u"                    合計金額\n"
    u"          \x1b|4C\x1b|2uC￥３０，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"                   前受け金額\n"
    u"          \x1b|2C￥１０，０００\x1b|1C\n"
    u"\n"
    u"               差引延長時会計金額\n"
    u"          \x1b|4C\x1b|2uC￥２０，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"------------------------------------------------\n"
    u"          延長時会計金額(現在のランク)\n"
    u"          \x1b|4C￥３１，０００\x1b|1C\n"
    u"\n"
    u"                   【立替金】\n"
    u"      タバコ                  ￥３，０００\n"
    u"                    立替金額\n"
    u"            \x1b|2C￥３，０００\x1b|1C\n"
    u"\n"
    u"                    合計金額\n"
    u"          \x1b|4C\x1b|2uC￥３４，０００\x1b|0uC\x1b|1C\n"
    u"\n"
    u"                   前受け金額\n"
    u"          \x1b|2C￥１０，０００\x1b|1C\n"
    u"\n"
    u"               差引延長時会計金額\n"
    u"          \x1b|4C\x1b|2uC￥２４，０００\x1b|0uC\x1b|1C\n"
    u"\n"
);

// Table A1 with two guests: 23,000 now, 3,000 advanced for cigarettes, 10,000 paid in advance,
// two scenarios.
TExtendEstimate Estimate()
{
    TExtendEstimate e;
    e.RoomName = u"A1"_s;
    e.RoomNumber = 1;
    e.Persons = 2;
    e.Current = Currency(23000);
    e.Advanced = {{u"タバコ"_s, Currency(3000)}};
    // Held apart from the list above, so a change to the advanced items has to be made here as
    // well.
    e.AdvancedTotal = Currency(3000);
    e.Paid = Currency(10000);
    // Scenario amounts are the extended bill alone. The printout adds the advanced money and takes
    // off the advance: 27,000 + 3,000 - 10,000 = 20,000 and 31,000 + 3,000 - 10,000 = 24,000. The
    // names appear in brackets in the section headings.
    e.Scenarios = {{u"ランク２"_s, Currency(27000)}, {u"現在のランク"_s, Currency(31000)}};
    return e;
}

} // namespace

// n = H: the size code without blanks or underline; n < H: centred at the size asked for;
// n > H: double height only, so that it still fits the line.
TEST(BigAmountLineTest, ByWidthOfTheAmount)
{
    // The printer's escape sequences: 4C doubles width and height, 2C the width, 3C the height,
    // and 1C returns to normal size. Only 4C and 2C change how many columns a character takes,
    // which is what the blanks below depend on.
    const QString big = u"\x1b|4C"_s, wide = u"\x1b|2C"_s, high = u"\x1b|3C"_s, normal = u"\x1b|1C"_s;
    const QString on = u"\x1b|2uC"_s, off = u"\x1b|0uC"_s;
    struct Case {
        int width;
        bool underline;
        bool large;
        qint64 amount;
        QString line;
    };
    // Full-width characters take two columns. 123,456,789 makes 12 characters, 24 columns, exactly
    // half of 48: doubled it fills the line, so the underline asked for is dropped. 10,000 takes
    // 14 columns, 28 doubled, leaving (48 - 28) / 2 = 10 blanks. 1,234,567,890 takes 28, over
    // half, so it keeps single width with (48 - 28) / 2 = 10 blanks. At 42 columns half is 21, so
    // the 22 of 12,345,678 are already too many.
    for (const Case& c : {
             Case{48, true, true, 123456789, big + u"￥１２３，４５６，７８９"_s + normal},
             Case{48, false, false, 123456789, wide + u"￥１２３，４５６，７８９"_s + normal},
             Case{48, true, true, 10000, QString(10, u' ') + big + on + u"￥１０，０００"_s + off + normal},
             Case{48, false, false, 10000, QString(10, u' ') + wide + u"￥１０，０００"_s + normal},
             Case{48, true, true, 1234567890, QString(10, u' ') + high + on + u"￥１，２３４，５６７，８９０"_s + off + normal},
             Case{42, false, true, 12345678, QString(10, u' ') + high + u"￥１２，３４５，６７８"_s + normal},
             Case{42, true, false, 0, QString(17, u' ') + wide + on + u"￥０"_s + off + normal},
         }) {
        // All rows fail at the same source line, so the trace says which width and amount was
        // being checked.
        SCOPED_TRACE(testing::Message() << c.width << " " << c.amount);
        EXPECT_EQ(BigAmountLine(TReceiptText(c.width), c.underline, c.large, Currency(c.amount)), c.line);
    }
}

TEST(ExtendEstimateTextTest, GoldenShiftJisBytes)
{
    // The print time in both golden texts comes from the clock, not from the estimate, so the pin
    // has to last through every call below.
    TPinnedClock pin(QDateTime(QDate(2026, 8, 5), QTime(22, 0)));
    ExpectGolden(ExtendEstimateText(Estimate(), TReceiptText(42)), EstimateGolden42);
    ExpectGolden(ExtendEstimateText(Estimate(), TReceiptText(48)), EstimateGolden48);

    // Without advanced money, advance or scenarios: the header, the table and the bill now.
    TExtendEstimate plain = Estimate();
    plain.Advanced.clear();
    plain.AdvancedTotal = Currency();
    plain.Paid = Currency();
    plain.Scenarios.clear();
    // The expected text is cut out of the golden one. The search stops at the newline ending the
    // first amount line, the + 1 keeps that newline, and the appended one restores the blank line
    // after it. The blanks in the search text must match the golden heading exactly.
    ExpectGolden(ExtendEstimateText(plain, TReceiptText(42)),
                 EstimateGolden42.left(EstimateGolden42.indexOf(u"\n\n                【立替金】"_s) + 1) + u"\n"_s);
}

using ExtendEstimateTest = TExtendFixture;

// Gathered from the table: the bill now, the advanced money in time order, the cash advance;
// a scenario with time 0 or rank "指定なし" is left out, "現在のランク" keeps the rows' ranks.
TEST_F(ExtendEstimateTest, GatheredFromTheTable)
{
    CheckIn({7, 8});
    Data().TatekaeKind(1, u"タバコ"_s).TatekaeKind(2, u"花束"_s);
    // The flowers go in first although their kind number is the higher one, so a list sorted by
    // kind would put the cigarettes first and fail below.
    Data().Tatekae(0, 2, Currency(5000));
    Data().Tatekae(0, 1, Currency(1000));
    // Only the first two count towards the advance, 10,000 + 2,000 = 12,000; the 700 under 900
    // must stay out of it.
    Data().Seisan(0, 800, 1, Currency(10000)).Seisan(0, 101, 1, Currency(2000)).Seisan(0, 900, 1, Currency(700));
    TExtendEntry entry(Modules());
    entry.Open(0);
    // Two scenarios, each as minutes and then rank. The second has a valid rank but no time, so
    // only the first may remain.
    const TExtendEstimate e = GatherEstimate(Modules(), entry, 60, 3, 0, 2);
    EXPECT_EQ(e.RoomNumber, 1);
    EXPECT_EQ(e.Persons, 2);
    EXPECT_EQ(e.Current, entry.CurrentCharge());
    EXPECT_EQ(e.AdvancedTotal, Currency(6000));
    ASSERT_EQ(e.Advanced.size(), 2u);
    EXPECT_EQ(e.Advanced[0].Name, u"花束"_s);
    EXPECT_EQ(e.Paid, Currency(12000));
    ASSERT_EQ(e.Scenarios.size(), 1u);
    EXPECT_EQ(e.Scenarios[0].Name, ExtendPatternRankName(3, Charges()));
    EXPECT_EQ(e.Scenarios[0].Amount, entry.EstimateCharge(60, 3));
    // Rank 3 for an hour costs more than rank 2 for half an hour.
    EXPECT_GT(entry.EstimateCharge(60, 3), entry.EstimateCharge(30, 2));
    // Now the second scenario has a time but rank 0, "指定なし", and drops out for that reason
    // instead.
    const TExtendEstimate current = GatherEstimate(Modules(), entry, 30, CurrentRankScenario, 30, 0);
    ASSERT_EQ(current.Scenarios.size(), 1u);
    EXPECT_EQ(current.Scenarios[0].Name, u"現在のランク"_s);
    // CheckIn puts every guest on rank 2, so keeping the current ranks must cost the same as
    // asking for rank 2.
    EXPECT_EQ(current.Scenarios[0].Amount, entry.EstimateCharge(30, 2));
}

// The patterns in the shared settings: stored together, read back per pattern.
TEST_F(ExtendEstimateTest, PatternsInSharedSettings)
{
    // A pattern reads time, rank, time, rank. Rank -1 stands for the current rank and 0 for none
    // given.
    SaveExtendPatterns(Settings(), {30, 2, 60, -1}, {45, 0, 90, 20});
    EXPECT_EQ(LoadExtendPattern(Settings(), 0), (TExtendPattern{30, 2, 60, -1}));
    EXPECT_EQ(LoadExtendPattern(Settings(), 1), (TExtendPattern{45, 0, 90, 20}));
    // Reads the stored row directly, since a round trip alone would not notice values kept under
    // another number. Of the eight values saved only the first pattern's last one is -1.
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = 135"_s), -1);
    EXPECT_EQ(ExtendPatternTimeText(30), u"延長時間 ３０分"_s);
    EXPECT_EQ(ExtendPatternRankText(-1, Charges()), u"料金ランク：現在のランク"_s);
    EXPECT_EQ(ExtendPatternRankText(0, Charges()), u"料金ランク：指定なし"_s);
}

// The pattern choice shows both patterns and hands over the one clicked; "比較なし" gives zeros;
// the settings screen stores what it shows.
TEST_F(ExtendEstimateTest, PatternChoice)
{
    SaveExtendPatterns(Settings(), {30, 2, 60, -1}, {45, 0, 90, 3});
    // 7 occurs in neither pattern, so a value the form fails to hand over shows up.
    int t1 = 7, t2 = 7, r1 = 7, r2 = 7;
    TSelectExtendPatternForm choice(Modules());
    // Execute takes both times before both ranks, while TExtendPattern alternates them; the checks
    // below put the values back in the pattern's order.
    const int result = DriveModal([&] { return choice.Execute(t1, t2, r1, r2); },
                                  {[](QWidget* w) {
                                      EXPECT_EQ(w->windowTitle(), u"延長パターン選択"_s);
                                      EXPECT_EQ(Child<QLabel>(w, u"ExtendTimeLabelA1"_s)->text(), u"延長時間 ３０分"_s);
                                      EXPECT_EQ(Child<QLabel>(w, u"ExtendRankLabelA2"_s)->text(),
                                                u"料金ランク：現在のランク"_s);
                                      EXPECT_EQ(Child<QLabel>(w, u"ExtendRankLabelB1"_s)->text(), u"料金ランク：指定なし"_s);
                                      GrabIfAsked(w, u"extend-pattern-choice.png"_s);
                                      // One label of the second pattern is clicked, and all four
                                      // of its values are expected back.
                                      QTest::mouseClick(Child<QLabel>(w, u"ExtendTimeLabelB2"_s), Qt::LeftButton);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ((TExtendPattern{t1, r1, t2, r2}), (TExtendPattern{45, 0, 90, 3}));

    TSelectExtendPatternForm none(Modules());
    // The variables still hold 45, 0, 90 and 3 from the first choice, so the zeros have to be
    // written by this one.
    DriveModal([&] { return none.Execute(t1, t2, r1, r2); },
               {[](QWidget* w) { QTest::mouseClick(Child<QWidget>(w, u"Panel3"_s), Qt::LeftButton); }});
    EXPECT_EQ((TExtendPattern{t1, r1, t2, r2}), TExtendPattern{});

    TExtendPatternPresetForm preset(Modules());
    // The fields count through both patterns: 0 and 1 are the first pattern's two scenarios, 2 and
    // 3 the second's.
    EXPECT_EQ(preset.TimeEdit(1)->num(), 60);
    EXPECT_EQ(preset.RankComboBox(1)->currentData().toInt(), -1);
    preset.TimeEdit(2)->Setnum(20);
    // findData gives -1 for a rank the box does not list, which would clear the selection, so rank
    // 5 has to exist in the test's masters.
    preset.RankComboBox(3)->setCurrentIndex(preset.RankComboBox(3)->findData(5));
    GrabIfAsked(&preset, u"extend-pattern-preset.png"_s);
    DriveModal([&] { return preset.exec(); }, {[](QWidget* w) { Click(w, u"RegistButton"_s); }});
    // The two edits land in the second pattern as 20 and 5, while the untouched 0 and 90 are
    // stored again as they were.
    EXPECT_EQ(LoadExtendPattern(Settings(), 1), (TExtendPattern{20, 0, 90, 5}));
}

namespace {
// The extension dialog on a terminal whose receipt printer spools to the test's folder.
class ExtendEstimatePrintTest : public TExtendFixture {
protected:
    TDataModulesSettings ModulesSettings() const override
    {
        // Starts from the base fixture's settings and changes one switch, so everything else stays
        // as in the other extension tests.
        TDataModulesSettings settings = TExtendFixture::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
};
} // namespace

// The printer button: the pattern chosen, the estimate with its two scenarios is spooled.
TEST_F(ExtendEstimatePrintTest, PrinterButtonSpoolsTheEstimate)
{
    CheckIn({7, 8});
    SaveExtendPatterns(Settings(), {30, 2, 60, -1}, {0, 0, 0, 0});
    TExtendEntryForm form(Modules());
    // The first step only queues its click: the button opens the pattern choice from inside the
    // click, and the step has to return before the next one can work on that window. The second
    // step picks the first pattern, the third closes the extension dialog.
    DriveModal([&] { form.Execute(0, false); },
               {[](QWidget* w) { QTimer::singleShot(0, w, [w] { Click(w, u"PrintButton"_s); }); },
                [](QWidget* w) { QTest::mouseClick(Child<QWidget>(w, u"Panel1"_s), Qt::LeftButton); },
                [](QWidget* w) { w->close(); }});
    const QStringList texts = SpooledReceipts(TempFolder(), Modules().Receipts(), u"延長時会計金額(現在のランク)"_s);
    // Stops here unless exactly one receipt was found, since the checks below index into the list.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(u"現在の会計金額"_s));
    EXPECT_TRUE(texts[0].contains(u"延長時会計金額("_s + Charges().GetChargeRankName(2).trimmed() + u')'));
    // The table keeps the 90 minutes it was checked in with: printing an estimate must not extend
    // it.
    EXPECT_EQ(Planned(), 90);
}
