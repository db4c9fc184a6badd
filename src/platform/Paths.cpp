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

QString childPath(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

QString withoutTrailingSlash(const QString& folder) {
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f;
}

namespace {

// The name with its numeric character references "&#N;" read back as the characters they stand
// for (the 1251 writer puts them in place of characters the code page cannot hold). Empty when
// the name holds none, or when a character read back would make it something other than one
// plain name ("/", NUL, "." or "..").
QString withReferencesRead(const QString& name) {
    if (!name.contains(QLatin1StringView("&#")))
        return {};
    QString out;
    out.reserve(name.size());
    bool changed = false;
    for (qsizetype i = 0, n = name.size(); i < n;) {
        if (name.at(i) == u'&' && i + 2 < n && name.at(i + 1) == u'#') {
            qsizetype j = i + 2;
            char32_t code = 0;
            while (j < n && j - i < 10 && name.at(j).isDigit() && name.at(j).unicode() < 0x80) {
                code = code * 10 + (name.at(j).unicode() - u'0');
                ++j;
            }
            if (j > i + 2 && j < n && name.at(j) == u';' && code > 0 && code <= 0x10FFFF &&
                !QChar::isSurrogate(code)) {
                if (code == u'/' || code == u'\\')
                    return {};
                const char32_t one[] = {code};
                out += QString::fromUcs4(one, 1);
                changed = true;
                i = j + 1;
                continue;
            }
        }
        out += name.at(i++);
    }
    if (!changed || out == QLatin1StringView(".") || out == QLatin1StringView(".."))
        return {};
    return out;
}

// The entry of `folder` spelled `name` ignoring case; empty when there is none.
QString entryIgnoringCase(const QString& folder, const QString& name) {
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : names)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

// The components of a stored relative path with "." dropped and ".." taking back the one
// before it; `escapes` is set when a ".." would climb above the start.
QStringList components(const QString& relative, bool* escapes) {
    QStringList out;
    *escapes = false;
    const QStringList parts =
        QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1StringView("."))
            continue;
        if (part == QLatin1StringView("..")) {
            if (out.isEmpty())
                *escapes = true;
            else
                out.removeLast();
            continue;
        }
        out.append(part);
    }
    return out;
}

QString joined(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

} // namespace

QString resolve(const QString& folder, const QString& relative) {
    QString current = withoutTrailingSlash(folder);
    bool escapes = false;
    const QStringList parts = components(relative, &escapes);
    bool exists = QFileInfo::exists(current);
    for (const QString& part : parts) {
        const QString exact = joined(current, part);
        if (!exists || QFileInfo::exists(exact)) {
            current = exact;
            exists = exists && QFileInfo::exists(exact);
            continue;
        }
        QString found = entryIgnoringCase(current, part);
        if (found.isEmpty()) {
            // A name with characters outside 1251 was stored with "&#N;" in their place.
            const QString read = withReferencesRead(part);
            if (!read.isEmpty())
                found = QFileInfo::exists(joined(current, read)) ? read
                                                                 : entryIgnoringCase(current, read);
        }
        if (found.isEmpty()) {
            current = exact;
            exists = false;
        } else {
            current = joined(current, found);
        }
    }
    return current;
}

QString resolveInside(const QString& root, const QString& relative) {
    bool escapes = false;
    components(relative, &escapes);
    const QString trimmed = relative.trimmed();
    if (escapes || trimmed.startsWith(u'/') || trimmed.startsWith(u'\\') ||
        (trimmed.size() >= 2 && trimmed.at(1) == u':'))
        return {};
    const QString path = resolve(root, relative);
    // Symbolic links inside the library may not lead out of it: the part of the path that
    // exists is followed to its real place and must still lie under the root's real place.
    const QString realRoot = QFileInfo(withoutTrailingSlash(root)).canonicalFilePath();
    if (realRoot.isEmpty())
        return path;
    QString existing = path;
    QString real;
    for (;;) {
        const QFileInfo info(existing);
        // (A path the system refuses, a name too long, has a "canonical" form that is the path
        // itself, links unresolved: only a path that exists has a real place.)
        real = info.exists() ? info.canonicalFilePath() : QString();
        if (!real.isEmpty())
            break;
        if (info.isSymLink())
            return {}; // a link to nowhere may yet lead anywhere
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        existing.truncate(slash);
    }
    if (real.isEmpty())
        return path;
    if (real != realRoot &&
        !real.startsWith(realRoot == QLatin1StringView("/") ? realRoot : realRoot + u'/'))
        return {};
    return path;
}

QString resolveExisting(const QString& fullPath) {
    if (fullPath.isEmpty() || QFileInfo::exists(fullPath))
        return fullPath;
    QString folder = fullPath;
    for (;;) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        if (slash < 0)
            return fullPath;
        folder.truncate(slash);
        const QString existing = folder.isEmpty() ? QStringLiteral("/") : folder;
        if (QFileInfo(existing).isDir())
            return resolve(existing, fullPath.mid(slash + 1));
    }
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
