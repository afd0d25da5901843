// The settlement correction screen driven as staff would, through the registry's entry: a
// sale paid with a voucher and cash re-paid by card through the card dialog, the refund shown
// and recorded with "修正"; read-only mode; the front sale and a lounge table; a receipt that
// is not recorded.

#include "RegiMinusFixture.h"

#include "app/MainScreenServices.h"
#include "floor/settlement/RegiMinusForm.h"
#include "floor/settlement/SettlementScreens.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class RegiMinusFormTest : public TRegiMinusFixture {
protected:
    void SetUp() override
    {
        TRegiMinusFixture::SetUp();
        RegisterSettlementScreens(MainScreenServices(), Modules());
    }
    static QString Text(QWidget* w, const QString& name) { return Child<QLabel>(w, name)->text(); }
    static QPushButton* ButtonOf(QWidget* w, const QString& name) { return Child<QPushButton>(w, name); }
    // Clicks once the current modal step has returned, so that the dialog it opens is driven next.
    static void Later(QWidget* w, const QString& name)
    {
        auto* b = Child<QPushButton>(w, name);
        QTimer::singleShot(0, b, [b] { b->click(); });
    }
};

// "ｸﾚｼﾞｯﾄ": F1 and "全額" pay the whole sale by card beside the voucher; back on the screen
// the payments exceed the sale by the voucher, "おつり" shows the refund and "修正" records it.
TEST_F(RegiMinusFormTest, CardReEntryThenCorrect)
{
    const qint64 receipt = SettledSale(pwVoucherAndCash);
    QWidget owner;
    const int result = DriveModal([&] { return MainScreenServices().RegiMinus(&owner, receipt, false); },
                                  {[&](QWidget* w) {
                                       EXPECT_EQ(w->windowTitle(), u"精算修正"_s);
                                       EXPECT_EQ(Text(w, u"UriageAmountEdit"_s), u"¥14,300"_s);
                                       EXPECT_EQ(Text(w, u"SeisanAmountEdit"_s), u"¥14,300"_s);
                                       EXPECT_EQ(Text(w, u"MemberNameEdit"_s), u"会員以外"_s);
                                       EXPECT_EQ(Text(w, u"PersonEdit"_s), u"  2名"_s);
                                       EXPECT_TRUE(ButtonOf(w, u"RegiMinusButton"_s)->isEnabled());
                                       Later(w, u"CreditButton"_s);
                                   },
                                   [&](QWidget* card) {
                                       QTest::keyClick(card, Qt::Key_F1);
                                       Child<QPushButton>(card, u"AllAmountButton"_s)->click();
                                       Child<QPushButton>(card, u"ExecButton"_s)->click();
                                   },
                                   [&](QWidget* w) {
                                       EXPECT_EQ(Text(w, u"UriageAmountEdit"_s), u"¥14,300"_s);
                                       EXPECT_EQ(Text(w, u"SeisanAmountEdit"_s), u"¥19,300"_s);
                                       EXPECT_EQ(Text(w, u"OturiEdit"_s), u"¥5,000"_s);
                                       EXPECT_EQ(Child<QTableWidget>(w, u"DBGrid2"_s)->rowCount(), 2);
                                       ASSERT_TRUE(ButtonOf(w, u"RegiMinusButton"_s)->isEnabled());
                                       GrabIfAsked(w, u"regiminus-after-card.png"_s);
                                       ButtonOf(w, u"RegiMinusButton"_s)->click();
                                   }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), (QStringList{u"101:1:14300"_s, u"501:1:5000"_s}));
    EXPECT_EQ(CashBook(), QStringList{u"1:99:-5000:精算修正 No.%1:0"_s.arg(receipt)});
}

// "C手数料OFF" on a card sale: the card lines go after the message, the card dialog opens
// again; cancelled, the payments no longer cover the sale and "修正" stays disabled.
TEST_F(RegiMinusFormTest, FeeOffOnACardSaleThenCardCancelled)
{
    const qint64 receipt = SettledSale(pwCard);
    QWidget owner;
    const int result = DriveModal([&] { return MainScreenServices().RegiMinus(&owner, receipt, false); },
                                  {[&](QWidget* w) {
                                       EXPECT_EQ(Text(w, u"SeisanAmountEdit"_s), u"¥14,300"_s);
                                       Later(w, u"CardFeeButton"_s);
                                   },
                                   [&](QWidget* card) { QTest::keyClick(card, Qt::Key_Escape); },
                                   [&](QWidget* w) {
                                       EXPECT_TRUE(ButtonOf(w, u"CardFeeButton"_s)->isChecked());
                                       EXPECT_TRUE(ButtonOf(w, u"CardFeeButton"_s)->font().bold());
                                       EXPECT_EQ(Text(w, u"UriageAmountEdit"_s), u"¥14,300"_s);
                                       EXPECT_EQ(Text(w, u"SeisanAmountEdit"_s), u"¥0"_s);
                                       EXPECT_FALSE(ButtonOf(w, u"RegiMinusButton"_s)->isEnabled());
                                       ButtonOf(w, u"BitBtn1"_s)->click();
                                   }});
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"クレジット金額を再入力してください"_s);
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), QStringList{u"101:1:14300"_s});
}

// Read-only: "戻る", focused, and no payment controls; leaving changes nothing recorded.
TEST_F(RegiMinusFormTest, DisplayOnly)
{
    const qint64 receipt = SettledSale();
    const QStringList paid = Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt);
    QWidget owner;
    const int result = DriveModal([&] { return MainScreenServices().RegiMinus(&owner, receipt, true); },
                                  {[&](QWidget* w) {
                                       EXPECT_EQ(ButtonOf(w, u"BitBtn1"_s)->text(), u"戻る"_s);
                                       for (const QString& name : {u"CreditButton"_s, u"RegiMinusButton"_s})
                                           EXPECT_FALSE(ButtonOf(w, name)->isVisible()) << name.toStdString();
                                       EXPECT_FALSE(Child<QWidget>(w, u"AzukariEdit"_s)->isVisible());
                                       EXPECT_FALSE(Child<QWidget>(w, u"OturiEdit"_s)->isVisible());
                                       // The card-fee switch shows, but the focus starts on the way back.
                                       EXPECT_TRUE(ButtonOf(w, u"CardFeeButton"_s)->isVisible());
                                       EXPECT_EQ(QApplication::focusWidget(), ButtonOf(w, u"BitBtn1"_s));
                                       auto* orders = Child<QTableWidget>(w, u"DBGrid3"_s);
                                       ASSERT_EQ(orders->rowCount(), 1);
                                       EXPECT_EQ(orders->item(0, 1)->text(), u"本指名(キャスト7)"_s);
                                       // The popup names the line's cast.
                                       orders->setCurrentCell(0, 1);
                                       emit orders->customContextMenuRequested(QPoint(5, 5));
                                       auto* popup = Child<QMenu>(w, u"PopupMenu1"_s);
                                       const auto actions = popup->findChildren<QAction*>(u"MICompanionName"_s);
                                       ASSERT_EQ(actions.size(), 1);
                                       EXPECT_EQ(actions[0]->text(), u"キャスト7"_s);
                                       EXPECT_TRUE(actions[0]->isVisible());
                                       popup->close();
                                       ButtonOf(w, u"BitBtn1"_s)->click();
                                   }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), paid);
    EXPECT_TRUE(Audits().isEmpty());
}

// The front sale shows "フロント販売" without the table's fields; a lounge table "バインダ"
// without the table name.
TEST_F(RegiMinusFormTest, FrontSaleAndLounge)
{
    struct Case {
        int rptr;
        QString caption;
        QStringList hidden, shown;
    };
    qint64 receipt = 500;
    for (const Case& c : {Case{FrontPointer, u"フロント販売"_s, {u"RoomNumberEdit"_s, u"InTimeEdit"_s, u"StayEdit"_s}, {}},
                          Case{1003, u"バインダ"_s, {u"RoomNameEdit"_s}, {u"RoomNumberEdit"_s, u"InTimeEdit"_s}}}) {
        SCOPED_TRACE(c.rptr);
        ++receipt;
        Data().Uriage({.ReceiptNo = receipt, .Rptr = c.rptr}).UriageCharge(receipt, 10, 1, 800).UriageSeisan(receipt, 0, 1, 800);
        QWidget owner;
        DriveModal([&] { return MainScreenServices().RegiMinus(&owner, receipt, true); }, {[&](QWidget* w) {
                       EXPECT_EQ(Text(w, u"TableCaption"_s), c.caption);
                       for (const QString& name : c.hidden) EXPECT_FALSE(Child<QWidget>(w, name)->isVisible());
                       for (const QString& name : c.shown) EXPECT_TRUE(Child<QWidget>(w, name)->isVisible());
                       ButtonOf(w, u"BitBtn1"_s)->click();
                   }});
    }
}

// A receipt that is not recorded: the message, and no screen.
TEST_F(RegiMinusFormTest, UnknownReceipt)
{
    QWidget owner;
    EXPECT_EQ(DriveModal([&] { return MainScreenServices().RegiMinus(&owner, 777, false); }, {}), mrCancel);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"指定されたﾚｼｰﾄ番号の売上が見つかりません"_s);
}

} // namespace
