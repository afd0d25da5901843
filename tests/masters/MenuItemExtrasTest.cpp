// The screens the menu master opens for an item: the set menu components and their total, the
// back values per cast rank, hourly billing, the automatic extension items per charge rank, and
// the printed list of items.

#include "masters/BackPointPresetForm.h"
#include "masters/ExtendMenuCodePresetForm.h"
#include "masters/HourlyBillingPresetForm.h"
#include "masters/MasterScreenFixture.h"
#include "masters/MenuItemListBRForm.h"
#include "masters/MenuItemPresetForm.h"
#include "masters/MenuItemRules.h"
#include "masters/SetMenuEntryForm.h"
#include "model/MenuItemDataModule.h"
#include "platform/Clock.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"
#include "reportengine/TestPrinterDevice.h"

#include <QCheckBox>
#include <QDir>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace {

// Runs the item's side screens against a test database and checks what they leave behind. A test
// first puts its rows in through Data(), then builds the data module and, for screens that work on
// the current item, a master grid model standing on that item's row. DriveModal opens the form and
// hands its window to a lambda that clicks and types as the staff would; the results are then read
// back by SQL, from the master's row or from the reloaded menu cache. The rows must be in place
// before the master opens, because it has to find the item by code.
class MenuItemExtrasTest : public TMasterScreenTest {
protected:
    // The menu master's rows with item code current.
    std::unique_ptr<TGridModel> Master(TMenuItemDataModule& menu, int code)
    {
        // The single column is what the grid would show; the tests still read other fields of the
        // row by name, such as HourlyBaseTime. The caller owns the model and declares it after the
        // data module and before the form, so it is destroyed after the form that refers to it.
        auto master = std::make_unique<TGridModel>(menu.MenuItemTable(), std::vector<TGridColumn>{{u"Code"_s, u"コード"_s}});
        master->Open();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(master->Locate(u"Code"_s, code));
        return master;
    }
};

TEST_F(MenuItemExtrasTest, ASetMenuClosesOnlyWhenItsComponentsAddUpToItsPrice)
{
    // The sum must equal the price exactly: 1000 + 1000 + 999 = 2999 is refused, and so is 3001.
    // An empty list is the exception: its sum is 0, not 3000, yet it closes, so an item without
    // components is not held open.
    const std::vector<std::tuple<const char*, std::vector<int>, bool>> cases = {
        {"no components", {}, true},
        {"three of 1,000 for 3,000", {1000, 1000, 1000}, true},
        {"one yen short", {1000, 1000, 999}, false},
        {"one yen over", {3001}, false},
    };
    for (const auto& [name, prices, closes] : cases) {
        std::vector<Currency> parts;
        for (int p : prices) parts.push_back(Currency(p));
        EXPECT_EQ(SetMenuTotalMatches(Currency(3000), parts), closes) << name;
    }
}

// A set of three drinks entered as the staff would: each component takes the parent's point
// and print flags; closing is refused until the prices add up to the parent's.
TEST_F(MenuItemExtrasTest, TheSetOfThreeDrinksIsEnteredAndClosesWhenItAddsUp)
{
    Data().MenuItem({.Code = 5, .Name = u"ドリンク３杯セット"_s, .Price = 3000, .UriageCode = 10});
    // The flags are deliberately not all alike: 0, 1, 1 must come back as "011" in each component,
    // which a component with all flags off or all on would not give.
    Data().Execute(u"UPDATE \"MenuItem\" SET \"IncludePattern\" = 5, \"PointObject\" = 0, \"OrderPrint\" = 1, "
                   "\"Kitchen2Print\" = 1 WHERE \"Code\" = 5"_s);
    TMenuItemDataModule menu(Db());
    auto master = Master(menu, 5);
    TSetMenuEntryForm form(menu, *master);
    QStringList messages;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   for (const QString& price : {u"1000"_s, u"1000"_s}) {
                       Click(w, "InsertButton");
                       // Checked straight after the insert, before anything is typed, so the
                       // values can only be what the new component started with.
                       EXPECT_FALSE(Child<QCheckBox>(w, u"PointObjectCheck"_s)->isChecked());
                       EXPECT_TRUE(Child<QCheckBox>(w, u"Kitchen2PrintCheck"_s)->isChecked());
                       Retype(w, u"NameEdit"_s, u"ハイボール"_s);
                       TypeNumber(w, u"PriceEdit"_s, price);
                       Click(w, "ExecButton");
                   }
                   EXPECT_EQ(Grid(w)->model()->index(0, 1).data().toString(), u"1,000"_s) << "an amount, as money";
                   messages << Answer([&] { Click(w, "CloseButton"); });
                   EXPECT_TRUE(w->isVisible()) << "2,000 of 3,000: the screen stays";
                   Click(w, "InsertButton");
                   Retype(w, u"NameEdit"_s, u"ウーロン茶"_s);
                   TypeNumber(w, u"PriceEdit"_s, u"1000"_s);
                   Click(w, "CloseButton");   // the component is stored first, then the total holds
               }});
    // One message in all: the first closing is refused and the second, at 3 x 1000 = 3000, passes
    // silently. The constant separates its lines with a carriage return, while the message box
    // gives them back as line feeds.
    EXPECT_EQ(messages, QStringList{QString(SetMenuTotalText).replace(u'\r', u'\n')});
    // The two ハイボール rows are the same in every selected field, so entering a component twice must
    // give two rows, not one merged row. UriageCode 10 is the parent's too.
    EXPECT_EQ(Column(u"SELECT \"Name\" || ' ' || CAST(\"Price\" AS INTEGER) || ' ' || \"PointObject\" || \"OrderPrint\" "
                     "|| \"Kitchen2Print\" || ' ' || \"UriageCode\" FROM \"SetMenuItem\" WHERE \"ParentCode\" = 5 ORDER BY 1"_s),
              (QStringList{u"ウーロン茶 1000 011 10"_s, u"ハイボール 1000 011 10"_s, u"ハイボール 1000 011 10"_s}));
    menu.LoadMenuPreset();
    EXPECT_EQ(menu.GetMenuItem(5).SetMenu.size(), 3u);
}

// Opening gives the item a back-value row for every cast rank and its export row; typed values
// and export flags are stored by 更新 and by closing.
TEST_F(MenuItemExtrasTest, BackValuesGetARowPerCastRankAndAreStored)
{
    Data().MenuItem({.Code = 8, .Name = u"本指名"_s, .Price = 2000});
    Data().Row(u"CompanionRank"_s, {{u"RankNo"_s, 1}, {u"Name"_s, u"ヘルプ"_s}});
    TMenuItemDataModule menu(Db());
    auto master = Master(menu, 8);
    TBackPointPresetForm form(Db(), *master);
    DriveModal([&] { return form.Execute(8, u"本指名"_s); }, {[&](QWidget* w) {
                   QAbstractItemModel* rows = Grid(w)->model();
                   // The test adds rank 1 alone, but the grid has two rows: row 0 is stored as
                   // RankNo 0 and row 1 as rank 1. A failed ASSERT leaves just this lambda, before
                   // the cells are touched.
                   ASSERT_EQ(rows->rowCount(), 2);
                   EXPECT_EQ(rows->index(1, 0).data().toString(), u"ヘルプ"_s);
                   // 更新 stays hidden until a cell is changed; the same check after the two edits
                   // finds it visible.
                   EXPECT_FALSE(Child<QPushButton>(w, u"UpdateButton"_s)->isVisible());
                   rows->setData(rows->index(0, 1), u"3"_s);
                   rows->setData(rows->index(0, 2), u"1500"_s);
                   EXPECT_TRUE(Child<QPushButton>(w, u"UpdateButton"_s)->isVisible());
                   Click(w, "UpdateButton");
                   // Both flags are clicked after 更新, so it is the closing that has to store them.
                   QTest::mouseClick(Child<QCheckBox>(w, u"BackChargeFlagCheck"_s), Qt::LeftButton);
                   QTest::mouseClick(Child<QCheckBox>(w, u"CompanionSumFieldCheck"_s), Qt::LeftButton);
                   Click(w, "CloseButton");
               }});
    // Rank 1 was never typed in, and its row is still there with zeros.
    EXPECT_EQ(Column(u"SELECT \"RankNo\" || ' ' || CAST(\"BackPoint\" AS INTEGER) || ' ' || CAST(\"BackCharge\" AS INTEGER) "
                     "FROM \"BackPoint\" WHERE \"MenuCode\" = 8 ORDER BY 1"_s),
              (QStringList{u"0 3 1500"_s, u"1 0 0"_s}));
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"BackChargeFlag\" FROM \"BackPointExport\" WHERE \"MenuCode\" = 8"_s), 1);
    EXPECT_EQ(master->Value(u"CompanionSumField"_s).toInt(), 1) << "the master's row takes its own flag";
    // The form was given the database and the master, not this data module, so the module's list
    // is reloaded before it is counted.
    menu.ReloadBackPointList(8);
    EXPECT_GT(menu.GetBackPointListCount(8), 0) << "the master's button reads *バック設定*";
}

// Leaving a row must keep what was typed in it. Both ranks are filled without pressing 更新, and
// closing has to store the two rows together.
TEST_F(MenuItemExtrasTest, BackPointsOfEachRankTypedInTurnAreAllKept)
{
    Data().MenuItem({.Code = 7, .Name = u"場内指名"_s, .Price = 1000});
    Data().Row(u"CompanionRank"_s, {{u"RankNo"_s, 1}, {u"Name"_s, u"エース"_s}});
    TMenuItemDataModule menu(Db());
    auto master = Master(menu, 7);
    TBackPointPresetForm form(Db(), *master);
    DriveModal([&] { return form.Execute(7, u"場内指名"_s); }, {[&](QWidget* w) {
                   QTableView* grid = Grid(w);
                   QAbstractItemModel* rows = grid->model();
                   ASSERT_EQ(rows->rowCount(), 2);
                   // Makes rank 0 the current row first, so that the later move to rank 1 really
                   // is a change of row with values still unsaved.
                   grid->setCurrentIndex(rows->index(0, 1));
                   rows->setData(rows->index(0, 1), u"1"_s);
                   rows->setData(rows->index(0, 2), u"500"_s);
                   grid->setCurrentIndex(rows->index(1, 1));      // on to the next rank, no 更新
                   // The thousands separators are taken out, so the check is on the amount and not
                   // on how the cell formats it.
                   EXPECT_EQ(rows->index(0, 2).data().toString().remove(u',').toDouble(), 500);
                   rows->setData(rows->index(1, 1), u"2"_s);
                   rows->setData(rows->index(1, 2), u"800"_s);
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(Column(u"SELECT \"RankNo\" || ' ' || CAST(\"BackPoint\" AS INTEGER) || ' ' || CAST(\"BackCharge\" AS INTEGER) "
                     "FROM \"BackPoint\" WHERE \"MenuCode\" = 7 ORDER BY 1"_s),
              (QStringList{u"0 1 500"_s, u"1 2 800"_s}));
}

// This form gets nothing but the master model: its values land in the current row, and the test
// posts that row itself.
TEST_F(MenuItemExtrasTest, HourlyBillingEditsTheMastersRow)
{
    Data().MenuItem({.Code = 9, .Name = u"時間指名"_s, .Price = 3000});
    TMenuItemDataModule menu(Db());
    auto master = Master(menu, 9);
    THourlyBillingPresetForm form(*master);
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   QTest::mouseClick(Child<QCheckBox>(w, u"HourlyBillingFlagCheck"_s), Qt::LeftButton);
                   // Times are typed as four digits and held with a colon: 0100 reads back as
                   // 01:00 and 0030 as 00:30.
                   Retype(w, u"HourlyBaseTimeEdit"_s, u"0100"_s);
                   Retype(w, u"HourlyExtendTimeEdit"_s, u"0030"_s);
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(master->Value(u"HourlyBillingFlag"_s).toInt(), 1);
    EXPECT_EQ(master->Text(u"HourlyBaseTime"_s), u"01:00"_s);
    EXPECT_EQ(master->Text(u"HourlyExtendTime"_s), u"00:30"_s);
    // Posted before the reload, so that the cache is checked against the stored row. There the
    // flag becomes opHourlyBilling and the text 00:30 a QTime.
    master->Post();
    menu.LoadMenuPreset();
    EXPECT_TRUE(menu.GetMenuItem(9).OptionFlag.Has(opHourlyBilling));
    EXPECT_EQ(menu.GetMenuItem(9).HourlyExtendTime, QTime(0, 30));
}

// An item without rows gets one per charge rank (none chosen); 設定 sets one rank, 一括設定 all.
TEST_F(MenuItemExtrasTest, ExtensionItemsGetARowPerChargeRankAndAreSetOneOrAll)
{
    Data()
        .MenuItem({.Code = 1, .Name = u"セット"_s, .Price = 5000, .ExtendObjectFlag = 1})
        .MenuItem({.Code = 7, .Name = u"延長指名"_s, .Price = 1000})
        .MenuTerms(7, {.CompanionSumField = 1})
        .BackPoint(7, 0, 1);
    TMenuItemDataModule menu(Db());
    TExtendMenuCodePresetForm form(menu);
    DriveModal([&] { return form.Execute(1); }, {[&](QWidget* w) {
                   QAbstractItemModel* rows = Grid(w)->model();
                   // No extension rows were put in, so the 20 rows come from opening the form,
                   // each with an empty item name.
                   ASSERT_EQ(rows->rowCount(), 20);
                   EXPECT_EQ(rows->index(0, 1).data().toString(), QString());
                   // Ranks count from 1 and grid rows from 0, so row 2 has to select rank 3 in the
                   // list.
                   ClickRow(w, 0, rows->index(2, 0).data().toString());
                   EXPECT_EQ(Child<QComboBox>(w, u"RankList"_s)->currentData().toInt(), 3);
                   Choose(w, u"ItemList"_s, u"延長指名"_s);
                   Click(w, "SetButton");
                   EXPECT_EQ(rows->index(2, 1).data().toString(), u"延長指名"_s);
                   EXPECT_EQ(rows->index(3, 1).data().toString(), QString());
                   // 一括設定 uses the item still chosen in the list, which puts 延長指名 on all 20 ranks.
                   // Rank 1 is then set back to 指定なし, which must not disturb the others.
                   Click(w, "SetAllButton");
                   ClickRow(w, 0, rows->index(0, 0).data().toString());
                   Choose(w, u"ItemList"_s, u"指定なし"_s);
                   Click(w, "SetButton");
                   Click(w, "CloseButton");
               }});
    // 20 ranks set together less the one cleared afterwards leaves 19.
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"AutoExtendMenuItem\" WHERE \"MenuCode\" = 1 AND \"ExtendMenuCode\" = 7"_s), 19);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"ExtendMenuCode\" FROM \"AutoExtendMenuItem\" WHERE \"MenuCode\" = 1 AND \"ChargeRank\" = 1"_s), 0);
}

// The printed list: items in code order with their classes, price, free mark and tax text; an
// item whose class has no row and deleted items are left out. The page as text, and as a
// picture under gallery/ for a look.
TEST_F(MenuItemExtrasTest, TheMenuItemListPage)
{
    // The print time is part of the page, so the clock is held to make the expected text the same
    // on every run.
    TPinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(0, 30)));
    // Item 3 has class 150, which has no row, and item 10000 is a deleted one; neither may appear.
    // Item 2 names no class and is printed under 商品区分0.
    Data()
        .Row(u"MenuClass"_s, {{u"Code"_s, 1}, {u"Name"_s, u"ボトル"_s}}, {u"Code"_s})
        .MenuItem({.Code = 1, .Name = u"ウイスキーボトル"_s, .Price = 12000, .UriageCode = 10, .MenuClass = 1})
        .MenuItem({.Code = 2, .Name = u"お通し"_s, .Price = 0, .UriageCode = 10})
        .MenuItem({.Code = 3, .Name = u"区分なし"_s, .Price = 500, .UriageCode = 10, .MenuClass = 150})
        .MenuItem({.Code = 10000, .Name = u"削除済"_s, .Price = 500, .UriageCode = 10});
    // ChargeFree is set on both printed items, but the page shows ✓ for the one priced 0 and not
    // for the one at 12,000. Tax1Flag 1 prints as 外税 and 0 as 非課税.
    Data().Execute(u"UPDATE \"MenuItem\" SET \"Tax1Flag\" = 1, \"ChargeFree\" = 1, \"Barcode\" = '4901234567894' WHERE \"Code\" = 1"_s);
    Data().Execute(u"UPDATE \"MenuItem\" SET \"Tax1Flag\" = 0, \"ChargeFree\" = 1 WHERE \"Code\" = 2"_s);
    TMenuItemDataModule menu(Db());
    TMenuItemListBRForm list(menu);
    TTestPrinterDevice device;
    list.BandReport1.SetPrinterDevice(&device);
    list.BandReport1.SetShowProgress(false);
    ASSERT_TRUE(list.Open());
    // Lays the pages out without printing them, so they can be read from the report's own printer
    // object. Pages are numbered from 1.
    list.BandReport1.Prepare();
    ASSERT_EQ(list.BandReport1.BRPrinter()->PageCount(), 1);
    const TMetafile page = *list.BandReport1.BRPrinter()->GetPage(1);
    // Texts come in page order: title and print time, headings, then the items field by field. An
    // empty field adds no entry, so the first item has no mark between 12,000 and 外税, and the
    // second has no barcode.
    EXPECT_EQ(PageTexts(page),
              (QStringList{u"商品メニュー一覧表"_s, u"印刷日時"_s, u"2026/12/13 00:30"_s, u"コード"_s, u"商品名"_s,
                           u"商品区分"_s, u"売上区分"_s, u"売価"_s, u"無料商品"_s, u"消費税"_s, u"バーコード"_s,
                           u"1"_s, u"ウイスキーボトル"_s, u"ボトル"_s, u"ドリンク料"_s, u"12,000"_s, u"外税"_s,
                           u"4901234567894"_s, u"2"_s, u"お通し"_s, u"商品区分0"_s, u"ドリンク料"_s, u"0"_s, u"✓"_s,
                           u"非課税"_s, u"1"_s}));
    // Saving an image does not create its folder, so the folder is made first. The picture is not
    // compared with anything.
    QDir().mkpath(u"gallery"_s);
    TMetafilePlayer::Render(page, page.Size()).save(u"gallery/MenuItemListBRForm.png"_s);
    // Nothing to print without items.
    Data().Execute(u"DELETE FROM \"MenuItem\""_s);
    // The same list object is opened again, so Open has to look at the table afresh and not keep
    // its earlier answer.
    EXPECT_FALSE(list.Open());
}

// Without a printer on the machine the list is not printed, and 一覧表 says so after its
// question, where it used to show nothing and say nothing.
TEST_F(MenuItemExtrasTest, TheListWithoutAPrinterSaysSo)
{
    Data().MenuItem({.Code = 1, .Name = u"ウイスキーボトル"_s, .Price = 12000, .UriageCode = 10});
    TMenuItemDataModule menu(Db());
    // A test device that reports no printers and is otherwise unchanged, so its job count still
    // shows whether printing was started.
    struct TNoPrinter : TTestPrinterDevice {
        QStringList Printers() const override { return {}; }
    } none;
    TMenuItemListBRForm list(menu);
    list.BandReport1.SetPrinterDevice(&none);
    // There is an item to list, so Open succeeds and the refusal below comes from the missing
    // printer, not from an empty list.
    ASSERT_TRUE(list.Open());
    EXPECT_FALSE(list.Print());
    EXPECT_EQ(none.Jobs, 0);

    // From here the screen prints through its own list, which is not given the test device, so the
    // outcome depends on the machine. The checks above have already run when the rest is skipped.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer: the list would print";
    TMenuItemPresetForm form(menu, nullptr);
    QStringList messages;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   // はい answers the question; the notice that follows needs no answer of its own,
                   // but is collected after it.
                   messages = Answer([&] { Click(w, "ListButton"); }, {u"はい"_s});
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(messages, (QStringList{u"商品メニューの一覧を印刷しますか？"_s, u"プリンタに印刷できません。"_s}));
}

} // namespace
