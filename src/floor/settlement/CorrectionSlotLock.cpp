#include "floor/settlement/CorrectionSlotLock.h"

#include "app/SystemPresetDataModule.h"
#include "app/PromptService.h"
#include "app/SocketDataModule.h"
#include "devices/DataModules.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

const QString TCorrectionSlotLock::BusyText = u"他の端末で処理中です。"_s;

namespace {

const QString RowName = u"CorrectionSlot"_s;

// The row's text: the holding terminal and the time it took the slot ("Renew" follows the
// server's clock, the slot follows the program's).
QString HolderText(int clientNo, const QDateTime& at)
{
    return QString::number(clientNo) + u';' + at.toString(Qt::ISODateWithMs);
}

// Inserts the lock row for clientNo, or takes over a row of its own or a stale one. False when
// another terminal holds it. One unit of work.
bool TakeRow(TDatabase& db, int clientNo)
{
    TTransactionScope unit(db);
    const QDateTime now = TClock::Now();
    TQuery held(unit.Transaction(), u"SELECT \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = :ID WITH LOCK"_s);
    held.Param(u"ID"_s).SetInteger(TCorrectionSlotLock::LockKey);
    const bool exists = held.OpenFirst();
    const QStringList holder = exists ? held.Field(u"StringData"_s).AsString().split(u';') : QStringList();
    held.Close();
    if (exists) {
        const bool own = holder.value(0) == QString::number(clientNo);
        const QDateTime since = QDateTime::fromString(holder.value(1), Qt::ISODateWithMs);
        const bool stale = !since.isValid() || since.secsTo(now) > TCorrectionSlotLock::StaleAfterSeconds;
        if (!own && !stale) return false;
    }
    TQuery write(unit.Transaction(), u"UPDATE OR INSERT INTO \"SharePresetData\" (\"DataID\", \"DataName\", "
                                     "\"StringData\") VALUES (:ID, :NAME, :HOLDER) MATCHING (\"DataID\")"_s);
    write.Param(u"ID"_s).SetInteger(TCorrectionSlotLock::LockKey);
    write.Param(u"NAME"_s).SetString(RowName);
    write.Param(u"HOLDER"_s).SetString(HolderText(clientNo, now));
    write.Execute();
    unit.Commit();
    return true;
}

// Another terminal inserting or locking the row at the same moment.
bool LostRace(const EDatabaseError& e)
{
    return e.ErrorCode() == FbCode::UniqueViolation || e.ErrorCode() == FbCode::Deadlock ||
           e.ErrorCode() == FbCode::LockConflict;
}

} // namespace

TCorrectionSlotLock::TCorrectionSlotLock(TDatabase& db, TSocketDataModule* socket, int clientNo)
    : FDb(db), FSocket(socket), FClientNo(clientNo)
{
}

std::unique_ptr<TCorrectionSlotLock> TCorrectionSlotLock::Take(TDataModules& modules)
{
    return Take(modules.Database(), modules.Find<TSocketDataModule>(), modules.Settings().GetClientNo());
}

std::unique_ptr<TCorrectionSlotLock> TCorrectionSlotLock::Take(TDatabase& db, TSocketDataModule* socket, int clientNo)
{
    if (socket && socket->CheckReceiptEdit(LockKey)) {
        Prompt().Warning(BusyText);
        return nullptr;
    }
    bool taken = false;
    try {
        taken = TakeRow(db, clientNo);
    } catch (const EDatabaseError& e) {
        if (!LostRace(e)) {
            Prompt().Error(e.FailureText(u"処理中データの登録"_s));
            return nullptr;
        }
    }
    if (!taken) {
        Prompt().Warning(BusyText);
        return nullptr;
    }
    if (socket) socket->SetReceiptEditFlag(LockKey, true);
    return std::unique_ptr<TCorrectionSlotLock>(new TCorrectionSlotLock(db, socket, clientNo));
}

TCorrectionSlotLock::~TCorrectionSlotLock()
{
    if (FSocket) FSocket->SetReceiptEditFlag(LockKey, false);
    try {
        TTransactionScope unit(FDb);
        TQuery release(unit.Transaction(),
                       u"DELETE FROM \"SharePresetData\" WHERE \"DataID\" = :ID AND \"StringData\" STARTING WITH :CLIENT"_s);
        release.Param(u"ID"_s).SetInteger(LockKey);
        release.Param(u"CLIENT"_s).SetString(QString::number(FClientNo) + u';');
        release.Execute();
        unit.Commit();
    } catch (const EDatabaseError& e) {
        // Left behind, the row is taken over by this terminal next time or counts as stale.
        qWarning("correction slot lock not released: %s", e.what());
    }
}
