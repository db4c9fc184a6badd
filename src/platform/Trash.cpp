#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Trash {

bool MoveToTrash(const QString& path) {
    // Without the user's data folder Qt cannot set up the home trash and falls back to "files"
    // and "info" in the current folder; a fresh account has no such folder yet, so make it.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Trash");
    if (!QDir(home).exists()) {
        QDir().mkpath(home + QStringLiteral("/files"));
        QDir().mkpath(home + QStringLiteral("/info"));
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString where;
    if (!QFile::moveToTrash(path, &where))
        return false;
    if (QDir::isRelativePath(where)) {
        // Moved somewhere under the current folder instead of a trash: put it back.
        QFile::rename(QDir::current().absoluteFilePath(where), path);
        return false;
    }
    return true;
}

} // namespace Trash
