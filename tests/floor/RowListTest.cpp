#include "floor/RowList.h"

#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

// The list's header measures its titles once, and again after anything they depend on changed:
// a title, the columns, the font, the style. Each change is made to the list and to a twin with
// Qt's own header, which measures afresh every time.
TEST(RowListTest, TitlesMeasuredAgainAfterTheirChanges)
{
    QWidget owner;
    QTableWidget* list = NewRowList(&owner, u"List"_s, {u"数量"_s, u"金  額"_s}, {0, 0, 400, 300});
    QTableWidget* twin = new QTableWidget(0, 2, &owner);
    twin->setHorizontalHeaderLabels({u"数量"_s, u"金  額"_s});
    const auto expectTwins = [&](const char* after) {
        SCOPED_TRACE(after);
        owner.ensurePolished();
        for (QTableWidget* t : {list, twin}) t->ensurePolished();
        for (int c = 0; c < twin->columnCount(); ++c)
            EXPECT_EQ(list->horizontalHeader()->sectionSizeHint(c), twin->horizontalHeader()->sectionSizeHint(c)) << "column " << c;
        EXPECT_EQ(list->horizontalHeader()->sizeHint(), twin->horizontalHeader()->sizeHint());
    };
    const auto both = [&](const std::function<void(QTableWidget*)>& change) {
        for (QTableWidget* t : {list, twin}) change(t);
    };
    expectTwins("made");
    both([](QTableWidget* t) { t->setHorizontalHeaderLabels({u"数量"_s, u"ご請求の金額"_s}); });
    expectTwins("a title changed");
    both([](QTableWidget* t) {
        t->setColumnCount(3);
        t->setHorizontalHeaderItem(2, new QTableWidgetItem(u"担当のキャスト"_s));
    });
    expectTwins("a column added");
    both([](QTableWidget* t) {
        QFont big = t->horizontalHeader()->font();
        big.setPixelSize(30);
        t->horizontalHeader()->setFont(big);
    });
    expectTwins("the font changed");
    both([](QTableWidget* t) { t->setStyleSheet(u"QHeaderView::section { padding: 4px 20px; }"_s); });
    expectTwins("the style changed");
}
