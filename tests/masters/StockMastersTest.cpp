// The masters under the stock: materials with their vendors, material classes, vendors, and
// the materials a menu item uses, as the staff keep them; the cost rule and the closing day,
// and the deletion of a material or vendor that still has records.

#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "masters/MasterScreenFixture.h"
#include "masters/MaterialClassPresetForm.h"
#include "masters/MaterialLinkEntryForm.h"
#include "masters/MaterialPresetForm.h"
#include "masters/MenuItemPresetForm.h"
#include "masters/StockRules.h"
#include "masters/StockTestData.h"
#include "masters/VendorPresetForm.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The cost of one unit sold: a case of 12 at 2400 gives 200 a bottle.
TEST(StockRulesTest, TheCostOfOneUnitSold)
{
    struct Case {
        const char* why;
        double use, unitCost, looseCost, unitLoose, cost;
    };
    const Case cases[] = {
        {"purchase cost shared over the loose units: 2 x 2400 / 12", 2, 2400, 0, 12, 400},
        {"a loose cost wins: 2 x 250", 2, 2400, 250, 12, 500},
        {"a loose cost below half a yen counts as none", 2, 2400, 0.4, 12, 400},
        {"a purchase unit of one loose unit", 3, 700, 0, 1, 2100},
        {"no cost at all", 2, 0, 0, 12, 0},
        {"fractions kept to four decimals: 1 x 1000 / 3", 1, 1000, 0, 3, 333.3333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(MaterialUseCost(Currency::FromDouble(c.use), Currency::FromDouble(c.unitCost),
                                  Currency::FromDouble(c.looseCost), Currency::FromDouble(c.unitLoose)),
                  Currency::FromDouble(c.cost));
    }
}

TEST(StockRulesTest, TheClosingDayOfAVendor)
{
    for (int day : {2, 15, 28, 99}) EXPECT_TRUE(ValidClosingDay(day)) << day;
    // 29 to 31 do not exist in every month; 1 would close on the month's first day.
    for (int day : {0, 1, 29, 30, 31, 98, 100}) EXPECT_FALSE(ValidClosingDay(day)) << day;
}

class StockMastersTest : public TMasterScreenTest {
protected:
    template <class Form>
    void Run(Form& form, std::deque<TModalStep> steps)
    {
        DriveModal([&] { return form.Execute(); }, std::move(steps));
    }
    QStringList Rows(const QString& sql) { return Column(sql); }
};

// 追加 proposes the next code with a case of 12 bottles costing nothing; a conversion of 0 is
// refused with the reason and nothing is stored; a conversion of 24 stores.
TEST_F(StockMastersTest, ANewMaterialIsACaseOfTwelveAndNeedsAConversion)
{
    AddMaterial(Data(), {.Code = 1, .Name = u"ビール"_s});
    TMaterialPresetForm form(Db());
    Run(form, {[&](QWidget* w) {
        Click(w, "InsertButton");
        EXPECT_EQ(Child<TEditNumX>(w, u"CodeEdit"_s)->num(), 2);
        EXPECT_EQ(Child<QLineEdit>(w, u"UnitNameEdit"_s)->text(), u"ケース"_s);
        EXPECT_EQ(Child<QLineEdit>(w, u"LooseNameEdit"_s)->text(), u"本"_s);
        EXPECT_EQ(Child<TEditCurrency>(w, u"UnitLooseEdit"_s)->Value(), Currency(12));
        EXPECT_EQ(Child<TEditCurrency>(w, u"UnitCostEdit"_s)->Value(), Currency(0));
        Retype(w, u"NameEdit"_s, u"焼酎"_s);
        Child<TEditCurrency>(w, u"UnitLooseEdit"_s)->SetValue(Currency(0));
        EXPECT_EQ(Answer([&] { Click(w, "ExecButton"); }), QStringList{u"１ケースあたりの本数は0より大きい数にしてください"_s});
        EXPECT_TRUE(Focused(w, u"UnitLooseEdit"_s)) << "the conversion gets the focus back";
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible()) << "still entering";
        Child<TEditCurrency>(w, u"UnitLooseEdit"_s)->SetValue(Currency(24));
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    }});
    EXPECT_EQ(Rows(u"SELECT \"Code\" || ' ' || \"Name\" || ' ' || \"UnitName\" || ' ' || CAST(\"UnitLoose\" AS INTEGER) "
                   "FROM \"Material\" ORDER BY 1"_s),
              (QStringList{u"1 ビール ケース 12"_s, u"2 焼酎 ケース 24"_s}));
}

// The vendor list of a material: picked in the dialog, a vendor on the list already is
// refused with a message and the dialog stays open; one taken off again after the question.
TEST_F(StockMastersTest, VendorsArePickedForAMaterialAndTakenOffAgain)
{
    AddMaterial(Data(), {.Code = 1, .Name = u"ビール"_s});
    AddVendor(Data(), 10, u"山田酒店"_s);
    AddVendor(Data(), 20, u"佐藤商店"_s);
    TMaterialPresetForm form(Db());
    QStringList messages;
    // The pick dialog opens from the screen's own button: driven while that button's click runs.
    const auto pick = [&](TModalStep step) {
        return [step](QWidget* w) { DriveModal([&] { Click(w, "VendorInsertButton"); return 0; }, {step}); };
    };
    Run(form, {[&](QWidget* w) {
        EXPECT_EQ(Grid(w, "VendorGrid")->model()->rowCount(), 0);
        EXPECT_FALSE(Child<QPushButton>(w, u"VendorDeleteButton"_s)->isEnabled());
        pick([&](QWidget* dialog) {
            EXPECT_EQ(Child<TEditNumX>(dialog, u"CodeEdit"_s)->num(), 10) << "the first vendor proposed";
            Click(dialog, "ExecButton");
        })(w);
        EXPECT_EQ(Grid(w, "VendorGrid")->model()->rowCount(), 1);
        pick([&](QWidget* dialog) {
            messages << Answer([&] { Click(dialog, "ExecButton"); });
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another choice";
            Choose(dialog, u"NameList"_s, u"佐藤商店"_s);
            EXPECT_EQ(Child<TEditNumX>(dialog, u"CodeEdit"_s)->num(), 20);
            Click(dialog, "ExecButton");
        })(w);
        EXPECT_EQ(Grid(w, "VendorGrid")->model()->rowCount(), 2);
        GrabScreen(w, u"MaterialPresetForm.png"_s);
        ClickRow(w, 0, u"山田酒店"_s, "VendorGrid");
        messages << Answer([&] { Click(w, "VendorDeleteButton"); }, {u"はい"_s});
        Click(w, "CloseButton");
    }});
    EXPECT_EQ(messages, (QStringList{u"この仕入先は既に仕入先リストにあります"_s, u"「山田酒店」を仕入先リストから外しますか？"_s}));
    EXPECT_EQ(Rows(u"SELECT \"VendorCode\" FROM \"VendorLink\" WHERE \"MaterialCode\" = 1"_s), QStringList{u"20"_s});
}

// A material with counted stock, purchases, losses and a recipe is not gone after a plain
// question: a second one says what goes with it; No keeps everything, Yes takes it all.
TEST_F(StockMastersTest, DeletingAMaterialWithRecordsSaysWhatGoesWithIt)
{
    AddMaterial(Data(), {.Code = 1, .Name = u"ビール"_s, .UnitCost = 2400});
    AddMaterial(Data(), {.Code = 2, .Name = u"氷"_s});
    AddVendor(Data(), 10, u"山田酒店"_s);
    Data().MenuItem({.Code = 5, .Name = u"生ビール"_s, .Price = 600});
    AddRecipe(Data(), 5, 1, 1);
    AddPurchase(Data(), QDate(2026, 11, 2), 10, {{1, 2, 0}});
    Data().Row(u"RealStock"_s, {{u"DataDate"_s, QDate(2026, 10, 31)}, {u"MaterialCode"_s, 1}, {u"UnitStock"_s, 3.0},
                                {u"LooseStock"_s, 0.0}});
    Data().Row(u"RealStock"_s, {{u"DataDate"_s, QDate(2026, 10, 31)}, {u"MaterialCode"_s, 2}, {u"UnitStock"_s, 0.0},
                                {u"LooseStock"_s, 0.0}});
    TMaterialPresetForm form(Db());
    QStringList questions;
    Run(form, {[&](QWidget* w) {
        ClickRow(w, 0, u"001"_s);
        questions << Answer([&] { Click(w, "DeleteButton"); }, {u"はい"_s, u"いいえ"_s});
        EXPECT_EQ(Grid(w)->model()->rowCount(), 2) << "kept on the second No";
        questions << Answer([&] { Click(w, "DeleteButton"); }, {u"はい"_s, u"はい"_s});
        EXPECT_EQ(Grid(w)->model()->rowCount(), 1);
        // A material without records goes after the plain question.
        ClickRow(w, 0, u"002"_s);
        questions << Answer([&] { Click(w, "DeleteButton"); }, {u"はい"_s});
        Click(w, "CloseButton");
    }});
    const QString warning = u"次の記録があります。削除すると記録も削除されます。\n実在庫 1件\n仕入 1件\n使用商品 1件\n本当に削除しますか？"_s;
    EXPECT_EQ(questions, (QStringList{u"\"001:ビール\"\nこの素材を削除しますか？"_s, warning,
                                      u"\"001:ビール\"\nこの素材を削除しますか？"_s, warning,
                                      u"\"002:氷\"\nこの素材を削除しますか？"_s}));
    for (const QString& table : {u"Material"_s, u"ItemLink"_s, u"SiireDetail"_s, u"RealStock"_s})
        EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"%1\""_s.arg(table)), 0) << table.toStdString();
}

// Closing days 1 and 29 to 31 keep the focus on "締め日" and store nothing; 99 stores. A new
// vendor has the defaults; one with slips warns before it goes.
TEST_F(StockMastersTest, AVendorsClosingDayAndItsDeletionWithSlips)
{
    AddVendor(Data(), 10, u"山田酒店"_s);
    AddMaterial(Data(), {.Code = 1, .Name = u"ビール"_s});
    AddPurchase(Data(), QDate(2026, 11, 2), 10, {{1, 2, 0}});
    AddPurchase(Data(), QDate(2026, 11, 9), 10, {{1, 1, 0}});
    TVendorPresetForm form(Db());
    QStringList questions;
    Run(form, {[&](QWidget* w) {
        Click(w, "InsertButton");
        EXPECT_EQ(Child<TEditNumX>(w, u"CodeEdit"_s)->num(), 11);
        EXPECT_EQ(Child<QLineEdit>(w, u"MeigiEdit"_s)->text(), u"名義人名"_s);
        EXPECT_EQ(Child<QComboBox>(w, u"TouzaList"_s)->currentText(), u"当座"_s);
        EXPECT_EQ(Child<TEditNumX>(w, u"UpdateDateEdit"_s)->num(), 99);
        Retype(w, u"NameEdit"_s, u"佐藤商店"_s);
        Choose(w, u"TouzaList"_s, u"普通"_s);
        Child<QComboBox>(w, u"TouzaList"_s)->activated(0);
        for (const QString& day : {u"1"_s, u"29"_s, u"30"_s, u"31"_s}) {
            TypeNumber(w, u"UpdateDateEdit"_s, day);
            EXPECT_TRUE(Answer([&] { Click(w, "ExecButton"); }).isEmpty());
            EXPECT_TRUE(Focused(w, u"UpdateDateEdit"_s)) << day.toStdString();
            EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Vendor\""_s), 1) << day.toStdString();
        }
        TypeNumber(w, u"UpdateDateEdit"_s, u"99"_s);
        Click(w, "ExecButton");
        ClickRow(w, 0, u"000010"_s);
        questions << Answer([&] { Click(w, "DeleteButton"); }, {u"はい"_s, u"いいえ"_s});
        Click(w, "CloseButton");
    }});
    EXPECT_EQ(questions, (QStringList{u"\"000010:山田酒店\"\nこの仕入先を削除しますか？"_s,
                                      u"次の記録があります。削除すると記録も削除されます。\n仕入 2件\n本当に削除しますか？"_s}));
    EXPECT_EQ(Rows(u"SELECT \"Code\" || ' ' || \"Name\" || ' ' || \"Touza\" || ' ' || \"UpdateDate\" FROM \"Vendor\" ORDER BY 1"_s),
              (QStringList{u"10 山田酒店 当座 99"_s, u"11 佐藤商店 普通 99"_s}));
}

TEST_F(StockMastersTest, AMaterialClassIsRenamed)
{
    TMaterialClassPresetForm form(Db());
    Run(form, {[&](QWidget* w) {
        EXPECT_EQ(Grid(w)->model()->rowCount(), 100);
        EXPECT_FALSE(Child<QPushButton>(w, u"InsertButton"_s)->isVisible());
        ClickRow(w, 0, u"03"_s);
        Retype(w, u"NameEdit"_s, u"ウイスキー"_s);
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    }});
    EXPECT_EQ(Rows(u"SELECT \"Name\" FROM \"MaterialClass\" WHERE \"Code\" = 3"_s), QStringList{u"ウイスキー"_s});
}

// From the menu item master's "素材設定": a recipe of 2 bottles of a case of 12 at 2400 costs
// 400, in the list and below it; a material used twice is refused, as is an unknown code.
TEST_F(StockMastersTest, TheMaterialsOfAMenuItemAndWhatTheyCost)
{
    Data().MenuItem({.Code = 5, .Name = u"ハイボール"_s, .Price = 800});
    AddMaterial(Data(), {.Code = 1, .Name = u"ウイスキー"_s, .UnitCost = 2400});
    AddMaterial(Data(), {.Code = 2, .Name = u"ソーダ"_s, .LooseCost = 250});
    TMenuItemPresetForm master(Modules().Menu(), nullptr);
    QStringList messages;
    DriveModal([&] { return master.Execute(); },
               {[&](QWidget* master) {
                    ClickRow(master, 0, u"005"_s);
                    DriveModal([&] { Click(master, "MaterialButton"); return 0; }, {[&](QWidget* w) {
                    EXPECT_EQ(Child<QLineEdit>(w, u"MenuItemNameEdit"_s)->text(), u"ハイボール"_s);
                    Click(w, "InsertButton");
                    EXPECT_TRUE(Focused(w, u"MaterialCodeEdit"_s));
                    TypeNumber(w, u"MaterialCodeEdit"_s, u"1"_s);
                    Child<TEditCurrency>(w, u"UseQuantityEdit"_s)->SetValue(Currency(2));
                    EXPECT_EQ(Child<QLineEdit>(w, u"CostEdit"_s)->text(), u"400"_s);
                    Click(w, "ExecButton");
                    EXPECT_EQ(Grid(w)->model()->index(0, 4).data().toString(), u"400"_s);
                    Click(w, "InsertButton");
                    Choose(w, u"MaterialCodeList"_s, u"ソーダ"_s);
                    Child<TEditCurrency>(w, u"UseQuantityEdit"_s)->SetValue(Currency(2));
                    EXPECT_EQ(Child<QLineEdit>(w, u"CostEdit"_s)->text(), u"500"_s);
                    Click(w, "ExecButton");
                    Click(w, "InsertButton");
                    TypeNumber(w, u"MaterialCodeEdit"_s, u"1"_s);
                    messages << Answer([&] { Click(w, "ExecButton"); });
                    TypeNumber(w, u"MaterialCodeEdit"_s, u"7"_s);
                    messages << Answer([&] { Click(w, "ExecButton"); });
                    EXPECT_TRUE(Focused(w, u"MaterialCodeEdit"_s));
                    Click(w, "CancelButton");
                    EXPECT_EQ(Grid(w)->model()->rowCount(), 2);
                    EXPECT_EQ(Grid(w)->model()->index(1, 4).data().toString(), u"500"_s);
                    GrabScreen(w, u"MaterialLinkEntryForm.png"_s);
                    Click(w, "CloseButton");
                }});
                    Click(master, "CloseButton");
                }});
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(u"素材使用量の登録中に問題が発生しました\n"_s)) << messages[0].toStdString();
    EXPECT_EQ(messages[1], u"このコードの素材は登録されていません。"_s);
    EXPECT_EQ(Rows(u"SELECT \"MaterialCode\" || ' ' || CAST(\"UseQuantity\" AS INTEGER) FROM \"ItemLink\" WHERE \"MenuCode\" = 5 ORDER BY 1"_s),
              (QStringList{u"1 2"_s, u"2 2"_s}));
}

} // namespace
