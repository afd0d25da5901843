// The date fields of a report screen: a day's screen opens on the business day (the day change
// taken into account), a range's on the month; a field left with a value its row cannot take
// keeps the focus (years before 1996 for a day, before 1997 for a range, a day its month lacks),
// and a range the rows do not make is refused before anything runs on it.

#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReportFormDatesTest : public TFormTest {
protected:
    // Types a value into field, leaves it with Tab, and says whether the focus stayed.
    static bool Refused(TEditNumX* field, const QString& digits)
    {
        field->setFocus();
        QTest::keyClicks(field, digits);
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
        return field->hasFocus();
    }
};

TEST_F(ReportFormDatesTest, ADayDefaultsToTheBusinessDayAndChecksFields)
{
    // 02:00 on 1 March 2024 belongs to the business day of 29 February (day change 06:00).
    TPinnedClock clock(QDateTime({2024, 3, 1}, {2, 0}));
    SystemPreset.UpdateTime = QTime(6, 0);
    TReportForm form({.Name = u"NippouTestForm"_s, .Caption = u"日報"_s, .Frame = NippouFrame}, {});
    ShowActive(form);
    EXPECT_EQ(form.FromFields().Date(), QDate(2024, 2, 29));
    EXPECT_EQ(form.Year()->text(), u"２０２４"_s);
    EXPECT_EQ(form.Day()->text(), u"２９"_s);
    EXPECT_TRUE(Refused(form.Year(), u"1989"_s));
    EXPECT_FALSE(Refused(form.Year(), u"1996"_s));   // a day's row accepts 1996
    EXPECT_TRUE(Refused(form.Month(), u"13"_s));
    EXPECT_FALSE(Refused(form.Month(), u"2"_s));
    // February 1996 has a 29th.
    EXPECT_FALSE(Refused(form.Day(), u"29"_s));
    EXPECT_FALSE(Refused(form.Year(), u"2023"_s));
    EXPECT_TRUE(Refused(form.Day(), u"29"_s));
    EXPECT_EQ(form.Day()->num(), 29) << "the value stays in the field";
}

TEST_F(ReportFormDatesTest, ARangeDefaultsToTheMonthAndRefuses1996)
{
    TPinnedClock clock(QDateTime({2024, 2, 10}, {12, 0}));
    TReportForm form({.Name = u"GeppouTestForm"_s, .Caption = u"月報"_s, .Period = rpRange, .Frame = RangeFrame}, {});
    ShowActive(form);
    EXPECT_EQ(form.FromFields().Date(), QDate(2024, 2, 1));
    EXPECT_EQ(form.ToFields().Date(), QDate(2024, 2, 29));
    EXPECT_TRUE(Refused(form.FromFields().Year, u"1996"_s));
    EXPECT_FALSE(Refused(form.FromFields().Year, u"1997"_s));
    // The day of the second row is checked against the second row's month.
    EXPECT_FALSE(Refused(form.ToFields().Month, u"4"_s));
    EXPECT_TRUE(Refused(form.ToFields().Day, u"31"_s));
}

// Whatever the fields hold, a range that is not two dates from 1997 warns once per press and
// reaches neither the calculator nor an action of the dates; put right, both run on it.
TEST_F(ReportFormDatesTest, ARangeIsCheckedBeforeItsCalculatorAndItsActions)
{
    TPinnedClock clock(QDateTime({2024, 2, 10}, {12, 0}));
    int calculated = 0, acted = 0;
    TReportFrame frame = ScreenListFrame;
    frame.Actions = {600, 8, 120, 64};
    TReportForm form({.Name = u"GeppouTestForm"_s,
                      .Caption = u"月報"_s,
                      .Period = rpRange,
                      .Frame = frame,
                      .Calc = [&](const TReportDates&) -> std::optional<TReportTable> {
                          ++calculated;
                          return TReportTable();
                      },
                      .Actions = {{.Caption = u"表示"_s,
                                   .Name = "DisplayButton",
                                   .DoDates = [&](TReportForm&, const TReportDates&) { ++acted; }}}},
                     {});
    ShowActive(form);
    auto* display = form.findChild<QPushButton*>(u"DisplayButton"_s);
    ASSERT_TRUE(display);
    const struct {
        const char* Why;
        TEditNumX* Field;
        int Value;
    } cases[] = {
        {"month 13 in the to row", form.ToFields().Month, 13},
        {"30 February in the from row (the field is set, not left)", form.FromFields().Day, 30},
        {"a year before the range rows' first", form.FromFields().Year, 1996},
        {"a to year the field still holds empty", form.ToFields().Year, 0},
    };
    for (const auto& c : cases) {
        const qint64 kept = c.Field->num();
        c.Field->Setnum(c.Value);
        TPromptsInstalled prompts;
        QTest::mouseClick(form.CalcButton, Qt::LeftButton);
        QTest::mouseClick(display, Qt::LeftButton);
        ASSERT_EQ(prompts->Prompts.size(), 2u) << c.Why;
        for (const TRecordedPrompt& p : prompts->Prompts) EXPECT_EQ(p.Text, u"日付に誤りがあります"_s) << c.Why;
        EXPECT_EQ(calculated, 0) << c.Why;
        EXPECT_EQ(acted, 0) << c.Why;
        c.Field->Setnum(kept);
    }
    TPromptsInstalled prompts;
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    QTest::mouseClick(display, Qt::LeftButton);
    EXPECT_TRUE(prompts->Prompts.empty());
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(acted, 1);
}

} // namespace
