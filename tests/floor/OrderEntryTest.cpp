// Order entry without a window: the checks of a line, the casts and guests it takes, the
// commit as one unit of work (bill lines, order-back rows, nominations, audit, cleanup,
// charge course, cast count, log) with the slips after it, and two terminals kept apart.

#include "OrderEntryFixture.h"

#include "devices/OrderReceiptModule.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "startup/DataModuleSteps.h"
#include "support/SpooledReceipts.h"
#include "support/WaitUntil.h"

using namespace Qt::StringLiterals;

namespace {
class OrderEntryTest : public TOrderEntryFixture {};

QStringList Pending(const TOrderEntry& entry)
{
    QStringList rows;
    for (const TPendingOrderLine& l : entry.PendingLines())
        rows << u"%1x%2 @%3 cast %4"_s.arg(l.Code).arg(l.Quantity).arg(l.Price.ToString()).arg(l.TantoCode);
    return rows;
}

QStringList PromptTexts(const TRecordedPrompts& prompts)
{
    QStringList texts;
    for (const auto& p : prompts.Prompts) texts << p.Text;
    return texts;
}
} // namespace

// What a line asks and what it adds, case by case.
// The slips take the commit's one read of the pending lines: summed per item, price and comment
// by code, as the grouped read of the stored lines gives them (two lines of one item at one
// price make one group, another price or a return another). The commit takes the lines off
// the pending ones.
TEST_F(OrderEntryTest, TheSlipsTakeTheLinesAsTheCommitReadThem)
{
    auto entry = Entry();
    for (const TOrderLineInput& line : {TOrderLineInput{.Code = 22, .Quantity = 1, .Price = 1200},
                                        TOrderLineInput{.Code = 21, .Quantity = 2, .Price = 800},
                                        TOrderLineInput{.Code = 21, .Quantity = 1, .Price = 800},
                                        TOrderLineInput{.Code = 21, .Quantity = 1, .Price = 900},
                                        TOrderLineInput{.Code = 22, .Quantity = -1, .Price = 1200}})
        ASSERT_EQ(entry->AddOrderLine(line), olAdded) << Said();
    QStringList grouped;
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"Code\", \"Price\", \"Comment\", SUM(\"Quantity\") FROM \"OrderTemp\" WHERE \"ClientNo\" = :C "
                     u"GROUP BY \"Code\", \"Price\", \"Comment\" ORDER BY \"Code\", \"Price\""_s);
        q.Param(u"C"_s).SetInteger(entry->ClientNo());
        q.Open();
        while (q.Next())
            grouped << u"%1x%2 @%3 %4"_s.arg(q.Field(0).AsInteger()).arg(q.Field(3).AsInteger())
                           .arg(q.Field(1).AsCurrency().Round()).arg(q.Field(2).AsString());
    }
    ASSERT_TRUE(entry->Commit()) << Said();
    EXPECT_TRUE(entry->PendingLines().empty());

    QStringList handed;
    for (const TOrderGroup& g : SlipGroups)
        handed << u"%1x%2 @%3 %4"_s.arg(g.Code).arg(g.Quantity).arg(g.Price.Round()).arg(g.Comment);
    EXPECT_EQ(handed, grouped);
    EXPECT_EQ(handed, (QStringList{u"21x3 @800 "_s, u"21x1 @900 "_s, u"22x0 @1200 "_s}));
}

TEST_F(OrderEntryTest, LinesAskWhatTheItemNeedsAndAddWhatWasChosen)
{
    struct Case {
        const char* why;
        std::function<void()> arrange;
        TOrderLineInput input;
        TOrderLineResult result;
        QStringList asked;
        QStringList pending;
        QStringList prompts;
    };
    const std::vector<Case> cases = {
        {"no quantity asks the quantity", [] {}, {.Code = 21}, olNeedQuantity, {}, {}, {}},
        {"no item asks the code", [] {}, {.Code = 0, .Quantity = 1}, olNeedCode, {}, {}, {}},
        {"an item without casts goes straight in", [] {}, {.Code = 21, .Quantity = 2, .Price = 800}, olAdded, {},
         {u"21x2 @800 cast 0"_s}, {}},
        {"a return below zero is refused", [] {}, {.Code = 60, .Quantity = -2, .Price = 3000}, olRefused, {}, {},
         {u"数量の合計が０未満になる入力はできません。"_s}},
        {"several casts give one line each with the full quantity",
         [this] { PickedCasts = {{7, 1}, {8, 1}, {9, 1}}; }, {.Code = 70, .Quantity = 2, .Price = 1000}, olAdded,
         {u"casts 70x2"_s}, {u"70x2 @1000 cast 7"_s, u"70x2 @1000 cast 8"_s, u"70x2 @1000 cast 9"_s}, {}},
        {"one cast picked among several", [this] { PickedCast = 8; }, {.Code = 70, .Quantity = 1, .Price = 1000},
         olAdded, {u"casts 70x1"_s}, {u"70x1 @1000 cast 8"_s}, {}},
        {"a nomination asks the cast, then the guest", [this] { PickedCast = 8; },
         {.Code = 60, .Quantity = 1, .Price = 3000}, olAdded, {u"cast 60"_s, u"assign"_s}, {u"60x1 @3000 cast 8"_s}, {}},
        {"a return picked from the bill keeps its cast without the picker", [] {},
         {.Code = 60, .Quantity = -1, .Price = 3000, .DeleteCompanionCode = 7, .DeleteCompanionRank = 1}, olAdded, {},
         {u"60x-1 @3000 cast 7"_s}, {}},
        {"a comment not confirmed adds nothing", [] {}, {.Code = 90, .Quantity = 1, .Price = 5000}, olRefused,
         {u"comment バースデー"_s}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Asked.clear();
        PickedCast = 0;
        PickedCasts.clear();
        Prompts->Prompts.clear();
        c.arrange();
        auto entry = Entry();
        EXPECT_EQ(entry->AddOrderLine(c.input), c.result);
        EXPECT_EQ(Asked, c.asked);
        EXPECT_EQ(Pending(*entry), c.pending);
        EXPECT_EQ(PromptTexts(*Prompts), c.prompts);
    }
}

// A member under 20 is asked about an item not for minors; "No" adds nothing, items for
// minors are not asked.
TEST_F(OrderEntryTest, AMinorIsConfirmedBeforeAnItemNotForMinors)
{
    Data().Row(u"RoomInfo"_s, {{u"Rptr"_s, 0}, {u"MemberNo"_s, 12}, {u"MemberAge"_s, 19}}, {u"Rptr"_s});
    Reload();
    auto entry = Entry();
    Prompts->Answers = {idNo};
    EXPECT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = 1, .Price = 800}), olRefused);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"未成年に販売できません。\rオーダーを受け付けますか？"_s);
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Confirm);
    Prompts->Answers = {idYes};
    EXPECT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = 1, .Price = 800}), olAdded);
    EXPECT_EQ(entry->AddOrderLine({.Code = 22, .Quantity = 1, .Price = 1500}), olAdded);
    EXPECT_EQ(Prompts->Prompts.size(), 2u);
    EXPECT_EQ(Pending(*entry), (QStringList{u"21x1 @800 cast 0"_s, u"22x1 @1500 cast 0"_s}));
}

// An hourly-billed item started after midnight but before the day change belongs to the
// night after the business date; one started in the evening to the business date itself.
TEST_F(OrderEntryTest, AnHourlyStartBeforeTheDayChangeIsDatedTheNextDay)
{
    SystemPreset.UpdateTime = QTime(6, 0);
    PickedCast = 7;
    for (auto [start, day] : {std::pair{QTime(0, 30), QDate(2026, 8, 6)}, std::pair{QTime(21, 0), QDate(2026, 8, 5)}}) {
        StartTime = start;
        auto entry = Entry();
        ASSERT_EQ(entry->AddOrderLine({.Code = 80, .Quantity = 1, .Price = 2000}), olAdded);
        ASSERT_EQ(entry->PendingLines().size(), 1u);
        EXPECT_EQ(entry->PendingLines()[0].DateTime, QDateTime(day, start));
    }
    EXPECT_EQ(Asked.filter(u"start"_s), (QStringList{u"start 21:30"_s, u"start 21:30"_s}));
}

// A pending line deleted takes its backs with it and leaves the others; clearing takes every
// line of this terminal and leaves another terminal's.
TEST_F(OrderEntryTest, DeletingPendingLinesTakesTheirBacks)
{
    auto entry = Entry();
    ASSERT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = 2, .Price = 800}), olAdded);
    ASSERT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = 1, .Price = 800}), olAdded);
    const qint64 first = entry->PendingLines()[0].SerialNo, second = entry->PendingLines()[1].SerialNo;
    for (const auto& [client, serial] : {std::pair{entry->ClientNo(), first}, std::pair{entry->ClientNo(), second},
                                         std::pair{entry->ClientNo() + 1, first}})
        Data().Row(u"OrderBackTemp"_s, {{u"ClientNo"_s, client}, {u"SerialNo"_s, serial}, {u"CompanionNo"_s, 9},
                                        {u"BackPoint"_s, 1.0}, {u"BackCharge"_s, 0.0}, {u"Sales"_s, 0.0},
                                        {u"FreePoint"_s, 0.0}});
    const auto backs = [&](int client) {
        return Data().ScalarInt(u"SELECT COUNT(*) FROM \"OrderBackTemp\" WHERE \"ClientNo\" = :P1"_s, {client});
    };
    entry->DeletePending(first);
    ASSERT_EQ(entry->PendingLines().size(), 1u);
    EXPECT_EQ(entry->PendingLines()[0].SerialNo, second);
    EXPECT_EQ(backs(entry->ClientNo()), 1);
    entry->ClearPending();
    EXPECT_TRUE(entry->PendingLines().empty());
    EXPECT_EQ(backs(entry->ClientNo()), 0);
    EXPECT_EQ(backs(entry->ClientNo() + 1), 1);
}

// The screen's opening clears the lines a screen left and brings the hourly-billed lines up to
// now, and writes nothing when there is neither: most openings then cost one read across a LAN
// instead of a unit of work.
TEST_F(OrderEntryTest, StartWritesOnlyWhatTheScreenNeeds)
{
    struct Case {
        const char* Name;
        TOrderEntryVariant Variant;
        std::function<void()> Left;   // what the table and this terminal hold before
        QStringList Bill;
        bool Writes;
    };
    const auto pendingBeer = [this] {
        TOrderEntry earlier(Modules(), 0, oeTouch, Dialogs(), SlipRecorder());
        ASSERT_EQ(earlier.AddOrderLine({.Code = 21, .Quantity = 1, .Price = 800}), olAdded);
    };
    const auto lineOfCodeZero = [this] { Data().Order({.Rptr = 0, .MenuCode = 0, .Quantity = 2, .Price = 0}); };
    const Case cases[] = {
        // The usual opening: the last screen booked its lines, no hourly item.
        {"nothing left", oeTouch, [] {}, {u"60x1 @3000 cast 7"_s}, false},
        // A screen closed with 取消 left its line pending.
        {"a line left pending", oeTouch, pendingBeer, {u"60x1 @3000 cast 7"_s}, true},
        // An hourly item without an extension item leaves code-0 lines, which the hourly
        // billing takes away.
        {"a line of code 0", oeTouch, lineOfCodeZero, {u"60x1 @3000 cast 7"_s}, true},
        // The entry by code brings no hourly lines up to now.
        {"a line of code 0, by code", oeByCode, lineOfCodeZero, {u"60x1 @3000 cast 7"_s, u"0x2 @0 cast 0"_s}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Data().Execute(u"DELETE FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0 AND \"MenuCode\" <> 60"_s);
        Data().Execute(u"DELETE FROM \"OrderTemp\""_s);
        c.Left();
        TOrderEntry entry(Modules(), 0, c.Variant, Dialogs(), SlipRecorder());
        (void)entry.PendingLines();   // the connection's kept read transaction is running
        // Every unit of work takes the engine's next transaction number.
        const qint64 before = Data().ScalarInt(u"SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"_s);
        entry.Start();
        const qint64 after = Data().ScalarInt(u"SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"_s);
        EXPECT_EQ(after - before > 1, c.Writes);
        EXPECT_TRUE(entry.PendingLines().empty());
        EXPECT_EQ(BillOrders(), c.Bill);
    }
}

// The commit books every pending line with its shares, nominations and audit at once; the
// slips print after it and see the committed lines.
TEST_F(OrderEntryTest, CommitBooksTheOrderAsOneUnitThenPrints)
{
    auto entry = Entry();
    ASSERT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = 2, .Price = 800}), olAdded);
    PickedCast = 8;
    AssignedGuest = 1;
    ASSERT_EQ(entry->AddOrderLine({.Code = 60, .Quantity = 1, .Price = 3000}), olAdded);   // D = 1
    ASSERT_EQ(entry->AddOrderLine({.Code = 60, .Quantity = -1, .Price = 3000, .DeleteCompanionCode = 7,
                                   .DeleteCompanionRank = 1}),
              olAdded);                                                                    // D = 5
    const qint64 beer = entry->PendingLines()[0].SerialNo;
    Data().Row(u"OrderBackTemp"_s, {{u"ClientNo"_s, entry->ClientNo()}, {u"SerialNo"_s, beer}, {u"CompanionNo"_s, 9},
                                    {u"BackPoint"_s, 1.5}, {u"BackCharge"_s, 200.0}, {u"Sales"_s, 0.0},
                                    {u"FreePoint"_s, 0.0}});
    EXPECT_EQ(entry->SetIndexList().size(), 2u);
    Signals().clear();

    ASSERT_TRUE(entry->Commit()) << Said();
    EXPECT_EQ(entry->CommittedLines(), 3);
    // The nomination of cast 7 and its return cancel out and leave the bill.
    EXPECT_EQ(BillOrders(), (QStringList{u"21x2 @800 cast 0"_s, u"60x1 @3000 cast 8"_s}));
    EXPECT_EQ(Nominations(), QStringList{u"1:1 60/8"_s});
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MeisaiOrderBack\" B JOIN \"MeisaiOrder\" M "
                               u"ON M.\"KeyNo\" = B.\"KeyNo\" WHERE M.\"MenuCode\" = 21 AND B.\"CompanionCode\" = 9 "
                               u"AND B.\"BackCharge\" = 200"_s),
              1);
    EXPECT_EQ(Reigai(), QStringList{u"2001 テーブル1 [60]本指名 数:-1 単価:￥3,000"_s});
    EXPECT_EQ(ChargeCourse() & 1, 1);
    EXPECT_TRUE(Signals().contains(u"count 0"_s));
    EXPECT_EQ(LogLines(), QStringList{u"オーダー入力 テーブル:1"_s});
    EXPECT_EQ(SlipBills, QStringList{u"2"_s});
    // The booked lines are pending no more: the next screen has nothing to clear.
    EXPECT_TRUE(entry->PendingLines().empty());
    Reload();
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Get(1)->SetChargeRankList.Get(0)->NominateItemList.Count(), 1);
}

// "入力" with nothing pending books nothing and sets no flag, but is logged.
TEST_F(OrderEntryTest, AnEmptyCommitStillLogs)
{
    auto entry = Entry();
    ASSERT_TRUE(entry->Commit());
    EXPECT_EQ(entry->CommittedLines(), 0);
    EXPECT_EQ(BillOrders(), QStringList{u"60x1 @3000 cast 7"_s});
    EXPECT_EQ(ChargeCourse() & 1, 0);
    EXPECT_EQ(LogLines(), QStringList{u"オーダー入力 テーブル:1"_s});
    EXPECT_TRUE(Reigai().isEmpty());
}

// A commit that fails half-way keeps nothing: no bill line, share, nomination or audit; it
// says so, returns false, prints nothing and leaves the pending lines for another try.
TEST_F(OrderEntryTest, AFailedCommitKeepsNothing)
{
    auto entry = Entry();
    ASSERT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = 1, .Price = 800}), olAdded);
    PickedCast = 8;
    AssignedGuest = 1;
    ASSERT_EQ(entry->AddOrderLine({.Code = 60, .Quantity = 1, .Price = 3000}), olAdded);
    ASSERT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = -1, .Price = 800}), olAdded);
    // Another terminal holds the table's row: the charge course cannot be written.
    TDatabase other;
    other.Attach(DatabasePath());
    {
        TTransaction lock(other);
        TQuery q(lock, u"UPDATE \"RoomInfo\" SET \"Person\" = \"Person\" WHERE \"Rptr\" = 0"_s);
        q.Execute();
        EXPECT_FALSE(entry->Commit());
        lock.Rollback();
    }
    other.Detach();
    EXPECT_EQ(BillOrders(), QStringList{u"60x1 @3000 cast 7"_s});
    EXPECT_EQ(Nominations(), QStringList{u"0:1 60/7"_s});
    EXPECT_TRUE(Reigai().isEmpty());
    EXPECT_TRUE(SlipBills.isEmpty());
    EXPECT_EQ(ChargeCourse() & 1, 0);
    ASSERT_FALSE(Prompts->Prompts.empty());
    // The held table is said in the system's words.
    EXPECT_TRUE(Prompts->Prompts.back().Text.contains(u"他の端末で処理中です"_s)) << Prompts->Prompts.back().Text.toStdString();
    EXPECT_EQ(entry->PendingLines().size(), 3u);
    // Once the row is free the same lines go through.
    ASSERT_TRUE(entry->Commit());
    EXPECT_EQ(BillOrders(), (QStringList{u"60x1 @3000 cast 7"_s, u"60x1 @3000 cast 8"_s}));
    EXPECT_EQ(Nominations(), (QStringList{u"0:1 60/7"_s, u"1:1 60/8"_s}));
}

// Lines that cancel out leave the bill only within the same item, price and cast: another
// cast's line of the item stays with its back values and nomination.
TEST_F(OrderEntryTest, TheCleanupKeepsOtherCastsLines)
{
    Data().Order({.Rptr = 0, .MenuCode = 60, .Quantity = 1, .Price = 3000, .Tanto = 8});
    const qint64 castEight = Data().ScalarInt(u"SELECT MAX(\"KeyNo\") FROM \"MeisaiOrder\""_s);
    Data().Row(u"MeisaiOrderBack"_s, {{u"KeyNo"_s, castEight}, {u"CompanionCode"_s, 8}, {u"BackPoint"_s, 1.0},
                                      {u"BackCharge"_s, 500.0}, {u"Sales"_s, 0.0}, {u"FreePoint"_s, 0.0}});
    auto entry = Entry();
    ASSERT_EQ(entry->AddOrderLine({.Code = 60, .Quantity = -1, .Price = 3000, .DeleteCompanionCode = 7,
                                   .DeleteCompanionRank = 1}),
              olAdded);
    ASSERT_TRUE(entry->Commit());
    EXPECT_EQ(BillOrders(), QStringList{u"60x1 @3000 cast 8"_s});
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MeisaiOrderBack\" WHERE \"KeyNo\" = :P1"_s, {castEight}), 1);
    EXPECT_TRUE(Nominations().isEmpty());   // cast 7's nomination went with its return
}

// A bill line picked for return: its cast travels with it; a cast sharing a split order back
// is refused for a main nomination and asked for others; by code any cast is refused.
TEST_F(OrderEntryTest, PickingAReturnFromTheBill)
{
    const TBillOrderRow nomination{.MenuCode = 60, .Name = u"本指名"_s, .Tanto = 7, .TantoRank = 1, .Quantity = 1,
                                   .Amount = 3000};
    auto entry = Entry();
    TOrderLineInput in;
    ASSERT_TRUE(entry->PickReturn(nomination, in));
    EXPECT_EQ(in.Code, 60);
    EXPECT_EQ(in.Quantity, -1);
    EXPECT_EQ(in.Price, Currency(3000));
    EXPECT_EQ(in.DeleteCompanionCode, 7);

    // Cast 7 takes part in a split of a shared item.
    Data().Order({.Rptr = 0, .MenuCode = 70, .Quantity = 1, .Price = 1000});
    const qint64 shared = Data().ScalarInt(u"SELECT MAX(\"KeyNo\") FROM \"MeisaiOrder\""_s);
    Data().Row(u"MeisaiOrderBack"_s, {{u"KeyNo"_s, shared}, {u"CompanionCode"_s, 7}, {u"BackPoint"_s, 1.0},
                                      {u"BackCharge"_s, 500.0}, {u"Sales"_s, 0.0}, {u"FreePoint"_s, 0.0}});
    EXPECT_FALSE(entry->PickReturn(nomination, in));
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Info);

    Data().Execute(u"UPDATE \"MenuItem\" SET \"CompanionSummaryClass\" = 5 WHERE \"Code\" = 60"_s);
    ReloadMasters();
    Prompts->Answers = {idNo, idYes};
    EXPECT_FALSE(entry->PickReturn(nomination, in));
    EXPECT_TRUE(entry->PickReturn(nomination, in));
    EXPECT_EQ(Prompts->Prompts.back().Kind, TPromptKind::Confirm);

    auto byCode = Entry(oeByCode);
    const TBillOrderRow drink{.MenuCode = 70, .Name = u"ドリンクバック"_s, .Tanto = 7, .Quantity = 1, .Amount = 1000};
    EXPECT_FALSE(byCode->PickReturn(drink, in));
    EXPECT_EQ(Prompts->Prompts.back().Kind, TPromptKind::Info);
}

// Two terminals on one database: each sees, commits and clears only its own pending lines.
TEST_F(OrderEntryTest, TwoTerminalsKeepTheirPendingLinesApart)
{
    TDatabase otherDb;
    otherDb.Attach(DatabasePath());
    {
        TDataModulesSettings settings = ModulesSettings();
        settings.ChecksForms = false;
        settings.SelfIP = [] { return u"127.0.0.6"_s; };
        TDataModules other(otherDb, settings);
        CreateAllModules(other);
        // A networked terminal is numbered by its address (the set read the settings again).
        LocalPreset.SystemType = stServer;
        Settings().SetSelfIPSource([] { return u"127.0.0.5"_s; });
        other.Rooms().LoadRoomInfo(-1);
        other.Rooms().LoadLateInEarlyOut(-1);

        auto mine = Entry();
        TOrderEntry theirs(other, 0, oeTouch, {}, {});
        EXPECT_NE(mine->ClientNo(), theirs.ClientNo());
        theirs.ClearPending();
        ASSERT_EQ(mine->AddOrderLine({.Code = 21, .Quantity = 1, .Price = 800}), olAdded);
        ASSERT_EQ(theirs.AddOrderLine({.Code = 22, .Quantity = 3, .Price = 1200}), olAdded);
        EXPECT_EQ(Pending(*mine), QStringList{u"21x1 @800 cast 0"_s});
        EXPECT_EQ(Pending(theirs), QStringList{u"22x3 @1200 cast 0"_s});

        ASSERT_TRUE(theirs.Commit());
        EXPECT_EQ(BillOrders(), (QStringList{u"60x1 @3000 cast 7"_s, u"22x3 @1200 cast 0"_s}));
        EXPECT_EQ(Pending(*mine), QStringList{u"21x1 @800 cast 0"_s}) << "their commit books theirs alone";
        ASSERT_EQ(theirs.AddOrderLine({.Code = 22, .Quantity = 1, .Price = 1200}), olAdded);
        mine->ClearPending();
        EXPECT_EQ(Pending(theirs), QStringList{u"22x1 @1200 cast 0"_s});
        EXPECT_TRUE(mine->PendingLines().empty());
    }
    otherDb.Detach();
}

namespace {
// Order entry on a terminal with its devices: the receipt printer spools to the test's folder
// and table 1 prints its order slips there as one list (slot 1).
class OrderSlipsTest : public TOrderEntryFixture {
protected:
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TOrderEntryFixture::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
    void SetUp() override
    {
        TOrderEntryFixture::SetUp();
        Data()
            .Execute(u"UPDATE \"RoomPreset\" SET \"OrderPrinter1\" = 0 WHERE \"RoomPointer\" = 0"_s)
            .Execute(u"UPDATE \"MenuItem\" SET \"OrderPrint\" = 1 WHERE \"Code\" IN (21, 22, 97)"_s)
            .MenuItem({.Code = 97, .Name = u"セット"_s, .Price = 5000, .UriageCode = 20, .MenuClass = 1})
            .MenuTerms(97, {.IncludePattern = 5})
            .SetMenuPart(97, u"前菜"_s, 20, Currency(2000))
            .SetMenuPart(97, u"デザート"_s, 20, Currency(3000))
            .Execute(u"UPDATE \"SetMenuItem\" SET \"OrderPrint\" = 1 WHERE \"ParentCode\" = 97"_s)
            .Execute(u"UPDATE \"MenuItem\" SET \"OrderPrint\" = 1 WHERE \"Code\" = 97"_s);
        // The table's number and name as its check-in leaves them in its record.
        Data().Row(u"RoomInfo"_s, {{u"Rptr"_s, 0}, {u"RoomNumber"_s, 1}, {u"RoomName"_s, u"A1"_s}}, {u"Rptr"_s});
        Reload();
        Presets().LoadPreset();
        ReloadMasters();
        SystemPreset.KitchenPrintStyle[1] = true;
    }
};
} // namespace

// One commit with two additions, a set item and a return prints the committed lines on the
// table's order slip.
TEST_F(OrderSlipsTest, ACommittedOrderPrintsItsSlip)
{
    Data().Order({.Rptr = 0, .MenuCode = 22, .Quantity = 1, .Price = 1200});
    auto entry = std::make_unique<TOrderEntry>(Modules(), 0, oeTouch, Dialogs(),
                                               [this](int rptr, const std::vector<TOrderGroup>& groups) {
                                                   Modules().OrderSlips().PrintOrderReceipt(rptr, groups);
                                               });
    entry->ClearPending();
    ASSERT_EQ(entry->AddOrderLine({.Code = 21, .Quantity = 2, .Price = 800}), olAdded);
    ASSERT_EQ(entry->AddOrderLine({.Code = 97, .Quantity = 1, .Price = 5000}), olAdded);
    ASSERT_EQ(entry->AddOrderLine({.Code = 22, .Quantity = -1, .Price = 1200}), olAdded);
    ASSERT_TRUE(entry->Commit()) << Said();
    const QStringList slips = SpooledReceipts(TempFolder(), Modules().Receipts(), u"合計"_s);
    ASSERT_FALSE(slips.isEmpty());
    // Additions and the return of the commit, the table's total after it.
    EXPECT_EQ(slips.last(),
        u"\n"
        u"人数 ２名    8/5 21:30\n"
        u"テーブル１\n"
        u"テーブル名 A1\n"
        u"\n"
        u"残り時間 あと６０分\n"
        u"\n"
        u"《追加》\n"
        u"□021 ビール                2      1,600\n"
        u"□097 セット                1      5,000\n"
        u"\n"
        u"《取消》\n"
        u"■022 フルーツ             -1     -1,200\n"
        u"────────────────────\n"
        u"      小計     5,400\n"
        u"      合計     9,600\n"
        u"\n"
        u"\n"
        u"\n"
        u"\n"
        u"\n"
        u"\n"
        u"================================\n"_s);
}
