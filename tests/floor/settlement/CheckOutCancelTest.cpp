// The settlement cancel without a window: a settled visit taken back as one unit of work (the
// sale and its open cash and advanced-money lines, the cash-book row, the member's visit,
// points, receivable and rank, the table staying again) with the slip printed only after the
// commit; a failing part keeps everything as settled and a retry takes the visit back once;
// practice mode touches nothing; a table without a settlement is refused.

#include "SettlementFixture.h"

#include "floor/settlement/CheckOutCancel.h"
#include "platform/Clock.h"

using namespace Qt::StringLiterals;

namespace {

class CheckOutCancelTest : public TSettlementFixture {
protected:
    void SetUp() override
    {
        TSettlementFixture::SetUp();
        Data().MemberClass({.Code = 1, .Name = u"一般"_s});
        // 1 % of the bill and 5 points a visit.
        Data().PointPreset({.MemberClass = 1, .ChangeRate = 1, .RaitenPoint = 5, .PointCalcMethod = cmRetio});
        QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
        ini.setValue(u"SYSTEM/PointUnit"_s, int(puInternal));
        ini.sync();
        Points().LoadPointPreset();
    }

    // Table 1 checked in with member (0: none) an hour and a half ago, two beers ordered,
    // advanced money when asked, settled in cash (less receivable, put on the member's account);
    // returns the receipt number.
    qint64 Settle(int member, Currency tatekae = {}, Currency receivable = {})
    {
        CheckInTable(2, member);
        Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
        if (tatekae > Currency()) Data().Tatekae(0, 1, tatekae);
        TClock::Advance(90 * 60 * 1000);
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(co.Figures().Remaining() - receivable);
        if (receivable > Currency()) co.SetReceivable();
        EXPECT_TRUE(co.Commit());
        TClock::Advance(5 * 60 * 1000);
        return co.ReceiptNumber();
    }
    // Member 12's running figures.
    QString MemberFigures()
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"Raiten\", \"SeisanPoint\", \"RaitenPoint\", \"Uriage\", \"Urikake\", \"Taizai\", "
                     "\"Ninzuu\" FROM \"Member\" WHERE \"MemberNo\" = 12"_s);
        q.Open();
        QStringList values;
        if (q.Next())
            for (int i = 0; i < 7; ++i) values << q.Field(i).AsCurrency().ToString();
        tr.Commit();
        return values.join(u' ');
    }
    // The slips of settlement cancels the journal holds.
    qint64 CancelSlips()
    {
        return Data().ScalarInt(u"SELECT COUNT(*) FROM \"ReceiptJournal\" WHERE \"PrintData\" CONTAINING :P1"_s,
                                {u"精算取消"_s});
    }
    // Whatever the settlement recorded that the cancel takes back, as one text.
    QString Settled()
    {
        return QStringList{QString::number(Count(u"Uriage"_s)), QString::number(Count(u"Suitou"_s)),
                           QString::number(Count(u"MemberCareer"_s)), QString::number(Count(u"PointLog"_s)),
                           Payments(0).join(u','), QString::number(StoredCondition(0)),
                           QString::number(int(Rooms().GetRoomCondition(0))), MemberFigures()}
            .join(u" | ");
    }
    void FailWrites(const QString& table, const QString& event)
    {
        Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
        Data().Execute(u"CREATE TRIGGER \"TestRefuse\" FOR \"%1\" BEFORE %2 AS BEGIN EXCEPTION \"TestFailure\"; END"_s
                           .arg(table, event));
    }
    void StopFailing()
    {
        Data().Execute(u"DROP TRIGGER \"TestRefuse\""_s);
        Data().Execute(u"DROP EXCEPTION \"TestFailure\""_s);
    }
    QStringList Said() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts) texts << p.Text;
        return texts;
    }
};

struct TCancelCase {
    const char* Name;
    int Member;
    int Tatekae;
    int Receivable;
    QStringList SlipLines;   // lines the slip must carry
};

void PrintTo(const TCancelCase& c, std::ostream* os) { *os << c.Name; }

class CheckOutCancelCaseTest : public CheckOutCancelTest, public ::testing::WithParamInterface<TCancelCase> {};

// Settled and cancelled, every case ends where it began before the settlement: no sale, no
// cash-book row, the member's figures, visits and point balance as before (the point log
// keeps the settlement and its reversal, which add up to nothing), the table staying with
// its open bill less the cash and advanced-money lines, audit 1002, and one slip.
TEST_P(CheckOutCancelCaseTest, TakesTheSettlementBackWhole)
{
    const TCancelCase& c = GetParam();
    const QString before = MemberFigures();
    const qint64 receipt = Settle(c.Member, c.Tatekae, c.Receivable);
    ASSERT_GT(receipt, 0);
    if (c.Member != 0) {
        ASSERT_NE(MemberFigures(), before);
        // The settlement adds the stay from check-in to the settlement.
        EXPECT_EQ(Data().ScalarInt(u"SELECT \"Taizai\" FROM \"Member\" WHERE \"MemberNo\" = 12"_s), 90);
    }

    TCheckOutCancel cancel(Modules());
    ASSERT_TRUE(cancel.Open(0));
    EXPECT_EQ(cancel.Slip().ReceiptNumber, receipt);
    EXPECT_EQ(cancel.Cancel(), coCancelled);

    EXPECT_EQ(Count(u"Uriage"_s), 0);
    EXPECT_EQ(Count(u"Suitou"_s), 0);
    EXPECT_EQ(Count(u"MemberCareer"_s), 0);
    EXPECT_EQ(MemberFigures(), before);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COALESCE(SUM(\"AddPoint1\"), 0) + COALESCE(SUM(\"AddPoint2\"), 0) FROM \"PointLog\""_s), 0);
    EXPECT_EQ(Count(u"PointLog"_s), c.Member != 0 ? 2 : 0);
    for (const QString& line : Payments(0)) EXPECT_FALSE(line.startsWith(u"0:"_s) || line.startsWith(u"300:"_s)) << line.toStdString();
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_LT(info.PreReceiptNo, 0);
    EXPECT_EQ(Reigai().filter(QRegularExpression(u"^1002 伝票番号:%1 "_s.arg(receipt))).size(), 1) << Reigai().join(u'\n').toStdString();
    EXPECT_EQ(CancelSlips(), 1);
    const QStringList printed = Printed(2);
    for (const QString& line : c.SlipLines) EXPECT_TRUE(printed.contains(line)) << line.toStdString();

    // Settled anew, the visit records a new receipt.
    TCheckOut again(Modules());
    again.Open(0);
    again.SetCash(again.Figures().Remaining());
    ASSERT_TRUE(again.Commit());
    EXPECT_GT(again.ReceiptNumber(), receipt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckOutCancelCaseTest,
    ::testing::Values(
        // No member: nothing of a member moves; the slip names no one.
        TCancelCase{"NoMember", 0, 0, 0, {u"上  様"_s, u"テーブル番号 １  人数 ２名"_s}},
        // The member's visit, points and stay go back.
        TCancelCase{"Member", 12, 0, 0, {u"会員番号 ００００００１２"_s, u"山田 様"_s}},
        // The advanced money's cash-book row goes with the sale; the slip shows the advance.
        TCancelCase{"AdvancedMoney", 12, 3000, 0, {u"立替金                　　　　￥３，０００"_s}},
        // Part of the bill on account: the member's receivable moves back by it.
        TCancelCase{"Receivable", 12, 0, 6000, {u"売掛金                　　　　￥６，０００"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A part that fails takes the whole cancel back: the sale, the cash-book row, the member's
// figures and the table stay as settled, and no slip prints. Once the fault is gone, the retry
// takes the visit back once.
TEST_F(CheckOutCancelTest, AFailingPartKeepsTheSettlementAndTheRetryReversesOnce)
{
    const QString before = MemberFigures();
    Settle(12, 3000);
    const QString settled = Settled();
    struct Case {
        QString Table, Event;
    };
    const std::vector<Case> cases = {
        {u"Reigai"_s, u"INSERT"_s},        // the table's audit record
        {u"Uriage"_s, u"DELETE"_s},        // the sale
        {u"Suitou"_s, u"DELETE"_s},        // the advanced money's cash-book row
        {u"Member"_s, u"UPDATE"_s},        // the member's figures
    };
    TCheckOutCancel cancel(Modules());
    ASSERT_TRUE(cancel.Open(0));
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Table + u' ' + c.Event).toStdString());
        Prompts->Prompts.clear();
        FailWrites(c.Table, c.Event);
        EXPECT_EQ(cancel.Cancel(), coFailed);
        EXPECT_EQ(Said().size(), 1) << Said().join(u'\n').toStdString();
        EXPECT_EQ(Settled(), settled);
        EXPECT_EQ(CancelSlips(), 0);
        StopFailing();
    }
    Prompts->Prompts.clear();
    EXPECT_EQ(cancel.Cancel(), coCancelled);
    EXPECT_EQ(MemberFigures(), before);
    EXPECT_EQ(Count(u"Uriage"_s) + Count(u"Suitou"_s), 0);
    EXPECT_EQ(CancelSlips(), 1);
    EXPECT_TRUE(Said().isEmpty()) << Said().join(u'\n').toStdString();
}

// Two cancels of one settlement (a second screen open on the table): the second finds the
// sale gone and changes nothing, so the member loses the visit once.
TEST_F(CheckOutCancelTest, ASecondCancelOfTheSameSettlementIsRefused)
{
    const QString before = MemberFigures();
    Settle(12);
    TCheckOutCancel first(Modules()), second(Modules());
    ASSERT_TRUE(first.Open(0));
    ASSERT_TRUE(second.Open(0));
    EXPECT_EQ(first.Cancel(), coCancelled);
    EXPECT_EQ(second.Cancel(), coFailed);
    EXPECT_EQ(Said().size(), 1);
    EXPECT_EQ(MemberFigures(), before);
    EXPECT_EQ(Count(u"PointLog"_s), 2);
    EXPECT_EQ(CancelSlips(), 1);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
    // And the table no longer offers a settlement to cancel.
    Prompts->Prompts.clear();
    EXPECT_FALSE(TCheckOutCancel(Modules()).Open(0));
    EXPECT_EQ(Said(), QStringList{u"このテーブルは精算取消できません。"_s});
}

// In practice mode a settled table is a real one: the cancel says so and touches nothing.
TEST_F(CheckOutCancelTest, PracticeModeLeavesTheRealSettlementAlone)
{
    Settle(12, 3000);
    const QString settled = Settled();
    SetPracticeMode(true);
    TCheckOutCancel cancel(Modules());
    ASSERT_TRUE(cancel.Open(0));
    EXPECT_EQ(cancel.Cancel(), coPractice);
    EXPECT_EQ(Said(), QStringList{u"練習モードのため精算取消は行われません。"_s});
    EXPECT_EQ(Settled(), settled);
    EXPECT_EQ(CancelSlips(), 0);
}

// A table that is staying, or names no settlement, has nothing to cancel.
TEST_F(CheckOutCancelTest, OpenRefusesATableWithoutSettlement)
{
    CheckInTable(2);
    TCheckOutCancel cancel(Modules());
    EXPECT_FALSE(cancel.Open(0));
    EXPECT_EQ(Said(), QStringList{u"このテーブルは精算取消できません。"_s});
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
}

// What the screen and the slip show of a settled member's visit: the settlement's own time
// (the table's moves on with the clock), the stay, the bill and its lines.
TEST_F(CheckOutCancelTest, OpenReadsTheSettledVisit)
{
    Settle(12, 3000);
    TCheckOutCancel cancel(Modules());
    ASSERT_TRUE(cancel.Open(0));
    EXPECT_EQ(cancel.StayText(), u" 1:30"_s);
    EXPECT_EQ(cancel.Info().CheckOutTime, cancel.Info().CheckInTime.addSecs(90 * 60));
    EXPECT_EQ(cancel.MemberClassName(), u"一般"_s);
    EXPECT_EQ(cancel.Tatekae(), Currency(3000));
    const TCancelSlip& s = cancel.Slip();
    EXPECT_EQ(s.Billed, cancel.Billed());
    Currency sum;
    for (const TReceiptAmount& c : s.Charges) sum += c.Price;
    EXPECT_EQ(sum, s.Billed);
    ASSERT_EQ(s.Orders.size(), 2u);   // the nomination and the beers
    EXPECT_EQ(s.Orders[1].Name, u"ビール"_s);
    EXPECT_EQ(s.Orders[1].Quantity, 2);
    ASSERT_EQ(s.Casts.size(), 1u);
    EXPECT_EQ(s.Casts[0].ItemName, u"本指名"_s);
    QStringList payments;
    for (const TReceiptAmount& p : s.Payments) payments << p.Name + u':' + p.Price.ToString();
    EXPECT_EQ(payments.size(), 2) << payments.join(u' ').toStdString();
}

} // namespace
