// A loss of material: the slip in Shift-JIS bytes at 42 and 48 columns as it is queued for
// the receipt printer (and kept in the journal), the loss and the lowered stock together, and
// the screen refusing a loss without a material or a quantity.

#include "app/controls/EditNumX.h"
#include "devices/ReceiptModule.h"
#include "masters/MasterScreenFixture.h"
#include "masters/MenuLoss.h"
#include "masters/MenuLossEntryForm.h"
#include "masters/StockTestData.h"
#include "model/StockControlDataModule.h"
#include "devices/DeviceHost.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "support/TestPrinter.h"

#include <QLabel>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

class MenuLossTest : public TMasterScreenTest {
protected:
    // The devices of the devices file in the test's folder.
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TMasterScreenTest::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
    void SetUp() override
    {
        TMasterScreenTest::SetUp();
        AddMaterial(Data(), {.Code = 3, .Name = u"ビール"_s, .UnitCost = 4800, .UnitLoose = 24});
        Data().Row(u"RealStock"_s, {{u"DataDate"_s, QDate(2026, 11, 30)}, {u"MaterialCode"_s, 3}, {u"UnitStock"_s, 2.0},
                                    {u"LooseStock"_s, 0.0}});
        Data().Execute(u"UPDATE \"Material\" SET \"UnitStock\" = 2 WHERE \"Code\" = 3"_s);
    }
    // A receipt printer of lineChars columns on the loopback; the terminal starts again with it.
    void UsePrinter(int lineChars)
    {
        QSettings ini(TempFolder() + u"/Devices.ini"_s, QSettings::IniFormat);
        ini.setValue(u"PRINTER/Port"_s, FPrinter.PortText());
        ini.setValue(u"PRINTER/LineChars"_s, lineChars);
        ini.sync();
        RecreateModules();
    }
    TMenuLossEntryForm Form()
    {
        return TMenuLossEntryForm(Db(), Modules().Stock(), &Modules().Receipts(),
                                  [this] { return Modules().DeviceHost().PaperCutStr(0); });
    }
    QStringList Journal()
    {
        return Column(u"SELECT \"PrintData\" FROM \"ReceiptJournal\" ORDER BY \"PrintIndex\""_s);
    }
    TTestPrinter FPrinter;
};

// The slip as the printer is sent it: the header for the printer's width, then the material,
// the quantity in its loose unit and the memo, each with an empty line after it, and the cut.
TEST_F(MenuLossTest, TheLossSlipInShiftJisAtBothWidths)
{
    TPinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(15, 0)));
    for (const int width : {42, 48}) {
        SCOPED_TRACE(width);
        UsePrinter(width);
        Data().Execute(u"DELETE FROM \"ReceiptJournal\""_s);
        TMenuLoss loss(Db(), Modules().Stock(), &Modules().Receipts(), [this] { return Modules().DeviceHost().PaperCutStr(0); });
        loss.Register(3, u"ビール"_s, Currency(2), u"本"_s, u"試食"_s);
        TClock::Advance(1000);   // the next loss of the same material is another row
        const QStringList journal = Journal();
        ASSERT_EQ(journal.size(), 1);
        // "商品ロス" is 8 bytes: (width - 16) / 2 blanks before the double-size title.
        const QString expected = QString((width - 16) / 2, u' ') + u"\x1b|4C商品ロス\x1b|1C\n\n       印刷日時  2026/12/13 15:00\n"_s
                                 + u"\n素材番号 3\n\nビール\n\n数量 2本\n\n  備考【試食】\n\n"_s + u"\n\n\n\n\x1b|100P"_s;
        EXPECT_EQ(ToShiftJis(journal[0]), ToShiftJis(expected));
        // "素材番号 3" and "  備考【" as the printer's bytes.
        EXPECT_TRUE(ToShiftJis(journal[0]).contains(QByteArray::fromHex("91668dde94d48d862033")));
        EXPECT_TRUE(ToShiftJis(journal[0]).contains(QByteArray::fromHex("202094f58d6c8179")));
        EXPECT_TRUE(WaitUntil([&] { return FPrinter.Cuts() >= 1; }));
    }
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MenuLoss\""_s), 2);
}

// The staff enter a loss: no material and then no quantity are refused with a message and the
// screen stays; a loss of 2 bottles leaves 1 case and 22 bottles, and the slip is queued.
TEST_F(MenuLossTest, TheStaffEnterALossAndTheStockFollows)
{
    TPinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(15, 0)));
    UsePrinter(42);
    TMenuLossEntryForm form = Form();
    QStringList messages;
    const int result = DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"MaterialCodeEdit"_s));
        TypeNumber(w, u"MaterialCodeEdit"_s, u"3"_s);
        EXPECT_EQ(Child<QComboBox>(w, u"MaterialList"_s)->currentText(), u"ビール"_s);
        EXPECT_EQ(Child<QLabel>(w, u"UnitLabel"_s)->text(), u"本"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"QuantityEdit"_s));
        Retype(w, u"QuantityEdit"_s, u"-2"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        Retype(w, u"QuantityEdit"_s, u"2"_s);
        Choose(w, u"MemoList"_s, u"調理失敗"_s);
        GrabScreen(w, u"MenuLossEntryForm.png"_s);
        Click(w, "ExecButton");
    }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(messages, (QStringList{u"素材を選んでください。"_s, u"数量を入力してください。"_s, u"数量が正しくありません。"_s}));
    EXPECT_EQ(Column(u"SELECT \"MaterialCode\" || ' ' || CAST(\"Quantity\" AS INTEGER) || ' ' || \"Memo\" FROM \"MenuLoss\""_s),
              QStringList{u"3 2 調理失敗"_s});
    EXPECT_EQ(Data().ScalarInt(u"SELECT CAST(\"UnitStock\" * 100 + \"LooseStock\" AS INTEGER) FROM \"Material\" WHERE \"Code\" = 3"_s), 122);
    EXPECT_EQ(Journal().size(), 1);
}

// Enter in the code moves on as the staff expect: to the quantity once the code names a
// material, to the name list to choose one when no code is typed; a code without a material is
// said, and the code stays to be typed again.
TEST_F(MenuLossTest, EnterInTheCodeGoesToTheQuantity)
{
    TMenuLossEntryForm form = Form();
    QStringList messages;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        auto* code = Child<QWidget>(w, u"MaterialCodeEdit"_s);
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"MaterialList"_s)) << "no code: choose by name";
        TypeNumber(w, u"MaterialCodeEdit"_s, u"9"_s);
        messages = Answer([&] { QTest::keyClick(code, Qt::Key_Return); });
        EXPECT_TRUE(Focused(w, u"MaterialCodeEdit"_s));
        TypeNumber(w, u"MaterialCodeEdit"_s, u"3"_s);
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"QuantityEdit"_s));
        QTest::keyClicks(Child<QWidget>(w, u"QuantityEdit"_s), u"2"_s);
        Click(w, "CancelButton");
    }});
    EXPECT_EQ(messages, QStringList{u"このコードの素材は登録されていません。"_s});
}

} // namespace
