#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// List files that change together, line n of each belonging to one entry (the journal's
// History1-3.txt, the favourites' Best1-3.txt). A save writes every file aside ("<name>.new"),
// then a small commit record, then moves each file into place and removes the record. Reading
// first finishes a commit whose record is there and drops files set aside without one, so after
// a crash at any point the files read are all the old ones or all the new ones. The files keep
// their names and formats; the record and the files set aside are extra files beside them.
namespace FileGroup {

// The lines of each file (an absent file gives none), after finishing or dropping an
// interrupted save; when a commit cannot be finished, the files set aside are read in place
// of the ones they replace. Never throws: a file that cannot be read gives no lines.
QList<QStringList> readLines(const QString& record, const QStringList& files);
// Replaces the files (1251, CR LF after every line; a line break inside a line becomes a
// blank, so line n stays entry n) together; throws IoError, and a save that
// fails before its record is written leaves the old files.
void writeLines(const QString& record, const QStringList& files, const QList<QStringList>& lines);
// Deletes the files, a pending commit first, the first file (the one that rules the entry
// count) before the others.
void remove(const QString& record, const QStringList& files);
// Finishes or drops an interrupted save; false when a commit record stays (a move failed).
bool recover(const QString& record, const QStringList& files);

} // namespace FileGroup
