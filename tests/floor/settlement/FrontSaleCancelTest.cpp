// The front-sale cancel: a front sale settled at the counter taken back whole in one unit of
// work (the sale deleted, the member's visit, points and receivable back, the point log
// carrying the visit points, the audit record), the receipt printed only after the commit, a
// failure keeping everything and the retry taking back once, the correction slot refused while
// another terminal holds it; the questions before a cancel; the receipt's bytes at 42 and 48
// columns; the screen as the staff use it, registered for the keypad panel.

#include "SettlementFixture.h"

#include "app/controls/EditNumX.h"
#include "devices/ReceiptText.h"
#include "floor/FrontSale.h"
#include "floor/settlement/CorrectionSlotLock.h"
#include "floor/settlement/FrontSaleCancel.h"
#include "floor/settlement/FrontSaleCancelForm.h"
#include "floor/settlement/SettlementScreens.h"
#include "platform/JapaneseText.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class FrontSaleCancelTest : public TSettlementFixture {
protected:
    void SetUp() override
    {
        TSettlementFixture::SetUp();
        Data().MemberClass({.Code = 1, .Name = u"一般"_s});
        // 1 % of the bill, 5 points a visit.
        Data().PointPreset({.MemberClass = 1, .ChangeRate = 1, .RaitenPoint = 5, .PointCalcMethod = cmRetio});
        QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
        ini.setValue(u"SYSTEM/PointUnit"_s, int(puInternal));
        ini.sync();
        Points().LoadPointPreset();
        Members().GetMemberRecord(12, Before);
    }

    // A front sale of two beers to member (0: none) for persons, settled in cash; its receipt.
    qint64 SellAtTheCounter(int member, int persons = 1)
    {
        TMemberRecord m;
        Members().GetMemberRecord(member, m);
        // Each sale a minute after the last: a visit is known by its table and check-in time.
        TClock::Advance(60 * 1000);
        TFrontSale sale(Modules());
        EXPECT_TRUE(sale.Prepare(m, persons));
        Data().Order({.Rptr = FrontPointer, .MenuCode = 100, .Quantity = 2, .Price = 800});
        TClock::Advance(5 * 60 * 1000);
        TCheckOut co(Modules());
        co.Open(FrontPointer);
        co.SetCash(co.Figures().Remaining());
        EXPECT_TRUE(co.Commit()) << (Prompts->Prompts.empty() ? std::string() : Prompts->Prompts.back().Text.toStdString());
        sale.Release();
        return co.ReceiptNumber();
    }
    // A cancel whose receipt notes how many sales were still stored when it printed.
    std::unique_ptr<TFrontSaleCancel> Cancel()
    {
        return std::make_unique<TFrontSaleCancel>(Modules(), [this](const TFrontSaleCancelPrintout& p) {
            Printouts.push_back(p);
            SalesWhenPrinted << Count(u"Uriage"_s);
        });
    }
    QStringList Said(TPromptKind kind) const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == kind) texts << p.Text;
        return texts;
    }
    QStringList Audits()
    {
        QStringList texts;
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"Memo\" FROM \"Reigai\" WHERE \"Code\" = 1002"_s);
        q.Open();
        while (q.Next()) texts << q.Field(0).AsString();
        tr.Commit();
        return texts;
    }
    TMemberRecord Member12()
    {
        TMemberRecord m;
        Members().GetMemberRecord(12, m);
        return m;
    }

    TMemberRecord Before;
    std::vector<TFrontSaleCancelPrintout> Printouts;
    QList<qint64> SalesWhenPrinted;
};

// A member's front sale: the sale goes, the member's visit, points, persons and sales come
// back, the cancel's point log carries the visit points it takes back (not 0), the audit
// record names the member, and the receipt prints after the commit from what the sale held.
TEST_F(FrontSaleCancelTest, AMembersFrontSaleIsTakenBackWhole)
{
    const qint64 receipt = SellAtTheCounter(12, 2);
    ASSERT_EQ(Member12().Raiten, Before.Raiten + 1);
    Prompts->Answers = {idYes};
    auto cancel = Cancel();
    ASSERT_TRUE(cancel->Confirm(receipt));
    ASSERT_TRUE(cancel->Cancel(receipt));

    EXPECT_EQ(Count(u"Uriage"_s), 0);
    EXPECT_EQ(Count(u"UriageOrder"_s), 0);
    const TMemberRecord after = Member12();
    EXPECT_EQ(after.Raiten, Before.Raiten);
    EXPECT_EQ(after.RaitenPoint, Before.RaitenPoint);
    EXPECT_EQ(after.SeisanPoint, Before.SeisanPoint);
    EXPECT_EQ(after.Ninzuu, Before.Ninzuu);
    EXPECT_EQ(Count(u"MemberCareer"_s), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"AddPoint2\" FROM \"PointLog\" WHERE \"AddPoint2\" < 0"_s), -5);
    EXPECT_EQ(Data().ScalarInt(u"SELECT SUM(\"AddPoint1\") + SUM(\"AddPoint2\") FROM \"PointLog\""_s), 0);
    EXPECT_EQ(Audits(), QStringList{u"フロント販売 会員番号:12"_s});
    EXPECT_EQ(Said(TPromptKind::Confirm), QStringList{u"伝票番号"_s + ToZenkaku(QString::number(receipt)) + u"の精算を取り消しますか？"_s});

    ASSERT_EQ(Printouts.size(), 1u);
    EXPECT_EQ(SalesWhenPrinted, QList<qint64>{0});
    const TFrontSaleCancelPrintout& p = Printouts.front();
    EXPECT_EQ(p.ReceiptNo, receipt);
    EXPECT_EQ(p.Guest.Rptr, FrontPointer);
    EXPECT_EQ(p.Guest.Persons, 2);
    EXPECT_EQ(p.Guest.MemberNumber, 12);
    EXPECT_EQ(p.Guest.MemberName, u"山田"_s);
    ASSERT_EQ(p.Orders.size(), 1u);
    EXPECT_EQ(p.Orders[0].Quantity, 2);
    EXPECT_EQ(p.Orders[0].Amount, Currency(1600));
    ASSERT_FALSE(p.Payments.empty());
    EXPECT_TRUE(FrontSaleCancelText(p, TReceiptText(42), {}).contains(u"フロント販売   人数 ２名"_s));
}

// Without a member nothing of a member moves; the audit names member 0.
TEST_F(FrontSaleCancelTest, WithoutAMember)
{
    const qint64 receipt = SellAtTheCounter(0);
    const qint64 logs = Count(u"PointLog"_s);
    ASSERT_TRUE(Cancel()->Cancel(receipt));
    EXPECT_EQ(Count(u"Uriage"_s), 0);
    EXPECT_EQ(Count(u"PointLog"_s), logs);
    EXPECT_EQ(Audits(), QStringList{u"フロント販売 会員番号:0"_s});
    EXPECT_EQ(Printouts.size(), 1u);
}

// A failure part-way (the audit record refused) keeps the sale and the member as they were and
// prints nothing; the slot is free again and the retry takes back once.
TEST_F(FrontSaleCancelTest, AFailureKeepsEverythingAndTheRetryTakesBackOnce)
{
    const qint64 receipt = SellAtTheCounter(12);
    const TMemberRecord settled = Member12();
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestAuditRefuse\" FOR \"Reigai\" BEFORE INSERT AS BEGIN "
                   "EXCEPTION \"TestFailure\"; END"_s);
    auto cancel = Cancel();
    EXPECT_ANY_THROW(cancel->Cancel(receipt));
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_EQ(Member12().Raiten, settled.Raiten);
    EXPECT_EQ(Member12().SeisanPoint, settled.SeisanPoint);
    EXPECT_EQ(Count(u"MemberCareer"_s), 1);
    EXPECT_TRUE(Printouts.empty());

    Data().Execute(u"DROP TRIGGER \"TestAuditRefuse\""_s);
    ASSERT_TRUE(cancel->Cancel(receipt));
    EXPECT_EQ(Member12().Raiten, Before.Raiten);
    EXPECT_EQ(Member12().SeisanPoint, Before.SeisanPoint);
    EXPECT_EQ(Printouts.size(), 1u);
}

// Another terminal holding the correction slot (a correction open there) refuses the cancel
// in the system's words, and nothing is taken back.
TEST_F(FrontSaleCancelTest, TheCorrectionSlotHeldElsewhereRefuses)
{
    const qint64 receipt = SellAtTheCounter(12);
    const auto elsewhere = TCorrectionSlotLock::Take(Db(), nullptr, 5);
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(Cancel()->Cancel(receipt));
    EXPECT_EQ(Said(TPromptKind::Warning), QStringList{TCorrectionSlotLock::BusyText});
    EXPECT_EQ(Count(u"Uriage"_s), 1);
    EXPECT_EQ(Member12().Raiten, Before.Raiten + 1);
    EXPECT_TRUE(Printouts.empty());
}

// The questions: an unknown receipt is refused; a sale of the previous business day (checked
// out before today's day change, after yesterday's) and a table sale are asked about, "いいえ"
// stopping there; the confirmation last.
struct TQuestionCase {
    const char* Name;
    qint64 Receipt;
    std::deque<int> Answers;
    bool Confirmed;
    QStringList Warnings;
};

class FrontSaleCancelQuestionTest : public FrontSaleCancelTest, public ::testing::WithParamInterface<TQuestionCase> {};

const QString Earlier = u"その番号のレシートは前日以前のものです.\r削除するとその日の現金出納日報に不整合が出ますが\r削除してもよろしいですか？"_s;
const QString TableSale = u"その番号のレシートはフロント販売のものではありません.\r削除してもよろしいですか？"_s;

TEST_P(FrontSaleCancelQuestionTest, AskedInTurn)
{
    const TQuestionCase& c = GetParam();
    const QDateTime dayStart(GetBusinessDate(TClock::Now()), SystemPreset.UpdateTime);
    Data().Uriage({.ReceiptNo = 1, .Rptr = FrontPointer, .CheckInTime = dayStart.addSecs(-600),
                   .CheckOutTime = dayStart.addSecs(-60)});
    Data().Uriage({.ReceiptNo = 2, .Rptr = 0, .CheckInTime = dayStart.addSecs(600), .CheckOutTime = dayStart.addSecs(3600)});
    Data().Uriage({.ReceiptNo = 3, .Rptr = FrontPointer, .CheckInTime = dayStart.addSecs(600),
                   .CheckOutTime = dayStart.addSecs(3600)});
    Prompts->Answers = c.Answers;
    EXPECT_EQ(Cancel()->Confirm(c.Receipt), c.Confirmed);
    EXPECT_EQ(Said(TPromptKind::Warning), c.Warnings);
    EXPECT_EQ(Count(u"Uriage"_s), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontSaleCancelQuestionTest,
    ::testing::Values(
        TQuestionCase{"UnknownReceiptIsRefused", 9, {}, false, {u"その番号のレシートは存在しません。"_s}},
        // A minute before today's day change belongs to yesterday.
        TQuestionCase{"EarlierDayNo", 1, {idNo}, false, {Earlier}},
        TQuestionCase{"EarlierDayYes", 1, {idYes, idYes}, true, {Earlier}},
        TQuestionCase{"TableSaleNo", 2, {idNo}, false, {TableSale}},
        TQuestionCase{"TableSaleYes", 2, {idYes, idYes}, true, {TableSale}},
        TQuestionCase{"TodaysFrontSaleOnlyConfirms", 3, {idNo}, false, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The receipt's bytes at 42 and 48 columns: the receipt number, the front sale's line, a member
// without a name, the casts (16 or 20 bytes of name), an item not marked for the receipt left
// out, the bill's lines, the billed amount and the payments in full-width digits.
TEST_F(FrontSaleCancelTest, ReceiptBytes)
{
    TFrontSaleCancelPrintout p;
    p.ReceiptNo = 345;
    p.Guest = {.Rptr = FrontPointer,
               .Persons = 2,
               .MemberNumber = 45,
               .MemberClassName = u"ゴールド"_s,
               .CheckInTime = QDateTime(QDate(2026, 8, 5), QTime(20, 5)),
               .CheckOutTime = QDateTime(QDate(2026, 8, 5), QTime(20, 17))};
    p.Casts = {{u"キャスト7"_s, u"本指名"_s, 1}};
    p.Orders = {{.MenuCode = 100, .Name = u"ビール"_s, .ReceiptPrint = true, .Quantity = 2, .Amount = 1600},
                {.MenuCode = 200, .Name = u"フルーツ盛合せ"_s, .ReceiptPrint = false, .Quantity = 1, .Amount = 1200}};
    p.Bill = {{u"ドリンク料"_s, 1, 1600}, {u"フード料"_s, 1, 1200}};
    p.Billed = 2800;
    p.Payments = {{u"現金"_s, 1, 2800}};
    for (const int width : {42, 48}) {
        const TReceiptText text(width);
        const QString pad(width == 48 ? 8 : 2, u' ');
        const QString castPad(width == 48 ? 11 : 7, u' ');
        const QString sep = text.ReceiptSeparator();
        const QString expected = text.ReceiptHeaderString(u"精算取消"_s, false) + u'\n' + u"No.00000345\n"_s
            + u"フロント販売   人数 ２名\n"_s
            + u"会員番号 ００００００４５\n会員区分 ゴールド\n上  様\n"_s
            + u"来店 20:05  精算 20:17  滞在 0:12\n"_s
            + u"    【キャスト】\n"_s + castPad + u"キャスト7： 1：本指名\n\n"_s
            + u"No.  商  品  名          "_s + pad + u"数量     金  額\n"_s + sep
            + u"0100 ビール              "_s + pad + u"   2     \\1,600\n"_s + sep
            + u"ドリンク料          "_s + pad + u"　　　　￥１，６００\n"_s
            + u"フード料            "_s + pad + u"　　　　￥１，２００\n"_s + sep
            + u"請求金額            "_s + pad + u"　　　　￥２，８００\n"_s
            + u"現金                "_s + pad + u"　　　　￥２，８００\n"_s + u"<cut>"_s;
        EXPECT_EQ(FrontSaleCancelText(p, text, u"<cut>"_s), expected) << width;
        const QStringList lines = FrontSaleCancelText(p, text, {}).split(u'\n');
        EXPECT_EQ(ToShiftJis(lines.filter(u"0100"_s).value(0)).size(), width);
        EXPECT_EQ(ToShiftJis(lines.filter(u"キャスト7"_s).value(0)).size(), (width == 48 ? 20 : 16) + 2 + 2 + 2 + 6);
    }
    // In practice mode the number gives way to "練習モード".
    p.Practice = true;
    const QString practice = FrontSaleCancelText(p, TReceiptText(42), {});
    EXPECT_TRUE(practice.contains(u"\n練習モード\nフロント販売"_s));
    EXPECT_FALSE(practice.contains(u"No.00000345"_s));
}

// As staff: the day's front sales listed (a table sale and yesterday's left out), the last one
// in the field; the arrow keys walk the list; "削除" asks and cancels the chosen one, and the
// screen closes with 1. The keypad panel's entry is registered.
TEST_F(FrontSaleCancelTest, TheScreenAsStaffUseIt)
{
    const qint64 first = SellAtTheCounter(12);
    const qint64 second = SellAtTheCounter(0);
    const QDateTime dayStart(GetBusinessDate(TClock::Now()), SystemPreset.UpdateTime);
    Data().Uriage({.ReceiptNo = 900, .Rptr = 0, .CheckInTime = dayStart.addSecs(600), .CheckOutTime = dayStart.addSecs(900)});
    Data().Uriage({.ReceiptNo = 901, .Rptr = FrontPointer, .CheckInTime = dayStart.addSecs(-900),
                   .CheckOutTime = dayStart.addSecs(-600)});
    Prompts->Answers = {idYes};
    TFrontSaleCancelForm form(Modules(), {});
    const int result = DriveModal([&] { return form.Execute(); },
                                  {[&](QWidget* w) {
                                      EXPECT_EQ(w->windowTitle(), u"フロント販売取消"_s);
                                      auto* list = Child<QTableWidget>(w, u"DBGrid1"_s);
                                      auto* field = Child<TEditNumX>(w, u"ReceiptNoEdit"_s);
                                      EXPECT_EQ(list->rowCount(), 2);
                                      EXPECT_EQ(list->item(0, 0)->text(), AnsiFormat(u"%.8d"_s, {first}));
                                      EXPECT_EQ(list->item(0, 3)->text(), u"00000012"_s);
                                      EXPECT_EQ(list->item(0, 4)->text(), u"山田"_s);
                                      EXPECT_EQ(field->num(), second);
                                      GrabIfAsked(w, u"FrontSaleCancelForm.png"_s);
                                      QTest::keyClick(field, Qt::Key_Up);
                                      EXPECT_EQ(field->num(), first);
                                      QTest::keyClick(field, Qt::Key_Up);   // not before the first
                                      EXPECT_EQ(list->currentRow(), 0);
                                      QTest::keyClick(field, Qt::Key_Return);
                                      Click(w, u"DeleteButton"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {first}), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {second}), 1);
    EXPECT_EQ(Member12().Raiten, Before.Raiten);

    RegisterSettlementScreens(MainScreenServices(), Modules());
    EXPECT_TRUE(bool(MainScreenServices().FrontSaleCancel));
}

// In practice mode "削除" cannot be pressed.
TEST_F(FrontSaleCancelTest, PracticeModeDisablesDeletion)
{
    SetPracticeMode(true);
    TFrontSaleCancelForm form(Modules(), {});
    DriveModal([&] { return form.Execute(); }, {[](QWidget* w) {
                   EXPECT_FALSE(Child<QPushButton>(w, u"DeleteButton"_s)->isEnabled());
                   Click(w, u"CloseButton"_s);
               }});
}

} // namespace
