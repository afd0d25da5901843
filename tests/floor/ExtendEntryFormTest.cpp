// The extension dialog as staff use it: the rows of a party, confirming and cancelling, rows
// beyond the first twelve, the individual selection of a guest with many nominations.

#include "ExtendFixture.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "floor/ExtendEntryForm.h"
#include "floor/FloorScreens.h"
#include "floor/SelectExtendNominateForm.h"
#include "platform/db/TransactionScope.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

using namespace Qt::StringLiterals;

using ExtendEntryFormTest = TExtendFixture;

namespace {
QString Text(QWidget* w, const QString& name)
{
    auto* edit = Child<QLineEdit>(w, name);
    return edit ? edit->text() : QString();
}
} // namespace

// Three guests, one of them late: the rows show them, the confirmation extends through the
// registry's entry.
TEST_F(ExtendEntryFormTest, ThreeGuestsConfirmed)
{
    CheckIn({7, 8});
    TLateInEarlyOutList late;
    TLateInEarlyOut* g = late.Get(late.AddItem(In.addSecs(1800), QDateTime(), 0));
    g->SetChargeRankList.AddItem(1, 1, 1, 2, In.addSecs(1800), {});
    {
        TTransactionScope unit(Db());
        Rooms().AddLateIn(0, late);
        unit.Commit();
    }
    RegisterFloorScreens(MainScreenServices(), Modules());
    Prompts->DefaultAnswer = idYes;
    DriveModal([&] { MainScreenServices().Extend(nullptr, 0); },
               {[](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"延長処理"_s);
                   EXPECT_EQ(Child<QLabel>(w, u"RoomNumberLabel"_s)->text(), u"テーブル１"_s);
                   EXPECT_EQ(Child<TEditNumX>(w, u"ExtendTimeEdit"_s)->num(), 30);
                   EXPECT_EQ(Text(w, u"Edit1"_s), u"21:00"_s);
                   EXPECT_EQ(Text(w, u"Edit3"_s), u">21:30"_s);
                   EXPECT_TRUE(Child<QWidget>(w, u"Edit3"_s)->isVisibleTo(w));
                   EXPECT_FALSE(Child<QWidget>(w, u"Edit4"_s)->isVisibleTo(w));
                   EXPECT_EQ(Child<TEditCurrency>(w, u"EditCurrency1"_s)->Value(), Currency(2000));
                   EXPECT_EQ(Text(w, u"CastNameEdit1"_s), u"キャスト7"_s);
                   EXPECT_EQ(Text(w, u"CastNameEdit2"_s), u"キャスト8"_s);
                   EXPECT_EQ(Child<QComboBox>(w, u"MenuItemComboBox1"_s)->currentData().toInt(), 61);
                   EXPECT_FALSE(Child<QWidget>(w, u"ExtendMenuButton1"_s)->isVisibleTo(w));
                   EXPECT_FALSE(Child<QWidget>(w, u"CancelExtendButton"_s)->isEnabled());
                   // Top to bottom of the screen: no strip of the floor shows below it.
                   const QRect screen = w->screen()->geometry();
                   EXPECT_LE(w->geometry().top(), screen.top() + 1);
                   EXPECT_GE(w->geometry().bottom(), screen.bottom() - 1);
                   GrabIfAsked(w, u"extend-three-guests.png"_s);
                   Click(w, u"ExecButton"_s);
               }});
    EXPECT_EQ(Planned(), 120);
    EXPECT_EQ(Orders(), (QStringList{u"61x1(7)"_s, u"61x1(8)"_s}));
    EXPECT_EQ(Prompts->Prompts.front().Text, u"この内容で延長を確定します.\rよろしいですか？"_s);

    // Opened again: the cancel is offered and takes the sets back.
    Prompts->Prompts.clear();
    int result = 0;
    DriveModal([&] { result = TExtendEntryForm(Modules()).Execute(0, false); },
               {[](QWidget* w) {
                   EXPECT_TRUE(Child<QWidget>(w, u"CancelExtendButton"_s)->isEnabled());
                   Click(w, u"CancelExtendButton"_s);
               }});
    EXPECT_EQ(result, 4);
    EXPECT_EQ(Prompts->Prompts.front().Text, u"最後の延長を取り消しますか？"_s);
    EXPECT_EQ(Planned(), 90);
}

// "延長せずに戻る" and "いいえ" write nothing but the check-out time.
TEST_F(ExtendEntryFormTest, ClosedWithoutExtending)
{
    CheckIn({7, 8});
    Prompts->Answers = {idNo};
    int result = 0;
    DriveModal([&] { result = TExtendEntryForm(Modules()).Execute(0, false); },
               {[](QWidget* w) {
                   Click(w, u"ExecButton"_s);
                   EXPECT_TRUE(w->isVisible());
                   w->close();
               }});
    EXPECT_NE(result, 1);
    EXPECT_NE(result, 4);
    EXPECT_EQ(Planned(), 90);
    EXPECT_TRUE(Orders().isEmpty());
}

// A party of fourteen gets fourteen rows; a rank change on the last row re-prices it and
// lengthens the proposal.
TEST_F(ExtendEntryFormTest, RowsBeyondTwelve)
{
    CheckIn(std::vector<int>(14, 0));
    TExtendEntryForm form(Modules());
    DriveModal([&] { form.Execute(0, false); },
               {[](QWidget* w) {
                   EXPECT_TRUE(Child<QWidget>(w, u"Edit14"_s)->isVisibleTo(w));
                   auto* rank = Child<QComboBox>(w, u"ChargeRankComboBox14"_s);
                   rank->setCurrentIndex(rank->findData(3));
                   emit rank->activated(rank->currentIndex());
                   EXPECT_GT(Child<TEditCurrency>(w, u"EditCurrency14"_s)->Value(),
                             Child<TEditCurrency>(w, u"EditCurrency13"_s)->Value());
                   EXPECT_EQ(Child<TEditNumX>(w, u"ExtendTimeEdit"_s)->num(), 60);
                   w->close();
               }});
    EXPECT_EQ(form.MaxCompoCount(), 14);
}

// Fourteen nominations of one guest: the individual selection shows a line for each, and the
// last line's choice reaches the last order.
TEST_F(ExtendEntryFormTest, IndividualSelectionReachesEveryOrder)
{
    for (int c = 20; c < 34; ++c) Data().Cast({.Code = c, .Name = u"キャスト%1"_s.arg(c), .RankNo = 1});
    ReloadMasters();
    TLateInEarlyOutList list;
    TLateInEarlyOut* guest = list.Get(list.AddItem(QDateTime(), QDateTime(), 0));
    TSetChargeRank* set = guest->SetChargeRankList.Get(guest->SetChargeRankList.AddItem(1, 1, 1, 2, In, {}));
    for (int c = 20; c < 34; ++c) set->NominateItemList.AddItem(60, c);
    Rooms().SetRoomCheckIn(0, Visit(In, 1, 90), list);
    TExtendEntryForm form(Modules());
    DriveModal([&] { form.Execute(0, false); },
               {[](QWidget* w) {
                   EXPECT_TRUE(Child<QWidget>(w, u"ExtendMenuButton1"_s)->isVisibleTo(w));
                   // Clicked once this step is done, so that the selection's own window is driven.
                   QTimer::singleShot(0, w, [w] { Click(w, u"ExtendMenuButton1"_s); });
               },
                [](QWidget* w) {
                    auto* nominate = qobject_cast<TSelectExtendNominateForm*>(w);
                    ASSERT_NE(nominate, nullptr);
                    EXPECT_EQ(nominate->windowTitle(), u"自動追加オーダー個別選択"_s);
                    ASSERT_EQ(nominate->LineCount(), 14);
                    GrabIfAsked(w, u"extend-individual-selection.png"_s);
                    QComboBox* last = nominate->MenuItemComboBox(14);
                    last->setCurrentIndex(last->findData(62));
                    QComboBox* first = nominate->MenuItemComboBox(1);
                    first->setCurrentIndex(0);
                    Click(w, u"ExecButton"_s);
                },
                [](QWidget* w) { w->close(); }});
    const TAutoExtendtOrderList& orders = form.Entry().Orders();
    ASSERT_EQ(orders.Count(), 14);
    EXPECT_EQ(orders.Get(13)->MenuCode, 62);
    EXPECT_EQ(orders.Get(13)->CompanionCode, 33);
    EXPECT_EQ(orders.Get(0)->MenuCode, 0);
    // "指定しない" books nothing for that cast; the others are booked.
    form.Entry().Apply(false, nullptr);
    const QStringList booked = Orders();
    EXPECT_EQ(booked.size(), 13);
    EXPECT_EQ(booked.last(), u"62x1(33)"_s);
}
