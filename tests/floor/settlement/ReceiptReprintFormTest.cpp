// The receipts screen driven as staff would: opened through the registry's entry (the keypad
// panel's 取消 → 再発行 and the operations menu's "レシート再発行処理"), the day's list with the
// last receipt chosen, "表示" opening the settlement correction through the registry (disabled
// without it), select mode handing back the receipt after the question.

#include "SettlementFixture.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "floor/settlement/ReceiptReprintForm.h"
#include "floor/settlement/SettlementScreens.h"

#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class ReceiptReprintFormTest : public TSettlementFixture {
protected:
    qint64 SettledTable()
    {
        CheckInTable(2);
        Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(20000);
        EXPECT_TRUE(co.Commit());
        return co.ReceiptNumber();
    }
    static QPushButton* ButtonOf(QWidget* w, const QString& name) { return Child<QPushButton>(w, name); }
};

// Both menus reach the screen; it lists the day with the last receipt in the number field and
// keeps "表示" and "バック修正" disabled while their screens are not registered.
TEST_F(ReceiptReprintFormTest, OpenedFromTheRegistryWithTheDaysList)
{
    const qint64 receipt = SettledTable();
    Data().Row(u"Aiban"_s, {{u"ReceiptNo"_s, receipt}, {u"CompanionCode"_s, 8}});
    RegisterSettlementScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(MainScreenServices().ReceiptReprint);
    ASSERT_TRUE(MainScreenServices().OperationScreens[2]);
    MainScreenServices().RegiMinus = nullptr;
    MainScreenServices().EditOrderBack = nullptr;
    DriveModal([&] { MainScreenServices().OperationScreens[2](nullptr); }, {[&](QWidget* w) {
        auto* grid = Child<QTableWidget>(w, u"DBGrid1"_s);
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), QString::number(receipt));
        EXPECT_EQ(grid->item(0, 2)->text(), u"1"_s);
        EXPECT_EQ(grid->item(0, 6)->text(), u"キャスト7"_s);
        EXPECT_EQ(Child<TEditNumX>(w, u"ReceiptNoEdit"_s)->num(), receipt);
        EXPECT_FALSE(ButtonOf(w, u"EditButton"_s)->isEnabled());
        EXPECT_FALSE(ButtonOf(w, u"OrderBackButton"_s)->isEnabled());
        EXPECT_TRUE(ButtonOf(w, u"PrintButton"_s)->isEnabled());
        GrabIfAsked(w, u"receipts-list.png"_s);
        ButtonOf(w, u"CloseButton"_s)->click();
    }});
}

// "表示" hands the number to the registered correction; the list is read again afterwards.
TEST_F(ReceiptReprintFormTest, DisplayOpensTheCorrection)
{
    const qint64 receipt = SettledTable();
    std::vector<std::pair<qint64, bool>> opened;
    MainScreenServices().RegiMinus = [&](QWidget*, qint64 no, bool displayOnly) {
        opened.emplace_back(no, displayOnly);
        return mrOk;
    };
    TReceiptReprintForm form(Modules());
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        ASSERT_TRUE(ButtonOf(w, u"EditButton"_s)->isEnabled());
        ButtonOf(w, u"EditButton"_s)->click();
        EXPECT_TRUE(ButtonOf(w, u"EditButton"_s)->isEnabled());
        w->close();
    }});
    EXPECT_EQ(opened, (std::vector<std::pair<qint64, bool>>{{receipt, false}}));
}

// Select mode shows "選択" without the print buttons and returns the receipt only after "はい".
TEST_F(ReceiptReprintFormTest, SelectModeReturnsTheReceiptAfterTheQuestion)
{
    const qint64 receipt = SettledTable();
    for (int answer : {idNo, idYes}) {
        SCOPED_TRACE(answer);
        Prompts->Answers = {answer};
        TReceiptReprintForm form(Modules());
        qint64 chosen = 0;
        const int result = DriveModal([&] { return form.SelectReceipt(chosen); }, {[&](QWidget* w) {
            EXPECT_EQ(ButtonOf(w, u"EditButton"_s)->text(), u"選択"_s);
            EXPECT_FALSE(ButtonOf(w, u"BulkPrintButton"_s)->isVisible());
            EXPECT_FALSE(ButtonOf(w, u"PrintButton"_s)->isVisible());
            ButtonOf(w, u"EditButton"_s)->click();
        }});
        EXPECT_EQ(result, answer == idYes ? mrOk : mrCancel);
        EXPECT_EQ(chosen, answer == idYes ? receipt : 0);
    }
    EXPECT_EQ(Prompts->Prompts.back().Text,
              u"伝票番号"_s + ToZenkaku(QString::number(receipt)) + u"の精算を履歴に追加しますか？"_s);
}

} // namespace
