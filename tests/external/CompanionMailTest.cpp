// The casts' order-back mails: the accumulation periods, the paid minutes of a day, the mail
// text of one cast with her day and period blocks, and one mail per cast with an address sent
// to a real SMTP server on loopback.

#include "app/SystemPreset.h"
#include "external/CompanionMailModule.h"
#include "platform/Clock.h"
#include "platform/mail/MimeMessage.h"
#include "support/LoopbackSmtpServer.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

#include <algorithm>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// One call of CalcOrderBackPeriod and its expected result. UpdateDate is the setting that selects
// how periods are cut: in the table 0 is the calendar month, 10 and 15 cut the month into parts,
// and 7 and 1 are weeks ending on Sunday and on Monday.
struct TPeriodCase {
    const char* Why;
    QDate D;
    int UpdateDate;
    bool OneCast;
    TOrderBackDates Period;
};

// With 10, the 31st belongs to the third part, 21 to 31, and does not start a fourth. August 5,
// 2026 is a Wednesday, so the week ending on Sunday is 3 to 9 and the one ending on Monday is 4 to
// 10. For one cast the period stops the day before the date, except on the 1st, where that would
// leave no day at all.
const TPeriodCase PeriodCases[] = {
    {"月末: the calendar month", QDate(2026, 2, 14), 0, false, {QDate(2026, 2, 1), QDate(2026, 2, 28)}},
    {"10日毎 on the 10th", QDate(2026, 5, 10), 10, false, {QDate(2026, 5, 1), QDate(2026, 5, 10)}},
    {"10日毎 on the 20th", QDate(2026, 5, 20), 10, false, {QDate(2026, 5, 11), QDate(2026, 5, 20)}},
    {"10日毎 on the 31st", QDate(2026, 5, 31), 10, false, {QDate(2026, 5, 21), QDate(2026, 5, 31)}},
    {"15日毎 on the 16th", QDate(2026, 2, 16), 15, false, {QDate(2026, 2, 16), QDate(2026, 2, 28)}},
    {"日曜日 on a Wednesday", QDate(2026, 8, 5), 7, false, {QDate(2026, 8, 3), QDate(2026, 8, 9)}},
    {"日曜日 on a Sunday", QDate(2026, 8, 9), 7, false, {QDate(2026, 8, 3), QDate(2026, 8, 9)}},
    {"月曜日 on a Wednesday", QDate(2026, 8, 5), 1, false, {QDate(2026, 8, 4), QDate(2026, 8, 10)}},
    {"one cast, 月末, on the 1st: the 1st only", QDate(2026, 8, 1), 0, true, {QDate(2026, 8, 1), QDate(2026, 8, 1)}},
    {"one cast, 月末, on the 15th: up to the day before", QDate(2026, 8, 15), 0, true, {QDate(2026, 8, 1), QDate(2026, 8, 14)}},
};

TEST(CompanionMailPeriodTest, ThePeriodHoldingTheDate)
{
    for (const TPeriodCase& c : PeriodCases)
        EXPECT_EQ(CalcOrderBackPeriod(c.D, c.UpdateDate, c.OneCast), c.Period) << c.Why;
}

TEST(CompanionMailPeriodTest, PaidMinutesInTheCastWindow)
{
    // The window runs from 19:00 to 2:00. An end earlier than the start means the next morning,
    // which makes 7 hours or 420 minutes at most. The last value is the unit in minutes that paid
    // time is rounded down to.
    const TOrderBackWorkRule rule{QTime(6, 0), QTime(19, 0), QTime(2, 0), 30};
    const QDate d(2026, 8, 5), next = d.addDays(1);
    // Time out is taken off before rounding: 19:00 to 1:29 is 389 minutes, less 20 is 369, rounded
    // down to 360. In the last case 30 minutes present less 60 out would be -30, and the result
    // stops at 0. Empty Out and In mean she never went out.
    const struct {
        const char* Why;
        QDateTime Start, End, Out, In;
        int Minutes;
    } cases[] = {
        {"389 minutes with 20 out in units of 30", QDateTime(d, QTime(19, 0)), QDateTime(d.addDays(1), QTime(1, 29)),
         QDateTime(d, QTime(21, 0)), QDateTime(d, QTime(21, 20)), 360},
        {"narrowed to the window at both ends", QDateTime(d, QTime(18, 0)), QDateTime(next, QTime(3, 0)), {}, {}, 420},
        {"a clock-out after midnight", QDateTime(d, QTime(20, 0)), QDateTime(next, QTime(0, 30)), {}, {}, 270},
        {"out longer than present counts nothing", QDateTime(d, QTime(20, 0)), QDateTime(d, QTime(20, 30)),
         QDateTime(d, QTime(20, 0)), QDateTime(d, QTime(21, 0)), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(OrderBackWorkMinutes(rule, c.Start, c.End, c.Out, c.In), c.Minutes) << c.Why;
}

// With the weekly setting used below, its period is August 3 to 9, so records of Monday the 3rd
// count in the period but not in the day.
const QDate MailDay(2026, 8, 5);   // a Wednesday

// Holds one week of data for four casts and a sender whose account and log belong to the test.
// Tests point Account at a server, send through Module(), wait for the sender and then look at
// Lines, Pending or the server.
class CompanionMailTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        // SystemPreset is shared by the whole program, so TearDown has to put it back.
        SystemPreset.UpdateTime = QTime(6, 0);
        SystemPreset.StartTimeCast = QTime(19, 0);
        SystemPreset.EndTimeCast = QTime(2, 0);
        SystemPreset.PaymentBaseTimeCast = 30;
        SystemPreset.CompanionMailUpdateDate = 7;
        // SendOrderBackReport is given no date, so the clock must be fixed. 2:00 on the 6th is the
        // end of the cast window and still before UpdateTime.
        TClock::Pin(QDateTime(MailDay.addDays(1), QTime(2, 0)));
        TTestDataBuilder data(Db());
        // Item 100 is flagged and never ordered, yet the report lists it at zero. Item 300 is
        // ordered, but its back is zero in points and charge, and it gets no line. The adjustment
        // is dated two days before MailDay, so it appears in the period block only.
        data.Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = QString()}).Cast({.Code = 3, .Name = u"桜"_s})
            .Cast({.Code = 4, .Name = u"桃"_s})
            .MenuItem({.Code = 100, .Name = u"本指名"_s})
            .MenuItem({.Code = 200, .Name = u"ドリンク"_s, .Price = Currency(1000)})
            .MenuItem({.Code = 300, .Name = u"フード"_s, .Price = Currency(1000)})
            .Execute(u"UPDATE \"MenuItem\" SET \"NominateResultFlag\" = 1 WHERE \"Code\" = 100"_s)
            .BackPoint(100, 0, Currency(1), Currency(500))
            .BackPoint(200, 0, Currency::FromDouble(0.5), Currency(100))
            .BackPoint(300, 0, Currency(0), Currency(0))
            .Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = QDateTime(MailDay, QTime(20, 0)),
                     .CheckOutTime = QDateTime(MailDay, QTime(23, 0)), .Person = 2})
            .UriageOrder(1, {.MenuCode = 200, .Quantity = 1, .Price = Currency(1000), .Tanto = 1,
                             .DateTime = QDateTime(MailDay, QTime(21, 0))})
            .UriageOrder(1, {.MenuCode = 300, .Quantity = 1, .Price = Currency(1000), .Tanto = 1,
                             .DateTime = QDateTime(MailDay, QTime(21, 5))})
            .Row(u"OrderBackAdjust"_s, {{u"DataDate"_s, MailDay.addDays(-2)}, {u"CompanionCode"_s, 1},
                                        {u"BackPoint"_s, 2.0}, {u"BackCharge"_s, 1000.0}});
        // Only casts 1 and 2 have both an address and the flag set. Cast 3 is flagged without an
        // address and cast 4 has an address without the flag, so two mails are expected from a
        // closing.
        Exec(u"UPDATE \"Companion\" SET \"MailAddress\" = 'hanako@example.jp', \"SendMailFlag\" = 1 WHERE \"Code\" = 1"_s);
        Exec(u"UPDATE \"Companion\" SET \"MailAddress\" = 'no2@example.jp', \"SendMailFlag\" = 1 WHERE \"Code\" = 2"_s);
        Exec(u"UPDATE \"Companion\" SET \"MailAddress\" = '', \"SendMailFlag\" = 1 WHERE \"Code\" = 3"_s);
        Exec(u"UPDATE \"Companion\" SET \"MailAddress\" = 'momo@example.jp', \"SendMailFlag\" = 0 WHERE \"Code\" = 4"_s);
        // Cast 1: today 19:00 to 1:29 with 20 minutes out; Monday without clock-out.
        Exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\", \"EndTime\", \"OutTime\", \"InTime\") "
             "VALUES ('2026-08-05', 1, '2026-08-05 19:00:00', '2026-08-06 01:29:00', '2026-08-05 21:00:00', '2026-08-05 21:20:00')"_s);
        // A day without EndTime counts as a day attended but adds no working time: the period
        // shows 2 days and still 6:00.
        Exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\") VALUES ('2026-08-03', 1, '2026-08-03 19:00:00')"_s);
        Account.From = u"club@example.jp"_s;
        Account.Smtp.Host = u"127.0.0.1"_s;
        // The account is fetched through a function and not handed over once, so a test can change
        // the port after SetUp, even between two sends.
        Sender = std::make_unique<TReportMailSender>(Pending, [this] { return Account; },
                                                     [this](const QString& line) { Lines << line; });
    }
    void TearDown() override
    {
        // The sender goes first, while Pending, the database and the members its callbacks use
        // still exist.
        Sender.reset();
        TClock::Release();
        SystemPreset = {};
        TSchemaFixture::TearDown();
    }
    TCompanionMailModule Module() { return TCompanionMailModule(Db(), *Sender); }

    TMailAccount Account;
    TPendingSends Pending{Db(), u"register-1"_s};
    std::unique_ptr<TReportMailSender> Sender;
    // Written by the sender's log callback, so it is read only after WaitUntilIdle.
    QStringList Lines;
    TPromptsInstalled Prompts;
};

TEST_F(CompanionMailTest, TheTextHasTheDayAndThePeriod)
{
    const QString text = Module().MakeOrderBackReport(1, u"花子"_s, false, MailDay);
    // The day has one drink at 0.50 points and ¥100. The period adds the adjustment: 0.50 + 2.00 =
    // 2.50 points and 100 + 1,000 = ¥1,100.
    const QStringList expected{
        u"花子 様"_s, QString(), u"オーダーバック集計"_s, u"2026/08/05"_s,
        u"勤務時間 6:00"_s, QString(), u"   POINT  チャージ"_s, QString(20, u'-'),
        u"本指名"_s, u"    0.00        ¥0"_s,
        u"ドリンク"_s, u"    0.50      ¥100"_s,
        QString(20, u'-'), u"合計"_s, u"    0.50      ¥100"_s,
        QString(), u"8/3〜8/9 累計"_s, u"出勤日数 2日"_s,
        u"勤務時間 6:00"_s, QString(), u"   POINT  チャージ"_s, QString(20, u'-'),
        u"本指名"_s, u"    0.00        ¥0"_s,
        u"ドリンク"_s, u"    0.50      ¥100"_s,
        u"バック調整"_s, u"    2.00    ¥1,000"_s,
        QString(20, u'-'), u"合計"_s, u"    2.50    ¥1,100"_s, QString(),
    };
    // The empty last element stands for the line break that ends the text.
    EXPECT_EQ(text.split(u"\r\n"_s), expected);
    EXPECT_FALSE(text.contains(u"精算金額"_s)) << "no sales share without its setting";
    // A cast without a name is addressed by her number.
    EXPECT_TRUE(Module().MakeOrderBackReport(2, QString(), false, MailDay).startsWith(u"No.2\r\n"_s));

    SystemPreset.SendCompanionSales = true;
    const QStringList withSales = Module().MakeOrderBackReport(1, u"花子"_s, false, MailDay).split(u"\r\n"_s);
    // The last three elements are the two sales lines and the empty one after the final line
    // break.
    EXPECT_EQ(withSales.mid(withSales.size() - 3), (QStringList{u"精算金額        ¥0"_s, u"(内修正分 ¥0)"_s, QString()}));
}

// The closing's mails against a mail server that is not there: one message to the staff, the
// mails kept; the next send time delivers them over one connection.
TEST_F(CompanionMailTest, TheClosingsMailsWaitForTheServer)
{
    // Port 1 stands for a server that does not answer, so both mails fail.
    Account.Smtp.Port = 1;
    Module().SendOrderBackReport(0);
    // Sending goes on after the call returns. Without the wait, the prompt and the kept mails
    // would be checked too early.
    Sender->WaitUntilIdle();
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_TRUE(Prompts->Prompts[0].Text.startsWith(u"オーダーバック集計メールを送信できませんでした（2通）\r"_s))
        << Prompts->Prompts[0].Text.toStdString();
    EXPECT_TRUE(Prompts->Prompts[0].Text.endsWith(u"\r次の送信時刻か次回の起動時に送信し直します"_s));
    // A failed mail stays stored, which is what lets SendPending deliver it later.
    EXPECT_EQ(Pending.Mails(pmMessage).size(), 2u);

    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    Sender->SendPending();
    Sender->WaitUntilIdle();
    EXPECT_EQ(smtp.Count(), 2);
    EXPECT_TRUE(Pending.Mails(pmMessage).empty());
    // Only the last two lines are compared, since the failed attempt may have logged lines before
    // them.
    EXPECT_EQ(Lines.mid(Lines.size() - 2),
              (QStringList{u"オーダーバック通知：<hanako@example.jp>へ送信"_s, u"オーダーバック通知：<no2@example.jp>へ送信"_s}));
}

TEST_F(CompanionMailTest, OneMailPerCastWithAnAddress)
{
    TLoopbackSmtpServer smtp;
    Account.Smtp.Port = smtp.Port;
    Module().SendOrderBackReport(0);
    Sender->WaitUntilIdle();
    // Sorted here, as are the recipients below, so that the test does not depend on which cast is
    // served first.
    Lines.sort();
    EXPECT_EQ(Lines, (QStringList{u"オーダーバック通知：<hanako@example.jp>へ送信"_s, u"オーダーバック通知：<no2@example.jp>へ送信"_s}));
    // The server numbers its messages from 1, and the reads below need both to be there.
    ASSERT_EQ(smtp.Count(), 2);
    QStringList to{QString::fromLatin1(smtp.Envelope(1)), QString::fromLatin1(smtp.Envelope(2))};
    to.sort();
    EXPECT_EQ(to, (QStringList{u"from club@example.jp\nto hanako@example.jp\n"_s, u"from club@example.jp\nto no2@example.jp\n"_s}));
    // Either cast's mail may be the first. The two headers checked here don't depend on the
    // recipient.
    const TMimeMessage mail = TMimeMessage::Parse(smtp.Message(1));
    EXPECT_EQ(mail.Header("Subject"), "=?ISO-2022-JP?B?GyRCJSohPCVAITwlUCVDJS89ODdXGyhC?=");
    EXPECT_EQ(mail.Header("Content-Type"), "text/plain; charset=ISO-2022-JP");

    // From the register: one cast, the period up to the day before; none for a cast not marked.
    Lines.clear();
    // Cast 4 is asked for first and sends nothing, so the one line and the third message both come
    // from cast 1.
    Module().SendOrderBackReport(4);
    Module().SendOrderBackReport(1);
    Sender->WaitUntilIdle();
    EXPECT_EQ(Lines, QStringList{u"オーダーバック通知：<hanako@example.jp>へ送信"_s});
    ASSERT_EQ(smtp.Count(), 3);
    EXPECT_EQ(smtp.Envelope(3), "from club@example.jp\nto hanako@example.jp\n");
}

} // namespace
