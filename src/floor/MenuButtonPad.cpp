/*
 * Loads menu classes and their items from the database and shows them page by page on a fixed set
 * of buttons. TMenuPages holds the lists, the two page starts and the current class;
 * TMenuButtonPad creates its buttons once and afterwards only relabels, shows or hides them.
 * Touching a class button queries that class's items and redraws the item page, while the paging
 * buttons just move a start and redraw. The "Tag" property links a button to its entry: a list
 * position on class buttons, an item code on item buttons.
 */
#include "floor/MenuButtonPad.h"

#include "app/CommonProcedures.h"
#include "platform/db/TransactionScope.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {
constexpr int MaxClasses = 100;   // class codes run from 0 to 99

// Shrinks the type of b until its caption fits between the button's frame and margins. Each
// caption starts from the pad's type, so a long one shrinks no later caption of the button.
// The font is set on the button, so that fitting the screen scales it with the button.
void FitCaption(QPushButton* b)
{
    const QStyle* style = b->style();
    const int room = b->width() - 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                                       + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
    QFont font = b->parentWidget()->font();
    b->setFont(font);
    if (QFontMetrics(font).horizontalAdvance(b->text()) <= room) return;
    // The full size has just failed, so the trial starts one pixel below it. QFontInfo gives
    // pixels even for a font set in points. A caption too wide at 8 pixels keeps that size and is
    // cut off.
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(b->text()) <= room) break;
    }
    b->setFont(font);
}

// A button of the pad at r in its parent; it never takes the focus from the code field.
template <class TButton = QPushButton>
TButton* PadButton(QWidget* parent, const QString& name, const QString& text, const QRect& r)
{
    auto* b = new TButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TMenuPages::TMenuPages(TDatabase& db, int itemPage, bool orderByCode)
    : FDb(db), FItemPage(itemPage), FOrderByCode(orderByCode)
{
}

void TMenuPages::LoadClasses()
{
    FClasses.clear();
    FItems.clear();
    FItemStart = 0;
    // The classes (part 0) and the orderable items of the first of them (part 1) in one
    // statement, by code.
    TTransactionScope scope(FDb, {.ReadOnly = true});
    // Both halves deliver four columns, and ORDER BY 1, 2 puts the classes before the items:
    // classes 3 and 5 come as (0, 3), (0, 5), then the items of class 3 as (1, code). The MIN
    // subquery uses the same join and limit as the class list, so its class is the first one
    // listed. A class is listed for any item below 1000, whatever its KOSNoOrder.
    TQuery q(scope.Transaction(),
             u"SELECT DISTINCT 0 AS \"Part\", B.\"Code\", B.\"Name\", B.\"DisplayColor\" FROM \"MenuItem\" A, "
             "\"MenuClass\" B WHERE A.\"MenuClass\" = B.\"Code\" AND A.\"Code\" < 1000 "
             "UNION ALL SELECT 1, I.\"Code\", I.\"Name\", 0 FROM \"MenuItem\" I WHERE I.\"MenuClass\" = "
             "(SELECT MIN(A.\"MenuClass\") FROM \"MenuItem\" A JOIN \"MenuClass\" B ON A.\"MenuClass\" = B.\"Code\" "
             "WHERE A.\"Code\" < 1000) AND I.\"Code\" < 1000 AND I.\"KOSNoOrder\" = 0 ORDER BY 1, 2"_s);
    q.Open();
    while (q.Next()) {
        // Class rows past the hundredth are dropped; the item rows after them are still read.
        if (q.Field(0).AsInteger() == 1)
            FItems.push_back({int(q.Field(1).AsInteger()), q.Field(2).AsString()});
        else if (int(FClasses.size()) < MaxClasses)
            FClasses.push_back({int(q.Field(1).AsInteger()), q.Field(2).AsString(), int(q.Field(3).AsInteger())});
    }
    q.Close();
    scope.Commit();
    FClassStart = 0;
    // The items already loaded belong to position 0, so no second query is needed; -1 stands for
    // no class at all.
    FCurrentClass = FClasses.empty() ? -1 : 0;
}

void TMenuPages::ShowMenuItemPage(int index)
{
    // Emptied before the index is checked, so a position outside the list leaves an empty item
    // page and no current class.
    FItems.clear();
    FItemStart = 0;
    if (index < 0 || index >= int(FClasses.size())) {
        FCurrentClass = -1;
        return;
    }
    FCurrentClass = index;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\" FROM \"MenuItem\" WHERE \"MenuClass\" = :MENUCLASS "
                                  "AND \"Code\" < 1000 AND \"KOSNoOrder\" = 0"_s
                                      + (FOrderByCode ? u" ORDER BY \"Code\""_s : QString()));
    // The position is translated into the class code here; the two differ as soon as the codes
    // have gaps.
    q.Param(u"MENUCLASS"_s).SetInteger(FClasses[size_t(index)].Code);
    q.Open();
    while (q.Next()) FItems.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString()});
    q.Close();
    scope.Commit();
}

void TMenuPages::PageClasses(int step)
{
    // The check looks only at the sign of step, so callers pass whole pages to keep the start a
    // multiple of the page. With 30 classes the starts are 0, 14 and 28; at 28 a further step is
    // refused, since 28 + 14 is not below 30.
    if (CanPageClasses(step)) FClassStart += step;
}

void TMenuPages::PageItems(int step)
{
    if (CanPageItems(step)) FItemStart += step;
}

TMenuButtonPad::TMenuButtonPad(TDatabase& db, int itemPage, bool orderByCode, int itemColumns, const QRect& at,
                               QWidget* parent)
    : QWidget(parent), FPages(db, itemPage, orderByCode)
{
    setObjectName(u"MenuButtonPad"_s);
    setGeometry(at);
    const int w = at.width();
    // Classes in four columns: "前の区分", 14 classes, "次の区分".
    constexpr int classColumns = 4, classRows = (TMenuPages::ClassPage + 2 + classColumns - 1) / classColumns;
    // The 16 cells make (14 + 2 + 3) / 4 = 4 rows of 40 pixels, so the item area starts at 162.
    // Cell 0 and cell 15 are the paging buttons.
    const int classW = w / classColumns, classH = 40;
    const auto classCell = [&](int n) {
        return QRect(n % classColumns * classW, n / classColumns * classH, classW - 2, classH - 2);
    };
    FPriorClass = PadButton(this, u"PriorClassButton"_s, u"前の区分"_s, classCell(0));
    FNextClass = PadButton(this, u"NextClassButton"_s, u"次の区分"_s, classCell(TMenuPages::ClassPage + 1));
    for (int i = 0; i < TMenuPages::ClassPage; ++i) {
        auto* b = PadButton<TColourButton>(this, u"ClassButton%1"_s.arg(i + 1), QString(), classCell(i + 1));
        // The tag is read at the click, not at connection, because the same button stands for
        // another class after paging.
        connect(b, &QPushButton::clicked, this, [this, b] {
            b->setEnabled(false);
            ShowMenuItemPage(b->property("Tag").toInt());
            b->setEnabled(true);
        });
        FClassButtons.push_back(b);
    }
    const int classBottom = classRows * classH;
    FItemArea = new QFrame(this);
    FItemArea->setObjectName(u"ItemArea"_s);
    FItemArea->setGeometry(0, classBottom + 2, w, at.height() - classBottom - 2);
    // Items: itemPage buttons and the two paging buttons, in rows of itemColumns.
    const int cells = itemPage + 2;
    // Rounded up to whole rows: 34 items and two paging buttons in 6 columns give (36 + 5) / 6 = 6
    // rows, with paging in cells 34 and 35.
    const int rows = (cells + itemColumns - 1) / itemColumns;
    const int itemW = FItemArea->width() / itemColumns, itemH = FItemArea->height() / rows;
    const auto cell = [&](int n) { return QRect(n % itemColumns * itemW + 1, n / itemColumns * itemH + 1, itemW - 2, itemH - 2); };
    for (int i = 0; i < itemPage; ++i) {
        auto* b = PadButton<TColourButton>(FItemArea, u"ItemButton%1"_s.arg(i + 1), QString(), cell(i));
        // Directly connected receivers run inside the emit, so the button stays disabled until
        // they have finished and a second touch meanwhile does nothing.
        connect(b, &QPushButton::clicked, this, [this, b] {
            b->setEnabled(false);
            emit ItemClicked(b->property("Tag").toInt());
            b->setEnabled(true);
        });
        FItemButtons.push_back(b);
    }
    FPriorItem = PadButton(FItemArea, u"PriorItemButton"_s, u"前の商品"_s, cell(cells - 2));
    FNextItem = PadButton(FItemArea, u"NextItemButton"_s, u"次の商品"_s, cell(cells - 1));
    for (QPushButton* b : {FPriorItem, FNextItem}) FitCaption(b);

    connect(FPriorClass, &QPushButton::clicked, this, [this] { FPages.PageClasses(-TMenuPages::ClassPage); ShowClassPage(); });
    connect(FNextClass, &QPushButton::clicked, this, [this] { FPages.PageClasses(TMenuPages::ClassPage); ShowClassPage(); });
    connect(FPriorItem, &QPushButton::clicked, this, [this] { FPages.PageItems(-FPages.ItemPage()); ShowItemPage(); });
    connect(FNextItem, &QPushButton::clicked, this, [this] { FPages.PageItems(FPages.ItemPage()); ShowItemPage(); });

    // Needs all buttons in place. ShowItems suffices because LoadClasses has already read the
    // first class's items. Its ClassShown signal goes out before a caller can connect, so the
    // caller has to handle the first class itself.
    FPages.LoadClasses();
    ShowClassPage();
    ShowItems();
}

void TMenuButtonPad::ShowClassPage()
{
    const auto& classes = FPages.Classes();
    for (int i = 0; i < TMenuPages::ClassPage; ++i) {
        TColourButton* b = FClassButtons[size_t(i)];
        // With 20 classes and a start of 14, the first six buttons show positions 14 to 19 and the
        // other eight are hidden. The items shown stay as they are while classes are paged.
        const int n = FPages.ClassStart() + i;
        if (n < int(classes.size())) {
            b->setText(classes[size_t(n)].Name);
            // Fitting measures the button's present text, so it has to follow setText.
            FitCaption(b);
            b->SetCaptionColour(ColorFromWindows(classes[size_t(n)].DisplayColor));
            b->setProperty("Tag", n);
            b->show();
        } else {
            b->setProperty("Tag", -1);
            b->hide();
        }
    }
    FPriorClass->setEnabled(FPages.CanPageClasses(-1));
    FNextClass->setEnabled(FPages.CanPageClasses(1));
}

void TMenuButtonPad::ShowMenuItemPage(int index)
{
    // The class page does not move along; a class chosen by a caller may lie on a page not in
    // view.
    FPages.ShowMenuItemPage(index);
    ShowItems();
}

void TMenuButtonPad::ShowItems()
{
    const int c = FPages.CurrentClass();
    // The class's colour (a colour a club chooses for its class's items; a new class has 0,
    // black).
    const QColor colour = c >= 0 ? ColorFromWindows(FPages.Classes()[size_t(c)].DisplayColor) : QColor(Qt::black);
    // Every button is coloured, hidden ones too, so that paging within the class only has to
    // change captions and tags.
    for (TColourButton* b : FItemButtons) b->SetCaptionColour(colour);
    ShowItemPage();
    // Sent after the buttons are filled, so a receiver already finds the new captions on them.
    emit ClassShown();
}

void TMenuButtonPad::ShowItemPage()
{
    const auto& items = FPages.Items();
    for (int i = 0; i < FPages.ItemPage(); ++i) {
        TColourButton* b = FItemButtons[size_t(i)];
        const int n = FPages.ItemStart() + i;
        if (n < int(items.size())) {
            b->setText(items[size_t(n)].Name);
            FitCaption(b);
            // The tag is the item code itself, which ItemClicked passes on; the receiver needs no
            // knowledge of pages.
            b->setProperty("Tag", items[size_t(n)].Code);
            b->show();
        } else {
            b->setProperty("Tag", -1);
            b->hide();
        }
    }
    // Only the sign counts here. With 40 items and 34 to a page, the second page starts at 34,
    // shows six items and disables "次の商品".
    FPriorItem->setEnabled(FPages.CanPageItems(-1));
    FNextItem->setEnabled(FPages.CanPageItems(1));
}
