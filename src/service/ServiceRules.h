#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The rules of the library file manager, apart from any widget.
namespace ServiceRules {

// The name of a new catalog or section: its ordinal, counted from 1 among the visible siblings
// it joins, two digits at least, a comma, then the typed name ("04,Проповеди", "12,Письма").
QString ordinalName(int ordinal, const QString& name);
// The ordinal a new folder takes in this folder: its visible sub-folders plus one (hidden
// folders, the program's own working folders among them, are not counted).
int nextOrdinal(const QString& folder);

// The type column of a list row: folders get "0 " before their type name so that they sort
// first. The type name of a file comes from its MIME description.
QString folderTypeName();
QString typeColumn(bool isFolder, const QString& typeName);

// The rows of a list before sorting: name and type column.
struct Entry {
    QString name;
    QString type;
    bool folder = false;
};
// The entries of a folder as the lists show them ("." and ".." left out, hidden entries only
// while showHidden), sorted by type then by name (character codes, case distinguished).
QList<Entry> listFolder(const QString& folder, bool showHidden);
// Sorts by one column only (0 name, 1 type), by character codes, stable.
void sortEntries(QList<Entry>& entries, int column);

// The caption of the row that stands for an empty folder; it is never a file.
inline const QString kEmptyFolderRow = QStringLiteral("Папка пуста");

// Extension tests, letter case distinguished: a page viewed in the panel's web view, a file sent
// to the text editor.
bool opensInViewer(const QString& name);
bool opensInEditor(const QString& name);

// Drag and drop between the four controls of the file manager.
enum class Control { LibraryList, ExplorerList, SectionTree, ExplorerTree, Other };
enum class DropAction { None, Copy, Move };
// What a drop does: None when the target does not take that source; Move with Ctrl held.
DropAction dropAction(Control source, Control target, bool ctrlHeld);

// The title and author of a book page, rewritten in its bytes (1251).
enum class Rewrite { Done, NoTitle, NoPlace };
// The author goes between the first "<!--" and the first "-->"; without a comment,
// "<!--" + author + "-->" goes right after the first "</title>". No "</title>" gives NoTitle and
// leaves the bytes alone. Tags are found with letter case ignored.
Rewrite setAuthor(QByteArray& page, const QString& author);
// The name goes between the first "<title>" and the first "</title>"; without a title,
// "<title>" + name + "</title>" goes right after the first "<head>"; with neither, NoPlace and
// the bytes are left alone.
Rewrite setTitle(QByteArray& page, const QString& title);
// The same on a page's file, which is replaced whole when the rewrite is Done and left alone
// otherwise; throws IoError when it cannot be read or written.
Rewrite setAuthorInFile(const QString& file, const QString& author);
Rewrite setTitleInFile(const QString& file, const QString& title);

// Whether a typed file name stays inside its folder: not empty, not "." or "..", no "/" or "\".
bool isPlainFileName(const QString& name);
// The warnings for a typed name that would leave its folder and for a folder that exists.
QString unsafeNameWarning(const QString& name);
QString folderExistsWarning(const QString& name);

} // namespace ServiceRules
