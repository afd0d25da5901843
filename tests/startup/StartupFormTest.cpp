#include "app/CommonProcedures.h"
#include "app/Version.h"
#include "startup/StartupForm.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString LabelText(const TStartupForm& form, const char* name)
{
    const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : u"<missing>"_s;
}

TEST(StartupFormTest, CounterAndClassNameFollowDispCount)
{
    TStartupForm form;
    EXPECT_EQ(LabelText(form, "Label4"), u"起動中"_s);
    form.SetProgressMax(32);
    EXPECT_EQ(LabelText(form, "Label2"), u"0/32"_s);

    form.DispCount(u"TSystemPresetDataModule"_s);
    form.DispCount(u"TRoomInfoDataModule"_s);
    EXPECT_EQ(LabelText(form, "Label2"), u"2/32"_s);
    EXPECT_EQ(LabelText(form, "Label4"), u"TRoomInfoDataModule"_s);
    EXPECT_EQ(form.findChild<QProgressBar*>(u"Gauge1"_s)->value(), 2);

    // Without a name only the gauge is repainted: nothing advances.
    form.DispCount(QString());
    EXPECT_EQ(LabelText(form, "Label2"), u"2/32"_s);
    EXPECT_EQ(LabelText(form, "Label4"), u"TRoomInfoDataModule"_s);
}

TEST(StartupFormTest, RoundedWindowWithVersion)
{
    TStartupForm form;
    EXPECT_EQ(form.size(), QSize(898, 498));
    EXPECT_EQ(LabelText(form, "VersionLabel"), u"Orvan Version "_s + ProgramVersion());
    // The corners are cut off by the rounded region, the edges' middles are not.
    const QRegion region = form.mask();
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(897, 497)));
    EXPECT_TRUE(region.contains(QPoint(449, 0)));
    EXPECT_TRUE(region.contains(QPoint(0, 249)));

    // The background ends in RGB(0, 78, 152) at the bottom and is lighter at the top.
    const QImage image = form.grab().toImage();
    const QColor bottom = image.pixelColor(449, 496);
    const QColor top = image.pixelColor(449, 1);
    EXPECT_NEAR(bottom.blue(), 152, 3);
    EXPECT_NEAR(bottom.green(), 78, 3);
    EXPECT_GT(top.lightness(), bottom.lightness() + 60);
}

// A start whose own address went unanswered warned about the client number behind the splash:
// the start looked frozen.
TEST(StartupFormTest, NoMessageBoxIsHiddenBehindTheSplash)
{
    TStartupForm splash;
    splash.show();
    bool splashVisibleWithBox = true;
    DriveModals([] { WarningMessage(u"端末番号が重複しています"_s, mbOK); }, [&](QWidget* box) {
        splashVisibleWithBox = splash.isVisible();
        qobject_cast<QDialog*>(box)->accept();
    });
    EXPECT_FALSE(splashVisibleWithBox);
    EXPECT_TRUE(splash.isVisible());   // back once the box is answered
}

} // namespace
