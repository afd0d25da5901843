// The web reporting posts against a loopback HTTP server that records each request: the exact
// bodies and headers of the commands, the order of the closing's posts, failures logged with
// the server's answer, an empty address switching everything off, and a server that never
// answers ending at the time-out.

#include "LoopbackServer.h"

#include "app/SystemPreset.h"
#include "external/ServerApiModule.h"
#include "payroll/CastSalary.h"
#include "platform/Clock.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

#include <QCoreApplication>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Drives the web reporting module end to end. SetUp writes one small business day into the
// database, Open joins a fresh sender and module to a loopback server, a test calls the module's
// commands, and Settle waits for the queue to empty before the recorded requests and the log lines
// are compared. The presets are globals shared with the code under test, so each test must leave
// them as TearDown does. The expected figures follow from the two sales SetUp books and from the
// live floor that Open supplies.
const QDate Day(2026, 8, 5);

class ServerApiModuleTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        SystemPreset.StoreNo = 12;
        // With the day change at 6:00, 05:00 on 2026-08-06 still belongs to Day; At() and the
        // change fund row of the accounting test depend on it.
        SystemPreset.UpdateTime = QTime(6, 0);
        // The index is the slot number, 1 to 5. Slots 4 and 5 fall after midnight, and zone 6 has
        // no send time here: it takes what is left from 1:00 to the day change.
        MailPreset.ServerSendTime[1] = QTime(21, 0);
        MailPreset.ServerSendTime[2] = QTime(22, 0);
        MailPreset.ServerSendTime[3] = QTime(23, 0);
        MailPreset.ServerSendTime[4] = QTime(0, 0);
        MailPreset.ServerSendTime[5] = QTime(1, 0);
        TTestDataBuilder data(Db());
        // Receipt 1 seats 2 guests from 20:00 to 21:30 for 10000, receipt 2 seats 3 from 22:10 to
        // 22:50 for 5000. The day totals 2 groups, 5 guests and 15000; changing a row here shifts
        // the expected bodies of several tests.
        data.Cast({.Code = 1, .Name = u"花子"_s, .RankNo = 2})
            .MenuItem({.Code = 500, .Name = u"本指名"_s, .CompanionSummaryClass = 1})
            .MenuItem({.Code = 501, .Name = u"同伴"_s, .CompanionSummaryClass = 6, .AccompanyFlag = 1})
            .Uriage({.ReceiptNo = 1, .Rptr = 3, .CheckInTime = At(20, 0), .CheckOutTime = At(21, 30), .Person = 2})
            .UriageSeisan(1, 1, 1, Currency(10000))
            .Uriage({.ReceiptNo = 2, .Rptr = 4, .CheckInTime = At(22, 10), .CheckOutTime = At(22, 50), .Person = 3})
            .UriageSeisan(2, 101, 1, Currency(5000));
        // Both items sit on receipt 1, so its 10000 is expected as shimei_uriage and the 5000 of
        // receipt 2 as free_uriage.
        Nominate(1, 500, 1);
        Nominate(1, 501, 2);
        // The row has a start and no end, so the cast still counts as working in zone 6, hours
        // after the last sale.
        Exec(u"INSERT INTO \"Kintai\" (\"DataDate\", \"CompanionCode\", \"StartTime\", \"Renew\") "
             "VALUES ('2026-08-05', 1, '2026-08-05 20:00:00', '2026-08-05 20:00:01')"_s);
    }
    void TearDown() override
    {
        // The module holds a reference to the sender, so it goes first. The sender can still log
        // while it ends and its callback writes to Lines, so it has to go before the members are
        // destroyed.
        Module.reset();
        Sender.reset();
        MailPreset = {};
        SystemPreset = {};
        TSchemaFixture::TearDown();
    }
    // Hours below 6 land on the next calendar date: At(21, 30) is 2026-08-05 21:30, At(1, 0) would
    // be 2026-08-06 01:00.
    static QDateTime At(int h, int m) { return QDateTime(h < 6 ? Day.addDays(1) : Day, QTime(h, m)); }
    // One nomination is three rows tied together by receipt and item number. Nominations on the
    // same receipt need different item numbers, as 1 and 2 in SetUp.
    void Nominate(qint64 receipt, int menu, int item)
    {
        TTestDataBuilder data(Db());
        data.Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, receipt}, {u"IndexNo"_s, item}})
            .Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, receipt}, {u"IndexNo"_s, item}, {u"SetNo"_s, 1},
                                           {u"ModeNo"_s, 1}, {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1},
                                           {u"StartTime"_s, At(20, 0)}, {u"Charge"_s, 0}})
            .Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, receipt}, {u"IndexNo"_s, item}, {u"SetNo"_s, 1},
                                          {u"ItemIndex"_s, 1}, {u"MenuCode"_s, menu}, {u"CompanionCode"_s, 1}});
    }
    // The module posting to server with a time-out of its own.
    void Open(TLoopbackServer& server, long totalSeconds = 10)
    {
        MailPreset.ServerApiUrl = server.Url(u"/api/"_s);
        // Drops the old module before its sender is replaced; a test may call Open again for a
        // second server.
        Module.reset();
        // The address is read through the callback and not copied here, so a test can clear the
        // preset after Open and the sender sees it.
        Sender = std::make_unique<TServerApiSender>(Pending, [] { return MailPreset.ServerApiUrl; },
                                                    [this](const QString& line) { Lines << line; },
                                                    TTransferLimits{.ConnectSeconds = 5, .TotalSeconds = totalSeconds});
        TServerApiServices services;
        // Fixed answers stand in for the running register: one open table with 4 guests and 3000
        // on it, which a zone's post adds to the booked sales only when the live floor applies.
        services.Live = [] { return TServerApiLive{1, 4, Currency(3000)}; };
        services.TenpoName = [] { return u"クラブ 月"_s; };
        services.CompanionName = [](int) { return u"花子"_s; };
        services.CompanionRank = [](int) { return 2; };
        Module = std::make_unique<TServerApiModule>(Db(), *Sender, services);
    }
    // Waits for the posts, then lets their log lines arrive.
    void Settle()
    {
        Sender->WaitUntilIdle();
        QCoreApplication::processEvents();
    }
    static QStringList Posts(const TLoopbackServer& server)
    {
        QStringList posts;
        // Path and body joined by one blank, in the order the server recorded them, so comparing
        // the lists checks the order of the posts as well.
        for (const QJsonObject& r : server.Requests()) posts << r[u"path"_s].toString() + u' ' + r[u"body"_s].toString();
        return posts;
    }

    static void ExpectPosts(const QStringList& posts, const QStringList& expected)
    {
        // Stops before the loop can index past the shorter list. It leaves only this helper; the
        // calling test runs on.
        ASSERT_EQ(posts.size(), expected.size());
        // The record's last change is stamped by the database: only its place is checked.
        for (int i = 0; i < posts.size(); ++i)
            EXPECT_EQ(posts[i].left(posts[i].indexOf(u"&renew="_s) < 0 ? -1 : posts[i].indexOf(u"&renew="_s) + 7).toStdString(),
                      expected[i].toStdString());
    }

    // Declared before the sender, which refers to it, and therefore destroyed after it.
    TPendingSends Pending{Db(), u"register-1"_s};
    std::unique_ptr<TServerApiSender> Sender;
    std::unique_ptr<TServerApiModule> Module;
    // Collects across calls of Open and is not cleared there, so a test with two servers finds the
    // newest line at the end.
    QStringList Lines;
};

// Zone 2 posted a tick after 22:00 takes the live floor; zone 1 posted then does not. The
// closing posts the aggregate before zone 6.
TEST_F(ServerApiModuleTest, TheSalesCommands)
{
    TLoopbackServer server(u"loopback_http.py"_s, {u"--answer"_s, u"result%3Dok"_s});
    Open(server);
    // Half a minute past the end of zone 2, as when the minute tick fires its post.
    TPinnedClock clock(At(22, 0).addSecs(30));
    Module->SendData(Day, 2);
    Module->SendData(Day, 1);
    Module->SendData(Day, 6);
    Settle();
    // Worked out from the same rows as the post, so the expected body holds no pay figure that a
    // change of the wage rules would break.
    const QString wages = CalcTotalSalary(Db(), Day, Day, false, false).ToString();
    // In zone 1, receipt 1 is seated but not yet settled at 21:00: 1 group and 2 guests in taizai,
    // nothing in goukei or uriage. Zone 2 adds the floor to it: 2 + 4 guests, 10000 + 3000. Zone 6
    // has nobody seated, yet its goukei and uriage carry the whole day, so these run up from the
    // day's start.
    EXPECT_EQ(Posts(server),
              (QStringList{
                  // 1 cast on, receipt 1 (its 同伴 item) left in the zone, plus one table of 4 guests and its 3000.
                  u"/api/set_realtime_sales store_no=12&data_date=2026-08-05&time_zone=2&shukkin=1&kinmu=1&douhan=1&"
                  "taizai_kumisuu=2&taizai_ninzuu=6&goukei_kumisuu=2&goukei_ninzuu=6&uriage=13000"_s,
                  u"/api/set_realtime_sales store_no=12&data_date=2026-08-05&time_zone=1&shukkin=1&kinmu=1&douhan=0&"
                  "taizai_kumisuu=1&taizai_ninzuu=2&goukei_kumisuu=0&goukei_ninzuu=0&uriage=0"_s,
                  // The nominated sale is receipt 1; the 同伴 item is no nomination of its own.
                  u"/api/set_aggregate_sales store_no=12&data_date=2026-08-05&uriage=15000&kumisuu=2&ninzuu=5&shukkin=1&"
                  "shimei_uriage=10000&free_uriage=5000&a_shimei=1&a_enchou=0&b_shimei=0&b_enchou=0&douhan=1&joshi_kyuuyo="_s
                      + wages,
                  u"/api/set_realtime_sales store_no=12&data_date=2026-08-05&time_zone=6&shukkin=1&kinmu=1&douhan=0&"
                  "taizai_kumisuu=0&taizai_ninzuu=0&goukei_kumisuu=2&goukei_ninzuu=5&uriage=15000"_s}));
    // The answer given as result%3Dok is logged as result=ok, with the escape undone.
    // SendData(Day, 6) accounts for the last two lines.
    EXPECT_EQ(Lines, (QStringList{u"時間帯2データ送信:result=ok"_s, u"時間帯1データ送信:result=ok"_s,
                                  u"売上データ送信:result=ok"_s, u"時間帯6データ送信:result=ok"_s}));
    const QJsonObject headers = server.Requests()[0][u"headers"_s].toObject();
    EXPECT_EQ(headers[u"accept"_s].toString(), u"text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"_s);
    EXPECT_EQ(headers[u"user-agent"_s].toString(), u"Mozilla/3.0 (compatible; Indy Library)"_s);
    EXPECT_EQ(headers[u"content-type"_s].toString(), u"application/x-www-form-urlencoded"_s);
}

// A day without sales: zeros and empty counts.
TEST_F(ServerApiModuleTest, ADayWithoutSales)
{
    TLoopbackServer server(u"loopback_http.py"_s, {});
    Open(server);
    TPinnedClock clock(At(12, 0));
    Module->SendData(Day.addDays(-1), 6);
    Settle();
    const QStringList posts = Posts(server);
    ASSERT_EQ(posts.size(), 2);
    // Counts such as kumisuu and shukkin come as 0, while ninzuu and the nomination fields come
    // with no value at all; the service must get the bare name, not a 0. The pay figure after the
    // last = is left open.
    EXPECT_TRUE(posts[0].startsWith(u"/api/set_aggregate_sales store_no=12&data_date=2026-08-04&uriage=0&kumisuu=0&"
                                    "ninzuu=&shukkin=0&shimei_uriage=&free_uriage=0&a_shimei=&a_enchou=&b_shimei=&"
                                    "b_enchou=&douhan=&joshi_kyuuyo="_s))
        << posts[0].toStdString();
}

TEST_F(ServerApiModuleTest, TheAccountingAttendanceAndMasterCommands)
{
    Exec(u"INSERT INTO \"SuitouOutKind\" (\"Code\", \"Name\") VALUES (2, 'お花代')"_s);
    Exec(u"INSERT INTO \"Eigyoubi\" (\"DataDate\") VALUES ('2026-08-05')"_s);
    // Payouts of kinds 2 and 5 stored negative; the change fund (kind -1) counts only as itself.
    Exec(u"INSERT INTO \"Suitou\" (\"DateTime\", \"InOutCode\", \"Kind\", \"Kingaku\", \"Memo\") VALUES "
         "('2026-08-05 20:00:00', 1, 2, -3000, NULL)"_s);
    Exec(u"INSERT INTO \"Suitou\" (\"DateTime\", \"InOutCode\", \"Kind\", \"Kingaku\", \"Memo\") VALUES "
         "('2026-08-05 20:10:00', 1, 5, -2000, NULL)"_s);
    Exec(u"INSERT INTO \"Suitou\" (\"DateTime\", \"InOutCode\", \"Kind\", \"Kingaku\", \"Memo\") VALUES "
         "('2026-08-06 05:00:00', 0, -1, 50000, '翌日釣銭準備金')"_s);
    TLoopbackServer server(u"loopback_http.py"_s, {});
    Open(server);
    // One call makes three posts: the totals, then one set_suitou for each payout kind. The total
    // turns the sign, 3000 + 2000 = 5000, while the single posts keep -3000 and -2000.
    Module->SendKaikei(Day);
    Module->SetKintai(Day, 1);
    Module->DelKintai(Day, 1);
    // Sends code -1 with the name del ahead of the kinds; the kind inserted above goes out among
    // them in code order.
    Module->SetSuitouOutKind();
    Module->SetTimeZone();
    Settle();
    ExpectPosts(Posts(server),
              (QStringList{
                  u"/api/set_kaikei store_no=12&data_date=2026-08-05&nissuu=1&uriage=15000&ruikei_uriage=15000&"
                  "shishutsu_goukei=5000&shime_shukkin=0&tsurisen_junbikin=50000&nyuukin_goukei=0&credit=5000&urikake=0"_s,
                  u"/api/set_suitou store_no=12&data_date=2026-08-05&shukkin_code=2&kingaku=-3000"_s,
                  u"/api/set_suitou store_no=12&data_date=2026-08-05&shukkin_code=5&kingaku=-2000"_s,
                  // Clocked in, not out: no end time.
                  u"/api/set_kintai store_no=12&data_date=2026-08-05&companion_code=1&utf8=1&companion_name=%E8%8A%B1%E5%AD%90&"
                  "companion_rank=2&start_time=2026-08-05+20%3A00%3A00&modify_start=0&modify_end=0&modify_out=0&"
                  "modify_in=0&adjust_time=00%3A00%3A00&minus_adjust=0&renew="_s,
                  u"/api/del_kintai store_no=12&data_date=2026-08-05&companion_code=1"_s,
                  u"/api/set_shukkin_koumoku code=-1&name=del"_s,
                  u"/api/set_shukkin_koumoku code=0&utf8=1&name=%E3%81%9D%E3%81%AE%E4%BB%96"_s,
                  u"/api/set_shukkin_koumoku code=1&utf8=1&name=%E6%97%A5%E6%89%95%E3%81%84"_s,
                  u"/api/set_shukkin_koumoku code=2&utf8=1&name=%E3%81%8A%E8%8A%B1%E4%BB%A3"_s,
                  u"/api/set_shukkin_koumoku code=98&utf8=1&name=%E7%AB%8B%E6%9B%BF%E9%87%91"_s,
                  u"/api/set_shukkin_koumoku code=99&utf8=1&name=%E5%A3%B2%E4%B8%8A%E8%AA%BF%E6%95%B4"_s,
                  u"/api/set_time_zone store_no=12&store_name=%E3%82%AF%E3%83%A9%E3%83%96+%E6%9C%88&zone1=21%3A00%3A00&"
                  "zone2=22%3A00%3A00&zone3=23%3A00%3A00&zone4=00%3A00%3A00&zone5=01%3A00%3A00"_s}));
    // Only the accounting posts log their success; the attendance, kind and time zone posts went
    // through without a line.
    EXPECT_EQ(Lines, (QStringList{u"会計データ送信:OK"_s, u"出納データ送信[code:2]:OK"_s, u"出納データ送信[code:5]:OK"_s}));
}

// A failed aggregate is logged with the server's answer and zone 6 still follows; a failed
// attendance post is logged too.
TEST_F(ServerApiModuleTest, FailuresAreLoggedAndTheClosingGoesOn)
{
    // A 500 is a final answer, so the aggregate is not held for later and does not block the post
    // behind it, as a 503 would.
    TLoopbackServer server(u"loopback_http.py"_s, {u"--fail-path"_s, u"aggregate"_s});
    Open(server);
    Module->SendData(Day, 6);
    Settle();
    ASSERT_EQ(server.Requests().size(), 2u);
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_EQ(Lines[0], u"売上データ送信失敗[サーバーがエラーを返しました（500）（HTTP/1.1 500 Internal Server Error）] Responce:error: down"_s);
    EXPECT_TRUE(Lines[1].startsWith(u"時間帯6データ送信:"_s));

    TLoopbackServer failing(u"loopback_http.py"_s, {u"--fail-path"_s, u"kintai"_s});
    Open(failing);
    Module->DelKintai(Day, 1);
    Settle();
    EXPECT_EQ(Lines.last(), u"勤怠データ削除失敗[サーバーがエラーを返しました（500）（HTTP/1.1 500 Internal Server Error）] Responce:error: down"_s);
}

// An empty address sends and logs nothing, the schedule included.
TEST_F(ServerApiModuleTest, AnEmptyAddressSwitchesItOff)
{
    TLoopbackServer server(u"loopback_http.py"_s, {});
    Open(server);
    MailPreset.ServerApiUrl.clear();
    // With an address set, this tick would fire slot 1, so the silence comes from the empty
    // address.
    Module->CheckSendTime(QTime(20, 59), QTime(21, 0));
    Module->SendData(Day, 6);
    Module->SendKaikei(Day);
    Module->SetKintai(Day, 1);
    Module->SetTimeZone();
    Settle();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Lines.isEmpty());
}

// The minute tick across 21:00 posts zone 1 of the business day.
TEST_F(ServerApiModuleTest, TheScheduleFiresAZone)
{
    TLoopbackServer server(u"loopback_http.py"_s, {});
    Open(server);
    // Pinned to the same moment as the tick below, so the post does not depend on the real date.
    TPinnedClock clock(At(21, 0).addSecs(10));
    Module->CheckSendTime(QTime(20, 59, 10), QTime(21, 0, 10));
    Settle();
    const QStringList posts = Posts(server);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts[0].startsWith(u"/api/set_realtime_sales store_no=12&data_date=2026-08-05&time_zone=1&"_s));
}

// A server that takes the post and never answers ends at the time-out, logged as a failure;
// the post waits for the next time.
TEST_F(ServerApiModuleTest, AServerThatNeverAnswersTimesOut)
{
    TLoopbackServer server(u"loopback_http.py"_s, {u"--hang"_s});
    // Two seconds instead of ten keep the test short; the server never ends the wait by itself.
    Open(server, 2);
    Module->DelKintai(Day, 1);
    Settle();
    // The failure and then the notice that one post is kept for later.
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_EQ(Pending.Posts().size(), 1u);
    EXPECT_TRUE(Lines[0].startsWith(u"勤怠データ削除失敗[サーバーが時間内に応答しませんでした（"_s)) << Lines[0].toStdString();
    // The first letter is left out so that either case of it matches.
    EXPECT_TRUE(Lines[0].contains(u"imed out"_s)) << "the technical cause follows: " << Lines[0].toStdString();
}

} // namespace
