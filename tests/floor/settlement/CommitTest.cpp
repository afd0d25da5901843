// The commit of a settlement as one unit of work: the payment lines it writes, the sale, the
// advanced money in the cash book, the member's visit and points, the table after the check;
// a part that fails takes everything back and a retry makes one receipt; practice mode writes
// nothing; and a whole visit checked in, ordered and settled without a window.

#include "SettlementFixture.h"

#include "floor/settlement/CheckOutForm.h"

#include "model/PointDataModule.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class CommitTest : public TSettlementFixture {
protected:
    void BeforeModules() override
    {
        TSettlementFixture::BeforeModules();
        QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
        ini.setValue(u"SYSTEM/CustomerDisplayType"_s, int(cdEpson));
        ini.sync();
    }
    // An error raised by the database whenever a row of table is written (event: "INSERT" or
    // "UPDATE").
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
    QString DisplayShown()
    {
        QFile f(TempFolder() + u"/Spool/DISPLAY/Display.txt"_s);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString LogText() const
    {
        QString text;
        for (const QString& name : QDir(TempFolder()).entryList({u"MSG_*.LOG"_s})) {
            QFile f(TempFolder() + u'/' + name);
            if (f.open(QIODevice::ReadOnly)) text += FromShiftJis(f.readAll());
        }
        return text;
    }
    QStringList Errors() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == TPromptKind::Error || p.Kind == TPromptKind::Warning) texts << p.Text;
        return texts;
    }
};

// One visit from check-in to the settled receipt, worked out by hand: two guests of rank 2 at
// 5000 each (10000), cast 7's nomination (3000, class 53), two beers (1600, class 10): 14600,
// tax 10 % on top 1460, billed 16060. 20000 in cash: the cash line keeps 16060, the change is
// 3940.
TEST_F(CommitTest, VisitCheckedInOrderedAndSettled)
{
    // The display's own start-up text first, which would otherwise come over the bill.
    ASSERT_TRUE(WaitUntil([&] { return DisplayShown().contains(u"Version"_s); })) << DisplayShown().toStdString();
    CheckInTable(2);
    Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
    TClock::Advance(40 * 60 * 1000);
    TCheckOut co(Modules());
    co.Open(0);
    EXPECT_TRUE(WaitUntil([&] { return DisplayShown().contains(u"ｾｲｷｭｳ ｷﾝｶﾞｸ"_s); })) << DisplayShown().toStdString();
    EXPECT_EQ(co.Figures().Billed, Currency(16060));
    EXPECT_EQ(co.DisplayText(), u"ﾙｰﾑ 1   "_s + QString(12, u' ') + u"ｾｲｷｭｳ ｷﾝｶﾞｸ  ¥16,060"_s);
    co.SetCash(20000);
    ASSERT_TRUE(co.Figures().CanCommit());
    ASSERT_TRUE(co.Commit());
    const qint64 receipt = co.ReceiptNumber();
    ASSERT_GT(receipt, 0);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();

    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Rptr\" * 1000 + \"Person\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}),
              2);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Azukari\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 20000);
    EXPECT_EQ(Recorded(u"UriageCharge"_s, u"UriageCode"_s, receipt),
              (QStringList{u"0:2:10000"_s, u"10:2:1600"_s, u"53:1:3000"_s, u"9998:1:1460"_s}));
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), QStringList{u"0:1:16060"_s});
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Tax1Exclude\" FROM \"UriageTax\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 1460);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"UriageOrder\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 2);

    // The table waits after the check (maintenance unless the after-check option is on).
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcMaintenance);
    EXPECT_EQ(StoredCondition(0), int(rcMaintenance));
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.PreReceiptNo, receipt);

    // The drawer opens before the receipt prints; the display shows the cash and the change.
    const QStringList lines = Printed(1);
    const qsizetype kick = lines.indexOf(u"<KICK>"_s);
    const qsizetype title = lines.indexOf(QRegularExpression(u".*明細書.*"_s));
    ASSERT_GE(kick, 0);
    ASSERT_GT(title, kick);
    EXPECT_TRUE(lines.contains(u"No.%1"_s.arg(receipt, 8, 10, QLatin1Char('0'))));
    EXPECT_TRUE(lines.filter(u"現金お預かり"_s).size() == 1);
    EXPECT_TRUE(lines.filter(u"おつり"_s).first().endsWith(ToZenkaku(u"¥3,940"_s)));
    EXPECT_TRUE(WaitUntil([&] { return DisplayShown().contains(u"ｵﾂﾘ"_s); })) << DisplayShown().toStdString();
    EXPECT_TRUE(DisplayShown().contains(u"ｵｱｽﾞｶﾘ"_s));
    EXPECT_TRUE(LogText().contains(u"精算:テーブル1"_s));
}

// Prices with the tax in them: the receipt shows the included tax the sale recorded.
TEST_F(CommitTest, TheReceiptShowsTheIncludedTaxTheSaleRecorded)
{
    Data().Execute(u"UPDATE \"MenuItem\" SET \"Tax1Flag\" = :P1 WHERE \"Code\" = 100"_s, {int(tfInclusive)});
    Menu().LoadMenuPreset();
    CheckInTable(2);
    Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
    TCheckOut co(Modules());
    co.Open(0);
    co.SetCash(50000);
    ASSERT_TRUE(co.Commit());
    const qint64 included =
        Data().ScalarInt(u"SELECT \"Tax1Include\" FROM \"UriageTax\" WHERE \"ReceiptNo\" = :P1"_s, {co.ReceiptNumber()});
    ASSERT_GT(included, 0);
    const QStringList lines = Printed(1).filter(u"消費税内税分"_s);
    ASSERT_EQ(lines.size(), 1) << Printer.Lines().join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QString::number(included))) << lines[0].toStdString();
}

// The front sale settles under its own pointer and logs itself as such; its customer display
// names no table.
TEST_F(CommitTest, FrontSaleIsSettledAndLoggedAsSuch)
{
    Rooms().SetRoomCheckIn(FrontPointer, Visit(TClock::Now(), 1), TLateInEarlyOutList());
    Uriage().AddMeisaiOrder(FrontPointer, 100, 1, 0, QString());
    TCheckOut co(Modules());
    co.Open(FrontPointer);
    EXPECT_EQ(co.Figures().Billed, Currency(880));   // a beer and its tax
    EXPECT_TRUE(co.DisplayText().startsWith(u"ﾃｰﾌﾞﾙ  "_s));
    EXPECT_EQ(co.StayText(), u" 0:00"_s);
    co.SetCash(1000);
    ASSERT_TRUE(co.Commit()) << Errors().join(u'\n').toStdString();
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Rptr\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {co.ReceiptNumber()}),
              FrontPointer);
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, co.ReceiptNumber()), QStringList{u"0:1:880"_s});
    EXPECT_TRUE(LogText().contains(u"精算:フロント"_s));
}

// On a printer of 48 columns the receipt that reaches it is laid out for 48: the separators,
// the amount lines and the order lines fill the line exactly.
class Commit48Test : public CommitTest {
protected:
    int PrinterColumns() const override { return 48; }
};

TEST_F(Commit48Test, ReceiptReachesThePrinterAt48Columns)
{
    CheckInTable(2);
    Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
    TCheckOut co(Modules());
    co.Open(0);
    co.SetCash(20000);
    ASSERT_TRUE(co.Commit());
    const QStringList lines = Printed(1);
    for (const QString& start : {u"------"_s, u"現金お預かり"_s, u"おつり"_s, u"請求金額"_s, u"0100 ビール"_s}) {
        const QStringList found = lines.filter(QRegularExpression(u"^"_s + start));
        ASSERT_FALSE(found.isEmpty()) << start.toStdString();
        EXPECT_EQ(ToShiftJis(found.first()).size(), 48) << found.first().toStdString();
    }
}

// The lines the commit adds to the open bill before recording it.
TEST_F(CommitTest, PaymentLinesOfTheCommit)
{
    struct Case {
        const char* why;
        std::function<void()> before;   // on the open bill of 14300 (seat 10000, nomination 3000, tax)
        int cash;
        QStringList lines;              // the recorded payment lines
        bool refundMessage;
    };
    const std::vector<Case> cases = {
        {"cash with change", [] {}, 20000, {u"0:1:14300"_s}, false},
        {"advanced money 3000 with the cash", [this] { Data().Tatekae(0, 1, 3000); }, 20000,
         {u"0:1:17300"_s, u"300:1:-3000"_s}, false},
        {"an advance of 20000 in cash above the bill, no cash", [this] { Uriage().AddSeisanToMeisai(0, 800, 1, 20000, true); },
         0, {u"700:1:-5700"_s, u"800:1:20000"_s}, true},
        // (quantity and amount both add up)
        {"a cash line already there is added to", [this] { Uriage().AddSeisanToMeisai(0, 0, 1, 4300, true); }, 10000,
         {u"0:2:14300"_s}, false},
        {"paid by card, no cash", [this] { Uriage().AddSeisanToMeisai(0, 101, 1, 14300, true); }, 0,
         {u"101:1:14300"_s}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Data().Execute(u"DELETE FROM \"MeisaiSeisan\""_s);
        Data().Execute(u"DELETE FROM \"MeisaiTatekae\""_s);
        Rooms().SetRoomVacant(0);
        TClock::Advance(60 * 1000);   // each case a visit of its own
        CheckInTable(2);
        c.before();
        Prompts->Prompts.clear();
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(c.cash);
        ASSERT_TRUE(co.Commit()) << Errors().join(u'\n').toStdString();
        EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, co.ReceiptNumber()), c.lines);
        const bool refund = !Prompts->Prompts.empty() && Prompts->Prompts[0].Text == u"お客様への返金があります！"_s;
        EXPECT_EQ(refund, c.refundMessage);
    }
}

// The settlement's opening sets the table's check-out time and bills the stay to it in the one
// unit: ten minutes past the 90 of rank 2 (the minute's work not run, so the table as this
// terminal holds it still ends at its check-in), each guest's extension of 30 minutes at 3000
// is billed: 10000 + 6000 + the nomination 3000 = 19000, tax 10 % 1900, 20900; the table then
// holds the time.
TEST_F(CommitTest, TheOpeningBillsTheStayToTheTimeItSets)
{
    Data().Execute(u"UPDATE \"ChargeRank\" SET \"ExtendPersonCharge\" = 3000 WHERE \"RankNo\" = 2"_s);
    ReloadMasters();
    CheckInTable(2);
    TClock::Advance(100 * 60 * 1000);
    TCheckOut co(Modules());
    co.Open(0);
    EXPECT_EQ(co.Figures().Billed, Currency(20900));
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.CheckOutTime, TClock::Now());
    EXPECT_EQ(Data().ScalarInt(u"SELECT DATEDIFF(MINUTE FROM \"CheckInTime\" TO \"CheckOutTime\") FROM \"RoomInfo\" "
                               u"WHERE \"Rptr\" = 0"_s),
              100);
}

// Advanced money goes into the cash book as a cash-out of kind 98 under the receipt number.
TEST_F(CommitTest, AdvancedMoneyIsBookedInTheCashBook)
{
    CheckInTable(2);
    Data().Tatekae(0, 1, 3000);
    TCheckOut co(Modules());
    co.Open(0);
    EXPECT_EQ(co.Figures().Tatekae, Currency(3000));
    co.SetCash(20000);
    ASSERT_TRUE(co.Commit());
    const std::vector<TSuitouRow> rows = Modules().Suitou().SuitouRows(GetBusinessDate(TClock::Now()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].InOutCode, icOut);
    EXPECT_EQ(rows[0].Kind, okTatekae);
    EXPECT_EQ(rows[0].Kingaku, Currency(-3000));
    EXPECT_EQ(rows[0].Memo, QString::number(co.ReceiptNumber()));
}

// A part of the commit that fails takes the whole commit back: no sale, no payment line, no
// cash-book row, the table still staying and no receipt; the box says which part failed. Once
// the fault is gone, the retry records one sale and prints one receipt.
TEST_F(CommitTest, FailedPartLeavesNothingAndTheRetryMakesOneReceipt)
{
    Data().MemberClass({.Code = 1, .Name = u"一般"_s});
    Data().PointPreset({.MemberClass = 1, .ChangeRate = 1, .RaitenPoint = 5, .PointCalcMethod = cmRetio});
    QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
    ini.setValue(u"SYSTEM/PointUnit"_s, int(puInternal));
    ini.sync();
    Points().LoadPointPreset();
    struct Case {
        QString table, event;
        QString head;
    };
    const std::vector<Case> cases = {
        {u"UriageTax"_s, u"INSERT"_s, u"売上情報の書き込み中にトラブル発生\r消費税:"_s},
        {u"Suitou"_s, u"INSERT"_s, u"現金出納ファイルの書き込み中にトラブル発生\r"_s},
        {u"Member"_s, u"UPDATE"_s, u"会員情報の更新中にトラブル発生\r来店記録："_s},
        {u"Kadou"_s, u"INSERT"_s, u"売上情報の書き込み中にトラブル発生\r"_s},   // the table's history
    };
    CheckInTable(2, 12);
    Data().Tatekae(0, 1, 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        Prompts->Prompts.clear();
        FailWrites(c.table, c.event);
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(20000);
        EXPECT_FALSE(co.Commit());
        EXPECT_FALSE(co.Done());
        ASSERT_EQ(Errors().size(), 1);
        EXPECT_TRUE(Errors()[0].startsWith(c.head)) << Errors()[0].toStdString();
        EXPECT_EQ(CommitTraces(), 0);
        EXPECT_TRUE(Payments(0).isEmpty()) << Payments(0).join(u' ').toStdString();
        EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
        EXPECT_EQ(StoredCondition(0), int(rcStaying));
        EXPECT_EQ(Count(u"ReceiptQueue"_s) + Count(u"ExchangeLog"_s), 0);
        StopFailing();
    }
    TCheckOut co(Modules());
    co.Open(0);
    co.SetCash(20000);
    ASSERT_TRUE(co.Commit());
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, co.ReceiptNumber()),
              (QStringList{u"0:1:17300"_s, u"300:1:-3000"_s}));
    EXPECT_EQ(Count(u"Suitou"_s), 1);
    EXPECT_EQ(Count(u"PointLog"_s), 1);
    EXPECT_EQ(Printed(1).filter(QRegularExpression(u".*明細書.*"_s)).size(), 1);
}

// The drawer's log row, the receipt's queue row and its journal row are written with the sale;
// one that cannot be written is told once the sale has committed, and the sale, the drawer and
// the other two rows stand.
struct TReceiptRowCase {
    const char* Table;
    const char* Told;       // the start of the message
    bool Printed;           // the receipt reaches the printer
};

class ReceiptRowTest : public CommitTest, public ::testing::WithParamInterface<TReceiptRowCase> {};

TEST_P(ReceiptRowTest, ARowThatFailsLeavesTheSaleStanding)
{
    const TReceiptRowCase& c = GetParam();
    CheckInTable(2);
    FailWrites(QString::fromUtf8(c.Table), u"INSERT"_s);
    TCheckOut co(Modules());
    co.Open(0);
    co.SetCash(20000);
    EXPECT_TRUE(co.Commit());
    StopFailing();
    ASSERT_GT(co.ReceiptNumber(), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {co.ReceiptNumber()}), 1);
    EXPECT_EQ(StoredCondition(0), int(rcMaintenance));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(QString::fromUtf8(c.Told))) << Errors()[0].toStdString();
    EXPECT_EQ(Count(u"ReceiptQueue"_s) + Count(u"ReceiptJournal"_s) + Count(u"ExchangeLog"_s), 2);
    EXPECT_TRUE(WaitUntil([&] { return Printer.Lines().contains(u"<KICK>"_s); }));
    EXPECT_EQ(Printed(c.Printed ? 1 : 0).filter(QRegularExpression(u".*明細書.*"_s)).size(), c.Printed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReceiptRowTest,
    ::testing::Values(TReceiptRowCase{"ReceiptQueue", "レシート印字待ちファイルの書き込み中に例外発生\r", false},
                      TReceiptRowCase{"ReceiptJournal", "ジャーナル用ファイルの書き込み中に例外発生\r", true},
                      TReceiptRowCase{"ExchangeLog", "両替記録ファイルの書き込み中にトラブル発生\r", true}),
    [](const ::testing::TestParamInfo<TReceiptRowCase>& info) { return std::string(info.param.Table); });

// The member's visit, points and career are part of the commit; a member registered on the
// business day of the visit is recorded as a new comer.
TEST_F(CommitTest, MemberVisitPointsAndNewComer)
{
    Data().MemberClass({.Code = 1, .Name = u"一般"_s});
    // 1 % of the bill, 5 points a visit.
    Data().PointPreset({.MemberClass = 1, .ChangeRate = 1, .RaitenPoint = 5, .PointCalcMethod = cmRetio});
    QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
    ini.setValue(u"SYSTEM/PointUnit"_s, int(puInternal));
    ini.sync();
    Points().LoadPointPreset();
    Data().Execute(u"UPDATE \"Member\" SET \"Touroku\" = :P1 WHERE \"MemberNo\" = 12"_s,
                   {GetBusinessDate(TClock::Now())});
    CheckInTable(2, 12);
    TClock::Advance(60 * 60 * 1000);
    TCheckOut co(Modules());
    co.Open(0);
    EXPECT_TRUE(co.NewComer());
    co.SetCash(co.Figures().Remaining());
    ASSERT_TRUE(co.Commit());
    const qint64 receipt = co.ReceiptNumber();
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"NewComer\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 1);
    TMemberRecord m;
    Members().GetMemberRecord(12, m);
    EXPECT_EQ(m.Raiten, 1);
    EXPECT_EQ(m.RaitenPoint, 5);
    EXPECT_EQ(m.SeisanPoint, co.ThisPoint());
    EXPECT_GT(co.ThisPoint(), 0);
    EXPECT_EQ(Count(u"MemberCareer"_s), 1);
    EXPECT_EQ(Count(u"PointLog"_s), 1);
}

// A screen that cannot be shown logs how far it came: the steps reached, in order, after the
// error ("TCheckOutForm.OnShow:" + error + " 精算時刻の設定>テーブル情報の取得>…"); it says the
// error and does not open.
TEST_F(CommitTest, AFailedShowingLogsTheStepsItReached)
{
    CheckInTable(2);
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestRefuse\" FOR \"MeisaiCharge\" BEFORE INSERT OR UPDATE AS "
                   "BEGIN EXCEPTION \"TestFailure\"; END"_s);
    TCheckOutForm form(Modules());
    EXPECT_EQ(form.ExecCheckOut(0), mrCancel);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    const QString log = LogText();
    const qsizetype at = log.indexOf(u"TCheckOutForm.OnShow:"_s);
    ASSERT_GE(at, 0) << log.toStdString();
    const QString line = log.mid(at, log.indexOf(u'\n', at) - at);
    EXPECT_TRUE(line.contains(u"TestFailure"_s)) << line.toStdString();
    EXPECT_TRUE(line.trimmed().endsWith(u" 精算時刻の設定>テーブル情報の取得>会員登録手数料>請求金額の計算・表示"_s))
        << line.toStdString();
}

// Practice mode records and changes nothing: no payment line, no sale, no cash-book row, no
// member figures, the table still staying; the receipt still prints, marked "練習モード".
TEST_F(CommitTest, PracticeModeRecordsNothing)
{
    CheckInTable(2, 12);
    Data().Tatekae(0, 1, 3000);
    SetPracticeMode(true);
    TCheckOut co(Modules());
    co.Open(0);
    co.SetCash(20000);
    ASSERT_TRUE(co.Commit());
    EXPECT_EQ(co.ReceiptNumber(), 0);
    ASSERT_FALSE(Prompts->Prompts.empty());
    EXPECT_EQ(Prompts->Prompts[0].Text, u"練習モードのため売上、来店記録などは記録されません。"_s);
    EXPECT_EQ(CommitTraces(), 0);
    EXPECT_TRUE(Payments(0).isEmpty());
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
    EXPECT_EQ(StoredCondition(0), int(rcStaying));
    TMemberRecord m;
    Members().GetMemberRecord(12, m);
    EXPECT_EQ(m.Raiten, 0);
    const QStringList lines = Printed(1);
    EXPECT_TRUE(lines.contains(u"練習モード"_s));
    EXPECT_EQ(lines.filter(u"現金お預かり"_s).size(), 1);
    EXPECT_EQ(lines.filter(u"立替金"_s).size() >= 1, true);
}

} // namespace

namespace {

// The start-up asks before practising: yes practises; no offers to end practice, which clears
// the setting and writes audit 9001; a terminal not set for practice is asked nothing.
TEST_F(CommitTest, PracticeStartQuestion)
{
    struct Case {
        const char* why;
        bool set;
        std::deque<int> answers;
        bool practice, stillSet;
        int audits;
    };
    const std::vector<Case> cases = {
        {"not set", false, {}, false, false, 0},
        {"practise", true, {idYes}, true, true, 0},
        {"not now, but keep it", true, {idNo, idNo}, false, true, 0},
        {"end practice", true, {idNo, idYes}, false, false, 1},
    };
    const QString key = QString::fromUtf16(PracticeModeKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Data().Execute(u"DELETE FROM \"Reigai\""_s);
        {
            QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
            ini.setValue(key, c.set);
        }
        Prompts->Prompts.clear();
        Prompts->Answers = c.answers;
        EXPECT_EQ(AskPracticeMode(LocalSettingsFile(), &Modules().Reigai()), c.practice);
        EXPECT_EQ(PracticeMode(), c.practice);
        EXPECT_EQ(Prompts->Prompts.size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(Prompts->Prompts[0].Text, u"練習モードが選択されています。\rこのまま練習モードで起動しますか？"_s);
        }
        EXPECT_EQ(QSettings(LocalSettingsFile(), QSettings::IniFormat).value(key).toBool(), c.stillSet);
        EXPECT_EQ(Reigai().filter(QRegularExpression(u"^9001 "_s)).size(), c.audits);
    }
}

} // namespace
