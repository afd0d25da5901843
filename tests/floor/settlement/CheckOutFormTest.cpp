// The settlement screen driven as staff would: the figures as cash is typed, "精算" with the
// change, the state after the commit and the close timer; a bill settled from the keyboard
// alone; a failed commit kept open for a retry; the registry's entry for every kind of table.

#include "SettlementFixture.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditCurrency.h"
#include "floor/FloorScreens.h"
#include "floor/settlement/CheckOutForm.h"
#include "floor/settlement/PaymentCodes.h"
#include "floor/settlement/SettlementScreens.h"
#include "model/OpenBill.h"
#include "support/RecordedPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class CheckOutFormTest : public TSettlementFixture {
protected:
    // Types an amount into the cash field as staff do.
    static void TypeCash(QWidget* w, int amount)
    {
        auto* cash = Child<TEditCurrency>(w, u"CashEdit"_s);
        cash->setFocus();
        cash->SetValue(Currency());
        QTest::keyClicks(cash, QString::number(amount));
    }
    static QString Text(QWidget* w, const QString& name) { return Child<QLabel>(w, name)->text(); }
    static QPushButton* ButtonOf(QWidget* w, const QString& name) { return Child<QPushButton>(w, name); }
    // A list's rows, a row's cells joined by a space; "*" before a row shown as a cast's.
    static QStringList Rows(QWidget* w, const QString& name)
    {
        auto* grid = Child<QTableWidget>(w, name);
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c) cells << grid->item(r, c)->text();
            const bool cast = grid->item(r, 0)->background().color() == grid->palette().color(QPalette::ToolTipBase);
            rows << (cast ? u"*"_s : QString()) + cells.join(u' ');
        }
        return rows;
    }
};

// Two guests with a nomination and two beers: 16060 billed. Staff type 20000: the change reads
// 3940 and "精算" is enabled; pressed, the screen offers only "領収証" and "閉じる", the table
// is settled, and the close timer ends the screen with 1.
TEST_F(CheckOutFormTest, CashWithChangeThenTheCloseTimer)
{
    CheckInTable(2);
    Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
    TCheckOutForm form(Modules());
    const int result = DriveModal([&] { return form.ExecCheckOut(0); }, {[&](QWidget* w) {
        EXPECT_EQ(Text(w, u"BilledLabel"_s), u"¥16,060"_s);
        EXPECT_EQ(Text(w, u"RemainLabel"_s), u"¥16,060"_s);
        EXPECT_EQ(Text(w, u"SplitLabel"_s), u"¥8,030"_s);
        EXPECT_FALSE(ButtonOf(w, u"CheckOutButton"_s)->isEnabled());
        TypeCash(w, 15000);
        EXPECT_EQ(Text(w, u"ChangeLabel"_s), u"-¥1,060"_s);
        EXPECT_FALSE(ButtonOf(w, u"CheckOutButton"_s)->isEnabled());
        TypeCash(w, 20000);
        EXPECT_EQ(Text(w, u"ChangeLabel"_s), u"¥3,940"_s);
        ASSERT_TRUE(ButtonOf(w, u"CheckOutButton"_s)->isEnabled());
        GrabIfAsked(w, u"settlement-cash-change.png"_s);
        ButtonOf(w, u"CheckOutButton"_s)->click();
        EXPECT_FALSE(ButtonOf(w, u"CheckOutButton"_s)->isVisible());
        EXPECT_FALSE(ButtonOf(w, u"CancelButton"_s)->isVisible());
        EXPECT_TRUE(ButtonOf(w, u"ReceiptButton"_s)->isVisible());
        EXPECT_TRUE(ButtonOf(w, u"ReceiptButton"_s)->isEnabled());
        EXPECT_TRUE(ButtonOf(w, u"CloseAfterButton"_s)->isVisible());
        GrabIfAsked(w, u"settlement-after-commit.png"_s);
        QTimer* closing = nullptr;
        for (QTimer* t : w->findChildren<QTimer*>())
            if (t->interval() == TCheckOutForm::CloseAfterCommitMs && t->isActive()) closing = t;
        ASSERT_NE(closing, nullptr);
        closing->start(1);   // the 90 seconds, shortened
    }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcMaintenance);
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_EQ(Printed(1).filter(QRegularExpression(u".*明細書.*"_s)).size(), 1);
}

// A bill settled from the keyboard alone, every key going where the focus is: 15000 typed into
// the cash, Enter moves on to "精算" (700 back on 14300), Enter settles, and Enter on "閉じる"
// closes the screen.
TEST_F(CheckOutFormTest, SettledFromTheKeyboardAlone)
{
    CheckInTable(2);
    TCheckOutForm form(Modules());
    QStringList focused;
    const auto press = [&](int key) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        focused << QApplication::focusWidget()->objectName();
    };
    const int result = DriveModal([&] { return form.ExecCheckOut(0); }, {[&](QWidget* w) {
        ASSERT_EQ(QApplication::focusWidget(), Child(w, u"CashEdit"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"15000"_s);
        EXPECT_EQ(Text(w, u"ChangeLabel"_s), u"¥700"_s);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        EXPECT_TRUE(ButtonOf(w, u"ReceiptButton"_s)->isVisible()) << "not settled";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }});
    EXPECT_EQ(focused, (QStringList{u"CheckOutButton"_s, u"CloseAfterButton"_s}));
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcMaintenance);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"UriageSeisan\" WHERE \"SeisanCode\" = 0 AND \"Price\" = 14300"_s), 1);
}

// Where the focus goes on the keyboard's way to "精算": Enter in an empty cash takes the whole
// bill and moves on; Enter on too little cash stays for more; the number keys' "全" and "Enter"
// and the receivable's "はい" (the last case: it stays on the bill) move on to "精算" (member
// 12's table, 14300).
TEST_F(CheckOutFormTest, TheFocusMovesOnToCheckOutOnlyWhenItMayBePressed)
{
    struct Case {
        const char* why;
        std::function<void(QWidget*)> keys;
        QString focus;
        QString cash;
    };
    const auto key = [](int k) { return [k](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }; };
    const auto keypad = [](const QStringList& keys) {
        return [keys](QWidget* w) {
            ButtonOf(w, u"KeypadButton"_s)->click();
            for (const QString& k : keys) ButtonOf(w, u"Key_"_s + k)->click();
        };
    };
    const std::vector<Case> cases = {
        {"Enter in an empty cash", key(Qt::Key_Return), u"CheckOutButton"_s, u"14,300"_s},
        {"Enter on too little", [](QWidget*) {
             QTest::keyClicks(QApplication::focusWidget(), u"10000"_s);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }, u"CashEdit"_s, u"10,000"_s},
        {"the keys' 全", keypad({u"全"_s}), u"CheckOutButton"_s, u"14,300"_s},
        {"the keys' Enter on enough", keypad({u"2"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"Enter"_s}), u"CheckOutButton"_s, u"20,000"_s},
        {"the rest left on the account", [](QWidget*) {
             QTest::keyClicks(QApplication::focusWidget(), u"10000"_s);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
         }, u"CheckOutButton"_s, u"10,000"_s},
    };
    CheckInTable(2, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Prompts->Answers = {idYes};
        TCheckOutForm form(Modules());
        DriveModal([&] { return form.ExecCheckOut(0); }, {[&](QWidget* w) {
            c.keys(w);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
            EXPECT_EQ(Child<TEditCurrency>(w, u"CashEdit"_s)->text().trimmed(), c.cash);
            const QWidget* pad = w->findChild<QWidget*>(u"Keypad"_s);
            EXPECT_FALSE(pad && pad->isVisible()) << "the number keys stay down";
            ButtonOf(w, u"CancelButton"_s)->click();
        }});
    }
}

// "領収証" prints the formal receipt once and writes its audit record; Esc after the commit
// closes with 1.
TEST_F(CheckOutFormTest, FormalReceiptOnceThenEsc)
{
    CheckInTable(2);
    TCheckOutForm form(Modules());
    const int result = DriveModal([&] { return form.ExecCheckOut(0); }, {[&](QWidget* w) {
        TypeCash(w, 20000);
        ButtonOf(w, u"CheckOutButton"_s)->click();
        ButtonOf(w, u"ReceiptButton"_s)->click();
        EXPECT_FALSE(ButtonOf(w, u"ReceiptButton"_s)->isEnabled());
        ButtonOf(w, u"ReceiptButton"_s)->click();
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Count(u"ReceiptReissueLog"_s), 1);
    EXPECT_EQ(Reigai().filter(QRegularExpression(u"^1007 "_s)).size(), 1);
    EXPECT_EQ(Printed(2).filter(QRegularExpression(u".*領　収　証.*"_s)).size(), 1);
}

// The screen lists the orders its bill was priced on, summed per item, cast and price, a
// cancelled pair left out; an order another terminal adds meanwhile shows with the bill worked
// out again, when "精算" finds the bill changed.
TEST_F(CheckOutFormTest, TheListsShowTheBillAsPriced)
{
    CheckInTable(2);
    Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
    Uriage().AddMeisaiOrder(0, 100, 1, 7, QString());
    Uriage().AddMeisaiOrder(0, 100, 1, 0, QString());
    Uriage().AddMeisaiOrder(0, 200, 1, 0, QString());
    Uriage().AddMeisaiOrder(0, 200, -1, 0, QString());
    Uriage().AddSeisanToMeisai(0, scAdvanceCash, 1, Currency(3000), true);
    TCheckOutForm form(Modules());
    QStringList before, after, charges, payments;
    DriveModal([&] { return form.ExecCheckOut(0); }, {[&](QWidget* w) {
        before = Rows(w, u"OrderGrid"_s);
        charges = Rows(w, u"ChargeGrid"_s);
        payments = Rows(w, u"SeisanGrid"_s);
        Uriage().AddMeisaiOrder(0, 200, 1, 0, QString());   // from another terminal
        TypeCash(w, 30000);
        ButtonOf(w, u"CheckOutButton"_s)->click();
        after = Rows(w, u"OrderGrid"_s);
        GrabIfAsked(w, u"settlement-lists.png"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    const QStringList priced = {u"*60 本指名(キャスト7) 1 ¥3,000"_s, u"100 ビール 3 ¥2,400"_s, u"*100 ビール(キャスト7) 1 ¥800"_s};
    EXPECT_EQ(before, priced);
    EXPECT_EQ(charges, QStringList({u"テーブル料 2 ¥10,000"_s, u"ドリンク料 4 ¥3,200"_s, u"指名料 1 ¥3,000"_s,
                                    u"消費税等 1 ¥1,620"_s}));
    EXPECT_EQ(payments, QStringList({u"前受金 1 ¥3,000"_s}));
    EXPECT_EQ(after, priced + QStringList({u"200 フルーツ盛合せ 1 ¥1,200"_s}));
    EXPECT_EQ(Count(u"Uriage"_s), 0);
}

// A failed recording keeps the screen as it was: "精算" stays for a retry, which records one
// sale; "取消" would have left the table staying.
TEST_F(CheckOutFormTest, FailedCommitKeepsTheScreenForARetry)
{
    CheckInTable(2);
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestRefuse\" FOR \"UriageTax\" BEFORE INSERT AS BEGIN EXCEPTION \"TestFailure\"; END"_s);
    TCheckOutForm form(Modules());
    const int result = DriveModal([&] { return form.ExecCheckOut(0); }, {[&](QWidget* w) {
        TypeCash(w, 20000);
        ButtonOf(w, u"CheckOutButton"_s)->click();
        ASSERT_EQ(Prompts->Prompts.size(), 1u);
        EXPECT_TRUE(Prompts->Prompts[0].Text.startsWith(u"売上情報の書き込み中にトラブル発生\r"_s));
        EXPECT_TRUE(ButtonOf(w, u"CheckOutButton"_s)->isVisible());
        EXPECT_TRUE(ButtonOf(w, u"CheckOutButton"_s)->isEnabled());
        EXPECT_TRUE(ButtonOf(w, u"CancelButton"_s)->isVisible());
        EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
        Data().Execute(u"DROP TRIGGER \"TestRefuse\""_s);
        ButtonOf(w, u"CheckOutButton"_s)->click();
        EXPECT_TRUE(ButtonOf(w, u"ReceiptButton"_s)->isVisible());
        ButtonOf(w, u"CloseAfterButton"_s)->click();
    }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Count(u"Uriage"_s), 1);
}

// The whole bill by card through "クレジット": the card dialog opens with what is left, F1
// picks the first company, "全額" takes it all; back on the screen nothing remains, "精算"
// goes through without cash and the receipt lists the card.
TEST_F(CheckOutFormTest, CardPaymentThroughItsDialog)
{
    CheckInTable(2);
    TCheckOutForm form(Modules());
    const auto later = [](QWidget* w, const QString& name) {
        auto* b = Child<QPushButton>(w, name);
        QTimer::singleShot(0, b, [b] { b->click(); });
    };
    const int result = DriveModal([&] { return form.ExecCheckOut(0); },
                                  {[&](QWidget* w) { later(w, u"CreditButton"_s); },
                                   [&](QWidget* card) {
                                       QTest::keyClick(card, Qt::Key_F1);
                                       Child<QPushButton>(card, u"AllAmountButton"_s)->click();
                                       GrabIfAsked(card, u"settlement-card-dialog.png"_s);
                                       Child<QPushButton>(card, u"ExecButton"_s)->click();
                                   },
                                   [&](QWidget* w) {
                                       EXPECT_EQ(Text(w, u"RemainLabel"_s), u"¥0"_s);
                                       EXPECT_EQ(Text(w, u"ChangeLabel"_s), u"¥0"_s);
                                       ASSERT_TRUE(ButtonOf(w, u"CheckOutButton"_s)->isEnabled());
                                       ButtonOf(w, u"CheckOutButton"_s)->click();
                                       ButtonOf(w, u"CloseAfterButton"_s)->click();
                                   }});
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"UriageSeisan\" WHERE \"SeisanCode\" = 101 AND \"Price\" = 14300"_s), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"UriageSeisan\" WHERE \"SeisanCode\" = 0"_s), 0);
}

// An advance cleared from the settlement screen takes its card fee with it: the bill shown
// drops the fee at once, and the settlement then goes through whole, not refused as changed.
TEST_F(CheckOutFormTest, ClearingTheAdvanceDropsItsCardFeeFromTheBillShown)
{
    CheckInTable(2);
    Data().Seisan(0, 800, 1, 5000).Charge(0, ucCardFee, 1, 400);
    TPromptsInstalled prompts;
    prompts->Answers = {idYes};
    TCheckOutForm form(Modules());
    QString billedWithFee, billedAfterClearing;
    const int result = DriveModal([&] { return form.ExecCheckOut(0); },
                                  {[&](QWidget* w) {
                                       billedWithFee = Text(w, u"BilledLabel"_s);
                                       auto* b = ButtonOf(w, u"MaeukeButton"_s);
                                       QTimer::singleShot(0, b, [b] { b->click(); });
                                   },
                                   [&](QWidget* advance) { ButtonOf(advance, u"ClearAllButton"_s)->click(); },
                                   [&](QWidget* w) {
                                       billedAfterClearing = Text(w, u"BilledLabel"_s);
                                       TypeCash(w, 50000);
                                       ASSERT_TRUE(ButtonOf(w, u"CheckOutButton"_s)->isEnabled());
                                       ButtonOf(w, u"CheckOutButton"_s)->click();
                                       ButtonOf(w, u"CloseAfterButton"_s)->click();
                                   }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_NE(billedAfterClearing, billedWithFee);
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"UriageCharge\" WHERE \"UriageCode\" = 54"_s), 0);
}

// The bulk charge stop prints the bill without showing the screen; the table stays staying.
TEST_F(CheckOutFormTest, BillPrintedWithoutTheScreen)
{
    CheckInTable(2);
    TCheckOutForm form(Modules());
    form.PrintCheckReceipt(0);
    EXPECT_FALSE(form.isVisible());
    const QStringList lines = Printed(1);
    EXPECT_EQ(lines.filter(u"会計伝票"_s).size(), 1);
    EXPECT_EQ(lines.filter(u"お会計金額"_s).size(), 1);
    EXPECT_EQ(lines.count(u"<KICK>"_s), 0);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
    EXPECT_EQ(Count(u"Uriage"_s), 0);
}

// The registry's entry opens the settlement for a floor table, the front sale and a lounge
// table; "取消" ends it with 2 and "オーダ入力" with 4.
TEST_F(CheckOutFormTest, RegisteredForEveryKindOfTable)
{
    RegisterSettlementScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().CheckOut));
    CheckInTable(2);
    struct Case {
        int rptr;
        QString button;
        int result;
        QString title;
    };
    for (const Case& c : {Case{0, u"CancelButton"_s, mrCancel, u"テーブル"_s}, Case{0, u"OrderButton"_s, mrAddOrder, u"テーブル"_s},
                          Case{FrontPointer, u"CancelButton"_s, mrCancel, u"フロント販売"_s},
                          Case{1003, u"CancelButton"_s, mrCancel, u"ﾃｰﾌﾞﾙ"_s}}) {
        SCOPED_TRACE(c.rptr);
        QWidget owner;
        const int result = DriveModal([&] { return MainScreenServices().CheckOut(&owner, c.rptr); }, {[&](QWidget* w) {
            const auto labels = w->findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == c.title; }));
            if (c.rptr == 1003) {
                EXPECT_EQ(Text(w, u"RoomNoLabel"_s), u"4"_s);
            }
            if (c.rptr == FrontPointer) {
                EXPECT_FALSE(ButtonOf(w, u"OrderButton"_s)->isVisible());
            }
            ButtonOf(w, c.button)->click();
        }});
        EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
}


// "セット一覧" opens the set-charge check and comes back to the screen; "時間延長" opens the stay
// time change and the settlement closes after it with 2.
TEST_F(CheckOutFormTest, SetListAndStayTimeOpenTheFloorsScreens)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    CheckInTable(2);
    TCheckOutForm form(Modules());
    QStringList opened;
    const auto clickLater = [](QPushButton* b) { QTimer::singleShot(0, b, [b] { b->click(); }); };
    const int result = DriveModal([&] { return form.ExecCheckOut(0); },
                                  {[&](QWidget* w) { clickLater(ButtonOf(w, u"SetListButton"_s)); },
                                   [&](QWidget* sets) {
                                       opened << sets->windowTitle();
                                       QTest::keyClick(sets, Qt::Key_Escape);
                                   },
                                   [&](QWidget* w) {
                                       EXPECT_TRUE(ButtonOf(w, u"CancelButton"_s)->isVisible());
                                       clickLater(ButtonOf(w, u"ExtendButton"_s));
                                   },
                                   [&](QWidget* extend) {
                                       opened << extend->windowTitle();
                                       QTest::keyClick(extend, Qt::Key_Escape);
                                   }});
    EXPECT_EQ(opened, (QStringList{u"セット料金詳細"_s, u"延長処理"_s}));
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
}

} // namespace
