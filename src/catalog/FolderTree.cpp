/*
 * Shows a folder hierarchy in a QTreeWidget that is filled lazily. Each node stores its full path
 * in an item data role. A node's child folders are read from disk once, when it is first expanded
 * or when selectPath walks through it, and a second role marks nodes already read. setRoot
 * discards everything and starts from a single top node. refresh rebuilds through setRoot and then
 * replays the expanded and selected paths it saved, and subfolders() decides which folders appear
 * at all.
 */
#include "FolderTree.h"

#include "HiddenAttribute.h"
#include "Paths.h"

#include <QDir>
#include <QFileIconProvider>
#include <QHeaderView>

namespace {
// Roles past Qt::UserRole on column 0: the node's full path, and whether its children were read.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kFilledRole = Qt::UserRole + 2;

QStringList subfolders(const QString& path, bool showHidden) {
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (showHidden)
        filters |= QDir::Hidden;
    QStringList names = QDir(path).entryList(filters, QDir::Name | QDir::IgnoreCase);
    // Without showHidden, the filter handles the dot prefix, and every name
    // HiddenAttribute::listedNames returns for the folder is removed as well.
    if (!showHidden) {
        // Names starting with "." are left out by the filter; the folder's list is read once.
        const QStringList listed = HiddenAttribute::listedNames(path);
        if (!listed.isEmpty())
            names.removeIf([&](const QString& n) { return listed.contains(n); });
    }
    return names;
}
} // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // A double click runs the owner's handler; the tree itself does not toggle the node.
    setExpandsOnDoubleClick(false);
    // A deep tree scrolls sideways instead of cutting its names.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Expansion is the load trigger; fill checks the filled role, so expanding again never adds
    // duplicate children.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { fill(node); });
}

QString FolderTree::pathOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, kPathRole).toString() : QString();
}

QTreeWidgetItem* FolderTree::makeNode(const QString& path, const QString& text) {
    static const QIcon folderIcon = QFileIconProvider().icon(QFileIconProvider::Folder);
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kPathRole, path);
    node->setIcon(0, folderIcon);
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Listing the folder up front shows the expand arrow only where there is something to load, at
    // the cost of one directory read per node made.
    if (hasSubfolders(path))
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    else
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return node;
}

bool FolderTree::hasSubfolders(const QString& path) const {
    return !subfolders(path, showHidden_).isEmpty();
}

void FolderTree::setRoot(const QString& folder) {
    // The trailing slash is dropped so selectPath's prefix check against root plus '/' is exact.
    root_ = Paths::withoutTrailingSlash(folder);
    clear();
    if (root_.isEmpty())
        return;
    const QString name = QDir(root_).dirName();
    QTreeWidgetItem* node = makeNode(root_, nameRule_ ? nameRule_(name) : name);
    addTopLevelItem(node);
    fill(node);
    node->setExpanded(true);
    setCurrentItem(node);
    node->setSelected(true);
}

void FolderTree::setShowHidden(bool show) {
    if (show == showHidden_)
        return;
    showHidden_ = show;
    if (!root_.isEmpty())
        refresh();
}

void FolderTree::fill(QTreeWidgetItem* node) {
    if (node->data(0, kFilledRole).toBool())
        return;
    // A node is read once; only refresh picks up later changes on disk.
    node->setData(0, kFilledRole, true);
    addChildren(node);
}

void FolderTree::addChildren(QTreeWidgetItem* node) {
    const QString path = pathOf(node);
    QList<QTreeWidgetItem*> children;
    for (const QString& name : subfolders(path, showHidden_))
        children.append(makeNode(path + u'/' + name, nameRule_ ? nameRule_(name) : name));
    node->addChildren(children);
}

QTreeWidgetItem* FolderTree::selectedNode() const {
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

QString FolderTree::selectedPath() const {
    return pathOf(selectedNode());
}

bool FolderTree::rootSelected() const {
    return selectedNode() && selectedNode() == rootNode();
}

bool FolderTree::selectPath(const QString& folder) {
    const QString target = Paths::withoutTrailingSlash(folder);
    QTreeWidgetItem* node = rootNode();
    if (!node || target.isEmpty())
        return false;
    // The '/' in the prefix keeps a root of "/lib" from matching "/library/x".
    if (target != root_ && !target.startsWith(root_ + u'/'))
        return false;
    // For root "/lib" and "/lib/01,A/02,B" the parts are "01,A" and "02,B"; each is matched
    // against the real folder name in a child's path, not its display text.
    const QStringList parts = target.mid(root_.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        fill(node);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount(); ++i)
            if (QDir(pathOf(node->child(i))).dirName() == part) {
                next = node->child(i);
                break;
            }
        if (!next)
            return false;
        node->setExpanded(true);
        node = next;
    }
    setCurrentItem(node);
    node->setSelected(true);
    scrollToItem(node);
    return true;
}

QList<QTreeWidgetItem*> FolderTree::nodes() const {
    QList<QTreeWidgetItem*> out;
    QList<QTreeWidgetItem*> stack;
    // Nodes are pushed in reverse so the first is popped first, giving pre-order; nodes never
    // filled contribute no children.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.append(topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* n = stack.takeLast();
        out.append(n);
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.append(n->child(i));
    }
    return out;
}

int FolderTree::nodeIndex(const QTreeWidgetItem* node) const {
    // Rebuilds the whole node list on each call; -1 when the node is not in the tree.
    return nodes().indexOf(const_cast<QTreeWidgetItem*>(node));
}

int FolderTree::level(const QTreeWidgetItem* node) {
    int l = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++l;
    return l;
}

void FolderTree::refresh() {
    const QString selected = selectedPath();
    QStringList expanded;
    for (QTreeWidgetItem* n : nodes())
        if (n->isExpanded())
            expanded.append(pathOf(n));
    // setRoot recomputes the root's text from the name rule, so a text set from outside is saved
    // and put back.
    const QString rootText = rootNode() ? rootNode()->text(0) : QString();
    setRoot(root_);
    if (rootNode())
        rootNode()->setText(0, rootText);
    // Saved paths are in pre-order, so each parent is expanded before its children; selectPath
    // makes the found node current, and that node is what gets expanded.
    for (const QString& p : expanded)
        if (selectPath(p))
            currentItem()->setExpanded(true);
    // The replay leaves its last path selected, so the selection is cleared and the saved one
    // reselected; when that folder is gone, nothing stays selected.
    clearSelection();
    if (!selected.isEmpty())
        selectPath(selected);
}
