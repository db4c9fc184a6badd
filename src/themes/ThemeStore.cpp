/*
 * Handles book themes as a pair of folders, "images" and "styles". Themes are copied between the
 * stored themes, the working theme in the system folder and the sections of the library. Copies go
 * through FileOperation::runQuiet, which is always given only the theme folders that exist in the
 * source, so a theme with one folder copies one. The usual order is loadIntoWorking to fill the
 * working theme, then applyTo for one section or for each folder catalogFolders returns, then
 * hideThemeFolders over the library. The message builders only format the result.
 */
#include "ThemeStore.h"

#include "FileOperation.h"
#include "HiddenAttribute.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList kThemeFolders{QStringLiteral("images"), QStringLiteral("styles")};

// The folder is taken by value and gets a trailing slash only when it lacks one, so "a" and "a/"
// both lead to "a/images".
QString slashed(QString folder) {
    if (!folder.endsWith(u'/'))
        folder.append(u'/');
    return folder;
}

// The theme folders that exist in the folder.
QStringList themeFoldersIn(const QString& folder) {
    // Results follow the order of kThemeFolders, images before styles; the list is empty when
    // neither folder exists.
    QStringList out;
    for (const QString& name : kThemeFolders)
        if (QFileInfo(slashed(folder) + name).isDir())
            out.append(slashed(folder) + name);
    return out;
}

// The size check guards the index. "01,Name" has a comma at index 2 and counts as a section, while
// "ab" or "Name" do not.
bool isSectionName(const QString& name) {
    return name.size() > 2 && name[2] == u',';
}

} // namespace

namespace ThemeStore {

QStringList entries(const QString& systemFolder) {
    QDir dir(slashed(systemFolder) + QStringLiteral("themes"));
    QStringList names = dir.entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    // The case-insensitive sort puts "b" between "A" and "C". Hidden and system entries are listed
    // too, and a missing themes folder gives an empty list.
    names.sort(Qt::CaseInsensitive);
    return names;
}

void loadIntoWorking(const QString& systemFolder, const QString& source) {
    const QStringList folders = themeFoldersIn(source);
    if (!folders.isEmpty())
        FileOperation::runQuiet(FileOperation::Op::Copy, folders, systemFolder);
}

void applyTo(const QString& systemFolder, const QString& folder) {
    const QStringList folders = themeFoldersIn(systemFolder);
    // An empty working theme copies nothing and hides nothing.
    if (folders.isEmpty())
        return;
    // Hidden before they are made, so a copy stopped part way never shows them in the trees.
    for (const QString& name : kThemeFolders)
        if (QFileInfo(slashed(systemFolder) + name).isDir() ||
            QFileInfo(slashed(folder) + name).isDir())
            HiddenAttribute::setHidden(slashed(folder) + name);
    FileOperation::runQuiet(FileOperation::Op::Copy, folders, folder);
}

QStringList catalogFolders(const QString& catalog) {
    QStringList out;
    const QString base = slashed(catalog);
    const QStringList hidden = HiddenAttribute::listedNames(catalog);
    // Names that HiddenAttribute lists, and the theme folders themselves, are skipped. Because
    // QDir::Hidden is not passed, entries hidden by the file system are left out as well.
    QStringList names = QDir(catalog).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names)
        if (!hidden.contains(name) && !kThemeFolders.contains(name))
            out.append(base + name);
    return out;
}

void hideThemeFolders(const QString& libraryRoot) {
    const QDir root(libraryRoot);
    // Walks two levels, catalog then section, and both names must pass isSectionName. QDir::Hidden
    // lets hidden catalogs and sections be visited too. For example, root/01,A/02,B/styles is
    // hidden, but root/A/02,B/styles is not.
    for (const QString& catalog :
         root.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!isSectionName(catalog))
            continue;
        const QDir cat(Paths::childPath(root.path(), catalog));
        for (const QString& section :
             cat.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!isSectionName(section))
                continue;
            const QDir sec(Paths::childPath(cat.path(), section));
            for (const QString& name : kThemeFolders)
                if (sec.exists(name))
                    HiddenAttribute::setHidden(Paths::childPath(sec.path(), name));
        }
    }
}

// The second line shared by both messages, appended after a CR LF.
static QString hiddenLine() {
    return QStringLiteral("Для папок тем установлены атрибуты \"скрытый\"");
}

QString sectionDoneMessage(const QString& section, const QString& theme) {
    return QStringLiteral("Для раздела ") + section + QStringLiteral(" установлена тема ") + theme +
           QStringLiteral("\r\n") + hiddenLine();
}

QString catalogDoneMessage(const QString& catalog, const QString& theme) {
    return QStringLiteral("Для всех разделов каталога ") + catalog +
           QStringLiteral(" установлена тема ") + theme + QStringLiteral("\r\n") + hiddenLine();
}

} // namespace ThemeStore
