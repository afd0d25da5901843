// Purchase slips: the date and line checks, the slip written in one unit of work with the
// costs of the moment, a refused or failed registration that keeps every line typed, and the
// screens as the staff use them, scanner included.

#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "masters/MasterScreenFixture.h"
#include "masters/SiireEntry.h"
#include "masters/SiireEntryForm.h"
#include "masters/SiireSelectForm.h"
#include "masters/StockRules.h"
#include "masters/StockTestData.h"
#include "model/StockControlDataModule.h"
#include "platform/Clock.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

TEST(SiireRulesTest, TheDateOfASlip)
{
    const QDate today(2026, 12, 13);
    struct Case {
        const char* why;
        int y, m, d;
        std::optional<TDateField> problem;
    };
    const Case cases[] = {
        {"today", 2026, 12, 13, std::nullopt},
        {"the first day of the system's years", 1997, 1, 1, std::nullopt},
        {"tomorrow", 2026, 12, 14, TDateField::Day},
        {"a year before 1997", 1996, 12, 31, TDateField::Year},
        {"next year", 2027, 1, 1, TDateField::Year},
        {"a month after this one", 2026, 13, 1, TDateField::Month},
        {"month 0", 2026, 0, 1, TDateField::Month},
        {"30 February", 2025, 2, 30, TDateField::Day},
        {"29 February of a leap year", 2024, 2, 29, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SiireDateProblem(c.y, c.m, c.d, today), c.problem) << c.why;
}

class SiireTest : public TMasterScreenTest {
protected:
    void SetUp() override
    {
        TMasterScreenTest::SetUp();
        AddMaterial(Data(), {.Code = 1, .Name = u"ビール"_s, .UnitCost = 4800, .LooseCost = 200, .UnitLoose = 24,
                             .Barcode = u"4901234567894"_s});
        AddMaterial(Data(), {.Code = 2, .Name = u"焼酎"_s, .UnitCost = 12000, .UnitLoose = 6, .LooseName = u"瓶"_s});
        AddVendor(Data(), 10, u"山田酒店"_s);
        AddVendor(Data(), 20, u"佐藤商店"_s);
    }
    TSiireEntry Entry() { return TSiireEntry(Db(), Modules().Stock(), Modules().Settings().GetClientNo()); }
    QStringList Scratch()
    {
        return Column(u"SELECT \"Code\" || ' ' || CAST(\"UnitQuantity\" AS INTEGER) || ' ' || CAST(\"LooseQuantity\" AS INTEGER) "
                      "FROM \"SiireTemp\" ORDER BY \"KeyNo\""_s);
    }
    // Types each entry into whatever has the focus: "⏎" is Enter, anything else its keys.
    static void Keys(const QStringList& entries)
    {
        for (const QString& entry : entries) {
            if (entry == u"⏎"_s) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else QTest::keyClicks(QApplication::focusWidget(), entry);
        }
    }
    // The cell's text fits its column, as the delegate draws it (a margin on either side).
    static bool ShownWhole(QTableView* grid, const QModelIndex& index)
    {
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        return grid->fontMetrics().horizontalAdvance(index.data().toString()) + 2 * margin <= grid->columnWidth(index.column());
    }
    QStringList Details()
    {
        return Column(u"SELECT H.\"VendorCode\" || ' ' || H.\"SiireDate\" || ' ' || D.\"Code\" || ' ' || "
                      "CAST(D.\"UnitQuantity\" AS INTEGER) || ' ' || CAST(D.\"LooseQuantity\" AS INTEGER) || ' ' || "
                      "CAST(D.\"UnitCost\" AS INTEGER) || ' ' || CAST(D.\"LooseCost\" AS INTEGER) "
                      "FROM \"SiireHeader\" H JOIN \"SiireDetail\" D ON D.\"SerialNo\" = H.\"SerialNo\" ORDER BY D.\"KeyNo\""_s);
    }
};

// The checks of a typed line, each with the field to fix and the system's words.
TEST_F(SiireTest, ATypedLineIsCheckedFieldByField)
{
    TSiireEntry entry = Entry();
    entry.Start();
    struct Case {
        const char* code;
        const char* units;
        const char* loose;
        TSiireProblem::TField field;
        QString message;
    };
    const Case cases[] = {
        {"x", "1", "0", TSiireProblem::fdMaterial, u"素材コードが正しくありません。"_s},
        {"", "1", "0", TSiireProblem::fdMaterial, u"素材コードが正しくありません。"_s},
        {"7", "1", "0", TSiireProblem::fdMaterial, u"このコードの素材は登録されていません。"_s},
        {"1", "a", "0", TSiireProblem::fdUnitQuantity, u"仕入数量が正しくありません。"_s},
        {"1", "-1", "0", TSiireProblem::fdUnitQuantity, u"仕入数量が正しくありません。"_s},
        {"1", "100000", "0", TSiireProblem::fdUnitQuantity, u"仕入数量が正しくありません。"_s},
        {"1", "0", "x", TSiireProblem::fdLooseQuantity, u"バラ数量が正しくありません。"_s},
        {"1", "0", "0", TSiireProblem::fdUnitQuantity, u"数量を入力してください。"_s},
        {"1", "", "", TSiireProblem::fdUnitQuantity, u"数量を入力してください。"_s},
        {"1", "0", "6", TSiireProblem::fdNone, QString()},   // loose units only
        {"2", "99999", "", TSiireProblem::fdNone, QString()},
    };
    for (const Case& c : cases) {
        const TSiireProblem p = entry.CheckLine(QLatin1String(c.code), QLatin1String(c.units), QLatin1String(c.loose));
        EXPECT_EQ(p.Field, c.field) << c.code << "/" << c.units << "/" << c.loose;
        EXPECT_EQ(p.Message, c.message) << c.code << "/" << c.units << "/" << c.loose;
    }
}

// The slip and its lines in one unit, with the costs the materials had when the lines were
// typed; the scratch lines go with the registration. A slip without lines is a header alone.
TEST_F(SiireTest, ASlipIsWrittenWholeWithTheCostsOfTheMoment)
{
    TSiireEntry entry = Entry();
    entry.Start();
    ASSERT_TRUE(entry.AddLine(u"1"_s, u"2"_s, u"6"_s).Ok());
    ASSERT_TRUE(entry.AddLine(u"2"_s, u"1"_s, u""_s).Ok());
    Data().Execute(u"UPDATE \"Material\" SET \"UnitCost\" = 9999 WHERE \"Code\" = 1"_s);
    entry.Register(QDate(2026, 11, 2), 10);
    EXPECT_EQ(Details(), (QStringList{u"10 2026-11-02 1 2 6 4800 200"_s, u"10 2026-11-02 2 1 0 12000 0"_s}));
    EXPECT_TRUE(Scratch().isEmpty());
    entry.Register(QDate(2026, 11, 3), 20);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"SiireHeader\" WHERE \"VendorCode\" = 20"_s), 1);
    // An interrupted entry's lines are gone when the next slip starts.
    ASSERT_TRUE(entry.AddLine(u"1"_s, u"1"_s, u"0"_s).Ok());
    Entry().Start();
    EXPECT_TRUE(Scratch().isEmpty());
}

// Mend: the vendor is checked before anything is written, and a registration that fails
// while writing (a material deleted meanwhile) leaves no slip and keeps every line typed.
TEST_F(SiireTest, ARefusedOrFailedRegistrationKeepsTheLines)
{
    TSiireEntry entry = Entry();
    entry.Start();
    ASSERT_TRUE(entry.AddLine(u"1"_s, u"2"_s, u"0"_s).Ok());
    ASSERT_TRUE(entry.AddLine(u"2"_s, u"3"_s, u"0"_s).Ok());
    EXPECT_THROW(entry.Register(QDate(2026, 11, 2), 99), ESiireRefused);
    EXPECT_EQ(Scratch(), (QStringList{u"1 2 0"_s, u"2 3 0"_s}));
    Data().Execute(u"DELETE FROM \"Material\" WHERE \"Code\" = 2"_s);
    EXPECT_THROW(entry.Register(QDate(2026, 11, 2), 10), EDatabaseError);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"SiireHeader\""_s), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"SiireDetail\""_s), 0);
    EXPECT_EQ(Scratch(), (QStringList{u"1 2 0"_s, u"2 3 0"_s}));
}

// The staff enter a slip: a scanned barcode, a typed code, a barcode that matches nothing and
// a quantity that is no number (a message each, the lines kept), an unknown vendor confirmed
// and then refused at registration, and the slip registered once a vendor is chosen.
TEST_F(SiireTest, TheStaffEnterASlipWithTheScanner)
{
    TPinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(15, 0)));
    TSiireEntryForm form(Db(), Modules().Stock(), Modules().Settings().GetClientNo());
    QStringList messages;
    const int result = DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        EXPECT_EQ(Child<TEditNumX>(w, u"YearEdit"_s)->num(), 2026);
        EXPECT_EQ(Child<TEditNumX>(w, u"DayEdit"_s)->num(), 13);
        EXPECT_EQ(Child<TEditNumX>(w, u"VendorCodeEdit"_s)->num(), 10) << "the first vendor";
        EXPECT_TRUE(Focused(w, u"BarcodeEdit"_s));
        // A scanner types the digits and Enter.
        QTest::keyClicks(Child<QLineEdit>(w, u"BarcodeEdit"_s), u"4901234567894"_s);
        QTest::keyClick(Child<QLineEdit>(w, u"BarcodeEdit"_s), Qt::Key_Return);
        EXPECT_EQ(Child<QLineEdit>(w, u"MaterialCodeEdit"_s)->text(), u"1"_s);
        EXPECT_EQ(Child<QComboBox>(w, u"MaterialList"_s)->currentText(), u"ビール"_s);
        EXPECT_TRUE(Focused(w, u"UnitQuantityEdit"_s));
        QTest::keyClicks(Child<QLineEdit>(w, u"UnitQuantityEdit"_s), u"2"_s);
        QTest::keyClick(Child<QLineEdit>(w, u"UnitQuantityEdit"_s), Qt::Key_Return);
        QTest::keyClicks(Child<QLineEdit>(w, u"LooseQuantityEdit"_s), u"6"_s);
        Click(w, "AddLineButton");
        EXPECT_TRUE(Focused(w, u"BarcodeEdit"_s));
        // A barcode that matches nothing.
        QTest::keyClicks(Child<QLineEdit>(w, u"BarcodeEdit"_s), u"1234"_s);
        messages << Answer([&] { QTest::keyClick(Child<QLineEdit>(w, u"BarcodeEdit"_s), Qt::Key_Return); });
        // A typed code and a quantity that is no number.
        Retype(w, u"MaterialCodeEdit"_s, u"2"_s);
        QTest::keyClick(Child<QLineEdit>(w, u"MaterialCodeEdit"_s), Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"UnitQuantityEdit"_s));
        QTest::keyClicks(Child<QLineEdit>(w, u"UnitQuantityEdit"_s), u"1x"_s);
        messages << Answer([&] { Click(w, "AddLineButton"); });
        EXPECT_TRUE(Focused(w, u"UnitQuantityEdit"_s));
        Retype(w, u"UnitQuantityEdit"_s, u"1"_s);
        Click(w, "AddLineButton");
        EXPECT_EQ(Grid(w, "LineGrid")->model()->rowCount(), 2);
        EXPECT_EQ(Grid(w, "LineGrid")->model()->index(0, 4).data().toString(), u"4,800"_s);
        // An unknown vendor: entry goes on after the question, registration refuses it.
        TypeNumber(w, u"VendorCodeEdit"_s, u"99"_s);
        messages << Answer([&] { QTest::keyClick(Child<QLineEdit>(w, u"VendorCodeEdit"_s), Qt::Key_Return); }, {u"はい"_s});
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Grid(w, "LineGrid")->model()->rowCount(), 2) << "every line kept";
        Choose(w, u"VendorList"_s, u"佐藤商店"_s);
        Child<QComboBox>(w, u"VendorList"_s)->activated(1);
        GrabScreen(w, u"SiireEntryForm.png"_s);
        EXPECT_EQ(Child<TEditNumX>(w, u"VendorCodeEdit"_s)->num(), 20);
        Click(w, "ExecButton");
    }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(messages, (QStringList{u"このバーコードの素材は登録されていません。"_s, u"仕入数量が正しくありません。"_s,
                                     u"このコードの仕入先は登録されていません。\n処理を続けますか？"_s,
                                     u"このコードの仕入先は登録されていません。"_s}));
    EXPECT_EQ(Details(), (QStringList{u"20 2026-12-13 1 2 6 4800 200"_s, u"20 2026-12-13 2 1 0 12000 0"_s}));
}

// A slip entered by the keys alone, as a manager without a scanner does: Insert in the slip
// list opens the entry; Enter on the empty barcode goes to the code, Enter moves through the
// quantities to 明細追加, and Enter there adds the line (it used to add nothing: only Space or a
// click did); Enter on an empty code with lines goes to 登録, and Enter there registers the slip.
TEST_F(SiireTest, ASlipEnteredByTheKeysAlone)
{
    TPinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(15, 0)));
    TSiireSelectForm list(Db(), Modules().Stock(), Modules().Settings().GetClientNo());
    int entered = mrNone;
    DriveModal([&] { return list.Execute(); }, {[&](QWidget* w) {
        entered = DriveModal([&] { QTest::keyClick(Grid(w, "SlipGrid"), Qt::Key_Insert); return 0; }, {[&](QWidget* entry) {
            Keys({u"⏎"_s, u"1"_s, u"⏎"_s, u"2"_s, u"⏎"_s, u"6"_s, u"⏎"_s});
            EXPECT_TRUE(Focused(entry, u"AddLineButton"_s));
            Keys({u"⏎"_s});
            EXPECT_EQ(Grid(entry, "LineGrid")->model()->rowCount(), 1) << "Enter on 明細追加 adds the line";
            EXPECT_TRUE(Focused(entry, u"BarcodeEdit"_s));
            Keys({u"⏎"_s, u"2"_s, u"⏎"_s, u"3"_s, u"⏎"_s, u"⏎"_s, u"⏎"_s});
            EXPECT_EQ(Grid(entry, "LineGrid")->model()->rowCount(), 2);
            Keys({u"⏎"_s, u"⏎"_s});
            EXPECT_TRUE(Focused(entry, u"ExecButton"_s));
            Keys({u"⏎"_s});
            EXPECT_FALSE(entry->isVisible()) << "registered and closed";
        }});
        EXPECT_EQ(Grid(w, "SlipGrid")->model()->rowCount(), 1) << "the list shows the new slip";
        Click(w, "CloseButton");
    }});
    EXPECT_EQ(Details(), (QStringList{u"10 2026-12-13 1 2 6 4800 200"_s, u"10 2026-12-13 2 3 0 12000 0"_s}));
}

// The slip list: newest first with the chosen slip's lines; a slip deleted after the question
// (Delete in the list, as 削除) takes its lines, and closing the list brings the stock figures up to date.
TEST_F(SiireTest, TheSlipListDeletesASlipAndRecalculatesTheStock)
{
    TPinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(15, 0)));
    AddPurchase(Data(), QDate(2026, 12, 1), 10, {{1, 2, 0}});
    const qint64 newer = AddPurchase(Data(), QDate(2026, 12, 5), 20, {{1, 1, 0}, {2, 3, 0}});
    TSiireSelectForm form(Db(), Modules().Stock(), Modules().Settings().GetClientNo());
    QStringList questions;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        QAbstractItemModel* slips = Grid(w, "SlipGrid")->model();
        ASSERT_EQ(slips->rowCount(), 2);
        EXPECT_EQ(slips->index(0, 0).data().toString(), u"2026/12/05"_s);
        EXPECT_TRUE(ShownWhole(Grid(w, "SlipGrid"), slips->index(0, 0))) << "the date whole, not \"2026/1…\"";
        EXPECT_EQ(slips->index(0, 2).data().toString(), u"佐藤商店"_s);
        EXPECT_EQ(Grid(w, "LineGrid")->model()->rowCount(), 2);
        ClickRow(w, 0, u"2026/12/01"_s, "SlipGrid");
        EXPECT_EQ(Grid(w, "LineGrid")->model()->rowCount(), 1);
        ClickRow(w, 0, u"2026/12/05"_s, "SlipGrid");
        GrabScreen(w, u"SiireSelectForm.png"_s);
        questions << Answer([&] { QTest::keyClick(Grid(w, "SlipGrid"), Qt::Key_Delete); }, {u"はい"_s});
        EXPECT_EQ(slips->rowCount(), 1);
        Click(w, "CloseButton");
    }});
    EXPECT_EQ(questions, QStringList{u"%1番の仕入伝票を削除します。\nよろしいですか？"_s.arg(newer)});
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"SiireDetail\""_s), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT CAST(\"UnitStock\" AS INTEGER) FROM \"Material\" WHERE \"Code\" = 1"_s), 2);
    EXPECT_EQ(Data().ScalarInt(u"SELECT CAST(\"UnitStock\" AS INTEGER) FROM \"Material\" WHERE \"Code\" = 2"_s), 0);
}

} // namespace
