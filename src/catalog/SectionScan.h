#pragma once

#include "BookRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Whether a name is a book file name: it ends in ".htm" or ".html", letter case ignored, as the
// Windows pattern "*.htm" matches (it also admits ".html" and is blind to case).
bool isBookFileName(const QString& name);

// The number of entries of the section that the scan lists as books: every entry with a book
// file name that is not a folder (hidden ones included). A folder named "x.htm" is not counted,
// so that the table of a section holding one stays in step with its settings file instead of
// being rebuilt at every click. One pass over the folder's entries: nothing is sorted, and only
// links (and entries of unknown type) are looked at further.
int CountSectionFiles(const QString& sectionPath);

struct ScanResult {
    QList<BookRow> rows;    // in file name order
    QStringList unreadable; // names of book files that could not be read
    bool cancelled = false; // stopped by the cancel flag: rows hold only the books read before
};

// Reads every book file of the section once and lists it: title and author by the book file
// conventions, path = the section relative to the program folder, "\" and the file name.
// A book without a title is listed with the missing-title caption, "Нет информации" and the
// help page's path, picture 1. A file that cannot be read (a dangling link, a pipe or device, no
// permission) is listed the same way and its name goes into `unreadable`; the scan goes on.
// Files are read through RegularFile, so a pipe never blocks the scan.
// progress(done, total) is called after each book (a caller that repaints from it keeps its own
// pace). When *cancel becomes true the scan stops before the next book and says so; what was
// read is not to be written anywhere.
ScanResult ScanSectionBooks(const QString& sectionPath, const QString& programFolder,
                            const std::function<void(int done, int total)>& progress = {},
                            const std::atomic<bool>* cancel = nullptr);
