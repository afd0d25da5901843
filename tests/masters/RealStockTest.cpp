// The counted stock: the stock month a moment opens (the check list's month too), the month's rows made for every material,
// the change log (3 to 3.0 logs nothing; 3 to 4 and back to 3 logs two), and the screen as the
// staff count with the scanner, including a closing that fails and keeps the counts.

#include "app/controls/EditNumX.h"
#include "masters/MasterScreenFixture.h"
#include "masters/RealStockEntry.h"
#include "masters/RealStockEntryForm.h"
#include "masters/StockTestData.h"
#include "model/StockControlDataModule.h"
#include "platform/Clock.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

using namespace Qt::StringLiterals;

namespace {

class RealStockTest : public TMasterScreenTest {
protected:
    void SetUp() override
    {
        TMasterScreenTest::SetUp();
        AddMaterial(Data(), {.Code = 1, .Name = u"ビール"_s, .UnitCost = 4800, .UnitLoose = 24, .Barcode = u"4901234567894"_s});
        AddMaterial(Data(), {.Code = 2, .Name = u"焼酎"_s, .UnitCost = 12000, .UnitLoose = 6});
    }
    QStringList Counts(const QDate& date)
    {
        return Column(u"SELECT \"MaterialCode\" || ' ' || CAST(\"UnitStock\" AS INTEGER) || ' ' || CAST(\"LooseStock\" AS INTEGER) "
                      "FROM \"RealStock\" WHERE \"DataDate\" = '%1' ORDER BY 1"_s.arg(date.toString(Qt::ISODate)));
    }
    qint64 Logged() { return Data().ScalarInt(u"SELECT COUNT(*) FROM \"RealStockEdit\""_s); }
    // Types text into a cell of the list as the staff do, and Enter (or leaves the cell to
    // the list without it).
    static void TypeInCell(QWidget* form, int row, int column, const QString& text, bool enter = true)
    {
        QTableView* grid = Grid(form, "StockGrid");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        grid->edit(grid->currentIndex());
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        if (enter) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else {   // the editor gives up the focus: its text goes into the row
            emit grid->itemDelegate()->commitData(editor);
            emit grid->itemDelegate()->closeEditor(editor);
        }
        QCoreApplication::processEvents();
    }
};

TEST_F(RealStockTest, TheStockMonthAMomentOpens)
{
    struct Case {
        const char* why;
        int closingDay;
        QDateTime now;
        QDate month, latest;
    };
    const QTime six(6, 0);
    const Case cases[] = {
        {"closing day 20, on the 21st: the next month", 20, QDateTime(QDate(2026, 11, 21), QTime(12, 0)), QDate(2026, 12, 1),
         QDate(2026, 12, 1)},
        {"closing day 20, on the 20th", 20, QDateTime(QDate(2026, 11, 20), QTime(23, 0)), QDate(2026, 11, 1), QDate(2026, 11, 1)},
        {"month end", 99, QDateTime(QDate(2026, 11, 30), QTime(23, 0)), QDate(2026, 11, 1), QDate(2026, 11, 1)},
        {"02:00 before the 06:00 change on the 1st: the business date's month, the new one allowed", 99,
         QDateTime(QDate(2026, 12, 1), QTime(2, 0)), QDate(2026, 11, 1), QDate(2026, 12, 1)},
        {"closing day 20 in December: January of the next year", 20, QDateTime(QDate(2026, 12, 21), QTime(12, 0)),
         QDate(2027, 1, 1), QDate(2027, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const TRealStockEntry entry(Db(), c.closingDay);
        EXPECT_EQ(entry.StockMonth(c.now, six), c.month);
        EXPECT_EQ(entry.LatestMonth(c.now.date()), c.latest);
    }
}

// Every material gets its row (0, 0) under the month's last day; a material added later gets
// its row the next time, and the counts made stay.
TEST_F(RealStockTest, TheMonthsRowsAreMadeForEveryMaterial)
{
    TRealStockEntry entry(Db(), 99);
    entry.InitMonth(QDate(2026, 11, 1));
    EXPECT_EQ(Counts(QDate(2026, 11, 30)), (QStringList{u"1 0 0"_s, u"2 0 0"_s}));
    Data().Execute(u"UPDATE \"RealStock\" SET \"UnitStock\" = 3 WHERE \"MaterialCode\" = 1"_s);
    AddMaterial(Data(), {.Code = 3, .Name = u"氷"_s});
    entry.InitMonth(QDate(2026, 11, 1));
    EXPECT_EQ(Counts(QDate(2026, 11, 30)), (QStringList{u"1 3 0"_s, u"2 0 0"_s, u"3 0 0"_s}));
}

// A count typed as it stood (3 as 3.0) logs nothing; 3 to 4 and back to 3 logs two changes
// with their old and new counts.
TEST_F(RealStockTest, OnlyAChangedCountIsLogged)
{
    TRealStockEntry entry(Db(), 99);
    entry.InitMonth(QDate(2026, 11, 1));
    Data().Execute(u"UPDATE \"RealStock\" SET \"UnitStock\" = 3 WHERE \"MaterialCode\" = 1"_s);
    TGridModel rows(Db(), entry.RowsQuery(QDate(2026, 11, 1)), {{u"MaterialCode"_s, u"コード"_s}});
    rows.Open();
    ASSERT_TRUE(rows.Locate(u"MaterialCode"_s, 1));
    for (const QString& typed : {u"3.0"_s, u"4"_s, u"3"_s}) {
        rows.SetText(u"UnitStock"_s, typed);
        rows.Post();
    }
    EXPECT_EQ(Column(u"SELECT CAST(\"OldUnitStock\" AS INTEGER) || '>' || CAST(\"NewUnitStock\" AS INTEGER) "
                     "FROM \"RealStockEdit\" ORDER BY \"KeyNo\""_s),
              (QStringList{u"3>4"_s, u"4>3"_s}));
}

// The staff count: a scanned barcode finds the row, a count typed and Enter moves on; text
// that is no number is refused with a message; closing while another terminal holds the row
// says the counts stay, and they are stored once it lets go; then the stock figures follow.
TEST_F(RealStockTest, TheStaffCountWithTheScannerAndAFailedCloseKeepsTheCounts)
{
    TPinnedClock clock(QDateTime(QDate(2026, 11, 30), QTime(23, 0)));
    TRealStockEntry(Db(), 99).InitMonth(QDate(2026, 11, 1));
    std::unique_ptr<TTransaction> holder;
    TRealStockEntryForm form(Db(), Modules().Stock());
    QStringList messages;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        EXPECT_EQ(Child<TEditNumX>(w, u"YearEdit"_s)->num(), 2026);
        EXPECT_EQ(Child<TEditNumX>(w, u"MonthEdit"_s)->num(), 11);
        QTableView* grid = Grid(w, "StockGrid");
        ASSERT_EQ(grid->model()->rowCount(), 2);
        auto* barcode = Child<QLineEdit>(w, u"BarcodeEdit"_s);
        barcode->setFocus();
        QTest::keyClicks(barcode, u"0000"_s);
        messages << Answer([&] { QTest::keyClick(barcode, Qt::Key_Return); });
        ClickRow(w, 0, u"002"_s, "StockGrid");
        barcode->setFocus();
        QTest::keyClicks(barcode, u"4901234567894"_s);
        QTest::keyClick(barcode, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().row(), 0) << "the scanned material's row";
        EXPECT_EQ(w->focusWidget(), grid);
        TypeInCell(w, 0, 2, u"3"_s);
        EXPECT_EQ(grid->currentIndex().column(), 4) << "Enter moves to the loose count";
        // Enter on the row's last count stores it before the next row: not this text.
        messages << Answer([&] { TypeInCell(w, 0, 4, u"1x"_s); });
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->currentIndex().row(), 0) << "the row stays";
        TypeInCell(w, 0, 4, u"10"_s, false);
        // Another terminal holds the row: closing fails, says so and keeps the counts.
        holder = Hold(u"UPDATE \"RealStock\" SET \"LooseStock\" = \"LooseStock\" WHERE \"MaterialCode\" = 1"_s);
        messages << Answer([&] { Click(w, "CloseButton"); });
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), u"3"_s);
        EXPECT_EQ(grid->model()->index(0, 4).data().toString(), u"10"_s);
        GrabScreen(w, u"RealStockEntryForm.png"_s);
        holder->Rollback();
        Click(w, "CloseButton");
    }});
    ASSERT_EQ(messages.size(), 3) << messages.join(u"|"_s).toStdString();
    EXPECT_EQ(messages[0], u"このバーコードの素材は登録されていません。"_s);
    EXPECT_EQ(messages[1], u"在庫数が正しくありません。0から99999.9999までの数を入力してください。"_s);
    EXPECT_TRUE(messages[2].startsWith(u"実在庫数の登録で問題が発生しました\n"_s)) << messages[2].toStdString();
    EXPECT_TRUE(messages[2].endsWith(u"\n入力した在庫数は画面に残っています。"_s));
    EXPECT_EQ(Counts(QDate(2026, 11, 30)), (QStringList{u"1 3 10"_s, u"2 0 0"_s}));
    EXPECT_EQ(Logged(), 1) << Column(u"SELECT \"MaterialCode\" || ':' || \"OldUnitStock\" || '/' || \"OldLooseStock\" || '>' || "
                                     "\"NewUnitStock\" || '/' || \"NewLooseStock\" FROM \"RealStockEdit\""_s).join(u' ').toStdString();
    // The stock of the next month starts from this count.
    TClock::Pin(QDateTime(QDate(2026, 12, 2), QTime(12, 0)));
    Modules().Stock().CalcStockOnNow();
    EXPECT_EQ(Data().ScalarInt(u"SELECT CAST(\"UnitStock\" * 100 + \"LooseStock\" AS INTEGER) FROM \"Material\" WHERE \"Code\" = 1"_s), 310);
}

} // namespace
