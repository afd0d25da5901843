// The charge presets against a real database: the values of a new database, the round trip
// of every kind of field through the six tables, the copy of a mode and the business hours.
#include "model/ChargePresetDataModule.h"

#include "app/SystemPreset.h"
#include "platform/db/Database.h"
#include "support/SchemaFixture.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

class ChargePresetDataModuleTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        SystemPreset.UpdateTime = QTime(6, 0);
        FModule = std::make_unique<TChargePresetDataModule>(Db());
        TRoomChargeContext context;
        context.ChargeMode = [this](const QDateTime&) { return FCalendarMode; };
        FModule->SetCalcContext(context);
    }
    void TearDown() override
    {
        FModule.reset();
        TSchemaFixture::TearDown();
    }
    int CountRows(const QString& table)
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT COUNT(*) FROM \""_s + table + u'"');
        q.OpenFirst();
        const int n = int(q.Field(0).AsInteger());
        q.Close();
        tr.Commit();
        return n;
    }

    std::unique_ptr<TChargePresetDataModule> FModule;
    int FCalendarMode = 1;
};

TEST_F(ChargePresetDataModuleTest, NewDatabaseHasInitialModes)
{
    EXPECT_EQ(FModule->GetModeName(1), u"料金モード１"_s);
    EXPECT_EQ(FModule->GetModeName(16), u"料金モード１６"_s);
    const TChargePreset p = FModule->GetModePreset(1);
    // The stored rows win over the built-in defaults (10:00 open, 02:00 close, zone at 10:00).
    EXPECT_EQ(p.OpenTime, 900);
    EXPECT_EQ(p.CloseTime, 300);
    EXPECT_EQ(p.Zone[1].StartTime, 900);
    EXPECT_EQ(p.Zone[2].StartTime, 9999);
    EXPECT_EQ(FModule->GetChargeRankName(3), u"料金ランク3"_s);
    // The new rows store 0 as every relative start; the zones still run from zone 1 only.
    EXPECT_EQ(p.Zone[1].StartRelative, 900);
    EXPECT_EQ(p.Zone[2].StartRelative, std::numeric_limits<int>::max());
    EXPECT_EQ(FModule->GetCurrentZone(QDateTime(QDate(2025, 3, 7), QTime(23, 0))), 1);
}

TEST_F(ChargePresetDataModuleTest, EmptyTablesKeepBuiltInDefaults)
{
    {
        TTransaction tr(Db());
        for (const char16_t* table : {u"ChargeMode", u"ChargeTimeZone"})
            tr.ExecuteImmediate(u"DELETE FROM \""_s + QString::fromUtf16(table) + u'"');
        tr.Commit();
    }
    TChargePresetDataModule module(Db());
    const TChargePreset p = module.GetModePreset(16);
    EXPECT_EQ(p.ModeName, u"料金モード１６"_s);
    EXPECT_EQ(p.OpenTime, 600);
    EXPECT_EQ(p.CloseTime, 120);
    EXPECT_EQ(p.Zone[1].StartTime, 600);
    EXPECT_EQ(p.Zone[5].StartTime, 9999);
    // Unused zones never match a minute of the night.
    module.SetCalcContext({.ChargeMode = [](const QDateTime&) { return 16; }});
    EXPECT_EQ(module.GetCurrentZone(QDateTime(QDate(2025, 3, 7), QTime(23, 0))), 1);
}

TEST_F(ChargePresetDataModuleTest, SaveAndLoadRoundTrip)
{
    TChargePreset p = FModule->GetModePreset(3);
    p.ModeName = u"週末"_s;
    p.OpenTime = 1140;
    p.CloseTime = 240;
    p.CompareMode = 4;
    p.CheckInDelay = 10;
    p.ExtendDelay = 5;
    p.Zone[1].StartTime = 1200;
    p.Zone[2].StartTime = 60;
    TChargeRankPreset& r = p.Zone[2].Rank[7];
    r.BorderMethod = bmSplitUnits;
    r.BaseWithoutService = true;
    r.BaseWithCardFee = true;
    r.Base = {ccmStep, 60, Currency(1000), Currency(2500), Currency::FromScaled(12345), {}, {}, Currency(300), 2,
              Currency(9000), 3, Currency(2500), 2};
    r.Base.StepCharge[1] = Currency(6000);
    r.Base.StepPerson[1] = 2;
    r.Base.StepCharge[8] = Currency::FromScaled(15);
    r.Base.StepPerson[8] = 40;
    r.Extend = r.Base;
    r.Extend.CalcMethod = ccmLimit;
    r.Extend.Time = 30;
    r.Extend.StepCharge[3] = Currency(777);
    r.Extend.StepPerson[3] = 9;
    TDiscountPreset& d = p.MemberClassDiscount[99];
    // A fractional discount amount comes back whole: read as an integer it would round to 502.
    d = {dcmTimeRange, 2, Currency::FromScaled(5015000), 15, 45, 2, 1};
    FModule->SetModePreset(3, p);
    // The relative starts follow the zones at once: 01:00 lies after midnight.
    EXPECT_EQ(FModule->GetModePreset(3).Zone[2].StartRelative, 1500);

    int notices = 0;
    QObject::connect(FModule.get(), &TChargePresetDataModule::PresetSaved, [&] { ++notices; });
    FModule->SavePreset(3);
    // Saving one mode still tells the other terminals.
    EXPECT_EQ(notices, 1);

    TChargePresetDataModule reloaded(Db());
    EXPECT_EQ(reloaded.GetModePreset(3), FModule->GetModePreset(3));
    EXPECT_EQ(reloaded.GetMemberDiscountPreset(3, 99), d);
    EXPECT_EQ(reloaded.GetChargeBaseTime(3, 2, 7), 60);
    EXPECT_EQ(reloaded.GetChargeExtendTime(3, 2, 7), 30);
    EXPECT_EQ(reloaded.GetExtendDelay(3), 5);
    // Mode 4 was not written.
    EXPECT_EQ(reloaded.GetModePreset(4), FModule->GetModePreset(4));

    // A step another terminal cleared since (every figure 0) reads as 0 on a reload, not as it was.
    Exec(u"UPDATE \"StepChargePreset\" SET \"ChargeBase\" = 0, \"PersonBase\" = 0 WHERE \"ModeNo\" = 3 "
         "AND \"ZoneNo\" = 2 AND \"RankNo\" = 7 AND \"StepNo\" = 1"_s);
    reloaded.LoadPreset();
    const TChargeRankPreset& cleared = reloaded.GetModePreset(3).Zone[2].Rank[7];
    EXPECT_EQ(cleared.Base.StepCharge[1], Currency());
    EXPECT_EQ(cleared.Base.StepPerson[1], 0);
    EXPECT_EQ(cleared.Base.StepCharge[8], Currency::FromScaled(15));
    EXPECT_EQ(cleared.Extend.StepCharge[1], Currency(6000));   // its extension figures stay

    // The rank names come with the rest: a name and pattern stored since read on the reload.
    Exec(u"UPDATE OR INSERT INTO \"ChargeRankName\" (\"RankCode\", \"RankName\", \"ServiceRatePattern\") "
         "VALUES (5, 'ＶＩＰ', 2) MATCHING (\"RankCode\")"_s);
    reloaded.LoadPreset();
    EXPECT_EQ(reloaded.GetChargeRankName(5), u"ＶＩＰ"_s);
    EXPECT_EQ(reloaded.GetServiceRatePattern(5), 2);
    EXPECT_EQ(reloaded.GetChargeRankName(3), u"料金ランク3"_s);
}

// The stored rows are read when the presets are first used, not when the module is made: a
// terminal's floor shows without them. What is stored by then is what the module uses, and
// saving every mode from a module not yet used writes the stored presets back, not defaults.
TEST_F(ChargePresetDataModuleTest, TheStoredRowsAreReadWhenFirstUsed)
{
    TChargePresetDataModule unused(Db());
    TChargePresetDataModule saver(Db());
    Exec(u"UPDATE \"ChargeMode\" SET \"ModeName\" = '平日', \"OpenTime\" = 1080 WHERE \"ModeNo\" = 2"_s);
    Exec(u"UPDATE \"ChargeRank\" SET \"BaseTime\" = 45 WHERE \"ModeNo\" = 2 AND \"ZoneNo\" = 1 AND \"RankNo\" = 4"_s);
    EXPECT_EQ(unused.GetModeName(2), u"平日"_s);
    EXPECT_EQ(unused.GetChargeBaseTime(2, 1, 4), 45);

    saver.SavePreset(0);
    TChargePresetDataModule stored(Db());
    EXPECT_EQ(stored.GetModePreset(2).OpenTime, 1080);
    EXPECT_EQ(stored.GetChargeBaseTime(2, 1, 4), 45);
    EXPECT_EQ(stored.GetModeName(2), u"平日"_s);
}

TEST_F(ChargePresetDataModuleTest, SaveAllWritesEveryRow)
{
    {
        TTransaction tr(Db());
        for (const char16_t* table : {u"ChargeMode", u"MemberDiscount", u"ChargeTimeZone", u"ChargeRank",
                                      u"StepChargePreset"})
            tr.ExecuteImmediate(u"DELETE FROM \""_s + QString::fromUtf16(table) + u'"');
        tr.Commit();
    }
    FModule->SavePreset(0);
    EXPECT_EQ(CountRows(u"ChargeMode"_s), 16);
    EXPECT_EQ(CountRows(u"MemberDiscount"_s), 1600);
    EXPECT_EQ(CountRows(u"ChargeTimeZone"_s), 80);
    EXPECT_EQ(CountRows(u"ChargeRank"_s), 1600);
    EXPECT_EQ(CountRows(u"StepChargePreset"_s), 12800);
}

// A failed write used to commit the rows before it: half a price table, stored.
TEST_F(ChargePresetDataModuleTest, AFailedSaveStoresNothingAndAnnouncesNothing)
{
    int announced = 0;
    QObject::connect(FModule.get(), &TChargePresetDataModule::PresetSaved, [&] { ++announced; });
    for (int mode : {1, 2}) {
        TChargePreset p = FModule->GetModePreset(mode);
        p.ModeName = u"変更"_s;
        FModule->SetModePreset(mode, p);
    }
    {
        TTransaction tr(Db());
        tr.ExecuteImmediate(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s);
        tr.Commit();
    }
    {
        TTransaction tr(Db());
        tr.ExecuteImmediate(u"CREATE TRIGGER \"TestRefuse\" FOR \"StepChargePreset\" BEFORE INSERT OR UPDATE AS "
                            "BEGIN IF (NEW.\"ModeNo\" = 2) THEN EXCEPTION \"TestFailure\"; END"_s);
        tr.Commit();
    }
    EXPECT_THROW(FModule->SavePreset(0), EDatabaseError);
    TChargePresetDataModule stored(Db());
    stored.LoadPreset();
    EXPECT_NE(stored.GetModeName(1), u"変更"_s);   // mode 1 was written before mode 2 failed
    EXPECT_EQ(announced, 0);
}

// A set with mode or zone 0 read the presets out of bounds.
TEST_F(ChargePresetDataModuleTest, TimesOutsideThePresetsAreRefused)
{
    EXPECT_THROW(FModule->GetChargeExtendTime(0, 0, 1), EChargeCalcError);
    EXPECT_THROW(FModule->GetChargeBaseTime(1, 1, ChargeRankCount + 1), EChargeCalcError);
    EXPECT_NO_THROW(FModule->GetChargeExtendTime(ChargeModeCount, ChargeZoneCount, ChargeRankCount));
}

TEST_F(ChargePresetDataModuleTest, CopyModeNamesTheCopy)
{
    TChargePreset p = FModule->GetModePreset(1);
    // 9 full-width characters are 18 bytes: trimmed and cut to 12 bytes, that is 6 characters.
    p.ModeName = u" 平日料金ナイト料金 "_s;
    p.ExtendDelay = 7;
    FModule->SetModePreset(1, p);
    FModule->CopyModePreset(1, 5);
    EXPECT_EQ(FModule->GetModeName(5), u"平日料金ナイ~5"_s);
    EXPECT_EQ(FModule->GetExtendDelay(5), 7);
}

struct THoursCase {
    const char* Name;
    int Open;
    int Close;
    QDateTime Now;
    QDateTime ExpectedOpen;
    QDateTime ExpectedClose;
};

class OpenCloseTimeTest : public ChargePresetDataModuleTest, public ::testing::WithParamInterface<THoursCase> {};

TEST_P(OpenCloseTimeTest, BusinessHours)
{
    const THoursCase& c = GetParam();
    TChargePreset p = FModule->GetModePreset(1);
    p.OpenTime = c.Open;
    p.CloseTime = c.Close;
    FModule->SetModePreset(1, p);
    QDateTime open, close;
    FModule->GetOpenCloseTime(c.Now, open, close);
    EXPECT_EQ(open, c.ExpectedOpen);
    EXPECT_EQ(close, c.ExpectedClose);
}

INSTANTIATE_TEST_SUITE_P(Hours, OpenCloseTimeTest, ::testing::Values(
    // Closing before opening lies on the next calendar day.
    THoursCase{"CloseNextDay", 600, 120, QDateTime(QDate(2025, 3, 7), QTime(21, 0)),
               QDateTime(QDate(2025, 3, 7), QTime(10, 0)), QDateTime(QDate(2025, 3, 8), QTime(2, 0))},
    // Equal times: a whole day.
    THoursCase{"EqualTimes", 600, 600, QDateTime(QDate(2025, 3, 7), QTime(21, 0)),
               QDateTime(QDate(2025, 3, 7), QTime(10, 0)), QDateTime(QDate(2025, 3, 8), QTime(10, 0))},
    // 03:00 belongs to the business day before.
    THoursCase{"AfterMidnight", 1140, 300, QDateTime(QDate(2025, 3, 8), QTime(3, 0)),
               QDateTime(QDate(2025, 3, 7), QTime(19, 0)), QDateTime(QDate(2025, 3, 8), QTime(5, 0))}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChargePresetDataModuleTest, HoursPastMidnightAreAnError)
{
    TChargePreset p = FModule->GetModePreset(1);
    p.CloseTime = 1500;
    FModule->SetModePreset(1, p);
    QDateTime open, close;
    EXPECT_THROW(FModule->GetOpenCloseTime(QDateTime(QDate(2025, 3, 7), QTime(21, 0)), open, close), EChargeCalcError);
}

TEST_F(ChargePresetDataModuleTest, ChargesWithLoadedPresets)
{
    // The calculation runs on the module's own presets: zone 1 from 15:00, rank 1 per person.
    TChargePreset p = FModule->GetModePreset(1);
    TChargeRankPreset& r = p.Zone[1].Rank[1];
    r.Base.CalcMethod = ccmPerson;
    r.Base.Time = 60;
    r.Base.PersonCharge = Currency(5000);
    FModule->SetModePreset(1, p);
    FModule->SavePreset(1);
    TChargePresetDataModule reloaded(Db());
    reloaded.SetCalcContext({.ChargeMode = [](const QDateTime&) { return 1; }});
    TSetChargeRankList sets;
    sets.AddItem(1, 0, 0, 1, QDateTime(), Currency());
    const QDateTime in(QDate(2025, 3, 7), QTime(21, 0));
    const TGuestRoomCharge charge = reloaded.CalcRoomCharge(0, 1, 1, 0, 0, sets, in, in.addSecs(1800), false, true);
    EXPECT_EQ(charge.Charge, Currency(5000));
    EXPECT_EQ(sets.Get(0)->Charge, Currency(5000));
}

} // namespace
