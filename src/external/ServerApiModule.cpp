/*
 * Builds the posts that report sales, attendance and cash figures to a web service and queues them
 * on the sender as jobs, each an ordered list of steps. The methods that need figures leave when
 * no URL is set, read the database in a read-only transaction, fill a post and pass the job to
 * Queue. A database error becomes a step without a post that only carries a log line, so it
 * reaches the log the same way as the results.
 */
#include "external/ServerApiModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "payroll/CastSalary.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// A scheduled post runs within a tick or two of its send time: its zone still counts as now.
constexpr qint64 NowSlackMs = 2 * 60 * 1000;

QString IsoDateText(const QDate& d) { return d.toString(u"yyyy-MM-dd"_s); }
QString DateTimeText(const QDateTime& t) { return t.toString(u"yyyy-MM-dd hh:mm:ss"_s); }

// Entry i of the preset becomes index i - 1, and a switched-off time keeps its place, so the slot
// numbers do not shift.
TServerSendTimes SendTimes()
{
    TServerSendTimes times;
    for (int i = 1; i <= 5; ++i) times[size_t(i - 1)] = MailPreset.ServerSendTime[i];
    return times;
}

// The statement with the window's end bound: "<" for a zone, "<=" for the end of the day.
QString WithEnd(QString sql, const TServerApiWindow& w) { return sql.replace(u"%END%"_s, w.EndIncluded ? u"<="_s : u"<"_s); }

void Bind(TQuery& q, const TServerApiWindow& w)
{
    q.Param(u"START_DT"_s).SetDateTime(w.Start);
    q.Param(u"END_DT"_s).SetDateTime(w.End);
}

// Counts and sums of one row: empty text for NULL (a sum over nothing).
QString Text(const TField& f) { return f.IsNull() ? QString() : f.AsString(); }

// Adds up the settlement lines of the receipts checked out in the window, which may be a day, a
// part of one or a month so far. SUM over no rows is NULL and is returned as zero.
Currency DaySales(TTransaction& tr, const TServerApiWindow& w)
{
    TQuery q(tr, WithEnd(u"SELECT SUM(S.\"Price\") FROM \"Uriage\" U JOIN \"UriageSeisan\" S ON S.\"ReceiptNo\" = U.\"ReceiptNo\" "
                         "WHERE U.\"CheckOutTime\" >= :START_DT AND U.\"CheckOutTime\" %END% :END_DT"_s, w));
    Bind(q, w);
    q.OpenFirst();
    const Currency sales = q.Field(0).IsNull() ? Currency() : q.Field(0).AsCurrency();
    q.Close();
    return sales;
}

// ShukkinSuu and TaikinSuu of the day up to the window's end, over every cast of the register.
std::pair<qint64, qint64> Attendance(TTransaction& tr, const QDate& day, const TServerApiWindow& w)
{
    // A CASE without ELSE gives NULL, which COUNT skips, and a missing StartTime or EndTime
    // compares as unknown and is skipped too. The inner join drops attendance rows whose cast is
    // not in Companion.
    TQuery q(tr, WithEnd(u"SELECT COUNT(CASE WHEN K.\"StartTime\" %END% :END_DT THEN 1 END), "
                         "COUNT(CASE WHEN K.\"EndTime\" %END% :END_DT THEN 1 END) FROM \"Kintai\" K "
                         "JOIN \"Companion\" C ON C.\"Code\" = K.\"CompanionCode\" WHERE K.\"DataDate\" = :DATA_DATE"_s, w));
    q.Param(u"END_DT"_s).SetDateTime(w.End);
    q.Param(u"DATA_DATE"_s).SetDate(day);
    q.OpenFirst();
    const std::pair<qint64, qint64> counts{q.Field(0).AsInteger(), q.Field(1).AsInteger()};
    q.Close();
    return counts;
}

// The statement passed in must have the %END% mark, both bounds and two columns, count first and
// sum second. With no rows COUNT is 0 but SUM is NULL, hence the test on the second field only.
std::pair<qint64, qint64> GroupsAndGuests(TTransaction& tr, const QString& sql, const TServerApiWindow& w)
{
    TQuery q(tr, WithEnd(sql, w));
    Bind(q, w);
    q.OpenFirst();
    const std::pair<qint64, qint64> figures{q.Field(0).AsInteger(), q.Field(1).IsNull() ? 0 : q.Field(1).AsInteger()};
    q.Close();
    return figures;
}

TServerApiStep Logged(TServerApiPost post, const QString& prefix) { return {std::move(post), prefix, prefix, {}}; }
// Posts whose answer the log does not show; a failure is still logged.
TServerApiStep Quiet(TServerApiPost post, const QString& failurePrefix) { return {std::move(post), {}, failurePrefix, {}}; }
TServerApiStep Failed(const QString& prefix, const QString& error)
{
    return {std::nullopt, {}, {}, prefix + u"失敗["_s + error + u"] Responce:"_s};
}

} // namespace

TServerApiModule::TServerApiModule(TDatabase& db, TServerApiSender& sender, TServerApiServices services)
    : FDb(db), FSender(sender), FServices(std::move(services))
{
}

// Queue does not test this, so a method that queues has to ask first, before it reads the database
// for nothing.
bool TServerApiModule::ServerApiDisabled() const { return MailPreset.ServerApiUrl.isEmpty(); }

void TServerApiModule::Queue(TServerApiJob job) { FSender.Queue(std::move(job)); }

// The common head of the dated posts. Posts that belong to no day, such as the time zones, are
// built without it.
TServerApiPost TServerApiModule::Post(const QString& command, const QDate& day) const
{
    TServerApiPost post(command);
    post.AddInteger(u"store_no"_s, SystemPreset.StoreNo);
    post.AddEncoded(u"data_date"_s, IsoDateText(day));
    return post;
}

void TServerApiModule::CheckSendTime(const QTime& preTime, const QTime& nowTime)
{
    if (ServerApiDisabled()) return;
    for (const TDueSlot& due : DueSendSlots(u"WEBデータ送信"_s, preTime, nowTime, SendTimes())) {
        OperationLog().WriteLogFile(due.LogLine);
        SendData(GetBusinessDate(TClock::Now()), due.Slot);
    }
}

void TServerApiModule::SendData(const QDate& day, int ix)
{
    if (ServerApiDisabled()) return;
    const TServerSendTimes times = SendTimes();
    // Slots 1 to 5 are the send times and post their zone alone. A larger ix, say 6, queues the
    // day's totals first and then the zone as a second job.
    if (ix > 5) Queue(AggregateSales(day, ServerApiDayWindow(day, SystemPreset.UpdateTime)));
    Queue(RealtimeSales(day, ix, ServerApiWindow(day, ix, SystemPreset.UpdateTime, times)));
}

// Reads figures for two windows, the zone w itself and the day from its start to the zone's end,
// then adds the open tables if the zone is still running. With an UpdateTime of 5:00, a zone from
// 20:00 to 22:00 gives a second window from 5:00 to 22:00, with the same rule for its end.
TServerApiJob TServerApiModule::RealtimeSales(const QDate& day, int ix, const TServerApiWindow& w)
{
    const QString prefix = u"時間帯%1データ送信"_s.arg(ix);
    try {
        const TServerApiWindow soFar{ServerApiDayWindow(day, SystemPreset.UpdateTime).Start, w.End, w.EndIncluded};
        TTransactionScope scope(FDb, {.ReadOnly = true});
        TTransaction& tr = scope.Transaction();
        const auto [shukkin, taikin] = Attendance(tr, day, w);
        // Counts nomination lines, not receipts, so a receipt with two matching lines gives 2.
        TQuery douhan(tr, WithEnd(u"SELECT COUNT(*) FROM \"Uriage\" U JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = U.\"ReceiptNo\" "
                                  "JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" WHERE U.\"CheckOutTime\" >= :START_DT "
                                  "AND U.\"CheckOutTime\" %END% :END_DT AND M.\"CompanionSummaryClass\" = 6"_s, w));
        Bind(douhan, w);
        douhan.OpenFirst();
        const qint64 douhanCount = douhan.Field(0).AsInteger();
        douhan.Close();
        // Finds parties present at some moment of the zone. For 20:00 to 22:00 the three arms
        // match a stay of 19:00 to 20:30 by its check-out, 21:00 to 23:00 by its check-in and
        // 19:00 to 23:00 because it spans the zone; a receipt matching two arms is still one row.
        auto [zoneGroups, zoneGuests] = GroupsAndGuests(
            tr, u"SELECT COUNT(*), SUM(\"Person\") FROM \"Uriage\" WHERE \"ReStartCount\" = 0 AND \"Rptr\" < 128 AND "
                "((\"CheckOutTime\" >= :START_DT AND \"CheckOutTime\" %END% :END_DT) OR (\"CheckInTime\" >= :START_DT "
                "AND \"CheckInTime\" %END% :END_DT) OR (\"CheckInTime\" < :START_DT AND \"CheckOutTime\" > :END_DT))"_s, w);
        // Goes by check-out alone, so a party that leaves after the zone's end counts above but
        // not here.
        auto [dayGroups, dayGuests] = GroupsAndGuests(
            tr, u"SELECT COUNT(*), SUM(\"Person\") FROM \"Uriage\" WHERE \"CheckOutTime\" >= :START_DT AND "
                "\"CheckOutTime\" %END% :END_DT AND \"ReStartCount\" = 0 AND \"Rptr\" < 128"_s, soFar);
        // DaySales has no test on ReStartCount or Rptr, so money counts even from receipts that
        // the group figures leave out.
        Currency sales = DaySales(tr, soFar);
        scope.Commit();
        // The live floor belongs to the zone running now, not to an earlier one posted late.
        const QDateTime now = TClock::Now();
        // A zone ending at 22:00 and posted at 22:00:40 still gets the open tables; posted at
        // 22:03 it is past the two minutes of slack and keeps the database figures alone. The same
        // additions go to zone and day, since an open table belongs to both.
        if (FServices.Live && now >= w.Start && now.toMSecsSinceEpoch() <= w.End.toMSecsSinceEpoch() + NowSlackMs) {
            const TServerApiLive live = FServices.Live();
            zoneGroups += live.Tables;
            zoneGuests += live.Guests;
            dayGroups += live.Tables;
            dayGuests += live.Guests;
            sales += live.OpenBills;
        }
        TServerApiPost post = Post(u"set_realtime_sales"_s, day);
        post.AddInteger(u"time_zone"_s, ix);
        post.AddInteger(u"shukkin"_s, shukkin);
        post.AddInteger(u"kinmu"_s, shukkin - taikin);
        post.AddInteger(u"douhan"_s, douhanCount);
        post.AddInteger(u"taizai_kumisuu"_s, zoneGroups);
        post.AddInteger(u"taizai_ninzuu"_s, zoneGuests);
        post.AddInteger(u"goukei_kumisuu"_s, dayGroups);
        post.AddInteger(u"goukei_ninzuu"_s, dayGuests);
        post.AddMoney(u"uriage"_s, sales);
        return {TServerApiStep{std::move(post), prefix + u':', prefix, {}}};
    } catch (const EDatabaseError& e) {
        return {Failed(prefix, e.Message())};
    }
}

// Totals of the whole window. Counts travel as text so that a NULL can go out as an empty value.
TServerApiJob TServerApiModule::AggregateSales(const QDate& day, const TServerApiWindow& w)
{
    const QString prefix = u"売上データ送信"_s;
    try {
        TTransactionScope scope(FDb, {.ReadOnly = true});
        TTransaction& tr = scope.Transaction();
        const Currency sales = DaySales(tr, w);
        TQuery count(tr, WithEnd(u"SELECT COUNT(*), SUM(\"Person\") FROM \"Uriage\" WHERE \"CheckOutTime\" >= :START_DT "
                                 "AND \"CheckOutTime\" %END% :END_DT AND \"Rptr\" < 128 AND \"ReStartCount\" = 0"_s, w));
        Bind(count, w);
        count.OpenFirst();
        // On a day without receipts COUNT gives 0 while SUM gives NULL, so kumisuu is sent as 0
        // and ninzuu as empty text.
        const QString kumisuu = Text(count.Field(0)), ninzuu = Text(count.Field(1));
        count.Close();
        const qint64 shukkin = Attendance(tr, day, w).first;
        // EXISTS keeps each payment line single. A receipt with 10,000 paid and two nominations
        // adds 10,000; a plain join to the nominations would add 20,000.
        TQuery shimei(tr, WithEnd(u"SELECT SUM(S.\"Price\") FROM \"Uriage\" U JOIN \"UriageSeisan\" S ON S.\"ReceiptNo\" = U.\"ReceiptNo\" "
                                  "WHERE U.\"CheckOutTime\" >= :START_DT AND U.\"CheckOutTime\" %END% :END_DT AND EXISTS "
                                  "(SELECT * FROM \"UriageNominateItem\" N JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" "
                                  "WHERE N.\"ReceiptNo\" = U.\"ReceiptNo\" AND M.\"AccompanyFlag\" = 0)"_s, w));
        Bind(shimei, w);
        shimei.OpenFirst();
        // NULL is remembered apart from the zero used for arithmetic: with 300,000 in sales and no
        // such receipt, shimei_uriage goes out empty and free_uriage as 300,000; with 120,000
        // found, free_uriage is 180,000.
        const bool noShimei = shimei.Field(0).IsNull();
        const Currency shimeiSales = noShimei ? Currency() : shimei.Field(0).AsCurrency();
        shimei.Close();
        // The column order here is the key order of names further down; the two lists have to
        // change together. Class 5 is not read.
        TQuery classes(tr, WithEnd(u"SELECT SUM(CASE WHEN M.\"CompanionSummaryClass\" = 1 THEN 1 ELSE 0 END), "
                                   "SUM(CASE WHEN M.\"CompanionSummaryClass\" = 2 THEN 1 ELSE 0 END), "
                                   "SUM(CASE WHEN M.\"CompanionSummaryClass\" = 3 THEN 1 ELSE 0 END), "
                                   "SUM(CASE WHEN M.\"CompanionSummaryClass\" = 4 THEN 1 ELSE 0 END), "
                                   "SUM(CASE WHEN M.\"CompanionSummaryClass\" = 6 THEN 1 ELSE 0 END) "
                                   "FROM \"Uriage\" U JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = U.\"ReceiptNo\" "
                                   "JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" "
                                   "WHERE U.\"CheckOutTime\" >= :START_DT AND U.\"CheckOutTime\" %END% :END_DT"_s, w));
        Bind(classes, w);
        classes.OpenFirst();
        QStringList counts;
        for (int i = 0; i < 5; ++i) counts << Text(classes.Field(i));
        classes.Close();
        scope.Commit();
        const bool omitDaily = FServices.FractionOmitDaily && FServices.FractionOmitDaily();
        // Runs after the commit, on the database and not on tr, but inside the try, so a database
        // error in it also ends as a failed step.
        const Currency wages = CalcTotalSalary(FDb, day, day, false, omitDaily);

        TServerApiPost post = Post(u"set_aggregate_sales"_s, day);
        post.AddMoney(u"uriage"_s, sales);
        post.AddText(u"kumisuu"_s, kumisuu);
        post.AddText(u"ninzuu"_s, ninzuu);
        post.AddInteger(u"shukkin"_s, shukkin);
        post.AddText(u"shimei_uriage"_s, noShimei ? QString() : shimeiSales.ToString());
        post.AddMoney(u"free_uriage"_s, sales - shimeiSales);
        const char* const names[] = {"a_shimei", "a_enchou", "b_shimei", "b_enchou", "douhan"};
        for (int i = 0; i < 5; ++i) post.AddText(QString::fromLatin1(names[i]), counts[i]);
        post.AddMoney(u"joshi_kyuuyo"_s, wages);
        return {TServerApiStep{std::move(post), prefix + u':', prefix, {}}};
    } catch (const EDatabaseError& e) {
        return {Failed(prefix, e.Message())};
    }
}

// Makes one job of a summary post followed by one post per kind of expense. prefix changes on the
// way so that a failure names the part being read.
void TServerApiModule::SendKaikei(const QDate& day)
{
    if (ServerApiDisabled()) return;
    const TServerApiWindow w = ServerApiDayWindow(day, SystemPreset.UpdateTime);
    // For 15 March this runs from 1 March at UpdateTime to the end of the 15th's business day, so
    // the month's sales include the day itself.
    const TServerApiWindow month{QDateTime(QDate(day.year(), day.month(), 1), SystemPreset.UpdateTime), w.End, true};
    TServerApiJob job;
    QString prefix = u"会計データ送信:"_s;
    try {
        TTransactionScope scope(FDb, {.ReadOnly = true});
        TTransaction& tr = scope.Transaction();
        TQuery days(tr, u"SELECT COUNT(*) FROM \"Eigyoubi\" WHERE \"DataDate\" >= :START_DT AND \"DataDate\" <= :END_DT"_s);
        days.Param(u"START_DT"_s).SetDate(QDate(day.year(), day.month(), 1));
        days.Param(u"END_DT"_s).SetDate(day);
        days.OpenFirst();
        const QString nissuu = Text(days.Field(0));
        days.Close();
        const Currency sales = DaySales(tr, w), monthSales = DaySales(tr, month);
        // Four sums over one pass of the cash book; the loop below depends on their order. The
        // fund is recognised by its Memo text alone, whatever its InOutCode, so the bound text has
        // to match what the entries carry.
        TQuery book(tr, u"SELECT SUM(CASE WHEN \"InOutCode\" = 1 AND \"Kind\" <> -1 THEN \"Kingaku\" ELSE 0 END), "
                        "SUM(CASE WHEN \"InOutCode\" = 3 THEN \"Kingaku\" ELSE 0 END), "
                        "SUM(CASE WHEN \"Memo\" = :FUND THEN \"Kingaku\" ELSE 0 END), "
                        "SUM(CASE WHEN \"InOutCode\" = 0 AND \"Kind\" <> 1 AND \"Kind\" <> -1 THEN \"Kingaku\" ELSE 0 END) "
                        "FROM \"Suitou\" WHERE \"DateTime\" >= :START_DT AND \"DateTime\" <= :END_DT"_s);
        Bind(book, w);
        book.Param(u"FUND"_s).SetString(u"翌日釣銭準備金"_s);
        book.OpenFirst();
        Currency cash[4];
        for (int i = 0; i < 4; ++i) cash[i] = book.Field(i).IsNull() ? Currency() : book.Field(i).AsCurrency();
        book.Close();
        TQuery cards(tr, u"SELECT SUM(CASE WHEN S.\"SeisanCode\" >= 101 AND S.\"SeisanCode\" < 200 THEN S.\"Price\" ELSE 0 END), "
                         "SUM(CASE WHEN S.\"SeisanCode\" = 200 THEN S.\"Price\" ELSE 0 END) FROM \"Uriage\" U "
                         "JOIN \"UriageSeisan\" S ON S.\"ReceiptNo\" = U.\"ReceiptNo\" "
                         "WHERE U.\"CheckOutTime\" >= :START_DT AND U.\"CheckOutTime\" <= :END_DT"_s);
        Bind(cards, w);
        cards.OpenFirst();
        const Currency card = cards.Field(0).IsNull() ? Currency() : cards.Field(0).AsCurrency();
        const Currency urikake = cards.Field(1).IsNull() ? Currency() : cards.Field(1).AsCurrency();
        cards.Close();

        TServerApiPost post = Post(u"set_kaikei"_s, day);
        post.AddText(u"nissuu"_s, nissuu);
        post.AddMoney(u"uriage"_s, sales);
        post.AddMoney(u"ruikei_uriage"_s, monthSales);
        // The sign is turned round for the two outgoing sums: -5,000 in the book is sent as 5,000.
        post.AddMoney(u"shishutsu_goukei"_s, -cash[0]);
        post.AddMoney(u"shime_shukkin"_s, -cash[1]);
        post.AddMoney(u"tsurisen_junbikin"_s, cash[2]);
        post.AddMoney(u"nyuukin_goukei"_s, cash[3]);
        post.AddMoney(u"credit"_s, card);
        post.AddMoney(u"urikake"_s, urikake);
        job.push_back(Logged(std::move(post), prefix));

        prefix = u"支出内訳"_s;
        // The filter is the one behind cash[0], so the kinds add up to that sum; a kind of -1 is
        // left out of both.
        TQuery kinds(tr, u"SELECT \"Kind\", SUM(\"Kingaku\") FROM \"Suitou\" WHERE \"InOutCode\" = 1 AND "
                         "\"DateTime\" >= :START_DT AND \"DateTime\" <= :END_DT AND \"Kind\" <> -1 GROUP BY \"Kind\""_s);
        Bind(kinds, w);
        kinds.Open();
        while (kinds.Next()) {
            TServerApiPost suitou = Post(u"set_suitou"_s, day);
            suitou.AddText(u"shukkin_code"_s, Text(kinds.Field(0)));
            suitou.AddMoney(u"kingaku"_s, kinds.Field(1).IsNull() ? Currency() : kinds.Field(1).AsCurrency());
            job.push_back(Logged(std::move(suitou), u"出納データ送信[code:%1]:"_s.arg(Text(kinds.Field(0)))));
        }
        kinds.Close();
        scope.Commit();
    } catch (const EDatabaseError& e) {
        // Posts already in the job stay there: if the breakdown fails, the summary is still queued
        // and this step follows it.
        job.push_back(Failed(prefix, e.Message()));
    }
    Queue(std::move(job));
}

// Posts the attendance of one cast on one day. With no row in Kintai the post still goes out, with
// the fallback values set below.
void TServerApiModule::SetKintai(const QDate& day, int companionCode)
{
    if (ServerApiDisabled()) return;
    const QString prefix = u"勤怠データ送信"_s;
    TServerApiPost post = Post(u"set_kintai"_s, day);
    post.AddInteger(u"companion_code"_s, companionCode);
    post.AddUtf8Flag();
    post.AddEncoded(u"companion_name"_s, FServices.CompanionName ? FServices.CompanionName(companionCode) : QString());
    post.AddInteger(u"companion_rank"_s, FServices.CompanionRank ? FServices.CompanionRank(companionCode) : 0);
    try {
        TTransactionScope scope(FDb, {.ReadOnly = true});
        TQuery q(scope.Transaction(), u"SELECT * FROM \"Kintai\" WHERE \"DataDate\" = :DATA_DATE AND \"CompanionCode\" = :CODE"_s);
        q.Param(u"DATA_DATE"_s).SetDate(day);
        q.Param(u"CODE"_s).SetInteger(companionCode);
        const bool found = q.OpenFirst();
        // Gives nullptr when no row was found, which sends each value to its fallback. The
        // pointers lead into q, so they are used before it is closed.
        const auto field = [&](const char* name) -> const TField* { return found ? &q.Field(QString::fromLatin1(name)) : nullptr; };
        static const std::pair<const char*, const char*> Times[] = {
            {"StartTime", "start_time"}, {"EndTime", "end_time"}, {"OutTime", "out_time"}, {"InTime", "in_time"}};
        static const std::pair<const char*, const char*> Markers[] = {
            {"ModifyStart", "modify_start"}, {"ModifyEnd", "modify_end"}, {"ModifyOut", "modify_out"}, {"ModifyIn", "modify_in"}};
        // A missing time leaves its key out of the post altogether, whereas the markers below send
        // their key regardless, with empty text if need be.
        for (const auto& [column, key] : Times)
            if (const TField* f = field(column); f && !f->IsNull())
                post.AddEncoded(QString::fromLatin1(key), DateTimeText(f->AsDateTime()));
        for (const auto& [column, key] : Markers)
            post.AddText(QString::fromLatin1(key), field(column) ? Text(*field(column)) : QString());
        const TField* adjust = field("AdjustTime");
        post.AddEncoded(u"adjust_time"_s, adjust && !adjust->IsNull() ? adjust->AsTime().toString(u"hh:mm:ss"_s)
                                                                      : u"00:00:00"_s);
        post.AddText(u"minus_adjust"_s, field("MinusAdjust") ? Text(*field("MinusAdjust")) : QString());
        const TField* renew = field("Renew");
        post.AddEncoded(u"renew"_s, renew && !renew->IsNull() ? DateTimeText(renew->AsDateTime()) : u"1899-12-30 00:00:00"_s);
        q.Close();
        scope.Commit();
        Queue({Quiet(std::move(post), prefix)});
    } catch (const EDatabaseError& e) {
        Queue({Failed(prefix, e.Message())});
    }
}

// Needs only the key of the row, so no database read is involved and it works after the row itself
// is gone.
void TServerApiModule::DelKintai(const QDate& day, int companionCode)
{
    if (ServerApiDisabled()) return;
    TServerApiPost post = Post(u"del_kintai"_s, day);
    post.AddInteger(u"companion_code"_s, companionCode);
    Queue({Quiet(std::move(post), u"勤怠データ削除"_s)});
}

// Sends the list of expense kinds anew: the first step carries code -1 with the name del, then the
// kinds follow in the order of their codes, all in one job.
void TServerApiModule::SetSuitouOutKind()
{
    if (ServerApiDisabled()) return;
    const QString prefix = u"出金項目送信"_s;
    TServerApiPost clear(u"set_shukkin_koumoku"_s);
    clear.AddText(u"code"_s, u"-1"_s);
    clear.AddText(u"name"_s, u"del"_s);
    TServerApiJob job{Quiet(std::move(clear), prefix)};
    try {
        TTransactionScope scope(FDb, {.ReadOnly = true});
        TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\" FROM \"SuitouOutKind\" ORDER BY \"Code\""_s);
        q.Open();
        while (q.Next()) {
            TServerApiPost kind(u"set_shukkin_koumoku"_s);
            kind.AddText(u"code"_s, Text(q.Field(0)));
            kind.AddUtf8Flag();
            kind.AddEncoded(u"name"_s, q.Field(1).AsString());
            job.push_back(Quiet(std::move(kind), prefix));
        }
        q.Close();
        scope.Commit();
    } catch (const EDatabaseError& e) {
        job.push_back(Failed(prefix, e.Message()));
    }
    Queue(std::move(job));
}

// Sends five keys, zone1 to zone5, from the preset without reading the database; 18:30 goes as
// 18:30:00.
void TServerApiModule::SetTimeZone()
{
    if (ServerApiDisabled()) return;
    TServerApiPost post(u"set_time_zone"_s);
    post.AddInteger(u"store_no"_s, SystemPreset.StoreNo);
    post.AddEncoded(u"store_name"_s, FServices.TenpoName ? FServices.TenpoName() : QString());
    // A switched-off time goes as midnight, as the service has always received it.
    for (int i = 1; i <= 5; ++i)
        post.AddEncoded(u"zone%1"_s.arg(i), MailPreset.ServerSendTime[i].value_or(QTime(0, 0)).toString(u"hh:mm:ss"_s));
    Queue({Quiet(std::move(post), u"時間帯設定送信"_s)});
}
