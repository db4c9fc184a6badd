#pragma once

#include "BookRow.h"

#include <QList>
#include <QObject>

class BookTableModel;
class Dialogs;
class FolderTree;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeView;
class QWidget;
struct AppState;

// The catalog navigation of the book workspace: the catalog and section trees, their two
// combos, the main table with its count and its context menu, and the section tree's menu.
// It builds three pieces that the workspace lays out (trees(), comboStrip(), table()) and
// tells the workspace what happened through signals.
class CatalogNavigator : public QObject {
    Q_OBJECT
public:
    CatalogNavigator(AppState& state, Dialogs& dialogs, QWidget* parent);

    QWidget* trees() const { return trees_; }
    QWidget* comboStrip() const { return ComboPan; }
    QWidget* table() const { return Panel1; }

    // The first catalog selected and its sections shown, as the window is built.
    void start();
    // Tooltips of the combos (given by the deferred start).
    void setHints();

    void CatalogFolderScan();
    void CleanCatalogTree();
    // Roots the section tree at the catalog selected in the catalog tree.
    void RootSectionTree();
    void FillCatalogCombo();
    void FillSectionCombo();
    void ShellTreeView1Click();
    void ShellTreeView2Click();
    void ShowSection();
    void RebuildSection(const QString& section);
    void Combo1Select(int index);
    void Combo2Select(int index);

    // The table.
    bool tableVisible() const;
    void setTableVisible(bool visible);
    void SortTable(int column);
    void showRows(QList<BookRow> rows);
    void clearTable();
    const QList<BookRow>& rows() const;
    int rowCount() const;
    // The row under the cursor; false when there is none.
    bool currentRow(BookRow* row) const;
    // Removes the selected rows; false when none was selected.
    bool removeSelectedRows();
    // Shows the number of rows under the table.
    void showCount();

    // The tree selections, as a book view keeps them.
    QString catalogPath() const;
    QString sectionPath() const;
    // Selects the catalog and runs its click; then selects the section (no click).
    void restoreSelection(const QString& catalog, const QString& section);
    // A section (not the catalog's root) is selected in the section tree.
    bool sectionSelected() const;
    QString sectionName() const;

    bool comboStripVisible() const;
    void setComboStripVisible(bool visible);
    QString comboText() const;
    // The themes panel covers the table: a section's attached page is then not opened.
    void setThemesOpen(bool open) { themesOpen_ = open; }
    // The workspace header, whose text names the list saved on the desktop.
    void setHeaderLabel(const QLabel* label) { SectLabel = label; }

    // The library listings and clean-ups.
    void LabelAllClick();
    void DelIniClick();
    void SavDectClick();

Q_SIGNALS:
    // The workspace header (SectLabel) is to show this text.
    void headerChanged(const QString& text);
    // The table was shown or hidden.
    void tableShown(bool shown);
    // A row of the table was opened: its book, which exists.
    void bookChosen(const BookRow& row, const QString& file);
    // A section with an attached page was shown: the page goes to the book view in front.
    void attachedPageOpened(const QString& page);
    // Typing into the section combo shows the search option mirrors; a pick hides them.
    void searchMirrorsShown(bool shown);
    // Enter in the section combo searches the section for its text.
    void comboSearchRequested(const QString& text);
    // The table's context menu.
    void addToFavouritesRequested(const BookRow& row);
    void removeFromFavouritesRequested();
    void copyToShelfRequested(const BookRow& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTrees(QWidget* parent);
    void buildCombos(QWidget* parent);
    void buildTable(QWidget* parent);
    void buildMenus(QWidget* parent);
    void connectControls();
    // Replaces the rows, sorted by the column (by the table's own column when < 0).
    void fillTable(QList<BookRow> rows, int sortColumn = -1);
    void FillTableFromSettings(QList<BookRow> rows);
    void ScanSectionBooks(const QString& section);
    void WriteSectionSettings(const QString& section);
    void CountSectionFiles();
    void ListView1Click();
    void OpenTableBook();
    void AttachWebPage();
    void ShellTV2Popup(const QPoint& pos);
    void SectUpClick();
    void InsWebClick();
    void DelWebClick();
    void BibOpenClick();

    AppState& st;
    Dialogs& dlg;
    const QLabel* SectLabel = nullptr;
    bool themesOpen_ = false;
    // The navigation key last pressed in a tree, and the tree.
    int pressedKey_ = 0;
    QObject* pressedIn_ = nullptr;

    QWidget* trees_;
    FolderTree* ShellTreeView1;
    FolderTree* ShellTreeView2;
    QWidget* ComboPan;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QWidget* Panel1;
    QTreeView* ListView1;
    BookTableModel* tableModel;
    QLabel* InfoLabel;
    QMenu* ListView1Popup;
    QAction* BestAddPop;
    QAction* BestDelPop;
    QAction* CopyShelfPop;
    QAction* SavDect;
    QMenu* ShellTV2;
    QAction* SectUp;
    QAction* InsWeb;
    QAction* DelWeb;
    QAction* BibOpen;
};
