// Drag and drop between the file manager's lists and trees, and the events of its links.

#include "ServicePanel.h"

#include "FolderTree.h"
#include "UserFolders.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>

using ServiceRules::Control;

namespace {

// A drag inside the file manager carries the control it started from.
const QString kDragFormat = QStringLiteral("application/x-dedeved-service");

Control dragSource(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(kDragFormat))
        return Control::Other;
    const int value = mime->data(kDragFormat).toInt();
    return value >= 0 && value <= int(Control::Other) ? Control(value) : Control::Other;
}

} // namespace

// Maps a watched object to its role in the file manager. The widget and its viewport both match,
// because mouse and drop events on these item views arrive at the viewport. All four controls are
// dereferenced here, which is why eventFilter does nothing of its own until built_ is set.
Control ServicePanel::controlOf(const QObject* widget) const {
    if (widget == ListViewV || widget == ListViewV->viewport())
        return Control::LibraryList;
    if (widget == ListViewW || widget == ListViewW->viewport())
        return Control::ExplorerList;
    if (widget == ShellTreeView12 || widget == ShellTreeView12->viewport())
        return Control::SectionTree;
    if (widget == ShellTreeView3 || widget == ShellTreeView3->viewport())
        return Control::ExplorerTree;
    return Control::Other;
}

// Carries out an accepted drop. Both tree selections are read before anything changes, because
// setCurrentItem below moves the target tree's selection. A list's rows belong to the folder that
// was selected before the drop.
void ServicePanel::handleDrop(Control source, Control target, QTreeWidgetItem* node, bool move) {
    const FileOperation::Op op = move ? FileOperation::Op::Move : FileOperation::Op::Copy;
    const QString sectionBefore = ShellTreeView12->selectedPath();
    const QString explorerBefore = ShellTreeView3->selectedPath();
    // Dropping on a list sends the opposite side's selected rows into the folder this side shows.
    // For example, a drop on ListViewV takes ListViewW's rows from ExplorerFolder into
    // LibraryFolder.
    if (target == Control::LibraryList || target == Control::ExplorerList) {
        const bool toLibrary = target == Control::LibraryList;
        const Side from = side(!toLibrary);
        runOperation(op, selectedPaths(from.list, from.folder), side(toLibrary).folder);
    } else {
        FolderTree* tree = target == Control::SectionTree ? ShellTreeView12 : ShellTreeView3;
        // A drop on empty tree space targets the tree's root. With no root there is nothing to
        // drop into, and the method returns without a refresh.
        if (!node)
            node = tree->rootNode();
        if (!node)
            return;
        const QString into = FolderTree::pathOf(node);
        tree->setCurrentItem(node);
        // A tree dragged onto a tree carries its whole current folder, not file rows. After a
        // move, the source tree selects the parent of the moved folder, since the folder itself is
        // gone. For example, moving .../A/B selects .../A.
        if (source == Control::ExplorerTree || source == Control::SectionTree) {
            const QString folder = source == Control::ExplorerTree ? ExplorerFolder : LibraryFolder;
            runOperation(op, {folder}, into);
            if (move) {
                FolderTree* from =
                    source == Control::ExplorerTree ? ShellTreeView3 : ShellTreeView12;
                from->selectPath(QFileInfo(folder).path());
            }
        } else {
            // Rows are sent one per operation, so that the first result other than Done stops the
            // rest of the batch.
            const bool fromLibrary = source == Control::LibraryList;
            const QString folder = fromLibrary ? sectionBefore : explorerBefore;
            for (const QString& path : selectedPaths(side(fromLibrary).list, folder))
                if (runOperation(op, {path}, into) != FileOperation::Done)
                    break;
        }
        // The tree that was dropped on now shows the folder it received.
        if (target == Control::SectionTree)
            LibraryFolder = into;
        else
            ExplorerFolder = into;
    }
    // After the refresh, each side follows whatever its tree still selects. A move that removed a
    // side's folder therefore leaves that side on the folder its tree now selects.
    afterTransfer();
    if (!ShellTreeView12->selectedPath().isEmpty())
        LibraryFolder = ShellTreeView12->selectedPath();
    if (!ShellTreeView3->selectedPath().isEmpty())
        ExplorerFolder = ShellTreeView3->selectedPath();
    FillLibraryList();
    FillExplorerList();
}

// Starts drags from the lists and trees, judges and runs drops on them, and handles the folder
// links, the working-folder label Label21 and the Delete key. Until built_ is set, every event
// goes straight to the base filter.
bool ServicePanel::eventFilter(QObject* watched, QEvent* event) {
    if (!built_)
        return Panel::eventFilter(watched, event);
    const Control control = controlOf(watched);
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A left press on a control other than Other records the point and the object. The move
        // handler measures the drag distance from these.
        if (e->button() == Qt::LeftButton && control != Control::Other) {
            dragStart_ = e->position().toPoint();
            dragFrom_ = watched;
        }
        if (watched == Label21)
            if (auto* l = qobject_cast<QLabel*>(watched))
                l->setStyleSheet(QStringLiteral("color:white; background:#2E7D32;"));
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A drag starts only on the object that was pressed, after the mouse has moved at least
        // the platform's drag distance. dragFrom_ is cleared first, so one press starts at most
        // one drag. The mime data carries only the source control; the drop side reads the
        // selected paths itself.
        if (dragFrom_ == watched && (e->buttons() & Qt::LeftButton) &&
            (e->position().toPoint() - dragStart_).manhattanLength() >=
                QApplication::startDragDistance()) {
            dragFrom_ = nullptr;
            if (control == Control::LibraryList || control == Control::ExplorerList ||
                control == Control::SectionTree || control == Control::ExplorerTree) {
                auto* drag = new QDrag(widget);
                auto* mime = new QMimeData;
                mime->setData(kDragFormat, QByteArray::number(int(control)));
                drag->setMimeData(mime);
                drag->exec(Qt::CopyAction | Qt::MoveAction);
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // A release ends any pending drag. A label other than Label21 acts as a folder link: its
        // object name picks the desktop, the library root or the documents folder. On a match, the
        // link turns red and the explorer side is rerooted there; other labels fall through.
        dragFrom_ = nullptr;
        if (auto* link = qobject_cast<QLabel*>(watched); link && watched != Label21) {
            const QString name = link->objectName();
            const QString root = name == QLatin1String("DecktopDir")    ? UserFolders::desktop()
                                 : name == QLatin1String("LibraryDir")  ? st.LibraryRoot
                                 : name == QLatin1String("PersonalDir") ? UserFolders::documents()
                                                                        : QString();
            if (!root.isEmpty()) {
                link->setStyleSheet(QStringLiteral("color:red;"));
                runCommand(dlg, [&] { setExplorerRoot(root); });
                return true;
            }
        }
        // A left click on Label21 reroots the explorer at the working folder, but only once one
        // has been chosen. The release is consumed even when no working folder is set.
        if (watched == Label21 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (!WorkingFolder.isEmpty())
                runCommand(dlg, [this] { setExplorerRoot(WorkingFolder); });
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
        // The context-menu event on Label21 chooses the working folder. If the choice is
        // cancelled, the old folder is kept.
        if (watched == Label21) {
            const QString folder =
                dlg.chooseFolder(QStringLiteral("Выберите рабочую папку"), WorkingFolder);
            if (!folder.isEmpty())
                WorkingFolder = folder;
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        // Delete removes rows only when one of the two lists itself is the watched object.
        if (e->key() == Qt::Key_Delete && (watched == ListViewV || watched == ListViewW)) {
            const bool library = watched == ListViewV;
            runCommand(dlg, [&] { deleteRows(library); });
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // On both enter and move, ServiceRules decides from the source, the target and the Ctrl
        // key whether the drop is a copy, a move or nothing. The event is consumed either way, so
        // the views' own drop handling never sees it.
        auto* e = static_cast<QDropEvent*>(event);
        const Control source = dragSource(e->mimeData());
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        const ServiceRules::DropAction action = ServiceRules::dropAction(source, control, ctrl);
        if (action == ServiceRules::DropAction::None) {
            e->ignore();
        } else {
            e->setDropAction(action == ServiceRules::DropAction::Move ? Qt::MoveAction
                                                                      : Qt::CopyAction);
            e->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const Control source = dragSource(e->mimeData());
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        const ServiceRules::DropAction action = ServiceRules::dropAction(source, control, ctrl);
        if (action == ServiceRules::DropAction::None)
            return true;
        // On a tree, the item under the cursor is the target folder. Null means empty space, which
        // handleDrop maps to the tree's root.
        QTreeWidgetItem* node = nullptr;
        if (control == Control::SectionTree)
            node = ShellTreeView12->itemAt(e->position().toPoint());
        else if (control == Control::ExplorerTree)
            node = ShellTreeView3->itemAt(e->position().toPoint());
        e->setDropAction(Qt::CopyAction); // the files are handled here, not by the source
        e->accept();
        runCommand(dlg, [&] {
            handleDrop(source, control, node, action == ServiceRules::DropAction::Move);
        });
        return true;
    }
    default:
        break;
    }
    return Panel::eventFilter(watched, event);
}
