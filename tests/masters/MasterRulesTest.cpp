// The rules of the master screen pattern without a window: the free code 追加 proposes, the
// buttons each dataset state shows, and the checks of a typed name.

#include "masters/MasterRules.h"

#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

constexpr TCodeRange Guides{1, 999, 1};
constexpr TCodeRange CastRanks{1, 99, 1};
constexpr TCodeRange CashOut{2, 97, 2};
constexpr TCodeRange Advances{1, 98, 1};

std::set<int> Codes(int from, int to, std::set<int> more = {})
{
    for (int c = from; c <= to; ++c) more.insert(c);
    return more;
}

struct TFreeCodeCase {
    const char* Name;
    TCodeRange Range;
    std::set<int> Rows;
    std::optional<int> Current;
    std::optional<int> Expected;
};

class FreeCodeTest : public ::testing::TestWithParam<TFreeCodeCase> {};

TEST_P(FreeCodeTest, ProposesTheCodeOfTheSearch)
{
    const TFreeCodeCase& c = GetParam();
    EXPECT_EQ(FreeCode(c.Range, [&](int n) { return c.Rows.count(n) > 0; }, c.Current), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeCodeTest,
    ::testing::Values(
        // An empty list has no current row: the start code, which is 2 where 0 and 1 are fixed.
        TFreeCodeCase{"EmptyGuides", Guides, {}, std::nullopt, 1},
        TFreeCodeCase{"EmptyCashOut", CashOut, {}, std::nullopt, 2},
        // The search starts at the current row, not at the lowest code.
        TFreeCodeCase{"FromTheLastRow", Guides, Codes(1, 5, {8}), 8, 9},
        TFreeCodeCase{"FromTheFirstRow", Guides, Codes(1, 5, {8}), 1, 6},
        TFreeCodeCase{"GapAboveTheCursor", CastRanks, {1, 2, 3, 10}, 2, 4},
        TFreeCodeCase{"AboveTheHighest", CastRanks, {1, 2, 3, 10}, 10, 11},
        // Row 0 of a new database: the first code of the range.
        TFreeCodeCase{"OnlyTheFixedRow", Guides, {0}, 0, 1},
        // Every code from the cursor up to Hi taken: down from the cursor to the highest free one.
        TFreeCodeCase{"WalksDownPastHi", Guides, Codes(995, 999, {0, 990}), 997, 994},
        // The fixed 98 and 99 lie above the range: from 99 the highest free code is 97.
        TFreeCodeCase{"CashOutFromTheFixed99", CashOut, {0, 1, 98, 99}, 99, 97},
        TFreeCodeCase{"CashOutFromTheFixed0", CashOut, {0, 1, 98, 99}, 0, 2},
        // Advance kinds never propose 99, which registration would refuse.
        TFreeCodeCase{"AdvanceStopsAt98", Advances, Codes(1, 97), 97, 98},
        TFreeCodeCase{"AdvancesFull", Advances, Codes(1, 98), 50, std::nullopt},
        TFreeCodeCase{"CashOutFull", CashOut, Codes(0, 99), 0, std::nullopt},
        // Code Hi + 1 is never proposed.
        TFreeCodeCase{"GuidesFullFromTheTop", Guides, Codes(0, 999), 999, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TButtonCase {
    const char* Name;
    TMasterButtonRule Rule;
    TDataSetState State;
    bool RowDeletable;
    TMasterButtons Expected;
};

class MasterButtonsTest : public ::testing::TestWithParam<TButtonCase> {};

TEST_P(MasterButtonsTest, FollowTheDatasetState)
{
    const TButtonCase& c = GetParam();
    const TMasterButtons b = MasterButtons(c.Rule, c.State, c.RowDeletable);
    EXPECT_EQ(b.Insert, c.Expected.Insert);
    EXPECT_EQ(b.Delete, c.Expected.Delete);
    EXPECT_EQ(b.DeleteEnabled, c.Expected.DeleteEnabled);
    EXPECT_EQ(b.Exec, c.Expected.Exec);
    EXPECT_EQ(b.Cancel, c.Expected.Cancel);
    EXPECT_EQ(b.Close, c.Expected.Close);
    EXPECT_EQ(b.CodeReadOnly, c.Expected.CodeReadOnly);
}

constexpr TMasterButtonRule Pattern{};
constexpr TMasterButtonRule FixedRows{.CanInsert = false, .CanDelete = false, .EditButtonsAlways = true};
constexpr TMasterButtonRule Tables{.CanInsert = false, .CloseOnlyBrowsing = true};

INSTANTIATE_TEST_SUITE_P(
    States, MasterButtonsTest,
    ::testing::Values(
        TButtonCase{"Browsing", Pattern, dsBrowse, true,
                    {.Insert = true, .Delete = true, .DeleteEnabled = true, .Close = true, .CodeReadOnly = true}},
        // A fixed row (code 0) shows 削除 disabled.
        TButtonCase{"BrowsingAFixedRow", Pattern, dsBrowse, false,
                    {.Insert = true, .Delete = true, .DeleteEnabled = false, .Close = true, .CodeReadOnly = true}},
        // 取消 and 登録 take the places of 追加 and 削除; a stored code stays read-only.
        TButtonCase{"Editing", Pattern, dsEdit, true,
                    {.Exec = true, .Cancel = true, .Close = true, .CodeReadOnly = true}},
        TButtonCase{"Inserting", Pattern, dsInsert, true,
                    {.Exec = true, .Cancel = true, .Close = true, .CodeReadOnly = false}},
        TButtonCase{"FixedRowsBrowse", FixedRows, dsBrowse, true,
                    {.Exec = true, .Cancel = true, .Close = true, .CodeReadOnly = true}},
        // The table master: 閉じる only while browsing, no 追加.
        TButtonCase{"TablesBrowse", Tables, dsBrowse, true,
                    {.Delete = true, .DeleteEnabled = true, .Close = true, .CodeReadOnly = true}},
        TButtonCase{"TablesEditing", Tables, dsEdit, true,
                    {.Exec = true, .Cancel = true, .Close = false, .CodeReadOnly = true}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(NameProblemTest, EmptyAndTooLongNamesAreRefusedWithTheFieldsCaption)
{
    EXPECT_EQ(NameProblem(u"案内所名"_s, u""_s, 20, true), u"案内所名を入力してください"_s);
    EXPECT_EQ(NameProblem(u"案内所名"_s, u"　 "_s, 20, true), u"案内所名を入力してください"_s) << "blanks only";
    EXPECT_EQ(NameProblem(u"名称"_s, QString(21, u'あ'), 20, true), u"名称は20文字以内で入力してください"_s);
    EXPECT_TRUE(NameProblem(u"名称"_s, QString(20, u'あ'), 20, true).isEmpty());
    EXPECT_TRUE(NameProblem(u"名称"_s, QString(), 20, false).isEmpty()) << "a name that may stay empty";
}

} // namespace
