// A screen's action that fails is shown once, in the system's words, and the screen goes on
// (the box shows the line break of the texts as a new line).
#include "floor/ScreenAction.h"
#include "model/RoomInfoDataModule.h"
#include "platform/db/Database.h"
#include "support/ModalDriver.h"
#include "support/ScreenFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct TActionCase {
    const char* Name;
    std::function<void()> Action;
    bool Succeeds;
    QStringList Boxes;   // the texts shown
};

class ScreenActionTest : public TScreenTest, public ::testing::WithParamInterface<TActionCase> {};

TEST_P(ScreenActionTest, ShowsWhyItFailed)
{
    const TActionCase& c = GetParam();
    bool succeeded = false;
    const QStringList boxes = CatchMessageBoxes([&] { succeeded = RunScreenAction(u"テーブル変更"_s, c.Action); });
    EXPECT_EQ(succeeded, c.Succeeds);
    EXPECT_EQ(boxes, c.Boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenActionTest,
    ::testing::Values(
        TActionCase{"Done", [] {}, true, {}},
        // Another terminal changed the table: its text says all (the table is reloaded).
        TActionCase{"TableChangedElsewhere", [] { throw ERoomStateChanged(3, 4); }, false,
                    {u"テーブル4は他の端末で変更されています。最新の状態を読み込みました。もう一度操作してください。"_s}},
        // The database's failure with its code and text, under the operation's name.
        TActionCase{"DatabaseFailure", [] { throw EDatabaseError(335544569, -104, u"Dynamic SQL Error"_s); }, false,
                    {u"テーブル変更に失敗しました Code:335544569\nDynamic SQL Error"_s}},
        // Another terminal holding the rows is said in the system's words, not the engine's.
        TActionCase{"LockConflict", [] { throw EDatabaseError(335544345, -901, u"lock conflict"_s); }, false,
                    {u"他の端末で処理中です。"_s}},
        TActionCase{"AnyOtherError", [] { throw std::runtime_error("bad pointer"); }, false,
                    {u"テーブル変更で問題が発生しました\nbad pointer"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
