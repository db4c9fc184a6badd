/*
 * A file-manager panel with two sides. On the library side, the catalog tree ShellTreeView11 roots
 * the section tree ShellTreeView12, whose selected folder fills ListViewV. On the explorer side,
 * ShellTreeView3 fills ListViewW. Below them sit a web view and a NameEditor that share the view's
 * navigation signals. The side(bool) helper gives references to one side's tree, list, folder and
 * popup menu, so menus, double clicks and refills use the same code for both sides. Tree context
 * menus store the right-clicked folder in st.PopupFolderPath before their items act on it.
 * created() and saveSettings read and write Dir and SHidden.
 */
#include "ServicePanel.h"

#include "Paths.h"

#include "Dialogs.h"
#include "FolderTree.h"
#include "HiddenAttribute.h"
#include "LibraryListing.h"
#include "LpSettings.h"
#include "NameEditor.h"
#include "PanelKit.h"
#include "UserFolders.h"
#include "WebView.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Data role marking the "empty folder" row that fillList adds, so that selectedPaths and
// selectedName never treat it as a file.
constexpr int kPlaceholderRole = Qt::UserRole + 1;

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("background:#2E7D32; color:white; padding:2px;"));
    return label;
}

// A two-column list (name, file type) with multiple selection, its own context menu and drops;
// buildManager connects its double click and header sorting.
QTreeWidget* fileList(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Название"), QStringLiteral("Тип файла")});
    list->header()->resizeSection(0, 300);
    list->header()->resizeSection(1, 100);
    list->header()->setSectionsClickable(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    return list;
}

// The caption of a tree's selected folder, as the menus name it.
QString selectedCaption(const FolderTree* tree) {
    const QTreeWidgetItem* node = tree->selectedNode();
    // Empty when the tree has no selection; the menus put this caption into their copy and move
    // captions.
    return node ? node->text(0) : QString();
}

// How the menus of one side name the other side's folder.
QString otherSideName(bool library) {
    // The library side names the explorer's folder, and the explorer side names the library's.
    return library ? QStringLiteral("проводника") : QStringLiteral("фолиани");
}

} // namespace

ServicePanel::ServicePanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanService"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Ser1PlanIm", QStringLiteral("  Менеджер Web-страниц"), this));
    ServiceBar = new QToolBar(this);
    ServiceBar->setObjectName(QStringLiteral("ServiceBar"));
    ServiceBar->setIconSize(QSize(20, 20));
    QAction* ToolButton2 =
        ToolAction(ServiceBar, "ToolButton2", QStringLiteral("Редактировать в текстовом редакторе"),
                   QStyle::SP_FileDialogInfoView);
    TB407 = ToolAction(ServiceBar, "TB407", QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    TB409 = ToolAction(ServiceBar, "TB409", QStringLiteral("Вперёд"), QStyle::SP_ArrowForward);
    // Both start disabled; CommandStateChange enables them as the view's history allows.
    TB407->setEnabled(false);
    TB409->setEnabled(false);
    QAction* ToolButton14 = ToolAction(ServiceBar, "ToolButton14", QStringLiteral("Обновить"),
                                       QStyle::SP_BrowserReload);
    QAction* FindSer =
        ToolAction(ServiceBar, "FindSer", QStringLiteral("Найти на странице (браузер)"),
                   QStyle::SP_FileDialogContentsView);
    QAction* ToolButton22 =
        ToolAction(ServiceBar, "ToolButton22", QStringLiteral("Папка вверх (правая панель)"),
                   QStyle::SP_FileDialogToParent);
    column->addWidget(ServiceBar);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("ServiceSplit"));
    auto* manager = new QWidget(split);
    buildManager(manager);
    auto* bottom = new QWidget(split);
    auto* bv = new QVBoxLayout(bottom);
    bv->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new WebView(bottom);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("Просмотр страницы"));
    // The editor watches the same view, so a navigation reaches both this panel's handler and the
    // editor's.
    nameEditor_ = new NameEditor(st, dlg, WebBrowser1, bottom);
    connect(nameEditor_, &NameEditor::sectionRebuildRequested, this,
            [this] { Q_EMIT sectionRebuildRequested(QString()); });
    bv->addWidget(nameEditor_);
    bv->addWidget(WebBrowser1, 1);
    split->addWidget(manager);
    split->addWidget(bottom);
    split->setSizes({420, 380});
    column->addWidget(split, 1);

    connect(WebBrowser1, &WebView::BeforeNavigate2, this, [this](const QString& url) {
        // The same 'm' or 'l' filter as in NameEditor; the kept address is also published in
        // st.CurrentPageAddress.
        if (url.endsWith(u'm') || url.endsWith(u'l')) {
            st.CurrentPageAddress = url;
            pageAddress_ = url;
        }
    });
    connect(WebBrowser1, &WebView::DownloadComplete, this, command([this] {
                const QString title = WebBrowser1->Title();
                // The heading shows the page title, or the location name when the title is empty.
                SerLabel->setText(QStringLiteral("  ") +
                                  (title.isEmpty() ? WebBrowser1->LocationName() : title));
            }));
    connect(WebBrowser1, &WebView::CommandStateChange, this, [this](int cmd, bool enabled) {
        // Command 1 drives the forward button and command 2 the back button.
        if (cmd == 1)
            TB409->setEnabled(enabled);
        else if (cmd == 2)
            TB407->setEnabled(enabled);
    });
    connect(ToolButton2, &QAction::triggered, this, [this] {
        // The selection comes from the view that WebView::lastCompleted returns; when it returns
        // null, an empty selection is sent.
        const WebView* doc = WebView::lastCompleted();
        Q_EMIT editRequested(pageAddress_, doc ? doc->SelectedText() : QString());
    });
    connect(TB407, &QAction::triggered, this, [this] { WebBrowser1->GoBack(); });
    connect(TB409, &QAction::triggered, this, [this] { WebBrowser1->GoForward(); });
    connect(ToolButton14, &QAction::triggered, this, [this] {
        if (WebBrowser1->HasDocument())
            WebBrowser1->Refresh();
    });
    connect(FindSer, &QAction::triggered, this, [this] { WebBrowser1->ShowFindDialog(); });
    connect(ToolButton22, &QAction::triggered, this, command([this] {
                // Nothing happens at the explorer tree's root or with no folder. QFileInfo::path
                // gives the parent folder, e.g. "C:/Books/Old" gives "C:/Books", and a parent the
                // tree cannot select leaves everything unchanged.
                if (ExplorerFolder.isEmpty() || ExplorerFolder == ShellTreeView3->rootPath())
                    return;
                const QString parentFolder = QFileInfo(ExplorerFolder).path();
                if (!ShellTreeView3->selectPath(parentFolder))
                    return;
                ExplorerFolder = parentFolder;
                SerLabel->setText(QStringLiteral("  ") + ShellTreeView3->selectedNode()->text(0));
                FillExplorerList();
            }));

    buildMenus();
    built_ = true;
}

// The horizontal splitter holds, left to right: the two library trees, ListViewV, the explorer
// column and ListViewW.
void ServicePanel::buildManager(QWidget* parent) {
    auto* v = new QVBoxLayout(parent);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    SerLabel = heading(QStringLiteral("  Управление"), parent);
    SerLabel->setObjectName(QStringLiteral("SerLabel"));
    v->addWidget(SerLabel);
    auto* split = new QSplitter(Qt::Horizontal, parent);
    v->addWidget(split, 1);

    auto* left = new QWidget(split);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(1);
    lv->addWidget(heading(QStringLiteral("  Каталоги"), left));
    ShellTreeView11 = new FolderTree(left);
    ShellTreeView11->setObjectName(QStringLiteral("ShellTreeView11"));
    lv->addWidget(ShellTreeView11, 1);
    lv->addWidget(heading(QStringLiteral("  Разделы"), left));
    ShellTreeView12 = new FolderTree(left);
    ShellTreeView12->setObjectName(QStringLiteral("ShellTreeView12"));
    lv->addWidget(ShellTreeView12, 1);
    ListViewV = fileList("ListViewV", split);

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    explorerColumn_ = rv;
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(1);
    Label21 = heading(QStringLiteral("  Проводник"), right);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label21->setContextMenuPolicy(Qt::CustomContextMenu);
    // Label21 and the three folder links below are watched by this panel's event filter.
    Label21->installEventFilter(this);
    rv->addWidget(Label21);
    const std::pair<const char*, QString> links[] = {
        {"DecktopDir", QStringLiteral("  Рабочий стол")},
        {"LibraryDir", QStringLiteral("  Папка Vuduver")},
        {"PersonalDir", QStringLiteral("  Мои документы")}};
    for (const auto& [name, caption] : links) {
        auto* link = new QLabel(caption, right);
        link->setObjectName(QLatin1String(name));
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("QLabel{color:#000080;} QLabel:hover{color:white; "
                                           "background:#2E7D32;}"));
        link->installEventFilter(this);
        rv->addWidget(link);
    }
    ShellTreeView3 = new FolderTree(right);
    ShellTreeView3->setObjectName(QStringLiteral("ShellTreeView3"));
    rv->addWidget(ShellTreeView3, 1);
    ListViewW = fileList("ListViewW", split);
    ShellTreeView11->setAccessibleName(QStringLiteral("Каталоги"));
    ShellTreeView12->setAccessibleName(QStringLiteral("Разделы"));
    ShellTreeView3->setAccessibleName(QStringLiteral("Проводник"));
    ListViewV->setAccessibleName(QStringLiteral("Файлы раздела"));
    ListViewW->setAccessibleName(QStringLiteral("Файлы папки проводника"));
    split->addWidget(left);
    split->addWidget(ListViewV);
    split->addWidget(right);
    split->addWidget(ListViewW);

    for (FolderTree* tree : {ShellTreeView11, ShellTreeView12, ShellTreeView3}) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        tree->setAcceptDrops(true);
        tree->viewport()->setAcceptDrops(true);
    }
    // The viewports of both lists and of the section and explorer trees are watched, and so are
    // the two lists themselves; the catalog tree is not.
    for (QWidget* w :
         {static_cast<QWidget*>(ListViewV), static_cast<QWidget*>(ListViewW),
          static_cast<QWidget*>(ShellTreeView12), static_cast<QWidget*>(ShellTreeView3)})
        static_cast<QAbstractScrollArea*>(w)->viewport()->installEventFilter(this);
    ListViewV->installEventFilter(this);
    ListViewW->installEventFilter(this);

    connect(ShellTreeView11, &QTreeWidget::itemClicked, this,
            command([this] { ShellTreeView11Click(); }));
    // A double click collapses the clicked catalog node and keeps the root expanded.
    connect(ShellTreeView11, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        node->setExpanded(false);
        if (QTreeWidgetItem* root = ShellTreeView11->rootNode())
            root->setExpanded(true);
    });
    connect(ShellTreeView12, &QTreeWidget::itemClicked, this,
            command([this] { ShellTreeView12Click(); }));
    connect(ShellTreeView3, &QTreeWidget::itemClicked, this,
            command([this] { ShellTreeView3Click(); }));
    connect(ListViewV, &QTreeWidget::itemDoubleClicked, this,
            command([this] { listDoubleClick(true); }));
    connect(ListViewW, &QTreeWidget::itemDoubleClicked, this,
            command([this] { listDoubleClick(false); }));
    for (QTreeWidget* list : {ListViewV, ListViewW})
        connect(list->header(), &QHeaderView::sectionClicked, this, [this, list](int column) {
            sortColumn_ = column;
            list->sortItems(column, Qt::AscendingOrder);
        });
}

void ServicePanel::buildMenus() {
    ServiceMenu = new QMenuBar(this);
    ServiceMenu->setObjectName(QStringLiteral("ServiceMenu"));
    ServiceMenu->setNativeMenuBar(false);
    QMenu* file = ServiceMenu->addMenu(QStringLiteral("Файл"));
    QMenu* create = file->addMenu(QStringLiteral("Создать папку"));
    connect(MenuItem(create, "N29", QStringLiteral("Новый каталог")), &QAction::triggered, this,
            command([this] { createCatalog(); }));
    connect(MenuItem(create, "N30", QStringLiteral("Новый раздел")), &QAction::triggered, this,
            command([this] { createSection(); }));
    connect(MenuItem(create, "N38", QStringLiteral("В папке проводника")), &QAction::triggered,
            this, command([this] { createFolder(ShellTreeView3->selectedPath(), false); }));
    QMenu* service = ServiceMenu->addMenu(QStringLiteral("Сервис"));
    connect(MenuItem(service, "N34", QStringLiteral("Удалить старые файлы настройки")),
            &QAction::triggered, this, command([this] {
                dlg.info(LibraryListing::deleteOldSettingsMessage(
                    LibraryListing::deleteOldSettings(st.LibraryRoot)));
            }));
    connect(MenuItem(service, "N35", QStringLiteral("Скрыть папки тем оформления")),
            &QAction::triggered, this, command([this] {
                dlg.info(LibraryListing::hideThemeFoldersMessage(
                    LibraryListing::hideThemeFolders(st.LibraryRoot)));
            }));
    connect(MenuItem(service, "MenError", QStringLiteral("Найти книги с ошибкой названия")),
            &QAction::triggered, this, command([this] { MenErrorClick(); }));
    service->addSeparator();
    SHidden = MenuItem(service, "SHidden", QStringLiteral("Показывать скрытые файлы и папки"));
    SHidden->setCheckable(true);
    connect(SHidden, &QAction::triggered, this,
            command([this] { applyShowHidden(SHidden->isChecked()); }));
    QMenu* help = ServiceMenu->addMenu(QStringLiteral("Справка"));
    const std::pair<const char*, const char*> pages[] = {
        {"N23", "help/Editing.htm"}, {"N51", "help/HelpExe.htm"}, {"N37", "help/HelpLibrary.htm"}};
    const QString captions[] = {QStringLiteral("Справка: Панель Сервис"),
                                QStringLiteral("Справка: Программа Dedeved-5"),
                                QStringLiteral("Справка: Кодекслит")};
    // pages and captions are paired by index; each item shows its help page in the panel's own
    // view.
    for (int i = 0; i < 3; ++i) {
        const QString page = QLatin1String(pages[i].second);
        connect(MenuItem(help, pages[i].first, captions[i]), &QAction::triggered, this,
                [this, page] { showPage(WebBrowser1, page); });
    }
    connect(MenuItem(help, "N40", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);

    // The list menus are built before the tree menus; each also connects its list's context-menu
    // request.
    buildListMenu(false);
    buildListMenu(true);

    // The digit tells the three menus' item names apart, e.g. '1' gives "CreateDir1", "RenameDir1"
    // and "DeleteDir1".
    Tree11Popup =
        buildTreeMenu(ShellTreeView11, "ShellTreeView11Popup", '1', [this] { createCatalog(); });
    Tree12Popup =
        buildTreeMenu(ShellTreeView12, "ShellTreeView12Popup", '2', [this] { createSection(); });
    CopyDir2 = MenuItem(Tree12Popup, "CopyDir2", QStringLiteral("Копировать в папку проводника"));
    // Copies the section folder last right-clicked into the explorer's current folder, then
    // refreshes the explorer tree and list.
    connect(CopyDir2, &QAction::triggered, this, command([this] {
                copyFolder(st.PopupFolderPath, ExplorerFolder);
                ShellTreeView3->refresh();
                FillExplorerList();
            }));
    connect(MenuItem(Tree12Popup, "IniUpdate", QStringLiteral("Обновить файл настройки раздела")),
            &QAction::triggered, this, command([this] {
                // The section folder last right-clicked is rebuilt; with no stored path nothing is
                // emitted.
                if (!st.PopupFolderPath.isEmpty())
                    Q_EMIT sectionRebuildRequested(st.PopupFolderPath);
            }));
    Tree3Popup = buildTreeMenu(ShellTreeView3, "ShellTreeView3Popup", '3',
                               [this] { createFolder(ShellTreeView3->selectedPath(), false); });
    N32 = MenuItem(Tree3Popup, "N32", QStringLiteral("Копировать в папку Vuduver"));
    // The mirror of CopyDir2: copies the explorer folder last right-clicked into the library
    // folder and refreshes the library side.
    connect(N32, &QAction::triggered, this, command([this] {
                copyFolder(st.PopupFolderPath, LibraryFolder);
                ShellTreeView12->refresh();
                FillLibraryList();
            }));
}

// The menu of a side's list. Its first two items name the other side's folder when it opens.
void ServicePanel::buildListMenu(bool library) {
    // The item order matters: listPopup rewrites items 0 and 1 by index, gates item 5 by index,
    // and enables items by the "CreateDir" name prefix.
    static const char* const libraryNames[] = {"CopyToExp",  "MoveToExp",  "CreateDir21",
                                               "RenameSect", "DeleteSect", "EditInSect"};
    static const char* const explorerNames[] = {"CopyToSect", "MoveToSect", "CreateDir31",
                                                "RenameExp",  "DeleteExp",  "EditInExp"};
    const char* const* names = library ? libraryNames : explorerNames;
    const Side s = side(library);
    // Side holds references, so this sets ListViewVPopup or ListViewWPopup itself.
    s.popup = new QMenu(this);
    s.popup->setObjectName(library ? QStringLiteral("ListViewVPopup")
                                   : QStringLiteral("ListViewWPopup"));
    const QString other = otherSideName(library);
    auto item = [&](int i, const QString& caption, auto handler) {
        connect(MenuItem(s.popup, names[i], caption), &QAction::triggered, this,
                command(std::move(handler)));
    };
    item(0, QStringLiteral("Копировать в папку ") + other,
         [this, library] { transfer(FileOperation::Op::Copy, !library); });
    item(1, QStringLiteral("Переместить в папку ") + other,
         [this, library] { transfer(FileOperation::Op::Move, !library); });
    item(2, QStringLiteral("Создать папку"), [this, library] {
        // The library side creates the folder in the section tree's selected folder, while the
        // explorer side uses ExplorerFolder.
        createFolder(library ? ShellTreeView12->selectedPath() : ExplorerFolder, library);
    });
    item(3, library ? QStringLiteral("Переименовать ") : QStringLiteral("Переименовать"),
         [this, library] { renameRow(library); });
    item(4, QStringLiteral("Удалить"), [this, library] { deleteRows(library); });
    item(5, QStringLiteral("Открыть в текстовом редакторе"), [this, library] { editRow(library); });
    connect(s.list, &QWidget::customContextMenuRequested, this,
            [this, library](const QPoint& p) { listPopup(library, p); });
}

// The menu of a folder tree: create, rename and delete a folder.
QMenu* ServicePanel::buildTreeMenu(FolderTree* tree, const char* name, char digit,
                                   std::function<void()> create) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    auto itemName = [digit](const char* prefix) { return QByteArray(prefix).append(digit); };
    connect(MenuItem(menu, itemName("CreateDir").constData(), QStringLiteral("Создать папку")),
            &QAction::triggered, this, command(std::move(create)));
    connect(
        MenuItem(menu, itemName("RenameDir").constData(), QStringLiteral("Переименовать папку")),
        &QAction::triggered, this, command([this, tree] { renameFolder(tree); }));
    connect(MenuItem(menu, itemName("DeleteDir").constData(), QStringLiteral("Удалить папку")),
            &QAction::triggered, this, command([this, tree] { deleteFolder(tree); }));
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, tree, menu](const QPoint& p) { treePopup(tree, menu, p); });
    return menu;
}

// Returns references to the panel's own members, so assignments through a Side change the panel.
ServicePanel::Side ServicePanel::side(bool library) {
    if (library)
        return {ShellTreeView12, ListViewV, LibraryFolder, ListViewVPopup};
    return {ShellTreeView3, ListViewW, ExplorerFolder, ListViewWPopup};
}

void ServicePanel::created() {
    // The hidden-files setting is applied to all three trees before their roots are set.
    // setExplorerRoot also selects the explorer root and fills its list.
    WorkingFolder = st.settings.Dir;
    SHidden->setChecked(st.settings.SHidden);
    for (FolderTree* tree : {ShellTreeView11, ShellTreeView12, ShellTreeView3})
        tree->setShowHidden(st.settings.SHidden);
    ShellTreeView11->setRoot(st.LibraryRoot);
    setExplorerRoot(UserFolders::desktop());
}

void ServicePanel::deferredStart() {
    showPage(WebBrowser1, QStringLiteral("help/Manager.htm"));
}

// Each activation emits libraryFoldersChanged.
void ServicePanel::activate(PanelId) {
    active_ = true;
    // The service panel works on the library's folders: the section tree follows the catalog.
    Q_EMIT libraryFoldersChanged();
}

void ServicePanel::leave() {
    active_ = false;
}

void ServicePanel::saveSettings(LpSettings& settings) const {
    settings.Dir = WorkingFolder;
    settings.SHidden = SHidden->isChecked();
}

void ServicePanel::tick() {
    nameEditor_->resetCaptions();
}

void ServicePanel::showFile(const QString& file) {
    WebBrowser1->Navigate(file);
}

// Moves ShellTreeView3 into the holder's layout and roots it at the library root with the caption
// "Dedeved"; nothing happens without a holder or a layout.
void ServicePanel::lendFolderTree(QWidget* holder) {
    if (!holder || !holder->layout())
        return;
    holder->layout()->addWidget(ShellTreeView3);
    ShellTreeView3->setRoot(st.LibraryRoot);
    if (QTreeWidgetItem* root = ShellTreeView3->rootNode())
        root->setText(0, QStringLiteral("Dedeved"));
    ShellTreeView3->show();
}

void ServicePanel::takeBackFolderTree() {
    // explorerColumn_'s parent is the right column, so the tree is only moved back when it is
    // elsewhere; clicking it again refills the explorer list from its selection.
    if (ShellTreeView3->parentWidget() == explorerColumn_->parentWidget())
        return;
    explorerColumn_->addWidget(ShellTreeView3, 1);
    ShellTreeView3Click();
}

void ServicePanel::selectAllRows() {
    // Works only while this panel is active, and only on the list that has focus.
    if (!active_)
        return;
    if (ListViewV->hasFocus())
        ListViewV->selectAll();
    else if (ListViewW->hasFocus())
        ListViewW->selectAll();
}

// The trees and the lists.

void ServicePanel::ShellTreeView11Click() {
    QTreeWidgetItem* node = ShellTreeView11->selectedNode();
    // A click on the catalog root changes nothing. Any other catalog becomes the section tree's
    // root, under the catalog's own caption.
    if (!node || node == ShellTreeView11->rootNode())
        return;
    sectionRootCaption_ = node->text(0);
    ShellTreeView12->setRoot(FolderTree::pathOf(node));
    resetSectionRootCaption();
}

void ServicePanel::resetSectionRootCaption() {
    // Puts the saved catalog caption back on the section tree's root, e.g. after applyShowHidden
    // has reloaded the trees.
    if (QTreeWidgetItem* root = ShellTreeView12->rootNode(); root && !sectionRootCaption_.isEmpty())
        root->setText(0, sectionRootCaption_);
}

void ServicePanel::ShellTreeView12Click() {
    QTreeWidgetItem* node = ShellTreeView12->selectedNode();
    if (!node)
        return;
    LibraryFolder = FolderTree::pathOf(node);
    SerLabel->setText(QStringLiteral("  ") + node->text(0));
    FillLibraryList();
}

void ServicePanel::ShellTreeView3Click() {
    QTreeWidgetItem* node = ShellTreeView3->selectedNode();
    if (!node)
        return;
    ExplorerFolder = FolderTree::pathOf(node);
    SerLabel->setText(QStringLiteral("  ") + node->text(0));
    FillExplorerList();
}

void ServicePanel::setExplorerRoot(const QString& folder) {
    ShellTreeView3->setRoot(folder);
    ShellTreeView3Click();
}

void ServicePanel::FillLibraryList() {
    fillSide(true);
}

void ServicePanel::FillExplorerList() {
    fillSide(false);
}

void ServicePanel::fillSide(bool library) {
    const Side s = side(library);
    fillList(s.list, s.folder);
}

void ServicePanel::fillList(QTreeWidget* list, const QString& folder) {
    // Repainting is off while the rows are added. An empty folder path lists nothing, so only the
    // placeholder row appears.
    static const QFileIconProvider icons;
    list->setUpdatesEnabled(false);
    list->clear();
    const QList<ServiceRules::Entry> entries =
        folder.isEmpty() ? QList<ServiceRules::Entry>()
                         : ServiceRules::listFolder(folder, SHidden->isChecked());
    // The rows keep the order listFolder gives them, and column 1 is recorded as the sort column.
    sortColumn_ = 1;
    for (const ServiceRules::Entry& e : entries) {
        auto* item = new QTreeWidgetItem(list, {e.name, e.type});
        item->setIcon(0, icons.icon(QFileInfo(Paths::childPath(folder, e.name))));
    }
    list->setUpdatesEnabled(true);
    if (entries.isEmpty()) {
        // The placeholder is only enabled, not selectable; its role flag keeps it out of every
        // file operation.
        auto* item = new QTreeWidgetItem(list, {ServiceRules::kEmptyFolderRow});
        item->setData(0, kPlaceholderRole, true);
        item->setFlags(Qt::ItemIsEnabled);
    }
}

// Each selected row's name is joined to folder; listPopup passes an empty folder only to count the
// selected rows.
QStringList ServicePanel::selectedPaths(QTreeWidget* list, const QString& folder) const {
    QStringList paths;
    // The placeholder of an empty folder is never a file to work on.
    for (QTreeWidgetItem* item : list->selectedItems())
        if (!item->data(0, kPlaceholderRole).toBool())
            paths.append(Paths::childPath(folder, item->text(0)));
    return paths;
}

QString ServicePanel::selectedName(QTreeWidget* list) const {
    QTreeWidgetItem* item = list->currentItem();
    // The current row counts only while it is also selected.
    if (!item || !item->isSelected() || item->data(0, kPlaceholderRole).toBool())
        return QString();
    return item->text(0);
}

void ServicePanel::listDoubleClick(bool library) {
    const Side s = side(library);
    const QString name = selectedName(s.list);
    if (name.isEmpty())
        return;
    const QString path = Paths::childPath(s.folder, name);
    // Names the viewer opens are shown in the web view. Only rows whose type column equals
    // ServiceRules::typeColumn(true, QString()) are entered as folders.
    if (ServiceRules::opensInViewer(name)) {
        WebBrowser1->Navigate(path);
        return;
    }
    if (s.list->currentItem()->text(1) != ServiceRules::typeColumn(true, QString()))
        return;
    // When the tree cannot select the folder, the hidden attribute is cleared, the tree refreshed
    // and the folder selected, and then the attribute is set back.
    if (!s.tree->selectPath(path)) {
        // A hidden folder: shown for the moment of its selection.
        HiddenAttribute::clearHidden(path);
        s.tree->refresh();
        s.tree->selectPath(path);
        HiddenAttribute::setHidden(path);
    }
    // Through the Side reference this sets LibraryFolder or ExplorerFolder before the list is
    // refilled.
    s.folder = path;
    fillSide(library);
}

void ServicePanel::listPopup(bool library, const QPoint& pos) {
    const Side s = side(library);
    // "CreateDir" items are enabled only with no rows selected, and every other item only with
    // rows selected. Example: two files selected enable copy, move, rename and delete, while
    // create is disabled, and the editor item also needs the current name to pass opensInEditor.
    const bool rows = !selectedPaths(s.list, QString()).isEmpty();
    const QList<QAction*> items = s.popup->actions();
    for (QAction* a : items)
        a->setEnabled(a->objectName().startsWith(QStringLiteral("CreateDir")) ? !rows : rows);
    const QString into =
        otherSideName(library) + QStringLiteral(": ") + selectedCaption(side(!library).tree);
    items[0]->setText(QStringLiteral("Копировать в папку ") + into);
    items[1]->setText(QStringLiteral("Переместить в папку ") + into);
    items[5]->setEnabled(rows && ServiceRules::opensInEditor(selectedName(s.list)));
    s.popup->popup(s.list->viewport()->mapToGlobal(pos));
}

void ServicePanel::treePopup(FolderTree* tree, QMenu* menu, const QPoint& pos) {
    // The right-clicked node becomes current first, so the stored path and index, and the items
    // acting on them, refer to that node.
    if (QTreeWidgetItem* node = tree->itemAt(pos))
        tree->setCurrentItem(node);
    st.PopupFolderPath = tree->selectedPath();
    st.PopupNodeIndex = tree->nodeIndex(tree->selectedNode());
    if (tree == ShellTreeView12)
        CopyDir2->setText(QStringLiteral("Копировать в папку проводника: ") +
                          selectedCaption(ShellTreeView3));
    if (tree == ShellTreeView3)
        N32->setText(QStringLiteral("Копировать в папку Vuduver: ") +
                     selectedCaption(ShellTreeView12));
    menu->popup(tree->viewport()->mapToGlobal(pos));
}

void ServicePanel::applyShowHidden(bool show) {
    // p is the selected catalog's index among its siblings, or -1 with no selection or a top-level
    // node. After the reload nodes[p + 1] is selected when it exists, else nodes[0]. Example: with
    // the third child selected, p is 2 and nodes[3] is selected.
    const int p = ShellTreeView11->selectedNode() && ShellTreeView11->selectedNode()->parent()
                      ? ShellTreeView11->selectedNode()->parent()->indexOfChild(
                            ShellTreeView11->selectedNode())
                      : -1;
    for (FolderTree* tree : {ShellTreeView11, ShellTreeView12, ShellTreeView3})
        tree->setShowHidden(show);
    const QList<QTreeWidgetItem*> nodes = ShellTreeView11->nodes();
    if (p + 1 < nodes.size() && p >= 0)
        ShellTreeView11->setCurrentItem(nodes[p + 1]);
    else if (!nodes.isEmpty())
        ShellTreeView11->setCurrentItem(nodes[0]);
    resetSectionRootCaption();
    FillLibraryList();
    FillExplorerList();
}
