/*
 * Holds the history as three parallel public lists and moves them to and from three line files
 * through FileGroup, which reads and writes them together under one commit record. New entries
 * reach insert either from a table row or from a page file whose title and author are cut out of
 * its raw bytes. rows() numbers the entries for the table, and titleFromCaption strips that number
 * again.
 */
#include "HistoryJournal.h"

#include "Cp1251.h"
#include "FileGroup.h"
#include "IoError.h"
#include "Paths.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

QString fileIn(const QString& systemFolder, int n) {
    return QDir(systemFolder).filePath(QStringLiteral("History%1.txt").arg(n));
}

QStringList filesIn(const QString& systemFolder) {
    return {fileIn(systemFolder, 1), fileIn(systemFolder, 2), fileIn(systemFolder, 3)};
}

QString recordIn(const QString& systemFolder) {
    return QDir(systemFolder).filePath(QStringLiteral("History.commit"));
}

// Makes the list as long as the titles: empty fields added, surplus dropped.
void fitTo(QStringList& list, qsizetype length) {
    // Example: with 3 titles, 5 authors are cut to 3, and a single path gets two empty paths after
    // it.
    if (list.size() > length)
        list.resize(length);
    while (list.size() < length)
        list.append(QString());
}

} // namespace

QString HistoryJournal::titleFromCaption(const QString& caption) {
    // A caption "01. Title" has '.' at index 2, so the text from index 4, "Title", is returned;
    // any caption under 3 characters or without that dot comes back unchanged.
    return caption.size() >= 3 && caption.at(2) == u'.' ? caption.mid(4) : caption;
}

void HistoryJournal::load(const QString& systemFolder) {
    QList<QStringList> lists = FileGroup::readLines(recordIn(systemFolder), filesIn(systemFolder));
    // a and p refer into lists, so fitTo pads them in place; afterwards a.at(i) and p.at(i) exist
    // for every i the loop reaches.
    const QStringList t = lists.at(0);
    QStringList& a = lists[1];
    QStringList& p = lists[2];
    fitTo(a, t.size());
    fitTo(p, t.size());
    titles.clear();
    authors.clear();
    paths.clear();
    QSet<QString> seen;
    // Entries are taken in file order and the first copy of a title wins; a skipped repeat does
    // not count toward the 50.
    for (qsizetype i = 0; i < t.size() && titles.size() < kMaxEntries; ++i) {
        if (seen.contains(t.at(i)))
            continue;
        seen.insert(t.at(i));
        titles.append(t.at(i));
        authors.append(a.at(i));
        paths.append(p.at(i));
    }
}

void HistoryJournal::save(const QString& systemFolder) const {
    FileGroup::writeLines(recordIn(systemFolder), filesIn(systemFolder), {titles, authors, paths});
}

bool HistoryJournal::insert(const QString& rawTitle, const QString& author, const QString& path) {
    // An entry is one line of each file: a title or author that spans lines is joined.
    const QString title = TextFile::oneLine(rawTitle);
    // The duplicate test uses the joined title, the same form that gets stored.
    if (titles.contains(title))
        return false;
    titles.prepend(title);
    authors.prepend(TextFile::oneLine(author));
    paths.prepend(TextFile::oneLine(path));
    while (titles.size() > kMaxEntries) {
        titles.removeLast();
        authors.removeLast();
        paths.removeLast();
    }
    return true;
}

bool HistoryJournal::recordTableRow(const BookRow& row) {
    return insert(titleFromCaption(row.caption), row.author, row.path);
}

bool HistoryJournal::recordPage(const QString& currentPageAddress, const QString& programFolder) {
    const QString file = Paths::localPathFromAddress(currentPageAddress);
    if (file.isEmpty())
        return false;
    QByteArray bytes;
    try {
        bytes = TextFile::readBytes(file);
    } catch (const IoError&) {
        return false;
    }
    // Offsets in the lower-cased copy are offsets in the file (one byte a character).
    const QByteArray lower = Cp1251::toLower(bytes);
    const qsizetype titleOpen = lower.indexOf("<title>");
    const qsizetype titleClose = lower.indexOf("</title>");
    const qsizetype commentOpen = lower.indexOf("<!--");
    const qsizetype commentClose = lower.indexOf("-->");

    const auto between = [&bytes](qsizetype start, qsizetype end) {
        // A missing close tag gives index -1, below any start, so the field comes out empty.
        if (end < start || start > bytes.size())
            return QString();
        return Cp1251::decode(QByteArrayView(bytes).sliced(start, end - start));
    };
    const QString title =
        titleOpen >= 0 ? between(titleOpen + 7, titleClose) : Paths::fileName(file);
    const QString author =
        commentOpen >= 0 ? between(commentOpen + 9, commentClose) : QStringLiteral("Автор");
    return insert(title, author, Paths::toStored(programFolder, file));
}

QList<BookRow> HistoryJournal::rows() const {
    QList<BookRow> out;
    out.reserve(titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        BookRow row;
        // The number is index + 1 padded to two digits: index 0 gives "01. ", index 9 gives "10.
        // ".
        row.caption = QStringLiteral("%1. ").arg(i + 1, 2, 10, QLatin1Char('0')) + titles.at(i);
        row.author = authors.value(i);
        row.path = paths.value(i);
        row.picture = 2;
        out.append(std::move(row));
    }
    return out;
}

void HistoryJournal::clear(const QString& systemFolder) {
    titles.clear();
    authors.clear();
    paths.clear();
    FileGroup::remove(recordIn(systemFolder), filesIn(systemFolder));
}
