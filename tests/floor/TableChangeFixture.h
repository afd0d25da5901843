#pragma once
// A staying party for the changes of a running visit: table 0 (number 1) checked in at 21:00
// of the fixture's day (the clock stands at 21:30:15) for 90 minutes, two guests of rank 2.

#include "CheckInFixture.h"

#include "platform/db/TransactionScope.h"

class TTableChangeFixture : public TCheckInFixture {
protected:
    static QDateTime At(int h, int m) { return QDateTime(QDate(2026, 8, 5), QTime(h, m)); }

    // Table rptr staying since 21:00; guest 1 arrived late at lateIn, guest 0 left at earlyOut
    // (null: not).
    void Party(const QDateTime& lateIn = {}, const QDateTime& earlyOut = {}, int rptr = 0)
    {
        TLateInEarlyOutList list;
        list.AddItem(QDateTime(), earlyOut, 0);
        list.AddItem(lateIn, QDateTime(), 0);
        for (int g = 0; g < 2; ++g) list.Get(g)->SetChargeRankList.AddItem(1, 1, 1, 2, At(21, 0), Currency(5000));
        Rooms().SetRoomCheckIn(rptr, Visit(At(21, 0), 2, 90), list);
    }
    // The stored check-in time of table rptr as "hh:mm".
    QString StoredCheckIn(int rptr)
    {
        TTransactionScope scope(Db());
        TQuery q(scope.Transaction(), QStringLiteral("SELECT \"CheckInTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = :R"));
        q.Param(QStringLiteral("R")).SetInteger(rptr);
        q.Open();
        const QString text = q.Next() ? DateTimeField(q.Field(0)).toString(QStringLiteral("hh:mm")) : QString();
        scope.Commit();
        return text;
    }
    QDateTime CheckInInMemory(int rptr)
    {
        TRoomInfo info;
        Rooms().GetRoomInfo(rptr, info);
        return info.CheckInTime;
    }
    // The stored guests of table rptr as "in/out" per guest, "-" for none.
    QStringList StoredGuestTimes(int rptr = 0)
    {
        QStringList rows;
        TTransactionScope scope(Db());
        TQuery q(scope.Transaction(),
                 QStringLiteral("SELECT \"InTime\", \"OutTime\" FROM \"LateInEarlyOut\" WHERE \"Rptr\" = :R ORDER BY \"IndexNo\""));
        q.Param(QStringLiteral("R")).SetInteger(rptr);
        q.Open();
        const auto text = [](const QDateTime& t) { return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QStringLiteral("-"); };
        while (q.Next()) rows << text(DateTimeField(q.Field(0))) + u'/' + text(DateTimeField(q.Field(1)));
        scope.Commit();
        return rows;
    }
};
