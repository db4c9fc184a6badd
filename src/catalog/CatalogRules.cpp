/*
 * Applies the library's folder-naming rules, and scans the program folder's first-level folders
 * with them.
 */
#include "CatalogRules.h"

#include "HiddenAttribute.h"
#include "Paths.h"

#include <QDir>

namespace CatalogRules {

bool isCatalogName(const QString& folderName) {
    return folderName.size() >= 3 && folderName.at(2) == u',';
}

QString displayName(const QString& folderName) {
    const qsizetype comma = folderName.indexOf(u',');
    // Only the first comma is cut: "a,b,c" gives "b,c"; a name with no comma comes back whole.
    return comma < 0 ? folderName : folderName.mid(comma + 1);
}

int CatalogFolderScan(const QString& programFolder) {
    const QDir dir(programFolder);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int catalogs = 0;
    for (const QString& name : names) {
        if (isCatalogName(name)) {
            ++catalogs;
            continue;
        }
        // A name starting with "." is hidden already.
        if (!name.startsWith(u'.'))
            HiddenAttribute::setHidden(Paths::childPath(dir.path(), name));
    }
    return catalogs;
}

} // namespace CatalogRules
