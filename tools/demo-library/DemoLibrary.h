#pragma once

#include <QString>
#include <QStringList>

class SwordSource;

// Lays out the demo library in a folder: three catalogs of commentaries, their sections with
// settings files and themes, the help pages and a first list of favourites.
namespace DemoLibrary {

struct Summary {
    int catalogs = 0;
    int sections = 0;
    int books = 0;
};

// The SWORD modules the demo library is built from.
QStringList requiredModules();

// Writes the library under root. Content folders are written anew; an existing system folder
// is left alone, and the favourites are written only when it holds none yet.
// Throws IoError when a file cannot be written.
Summary build(const SwordSource& source, const QString& root);

} // namespace DemoLibrary
