// The receipts of the day without a window: the list with its casts and co-serving mark, the
// reprint of a settled receipt as it reaches the printer, the bulk print, an unknown number,
// the deletion allowed only after the last closing; and the formal receipt issued again,
// split between persons.

#include "RegiMinusFixture.h"

#include "app/SystemPresetDataModule.h"
#include "floor/settlement/CorrectionSlotLock.h"
#include "floor/settlement/FormalReceiptIssue.h"
#include "floor/settlement/ReceiptReprint.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class ReceiptReprintTest : public TSettlementFixture {
protected:
    // Table 1 checked in with two guests, two beers ordered and settled with cash handed
    // over (16060 billed); its receipt number.
    qint64 SettledTable(Currency cash = 20000)
    {
        CheckInTable(2);
        Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(cash);
        EXPECT_TRUE(co.Commit());
        return co.ReceiptNumber();
    }
    QStringList Warnings() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind != TPromptKind::Confirm) texts << p.Text;
        return texts;
    }
    QStringList Questions() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == TPromptKind::Confirm) texts << p.Text;
        return texts;
    }
};

// A settled table in the list and reprinted: the list row shows the table, the persons, the
// member and the casts; "印刷" asks with the number in full-width digits and prints "明細書"
// with the settlement date, the number, the money handed over and the change.
TEST_F(ReceiptReprintTest, SettledReceiptListedAndReprinted)
{
    const qint64 receipt = SettledTable();
    ASSERT_GT(receipt, 0);
    Printed(1);   // the settlement's own receipt

    TReceiptReprint receipts(Modules());
    receipts.Load(TodayBusinessDate());
    ASSERT_EQ(receipts.Rows().size(), 1u);
    const TReceiptListRow& row = receipts.Rows().front();
    EXPECT_EQ(row.ReceiptNo, receipt);
    EXPECT_EQ(row.RoomNumber, 1);
    EXPECT_EQ(row.Person, 2);
    EXPECT_EQ(row.CompanionName, u"キャスト7"_s);
    EXPECT_EQ(row.Aiban, 0);
    EXPECT_TRUE(receipts.CanDelete(row));   // no closing yet

    Prompts->Answers = {idYes};
    ASSERT_TRUE(receipts.Reprint(receipt));
    EXPECT_EQ(Questions(), QStringList{u"伝票番号"_s + ToZenkaku(QString::number(receipt)) + u"のレシートを再発行しますか？"_s});
    const QStringList lines = Printed(2);
    const QStringList reprint = lines.mid(lines.lastIndexOf(u"<CUT>"_s, lines.size() - 2) + 1);
    EXPECT_TRUE(reprint.filter(u"明細書"_s).size() == 1) << reprint.join(u'\n').toStdString();
    EXPECT_TRUE(reprint.contains(u"精算日付  "_s + TClock::Now().toString(u"yyyy/MM/dd"_s)));
    EXPECT_TRUE(reprint.contains(u"No.%1 "_s.arg(receipt, 8, 10, QLatin1Char('0'))));
    EXPECT_TRUE(reprint.contains(u"テーブル番号 １  人数 ２名"_s));
    // The cash line, the money handed over and the change, as on the settlement's receipt.
    EXPECT_TRUE(reprint.filter(QRegularExpression(u"^現金 "_s)).first().endsWith(ToZenkaku(u"¥16,060"_s)));
    EXPECT_TRUE(reprint.filter(u"現金お預かり"_s).first().endsWith(ToZenkaku(u"¥20,000"_s)));
    EXPECT_TRUE(reprint.filter(u"おつり"_s).first().endsWith(ToZenkaku(u"¥3,940"_s)));
    EXPECT_EQ(Printer.Kicks(), 1);   // the settlement's drawer only
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u'\n').toStdString();
}

// An unknown number is refused with the warning and prints nothing; "No" to the question prints
// nothing either; the bulk print prints every receipt of the list once.
TEST_F(ReceiptReprintTest, UnknownNumberRefusalAndBulkPrint)
{
    const qint64 first = SettledTable();
    Rooms().SetRoomVacant(0);
    Printed(1);
    Rooms().SetRoomCheckIn(FrontPointer, Visit(TClock::Now(), 1), TLateInEarlyOutList());
    Uriage().AddMeisaiOrder(FrontPointer, 100, 1, 0, QString());
    TCheckOut front(Modules());
    front.Open(FrontPointer);
    front.SetCash(1000);
    ASSERT_TRUE(front.Commit());
    Printed(2);

    TReceiptReprint receipts(Modules());
    receipts.Load(TodayBusinessDate());
    ASSERT_EQ(receipts.Rows().size(), 2u);
    EXPECT_FALSE(receipts.Rows().back().RoomNumber.has_value());   // the front sale has no table

    EXPECT_FALSE(receipts.Reprint(first + 100));
    EXPECT_EQ(Warnings(), QStringList{u"その番号のﾚｼｰﾄは存在しません。"_s});
    Prompts->Answers = {idNo};
    EXPECT_FALSE(receipts.Reprint(first));
    Prompts->Answers = {idYes};
    EXPECT_EQ(receipts.BulkPrint(), 2);
    EXPECT_EQ(Questions().last(), u"この日のレシートを全て印刷します.\rよろしいですか？"_s);
    const QStringList lines = Printed(4);
    EXPECT_EQ(lines.filter(u"明細書"_s).size(), 4);   // two settlements, two reprints
    EXPECT_TRUE(lines.contains(u"フロント販売   人数 １名"_s)) << lines.join(u'\n').toStdString();
}

// "伝票削除" is offered for receipts settled after the day's last closing only.
TEST_F(ReceiptReprintTest, DeletionOnlyAfterTheLastClosing)
{
    TPinnedClock pin(QDateTime(QDate(2026, 8, 5), QTime(23, 0)));
    const QDateTime day(QDate(2026, 8, 5), QTime(20, 0));
    Data().Room({.Rptr = 5, .Number = 6, .Name = u"B1"_s});
    for (int i = 0; i < 3; ++i)
        Data().Uriage({.ReceiptNo = 501 + i, .Rptr = 5, .CheckInTime = day, .CheckOutTime = day.addSecs(1800 * (i + 1))});
    // The closing's cash-out at 20:45: the first receipt (20:30) lies before it.
    Data().Row(u"Suitou"_s, {{u"DateTime"_s, day.addSecs(2700)}, {u"InOutCode"_s, 3}, {u"Kingaku"_s, -1000}});
    TReceiptReprint receipts(Modules());
    receipts.Load(QDate(2026, 8, 5));
    ASSERT_EQ(receipts.Rows().size(), 3u);
    EXPECT_EQ(receipts.LastCheckTime(), day.addSecs(2700));
    EXPECT_FALSE(receipts.CanDelete(receipts.Rows()[0]));
    EXPECT_TRUE(receipts.CanDelete(receipts.Rows()[1]));
    EXPECT_TRUE(receipts.CanDelete(receipts.Rows()[2]));
    EXPECT_EQ(receipts.Rows()[0].RoomNumber, 6);

    // Another day lists its own receipts only.
    receipts.Load(QDate(2026, 8, 4));
    EXPECT_TRUE(receipts.Rows().empty());
}

// Another terminal holding the correction slot (a correction open there): the reprint and the
// bulk print are refused with its warning, nothing is printed, and the slot is left alone.
TEST_F(ReceiptReprintTest, SlotHeldByAnotherTerminal)
{
    const qint64 receipt = SettledTable();
    Printed(1);
    auto other = TCorrectionSlotLock::Take(Db(), nullptr, Modules().Settings().GetClientNo() + 1);
    ASSERT_TRUE(other);
    TReceiptReprint receipts(Modules());
    receipts.Load(TodayBusinessDate());
    Prompts->Answers = {idYes, idOK, idYes};   // the question, the warning, the bulk print's question
    EXPECT_FALSE(receipts.Reprint(receipt));
    EXPECT_EQ(receipts.BulkPrint(), 0);
    EXPECT_EQ(Warnings(), (QStringList{TCorrectionSlotLock::BusyText, TCorrectionSlotLock::BusyText}));
    EXPECT_EQ(Data().CountRows(u"MeisaiCharge"_s, RegiMinusPointer), 0);
    other.reset();
    Prompts->Answers = {idYes};
    EXPECT_TRUE(receipts.Reprint(receipt));
    EXPECT_EQ(Printed(2).filter(u"明細書"_s).size(), 2);
}

// The reprint of a sale paid partly by card, or corrected since, adds up as the settlement's
// receipt did: its payment lines with the cash line, the money handed over and the change on
// the cash part (14300 billed on the settlement's floor).
class ReprintOfAChangedSaleTest : public TRegiMinusFixture {
protected:
    // Table 1 settled: card by card (when any), then handed over in cash; its receipt.
    qint64 Settled(Currency card, Currency handed)
    {
        CheckInTable(2);
        if (card != Currency()) {
            TCreditEntry entry(Db(), Uriage(), Tax());
            entry.Load(0, 14300, 0, false);
            EXPECT_EQ(entry.Enter(101, card), TCreditEntry::ceWritten);
        }
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(handed);
        EXPECT_TRUE(co.Commit());
        Printed(1);
        return co.ReceiptNumber();
    }
    // The reprint's lines from its first payment line on, once it is out as the cuts-th cut.
    QStringList ReprintedPayments(qint64 receipt, int cuts)
    {
        TReceiptReprint receipts(Modules());
        Prompts->Answers = {idYes};
        EXPECT_TRUE(receipts.Reprint(receipt));
        const QStringList lines = Printed(cuts);
        const QStringList reprint = lines.mid(lines.lastIndexOf(u"<CUT>"_s, lines.size() - 2) + 1);
        return reprint.mid(reprint.indexOf(QRegularExpression(u"現金 .*"_s)), 5);
    }
};

TEST_F(ReprintOfAChangedSaleTest, SplitBetweenCardAndCash)
{
    // 5000 by card, the other 9300 in cash out of 10000 handed over: 700 back.
    const qint64 receipt = Settled(5000, 10000);
    EXPECT_EQ(ReprintedPayments(receipt, 2),
              (QStringList{u"現金                  　　　　￥９，３００"_s, u"ＶＩＳＡ              　　　　￥５，０００"_s,
                           QString(), u"現金お預かり          　　　￥１０，０００"_s,
                           u"おつり                　　　　　　￥７００"_s}));
}

TEST_F(ReprintOfAChangedSaleTest, CorrectedToCardAndCash)
{
    // Settled in cash out of 20000 (5700 back), then corrected to 10000 by card and 4300 in
    // cash: the card's 10000 went back in cash too, 15700 in all.
    const qint64 receipt = Settled(Currency(), 20000);
    {
        TRegiMinus correction(Modules());
        correction.Open(receipt);
        EnterCard(correction, 10000);
        ASSERT_TRUE(correction.Commit());
    }
    Printed(2);   // the correction's receipt
    EXPECT_EQ(ReprintedPayments(receipt, 3),
              (QStringList{u"現金                  　　　　￥４，３００"_s, u"ＶＩＳＡ              　　　￥１０，０００"_s,
                           QString(), u"現金お預かり          　　　￥２０，０００"_s,
                           u"おつり                　　　￥１５，７００"_s}));
}

// A member's receipt deleted: the member's visit, points, receivable and history come back to
// what they were before the settlement, the advanced-money row and the sale go, audit 2009
// names the number and the billed amount; the slip "伝票削除" prints after all that.
class ReceiptDeletionTest : public ReceiptReprintTest {
protected:
    void SetUp() override
    {
        ReceiptReprintTest::SetUp();
        Data().MemberClass({.Code = 1, .Name = u"一般"_s});
        Data().PointPreset({.MemberClass = 1, .ChangeRate = 1, .RaitenPoint = 5, .PointCalcMethod = cmRetio});
        QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
        ini.setValue(u"SYSTEM/PointUnit"_s, int(puInternal));
        ini.sync();
        Points().LoadPointPreset();
        Members().GetMemberRecord(12, Before);
    }
    // Member 12's table with 3000 advanced for cigarettes, settled with 2000 left on account.
    qint64 SettledMemberTable()
    {
        CheckInTable(2, 12);
        Data().Tatekae(0, 1, 3000);
        TClock::Advance(60 * 60 * 1000);
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(co.Figures().Remaining() - Currency(2000));
        co.SetReceivable();
        EXPECT_TRUE(co.Commit());
        Printed(1);
        return co.ReceiptNumber();
    }
    TReceiptReprint& Receipts()
    {
        if (!FReceipts) FReceipts = std::make_unique<TReceiptReprint>(Modules());
        return *FReceipts;
    }
    TReceiptListRow Row(qint64 receipt)
    {
        Receipts().Load(TodayBusinessDate());
        for (const TReceiptListRow& row : Receipts().Rows())
            if (row.ReceiptNo == receipt) return row;
        ADD_FAILURE() << "receipt " << receipt << " is not listed";
        return {};
    }
    QString LogText() const
    {
        QString text;
        for (const QString& name : QDir(TempFolder()).entryList({u"MSG_*.LOG"_s})) {
            QFile f(TempFolder() + u'/' + name);
            if (f.open(QIODevice::ReadOnly)) text += FromShiftJis(f.readAll());
        }
        return text;
    }
    qint64 Audits() { return Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 2009"_s); }

    TMemberRecord Before;

private:
    std::unique_ptr<TReceiptReprint> FReceipts;
};

TEST_F(ReceiptDeletionTest, TakesBackTheVisitThenPrints)
{
    const qint64 receipt = SettledMemberTable();
    const qint64 billed = Data().ScalarInt(u"SELECT SUM(\"Price\") FROM \"UriageCharge\" WHERE \"ReceiptNo\" = :P1"_s, {receipt});
    TMemberRecord settled;
    Members().GetMemberRecord(12, settled);
    ASSERT_EQ(settled.Raiten, Before.Raiten + 1);
    ASSERT_EQ(settled.Urikake, Before.Urikake + Currency(2000));
    ASSERT_EQ(Count(u"Suitou"_s), 1);

    Prompts->Answers = {idYes};
    ASSERT_TRUE(Receipts().DeleteSlip(Row(receipt)));
    EXPECT_EQ(Prompts->Prompts.back().Text, u"この伝票を削除します.\rよろしいですか？"_s);
    EXPECT_EQ(Prompts->Prompts.back().Flags, mbYesNo | mbDefButton2);

    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 0);
    EXPECT_EQ(Count(u"UriageCharge"_s), 0);
    EXPECT_EQ(Count(u"Suitou"_s), 0);
    TMemberRecord after;
    Members().GetMemberRecord(12, after);
    EXPECT_EQ(after.Raiten, Before.Raiten);
    EXPECT_EQ(after.RaitenPoint, Before.RaitenPoint);
    EXPECT_EQ(after.SeisanPoint, Before.SeisanPoint);
    EXPECT_EQ(after.Urikake, Before.Urikake);
    EXPECT_EQ(Count(u"MemberCareer"_s), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 2009 AND \"Memo\" = :P1"_s,
                               {u"伝票番号:%1 金額:%2"_s.arg(receipt).arg(billed)}),
              1);
    EXPECT_TRUE(LogText().contains(u"伝票削除 No.%1"_s.arg(receipt)));
    const QStringList lines = Printed(2);
    EXPECT_EQ(lines.filter(u"伝票削除"_s).size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"No.%1 "_s.arg(receipt, 8, 10, QLatin1Char('0'))));
    EXPECT_TRUE(Receipts().Rows().size() == 1);   // the list read before the deletion
    Receipts().Load(TodayBusinessDate());
    EXPECT_TRUE(Receipts().Rows().empty());
}

// A deletion that fails part-way keeps the sale, the member's figures, the advanced money and
// prints nothing; the retry once the fault is gone takes the visit back once, not twice.
TEST_F(ReceiptDeletionTest, AFailureKeepsEverythingAndTheRetryReversesOnce)
{
    const qint64 receipt = SettledMemberTable();
    TMemberRecord settled;
    Members().GetMemberRecord(12, settled);
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestRefuse\" FOR \"Uriage\" BEFORE DELETE AS BEGIN EXCEPTION \"TestFailure\"; END"_s);
    const TReceiptListRow row = Row(receipt);
    Prompts->Answers = {idYes};
    EXPECT_THROW(Receipts().DeleteSlip(row), EDatabaseError);
    TMemberRecord kept;
    Members().GetMemberRecord(12, kept);
    EXPECT_EQ(kept.Raiten, settled.Raiten);
    EXPECT_EQ(kept.SeisanPoint, settled.SeisanPoint);
    EXPECT_EQ(kept.Urikake, settled.Urikake);
    EXPECT_EQ(Count(u"Suitou"_s), 1);
    EXPECT_EQ(Count(u"MemberCareer"_s), 1);
    EXPECT_EQ(Audits(), 0);
    EXPECT_EQ(Printer.Cuts(), 1);
    EXPECT_FALSE(LogText().contains(u"伝票削除"_s));

    Data().Execute(u"DROP TRIGGER \"TestRefuse\""_s).Execute(u"DROP EXCEPTION \"TestFailure\""_s);
    Prompts->Answers = {idYes};
    ASSERT_TRUE(Receipts().DeleteSlip(row));   // the slot is free again
    TMemberRecord after;
    Members().GetMemberRecord(12, after);
    EXPECT_EQ(after.Raiten, Before.Raiten);
    EXPECT_EQ(after.SeisanPoint, Before.SeisanPoint);
    EXPECT_EQ(after.Urikake, Before.Urikake);
    EXPECT_EQ(Audits(), 1);
    EXPECT_EQ(Printed(2).filter(u"伝票削除"_s).size(), 1);
}

// Before the last closing the deletion is refused without a question; "いいえ" deletes nothing.
TEST_F(ReceiptDeletionTest, RefusedBeforeTheLastClosingAndOnNo)
{
    const qint64 receipt = SettledMemberTable();
    Data().Row(u"Suitou"_s, {{u"DateTime"_s, TClock::Now().addSecs(60)}, {u"InOutCode"_s, 3}, {u"Kingaku"_s, -1000}});
    const TReceiptListRow closed = Row(receipt);
    EXPECT_FALSE(Receipts().CanDelete(closed));
    EXPECT_FALSE(Receipts().DeleteSlip(closed));
    EXPECT_TRUE(Questions().isEmpty());
    Data().Execute(u"DELETE FROM \"Suitou\" WHERE \"InOutCode\" = 3"_s);
    Prompts->Answers = {idNo};
    EXPECT_FALSE(Receipts().DeleteSlip(Row(receipt)));
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 1);
    EXPECT_EQ(Audits(), 0);
}

// Practice deletes no real sale: the receipt, the member's visit, the advanced money and the
// audit trail stay, nothing is printed, and staff are told why.
TEST_F(ReceiptDeletionTest, PracticeModeDeletesNothing)
{
    const qint64 receipt = SettledMemberTable();
    TMemberRecord settled;
    Members().GetMemberRecord(12, settled);
    const int cuts = Printer.Cuts();
    SetPracticeMode(true);
    Prompts->Answers = {idYes};
    EXPECT_FALSE(Receipts().DeleteSlip(Row(receipt)));
    SetPracticeMode(false);
    EXPECT_EQ(Prompts->Prompts.back().Text, u"練習モードのため伝票削除は行われません。"_s);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 1);
    TMemberRecord kept;
    Members().GetMemberRecord(12, kept);
    EXPECT_EQ(kept.Raiten, settled.Raiten);
    EXPECT_EQ(kept.Urikake, settled.Urikake);
    EXPECT_EQ(Count(u"Suitou"_s), 1);
    EXPECT_EQ(Audits(), 0);
    EXPECT_EQ(Printer.Cuts(), cuts);
}

class FormalReceiptIssueTest : public ReceiptReprintTest {
protected:
    TFormalReceiptAmounts Amounts() const
    {
        return {.ReceiptNo = 123, .Total = 10000, .TaxExclude = 0, .TaxInclude = 909, .TaxObject = 9091, .TaxRate = 10};
    }
    qint64 ReissueRows() { return Count(u"ReceiptReissueLog"_s); }
    qint64 AuditRows() { return Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 1007"_s); }
};

// 10000 between three persons: 3333 a copy and "+ 1"; the copies read 3333, 3333 and 3334
// under the slip numbers -1 to -3, with the receipt's tax divided by three; three reissue rows
// and one audit record naming the split.
TEST_F(FormalReceiptIssueTest, SplitBetweenThreePersons)
{
    TFormalReceiptIssue issue(Modules(), Amounts());
    issue.Split(3);
    EXPECT_EQ(issue.Amount(), Currency(3333));
    EXPECT_EQ(issue.RemainderText(), u"+ 1"_s);
    ASSERT_TRUE(issue.Print(u"山田商事"_s, u"ご飲食代金として"_s));
    ASSERT_EQ(issue.Printed().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TFormalReceipt& f = issue.Printed()[size_t(i)];
        EXPECT_EQ(f.Copy, i + 1);
        EXPECT_EQ(f.Amount, Currency(i == 2 ? 3334 : 3333));
        EXPECT_EQ(f.TaxInclude, Currency(303));
        EXPECT_EQ(f.TaxObject, Currency(9091).MulDiv(1, 3));
        EXPECT_EQ(f.RegistrationNo.left(8), u"事業者登録番号:"_s.left(8));
    }
    EXPECT_NE(issue.Printed()[0].Serial, issue.Printed()[1].Serial);
    EXPECT_EQ(ReissueRows(), 3);
    EXPECT_EQ(AuditRows(), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 1007 AND \"Memo\" = :P1"_s,
                               {u"ﾚｼｰﾄ番号:123 金額:3,333 [山田商事] 割り勘発行:3"_s}),
              1);
    const QStringList lines = Printed(3);
    EXPECT_EQ(lines.filter(u"伝票No.00000123-"_s).size(), 3);
    EXPECT_TRUE(lines.contains(u"伝票No.00000123-3"_s));
}

// The amount and the persons decide the copies and the tax; an amount over the total is refused
// with nothing written; practice mode numbers the copy with eight nines and keeps no reissue row.
TEST_F(FormalReceiptIssueTest, AmountsCopiesAndRefusal)
{
    struct Case {
        const char* why;
        std::function<void(TFormalReceiptIssue&)> enter;
        bool practice;
        bool printed;
        std::vector<int> amounts;
        int taxInclude;          // of one copy
        qint64 reissueRows;
    };
    const std::vector<Case> cases = {
        // Typing an amount after a split drops the split and its remainder.
        {"split then typed", [](TFormalReceiptIssue& i) { i.Split(3); i.SetAmount(4000); }, false, true, {4000}, 364, 1},
        // One copy of less than the whole carries its share of the tax: 909 × 5000 / 10000.
        {"part of the total", [](TFormalReceiptIssue& i) { i.SetAmount(5000); }, false, true, {5000}, 455, 1},
        {"the whole", [](TFormalReceiptIssue&) {}, false, true, {10000}, 909, 1},
        {"0 persons count as one", [](TFormalReceiptIssue& i) { i.Split(0); }, false, true, {10000}, 909, 1},
        {"over the total", [](TFormalReceiptIssue& i) { i.Split(2); i.SetAmount(6000); i.Split(2); i.SetAmount(10001); },
         false, false, {}, 0, 0},
        // A negative amount passes the check and prints as it is; its scaled tax is below zero,
        // which prints no tax line.
        {"negative", [](TFormalReceiptIssue& i) { i.SetAmount(-500); }, false, true, {-500}, -45, 1},
        // 909 / 2 = 454.5 a copy, shown as 455.
        {"practice", [](TFormalReceiptIssue& i) { i.Split(2); }, true, true, {5000, 5000}, 455, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Data().Execute(u"DELETE FROM \"ReceiptReissueLog\""_s).Execute(u"DELETE FROM \"Reigai\""_s);
        Prompts->Prompts.clear();
        SetPracticeMode(c.practice);
        TFormalReceiptIssue issue(Modules(), Amounts());
        c.enter(issue);
        EXPECT_EQ(issue.Print(QString(), u"ご飲食代金として"_s), c.printed);
        std::vector<int> amounts;
        for (const TFormalReceipt& f : issue.Printed()) {
            amounts.push_back(int(f.Amount.Trunc()));
            EXPECT_EQ(f.TaxInclude.Round(), c.taxInclude);
            if (c.practice) { EXPECT_EQ(f.Serial, 99999999); }
        }
        EXPECT_EQ(amounts, c.amounts);
        EXPECT_EQ(ReissueRows(), c.reissueRows);
        EXPECT_EQ(AuditRows(), c.printed ? 1 : 0);
        EXPECT_EQ(Warnings(), c.printed ? QStringList() : QStringList{u"発行金額が精算金額を超えています"_s});
    }
    SetPracticeMode(false);
}

} // namespace
