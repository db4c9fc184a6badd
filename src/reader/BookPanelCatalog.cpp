// Catalogs, sections and the main table of the book workspace.
#include "AppState.h"
#include "BookPanel.h"
#include "BookTableModel.h"
#include "CatalogRules.h"
#include "Dialogs.h"
#include "FolderTree.h"
#include "Paths.h"
#include "SectionScan.h"
#include "SectionSettings.h"
#include "WaitCursor.h"
#include "WebView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QTreeWidgetItem>

namespace {

// The combo entry of a tree node: 0 for the root, else its position among its siblings plus 1.
int comboEntryOf(const QTreeWidgetItem* node) {
    // Null or the root gives 0; a node that is its parent's second child gives 2.
    if (!node || !node->parent())
        return 0;
    return node->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(node)) + 1;
}

// Item data role that holds a combo entry's tree level, one past Qt::UserRole.
constexpr int kLevelRole = Qt::UserRole + 1;

// Entries of the navigation combos are indented by their level in the tree; the indent is
// drawn, not put into the text, so a chosen entry's text is the folder's display name.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // The left edge of the drawing rectangle moves 16 pixels per level, so a level-2 entry
        // starts 32 pixels in.
        indented.rect.adjust(index.data(kLevelRole).toInt() * 16, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

void fillCombo(QComboBox* combo, FolderTree* tree) {
    // Signals are blocked while the combo is cleared and refilled, so the select handlers don't
    // run on the rebuild; entries follow the order of nodes(), which Combo1Select and Combo2Select
    // use to map an index back to a node, and the tree's selected node picks the current entry.
    const QSignalBlocker block(combo);
    combo->clear();
    for (QTreeWidgetItem* node : tree->nodes()) {
        combo->addItem(node->icon(0), node->text(0), FolderTree::pathOf(node));
        combo->setItemData(combo->count() - 1, FolderTree::level(node), kLevelRole);
    }
    combo->setCurrentIndex(comboEntryOf(tree->selectedNode()));
}

} // namespace

void BookPanel::setUpNavigationCombos() {
    // Each delegate is parented to its combo, which deletes it.
    for (QComboBox* combo : {Combo1, Combo2})
        combo->setItemDelegate(new IndentDelegate(combo));
    // Node texts are display names: everything up to the first comma cut off.
    for (FolderTree* tree : {ShellTreeView1, ShellTreeView2})
        tree->setNameRule(&CatalogRules::displayName);
}

void BookPanel::CatalogFolderScan() {
    // A scan that finds no catalog folders only warns; the program goes on.
    if (CatalogRules::CatalogFolderScan(st.ProgramFolder) == 0)
        dlg.warning(QStringLiteral("Нет папок фолиани!\r\nПрограмма работать не сможет!"));
}

void BookPanel::CleanCatalogTree() {
    // The catalog tree's root gets a fixed caption; with no root nothing changes.
    if (QTreeWidgetItem* root = ShellTreeView1->rootNode())
        root->setText(0, QStringLiteral("Dedeved"));
}

void BookPanel::RootSectionTree() {
    // The root node's display name is the catalog's.
    QTreeWidgetItem* catalog = ShellTreeView1->selectedNode();
    // Nothing happens when no catalog is selected or the root itself is, and the section tree
    // keeps its old root.
    if (catalog && !ShellTreeView1->rootSelected())
        ShellTreeView2->setRoot(FolderTree::pathOf(catalog));
}

void BookPanel::FillCatalogCombo() {
    fillCombo(Combo2, ShellTreeView1);
}

void BookPanel::FillSectionCombo() {
    fillCombo(Combo1, ShellTreeView2);
}

void BookPanel::ShellTreeView1Click() {
    // Resets sorting to column 0, re-roots the sections at the chosen catalog, shows its name in
    // the header and refills the catalog combo; the section combo's position is set with signals
    // blocked so Combo1Select doesn't open a section.
    QTreeWidgetItem* catalog = ShellTreeView1->selectedNode();
    if (!catalog || ShellTreeView1->rootSelected())
        return;
    SortTable(0);
    RootSectionTree();
    SectLabel->setText(QStringLiteral("  ") + catalog->text(0));
    FillCatalogCombo();
    const QSignalBlocker block(Combo1);
    Combo1->setCurrentIndex(comboEntryOf(ShellTreeView2->selectedNode()));
}

void BookPanel::CountSectionFiles() {
    st.SectionFileCount = ::CountSectionFiles(st.CurrentSection);
}

void BookPanel::ShellTreeView2Click() {
    // The combo follows the node without firing, then the section path and its file count are
    // taken and ShowSection loads it. When the table's row count differs from the counted files,
    // say 10 rows against 12 files, the settings file is stale and the section is rescanned. The
    // section combo is then emptied and refilled only while the combo strip is visible.
    QTreeWidgetItem* node = ShellTreeView2->selectedNode();
    if (!node || ShellTreeView2->rootSelected())
        return;
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(comboEntryOf(node));
    }
    st.CurrentSection = FolderTree::pathOf(node);
    CountSectionFiles();
    st.FavouritesShown = false;
    ShowSection();
    if (tableModel->rowCount() != st.SectionFileCount)
        RebuildSection(st.CurrentSection);
    {
        const QSignalBlocker block(Combo1);
        Combo1->clear();
    }
    if (ComboPan->isVisible())
        FillSectionCombo();
    SectLabel->setText(QStringLiteral("  ") + node->text(0));
    InfoLabel->setText(QString::number(tableModel->rowCount()));
}

void BookPanel::ShowSection() {
    // Three cases follow from the section's settings file: missing, the section is rebuilt, which
    // writes one; present without an address, the table is filled from it and navigation history
    // is turned off; with an address, the table is hidden, history turned on and, if the page file
    // exists, the page loaded into the active web view and the table filled. The table is shown
    // and the page loaded only while the themes panel is hidden.
    if (ShellTreeView2->rootSelected())
        return;
    if (PanR->isHidden())
        setTableVisible(true);
    const QString file = SectionSettings::fileFor(st.CurrentSection);
    if (!QFileInfo(file).isFile()) {
        RebuildSection(st.CurrentSection);
        return;
    }
    const QString url = SectionSettings::readUrl(file);
    st.CurrentPageAddress = url;
    if (url.isEmpty()) {
        FillTableFromSettings();
        st.NavigationHistoryOff = true;
        return;
    }
    setTableVisible(false);
    st.NavigationHistoryOff = false;
    const QString page = st.path(url);
    if (QFileInfo(page).isFile()) {
        st.CurrentPageAddress = page;
        if (PanR->isHidden()) {
            if (WebView* view = st.ActiveBookView == 2 ? WB2 : WB1)
                view->Navigate(page);
        }
        FillTableFromSettings();
    }
}

void BookPanel::fillTable(QList<BookRow> rows) {
    // Updates are paused while the model takes the new rows, so the table repaints once at the
    // end.
    ListView1->setUpdatesEnabled(false);
    tableModel->setRows(std::move(rows));
    ListView1->setUpdatesEnabled(true);
}

void BookPanel::FillTableFromSettings() {
    // Rows come from the section's settings file and are sorted by the first column.
    fillTable(SectionSettings::readRows(SectionSettings::fileFor(st.CurrentSection)));
    SortTable(0);
}

void BookPanel::ScanSectionBooks(const QString& section) {
    ScanResult result = ::ScanSectionBooks(section, st.ProgramFolder);
    // The table is filled with the scanned rows before any warning, and one message lists every
    // file that could not be read.
    fillTable(std::move(result.rows));
    if (!result.unreadable.isEmpty())
        dlg.warning(QStringLiteral("Не удалось прочитать файлы раздела:\r\n") +
                    result.unreadable.join(QStringLiteral("\r\n")) +
                    QStringLiteral("\r\nОни показаны в таблице как книги без названия."));
}

void BookPanel::WriteSectionSettings(const QString& section) {
    // Writes whatever the table model holds, so it must follow a scan or fill of the same section.
    SectionSettings::writeRows(SectionSettings::fileFor(section), tableModel->rows());
}

void BookPanel::RebuildSection(const QString& section) {
    // The wait cursor stays until return, also if scanning throws; scanning comes first because
    // the settings are written from the table it fills.
    const WaitCursor wait;
    ScanSectionBooks(section);
    WriteSectionSettings(section);
}

void BookPanel::Combo1Select(int index) {
    // Entry i selects ShellTreeView2->nodes()[i], the order fillCombo used; out-of-range values
    // such as -1 from a cleared combo are ignored.
    const QList<QTreeWidgetItem*> nodes = ShellTreeView2->nodes();
    if (index < 0 || index >= nodes.size())
        return;
    ShellTreeView2->setCurrentItem(nodes[index]);
    ShellTreeView2Click();
    SectLabel->setText(QStringLiteral("  ") + nodes[index]->text(0));
    hideSearchMirrors();
}

void BookPanel::Combo2Select(int index) {
    // Choosing a catalog re-roots the section tree, so the section combo is refilled from the new
    // tree.
    const QList<QTreeWidgetItem*> nodes = ShellTreeView1->nodes();
    if (index < 0 || index >= nodes.size())
        return;
    ShellTreeView1->setCurrentItem(nodes[index]);
    ShellTreeView1Click();
    SectLabel->setText(QStringLiteral("  ") + nodes[index]->text(0));
    FillSectionCombo();
    hideSearchMirrors();
}

void BookPanel::hideSearchMirrors() {
    if (Check21)
        Check21->setVisible(false);
    if (Check22)
        Check22->setVisible(false);
}

void BookPanel::SortTable(int column) {
    tableModel->sortBy(column);
}

void BookPanel::ListView1ColumnClick(int column) {
    SortTable(column);
}

void BookPanel::ListView1Click() {
    // A click without a current row does nothing; in attach mode the row becomes the section's
    // start page, otherwise the book opens.
    if (!ListView1->selectionModel() || !ListView1->currentIndex().isValid())
        return;
    if (st.AttachWebPageMode)
        AttachWebPage();
    else
        OpenTableBook();
}

void BookPanel::OpenTableBook() {
    // A missing file only warns and leaves the table up; otherwise the table is hidden, the search
    // box reset, the row recorded in the journal and the file opened in the active view, if there
    // is one.
    const QModelIndex index = ListView1->currentIndex();
    if (!index.isValid())
        return;
    const BookRow row = tableModel->row(index.row());
    const QString file = st.path(row.path);
    if (!QFileInfo(file).isFile()) {
        dlg.warning(QStringLiteral("Файл ") + row.caption + QStringLiteral(" отсутствует.") +
                    QStringLiteral("\r\nВозможно он переименован или удалён.") +
                    QStringLiteral("\r\nОбновите настройки раздела!"));
        return;
    }
    setTableVisible(false);
    ResetSearchBox();
    journal.recordTableRow(row);
    if (WebView* view = activeView())
        view->Navigate(file);
}

void BookPanel::AttachWebPage() {
    const QModelIndex index = ListView1->currentIndex();
    // The page belongs to a section: with the catalog itself selected there is none to take
    // it, and the mode stays on until a section is chosen.
    if (!index.isValid() || ShellTreeView2->rootSelected() ||
        ShellTreeView2->selectedPath().isEmpty())
        return;
    // The row's path is stored as the section's address and the mode ends; the section click that
    // follows goes through ShowSection's address case, which opens that page.
    const BookRow row = tableModel->row(index.row());
    SectionSettings::writeUrl(SectionSettings::fileFor(ShellTreeView2->selectedPath()), row.path);
    st.AttachWebPageMode = false;
    SectLabel->setText(QStringLiteral("  Web-узел присоединён!"));
    ShellTreeView2Click();
}

// The section tree's context menu.

void BookPanel::ShellTV2Popup(const QPoint& pos) {
    // Path and index are updated only when a node is under the cursor; the menu opens either way
    // at the global position of the click.
    QTreeWidgetItem* node = ShellTreeView2->itemAt(pos);
    if (node) {
        ShellTreeView2->setCurrentItem(node);
        st.PopupFolderPath = FolderTree::pathOf(node);
        st.PopupNodeIndex = ShellTreeView2->nodeIndex(node);
    }
    ShellTV2->popup(ShellTreeView2->viewport()->mapToGlobal(pos));
}

void BookPanel::SectUpClick() {
    // Does nothing without a remembered folder; the section tree's root is refused with a warning,
    // and any other folder is rescanned and its row count shown.
    if (st.PopupFolderPath.isEmpty())
        return;
    if (st.PopupFolderPath == ShellTreeView2->rootPath()) {
        dlg.warning(QStringLiteral("Данная папка не должна содержать книг!"));
        return;
    }
    RebuildSection(st.PopupFolderPath);
    InfoLabel->setText(QString::number(tableModel->rowCount()));
}

namespace {
// Attach and detach work on a catalog or a section, not on folders deeper down.
bool attachLevel(FolderTree* tree) {
    // True when a node is selected and FolderTree::level gives it 0 or 1.
    return tree->selectedNode() && FolderTree::level(tree->selectedNode()) <= 1;
}
} // namespace

void BookPanel::InsWebClick() {
    // Starts attach mode: the current section is selected, rescanned and shown in the table under
    // a prompt, and the next table click goes to AttachWebPage.
    if (!attachLevel(ShellTreeView2) || st.CurrentSection.isEmpty())
        return;
    st.AttachWebPageMode = true;
    setTableVisible(true);
    ShellTreeView2->selectPath(st.CurrentSection);
    RebuildSection(st.CurrentSection);
    SectLabel->setText(QStringLiteral("  Выделите стартовую страницу Web-узла!"));
}

void BookPanel::DelWebClick() {
    // Rescans the current section first and then writes an empty address, so the next ShowSection
    // fills the table instead of opening a page.
    if (!attachLevel(ShellTreeView2) || st.CurrentSection.isEmpty())
        return;
    ShellTreeView2->selectPath(st.CurrentSection);
    RebuildSection(st.CurrentSection);
    SectionSettings::writeUrl(SectionSettings::fileFor(ShellTreeView2->selectedPath()), QString());
}
