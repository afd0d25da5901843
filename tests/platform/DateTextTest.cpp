/*
 * Checks how DateText turns a mask and a date, a time or both into text. One table pairs masks
 * with two fixed moments and a few special ones, and a single loop compares each result; two
 * further calls pass a bare time and a bare date. Characters that are no mask letters, such as 年,
 * come out as written.
 */
#include "platform/DateText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The date and time forms of receipts, report labels and CSV files.
TEST(DateText, SystemForms)
{
    const QDateTime sunday(QDate(2026, 3, 1), QTime(3, 5, 9));
    const QDateTime saturday(QDate(2026, 12, 26), QTime(23, 59));
    struct Case { const char16_t* mask; QDateTime value; const char16_t* expected; };
    // A letter's meaning can depend on the rest of the mask: for 23:59, h gives 23 by itself but
    // 11 once am/pm follows, and half past midnight then reads 12.
    const Case cases[] = {
        {u"hh:nn", sunday, u"03:05"},
        {u"h:nn", sunday, u"3:05"},
        {u"h:nn", saturday, u"23:59"},
        {u"hh:mm", sunday, u"03:05"},          // m after an hour is the minute
        {u"m/d", sunday, u"3/1"},
        {u"mm/dd", sunday, u"03/01"},
        {u"yyyy/m/d", saturday, u"2026/12/26"},
        {u"yyyy/mm/dd hh:nn:ss", sunday, u"2026/03/01 03:05:09"},
        {u"ddd", sunday, u"日"},
        {u"aaa", sunday, u"日"},
        {u"aaa", saturday, u"土"},
        {u"aaaa", saturday, u"土曜日"},
        {u"yyyy年 m月 d日 （aaa）", sunday, u"2026年 3月 1日 （日）"},
        {u"yyyy年 m月 d日 （aaa）", saturday, u"2026年 12月 26日 （土）"},
        {u"m月d日(ddd)", QDateTime(QDate(2026, 3, 4), QTime()), u"3月4日(水)"},
        {u"'h:nn' h:nn", sunday, u"h:nn 3:05"},
        {u"YYYY/MM/DD HH:NN", sunday, u"2026/03/01 03:05"},   // the letters in either case
        {u"h:nn am/pm", saturday, u"11:59 PM"},
        {u"hh AM/PM", QDateTime(QDate(2026, 3, 1), QTime(0, 30)), u"12 AM"},
        {u"hh:nn:ss.zzz z", QDateTime(QDate(2026, 3, 1), QTime(3, 5, 9, 7)), u"03:05:09.007 7"},
        {u"yyyy/m/d yy", QDateTime(QDate(5, 1, 9), QTime(0, 0)), u"0005/1/9 05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateText(QString::fromUtf16(c.mask), c.value), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.mask).toStdString();
    // Midnight is a real time and prints as 00:00, not as empty text.
    EXPECT_EQ(DateText(u"hh:nn"_s, QTime(0, 0)), u"00:00"_s);
    EXPECT_EQ(DateText(u"yyyy/m/d"_s, QDate(2026, 1, 5)), u"2026/1/5"_s);
}
