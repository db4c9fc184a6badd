#pragma once

#include "FileOperation.h"
#include "Panel.h"
#include "ServiceRules.h"

#include <functional>

class FolderTree;
class QCheckBox;
class NameEditor;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolBar;
class QVBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class WebView;

// The service workspace (panel 6): the library's two-sided file manager (catalogs, sections and
// their files on the left, any disk folder on the right), the page view WebBrowser1 and the
// fields that correct a book's title and author.
class ServicePanel : public Panel {
    Q_OBJECT
public:
    ServicePanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QMenuBar* menuStrip() const override { return ServiceMenu; }
    void created() override;
    void deferredStart() override;
    void activate(PanelId id) override;
    void leave() override;
    void saveSettings(LpSettings& settings) const override;
    void tick() override;

    // Shows a page in the service view.
    void showFile(const QString& file);
    // The folder tree ShellTreeView3 shown in another panel's holder, rooted at the library with
    // its root captioned "Dedeved"; and put back in place, keeping its root and selection.
    void lendFolderTree(QWidget* holder);
    void takeBackFolderTree();
    // Ctrl+A: selects every row of the list that has the focus.
    void selectAllRows();

    // The commands.
    void ShellTreeView11Click();
    void ShellTreeView12Click();
    void ShellTreeView3Click();
    void FillLibraryList();
    void FillExplorerList();
    void transfer(FileOperation::Op op, bool toLibrary);
    void deleteRows(bool library);
    void renameRow(bool library);
    void createCatalog();
    void createSection();
    void createFolder(const QString& parent, bool withThemes);
    void deleteFolder(FolderTree* tree);
    void renameFolder(FolderTree* tree);
    void copyFolder(const QString& folder, const QString& target);
    void editRow(bool library);
    void MenErrorClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One side of the file manager: the library's sections (ShellTreeView12, ListViewV,
    // LibraryFolder) or any disk folder (ShellTreeView3, ListViewW, ExplorerFolder).
    struct Side {
        FolderTree*& tree;
        QTreeWidget*& list;
        QString& folder;
        QMenu*& popup;
    };
    Side side(bool library);

    void buildManager(QWidget* parent);
    void buildMenus();
    void buildListMenu(bool library);
    QMenu* buildTreeMenu(FolderTree* tree, const char* name, char digit,
                         std::function<void()> create);
    void fillList(QTreeWidget* list, const QString& folder);
    QStringList selectedPaths(QTreeWidget* list, const QString& folder) const;
    QString selectedName(QTreeWidget* list) const;
    // Runs a file operation with the progress and the questions on screen; reports 1 and 2.
    int runOperation(FileOperation::Op op, const QStringList& sources, const QString& target);
    void afterTransfer();
    void listDoubleClick(bool library);
    void fillSide(bool library);
    void listPopup(bool library, const QPoint& pos);
    void treePopup(FolderTree* tree, QMenu* menu, const QPoint& pos);
    void resetSectionRootCaption();
    void setExplorerRoot(const QString& folder);
    // Asks for the name of a new folder in `parent` and creates it, an ordinal name taking the
    // next ordinal among its siblings. The new folder, or nothing when cancelled or refused.
    QString makeFolder(const QString& parent, const QString& prompt, bool ordinal);
    void copyThemeFolders(const QString& folder);
    void applyShowHidden(bool show);
    ServiceRules::Control controlOf(const QObject* widget) const;
    void handleDrop(ServiceRules::Control source, ServiceRules::Control target,
                    QTreeWidgetItem* node, bool move);
    // Where the file manager keeps its folders.
    QString LibraryFolder;
    QString ExplorerFolder;
    QString WorkingFolder;
    QString sectionRootCaption_;

    QToolBar* ServiceBar = nullptr;
    WebView* WebBrowser1 = nullptr;
    // The last .htm/.html page of the view: the one its editor button and the fields work on.
    QString pageAddress_;
    QMenuBar* ServiceMenu = nullptr;
    QAction* SHidden = nullptr;
    QAction* TB407 = nullptr;
    QAction* TB409 = nullptr;

    FolderTree* ShellTreeView11 = nullptr;
    FolderTree* ShellTreeView12 = nullptr;
    FolderTree* ShellTreeView3 = nullptr;
    QTreeWidget* ListViewV = nullptr;
    QTreeWidget* ListViewW = nullptr;
    QLabel* SerLabel = nullptr;
    QLabel* Label21 = nullptr;
    NameEditor* nameEditor_ = nullptr;
    QVBoxLayout* explorerColumn_ = nullptr;
    QMenu* ListViewVPopup = nullptr;
    QMenu* ListViewWPopup = nullptr;
    QMenu* Tree11Popup = nullptr;
    QMenu* Tree12Popup = nullptr;
    QMenu* Tree3Popup = nullptr;
    QAction* CopyDir2 = nullptr;
    QAction* N32 = nullptr;

    QPoint dragStart_;
    QObject* dragFrom_ = nullptr;
    bool active_ = false;
    // Set once every control exists: the event filter works only from then on.
    bool built_ = false;
    int sortColumn_ = 1;
};
