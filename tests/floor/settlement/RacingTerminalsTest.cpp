// Two terminals on one database racing for one table or one receipt, through the program's own
// operations: a check-in, an order, an extension, a settlement, a settlement cancel, a
// correction, a receipt deletion and a move. The terminal that comes second while the first one's unit of work holds
// the table or the sale is refused in the system's words (never the engine's text), and
// nothing of its unit stays; once the first has finished, the table or sale is as the first
// left it. A member held by another terminal is waited for, and past the wait asked about
// with nothing held. The cash book takes two rows written in the same millisecond.

#include "RegiMinusFixture.h"

#include "floor/ExtendEntry.h"
#include "floor/OrderEntry.h"
#include "floor/RoomChange.h"
#include "floor/settlement/CheckOutCancel.h"
#include "floor/settlement/ReceiptReprint.h"
#include "floor/settlement/WaribikiEntry.h"
#include "model/MemberDataModule.h"
#include "model/UnitRefusal.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class RacingTerminalsTest : public TRegiMinusFixture {
protected:
    void SetUp() override
    {
        TRegiMinusFixture::SetUp();
        FOtherDb.Attach(DatabasePath());
        TDataModulesSettings settings = ModulesSettings();
        settings.ChecksForms = false;
        settings.Devices = false;
        FOther = std::make_unique<TDataModules>(FOtherDb, settings);
        CreateAllModules(*FOther);
        FOther->Rooms().Events().SetLastRoomIndex(2);
        Reload();
    }
    void TearDown() override
    {
        SetMemberRowWait(FRowWait);
        FOther.reset();
        FOtherDb.Detach();
        TRegiMinusFixture::TearDown();
    }
    TDataModules& Other() { return *FOther; }
    TDatabase& OtherDb() { return FOtherDb; }
    // The other terminal reads the floor as it now stands.
    void Reload()
    {
        Other().Rooms().LoadRoomInfo(-1);
        Other().Rooms().LoadLateInEarlyOut(-1);
    }
    // Runs the other terminal's unit of work up to its end and holds it open while this
    // terminal acts; then the other terminal commits.
    void WhileOtherHolds(const std::function<void()>& otherPart, const std::function<void()>& thisAct)
    {
        TTransactionScope unit(OtherDb());
        otherPart();
        thisAct();
        unit.Commit();
    }
    // What this terminal said: each prompt as "kind:text".
    QStringList AllSaid() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts) texts << QString::number(int(p.Kind)) + u':' + p.Text;
        return texts;
    }
    // The refusal was said as a warning in the system's words, and nothing else was said.
    void ExpectRefusedInTheSystemsWords()
    {
        ASSERT_EQ(Prompts->Prompts.size(), 1u) << AllSaid().join(u'|').toStdString();
        const TRecordedPrompt& said = Prompts->Prompts[0];
        EXPECT_EQ(said.Kind, TPromptKind::Warning);
        EXPECT_TRUE(said.Text.contains(u"他の端末で処理中です"_s)) << said.Text.toStdString();
        for (const char16_t* engine : {u"deadlock", u"conflict", u"violation", u"Code:"})
            EXPECT_FALSE(said.Text.contains(QString::fromUtf16(engine))) << said.Text.toStdString();
        Prompts->Prompts.clear();
    }
    // What the screen's action shows (RunScreenAction): the system's refusal, or the error's own
    // text; empty when the action went through.
    static QString ShownFor(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const std::exception& e) {
            return RefusalText(e).value_or(QString::fromUtf8(e.what()));
        }
        return QString();
    }
    qint64 Rows(const QString& table, int rptr) { return Data().CountRows(table, rptr); }
    int StoredCondition(int rptr)
    {
        return int(Data().ScalarInt(u"SELECT \"Condition\" FROM \"RoomInfo\" WHERE \"Rptr\" = :P1"_s, {rptr}));
    }
    // Table 1 settled by this terminal, member 12 on it when asked; the receipt.
    qint64 SettledTable(int member = 0)
    {
        CheckInTable(2, member);
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(co.Figures().Remaining());
        EXPECT_TRUE(co.Commit());
        Printed(1);
        Prompts->Prompts.clear();
        Reload();
        return co.ReceiptNumber();
    }

    // This terminal's settlement screen shows table 1's bill; another terminal changes that bill
    // (theirs), and this one takes the cash its screen shows. The sale was recorded with payments
    // unequal to its charge lines (46 of 2,000 sales under ten terminals). The settlement is
    // refused in the system's words, writes nothing and shows the bill as it now stands; paid
    // again, the sale is whole.
    void ExpectAChangedBillRefusedAndThenPaidWhole(const std::function<void()>& theirs)
    {
        CheckInTable(2);
        Reload();
        TCheckOut mine(Modules());
        mine.Open(0);
        const TBillFigures shown = mine.Figures();
        mine.SetCash(shown.Remaining());
        Prompts->Prompts.clear();
        Reload();   // the other terminal has heard of this one's screen
        theirs();
        EXPECT_FALSE(mine.Commit());
        ASSERT_EQ(Prompts->Prompts.size(), 1u) << AllSaid().join(u'|').toStdString();
        EXPECT_TRUE(Prompts->Prompts[0].Text.contains(u"他の端末で変更されています"_s)) << Prompts->Prompts[0].Text.toStdString();
        Prompts->Prompts.clear();
        EXPECT_EQ(CommitTraces(), 0);
        EXPECT_TRUE(mine.Figures().Billed != shown.Billed || mine.Figures().Paid != shown.Paid);
        mine.SetCash(mine.Figures().Remaining());
        ASSERT_TRUE(mine.Commit()) << AllSaid().join(u'|').toStdString();
        EXPECT_EQ(Data().ScalarInt(u"SELECT SUM(\"Price\") FROM \"UriageSeisan\""_s, {}),
                  Data().ScalarInt(u"SELECT SUM(\"Price\") FROM \"UriageCharge\""_s, {}));
    }

private:
    const int FRowWait = MemberRowWait();
    TDatabase FOtherDb;
    std::unique_ptr<TDataModules> FOther;
};

// Two terminals checking the same vacant table in: the one whose check-in is under way holds
// the table's row first; the second was shown "来店処理でトラブルが発生しました。" with
// the engine's deadlock text. It is refused before it writes anything.
TEST_F(RacingTerminalsTest, ACheckInMeetingAnotherCheckInOfTheTableIsRefused)
{
    WhileOtherHolds([&] { Other().Rooms().LockAsShown(0); }, [&] {
        TCheckIn checkIn(Modules());
        EXPECT_EQ(checkIn.Commit(Entry(2, 7)), ciFailed);
    });
    ExpectRefusedInTheSystemsWords();
    EXPECT_EQ(Traces(0), 0);
    EXPECT_EQ(StoredCondition(0), int(rcVacant));
}

// A check-in on a picture still showing the table vacant, after another terminal had checked it
// in and ordered: it deleted that party's open bill before it was refused. It is refused before
// it writes: the other party's guests and orders stay.
TEST_F(RacingTerminalsTest, ACheckInOnAStalePictureLeavesTheOtherPartysBill)
{
    ASSERT_EQ(TCheckIn(Other()).Commit(Entry(2, 7)), ciDone);
    TOrderEntry order(Other(), 0, oeTouch, {}, {});
    order.Refresh();
    order.ClearPending();
    ASSERT_EQ(order.AddOrderLine({.Code = 100, .Quantity = 2, .Price = 800}), olAdded);
    ASSERT_TRUE(order.Commit());
    const qint64 orders = Rows(u"MeisaiOrder"_s, 0), guests = Rows(u"LateInEarlyOut"_s, 0);
    ASSERT_EQ(Modules().Rooms().GetRoomCondition(0), rcVacant);   // this terminal's picture
    EXPECT_EQ(TCheckIn(Modules()).Commit(Entry(3, 8)), ciFailed);
    ASSERT_EQ(Prompts->Prompts.size(), 1u) << AllSaid().join(u'|').toStdString();
    EXPECT_TRUE(Prompts->Prompts[0].Text.contains(u"他の端末で変更されています"_s)) << Prompts->Prompts[0].Text.toStdString();
    EXPECT_EQ(Rows(u"MeisaiOrder"_s, 0), orders);
    EXPECT_EQ(Rows(u"LateInEarlyOut"_s, 0), guests);
    EXPECT_EQ(Modules().Rooms().GetRoomCondition(0), rcStaying);   // reloaded as stored
}

// A table never used since it was made has no row yet: both terminals inserted it, and the
// second saw "violation of PRIMARY or UNIQUE KEY constraint".
TEST_F(RacingTerminalsTest, TheFirstUseOfATableByTwoTerminalsIsRefusedInTheSystemsWords)
{
    Data().Execute(u"DELETE FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s);
    WhileOtherHolds([&] { Other().Rooms().LockAsShown(0); }, [&] {
        TCheckIn checkIn(Modules());
        EXPECT_EQ(checkIn.Commit(Entry(2, 7)), ciFailed);
    });
    ExpectRefusedInTheSystemsWords();
    EXPECT_EQ(Traces(0), 0);
    // Once the other terminal's unit has ended, the table is this terminal's to check in.
    TCheckIn checkIn(Modules());
    EXPECT_EQ(checkIn.Commit(Entry(2, 7)), ciDone);
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
}

// An order while another terminal settles the table: the order's lines went in and the table
// row then met the settlement (engine text). It is refused before any line is written.
TEST_F(RacingTerminalsTest, AnOrderMeetingASettlementIsRefused)
{
    CheckInTable(2);
    Reload();
    const qint64 orders = Rows(u"MeisaiOrder"_s, 0);
    TOrderEntry entry(Modules(), 0, oeTouch, {}, {});
    entry.Refresh();
    entry.ClearPending();
    ASSERT_EQ(entry.AddOrderLine({.Code = 100, .Quantity = 2, .Price = 800}), olAdded);
    WhileOtherHolds([&] { Other().Rooms().ExpectUnsettled(0); Other().Uriage().AddSeisanToMeisai(0, 0, 1, Currency(1000), false); },
                    [&] { EXPECT_FALSE(entry.Commit()); });
    ExpectRefusedInTheSystemsWords();
    EXPECT_EQ(Rows(u"MeisaiOrder"_s, 0), orders);
    EXPECT_EQ(entry.PendingLines().size(), 1u);   // kept for the next try
}

// Two terminals settling one table: the loser's first write was its payment line, which met
// the winner's ("violation of PRIMARY or UNIQUE KEY constraint … MeisaiSeisan"). Now the table
// is locked first: the loser is refused in the system's words, writes nothing, and after the
// winner's commit it is told the table changed; one sale in all.
TEST_F(RacingTerminalsTest, TwoTerminalsSettlingOneTableRecordOneSale)
{
    CheckInTable(2);
    Reload();
    TCheckOut mine(Modules());
    mine.Open(0);
    mine.SetCash(mine.Figures().Remaining());
    Prompts->Prompts.clear();
    const QStringList payments = Payments(0);
    WhileOtherHolds([&] { Other().Rooms().ExpectUnsettled(0); Other().Uriage().AddSeisanToMeisai(0, 0, 1, Currency(14300), false); },
                    [&] { EXPECT_FALSE(mine.Commit()); });
    ExpectRefusedInTheSystemsWords();
    EXPECT_EQ(Count(u"Uriage"_s), 0);
    // The other terminal settles it for real; this one, still showing the visit, is refused.
    TCheckOut theirs(Other());
    theirs.Open(0);
    theirs.SetCash(theirs.Figures().Remaining());
    ASSERT_TRUE(theirs.Commit());
    EXPECT_FALSE(mine.Commit());
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_TRUE(Prompts->Prompts[0].Text.contains(u"他の端末で変更されています"_s)) << Prompts->Prompts[0].Text.toStdString();
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_NE(Payments(0), payments);   // the winner's cash line, once
}

// An order another terminal added while the settlement screen showed the bill was recorded in
// the sale unpaid (payments less than the bill, 57 of 2,000 sales under ten terminals). The
// settlement is refused in the system's words and shows the new bill; paid, the sale is whole.
TEST_F(RacingTerminalsTest, AnOrderAddedWhileTheSettlementIsOpenIsPaidFor)
{
    CheckInTable(2);
    Reload();
    TCheckOut mine(Modules());
    mine.Open(0);
    const Currency before = mine.Figures().Billed;
    mine.SetCash(mine.Figures().Remaining());
    Prompts->Prompts.clear();
    TOrderEntry theirs(Other(), 0, oeTouch, {}, {});
    theirs.Refresh();
    theirs.ClearPending();
    ASSERT_EQ(theirs.AddOrderLine({.Code = 100, .Quantity = 2, .Price = 800}), olAdded);
    ASSERT_TRUE(theirs.Commit());
    EXPECT_FALSE(mine.Commit());
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_TRUE(Prompts->Prompts[0].Text.contains(u"他の端末で変更されています"_s)) << Prompts->Prompts[0].Text.toStdString();
    Prompts->Prompts.clear();
    EXPECT_EQ(Count(u"Uriage"_s), 0);
    EXPECT_GT(mine.Figures().Billed, before);
    mine.SetCash(mine.Figures().Remaining());
    ASSERT_TRUE(mine.Commit());
    EXPECT_EQ(Data().ScalarInt(u"SELECT SUM(\"Price\") FROM \"UriageSeisan\""_s, {}),
              Data().ScalarInt(u"SELECT SUM(\"Price\") FROM \"UriageCharge\""_s, {}));
}

// The other terminal opened the same table's settlement and gave a discount on the seat charge.
TEST_F(RacingTerminalsTest, ADiscountGivenElsewhereWhileTheSettlementIsOpenIsPaidFor)
{
    ExpectAChangedBillRefusedAndThenPaidWhole([&] {
        TCheckOut theirs(Other());
        theirs.Open(0);
        ASSERT_TRUE(EnterHandDiscount(Other().Uriage(), 0, true, Currency(2000), Currency()));
        theirs.RecalcBill();
    });
}

// The other terminal extended the stay and took an advance for it: paid twice before.
TEST_F(RacingTerminalsTest, AnAdvanceTakenElsewhereWhileTheSettlementIsOpenIsCounted)
{
    ExpectAChangedBillRefusedAndThenPaidWhole([&] {
        TExtendEntry theirs(Other());
        theirs.Open(0);
        const TExtendAdvance advance{.SeisanClass = 800, .Amount = Currency(5000), .CardFee = Currency()};
        theirs.Apply(false, &advance);
    });
}

// The settlement screen's first step wrote the whole table row without a check and met
// another terminal's unit with the engine's deadlock text.
TEST_F(RacingTerminalsTest, OpeningASettlementWhileAnotherTerminalHoldsTheTableIsRefused)
{
    CheckInTable(2);
    Reload();
    WhileOtherHolds([&] { Other().Rooms().LockAsShown(0); }, [&] {
        TCheckOut co(Modules());
        const QString shown = ShownFor([&] { co.Open(0); });
        EXPECT_TRUE(shown.contains(u"他の端末で処理中です"_s)) << shown.toStdString();
    });
}

// The extension's first step wrote the whole table row the same way; its commit is checked too.
TEST_F(RacingTerminalsTest, AnExtensionMeetingASettlementIsRefused)
{
    CheckInTable(2);
    Reload();
    const qint64 sets = Rows(u"SetChargeRank"_s, 0);
    WhileOtherHolds([&] { Other().Rooms().ExpectUnsettled(0); }, [&] {
        TExtendEntry entry(Modules());
        const QString shown = ShownFor([&] { entry.Open(0); });
        EXPECT_TRUE(shown.contains(u"他の端末で処理中です"_s)) << shown.toStdString();
    });
    TExtendEntry entry(Modules());
    entry.Open(0);
    WhileOtherHolds([&] { Other().Rooms().ExpectUnsettled(0); }, [&] {
        const QString shown = ShownFor([&] { entry.Apply(false, nullptr); });
        EXPECT_TRUE(shown.contains(u"他の端末で処理中です"_s)) << shown.toStdString();
    });
    EXPECT_EQ(Rows(u"SetChargeRank"_s, 0), sets);
}

// A settlement cancel meeting a correction of the same receipt: "精算取消に失敗しました
// Code:335544336 / deadlock". Refused in the system's words; the sale and the table stay as
// settled until the correction has ended, then the cancel goes through.
TEST_F(RacingTerminalsTest, ASettlementCancelMeetingACorrectionIsRefused)
{
    const qint64 receipt = SettledTable();
    TCheckOutCancel cancel(Modules());
    ASSERT_TRUE(cancel.Open(0));
    WhileOtherHolds([&] {
        TRoomInfo slot;
        Currency azukari;
        Other().Sales().CopyUriageToMeisai(receipt, RegiMinusPointer, slot, azukari);
        Other().Sales().SaveRegiMinusData(RegiMinusPointer, receipt, {}, {});
    }, [&] { EXPECT_EQ(cancel.Cancel(), coFailed); });
    ExpectRefusedInTheSystemsWords();
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_EQ(StoredCondition(0), Rooms().GetRoomCondition(0));
    EXPECT_NE(Rooms().GetRoomCondition(0), rcStaying);
    TCheckOutCancel again(Modules());
    ASSERT_TRUE(again.Open(0));
    EXPECT_EQ(again.Cancel(), coCancelled);
    EXPECT_EQ(Count(u"Uriage"_s), 0);
}

// The other way round: a correction's commit while a cancel of its receipt is under way is
// refused without writing; after the cancel the receipt is gone and the correction says so.
TEST_F(RacingTerminalsTest, ACorrectionMeetingASettlementCancelIsRefused)
{
    const qint64 receipt = SettledTable();
    TRegiMinus correction(Modules());
    correction.Open(receipt);
    const qint64 suitou = Count(u"Suitou"_s);
    WhileOtherHolds([&] {
        Other().Rooms().SetRoomCheckOutCancel(0, receipt, {});
        Other().Sales().DeleteUriageData(0, receipt);
    }, [&] { EXPECT_FALSE(correction.Commit()); });
    ExpectRefusedInTheSystemsWords();
    EXPECT_EQ(Count(u"Suitou"_s), suitou);
    EXPECT_EQ(Count(u"Uriage"_s), 0);   // the cancel's
    EXPECT_FALSE(correction.Commit());
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"指定されたﾚｼｰﾄ番号の売上が見つかりません"_s);
}

// "伝票削除" of a receipt whose settlement another terminal is cancelling.
TEST_F(RacingTerminalsTest, AReceiptDeletionMeetingASettlementCancelIsRefused)
{
    const qint64 receipt = SettledTable(12);
    TReceiptReprint receipts(Modules());
    receipts.Load(TodayBusinessDate());
    ASSERT_EQ(receipts.Rows().size(), 1u);
    const qint64 pointLogs = Count(u"PointLog"_s);
    Prompts->Answers = {idYes};
    WhileOtherHolds([&] {
        Other().Rooms().SetRoomCheckOutCancel(0, receipt, {});
        Other().Sales().DeleteUriageData(0, receipt);
    }, [&] { EXPECT_EQ(ShownFor([&] { receipts.DeleteSlip(receipts.Rows()[0]); }), BusyElsewhereText); });
    ASSERT_EQ(Prompts->Prompts.size(), 1u) << AllSaid().join(u'|').toStdString();   // the question only
    EXPECT_EQ(Count(u"PointLog"_s), pointLogs);
}

// A move onto a table another terminal is checking in at that moment.
TEST_F(RacingTerminalsTest, AMoveMeetingACheckInOfTheTargetIsRefused)
{
    CheckInTable(2);
    Reload();
    const qint64 orders = Rows(u"MeisaiOrder"_s, 0);
    WhileOtherHolds([&] { Other().Rooms().LockAsShown(1); }, [&] {
        TRoomChange change(Modules());
        const QString shown = ShownFor([&] { change.Move(0, 1); });
        EXPECT_TRUE(shown.contains(u"他の端末で処理中です"_s)) << shown.toStdString();
    });
    EXPECT_EQ(Rows(u"MeisaiOrder"_s, 0), orders);
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
}

// A member another terminal holds through the settlement's wait: the box used to wait inside
// the settlement's unit, keeping the table and the sale locked. Now the unit rolls back first:
// while the box is up the table is free and nothing of the sale is stored; OK settles once.
TEST_F(RacingTerminalsTest, AMemberHeldElsewhereIsAskedAboutWithTheTableFree)
{
    Data().MemberClass({.Code = 1, .Name = u"一般"_s});
    Data().Execute(u"UPDATE \"Member\" SET \"MemberClass\" = 1 WHERE \"MemberNo\" = 12"_s);
    CheckInTable(2, 12);
    SetMemberRowWait(50);
    TCheckOut co(Modules());
    co.Open(0);
    co.SetCash(co.Figures().Remaining());

    auto holder = std::make_unique<TTransaction>(OtherDb());
    TQuery(*holder, u"UPDATE \"Member\" SET \"Memo\" = 'x' WHERE \"MemberNo\" = 12"_s).Execute();
    struct TAskedWith : TPromptService {
        std::function<int(const QString&)> Answer;
        int Show(TPromptKind, const QString& text, int) override { return Answer(text); }
    };
    auto owned = std::make_unique<TAskedWith>();
    QStringList asked;
    bool tableFree = false;
    qint64 salesWhileAsked = -1;
    owned->Answer = [&](const QString& text) {
        asked << text;
        if (text != EMemberBusy::Text) return int(idOK);
        // Another terminal can take the table now, and no sale is there.
        TTransaction probe(OtherDb());
        TQuery lock(probe, u"UPDATE \"RoomInfo\" SET \"Condition\" = \"Condition\" WHERE \"Rptr\" = 0"_s);
        try {
            lock.Execute();
            tableFree = true;
        } catch (const EDatabaseError&) {
        }
        probe.Rollback();
        salesWhileAsked = Count(u"Uriage"_s);
        holder->Commit();   // the other terminal finishes; then OK
        return int(idOK);
    };
    auto previous = SetPromptService(std::move(owned));
    const bool committed = co.Commit();
    SetPromptService(std::move(previous));

    EXPECT_TRUE(committed);
    EXPECT_TRUE(asked.contains(EMemberBusy::Text)) << asked.join(u'|').toStdString();
    EXPECT_TRUE(tableFree);
    EXPECT_EQ(salesWhileAsked, 0);
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Raiten\" FROM \"Member\" WHERE \"MemberNo\" = 12"_s), 1);
    EXPECT_NE(Rooms().GetRoomCondition(0), rcStaying);
}

// Cancel at that question: nothing of the settlement stays and the table is still staying.
TEST_F(RacingTerminalsTest, GivingUpOnAHeldMemberLeavesTheTableStayingAndNothingStored)
{
    Data().MemberClass({.Code = 1, .Name = u"一般"_s});
    Data().Execute(u"UPDATE \"Member\" SET \"MemberClass\" = 1 WHERE \"MemberNo\" = 12"_s);
    CheckInTable(2, 12);
    SetMemberRowWait(50);
    TCheckOut co(Modules());
    co.Open(0);
    co.SetCash(co.Figures().Remaining());
    const QStringList payments = Payments(0);
    const qint64 traces = CommitTraces();
    Prompts->Prompts.clear();
    Prompts->Answers = {idCancel};
    TTransaction holder(OtherDb());
    TQuery(holder, u"UPDATE \"Member\" SET \"Memo\" = 'x' WHERE \"MemberNo\" = 12"_s).Execute();
    EXPECT_FALSE(co.Commit());
    holder.Rollback();
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, EMemberBusy::Text);
    EXPECT_EQ(CommitTraces(), traces);
    EXPECT_EQ(Payments(0), payments);
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
}

// Ten terminals writing the cash book within one millisecond: the row whose instant another
// terminal's unit has just written (not yet committed) moves on to the next free millisecond
// instead of failing on the key.
TEST_F(RacingTerminalsTest, TwoCashBookRowsOfOneMillisecondBothStay)
{
    const QDateTime at = TClock::Now();
    const TSuitouRow row{.DateTime = at, .InOutCode = icOut, .Kind = okTatekae, .Tanto = std::nullopt,
                         .Kingaku = Currency(-1000), .Memo = u"1"_s, .Tax = 0};
    QDateTime stored;
    WhileOtherHolds([&] { Other().Suitou().AddSuitou(row); },
                    [&] { EXPECT_NO_THROW(stored = Modules().Suitou().AddSuitou(row)); });
    EXPECT_EQ(stored, at.addMSecs(1));
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Suitou\" WHERE \"DateTime\" IN (:P1, :P2)"_s, {at, at.addMSecs(1)}), 2);
}

} // namespace
