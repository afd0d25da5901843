// The change fund: one count and one cash-book row per business day, a second entry that
// replaces the amount with its audit record, the question about an earlier deposit, the
// count receipt in Shift-JIS bytes, and the screen as the staff count the fund in.
#include "devices/cash/CashFixture.h"

#include "devices/cash/ChangeFund.h"
#include "devices/cash/KinshuCountPanel.h"
#include "devices/cash/TurisenInForm.h"
#include "platform/JapaneseText.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Takes a change-fund entry through its two steps, Begin and then Deposit, and checks the book
// row, the stored count, the audit text and the drawer openings. Begin yields a count to edit, or
// nothing when the staff decline to change an earlier deposit, and Deposit must follow only in the
// first case. A fresh TChangeFund stands for each new entry, so what it knows of the earlier
// deposit comes from the database. The receipt and the screen are checked with counts of all ten
// denominations.
class ChangeFundTest : public TCashFixture {
protected:
    TChangeFund Fund()
    {
        return TChangeFund(Db(), Suitou(), Modules().Reigai(), Modules().Receipts(), Modules().DeviceHost());
    }
    // Counts run from the largest denomination down, so Notes(3) is 30,000 and Notes(3, 1) is
    // 35,000.
    static std::array<int, 10> Notes(int tenThousands, int fiveThousands = 0)
    {
        return {tenThousands, fiveThousands, 0, 0, 0, 0, 0, 0, 0, 0};
    }
};

TEST_F(ChangeFundTest, CorrectionKeepsOneRowAndAuditsBothTotals)
{
    TChangeFund first = Fund();
    ASSERT_TRUE(first.Begin());
    first.Deposit(Notes(3));
    ASSERT_EQ(Book().size(), 1u);
    const TSuitouRow row = Book()[0];
    EXPECT_EQ(row.DateTime, At(21, 5));
    EXPECT_EQ(row.InOutCode, icIn);
    EXPECT_EQ(row.Kind, ikTurisen);
    EXPECT_EQ(row.Tanto, 0);
    EXPECT_EQ(row.Kingaku, Currency(30000));
    EXPECT_EQ(row.Memo, u"釣り銭"_s);
    // The count and the book row carry the same instant, which ties the two records together.
    EXPECT_EQ(Suitou().GetTurisenIn(Day())->ExecTime, row.DateTime);
    EXPECT_TRUE(Audits().isEmpty()) << "a first deposit is not audited";

    // Moving the clock to 22:00 lets the check below tell a kept row time of 21:05 from one
    // rewritten by the second entry.
    TClock::Pin(At(22, 0));
    Prompts->Answers = {idYes};
    TChangeFund again = Fund();
    const std::optional<TKinshuCount> shown = again.Begin();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Kinshu, Notes(3));
    // PreAmount holds the earlier total after Begin; the audit text needs it beside the new one
    // once the deposit has replaced the amount.
    EXPECT_EQ(again.PreAmount(), Currency(30000));
    again.Deposit(Notes(3, 1));
    ASSERT_EQ(Book().size(), 1u);
    EXPECT_EQ(Book()[0].DateTime, At(21, 5)) << "the first deposit's instant stays";
    EXPECT_EQ(Book()[0].Kingaku, Currency(35000));
    EXPECT_EQ(Suitou().GetTurisenIn(Day())->Kinshu, Notes(3, 1));
    EXPECT_EQ(Audits(), QStringList{u"4001 釣銭入金修正 ￥30,000⇒￥35,000"_s});
    // This is the first prompt recorded, so the first Begin asked nothing.
    EXPECT_EQ(Prompts->Prompts[0].Text, u"すでに釣り銭は入金されています。\r入金額・金種を変更しますか？"_s);
    EXPECT_EQ(DrawerOpenings(), (std::vector<int>{dsExchangeIn, dsExchangeIn}));
    EXPECT_EQ(Journal().size(), 2);
}

TEST_F(ChangeFundTest, EarlierDepositKeptWhenTheStaffSayNo)
{
    TChangeFund first = Fund();
    first.Begin();
    first.Deposit(Notes(3));
    Prompts->Answers = {idNo};
    TChangeFund again = Fund();
    EXPECT_FALSE(again.Begin());
    EXPECT_EQ(DrawerOpenings().size(), 1u) << "the drawer stays shut";
}

TEST_F(ChangeFundTest, RowDeletedInTheCorrectionIsWrittenAnewByTheNextEntry)
{
    TChangeFund first = Fund();
    first.Begin();
    first.Deposit(Notes(2));
    // The row is found by its instant, the pinned time of the first deposit.
    Suitou().DeleteSuitou(At(21, 5));
    Prompts->Answers = {idYes};
    TChangeFund again = Fund();
    again.Begin();
    // The amount is the same as before, so a deposit that only updated an existing row, or skipped
    // an unchanged total, would leave the book empty. The sum must be 20,000, neither 0 nor
    // 40,000.
    again.Deposit(Notes(2));
    ASSERT_EQ(Book().size(), 1u);
    EXPECT_EQ(Book()[0].Kingaku, Currency(20000));
    EXPECT_EQ(Suitou().CashSum(TCashSum::Turisen, Day()), Currency(20000));
}

TEST(TurisenInReceiptTest, GoldenShiftJisBytes)
{
    TPinnedClock pin(QDateTime(QDate(2026, 3, 12), QTime(18, 5)));
    TKinshuCount count;
    // From 10,000 down to 1 this gives 20,000 + 5,000 + 0 + 5,000 + 5,000 + 2,000 + 0 + 300 + 0 +
    // 4 = 37,304. The zero counts show that empty denominations are printed too.
    count.Kinshu = {2, 1, 0, 5, 10, 20, 0, 30, 0, 4};
    for (const int width : {42, 48}) {
        SCOPED_TRACE(width);
        const QString pad(width == 48 ? 4 : 1, u' ');
        const QString rule = QString(width, u'-') + u'\n';
        // "釣り銭入金" is 10 bytes, 20 at double size.
        const QString header = QString((width - 20) / 2, u' ') + u"\x1b|4C釣り銭入金\x1b|1C\n\n       印刷日時  2026/03/12 18:05\n\n"_s;
        // The name is right-aligned to 10 Shift-JIS bytes: 一万円 is 6 bytes and gets 4 spaces, 千円 is
        // 4 and gets 6. With the count and ten full-width characters of amount, a line takes 40
        // columns after the margin.
        const auto line = [&](const QString& name, const QString& n, const QString& amount) {
            return pad + QString(10 - ShiftJisLength(name), u' ') + name + u"   "_s + n + u"   "_s + amount + u'\n';
        };
        const QString expected =
            header + pad + u"      金種   数量   "_s + QString(14, u' ') + u"金  額\n"_s + rule
            + line(u"一万円"_s, u"   2"_s, u"　　　￥２０，０００"_s) + line(u"五千円"_s, u"   1"_s, u"　　　　￥５，０００"_s)
            + line(u"二千円"_s, u"   0"_s, u"　　　　　　　　￥０"_s) + line(u"千円"_s, u"   5"_s, u"　　　　￥５，０００"_s)
            + line(u"五百円"_s, u"  10"_s, u"　　　　￥５，０００"_s) + line(u"百円"_s, u"  20"_s, u"　　　　￥２，０００"_s)
            + line(u"五十円"_s, u"   0"_s, u"　　　　　　　　￥０"_s) + line(u"十円"_s, u"  30"_s, u"　　　　　　￥３００"_s)
            + line(u"五円"_s, u"   0"_s, u"　　　　　　　　￥０"_s) + line(u"一円"_s, u"   4"_s, u"　　　　　　　　￥４"_s) + rule
            + pad + QString(6, u' ') + u"釣り銭入金合計　　　￥３７，３０４\n\n<CUT>"_s;
        EXPECT_EQ(ToShiftJis(TurisenInReceiptText(TReceiptText(width), count, u"<CUT>"_s)), ToShiftJis(expected));
    }
}

TEST_F(ChangeFundTest, StaffCountTheFundOnTheScreen)
{
    TChangeFund fund = Fund();
    TTurisenInForm form(fund);
    const int result = DriveModal([&] { return form.Execute(); }, {[](QWidget* w) {
        for (int n = 1; n <= 10; ++n) {
            auto* count = Child<QLineEdit>(w, u"DBEdit%1"_s.arg(n));
            count->setFocus();
            count->selectAll();
            QTest::keyClicks(count, u"999"_s);
        }
        // The ten denominations add up to 18,666, and 18,666 × 999 = 18,647,334. Emptying the
        // 5,000 count below takes off 999 × 5,000 = 4,995,000, leaving 13,652,334.
        EXPECT_EQ(Child<QLineEdit>(w, u"EditCurrency11"_s)->text().trimmed(), u"18,647,334"_s);
        auto* fives = Child<QLineEdit>(w, u"DBEdit2"_s);
        fives->setFocus();
        fives->selectAll();
        QTest::keyClick(fives, Qt::Key_Backspace);
        EXPECT_EQ(fives->text(), u"0"_s) << "an emptied count shows 0";
        EXPECT_EQ(Child<QLineEdit>(w, u"EditCurrency2"_s)->text().trimmed(), u"0"_s);
        EXPECT_EQ(Child<QLineEdit>(w, u"EditCurrency11"_s)->text().trimmed(), u"13,652,334"_s);
        QTest::keyClicks(fives, u"6"_s);   // the zero is selected: typing replaces it
        QTest::mouseClick(Child<QPushButton>(w, u"ExecButton"_s), Qt::LeftButton);
    }});
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(Book().size(), 1u);
    // Six 5,000 notes add 30,000. Had the 6 gone in before the zero, the count would be 60 and the
    // total 270,000 higher.
    EXPECT_EQ(Book()[0].Kingaku, Currency(13652334 + 30000));
    EXPECT_EQ(DrawerOpenings(), std::vector<int>{dsExchangeIn});
}

} // namespace
