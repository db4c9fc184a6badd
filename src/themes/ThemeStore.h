#pragma once

#include <QString>
#include <QStringList>

// The book themes: a theme is a "styles" and an "images" folder. The stored themes lie in
// system/themes (one folder each, named as shown), the working theme in system/styles and
// system/images, and every section folder carries its own hidden copy.
namespace ThemeStore {

// The entries of system/themes, folders and stray files alike, sorted by name.
QStringList entries(const QString& systemFolder);
// Copies the "images" and "styles" folders of the source folder (a stored theme or a section)
// over the working theme. Folders that the source lacks are left as they are.
void loadIntoWorking(const QString& systemFolder, const QString& source);
// Copies the working theme into the folder and hides the two copied folders.
void applyTo(const QString& systemFolder, const QString& folder);
// The folders that a catalog's theme goes into: its visible sub-folders, in the order of the
// section tree.
QStringList catalogFolders(const QString& catalog);
// Hides every "images" and "styles" entry of every section (a folder whose name has a comma as
// its third character) of every catalog of the library.
void hideThemeFolders(const QString& libraryRoot);

// "Для раздела <section> установлена тема <theme>\r\n..." and the catalog's message.
QString sectionDoneMessage(const QString& section, const QString& theme);
QString catalogDoneMessage(const QString& catalog, const QString& theme);

} // namespace ThemeStore
