// The closing count over a business day made through the cash screens and recorded sales:
// the expected cash and the difference, the closing rows in one unit (the difference, then
// the pay-out and the float a second apart), the day then adding up to the float that the
// next business start carries over, the questions asked before anything is written or sent,
// the refusals, the receipts and the report-mail document, and the screen.
#include "devices/cash/CashFixture.h"

#include "devices/cash/CashInOut.h"
#include "devices/cash/ChangeFund.h"
#include "devices/cash/ClosingCount.h"
#include "devices/cash/SimeShukkinForm.h"
#include "app/PracticeMode.h"
#include "app/controls/EditCurrency.h"
#include "devices/cash/CashReceiptLines.h"
#include "platform/JapaneseText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The day: business start 18:00 (carry-over 0), change fund 30,000 at 18:05, table 1 pays
// 13,500 in cash at 21:00, table 2 pays 20,000 in cash and 10,000 by card at 22:00, 5,000
// taken out for supplies at 22:30. Expected cash: 30,000 + 0 − 5,000 + 33,500 = 58,500.
class ClosingCountTest : public TCashFixture {
protected:
    // Each step goes through the same classes the screens use, with the clock pinned first so that
    // its rows carry that time. The day's cash book then holds three rows: the carry-over of 0,
    // the change fund and the supplies. Tests below count from those three, and the sales stay
    // outside the book.
    void SetUp() override
    {
        TCashFixture::SetUp();
        TClock::Pin(At(18, 0));
        ASSERT_TRUE(Suitou().KurikosiCheck());
        TClock::Pin(At(18, 5));
        TChangeFund fund(Db(), Suitou(), Modules().Reigai(), Modules().Receipts(), Modules().DeviceHost());
        fund.Begin();
        // The ten counts run from the largest note to the smallest coin: 10,000, 5,000, 2,000,
        // 1,000, 500, 100, 50, 10, 5, 1. Three of the first make 30,000.
        fund.Deposit({3, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // The second argument of UriageSeisan separates the payments: 0 is cash and 101 a card.
        // Cash sales are 13,500 + 20,000 = 33,500, while total sales with the card are 43,500, so
        // a mix-up of the two sums shows.
        Data().Uriage({.ReceiptNo = 1, .Rptr = 0, .CheckInTime = At(20, 0), .CheckOutTime = At(21, 0)})
            .UriageSeisan(1, 0, 1, Currency(13500))
            .Uriage({.ReceiptNo = 2, .Rptr = 1, .CheckInTime = At(20, 30), .CheckOutTime = At(22, 0)})
            .UriageSeisan(2, 0, 1, Currency(20000))
            .UriageSeisan(2, 101, 1, Currency(10000));
        TClock::Pin(At(22, 30));
        // The amount is given as a positive 5,000 and the direction makes it a withdrawal; the
        // closing sums read it back as −5,000.
        TCashInOut(Db(), Suitou(), Modules().Reigai(), Modules().Receipts(), Modules().DeviceHost())
            .Record({TCashDirection::Out, 0, Currency(5000), u"備品購入"_s, 10});
        // The clock stays here for the closing itself, so the first closing row of every test is
        // expected at 23:45:00.
        TClock::Pin(At(23, 45));
    }
    // Without sends the closing has nothing to transfer and asks only its own questions, which
    // keeps the prompt counts of the simpler tests small.
    TClosingCount Closing(TClosingSends sends = {})
    {
        return TClosingCount(Db(), Suitou(), Modules().Receipts(), Modules().DeviceHost(), u"銀座本店"_s, std::move(sends));
    }
    // Everything the closing sends, in order.
    TClosingSends Recording(QStringList& sent)
    {
        // The callbacks keep a reference to the caller's list, so it must be declared before the
        // closing and outlive it. The address is reported as present and the receipt queue as
        // idle, so the sales data can be offered and sent without a wait; a test replaces single
        // members to change that.
        return {.ReportMail = [&sent](const QString& document) { sent << u"mail "_s + QString::number(document.size()); },
                .OrderBackMails = [&sent] { sent << u"orderback"_s; },
                .WebData = [&sent](const QDate& day, int slot) { sent << u"web %1 %2"_s.arg(day.toString(Qt::ISODate)).arg(slot); },
                .WebKaikei = [&sent](const QDate& day) { sent << u"kaikei "_s + day.toString(Qt::ISODate); },
                .SalesDataAddress = [] { return true; },
                .SalesData = [&sent](const QDate& day) {
                    sent << u"sales "_s + day.toString(Qt::ISODate);
                    return true;
                },
                .ReceiptQueueIdle = [] { return true; }};
    }
    // 5 × 10,000 + 1 × 5,000 + 3 × 1,000 = 58,000, which is 500 less than the day's expected cash.
    static std::array<int, 10> Count58000() { return {5, 1, 0, 3, 0, 0, 0, 0, 0, 0}; }
    // The day's cash book and cash sales.
    Currency DayTotal() { return Suitou().CalcRegiCash(Day()); }
};

TEST_F(ClosingCountTest, ShortageIsBookedAndTheDayEndsWithTheFloat)
{
    TClosingCount closing = Closing();
    // Open fills in the sums of the day only. The counted notes and coins and the float for
    // tomorrow are set by the caller, as the staff would do on the screen.
    TClosingFigures figures = closing.Open();
    EXPECT_TRUE(figures.Sums.Read);
    EXPECT_FALSE(figures.Sums.Done);
    EXPECT_EQ(figures.Sums.Turisen, Currency(30000));
    EXPECT_EQ(figures.Sums.InCash, Currency(0));
    EXPECT_EQ(figures.Sums.OutCash, Currency(-5000));
    EXPECT_EQ(figures.Sums.UriageCash, Currency(33500));
    EXPECT_EQ(figures.Sums.UriageTotal, Currency(43500));
    EXPECT_EQ(figures.Sums.Expected(), Currency(58500));
    figures.Kinshu = Count58000();
    figures.Junbikin = Currency(30000);
    // Counted minus expected: 58,000 − 58,500 = −500. A negative difference is a shortage.
    EXPECT_EQ(figures.Difference(), Currency(-500));

    // The first answer accepts the closing, the second accepts recording the difference.
    Prompts->Answers = {idYes, idYes};
    ASSERT_EQ(closing.Close(figures), TClosingResult::Closed);
    ASSERT_EQ(Prompts->Prompts.size(), 2u);
    EXPECT_EQ(Prompts->Prompts[1].Text, u"現金過不足があります。\r\nこのまま記録しますか？"_s);
    const std::vector<TSuitouRow> rows = Suitou().SuitouRows(Day());
    // Three rows from the day before the closing and three written by it, so indexes 3 to 5 are
    // the closing's own rows in time order.
    ASSERT_EQ(rows.size(), 6u);
    const TSuitouRow &shortage = rows[3], &payOut = rows[4], &floatRow = rows[5];
    EXPECT_EQ(shortage.DateTime, At(23, 45));
    // A shortage is booked as money going out, with the negative sign kept in the amount, so
    // adding up the book needs no special case for it.
    EXPECT_EQ(shortage.InOutCode, icOut);
    EXPECT_EQ(shortage.Kingaku, Currency(-500));
    EXPECT_EQ(shortage.Memo, u"最終締め 現金不足分"_s);
    const QDateTime t = payOut.DateTime;
    // The difference took 23:45:00, so the pay-out moves on one second and the float one more. The
    // order of the three rows can then be read from their times alone.
    EXPECT_EQ(t, At(23, 45, 1));
    EXPECT_EQ(payOut.InOutCode, icSimeShukkin);
    EXPECT_EQ(payOut.Kind, -1);
    // The pay-out takes out all the counted cash, not the expected 58,500; the shortage row
    // accounts for the other 500.
    EXPECT_EQ(payOut.Kingaku, Currency(-58000));
    EXPECT_EQ(payOut.Memo, u"最終締め 全額出金"_s);
    EXPECT_EQ(floatRow.DateTime, t.addSecs(1));
    EXPECT_EQ(floatRow.InOutCode, icIn);
    EXPECT_EQ(floatRow.Kind, -1);
    EXPECT_EQ(floatRow.Kingaku, Currency(30000));
    EXPECT_EQ(floatRow.Memo, u"翌日釣銭準備金"_s);
    EXPECT_EQ(Suitou().GetJunbikin(Day()), Currency(30000));
    // The count is stored by denomination with the pay-out, so it can be shown again after the day
    // is closed.
    EXPECT_EQ(Suitou().GetSimeShukkin(Day())->Kinshu, Count58000());
    // expected + difference − counted + float = float
    EXPECT_EQ(DayTotal(), Currency(30000));
    // The closing receipt is the last thing printed. The amount to deposit is the counted cash
    // less the float: 58,000 − 30,000 = 28,000.
    EXPECT_TRUE(Journal().back().contains(u"預入金"_s + WideMoney10(Currency(28000)) + u"\n\n"_s));

    // The next business start must pick up the float as its carry-over, which ties the closing to
    // the following day's opening balance.
    TClock::Pin(QDateTime(Day().addDays(1), QTime(18, 0)));
    ASSERT_TRUE(Suitou().KurikosiCheck());
    EXPECT_EQ(Suitou().SuitouRows(Day().addDays(1), icKurikosi)[0].Kingaku, Currency(30000));
}

TEST_F(ClosingCountTest, NoDifferenceAndNoFloatWriteOnlyThePayOut)
{
    TClosingCount closing = Closing();
    TClosingFigures figures = closing.Open();
    // One 500 coin more than the usual count makes it exact. The float is left as Open gave it,
    // and no float row is expected.
    figures.Kinshu = {5, 1, 0, 3, 1, 0, 0, 0, 0, 0};   // 58,500
    Prompts->Answers = {idYes};
    ASSERT_EQ(closing.Close(figures), TClosingResult::Closed);
    EXPECT_EQ(Prompts->Prompts.size(), 1u) << "no difference, no question";
    const std::vector<TSuitouRow> rows = Suitou().SuitouRows(Day());
    ASSERT_EQ(rows.size(), 4u);
    // With no difference row before it, the pay-out takes 23:45:00 itself instead of the following
    // second.
    EXPECT_EQ(rows.back().DateTime, At(23, 45));
    EXPECT_EQ(rows.back().Kingaku, Currency(-58500));
    // Everything counted was paid out and nothing put back: 58,500 − 58,500 = 0.
    EXPECT_EQ(DayTotal(), Currency(0));
    EXPECT_EQ(Suitou().GetJunbikin(Day()), Currency(0));
}

TEST_F(ClosingCountTest, QuestionsComeBeforeAnythingIsWrittenOrSent)
{
    // Both settings are on for this test, whose list of sends below includes the report mail and
    // the order-back mails.
    MailPreset.SendReportWhenTerminate = true;
    SystemPreset.SendCompanionMail = true;
    QStringList sent;
    TClosingCount closing = Closing(Recording(sent));
    TClosingFigures figures = closing.Open();
    figures.Kinshu = Count58000();
    // The first set declines the closing, the second accepts it but declines recording the
    // difference. Either way the three rows of the day stay alone, and the same figures can be
    // used for another try.
    for (const std::deque<int>& answers : {std::deque<int>{idNo}, std::deque<int>{idYes, idNo}}) {
        Prompts->Answers = answers;
        EXPECT_EQ(closing.Close(figures), TClosingResult::Declined);
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(Suitou().SuitouRows(Day()).size(), 3u);
    }
    // The declined runs left their questions in the list; without clearing it the count and the
    // indexes below would include them.
    Prompts->Prompts.clear();
    Prompts->Answers = {idYes, idYes, idYes};
    ASSERT_EQ(closing.Close(figures), TClosingResult::Closed);
    const QString day = Day().toString(Qt::ISODate);
    // The list is compared in order: report mail, order-back mails, web data, accounts, and the
    // sales data last, after its own question. The mail's size is checked against the document
    // built from the same figures.
    EXPECT_EQ(sent, (QStringList{u"mail "_s + QString::number(closing.Document(figures).size()), u"orderback"_s,
                                 u"web "_s + day + u" 6"_s, u"kaikei "_s + day, u"sales "_s + day}));
    // Closing, difference and sales data are the three questions answered above; the fourth prompt
    // is the notice that the transfer went out.
    ASSERT_EQ(Prompts->Prompts.size(), 4u);
    EXPECT_EQ(Prompts->Prompts[2].Text, u"売上データを転送しますか？"_s);
    EXPECT_EQ(Prompts->Prompts[3].Text, u"売上データを転送しました"_s);
}

// A transfer that failed (and said why) is not followed by the word that it went out.
TEST_F(ClosingCountTest, AFailedTransferIsNotReportedAsSent)
{
    QStringList sent;
    TClosingSends sends = Recording(sent);
    // This replaces the recording callback, so the transfer is tried and reports failure, and
    // nothing about it reaches the list.
    sends.SalesData = [](const QDate&) { return false; };
    TClosingCount closing = Closing(std::move(sends));
    TClosingFigures figures = closing.Open();
    figures.Kinshu = Count58000();
    Prompts->Answers = {idYes, idYes, idYes};
    // The closing counts as done even though the transfer fails, since its rows are already
    // written by then.
    ASSERT_EQ(closing.Close(figures), TClosingResult::Closed);
    for (const TRecordedPrompt& p : Prompts->Prompts) EXPECT_NE(p.Text, u"売上データを転送しました"_s);
    EXPECT_EQ(Prompts->Prompts.back().Text, u"売上データを転送しますか？"_s);
}

const QString ReceiptsPendingText = u"レシートの印刷が終わっていません。\r\nプリンターを確認してください。\r\n\r\n"
                                   "もう一度印刷の終わりを待ちますか？\r\n（いいえ：待たずに売上データを転送します）"_s;

// One way the wait for the printer can go. The answers here cover only the questions about pending
// receipts; the test puts the three ordinary ones in front of them.
struct TStuckQueueCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* Name;
    bool FixedAfterFirstQuestion;   // the staff mend the printer while the question is up
    std::deque<int> Answers;        // after the closing, the difference and the sales data
    int Questions;                  // times the pending receipts were told
};

class ClosingStuckQueueTest : public ClosingCountTest, public ::testing::WithParamInterface<TStuckQueueCase> {};

// A printer that holds the day's last receipts does not hold the closing: after a bounded wait
// the staff are asked; "はい" waits again, "いいえ" sends the sales data without them.
TEST_P(ClosingStuckQueueTest, IsToldAndTheStaffWaitAgainOrGoOn)
{
    const TStuckQueueCase& c = GetParam();
    QStringList sent;
    TClosingSends sends = Recording(sent);
    // The queue looks at the recorded prompts to decide: it is never idle before the first
    // question about it, so the first wait always runs out. In the mended case it turns idle as
    // soon as that question has been shown.
    sends.ReceiptQueueIdle = [&] {
        return c.FixedAfterFirstQuestion && std::any_of(Prompts->Prompts.begin(), Prompts->Prompts.end(), [](const TRecordedPrompt& p) {
                   return p.Text == ReceiptsPendingText;
               });
    };
    // Each wait has to run to its end here, so it is made short to keep the test quick.
    sends.ReceiptQueueWait = std::chrono::milliseconds(20);
    TClosingCount closing = Closing(std::move(sends));
    TClosingFigures figures = closing.Open();
    figures.Kinshu = Count58000();
    // Closing, difference and sales data are accepted first, because the receipts are asked about
    // only after the staff agree to the transfer.
    Prompts->Answers = {idYes, idYes, idYes};
    Prompts->Answers.insert(Prompts->Answers.end(), c.Answers.begin(), c.Answers.end());
    ASSERT_EQ(closing.Close(figures), TClosingResult::Closed);
    EXPECT_TRUE(sent.contains(u"sales "_s + Day().toString(Qt::ISODate)));
    QStringList texts;
    for (const TRecordedPrompt& p : Prompts->Prompts) texts << p.Text;
    EXPECT_EQ(texts.count(ReceiptsPendingText), c.Questions);
    EXPECT_EQ(texts.last(), u"売上データを転送しました"_s);
}

// In the first case "はい" starts a second wait that also runs out, and "いいえ" goes on: two
// questions. In the second, "はい" starts a wait that finds the queue idle: one question. Both end
// with the sales data sent.
INSTANTIATE_TEST_SUITE_P(Cases, ClosingStuckQueueTest,
                         ::testing::Values(TStuckQueueCase{"StuckWaitOnceMoreThenGoOn", false, {idYes, idNo}, 2},
                                           TStuckQueueCase{"MendedTheSecondWaitSeesThemOut", true, {idYes}, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ClosingCountTest, RefusesWithoutItsSumsTwiceOrAboveTheCash)
{
    QStringList sent;
    TClosingCount closing = Closing(Recording(sent));
    TClosingFigures figures = closing.Open();
    figures.Kinshu = Count58000();
    // Each copy breaks one condition only: sums that were not read, or a float of 58,001, one yen
    // above the counted 58,000.
    TClosingFigures unread = figures;
    unread.Sums.Read = false;
    TClosingFigures tooMuch = figures;
    tooMuch.Junbikin = Currency(58001);
    for (const TClosingFigures& f : {unread, tooMuch}) {
        // Yes is ready for both questions, so a result of Refused cannot come from a declined one.
        Prompts->Answers = {idYes, idYes};
        EXPECT_EQ(closing.Close(f), TClosingResult::Refused);
    }
    EXPECT_EQ(Suitou().SuitouRows(Day()).size(), 3u);
    Prompts->Answers = {idYes, idYes};
    ASSERT_EQ(closing.Close(figures), TClosingResult::Closed);
    // Another opening sees the day closed; a closing already on its way is refused too.
    EXPECT_TRUE(Closing().Open().Sums.Done);
    Prompts->Answers = {idYes, idYes};
    sent.clear();
    // These figures were read before the day was closed and still say it is open, so they cannot
    // stop the second attempt themselves. It ends as Failed rather than Refused, sends nothing and
    // leaves a single pay-out row.
    EXPECT_EQ(closing.Close(figures), TClosingResult::Failed);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(Suitou().SuitouRows(Day(), icSimeShukkin).size(), 1u);
}

// Builds the expected texts by hand from the same day's numbers and compares them as Shift-JIS
// bytes, so neither the database nor the devices are needed. The clock is pinned because the print
// time is part of the text.
TEST(SimeShukkinTextTest, GoldenShiftJisBytes)
{
    TPinnedClock pin(QDateTime(QDate(2026, 3, 12), QTime(23, 45)));
    TClosingFigures f;
    f.Sums = {.Turisen = Currency(30000), .InCash = Currency(0), .OutCash = Currency(-5000), .UriageTotal = Currency(43500),
              .UriageCash = Currency(33500), .Read = true};
    f.Kinshu = {5, 1, 0, 3, 0, 0, 0, 0, 0, 0};
    f.Junbikin = Currency(30000);
    for (const int width : {42, 48}) {
        SCOPED_TRACE(width);
        const TReceiptText text(width);
        // The body is 40 columns wide on both papers: 20 for the label and 20 for the amount. Only
        // the left margin changes, 4 columns on the wide paper and 1 on the narrow one.
        const QString pad(width == 48 ? 4 : 1, u' ');
        const QString rule = QString(width, u'-') + u'\n';
        // Labels are right-aligned by their Shift-JIS length, because a full-width character takes
        // two bytes and two columns. "入金合計" has 4 characters but 8 bytes, so 12 spaces go before
        // it; counting characters would shift the amounts.
        const auto line = [&](const QString& label, const QString& amount) {
            return pad + QString(20 - ShiftJisLength(label), u' ') + label + amount + u'\n';
        };
        // The name is right-aligned in 10 columns and the count in 4, with 3 spaces on either side
        // of the count. With the amount's 20 columns that again makes 40.
        const auto denomination = [&](const QString& name, int n, const QString& amount) {
            return pad + QString(10 - ShiftJisLength(name), u' ') + name + u"   "_s + u"%1"_s.arg(n, 4) + u"   "_s + amount + u'\n';
        };
        const QString zero = u"　　　　　　　　￥０"_s;
        const QString totals = line(u"釣り銭入金"_s, u"　　　￥３０，０００"_s) + line(u"入金合計"_s, zero)
                               + line(u"出金合計"_s, u"　　　－￥５，０００"_s);
        const QString counts = rule + denomination(u"一万円"_s, 5, u"　　　￥５０，０００"_s)
                               + denomination(u"五千円"_s, 1, u"　　　　￥５，０００"_s) + denomination(u"二千円"_s, 0, zero)
                               + denomination(u"千円"_s, 3, u"　　　　￥３，０００"_s) + denomination(u"五百円"_s, 0, zero)
                               + denomination(u"百円"_s, 0, zero) + denomination(u"五十円"_s, 0, zero)
                               + denomination(u"十円"_s, 0, zero) + denomination(u"五円"_s, 0, zero)
                               + denomination(u"一円"_s, 0, zero) + rule;
        const QString result = line(u"レジ内現金"_s, u"　　　￥５８，０００"_s) + line(u"現金不足分"_s, u"　　　　　－￥５００"_s);
        const QString closed = line(u"締め出金"_s, u"　　　￥５８，０００"_s) + line(u"翌日釣銭準備金"_s, u"　　　￥３０，０００"_s)
                               + line(u"預入金"_s, u"　　　￥２８，０００"_s) + u'\n';
        const QString store = QString((width - 8) / 2, u' ') + u"銀座本店\n\n"_s;
        const QString stamp = u"\n\n       印刷日時  2026/03/12 23:45\n"_s;
        // "点検レシート" and "精算レシート" are 12 bytes, 24 at double size.
        const QString checkHeader = QString((width - 24) / 2, u' ') + u"\x1b|4C点検レシート\x1b|1C"_s + stamp + store;
        const QString closeHeader = QString((width - 24) / 2, u' ') + u"\x1b|4C精算レシート\x1b|1C"_s + stamp + store;
        // The check receipt names the total sales "売上合計" and stops after the difference. The
        // closing receipt says "当日売上" and goes on with the pay-out, the float and the deposit.
        EXPECT_EQ(ToShiftJis(SimeCheckReceiptText(text, u"銀座本店"_s, f, u"<CUT>"_s)),
                  ToShiftJis(checkHeader + totals + line(u"売上合計"_s, u"　　　￥４３，５００"_s)
                             + line(u"現金売上"_s, u"　　　￥３３，５００"_s) + counts + result + u"\n    印\n\n<CUT>"_s));
        const QString body = totals + line(u"当日売上"_s, u"　　　￥４３，５００"_s) + line(u"現金売上"_s, u"　　　￥３３，５００"_s)
                             + counts + result + closed;
        EXPECT_EQ(ToShiftJis(SimeClosingReceiptText(text, u"銀座本店"_s, f, u"<CUT>"_s)),
                  ToShiftJis(closeHeader + body + u"    印\n\n<CUT>"_s));
        // The mail document shares the body of the closing receipt but has no title, print time,
        // store name, seal mark or paper cut. It starts with a rule and ends its lines with CR LF.
        EXPECT_EQ(ToShiftJis(SimeShukkinDocumentText(text, f)), ToShiftJis(QString(rule + body).replace(u"\n"_s, u"\r\n"_s)));
    }
}

TEST_F(ClosingCountTest, StaffCountAShortageAndCloseOnTheScreen)
{
    QStringList sent;
    TClosingCount closing = Closing(Recording(sent));
    TSimeShukkinForm form(closing);
    Prompts->Answers = {idOK, idYes, idYes, idNo};   // the float warning, the closing, the difference, no sales data
    const int result = DriveModal([&] { return form.Execute(); }, {[&form](QWidget* w) {
        // Selecting everything first makes the typed digits replace the value in the field instead
        // of being added to it.
        const auto type = [w](const QString& name, const QString& digits) {
            auto* field = Child<QLineEdit>(w, name);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, digits);
        };
        // The fields follow the order of the denominations, so 1, 2 and 4 are 10,000, 5,000 and
        // 1,000; the third, 2,000, stays at zero.
        type(u"DBEdit1"_s, u"5"_s);
        type(u"DBEdit2"_s, u"1"_s);
        type(u"DBEdit4"_s, u"3"_s);
        EXPECT_EQ(Child<TEditCurrency>(w, u"RegiCashTotal"_s)->Value(), Currency(58000));
        EXPECT_EQ(Child<TEditCurrency>(w, u"CashDifference"_s)->Value(), Currency(-500));
        EXPECT_EQ(Child<QLineEdit>(w, u"CashDifference"_s)->palette().color(QPalette::Text), QColor(Qt::red));
        type(u"Junbikin"_s, u"60000"_s);
        // Moving the focus away is what has the float checked. 60,000 is more than the counted
        // 58,000, so the warning uses up the first answer and the field goes back to zero.
        Child<QLineEdit>(w, u"DBEdit1"_s)->setFocus();
        EXPECT_EQ(Child<TEditCurrency>(w, u"Junbikin"_s)->Value(), Currency()) << "the float above the cash is reset";
        type(u"Junbikin"_s, u"30000"_s);
        Child<QLineEdit>(w, u"DBEdit1"_s)->setFocus();
        EXPECT_FALSE(form.GetSimeShukkinDocument().isEmpty());
        Grab(w, u"closing-count-shortage"_s);
        QTest::mouseClick(Child<QPushButton>(w, u"ExecButton"_s), Qt::LeftButton);
    }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"翌日釣銭準備金がレジ内現金を超えています"_s);
    EXPECT_EQ(DayTotal(), Currency(30000));
    EXPECT_EQ(DrawerOpenings().back(), int(dsAmountCheck));

    // Opened again the day shows as closed; the check still prints.
    TClosingCount again = Closing();
    // A new form on a new closing reads everything from the stored day, so what it shows does not
    // depend on the first form.
    TSimeShukkinForm second(again);
    DriveModal([&] { return second.Execute(); }, {[](QWidget* w) {
        EXPECT_TRUE(Child<QLabel>(w, u"DoneLabel"_s)->isVisible());
        EXPECT_FALSE(Child<QPushButton>(w, u"ExecButton"_s)->isEnabled());
        QTest::mouseClick(Child<QPushButton>(w, u"CheckButton"_s), Qt::LeftButton);
    }});
    EXPECT_TRUE(Journal().back().contains(u"点検レシート"_s));
    EXPECT_EQ(Suitou().GetSimeShukkin(Day())->Kinshu, Count58000()) << "the count is kept";
}

// The difference is coloured by its sign and keeps the font of the figures beside it, both
// as the screen opens and once the count changes it.
TEST_F(ClosingCountTest, TheDifferenceIsDrawnInTheFontOfItsNeighbours)
{
    TClosingCount closing = Closing();
    TSimeShukkinForm form(closing);
    DriveModal([&] { return form.Execute(); }, {[](QWidget* w) {
        auto* difference = Child<QLineEdit>(w, u"CashDifference"_s);
        auto* register_ = Child<QLineEdit>(w, u"RegiCashTotal"_s);
        const auto same = [&](const char* when) {
            // Pending style and layout events are handled first, so the fonts and heights compared
            // are the ones really drawn.
            QApplication::processEvents();
            EXPECT_EQ(difference->font().toString().toStdString(), register_->font().toString().toStdString()) << when;
            EXPECT_EQ(difference->height(), register_->height()) << when;
        };
        same("opened");
        auto* count = Child<QLineEdit>(w, u"DBEdit1"_s);
        count->setFocus();
        count->selectAll();
        // Five 10,000 notes are 50,000, which is 8,500 short of the expected cash, so the colour
        // of the difference is set again after the screen has opened.
        QTest::keyClicks(count, u"5"_s);
        EXPECT_EQ(difference->palette().color(QPalette::Text), QColor(Qt::red)) << "a shortage";
        same("counted");
        Child<QPushButton>(w, u"CancelButton"_s)->click();
    }});
}

// A practice terminal only checks the count: "精算" stays disabled and the check receipt says
// "練習モード".
TEST_F(ClosingCountTest, PracticeOnlyChecksTheCount)
{
    SetPracticeMode(true);
    // Practice mode outlives the test's own objects, so the guard switches it off even when an
    // ASSERT leaves early; later tests would otherwise run in it.
    const auto normal = qScopeGuard([] { SetPracticeMode(false); });
    TClosingCount closing = Closing();
    TSimeShukkinForm form(closing);
    DriveModal([&] { return form.Execute(); }, {[](QWidget* w) {
        EXPECT_FALSE(Child<QPushButton>(w, u"ExecButton"_s)->isEnabled());
        QTest::mouseClick(Child<QPushButton>(w, u"CheckButton"_s), Qt::LeftButton);
    }});
    ASSERT_FALSE(Journal().isEmpty());
    EXPECT_TRUE(Journal().back().contains(u"点検レシート"_s));
    EXPECT_TRUE(Journal().back().contains(u"\n\n練習モード\n"_s));
}

} // namespace
