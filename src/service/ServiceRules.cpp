/*
 * Holds the file manager's widget-free rules: naming and numbering new folders, building and
 * sorting list rows, choosing viewer or editor by extension, deciding what a drop does, and
 * rewriting a page's title and author in its raw bytes. Listing passes each entry through
 * typeColumn and then runs two stable sorts, so rows come out grouped by type. The page rewrites
 * search a lowered copy of the bytes and apply the offsets they find to the original. The file
 * variants read the page, rewrite it and write it back only when the rewrite is Done.
 */
#include "ServiceRules.h"

#include "Cp1251.h"
#include "HiddenAttribute.h"
#include "RegularFile.h"
#include "TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace ServiceRules {

QString ordinalName(int ordinal, const QString& name) {
    const QString number = QString::number(ordinal);
    // Only ordinals below 10 get a leading zero: ordinal 4 with "Письма" gives "04,Письма",
    // ordinal 12 gives "12,Письма", and 123 keeps its three digits.
    return (ordinal < 10 ? QStringLiteral("0") + number : number) + QLatin1Char(',') + name;
}

int nextOrdinal(const QString& folder) {
    // Names on the folder's hidden list are skipped below, and because QDir::Hidden is not in the
    // iterator's filters, entries the file system hides are never visited.
    const QStringList hidden = HiddenAttribute::listedNames(folder);
    int visible = 0;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (!hidden.contains(it.fileName()))
            ++visible;
    }
    // Example: three sub-folders, one of them on the hidden list, give visible 2 and a result of
    // 3.
    return visible + 1;
}

QString folderTypeName() {
    return QStringLiteral("Папка с файлами");
}

QString typeColumn(bool isFolder, const QString& typeName) {
    // The "0 " prefix puts folder rows ahead of file types whose descriptions begin with a letter
    // when the type column is sorted by character codes; typeName is ignored for folders.
    return isFolder ? QStringLiteral("0 ") + folderTypeName() : typeName;
}

void sortEntries(QList<Entry>& entries, int column) {
    std::stable_sort(entries.begin(), entries.end(), [column](const Entry& a, const Entry& b) {
        // Column 1 compares the type column and any other value compares names, both in QString
        // code-unit order, so "Zeta" sorts before "alpha".
        return column == 1 ? a.type < b.type : a.name < b.name;
    });
}

QList<Entry> listFolder(const QString& folder, bool showHidden) {
    // Static, so the MIME database is built once and reused by every listing.
    static const QMimeDatabase mimes;
    QList<Entry> entries;
    const QStringList hidden = HiddenAttribute::listedNames(folder);
    QDir dir(folder);
    // System entries are always included; Hidden is added only on request, and entries on the
    // folder's hidden list are dropped separately in the loop.
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
    if (showHidden)
        filters |= QDir::Hidden;
    const QFileInfoList infos = dir.entryInfoList(filters, QDir::Unsorted);
    for (const QFileInfo& info : infos) {
        if (!showHidden && hidden.contains(info.fileName()))
            continue;
        Entry e;
        e.name = info.fileName();
        e.folder = info.isDir();
        // File types come from the extension alone (MatchExtension), so file contents are not
        // read; folders pass an empty name and get the folder type instead.
        e.type = typeColumn(
            e.folder, e.folder
                          ? QString()
                          : mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment());
        entries.append(std::move(e));
    }
    // Sorting by name first and then, stably, by type leaves names in order within each type,
    // which gives the type-then-name order the lists show.
    sortEntries(entries, 0);
    sortEntries(entries, 1);
    return entries;
}

namespace {

// The comparison is case-sensitive, so "page.HTM" matches none of the extensions.
bool endsWithExact(const QString& name, std::initializer_list<const char*> extensions) {
    for (const char* ext : extensions)
        if (name.endsWith(QLatin1String(ext), Qt::CaseSensitive))
            return true;
    return false;
}

// Callers pass a lowered copy of the page; QByteArray::toLower changes only ASCII letters and
// keeps the length, so the offsets found apply unchanged to the original bytes.
qsizetype findTag(const QByteArray& lower, const char* tag, qsizetype from = 0) {
    return lower.indexOf(tag, from);
}

} // namespace

bool opensInViewer(const QString& name) {
    return endsWithExact(name, {".htm", ".html", ".txt"});
}

bool opensInEditor(const QString& name) {
    return endsWithExact(name, {".htm", ".html", ".txt", ".ini", ".css"});
}

DropAction dropAction(Control source, Control target, bool ctrlHeld) {
    bool takes = false;
    switch (target) {
    case Control::LibraryList:
        // The two lists take drops only from each other, while each tree takes drops from the
        // other tree and from both lists; Control::Other never takes a drop.
        takes = source == Control::ExplorerList;
        break;
    case Control::ExplorerList:
        takes = source == Control::LibraryList;
        break;
    case Control::SectionTree:
        takes = source == Control::ExplorerTree || source == Control::LibraryList ||
                source == Control::ExplorerList;
        break;
    case Control::ExplorerTree:
        takes = source == Control::SectionTree || source == Control::LibraryList ||
                source == Control::ExplorerList;
        break;
    case Control::Other:
        break;
    }
    if (!takes)
        return DropAction::None;
    // Ctrl turns an accepted drop into a move; without it the drop copies.
    return ctrlHeld ? DropAction::Move : DropAction::Copy;
}

Rewrite setAuthor(QByteArray& page, const QString& author) {
    const QByteArray lower = page.toLower();
    const qsizetype titleEnd = findTag(lower, "</title>");
    if (titleEnd < 0)
        return Rewrite::NoTitle;
    // Encoded before any change, so a NoPlace return below leaves the page as it was.
    const QByteArray value = Cp1251::encode(author);
    const qsizetype open = findTag(lower, "<!--");
    if (open >= 0) {
        // The search for "-->" starts after the four bytes of "<!--": in "<!---->" the close is
        // found at offset 4 and the author goes into the empty comment.
        const qsizetype close = findTag(lower, "-->", open + 4);
        if (close < 0)
            return Rewrite::NoPlace;
        // Only the text between the markers is replaced, and the page's first comment is used
        // wherever it stands relative to the title.
        page.replace(open + 4, close - open - 4, value);
    } else {
        // Offset 8 is the length of "</title>": with "</title>" found at byte 20, the new comment
        // is inserted at byte 28.
        page.insert(titleEnd + 8, "<!--" + value + "-->");
    }
    return Rewrite::Done;
}

Rewrite setTitle(QByteArray& page, const QString& title) {
    const QByteArray lower = page.toLower();
    const QByteArray value = Cp1251::encode(title);
    const qsizetype open = findTag(lower, "<title>");
    if (open >= 0) {
        // 7 is the length of "<title>", so the closing tag is looked for after the opening one and
        // the old text between them is replaced.
        const qsizetype close = findTag(lower, "</title>", open + 7);
        if (close < 0)
            return Rewrite::NoPlace;
        page.replace(open + 7, close - open - 7, value);
        return Rewrite::Done;
    }
    // Only the exact "<head>" tag matches, letter case aside; a head tag with attributes is not
    // found and gives NoPlace.
    const qsizetype head = findTag(lower, "<head>");
    if (head < 0)
        return Rewrite::NoPlace;
    page.insert(head + 6, "<title>" + value + "</title>");
    return Rewrite::Done;
}

namespace {

Rewrite rewriteFile(const QString& file, Rewrite (*rewrite)(QByteArray&, const QString&),
                    const QString& value) {
    // A read failure throws out of here before anything is written.
    QByteArray page = RegularFile::readOrThrow(file);
    const Rewrite result = rewrite(page, value);
    // The file is written only when the page changed, so NoTitle and NoPlace leave it untouched.
    if (result == Rewrite::Done)
        TextFile::writeBytes(file, page);
    return result;
}

} // namespace

Rewrite setAuthorInFile(const QString& file, const QString& author) {
    return rewriteFile(file, setAuthor, author);
}

Rewrite setTitleInFile(const QString& file, const QString& title) {
    return rewriteFile(file, setTitle, title);
}

bool isPlainFileName(const QString& name) {
    // A backslash is refused along with "/" on every platform, and only the exact names "." and
    // ".." are refused, so "..." passes.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString unsafeNameWarning(const QString& name) {
    return QStringLiteral("Имя \"") + name +
           QStringLiteral("\" недопустимо: оно не может содержать \"/\" или \"\\\" и не может "
                          "быть \".\" или \"..\".");
}

QString folderExistsWarning(const QString& name) {
    return QStringLiteral("Папка ") + name +
           QStringLiteral(" существует\r\nИзмените название папки");
}

} // namespace ServiceRules
