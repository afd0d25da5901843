// The lists typed into in place, worked from the keys alone as staff count and fill them in:
// "figure, Enter" down the list puts every figure into the next cell and keeps it, whether the
// first cell was clicked, a read-only cell was clicked or the rows were read again after a store.
// The counted stock, the cast back values and the member categories share the list (TMasterGrid).

#include "masters/BackPointPresetForm.h"
#include "masters/CategoryPresetForm.h"
#include "masters/MasterScreenFixture.h"
#include "masters/RealStockEntry.h"
#include "masters/RealStockEntryForm.h"
#include "masters/StockTestData.h"
#include "model/MenuItemDataModule.h"
#include "platform/Clock.h"

using namespace Qt::StringLiterals;

namespace {

class GridTypingTest : public TMasterScreenTest {
protected:
    // Clicks the cell of the list at row and column.
    static void ClickCell(QTableView* grid, int row, int column)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Types each figure and Enter into whatever has the focus, as the keys reach it, and waits
    // until the cell's editor has given its text to the row.
    static void TypeAlong(QTableView* grid, const QStringList& figures)
    {
        for (const QString& figure : figures) {
            for (const QChar c : figure) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(WaitUntil([grid] { return !grid->viewport()->isAncestorOf(QApplication::focusWidget()); }))
                << "the editor of " << figure.toStdString() << " stayed open";
        }
    }
    static QModelIndex Current(QWidget* form, const char* grid) { return Grid(form, grid)->currentIndex(); }
};

// One screen over the list: how it opens, its list, where the staff start typing (a click on
// a cell) and the figures typed with Enter; what the database then holds.
struct TTypingCase {
    const char* Name;
    const char* Grid;
    int Row, Column;                 // the cell clicked first
    QStringList Figures;
    const char* Sql;                 // the stored rows, one text each
    QStringList Stored;
    const char* FocusAtEnd = nullptr;   // the widget the last Enter leaves the focus on
};

const TTypingCase TypingCases[] = {
    // Enter in 在庫数量 goes to バラ数量, then to the next row's 在庫数量; past the last row the
    // row is stored and 閉じる has the focus. Every second figure used to go into a read-only code.
    {"CountsFromTheFirstCount", "StockGrid", 0, 2, {u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s},
     "SELECT \"MaterialCode\" || ' ' || CAST(\"UnitStock\" AS INTEGER) || ' ' || CAST(\"LooseStock\" AS INTEGER) "
     "FROM \"RealStock\" ORDER BY 1",
     {u"1 5 6"_s, u"2 7 8"_s, u"3 9 10"_s}, "CloseButton"},
    // A click on a code lands on that row's 在庫数量: the count typed next is its purchase units.
    {"CountsFromAClickOnACode", "StockGrid", 1, 0, {u"4"_s, u"2"_s},
     "SELECT \"MaterialCode\" || ' ' || CAST(\"UnitStock\" AS INTEGER) || ' ' || CAST(\"LooseStock\" AS INTEGER) "
     "FROM \"RealStock\" ORDER BY 1",
     {u"1 0 0"_s, u"2 4 2"_s, u"3 0 0"_s}},
    // A click on a name lands on 在庫数量 too; one on the last unit column on バラ数量.
    {"CountsFromAClickOnAName", "StockGrid", 2, 1, {u"3"_s},
     "SELECT \"MaterialCode\" || ' ' || CAST(\"UnitStock\" AS INTEGER) || ' ' || CAST(\"LooseStock\" AS INTEGER) "
     "FROM \"RealStock\" ORDER BY 1",
     {u"1 0 0"_s, u"2 0 0"_s, u"3 3 0"_s}},
    {"CountsFromAClickOnAUnit", "StockGrid", 0, 5, {u"3"_s, u"7"_s},
     "SELECT \"MaterialCode\" || ' ' || CAST(\"UnitStock\" AS INTEGER) || ' ' || CAST(\"LooseStock\" AS INTEGER) "
     "FROM \"RealStock\" ORDER BY 1",
     {u"1 0 3"_s, u"2 7 0"_s, u"3 0 0"_s}},
    // The four values of each cast rank in turn; each figure used to replace the one before in
    // the same cell.
    {"BackValuesOfEachRank", "DBGrid1", 0, 0, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s},
     "SELECT \"RankNo\" || ' ' || CAST(\"BackPoint\" AS INTEGER) || ' ' || CAST(\"BackCharge\" AS INTEGER) || ' ' || "
     "CAST(\"Sales\" AS INTEGER) || ' ' || CAST(\"FreePoint\" AS INTEGER) FROM \"BackPoint\" WHERE \"MenuCode\" = 8 ORDER BY 1",
     {u"0 1 2 3 4"_s, u"1 5 6 7 8"_s}},
    // Category names down the list, from a click on a number.
    {"CategoryNames", "ClassGrid", 0, 0, {u"golf"_s, u"wine"_s},
     "SELECT \"Category\" || ' ' || \"Name\" FROM \"MemberCategory\" WHERE \"Category\" <= 3 ORDER BY \"Category\"",
     {u"1 golf"_s, u"2 wine"_s, u"3 会員分類３"_s}},
};

void PrintTo(const TTypingCase& c, std::ostream* os) { *os << c.Name; }

class GridTyping : public GridTypingTest, public ::testing::WithParamInterface<TTypingCase> {
protected:
    // Opens the case's screen over its rows and runs step on it.
    void Run(const std::function<void(QWidget*)>& step)
    {
        const QString grid = QString::fromLatin1(GetParam().Grid);
        if (grid == u"StockGrid"_s) {
            TPinnedClock clock(QDateTime(QDate(2026, 11, 30), QTime(23, 0)));
            for (int code = 1; code <= 3; ++code) AddMaterial(Data(), {.Code = code, .Name = u"素材%1"_s.arg(code)});
            TRealStockEntryForm form(Db(), Modules().Stock());
            DriveModal([&] { return form.Execute(); }, {step});
        } else if (grid == u"DBGrid1"_s) {
            Data().MenuItem({.Code = 8, .Name = u"本指名"_s, .Price = 2000});
            Data().Row(u"CompanionRank"_s, {{u"RankNo"_s, 1}, {u"Name"_s, u"ヘルプ"_s}});
            TMenuItemDataModule menu(Db());
            TGridModel master(menu.MenuItemTable(), {{u"Code"_s, u"コード"_s}});
            master.Open();
            ASSERT_TRUE(master.Locate(u"Code"_s, 8));
            TBackPointPresetForm form(Db(), master);
            DriveModal([&] { return form.Execute(8, u"本指名"_s); }, {step});
        } else {
            TCategoryPresetForm form(Db());
            DriveModal([&] { return form.Execute(); }, {step});
        }
    }
};

TEST_P(GridTyping, EveryFigureTypedWithEnterIsKept)
{
    const TTypingCase& c = GetParam();
    Run([&](QWidget* w) {
        QTableView* grid = Grid(w, c.Grid);
        ClickCell(grid, c.Row, c.Column);
        TypeAlong(grid, c.Figures);
        if (c.FocusAtEnd) {
            EXPECT_EQ(w->focusWidget()->objectName(), QString::fromLatin1(c.FocusAtEnd));
        }
        Click(w, "CloseButton");
    });
    EXPECT_EQ(Column(QString::fromLatin1(c.Sql)), c.Stored);
}

INSTANTIATE_TEST_SUITE_P(Lists, GridTyping, ::testing::ValuesIn(TypingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The cell a click lands on in the counted stock (the code and name go to 在庫数量, a unit
// column to バラ数量), and Enter on the list itself, with no cell typed into, moves on as
// Enter in a cell does; once a row has been stored and the rows read again, the next Enter
// still starts from the cell it was on.
TEST_F(GridTypingTest, TheCountedStockKeepsItsCellThroughClicksEnterAndAStore)
{
    TPinnedClock clock(QDateTime(QDate(2026, 11, 30), QTime(23, 0)));
    for (int code = 1; code <= 3; ++code) AddMaterial(Data(), {.Code = code, .Name = u"素材%1"_s.arg(code)});
    TRealStockEntryForm form(Db(), Modules().Stock());
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        QTableView* grid = Grid(w, "StockGrid");
        const std::pair<int, int> landings[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 4}};
        for (const auto& [clicked, landed] : landings) {
            ClickCell(grid, 1, clicked);
            EXPECT_EQ(Current(w, "StockGrid"), grid->model()->index(1, landed)) << "clicked column " << clicked;
        }
        ClickCell(grid, 0, 2);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(Current(w, "StockGrid"), grid->model()->index(0, 4));
        TypeAlong(grid, {u"12"_s});   // stored as the row is left: the rows are read again
        EXPECT_EQ(Current(w, "StockGrid"), grid->model()->index(1, 2));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(Current(w, "StockGrid"), grid->model()->index(1, 4));
        TypeAlong(grid, {u"1"_s});
        Click(w, "CloseButton");
    }});
    EXPECT_EQ(Column(u"SELECT \"MaterialCode\" || ' ' || CAST(\"UnitStock\" AS INTEGER) || ' ' || CAST(\"LooseStock\" AS INTEGER) "
                     "FROM \"RealStock\" ORDER BY 1"_s),
              (QStringList{u"1 0 12"_s, u"2 0 1"_s, u"3 0 0"_s}));
}

} // namespace
