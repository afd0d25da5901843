#include "floor/ScreenAction.h"

#include "app/CommonProcedures.h"
#include "model/RoomInfoDataModule.h"
#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

bool RunScreenAction(const QString& operation, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const ERoomStateChanged& e) {
        ErrorMessage(QString::fromStdString(e.what()));
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.FailureText(operation));
    } catch (const std::exception& e) {
        ErrorMessage(operation + u"で問題が発生しました\r"_s + QString::fromStdString(e.what()));
    }
    return false;
}
