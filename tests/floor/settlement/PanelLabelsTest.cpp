#include "floor/RowList.h"
#include "floor/settlement/PanelLabels.h"

#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What the header's own fit to contents gives a column: every row measured by the view.
int QtsOwnWidth(QTableWidget& grid, int column)
{
    QHeaderView* h = grid.horizontalHeader();
    const QAbstractItemView& view = grid;
    return std::clamp(std::max(view.sizeHintForColumn(column), h->sectionSizeHint(column)), h->minimumSectionSize(),
                      h->maximumSectionSize());
}

} // namespace

// The columns beside the name come out as wide as Qt's measure of every row makes them,
// whether the texts repeat, a cell has no item or an empty text, the title is the widest, the
// grid has no rows or no lines, or the font is a scaled one.
TEST(PanelLabelsTest, FittedColumnsAreAsWideAsEveryRowMeasured)
{
    using TCell = std::optional<QString>;
    struct Case {
        const char* what;
        std::vector<std::vector<TCell>> rows;
        int pixelSize = 22;
        bool gridLines = true;
    };
    const std::vector<Case> cases = {
        {"repeated amounts", {{u"101"_s, u"1"_s, u"¥1,000"_s}, {u"102"_s, u"1"_s, u"¥1,000"_s}, {u"9999"_s, u"12"_s, u"¥1,000"_s}}},
        {"widest text last", {{u"1"_s, u"1"_s, u"¥0"_s}, {u"1"_s, u"1"_s, u"¥0"_s}, {u"1"_s, u"1"_s, u"¥1,234,567"_s}}},
        {"missing and empty cells", {{std::nullopt, u""_s, std::nullopt}, {u""_s, std::nullopt, u"¥5"_s}}},
        {"the titles are the widest", {{u"1"_s, u"1"_s, u"1"_s}}},
        {"no rows", {}},
        {"no grid lines", {{u"12345"_s, u"1"_s, u"¥1,000"_s}}, 22, false},
        {"a scaled font", {{u"12345"_s, u"10"_s, u"¥10,000"_s}, {u"1"_s, u"10"_s, u"¥10,000"_s}}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget owner;
        QFont font = owner.font();
        font.setPixelSize(c.pixelSize);
        owner.setFont(font);
        QTableWidget* grid = NewRowList(&owner, u"Grid"_s, {u"ｺｰﾄﾞ"_s, u"商  品  名"_s, u"数量"_s, u"金  額"_s}, {0, 0, 446, 440});
        grid->setShowGrid(c.gridLines);
        FitNameColumn(grid, 1);
        grid->setRowCount(int(c.rows.size()));
        for (int r = 0; r < int(c.rows.size()); ++r)
            for (int col : {0, 2, 3})
                if (const TCell& text = c.rows[size_t(r)][size_t(col == 0 ? 0 : col - 1)])
                    grid->setItem(r, col, PanelCell(*text, col != 0));
        FitColumns(grid);
        for (int col : {0, 2, 3}) EXPECT_EQ(grid->columnWidth(col), QtsOwnWidth(*grid, col)) << "column " << col;
    }
}

// Rows set at once reach the screen: once the window shows a grid's rows, new texts set over
// them at once show too (the window shows what the grid paints now).
TEST(PanelLabelsTest, RowsFilledAtOnceReachTheScreen)
{
    QWidget window;
    window.resize(400, 300);
    QTableWidget* grid = NewRowList(&window, u"Grid"_s, {u"名前"_s, u"数量"_s, u"金  額"_s}, {0, 0, 400, 300});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto shown = [&] { return window.screen()->grabWindow(window.winId()).toImage(); };
    for (int pass : {1, 2}) {
        FillRows(grid, 4, [&](int r) {
            for (int c = 0; c < 3; ++c) grid->setItem(r, c, PanelCell(u"%1-%2-%3"_s.arg(pass).arg(r).arg(c), c > 0));
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == window.grab().toImage(); }, 2000)) << "pass " << pass;
    }
}
