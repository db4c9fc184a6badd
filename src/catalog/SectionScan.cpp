#include "SectionScan.h"

#include "BookFile.h"
#include "Paths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Names of the non-folder entries of the section with a book file name, in name order.
QStringList bookNames(const QString& sectionPath) {
    QStringList names;
    QDirIterator it(sectionPath,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (fi.isDir() || !isBookFileName(fi.fileName()))
            continue;
        names.append(fi.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Reads a regular file into buffer (reused between files). Pipes, sockets and devices are refused:
// reading a FIFO would block.
bool readInto(const QString& path, QByteArray& buffer) {
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    qsizetype size = 0;
    buffer.resize(std::max<qsizetype>(fi.size() + 1, 4096));
    for (;;) {
        if (size == buffer.size())
            buffer.resize(buffer.size() * 2);
        const qint64 got = f.read(buffer.data() + size, buffer.size() - size);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        size += got;
    }
    buffer.truncate(size);
    return true;
}

BookRow missingTitleRow() {
    BookRow row;
    row.caption = kMissingTitleCaption;
    row.author = kMissingTitleAuthor;
    row.path = kMissingTitlePath;
    row.picture = 1;
    return row;
}

} // namespace

bool isBookFileName(const QString& name) {
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

int CountSectionFiles(const QString& sectionPath) {
    return int(bookNames(sectionPath).size());
}

ScanResult ScanSectionBooks(const QString& sectionPath, const QString& programFolder) {
    ScanResult result;
    const QString section = Paths::withoutTrailingSlash(sectionPath);
    const QString stored = Paths::toStored(programFolder, section);
    const QStringList names = bookNames(section);
    result.rows.reserve(names.size());
    QByteArray buffer;
    for (const QString& name : names) {
        if (!readInto(section + u'/' + name, buffer)) {
            result.unreadable.append(name);
            result.rows.append(missingTitleRow());
            continue;
        }
        BookFile::Info info = BookFile::read(buffer);
        if (info.title.isEmpty()) {
            result.rows.append(missingTitleRow());
            continue;
        }
        BookRow row;
        row.caption = std::move(info.title);
        row.author = std::move(info.author);
        row.path = stored + u'\\' + name;
        row.picture = row.caption == kMissingTitleCaption ? 1 : 0;
        result.rows.append(std::move(row));
    }
    return result;
}
