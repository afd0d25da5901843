#pragma once
// Sales recorded through the model (the open bill written, then SaveUriageData as the
// settlement does) for the range reports, with the aggregation module of this terminal.

#include "SalesFixture.h"

#include "model/GeppouDataModule.h"
#include "model/SalesRecordDataModule.h"

class TGeppouFixture : public TSalesFixture {
protected:
    // The business day changes at 06:00; the store is open from 19:00 to 01:00 (a quarter of a
    // day) on every day.
    void AfterModules() override
    {
        TSalesFixture::AfterModules();
        TChargePreset mode = Modules().Charges().GetModePreset(1);
        mode.OpenTime = 19 * 60;
        mode.CloseTime = 60;
        Modules().Charges().SetModePreset(1, mode);
    }
    void SetUp() override
    {
        TSalesFixture::SetUp();
        FGeppou = NewGeppou(Db());
    }
    void TearDown() override
    {
        FGeppou.reset();
        TSalesFixture::TearDown();
    }

    // A report's aggregation, as its menu creates it for the report.
    std::unique_ptr<TGeppouDataModule> NewGeppou(TDatabase& db)
    {
        return std::make_unique<TGeppouDataModule>(db, Settings(), Presets(), Modules().Charges(), Modules().Stock());
    }

    using TLines = std::vector<std::pair<int, Currency>>;   // class or payment code, amount

    // A visit of persons guests at rptr from in to out with these class lines and payments,
    // recorded as a sale; returns its receipt number.
    qint64 Sell(int rptr, const QDateTime& in, const QDateTime& out, int persons, const TLines& charges,
                const TLines& payments = {}, const TTaxAmount& tax = {})
    {
        for (const char* table : {"MeisaiCharge", "MeisaiSeisan", "MeisaiOrder"})
            Data().Execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"Rptr\" = :P1").arg(QLatin1StringView(table)), {rptr});
        if (rptr <= LastFloorPointer) {
            Stay(rptr, in, out, persons);
        } else {   // the front or a lounge: no guest sets
            TRoomInfo info;
            Rooms().GetRoomInfo(rptr, info);
            info.Condition = rcStaying;
            info.CheckInTime = in;
            info.CheckOutTime = out;
            info.Person = persons;
            Rooms().SetRoomInfo(rptr, info);
            // SetRoomInfo leaves the stored state alone: the row stays as a check-in leaves it.
            Data().Execute(QStringLiteral("UPDATE \"RoomInfo\" SET \"Condition\" = 1 WHERE \"Rptr\" = :P1"), {rptr});
        }
        for (const auto& [code, price] : charges)
            Data().Charge(rptr, code, 1, price);
        for (const auto& [code, price] : payments)
            Data().Seisan(rptr, code, 1, price);
        return Sales().SaveUriageData(rptr, tax, false, 0);
    }

    // Marks the dates as business days.
    void Open(const QDate& from, int days)
    {
        for (int i = 0; i < days; ++i)
            Data().Row(QStringLiteral("Eigyoubi"), {{QStringLiteral("DataDate"), from.addDays(i)}});
    }

    static QDateTime At(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

    TGeppouDataModule& Geppou() { return *FGeppou; }
    TSalesRecordDataModule& Sales() { return Modules().Sales(); }

private:
    std::unique_ptr<TGeppouDataModule> FGeppou;
};
