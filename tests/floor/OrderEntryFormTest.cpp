// The order screens driven as staff would: the touch entry opened through the registry, a
// class and items touched, a nomination with its cast and guest, "入力" twice; the item pages;
// the item picker; the order comment; the order sheets and their registration.

#include "OrderEntryFixture.h"

#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "floor/FloorScreens.h"
#include "floor/MenuButtonPad.h"
#include "floor/OrderCommentEntryForm.h"
#include "floor/OrderEntryForm.h"
#include "floor/PrintOrderPaperForm.h"
#include "floor/SelectOrderForm.h"
#include "model/UriageDataModule.h"
#include "platform/JapaneseText.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
class OrderEntryFormTest : public TOrderEntryFixture {
protected:
    void SetUp() override
    {
        TOrderEntryFixture::SetUp();
        Data()
            .Row(u"MenuClass"_s, {{u"Code"_s, 0}, {u"Name"_s, u"指名"_s}, {u"DisplayColor"_s, 0x00008000}}, {u"Code"_s})
            .Row(u"MenuClass"_s, {{u"Code"_s, 1}, {u"Name"_s, u"ドリンク"_s}, {u"DisplayColor"_s, 0x00800000}}, {u"Code"_s})
            .Execute(u"UPDATE \"MenuItem\" SET \"CompanionNameDispFlag\" = 1 WHERE \"Code\" = 60"_s);
        ReloadMasters();
    }

    // Presses a button after the present step has returned, so that the window it opens is
    // the next step's.
    static void ClickLater(QWidget* w, const QString& name)
    {
        auto* b = Child<QAbstractButton>(w, name);
        QTimer::singleShot(0, b, [b] { b->click(); });
    }
    // The visible button of pad w whose caption is text.
    static void Touch(QWidget* w, const QString& text)
    {
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == text) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    static QStringList Rows(QWidget* w, const QString& grid)
    {
        QStringList rows;
        auto* t = Child<QTableWidget>(w, grid);
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c) cells << t->item(r, c)->text();
            rows << cells.join(u' ');
        }
        return rows;
    }
    // Items code .. code + n - 1 of class 2.
    void ClassOfItems(int n)
    {
        Data().Row(u"MenuClass"_s, {{u"Code"_s, 2}, {u"Name"_s, u"フード"_s}, {u"DisplayColor"_s, 0}}, {u"Code"_s});
        for (int i = 0; i < n; ++i)
            Data().MenuItem({.Code = 300 + i, .Name = u"品%1"_s.arg(i + 1), .Price = 500, .UriageCode = 20, .MenuClass = 2});
        ReloadMasters();
    }
};

int VisibleItems(TMenuButtonPad* pad, int page)
{
    int n = 0;
    for (int i = 0; i < page; ++i) n += pad->ItemButton(i)->isVisibleTo(pad) ? 1 : 0;
    return n;
}
} // namespace

// オーダー入力 on a staying table: "ドリンク", "ビール" twice and "入力" add two beers; "指名",
// "本指名", "入力" ask the cast (キャスト8) and the guest; "入力" again books both lines, the
// nomination goes to the second guest and the tile's cast names follow.
TEST_F(OrderEntryFormTest, StaffOrderDrinksAndANominationWithItsCast)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    const int result = DriveModal(
        [] { return MainScreenServices().OrderEntry(nullptr, 0); },
        {[&](QWidget* w) {
             EXPECT_EQ(w->windowTitle(), u"オーダー入力"_s);
             EXPECT_EQ(Rows(w, u"OrderGrid"_s), QStringList{u"60 本指名(キャスト7) 1 3,000"_s});
             Touch(w, u"ドリンク"_s);
             Touch(w, u"ビール"_s);
             Touch(w, u"ビール"_s);
             EXPECT_EQ(Child<TEditNumX>(w, u"QuantityEdit"_s)->num(), 2);
             Click(w, u"EntryButton"_s);
             EXPECT_EQ(Rows(w, u"TempGrid"_s), QStringList{u"21 ビール 2 1600"_s});
             Touch(w, u"指名"_s);
             Touch(w, u"本指名"_s);
             ClickLater(w, u"EntryButton"_s);
         },
         [&](QWidget* picker) {
             for (auto* b : picker->findChildren<QToolButton*>())
                 if (b->isVisible() && b->text() == u"キャスト8"_s) b->click();
         },
         [&](QWidget* assign) {
             EXPECT_EQ(assign->windowTitle(), u"指名割付"_s);
             Child<QAbstractButton>(assign, u"RadioButton2"_s)->click();
             Child<QAbstractButton>(assign, u"ExecButton"_s)->click();
         },
         [&](QWidget* w) {
             EXPECT_EQ(Rows(w, u"TempGrid"_s), (QStringList{u"21 ビール 2 1600"_s, u"60 本指名(キャスト8) 1 3000"_s}));
             GrabIfAsked(w, u"order-entry-touch-cast.png"_s);
             Click(w, u"EntryButton"_s);
         }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(BillOrders(), (QStringList{u"60x1 @3000 cast 7"_s, u"21x2 @800 cast 0"_s, u"60x1 @3000 cast 8"_s}));
    EXPECT_EQ(Nominations(), (QStringList{u"0:1 60/7"_s, u"1:1 60/8"_s}));
    const TQueryRows casts = Uriage().CompanionNameQuery(0);
    QStringList names;
    for (int i = 0; i < casts.Count(); ++i) names << casts.Field(i, u"CompanionName"_s).AsString();
    EXPECT_EQ(names, (QStringList{u"キャスト7"_s, u"キャスト8"_s}));
    EXPECT_EQ(LogLines(), QStringList{u"オーダー入力 テーブル:1"_s});
}

// "取消" leaves the bill as it was and returns cancel; the pending lines stay for the next
// screen to clear.
TEST_F(OrderEntryFormTest, CancelLeavesTheBillAlone)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    const int result = DriveModal([] { return MainScreenServices().OrderEntry(nullptr, 0); },
                                  {[&](QWidget* w) {
                                      auto* code = Child<TEditNumX>(w, u"CodeEdit"_s);
                                      code->setFocus();
                                      QTest::keyClicks(code, u"21"_s);
                                      QTest::keyClick(code, Qt::Key_Return);
                                      EXPECT_EQ(Child<QLabel>(w, u"ItemNameLabel"_s)->text(), u"ビール"_s);
                                      QTest::keyClick(Child<TEditNumX>(w, u"QuantityEdit"_s), Qt::Key_Return);
                                      EXPECT_EQ(Rows(w, u"TempGrid"_s), QStringList{u"21 ビール 1 800"_s});
                                      Click(w, u"CancelButton"_s);
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(BillOrders(), QStringList{u"60x1 @3000 cast 7"_s});
}

// The proposed quantity 1 is replaced by what staff type: after touching one item and then
// another (the quantity field keeps the focus all along), and after the warning about several
// of an item served by a cast, for the next code typed.
TEST_F(OrderEntryFormTest, TypingReplacesTheProposedQuantity)
{
    RegisterFloorScreens(MainScreenServices(), Modules());
    DriveModal([] { return MainScreenServices().OrderEntry(nullptr, 0); },
               {[&](QWidget* w) {
                    auto* quantity = Child<TEditNumX>(w, u"QuantityEdit"_s);
                    Touch(w, u"ドリンク"_s);
                    Touch(w, u"ビール"_s);
                    QTest::keyClicks(quantity, u"2"_s);
                    EXPECT_EQ(quantity->num(), 2);
                    Touch(w, u"ドリンクバック"_s);
                    EXPECT_EQ(quantity->num(), 1);
                    QTest::keyClicks(quantity, u"2"_s);
                    EXPECT_EQ(quantity->num(), 2) << "not 12";
                    QTimer::singleShot(0, quantity, [quantity] { QTest::keyClick(quantity, Qt::Key_Return); });
                },
                [&](QWidget* picker) { Child<QAbstractButton>(picker, u"BitBtn1"_s)->click(); },   // 未指定
                [&](QWidget* w) {
                    EXPECT_TRUE(QString::fromStdString(Said()).contains(u"数量を２以上するとキャストを指定できなくなります"_s))
                        << Said();
                    auto* code = Child<TEditNumX>(w, u"CodeEdit"_s);
                    auto* quantity = Child<TEditNumX>(w, u"QuantityEdit"_s);
                    QTest::keyClicks(code, u"21"_s);
                    QTest::keyClick(code, Qt::Key_Return);
                    QTest::keyClicks(quantity, u"3"_s);
                    EXPECT_EQ(quantity->num(), 3) << "not 13";
                    QTest::keyClick(quantity, Qt::Key_Return);
                    EXPECT_EQ(Rows(w, u"TempGrid"_s), (QStringList{u"70 ドリンクバック 2 2000"_s, u"21 ビール 3 2400"_s}));
                    Click(w, u"CancelButton"_s);
                }});
}

// Item pages: 34 buttons a page in order entry, 30 in the picker; "次の商品" only when more.
TEST_F(OrderEntryFormTest, ItemPagesShowAPageAndOfferTheNext)
{
    ClassOfItems(35);
    TOrderEntryForm form(Modules(), {}, {});
    TMenuButtonPad* pad = form.ButtonPad();
    pad->ShowMenuItemPage(2);
    EXPECT_EQ(VisibleItems(pad, TOrderEntryForm::ItemPage), 34);
    auto* next = pad->findChild<QPushButton*>(u"NextItemButton"_s);
    auto* prior = pad->findChild<QPushButton*>(u"PriorItemButton"_s);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(prior->isEnabled());
    next->click();
    EXPECT_EQ(VisibleItems(pad, TOrderEntryForm::ItemPage), 1);
    EXPECT_EQ(pad->ItemButton(0)->text(), u"品35"_s);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(prior->isEnabled());

    TSelectOrderForm picker(Db());
    picker.ButtonPad()->ShowMenuItemPage(2);
    EXPECT_EQ(VisibleItems(picker.ButtonPad(), TSelectOrderForm::ItemPage), 30);
    EXPECT_TRUE(picker.ButtonPad()->findChild<QPushButton*>(u"NextItemButton"_s)->isEnabled());
}

// The item captions take their class's colour on the buttons' own face: the navy of
// "ドリンク", and black for a class whose colour was never chosen (0), which the area behind
// the buttons does not take either.
TEST_F(OrderEntryFormTest, ItemCaptionsTakeTheClassColourOnTheButtonsFace)
{
    ClassOfItems(2);
    TOrderEntryForm form(Modules(), {}, {});
    TMenuButtonPad* pad = form.ButtonPad();
    const auto caption = [pad] { return pad->ItemButton(0)->CaptionColour(); };
    auto* area = pad->findChild<QWidget*>(u"ItemArea"_s);
    const QColor face = pad->palette().color(QPalette::Window);
    for (const auto& [index, name, colour] : {std::tuple{1, u"ドリンク"_s, QColor(0x00, 0x00, 0x80)},
                                              std::tuple{2, u"フード"_s, QColor(Qt::black)}}) {
        pad->ShowMenuItemPage(index);
        ASSERT_EQ(pad->Pages().Classes()[size_t(index)].Name, name);
        EXPECT_EQ(caption(), colour) << name.toStdString();
        EXPECT_TRUE(!area->autoFillBackground() || area->palette().color(QPalette::Window) == face) << name.toStdString();
    }
}

// At 1366 x 768 the paging captions "前の商品" / "次の商品" fit their buttons.
TEST_F(OrderEntryFormTest, PagingCaptionsFitTheirButtonsOnTheScreen)
{
    TOrderEntryForm form(Modules(), {}, {});
    ScaleForm(form, FillScale({1366, 768}, form.size()));
    for (const char* name : {"PriorItemButton", "NextItemButton"}) {
        auto* b = form.ButtonPad()->findChild<QPushButton*>(QString::fromLatin1(name));
        const int margins = 2 * (b->style()->pixelMetric(QStyle::PM_ButtonMargin) + b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + margins, b->width()) << name;
        EXPECT_GE(QFontInfo(b->font()).pixelSize(), QFontInfo(form.font()).pixelSize() * 0.7) << name << ": still readable";
    }
    GrabIfAsked(&form, u"order-entry-1366.png"_s);
}

// At 1366 x 768 a long item caption ("Champagne") shrinks to fit its button.
TEST_F(OrderEntryFormTest, ItemCaptionsFitTheirButtonsOnTheScreen)
{
    Data().MenuItem({.Code = 95, .Name = u"Champagne"_s, .Price = 30000, .UriageCode = 10, .MenuClass = 1});
    ReloadMasters();
    TOrderEntryForm form(Modules(), {}, {});
    ScaleForm(form, FillScale({1366, 768}, form.size()));
    TMenuButtonPad* pad = form.ButtonPad();
    const auto& classes = pad->Pages().Classes();
    const auto drinks = std::find_if(classes.begin(), classes.end(), [](const auto& c) { return c.Name == u"ドリンク"_s; });
    ASSERT_NE(drinks, classes.end());
    pad->ShowMenuItemPage(int(drinks - classes.begin()));
    QPushButton* champagne = nullptr;
    for (int i = 0; i < TOrderEntryForm::ItemPage; ++i)
        if (pad->ItemButton(i)->text() == u"Champagne"_s) champagne = pad->ItemButton(i);
    ASSERT_NE(champagne, nullptr);
    const int margins = 2 * (champagne->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, champagne)
                             + champagne->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, champagne));
    EXPECT_LE(champagne->fontMetrics().horizontalAdvance(champagne->text()) + margins, champagne->width());
    GrabIfAsked(&form, u"order-entry-champagne.png"_s);
}

// The picker closes on an item with its code; closed otherwise it gives no item.
TEST_F(OrderEntryFormTest, ThePickerHandsBackTheItemTouched)
{
    TSelectOrderForm picker(Db());
    int code = 0;
    EXPECT_EQ(DriveModal([&] { return picker.Execute(code); },
                         {[](QWidget* w) {
                             Touch(w, u"ドリンク"_s);
                             Touch(w, u"フルーツ"_s);
                         }}),
              mrOk);
    EXPECT_EQ(code, 22);
}

// The comment: 20 characters go in, the field takes no more; empty is refused and the dialog
// stays; cancelling gives no comment.
TEST_F(OrderEntryFormTest, TheCommentTakesUpToTwentyCharacters)
{
    TOrderCommentEntryForm form;
    const QString twenty = u"おめでとうございます誕生日ケーキ持込み"_s + u"を"_s;
    ASSERT_EQ(twenty.size(), 20);
    EXPECT_EQ(DriveModal([&] { return form.Execute(u"バースデー"_s, Currency(5000)); },
                         {[&](QWidget* w) {
                             EXPECT_EQ(Child<QLabel>(w, u"PriceLabel"_s)->text(), u"５，０００"_s);
                             auto* edit = Child<QLineEdit>(w, u"CommentEdit"_s);
                             QTest::keyClick(edit, Qt::Key_Return);   // empty: refused, still open
                             EXPECT_TRUE(w->isVisible());
                             TypeText(edit, twenty + u"X"_s);
                             EXPECT_EQ(edit->text(), twenty);
                             QTest::keyClick(edit, Qt::Key_Return);
                         }}),
              mrOk);
    EXPECT_EQ(form.Comment(), twenty);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"コメントを入力してください"_s);

    TOrderCommentEntryForm cancelled;
    EXPECT_NE(DriveModal([&] { return cancelled.Execute(u"バースデー"_s, Currency(5000)); },
                         {[](QWidget* w) { Click(w, u"CloseButton"_s); }}),
              mrOk);
}

// Three sheets are one job: each its two heading lines, the separator, "order" and a cut.
TEST_F(OrderEntryFormTest, OrderSheetsAreOneJobWithCutsBetween)
{
    const QString cut = u"\n\n\x1b|fP"_s;
    const QByteArray sheet = QByteArray("table          |cast\n"
                                        "               |\n")
                             + QByteArray(42, '-') + "\norder\n\n" + "\n\n\x1b|fP";
    EXPECT_EQ(ToShiftJis(OrderPaperText(3, QString(42, u'-') + u'\n', cut)), sheet + sheet + sheet);

    // The dialog: the box starts at the terminal's setting; "印　刷" queues one job and closes.
    QStringList jobs;
    TPrintOrderPaperForm form({QString(42, u'-') + u'\n', cut, [&jobs](const QString& text) { jobs << text; }}, 5);
    DriveModal([&] { return form.exec(); },
               {[&](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"オーダー用紙印刷"_s);
                   auto* box = Child<QSpinBox>(w, u"SheetsEdit"_s);
                   EXPECT_EQ(box->value(), 5);
                   box->setValue(3);
                   Click(w, u"PrintButton"_s);
               }});
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(ToShiftJis(jobs[0]), sheet + sheet + sheet);
    EXPECT_EQ(form.Sheets(), 3);
    RegisterFloorScreens(MainScreenServices(), Modules());
    EXPECT_TRUE(MainScreenServices().OperationScreens[21]);
}

// The front sale and a lounge table: the table panel says which, and the order goes on their
// bill without guests, nominations or a charge-course flag.
TEST_F(OrderEntryFormTest, FrontSaleAndLoungeTablesTakeOrders)
{
    for (int rptr : {FrontPointer, FirstLoungePointer + 2}) {
        SCOPED_TRACE(rptr);
        Data().Visit({.Rptr = rptr, .Guests = {}});
        Rooms().LoadRoomInfo(rptr);
        TOrderEntryForm form(Modules(), Dialogs(), {});
        const int result = DriveModal([&] { return form.ExecOrderEntry(rptr); },
                                      {[&](QWidget* w) {
                                          auto* caption = Child<QLabel>(w, u"TableCaption"_s);
                                          auto* number = Child<QLabel>(w, u"RoomNumberLabel"_s);
                                          if (rptr == FrontPointer) {
                                              EXPECT_EQ(caption->text(), u"フロント販売"_s);
                                              EXPECT_FALSE(number->isVisible());
                                          } else {
                                              EXPECT_EQ(caption->text(), u"ﾃｰﾌﾞﾙ "_s);
                                              EXPECT_TRUE(number->text().endsWith(u"３"_s));
                                          }
                                          Touch(w, u"ドリンク"_s);
                                          Touch(w, u"ビール"_s);
                                          Click(w, u"EntryButton"_s);
                                          Click(w, u"EntryButton"_s);
                                      }});
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(BillOrders(rptr), QStringList{u"21x1 @800 cast 0"_s});
    }
    EXPECT_EQ(LogLines(), (QStringList{u"オーダー入力 テーブル:0"_s, u"オーダー入力 テーブル:3"_s}));
}

// "削除" on a bill line returns it with its cast, without the cast picker; "削除" on a pending
// line drops it; the commit takes the nomination back from the guest who held it.
TEST_F(OrderEntryFormTest, StaffReturnANominationFromTheBill)
{
    TOrderEntryForm form(Modules(), Dialogs(), {});
    const int result = DriveModal([&] { return form.ExecOrderEntry(0); },
                                  {[&](QWidget* w) {
                                      auto* bill = Child<QTableWidget>(w, u"OrderGrid"_s);
                                      auto* pending = Child<QTableWidget>(w, u"TempGrid"_s);
                                      Touch(w, u"ドリンク"_s);
                                      Touch(w, u"ビール"_s);
                                      Click(w, u"EntryButton"_s);
                                      pending->setFocus();
                                      pending->selectRow(0);
                                      Click(w, u"DeleteButton"_s);
                                      EXPECT_EQ(pending->rowCount(), 0);
                                      bill->setFocus();
                                      bill->selectRow(0);
                                      Click(w, u"DeleteButton"_s);
                                      EXPECT_EQ(Rows(w, u"TempGrid"_s), QStringList{u"60 本指名(キャスト7) -1 -3000"_s});
                                      Click(w, u"EntryButton"_s);
                                  }});
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(Asked.filter(u"cast"_s).isEmpty());
    EXPECT_TRUE(BillOrders().isEmpty());   // the nomination and its return cancel out
    EXPECT_TRUE(Nominations().isEmpty());
    EXPECT_EQ(Reigai(), QStringList{u"2001 テーブル1 [60]本指名 数:-1 単価:￥3,000"_s});
}
