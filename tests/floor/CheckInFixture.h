#pragma once
// Check-in on the three tables of the floor fixture: rank 2 (table 1's ordinary rank) 90
// minutes and rank 3 (its member rank) 120 minutes, 5000 a person; the nomination item 60
// "本指名" (3000) with casts 7 and 8 on duty; member 12 "山田"; the operation log in the test's
// folder; the slips handed to the printer recorded.

#include "floor/CheckIn.h"
#include "FloorScreenFixture.h"

#include "app/OperationLog.h"
#include "model/ReserveDataModule.h"
#include "platform/JapaneseText.h"

#include <QDir>
#include <QFile>

class TCheckInFixture : public TFloorScreenFixture {
protected:
    void SetUp() override
    {
        TFloorScreenFixture::SetUp();
        Data()
            .ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 2, .BaseTime = 90, .BasePersonCharge = 5000})
            .ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 3, .BaseTime = 120, .BasePersonCharge = 5000})
            .Execute(QStringLiteral("UPDATE \"ChargeRank\" SET \"BaseCalcMethod\" = 1, \"ExtendCalcMethod\" = 1"))
            .MenuItem({.Code = 60, .Name = QStringLiteral("本指名"), .Price = 3000, .UriageCode = 53})
            .MenuTerms(60, {.CompanionSumField = 1})
            .Member({.Number = 12, .Name = QStringLiteral("山田")});
        CastsOnDuty(7, 2, 60);
        ReloadMasters();
        FLog = std::make_unique<TOperationLog>(TempFolder());
        SetOperationLog(FLog.get());
    }
    void TearDown() override
    {
        SetOperationLog(nullptr);
        FLog.reset();
        TFloorScreenFixture::TearDown();
    }

    // What the check-in writes its slips to.
    std::function<void(const TCheckInSlip&)> SlipRecorder()
    {
        return [this](const TCheckInSlip& slip) { Slips.push_back(slip); };
    }
    // An entry for table number 1 with guests persons, all of rank 2, the first nominating cast.
    TCheckInEntry Entry(int persons = 2, int cast = 7)
    {
        FGuests.Clear();
        for (int g = 0; g < persons; ++g) {
            const int i = FGuests.AddItem(QDateTime(), QDateTime(), 0);
            FGuests.Get(i)->SetChargeRankList.AddItem(1, 1, 1, 2, QDateTime(), Currency(5000));
        }
        if (cast > 0) FGuests.Get(0)->SetChargeRankList.Get(0)->NominateItemList.AddItem(60, cast);
        TCheckInEntry e;
        e.RoomNumber = 1;
        e.Persons = persons;
        e.StayHours = 1;
        e.StayMinutes = 30;
        e.Guests = &FGuests;
        return e;
    }
    // A reservation row of table rptr starting at start; its key.
    int Reservation(int rptr, const QDateTime& start, int memberNo = 0, int persons = 2)
    {
        return Reserve().InsertReserve(0, start, start.addSecs(3600), rptr, 0, memberNo, persons,
                                       QStringLiteral("予約"), 0);
    }
    int KanriNo(int keyNo)
    {
        return int(Data().ScalarInt(QStringLiteral("SELECT \"KanriNo\" FROM \"Reserve\" WHERE \"KeyNo\" = :P1"), {keyNo}));
    }
    // The check-in's lines (those beginning with prefix) of today's operation log, without
    // their time stamps.
    QStringList LogLines(const QString& prefix = QStringLiteral("来店")) const
    {
        QStringList lines;
        for (const QString& name : QDir(TempFolder()).entryList({QStringLiteral("MSG_*.LOG")})) {
            QFile f(TempFolder() + u'/' + name);
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QString& line : FromShiftJis(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
                if (line.mid(13).startsWith(prefix)) lines << line.mid(13).trimmed();
        }
        return lines;
    }
    // Everything a check-in of table rptr would have left: orders, class and payment lines,
    // guest sets, history.
    int Traces(int rptr)
    {
        int n = 0;
        for (const char* table : {"MeisaiOrder", "MeisaiCharge", "MeisaiSeisan", "LateInEarlyOut", "Kadou"})
            n += Data().CountRows(QLatin1String(table), rptr);
        return n;
    }

    TPromptsInstalled Prompts;
    std::vector<TCheckInSlip> Slips;

private:
    std::unique_ptr<TOperationLog> FLog;
    TLateInEarlyOutList FGuests;
};
