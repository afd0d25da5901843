// The receivable collection: the ledger and its balance, a collection written whole (ledger
// row, marks, balance and, in cash, the cash-book row, the drawer and the receipt after the
// commit), the refusals, the receipt in Shift-JIS bytes, and the screen.
#include "devices/cash/CashFixture.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "devices/cash/ReceivableCollection.h"
#include "devices/cash/UrikakeKaishuuForm.h"
#include "model/MemberDataModule.h"
#include "platform/JapaneseText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Member 12 owes 30,000: 20,000 from the 1st and
// 10,000 from the 10th; an older balance of 8,000 was collected in full on the 5th.
class ReceivableCollectionTest : public TCashFixture {
protected:
    // The rows are inserted before the data modules start. The balance is held twice, in the
    // member and as the sum of the ledger, so both must say 30,000: 8,000 − 8,000 + 20,000 +
    // 10,000.
    void BeforeModules() override
    {
        TCashFixture::BeforeModules();
        Data().Member({.Number = 12, .Name = u"山田"_s, .Urikake = Currency(30000)});
        // A positive amount is a charge and a negative one a collection. Flag 1 marks a row as
        // settled, and the rows get no settling time here.
        const auto bill = [this](const QDateTime& at, int amount, int flag) {
            Data().Row(u"BillLog"_s, {{u"StoreNo"_s, 0}, {u"MemberNo"_s, 12}, {u"DateTime"_s, at}, {u"Bill"_s, amount},
                                      {u"Tanto"_s, 0}, {u"DeleteFlag"_s, flag}});
        };
        bill(QDateTime(QDate(2026, 2, 20), QTime(22, 0)), 8000, 1);
        bill(QDateTime(QDate(2026, 3, 5), QTime(21, 0)), -8000, 1);
        // This charge is older than the collection above although it is inserted later. By time
        // the ledger reads 8,000, 20,000, −8,000, 10,000, and the tests below rely on that order
        // for their row numbers.
        bill(QDateTime(QDate(2026, 3, 1), QTime(23, 0)), 20000, 0);
        bill(QDateTime(QDate(2026, 3, 10), QTime(22, 30)), 10000, 0);
    }
    TReceivableCollection Collection()
    {
        return TReceivableCollection(Db(), Modules().Members(), Suitou(), Modules().Receipts(), Modules().DeviceHost());
    }
    // Loads the member afresh on each call, so a second collection in the same test starts from
    // the balance the first one left.
    TMemberRecord Member12()
    {
        TMemberRecord member;
        EXPECT_TRUE(Collection().Load(12, member));
        return member;
    }
    // Reads the stored balance straight from the table, so it is checked apart from the ledger sum
    // that Balance works out.
    Currency Urikake() { return Currency(Strings(u"SELECT CAST(\"Urikake\" AS INTEGER) FROM \"Member\" WHERE \"MemberNo\" = 12"_s)[0].toLongLong()); }
    // "DeleteFlag ClassCode Bill" of the ledger by time.
    QStringList LedgerRows()
    {
        return Strings(u"SELECT \"DeleteFlag\" || ' ' || \"ClassCode\" || ' ' || CAST(\"Bill\" AS INTEGER) FROM \"BillLog\" "
                       u"ORDER BY \"DateTime\""_s);
    }
};

TEST_F(ReceivableCollectionTest, ExactBalanceInCashMarksEveryRowAndBooksTheCash)
{
    TReceivableCollection collection = Collection();
    // The last argument asks for the settled rows as well. Without it only the two open charges
    // come back; with it all four do, and the balance is the same because the settled pair cancels
    // out.
    const std::vector<TBillLogRow> open = collection.Ledger(0, 12, false);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(TReceivableCollection::Balance(open), Currency(30000));
    EXPECT_EQ(collection.Ledger(0, 12, true).size(), 4u);
    EXPECT_EQ(TReceivableCollection::Balance(collection.Ledger(0, 12, true)), Currency(30000));

    collection.Collect(Member12(), Currency(30000), ckCash);
    // Paying the exact balance settles everything: both open charges and the new −30,000 row
    // itself carry the mark, so none of them is listed as open again.
    EXPECT_EQ(LedgerRows(), (QStringList{u"1 0 8000"_s, u"1 0 20000"_s, u"1 0 -8000"_s, u"1 0 10000"_s, u"1 0 -30000"_s}));
    EXPECT_EQ(Strings(u"SELECT CAST(\"DeleteTime\" AS VARCHAR(30)) FROM \"BillLog\" WHERE \"DateTime\" = '2026-03-05 21:00'"_s)
                  .value(0), QString()) << "a mark already there keeps its time";
    // Three rows get the time of this collection: the two charges and the collection row. The pair
    // settled earlier is not touched.
    EXPECT_EQ(Strings(u"SELECT COUNT(*) FROM \"BillLog\" WHERE \"DeleteTime\" = '2026-03-12 21:05'"_s), QStringList{u"3"_s});
    EXPECT_EQ(Urikake(), Currency(0));
    EXPECT_TRUE(collection.Ledger(0, 12, false).empty());
    ASSERT_EQ(Book().size(), 1u);
    EXPECT_EQ(Book()[0].InOutCode, icIn);
    EXPECT_EQ(Book()[0].Kind, ikBillCollection);
    EXPECT_EQ(Book()[0].Tanto, 0);
    EXPECT_EQ(Book()[0].Kingaku, Currency(30000));
    // The cash book names the member only by number, in the memo.
    EXPECT_EQ(Book()[0].Memo, u"#12"_s);
    EXPECT_EQ(DrawerOpenings(), std::vector<int>{dsCollectionBill});
    ASSERT_EQ(Journal().size(), 1);
    EXPECT_EQ(Journal()[0], CollectionReceiptText(Modules().Receipts().Text(), 12, Currency(30000), Modules().DeviceHost().PaperCutStr(0)));
}

TEST_F(ReceivableCollectionTest, PartialTransferLeavesTheChargesAndChangesOnlyTheLedger)
{
    TReceivableCollection collection = Collection();
    // 5,000 of 30,000 cannot be matched to particular charges, so nothing is marked. The
    // collection joins the open rows as −5,000 and the sum gives 25,000.
    collection.Collect(Member12(), Currency(5000), ckTransfer);
    const std::vector<TBillLogRow> open = collection.Ledger(0, 12, false);
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open[2].Bill, Currency(-5000));
    EXPECT_EQ(TReceivableCollection::Balance(open), Currency(25000));
    EXPECT_EQ(Urikake(), Currency(25000));
    // The second figure is the way of payment: 0 for cash in the test above, 1 for a transfer, −1
    // for a card whose company is not known.
    EXPECT_EQ(LedgerRows().last(), u"0 1 -5000"_s);
    collection.Collect(Member12(), Currency(1000), ckCreditUnknown);
    EXPECT_EQ(LedgerRows().last(), u"0 -1 -1000"_s) << "a card without a company";
    // Only cash reaches the cash book, the drawer and the printer; neither of the two collections
    // above was in cash.
    EXPECT_TRUE(Book().empty());
    EXPECT_TRUE(DrawerOpenings().empty());
    EXPECT_TRUE(Journal().isEmpty());
}

TEST_F(ReceivableCollectionTest, AmountsOutsideTheBalanceAreRefusedWithNothingWritten)
{
    struct TCase {
        int amount;
        QString warning;
    };
    // 30,001 is the smallest amount above the balance. Zero and negative amounts share one
    // message, as if nothing had been entered.
    for (const TCase& c : {TCase{30001, u"回収金額が多すぎます"_s}, TCase{0, u"回収金額を入力してください"_s},
                           TCase{-1000, u"回収金額を入力してください"_s}}) {
        SCOPED_TRACE(c.amount);
        // The check is tried by itself and then through Collect, which must throw with the same
        // words, so the screen and the booking cannot disagree.
        EXPECT_EQ(TReceivableCollection::Refusal(Currency(c.amount), Currency(30000)), c.warning);
        try {
            Collection().Collect(Member12(), Currency(c.amount), ckCash);
            ADD_FAILURE() << "collected";
        } catch (const ECollectionRefused& e) {
            EXPECT_EQ(e.Message(), c.warning);
        }
    }
    EXPECT_EQ(LedgerRows().size(), 4);
    EXPECT_EQ(Urikake(), Currency(30000));
    EXPECT_TRUE(Book().empty());
    // The balance is read again when collecting: what another terminal collected counts.
    Collection().Collect(Member12(), Currency(25000), ckTransfer);
    EXPECT_THROW(Collection().Collect(Member12(), Currency(30000), ckCash), ECollectionRefused);
}

// The title is centred by its printed width, 13 spaces at width 42 and 16 at width 48, while the
// lines below use a fixed margin. Comparing bytes also catches a character that Shift-JIS would
// turn into another.
TEST(CollectionReceiptTest, GoldenShiftJisBytes)
{
    TPinnedClock pin(QDateTime(QDate(2026, 3, 12), QTime(21, 5)));
    for (const int width : {42, 48}) {
        SCOPED_TRACE(width);
        const QString pad(width == 48 ? 4 : 1, u' ');
        // "売掛回収" is 8 bytes, 16 at double size.
        const QString expected = QString((width - 16) / 2, u' ') + u"\x1b|4C売掛回収\x1b|1C\n\n       印刷日時  2026/03/12 21:05\n\n"_s
                                 + pad + u"      入金  　　￥３０，０００\n\n"_s + pad + u"      摘要【会員番号：12】\n\n\n<CUT>"_s;
        EXPECT_EQ(ToShiftJis(CollectionReceiptText(TReceiptText(width), 12, Currency(30000), u"<CUT>"_s)), ToShiftJis(expected));
    }
}

TEST_F(ReceivableCollectionTest, StaffCollectTheBalanceOnTheScreen)
{
    // With no card companies left in the table, the credit button has none to offer, and the
    // collection is booked with −1 as its way of payment.
    Exec(u"DELETE FROM \"SeisanClass\" WHERE \"Code\" BETWEEN 101 AND 199"_s);
    TReceivableCollection collection = Collection();
    int searched = -1;
    // Stands in for the member search: it notes the number the screen hands over and answers with
    // member 12. The starting value of −1 would show that the search was never called.
    TUrikakeKaishuuForm form(collection, nullptr, [&searched](QWidget*, int& number) {
        searched = number;
        number = 12;
        return mrOk;
    });
    // Presses an on-screen key by its caption. The digits on the keys are full-width, so a plain
    // "9" would find nothing.
    const auto key = [](QWidget* w, const QString& caption) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no key " << caption.toStdString();
    };
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        auto* number = Child<QLineEdit>(w, u"MemberNoEdit"_s);
        auto* grid = Child<QTableView>(w, u"DBGrid1"_s);
        auto* exec = Child<QPushButton>(w, u"ExecButton"_s);
        // An unknown number is refused; then the member comes by the search.
        number->setFocus();
        key(w, u"９"_s);
        key(w, u"９"_s);
        key(w, u"Enter"_s);
        EXPECT_EQ(Prompts->Prompts.back().Text, u"その番号の会員は存在しません"_s);
        QTest::mouseClick(Child<QPushButton>(w, u"SpeedButton16"_s), Qt::LeftButton);
        // The refused number stays in the field and is handed to the search as typed.
        EXPECT_EQ(searched, 99);
        EXPECT_EQ(Child<QLineEdit>(w, u"MemberNameEdit"_s)->text(), u"山田"_s);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->model()->index(1, 1).data().toString(), u"10,000"_s);
        EXPECT_EQ(Child<TEditCurrency>(w, u"UrikakeEdit"_s)->Value(), Currency(30000));
        // No amount and no way of payment are given yet; the button is enabled further down once
        // both are.
        EXPECT_FALSE(exec->isEnabled());
        Grab(w, u"receivable-collection-ledger"_s);
        // The collected rows shown as well; the member is read again.
        Child<QCheckBox>(w, u"CheckBox1"_s)->setChecked(true);
        // Changing the choice empties the list instead of reloading it, so the member has to be
        // fetched again before the four rows appear.
        EXPECT_EQ(grid->model()->rowCount(), 0);
        QTest::mouseClick(Child<QPushButton>(w, u"SpeedButton16"_s), Qt::LeftButton);
        EXPECT_EQ(grid->model()->rowCount(), 4);
        // The fourth row by time is the charge of 10,000, and the total takes that row alone. The
        // "全" key then replaces it with the whole balance, whatever is picked.
        grid->selectRow(3);
        QTest::mouseClick(Child<QPushButton>(w, u"CalcTotalButton"_s), Qt::LeftButton);
        EXPECT_EQ(Child<TEditCurrency>(w, u"AzukariEdit"_s)->Value(), Currency(10000));
        key(w, u"全"_s);
        EXPECT_EQ(Child<TEditCurrency>(w, u"AzukariEdit"_s)->Value(), Currency(30000));
        QTest::mouseClick(Child<QPushButton>(w, u"CreditButton"_s), Qt::LeftButton);
        EXPECT_TRUE(exec->isEnabled());
        QTest::mouseClick(exec, Qt::LeftButton);
        EXPECT_EQ(Child<TEditNumX>(w, u"MemberNoEdit"_s)->num(), 0) << "cleared for the next member";
        EXPECT_EQ(grid->model()->rowCount(), 0);
        QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
    }});
    // The whole balance was collected, so the new row is marked at once. Being by card, it leaves
    // the cash book empty.
    EXPECT_EQ(LedgerRows().last(), u"1 -1 -30000"_s);
    EXPECT_EQ(Urikake(), Currency(0));
    EXPECT_TRUE(Book().empty());
}

// 合計 adds the ledger rows the staff picked (any rows, with the collected ones shown); with
// none picked it takes the balance. Reading the member again leaves none picked.
TEST_F(ReceivableCollectionTest, TheTotalAddsThePickedRows)
{
    struct TCase {
        std::vector<int> picked;
        int total;
    };
    // Rows 0 to 3 are 8,000, 20,000, −8,000 and 10,000. So {0, 2} gives 0, {2, 3} gives 2,000 and
    // {0, 1, 3} gives 38,000, more than is owed, since settled charges count when picked. An empty
    // pick gives the balance of 30,000, not 0.
    const std::vector<TCase> cases{{{}, 30000}, {{0, 2}, 0}, {{2, 3}, 2000}, {{0, 1, 3}, 38000}, {{3}, 10000}};
    TReceivableCollection collection = Collection();
    TUrikakeKaishuuForm form(collection, nullptr, [](QWidget*, int& number) {
        number = 12;
        return mrOk;
    });
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        auto* grid = Child<QTableView>(w, u"DBGrid1"_s);
        Child<QCheckBox>(w, u"CheckBox1"_s)->setChecked(true);
        for (const TCase& c : cases) {
            SCOPED_TRACE(::testing::PrintToString(c.picked));
            // Fetching the member again before each case drops the rows picked in the case before,
            // which would otherwise be added to the next total.
            QTest::mouseClick(Child<QPushButton>(w, u"SpeedButton16"_s), Qt::LeftButton);
            EXPECT_EQ(grid->model()->rowCount(), 4);
            EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
            // Control is held so that each click adds its row to the ones already picked; a plain
            // click would leave only the last.
            for (const int row : c.picked)
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  grid->visualRect(grid->model()->index(row, 0)).center());
            EXPECT_EQ(grid->selectionModel()->selectedRows().size(), qsizetype(c.picked.size()));
            QTest::mouseClick(Child<QPushButton>(w, u"CalcTotalButton"_s), Qt::LeftButton);
            EXPECT_EQ(Child<TEditCurrency>(w, u"AzukariEdit"_s)->Value(), Currency(c.total));
        }
        QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
    }});
}

} // namespace
