// The corrections of a night's cast results as the back office uses them: a settled line given
// to another cast (only the line's cast changes, with its audit record, and a receipt of any
// day can be opened by its number), and the back and sales adjustments of one cast and day
// (a row of zeros or the stored figures, saved with its audit record in one unit, a future day
// refused, a changed row never dropped unasked).

#include "staff/CastAdjustForm.h"
#include "staff/NominateEditForm.h"
#include "staff/StaffFixture.h"

#include "platform/Clock.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

const QDate Night(2026, 12, 12);

class NominateCorrectionTest : public TStaffTest {
protected:
    void SetUp() override
    {
        TStaffTest::SetUp();
        Data().Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"桃子"_s});
        Data().MenuItem({.Code = 600, .Name = u"ビール"_s, .Price = 800}).MenuItem({.Code = 500, .Name = u"本指名"_s, .Price = 3000});
        Data().Room({.Rptr = 3, .Number = 12});
        // Receipt 1234 of the night at table 12 with 花子 nominated; 1235 a front sale of the
        // same night shared with 桃子; 1100 a receipt of the night before.
        Sale(1234, 3, QDateTime(Night, QTime(21, 30)));
        Nominate(1234, 500, 1);
        Data().UriageOrder(1234, {.MenuCode = 500, .Quantity = 1, .Price = 3000, .Tanto = 1});
        Data().UriageOrder(1234, {.MenuCode = 600, .Quantity = 2, .Price = 800, .Tanto = 1});
        Data().UriageOrder(1234, {.MenuCode = 600, .Quantity = 1, .Price = 800, .Tanto = 0});
        Sale(1235, 128, QDateTime(Night, QTime(23, 10)));
        Data().Row(u"Aiban"_s, {{u"ReceiptNo"_s, 1235}, {u"CompanionCode"_s, 2}});
        Sale(1100, 7, QDateTime(Night.addDays(-1), QTime(22, 0)));
        Data().UriageOrder(1100, {.MenuCode = 600, .Quantity = 1, .Price = 800, .Tanto = 2});
        Data().Execute(u"UPDATE \"UriageOrder\" SET \"TantoRank\" = 4"_s);
    }
    void Sale(qint64 receiptNo, int rptr, const QDateTime& out)
    {
        Data().Uriage({.ReceiptNo = receiptNo, .Rptr = rptr, .CheckInTime = out.addSecs(-3600), .CheckOutTime = out, .Person = 2});
    }
    // A nomination of the receipt's first guest's first set: the guest and the set rows the
    // nomination's key rests on, then the nomination.
    void Nominate(qint64 receiptNo, int menuCode, int castCode)
    {
        Data().Row(u"UriageLateInEarlyOut"_s, {{u"ReceiptNo"_s, receiptNo}, {u"IndexNo"_s, 1}, {u"ChargeRank"_s, 1}});
        Data().Row(u"UriageSetChargeRank"_s, {{u"ReceiptNo"_s, receiptNo}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ModeNo"_s, 1},
                                              {u"ZoneNo"_s, 1}, {u"ChargeRank"_s, 1},
                                              {u"StartTime"_s, QDateTime(Night, QTime(20, 30))}, {u"Charge"_s, 5000}});
        Data().Row(u"UriageNominateItem"_s, {{u"ReceiptNo"_s, receiptNo}, {u"IndexNo"_s, 1}, {u"SetNo"_s, 1}, {u"ItemIndex"_s, 1},
                                             {u"MenuCode"_s, menuCode}, {u"CompanionCode"_s, castCode}});
    }
    // Every line as "receipt item cast rank".
    QStringList Lines()
    {
        return Column(u"SELECT O.\"ReceiptNo\" || ' ' || O.\"MenuCode\" || ' ' || O.\"Tanto\" || ' ' || O.\"TantoRank\" "
                      "FROM \"UriageOrder\" O ORDER BY O.\"KeyNo\""_s);
    }
    // The picker answering with 桃子 and counting its showings.
    TNominateCastPicker Momoko()
    {
        return [this](QWidget*, int menuCode, int& code, QString& name) {
            Picked << menuCode;
            code = 2;
            name = u"桃子"_s;
            return int(mrOk);
        };
    }
    QList<int> Picked;
};

// The night's receipts with their table texts, co-serving counts and nominated casts; the
// lines of a receipt are those of registered casts.
TEST_F(NominateCorrectionTest, ListsTheNightsReceiptsAndTheLinesOfRegisteredCasts)
{
    TNominateCorrection correction(Db(), Modules().Reigai());
    const auto [from, to] = TNominateCorrection::DayWindow(Night, QTime(6, 0));
    QStringList receipts;
    for (const TNominateReceipt& r : correction.Receipts(from, to))
        receipts << u"%1 %2 %3 %4"_s.arg(r.ReceiptNo).arg(r.Table).arg(r.Aiban).arg(r.CompanionName);
    EXPECT_EQ(receipts, (QStringList{u"1234 12 0 花子"_s, u"1235 ﾌﾛﾝﾄ 1 "_s}));
    QStringList lines;
    for (const TNominateLine& l : correction.Lines(1234))
        lines << u"%1 %2 %3 %4"_s.arg(l.MenuItemName).arg(l.Quantity).arg(l.Price).arg(l.CompanionName);
    EXPECT_EQ(lines, (QStringList{u"本指名 1 3000 花子"_s, u"ビール 2 1600 花子"_s})) << "the line without a cast is not offered";
    EXPECT_EQ(correction.Receipts(QDateTime(Night.addDays(-1), QTime(6, 0)), from).front().Table, u"ﾚｽﾄﾗﾝ"_s)
        << "a table without a number that is not the front";
}

// 訂正 on the second line, answered yes, gives that line alone to 桃子 with its rank kept and
// the audit record; the nominations of the sets stay.
TEST_F(NominateCorrectionTest, TheLineGoesToTheChosenCastWithItsAuditRecord)
{
    TPinnedClock clock(QDateTime(Night, QTime(23, 30)));
    TNominateCorrection correction(Db(), Modules().Reigai());
    TNominateEditDetailForm detail(correction, Momoko());
    QStringList question;
    DriveModal([&] { return detail.Execute(1234); },
               {[&](QWidget* w) {
                   auto* grid = Child<QTableWidget>(w, u"DBGrid1"_s);
                   grid->setCurrentCell(1, 0);
                   question = Answer([&] { Click(w, "CorrectButton"); }, {u"はい"_s});
                   EXPECT_EQ(grid->item(1, 3)->text(), u"桃子"_s) << "the list follows the change";
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(Picked, QList<int>{600});
    EXPECT_EQ(question, QStringList{u"このメニューのキャストを花子から桃子に変更しますか？"_s});
    EXPECT_EQ(Lines(), (QStringList{u"1234 500 1 4"_s, u"1234 600 2 4"_s, u"1234 600 0 4"_s, u"1100 600 2 4"_s}));
    EXPECT_EQ(Audits(4002), QStringList{u"ReceiptNo:1234 ビール 花子→桃子"_s});
    EXPECT_EQ(Column(u"SELECT \"CompanionCode\" FROM \"UriageNominateItem\""_s), QStringList{u"1"_s});
}

struct TAnswerCase {
    const char* Name;
    QString Answer;
    int Tanto;          // the line's cast afterwards
    int AuditRecords;
};

const TAnswerCase AnswerCases[] = {
    {"NoKeepsTheLine", u"いいえ"_s, 2, 0},
    // The same cast again is written and audited as the staff confirmed it.
    {"YesAgainStillAudits", u"はい"_s, 2, 1},
};

class NominateAnswerTest : public NominateCorrectionTest, public ::testing::WithParamInterface<TAnswerCase> {};

TEST_P(NominateAnswerTest, OnALineOfAnotherDayTypedByNumber)
{
    const TAnswerCase& c = GetParam();
    TPinnedClock clock(QDateTime(Night, QTime(23, 30)));
    TNominateCorrection correction(Db(), Modules().Reigai());
    TNominateEditForm form(correction, Momoko());
    QStringList unknown;
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                   EXPECT_EQ(Child<QTableWidget>(w, u"DBGrid1"_s)->rowCount(), 2) << "the night up to now";
                   EXPECT_EQ(Child<QLineEdit>(w, u"ReceiptNoEdit"_s)->text().toInt(), 1235) << "the last receipt";
                   TypeNumber(w, u"ReceiptNoEdit"_s, u"9999"_s);
                   unknown = Answer([&] { Click(w, "EditButton"); });
                   TypeNumber(w, u"ReceiptNoEdit"_s, u"1100"_s);
                   DriveModal(
                       [&] {
                           Click(w, "EditButton");
                           return 0;
                       },
                       {[&](QWidget* detail) {
                           Answer([&] { Click(detail, "CorrectButton"); }, {c.Answer});
                           Click(detail, "CloseButton");
                       }});
                   Click(w, "CloseButton");
               }});
    EXPECT_EQ(unknown, QStringList{u"その番号のレシートは存在しません。"_s});
    EXPECT_EQ(Lines().last(), u"1100 600 %1 4"_s.arg(c.Tanto));
    EXPECT_EQ(Audits(4002).size(), c.AuditRecords);
}

INSTANTIATE_TEST_SUITE_P(Cases, NominateAnswerTest, ::testing::ValuesIn(AnswerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- the adjustments

class CastAdjustTest : public TStaffTest {
protected:
    void SetUp() override
    {
        TStaffTest::SetUp();
        Data().Cast({.Code = 1, .Name = u"花子"_s}).Cast({.Code = 2, .Name = u"桃\"子"_s});
    }
    static void TypeInCell(QWidget* form, int column, const QString& text)
    {
        QTableView* grid = Grid(form);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, column));
        grid->edit(grid->currentIndex());
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void SetDay(QWidget* form, const QDate& day)
    {
        TypeNumber(form, u"Year"_s, QString::number(day.year()));
        TypeNumber(form, u"Month"_s, QString::number(day.month()));
        TypeNumber(form, u"Day"_s, QString::number(day.day()));
    }
    QStringList BackRows()
    {
        return Column(u"SELECT \"DataDate\" || ' ' || \"CompanionCode\" || ' ' || CAST(\"BackPoint\" AS NUMERIC(12, 2)) || ' ' || "
                      "CAST(\"BackCharge\" AS NUMERIC(12, 2)) "
                      "FROM \"OrderBackAdjust\" ORDER BY 1"_s);
    }
    int RunBack(std::deque<TModalStep> steps)
    {
        TCastAdjustments back(Db(), Modules().Reigai(), OrderBackAdjustKind());
        TOrderBackAdjustForm form(back);
        return DriveModal([&] { return form.Execute(); }, std::move(steps));
    }
};

// A cast and day without a row: a row of zeros, 保存 visible; 1,000 typed and saved is stored
// with its audit record, and choosing again shows it.
TEST_F(CastAdjustTest, ANewRowIsSavedWithItsAuditAndShownAgain)
{
    TPinnedClock clock(QDateTime(Night, QTime(23, 0)));
    QString shown;
    RunBack({[&](QWidget* w) {
        Choose(w, u"CompanionComboBox"_s, u"桃\"子"_s);
        Click(w, "CalcButton");
        EXPECT_EQ(Grid(w)->model()->index(0, 2).data().toString(), u"0"_s);
        TypeInCell(w, 1, u"2.5"_s);
        TypeInCell(w, 2, u"1000"_s);
        Click(w, "PostButton");
        EXPECT_FALSE(Child<QPushButton>(w, u"PostButton"_s)->isVisible());
        Click(w, "CalcButton");
        shown = Grid(w)->model()->index(0, 2).data().toString();
        Click(w, "CloseButton");
    }});
    EXPECT_EQ(BackRows(), QStringList{u"2026-12-12 2 2.50 1000.00"_s});
    EXPECT_EQ(shown, u"1,000"_s);
    EXPECT_EQ(Audits(4004), QStringList{u"\"桃\"\"子\" 指名P:2.50 オーダバック:1,000 Other1:0 Other2:0.00"_s});
}

// A day after the business date is refused; the business date itself is allowed.
TEST_F(CastAdjustTest, AFutureDayIsRefused)
{
    TPinnedClock clock(QDateTime(Night.addDays(1), QTime(3, 0)));   // still the night's business day
    QStringList refused;
    RunBack({[&](QWidget* w) {
        SetDay(w, Night.addDays(1));
        refused = Answer([&] { Click(w, "CalcButton"); });
        EXPECT_FALSE(Child<QPushButton>(w, u"PostButton"_s)->isVisible());
        SetDay(w, Night);
        Click(w, "CalcButton");
        EXPECT_TRUE(Child<QPushButton>(w, u"PostButton"_s)->isVisible());
        Answer([&] { Click(w, "CloseButton"); });
    }});
    EXPECT_EQ(refused, QStringList{u"未来の日付は指定できません"_s});
    EXPECT_TRUE(BackRows().isEmpty()) << "an untouched new row is not stored";
}

struct TLeaveCase {
    const char* Name;
    QString Answer;
    bool Stored;
};

const TLeaveCase LeaveCases[] = {
    {"YesSaves", u"はい"_s, true},
    {"NoDrops", u"いいえ"_s, false},
};

class CastAdjustLeaveTest : public CastAdjustTest, public ::testing::WithParamInterface<TLeaveCase> {};

// 選択 again with a changed row asks first, as moving to the cast does.
TEST_P(CastAdjustLeaveTest, ChoosingAgainAsksAboutTheChangedRow)
{
    const TLeaveCase& c = GetParam();
    TPinnedClock clock(QDateTime(Night, QTime(23, 0)));
    QStringList question;
    RunBack({[&](QWidget* w) {
        Click(w, "CalcButton");
        TypeInCell(w, 2, u"1000"_s);
        question = Answer([&] { Click(w, "CalcButton"); }, {c.Answer});
        Answer([&] { Click(w, "CloseButton"); });
    }});
    EXPECT_EQ(question, QStringList{u"変更を保存しますか？"_s});
    EXPECT_EQ(BackRows().size(), c.Stored ? 1 : 0);
    EXPECT_EQ(Audits(4004).size(), c.Stored ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CastAdjustLeaveTest, ::testing::ValuesIn(LeaveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A save refused by another terminal's lock says so, stores nothing and leaves no audit; the
// typed figures stay for another try, which then goes through.
TEST_F(CastAdjustTest, AFailedSaveLeavesNoAudit)
{
    TPinnedClock clock(QDateTime(Night, QTime(23, 0)));
    Data().Row(u"CastSalesAdjust"_s, {{u"DataDate"_s, Night}, {u"CompanionCode"_s, 1}, {u"Sales"_s, 500}, {u"SalesB"_s, 0}});
    QStringList failure;
    TCastAdjustments sales(Db(), Modules().Reigai(), CastSalesAdjustKind());
    TCastSalesAdjustForm form(sales);
    DriveModal([&] { return form.Execute(); },
               {[&](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"キャスト売上調整"_s);
                   Click(w, "CalcButton");
                   EXPECT_EQ(Grid(w)->model()->index(0, 1).data().toString(), u"500"_s) << "the stored row";
                   TypeInCell(w, 2, u"3000"_s);
                   {
                       auto holder = Hold(u"UPDATE \"CastSalesAdjust\" SET \"SalesB\" = 1"_s);
                       failure = Answer([&] { Click(w, "PostButton"); });
                       EXPECT_TRUE(Audits(4005).isEmpty());
                       holder->Rollback();
                   }
                   EXPECT_EQ(Grid(w)->model()->index(0, 2).data().toString(), u"3,000"_s);
                   Click(w, "PostButton");
                   Click(w, "CloseButton");
               }});
    ASSERT_EQ(failure.size(), 1);
    // The save's words, then the reason on the next line.
    EXPECT_TRUE(failure[0].startsWith(u"キャスト売上調整データの登録で問題が発生しました"_s)) << failure[0].toStdString();
    EXPECT_TRUE(failure[0].contains(BusyElsewhereText)) << failure[0].toStdString();
    EXPECT_EQ(Column(u"SELECT CAST(\"Sales\" AS INTEGER) || ' ' || CAST(\"SalesB\" AS INTEGER) FROM \"CastSalesAdjust\""_s),
              QStringList{u"500 3000"_s});
    EXPECT_EQ(Audits(4005), QStringList{u"\"花子\" 売上A:500 売上B:3,000"_s});
}

} // namespace
