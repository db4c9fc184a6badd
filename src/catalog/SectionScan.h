#pragma once

#include "BookRow.h"

#include <QList>
#include <QString>
#include <QStringList>

// Whether a name is a book file name: it ends in ".htm" or ".html", letter case ignored, as the
// Windows pattern "*.htm" matches (it also admits ".html" and is blind to case).
bool isBookFileName(const QString& name);

// The number of entries of the section that the scan lists as books: every entry with a book
// file name that is not a folder (hidden ones included). A folder named "x.htm" is not counted,
// so that the table of a section holding one stays in step with its settings file instead of
// being rebuilt at every click.
int CountSectionFiles(const QString& sectionPath);

struct ScanResult {
    QList<BookRow> rows;    // in file name order
    QStringList unreadable; // names of book files that could not be read
};

// Reads every book file of the section once and lists it: title and author by the book file
// conventions, path = the section relative to the program folder, "\" and the file name.
// A book without a title is listed with the missing-title caption, "Нет информации" and the
// help page's path, picture 1. A file that cannot be read (a dangling link, a pipe or device, no
// permission) is listed the same way and its name goes into `unreadable`; the scan goes on.
ScanResult ScanSectionBooks(const QString& sectionPath, const QString& programFolder);
