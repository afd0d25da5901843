// The daily wage advances: each change booked with the difference from the advance as
// stored, advance and cash-book row together (another terminal's entry never booked twice),
// the staff memos, who is listed, the receipt with its signature line, and the screen.
#include "devices/cash/CashFixture.h"

#include "app/controls/EditCurrency.h"
#include "devices/cash/HibaraiEntryForm.h"
#include "devices/cash/WageAdvances.h"
#include "platform/JapaneseText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Cast 10 and staff 3 clocked in on the day; cast 11 did not.
class WageAdvancesTest : public TCashFixture {
protected:
    // Cast 11 does get a Kintai row, but without StartTime, so the tests show that the list goes
    // by the clock-in time and not by the row's existence.
    void BeforeModules() override
    {
        TCashFixture::BeforeModules();
        Data().Cast({.Code = 10, .Name = u"あかり"_s}).Cast({.Code = 11, .Name = u"ゆき"_s}).Staff({.Code = 3, .Name = u"佐藤"_s});
        Data().Row(u"Kintai"_s, {{u"DataDate"_s, Day()}, {u"CompanionCode"_s, 10}, {u"StartTime"_s, At(19, 0)}});
        Data().Row(u"Kintai"_s, {{u"DataDate"_s, Day()}, {u"CompanionCode"_s, 11}});
        Data().Row(u"StaffKintai"_s, {{u"DataDate"_s, Day()}, {u"StaffCode"_s, 3}, {u"StartTime"_s, At(18, 0)}});
    }
    // Each call builds a new object over the same database and cash book. Two of them side by side
    // therefore act like two terminals, which share only what is stored.
    TWageAdvances Advances(bool staff)
    {
        return TWageAdvances(Db(), Suitou(), Modules().Receipts(), Modules().DeviceHost(), staff);
    }
    // "code kind amount memo person" of the cash book by time.
    QStringList BookRows()
    {
        // A row without a person ends in -1, so a missing person shows up as a difference in the
        // compared text.
        QStringList rows;
        for (const TSuitouRow& r : Book())
            rows << u"%1 %2 %3 %4 %5"_s.arg(r.InOutCode).arg(r.Kind).arg(r.Kingaku.ToString(), r.Memo).arg(r.Tanto.value_or(-1));
        return rows;
    }
    // Reads the whole table, not one person's row. An empty list therefore means the advance row
    // was removed, which is different from a row holding 0. The cast to INTEGER gives plain whole
    // numbers to compare.
    QStringList Advance(const QString& table) { return Strings(u"SELECT CAST(\"Amount\" AS INTEGER) FROM \"%1\""_s.arg(table)); }
};

TEST_F(WageAdvancesTest, EachChangeBooksTheDifference)
{
    TWageAdvances casts = Advances(false);
    const std::vector<TWageRow> rows = casts.Rows();
    // Stops the test on a wrong count, since rows[0] is read right after.
    ASSERT_EQ(rows.size(), 1u) << "only who clocked in";
    EXPECT_EQ(rows[0].Name, u"あかり"_s);
    // No advance is an empty value here, not an amount of 0.
    EXPECT_FALSE(rows[0].Amount);
    struct TStep {
        const char* name;
        int amount;   // -1: delete
        QString booked;
        QStringList stored;
    };
    // The steps build on each other and must stay in this order, as every booked amount is the
    // stored advance minus the new one: 0 - 5000 = -5000, 5000 - 8000 = -3000, 8000 - 6000 = 2000,
    // and on deletion the full 6000 comes back. Money paid out is booked as "1 1" and money
    // returned as "0 4".
    const std::vector<TStep> steps{
        {"first advance", 5000, u"1 1 -5000 日払い 10"_s, {u"5000"_s}},
        {"raised", 8000, u"1 1 -3000 日払い訂正 10"_s, {u"8000"_s}},
        {"lowered", 6000, u"0 4 2000 日払い訂正 10"_s, {u"6000"_s}},
        {"deleted", -1, u"0 4 6000 日払い取消 10"_s, {}},
    };
    int minute = 0;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        // BookRows is ordered by time, so each step gets its own minute, 22:01 to 22:04. Without
        // that, last() could not be relied on to be the row just booked.
        TClock::Pin(At(22, ++minute));
        if (step.amount < 0) casts.Delete(10);
        else casts.Register(10, Currency(step.amount));
        EXPECT_EQ(BookRows().last(), step.booked);
        EXPECT_EQ(Advance(u"Hibarai"_s), step.stored);
    }
    // -5000 - 3000 + 2000 + 6000 = 0: once the advance is deleted, its rows leave nothing in the
    // day's cash.
    EXPECT_EQ(Suitou().CalcRegiCash(Day()), Currency(0)) << "the wage rows add up to the negated advance";
}

TEST_F(WageAdvancesTest, StaffMemosAndAnotherTerminalsEntry)
{
    TWageAdvances staff = Advances(true);
    ASSERT_EQ(staff.Rows().size(), 1u);
    EXPECT_EQ(staff.Rows()[0].Name, u"佐藤"_s);
    staff.Register(3, Currency(2000));
    // A second screen that still showed no advance enters the same 2,000: nothing more is paid.
    TClock::Pin(At(21, 6));
    // The difference is taken from the stored 2,000, not from what this object has seen: 2000 -
    // 2000 = 0. The entry still leaves a correction row, with amount 0.
    Advances(true).Register(3, Currency(2000));
    TClock::Pin(At(21, 7));
    // Gives back the stored 2,000 once, although two entries were made.
    staff.Delete(3);
    EXPECT_EQ(BookRows(), (QStringList{u"1 1 -2000 スタッフ日払い 3"_s, u"1 1 0 スタッフ日払い訂正 3"_s,
                                       u"0 4 2000 スタッフ日払い取消 3"_s}));
    EXPECT_TRUE(Advance(u"StaffHibarai"_s).isEmpty());
    TClock::Pin(At(21, 8));
    // With no advance stored, deleting books no further row, so the book stays at three.
    staff.Delete(3);   // gone already
    EXPECT_EQ(Book().size(), 3u);
}

TEST(HibaraiReceiptTest, GoldenShiftJisBytes)
{
    // The receipt prints the current date and time, so the clock has to stand still for the
    // expected text to match.
    TPinnedClock pin(QDateTime(QDate(2026, 3, 12), QTime(21, 5)));
    // Only the title's indent depends on the paper width: (42 - 24) / 2 = 9 spaces, and (48 - 24)
    // / 2 = 12.
    for (const int width : {42, 48}) {
        SCOPED_TRACE(width);
        // "日払い領収証" is 12 bytes, 24 at double size.
        const QString expected = QString((width - 24) / 2, u' ') + u"\x1b|4C日払い領収証\x1b|1C\n\n       印刷日時  2026/03/12 21:05\n\n"_s
                                 + u"キャスト名:あかり\n\n"_s
                                 + u"  \x1b|2uC\x1b|4C　　￥５，０００－\x1b|1C\x1b|0uC\n\n"_s
                                 + u"        上記、金額を受け取りました。\n\n"_s
                                 + u"  \x1b|2uCサイン　　　　　　　　　　　　　\x1b|0uC\n\n<CUT>"_s;
        // Both sides are converted, so the comparison is made on the encoded bytes and not on the
        // Unicode text.
        EXPECT_EQ(ToShiftJis(HibaraiReceiptText(TReceiptText(width), false, u"あかり"_s, Currency(5000), u"<CUT>"_s)),
                  ToShiftJis(expected));
    }
    // The staff flag changes the label in front of the name. The line breaks in the searched text
    // make sure it stands on a line of its own.
    EXPECT_TRUE(HibaraiReceiptText(TReceiptText(42), true, u"佐藤"_s, Currency(5000), {}).contains(u"\nスタッフ名:佐藤\n"_s));
}

TEST_F(WageAdvancesTest, StaffPayACastOnTheScreen)
{
    TWageAdvances casts = Advances(false);
    THibaraiEntryForm form(casts);
    // Answers the question asked before an advance is deleted.
    Prompts->Answers = {idYes};
    // The lambda works the dialog while Execute is running, and its last click on CloseButton lets
    // Execute return.
    DriveModal([&] { return form.Execute(); }, {[](QWidget* w) {
        auto* grid = Child<QTableView>(w, u"DBGrid1"_s);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        // With no advance stored and no amount typed there is nothing to register or delete, so
        // neither button shows.
        EXPECT_FALSE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible());
        EXPECT_FALSE(Child<QPushButton>(w, u"DeleteButton"_s)->isVisible());
        auto* amount = Child<TEditCurrency>(w, u"AmountEdit"_s);
        amount->setFocus();
        QTest::keyClicks(amount, u"5000"_s);
        // Typing alone brings the button up, before anything is stored.
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible());
        QTest::mouseClick(Child<QPushButton>(w, u"ExecButton"_s), Qt::LeftButton);
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), u"5,000"_s);
        EXPECT_TRUE(Child<QPushButton>(w, u"PrintButton"_s)->isVisible());
        Grab(w, u"wage-advances"_s);
        // Printing has to come before the deletion, while the advance of 5,000 is still there to
        // print.
        QTest::mouseClick(Child<QPushButton>(w, u"PrintButton"_s), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(w, u"DeleteButton"_s), Qt::LeftButton);
        // The amount cell goes back to empty, not to "0".
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QString());
        QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
    }});
    EXPECT_EQ(Prompts->Prompts.back().Text, u"この日払いを削除しますか？"_s);
    EXPECT_EQ(BookRows(), (QStringList{u"1 1 -5000 日払い 10"_s, u"0 4 5000 日払い取消 10"_s}));
    ASSERT_EQ(Journal().size(), 1);
    EXPECT_TRUE(Journal()[0].contains(u"キャスト名:あかり"_s));
}

// A cast clocks in while an advance is entered: once it is stored the list, read again, keeps
// the person entered current, and 削除 deletes that person's advance.
TEST_F(WageAdvancesTest, TheListReadAgainKeepsThePersonEntered)
{
    // Cast 5 exists from the start but has no attendance yet, so the form opens with casts 10 and
    // 12 only.
    Data().Cast({.Code = 12, .Name = u"みく"_s}).Cast({.Code = 5, .Name = u"れい"_s});
    Data().Row(u"Kintai"_s, {{u"DataDate"_s, Day()}, {u"CompanionCode"_s, 12}, {u"StartTime"_s, At(20, 0)}});
    TWageAdvances casts = Advances(false);
    THibaraiEntryForm form(casts);
    Prompts->Answers = {idYes};
    DriveModal([&] { return form.Execute(); }, {[this](QWidget* w) {
        auto* grid = Child<QTableView>(w, u"DBGrid1"_s);
        auto* code = Child<QLineEdit>(w, u"CodeEdit"_s);
        EXPECT_EQ(code->text(), u"10"_s);
        // Row 1 is cast 12. The click goes through the viewport, as a user's would, so the form's
        // own selection handling fills CodeEdit.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        EXPECT_EQ(code->text(), u"12"_s);
        auto* amount = Child<TEditCurrency>(w, u"AmountEdit"_s);
        amount->setFocus();
        QTest::keyClicks(amount, u"3000"_s);
        // Written straight to the database behind the open form, which picks it up only when the
        // list is read again after the advance is stored.
        Data().Row(u"Kintai"_s, {{u"DataDate"_s, Day()}, {u"CompanionCode"_s, 5}, {u"StartTime"_s, At(21, 0)}});
        QTest::mouseClick(Child<QPushButton>(w, u"ExecButton"_s), Qt::LeftButton);
        // The order is now 5, 10, 12, so cast 12 has moved from row 1 to row 2. A form that
        // remembered the row number would now stand on cast 10 and delete the wrong person's
        // advance.
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(code->text(), u"12"_s);
        // Column 1 holds the name. value(0) below gives an invalid index when nothing is selected,
        // so the test then fails on the text instead of reading past the list.
        const QModelIndexList selected = grid->selectionModel()->selectedRows(1);
        EXPECT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.value(0).data().toString(), u"みく"_s);
        EXPECT_EQ(grid->model()->index(2, 2).data().toString(), u"3,000"_s);
        QTest::mouseClick(Child<QPushButton>(w, u"DeleteButton"_s), Qt::LeftButton);
        EXPECT_EQ(grid->model()->index(2, 2).data().toString(), QString());
        QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
    }});
    // Both rows carry person 12, which proves that the deletion hit the same person as the entry.
    EXPECT_EQ(BookRows(), (QStringList{u"1 1 -3000 日払い 12"_s, u"0 4 3000 日払い取消 12"_s}));
}

TEST_F(WageAdvancesTest, TheScreenNamesCastsOrStaff)
{
    struct TCase {
        bool staff;
        QString title, caption, name;
    };
    for (const TCase& c : {TCase{false, u"日払い入力"_s, u"キャスト名"_s, u"あかり"_s},
                           TCase{true, u"男子スタッフ日払い入力"_s, u"スタッフ名"_s, u"佐藤"_s}}) {
        SCOPED_TRACE(c.title.toStdString());
        TWageAdvances advances = Advances(c.staff);
        THibaraiEntryForm form(advances);
        // The entry point has to go with the flag the advances were built with: StaffHibarai for
        // staff, Execute for casts.
        DriveModal([&] { return c.staff ? form.StaffHibarai() : form.Execute(); }, {[&c](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), c.title);
            auto* grid = Child<QTableView>(w, u"DBGrid1"_s);
            EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), c.caption);
            EXPECT_EQ(grid->model()->index(0, 1).data().toString(), c.name);
            QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
        }});
    }
}

} // namespace
