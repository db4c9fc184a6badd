#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Paths {

QString programFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString withoutTrailingSlash(const QString& folder) {
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f;
}

QString resolve(const QString& folder, const QString& relative) {
    QString current = withoutTrailingSlash(folder);
    const QStringList parts =
        QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    bool exists = QFileInfo::exists(current);
    for (const QString& part : parts) {
        const QString exact = current + u'/' + part;
        if (!exists || part == QLatin1String(".") || part == QLatin1String("..") ||
            QFileInfo::exists(exact)) {
            current = exact;
            exists = exists && QFileInfo::exists(exact);
            continue;
        }
        QString found;
        const QStringList names = QDir(current).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names)
            if (name.compare(part, Qt::CaseInsensitive) == 0) {
                found = name;
                break;
            }
        if (found.isEmpty()) {
            current = exact;
            exists = false;
        } else {
            current += u'/' + found;
        }
    }
    return current;
}

QString toStored(const QString& programFolder, const QString& fullPath) {
    QString base = programFolder;
    if (!base.endsWith(u'/'))
        base += u'/';
    QString p = QString(fullPath).replace(u'\\', u'/');
    if (!p.startsWith(base))
        return p;
    return p.mid(base.size()).replace(u'/', u'\\');
}

QString fileName(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

QString localPathFromAddress(const QString& address) {
    if (address.startsWith(u'/'))
        return address;
    const QUrl url(address);
    if (url.isLocalFile())
        return url.toLocalFile();
    return {};
}

} // namespace Paths
