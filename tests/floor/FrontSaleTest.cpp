// The front sale: the pseudo table 128 prepared in one unit of work (its old lines gone, the
// sale's state written), held by one terminal until its sale loop ends, a failed preparation
// starting no sale; the screen as the staff use it (member typed, registered only when the
// entry says so, persons never 0, a changed number looked up first), the registry's entry
// running the sale loop, and the form embedded in a front-sale terminal's floor.

#include "CardReaderFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/FloorScreens.h"
#include "floor/FrontSale.h"
#include "floor/FrontSaleForm.h"
#include "floor/FrontTableLock.h"
#include "model/RoomInfoDataModule.h"

#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class FrontSaleTest : public TCheckInFixture {
protected:
    void SetUp() override
    {
        TCheckInFixture::SetUp();
        Data().Member({.Number = 15, .Name = u"鈴木"_s});
        Data().Execute(u"UPDATE \"Member\" SET \"Sex\" = 2, \"Birth\" = '2000-01-01' WHERE \"MemberNo\" = 15"_s);
    }
    void TearDown() override
    {
        FOther.reset();
        FOtherDb.Detach();
        TCheckInFixture::TearDown();
    }

    // The pseudo table's stored row as "persons member condition age".
    QString FrontRow()
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"Person\", \"MemberNo\", \"Condition\", \"MemberAge\" FROM \"RoomInfo\" "
                     "WHERE \"Rptr\" = 128"_s);
        if (!q.OpenFirst()) return u"none"_s;
        const QString row = u"%1 %2 %3 %4"_s.arg(q.Field(0).AsInteger())
                                .arg(q.Field(1).AsInteger())
                                .arg(q.Field(2).AsInteger())
                                .arg(q.Field(3).AsInteger());
        tr.Commit();
        return row;
    }
    // Member 15's age today.
    static QString Age15() { return QString::number(CalcAge(QDate(2000, 1, 1))); }
    int FrontOrders() { return Data().CountRows(u"MeisaiOrder"_s, FrontPointer); }
    TMemberRecord Member(int mno)
    {
        TMemberRecord m;
        Members().GetMemberRecord(mno, m);
        return m;
    }
    // A second terminal on the same database, with a set of its own (the forms keep the first's check).
    TDataModules& Other()
    {
        if (!FOther) {
            FOtherDb.Attach(DatabasePath());
            TDataModulesSettings settings = ModulesSettings();
            settings.ChecksForms = false;
            FOther = std::make_unique<TDataModules>(FOtherDb, settings);
            CreateAllModules(*FOther);
            FOther->Rooms().LoadRoomInfo(-1);
        }
        return *FOther;
    }
    QStringList Said(TPromptKind kind) const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == kind) texts << p.Text;
        return texts;
    }
    // Order entry and settlement answering in turn from the queues, each call noted.
    void FakeSaleScreens(std::deque<int> orderEntry, std::deque<int> checkOut)
    {
        MainScreenServices().OrderEntry = [this, orderEntry](QWidget*, int rptr) mutable {
            Calls << u"order %1"_s.arg(rptr);
            const int r = orderEntry.empty() ? mrCancel : orderEntry.front();
            if (!orderEntry.empty()) orderEntry.pop_front();
            return r;
        };
        MainScreenServices().CheckOut = [this, checkOut](QWidget*, int rptr) mutable {
            Calls << u"checkout %1"_s.arg(rptr);
            const int r = checkOut.empty() ? mrOk : checkOut.front();
            if (!checkOut.empty()) checkOut.pop_front();
            return r;
        };
    }
    static void Type(QWidget* w, const QString& name, const QString& digits, bool enter = true)
    {
        auto* field = Child<TEditNumX>(w, name);
        field->setFocus();
        field->Setnum(0);
        QTest::keyClicks(field, digits);
        if (enter) QTest::keyClick(field, Qt::Key_Return);
    }

    QStringList Calls;
    TDatabase FOtherDb;
    std::unique_ptr<TDataModules> FOther;
};

// The state written for a sale, member by member: a company (sex 0) counts as 20 whatever its
// birth date says; a member's age comes from the birth date; no member is member 0.
TEST_F(FrontSaleTest, TheStateOfTheSale)
{
    const QDateTime now(QDate(2026, 8, 5), QTime(21, 30));
    TMemberRecord company = Member(12);
    company.Birth = QDate(2015, 1, 1);
    const TRoomInfo a = FrontSaleRoomInfo(company, 2, now);
    EXPECT_EQ(a.MemberAge, 20);
    EXPECT_EQ(a.Rptr, FrontPointer);
    EXPECT_EQ(a.RoomName, u"FRONT"_s);
    EXPECT_EQ(a.Capacity, 1);
    EXPECT_EQ(a.Condition, rcVacant);
    EXPECT_EQ(a.CheckInTime, now);
    EXPECT_EQ(a.CheckOutTime, now);
    EXPECT_EQ(a.Person, 2);
    EXPECT_EQ(a.MemberNumber, 12);
    const TRoomInfo b = FrontSaleRoomInfo(Member(15), 1, now);
    EXPECT_EQ(b.MemberAge, CalcAge(QDate(2000, 1, 1)));
    EXPECT_EQ(b.MemberSex, 2);
    EXPECT_EQ(FrontSaleRoomInfo(Member(0), 1, now).MemberNumber, 0);
}

// "入力" replaces what the pseudo table held: the old sale's lines go, the new state is stored
// and in memory, the table vacant again after the last sale left it after check (else the next
// settlement would find the row changed).
TEST_F(FrontSaleTest, PreparingReplacesThePseudoTable)
{
    Data().Order({.Rptr = FrontPointer, .MenuCode = 60, .Quantity = 1, .Price = 3000});
    Data().Row(u"RoomInfo"_s, {{u"Rptr"_s, FrontPointer}, {u"Condition"_s, int(rcAfterCheck)}}, {u"Rptr"_s});
    TFrontSale sale(Modules());
    ASSERT_TRUE(sale.Prepare(Member(15), 3));
    EXPECT_EQ(FrontOrders(), 0);
    EXPECT_EQ(FrontRow(), u"3 15 0 "_s + Age15());
    TRoomInfo info;
    Rooms().GetRoomInfo(FrontPointer, info);
    EXPECT_EQ(info.Person, 3);
    EXPECT_EQ(info.MemberName, u"鈴木"_s);
    EXPECT_EQ(info.Condition, rcVacant);
    EXPECT_TRUE(sale.Held());
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// Two terminals: while one terminal's sale runs, the other's "入力" is refused and writes
// nothing, so the lines the first enters stay; once the first sale's loop has ended the
// other terminal sells.
TEST_F(FrontSaleTest, TwoTerminalsCannotShareThePseudoTable)
{
    TFrontSale mine(Modules());
    ASSERT_TRUE(mine.Prepare(Member(12), 2));
    Data().Order({.Rptr = FrontPointer, .MenuCode = 60, .Quantity = 1, .Price = 3000});

    TFrontSale theirs(Other());
    EXPECT_FALSE(theirs.Prepare(Member(15), 4));
    EXPECT_EQ(Said(TPromptKind::Warning), QStringList{u"他の端末で処理中です。"_s});
    EXPECT_FALSE(theirs.Held());
    EXPECT_EQ(FrontOrders(), 1);
    EXPECT_EQ(FrontRow(), u"2 12 0 20"_s);

    FakeSaleScreens({mrOk}, {mrOk});
    mine.RunSaleLoop(nullptr);
    EXPECT_EQ(Calls, (QStringList{u"order 128"_s, u"checkout 128"_s}));
    EXPECT_FALSE(mine.Held());
    EXPECT_TRUE(theirs.Prepare(Member(15), 4));
    EXPECT_EQ(FrontRow(), u"4 15 0 "_s + Age15());
}

// A terminal that died (its attachment gone) holds nothing: the hold lives in its session.
TEST_F(FrontSaleTest, ATerminalThatDiedLeavesNoHold)
{
    {
        TFrontSale theirs(Other());
        ASSERT_TRUE(theirs.Prepare(Member(15), 4));
        FOther.reset();
        FOtherDb.Detach();
        TFrontSale mine(Modules());
        EXPECT_TRUE(mine.Prepare(Member(12), 1));
    }
    EXPECT_EQ(FrontRow(), u"1 12 0 20"_s);
}

// The table's row held by another terminal's unit (its settlement writing right now) refuses
// the hold in the same words; nothing is written.
TEST_F(FrontSaleTest, ARowBeingWrittenRefusesTheHold)
{
    Data().Order({.Rptr = FrontPointer, .MenuCode = 60, .Quantity = 1, .Price = 3000});
    TFrontSale sale(Modules());
    TDatabase other;
    other.Attach(DatabasePath());
    {
        TTransaction writing(other);
        writing.ExecuteImmediate(u"UPDATE OR INSERT INTO \"RoomInfo\" (\"Rptr\", \"Person\") VALUES (128, 9) "
                                 "MATCHING (\"Rptr\")"_s);
        EXPECT_FALSE(sale.Prepare(Member(12), 1));
        writing.Rollback();
    }
    other.Detach();
    EXPECT_EQ(Said(TPromptKind::Warning), QStringList{u"他の端末で処理中です。"_s}) << Said(TPromptKind::Error).join(u'|').toStdString();
    EXPECT_EQ(FrontOrders(), 1);
}

// A preparation that fails part-way keeps the old lines and state, gives the hold up and
// starts no sale: the screen stays open and no order entry runs.
TEST_F(FrontSaleTest, AFailedPreparationStartsNoSale)
{
    Data().Order({.Rptr = FrontPointer, .MenuCode = 60, .Quantity = 1, .Price = 3000});
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestFrontRefuse\" FOR \"MeisaiCharge\" BEFORE DELETE AS BEGIN "
                   "EXCEPTION \"TestFailure\"; END"_s);
    Data().Charge(FrontPointer, 10, 1, Currency(3000));
    RegisterFloorScreens(MainScreenServices(), Modules());
    FakeSaleScreens({mrOk}, {mrOk});
    const int result = DriveModal([] { return MainScreenServices().FrontSale(nullptr); },
                                  {[&](QWidget* w) {
                                      Type(w, u"MemberNoEdit"_s, u"12"_s);
                                      Click(w, u"EntryButton"_s);
                                      EXPECT_TRUE(w->isVisible());
                                      Click(w, u"CloseButton"_s);
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(Calls.isEmpty());
    ASSERT_EQ(Said(TPromptKind::Error).size(), 1);
    EXPECT_TRUE(Said(TPromptKind::Error)[0].startsWith(u"フロント販売に失敗しました"_s)) << Said(TPromptKind::Error)[0].toStdString();
    EXPECT_EQ(FrontOrders(), 1);
    // The hold went with the failure: another terminal sells.
    Data().Execute(u"DROP TRIGGER \"TestFrontRefuse\""_s);
    TFrontSale theirs(Other());
    EXPECT_TRUE(theirs.Prepare(Member(15), 1));
}

// The member field as staff use it: an unknown number asked about; "いいえ" clears it; "はい"
// with the entry cancelled registers nobody; "はい" with "登録" registers the member and moves
// on to the persons.
TEST_F(FrontSaleTest, AnUnknownMemberIsRegisteredOnlyWhenTheEntrySaysSo)
{
    const auto entry = [](bool registerIt) {
        return [registerIt](QWidget* w) {
            auto* name = Child<QLineEdit>(w, u"NameEdit"_s);
            name->setText(u"新人"_s);
            Click(w, registerIt ? u"BitBtn1"_s : u"CloseButton"_s);
        };
    };
    Prompts->Answers = {idNo, idYes, idYes};
    // The number typed, its Enter sent once this step has returned (the entry opens from it).
    const auto typeThenEnter = [](QWidget* w) {
        auto* member = Child<TEditNumX>(w, u"MemberNoEdit"_s);
        Type(w, u"MemberNoEdit"_s, u"77"_s, false);
        QTimer::singleShot(0, member, [member] { QTest::keyClick(member, Qt::Key_Return); });
    };
    TFrontSaleForm form(Modules(), nullptr, TFrontSaleForm::Modal);
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                    Type(w, u"MemberNoEdit"_s, u"77"_s);   // "いいえ"
                    EXPECT_EQ(Child<TEditNumX>(w, u"MemberNoEdit"_s)->num(), 0);
                    typeThenEnter(w);
                },
                entry(false),
                [&](QWidget* w) {
                    EXPECT_EQ(Child<TEditNumX>(w, u"MemberNoEdit"_s)->num(), 0);
                    EXPECT_NE(Member(77).Number, 77);
                    typeThenEnter(w);
                },
                entry(true),
                [&](QWidget* w) {
                    EXPECT_TRUE(Child<TEditNumX>(w, u"NsuuEdit"_s)->hasFocus());
                    EXPECT_EQ(Child<TEditNumX>(w, u"MemberNoEdit"_s)->num(), 77);
                    Click(w, u"CloseButton"_s);
                }});
    EXPECT_EQ(Said(TPromptKind::Confirm),
              QStringList(3, u"その会員番号は未登録です。この場で登録しますか？"_s));
    EXPECT_EQ(Member(77).Name, u"新人"_s);
}

// Persons 0 cannot be entered: the warning, and the field returns to 1. A number changed
// without Enter is looked up on "入力": an unknown one stops there and nothing is written.
TEST_F(FrontSaleTest, PersonsAndAChangedNumberAreCheckedBeforeTheSale)
{
    Data().Order({.Rptr = FrontPointer, .MenuCode = 60, .Quantity = 1, .Price = 3000});
    const QString before = FrontRow();
    TFrontSaleForm form(Modules(), nullptr, TFrontSaleForm::Modal);
    const int result = DriveModal([&] { return form.Execute(); },
                                  {[&](QWidget* w) {
                                      Type(w, u"MemberNoEdit"_s, u"12"_s);
                                      Type(w, u"NsuuEdit"_s, u"0"_s);
                                      EXPECT_EQ(Child<TEditNumX>(w, u"NsuuEdit"_s)->num(), 1);
                                      Type(w, u"MemberNoEdit"_s, u"78"_s, false);
                                      Click(w, u"EntryButton"_s);
                                      EXPECT_TRUE(Child<TEditNumX>(w, u"MemberNoEdit"_s)->hasFocus());
                                      Click(w, u"CloseButton"_s);
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Said(TPromptKind::Warning),
              (QStringList{u"人数を入力してください。"_s, u"その会員番号は登録されていません。"_s}));
    EXPECT_EQ(FrontOrders(), 1);
    EXPECT_EQ(FrontRow(), before);
}

// The registry's front sale: the screen, then order entry and settlement on 128 until the
// settlement goes through (4 sends back to order entry); during the loop another terminal is
// refused, after it the hold is gone. An order entry left resets the card reader.
TEST_F(FrontSaleTest, TheRegistryRunsTheSaleLoop)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().FrontSale));
    FakeSaleScreens({mrOk, mrOk}, {mrAddOrder, mrOk});
    bool refused = false;
    const auto entry = MainScreenServices().OrderEntry;
    MainScreenServices().OrderEntry = [&, entry](QWidget* owner, int rptr) {
        refused = TFrontTableLock::Take(Other().Database(), 5) == nullptr;
        return entry(owner, rptr);
    };
    int resets = 0;
    MainScreenServices().PointCardReset = [&] { ++resets; };
    const auto sell = [&](const QString& persons) {
        return DriveModal([] { return MainScreenServices().FrontSale(nullptr); },
                          {[&](QWidget* w) {
                              EXPECT_EQ(w->windowTitle(), u"フロント販売"_s);
                              Type(w, u"MemberNoEdit"_s, u"15"_s);
                              GrabIfAsked(w, u"FrontSaleForm.png"_s);
                              Type(w, u"NsuuEdit"_s, persons);   // Enter clicks "入力"
                          }});
    };
    EXPECT_EQ(sell(u"2"_s), mrOk);
    EXPECT_EQ(Calls, (QStringList{u"order 128"_s, u"checkout 128"_s, u"order 128"_s, u"checkout 128"_s}));
    EXPECT_TRUE(refused);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(FrontRow(), u"2 15 0 "_s + Age15());

    Calls.clear();
    EXPECT_EQ(sell(u"1"_s), mrOk);   // this order entry is left: nothing settled
    EXPECT_EQ(Calls, QStringList{u"order 128"_s});
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(TFrontTableLock::Take(Other().Database(), 5) != nullptr);
}

// A settlement closed as a cancel: "取消" before the commit sends the sale back to order
// entry; "閉じる" after the commit (also a cancel) ends the loop, for the sale is recorded and
// the pseudo table left after check.
TEST_F(FrontSaleTest, ASettledSaleEndsTheLoopHoweverTheSettlementCloses)
{
    struct TCase {
        bool Commits;
        QStringList Calls;
    };
    for (const TCase& c : {TCase{false, {u"order 128"_s, u"checkout 128"_s, u"order 128"_s}},
                           TCase{true, {u"order 128"_s, u"checkout 128"_s}}}) {
        SCOPED_TRACE(c.Commits);
        Calls.clear();
        TFrontSale sale(Modules());
        ASSERT_TRUE(sale.Prepare(Member(15), 1));
        FakeSaleScreens({mrOk, mrCancel}, {mrCancel});
        if (c.Commits) {
            const auto checkOut = MainScreenServices().CheckOut;
            MainScreenServices().CheckOut = [this, checkOut](QWidget* owner, int rptr) {
                TRoomInfo info;
                Rooms().GetRoomInfo(rptr, info);
                info.PreReceiptNo = 1;
                Rooms().SetRoomCheckOut(rptr, info);
                return checkOut(owner, rptr);
            };
        }
        EXPECT_EQ(sale.RunSaleLoop(nullptr), mrOk);
        EXPECT_EQ(Calls, c.Calls);
        EXPECT_FALSE(sale.Held());
    }
}

// Embedded on a front-sale terminal: "入力" asks for the sale loop (queued), and after it the
// screen starts from member 0 and one person, sale after sale.
TEST_F(FrontSaleTest, EmbeddedTheScreenStartsEachSaleAfresh)
{
    FakeSaleScreens({mrOk, mrOk}, {mrOk, mrOk});
    QWidget floor;
    floor.resize(1366, 700);
    auto* form = new TFrontSaleForm(Modules(), nullptr, TFrontSaleForm::Embedded, &floor);
    QObject::connect(form, &TFrontSaleForm::DoFrontSale, &floor, [&] { form->RunSaleLoop(&floor); },
                     Qt::QueuedConnection);
    floor.show();
    floor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&floor));
    form->Embed();
    EXPECT_EQ(form->geometry(), floor.rect());
    EXPECT_FALSE(Child<QPushButton>(form, u"CloseButton"_s)->isVisible());
    EXPECT_FALSE(Child<QLabel>(form, u"Label3"_s)->isVisible());
    for (const QString& member : {u"12"_s, u"15"_s}) {
        Type(form, u"MemberNoEdit"_s, member);
        Type(form, u"NsuuEdit"_s, u"3"_s);
        ASSERT_TRUE(WaitUntil([&] { return Calls.size() % 2 == 0 && !Calls.isEmpty()
                                                 && Child<TEditNumX>(form, u"NsuuEdit"_s)->num() == 1; }));
        EXPECT_EQ(Child<TEditNumX>(form, u"MemberNoEdit"_s)->num(), 0);
        EXPECT_TRUE(Child<TEditNumX>(form, u"MemberNoEdit"_s)->hasFocus());
        EXPECT_EQ(FrontRow(), u"3 %1 0 %2"_s.arg(member, member == u"12"_s ? u"20"_s : Age15()));
        Calls.clear();
    }
    // Esc does not take the screen off the floor.
    QTest::keyClick(Child<TEditNumX>(form, u"MemberNoEdit"_s), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    GrabIfAsked(&floor, u"FrontSaleEmbedded.png"_s);
}

// ---- The card step on the simulated reader/writer

class FrontSaleCardTest : public TCardReaderFixture {
protected:
    void Sell(bool closeWithSale)
    {
        TFrontSaleForm form(Modules(), Cards.get(), TFrontSaleForm::Modal);
        Result = DriveModal([&] { return form.Execute(); },
                            {[&](QWidget* w) {
                                Child<TEditNumX>(w, u"MemberNoEdit"_s)->setFocus();
                                ASSERT_TRUE(WaitUntil([&] { return Armed(); }));
                                Sim->InsertCard(CardOf(12));
                                ASSERT_TRUE(WaitUntil(
                                    [&] { return Child<TEditNumX>(w, u"NsuuEdit"_s)->hasFocus() && !Cards->Busy(); }));
                                EXPECT_EQ(Child<TEditNumX>(w, u"MemberNoEdit"_s)->num(), 12);
                                EXPECT_TRUE(Child<QLabel>(w, u"MemberPanel"_s)->text().contains(u"山田"_s));
                                // Kept inside for the settlement, which writes the visit on it.
                                EXPECT_EQ(Sim->Slot(), TCardSimulator::slInside);
                                if (closeWithSale) QTest::keyClick(Child<TEditNumX>(w, u"NsuuEdit"_s), Qt::Key_Return);
                                else Click(w, u"CloseButton"_s);
                            }});
        WaitIdle();
    }
    int Result = mrNone;
};

// The member's card puts the member in and stays inside when the screen closes with a sale.
TEST_F(FrontSaleCardTest, TheMembersCardStaysForTheSettlement)
{
    Sell(true);
    EXPECT_EQ(Result, mrOk);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slInside);
    TRoomInfo front;
    Rooms().GetRoomInfo(FrontPointer, front);
    EXPECT_EQ(front.MemberNumber, 12);
    EXPECT_EQ(Sim->Track(), CardOf(12));   // read, never written here
}

// Closed without a sale, the reader is reset and the card comes out.
TEST_F(FrontSaleCardTest, ClosedWithoutASaleTheCardComesOut)
{
    Sell(false);
    EXPECT_EQ(Result, mrCancel);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
}

} // namespace

