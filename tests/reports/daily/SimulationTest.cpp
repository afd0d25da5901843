// The sales simulation: the figures of a day and a range (tax lines in or out, credit always
// whole, a cast counted per attendance day), the what-if runs (100 guests at 10,000, every pair
// at 0), the receipt against golden text at 48 and 42 columns, and the screen through the
// operations menu's entry with 100 guests typed and Ctrl+Shift+P.

#include "reports/daily/Simulation.h"
#include "reports/daily/SimulationForm.h"

#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "reports/daily/DailyGolden.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "devices/PrintQueue.h"
#include "support/ModalDriver.h"
#include "support/DeviceScreenFixture.h"
#include "support/SpooledReceipts.h"
#include "support/TestDataBuilder.h"
#include "reports/daily/ReportDays.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class SimulationTest : public TDeviceScreenFixture {
protected:
    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        data.Cast({.Code = 1, .Name = u"あゆみ"_s}).Staff({.Code = 1, .Name = u"田中"_s});
        // Two parties of 3 and 1 today: 40,000 + 4,000 tax, one paid by card; one tomorrow.
        Sale(data, 1, QDateTime(Friday, QTime(21, 0)), 3, 30000, 3000, 100);
        Sale(data, 2, QDateTime(Friday.addDays(1), QTime(1, 0)), 1, 10000, 1000, 0);
        Sale(data, 3, QDateTime(Friday.addDays(1), QTime(22, 0)), 2, 50000, 5000, 101);
        // The cast worked both days, the staff member today.
        for (const QDate& d : {Friday, Friday.addDays(1)})
            data.Row(u"Kintai"_s, {{u"DataDate"_s, d}, {u"CompanionCode"_s, 1}, {u"StartTime"_s, QDateTime(d, QTime(19, 0))}});
        data.Row(u"StaffKintai"_s, {{u"DataDate"_s, Friday}, {u"StaffCode"_s, 1}, {u"StartTime"_s, QDateTime(Friday, QTime(18, 0))}});
    }
    static void Sale(TTestDataBuilder& data, qint64 no, const QDateTime& out, int persons, int price, int tax, int seisan)
    {
        data.Uriage({.ReceiptNo = no, .Rptr = 1, .CheckInTime = out.addSecs(-3600), .CheckOutTime = out, .Person = persons});
        data.UriageCharge(no, 1, 1, Currency(price)).UriageCharge(no, 9998, 1, Currency(tax));
        data.UriageSeisan(no, seisan, 1, Currency(price + tax));
    }
};

} // namespace

TEST_F(SimulationTest, FiguresOfADayAndARange)
{
    const TSimulationFigures day = ReadSimulation(Db(), Friday, Friday, true);
    EXPECT_EQ(day.Total, Currency(44000));
    EXPECT_EQ(day.Credit, Currency(33000));   // code 100 only; 0 is cash
    EXPECT_EQ(day.Kumi, 2);
    EXPECT_EQ(day.Nsuu, 4);
    EXPECT_EQ(day.Casts, 1);
    EXPECT_EQ(day.Staff, 1);
    // Without the tax lines the total drops them; the credit stays whole.
    const TSimulationFigures noTax = ReadSimulation(Db(), Friday, Friday.addDays(1), false);
    EXPECT_EQ(noTax.Total, Currency(90000));
    EXPECT_EQ(noTax.Credit, Currency(88000));
    EXPECT_EQ(noTax.Casts, 2);   // one cast, two attendance days

    TSimulation none;
    none.Calc(ReadSimulation(Db(), Friday.addDays(-5), Friday.addDays(-5), true));
    for (int row : {3, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(none.Base[size_t(row)], u"0"_s) << row;
    EXPECT_EQ(none.Edit[1], Currency());
}

TEST_F(SimulationTest, WhatIfRuns)
{
    TSimulation sim;
    sim.Calc(ReadSimulation(Db(), Friday, Friday, true));
    EXPECT_EQ(sim.Base[4], u"11,000"_s);   // 44,000 over 4 guests
    EXPECT_EQ(sim.Base[6], u"22,000"_s);
    // Every pair at 0: the total as typed, the averages from it.
    sim.Edit[1] = Currency(80000);
    sim.Execute();
    EXPECT_EQ(sim.Edit[1], Currency(80000));
    EXPECT_EQ(sim.Base[4], u"20,000"_s);
    // 100 guests at 10,000: 1,000,000, and per party 1,000,000 over the 2 parties.
    sim.Edit[3] = Currency(100);
    sim.Typed(3);
    sim.Edit[4] = Currency(10000);
    sim.Typed(4);
    sim.Execute();
    EXPECT_EQ(sim.Edit[1], Currency(1000000));
    EXPECT_EQ(sim.Base[3], u"100"_s);
    EXPECT_EQ(sim.Base[6], u"500,000"_s);
    // Typing a party count clears the guest pair.
    sim.Edit[5] = Currency(4);
    sim.Typed(5);
    EXPECT_EQ(sim.Edit[3], Currency());
    EXPECT_EQ(sim.Edit[4], Currency());

    for (int width : {48, 42})
        ExpectDailyGolden(sim.ReceiptText(TReceiptText(width), u"クラブ オルヴァン"_s, Friday, Friday).replace(u"\n"_s, u"\r\n"_s),
                          u"simulation%1.txt"_s.arg(width));
    EXPECT_TRUE(sim.ReceiptText(TReceiptText(48), {}, Friday, Friday.addDays(30)).contains(u"売上月報"_s));
}

TEST_F(SimulationTest, TheScreenPrintsWithCtrlShiftP)
{
    TMainScreenServices screens;
    TReportScreens reports;
    RegisterDailyReportScreens(screens, reports, Modules());
    ASSERT_TRUE(screens.OperationScreens[omSalesSimulation]);
    QString perParty;
    DriveModal([&] { screens.OperationScreens[omSalesSimulation](nullptr); }, {[&](QWidget* w) {
                   auto* form = static_cast<TSimulationForm*>(w);
                   EXPECT_EQ(w->windowTitle(), u"売上シミュレーション"_s);
                   form->From.Year->Setnum(Friday.year());
                   form->From.Month->Setnum(Friday.month());
                   form->From.Day->Setnum(Friday.day());
                   QTest::mouseClick(form->CalcButton, Qt::LeftButton);
                   form->EditCurrency[3]->SetValue(Currency(100));
                   form->EditCurrency[4]->SetValue(Currency(10000));
                   QTest::mouseClick(form->ExecButton, Qt::LeftButton);
                   perParty = form->BaseValueLabel[6]->text();
                   const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
                   if (!dir.isEmpty()) {
            EXPECT_TRUE(w->grab().save(dir + u"/SimulationForm.png"_s));
        }
                   QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
                   form->reject();
               }});
    EXPECT_EQ(perParty, u"500,000"_s);
    const QStringList receipts = SpooledReceipts(TempFolder(), Modules().Receipts(), u"売上日報"_s);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_TRUE(receipts[0].contains(u"1,000,000"_s)) << receipts[0].toStdString();
}
