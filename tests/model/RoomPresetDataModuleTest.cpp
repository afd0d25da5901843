#include "FloorFixture.h"

namespace {

class RoomPresetTest : public TFloorFixture {};

TEST_F(RoomPresetTest, LookupsOfFloorFrontAndLoungePointers)
{
    TRoomPresetDataModule& p = Presets();
    EXPECT_EQ(p.GetMaxRoomCount(), 3);
    EXPECT_EQ(p.GetRoomPointer(2), 1);
    EXPECT_EQ(p.GetRoomPointer(0), -1);   // unconfigured entries have number 0 too
    EXPECT_EQ(p.GetRoomPointer(77), -1);
    EXPECT_EQ(p.GetRoomNumber(1), 2);
    EXPECT_EQ(p.GetRoomNumber(128), 129);
    EXPECT_EQ(p.GetRoomNumber(1003), 4);
    EXPECT_EQ(p.GetRoomName(0), QStringLiteral("A1"));
    EXPECT_EQ(p.GetRoomName(1000), QString());
    EXPECT_EQ(p.GetRoomCapacity(2), 6);
    EXPECT_EQ(p.GetRoomCapacity(1005), 5);
    EXPECT_EQ(p.GetRoomChargeRank(1), 4);
    EXPECT_EQ(p.GetRoomMemberChargeRank(1), 5);
    EXPECT_EQ(p.GetRoomMemberChargeRank(128), 0);
    EXPECT_EQ(p.GetRoomDIOPortNo(2), 12);
    EXPECT_EQ(p.GetRoomDIOPortNo(5), 5);      // initial rows light the lamp of their own pointer
    EXPECT_EQ(p.GetRoomDIOPortNo(128), 96);   // front and lounges light no lamp
    EXPECT_EQ(p.GetRoomDIOPortNo(1001), 96);
    QString name;
    EXPECT_EQ(p.GetRoomClass(2, name), 99);
    EXPECT_EQ(name, QStringLiteral("カウンター"));
    EXPECT_EQ(p.GetRoomClass(1000, name), 99);
    EXPECT_EQ(name, QString());
    EXPECT_EQ(p.GetRoomClassName(99), QStringLiteral("カウンター"));
    EXPECT_EQ(p.GetRoomClassName(12345), QString());
}

TEST_F(RoomPresetTest, OrderPrintersOfFrontAndLounges)
{
    Data().Room({.Rptr = 0, .Number = 1, .Name = QStringLiteral("A1"), .OrderPrinter1 = 3});
    Settings().SetSharePreset(spLoungePrinter2, 4);
    Settings().SetSharePreset(spLoungePrinter1, QString());   // empty: no printer
    Presets().LoadPreset();
    EXPECT_EQ(Presets().GetOrderPrinterNo(0, 1), 3);
    EXPECT_EQ(Presets().GetOrderPrinterNo(0, 2), -1);
    EXPECT_EQ(Presets().GetOrderPrinterNo(128, 1), -1);
    EXPECT_EQ(Presets().GetOrderPrinterNo(1000, 2), 4);
    EXPECT_EQ(Presets().GetOrderPrinterNo(1000, 1), -1);
    EXPECT_EQ(Presets().GetOrderPrinterNo(1000, 3), 0);       // a new database's text "0"
}

TEST_F(RoomPresetTest, FillRateBaseIsTheSeatsOfConfiguredTablesWhileUnset)
{
    // 4 + 4 + 6 seats on the three configured tables; the setting keeps its 0 ("automatic"),
    // so that the next settings save stores 0 and not the seats of today's floor.
    EXPECT_EQ(SystemPreset.FillRateBase, 0);
    EXPECT_EQ(Presets().FillRateBase(), 14);
    Settings().SavePreset();
    EXPECT_EQ(Settings().GetSharePresetInt(spFillRateBase, -1), 0);
    Data().Room({.Rptr = 3, .Number = 4, .Capacity = 2});
    Presets().LoadPreset();
    EXPECT_EQ(Presets().FillRateBase(), 16);
    SystemPreset.FillRateBase = 20;
    Presets().LoadPreset();
    EXPECT_EQ(SystemPreset.FillRateBase, 20);   // a configured value is never overwritten
}

TEST_F(RoomPresetTest, FillRateBaseIsOneWithoutConfiguredTables)
{
    for (int r = 0; r < 3; ++r)
        Data().Room({.Rptr = r, .Number = 0});
    SystemPreset.FillRateBase = 0;
    Presets().LoadPreset();
    EXPECT_EQ(Presets().GetMaxRoomCount(), 0);
    EXPECT_EQ(SystemPreset.FillRateBase, 0);
    EXPECT_EQ(Presets().FillRateBase(), 1);
}

TEST(RoomPresetOrderPrinterText, BothDirections)
{
    struct { int No; const char16_t* Text; } cases[] = {
        {-1, u"なし"}, {0, u"PRINTER"}, {1, u"KITCHEN1"}, {3, u"KITCHEN3"}, {5, u"KITCHEN5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TRoomPresetDataModule::RoomPresetTableOrderPrinterGetText(c.No), QString::fromUtf16(c.Text));
        EXPECT_EQ(TRoomPresetDataModule::RoomPresetTableOrderPrinter1SetText(QString::fromUtf16(c.Text)), c.No);
    }
    // An unknown text means no printer, not the receipt printer.
    EXPECT_EQ(TRoomPresetDataModule::RoomPresetTableOrderPrinter1SetText(QStringLiteral("ABC")), -1);
}

} // namespace
