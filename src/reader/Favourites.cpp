/*
 * Stores the favourites as three parallel line files handled together by FileGroup under one
 * commit record, with every path built from the system folder passed in. add is load followed by
 * writeRows, so appending one row rereads all three files and rewrites them whole.
 */
#include "Favourites.h"

#include "FileGroup.h"
#include "HistoryJournal.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString fileIn(const QString& systemFolder, int n) {
    return QDir(systemFolder).filePath(QStringLiteral("Best%1.txt").arg(n));
}

QStringList filesIn(const QString& systemFolder) {
    return {fileIn(systemFolder, 1), fileIn(systemFolder, 2), fileIn(systemFolder, 3)};
}

QString recordIn(const QString& systemFolder) {
    return QDir(systemFolder).filePath(QStringLiteral("Best.commit"));
}

} // namespace

namespace Favourites {

bool exists(const QString& systemFolder) {
    // A save cut short may have the first file still set aside.
    FileGroup::recover(recordIn(systemFolder), filesIn(systemFolder));
    return QFileInfo::exists(fileIn(systemFolder, 1));
}

QList<BookRow> load(const QString& systemFolder) {
    const QList<QStringList> lists =
        FileGroup::readLines(recordIn(systemFolder), filesIn(systemFolder));
    // FileGroup returns one list per file in filesIn order, so rowsFromColumns gets titles,
    // authors and paths in that order.
    return rowsFromColumns(lists.at(0), lists.at(1), lists.at(2));
}

bool add(const QString& systemFolder, const BookRow& row) {
    QList<BookRow> rows = load(systemFolder);
    for (const BookRow& stored : rows)
        if (stored.caption == row.caption)
            return false;
    BookRow added;
    // Each stored field is joined to one line so that line n of every file stays row n.
    added.caption = TextFile::oneLine(HistoryJournal::titleFromCaption(row.caption));
    added.author = TextFile::oneLine(row.author);
    added.path = TextFile::oneLine(row.path);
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
    // The three lists get one entry per row and so are equally long, whatever the rows hold.
    FileGroup::writeLines(recordIn(systemFolder), filesIn(systemFolder), {titles, authors, paths});
}

void clear(const QString& systemFolder) {
    FileGroup::remove(recordIn(systemFolder), filesIn(systemFolder));
}

} // namespace Favourites
