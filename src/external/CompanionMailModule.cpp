/*
 * Builds the order-back mail of each cast and hands the finished messages to the report mail
 * sender. The constructor reads the items once; SendOrderBackReport picks the casts and calls
 * MakeOrderBackReport for each, which runs CalcOrderBackTotals and BlockLines twice, first for the
 * day and then for the period. These two share the item amounts and totals held in the members, so
 * BlockLines must be called after the calculation it is to show and before the next one overwrites
 * it.
 */
#include "external/CompanionMailModule.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "payroll/CastFigures.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "platform/mail/MailMessage.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString OrderBackMailSubject = u"オーダーバック集計"_s;
const QString Rule = QString(20, u'-');

} // namespace

// With updateDate 5 (Friday), a Wednesday gives an End two days on and a Saturday an End six days
// on, each with a Start six days before the End. With 10, the 14th falls in the 11th to the 20th;
// with 15, the 16th opens the second half. A value outside these cases takes the calendar month.
TOrderBackDates CalcOrderBackPeriod(const QDate& d, int updateDate, bool oneCast)
{
    TOrderBackDates p;
    const QDate first(d.year(), d.month(), 1), last(d.year(), d.month(), d.daysInMonth());
    if (updateDate >= 1 && updateDate <= 7) {
        const int w = d.dayOfWeek();   // Monday 1 ... Sunday 7
        p.End = w == updateDate ? d : w < updateDate ? d.addDays(updateDate - w) : d.addDays(updateDate + 7 - w);
        p.Start = p.End.addDays(-6);
    } else if (updateDate == 10) {
        p.Start = QDate(d.year(), d.month(), d.day() <= 10 ? 1 : d.day() <= 20 ? 11 : 21);
        p.End = d.day() <= 10 ? first.addDays(9) : d.day() <= 20 ? first.addDays(19) : last;
    } else if (updateDate == 15) {
        p.Start = d.day() <= 15 ? first : first.addDays(15);
        p.End = d.day() <= 15 ? first.addDays(14) : last;
    } else {
        p = {first, last};
    }
    // On the first day of a period the day before d lies in the previous one, so the later date is
    // taken: the 11th under updateDate 10 gives the 11th to the 11th.
    if (oneCast) p.End = std::max(d.addDays(-1), p.Start);
    return p;
}

// With a day change at 06:00 and a window from 19:00 to 02:00, presence from 18:50 to 01:40 lies
// at 1130 to 1540 on the line and is cut to 1140 to 1540, which is 400 minutes. Twenty minutes out
// leave 380, and a pay unit of 15 cuts these to 375.
int OrderBackWorkMinutes(const TOrderBackWorkRule& rule, const QDateTime& start, const QDateTime& end,
                         const QDateTime& outTime, const QDateTime& inTime)
{
    // Times of day on one line from the day change: before it, the next day.
    const auto onLine = [&rule](const QTime& t) {
        int m = t.hour() * 60 + t.minute();
        return t < rule.UpdateTime ? m + 1440 : m;
    };
    const int windowStart = rule.StartTimeCast.hour() * 60 + rule.StartTimeCast.minute();
    int windowEnd = rule.EndTimeCast.hour() * 60 + rule.EndTimeCast.minute();
    if (windowEnd < windowStart) windowEnd += 1440;
    const int from = std::max(onLine(start.time()), windowStart), to = std::min(onLine(end.time()), windowEnd);
    int minutes = 0;
    if (to > from) {
        // Back on clock times, 1540 becomes 100, and 100 less 1140 is negative; the added day
        // restores the 400 minutes.
        minutes = (to % 1440) - (from % 1440);
        if (minutes < 0) minutes += 1440;
    }
    // Time out counts only when both its ends are recorded; with one missing, nothing is taken
    // off.
    const int out = outTime.isValid() && inTime.isValid() ? int(outTime.secsTo(inTime) / 60) : 0;
    // A day out longer than present counts no time rather than taking time off the others.
    const int paid = std::max(minutes - out, 0);
    const int unit = rule.PaymentBaseTimeCast;
    // Integer division drops the unfinished unit; a unit of zero or less turns the cutting off.
    return unit > 0 ? paid / unit * unit : paid;
}

TCompanionMailModule::TCompanionMailModule(TDatabase& db, TReportMailSender& mails) : FDb(db), FMails(mails)
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(),
             u"SELECT DISTINCT B.\"MenuCode\", M.\"Name\", M.\"NominateResultFlag\", M.\"AccompanyResultFlag\" "
             "FROM \"BackPoint\" B JOIN \"MenuItem\" M ON M.\"Code\" = B.\"MenuCode\" "
             "WHERE B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0 "
             "ORDER BY B.\"MenuCode\""_s);
    q.Open();
    while (q.Next())
        ItemCodeList.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString(),
                                q.Field(2).AsInteger() == 1 || q.Field(3).AsInteger() == 1});
    q.Close();
    scope.Commit();
    // The adjustments get an entry of their own after the menu items: the order of the list is the
    // order of the mail, and CalcOrderBackTotals passes over codes that are not in the list.
    ItemCodeList.push_back({BackAdjustItem, u"バック調整"_s, false});
}

void TCompanionMailModule::CalcOrderBackTotals(int code, const QDate& start, const QDate& end)
{
    // The list lives as long as the module, so the amounts of the previous cast or period have to
    // be cleared before new ones are added.
    for (TItem& item : ItemCodeList) item.BackPoint = item.BackCharge = Currency();
    TotalBackPoint = TotalBackCharge = TotalCheck = CheckAdjust = Currency();
    DayCount = TotalWorkMinutes = 0;
    const TReportPeriod period(start, end, SystemPreset.UpdateTime);
    TCastFigureVariant variant = CastFigureVariant(crOrderBackMail);
    variant.Cast = code;
    TCastFigures figures(FDb, period, variant);
    if (SystemPreset.SendCompanionSales) {
        TotalCheck = PeriodTotal(figures.SalesShare()[code]);
        CheckAdjust = PeriodTotal(figures.SalesAdjust()[code]);
        // The adjustment is contained in TotalCheck and also kept by itself, because the mail
        // shows it as a part of that amount.
        TotalCheck += CheckAdjust;
    }
    const TCastBacks backs = figures.OrderBacks();
    if (const auto cast = backs.find(code); cast != backs.end())
        for (const auto& [menu, values] : cast->second.Items()) {
            const auto item = std::find_if(ItemCodeList.begin(), ItemCodeList.end(), [m = menu](const TItem& i) { return i.Code == m; });
            if (item == ItemCodeList.end()) continue;
            item->BackPoint += values.BackPoint;
            item->BackCharge += values.BackCharge;
        }
    // The totals are summed from the list and not from the figures, so they agree with the item
    // lines of the mail.
    for (const TItem& item : ItemCodeList) {
        TotalBackPoint += item.BackPoint;
        TotalBackCharge += item.BackCharge;
    }

    const TOrderBackWorkRule rule{SystemPreset.UpdateTime, SystemPreset.StartTimeCast, SystemPreset.EndTimeCast,
                                  SystemPreset.PaymentBaseTimeCast};
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery kintai(scope.Transaction(), u"SELECT \"StartTime\", \"EndTime\", \"OutTime\", \"InTime\" FROM \"Kintai\" "
                                       "WHERE \"CompanionCode\" = :CODE AND \"StartTime\" >= :START_DT AND \"StartTime\" < :END_DT"_s);
    kintai.Param(u"CODE"_s).SetInteger(code);
    kintai.Param(u"START_DT"_s).SetDateTime(period.Start);
    kintai.Param(u"END_DT"_s).SetDateTime(period.End.addMSecs(-1));
    kintai.Open();
    while (kintai.Next()) {
        // A row without an end time counts as a day present but adds no minutes.
        ++DayCount;
        if (kintai.Field(1).IsNull()) continue;
        const auto at = [&kintai](int i) { return kintai.Field(i).IsNull() ? QDateTime() : kintai.Field(i).AsDateTime(); };
        TotalWorkMinutes += OrderBackWorkMinutes(rule, at(0), at(1), at(2), at(3));
    }
    kintai.Close();
    scope.Commit();
}

QStringList TCompanionMailModule::BlockLines() const
{
    QStringList lines{u"勤務時間 "_s + AnsiFormat(u"%d:%.2d"_s, {TotalWorkMinutes / 60, TotalWorkMinutes % 60}), QString(),
                      AnsiFormat(u" %7.7s"_s, {u"POINT"_s}) + AnsiFormat(u" %9.9s"_s, {u"チャージ"_s}), Rule};
    for (const TItem& item : ItemCodeList) {
        // Nomination and accompany items are listed even at zero; another item needs points or a
        // charge to appear.
        if (!item.Nominate && item.BackPoint == Currency() && item.BackCharge == Currency()) continue;
        lines << item.Name << AnsiFormat(u" %7.2n"_s, {item.BackPoint}) + AnsiFormat(u" %9.0m"_s, {item.BackCharge});
    }
    lines << Rule << u"合計"_s << AnsiFormat(u" %7.2n"_s, {TotalBackPoint}) + AnsiFormat(u" %9.0m"_s, {TotalBackCharge});
    if (SystemPreset.SendCompanionSales)
        lines << u"精算金額"_s + AnsiFormat(u" %9.0m"_s, {TotalCheck}) << u"(内修正分"_s + AnsiFormat(u" %.0m"_s, {CheckAdjust}) + u")"_s;
    return lines;
}

QString TCompanionMailModule::MakeOrderBackReport(int code, const QString& name, bool oneCast, const QDate& d)
{
    // For one cast the first block still covers d, while the accumulated block stops the day
    // before it, except on the first day of a period.
    const TOrderBackDates period = CalcOrderBackPeriod(d, SystemPreset.CompanionMailUpdateDate, oneCast);
    QStringList lines{name.isEmpty() ? u"No."_s + QString::number(code) : name + u" 様"_s, QString(), OrderBackMailSubject,
                      d.toString(u"yyyy/MM/dd"_s)};
    CalcOrderBackTotals(code, d, d);
    lines << BlockLines();
    lines << QString() << period.Start.toString(u"M/d"_s) + u"〜"_s + period.End.toString(u"M/d"_s) + u" 累計"_s;
    CalcOrderBackTotals(code, period.Start, period.End);
    lines << u"出勤日数 "_s + QString::number(DayCount) + u"日"_s << BlockLines();
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

void TCompanionMailModule::SendOrderBackReport(int companionCode)
{
    struct TCast {
        int Code;
        QString Name, Address;
    };
    std::vector<TCast> casts;
    {
        // The casts are read out in full and this scope ended before a text is made, since
        // CalcOrderBackTotals opens a transaction scope of its own.
        TTransactionScope scope(FDb, {.ReadOnly = true});
        const QString select = u"SELECT \"Code\", \"Name\", \"MailAddress\" FROM \"Companion\" "
                                 "WHERE \"DeleteFlag\" = 0 AND \"SendMailFlag\" = 1"_s;
        TQuery q(scope.Transaction(), companionCode == 0 ? select + u" ORDER BY \"Code\""_s : select + u" AND \"Code\" = :CODE"_s);
        if (companionCode != 0) q.Param(u"CODE"_s).SetInteger(companionCode);
        q.Open();
        while (q.Next()) {
            const QString address = q.Field(2).IsNull() ? QString() : q.Field(2).AsString().trimmed();
            if (!address.isEmpty()) casts.push_back({int(q.Field(0).AsInteger()), q.Field(1).IsNull() ? QString() : q.Field(1).AsString(), address});
        }
        q.Close();
        scope.Commit();
    }
    const QString from = FMails.From();
    // Taken once, so that the mails of one run carry the same business day even when the day
    // change passes meanwhile.
    const QDate day = GetBusinessDate(TClock::Now());
    std::vector<TReportMailMessage> messages;
    for (const TCast& c : casts) {
        const QStringList to = ParseAddressList(c.Address);
        const QString text = MakeOrderBackReport(c.Code, c.Name, companionCode != 0, day);
        messages.push_back({c.Address, to, ComposeReportMail({from, to, TClock::Now(), OrderBackMailSubject, text, mcIso2022Jp})});
    }
    if (messages.empty()) return;
    // The closing's mails are kept until the server took them; the register's one is sent again
    // by hand.
    const bool closing = companionCode == 0;
    // The callback captures closing by value and nothing of the module, because
    // RegisterExternalServices calls this method on a temporary that is gone soon after it
    // returns.
    FMails.Send({u"オーダーバック通知："_s, std::move(messages), closing, [closing](const TReportMailOutcome& o) {
                     if (o.Failed == 0) return;
                     Prompt().Error(u"オーダーバック集計メールを送信できませんでした（%1通）\r"_s.arg(o.Failed) + o.Reason
                                    + (closing && o.Kept > 0 ? u"\r次の送信時刻か次回の起動時に送信し直します"_s : QString()));
                 }});
}
