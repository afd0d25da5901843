#pragma once
// The per-user data folder and the local settings file in it.

#include <QString>
#include <optional>

struct TUserFolders {
    QString MyPath;                  // the data folder, with a trailing "/"
    QString LocalSettingsFileName;   // full path of the local settings file
};

// $XDG_DATA_HOME, or ~/.local/share when it is not set.
QString UserDataHome();

// The data folder under UserDataHome(): an existing older "Orvan3" folder is kept in use
// with its "Orvan3Local.ini"; otherwise "Orvan4" with "Orvan4Local.ini", created (with its
// parents) when missing. Empty when that folder cannot be created.
std::optional<TUserFolders> LocateUserFolders();
