#include "Favourites.h"

#include "HistoryJournal.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString fileIn(const QString& systemFolder, int n) {
    return QDir(systemFolder).filePath(QStringLiteral("Best%1.txt").arg(n));
}

} // namespace

namespace Favourites {

bool exists(const QString& systemFolder) {
    return QFileInfo::exists(fileIn(systemFolder, 1));
}

QList<BookRow> load(const QString& systemFolder) {
    const QStringList titles = TextFile::readLinesIfExists(fileIn(systemFolder, 1));
    const QStringList authors = TextFile::readLinesIfExists(fileIn(systemFolder, 2));
    const QStringList paths = TextFile::readLinesIfExists(fileIn(systemFolder, 3));
    return rowsFromColumns(titles, authors, paths);
}

bool add(const QString& systemFolder, const BookRow& row) {
    QList<BookRow> rows = load(systemFolder);
    for (const BookRow& stored : rows)
        if (stored.caption == row.caption)
            return false;
    BookRow added;
    added.caption = HistoryJournal::titleFromCaption(row.caption);
    added.author = row.author;
    added.path = row.path;
    rows.append(added);
    writeRows(systemFolder, rows);
    return true;
}

void writeRows(const QString& systemFolder, const QList<BookRow>& rows) {
    QStringList titles, authors, paths;
    for (const BookRow& row : rows) {
        titles.append(row.caption);
        authors.append(row.author);
        paths.append(row.path);
    }
    TextFile::writeLines(fileIn(systemFolder, 1), titles);
    TextFile::writeLines(fileIn(systemFolder, 2), authors);
    TextFile::writeLines(fileIn(systemFolder, 3), paths);
}

void clear(const QString& systemFolder) {
    for (int n = 1; n <= 3; ++n)
        QFile::remove(fileIn(systemFolder, n));
}

} // namespace Favourites
