// The settlement correction without a window: the difference after a card re-entry, when
// "修正" may go, what the commit books (the cash-book row and its drawer, audit 1006) and
// prints; one unit of work, a failure keeping the sale as it was and a retry booking once;
// the tax row of the corrected sale; practice mode; a receipt that is not there.

#include "RegiMinusFixture.h"

#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "floor/settlement/CorrectionSlotLock.h"
#include "model/TaxDataModule.h"
#include "platform/Clock.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class RegiMinusTest : public TRegiMinusFixture {
protected:
    void FailWrites(const QString& table)
    {
        Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
        Data().Execute(u"CREATE TRIGGER \"TestRefuse\" FOR \"%1\" BEFORE INSERT AS BEGIN EXCEPTION \"TestFailure\"; END"_s
                           .arg(table));
    }
    void StopFailing()
    {
        Data().Execute(u"DROP TRIGGER \"TestRefuse\""_s);
        Data().Execute(u"DROP EXCEPTION \"TestFailure\""_s);
    }
    QStringList Errors() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == TPromptKind::Error || p.Kind == TPromptKind::Warning) texts << p.Text;
        return texts;
    }
};

TEST_F(RegiMinusTest, CashBookRowByDifference)
{
    const QDateTime now(QDate(2026, 8, 5), QTime(23, 0));
    struct Case {
        int difference;
        bool row;
        int inOut, kind, kingaku;
        TDrawerStatus drawer;
    };
    for (const Case& c : {Case{1200, true, icIn, 3, 1200, dsCashIn}, Case{-5000, true, icOut, 99, -5000, dsCashOut},
                          Case{0, false, 0, 0, 0, dsCashIn}}) {
        SCOPED_TRACE(c.difference);
        const auto row = CorrectionCashBookRow(42, c.difference, now);
        ASSERT_EQ(row.has_value(), c.row);
        if (c.row) {
            EXPECT_EQ(row->InOutCode, c.inOut);
            EXPECT_EQ(row->Kind, c.kind);
            EXPECT_EQ(row->Kingaku, Currency(c.kingaku));
            EXPECT_EQ(row->Memo, u"精算修正 No.42"_s);
            EXPECT_EQ(row->DateTime, now);
            EXPECT_EQ(row->Tax, 0);
            EXPECT_FALSE(row->Tanto.has_value());
            EXPECT_EQ(CorrectionDrawerStatus(c.difference), c.drawer);
        }
    }
}

// Each way staff change a sale, from reopening to what is recorded, booked and printed.
struct TCorrectionCase {
    const char* Name;
    TPaidWith Paid;
    std::function<void(TRegiMinusFixture&, TRegiMinus&)> Change;
    int Difference;
    bool CanCommit;
    QStringList PaymentsAfter;        // the receipt's payment lines after "修正"
    QStringList CashBook;             // "InOutCode:Kind:Kingaku:Memo:Tax", %1 the receipt
    std::vector<int> Drawers;         // reasons in order
    QStringList PrintedLines;         // among what was printed
};

class RegiMinusCaseTest : public RegiMinusTest, public ::testing::WithParamInterface<TCorrectionCase> {
public:
    void Enter(TRegiMinus& c, int amount) { EnterCard(c, amount); }
};

TEST_P(RegiMinusCaseTest, RecordsBooksAndPrints)
{
    const TCorrectionCase& c = GetParam();
    const qint64 receipt = SettledSale(c.Paid);
    Drawers();
    const int cutsBefore = Printer.Cuts();
    TRegiMinus correction(Modules());
    correction.Open(receipt);
    EXPECT_EQ(correction.OriginalAmount(), Currency(14300));
    c.Change(*this, correction);
    EXPECT_EQ(correction.Difference(), Currency(c.Difference));
    ASSERT_EQ(correction.CanCommit(), c.CanCommit);
    if (!c.CanCommit) {
        EXPECT_FALSE(correction.Commit());
        EXPECT_TRUE(Audits().isEmpty());
        EXPECT_TRUE(CashBook().isEmpty());
        return;
    }
    ASSERT_TRUE(correction.Commit()) << Errors().join(u'|').toStdString();
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), c.PaymentsAfter);
    QStringList book;
    for (const QString& row : c.CashBook) book << row.arg(receipt);
    EXPECT_EQ(CashBook(), book);
    const QString money = c.Difference < 0 ? u"-￥%1"_s.arg(QLocale(QLocale::English).toString(-c.Difference))
                                           : u"￥%1"_s.arg(QLocale(QLocale::English).toString(c.Difference));
    EXPECT_EQ(Audits(), QStringList{u"1006:ﾚｼｰﾄ番号:%1 差額:%2"_s.arg(receipt).arg(money)});
    EXPECT_EQ(Drawers(), c.Drawers);
    const int slips = c.Difference != 0 ? 1 : 0;
    const QStringList lines = Printed(cutsBefore + slips + 1);
    EXPECT_EQ(lines.filter(u"明細書"_s).size(), 2);   // the settlement's and the correction's
    for (const QString& line : c.PrintedLines)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join(u'\n').toStdString();
    EXPECT_FALSE(correction.Commit());   // done: a second press books nothing
    EXPECT_EQ(CashBook().size(), c.CashBook.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegiMinusCaseTest,
    ::testing::Values(
        // Recorded again as it was: the audit record, no cash-book row, the drawer only for the receipt.
        TCorrectionCase{"NothingChanged", pwCash, [](TRegiMinusFixture&, TRegiMinus&) {}, 0, true,
                        {u"0:1:14300"_s}, {}, {dsCheck}, {u"前回お預かり合計      　　　￥１４，３００"_s}},
        // The card takes all: the cash line goes.
        TCorrectionCase{"CardPaysAll", pwCash,
                        [](TRegiMinusFixture& f, TRegiMinus& c) {
                            static_cast<RegiMinusCaseTest&>(f).Enter(c, 14300);
                        },
                        0, true, {u"101:1:14300"_s}, {}, {dsCheck}, {}},
        // Part by card: cash covers the rest, so nothing is owed either way.
        TCorrectionCase{"CardPaysPart", pwCash,
                        [](TRegiMinusFixture& f, TRegiMinus& c) {
                            static_cast<RegiMinusCaseTest&>(f).Enter(c, 10000);
                        },
                        0, true, {u"0:1:4300"_s, u"101:1:10000"_s}, {}, {dsCheck}, {}},
        // The card pays the whole sale beside the voucher: 5000 goes back in cash.
        TCorrectionCase{"CardBesideVoucherRefunds", pwVoucherAndCash,
                        [](TRegiMinusFixture& f, TRegiMinus& c) {
                            static_cast<RegiMinusCaseTest&>(f).Enter(c, 14300);
                        },
                        -5000, true, {u"101:1:14300"_s, u"501:1:5000"_s}, {u"1:99:-5000:精算修正 No.%1:0"_s},
                        {dsCashOut, dsCheck},
                        {u"       出金  　　　￥５，０００"_s, u"       摘要【精算修正】"_s,
                         u"返金                  　　　　￥５，０００"_s}},
        // Fee switched off on a card sale and the dialog cancelled: the payments no longer
        // cover the sale and nothing may be recorded.
        TCorrectionCase{"FeeOffThenCardCancelled", pwCash,
                        [](TRegiMinusFixture& f, TRegiMinus& c) {
                            static_cast<RegiMinusCaseTest&>(f).Enter(c, 14300);
                            EXPECT_TRUE(c.SetCardFeeOff(true));
                            c.CardEntered(false);
                        },
                        14300, false, {}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The tax row a correction stores is the corrected sale's own: one sale after another keeps
// each sale's tax, and it is what the slot's tax comes to, never a record left over.
TEST_F(RegiMinusTest, StoresTheTaxOfTheCorrectedSale)
{
    const qint64 first = SettledSale();
    const QStringList firstTax = TaxRow(first);
    ASSERT_EQ(firstTax, QStringList{u"13000:1300:0"_s});
    const qint64 second = first + 1;
    Data()
        .Uriage({.ReceiptNo = second, .Rptr = 1, .Person = 1})
        .UriageCharge(second, 0, 1, 5000)
        .UriageCharge(second, 10, 1, 800)
        .UriageCharge(second, 9998, 1, 580)
        .UriageSeisan(second, 0, 1, 6380)
        .Row(u"UriageTax"_s, {{u"ReceiptNo"_s, second}, {u"Tax1Object"_s, 5800}, {u"Tax1Exclude"_s, 580},
                              {u"Tax1Include"_s, 0}, {u"Tax1Rate"_s, 10}});
    {
        TRegiMinus correction(Modules());
        correction.Open(first);
        EnterCard(correction, 14300);
        ASSERT_TRUE(correction.Commit());
    }
    TRegiMinus correction(Modules());
    correction.Open(second);
    const TTaxAmount slot = Tax().RegiMinusCalcTax(RegiMinusPointer, 1, Modules().Settings().GetClientNo());
    ASSERT_TRUE(correction.Commit());
    EXPECT_EQ(TaxRow(first), firstTax);
    EXPECT_EQ(TaxRow(second), QStringList{u"5800:580:0"_s});
    EXPECT_EQ(TaxRow(second), QStringList{u"%1:%2:%3"_s.arg(slot.Tax1Object.ToString(), slot.Tax1Exclude.ToString(),
                                                             slot.Tax1Include.ToString())});
}

// A card fee that bears the tax on top: the card line holds the fee and its tax, and the
// slot's tax line grows by that tax, so the payments still match the sale and no refund of
// the fee's tax is booked.
TEST_F(RegiMinusTest, ACardFeeTakesItsTaxIntoTheSale)
{
    const qint64 receipt = SettledSale();
    SystemPreset.CardFeeRate = 5;
    Data().UriageClass(ucCardFee, u"Ｃ手数料"_s, tfExclusive);
    ReloadMasters();
    Tax().LoadClassFlags();
    TRegiMinus correction(Modules());
    correction.Open(receipt);
    EnterCard(correction, 14300);
    // The fee is 5 % of 14300; the tax of 13000 was 1300 and the fee's comes on top.
    const Currency fee(715), feeTax = Tax().CalcRoomChargeTax(fee);
    ASSERT_GT(feeTax, Currency());
    EXPECT_EQ(Payments(RegiMinusPointer), QStringList{u"101:1:%1"_s.arg((Currency(14300) + fee + feeTax).ToString())});
    EXPECT_EQ(Uriage().LoadBill(RegiMinusPointer).Price(ucTax), Currency(1300) + feeTax);
    EXPECT_EQ(correction.Difference(), Currency());
    ASSERT_TRUE(correction.Commit()) << Errors().join(u'|').toStdString();
    EXPECT_EQ(TaxRow(receipt), QStringList{u"13715:%1:0"_s.arg((Currency(1300) + feeTax).ToString())});
    EXPECT_TRUE(CashBook().isEmpty());
}

// A failure late in the unit (the cash book refuses its row) takes everything back: the sale,
// the audit record, the pending lines; nothing opens the drawer or prints. The retry books once.
TEST_F(RegiMinusTest, FailureKeepsTheSaleAndRetryBooksOnce)
{
    const qint64 receipt = SettledSale(pwVoucherAndCash);
    const QStringList paidBefore = Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt);
    Drawers();
    const int cuts = Printer.Cuts();
    TRegiMinus correction(Modules());
    correction.Open(receipt);
    EnterCard(correction, 14300);
    Data().Execute(u"EXECUTE PROCEDURE \"AppendRegiMinusOrderTemp\" (:P1, 100, 1, 800, 0, :P2, 0, 0, '')"_s,
                   {Modules().Settings().GetClientNo(), TClock::Now()});
    const qint64 ordersBefore = Data().ScalarInt(u"SELECT COUNT(*) FROM \"UriageOrder\""_s);
    FailWrites(u"Suitou"_s);
    EXPECT_FALSE(correction.Commit());
    EXPECT_EQ(Errors().size(), 1);
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), paidBefore);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"UriageOrder\""_s), ordersBefore);
    EXPECT_TRUE(Audits().isEmpty());
    EXPECT_TRUE(CashBook().isEmpty());
    EXPECT_TRUE(Drawers().empty());
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"RegiMinusOrderTemp\""_s), 1);
    EXPECT_TRUE(correction.CanCommit());
    EXPECT_EQ(Printer.Cuts(), cuts);

    StopFailing();
    ASSERT_TRUE(correction.Commit());
    EXPECT_FALSE(correction.Commit());
    EXPECT_EQ(CashBook().size(), 1);
    EXPECT_EQ(Audits().size(), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"UriageOrder\""_s), ordersBefore + 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"RegiMinusOrderTemp\""_s), 0);
    EXPECT_EQ(Drawers(), (std::vector<int>{dsCashOut, dsCheck}));
    Printed(cuts + 2);
}

// A refund lives only in the cash book, so the corrected sale's payments stay above its
// sales: opening it again owes nothing more, and a second "修正" books no second refund.
TEST_F(RegiMinusTest, ASecondCorrectionOfARefundBooksNothingMore)
{
    const qint64 receipt = SettledSale(pwVoucherAndCash);
    {
        TRegiMinus first(Modules());
        first.Open(receipt);
        EnterCard(first, 14300);
        ASSERT_EQ(first.Difference(), Currency(-5000));
        ASSERT_TRUE(first.Commit());
    }
    ASSERT_EQ(CashBook().size(), 1);
    TRegiMinus second(Modules());
    second.Open(receipt);
    EXPECT_EQ(second.SeisanAmount() - second.UriageAmount(), Currency(5000));
    EXPECT_EQ(second.Difference(), Currency());
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(CashBook().size(), 1);
}

// With the shared option for a second copy the correction receipt comes twice; a sale
// recorded again unchanged opens the drawer only for the receipt and books nothing.
TEST_F(RegiMinusTest, SecondCopyOfTheReceipt)
{
    const qint64 receipt = SettledSale();
    Drawers();
    const int cuts = Printer.Cuts();
    SystemPreset.OptionFlag[size_t(spDoubleReceipt - spDoubleReceipt)] = true;
    TRegiMinus correction(Modules());
    correction.Open(receipt);
    ASSERT_TRUE(correction.Commit());
    SystemPreset.OptionFlag[size_t(spDoubleReceipt - spDoubleReceipt)] = false;
    const QStringList lines = Printed(cuts + 2);
    EXPECT_EQ(lines.filter(u"明細書"_s).size(), 3);   // the settlement's, then the correction's twice
    EXPECT_EQ(Drawers(), std::vector<int>{dsCheck});
    EXPECT_TRUE(CashBook().isEmpty());
}

// Practice records nothing: the sale, the cash book and the audit stay as they were; the
// correction receipt prints with "練習モード".
TEST_F(RegiMinusTest, PracticeModeRecordsNothing)
{
    const qint64 receipt = SettledSale(pwVoucherAndCash);
    const QStringList paidBefore = Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt);
    const int cuts = Printer.Cuts();
    SetPracticeMode(true);
    TRegiMinus correction(Modules());
    correction.Open(receipt);
    EnterCard(correction, 14300);
    ASSERT_TRUE(correction.Commit());
    ASSERT_FALSE(Prompts->Prompts.empty());
    EXPECT_EQ(Prompts->Prompts[0].Text, u"練習モードのため売上、来店記録などは記録されません。"_s);
    EXPECT_EQ(Recorded(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), paidBefore);
    EXPECT_TRUE(CashBook().isEmpty());
    EXPECT_TRUE(Audits().isEmpty());
    const QStringList lines = Printed(cuts + 1);
    EXPECT_TRUE(lines.contains(u"練習モード"_s)) << lines.join(u'\n').toStdString();
}

// What the screen shows of a reopened sale: the table, the member, the stay from check-in to
// settlement, the lines and the totals; the card base leaves the cash discount out.
TEST_F(RegiMinusTest, OpenShowsTheSale)
{
    const TPinnedClock clock(QDateTime(QDate::currentDate(), QTime(20, 0)));
    CheckInTable(2, 12);
    TClock::Advance(90 * 60 * 1000);
    TCheckOut co(Modules());
    co.Open(0);
    co.SetCash(20000);
    ASSERT_TRUE(co.Commit());
    const qint64 receipt = co.ReceiptNumber();
    TRegiMinus correction(Modules());
    correction.Open(receipt);
    Data().Charge(RegiMinusPointer, ucCashDiscount, 1, -500);
    correction.Refresh();
    EXPECT_EQ(correction.Rptr(), 0);
    EXPECT_EQ(correction.Info().RoomNumber, 1);
    EXPECT_TRUE(correction.HasMember());
    EXPECT_EQ(correction.Member().Name, u"山田"_s);
    EXPECT_EQ(correction.AgeText(), u"??"_s);
    EXPECT_EQ(correction.CurrentPersons(), 2);
    EXPECT_EQ(correction.StayText(), u" 1:30"_s);
    const Currency total = correction.UriageAmount();
    EXPECT_EQ(correction.CardBase(), total + Currency(500));
    EXPECT_EQ(correction.SeisanAmount(), total + Currency(500));
    EXPECT_EQ(correction.Difference(), Currency(-500));
    EXPECT_TRUE(correction.CanCommit());
    ASSERT_FALSE(correction.Orders().empty());
    EXPECT_EQ(correction.Orders()[0].ShownName(), u"本指名(キャスト7)"_s);
}

// A receipt that is not recorded: the message, and the slot as it was.
TEST_F(RegiMinusTest, UnknownReceiptChangesNothing)
{
    Data().Charge(RegiMinusPointer, 10, 1, 800);
    TRegiMinus correction(Modules());
    try {
        correction.Open(777);
        ADD_FAILURE() << "opened a receipt that is not there";
    } catch (const ESalesRecordError& e) {
        EXPECT_EQ(e.Message(), u"指定されたﾚｼｰﾄ番号の売上が見つかりません"_s);
    }
    EXPECT_EQ(Data().CountRows(u"MeisaiCharge"_s, RegiMinusPointer), 1);
}

} // namespace

namespace {

// Two terminals on one database: the second has its own connection and set of modules.
class RegiMinusTwoTerminalTest : public RegiMinusTest {
protected:
    void SetUp() override
    {
        RegiMinusTest::SetUp();
        FOtherDb.Attach(DatabasePath());
        TDataModulesSettings settings = ModulesSettings();
        settings.ChecksForms = false;
        settings.Devices = false;
        FOther = std::make_unique<TDataModules>(FOtherDb, settings);
        CreateAllModules(*FOther);
    }
    void TearDown() override
    {
        FOther.reset();
        FOtherDb.Detach();
        RegiMinusTest::TearDown();
    }
    TDatabase FOtherDb;
    std::unique_ptr<TDataModules> FOther;
};

// While this terminal corrects a sale on the slot, the other is refused the slot (without
// notices, by the database alone) and the slot keeps this terminal's card lines; once the
// correction is recorded and the slot released, the other reopens the corrected sale.
TEST_F(RegiMinusTwoTerminalTest, OneCorrectionAtATime)
{
    const qint64 receipt = SettledSale(pwVoucherAndCash);
    const int otherClient = Modules().Settings().GetClientNo() + 1;
    {
        auto lock = TCorrectionSlotLock::Take(Db(), nullptr, Modules().Settings().GetClientNo());
        ASSERT_TRUE(lock);
        TRegiMinus correction(Modules());
        correction.Open(receipt);
        EnterCard(correction, 14300);

        EXPECT_FALSE(TCorrectionSlotLock::Take(FOtherDb, nullptr, otherClient));
        EXPECT_EQ(Errors(), QStringList{TCorrectionSlotLock::BusyText});
        EXPECT_EQ(Payments(RegiMinusPointer), (QStringList{u"101:1:14300"_s, u"501:1:5000"_s}));

        ASSERT_TRUE(correction.Commit());
    }
    auto lock = TCorrectionSlotLock::Take(FOtherDb, nullptr, otherClient);
    ASSERT_TRUE(lock);
    TRegiMinus other(*FOther);
    other.Open(receipt);
    EXPECT_EQ(other.SeisanAmount(), Currency(19300));
    ASSERT_EQ(other.Payments().size(), 2u);
    EXPECT_EQ(other.Payments()[0].Code, 101);
    EXPECT_EQ(CashBook().size(), 1);
}

} // namespace
