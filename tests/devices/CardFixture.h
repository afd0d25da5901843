#pragma once
// A terminal with a point-card reader/writer on the set of data modules: the set's member
// module, a point module ("PointUnit" and "CardPortName" from the local settings file written first), the
// card module on a simulated device whose clock for time limits the test moves, the prompts
// recorded. Tests set up members and templates, then CreateCards().

#include "devices/PointCardModule.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "platform/devices/CardSimulator.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"
#include "support/TestDataBuilder.h"
#include "support/WaitUntil.h"

#include <QSettings>
#include <QTest>
#include <memory>

class TCardFixture : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Members = &Modules().Members();
        SetLocal(2, QStringLiteral("COM3"));
    }
    void TearDown() override
    {
        Cards.reset();
        Points.reset();
        TFormTest::TearDown();
    }

    // "PointUnit" and "CardPortName" of this terminal.
    void SetLocal(int pointUnit, const QString& port)
    {
        QSettings ini(LocalFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SYSTEM/PointUnit"), pointUnit);
        ini.setValue(QStringLiteral("SYSTEM/CardPortName"), port);
    }
    QString LocalFile() const { return TempFolder() + QStringLiteral("/Orvan4Local.ini"); }

    // Class 1 "一般" with member 1234 (3 visits, 120 settlement and 10 visit points) and member
    // 5678, and the class's vertical card template.
    void MembersOfClassOne(const QString& printFmt1)
    {
        Data.MemberClass({.Code = 1, .Name = QStringLiteral("一般")})
            .Member({.Number = 1234, .Name = QStringLiteral("山田　太郎"), .MemberClass = 1, .Raiten = 3,
                     .SeisanPoint = 120, .RaitenPoint = 10})
            .Member({.Number = 5678, .Name = QStringLiteral("佐藤　花子"), .MemberClass = 1});
        Data.Row(QStringLiteral("CardImage"), {{QStringLiteral("RankNo"), 1},
                                               {QStringLiteral("FormatName"), QStringLiteral("カードイメージ1")},
                                               {QStringLiteral("PrintFmt1"), printFmt1},
                                               {QStringLiteral("Orientation"), 0}});
    }

    // The card module on a fresh simulator; waits until the device has opened (or failed to).
    TPointCardModule& CreateCards(bool counterTerminal = true, bool openFails = false)
    {
        Cards.reset();
        Points = std::make_unique<TPointDataModule>(Db(), LocalFile(), *Members);
        auto device = std::make_unique<TCardSimulator>();
        Sim = device.get();
        Sim->SetOpenFails(openFails);
        TCardTiming timing;
        timing.Ticks = [this] { return Ticks; };
        timing.CommandPoll = 1;
        timing.InsertPoll = 5;
        Cards = std::make_unique<TPointCardModule>(*Members, *Points, std::move(device), counterTerminal, timing);
        WaitIdle();
        return *Cards;
    }
    // Lets the event loop run until every card operation has ended.
    void WaitIdle() { ASSERT_TRUE(WaitUntil([this] { return !Cards->Busy(); })); }
    // That a card put in now goes unnoticed: no wait for one is armed (an insertion poll then
    // asks nothing and stops), no job is left, and a notice already queued is delivered.
    void ExpectNoInsertWait()
    {
        WaitIdle();
        EXPECT_NE(Cards->CommandStatus(), csWaitInsert);
        EXPECT_EQ(Sim->Running(), 0) << "no wait function held by the device";
        QCoreApplication::sendPostedEvents();
    }

    // A card of a member as a previous write left it.
    static QByteArray MemberTrack(int number, int seisan = 0, int raiten = 0,
                                  const QDateTime& at = QDateTime(QDate(2026, 8, 1), QTime(22, 15)))
    {
        return TPointCardModule::MagneticText(number, seisan, raiten, at).toLatin1();
    }
    static QByteArray ErasedTrack() { return QByteArray(69, '0'); }

    // Arms the reader for a receiver that counts the notices, puts Track in and reads it.
    TCardRead InsertAndRead(const QByteArray& track)
    {
        QObject receiver;
        int notices = 0;
        Cards->PointCardWaitInsert(&receiver, [&] { ++notices; });
        WaitIdle();
        Sim->InsertCard(track);
        EXPECT_TRUE(WaitUntil([&] { return notices > 0; }));
        TCardRead read;
        Cards->PointCardRead(nullptr, [&](const TCardRead& r) { read = r; });
        WaitIdle();
        return read;
    }
    QString WriteError(int number, TCardWriteMode mode)
    {
        QString error = QStringLiteral("(none)");
        Cards->WriteMemberCard(number, mode, nullptr, [&](const QString& e) { error = e; });
        WaitIdle();
        return error;
    }

    TPromptsInstalled Prompts;
    TTestDataBuilder Data{Db()};
    TMemberDataModule* Members = nullptr;   // the set's
    std::unique_ptr<TPointDataModule> Points;
    std::unique_ptr<TPointCardModule> Cards;
    TCardSimulator* Sim = nullptr;
    qint64 Ticks = 0;
};
