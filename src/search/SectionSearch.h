#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// The search over the books of a section: highlighted copies of the books and the result pages
// (a two-frame page, the summary and numbered pages of at most 100 entries) in a results folder.
// Books are scanned as raw 1251 bytes, line by line, markup included.

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    // Whether the next books are read and scanned on a second thread while the calling thread
    // writes (the default). Without it every book is read when its turn comes; both give the
    // same files.
    bool readAhead = true;
};

struct SearchBook {
    QString caption;  // the row caption shown in the entries
    QString filePath; // full native path of the book file
};

struct SearchOutcome {
    qint64 total = 0;       // accepted occurrences in all books
    int resultPages = 1;    // number of "FindResult N.htm" pages written
    bool cancelled = false; // stopped by the cancel flag; nothing of it is left in the folder
};

// Writes FindExplore.htm (the frameset) into the results folder, which must exist.
// Throws IoError.
void WriteFindExplore(const QString& resultsFolder);

// Scans every book in order and writes into the results folder (which exists and is empty):
// one highlighted copy per book under the book's file name, "FindResult N.htm" and
// FindStart.htm. A missing book file (or a folder of its name) is scanned as empty; books are
// read through RegularFile, so a pipe named like a book is refused instead of waited on.
// progress(total) is called after each book. Throws IoError when a book cannot be read or a
// page cannot be written. The next books are read and scanned on a second thread; progress is
// called and every file is written from the calling thread, in the books' order.
// When *cancel is true before a book (the caller sets it, from progress or from another
// thread), the search stops there, removes every file it wrote and FindExplore.htm, and returns
// with cancelled set: the folder is left empty, with no partial result pages.
SearchOutcome RunSectionSearch(const QList<SearchBook>& books, const QString& text,
                               const SearchOptions& options, const QString& resultsFolder,
                               const QString& sectionName,
                               const std::function<void(qint64)>& progress = {},
                               const std::atomic<bool>* cancel = nullptr);

// Highlights the accepted occurrences of needle in one line of raw 1251 bytes and appends the
// result to out; the anchors are numbered from firstAnchor. Returns the number accepted.
// The scan starts at the line's second byte; after an accepted occurrence the next two bytes
// never start another, after a rejected one (whole word) the next byte does not.
int HighlightLine(QByteArrayView line, QByteArrayView needle, const SearchOptions& options,
                  qint64 firstAnchor, QByteArray& out);

// The search text as it appears in the summary: 1251 bytes with < > & " written as entities.
QByteArray SummaryText(const QString& text);
