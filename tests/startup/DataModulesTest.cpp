// The one composition root: the set of data modules in the start-up's order, its parts, and
// the forms' access check it installs.
#include "app/AuthorityDataModule.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "app/forms/BaseForm.h"
#include "model/KadouDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/TenpoInfo.h"
#include "platform/db/TransactionScope.h"
#include "startup/DataModuleSteps.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DataModulesTest : public TSchemaFixture {
protected:
    TDataModulesSettings Settings(bool checksForms = true) const
    {
        TDataModulesSettings settings;
        settings.LocalSettingsFileName = TempFolder() + u"/Orvan4Local.ini"_s;
        settings.DataFolder = TempFolder() + u'/';
        settings.Devices = false;
        settings.Messaging = false;
        settings.ChecksForms = checksForms;
        return settings;
    }
    static QStringList Names(const std::vector<TDataModuleStep>& steps)
    {
        QStringList names;
        for (const TDataModuleStep& step : steps) names << step.ClassName;
        return names;
    }
    // Whether a form the access levels give no level opens now: only with a check installed.
    static bool FormOpens()
    {
        TBaseForm form(u"UnlistedForm"_s);
        return form.AuthorityOK();
    }
};

TEST_F(DataModulesTest, StepsFollowTheStartUpOrderAroundTheFloorScreen)
{
    TDataModules modules(Db(), Settings());
    // The floor screen's creation may use the first half only. The open bills' step makes the
    // recording of settled bills too.
    EXPECT_EQ(Names(StepsBeforeMainForm(modules)),
              (QStringList{u"TSystemPresetDataModule"_s, u"TFingerPrintModule"_s, u"TRoomPresetDataModule"_s,
                           u"TRoomInfoDataModule"_s,
                           u"TReigaiDataModule"_s, u"TAuthorityDataModule"_s, u"TKadouDataModule"_s,
                           u"TMemberDataModule"_s, u"TMenuItemDataModule"_s, u"TTicketDataModule"_s,
                           u"TKinkenDataModule"_s, u"TTaxDataModule"_s, u"TChargePresetDataModule"_s,
                           u"TStockControlDataModule"_s, u"TPointDataModule"_s, u"TUriageDataModule"_s,
                           u"TReserveDataModule"_s, u"TDIODataModule"_s}));
    // Without devices and messaging the cash book, the palm-vein check, the store information and
    // the calendar stay.
    EXPECT_EQ(Names(StepsAfterMainForm(modules)), (QStringList{u"TSuitouDataModule"_s, u"TVeinPatternForm"_s,
                                                                u"TTenpoInfoForm"_s, u"TCalendarPresetForm"_s}));
    TDataModulesSettings full = Settings(false);
    full.Devices = full.Messaging = true;
    TDataModules program(Db(), full);
    EXPECT_EQ(Names(StepsAfterMainForm(program)),
              (QStringList{u"TSuitouDataModule"_s, u"TReceiptPresetForm"_s, u"TReceiptModule"_s, u"TKitchenModule"_s,
                           u"TOrderReceiptModule"_s, u"TCustomerDisplayModule"_s, u"TPointCardModule"_s,
                           u"TVeinPatternForm"_s, u"TTenpoInfoForm"_s, u"TCalendarPresetForm"_s,
                           u"TSocketDataModule"_s}));
}

TEST_F(DataModulesTest, TheFormsCheckWithTheSetsAuthorityModuleWhileItHoldsIt)
{
    EXPECT_FALSE(FormOpens()) << "no check installed: nothing vouches for the operator";
    {
        TDataModules modules(Db(), Settings());
        CreateAllModules(modules);
        EXPECT_TRUE(FormOpens());
        // A part left out is missing: asked by name it says so.
        EXPECT_EQ(modules.Find<TSocketDataModule>(), nullptr);
        try {
            modules.Sockets();
            ADD_FAILURE() << "a module left out was handed out";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "TSocketDataModule does not exist");
        }
        // A module released before the rest is gone from the set at once.
        modules.Release(&modules.Tenpo());
        EXPECT_EQ(modules.Find<TTenpoInfo>(), nullptr);
        EXPECT_TRUE(FormOpens());
        // The authority module released first takes its check with it.
        modules.Release(&modules.Authority());
        EXPECT_EQ(modules.Find<TAuthorityDataModule>(), nullptr);
        EXPECT_FALSE(FormOpens());
    }
    {
        TDataModules modules(Db(), Settings());
        CreateAllModules(modules);
        EXPECT_TRUE(FormOpens());
    }
    EXPECT_FALSE(FormOpens()) << "the set's end takes the check away";
}

// A second terminal in the same process: the forms keep the first's check, and its floor writes its
// history through its own modules, in its own unit of work on its own connection.
TEST_F(DataModulesTest, ASecondTerminalKeepsToItsOwnModules)
{
    TTestDataBuilder(Db()).Room({.Rptr = 0, .Number = 1, .Name = u"A1"_s, .Capacity = 4});
    TDataModules first(Db(), Settings());
    CreateAllModules(first);

    TDatabase otherDb;
    otherDb.Attach(DatabasePath());
    {
        TDataModules other(otherDb, Settings(false));
        CreateAllModules(other);
        TRoomInfo visit;
        visit.CheckInTime = visit.CheckOutTime = QDateTime(QDate(2026, 8, 5), QTime(21, 0));
        visit.ReserveTime = 60;
        visit.Person = 1;
        visit.ChargeRank = 2;
        TLateInEarlyOutList guests;
        guests.Get(guests.AddItem(visit.CheckInTime, QDateTime(), 0))
            ->SetChargeRankList.AddItem(1, 1, 1, 2, visit.CheckInTime, Currency(3000));
        {
            TTransactionScope unit(otherDb);
            other.Rooms().SetRoomCheckIn(0, visit, guests);
        }   // left without a commit: the whole unit goes, the history with it
        EXPECT_EQ(TTestDataBuilder(Db()).ScalarInt(u"SELECT COUNT(*) FROM \"Kadou\" WHERE \"Rptr\" = 0"_s, {}), 0);
        other.Rooms().SetRoomCheckIn(0, visit, guests);
        EXPECT_EQ(other.Rooms().GetRoomCondition(0), rcStaying);
        EXPECT_EQ(TTestDataBuilder(Db()).ScalarInt(u"SELECT COUNT(*) FROM \"Kadou\" WHERE \"Rptr\" = 0"_s, {}), 1);
    }
    EXPECT_TRUE(FormOpens()) << "the other terminal's end leaves the first's check installed";
    otherDb.Detach();
}

// A creation step that fails leaves its module out: the set never hands out an object whose
// constructor threw.
TEST_F(DataModulesTest, AFailedStepLeavesItsModuleOut)
{
    LocalPreset.SystemType = stStandAlone;   // the audit module writes its name tables at creation
    Exec(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
    Exec(u"CREATE TRIGGER \"TestRefuse\" FOR \"ReigaiName\" BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION \"TestFailure\"; END"_s);
    TDataModules modules(Db(), Settings());
    QStringList failed;
    for (const TDataModuleStep& step : StepsBeforeMainForm(modules)) {
        try {
            step.Create();
        } catch (const std::exception&) {
            failed << step.ClassName;
        }
    }
    EXPECT_EQ(failed, QStringList{u"TReigaiDataModule"_s});
    EXPECT_EQ(modules.Find<TReigaiDataModule>(), nullptr);
    EXPECT_NE(modules.Find<TKadouDataModule>(), nullptr) << "the steps after it still ran";
}

} // namespace
