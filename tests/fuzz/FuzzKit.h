#pragma once

// What the fuzz targets share: a failed property stops the run with a message, the input cut
// into parts, one scratch folder per process and the check that a path read from a library
// file stays under the library's root.
#include "Cp1251.h"
#include "Paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace FuzzKit {

// A property that does not hold: the message goes to stderr and the run stops, so the fuzzer
// keeps the input as a reproducer.
inline void require(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as its first byte (option bits, 0 when empty) and the rest cut at every NUL byte
// into at least `count` parts (missing ones empty; surplus NULs stay in the last part).
struct Input {
    unsigned char flags = 0;
    QList<QByteArray> parts;
    Input(const uint8_t* data, size_t size, int count) {
        QByteArray rest = bytesOf(data, size);
        if (!rest.isEmpty()) {
            flags = static_cast<unsigned char>(rest.at(0));
            rest.remove(0, 1);
        }
        for (int i = 0; i + 1 < count; ++i) {
            const qsizetype nul = rest.indexOf('\0');
            parts.append(nul < 0 ? rest : rest.left(nul));
            rest = nul < 0 ? QByteArray() : rest.mid(nul + 1);
        }
        parts.append(rest);
    }
    bool flag(int bit) const { return (flags >> bit) & 1; }
    QString text(int i) const { return Cp1251::decode(parts.at(i)); }
};

// A folder of this process for the files a target writes (emptied by the target as it needs),
// in the temporary folder (scripts/fuzz points TMPDIR at one in memory, where the saves'
// flushes cost nothing, and removes it afterwards). It holds "library" (the root for stored
// paths, with a folder "sub" and a link "out" to a folder beside it) and "outside".
inline const QString& scratch() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QDir d(dir.path());
        d.mkpath(QStringLiteral("library/sub"));
        d.mkpath(QStringLiteral("outside/secret"));
        QFile::link(dir.path() + QStringLiteral("/outside"),
                    dir.path() + QStringLiteral("/library/out"));
        return dir.path();
    }();
    return path;
}
inline QString libraryRoot() {
    return scratch() + QStringLiteral("/library/");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opened");
    require(f.write(bytes) == bytes.size(), "scratch file written");
}

// A stored path as the program opens it (AppState::storedPath): either nothing, or a path
// under the library root by its name whose existing part really lies under the root.
inline void requireInsideLibrary(const QString& stored) {
    const QString root = libraryRoot();
    const QString path = Paths::resolveInside(root, stored);
    if (path.isEmpty())
        return;
    require(path.startsWith(root) || path == Paths::withoutTrailingSlash(root),
            "a stored path resolves under the library root");
    require(!path.contains(QStringLiteral("/../")) && !path.endsWith(QStringLiteral("/..")),
            "a resolved stored path has no step up");
    const QString realRoot = QFileInfo(Paths::withoutTrailingSlash(root)).canonicalFilePath();
    QString existing = path;
    while (!QFileInfo::exists(existing) && existing.size() > root.size())
        existing.truncate(existing.lastIndexOf(u'/'));
    const QString real = QFileInfo(existing).canonicalFilePath();
    require(real.isEmpty() || real == realRoot || real.startsWith(realRoot + u'/'),
            "a stored path does not lead out through a link");
}

// The plain searches the fast ones are held against: a byte string in 1251 bytes, exactly or
// ignoring case by the code page's table, one place at a time.
inline bool matchAt(QByteArrayView hay, qsizetype at, QByteArrayView needle, bool matchCase) {
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const auto h = uchar(hay[at + i]), n = uchar(needle[i]);
        if (matchCase ? h != n : Cp1251::toLower(h) != Cp1251::toLower(n))
            return false;
    }
    return true;
}

inline qsizetype naiveFind(QByteArrayView hay, qsizetype from, QByteArrayView needle,
                           bool matchCase) {
    if (needle.isEmpty())
        return -1;
    for (qsizetype at = std::max<qsizetype>(from, 0); at + needle.size() <= hay.size(); ++at)
        if (matchAt(hay, at, needle, matchCase))
            return at;
    return -1;
}

// How a search marks the occurrences it accepts in a line: with whole words, the bytes that may
// follow and precede a word; the markup before (given the occurrence's number) and after it.
struct Marking {
    bool matchCase = false, wholeWord = false;
    QByteArrayView after, before;
    std::function<QByteArray(qint64)> open;
    QByteArrayView close;
};

// The searches' highlighting rule: the scan starts at the line's second byte; an occurrence
// needs a byte after it and one before it from the sets (with whole words); after an accepted
// one the scan goes on two bytes behind its end, after a rejected one, one byte behind.
inline int highlightLine(QByteArrayView line, QByteArrayView needle, const Marking& m, qint64 first,
                         QByteArray& out) {
    const qsizetype L = needle.size();
    qsizetype copied = 0, scan = 1;
    int k = 0;
    while (L > 0 && scan + L <= line.size()) {
        if (!matchAt(line, scan, needle, m.matchCase)) {
            ++scan;
            continue;
        }
        const qsizetype at = scan;
        if (m.wholeWord && !(at + L < line.size() && m.after.contains(line[at + L]) &&
                             m.before.contains(line[at - 1]))) {
            scan = at + L + 1;
            continue;
        }
        out.append(line.sliced(copied, at - copied))
            .append(m.open(first + k))
            .append(line.sliced(at, L))
            .append(m.close);
        copied = at + L;
        scan = at + L + 2;
        ++k;
    }
    out.append(line.sliced(copied));
    return k;
}

// The lines of bytes split at CR LF, CR or LF; a final break starts no line.
inline QList<QByteArrayView> linesOf(QByteArrayView bytes) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.append(bytes.sliced(start, i - start));
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    if (start < bytes.size())
        lines.append(bytes.sliced(start));
    return lines;
}

} // namespace FuzzKit
