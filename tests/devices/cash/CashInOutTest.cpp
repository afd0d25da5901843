// Cash in, cash out and the cash-book correction: the row, the audit record, the drawer and
// the receipt of a movement as one unit (nothing of it after a failed write), the receipt in
// Shift-JIS bytes, the correction's refusals, question and audit text, and the screens as
// the staff use them.
#include "devices/cash/CashFixture.h"

#include "app/controls/EditCurrency.h"

#include "devices/cash/CashInOut.h"
#include "devices/cash/CashInOutEditForm.h"
#include "devices/cash/CashMoveForm.h"
#include "devices/cash/SuitouCorrection.h"
#include "platform/JapaneseText.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Builds a cash movement or correction service over the fixture's database and modules, runs it
// directly or through its modal form, then reads back what it left behind. The book rows, audit
// texts, drawer statuses, receipt journal and recorded prompts are the evidence, and they are
// compared with literal values in most cases. Times come from the pinned clock, so it is set
// before a movement is recorded. On the correction screen the answers to prompts are queued before
// the modal loop starts, because the prompts come up while it runs.
class CashInOutTest : public TCashFixture {
protected:
    TCashInOut Cash()
    {
        return TCashInOut(Db(), Suitou(), Modules().Reigai(), Modules().Receipts(), Modules().DeviceHost());
    }
    TSuitouCorrection Correction() { return TSuitouCorrection(Db(), Suitou(), Modules().Reigai()); }
};

TEST_F(CashInOutTest, MovementsStoreTheirRowAuditDrawerAndReceipt)
{
    // Input and outcome are kept apart because they differ: movement.Amount is entered without a
    // sign and movement.Tax may be dropped, while stored and tax are what the book row must hold.
    struct TCase {
        const char* name;
        TCashMovement movement;
        int code, kind, tax;
        Currency stored;
        QString audit;
        TDrawerStatus drawer;
    };
    // The direction decides the sign and the tax. Cash out of 5000 at tax 8 is stored as -5000
    // with tax 8, while cash in of 12000 at tax 10 is stored as 12000 with tax 0. The audit text
    // after the code and its space is the unsigned amount, right-aligned to nine characters: three
    // spaces before ￥5,000, two before ￥12,000, seven before ￥0.
    const std::vector<TCase> cases{
        {"cash out of 5000 with tax", {TCashDirection::Out, 1, Currency(5000), u"氷代"_s, 8}, icOut, 1, 8, Currency(-5000),
         u"1009    ￥5,000"_s, dsCashOut},
        {"cash in of 12000, tax never kept", {TCashDirection::In, 3, Currency(12000), u"両替"_s, 10}, icIn, 3, 0,
         Currency(12000), u"1008   ￥12,000"_s, dsCashIn},
        {"zero is recorded like any amount", {TCashDirection::In, 0, Currency(0), QString(), 0}, icIn, 0, 0, Currency(0),
         u"1008        ￥0"_s, dsCashIn},
    };
    int second = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each movement gets its own second, so the rows have distinct instants and back() below
        // picks the record just written, not one from the previous case.
        TClock::Pin(At(21, 10, ++second));
        const int journaled = int(Journal().size());
        // The message is evaluated only on failure. It shows the last prompt, which is where a
        // refused write explains itself, and guards against there being none.
        ASSERT_TRUE(Cash().Record(c.movement)) << (Prompts->Prompts.empty() ? std::string() : Prompts->Prompts.back().Text.toStdString());
        const TSuitouRow row = Book().back();
        EXPECT_EQ(row.DateTime, At(21, 10, second));
        EXPECT_EQ(row.InOutCode, c.code);
        EXPECT_EQ(row.Kind, c.kind);
        EXPECT_EQ(row.Tax, c.tax);
        EXPECT_EQ(row.Kingaku, c.stored);
        EXPECT_EQ(row.Memo, c.movement.Memo);
        EXPECT_EQ(Audits().back(), c.audit);
        EXPECT_EQ(DrawerOpenings().back(), int(c.drawer));
        ASSERT_EQ(Journal().size(), journaled + 1);
        // The expected text is built by CashMovementReceiptText itself, so this checks that the
        // right movement and cut string reach the journal. The layout is compared with literal
        // text in GoldenShiftJisBytes.
        EXPECT_EQ(Journal().back(), CashMovementReceiptText(Modules().Receipts().Text(), c.movement,
                                                           Modules().DeviceHost().PaperCutStr(0)));
    }
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(CashInOutTest, FailedWriteLeavesNoAuditDrawerOrReceipt)
{
    // A description longer than the column is a write the database refuses.
    EXPECT_FALSE(Cash().Record({TCashDirection::Out, 0, Currency(3000), QString(25, u'備'), 10}));
    // One prompt exactly: the failure is reported once, as an error. Only the fixed beginning up
    // to the line break is compared below, so the wording of the details that follow is left free.
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Error);
    EXPECT_TRUE(Prompts->Prompts[0].Text.startsWith(u"現金出納ファイルの書き込み中にトラブル発生\r"_s));
    EXPECT_TRUE(Audits().isEmpty());
    EXPECT_TRUE(DrawerOpenings().empty());
    EXPECT_TRUE(Journal().isEmpty());
}

TEST(CashMovementReceiptTest, GoldenShiftJisBytes)
{
    // This test has no fixture, so it pins the clock itself; the receipt prints the current date
    // and time.
    TPinnedClock pin(QDateTime(QDate(2026, 3, 12), QTime(21, 5)));
    const QString dbl = u"\x1b|4C"_s, normal = u"\x1b|1C"_s, cut = u"<CUT>"_s;
    for (const int width : {42, 48}) {
        SCOPED_TRACE(width);
        // The body's left margin depends on the paper: 1 column on a 42-column printer, 4 on a
        // 48-column one.
        const QString pad(width == 48 ? 4 : 1, u' ');
        const TReceiptText text(width);
        // The title is centred by its printed width. 出金 is 4 bytes in Shift-JIS and 8 columns at
        // double size, so the indent is (42 - 8) / 2 = 17 or (48 - 8) / 2 = 20. The indent stands
        // before the escape sequence, so its spaces are printed at normal size.
        const QString header = QString((width - 8) / 2, u' ') + dbl + u"出金"_s + normal
                               + u"\n\n       印刷日時  2026/03/12 21:05\n\n"_s;
        const QString expected = header + pad + u"      出金  　　　￥５，０００\n\n"_s + pad + u"      摘要【備品購入】\n\n\n"_s + cut;
        EXPECT_EQ(ToShiftJis(CashMovementReceiptText(text, {TCashDirection::Out, 0, Currency(5000), u"備品購入"_s, 10}, cut)),
                  ToShiftJis(expected));
        // ￥５，０００ is padded to 9 full-width characters, but this amount needs 12. It must be
        // printed whole, pushing the line wider instead of losing digits.
        const QString in = CashMovementReceiptText(text, {TCashDirection::In, 0, Currency(123456789), u"両替"_s, 0}, cut);
        EXPECT_TRUE(in.contains(pad + u"      入金  ￥１２３，４５６，７８９\n\n"_s)) << in.toStdString();
    }
}

TEST_F(CashInOutTest, CorrectionRefusesStartClosingAndNamedWageRows)
{
    // An empty refusal means the row may be cancelled, since value_or below turns "no refusal"
    // into an empty string.
    struct TCase {
        const char* name;
        TSuitouRow row;
        QString refusal;
    };
    const QString wage = u"日払い処理は取り消しできません\r日払い処理から行ってください"_s;
    // The carry-over and the closing pay-out are refused by their InOutCode. A wage row is refused
    // when Tanto names a person, in either direction; the same okHibarai kind with nobody named is
    // allowed.
    const std::vector<TCase> cases{
        {"carry-over", {.InOutCode = icKurikosi}, u"前日繰越は取り消しできません"_s},
        {"closing pay-out", {.InOutCode = icSimeShukkin, .Kind = -1}, u"締め処理は取り消しできません"_s},
        {"wage advance of a cast", {.InOutCode = icOut, .Kind = okHibarai, .Tanto = 10}, wage},
        {"wage returned by a staff member", {.InOutCode = icIn, .Kind = ikHibaraiCancel, .Tanto = 3}, wage},
        {"wage paid through cash out, nobody named", {.InOutCode = icOut, .Kind = okHibarai}, QString()},
        {"change fund", {.InOutCode = icIn, .Kind = ikTurisen, .Tanto = 0}, QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TSuitouCorrection::Refusal(c.row).value_or(QString()), c.refusal);
    }
    EXPECT_EQ(TSuitouCorrection::Question({.InOutCode = icIn, .Kind = ikTurisen}),
              u"釣銭入金の取り消し・訂正は釣銭入金処理から行えます\rこの出納記録を取り消しますか？"_s);
    // Kind is read together with the direction: the number of ikTurisen on a cash-out row is not a
    // change fund, so the plain question is asked.
    EXPECT_EQ(TSuitouCorrection::Question({.InOutCode = icOut, .Kind = ikTurisen}), u"この出納記録を取り消しますか？"_s);

    // A refused row is not deleted even when asked directly.
    const QDateTime start = Suitou().AddSuitou({.DateTime = At(18, 0), .InOutCode = icKurikosi, .Kingaku = 1000});
    // Cancel applies the refusal itself and throws, so a caller that skips Refusal still can't
    // remove the row. The book and the audit records must be unchanged afterwards.
    EXPECT_THROW(Correction().Cancel(*Suitou().GetSuitou(start)), ESuitouError);
    EXPECT_EQ(Book().size(), 1u);
    EXPECT_TRUE(Audits().isEmpty());
}

TEST_F(CashInOutTest, CorrectionDeletesOnlyTheRowAndAuditsWhatWasShown)
{
    // An advance of 4000 is stored for cast 10, beside a cash-book row of the same amount that
    // names nobody. Nothing in the row points to the advance, so cancelling one must not touch the
    // other.
    Exec(u"INSERT INTO \"Hibarai\" (\"DataDate\", \"CompanionCode\", \"Amount\") VALUES (:D, 10, 4000)"_s, {{u"D"_s, Day()}});
    Suitou().AddSuitou({.DateTime = At(19, 0), .InOutCode = icOut, .Kind = okHibarai, .Kingaku = -4000, .Memo = u"日払い"_s});
    const QDateTime out = Suitou().AddSuitou({.DateTime = At(21, 5), .InOutCode = icOut, .Kingaku = -3000, .Memo = u"氷代"_s});
    Correction().Cancel(*Suitou().GetSuitou(out));
    // The audit text holds the row's own time, its direction and its signed amount, so the
    // cancelled row can still be identified after it is gone.
    EXPECT_EQ(Audits(), QStringList{u"4001 21:05 出金 -3,000"_s});
    ASSERT_EQ(Book().size(), 1u);
    // The wage row through cash out names nobody: it may go, the advance stays.
    Correction().Cancel(Book()[0]);
    EXPECT_TRUE(Book().empty());
    EXPECT_EQ(Strings(u"SELECT \"Amount\" FROM \"Hibarai\""_s), QStringList{u"4000"_s});
}

TEST_F(CashInOutTest, StaffTakeCashOutForSuppliesOnTheScreen)
{
    const std::vector<TCashMoveItem> items = CashOutKinds(Db());
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[1].Name, u"日払い"_s);
    // The service and the item list are declared outside the block below, so they outlive the form
    // that is built on them.
    TCashInOut cash = Cash();
    const QString folder = TempFolder() + u"/"_s;
    int result = 0;
    {
        // The form is destroyed at the end of this block, before the book and the history file are
        // read.
        TCashOutForm form(cash, items, folder);
        result = DriveModal([&] { return form.Execute(); }, {[](QWidget* w) {
                                auto* amount = Child<QLineEdit>(w, u"EditCurrency1"_s);
                                // With no history file in the folder yet, the list starts with
                                // three descriptions, the same ones that head the saved file
                                // checked at the end.
                                EXPECT_EQ(Child<QComboBox>(w, u"ComboBox1"_s)->count(), 3) << "the first history";
                                EXPECT_TRUE(Child<QRadioButton>(w, u"TaxNoRadioButton0"_s)->isChecked());
                                amount->setFocus();
                                QTest::keyClicks(amount, u"5000"_s);
                                auto* memo = Child<QComboBox>(w, u"ComboBox1"_s);
                                memo->lineEdit()->setFocus();
                                TypeText(memo->lineEdit(), u"おしぼり"_s);
                                // Return in the description adds the typed text to the list, which
                                // grows from 3 to 4 entries before the movement is executed.
                                QTest::keyClick(memo->lineEdit(), Qt::Key_Return);
                                EXPECT_EQ(memo->count(), 4);
                                Child<QRadioButton>(w, u"TaxNoRadioButton10"_s)->setChecked(true);
                                QTest::mouseClick(Child<QPushButton>(w, u"ExecButton"_s), Qt::LeftButton);
                            }});
    }
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(Book().size(), 1u);
    EXPECT_EQ(Book()[0].Kingaku, Currency(-5000));
    EXPECT_EQ(Book()[0].Memo, u"おしぼり"_s);
    // No kind is chosen on the screen, so the row carries 0. The tax is 10 because that button
    // replaced the initial choice of 0.
    EXPECT_EQ(Book()[0].Kind, 0);
    EXPECT_EQ(Book()[0].Tax, 10);
    EXPECT_EQ(DrawerOpenings(), std::vector<int>{dsCashOut});
    QFile history(folder + u"CashOutMemo.txt"_s);
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(history.readAll()), u"備品購入\n食材購入\nその他\nおしぼり\n"_s);
}

// Cash in takes up to 9 digits and cash out up to 10, the thousands separators the amount
// shows taking none of them; one digit more leaves the amount as it was.
TEST_F(CashInOutTest, TheAmountHoldsItsDigitsBesideTheSeparators)
{
    struct TCase {
        const char* Name;
        TCashDirection Direction;
        QString Typed;
        Currency Held;
    };
    // The limit counts digits, not characters: 123,456,789 shows 11 characters and 1,234,567,890
    // shows 13. An excess key is ignored, so typing 12345678901 for cash out leaves 1234567890.
    const std::vector<TCase> cases = {
        {"cash in, nine digits", TCashDirection::In, u"123456789"_s, Currency(123456789)},
        {"cash in, a tenth refused", TCashDirection::In, u"1234567890"_s, Currency(123456789)},
        {"cash out, ten digits", TCashDirection::Out, u"1234567890"_s, Currency(1234567890)},
        {"cash out, an eleventh refused", TCashDirection::Out, u"12345678901"_s, Currency(1234567890)},
    };
    TCashInOut cash = Cash();
    const QString folder = TempFolder() + u"/"_s;
    for (const TCase& c : cases) {
        std::unique_ptr<TCashMoveForm> form;
        // The two directions have their own form classes; cash out also takes its list of kinds.
        // Both are driven through the common base below.
        if (c.Direction == TCashDirection::In) form = std::make_unique<TCashInForm>(cash, folder);
        else form = std::make_unique<TCashOutForm>(cash, CashOutKinds(Db()), folder);
        DriveModal([&] { return form->Execute(); }, {[&](QWidget* w) {
                       auto* amount = Child<TEditCurrency>(w, u"EditCurrency1"_s);
                       amount->setFocus();
                       QTest::keyClicks(amount, c.Typed);
                       EXPECT_EQ(amount->Value(), c.Held) << c.Name;
                       // The form is left by cancelling, which must record nothing; the empty book
                       // after the loop confirms it for all four cases.
                       QTest::mouseClick(Child<QPushButton>(w, u"CancelButton"_s), Qt::LeftButton);
                   }});
    }
    EXPECT_TRUE(Book().empty());
}

TEST_F(CashInOutTest, StaffCancelAWrongRowOnTheCorrectionScreen)
{
    Suitou().AddSuitou({.DateTime = At(18, 0), .InOutCode = icKurikosi, .Kingaku = 0});
    Suitou().AddSuitou({.DateTime = At(20, 0), .InOutCode = icIn, .Kingaku = 2000, .Memo = u"両替"_s});
    TSuitouCorrection correction = Correction();
    TCashInOutEditForm form(correction);
    // Answers are used in the order the prompts appear: OK acknowledges the refusal of the
    // carry-over, Yes confirms the cancel of the second row.
    Prompts->Answers = {idOK, idYes};
    DriveModal([&] { return form.Execute(); }, {[](QWidget* w) {
                   auto* grid = Child<QTableView>(w, u"DBGrid1"_s);
                   // A failed ASSERT inside the lambda leaves only the lambda, not the test, and
                   // would skip the click that closes the form.
                   ASSERT_EQ(grid->model()->rowCount(), 2);
                   EXPECT_EQ(grid->model()->index(0, 1).data().toString(), u"前日繰越"_s);
                   Grab(w, u"cash-book-correction"_s);
                   grid->selectRow(0);
                   QTest::mouseClick(Child<QPushButton>(w, u"DeleteButton"_s), Qt::LeftButton);
                   // The refused carry-over is still at row 0, so the 20:00 row is at 1.
                   grid->selectRow(1);
                   QTest::mouseClick(Child<QPushButton>(w, u"DeleteButton"_s), Qt::LeftButton);
                   EXPECT_EQ(grid->model()->rowCount(), 1);
                   QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
               }});
    ASSERT_EQ(Prompts->Prompts.size(), 2u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"前日繰越は取り消しできません"_s);
    EXPECT_EQ(Prompts->Prompts[1].Text, u"この出納記録を取り消しますか？"_s);
    EXPECT_EQ(Audits(), QStringList{u"4001 20:00 入金 2,000"_s});
    ASSERT_EQ(Book().size(), 1u);
    EXPECT_EQ(Book()[0].InOutCode, icKurikosi);
}

// The list is read again after each cancel while another terminal adds a row: the row shown
// selected is the one the next 取消 cancels.
TEST_F(CashInOutTest, TheCancelTakesTheRowShownSelectedAfterEachReading)
{
    Suitou().AddSuitou({.DateTime = At(18, 0), .InOutCode = icKurikosi, .Kingaku = 0});
    Suitou().AddSuitou({.DateTime = At(19, 0), .InOutCode = icIn, .Kingaku = 1000, .Memo = u"A"_s});
    Suitou().AddSuitou({.DateTime = At(20, 0), .InOutCode = icIn, .Kingaku = 2000, .Memo = u"B"_s});
    Suitou().AddSuitou({.DateTime = At(21, 0), .InOutCode = icIn, .Kingaku = 3000, .Memo = u"C"_s});
    TSuitouCorrection correction = Correction();
    TCashInOutEditForm form(correction);
    Prompts->Answers = {idYes, idYes, idYes};
    DriveModal([&] { return form.Execute(); }, {[this](QWidget* w) {
                   auto* grid = Child<QTableView>(w, u"DBGrid1"_s);
                   auto* cancel = Child<QPushButton>(w, u"DeleteButton"_s);
                   // Returns the memo column of the selected rows as a list, so each comparison
                   // also proves that exactly one row is selected. The carry-over gives a list
                   // holding one empty text, which differs from the empty list of no selection.
                   const auto selected = [grid] {
                       QStringList memos;
                       for (const QModelIndex& memo : grid->selectionModel()->selectedRows(2)) memos << memo.data().toString();
                       return memos;
                   };
                   EXPECT_EQ(selected(), QStringList{QString()}) << "the first row, the carry-over";
                   QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                     grid->visualRect(grid->model()->index(3, 0)).center());
                   EXPECT_EQ(selected(), QStringList{u"C"_s});
                   QTest::mouseClick(cancel, Qt::LeftButton);
                   EXPECT_EQ(selected(), QStringList{u"B"_s}) << "the row now at the last place";
                   // Added through the data module behind the form's back, so the grid still shows
                   // the old list. D sorts in at 18:30 and moves B from place 2 to 3; a cancel
                   // that went by place in a fresh list would take A instead of B.
                   Suitou().AddSuitou({.DateTime = At(18, 30), .InOutCode = icIn, .Kingaku = 500, .Memo = u"D"_s});
                   QTest::mouseClick(cancel, Qt::LeftButton);
                   EXPECT_EQ(grid->model()->rowCount(), 3);
                   EXPECT_EQ(grid->model()->index(1, 2).data().toString(), u"D"_s) << "another terminal's row";
                   // After B is gone the list is carry-over, D, A. The selection stays at place 2,
                   // which now holds A.
                   EXPECT_EQ(selected(), QStringList{u"A"_s}) << "the row now at the place of B";
                   QTest::mouseClick(cancel, Qt::LeftButton);
                   EXPECT_EQ(selected(), QStringList{u"D"_s});
                   QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
               }});
    // The clock stands still, so the audit records share one time and their serial numbers keep
    // them in the order of the cancels: C, B, A.
    EXPECT_EQ(Audits(), (QStringList{u"4001 21:00 入金 3,000"_s, u"4001 20:00 入金 2,000"_s, u"4001 19:00 入金 1,000"_s}));
    ASSERT_EQ(Book().size(), 2u);
    EXPECT_EQ(Book()[1].Memo, u"D"_s);
}

} // namespace
