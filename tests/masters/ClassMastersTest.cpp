// The class menu and the class masters as the staff use them: the menu opens every screen,
// and each screen stores what was typed, reloads what this terminal keeps in memory and tells
// the others only once its save committed; failures are shown and keep the edit.

#include "app/MainScreenServices.h"

#include <QAbstractItemDelegate>
#include "app/SystemPreset.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "masters/CategoryPresetForm.h"
#include "masters/ChargeRankNamePresetForm.h"
#include "masters/ClassPresetMenuForm.h"
#include "masters/CreditCardPresetForm.h"
#include "masters/MasterScreenFixture.h"
#include "masters/MasterScreens.h"
#include "masters/MemberClassPresetForm.h"
#include "masters/MenuClassPresetForm.h"
#include "masters/RoomClassPresetForm.h"
#include "masters/UriageClassPresetForm.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/TaxDataModule.h"
#include "startup/TerminalNotices.h"

#include <QColorDialog>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class ClassMastersTest : public TMasterScreenTest {
protected:
    void SetUp() override
    {
        TMasterScreenTest::SetUp();
        SystemPreset.ServiceChargeRate[1] = 10;
        SystemPreset.ServiceChargeRate[2] = 15;
    }
    void TearDown() override
    {
        SystemPreset = {};
        TMasterScreenTest::TearDown();
    }
    template <class Form>
    int Run(Form& form, TModalStep step)
    {
        return DriveModal([&] { return form.Execute(); }, {std::move(step)});
    }

};

// The settings menu reaches the table master and the class menu through the registry; the
// class menu opens every screen of its buttons, holding the button while the screen runs.
TEST_F(ClassMastersTest, TheRegistryOpensTheTableMasterAndTheClassMenuWhichOpensEveryScreen)
{
    TMainScreenServices screens;
    RegisterMasterScreens(screens, Modules());
    ASSERT_TRUE(screens.SettingScreens[ssRoomPreset]);
    ASSERT_TRUE(screens.SettingScreens[ssClassPresetMenu]);
    QStringList opened;
    auto close = [&](QWidget* screen) {
        opened << screen->windowTitle();
        QTest::keyClick(screen, Qt::Key_Escape);
    };
    DriveModal([&] { screens.SettingScreens[ssRoomPreset](nullptr); return 0; }, {close});
    DriveModal([&] { screens.SettingScreens[ssClassPresetMenu](nullptr); return 0; }, {[&](QWidget* m) {
                   auto* menu = qobject_cast<TMenuBaseForm*>(m);
                   ASSERT_NE(menu, nullptr);
                   opened << menu->windowTitle();
                   EXPECT_FALSE(menu->SpeedButton(12)->isVisible()) << "the material classes come with the stock";
                   for (int n = 1; n <= 11; ++n)
                       DriveModal(
                           [&] {
                               QTest::mouseClick(menu->SpeedButton(n), Qt::LeftButton);
                               return 0;
                           },
                           {[&, n](QWidget* screen) {
                               EXPECT_FALSE(menu->SpeedButton(n)->isEnabled()) << "held while its screen runs";
                               close(screen);
                           }});
                   EXPECT_TRUE(menu->SpeedButton(1)->isEnabled());
                   QTest::keyClick(m, Qt::Key_Escape);
               }});
    EXPECT_EQ(opened, (QStringList{u"テーブル情報設定"_s, u"各種区分設定"_s, u"テーブル種別設定"_s, u"料金ランク名設定"_s,
                                   u"会員区分設定"_s, u"商品区分設定"_s, u"出金項目設定"_s, u"会員分類設定"_s,
                                   u"売上区分設定"_s, u"キャスト区分設定"_s, u"案内所設定"_s, u"立替金項目設定"_s,
                                   u"クレジットカード設定"_s}));
}

// The names of classes 98 and 99 stay; closing posts a pending edit, and a close that cannot
// store it says so and keeps the screen with the edit.
TEST_F(ClassMastersTest, TableClassesAreRenamedAndClosingStoresThePendingName)
{
    auto holder = Hold(u"UPDATE \"RoomClass\" SET \"ClassName\" = \"ClassName\" WHERE \"ClassCode\" = 5"_s);
    TRoomClassPresetForm form(Db());
    QStringList messages;
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"98"_s);
        EXPECT_FALSE(Child<QLineEdit>(w, u"ClassNameEdit"_s)->isEnabled());
        ClickRow(w, 0, u"05"_s);
        EXPECT_TRUE(Child<QLineEdit>(w, u"ClassNameEdit"_s)->isEnabled());
        Retype(w, u"ClassNameEdit"_s, u"ＶＩＰルーム"_s);
        messages = Answer([&] { Click(w, "CloseButton"); });
        EXPECT_TRUE(w->isVisible()) << "the close failed: the screen stays";
        EXPECT_EQ(Child<QLineEdit>(w, u"ClassNameEdit"_s)->text(), u"ＶＩＰルーム"_s);
        holder->Rollback();
        Click(w, "CloseButton");
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"テーブル種別登録で問題が発生しました。"_s)) << messages[0].toStdString();
    EXPECT_EQ(Column(u"SELECT \"ClassName\" FROM \"RoomClass\" WHERE \"ClassCode\" = 5"_s), QStringList{u"ＶＩＰルーム"_s});
}

// A rank's name and service-rate pattern: stored, reloaded here, announced to the others
// after the commit only.
TEST_F(ClassMastersTest, ChargeRankNamesReloadHereAndTellTheOthersAfterTheCommit)
{
    TChargeRankNamePresetForm form(Db(), Modules().Charges(), Sockets());
    std::vector<quint8> afterFailure;
    Run(form, [&](QWidget* w) {
        auto* patterns = Child<QComboBox>(w, u"ServiceRatePatternList"_s);
        EXPECT_EQ(patterns->itemText(0), u"設定１(10%)"_s);
        EXPECT_EQ(patterns->itemText(1), u"設定２(15%)"_s);
        ClickRow(w, 0, u"02"_s);
        Retype(w, u"RankNameEdit"_s, u"ＶＩＰ料金"_s);
        Choose(w, u"ServiceRatePatternList"_s, u"設定２(15%)"_s);
        auto holder = Hold(u"UPDATE \"ChargeRankName\" SET \"RankName\" = \"RankName\" WHERE \"RankCode\" = 2"_s);
        Answer([&] { Click(w, "ExecButton"); });
        afterFailure = ReceivedNotices();
        EXPECT_EQ(Modules().Charges().GetChargeRankName(2), u"料金ランク2"_s) << "nothing reloaded";
        holder->Rollback();
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    EXPECT_TRUE(afterFailure.empty()) << "no notice for a failed save";
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scChargeRankName});
    EXPECT_EQ(Modules().Charges().GetChargeRankName(2), u"ＶＩＰ料金"_s);
    EXPECT_EQ(Modules().Charges().GetServiceRatePattern(2), 1);
}

// The fields are plain: a typed code that exists takes the fields' values; a code without a
// row adds that class.
TEST_F(ClassMastersTest, AMemberClassIsStoredUnderTheCodeTyped)
{
    Data().Execute(u"DELETE FROM \"MemberClass\" WHERE \"ClassCode\" = 42"_s);
    TMemberClassPresetForm form(Db());
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"03"_s);
        EXPECT_EQ(Child<QLineEdit>(w, u"NameEdit"_s)->text(), u"会員区分３"_s);
        Retype(w, u"NameEdit"_s, u"ゴールド"_s);
        TypeNumber(w, u"AdmissionFeeEdit"_s, u"10000"_s);
        TypeNumber(w, u"AdmissionLimitEdit"_s, u"12"_s);
        Choose(w, u"AdmissionLimitUnitList"_s, u"ヶ月"_s);
        TypeNumber(w, u"CodeEdit"_s, u"5"_s);
        Click(w, "ExecButton");
        ClickRow(w, 0, u"03"_s);
        TypeNumber(w, u"CodeEdit"_s, u"42"_s);
        Retype(w, u"NameEdit"_s, u"プラチナ"_s);
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    EXPECT_EQ(Column(u"SELECT \"ClassCode\" || ' ' || \"Name\" || ' ' || CAST(\"AdmissionFee\" AS INTEGER) || ' ' || "
                     "\"AdmissionLimit\" || ' ' || \"AdmissionLimitUnit\" FROM \"MemberClass\" "
                     "WHERE \"ClassCode\" IN (3, 5, 42) ORDER BY \"ClassCode\""_s),
              (QStringList{u"3 会員区分３ 0 0 0"_s, u"5 ゴールド 10000 12 2"_s, u"42 プラチナ 0 0 0"_s}));
}

TEST_F(ClassMastersTest, AMenuClassColourCancelledKeepsTheOldOneAndRegisteredIsStored)
{
    auto pick = [](const QColor& color) {
        return [color](QWidget* dialog) {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            ASSERT_NE(colors, nullptr);
            colors->setCurrentColor(color);
            colors->accept();
        };
    };
    TMenuClassPresetForm form(Modules().Menu());
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"07"_s);
        DriveModal([&] { Click(w, "ColorSelectButton"); return 0; }, {pick(Qt::red)});
        EXPECT_TRUE(Child<QPushButton>(w, u"SampleButton"_s)->styleSheet().contains(u"#ff0000"_s));
        Click(w, "CancelButton");
        EXPECT_TRUE(Child<QPushButton>(w, u"SampleButton"_s)->styleSheet().contains(u"#000000"_s));
        DriveModal([&] { Click(w, "ColorSelectButton"); return 0; }, {pick(QColor(0, 0, 255))});
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    // Windows colour values keep red in the low byte: blue is 0xFF0000.
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"DisplayColor\" FROM \"MenuClass\" WHERE \"Code\" = 7"_s), 0xFF0000);
}

// Types text into the cell of the list's current row and column, as staff do: F2, the text, and
// Enter (which moves on, storing a row left), or without Enter the cell left as a click elsewhere
// leaves it (its text goes into the row).
void TypeIntoCell(QTableView* grid, int column, const QString& text, bool enter = true)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (enter) {
        QTest::keyClick(editor, Qt::Key_Return);
    } else {
        emit grid->itemDelegate()->commitData(editor);
        emit grid->itemDelegate()->closeEditor(editor);
    }
    QApplication::processEvents();   // the list takes the cell's text once the event loop runs
}

TEST_F(ClassMastersTest, CategoryDetailsAreNumberedFromZeroAndATakenNumberIsRefused)
{
    TCategoryPresetForm form(Db());
    QStringList messages;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   ClickRow(w, 0, u"02"_s, "ClassGrid");
                   QTableView* details = Grid(w, "DetailGrid");
                   // Enter on the new last row's name stores it, as 登録 does.
                   for (const QString& name : {u"golf"_s, u"fishing"_s}) {
                       Click(w, "InsertDetailButton");
                       TypeIntoCell(details, 1, name);
                       EXPECT_FALSE(Child<QWidget>(w, u"RegistDetailButton"_s)->isVisible()) << name.toStdString();
                   }
                   EXPECT_EQ(details->model()->index(1, 0).data().toString(), u"1"_s);
                   // The second detail renumbered to the first one's number.
                   ClickRow(w, 1, u"fishing"_s, "DetailGrid");
                   TypeIntoCell(details, 0, u"0"_s);
                   messages = Answer([&] { Click(w, "RegistDetailButton"); });
                   Click(w, "CancelDetailButton");
                   // Deleting asks with the name, No preselected.
                   ClickRow(w, 1, u"golf"_s, "DetailGrid");
                   messages << Answer([&] { Click(w, "DeleteDetailButton"); }, {u"はい"_s});
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(messages, (QStringList{u"その番号は既に登録されています"_s, u"「golf」を削除しますか？"_s}));
    EXPECT_EQ(Column(u"SELECT \"CategoryNo\" || ' ' || \"DetailNo\" || ' ' || \"Name\" FROM \"MemberCategoryDetail\""_s),
              QStringList{u"2 1 fishing"_s});
}

// Closing stores a category's pending name; when that fails, the error is shown and the
// screen stays with the name typed.
TEST_F(ClassMastersTest, ACategoryNamePendingAtCloseIsStoredOrItsErrorShown)
{
    auto holder = Hold(u"UPDATE \"MemberCategory\" SET \"Name\" = \"Name\" WHERE \"Category\" = 3"_s);
    TCategoryPresetForm form(Db());
    QStringList messages;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   ClickRow(w, 0, u"03"_s, "ClassGrid");
                   QTableView* categories = Grid(w, "ClassGrid");
                   TypeIntoCell(categories, 1, u"golf"_s, false);
                   messages = Answer([&] { Click(w, "CloseButton"); });
                   EXPECT_TRUE(w->isVisible()) << "the close failed: the screen stays";
                   EXPECT_EQ(categories->model()->index(categories->currentIndex().row(), 1).data().toString(),
                             u"golf"_s);
                   holder->Rollback();
                   Click(w, "CloseButton");
               }});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"会員分類設定の記録で問題が発生しました"_s)) << messages[0].toStdString();
    EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"MemberCategory\" WHERE \"Category\" = 3"_s), QStringList{u"golf"_s});
}

// A sales class's tax flag: this terminal taxes by it at once, the others are told; a failed
// save says why (not only a beep) and tells nobody.
TEST_F(ClassMastersTest, ASalesClassTaxFlagTaxesAtOnceHereAndIsAnnounced)
{
    Data().UriageClass(30, u"フード"_s, 1);
    TTaxDataModule& tax = Modules().Tax();
    tax.LoadClassFlags();
    ASSERT_EQ(tax.GetTaxFlag(30), 1);
    // This terminal's messaging tied to its modules, as the start-up ties them.
    ConnectTerminalNotices(*Sockets(), Modules());
    TUriageClassPresetForm form(Modules().Uriage());
    QStringList messages;
    std::vector<quint8> afterFailure;
    Run(form, [&](QWidget* w) {
        ClickRow(w, 1, u"フード"_s);
        QTest::keyClick(Grid(w), Qt::Key_Return);
        EXPECT_TRUE(Child<QComboBox>(w, u"Tax1FlagList"_s)->hasFocus()) << "Enter goes to the tax list";
        Choose(w, u"Tax1FlagList"_s, u"内税"_s);
        auto holder = Hold(u"UPDATE \"UriageClass\" SET \"Name\" = \"Name\" WHERE \"Code\" = 30"_s);
        messages = Answer([&] { Click(w, "ExecButton"); });
        afterFailure = ReceivedNotices();
        EXPECT_EQ(tax.GetTaxFlag(30), 1);
        holder->Rollback();
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"売上区分登録で問題が発生しました。"_s)) << messages[0].toStdString();
    EXPECT_TRUE(afterFailure.empty());
    EXPECT_EQ(tax.GetTaxFlag(30), 2);
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scTaxPreset});
}

// The card company's name lives in its settlement class: the name and the fee are stored
// together or not at all.
TEST_F(ClassMastersTest, ACardCompanysNameAndFeeAreStoredTogetherOrNotAtAll)
{
    const int code = int(Data().ScalarInt(u"SELECT MIN(C.\"Code\") FROM \"CreditCardFee\" C, \"SeisanClass\" S "
                                          "WHERE C.\"Code\" = S.\"Code\""_s));
    const QString stored = Column(u"SELECT \"Name\" FROM \"SeisanClass\" WHERE \"Code\" = %1"_s.arg(code)).value(0);
    TCreditCardPresetForm form(Db());
    QStringList messages;
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, QString::number(code));
        Child<QLineEdit>(w, u"NameEdit"_s)->setFocus();
        Retype(w, u"NameEdit"_s, u"ＶＩＳＡ"_s);
        Choose(w, u"CardFeeList"_s, u"なし"_s);
        auto holder = Hold(u"UPDATE \"CreditCardFee\" SET \"CardFee\" = \"CardFee\" WHERE \"Code\" = %1"_s.arg(code));
        messages = Answer([&] { Click(w, "ExecButton"); });
        EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"SeisanClass\" WHERE \"Code\" = %1"_s.arg(code)).value(0), stored)
            << "the name written first went back with the fee";
        EXPECT_EQ(Child<QLineEdit>(w, u"NameEdit"_s)->text(), u"ＶＩＳＡ"_s) << "the edit stays";
        holder->Rollback();
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"クレジットカード登録で問題が発生しました。"_s));
    EXPECT_EQ(Column(u"SELECT S.\"Name\" || ' ' || C.\"CardFee\" FROM \"CreditCardFee\" C, \"SeisanClass\" S "
                     "WHERE C.\"Code\" = S.\"Code\" AND C.\"Code\" = %1"_s.arg(code)),
              QStringList{u"ＶＩＳＡ 0"_s});
}

} // namespace
