/*
 * Chooses the user's data folder by what is on disk, creating one only when the older folder is
 * absent.
 */
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>

QString UserDataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty()) return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

std::optional<TUserFolders> LocateUserFolders()
{
    const QDir home(UserDataHome());
    const QString older = home.filePath(QStringLiteral("Orvan3"));
    // A plain file of that name does not count as the older folder.
    if (QFileInfo(older).isDir()) return TUserFolders{older + QLatin1Char('/'), older + QStringLiteral("/Orvan3Local.ini")};
    const QString folder = home.filePath(QStringLiteral("Orvan4"));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) return std::nullopt;
    return TUserFolders{folder + QLatin1Char('/'), folder + QStringLiteral("/Orvan4Local.ini")};
}
