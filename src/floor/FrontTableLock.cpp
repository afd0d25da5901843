#include "floor/FrontTableLock.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "model/RoomInfo.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {
// The session variable that marks the hold; its value is the holder's client number.
const QString HoldName = u"ORVAN_FRONT_SALE"_s;

// Sets the variable (clientNo) or removes it (none).
void SetHold(TTransaction& tr, std::optional<int> clientNo)
{
    TQuery set(tr, u"SELECT RDB$SET_CONTEXT('USER_SESSION', '%1', CAST(:CLIENT_NO AS VARCHAR(12))) "
                   "FROM RDB$DATABASE"_s.arg(HoldName));
    if (clientNo) set.Param(u"CLIENT_NO"_s).SetString(QString::number(*clientNo));
    else set.Param(u"CLIENT_NO"_s).SetNull();
    set.OpenFirst();
}
} // namespace

std::unique_ptr<TFrontTableLock> TFrontTableLock::Take(TDatabase& db, int clientNo)
{
    try {
        TTransactionScope unit(db);
        // One terminal at a time looks and takes: the pseudo table's row (made when missing)
        // stays locked until this unit ends; a terminal whose unit writes it right now is
        // busy with its sale.
        TQuery row(unit.Transaction(), u"UPDATE OR INSERT INTO \"RoomInfo\" (\"Rptr\") VALUES (:RPTR) MATCHING (\"Rptr\")"_s);
        row.Param(u"RPTR"_s).SetInteger(FrontPointer);
        row.Execute();
        TQuery held(unit.Transaction(), u"SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES WHERE MON$VARIABLE_NAME = :NAME "
                                        "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"_s);
        held.Param(u"NAME"_s).SetString(HoldName);
        held.Open();
        held.Next();
        if (held.Field(0).AsInteger() > 0) {
            unit.Rollback();
            Prompt().Warning(u"他の端末で処理中です。"_s);
            return nullptr;
        }
        SetHold(unit.Transaction(), clientNo);
        unit.Commit();
        return std::unique_ptr<TFrontTableLock>(new TFrontTableLock(db));
    } catch (const EDatabaseError& e) {
        if (e.ErrorCode() == FbCode::LockConflict || e.ErrorCode() == FbCode::Deadlock
            || e.ErrorCode() == FbCode::UniqueViolation)
            Prompt().Warning(u"他の端末で処理中です。"_s);
        else
            Prompt().Error(e.FailureText(u"フロント販売"_s));
        return nullptr;
    }
}

TFrontTableLock::~TFrontTableLock()
{
    try {
        TTransactionScope unit(FDb);
        SetHold(unit.Transaction(), std::nullopt);
        unit.Commit();
    } catch (const std::exception& e) {
        // The hold ends with the attachment at the latest.
        OperationLog().WriteLogFile(u"TFrontTableLock.Release:"_s + QString::fromUtf8(e.what()));
    }
}
