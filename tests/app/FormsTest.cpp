// The base forms driven as staff do: keys between fields, Esc, the drawer keys, fitting to
// the screen, the report date fields and the numbered menus.
#include "app/DrawerService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "app/forms/MenuBaseForm.h"
#include "app/forms/FormScaling.h"
#include "platform/Clock.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A screen with three bound fields, a combo box and a free text field, laid out in design
// pixels on a 683 × 384 form.
class FieldsForm : public TBaseForm {
public:
    FieldsForm() : TBaseForm(u"FieldsForm"_s)
    {
        resize(683, 384);
        First = new TEditNumX(this);
        Second = new TEditNumX(this);
        Combo = new QComboBox(this);
        Combo->addItems({u"一"_s, u"二"_s, u"三"_s});
        Third = new TEditNumX(this);
        Free = new QLineEdit(this);
        int y = 10;
        for (QWidget* w : {static_cast<QWidget*>(First), static_cast<QWidget*>(Second), static_cast<QWidget*>(Combo),
                           static_cast<QWidget*>(Third), static_cast<QWidget*>(Free)}) {
            w->setGeometry(100, y, 100, 30);
            y += 40;
        }
        CloseButton()->setGeometry(560, 330, 100, 40);
        BindFieldKeys({First, Second, Combo, Third});
    }
    TEditNumX* First;
    TEditNumX* Second;
    QComboBox* Combo;
    TEditNumX* Third;
    QLineEdit* Free;
};

class BaseFormTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Form = std::make_unique<FieldsForm>();
        ShowActive(*Form);
        Form->First->setFocus();
    }
    void TearDown() override
    {
        Form.reset();
        TFormTest::TearDown();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(QApplication::focusWidget(), key, mods); }

    std::unique_ptr<FieldsForm> Form;
};

TEST_F(BaseFormTest, EnterAndArrowsMoveBetweenFieldsInTabOrder)
{
    QTest::keyClicks(Form->First, u"12"_s);
    Key(Qt::Key_Return);
    EXPECT_TRUE(Form->Second->hasFocus());
    Key(Qt::Key_Down);
    EXPECT_TRUE(Form->Combo->hasFocus());
    Key(Qt::Key_Up);
    EXPECT_TRUE(Form->Second->hasFocus());
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_TRUE(Form->Third->hasFocus());
    EXPECT_EQ(Form->First->num(), 12);
}

TEST_F(BaseFormTest, AltDownAndSpaceOpenTheComboListInsteadOfMovingOn)
{
    Form->Combo->setFocus();
    Key(Qt::Key_Space);
    EXPECT_TRUE(Form->Combo->view()->isVisible());
    QTest::keyClick(Form->Combo->view(), Qt::Key_Escape);   // closes the list, not the form
    EXPECT_TRUE(Form->isVisible());
    Form->Combo->setFocus();
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Form->Combo->view()->isVisible());
    Form->Combo->hidePopup();
}

TEST_F(BaseFormTest, DrawerKeysFromAnyFieldButDTypesNormally)
{
    std::vector<TDrawerStatus> opened;
    const TDrawerOpener previous = SetDrawerOpener([&](TDrawerStatus s) { opened.push_back(s); });
    Form->Free->setFocus();
    Key(Qt::Key_D);
    EXPECT_EQ(Form->Free->text(), u"d"_s);
    Key(Qt::Key_D, Qt::AltModifier);
    Form->Second->setFocus();
    Key(Qt::Key_Pause);
    EXPECT_EQ(opened, (std::vector<TDrawerStatus>{dsExchange, dsExchange}));
    EXPECT_EQ(Form->Free->text(), u"d"_s);
    SetDrawerOpener(previous);
}

TEST_F(BaseFormTest, DrawerFailureIsShownNotThrown)
{
    TPromptsInstalled prompts;
    const TDrawerOpener previous = SetDrawerOpener([](TDrawerStatus) { throw std::runtime_error("drawer offline"); });
    Key(Qt::Key_Pause);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"drawer offline"_s);
    SetDrawerOpener(previous);
}

// The keyboard alone works a form: Enter on a focused button presses it once (a plain button is
// never the default, so before this the second Enter did nothing), a disabled one stays
// unpressed, and a check box is not toggled by Enter.
TEST_F(BaseFormTest, EnterPressesTheFocusedButtonOnly)
{
    auto* add = new QPushButton(u"明細追加"_s, Form.get());
    auto* box = new QCheckBox(u"確認"_s, Form.get());
    int pressed = 0;
    QObject::connect(add, &QPushButton::clicked, [&] { ++pressed; });
    add->show();
    box->show();
    Form->Free->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(pressed, 0) << "Enter in a field presses no button";
    add->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    Key(Qt::Key_Enter);
    EXPECT_EQ(pressed, 2);
    add->setEnabled(false);
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(pressed, 2);
    box->setFocus();
    Key(Qt::Key_Return);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(BaseFormTest, EscClosesWithCancel)
{
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), mrCancel);
}

// A report's preview is a window the screen owns: Esc while it is open closes it, and only the
// next Esc the screen, whose search would otherwise be lost behind the preview.
TEST_F(BaseFormTest, EscClosesAnOpenPreviewBeforeTheForm)
{
    auto* preview = new QDialog(Form.get());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    const QPointer<QDialog> watched(preview);
    // The user clicks back into the screen and presses Esc there.
    ShowActive(*Form);
    Form->First->setFocus();
    Key(Qt::Key_Escape);
    EXPECT_TRUE(watched.isNull() || !watched->isVisible()) << "the preview stays open";
    EXPECT_TRUE(Form->isVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(BaseFormTest, FillsTheScreenScaledFromTheDesignSize)
{
    const QRect screen = Form->screen()->geometry();
    EXPECT_EQ(Form->pos(), screen.topLeft());
    EXPECT_EQ(Form->size(), screen.size());
    // The width share is the smaller one on the test screen: everything grows by W / 683.
    const double factor = double(screen.width()) / 683;
    ASSERT_LT(screen.width() * 100 / 683, screen.height() * 100 / 384);
    EXPECT_EQ(Form->Second->geometry(), QRect(qRound(100 * factor), qRound(50 * factor), qRound(100 * factor), qRound(30 * factor)));
    EXPECT_EQ(Form->font().pixelSize(), qRound(16 * factor));
}

TEST_F(BaseFormTest, DraggingLeavesTheFormWhereItIs)
{
    const QPoint at = Form->pos();
    Form->move(at + QPoint(40, 30));
    QTRY_COMPARE(Form->pos(), at);
}

TEST(FormScalingRules, ByTheSmallerShare)
{
    // 1366 × 768 screen, 1024 × 768 form: heights give 100 %, widths 133 %: by height.
    EXPECT_DOUBLE_EQ(FillScale({1366, 768}, {1024, 768}), 1.0);
    // 800 × 600 screen, 683 × 384 form: widths give 117 %, heights 156 %: by width.
    EXPECT_DOUBLE_EQ(FillScale({800, 600}, {683, 384}), 800.0 / 683);
    // A tie scales by width.
    EXPECT_DOUBLE_EQ(FillScale({200, 100}, {100, 50}), 2.0);
    // Menus and dialogs against the 1366 × 768 design screen.
    EXPECT_DOUBLE_EQ(DesignScale({800, 600}, {648, 523}), 600.0 / 768);
    EXPECT_DOUBLE_EQ(DesignScale({1920, 1080}, {400, 100}), 1920.0 / 1366);
}

class MenuTest : public TFormTest {};

TEST_F(MenuTest, FiveItemsInOneCentredColumnChosenByNumber)
{
    TPromptsInstalled prompts;
    std::vector<int> chosen;
    DriveModal([&] {
        TMenuBaseForm menu;
        menu.SetTitle(u"日報メニュー"_s);
        for (int n = 1; n <= 5; ++n) menu.SetMenuItem(n, u"項目"_s + QString::number(n), [&chosen, n] { chosen.push_back(n); });
        return menu.Execute();
    }, {[&](QWidget* w) {
        auto& menu = *static_cast<TMenuBaseForm*>(w);
        for (int n = 1; n <= 36; ++n) EXPECT_EQ(menu.SpeedButton(n)->isVisible(), n <= 5) << n;
        EXPECT_FALSE(menu.SpeedButton(1)->icon().isNull()) << "the number glyph";
        // 648 pixels wide before scaling, the column centred in it.
        const double factor = DesignScale(menu.screen()->geometry().size(), {648, 523});
        EXPECT_EQ(menu.width(), qRound(648 * factor));
        EXPECT_EQ(menu.SpeedButton(3)->x(), qRound((648 - 314) / 2 * factor));
        TEditNumX* number = menu.NumberEdit();
        QTest::keyClicks(number, u"7"_s);
        QTest::keyClick(number, Qt::Key_Return);
        EXPECT_EQ(number->num(), 0);
        QTest::keyClicks(number, u"3"_s);
        QTest::keyClick(number, Qt::Key_Return);
        QTest::mouseClick(menu.SpeedButton(5), Qt::LeftButton);
        EXPECT_EQ(chosen, (std::vector<int>{3, 5}));
        QTest::keyClicks(number, u"0"_s);
        QTest::keyClick(number, Qt::Key_Return);
        EXPECT_FALSE(menu.isVisible());
    }});
    EXPECT_TRUE(prompts->Prompts.empty());
}

TEST_F(MenuTest, FailingItemIsReportedAndItsButtonComesBack)
{
    TPromptsInstalled prompts;
    TMenuBaseForm menu;
    menu.SetMenuItem(1, u"壊れた項目"_s, [&] {
        EXPECT_FALSE(menu.SpeedButton(1)->isEnabled()) << "disabled while its screen runs";
        throw std::runtime_error("report failed");
    });
    ShowActive(menu);
    QTest::mouseClick(menu.SpeedButton(1), Qt::LeftButton);
    EXPECT_TRUE(menu.SpeedButton(1)->isEnabled());
    EXPECT_TRUE(menu.isVisible());
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"report failed"_s);
}

TEST(VisualStyles, AppliedFromTheirNames)
{
    TScreenGuard screen;
    EXPECT_EQ(VisualStyleNames(), (QStringList{u"Auric"_s, u"Aqua Light Slate"_s, u"Windows"_s}));
    for (const QString& name : VisualStyleNames()) {
        ApplyVisualStyle(name);
        EXPECT_FALSE(qApp->styleSheet().isEmpty()) << name.toStdString();
        EXPECT_EQ(CurrentVisualStyle(), name);
    }
    ApplyVisualStyle(u"Glow"_s);   // not one of ours: the platform's look
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST(VisualStyles, JapaneseFontNamesMapToInstalledFonts)
{
    TScreenGuard screen;
    EXPECT_EQ(QFontInfo(QFont(u"ＭＳ Ｐゴシック"_s)).family(), u"Noto Sans CJK JP"_s);
    EXPECT_EQ(QFontInfo(QFont(u"Meiryo UI"_s)).family(), u"Noto Sans CJK JP"_s);
    EXPECT_EQ(QFontInfo(QFont(u"ＭＳ 明朝"_s)).family(), u"Noto Serif CJK JP"_s);
}

} // namespace
