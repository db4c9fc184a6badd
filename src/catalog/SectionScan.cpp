/*
 * Lists the book files of a section folder and turns each into a table row. bookNames gathers the
 * entry names that forEachFileEntry passes through the book-name filter and sorts them.
 * ScanSectionBooks reads each named file through RegularFile into one shared buffer and takes the
 * title and author from BookFile::read. It falls back to the missing-title row when a read fails
 * or the title is empty. CountSectionFiles uses the same entry filter without sorting, so it
 * counts exactly the names a scan walks.
 */
#include "SectionScan.h"

#include "BookFile.h"
#include "FolderEntries.h"
#include "Paths.h"

#include "RegularFile.h"

#include <QFile>

#include <algorithm>

namespace {

bool isBookFileName(QByteArrayView name) {
    return endsWithCaseFree(name, ".htm") || endsWithCaseFree(name, ".html");
}

// Calls f(name) for every entry of the folder with a book file name that is not a folder.
template <typename F> void forEachBookEntry(const QString& folder, F f) {
    forEachFileEntry(
        folder, [](QByteArrayView name) { return isBookFileName(name); }, f);
}

// Names of the entries the scan lists, in name order.
QStringList bookNames(const QString& sectionPath) {
    QStringList names;
    forEachBookEntry(sectionPath, [&](QByteArrayView name) {
        names.append(QFile::decodeName(name.toByteArray()));
    });
    // Case-free order first, with ties broken by the case-sensitive compare so the order is total:
    // "a.htm" and "A.htm" are equal case-free, then "A.htm" comes first because 'A' (0x41) is
    // below 'a' (0x61).
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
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
    int count = 0;
    forEachBookEntry(sectionPath, [&](QByteArrayView) { ++count; });
    return count;
}

ScanResult ScanSectionBooks(const QString& sectionPath, const QString& programFolder,
                            const std::function<void(int, int)>& progress,
                            const std::atomic<bool>* cancel) {
    ScanResult result;
    const QString section = Paths::withoutTrailingSlash(sectionPath);
    const QString stored = Paths::toStored(programFolder, section);
    const QStringList names = bookNames(section);
    result.rows.reserve(names.size());
    QByteArray buffer;
    const int total = int(names.size());
    int done = 0;
    const auto bookDone = [&] {
        if (progress)
            progress(++done, total);
    };
    for (const QString& name : names) {
        // The flag is checked only before a book, so a book already being read is finished and
        // counted.
        if (cancel && cancel->load()) {
            result.cancelled = true;
            break;
        }
        // A failed read still adds a row, so every name read gets exactly one row.
        if (RegularFile::read(section + u'/' + name, buffer).status != RegularFile::Status::Ok) {
            result.unreadable.append(name);
            result.rows.append(missingTitleRow());
            bookDone();
            continue;
        }
        BookFile::Info info = BookFile::read(buffer);
        if (info.title.isEmpty()) {
            result.rows.append(missingTitleRow());
            bookDone();
            continue;
        }
        BookRow row;
        row.caption = std::move(info.title);
        row.author = std::move(info.author);
        // The stored section and the file name are joined with a backslash, whatever separator the
        // section path uses.
        row.path = stored + u'\\' + name;
        // A title that equals the missing-title caption gets picture 1, the same as a book with no
        // title.
        row.picture = row.caption == kMissingTitleCaption ? 1 : 0;
        result.rows.append(std::move(row));
        bookDone();
    }
    return result;
}
