// What the notices of other terminals do to this terminal's modules: the set's messaging
// (stand-alone, so no socket is opened) is handed each notice as if it had come in.
#include "app/SocketDataModule.h"
#include "app/SystemPreset.h"
#include "model/FloorEvents.h"
#include "model/KinkenDataModule.h"
#include "model/PointDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/TicketDataModule.h"
#include "platform/Clock.h"
#include "support/ModulesFixture.h"
#include "support/TestDataBuilder.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class TerminalNoticesTest : public TModulesFixture {
protected:
    TPinnedClock FClock{QDateTime(QDate(2026, 8, 5), QTime(21, 30))};

    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }

    void BeforeModules() override { Data().Room({.Rptr = 0, .Number = 1, .Name = u"A1"_s, .Capacity = 4}); }
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TModulesFixture::ModulesSettings();
        settings.Messaging = true;
        return settings;
    }
    void AfterModules() override
    {
        Modules().Rooms().Events().SetLastRoomIndex(0);
        Modules().Rooms().LoadRoomInfo(-1);
    }
};

struct TReloadCase {
    const char* Name;
    TSubCommand SubCommand;
    std::function<void(TTestDataBuilder&)> SaveElsewhere;   // another terminal's master screen
    std::function<QString(TDataModules&)> Seen;             // what this terminal now uses
    QString Expected;
};

class PresetNoticeTest : public TerminalNoticesTest, public ::testing::WithParamInterface<TReloadCase> {};

// Mend: these notices reloaded nothing although their presets have load operations, so a
// terminal went on discounting and paying by the old presets until it was restarted.
TEST_P(PresetNoticeTest, RereadsThePresetsItNames)
{
    const TReloadCase& c = GetParam();
    c.Seen(Modules());   // in use here (presets are read when first used)
    TTestDataBuilder other = Data();
    c.SaveElsewhere(other);
    EXPECT_NE(c.Seen(Modules()), c.Expected) << "the module read the change before the notice";
    emit Modules().Sockets().FileEditReceived(c.SubCommand);
    EXPECT_EQ(c.Seen(Modules()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, PresetNoticeTest,
    ::testing::Values(
        TReloadCase{"Ticket", scTicketPreset,
                    [](TTestDataBuilder& d) { d.Ticket({.Code = 5, .Name = u"ハッピー券"_s, .Method = 1, .Amount = 500}); },
                    [](TDataModules& m) { return m.Tickets().GetTicketName(5); }, u"ハッピー券"_s},
        TReloadCase{"Voucher", scKinkenPreset,
                    [](TTestDataBuilder& d) { d.Kinken({.Code = 3, .Name = u"商品券"_s, .Price = 1000, .Method = 1}); },
                    [](TDataModules& m) { return m.Kinken().GetKinkenPreset(3).Name; }, u"商品券"_s},
        TReloadCase{"Point", scPointPreset,
                    [](TTestDataBuilder& d) { d.PointPreset({.MemberClass = 2, .DefaultPoint = 50}); },
                    [](TDataModules& m) { return QString::number(m.Points().GetPointPreset(2).DefaultPoint); },
                    u"50"_s}),
    [](const auto& info) { return std::string(info.param.Name); });

// Mend: a table reloaded on another terminal's notice was not checked for its check-out call:
// a table checked in elsewhere and due to leave neither showed its call nor sounded here.
TEST_F(TerminalNoticesTest, ATableReloadedOnANoticeIsCheckedForItsCheckOutCall)
{
    SystemPreset.CheckOutCallTime = 10;
    std::vector<TBuzzerStatus> buzzer;
    QObject::connect(&Modules().Rooms().Events(), &TFloorEvents::BuzzerStatusChanged,
                     [&buzzer](TBuzzerStatus status) { buzzer.push_back(status); });
    // Checked in 55 minutes ago for an hour on another terminal: 5 minutes left.
    Data().Visit({.Rptr = 0, .CheckInTime = TClock::Now().addSecs(-55 * 60), .ReserveTime = 60});
    emit Modules().Sockets().RoomEditReceived(0);
    EXPECT_EQ(Modules().Rooms().GetRoomCondition(0), rcStaying);
    EXPECT_EQ(Modules().Rooms().GetRoomOutCallStatus(0), 1);
    ASSERT_FALSE(buzzer.empty());
    EXPECT_EQ(buzzer.back(), bsCheckOutCall);
}

} // namespace
