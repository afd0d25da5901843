/*
 * Gives a test a card module that talks to a simulated device, and the means to see what the
 * screens did with it. SetUp stores the settings before it builds the point data from them, then
 * hands the simulator to the card module and waits until that is idle. Tests drive the device
 * through Sim, wait with WaitIdle or Armed, and read the prompts with Said.
 */
#pragma once
// The check-in floor with the simulated card reader/writer switched on ("PointUnit" 2 on
// "COM3", commands polled at once) and a card face template for member class 1: what the
// counter screens' card steps are tested on.

#include "CheckInFixture.h"

#include "devices/PointCardModule.h"
#include "model/PointDataModule.h"
#include "platform/devices/CardSimulator.h"
#include "support/WaitUntil.h"

#include <QSettings>
#include <QTest>

class TCardReaderFixture : public TCheckInFixture {
protected:
    void SetUp() override
    {
        TCheckInFixture::SetUp();
        Data().Row(QStringLiteral("CardImage"), {{QStringLiteral("RankNo"), 1},
                                    {QStringLiteral("FormatName"), QStringLiteral("カードイメージ")},
                                    {QStringLiteral("PrintFmt1"), QStringLiteral("$2%-14s様\n")},
                                    {QStringLiteral("Orientation"), 0}});
        {
            // The inner block destroys the QSettings object, which writes its values to the file
            // before the point data module is given that file.
            QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("SYSTEM/PointUnit"), 2);
            ini.setValue(QStringLiteral("SYSTEM/CardPortName"), QStringLiteral("COM3"));
        }
        Points = std::make_unique<TPointDataModule>(Db(), LocalSettingsFile(), Modules().Members());
        auto device = std::make_unique<TCardSimulator>();
        // Taken before the move, since the card module then owns the simulator; the pointer is
        // good only as long as Cards lives.
        Sim = device.get();
        TCardTiming timing;
        timing.Ticks = [] { return qint64(0); };
        timing.CommandPoll = 1;
        timing.InsertPoll = 5;
        Cards = std::make_unique<TPointCardModule>(Modules().Members(), *Points, std::move(device), true, timing);
        WaitIdle();
        ASSERT_TRUE(Cards->PointCardEnabled());
    }
    void TearDown() override
    {
        // Cards holds a reference to Points, so it goes first, and both go before the base fixture
        // whose database they were built on.
        Cards.reset();
        Points.reset();
        TCheckInFixture::TearDown();
    }

    void WaitIdle() { ASSERT_TRUE(WaitUntil([this] { return !Cards->Busy(); })); }
    bool Armed() const { return Cards->CommandStatus() == csWaitInsert && !Cards->Busy(); }
    static QByteArray CardOf(int number)
    {
        return TPointCardModule::MagneticText(number, 0, 0, QDateTime(QDate(2026, 8, 1), QTime(22, 15))).toLatin1();
    }
    QStringList Said(TPromptKind kind) const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == kind) texts << p.Text;
        return texts;
    }

    std::unique_ptr<TPointDataModule> Points;
    std::unique_ptr<TPointCardModule> Cards;
    TCardSimulator* Sim = nullptr;
};
