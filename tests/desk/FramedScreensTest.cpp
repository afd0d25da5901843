// Under a window manager (openbox, as Debian ships it) the full-screen forms lie on the screen
// with their frame: once framed, the frame covers the screen and every control of the form,
// its bottom row included, lies inside the form; nothing is left under the screen's edge. Each
// takes the keyboard as it opens and closes on Esc.

#include "DeskFixture.h"

#include "app/forms/FormScaling.h"
#include "support/WaitUntil.h"
#include "support/WindowManager.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class FramedScreensTest : public TDeskFixture {
protected:
    void SetUp() override
    {
        TDeskFixture::SetUp();
        Manager = std::make_unique<TWindowManager>();
        ASSERT_TRUE(Manager->Running()) << "openbox did not start";
    }
    void TearDown() override
    {
        Manager.reset();
        TDeskFixture::TearDown();
    }
    static std::string Text(const QRect& r)
    {
        return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }

    std::unique_ptr<TWindowManager> Manager;
};

// Each screen opened twice: alone, when the manager's frame is known only once it has framed the
// form (fitted again then), and over a framed floor, whose frame the form counts from the start.
TEST_F(FramedScreensTest, EveryFullScreenFormsBottomRowLiesOnTheScreen)
{
    CheckInTable(2);
    Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
    struct Screen {
        const char* caption;
        bool full;   // full screen, else centred
        std::function<int(QWidget* owner)> open;
    };
    const Screen screens[] = {
        {"精算処理", true, [](QWidget* owner) { return MainScreenServices().CheckOut(owner, 0); }},
        {"オーダー入力", true, [](QWidget* owner) { return MainScreenServices().OrderEntry(owner, 0); }},
        {"データ変更", true, [](QWidget* owner) { return MainScreenServices().ModifyRoomInfo(owner, 0); }},
        {"レシート再発行", true, [](QWidget* owner) { return MainScreenServices().ReceiptReprint(owner); }},
        {"延長 (as tall as the screen)", false, [](QWidget* owner) {
             MainScreenServices().Extend(owner, 0);
             return 0;
         }},
    };
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    QWidget floor;
    floor.setWindowTitle(u"floor"_s);
    floor.setGeometry(desk.adjusted(0, 40, 0, 0));
    for (const bool overFloor : {false, true}) {
        SCOPED_TRACE(overFloor ? "over the floor" : "alone");
        if (overFloor) {
            floor.show();
            ASSERT_TRUE(WaitUntil([&] { return !OwnWindowFrame(floor).isNull(); }, Bound)) << "the floor is not framed";
        }
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.caption);
            QWidget* form = nullptr;
            std::string frame = "none";   // where the frame was last seen
            const auto fitted = [&] {
                form = QApplication::activeModalWidget();
                if (!form || OwnWindowFrame(*form).isNull()) return false;
                frame = Text(form->frameGeometry());
                return s.full ? form->frameGeometry() == desk : desk.contains(form->frameGeometry());
            };
            const auto look = [&] {
                for (QWidget* w : form->findChildren<QWidget*>()) {
                    if (!w->isVisibleTo(form) || w->isWindow()) continue;
                    const QRect at(w->mapTo(form, QPoint()), w->size());
                    EXPECT_TRUE(form->rect().contains(at))
                        << w->objectName().toStdString() << " at " << Text(at) << " in " << Text(form->rect());
                }
                Keys({u"Escape"_s});
            };
            QWidget* owner = overFloor ? &floor : nullptr;
            WhileOpen([&] { return s.open(owner); },
                      {{u"framed, the frame on the screen"_s, fitted},
                       {u"the form holding the keyboard"_s, [&] { return form->isActiveWindow(); }, look}});
            if (s.full) {
                EXPECT_EQ(frame, Text(desk));
            }
        }
    }
}

} // namespace
