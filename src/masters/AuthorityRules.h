#pragma once
// The rules of the access level and password screens apart from any window: the names of the
// levels and the change of a level's password.

#include <QString>
#include <QStringList>

class TDatabase;

// "制限なし", "レベル１(低)", "レベル２(中)", "レベル３(高)": levels 0 to 3 in this order.
QStringList AuthorityLevelNames();
// A stored level outside 0 to 3 shows as "制限なし".
QString AuthorityLevelName(int level);
// A text that names no level stores 0.
int AuthorityLevelOf(const QString& name);

enum class TPasswordChange { Changed, OldWrong, NewMismatch };

// Changes the password of level (1 to 3) in one unit of work when old is the stored one (empty
// when the level has no row) and the new password was typed the same twice; a level without a
// row gets one. Nothing is written otherwise.
TPasswordChange ChangePassword(TDatabase& db, int level, const QString& oldPassword, const QString& newPassword,
                               const QString& confirmation);

extern const QString OldPasswordWrongText;     // "古いパスワードが違います。"
extern const QString NewPasswordMismatchText;  // "新しいパスワードに間違いがあります。\rもう一度入力してください。"
