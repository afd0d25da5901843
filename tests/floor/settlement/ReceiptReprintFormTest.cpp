// The receipts screen driven as staff would: opened through the registry's entry (the keypad
// panel's 取消 → 再発行 and the operations menu's "レシート再発行処理"), the day's list with the
// last receipt chosen, "表示" opening the settlement correction through the registry (disabled
// without it), select mode handing back the receipt after the question.

#include "SettlementFixture.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "app/SystemPresetDataModule.h"
#include "floor/settlement/CorrectionSlotLock.h"
#include "floor/settlement/ReceiptReprintForm.h"
#include "floor/settlement/ReceiptReprintSubForm.h"
#include "floor/settlement/SettlementScreens.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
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
    // A member's sale at the second table.
    Data().Uriage({.ReceiptNo = receipt + 1, .Rptr = 1, .CheckInTime = TClock::Now().addSecs(-3600),
                   .CheckOutTime = TClock::Now().addSecs(-1), .Person = 3, .MemberNo = 12});
    RegisterSettlementScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(MainScreenServices().ReceiptReprint);
    ASSERT_TRUE(MainScreenServices().OperationScreens[2]);
    MainScreenServices().RegiMinus = nullptr;
    MainScreenServices().EditOrderBack = nullptr;
    DriveModal([&] { MainScreenServices().OperationScreens[2](nullptr); }, {[&](QWidget* w) {
        auto* grid = Child<QTableWidget>(w, u"DBGrid1"_s);
        EXPECT_EQ(grid->rowCount(), 2);
        if (grid->rowCount() < 2) {
            w->close();
            return;
        }
        EXPECT_EQ(grid->item(0, 0)->text(), QString::number(receipt));
        EXPECT_EQ(grid->item(0, 2)->text(), u"1"_s);
        EXPECT_EQ(grid->item(0, 6)->text(), u"キャスト7"_s);
        EXPECT_EQ(grid->item(1, 5)->text(), u"山田"_s);
        // The last receipt is chosen; the keys of the number field move through the list.
        auto* number = Child<TEditNumX>(w, u"ReceiptNoEdit"_s);
        EXPECT_EQ(number->num(), receipt + 1);
        QTest::keyClick(number, Qt::Key_Up);
        EXPECT_EQ(number->num(), receipt);
        QTest::keyClick(number, Qt::Key_Up);
        EXPECT_EQ(number->num(), receipt);
        EXPECT_FALSE(ButtonOf(w, u"EditButton"_s)->isEnabled());
        EXPECT_FALSE(ButtonOf(w, u"OrderBackButton"_s)->isEnabled());
        EXPECT_TRUE(ButtonOf(w, u"PrintButton"_s)->isEnabled());
        GrabIfAsked(w, u"receipts-list.png"_s);
        ButtonOf(w, u"CloseButton"_s)->click();
    }});
}

// In practice the real receipts of the day can be looked at but not changed: "印刷",
// "バック修正" and the list's "伝票削除" are disabled.
TEST_F(ReceiptReprintFormTest, PracticeModeOffersNothingThatChangesASale)
{
    SettledTable();
    RegisterSettlementScreens(MainScreenServices(), Modules());
    MainScreenServices().EditOrderBack = [](QWidget*, qint64) { return int(mrOk); };
    SetPracticeMode(true);
    DriveModal([&] { MainScreenServices().OperationScreens[2](nullptr); }, {[&](QWidget* w) {
        EXPECT_FALSE(ButtonOf(w, u"PrintButton"_s)->isEnabled());
        EXPECT_FALSE(ButtonOf(w, u"OrderBackButton"_s)->isEnabled());
        auto* remove = w->findChild<QAction*>(u"MIDeleteReceipt"_s);
        ASSERT_NE(remove, nullptr);
        EXPECT_FALSE(remove->isEnabled());
        ButtonOf(w, u"CloseButton"_s)->click();
    }});
    SetPracticeMode(false);
}

// "表示" hands the number to the registered correction while this terminal holds the slot;
// while another terminal holds it, the warning comes and no correction opens.
TEST_F(ReceiptReprintFormTest, DisplayOpensTheCorrectionUnderTheSlotLock)
{
    const qint64 receipt = SettledTable();
    std::vector<std::pair<qint64, bool>> opened;
    bool slotHeld = false;
    MainScreenServices().RegiMinus = [&](QWidget*, qint64 no, bool displayOnly) {
        opened.emplace_back(no, displayOnly);
        slotHeld = !TCorrectionSlotLock::Take(Db(), nullptr, Modules().Settings().GetClientNo() + 1);
        return mrOk;
    };
    auto other = TCorrectionSlotLock::Take(Db(), nullptr, Modules().Settings().GetClientNo() + 1);
    ASSERT_TRUE(other);
    TReceiptReprintForm form(Modules());
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        EXPECT_TRUE(ButtonOf(w, u"EditButton"_s)->isEnabled());
        EXPECT_TRUE(w->findChild<QAction*>(u"MIDeleteReceipt"_s)->isEnabled());   // no closing yet
        ButtonOf(w, u"EditButton"_s)->click();
        EXPECT_TRUE(opened.empty());
        other.reset();
        ButtonOf(w, u"EditButton"_s)->click();
        EXPECT_TRUE(ButtonOf(w, u"EditButton"_s)->isEnabled());
        w->close();
    }});
    EXPECT_EQ(opened, (std::vector<std::pair<qint64, bool>>{{receipt, false}}));
    EXPECT_TRUE(slotHeld);
    EXPECT_EQ(Prompts->Prompts.front().Text, TCorrectionSlotLock::BusyText);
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

// The formal receipt dialog: typing 3 persons splits 10000 into 3333 "+ 1"; typing an amount
// drops the split; "印刷" issues the copies and closes the dialog.
TEST_F(ReceiptReprintFormTest, FormalReceiptSplitTypedAndPrinted)
{
    // The dialog is open to every level here (the initial levels ask a password for it).
    Data().Execute(u"UPDATE \"Authority\" SET \"AuthorityLevel\" = 0 WHERE \"FormName\" = 'ReceiptReprintSubForm'"_s);
    const TFormalReceiptAmounts amounts{.ReceiptNo = 123, .Total = 10000, .TaxInclude = 909, .TaxObject = 9091,
                                        .TaxRate = 10};
    for (bool typedAmount : {false, true}) {
        SCOPED_TRACE(typedAmount);
        Data().Execute(u"DELETE FROM \"ReceiptReissueLog\""_s);
        TReceiptReprintSubForm form(Modules());
        const int result = DriveModal([&] { return form.Execute(amounts); }, {[&](QWidget* w) {
            auto* amount = Child<TEditCurrency>(w, u"EditCurrency2"_s);
            auto* persons = Child<TEditNumX>(w, u"QuantityEdit"_s);
            EXPECT_EQ(amount->Value(), Currency(10000));
            EXPECT_EQ(Child<QLineEdit>(w, u"Edit2"_s)->text(), u"ご飲食代金として"_s);
            Child<QLineEdit>(w, u"Edit1"_s)->insert(u"山田商事"_s);
            persons->setFocus();
            QTest::keyClick(persons, Qt::Key_3);
            EXPECT_EQ(amount->Value(), Currency(3333));
            EXPECT_EQ(Child<QLabel>(w, u"AmariLabel"_s)->text(), u"+ 1"_s);
            if (!typedAmount) GrabIfAsked(w, u"formal-receipt-split.png"_s);
            if (typedAmount) {
                amount->setFocus();
                for (int key : {Qt::Key_4, Qt::Key_0, Qt::Key_0, Qt::Key_0}) QTest::keyClick(amount, key);
                EXPECT_EQ(amount->Value(), Currency(4000));
                EXPECT_EQ(persons->num(), 1);
                EXPECT_TRUE(Child<QLabel>(w, u"AmariLabel"_s)->text().isEmpty());
            }
            ButtonOf(w, u"PrintButton"_s)->click();
        }});
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(Count(u"ReceiptReissueLog"_s), typedAmount ? 1 : 3);
        EXPECT_EQ(Data().ScalarInt(u"SELECT MAX(\"ReceiptAmount\") FROM \"ReceiptReissueLog\""_s), typedAmount ? 4000 : 3333);
    }
}

} // namespace
