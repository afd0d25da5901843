// The order slips of a committed order on the loopback printers: each slot to its printer in
// its style, the order handed to the other terminals, and what a receiving terminal prints.
#include "devices/DeviceFixture.h"
#include "devices/OrderSlipBits.h"
#include "devices/OrderReceiptModule.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "support/TestDataBuilder.h"

#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const std::map<int, TOrderSlipItem> PrintedMenu{
    {1, {u"ビール"_s, OrderBit, 0}},
    {2, {u"枝豆"_s, OrderBit, 0}},
    {7, {u"ラーメン"_s, Kitchen1Bit, 0}},
};

class OrderReceiptModuleTest : public TDeviceFixture {
protected:
    // slot 1 (order slip) on the receipt printer, slot 3 (kitchen 1 items) on kitchen printer 2
    void BeforeModules() override
    {
        TTestDataBuilder(Db()).Room({.Rptr = 0, .Number = 1, .Name = u"A1"_s, .OrderPrinter1 = 0});
        Exec(u"UPDATE \"RoomPreset\" SET \"OrderPrinter3\" = 2 WHERE \"RoomPointer\" = 0"_s);
    }
    void SetUp() override
    {
        TDeviceFixture::SetUp();
        SetDevice(u"PRINTER"_s, u"Port"_s, Receipt.PortText());
        SetDevice(u"KITCHEN2"_s, u"Port"_s, Kitchen2.PortText());
        LocalPreset.KitchenPrinterEnable[2] = true;
        SystemPreset.KitchenPrintStyle[1] = true;    // list slip
        SystemPreset.KitchenPrintStyle[3] = false;   // one slip per item
    }
    void TearDown() override
    {
        FModule.reset();
        FKitchen.reset();
        FReceipt.reset();
        TDeviceFixture::TearDown();
    }
    // One terminal with client number clientNo and its options.
    TOrderReceiptModule& Terminal(int clientNo, bool kitchenPrinter, bool otherTermOrder = false)
    {
        FModule.reset();
        FKitchen.reset();
        FReceipt.reset();
        LocalPreset.OptionFlag[loKitchenPrinter] = kitchenPrinter;
        LocalPreset.OptionFlag[loPrintOtherTermOrder] = otherTermOrder;
        CreateHost();
        FReceipt = std::make_unique<TReceiptModule>(Db(), Host(), TPrintTerminal{clientNo, true});
        FKitchen = std::make_unique<TKitchenModule>(Db(), Host(), TPrintTerminal{clientNo, kitchenPrinter});
        TOrderReceiptServices services;
        services.Menu.MenuItem = [](int code) { return PrintedMenu.count(code) ? PrintedMenu.at(code) : TOrderSlipItem{}; };
        services.Menu.SetComponents = [](int) { return std::vector<std::pair<QString, uint32_t>>{}; };
        services.SendOrderReceiptPrint = [this](int rptr, int keyNo) { Notices.push_back({rptr, keyNo}); };
        FModule = std::make_unique<TOrderReceiptModule>(Db(), Host(), *FReceipt, *FKitchen, Modules().RoomPresets(),
                                                        Modules().Rooms(), clientNo, false, std::move(services));
        return *FModule;
    }
    // An order of this client, already committed to table 0's bill.
    void Order(int clientNo)
    {
        for (auto [code, quantity, price] : {std::tuple{1, 2, 600}, std::tuple{2, 1, 1200}, std::tuple{7, 1, 500}}) {
            Exec(u"INSERT INTO \"OrderTemp\" (\"ClientNo\", \"Code\", \"Quantity\", \"Price\", \"DateTime\", \"TantoCode\", "
                 u"\"TantoRank\") VALUES (:C, :Code, :Q, :P, CURRENT_TIMESTAMP, 0, 0)"_s,
                 {{u"C"_s, clientNo}, {u"Code"_s, code}, {u"Q"_s, quantity}, {u"P"_s, price}});
            TTestDataBuilder(Db()).Order({.Rptr = 0, .MenuCode = code, .Quantity = quantity, .Price = Currency(price)});
        }
    }
    int Scalar(const QString& sql)
    {
        TTransaction tr(Db());
        TQuery q(tr, sql);
        q.Execute();
        return int(q.Field(0).AsInteger());
    }
    bool Printed()
    {
        return Scalar(u"SELECT COUNT(*) FROM \"ReceiptQueue\""_s) + Scalar(u"SELECT COUNT(*) FROM \"Kitchen1Queue\""_s) == 0
               && !FReceipt->Queue().ThreadRunning() && !FKitchen->Queue().ThreadRunning();
    }

    TTestPrinter Receipt, Kitchen2;
    std::vector<std::pair<int, int>> Notices;
    std::unique_ptr<TReceiptModule> FReceipt;
    std::unique_ptr<TKitchenModule> FKitchen;
    std::unique_ptr<TOrderReceiptModule> FModule;
};

TEST_F(OrderReceiptModuleTest, EachSlotGoesToItsPrinterInItsStyle)
{
    Order(3);
    Terminal(3, true).PrintOrderReceipt(0);
    ASSERT_TRUE(WaitUntil([&] { return Printed(); }));
    const QStringList list = Receipt.Lines();
    EXPECT_EQ(list.filter(u"□00"_s).size(), 2) << list.join(u'|').toStdString();
    EXPECT_TRUE(list.filter(u"《追加》"_s).isEmpty());   // the table's first order
    EXPECT_EQ(Receipt.Cuts(), 1);
    EXPECT_EQ(Kitchen2.Lines().filter(u"ラーメン"_s).size(), 1);
    EXPECT_EQ(Kitchen2.Cuts(), 1);
    // the order is handed to the other terminals
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"OrderReceiptTemp\" WHERE \"KeyNo\" = 3"_s), 3);
    EXPECT_EQ(Notices, (std::vector<std::pair<int, int>>{{0, 3}}));
    // the list slip is journaled, the kitchen slip is not
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"ReceiptJournal\""_s), 1);
}

TEST_F(OrderReceiptModuleTest, KitchenSlotWaitsForATerminalWithKitchenPrinters)
{
    Order(3);
    Terminal(3, false).PrintOrderReceipt(0);
    ASSERT_TRUE(WaitUntil([&] { return Printed() && Receipt.Cuts() == 1; }));
    EXPECT_TRUE(Kitchen2.Lines().isEmpty());

    // the server, with kitchen printers but not printing other terminals' receipt slips
    Terminal(1, true).PrintOrderReceiptNet(0, 3);
    ASSERT_TRUE(WaitUntil([&] { return Printed() && Kitchen2.Cuts() == 1; }));
    EXPECT_EQ(Kitchen2.Lines().filter(u"ラーメン"_s).size(), 1);
    EXPECT_EQ(Receipt.Cuts(), 1);   // slot 1 not printed again
}

TEST_F(OrderReceiptModuleTest, StandAloneTerminalHandsNothingOn)
{
    Order(0);
    Terminal(0, true).PrintOrderReceipt(0);
    ASSERT_TRUE(WaitUntil([&] { return Printed() && Receipt.Cuts() == 1 && Kitchen2.Cuts() == 1; }));
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"OrderReceiptTemp\""_s), 0);
    EXPECT_TRUE(Notices.empty());
}

} // namespace
