#pragma once

#include "BookRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The library-wide listings and clean-ups. They share one walk that follows only numbered
// folders (a comma as the third character of the name): the numbered folders of the library
// root are its catalogs, the numbered folders of a catalog its sections. Sections named
// otherwise still work in the trees and the table, but the walk does not see them.
namespace LibraryListing {

// Full paths of the numbered sub-folders of a folder, in the order the file system gives them.
QStringList ListNumberedFolders(const QString& folder);

struct Walk {
    QStringList catalogs;
    QStringList sections; // catalog by catalog
};
Walk walkLibrary(const QString& libraryRoot);

// Deletes every "*.ini" of the section other than its own settings file (the folder's name plus
// ".ini", letter case distinguished) and adds one to *deleted for each attempt. Returns the path
// of the own settings file, empty when the section has none.
QString PruneSectionSettings(const QString& sectionPath, int* deleted = nullptr);

// The full list of books: the walk, a prune of every section, then the rows of every own
// settings file in walk order, with the section folder's name in the folder column.
// progress(done, total) after each section.
struct FullList {
    QList<BookRow> rows;
    int deleted = 0;
};
FullList fullList(const QString& libraryRoot,
                  const std::function<void(int done, int total)>& progress = {});

// Deletes the stray settings files of every section of the walk; the report says how many.
struct Counts {
    int catalogs = 0;
    int sections = 0;
    int changed = 0; // settings files deleted, or theme folders hidden
};
Counts deleteOldSettings(const QString& libraryRoot);
QString deleteOldSettingsMessage(const Counts& counts);

// Gives the hidden attribute to every entry named "images" or "styles" of every section.
Counts hideThemeFolders(const QString& libraryRoot);
QString hideThemeFoldersMessage(const Counts& counts);

// The file names of the ".htm" pages of a folder whose title is empty (the title-error search).
QStringList untitledPages(const QString& folder);

// The page that lists the table: its lines (written with CR LF in 1251), the name of the file on
// the desktop and the message shown after saving it.
struct ListPage {
    QString name;          // what the header shows, without its two leading blanks
    QString countCaption;  // the caption before the count
    QString count;         // the count as the table's label shows it
    QString windowCaption; // the program window's caption
    QList<BookRow> rows;   // in display order
};
QStringList listPageLines(const ListPage& page);
QString listPageFileName(const QString& name);
QString listPageSavedMessage(const QString& name);

} // namespace LibraryListing
