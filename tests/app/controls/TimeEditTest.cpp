// A time field typed as staff type it: an hour of one digit followed by ":" reads as a whole
// time with the blank before the hour, never "0 :50", which no check accepts.
#include "app/controls/TimeEdit.h"
#include "support/ScreenFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct TTypedCase {
    const char* Name;
    QChar Blank;
    QString Typed;
    QString Shown;   // the field's display
    QString Text;    // what the screen reads
};

class TimeEditTest : public TScreenTest, public ::testing::WithParamInterface<TTypedCase> {};

TEST_P(TimeEditTest, TypedTimesReadWhole)
{
    const TTypedCase& c = GetParam();
    TTimeEdit edit(nullptr, c.Blank);
    edit.show();
    edit.setFocus();
    edit.setText(QString());
    edit.home(false);
    QTest::keyClicks(&edit, c.Typed);
    EXPECT_EQ(edit.displayText(), c.Shown);
    EXPECT_EQ(edit.text(), c.Text);
    EXPECT_TRUE(edit.hasAcceptableInput());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeEditTest,
    ::testing::Values(
        // The hour's one digit moves to the hour's second place once the minutes are reached.
        TTypedCase{"OneDigitHour", u' ', u"0:50"_s, u" 0:50"_s, u"0:50"_s},
        // The master screens show their blanks as "_".
        TTypedCase{"OneDigitHourUnderscore", u'_', u"9:05"_s, u"_9:05"_s, u"9:05"_s},
        // Two digits pass over the separator on their own and stay as typed.
        TTypedCase{"TwoDigitHour", u' ', u"2230"_s, u"22:30"_s, u"22:30"_s},
        TTypedCase{"TwoDigitHourWithSeparator", u' ', u"01:15"_s, u"01:15"_s, u"01:15"_s},
        // "99:99", no time at a slot, can still be typed.
        TTypedCase{"NoSlot", u' ', u"9999"_s, u"99:99"_s, u"99:99"_s}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
