// The file manager's operations: copy, move, delete and rename rows and folders, and create
// catalogs, sections and folders.

#include "ServicePanel.h"

#include "Paths.h"

#include "Dialogs.h"
#include "FileOperationDialogs.h"
#include "FolderTree.h"
#include "LibraryListing.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>

namespace {

const QString kNewFolderTitle = QStringLiteral("Cоздание папки");
const QString kNewFolderPreset = QStringLiteral("Новая папка");

} // namespace

// Returns the result of FileOperation::run, or Done without any dialog when there are no sources.
// Holding Shift at the moment of the call passes toTrash as false. Aborted and Failed each show a
// warning, and the result code is still returned.
int ServicePanel::runOperation(FileOperation::Op op, const QStringList& sources,
                               const QString& target) {
    if (sources.isEmpty())
        return FileOperation::Done;
    const bool toTrash = !(QApplication::keyboardModifiers() & Qt::ShiftModifier);
    FileOperationDialogs ui(dlg, this);
    const int result = FileOperation::run(op, sources, target, ui, toTrash);
    if (result == FileOperation::Aborted)
        dlg.warning(QStringLiteral("Выполнение прервано пользователем"));
    else if (result == FileOperation::Failed)
        dlg.warning(
            QStringLiteral("Ошибка операции\r\nВозможно файл используется другим приложением"));
    return result;
}

// Rereads both trees and both lists after a change on disk. The section tree's root caption is set
// again after its refresh.
void ServicePanel::afterTransfer() {
    ShellTreeView3->refresh();
    ShellTreeView12->refresh();
    resetSectionRootCaption();
    FillLibraryList();
    FillExplorerList();
}

// Sends the opposite side's selected rows into this side's folder. Nothing happens when the
// destination side has no folder. For example, toLibrary=true takes ListViewW's rows from
// ExplorerFolder into LibraryFolder.
void ServicePanel::transfer(FileOperation::Op op, bool toLibrary) {
    const Side from = side(!toLibrary);
    const Side to = side(toLibrary);
    if (to.folder.isEmpty())
        return;
    runOperation(op, selectedPaths(from.list, from.folder), to.folder);
    afterTransfer();
}

// Only the affected side's tree and list are refreshed. Nothing is done when no row is selected.
void ServicePanel::deleteRows(bool library) {
    const Side s = side(library);
    const QStringList sources = selectedPaths(s.list, s.folder);
    if (sources.isEmpty())
        return;
    runOperation(FileOperation::Op::Delete, sources, QString());
    s.tree->refresh();
    resetSectionRootCaption();
    fillSide(library);
}

// Renames the selected row within its folder. A cancel or an unchanged name skips the rename, and
// an unsafe name is refused with a warning. The list is refilled in every case.
void ServicePanel::renameRow(bool library) {
    const Side s = side(library);
    const QString name = selectedName(s.list);
    if (name.isEmpty())
        return;
    bool ok = false;
    const QString newName =
        library ? dlg.inputLine(QStringLiteral("Переименование файла"),
                                QStringLiteral("Введите новое название файла\r\nвместе с "
                                               "расширеним файла."),
                                name, &ok)
                : dlg.inputLine(QStringLiteral("Переименование Web-страницы"),
                                QStringLiteral("Введите новое название страницы\r\nвместе с "
                                               "расширеним файла."),
                                name, &ok);
    if (ok && newName != name) {
        if (!ServiceRules::isPlainFileName(newName))
            dlg.warning(ServiceRules::unsafeNameWarning(newName));
        else
            FileOperation::runQuiet(FileOperation::Op::Rename, {Paths::childPath(s.folder, name)},
                                    newName);
    }
    fillSide(library);
}

// Renames the folder of the last tree popup (st.PopupFolderPath). An empty path or the tree's root
// is left alone.
void ServicePanel::renameFolder(FolderTree* tree) {
    const QString path = st.PopupFolderPath;
    if (path.isEmpty() || path == tree->rootPath())
        return;
    bool ok = false;
    const QString oldName = QFileInfo(path).fileName();
    const QString newName =
        dlg.inputLine(QStringLiteral("Переименование папки"),
                      QStringLiteral("Введите новое название папки."), oldName, &ok);
    if (!ok || newName == oldName)
        return;
    if (!ServiceRules::isPlainFileName(newName)) {
        dlg.warning(ServiceRules::unsafeNameWarning(newName));
        return;
    }
    FileOperation::runQuiet(FileOperation::Op::Rename, {path}, newName);
    tree->refresh();
    if (tree == ShellTreeView12)
        resetSectionRootCaption();
}

// The typed name is checked before any ordinal is added. An existing folder is refused rather than
// reused. For example, with ordinal set and "X" typed, the name becomes
// ordinalName(nextOrdinal(parent), "X").
QString ServicePanel::makeFolder(const QString& parent, const QString& prompt, bool ordinal) {
    bool ok = false;
    const QString typed = dlg.inputLine(kNewFolderTitle, prompt, kNewFolderPreset, &ok);
    if (!ok)
        return QString();
    if (!ServiceRules::isPlainFileName(typed)) {
        dlg.warning(ServiceRules::unsafeNameWarning(typed));
        return QString();
    }
    const QString name =
        ordinal ? ServiceRules::ordinalName(ServiceRules::nextOrdinal(parent), typed) : typed;
    const QString path = Paths::childPath(parent, name);
    if (QFileInfo::exists(path)) {
        dlg.warning(ServiceRules::folderExistsWarning(name));
        return QString();
    }
    QDir().mkdir(path);
    return path;
}

// Copies system/styles and system/images into the folder without any dialog.
void ServicePanel::copyThemeFolders(const QString& folder) {
    FileOperation::runQuiet(
        FileOperation::Op::Copy,
        {st.path(QStringLiteral("system/styles")), st.path(QStringLiteral("system/images"))},
        folder);
}

// A catalog is an ordinal folder under the library root. The catalog tree is refreshed and
// libraryFoldersChanged is emitted only when the folder was actually made.
void ServicePanel::createCatalog() {
    if (makeFolder(st.LibraryRoot,
                   QStringLiteral("Введите название каталога\r\nПорядковый номер будет добавлен "
                                  "автоматически"),
                   true)
            .isEmpty())
        return;
    ShellTreeView11->refresh();
    Q_EMIT libraryFoldersChanged();
}

// A section is an ordinal folder inside the catalog shown at the section tree's root. The tree is
// collapsed and refreshed before the prompt. Afterwards the new section gets the theme folders and
// is selected, and ShellTreeView12Click runs as if the user had clicked it.
void ServicePanel::createSection() {
    const QString catalog = ShellTreeView12->rootPath();
    if (catalog.isEmpty())
        return;
    ShellTreeView12->collapseAll();
    ShellTreeView12->refresh();
    resetSectionRootCaption();
    const QString path = makeFolder(
        catalog,
        QStringLiteral("Введите название раздела\r\nПорядковый номер будет добавлен автоматически"),
        true);
    if (path.isEmpty())
        return;
    copyThemeFolders(path);
    ShellTreeView12->refresh();
    ShellTreeView12->selectPath(path);
    resetSectionRootCaption();
    ShellTreeView12Click();
    Q_EMIT libraryFoldersChanged();
}

// Creates a plain folder, with the theme folders added when withThemes is set. afterTransfer then
// rereads both sides.
void ServicePanel::createFolder(const QString& parentFolder, bool withThemes) {
    if (parentFolder.isEmpty())
        return;
    const QString path = makeFolder(parentFolder, QStringLiteral("Введите название папки."), false);
    if (path.isEmpty())
        return;
    if (withThemes)
        copyThemeFolders(path);
    afterTransfer();
}

// Deletes the folder of the last tree popup; the tree's root is refused with a warning. The parent
// is selected before the refresh, so the tree leaves the deleted folder. That tree's click handler
// then runs, and only a catalog deletion emits libraryFoldersChanged.
void ServicePanel::deleteFolder(FolderTree* tree) {
    const QString path = st.PopupFolderPath;
    if (path.isEmpty())
        return;
    if (path == tree->rootPath()) {
        dlg.warning(QStringLiteral("Удаление корневой папки в дереве папок, заблокировано!"));
        return;
    }
    runOperation(FileOperation::Op::Delete, {path}, QString());
    tree->selectPath(QFileInfo(path).path());
    tree->refresh();
    if (tree == ShellTreeView11) {
        ShellTreeView11Click();
        Q_EMIT libraryFoldersChanged();
    } else if (tree == ShellTreeView12) {
        resetSectionRootCaption();
        ShellTreeView12Click();
    } else {
        ShellTreeView3Click();
    }
}

// Does nothing unless both the folder and the target are given.
void ServicePanel::copyFolder(const QString& folder, const QString& target) {
    if (folder.isEmpty() || target.isEmpty())
        return;
    runOperation(FileOperation::Op::Copy, {folder}, target);
}

// Sends the selected row to the editor only when ServiceRules::opensInEditor accepts its name.
void ServicePanel::editRow(bool library) {
    const Side s = side(library);
    const QString name = selectedName(s.list);
    if (!ServiceRules::opensInEditor(name))
        return;
    Q_EMIT editRequested(Paths::childPath(s.folder, name), QString());
}

// Reroots the explorer at the library root and selects the current library folder. It then fills
// ListViewW with the pages that LibraryListing::untitledPages finds in the resulting
// ExplorerFolder, replacing the list's usual contents.
void ServicePanel::MenErrorClick() {
    setExplorerRoot(st.LibraryRoot);
    if (!LibraryFolder.isEmpty())
        ShellTreeView3->selectPath(LibraryFolder);
    ShellTreeView3Click();
    ListViewW->clear();
    // The icon provider is built on the first call and kept for later calls.
    static const QFileIconProvider icons;
    const QStringList names = LibraryListing::untitledPages(ExplorerFolder);
    for (const QString& name : names) {
        auto* item = new QTreeWidgetItem(ListViewW, {name, QStringLiteral("HTML Document")});
        item->setIcon(0, icons.icon(QFileInfo(Paths::childPath(ExplorerFolder, name))));
    }
    // The message appears only when no page was found; otherwise SerLabel is left as it was.
    if (names.isEmpty())
        SerLabel->setText(QStringLiteral("  В данном разделе нет страниц с ошибками!"));
}
