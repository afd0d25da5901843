// The one-day lists' texts around their rows: the screen's and the CSV button's captions, the
// A4 list's title and day line, the file name the save dialog proposes, and whether a day
// without rows may still be written and printed.

#include "reports/daily/DailyList.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct TListTexts {
    const char* Case;
    std::function<std::unique_ptr<TDailyList>()> Make;
    QString Caption, CsvCaption, Title, Heading, CsvName;
    bool OutputsWhenEmpty;
};

class DailyListInfoTest : public ::testing::TestWithParam<TListTexts> {};

} // namespace

TEST_P(DailyListInfoTest, KeepsItsTexts)
{
    const TListTexts& c = GetParam();
    const std::unique_ptr<TDailyList> list = c.Make();
    const QDate day(2026, 3, 1);   // a Sunday
    EXPECT_EQ(list->Caption(), c.Caption);
    EXPECT_EQ(list->CsvCaption(), c.CsvCaption);
    EXPECT_EQ(list->ReportTitle(), c.Title);
    EXPECT_EQ(list->DayHeading(day), c.Heading);
    EXPECT_EQ(list->CsvFileName(day), c.CsvName);
    EXPECT_EQ(list->OutputsWhenEmpty(), c.OutputsWhenEmpty);
    EXPECT_TRUE(list->Empty()) << "nothing is read before 集計";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DailyListInfoTest,
    ::testing::Values(
        // The receipts of the day: the weekday in the heading, one fixed file name, nothing put
        // out for an empty day.
        TListTexts{"HibetsuDenpyou", [] { return std::make_unique<THibetsuDenpyouList>(); }, u"日別伝票一覧"_s,
                   u"CSV出力"_s, u"日別伝票一覧"_s, u"2026年 3月 1日 （日）"_s, u"日別伝票一覧.csv"_s, false},
        // The order lines: a plain date, the file dated, an empty day still put out.
        TListTexts{"CommentOrder", [] { return std::make_unique<TCommentOrderList>(); }, u"オーダーリスト"_s, u"CSV"_s,
                   u"オーダーリスト"_s, u"2026年3月1日"_s, u"オーダーリスト(2026-03-01).csv"_s, true}),
    [](const ::testing::TestParamInfo<TListTexts>& info) { return std::string(info.param.Case); });
