#pragma once
// One user action of a screen, run so that a failure is shown in the system's words and the
// screen stays usable: a table another terminal changed meanwhile (ERoomStateChanged, its own
// text; the table has been reloaded), a database failure ("<operation>に失敗しました Code:" …)
// or any other error ("<operation>で問題が発生しました" and its text). Nothing is passed on.
//
//     if (RunScreenAction(u"チェックイン"_s, [&] { FRooms.SetRoomCheckIn(rptr, info, guests); }))
//         accept();

#include <QString>
#include <functional>

// True when the action went through.
bool RunScreenAction(const QString& operation, const std::function<void()>& action);
