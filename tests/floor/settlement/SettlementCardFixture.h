#pragma once
// The settlement fixture on a counter terminal with a point-card reader/writer: "PointUnit" 2
// on "COM3", the devices file naming the simulated device whose card lives in files of the
// test's folder, so that the test hands cards in and takes them out as a member would (a
// simulator of its own on the same files). Member 12 is of class 1 "一般" (1 % of the bill
// and 5 points a visit), whose card face shows the name, the class, this visit's points and
// the valid points.

#include "SettlementFixture.h"

#include "devices/PointCardModule.h"
#include "platform/devices/CardSimulator.h"

#include <QSettings>

class TSettlementCardFixture : public TSettlementFixture {
protected:
    void BeforeModules() override
    {
        TSettlementFixture::BeforeModules();
        QSettings devices(TempFolder() + QStringLiteral("/Devices.ini"), QSettings::IniFormat);
        devices.setValue(QStringLiteral("CARD/Port"), QStringLiteral("simulator:") + CardFolder());
        QSettings local(LocalSettingsFile(), QSettings::IniFormat);
        local.setValue(QStringLiteral("SYSTEM/PointUnit"), int(puCard));
        local.setValue(QStringLiteral("SYSTEM/CardPortName"), QStringLiteral("COM3"));
    }
    void SetUp() override
    {
        TSettlementFixture::SetUp();
        Data()
            .MemberClass({.Code = 1, .Name = QStringLiteral("一般")})
            .PointPreset({.MemberClass = 1, .ChangeRate = 1, .RaitenPoint = 5, .PointCalcMethod = cmRetio})
            .Row(QStringLiteral("CardImage"), {{QStringLiteral("RankNo"), 1},
                                               {QStringLiteral("FormatName"), QStringLiteral("カードイメージ1")},
                                               {QStringLiteral("PrintFmt1"), QStringLiteral("$2%-14s様\n$3%-14s\n今回$4%6d\nPT$5%6d\n")},
                                               {QStringLiteral("Orientation"), 0}});
        Points().LoadPointPreset();
        Points().LoadCardImagePreset();
        ASSERT_TRUE(WaitUntil([this] { return !Cards().Busy(); }));
        ASSERT_TRUE(Cards().PointCardEnabled());
    }
    TPointCardModule& Cards() { return Modules().PointCards(); }
    QString CardFolder() const { return TempFolder() + QStringLiteral("/card"); }

    // The card of member number as an earlier visit left it.
    static QByteArray MemberCard(int number, int seisan = 0, int raiten = 0)
    {
        return TPointCardModule::MagneticText(number, seisan, raiten, QDateTime(QDate(2026, 7, 1), QTime(22, 15))).toLatin1();
    }
    // What a card of member 12 written now holds on its stripe.
    QByteArray Written() const
    {
        TMemberRecord m;
        Modules().Members().GetMemberRecord(12, m);
        return TPointCardModule::MagneticText(12, m.SeisanPoint, m.RaitenPoint, TClock::Now()).toLatin1();
    }
    // The reader waits for a card.
    bool Armed() { return WaitUntil([this] { return Cards().CommandStatus() == csWaitInsert && !Cards().Busy(); }); }
    // The reader has done with the card: it is out, and nothing runs.
    bool CardOut() { return WaitUntil([this] { return Hand().Slot() != TCardSimulator::slInside && !Cards().Busy(); }); }
    // The card slot as the member sees it: the simulator's files.
    TCardSimulator Hand() const { return TCardSimulator(CardFolder()); }
};
