// "男子・女子選択": "キャスト" answers 1 and "スタッフ" 6; there is no close button, Esc still
// closes it; it stands in the middle of the screen at its own size.

#include "app/forms/SelectStaffCastForm.h"
#include "support/FormTestSupport.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Opens the dialog through DriveModal, which hands the open window to a step that inspects it and
// then clicks or presses a key; the value Execute returns is the answer checked.
class SelectStaffCastFormTest : public TFormTest {};

TEST_F(SelectStaffCastFormTest, TheButtonsAnswerCastOrStaff)
{
    struct TCase {
        const char* Button;
        int Result;
    };
    for (const TCase& c : {TCase{"CastButton", mrOk}, TCase{"StaffButton", mrYes}}) {
        // A new form for each case, so the second answer cannot be left over from the first.
        TSelectStaffCastForm form;
        const int result = DriveModal([&] { return form.Execute(); },
                                      {[&](QWidget* w) {
                                          EXPECT_EQ(w->windowTitle(), u"男子・女子選択"_s);
                                          EXPECT_EQ(Child<QPushButton>(w, u"CastButton"_s)->text(), u"キャスト"_s);
                                          EXPECT_EQ(Child<QPushButton>(w, u"StaffButton"_s)->text(), u"スタッフ"_s);
                                          // The button exists but is hidden. This is checked while
                                          // the dialog is open, since a closed window's buttons
                                          // are never visible.
                                          EXPECT_FALSE(Child<QPushButton>(w, u"CloseButton"_s)->isVisible());
                                          EXPECT_LT(w->width(), w->screen()->availableGeometry().width());
                                          // The click comes last because it ends the dialog.
                                          QTest::mouseClick(Child<QPushButton>(w, QString::fromLatin1(c.Button)),
                                                            Qt::LeftButton);
                                      }});
        EXPECT_EQ(result, c.Result) << c.Button;
    }
    TSelectStaffCastForm form;
    EXPECT_EQ(DriveModal([&] { return form.Execute(); }, {[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}),
              mrCancel);
}

} // namespace
