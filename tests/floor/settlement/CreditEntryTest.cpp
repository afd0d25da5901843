// The card payment: the fee on what exceeds the fee-exempt part, the card line holding amount,
// fee and fee tax, the line shown net of them, and the dialog as staff use it.
#include "PaymentDialogFixture.h"

#include "app/controls/EditCurrency.h"
#include "floor/settlement/CreditEntry.h"
#include "floor/settlement/CreditEntryForm.h"
#include "model/TaxDataModule.h"
#include "platform/db/TransactionScope.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class CreditEntryTest : public TPaymentDialogFixture {
protected:
    void AfterModules() override
    {
        TPaymentDialogFixture::AfterModules();
        SystemPreset.CardFeeRate = 5;
        Data().CardFee(102, 0);   // ＪＣＢ charges no fee here
    }
    void FeeTaxed(bool taxed)
    {
        Data().UriageClass(ucCardFee, u"Ｃ手数料"_s, taxed ? tfExclusive : tfInclusive);
        ReloadMasters();
        Tax().LoadClassFlags();
    }
};

struct TCreditCase {
    const char* Name;
    std::vector<std::pair<int, int>> CardLines;   // code, price on the bill before
    int FeeLine;                                  // the fee line before (0: none)
    bool FeeTaxed;
    int Zengaku, WithCardFee;
    bool CardFeeOff;
    int PreAmount;                                // what the dialog shows
    int Code, Amount;                             // what staff enter
    TCreditEntry::TOutcome Outcome;
    QStringList PaymentsAfter, ChargesAfter;
};
class CreditEntryCaseTest : public CreditEntryTest, public ::testing::WithParamInterface<TCreditCase> {};

TEST_P(CreditEntryCaseTest, WritesTheCardLineAndItsFee)
{
    const TCreditCase& c = GetParam();
    FeeTaxed(c.FeeTaxed);
    for (const auto& [code, price] : c.CardLines) Data().Seisan(0, code, 1, price);
    if (c.FeeLine) Data().Charge(0, ucCardFee, 1, c.FeeLine);
    TCreditEntry entry(Db(), Uriage(), Tax());
    entry.Load(0, c.Zengaku, c.WithCardFee, c.CardFeeOff);
    EXPECT_EQ(entry.PreAmount(), Currency(c.PreAmount));
    EXPECT_EQ(entry.Enter(c.Code, c.Amount), c.Outcome);
    EXPECT_EQ(Payments(0), c.PaymentsAfter);
    EXPECT_EQ(Lines(0), c.ChargesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreditEntryCaseTest,
    ::testing::Values(
        // 5 % of 10000 − 2000 exempt; the fee's tax (10 %) rides on the card line too.
        TCreditCase{"FeeOnWhatExceedsTheExemptPart", {}, 0, true, 20000, 2000, false, 0, 101, 10000,
                    TCreditEntry::ceWritten, {u"101:1:10440"_s}, {u"54:1:400"_s}},
        // The fee is part of the bill already, so all the card may pay is the rest.
        TCreditCase{"ExistingLineShownWithoutItsFee", {{101, 11000}}, 1000, false, 20000, 0, false, 10000, 101,
                    10000, TCreditEntry::ceUnchanged, {u"101:1:11000"_s}, {u"54:1:1000"_s}},
        // Shown net of the fee's tax as well: confirmed on another company it does not grow.
        TCreditCase{"TaxedFeeComesOffTheShownAmount", {{101, 11100}}, 1000, true, 20000, 0, false, 10000, 102,
                    10000, TCreditEntry::ceWritten, {u"102:1:10000"_s}, {}},
        TCreditCase{"ZeroRemovesEveryCardLineAndTheFee", {{101, 6000}, {105, 4000}}, 500, false, 20000, 0, false,
                    5500, 101, 0, TCreditEntry::ceRemoved, {}, {}},
        TCreditCase{"CompanyWithoutFee", {}, 0, false, 20000, 0, false, 0, 102, 8000, TCreditEntry::ceWritten,
                    {u"102:1:8000"_s}, {}},
        TCreditCase{"FeeSwitchedOffOnTheSettlementScreen", {}, 0, false, 20000, 0, true, 0, 101, 8000,
                    TCreditEntry::ceWritten, {u"101:1:8000"_s}, {}},
        // Nothing changes when the amount is over what the bill leaves.
        TCreditCase{"OverTheBillIsRefused", {{101, 3000}}, 0, false, 12000, 0, false, 3000, 101, 12001,
                    TCreditEntry::ceOverBill, {u"101:1:3000"_s}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The dialog as staff use it: ＶＩＳＡ by F1, 10000 on the pad, the fee shown, "入力".
TEST_F(CreditEntryTest, StaffPayByCardOnThePad)
{
    TPromptsInstalled prompts;
    TCreditEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecCreditEntry(0, Currency(20000), Currency(2000), false); },
                                  {[&](QWidget* w) {
                                      QTest::keyClick(w, Qt::Key_F1);
                                      EXPECT_EQ(Child<QComboBox>(w, u"KindComboBox"_s)->currentData().toInt(), 101);
                                      Pad(w, {u"１"_s, u"０"_s, u"０"_s, u"00"_s});
                                      EXPECT_EQ(Child<QLabel>(w, u"FeeLabel"_s)->text(), u"（カード手数料 ¥400）"_s);
                                      GrabIfAsked(w, u"credit-entry.png"_s);
                                      Click(w, u"ExecButton"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Payments(0), QStringList{u"101:1:10400"_s});
    EXPECT_EQ(Lines(0), QStringList{u"54:1:400"_s});
    EXPECT_TRUE(prompts->Prompts.empty());
}

// An amount over the bill: the message, the dialog stays and nothing is written; "ｷｬﾝｾﾙ"
// then leaves the card line as it was.
TEST_F(CreditEntryTest, AnAmountOverTheBillIsRefusedAndTheDialogStays)
{
    Data().Seisan(0, 101, 1, 3000);
    TPromptsInstalled prompts;
    TCreditEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecCreditEntry(0, Currency(5000), Currency(), false); },
                                  {[&](QWidget* w) {
                                      Type(w, u"AmountEdit"_s, u"6000"_s);
                                      Click(w, u"ExecButton"_s);
                                      EXPECT_TRUE(w->isVisible());
                                      EXPECT_TRUE(Child<QWidget>(w, u"AmountEdit"_s)->hasFocus());
                                      Click(w, u"CloseButton"_s);
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(PromptTexts(prompts), QStringList{u"金額が請求額を超えています"_s});
    EXPECT_EQ(Payments(0), QStringList{u"101:1:3000"_s});
}

// Insert takes all the card may pay (the bill less the fee already on it) and "入力" pays it;
// without anything left "全額" is not offered.
TEST_F(CreditEntryTest, InsertPaysAllTheCardMayPay)
{
    Data().Charge(0, ucCardFee, 1, 500);
    TCreditEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecCreditEntry(0, Currency(10500), Currency(), true); },
                                  {[&](QWidget* w) {
                                      QTest::keyClick(w, Qt::Key_Insert);
                                      EXPECT_EQ(Child<TEditCurrency>(w, u"AmountEdit"_s)->Value(), Currency(10000));
                                      EXPECT_TRUE(Child<QWidget>(w, u"ExecButton"_s)->hasFocus());
                                      Pad(w, {u"Enter"_s});
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Payments(0), QStringList{u"101:1:10000"_s});
    EXPECT_TRUE(Lines(0).isEmpty());

    TCreditEntryForm nothingLeft(Modules());
    DriveModal([&] { return nothingLeft.ExecCreditEntry(0, Currency(), Currency(), false); },
               {[&](QWidget* w) {
                   EXPECT_FALSE(Child<QWidget>(w, u"AllAmountButton"_s)->isVisible());
                   Click(w, u"CloseButton"_s);
               }});
}

// While the dialog waits nothing of the bill is held: another terminal changes the card line
// meanwhile, and "入力" then writes the one card line over it.
TEST_F(CreditEntryTest, NothingIsHeldWhileTheDialogWaits)
{
    Data().Seisan(0, 101, 1, 3000);
    TDatabase other;
    other.Attach(DatabasePath());
    TCreditEntryForm form(Modules());
    const int result = DriveModal([&] { return form.ExecCreditEntry(0, Currency(20000), Currency(), true); },
                                  {[&](QWidget* w) {
                                      EXPECT_FALSE(TTransactionScope::InUnit(Db()));
                                      TTransactionScope scope(other);
                                      TQuery q(scope.Transaction(), u"UPDATE \"MeisaiSeisan\" SET \"Price\" = 4000 "
                                                                    "WHERE \"Rptr\" = 0 AND \"SeisanCode\" = 101"_s);
                                      EXPECT_NO_THROW(q.Execute());
                                      EXPECT_NO_THROW(scope.Commit());
                                      Type(w, u"AmountEdit"_s, u"7000"_s);
                                      Click(w, u"ExecButton"_s);
                                  }});
    other.Detach();
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Payments(0), QStringList{u"101:1:7000"_s});
}

// "入力" is one unit of work: when the fee line cannot be written (another terminal holds it)
// the failure is shown, the old card line stays and the dialog stays open.
TEST_F(CreditEntryTest, AFailedWriteLeavesTheCardLineAsItWas)
{
    Data().Seisan(0, 101, 1, 5250).Charge(0, ucCardFee, 1, 250);
    TDatabase other;
    other.Attach(DatabasePath());
    QString shown;
    {
        TTransactionScope hold(other);
        TQuery q(hold.Transaction(), u"UPDATE \"MeisaiCharge\" SET \"Price\" = 300 WHERE \"Rptr\" = 0 "
                                     "AND \"UriageCode\" = 54"_s);
        q.Execute();
        TCreditEntryForm form(Modules());
        const int result = DriveModal([&] { return form.ExecCreditEntry(0, Currency(20000), Currency(), false); },
                                      {[&](QWidget* w) {
                                           Type(w, u"AmountEdit"_s, u"8000"_s);
                                           // Pressed once this step has returned: the failure's box is the next step.
                                           auto* exec = Child<QAbstractButton>(w, u"ExecButton"_s);
                                           QTimer::singleShot(0, exec, [exec] { exec->click(); });
                                       },
                                       [&](QWidget* box) {
                                           if (auto* b = qobject_cast<QMessageBox*>(box)) shown = b->text();
                                           box->close();
                                       },
                                       [&](QWidget* w) { Click(w, u"CloseButton"_s); }});
        EXPECT_EQ(result, mrCancel);
        hold.Rollback();
    }
    other.Detach();
    // Another terminal holding the line is said in the system's words, not the engine's.
    EXPECT_EQ(shown, u"他の端末で処理中です。"_s);
    EXPECT_EQ(Payments(0), QStringList{u"101:1:5250"_s});
    EXPECT_EQ(Lines(0), QStringList{u"54:1:250"_s});
}

// The fee switch of the settlement screen recomputes the card line without the dialog.
TEST_F(CreditEntryTest, TheFeeSwitchRecomputesWithoutShowingTheDialog)
{
    Data().Seisan(0, 101, 1, 10400).Charge(0, ucCardFee, 1, 400);
    TCreditEntryForm form(Modules());
    form.ReCalcCardFee(0, Currency(2000), true);
    EXPECT_EQ(Payments(0), QStringList{u"101:1:10000"_s});
    EXPECT_TRUE(Lines(0).isEmpty());
    form.ReCalcCardFee(0, Currency(2000), false);
    EXPECT_EQ(Payments(0), QStringList{u"101:1:10400"_s});
    EXPECT_EQ(Lines(0), QStringList{u"54:1:400"_s});
}

} // namespace
