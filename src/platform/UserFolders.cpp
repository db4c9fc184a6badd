/*
 * Gives the user's desktop and documents folders from Qt's standard writable locations, and the
 * login name of the real user from the password database, cut to 128 characters.
 */
#include "UserFolders.h"

#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace UserFolders {

QString desktop() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString loginName() {
    const passwd* pw = getpwuid(getuid());
    QString name = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
    return name.left(128);
}

} // namespace UserFolders
