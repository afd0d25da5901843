/*
 * Sorts failed units of work into refusals by another terminal and other errors, going by
 * exception type and engine code. RunAskingWhileMemberBusy repeats a whole unit for as long as
 * staff answer OK, while SayRefusal shows whatever text RefusalText finds.
 */
#include "model/UnitRefusal.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "model/RoomInfoDataModule.h"
#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

namespace {
int RowWaitMs = 3000;
}

const QString EMemberBusy::Text = u"その会員は他の端末で登録中です。\r他の端末での作業を終了してＯＫを押してください。"_s;

EMemberBusy::EMemberBusy() : std::runtime_error(Text.toStdString()) {}

int MemberRowWait() { return RowWaitMs; }
void SetMemberRowWait(int milliseconds) { RowWaitMs = milliseconds; }

bool RunAskingWhileMemberBusy(const std::function<void()>& unit)
{
    for (;;) {
        try {
            unit();
            return true;
        } catch (const EMemberBusy&) {
        }
        // Asked outside the catch block, when the unit has unwound and the exception is gone, so
        // the next turn starts afresh.
        if (Prompt().Warning(EMemberBusy::Text, mbOKCancel) != idOK)
            return false;
    }
}

bool IsConcurrencyConflict(int errorCode)
{
    return errorCode == FbCode::LockConflict || errorCode == FbCode::Deadlock || errorCode == FbCode::UniqueViolation;
}

std::optional<QString> RefusalText(const std::exception& e)
{
    if (dynamic_cast<const ERoomStateChanged*>(&e) || dynamic_cast<const EMemberBusy*>(&e))
        return QString::fromUtf8(e.what());
    // Any other engine code falls through to nullopt and stays the caller's to report.
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e); db && IsConcurrencyConflict(db->ErrorCode()))
        return BusyElsewhereText;
    return std::nullopt;
}

bool SayRefusal(const std::exception& e)
{
    const std::optional<QString> text = RefusalText(e);
    if (text)
        Prompt().Warning(*text);
    return text.has_value();
}
