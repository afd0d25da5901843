#pragma once
// Order entry on table 1 (pointer 0), staying for half an hour with two guests, the first
// nominating cast 7 with "本指名" (60, 3000) on the bill. Items: 21 "ビール" (800), 22 "フルーツ"
// (open price), 70 "ドリンクバック" (1000, earns casts a back), 80 "時間指名" (hourly, earns),
// 90 "バースデー" (asks a comment). Casts 7 to 9 on duty. The dialogs answer from the test's
// fields and record what they were asked; the slips printed are recorded with the bill lines
// they saw; the operation log lives in the test's folder.

#include "floor/OrderEntry.h"
#include "FloorScreenFixture.h"

#include "app/OperationLog.h"
#include "app/SystemPresetDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/JapaneseText.h"

#include <QDir>
#include <QFile>

class TOrderEntryFixture : public TFloorScreenFixture {
protected:
    void SetUp() override
    {
        TFloorScreenFixture::SetUp();
        Data()
            .MenuItem({.Code = 60, .Name = QStringLiteral("本指名"), .Price = 3000, .UriageCode = 53,
                       .CompanionSummaryClass = 1})
            .MenuTerms(60, {.CompanionSumField = 1})
            .MenuItem({.Code = 21, .Name = QStringLiteral("ビール"), .Price = 800, .UriageCode = 10, .MenuClass = 1})
            .MenuItem({.Code = 22, .Name = QStringLiteral("フルーツ"), .Price = 0, .UriageCode = 20, .MenuClass = 1})
            .MenuItem({.Code = 70, .Name = QStringLiteral("ドリンクバック"), .Price = 1000, .UriageCode = 10, .MenuClass = 1})
            .MenuItem({.Code = 80, .Name = QStringLiteral("時間指名"), .Price = 2000, .UriageCode = 53})
            .MenuTerms(80, {.HourlyBillingFlag = 1, .HourlyBaseMinutes = 60, .HourlyExtendMinutes = 30})
            .MenuItem({.Code = 90, .Name = QStringLiteral("バースデー"), .Price = 5000, .UriageCode = 20, .MenuClass = 1})
            .Execute(QStringLiteral("UPDATE \"MenuItem\" SET \"CommentRequireFlag\" = 1 WHERE \"Code\" = 90"))
            .Execute(QStringLiteral("UPDATE \"MenuItem\" SET \"MinoritySale\" = CASE WHEN \"Code\" = 22 THEN 1 ELSE 0 END"))
            .Member({.Number = 12, .Name = QStringLiteral("山田")});
        CastsOnDuty(7, 3, 60);
        Data().BackPoint(70, 1, Currency(100)).BackPoint(80, 1, Currency(100));
        TTestGuest first;
        first.Sets[0].Nominations = {{60, 7}};
        Data().Visit({.Rptr = 0, .CheckInTime = TClock::Now().addSecs(-30 * 60), .ReserveTime = 90, .ChargeRank = 2,
                      .Guests = {first, TTestGuest{}},
                      .Orders = {{.MenuCode = 60, .Quantity = 1, .Price = 3000, .Tanto = 7}}});
        ReloadMasters();
        Reload();
        FLog = std::make_unique<TOperationLog>(TempFolder());
        SetOperationLog(FLog.get());
    }
    void TearDown() override
    {
        SetOperationLog(nullptr);
        FLog.reset();
        TFloorScreenFixture::TearDown();
    }

    // The table as stored, read again.
    void Reload()
    {
        Rooms().LoadRoomInfo(0);
        Rooms().LoadLateInEarlyOut(0);
    }

    // Dialogs answering from the fields below.
    TOrderEntryDialogs Dialogs()
    {
        TOrderEntryDialogs d;
        d.PickCast = [this](int menuCode, int& code, int& rank, const QDate&) {
            Asked << QStringLiteral("cast %1").arg(menuCode);
            code = PickedCast;
            rank = PickedCast > 0 ? 1 : 0;
        };
        d.PickCasts = [this](int menuCode, int quantity, const QString&, int& code, int& rank,
                             std::vector<TCastChoice>& casts, const QDate&) {
            Asked << QStringLiteral("casts %1x%2").arg(menuCode).arg(quantity);
            casts = PickedCasts;
            code = PickedCast;
            rank = PickedCast > 0 ? 1 : 0;
            return PickedCasts.empty() ? int(mrOk) : TOrderEntryDialogs::MultiSelected;
        };
        d.AssignGuest = [this](int, int& guest) {
            Asked << QStringLiteral("assign");
            guest = AssignedGuest;
            return AssignedGuest >= 0 ? 1 : 2;
        };
        d.StartTime = [this](QTime& start) {
            Asked << QStringLiteral("start ") + start.toString(QStringLiteral("hh:mm"));
            if (StartTime.isValid()) start = StartTime;
        };
        d.Comment = [this](const QString& name, Currency, QString& comment) {
            Asked << QStringLiteral("comment ") + name;
            comment = CommentText;
            return CommentText.isEmpty() ? 2 : 1;
        };
        d.DivideOrderBack = [this](const TMyMenuItem& item, Currency, int quantity, qint64, int) {
            Asked << QStringLiteral("divide %1x%2").arg(item.Code).arg(quantity);
            return 1;
        };
        return d;
    }
    // The printer of the slips: what the bill held when it printed, and the groups it was given.
    TOrderSlipPrint SlipRecorder()
    {
        return [this](int rptr, const std::vector<TOrderGroup>& groups) {
            SlipBills << QString::number(Data().ScalarInt(
                QStringLiteral("SELECT COUNT(*) FROM \"MeisaiOrder\" WHERE \"Rptr\" = :P1"), {rptr}));
            SlipGroups = groups;
        };
    }
    std::unique_ptr<TOrderEntry> Entry(TOrderEntryVariant variant = oeTouch)
    {
        auto e = std::make_unique<TOrderEntry>(Modules(), 0, variant, Dialogs(), SlipRecorder());
        e->ClearPending();
        return e;
    }
    // The bill's order lines as "code x quantity @price cast", by key.
    QStringList BillOrders(int rptr = 0)
    {
        QStringList rows;
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT \"MenuCode\", \"Quantity\", \"Price\", \"Tanto\" FROM \"MeisaiOrder\" "
                                    "WHERE \"Rptr\" = :R ORDER BY \"KeyNo\""));
        q.Param(QStringLiteral("R")).SetInteger(rptr);
        q.Open();
        while (q.Next())
            rows << QStringLiteral("%1x%2 @%3 cast %4")
                        .arg(q.Field(0).AsInteger())
                        .arg(q.Field(1).AsInteger())
                        .arg(q.Field(2).AsCurrency().ToString())
                        .arg(q.Field(3).AsInteger());
        tr.Commit();
        return rows;
    }
    // The nominations of the table's stored guest sets as "guest:set menu/cast".
    QStringList Nominations(int rptr = 0)
    {
        QStringList rows;
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT \"IndexNo\", \"SetNo\", \"MenuCode\", \"CompanionCode\" FROM \"NominateItem\" "
                                    "WHERE \"Rptr\" = :R ORDER BY \"IndexNo\", \"SetNo\", \"ItemIndex\""));
        q.Param(QStringLiteral("R")).SetInteger(rptr);
        q.Open();
        while (q.Next())
            rows << QStringLiteral("%1:%2 %3/%4")
                        .arg(q.Field(0).AsInteger())
                        .arg(q.Field(1).AsInteger())
                        .arg(q.Field(2).AsInteger())
                        .arg(q.Field(3).AsInteger());
        tr.Commit();
        return rows;
    }
    // The order-entry lines of today's operation log, without their time stamps.
    QStringList LogLines() const
    {
        QStringList lines;
        for (const QString& name : QDir(TempFolder()).entryList({QStringLiteral("MSG_*.LOG")})) {
            QFile f(TempFolder() + u'/' + name);
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QString& line : FromShiftJis(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
                if (line.mid(13).startsWith(QStringLiteral("オーダー入力"))) lines << line.mid(13).trimmed();
        }
        return lines;
    }
    // What was said, for a failure's message.
    std::string Said() const
    {
        QStringList texts;
        for (const auto& p : Prompts->Prompts) texts << p.Text;
        return texts.join(u" | ").toStdString();
    }
    int ChargeCourse()
    {
        return int(Data().ScalarInt(QStringLiteral("SELECT \"ChargeCourse\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0")));
    }

    TPromptsInstalled Prompts;
    QStringList Asked;
    QStringList SlipBills;
    std::vector<TOrderGroup> SlipGroups;
    int PickedCast = 0;
    std::vector<TCastChoice> PickedCasts;
    int AssignedGuest = -1;
    QTime StartTime;
    QString CommentText;

private:
    std::unique_ptr<TOperationLog> FLog;
};
