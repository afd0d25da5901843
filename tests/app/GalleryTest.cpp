// Grabs every control and dialog of the frame, in each visual style, to PNG files under
// gallery/ in the test's build folder, for a look at them while building screens.
#include "app/controls/DateEditEx.h"
#include "app/controls/DateEditJP.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "app/controls/PlButton.h"
#include "app/forms/MenuBaseForm.h"
#include "app/forms/PassWordCheckForm.h"
#include "app/forms/SelectMonthForm.h"
#include "app/forms/WaitDialogForm.h"
#include "platform/Clock.h"
#include "support/FormTestSupport.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// Builds each widget with representative values, photographs it and stores the picture under its
// own name and that of the visual style. The single test body runs once per style: it applies the
// style, fills one window with the custom controls, then creates the menus and dialogs, passing
// each to Save. Save fails the test only when a picture can't be written or is one flat colour;
// whether it looks right is left to the person viewing it. All pictures share the folder and the
// pinned clock of the fixture.
class Gallery : public TFormTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A failed write leaves only this function, because ASSERT returns from the function it stands
    // in; the test then goes on to the next picture.
    void Save(QWidget& w, const QString& name)
    {
        w.show();
        // Lets pending layout and paint events run, so that the grab sees the widget at its final
        // size.
        QApplication::processEvents();
        const QImage image = w.grab().toImage();
        // "controls" in "Aqua Light Slate" becomes controls-Aqua_Light_Slate.png.
        const QString file = Folder() + u'/' + name + u'-' + QString::fromLatin1(GetParam()).replace(u' ', u'_') + u".png"_s;
        ASSERT_TRUE(image.save(file)) << file.toStdString();
        // Something was drawn: not one colour all over.
        const QRgb first = image.pixel(0, 0);
        // Every third pixel both ways is compared with the top left one, up to the first
        // difference; a row of 520 pixels needs at most 174 looks.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << file.toStdString();
        w.hide();
    }
    static QString Folder()
    {
        // The path is relative to the working directory. mkpath also succeeds when the folder
        // exists, so each Save may call this.
        QDir().mkpath(u"gallery"_s);
        return QDir(u"gallery"_s).absolutePath();
    }
    TPinnedClock Clock{QDateTime({2024, 2, 29}, {12, 0})};
};

TEST_P(Gallery, ControlsAndDialogs)
{
    ApplyVisualStyle(QString::fromLatin1(GetParam()));

    QWidget controls;
    // Height 0 is only a start: the layout's minimum size raises it until the rows fit.
    controls.resize(520, 0);
    auto* form = new QFormLayout(&controls);
    // The controls are children of the window on the stack, which deletes them when the body ends.
    auto* num = new TEditNumX(&controls);
    num->SetCommaDsp(true);
    num->SetFig(9);
    num->Setnum(1234567);
    form->addRow(u"TEditNumX 区切り"_s, num);
    auto* wide = new TEditNumX(&controls);
    wide->SetFig(4);
    wide->SetZeroDsp(true);
    wide->SetZenkaku(true);
    wide->Setnum(42);
    form->addRow(u"TEditNumX 全角"_s, wide);
    auto* amount = new TEditCurrency(&controls);
    amount->SetFig(10);
    amount->SetFigDecimal(2);
    amount->SetValue(Currency::FromScaled(123456700));
    form->addRow(u"TEditCurrency"_s, amount);
    auto* even = new TplButton(&controls);
    even->setFixedSize(100, 40);
    even->SetCaptionA({u"精算"_s, taEven});
    form->addRow(u"TplButton 均等"_s, even);
    auto* round = new TplButton(&controls);
    round->setFixedSize(140, 48);
    round->SetButtonStyle(bsRoundRect);
    round->SetRoundDiameter(16);
    round->SetGradBeginColor(QColor(255, 240, 200));
    round->SetGradEndColor(QColor(220, 160, 60));
    round->SetCaptionA(u"会計"_s);
    round->SetCaptionB(u"Check"_s);
    form->addRow(u"TplButton 角丸"_s, round);
    auto* off = new TplButton(&controls);
    off->setFixedSize(100, 32);
    off->SetButtonStyle(bsFlat);
    off->SetFlatFrameType(bffEtched);
    off->SetCaptionA(u"取消"_s);
    off->setEnabled(false);
    form->addRow(u"TplButton 無効"_s, off);
    auto* western = new TDateEditEx(&controls);
    western->SetD_Date({2024, 2, 29});
    form->addRow(u"TDateEditEx"_s, western);
    auto* era = new TDateEditEx(&controls);
    era->SetD_Gengo(true);
    // The first day of Reiwa; the next control shows the day before, the last of Heisei, so the
    // two pictures straddle the era change.
    era->SetD_Date({2019, 5, 1});
    form->addRow(u"TDateEditEx 元号"_s, era);
    auto* kanji = new TDateEditEx(&controls);
    kanji->SetD_Gengo(true);
    kanji->SetD_Kanji(true);
    kanji->SetD_Date({2019, 4, 30});
    form->addRow(u"TDateEditEx 漢字"_s, kanji);
    auto* jp = new TDateEditJP(&controls);
    jp->SetD_Date({2024, 2, 29});
    form->addRow(u"TDateEditJP"_s, jp);
    auto* jpWide = new TDateEditJP(&controls);
    jpWide->SetD_Zenkaku(true);
    // The last day of Showa.
    jpWide->SetD_Date({1989, 1, 7});
    form->addRow(u"TDateEditJP 全角"_s, jpWide);
    Save(controls, u"controls"_s);

    TMenuBaseForm menu;
    menu.SetTitle(u"日報メニュー"_s);
    for (int n = 1; n <= 5; ++n) menu.SetMenuItem(n, u"日報 "_s + QString::number(n), [] {});
    Save(menu, u"menu5"_s);
    TMenuBaseForm wideMenu;
    wideMenu.SetTitle(u"マスター設定"_s);
    for (int n = 1; n <= 30; ++n) wideMenu.SetMenuItem(n, u"設定項目 "_s + QString::number(n), [] {});
    Save(wideMenu, u"menu30"_s);
    TPassWordCheckForm password;
    Save(password, u"password"_s);
    TWaitDialogForm wait;
    wait.Label1->setText(u"現金出納データ集計中"_s);
    // A value of 4 in a range of 10 draws the bar partly filled.
    wait.ProgressBar1->setRange(0, 10);
    wait.ProgressBar1->setValue(4);
    Save(wait, u"wait"_s);
    TWaitDialog2Form wait2;
    wait2.setWindowTitle(u"会員仮登録"_s);
    wait2.Label1->setText(u"カード処理中"_s);
    Save(wait2, u"wait2"_s);
    TSelectMonthForm month;
    Save(month, u"selectmonth"_s);
}

// Test names may not contain blanks, so "Aqua Light Slate" runs as AquaLightSlate.
INSTANTIATE_TEST_SUITE_P(Styles, Gallery, ::testing::Values("Auric", "Aqua Light Slate", "Windows"),
                         [](const auto& info) { return QString::fromLatin1(info.param).remove(u' ').toStdString(); });

} // namespace
