#pragma once

#include "BookRow.h"

#include <QList>
#include <QString>
#include <QStringList>

// The journal of the last 50 distinct books opened, newest first, kept in system/History1.txt
// (titles), History2.txt (authors) and History3.txt (paths relative to the program folder).
// The three lists always have the same length, at most 50, and no two titles are equal; every
// field is one line (a title or author that spans lines is joined with blanks), and the three
// files change together (FileGroup, record system/History.commit), so line n of each file is
// always entry n, also after a crash during a save.
class HistoryJournal {
public:
    static constexpr int kMaxEntries = 50;

    QStringList titles, authors, paths; // index 0 newest

    // Reads the files that exist, after finishing or dropping an interrupted save. The titles
    // file rules the length: missing authors and paths
    // are empty, surplus lines are ignored; a repeated title and entries beyond 50 are dropped.
    void load(const QString& systemFolder);
    // Writes all three files together, an empty file for an empty list; throws IoError.
    void save(const QString& systemFolder) const;

    // Puts the entry (its fields made one line each) on top unless its title is journalled already
    // (then nothing changes, not even the order); the oldest entry falls out beyond 50. False when
    // the title exists.
    bool insert(const QString& title, const QString& author, const QString& path);
    // A table row: its caption loses the first four characters when the third is "." (a
    // journal caption "01. title"); author and path as they stand.
    bool recordTableRow(const BookRow& row);
    // A page opened in a book view: reads the file and takes its title (the text behind the
    // first "<title>" up to the first "</title>", tags found in any letter case; the file name
    // when there is no "<title>"), its author (from the 10th character of the first "<!--" up
    // to the first "-->"; "Автор" when there is no "<!--"; empty when the end lies before the
    // start) and its path relative to the program folder. A page that cannot be read (not a
    // local file, gone) records nothing: false.
    bool recordPage(const QString& currentPageAddress, const QString& programFolder);

    // Table rows: "01. title" … "50. title", picture 2, author, path.
    QList<BookRow> rows() const;
    // Empties the lists and deletes the files that exist.
    void clear(const QString& systemFolder);

    // The journal rule on a table caption.
    static QString titleFromCaption(const QString& caption);
};
