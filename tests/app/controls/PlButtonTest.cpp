// The touch button clicked and keyed as staff do, inside a modal dialog.
#include "app/controls/PlButton.h"
#include "support/ModalDriver.h"
#include "support/ScreenFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

class PlButtonTest : public TScreenTest {
protected:
    void SetUp() override
    {
        TScreenTest::SetUp();
        Dialog = std::make_unique<QDialog>();
        auto* column = new QVBoxLayout(Dialog.get());
        Edit = new QLineEdit(Dialog.get());
        Ok = new TplButton(Dialog.get());
        Ok->setObjectName(QStringLiteral("Ok"));
        Ok->SetCaptionA(QStringLiteral("決定"));
        // The results differ, 1 here and 2 for Cancel, so the value returned by exec tells which
        // button ended the dialog.
        Ok->SetModalResult(1);
        Cancel = new TplButton(Dialog.get());
        Cancel->SetCaptionA(QStringLiteral("ｷｬﾝｾﾙ"));
        Cancel->SetCancel(true);
        Cancel->SetModalResult(2);
        // The casts give the list one common type; a range-based for cannot deduce one from
        // QLineEdit and TplButton pointers.
        for (QWidget* w : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Ok), static_cast<QWidget*>(Cancel)})
            column->addWidget(w);
    }
    void TearDown() override
    {
        Dialog.reset();
        TScreenTest::TearDown();
    }

    std::unique_ptr<QDialog> Dialog;
    QLineEdit* Edit = nullptr;
    TplButton* Ok = nullptr;
    TplButton* Cancel = nullptr;
};

TEST_F(PlButtonTest, ANewButtonShowsItsNameUntilACaptionIsGiven)
{
    auto* fresh = new TplButton(Dialog.get());
    fresh->setObjectName(QStringLiteral("plButton3"));
    EXPECT_EQ(fresh->CaptionA().Caption, QStringLiteral("plButton3"));
    fresh->SetCaptionA(QStringLiteral("精算"));
    // The object name stands in for the caption only until one is set; from then on renaming the
    // button must not touch its text.
    fresh->setObjectName(QStringLiteral("SeisanButton"));   // a caption given stays
    EXPECT_EQ(fresh->CaptionA().Caption, QStringLiteral("精算"));
    EXPECT_EQ(Ok->CaptionA().Caption, QStringLiteral("決定"));
}

TEST_F(PlButtonTest, MouseClickEndsTheDialogWithItsResult)
{
    QSignalSpy clicks(Ok, &TplButton::Click);
    // exec does not return until the dialog ends, so the click has to come from a step that runs
    // while it is open.
    const int result = DriveModal([&] { return Dialog->exec(); },
                                  {[&](QWidget*) { QTest::mouseClick(Ok, Qt::LeftButton); }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(PlButtonTest, EnterOnTheFocusedButtonOnlyRunsClick)
{
    QSignalSpy clicks(Ok, &TplButton::Click);
    const int result = DriveModal([&] { return Dialog->exec(); }, {[&](QWidget*) {
        Ok->setFocus();
        QTest::keyClick(Ok, Qt::Key_Return);
        EXPECT_TRUE(Dialog->isVisible()) << "Enter must not set the dialog's result";
        EXPECT_EQ(clicks.count(), 1);
        // Enter leaves the dialog open, so the test ends it itself. The 5 belongs to neither
        // button and would not come back if Enter had set a result.
        Dialog->done(5);
    }});
    EXPECT_EQ(result, 5);
}

TEST_F(PlButtonTest, EscClicksTheCancelButtonFromAnyFieldButNotWithCtrl)
{
    const int result = DriveModal([&] { return Dialog->exec(); }, {[&](QWidget*) {
        // Keyboard focus needs an active window, so this precedes setFocus.
        QApplication::setActiveWindow(Dialog.get());
        Edit->setFocus();
        QTest::keyClick(Edit, Qt::Key_Escape, Qt::ControlModifier);
        EXPECT_TRUE(Dialog->isVisible()) << "Ctrl+Esc must do nothing";
        // Comes after the Ctrl+Esc check because it closes the dialog. QDialog's own handling of
        // Esc would return 0, so the 2 below proves that the Cancel button was clicked.
        QTest::keyClick(Edit, Qt::Key_Escape);
    }});
    EXPECT_EQ(result, 2);
}

// The first character starts at the left edge and the spare width goes into the gaps. For two
// characters it is 96 - 32 = 64, so the second starts at 2 + 16 + 64 = 82. For three, the gaps are
// 3 and 2, giving 0, 13 and 25. A single character has no gap: 2 + (96 - 16) / 2 = 42.
TEST(PlButtonRules, EvenAlignmentSpreadsCharacters)
{
    // "精算" (two 16-pixel characters) on a 100-pixel button: usable 2..98, so the second
    // character ends exactly at 98.
    EXPECT_EQ(EvenCharPositions({16, 16}, 2, 98), (std::vector<int>{2, 82}));
    // Five spare pixels over two gaps: 2 each, the remainder to the first gap.
    EXPECT_EQ(EvenCharPositions({10, 10, 10}, 0, 35), (std::vector<int>{0, 13, 25}));
    // One character is centred.
    EXPECT_EQ(EvenCharPositions({16}, 2, 98), (std::vector<int>{42}));
}

TEST(PlButtonRules, DisabledPictureIsGreyed)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    // qRgb makes an opaque pixel, so the comparison also covers the alpha value.
    pixel.setPixel(0, 0, qRgb(30, 60, 90));
    // (30 + 60 + 90) / 3 / 2 + 120 = 150 in every channel.
    EXPECT_EQ(GreyedImage(pixel).pixel(0, 0), qRgb(150, 150, 150));
}

TEST_F(PlButtonTest, DisabledLookDependsOnHasFocusOrDisableImage)
{
    TplButton button;
    button.resize(100, 40);
    button.SetCaptionA(QStringLiteral("精算"));
    // Taken while enabled, as the picture that the three disabled states are compared with.
    const QImage enabled = button.grab().toImage();
    button.setEnabled(false);
    EXPECT_NE(button.grab().toImage(), enabled) << "HasFocus on: embossed text";
    button.SetHasFocus(false);
    EXPECT_EQ(button.grab().toImage(), enabled) << "HasFocus and DisableImage off: as when enabled";
    button.SetDisableImage(true);
    EXPECT_NE(button.grab().toImage(), enabled);
}

TEST_F(PlButtonTest, RoundedButtonKeepsItsOutlineWhenResized)
{
    TplButton button;
    button.SetButtonStyle(bsRoundRect);
    button.show();
    // Resized after the style is set, so the outline has to be made anew; one kept from the old
    // size could cut off part of the button.
    button.resize(120, 50);
    EXPECT_FALSE(button.mask().isEmpty());
    EXPECT_FALSE(button.mask().contains(QPoint(0, 0))) << "the corner is cut";
    EXPECT_TRUE(button.mask().contains(QPoint(60, 25)));
    // The last column of a button 120 pixels wide is 119.
    EXPECT_GE(button.mask().boundingRect().right(), 119);
    button.SetButtonStyle(bsFlat);
    // An empty mask means that the widget is not clipped, so the flat style gets its full
    // rectangle back.
    EXPECT_TRUE(button.mask().isEmpty());
}

} // namespace
