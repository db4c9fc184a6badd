/*
 * Builds and runs the catalog side of the window: a splitter with two folder trees (catalogs
 * above, sections below), a strip of two navigation combos that mirror those trees, the main book
 * table backed by a BookTableModel, and two context menus. Tree clicks, combo choices and tree key
 * releases (caught in eventFilter) all lead to ShellTreeView1Click or ShellTreeView2Click. These
 * update the shared AppState (CurrentSection, SectionFileCount, CurrentPageAddress and the mode
 * flags). They then fill the table from the section's settings file, or rescan the section and
 * write that file again. Results go out as signals: header text, table visibility, a chosen book
 * or page, favourites and shelf requests, and combo searches. The constructor builds every widget
 * before connectControls wires them, and start must run before setHints fills the combos.
 */
#include "CatalogNavigator.h"

#include "AppState.h"
#include "BookTableModel.h"
#include "CatalogRules.h"
#include "Command.h"
#include "Dialogs.h"
#include "FolderTree.h"
#include "LibraryListing.h"
#include "LongWork.h"
#include "SectionScan.h"
#include "SectionSettings.h"
#include "TextFile.h"
#include "UserFolders.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// The combo entry of a tree node: 0 for the root, else its position among its siblings plus 1.
int comboEntryOf(const QTreeWidgetItem* node) {
    // With no node or the root this gives entry 0; otherwise it gives the position among the
    // parent's children plus one, so the third child of its parent gives 3.
    if (!node || !node->parent())
        return 0;
    return node->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(node)) + 1;
}

// Kept apart from Qt::UserRole, which QComboBox::addItem uses for the folder path given as user
// data.
constexpr int kLevelRole = Qt::UserRole + 1;

// Entries of the navigation combos are indented by their level in the tree; the indent is
// drawn, not put into the text, so a chosen entry's text is the folder's display name.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Works on a copy of the option, so only this entry's rectangle moves: a level-2 node's
        // text and icon start 32 pixels to the right.
        indented.rect.adjust(index.data(kLevelRole).toInt() * 16, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

void fillCombo(QComboBox* combo, FolderTree* tree) {
    // Blocks the combo's signals while clear, addItem and setCurrentIndex rebuild it, so the
    // rebuild fires no index or text change.
    const QSignalBlocker block(combo);
    combo->clear();
    for (QTreeWidgetItem* node : tree->nodes()) {
        // Each entry keeps the node's icon and display text, with the folder path as user data, in
        // the order of tree->nodes().
        combo->addItem(node->icon(0), node->text(0), FolderTree::pathOf(node));
        combo->setItemData(combo->count() - 1, FolderTree::level(node), kLevelRole);
    }
    // With nothing selected in the tree, comboEntryOf gives 0 and the root entry is shown.
    combo->setCurrentIndex(comboEntryOf(tree->selectedNode()));
}

QString header(const QString& name) {
    // Header texts start with two spaces, so a name such as "Раздел" is sent as "  Раздел".
    return QStringLiteral("  ") + name;
}

// Attach and detach work on a catalog or a section, not on folders deeper down.
bool attachLevel(FolderTree* tree) {
    // Level 0 is the root and level 1 its direct children; with no selection this is false, and
    // InsWeb and DelWeb do nothing.
    return tree->selectedNode() && FolderTree::level(tree->selectedNode()) <= 1;
}

// Adds an action with the caption and sets the given object name on it.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

CatalogNavigator::CatalogNavigator(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QObject(parent), st(state), dlg(dialogs) {
    // The build steps only create widgets; connectControls comes last because it connects signals
    // of all of them.
    buildTrees(parent);
    buildCombos(parent);
    buildTable(parent);
    buildMenus(parent);
    connectControls();
}

void CatalogNavigator::buildTrees(QWidget* parent) {
    auto* split = new QSplitter(Qt::Vertical, parent);
    // trees_ holds the splitter, so both trees can be placed as one widget.
    trees_ = split;
    ShellTreeView1 = new FolderTree(split);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setAccessibleName(QStringLiteral("Каталоги"));
    ShellTreeView2 = new FolderTree(split);
    ShellTreeView2->setObjectName(QStringLiteral("ShellTreeView2"));
    ShellTreeView2->setAccessibleName(QStringLiteral("Разделы"));
    // Right clicks only raise customContextMenuRequested, which connectControls routes to
    // ShellTV2Popup.
    ShellTreeView2->setContextMenuPolicy(Qt::CustomContextMenu);
    split->addWidget(ShellTreeView1);
    split->addWidget(ShellTreeView2);
    // Stretch 1 to 2: the catalog tree gets about a third of the height, the section tree two
    // thirds.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    // Node texts are display names: everything up to the first comma cut off.
    for (FolderTree* tree : {ShellTreeView1, ShellTreeView2}) {
        tree->setNameRule(&CatalogRules::displayName);
        // Keyboard selection in the trees acts like a click.
        tree->installEventFilter(this);
    }
}

void CatalogNavigator::buildCombos(QWidget* parent) {
    ComboPan = new QWidget(parent);
    ComboPan->setObjectName(QStringLiteral("ComboPan"));
    auto* cp = new QHBoxLayout(ComboPan);
    cp->setContentsMargins(2, 2, 2, 2);
    Combo1 = new QComboBox(ComboPan);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // NoInsert keeps text typed for a search from being added as a new entry when Enter is
    // pressed.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // The text searched is the text typed: no completion from the entries.
    Combo1->setCompleter(nullptr);
    Combo1->setAccessibleName(
        QStringLiteral("Навигация по разделам\nВвод текста для поиска по разделу"));
    Combo2 = new QComboBox(ComboPan);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setAccessibleName(QStringLiteral("Навигация по каталогам"));
    // Clicks on any of the three bring up the table; Enter is handled only for Combo1 and its line
    // edit.
    for (QObject* o : {static_cast<QObject*>(Combo1), static_cast<QObject*>(Combo1->lineEdit()),
                       static_cast<QObject*>(Combo2)})
        o->installEventFilter(this);
    for (QComboBox* combo : {Combo1, Combo2})
        combo->setItemDelegate(new IndentDelegate(combo));
    cp->addWidget(Combo1, 1);
    cp->addWidget(Combo2, 1);
    // The strip starts hidden; setComboStripVisible shows it, and ShellTreeView2Click refills the
    // section combo only while it is shown.
    ComboPan->setVisible(false);
}

void CatalogNavigator::buildTable(QWidget* parent) {
    Panel1 = new QWidget(parent);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    auto* p1 = new QVBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->setSpacing(0);
    ListView1 = new QTreeView(Panel1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Главная таблица"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAlternatingRowColors(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse tracking sends MouseMove to the viewport filter with no button held, so hovering can
    // give the table focus.
    ListView1->setMouseTracking(true);
    ListView1->viewport()->setCursor(Qt::PointingHandCursor);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selected row reads the same with or without the focus (a context menu takes it).
    ListView1->setStyleSheet(QStringLiteral("QTreeView::item{border-right:1px solid #d8d8d8;"
                                            "border-bottom:1px solid #e4e4e4;padding:2px;}"
                                            "QTreeView::item:selected{background:#3465a4;"
                                            "color:white;}"));
    // The viewport, not the view, receives the mouse moves, so the filter is put on it.
    ListView1->viewport()->installEventFilter(this);
    // The model is parented to the view and lives as long as it.
    tableModel = new BookTableModel(ListView1);
    QStyle* style = Panel1->style();
    // The icon order must match BookRow::picture: 0 book, 1 book without title, 2 journal entry.
    tableModel->setIcons({style->standardIcon(QStyle::SP_FileIcon),
                          style->standardIcon(QStyle::SP_MessageBoxWarning),
                          style->standardIcon(QStyle::SP_FileDialogDetailedView)});
    ListView1->setModel(tableModel);
    // A header click reaches SortTable through sectionClicked; the indicator is hidden because the
    // model only sorts ascending.
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->header()->resizeSection(0, 350);
    ListView1->header()->resizeSection(1, 250);
    ListView1->header()->resizeSection(3, 150);
    // The path column stays in the model, and is used to open books and attach pages, but is not
    // shown.
    ListView1->setColumnHidden(2, true);
    p1->addWidget(ListView1, 1);
    auto* info = new QHBoxLayout();
    info->setContentsMargins(6, 2, 6, 2);
    auto* label20 = new QLabel(QStringLiteral("Количество книг в разделе:"), Panel1);
    label20->setObjectName(QStringLiteral("Label20"));
    InfoLabel = new QLabel(QStringLiteral("0"), Panel1);
    // Plain text, so the number set from row counts is never read as markup.
    InfoLabel->setTextFormat(Qt::PlainText);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setStyleSheet(QStringLiteral("color:#F81003;font-weight:bold;"));
    info->addWidget(label20);
    info->addWidget(InfoLabel);
    info->addStretch(1);
    p1->addLayout(info);
}

void CatalogNavigator::buildMenus(QWidget* parent) {
    // Both menus are parented to the window widget and popped up at global positions.
    ListView1Popup = new QMenu(parent);
    ListView1Popup->setObjectName(QStringLiteral("ListView1Popup"));
    BestAddPop = menuItem(ListView1Popup, "BestAddPop", QStringLiteral("Добавить в Избранное"));
    BestDelPop = menuItem(ListView1Popup, "BestDelPop", QStringLiteral("Удалить из Избранного"));
    ListView1Popup->addSeparator();
    CopyShelfPop = menuItem(ListView1Popup, "CopyShelfPop", QStringLiteral("Копировать на полку"));
    SavDect =
        menuItem(ListView1Popup, "SavDect", QStringLiteral("Сохранить список на рабочем столе"));

    ShellTV2 = new QMenu(parent);
    ShellTV2->setObjectName(QStringLiteral("ShellTV2"));
    SectUp = menuItem(ShellTV2, "SectUp", QStringLiteral("Обновить главную таблицу"));
    ShellTV2->addSeparator();
    InsWeb = menuItem(ShellTV2, "InsWeb", QStringLiteral("Присоединить Web-узел"));
    DelWeb = menuItem(ShellTV2, "DelWeb", QStringLiteral("Отключить Web-узел"));
    ShellTV2->addSeparator();
    BibOpen = menuItem(ShellTV2, "BibOpen", QStringLiteral("Открыть каталог Библии"));
}

void CatalogNavigator::connectControls() {
    // Each handler passed to on is wrapped by guarded(dlg, ...) before it is connected; the
    // line-edit, table context menu, favourites and shelf connections further down are connected
    // directly.
    auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, guarded(dlg, handler));
    };
    on(ShellTreeView1, &QTreeWidget::itemClicked, [this] { ShellTreeView1Click(); });
    on(ShellTreeView2, &QTreeWidget::itemClicked, [this] { ShellTreeView2Click(); });
    // A double click collapses the node and opens the root; the section tree is also read
    // from disk again.
    for (FolderTree* tree : {ShellTreeView1, ShellTreeView2})
        on(tree, &QTreeWidget::itemDoubleClicked, [this, tree] {
            // A double click folds the clicked node and unfolds the root; refresh is called for
            // the section tree only.
            if (QTreeWidgetItem* node = tree->selectedNode())
                node->setExpanded(false);
            if (tree == ShellTreeView2)
                tree->refresh();
            if (QTreeWidgetItem* root = tree->rootNode())
                root->setExpanded(true);
        });
    on(ShellTreeView2, &QWidget::customContextMenuRequested,
       [this](const QPoint& p) { ShellTV2Popup(p); });
    on(SectUp, &QAction::triggered, [this] { SectUpClick(); });
    on(SavDect, &QAction::triggered, [this] { SavDectClick(); });
    on(InsWeb, &QAction::triggered, [this] { InsWebClick(); });
    on(DelWeb, &QAction::triggered, [this] { DelWebClick(); });
    on(BibOpen, &QAction::triggered, [this] { BibOpenClick(); });

    // activated fires only when the user picks an entry, so the setCurrentIndex calls in fillCombo
    // and the click handlers never navigate.
    on(Combo1, qOverload<int>(&QComboBox::activated), [this](int i) { Combo1Select(i); });
    on(Combo2, qOverload<int>(&QComboBox::activated), [this](int i) { Combo2Select(i); });
    // Typing shows the table and the search mirrors; pressing Enter (in eventFilter) starts the
    // search and hides the mirrors.
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] {
        setTableVisible(true);
        Q_EMIT searchMirrorsShown(true);
    });

    on(ListView1, &QTreeView::clicked, [this] { ListView1Click(); });
    // activated also covers keyboard activation, so Enter on a row opens it like a click.
    on(ListView1, &QTreeView::activated, [this] { ListView1Click(); });
    on(ListView1->header(), &QHeaderView::sectionClicked,
       [this](int column) { SortTable(column); });
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        ListView1Popup->popup(ListView1->viewport()->mapToGlobal(p));
    });
    connect(BestAddPop, &QAction::triggered, this, [this] {
        BookRow row;
        // currentRow copies the row at the view's current index; with no current index nothing is
        // emitted.
        if (currentRow(&row))
            Q_EMIT addToFavouritesRequested(row);
    });
    // No row is passed here: the receiver of removeFromFavouritesRequested decides what to remove.
    connect(BestDelPop, &QAction::triggered, this,
            &CatalogNavigator::removeFromFavouritesRequested);
    connect(CopyShelfPop, &QAction::triggered, this, [this] {
        BookRow row;
        if (currentRow(&row))
            Q_EMIT copyToShelfRequested(row);
    });
}

bool CatalogNavigator::eventFilter(QObject* watched, QEvent* event) {
    const bool combo = watched == Combo1 || watched == Combo2 || watched == Combo1->lineEdit();
    // The press is not consumed, and the base filter at the end passes it on, so the combo still
    // opens its list.
    if (combo && event->type() == QEvent::MouseButtonPress) {
        // A click on a navigation combo brings the table into sight.
        setTableVisible(true);
    } else if (event->type() == QEvent::KeyPress &&
               (watched == Combo1 || watched == Combo1->lineEdit())) {
        // The combo passes keys to its line edit directly, so both are watched.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Q_EMIT comboSearchRequested(Combo1->currentText());
            Q_EMIT searchMirrorsShown(false);
            // Returning true swallows Enter, so the combo does not handle it too;
            // comboSearchRequested carries the text as typed.
            return true;
        }
    } else if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
               (watched == ShellTreeView1 || watched == ShellTreeView2)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool navigation =
            key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Return;
        // The release acts, once the tree has moved, but only after a press in the tree: the
        // release of the Enter that closed a message box is not a new choice.
        if (event->type() == QEvent::KeyPress) {
            // Any other key press in a tree clears pressedKey_. Example: press Down, release Down
            // gives one click. Press Down, press Home, release Down gives none.
            pressedKey_ = navigation ? key->key() : 0;
            pressedIn_ = watched;
        } else if (navigation && !key->isAutoRepeat() && pressedKey_ == key->key() &&
                   pressedIn_ == watched) {
            pressedKey_ = 0;
            // The release comes after the tree has moved its current item, so the click handler
            // reads the new selection; runCommand wraps it like the guarded connections.
            runCommand(dlg, [&] {
                if (watched == ShellTreeView1)
                    ShellTreeView1Click();
                else
                    ShellTreeView2Click();
            });
        }
    } else if (event->type() == QEvent::MouseMove && watched == ListView1->viewport()) {
        // Focus follows the mouse only while this window is active, so hovering does not take
        // focus from another window.
        if (!ListView1->hasFocus() && ListView1->isActiveWindow())
            ListView1->setFocus();
    }
    // QObject::eventFilter returns false, so every event also reaches its widget unless returned
    // true above.
    return QObject::eventFilter(watched, event);
}

void CatalogNavigator::start() {
    // Order matters: the folders are checked, the catalog tree is rooted at the library, and the
    // first node after the root is selected. Only then is the root renamed and the section tree
    // rooted at that selection.
    CatalogFolderScan();
    ShellTreeView1->setRoot(st.LibraryRoot);
    // More than one node means at least one catalog besides the root.
    if (ShellTreeView1->nodes().size() > 1) {
        QTreeWidgetItem* first = ShellTreeView1->nodes().at(1);
        ShellTreeView1->setCurrentItem(first);
        first->setSelected(true);
    }
    CleanCatalogTree();
    RootSectionTree();
    // The catalog combo starts empty; setHints fills both combos.
    Combo2->clear();
}

void CatalogNavigator::setHints() {
    Combo1->setToolTip(QStringLiteral("Навигация по разделам\nВвод текста для поиска по разделу"));
    Combo2->setToolTip(QStringLiteral("Навигация по каталогам"));
    const QSignalBlocker block(Combo1);
    FillSectionCombo();
    FillCatalogCombo();
}

// Catalogs and sections.

void CatalogNavigator::CatalogFolderScan() {
    // A count of zero only warns; start goes on to root the trees anyway.
    if (CatalogRules::CatalogFolderScan(st.ProgramFolder) == 0)
        dlg.warning(QStringLiteral("Нет папок фолиани!\r\nПрограмма работать не сможет!"));
}

void CatalogNavigator::CleanCatalogTree() {
    if (QTreeWidgetItem* root = ShellTreeView1->rootNode())
        root->setText(0, QStringLiteral("Dedeved"));
}

void CatalogNavigator::RootSectionTree() {
    // The root node's display name is the catalog's.
    QTreeWidgetItem* catalog = ShellTreeView1->selectedNode();
    // With no catalog selected or the root selected, the section tree keeps its current root.
    if (catalog && !ShellTreeView1->rootSelected())
        ShellTreeView2->setRoot(FolderTree::pathOf(catalog));
}

void CatalogNavigator::FillCatalogCombo() {
    fillCombo(Combo2, ShellTreeView1);
}

void CatalogNavigator::FillSectionCombo() {
    fillCombo(Combo1, ShellTreeView2);
}

void CatalogNavigator::ShellTreeView1Click() {
    QTreeWidgetItem* catalog = ShellTreeView1->selectedNode();
    if (!catalog || ShellTreeView1->rootSelected())
        return;
    // Sorts the current rows by title before the section tree is re-rooted; sortBy costs nothing
    // if the table is already sorted by title.
    SortTable(0);
    RootSectionTree();
    Q_EMIT headerChanged(header(catalog->text(0)));
    FillCatalogCombo();
    const QSignalBlocker block(Combo1);
    // The section tree has just been re-rooted, so the section combo's shown entry follows its
    // selection, with signals blocked.
    Combo1->setCurrentIndex(comboEntryOf(ShellTreeView2->selectedNode()));
}

void CatalogNavigator::CountSectionFiles() {
    // Calls the free function of that name, not this member, and stores the count for the
    // comparison in ShellTreeView2Click.
    st.SectionFileCount = ::CountSectionFiles(st.CurrentSection);
}

void CatalogNavigator::ShellTreeView2Click() {
    QTreeWidgetItem* node = ShellTreeView2->selectedNode();
    if (!node || ShellTreeView2->rootSelected())
        return;
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(comboEntryOf(node));
    }
    // CurrentSection must be set before CountSectionFiles and ShowSection, which both read it.
    st.CurrentSection = FolderTree::pathOf(node);
    CountSectionFiles();
    st.FavouritesShown = false;
    ShowSection();
    // A settings file that lists a different number of rows than the folder holds files causes a
    // rescan and rewrite. Example: 12 rows listed and 13 files gives a rebuild. This check runs
    // even when ShowSection has just rebuilt.
    if (tableModel->rowCount() != st.SectionFileCount)
        RebuildSection(st.CurrentSection);
    {
        const QSignalBlocker block(Combo1);
        Combo1->clear();
    }
    // The cleared section combo is refilled only while the combo strip is shown.
    if (ComboPan->isVisible())
        FillSectionCombo();
    Q_EMIT headerChanged(header(node->text(0)));
    showCount();
}

void CatalogNavigator::ShowSection() {
    if (ShellTreeView2->rootSelected())
        return;
    // While themesOpen_ is set, the table is not brought up and an attached page is not opened.
    if (!themesOpen_)
        setTableVisible(true);
    // One read of the settings file gives the rows and the attached page.
    SectionSettings::Contents contents =
        SectionSettings::read(SectionSettings::fileFor(st.CurrentSection));
    // With no settings file, the section is scanned and the file written; CurrentPageAddress and
    // NavigationHistoryOff are left as they were.
    if (!contents.found) {
        RebuildSection(st.CurrentSection);
        return;
    }
    st.CurrentPageAddress = contents.url;
    // No attached page: the table shows the stored rows and navigation history is turned off.
    if (contents.url.isEmpty()) {
        FillTableFromSettings(std::move(contents.rows));
        st.NavigationHistoryOff = true;
        return;
    }
    setTableVisible(false);
    st.NavigationHistoryOff = false;
    // With a page attached, the table is hidden. If the stored path does not name an existing
    // file, the table is not filled and CurrentPageAddress keeps the stored text.
    const QString page = st.storedPath(contents.url);
    if (QFileInfo(page).isFile()) {
        st.CurrentPageAddress = page;
        if (!themesOpen_)
            Q_EMIT attachedPageOpened(page);
        FillTableFromSettings(std::move(contents.rows));
    }
}

void CatalogNavigator::fillTable(QList<BookRow> rows, int sortColumn) {
    // Repaints are held off during the model reset and sort, then turned back on.
    ListView1->setUpdatesEnabled(false);
    // A negative column keeps the model's current sort column; any other column becomes the sort
    // column.
    if (sortColumn < 0)
        tableModel->setRows(std::move(rows));
    else
        tableModel->setRows(std::move(rows), sortColumn);
    ListView1->setUpdatesEnabled(true);
}

void CatalogNavigator::FillTableFromSettings(QList<BookRow> rows) {
    // Sorted once, by title.
    fillTable(std::move(rows), 0);
}

void CatalogNavigator::ScanSectionBooks(const QString& section) {
    // The window keeps painting and shows how many books were read.
    LongWork work;
    // The callback gets the count done and a total; only the count is shown, and keepAlive lets
    // the window paint during the scan.
    ScanResult result = ::ScanSectionBooks(section, st.ProgramFolder, [&](int done, int) {
        InfoLabel->setText(QString::number(done));
        work.keepAlive();
    });
    fillTable(std::move(result.rows));
    // All unreadable files go into one warning, shown after the table is filled.
    if (!result.unreadable.isEmpty())
        dlg.warning(QStringLiteral("Не удалось прочитать файлы раздела:\r\n") +
                    result.unreadable.join(QStringLiteral("\r\n")) +
                    QStringLiteral("\r\nОни показаны в таблице как книги без названия."));
}

void CatalogNavigator::WriteSectionSettings(const QString& section) {
    // Writes the rows as the model holds them, already sorted by its sort column.
    SectionSettings::writeRows(SectionSettings::fileFor(section), tableModel->rows());
}

void CatalogNavigator::RebuildSection(const QString& section) {
    // The scan must come first: the settings are written from the table the scan has just filled.
    ScanSectionBooks(section);
    WriteSectionSettings(section);
}

void CatalogNavigator::Combo1Select(int index) {
    // Combo1's entries were added in the order of this tree's nodes(), so entry i selects node i.
    const QList<QTreeWidgetItem*> nodes = ShellTreeView2->nodes();
    if (index < 0 || index >= nodes.size())
        return;
    ShellTreeView2->setCurrentItem(nodes[index]);
    ShellTreeView2Click();
    // Sent after ShellTreeView2Click, so this header replaces the one the click sent.
    Q_EMIT headerChanged(header(nodes[index]->text(0)));
    Q_EMIT searchMirrorsShown(false);
}

void CatalogNavigator::Combo2Select(int index) {
    const QList<QTreeWidgetItem*> nodes = ShellTreeView1->nodes();
    if (index < 0 || index >= nodes.size())
        return;
    ShellTreeView1->setCurrentItem(nodes[index]);
    ShellTreeView1Click();
    Q_EMIT headerChanged(header(nodes[index]->text(0)));
    // The section tree was re-rooted by ShellTreeView1Click, so the section combo is filled again
    // from its new nodes.
    FillSectionCombo();
    Q_EMIT searchMirrorsShown(false);
}

// The table.

bool CatalogNavigator::tableVisible() const {
    // isHidden reports the panel's own flag, so this holds even while the window itself is not
    // shown.
    return !Panel1->isHidden();
}

void CatalogNavigator::setTableVisible(bool visible) {
    Panel1->setVisible(visible);
    // Raised above its sibling widgets so the table is on top when shown.
    if (visible)
        Panel1->raise();
    Q_EMIT tableShown(visible);
}

void CatalogNavigator::SortTable(int column) {
    tableModel->sortBy(column);
}

void CatalogNavigator::showRows(QList<BookRow> rows) {
    fillTable(std::move(rows));
}

void CatalogNavigator::clearTable() {
    tableModel->clear();
}

const QList<BookRow>& CatalogNavigator::rows() const {
    return tableModel->rows();
}

int CatalogNavigator::rowCount() const {
    return tableModel->rowCount();
}

bool CatalogNavigator::currentRow(BookRow* row) const {
    const QModelIndex index = ListView1->currentIndex();
    if (!index.isValid())
        return false;
    *row = tableModel->row(index.row());
    return true;
}

bool CatalogNavigator::removeSelectedRows() {
    QList<int> selected;
    // selectedRows gives one column-0 index per fully selected row; removeRowsAt sorts and
    // deduplicates them.
    for (const QModelIndex& i : ListView1->selectionModel()->selectedRows())
        selected.append(i.row());
    if (selected.isEmpty())
        return false;
    tableModel->removeRowsAt(selected);
    return true;
}

void CatalogNavigator::showCount() {
    InfoLabel->setText(QString::number(tableModel->rowCount()));
}

void CatalogNavigator::ListView1Click() {
    if (!ListView1->selectionModel() || !ListView1->currentIndex().isValid())
        return;
    // While AttachWebPageMode is on, a table click attaches the row as the section's page instead
    // of opening it.
    if (st.AttachWebPageMode)
        AttachWebPage();
    else
        OpenTableBook();
}

void CatalogNavigator::OpenTableBook() {
    BookRow row;
    if (!currentRow(&row))
        return;
    const QString file = st.storedPath(row.path);
    // storedPath turns the row's stored path into a file path; an empty result or a missing file
    // only warns, naming the row's caption.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        dlg.warning(QStringLiteral("Файл ") + row.caption + QStringLiteral(" отсутствует.") +
                    QStringLiteral("\r\nВозможно он переименован или удалён.") +
                    QStringLiteral("\r\nОбновите настройки раздела!"));
        return;
    }
    // The table is hidden before bookChosen goes out with the row and the resolved file.
    setTableVisible(false);
    Q_EMIT bookChosen(row, file);
}

void CatalogNavigator::AttachWebPage() {
    BookRow row;
    // The page belongs to a section: with the catalog itself selected there is none to take
    // it, and the mode stays on until a section is chosen.
    if (!currentRow(&row) || ShellTreeView2->rootSelected() ||
        ShellTreeView2->selectedPath().isEmpty())
        return;
    // The clicked row's path becomes the section's page address; ShellTreeView2Click then reads
    // the settings again and opens that page.
    SectionSettings::writeUrl(SectionSettings::fileFor(ShellTreeView2->selectedPath()), row.path);
    st.AttachWebPageMode = false;
    Q_EMIT headerChanged(QStringLiteral("  Web-узел присоединён!"));
    ShellTreeView2Click();
}

// Selections as a book view keeps them.

QString CatalogNavigator::catalogPath() const {
    return ShellTreeView1->selectedPath();
}

QString CatalogNavigator::sectionPath() const {
    return ShellTreeView2->selectedPath();
}

void CatalogNavigator::restoreSelection(const QString& catalog, const QString& section) {
    // The catalog is clicked first so the section tree is re-rooted before the section path is
    // looked up in it. The section is only selected, not clicked, so the table is not refilled.
    if (ShellTreeView1->selectPath(catalog))
        ShellTreeView1Click();
    ShellTreeView2->selectPath(section);
}

bool CatalogNavigator::sectionSelected() const {
    return ShellTreeView2->selectedNode() && !ShellTreeView2->rootSelected();
}

QString CatalogNavigator::sectionName() const {
    QTreeWidgetItem* node = ShellTreeView2->selectedNode();
    return node ? node->text(0) : QString();
}

bool CatalogNavigator::comboStripVisible() const {
    // isVisibleTo the parent reports the strip's own state even while the window is hidden.
    return ComboPan->isVisibleTo(ComboPan->parentWidget());
}

void CatalogNavigator::setComboStripVisible(bool visible) {
    ComboPan->setVisible(visible);
}

QString CatalogNavigator::comboText() const {
    return Combo1->currentText();
}

// The section tree's context menu.

void CatalogNavigator::ShellTV2Popup(const QPoint& pos) {
    // A right click on empty space leaves PopupFolderPath and PopupNodeIndex as before, and the
    // menu still opens.
    QTreeWidgetItem* node = ShellTreeView2->itemAt(pos);
    if (node) {
        ShellTreeView2->setCurrentItem(node);
        st.PopupFolderPath = FolderTree::pathOf(node);
        st.PopupNodeIndex = ShellTreeView2->nodeIndex(node);
    }
    ShellTV2->popup(ShellTreeView2->viewport()->mapToGlobal(pos));
}

void CatalogNavigator::SectUpClick() {
    if (st.PopupFolderPath.isEmpty())
        return;
    // The section tree's root is refused with a warning; any other folder from the popup is
    // rescanned into the table and its settings rewritten, even if it is not CurrentSection.
    if (st.PopupFolderPath == ShellTreeView2->rootPath()) {
        dlg.warning(QStringLiteral("Данная папка не должна содержать книг!"));
        return;
    }
    RebuildSection(st.PopupFolderPath);
    showCount();
}

void CatalogNavigator::InsWebClick() {
    if (!attachLevel(ShellTreeView2) || st.CurrentSection.isEmpty())
        return;
    // The mode is set and the current section's files are listed fresh, so the next table click
    // goes to AttachWebPage.
    st.AttachWebPageMode = true;
    setTableVisible(true);
    ShellTreeView2->selectPath(st.CurrentSection);
    RebuildSection(st.CurrentSection);
    Q_EMIT headerChanged(QStringLiteral("  Выделите стартовую страницу Web-узла!"));
}

void CatalogNavigator::DelWebClick() {
    if (!attachLevel(ShellTreeView2) || st.CurrentSection.isEmpty())
        return;
    ShellTreeView2->selectPath(st.CurrentSection);
    RebuildSection(st.CurrentSection);
    // The rows are rewritten first, then the page address is cleared in the same settings file.
    SectionSettings::writeUrl(SectionSettings::fileFor(ShellTreeView2->selectedPath()), QString());
}

// The Bible folder browsed as a catalog.
void CatalogNavigator::BibOpenClick() {
    // The section tree is rooted at the Bible folder and its root renamed; the catalog tree is
    // left as it was.
    ShellTreeView2->setRoot(st.path(QStringLiteral("Bible")));
    if (QTreeWidgetItem* root = ShellTreeView2->rootNode())
        root->setText(0, QStringLiteral("Библия"));
}

// The library listings.

void CatalogNavigator::LabelAllClick() {
    setTableVisible(true);
    // The old rows are cleared before the listing runs, so they are not shown during it.
    clearTable();
    LibraryListing::FullList list;
    {
        LongWork work;
        // LongWork lives only while the listing is built and is gone before the table is filled.
        list = LibraryListing::fullList(st.LibraryRoot, [&](int, int) { work.keepAlive(); });
    }
    // The full listing is always sorted by title, which also becomes the table's sort column.
    fillTable(std::move(list.rows), BookTableModel::TitleColumn);
    Q_EMIT headerChanged(QStringLiteral("  Полный список книг"));
    showCount();
}

void CatalogNavigator::DelIniClick() {
    const LibraryListing::Counts counts = LibraryListing::deleteOldSettings(st.LibraryRoot);
    dlg.info(LibraryListing::deleteOldSettingsMessage(counts));
}

void CatalogNavigator::SavDectClick() {
    LibraryListing::ListPage page;
    // With no SectLabel the name is empty; otherwise its first two characters are dropped.
    page.name = SectLabel ? SectLabel->text().mid(2) : QString();
    page.countCaption = QStringLiteral("Количество книг в разделе:");
    page.count = InfoLabel->text();
    page.windowCaption = Panel1->window()->windowTitle();
    page.rows = tableModel->rows();
    // The list page is saved on the user's desktop under a name made from the section name.
    const QString file =
        UserFolders::desktop() + QLatin1Char('/') + LibraryListing::listPageFileName(page.name);
    TextFile::writeLines(file, LibraryListing::listPageLines(page));
    dlg.info(LibraryListing::listPageSavedMessage(page.name));
}
