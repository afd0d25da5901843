// The date fields of a report screen: a day's screen opens on the business day (the day change
// taken into account), a range's on the month; a field left with a value its row cannot take
// keeps the focus (years before 1996 for a day, before 1997 for a range, a day its month lacks).

#include "reports/ReportForm.h"

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "support/FormTestSupport.h"
#include "support/ScreenFixture.h"

#include <QApplication>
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

} // namespace
