/*
 * Runs a callable and turns a std::exception thrown by it into an error message, so the caller
 * learns from the result alone whether to go on.
 */
#include "floor/ScreenAction.h"

#include "app/CommonProcedures.h"
#include "model/UnitRefusal.h"
#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

bool RunScreenAction(const QString& operation, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        // A refusal is looked for first because its text is shown alone, without the operation's
        // name.
        if (const std::optional<QString> refusal = RefusalText(e)) {
            ErrorMessage(*refusal);
            return false;
        }
        if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
            ErrorMessage(db->FailureText(operation));
        else
            ErrorMessage(operation + u"で問題が発生しました\r"_s + QString::fromStdString(e.what()));
    }
    return false;
}
