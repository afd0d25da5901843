// The visit points on the simulated card reader/writer as the staff use them: the card put in
// shows the member, 加算 records the visit and rewrites the card, and the same card put in again
// the same night is refused; without a card unit and without points the screen closes at once.

#include "MemberFixture.h"

#include "devices/PointCardModule.h"
#include "members/RaitenPointUpdateForm.h"
#include "platform/devices/CardSimulator.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// Drives the visit-point form through its widgets and checks what reaches the member's row and the
// point log. The fixture builds the point module, the card module over the simulator and the
// update object; a form is handed the last two, or a null card module, so they must outlive it.
// Card work runs in the background, so a test waits on a condition before each next step.
class RaitenPointFormTest : public TMemberTest {
protected:
    void BeforeModules() override
    {
        TMemberTest::BeforeModules();
        // Starting from 4 visits and 30 points, one visit worth 10 points for class 1 gives the
        // "5/40" expected below.
        Data().Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 1, .Raiten = 4, .SeisanPoint = 120, .RaitenPoint = 30});
        Data().Row(u"CardImage"_s, {{u"RankNo"_s, 1}, {u"FormatName"_s, u"カードイメージ"_s},
                                    {u"PrintFmt1"_s, u"$2%-14s様\n"_s}, {u"Orientation"_s, 0}});
    }
    void SetUp() override
    {
        TMemberTest::SetUp();
        {
            // The inner block destroys the QSettings object, which writes its values out, before
            // the point module is given the same file.
            QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
            ini.setValue(u"SYSTEM/PointUnit"_s, 2);
            ini.setValue(u"SYSTEM/CardPortName"_s, u"COM3"_s);
        }
        Points = std::make_unique<TPointDataModule>(Db(), LocalSettingsFile(), Modules().Members());
        auto device = std::make_unique<TCardSimulator>();
        // Ownership moves to Cards below, so this plain pointer is valid only while Cards lives.
        Sim = device.get();
        TCardTiming timing;
        // A tick count that stands still keeps elapsed time at zero, so no timeout measured with
        // it can run out on a slow machine.
        timing.Ticks = [] { return qint64(0); };
        timing.CommandPoll = 1;
        timing.InsertPoll = 5;
        Cards = std::make_unique<TPointCardModule>(Modules().Members(), *Points, std::move(device), true, timing);
        ASSERT_TRUE(WaitUntil([this] { return !Cards->Busy(); }));
        ASSERT_TRUE(Cards->PointCardEnabled());
        Update = std::make_unique<TRaitenPointUpdate>(Db(), Modules().Members(), *Points);
    }
    void TearDown() override
    {
        // Update and Cards were built on Points, so they go before it, and the base fixture with
        // the shared modules goes last.
        Update.reset();
        Cards.reset();
        Points.reset();
        TMemberTest::TearDown();
    }
    bool Armed() const { return Cards->CommandStatus() == csWaitInsert && !Cards->Busy(); }
    QString Figures()
    {
        // Gives visits and visit points as one text, or an empty one if the member's row is gone.
        return Column(u"SELECT \"Raiten\" || '/' || \"RaitenPoint\" FROM \"Member\" WHERE \"MemberNo\" = 15"_s).value(0);
    }

    std::unique_ptr<TPointDataModule> Points;
    std::unique_ptr<TPointCardModule> Cards;
    std::unique_ptr<TRaitenPointUpdate> Update;
    TCardSimulator* Sim = nullptr;
};

TEST_F(RaitenPointFormTest, TheCardGetsTheVisitPointsOnceANight)
{
    TRaitenPointUpdateForm form(*Update, Modules().Members(), Cards.get(), puCard);
    ShowActive(form);
    auto* message = Child<QLabel>(&form, u"MessageLabel"_s);
    auto* add = Child<QPushButton>(&form, u"AddButton"_s);
    EXPECT_EQ(message->text(), u"カードを入れてください。"_s);
    ASSERT_TRUE(WaitUntil([this] { return Armed(); }));

    // Last used the night before.
    Sim->InsertCard(TPointCardModule::MagneticText(15, 120, 30, QDateTime(QDate(2026, 8, 4), QTime(23, 0))).toLatin1());
    // The button is enabled once the card has been read and accepted.
    ASSERT_TRUE(WaitUntil([&] { return add->isEnabled(); }));
    EXPECT_TRUE(Child<QLabel>(&form, u"NameLabel"_s)->text().contains(u"山田"_s));
    Grab(&form, u"RaitenPointUpdateForm"_s);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(Figures(), u"5/40"_s);
    EXPECT_EQ(PointLogs(15), QStringList{u"0/10"_s});
    // The card is rewritten, comes out, and the next card is waited for.
    ASSERT_TRUE(WaitUntil([this] { return Sim->Slot() == TCardSimulator::slEjected; }));
    // Kept before the card is taken out, so that the second insert uses the track the rewrite
    // produced, not the text made by hand above.
    const QByteArray written = Sim->Track();
    Sim->TakeCard();
    ASSERT_TRUE(WaitUntil([this] { return Armed(); }));

    // The card as written put in again tonight: refused, nothing written.
    Sim->InsertCard(written);
    ASSERT_TRUE(WaitUntil([this] { return Said(TPromptKind::Warning).contains(u"本日はポイントを加算済みです。"_s); }));
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(Figures(), u"5/40"_s);
    form.close();
}

TEST_F(RaitenPointFormTest, ByNumberWithoutACardUnitAndClosedWithoutPoints)
{
    TRaitenPointUpdateForm byNumber(*Update, Modules().Members(), nullptr, puInternal);
    ShowActive(byNumber);
    auto* number = Child<QWidget>(&byNumber, u"NumberEdit"_s);
    ASSERT_TRUE(number->hasFocus());
    QTest::keyClicks(number, u"15"_s);
    QTest::keyClick(number, Qt::Key_Return);
    auto* add = Child<QPushButton>(&byNumber, u"AddButton"_s);
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(Figures(), u"5/40"_s);
    number->setFocus();
    QTest::keyClicks(number, u"15"_s);
    // No card carries a last access here, so the refusal rests on the last visit stored by the
    // first addition.
    const QStringList texts = CatchMessageBoxes([&] { QTest::keyClick(number, Qt::Key_Return); });
    EXPECT_EQ(texts, QStringList{u"本日はポイントを加算済みです。"_s});
    byNumber.close();

    TRaitenPointUpdateForm none(*Update, Modules().Members(), nullptr, puNone);
    // Nothing drives the dialog, so a form that stayed open would hang the test here.
    EXPECT_EQ(none.Execute(), mrCancel);
}

} // namespace
