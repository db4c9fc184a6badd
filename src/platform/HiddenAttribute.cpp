/*
 * Keeps the hidden attribute in each folder's ".hidden" list. hiddenListOf splits a path into its
 * name and the path of the list beside it, readNames and namesOfList parse the list, and
 * writeNames replaces it whole through QSaveFile. A name starting with a dot counts as hidden
 * without the list being read or written.
 */
#include "HiddenAttribute.h"

#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The trailing slash is cut first, so "dir/sub/" yields the name "sub" and the list "dir/.hidden",
// not an empty name.
QString hiddenListOf(const QString& path, QString* name) {
    const QFileInfo fi(Paths::withoutTrailingSlash(path));
    *name = fi.fileName();
    return fi.absolutePath() + QStringLiteral("/.hidden");
}

// A missing or unreadable list reads as no names, so setHidden then writes a new list.
QStringList readNames(const QString& listPath) {
    QFile f(listPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return HiddenAttribute::namesOfList(f.readAll());
}

bool writeNames(const QString& listPath, const QStringList& names) {
    QSaveFile f(listPath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& n : names)
        bytes.append(n.toUtf8()).append('\n');
    f.write(bytes);
    // commit replaces the list only when every write went through; otherwise the old list stays
    // and false is returned.
    return f.commit();
}

} // namespace

namespace HiddenAttribute {

QStringList namesOfList(const QByteArray& bytes) {
    QStringList names;
    for (const QByteArray& line : bytes.split('\n')) {
        QString n = QString::fromUtf8(line);
        if (n.endsWith(u'\r'))
            n.chop(1);
        if (!n.isEmpty())
            names.append(n);
    }
    return names;
}

QStringList listedNames(const QString& folder) {
    return readNames(Paths::withoutTrailingSlash(folder) + QStringLiteral("/.hidden"));
}

bool isHidden(const QString& path) {
    QString name;
    const QString list = hiddenListOf(path, &name);
    if (name.startsWith(u'.'))
        return true;
    return readNames(list).contains(name);
}

bool setHidden(const QString& path) {
    QString name;
    const QString list = hiddenListOf(path, &name);
    // A dot name is hidden by its name alone, so nothing is written.
    if (name.startsWith(u'.'))
        return true;
    QStringList names = readNames(list);
    if (names.contains(name))
        return true;
    names.append(name);
    return writeNames(list, names);
}

bool clearHidden(const QString& path) {
    QString name;
    const QString list = hiddenListOf(path, &name);
    QStringList names = readNames(list);
    // Nothing was removed, whether the name is unlisted or the list is unreadable, so there is
    // nothing to write and the result is true.
    if (!names.removeAll(name))
        return true;
    return writeNames(list, names);
}

} // namespace HiddenAttribute
