#pragma once

#include <QTreeWidget>

#include <functional>

// A folder tree bound to the file system: folders only, hidden ones left out unless asked for,
// children read when a node is first expanded. Node texts can be rewritten (display names);
// every node keeps its full path. In-place editing is refused.
class FolderTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    // Roots the tree at a folder and selects the root node, as a shell tree does; the root
    // node's text is the folder's name until set otherwise.
    void setRoot(const QString& folder);
    // The text of every node, the root included: the folder name through this rule.
    void setNameRule(std::function<QString(const QString&)> rule) { nameRule_ = std::move(rule); }
    QString rootPath() const { return root_; }
    void setShowHidden(bool show);
    bool showHidden() const { return showHidden_; }

    QTreeWidgetItem* rootNode() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }
    static QString pathOf(const QTreeWidgetItem* node);
    QTreeWidgetItem* selectedNode() const; // nullptr when nothing is selected
    QString selectedPath() const;
    bool rootSelected() const;
    // Selects the folder, expanding its ancestors; false when it is not under the root.
    bool selectPath(const QString& folder);

    // Nodes in tree order (root first, then depth first through the loaded nodes).
    QList<QTreeWidgetItem*> nodes() const;
    int nodeIndex(const QTreeWidgetItem* node) const;
    static int level(const QTreeWidgetItem* node);
    // Re-reads the folders from disk, keeping the expanded and selected folders.
    void refresh();

private:
    void fill(QTreeWidgetItem* node);
    void addChildren(QTreeWidgetItem* node);
    QTreeWidgetItem* makeNode(const QString& path, const QString& text);
    bool hasSubfolders(const QString& path) const;

    QString root_;
    bool showHidden_ = false;
    std::function<QString(const QString&)> nameRule_;
};
