// Check-in without a window: the unit of work, the refusals, the reservation boundary, the
// charge rank, the stand-by record, the slip's printing rules and its bytes, the table lists,
// the guest details and the advance proposal.

#include "CheckInFixture.h"

#include "devices/ReceiptText.h"
#include "floor/AdvanceProposal.h"
#include "floor/GuestDetail.h"
#include "floor/RoomQueue.h"
#include "model/UriageDataModule.h"

using namespace Qt::StringLiterals;

namespace {
class CheckInTest : public TCheckInFixture {};

QStringList Orders(TUriageDataModule& uriage, int rptr)
{
    QStringList rows;
    for (const TBillOrder& o : uriage.LoadBill(rptr).Orders)
        rows << u"%1x%2 cast %3"_s.arg(o.MenuCode).arg(o.Quantity).arg(o.Tanto);
    return rows;
}
} // namespace

// The whole visit lands together: table row, guest sets, the nomination order, advance and
// card fee, the log lines; the slip follows.
TEST_F(CheckInTest, CommitWritesTheVisitInOneUnit)
{
    SystemPreset.OptionFlag[spMaeukekin - spDoubleReceipt] = true;
    TCheckIn checkIn(Modules(), SlipRecorder());
    TCheckInEntry e = Entry(2);
    e.GuestLog = u"来店 料金セット・指名の選択 ランク2 本指名 キャスト7;ランク2 指名なし"_s;
    e.AdvanceTaken = true;
    e.Advance = 15000;
    e.AdvanceClass = 101;
    e.CardFee = 500;
    ASSERT_EQ(checkIn.Commit(e), ciDone) << (Prompts->Prompts.empty() ? std::string() : Prompts->Prompts.back().Text.toStdString());

    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.Condition, rcStaying);
    EXPECT_EQ(info.Person, 2);
    EXPECT_EQ(info.ReserveTime, 90);
    EXPECT_EQ(info.FirstReserveTime, 90);
    EXPECT_EQ(info.ChargeRank, 2);
    EXPECT_EQ(info.MemberName, u"会員以外"_s);
    EXPECT_EQ(info.CheckInTime, TClock::Now());
    EXPECT_EQ(Data().CountRows(u"LateInEarlyOut"_s, 0), 2);
    EXPECT_EQ(Orders(Uriage(), 0), QStringList{u"60x1 cast 7"_s});
    const TOpenBill bill = Uriage().LoadBill(0);
    ASSERT_TRUE(bill.Seisan.contains(101));
    EXPECT_EQ(bill.Seisan.at(101).Price, Currency(15000));
    ASSERT_TRUE(bill.Charges.contains(54));
    EXPECT_EQ(bill.Charges.at(54).Price, Currency(500));
    EXPECT_EQ(LogLines(), (QStringList{e.GuestLog, u"来店 テーブル:1人数:2"_s}));
    ASSERT_EQ(Slips.size(), 1u);
    EXPECT_EQ(Slips[0].Advance, Currency(15000));
    EXPECT_EQ(Slips[0].StayMinutes, 90);
}

// Bad input is refused with the system's words and leaves no trace on the table.
TEST_F(CheckInTest, BadInputIsRefusedAndWritesNothing)
{
    struct Case {
        const char* why;
        std::function<void(TCheckInEntry&)> change;
        QString message;
    };
    const std::vector<Case> cases = {
        {"no table has the number", [](TCheckInEntry& e) { e.RoomNumber = 9; }, u"テーブル番号が違います。"_s},
        {"the table is staying", [](TCheckInEntry& e) { e.RoomNumber = 2; }, u"そのテーブルは空席ではありません。"_s},
        {"no persons", [](TCheckInEntry& e) { e.Persons = 0; }, u"人数を入力してください。"_s},
        {"minutes of a whole hour", [](TCheckInEntry& e) { e.StayMinutes = 60; }, u"滞在時間(分)が正しくありません。"_s},
        {"an unknown member", [](TCheckInEntry& e) { e.MemberNumber = 99; }, u"その会員番号は登録されていません。"_s},
    };
    Rooms().SetRoomCheckIn(1, Visit(TClock::Now(), 1), TLateInEarlyOutList());
    const int tableTwo = Traces(1);
    TCheckIn checkIn(Modules(), SlipRecorder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Prompts->Prompts.clear();
        TCheckInEntry e = Entry(2);
        c.change(e);
        EXPECT_EQ(checkIn.Commit(e), ciRefused);
        ASSERT_EQ(Prompts->Prompts.size(), 1u);
        EXPECT_EQ(Prompts->Prompts[0].Text, c.message);
        EXPECT_EQ(Traces(0), 0);
        EXPECT_EQ(Traces(1), tableTwo);
    }
    EXPECT_TRUE(Slips.empty());
}

// A reservation must start no earlier than the planned end plus 15 minutes; a refusal keeps
// the reservation the party picked free and writes nothing.
TEST_F(CheckInTest, ReservationBoundary)
{
    struct Case {
        int startAfter;     // minutes after now of the next reservation of the table
        TCheckInResult result;
    };
    // Planned stay 90 minutes: 105 is exactly the margin. The refusal comes first, on a
    // table still untouched.
    for (const Case c : {Case{104, ciReserveConflict}, Case{105, ciDone}}) {
        SCOPED_TRACE(c.startAfter);
        Data().Execute(u"DELETE FROM \"Reserve\""_s);
        Prompts->Prompts.clear();
        const int picked = Reservation(0, TClock::Now(), 12);
        Reservation(0, TClock::Now().addSecs(c.startAfter * 60));
        TCheckIn checkIn(Modules(), SlipRecorder());
        TCheckInEntry e = Entry(2);
        e.ReserveKeyNo = picked;
        EXPECT_EQ(checkIn.Commit(e), c.result);
        if (c.result == ciDone) {
            EXPECT_EQ(KanriNo(picked), 1);
            EXPECT_TRUE(Prompts->Prompts.empty());
        } else {
            EXPECT_EQ(KanriNo(picked), 0);
            ASSERT_EQ(Prompts->Prompts.size(), 1u);
            EXPECT_EQ(Prompts->Prompts[0].Text, u"予約された時間に影響が出ます。\r予定時間を短縮してください。"_s);
            EXPECT_EQ(Traces(0), 0);
            EXPECT_EQ(Rooms().GetRoomCondition(0), rcVacant);
        }
    }
}

// The floor's timeline after a check-in is what a new read of it shows: the reservation the
// visit took leaves it, one it did not take stays, and the table's visit runs on it.
TEST_F(CheckInTest, TimelineAfterACheckInIsAsReadAgain)
{
    const QDateTime now = TClock::Now();
    // The business day runs from two hours ago, whatever the time the test runs at.
    SystemPreset.UpdateTime = QTime(now.addSecs(-2 * 3600).time().hour(), 0);
    const auto seen = [](const std::vector<TReserveListItem>& list) {
        QStringList rows;
        for (const TReserveListItem& item : list)
            rows << u"%1 %2 %3"_s.arg(int(item.Kind)).arg(item.Rptr).arg(item.StartTime.toString(u"hh:mm"_s));
        return rows;
    };
    const int picked = Reservation(0, now.addSecs(-60));
    Reservation(1, now.addSecs(120 * 60));
    Reserve().SetReserveData();
    const QString at = now.toString(u"hh:mm"_s);
    const QString later = now.addSecs(120 * 60).toString(u"hh:mm"_s);
    struct Case {
        const char* why;
        int table;
        int reserveKeyNo;
        QStringList timeline;
    };
    const std::vector<Case> cases = {
        {"table 1 takes its reservation", 1, picked, {u"1 1 "_s + later, u"2 0 "_s + at}},
        {"table 2 comes without one", 2, 0, {u"1 1 "_s + later, u"2 0 "_s + at, u"2 1 "_s + at}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TCheckIn checkIn(Modules(), SlipRecorder());
        TCheckInEntry e = Entry(2);
        e.RoomNumber = c.table;
        e.ReserveKeyNo = c.reserveKeyNo;
        ASSERT_EQ(checkIn.Commit(e), ciDone);
        EXPECT_EQ(seen(Reserve().ReserveDataList()), c.timeline);
        std::vector<TReserveListItem> fresh;
        Reserve().SetReserveData(&fresh);
        EXPECT_EQ(seen(Reserve().ReserveDataList()), seen(fresh));
    }
}

// The rank is decided at the commit from the member entered by then: table 1's member rank 3
// for member 12, its ordinary rank 2 without one.
TEST_F(CheckInTest, ChargeRankFollowsTheMemberAtTheCommit)
{
    TCheckIn checkIn(Modules(), SlipRecorder());
    TCheckInEntry e = Entry(1, 0);
    e.MemberNumber = 12;
    ASSERT_EQ(checkIn.Commit(e), ciDone);
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.ChargeRank, 3);
    EXPECT_EQ(info.MemberNumber, 12);
    EXPECT_EQ(info.MemberName, u"山田"_s);
    EXPECT_EQ(info.MemberAge, 20);   // no sex recorded
    EXPECT_EQ(checkIn.DefaultRank(0, 0), 2);
    ASSERT_EQ(Slips.size(), 1u);
    EXPECT_EQ(Slips[0].MemberName, u"山田"_s);
}

// "待機" records the stand-by state and audit 1012 with the nominated casts' names in the order
// nominated; the slip says so.
TEST_F(CheckInTest, StandByWritesItsAuditRecord)
{
    TCheckIn checkIn(Modules(), SlipRecorder());
    TCheckInEntry e = Entry(2);
    TLateInEarlyOutList guests;
    for (int cast : {8, 7}) {
        const int g = guests.AddItem(QDateTime(), QDateTime(), 0);
        guests.Get(g)->SetChargeRankList.AddItem(1, 1, 1, 2, QDateTime(), Currency(5000));
        guests.Get(g)->SetChargeRankList.Get(0)->NominateItemList.AddItem(60, cast);
    }
    e.Guests = &guests;
    e.StandBy = true;
    ASSERT_EQ(checkIn.Commit(e), ciDone);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStandBy);
    EXPECT_EQ(Reigai(), QStringList{u"1012 テーブル:1人数:2 キャスト8,キャスト7"_s});
    ASSERT_EQ(Slips.size(), 1u);
    EXPECT_TRUE(Slips[0].StandBy);
}

// The slip goes to the printer once, twice with the double-slip option, never with this
// terminal's no-slip option.
TEST_F(CheckInTest, SlipCopies)
{
    struct Case {
        bool doubleSlip;
        bool noSlip;
        size_t copies;
    };
    int table = 1;
    for (const Case c : {Case{false, false, 1}, Case{true, false, 2}, Case{true, true, 0}}) {
        SCOPED_TRACE(table);
        Slips.clear();
        SystemPreset.OptionFlag[spDoubleCheckInReceipt - spDoubleReceipt] = c.doubleSlip;
        LocalPreset.OptionFlag[loNoCheckInReceipt] = c.noSlip;
        TCheckIn checkIn(Modules(), SlipRecorder());
        TCheckInEntry e = Entry(1, 0);
        e.RoomNumber = table++;
        ASSERT_EQ(checkIn.Commit(e), ciDone);
        EXPECT_EQ(Slips.size(), c.copies);
    }
}

// Two terminals check in one table: the first wins, the second gets the model's refusal and
// leaves neither an order nor a payment line nor the reservation mark.
TEST_F(CheckInTest, TwoTerminalsOneTable)
{
    TDatabase otherDb;
    otherDb.Attach(DatabasePath());
    TDataModulesSettings settings = ModulesSettings();
    settings.ChecksForms = false;
    auto other = std::make_unique<TDataModules>(otherDb, settings);
    CreateAllModules(*other);
    other->Rooms().Events().SetLastRoomIndex(2);

    SystemPreset.OptionFlag[spMaeukekin - spDoubleReceipt] = true;
    // Begun a minute ago, so that the first terminal's reservation check passes it by.
    const int picked = Reservation(0, TClock::Now().addSecs(-60), 12);
    TCheckIn first(*other);
    ASSERT_EQ(first.Commit(Entry(1, 0)), ciDone);

    TCheckIn second(Modules(), SlipRecorder());
    TCheckInEntry e = Entry(2, 8);
    e.ReserveKeyNo = picked;
    e.AdvanceTaken = true;
    e.Advance = 10000;
    EXPECT_EQ(second.Commit(e), ciFailed);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Warning);
    EXPECT_TRUE(Orders(Uriage(), 0).isEmpty());
    EXPECT_EQ(Data().CountRows(u"MeisaiSeisan"_s, 0), 0);
    EXPECT_EQ(Data().CountRows(u"LateInEarlyOut"_s, 0), 1);
    EXPECT_EQ(KanriNo(picked), 0);
    EXPECT_TRUE(Slips.empty());
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);   // this terminal reloaded the table
    other.reset();
    otherDb.Detach();
}

// The vacant list puts tables without a reservation today first, then the longest usable;
// the staying list the soonest free first.
TEST_F(CheckInTest, TableLists)
{
    Reservation(0, TClock::Now().addSecs(75 * 60));
    Rooms().SetRoomCheckIn(2, Visit(TClock::Now().addSecs(-70 * 60), 1, 60), TLateInEarlyOutList());
    const TRoomQueues q = BuildRoomQueues(Rooms(), Presets(), Reserve(), TClock::Now(), 2);
    ASSERT_EQ(q.Vacant.size(), 2u);
    EXPECT_EQ(q.Vacant[0].RoomNumber, 2);
    EXPECT_EQ(RoomQueueTimeText(q.Vacant[0]), u"次予約なし"_s);
    EXPECT_EQ(q.Vacant[1].RoomNumber, 1);
    EXPECT_EQ(RoomQueueTimeText(q.Vacant[1]), u"　１：１５"_s);
    EXPECT_EQ(q.Vacant[1].LimitPerson, 4);
    ASSERT_EQ(q.Staying.size(), 1u);
    EXPECT_EQ(q.Staying[0].RoomNumber, 3);
    EXPECT_EQ(q.Staying[0].RoomClassName, u"カウンター"_s);
    EXPECT_EQ(RoomQueueTimeText(q.Staying[0]), u"－０：１０"_s);
}

// ---- The slip's bytes

namespace {
struct SlipCase {
    const char* name;
    TCheckInSlip slip;
    QString body;   // from the line after the header
};

TCheckInSlip Slip(int member, const QString& name, bool standBy, int stay, Currency advance)
{
    TCheckInSlip s;
    s.MemberNumber = member;
    s.MemberName = name;
    s.StandBy = standBy;
    s.RoomNumber = 12;
    s.CheckInTime = QDateTime(QDate(2026, 8, 5), QTime(21, 5));
    s.StayMinutes = stay;
    s.Persons = 3;
    s.Advance = advance;
    return s;
}
} // namespace

// Header lines at 42 and 48 columns differ in the title's indent only; the body is the same.
TEST(CheckInSlipTest, GoldenShiftJisBytes)
{
    TPinnedClock clock(QDateTime(QDate(2026, 8, 5), QTime(21, 6)));
    const QString dbl = u"\x1b|4C"_s, normal = u"\x1b|1C"_s;
    const QString table = dbl + u"テーブル番号 １２\n開始時間  ２１：０５\n"_s;
    const std::vector<SlipCase> cases = {
        {"member with an advance, stay with minutes", Slip(12, u"山田"_s, false, 90, 12100),
         u"会員番号:00000012\n山田 様\n\n"_s + table + u"終了予定  ２２：３５\n    人数  ３名\n利用時間１時間３０分"_s + normal
             + u"\n\n前受金 　￥１２，１００\n"_s},
        {"non-member on stand-by, whole hours", Slip(0, u"会員以外"_s, true, 120, 0),
         u"＊＊＊＊　待機　＊＊＊＊\n"_s + table + u"終了予定  ２３：０５\n    人数  ３名\n利用時間２時間"_s + normal + u"\n\n"_s},
        {"no planned stay", Slip(0, QString(), false, 0, 0),
         table + u"終了予定  ２１：０５\n    人数  ３名\n"_s + normal + u"\n\n"_s},
    };
    for (const int width : {42, 48}) {
        const TReceiptText text(width);
        // "来店伝票" is 8 bytes: (width - 16) / 2 blanks before the double-size title.
        const QString header = QString((width - 16) / 2, u' ') + dbl + u"来店伝票"_s + normal
                               + u"\n\n       印刷日時  2026/08/05 21:06\n\n"_s;
        for (const SlipCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            const QByteArray bytes = ToShiftJis(CheckInSlipText(c.slip, text, u"STAMP\n\n"_s, u"\n\x1b|100P"_s));
            EXPECT_EQ(bytes, ToShiftJis(u"STAMP\n\n"_s + header + c.body + u"\n\x1b|100P"_s));
        }
    }
    // The member lines in bytes, as the printer receives them.
    const QByteArray member =
        ToShiftJis(CheckInSlipText(Slip(12, u"山田"_s, false, 90, 0), TReceiptText(42), QString(), QString()));
    EXPECT_TRUE(member.contains(QByteArray::fromHex("89ef88f594d48d863a30303030303031320a8e52936320976c0a")));
    EXPECT_TRUE(member.contains(QByteArray::fromHex("1b7c34438365815b8375838b94d48d8620825082510a")));
}

// ---- The advance proposal

// Base 10000, pattern 0, service 10 %, tax 10 %, all rounded down to the yen.
TEST_F(CheckInTest, AdvanceProposal)
{
    struct Case {
        const char* why;
        int seisanClass;
        bool service;        // spEnableTableChargeService
        int discountRate;    // cash discount, percent
        int tax0, tax52, tax200;
        Currency amount, cardFee;
    };
    const std::vector<Case> cases = {
        // 10000 + 1000 service + 10 % of 11000
        {"cash, service taxed", AdvanceCashClass, true, 0, tfExclusive, tfExclusive, tfNonTaxable, 12100, 0},
        {"service off whatever the rate", AdvanceCashClass, false, 0, tfExclusive, tfExclusive, tfNonTaxable, 11000, 0},
        {"service not taxed", AdvanceCashClass, true, 0, tfExclusive, tfNonTaxable, tfNonTaxable, 12000, 0},
        // 500 discount off the taxable 11000: tax 1050
        {"cash discount taxed", AdvanceCashClass, true, 5, tfExclusive, tfExclusive, tfExclusive, 11550, 0},
        {"cash discount untaxed", AdvanceCashClass, true, 5, tfExclusive, tfExclusive, tfNonTaxable, 11600, 0},
        // a card: 3 % fee 300, no discount; tax on 11000 + 300
        {"card", 101, true, 5, tfExclusive, tfExclusive, tfExclusive, 12430, 300},
        {"table charge untaxed", AdvanceCashClass, true, 0, tfNonTaxable, tfExclusive, tfNonTaxable, 11100, 0},
    };
    SystemPreset.ServiceChargeRate[1] = 10;
    SystemPreset.CardFeeRate = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SystemPreset.OptionFlag[spEnableTableChargeService - spDoubleReceipt] = c.service;
        SystemPreset.CashDiscountRate[1] = c.discountRate;
        Data().Execute(u"DELETE FROM \"UriageClass\" WHERE \"Code\" IN (0, 52, 200)"_s);
        Data().UriageClass(0, u"テーブル料"_s, c.tax0).UriageClass(52, u"サービス料"_s, c.tax52)
            .UriageClass(200, u"現金割引"_s, c.tax200);
        Tax().LoadClassFlags();
        const TAdvanceProposal p = ProposeAdvance(10000, 0, c.seisanClass, Tax());
        EXPECT_EQ(p.Amount, c.amount);
        EXPECT_EQ(p.CardFee, c.cardFee);
    }
}

// ---- The guest details

class GuestDetailTest : public TCheckInFixture {
protected:
    void SetUp() override
    {
        TCheckInFixture::SetUp();
        // Rank 4: a table charge of 10000 for the party, carried by the first row only.
        Data().ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 4, .BaseTime = 60,
                           .Base = TTestChargeTerms{.CalcMethod = 0, .Time = 60, .RoomCharge = 10000}});
        ReloadMasters();
    }
};

// Rows beyond the twelve designed ones are made when the persons grow and kept when they
// shrink; only the rows shown count; only row 1 carries the table's charge.
TEST_F(GuestDetailTest, RowsChargesAndTotal)
{
    TGuestDetail d(Modules());
    d.Open(0, 0, 0, 2, 60, false);
    EXPECT_EQ(d.DefaultRank(), 2);
    EXPECT_EQ(d.PlannedMinutes(), 90);             // rank 2's base time
    EXPECT_EQ(d.Total(), Currency(10000));          // 2 x 5000 a person
    d.SetPersons(14);
    EXPECT_EQ(d.RowCount(), 14);
    EXPECT_EQ(d.Total(), Currency(70000));
    d.SetBulkRank(4);
    EXPECT_EQ(d.Row(1).Charge, Currency(10000));
    for (int n = 2; n <= 14; ++n) EXPECT_EQ(d.Row(n).Charge, Currency()) << n;
    d.SetPersons(3);
    EXPECT_EQ(d.RowCount(), 14);
    d.SetRank(2, 3);
    EXPECT_EQ(d.PlannedMinutes(), 120);             // the longest base time of the ranks shown
    EXPECT_EQ(d.Total(), Currency(15000));          // 10000 + rank 3's 5000 + 0
}

// The party's rank with a member is the table's member rank; without one, its ordinary rank.
TEST_F(GuestDetailTest, DefaultRankAndConfirmation)
{
    TGuestDetail d(Modules());
    d.Open(0, 0, 12, 2, 60, false);
    EXPECT_EQ(d.DefaultRank(), 3);
    d.SetKind(1, 60);
    d.SetCast(1, 7);
    d.SetExtraCasts(1, {{60, 8}});
    d.SetKind(2, 60);
    TLateInEarlyOutList guests;
    d.Confirm(guests);
    ASSERT_EQ(guests.Count(), 2);
    EXPECT_EQ(guests.Get(0)->MemberNo, 12);
    EXPECT_EQ(guests.Get(0)->SetChargeRankList.Get(0)->NominateItemList.Count(), 2);
    EXPECT_EQ(guests.Get(0)->SetChargeRankList.Get(0)->ChargeRank, 3);
    EXPECT_TRUE(guests.Get(1)->SetChargeRankList.Get(0)->NominateItemList.IsEmpty());
    const QString rank = Charges().GetChargeRankName(3);
    EXPECT_EQ(d.LogText(u"来店"_s),
              u"来店 料金セット・指名の選択 "_s + rank + u" 本指名 キャスト7+キャスト8;"_s + rank + u" 指名なし"_s);
}

// A planned stay of a day or more is kept as 23:59, and the log says so.
TEST_F(GuestDetailTest, StayOfADayIsClamped)
{
    Data().ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 5, .BaseTime = 1500, .BasePersonCharge = 1000});
    ReloadMasters();
    TGuestDetail d(Modules());
    d.Open(0, 0, 0, 1, 60, false);
    d.SetRank(1, 5);
    EXPECT_EQ(d.PlannedMinutes(), TGuestDetail::MaxStayMinutes);
    EXPECT_TRUE(LogLines().contains(u"来店 予定時間1500分を1439分にしました"_s));
}

// A late guest's "hh:nn" is dated on the present business day.
TEST_F(GuestDetailTest, LateArrivalDating)
{
    struct Case {
        QTime now;
        QString typed;
        QDateTime expected;
    };
    SystemPreset.UpdateTime = QTime(6, 0);
    const QDate today(2026, 8, 6);
    const std::vector<Case> cases = {
        {QTime(2, 0), u"23:30"_s, QDateTime(today.addDays(-1), QTime(23, 30))},   // after midnight, typed last night
        {QTime(2, 0), u"01:30"_s, QDateTime(today, QTime(1, 30))},                 // after midnight, typed after it
        {QTime(22, 0), u"21:30"_s, QDateTime(today, QTime(21, 30))},               // evening
        {QTime(2, 0), u"06:00"_s, QDateTime(today.addDays(-1), QTime(6, 0))},      // at the day change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TClock::Pin(QDateTime(today, c.now));
        TGuestDetail d(Modules());
        EXPECT_EQ(d.DatedTime(c.typed), c.expected);
    }
}

// "最初から滞在していた事にする": every late guest from the table's check-in, nominations cleared.
TEST_F(GuestDetailTest, FirstTimeBox)
{
    const QDateTime in = TClock::Now().addSecs(-40 * 60);
    Rooms().SetRoomCheckIn(0, Visit(in, 2, 90), TLateInEarlyOutList());
    TGuestDetail d(Modules());
    d.Open(0, 2, 0, 1, 50, true);
    d.SetKind(1, 60);
    d.SetCast(1, 7);
    EXPECT_EQ(d.Row(1).TimeText, TClock::Now().toString(u"hh:mm"_s));
    d.SetFirstTime(true);
    EXPECT_EQ(d.Row(1).TimeText, in.toString(u"hh:mm"_s));
    EXPECT_EQ(d.Row(1).CastCode, 0);
    d.SetFirstTime(false);
    EXPECT_EQ(d.Row(1).TimeText, TClock::Now().toString(u"hh:mm"_s));
}
