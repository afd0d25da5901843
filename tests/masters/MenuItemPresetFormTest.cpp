// The menu item master as the staff use it: entering items with the defaults of a new item,
// the free code, what a price does to "無料商品", the refused barcode and price, deleting and
// moving an item (refused while it is on an open bill), and the reload and notice on closing.

#include "app/controls/EditNumX.h"
#include "masters/MasterScreenFixture.h"
#include "masters/MenuItemPresetForm.h"
#include "masters/MenuItemRules.h"
#include "model/MenuItemDataModule.h"
#include "model/UriageDataModule.h"

#include <QCheckBox>
#include <QLayout>

using namespace Qt::StringLiterals;

namespace {

class MenuItemPresetFormTest : public TMasterScreenTest {
protected:
    int Run(TMenuItemPresetForm& form, TModalStep step)
    {
        return DriveModal([&] { return form.Execute(); }, {std::move(step)});
    }
    static QCheckBox* Flag(QWidget* form, const QString& field) { return Child<QCheckBox>(form, field + u"Check"_s); }
    qint64 Scalar(const QString& sql) { return Data().ScalarInt(sql); }
};

// A new database: a whisky bottle, a set of three drinks and a nomination, entered as the
// staff would; the cache the bill reads has them at their prices and terms once the screen closes.
TEST_F(MenuItemPresetFormTest, ItemsAreEnteredWithTheDefaultsAndReachTheBillsCacheOnClosing)
{
    TMenuItemDataModule& menu = Modules().Menu();
    TMenuItemPresetForm form(menu, Sockets());
    Run(form, [&](QWidget* w) {
        const std::vector<std::tuple<QString, QString, QString>> items = {
            {u"ウイスキーボトル"_s, u"12000"_s, u"外税"_s},
            {u"ドリンク３杯セット"_s, u"3000"_s, u"内税"_s},
            {u"本指名"_s, u"0"_s, u"非課税"_s}};
        for (const auto& [name, price, tax] : items) {
            Grid(w)->setFocus();
            QTest::keyClick(Grid(w), Qt::Key_Insert);
            EXPECT_TRUE(Flag(w, u"ChargeFree"_s)->isChecked()) << "a new item starts free";
            EXPECT_TRUE(Flag(w, u"ReceiptPrint"_s)->isChecked());
            EXPECT_FALSE(Flag(w, u"KOSNoOrder"_s)->isChecked());
            Retype(w, u"NameEdit"_s, name);
            TypeNumber(w, u"PriceEdit"_s, price);
            Choose(w, u"Tax1FlagList"_s, tax);
            // A price other than 0 ends "無料商品" and locks the box.
            EXPECT_EQ(Flag(w, u"ChargeFree"_s)->isChecked(), price == u"0"_s) << name.toStdString();
            EXPECT_EQ(Flag(w, u"ChargeFree"_s)->isEnabled(), price == u"0"_s) << name.toStdString();
            if (name == u"本指名"_s) QTest::mouseClick(Flag(w, u"ServiceInclude"_s), Qt::LeftButton);
            Click(w, "ExecButton");
        }
        EXPECT_EQ(Grid(w)->model()->rowCount(), 3);
        EXPECT_TRUE(ReceivedNotices().empty()) << "nothing is announced before closing";
        Click(w, "CloseButton");
    });
    EXPECT_EQ(Column(u"SELECT \"Code\" || ' ' || \"Name\" || ' ' || CAST(\"Price\" AS INTEGER) || ' ' || \"Tax1Flag\" "
                     "|| ' ' || \"ChargeFree\" || ' ' || \"UriageCode\" || ' ' || \"Tax2Flag\" FROM \"MenuItem\" ORDER BY 1"_s),
              (QStringList{u"1 ウイスキーボトル 12000 1 0 10 3"_s, u"2 ドリンク３杯セット 3000 2 0 10 3"_s,
                           u"3 本指名 0 0 1 10 3"_s}));
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scMenuItem});
    const TMyMenuItem& whisky = menu.GetMenuItem(1);
    EXPECT_EQ(whisky.Price, Currency(12000));
    EXPECT_EQ(whisky.Tax1Flag, tfExclusive);
    EXPECT_TRUE(whisky.OptionFlag.Has(opReceiptPrint));
    EXPECT_FALSE(whisky.OptionFlag.Has(opChargeFree));
    EXPECT_TRUE(menu.GetMenuItem(3).OptionFlag.Has(opChargeFree));
    EXPECT_TRUE(menu.GetMenuItem(3).OptionFlag.Has(opServiceInclude));
    // The bill sells them at those prices.
    EXPECT_EQ(Modules().Uriage().AddMeisaiOrder(0, 1, 2, 0, {}), Currency(24000));
    EXPECT_EQ(Modules().Uriage().AddMeisaiOrder(0, 2, 1, 0, {}), Currency(3000));
}

// The screen keeps within 1366 x 768, the screen it is designed for (shown there at its design
// size): what its layout needs at that size, frame margins included, is no more than that.
TEST_F(MenuItemPresetFormTest, TheScreenFitsA1366By768Display)
{
    TMenuItemPresetForm form(Modules().Menu(), Sockets());
    ASSERT_EQ(form.size(), QSize(1366, 768));
    form.ensurePolished();
    for (QWidget* child : form.findChildren<QWidget*>()) child->ensurePolished();
    form.layout()->activate();
    const QSize needed = form.layout()->totalMinimumSize();
    EXPECT_LE(needed.width(), 1366) << needed.width() << " x " << needed.height();
    EXPECT_LE(needed.height(), 768) << needed.width() << " x " << needed.height();
    if (const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(form.grab().save(dir + u"/menu-items-1366.png"_s));
    }
}

// The proposal: up from the current item, down from it when the codes above are taken; a
// duplicate barcode or a taken code is refused with a clear message and nothing written.
TEST_F(MenuItemPresetFormTest, FreeCodeAndRefusedBarcodeAndCode)
{
    Data().MenuItem({.Code = 997, .Name = u"ビール"_s, .Price = 800}).MenuItem({.Code = 999, .Name = u"焼酎"_s, .Price = 600});
    Data().Execute(u"UPDATE \"MenuItem\" SET \"Barcode\" = '4901234567894' WHERE \"Code\" = 997"_s);
    TMenuItemDataModule menu(Db());
    TMenuItemPresetForm form(menu, nullptr);
    QStringList messages;
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"999"_s);
        Click(w, "InsertButton");
        EXPECT_EQ(Child<TEditNumX>(w, u"CodeEdit"_s)->num(), 998);
        Retype(w, u"NameEdit"_s, u"ハイボール"_s);
        Retype(w, u"BarcodeEdit"_s, u"4901234567894"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"BarcodeEdit"_s));
        TypeNumber(w, u"CodeEdit"_s, u"997"_s);
        Retype(w, u"BarcodeEdit"_s, QString());
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"CodeEdit"_s));
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible()) << "still entering the new item";
        Click(w, "CancelButton");
        Click(w, "CloseButton");
    });
    EXPECT_EQ(messages, (QStringList{BarcodeTakenText, u"その番号は既に登録されています"_s}));
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MenuItem\""_s), 2);
}

TEST_F(MenuItemPresetFormTest, APriceOutOfRangeIsRefused)
{
    Data().MenuItem({.Code = 1, .Name = u"ビール"_s, .Price = 800});
    TMenuItemDataModule menu(Db());
    TGridModel items(menu.MenuItemTable(), {{u"Code"_s, u"コード"_s}});
    items.Open();
    for (const double price : {-1.0, 10000000.0}) {
        items.SetValue(u"Price"_s, price);
        EXPECT_EQ(CheckMenuItem(Db(), items).Message, PriceRangeText) << price;
    }
    items.SetValue(u"Price"_s, double(MaxMenuPrice));
    EXPECT_TRUE(CheckMenuItem(Db(), items).Ok());
}

// 削除 asks, then moves the item to 10000 (order-stop, with its sales); 移動 onto a taken code
// is refused, and an item on an open bill neither moves nor goes: the move ends with Cancel.
TEST_F(MenuItemPresetFormTest, DeleteAndMoveAsTheStaffDoThem)
{
    Data()
        .MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = 800})
        .MenuItem({.Code = 6, .Name = u"焼酎"_s, .Price = 600})
        .MenuItem({.Code = 7, .Name = u"ワイン"_s, .Price = 5000})
        .Order({.Rptr = 0, .MenuCode = 7, .Price = 5000});
    TMenuItemDataModule menu(Db());
    TMenuItemPresetForm form(menu, nullptr);
    QStringList messages;
    auto move = [&](QWidget* w, const QString& code, std::deque<QString> answers) {
        DriveModal(
            [&] {
                Click(w, "MoveButton");
                return 0;
            },
            {[&](QWidget* mover) {
                TypeNumber(mover, u"NewCodeEdit"_s, code);
                messages << Answer([&] { Click(mover, "MoveButton"); }, answers);
                if (mover->isVisible()) Click(mover, "CloseButton");
            }});
    };
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"005"_s);
        Grid(w)->setFocus();
        messages << Answer([&] { QTest::keyClick(Grid(w), Qt::Key_Delete); }, {u"はい"_s});
        EXPECT_EQ(Grid(w)->model()->rowCount(), 2) << "the deleted item left the list";
        ClickRow(w, 0, u"006"_s);
        move(w, u"7"_s, {});
        move(w, u"12"_s, {u"はい"_s});
        EXPECT_EQ(Child<TEditNumX>(w, u"CodeEdit"_s)->num(), 12) << "the moved item is current";
        ClickRow(w, 0, u"007"_s);
        move(w, u"20"_s, {u"はい"_s});
        EXPECT_EQ(Child<TEditNumX>(w, u"CodeEdit"_s)->num(), 7);
        Click(w, "CloseButton");
    });
    ASSERT_EQ(messages.size(), 5);
    // A message box shows its line breaks as "\n".
    EXPECT_EQ(messages[0], u"\"005:ビール\"\nこの商品を削除しますか？"_s);
    EXPECT_EQ(messages[1], u"そのコードすでに使用しています。"_s);
    EXPECT_EQ(messages[2], u"「焼酎」を\n６から１２へ移動します"_s);
    EXPECT_EQ(messages[3], u"「ワイン」を\n７から２０へ移動します"_s);
    EXPECT_TRUE(messages[4].startsWith(u"商品メニューの移動で問題が発生しました\n"_s)) << messages[4].toStdString();
    EXPECT_EQ(Column(u"SELECT \"Code\" || ' ' || \"KOSNoOrder\" FROM \"MenuItem\" ORDER BY \"Code\""_s),
              (QStringList{u"7 0"_s, u"12 0"_s, u"10000 1"_s}));
}

// Closing: an edited item is saved when the user says so, a new one is dropped unasked; the
// notice goes out after browsing only too, but not when the save failed.
TEST_F(MenuItemPresetFormTest, ClosingSavesOrDropsTheEditAndThenAnnounces)
{
    Data().MenuItem({.Code = 1, .Name = u"ビール"_s, .Price = 800});
    TMenuItemDataModule menu(Db());
    {
        TMenuItemPresetForm form(menu, Sockets());
        QStringList asked;
        Run(form, [&](QWidget* w) {
            Retype(w, u"NameEdit"_s, u"生ビール"_s);
            asked << Answer([&] { Click(w, "CloseButton"); }, {u"はい"_s});
        });
        EXPECT_EQ(asked, QStringList{u"変更を保存しますか？"_s});
    }
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scMenuItem});
    EXPECT_EQ(menu.GetMenuItem(1).Name, u"生ビール"_s);
    {
        TMenuItemPresetForm form(menu, Sockets());
        QStringList asked;
        Run(form, [&](QWidget* w) {
            Click(w, "InsertButton");
            Retype(w, u"NameEdit"_s, u"焼酎"_s);
            asked << Answer([&] { Click(w, "CloseButton"); });
        });
        EXPECT_TRUE(asked.isEmpty());
    }
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scMenuItem});
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"MenuItem\""_s), 1);
    {
        // Another terminal holds the item: the save on closing fails, is shown, and the screen
        // stays open with the edit; nothing is announced until a save succeeds.
        TMenuItemPresetForm form(menu, Sockets());
        auto holder = Hold(u"UPDATE \"MenuItem\" SET \"Price\" = 800 WHERE \"Code\" = 1"_s);
        QStringList shown;
        Run(form, [&](QWidget* w) {
            Retype(w, u"NameEdit"_s, u"黒ビール"_s);
            shown << Answer([&] { Click(w, "CloseButton"); }, {u"はい"_s});
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(Child<QLineEdit>(w, u"NameEdit"_s)->text(), u"黒ビール"_s);
            EXPECT_TRUE(ReceivedNotices().empty());
            holder->Rollback();
            Click(w, "ExecButton");
            Click(w, "CloseButton");
        });
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].startsWith(u"商品メニューの登録で問題が発生しました"_s)) << shown[1].toStdString();
    }
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scMenuItem});
    EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"MenuItem\""_s), QStringList{u"黒ビール"_s});
}

} // namespace
