// The settlement's card step on the simulated reader/writer, driven as staff and member would:
// the screen asks for the card, the member's card is read and kept inside, and after the commit
// the card holds the member's new points on its stripe and the class's face; without the card
// at the commit, the update dialog asks for it.

#include "SettlementCardFixture.h"

#include "app/controls/EditCurrency.h"
#include "floor/settlement/CheckOutForm.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class SettlementCardTest : public TSettlementCardFixture {
protected:
    // Cash for the whole bill, then "精算".
    static void PayInCash(QWidget* w)
    {
        auto* cash = Child<TEditCurrency>(w, u"CashEdit"_s);
        cash->setFocus();
        QTest::keyClick(cash, Qt::Key_Return);   // an empty field takes what remains
        Child<QPushButton>(w, u"CheckOutButton"_s)->click();
    }
    // The face lines with their blanks trimmed.
    QStringList Face()
    {
        QStringList lines;
        for (const QString& line : Hand().Face()) lines << line.simplified();
        return lines;
    }
    // What member 12 holds now.
    TMemberRecord Member12()
    {
        TMemberRecord m;
        Modules().Members().GetMemberRecord(12, m);
        return m;
    }
};

// The member's card put in while the screen waits is read and kept; after "精算" it is written
// with the points the visit earned and comes out, and the screen closes as usual.
TEST_F(SettlementCardTest, TheCardPutInIsWrittenAfterTheCommit)
{
    CheckInTable(2, 12);
    TClock::Advance(60 * 60 * 1000);
    TCheckOutForm form(Modules());
    DriveModal([&] { return form.ExecCheckOut(0); }, {[&](QWidget* w) {
        ASSERT_TRUE(Armed());
        EXPECT_TRUE(Child<QLabel>(w, u"CardPanel"_s)->isVisible());
        Hand().InsertCard(MemberCard(12));
        ASSERT_TRUE(WaitUntil([&] { return Child<QLabel>(w, u"CardPanel"_s)->isHidden() && !Cards().Busy(); }));
        EXPECT_EQ(Hand().Slot(), TCardSimulator::slInside);   // kept for the write
        PayInCash(w);
        ASSERT_TRUE(CardOut());
        Child<QPushButton>(w, u"CloseAfterButton"_s)->click();
    }});
    ASSERT_EQ(Count(u"Uriage"_s), 1);
    const TMemberRecord m = Member12();
    EXPECT_GT(m.SeisanPoint, 0);
    EXPECT_EQ(m.RaitenPoint, 5);
    EXPECT_EQ(Hand().Slot(), TCardSimulator::slEjected);
    EXPECT_EQ(Hand().Track(), Written());
    const QStringList face = Face();
    EXPECT_TRUE(face.contains(u"山田 様"_s)) << face.join(u'|').toStdString();
    EXPECT_TRUE(face.contains(u"一般"_s)) << face.join(u'|').toStdString();
    EXPECT_TRUE(face.contains(u"今回 "_s + QString::number(m.SeisanPoint))) << face.join(u'|').toStdString();
    EXPECT_TRUE(face.contains(u"PT "_s + QString::number(m.SeisanPoint))) << face.join(u'|').toStdString();
    EXPECT_TRUE(Prompts->Prompts.empty()) << Prompts->Prompts.front().Text.toStdString();
}

// Another member's card is refused while the screen waits: it comes out with the warning and
// the reader waits again; the member's own card is then taken.
TEST_F(SettlementCardTest, AnotherMembersCardComesOutUnwritten)
{
    Data().Member({.Number = 34, .Name = u"佐藤"_s});
    CheckInTable(2, 12);
    TCheckOutForm form(Modules());
    DriveModal([&] { return form.ExecCheckOut(0); }, {[&](QWidget* w) {
        ASSERT_TRUE(Armed());
        Hand().InsertCard(MemberCard(34, 70, 5));
        ASSERT_TRUE(WaitUntil([&] { return Hand().Slot() == TCardSimulator::slEjected; }));
        ASSERT_TRUE(Armed());
        EXPECT_EQ(Hand().Track(), MemberCard(34, 70, 5));
        ASSERT_EQ(Prompts->Prompts.size(), 1u);
        EXPECT_EQ(Prompts->Prompts[0].Text, u"カードの会員番号が違います。"_s);
        EXPECT_TRUE(Child<QLabel>(w, u"CardPanel"_s)->isVisible());
        Hand().TakeCard();
        Hand().InsertCard(MemberCard(12));
        ASSERT_TRUE(WaitUntil([&] { return Child<QLabel>(w, u"CardPanel"_s)->isHidden() && !Cards().Busy(); }));
        PayInCash(w);
        ASSERT_TRUE(CardOut());
        Child<QPushButton>(w, u"CloseAfterButton"_s)->click();
    }});
    EXPECT_EQ(Hand().Track(), Written());
}

// No card at the commit: the update dialog asks for the member's card and writes it; the
// sale is recorded before the dialog shows.
TEST_F(SettlementCardTest, WithoutTheCardTheUpdateDialogAsksForIt)
{
    CheckInTable(2, 12);
    TCheckOutForm form(Modules());
    DriveModal([&] { return form.ExecCheckOut(0); },
               {[&](QWidget* w) {
                    ASSERT_TRUE(Armed());
                    // "精算" opens the update dialog: pressed once this step has returned.
                    QTimer::singleShot(0, w, [w] { PayInCash(w); });
                },
                [&](QWidget* dialog) {
                    EXPECT_EQ(QString::fromLatin1(dialog->metaObject()->className()), u"TCardUpdateForm"_s);
                    EXPECT_EQ(Count(u"Uriage"_s), 1);
                    ASSERT_TRUE(Armed());
                    EXPECT_EQ(Child<QLabel>(dialog, u"Label1"_s)->text(), u"カードを入れてください。"_s);
                    Hand().InsertCard(MemberCard(12));
                },
                [&](QWidget* w) { Child<QPushButton>(w, u"CloseAfterButton"_s)->click(); }});
    ASSERT_TRUE(CardOut());
    EXPECT_EQ(Hand().Track(), Written());
    EXPECT_TRUE(Face().contains(u"今回 "_s + QString::number(Member12().SeisanPoint)));
}

} // namespace
