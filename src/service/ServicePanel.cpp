#include "ServicePanel.h"

#include "BookFile.h"
#include "CatalogRules.h"
#include "Dialogs.h"
#include "FileOperationDialogs.h"
#include "FolderTree.h"
#include "HiddenAttribute.h"
#include "LibraryListing.h"
#include "LpSettings.h"
#include "NameEditor.h"
#include "PanelKit.h"
#include "RegularFile.h"
#include "TextFile.h"
#include "UserFolders.h"
#include "WebView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDrag>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

using ServiceRules::Control;

namespace {

constexpr int kPlaceholderRole = Qt::UserRole + 1;
const QString kNewFolderTitle = QStringLiteral("Cоздание папки");
const QString kNewFolderPreset = QStringLiteral("Новая папка");
// A drag inside the file manager carries the control it started from.
const QString kDragFormat = QStringLiteral("application/x-dedeved-service");

Control dragSource(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(kDragFormat))
        return Control::Other;
    const int value = mime->data(kDragFormat).toInt();
    return value >= 0 && value <= int(Control::Other) ? Control(value) : Control::Other;
}

QString inFolder(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

QString existsWarning(const QString& name) {
    return QStringLiteral("Папка ") + name +
           QStringLiteral(" существует\r\nИзмените название папки");
}

QString unsafeNameWarning(const QString& name) {
    return QStringLiteral("Имя \"") + name +
           QStringLiteral("\" недопустимо: оно не может содержать \"/\" или \"\\\" и не может "
                          "быть \".\" или \"..\".");
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("background:#2E7D32; color:white; padding:2px;"));
    return label;
}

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

} // namespace

ServicePanel::ServicePanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanService"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Ser1PlanIm", QStringLiteral("  Менеджер Web-страниц"), this));
    ServiceBar = new QToolBar(this);
    ServiceBar->setObjectName(QStringLiteral("ServiceBar"));
    ServiceBar->setIconSize(QSize(20, 20));
    auto tool = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        QAction* a = ServiceBar->addAction(style()->standardIcon(icon), hint);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        return a;
    };
    QAction* ToolButton2 =
        tool("ToolButton2", QStringLiteral("Редактировать в текстовом редакторе"),
             QStyle::SP_FileDialogInfoView);
    TB407 = tool("TB407", QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    TB409 = tool("TB409", QStringLiteral("Вперёд"), QStyle::SP_ArrowForward);
    TB407->setEnabled(false);
    TB409->setEnabled(false);
    QAction* ToolButton14 =
        tool("ToolButton14", QStringLiteral("Обновить"), QStyle::SP_BrowserReload);
    QAction* FindSer = tool("FindSer", QStringLiteral("Найти на странице (браузер)"),
                            QStyle::SP_FileDialogContentsView);
    QAction* ToolButton22 = tool("ToolButton22", QStringLiteral("Папка вверх (правая панель)"),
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
        if (url.endsWith(u'm') || url.endsWith(u'l')) {
            st.CurrentPageAddress = url;
            pageAddress_ = url;
        }
    });
    connect(WebBrowser1, &WebView::DownloadComplete, this, command([this] {
                const QString title = WebBrowser1->Title();
                SerLabel->setText(QStringLiteral("  ") +
                                  (title.isEmpty() ? WebBrowser1->LocationName() : title));
            }));
    connect(WebBrowser1, &WebView::CommandStateChange, this, [this](int cmd, bool enabled) {
        if (cmd == 1)
            TB409->setEnabled(enabled);
        else if (cmd == 2)
            TB407->setEnabled(enabled);
    });
    connect(ToolButton2, &QAction::triggered, this, [this] {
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
    for (QWidget* w :
         {static_cast<QWidget*>(ListViewV), static_cast<QWidget*>(ListViewW),
          static_cast<QWidget*>(ShellTreeView12), static_cast<QWidget*>(ShellTreeView3)})
        static_cast<QAbstractScrollArea*>(w)->viewport()->installEventFilter(this);
    ListViewV->installEventFilter(this);
    ListViewW->installEventFilter(this);

    connect(ShellTreeView11, &QTreeWidget::itemClicked, this,
            command([this] { ShellTreeView11Click(); }));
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
    for (int i = 0; i < 3; ++i) {
        const QString page = QLatin1String(pages[i].second);
        connect(MenuItem(help, pages[i].first, captions[i]), &QAction::triggered, this,
                [this, page] { showPage(WebBrowser1, page); });
    }
    connect(MenuItem(help, "N40", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);

    // The lists' menus.
    ListViewWPopup = new QMenu(this);
    ListViewWPopup->setObjectName(QStringLiteral("ListViewWPopup"));
    connect(MenuItem(ListViewWPopup, "CopyToSect", QStringLiteral("Копировать в папку фолиани")),
            &QAction::triggered, this,
            command([this] { transfer(FileOperation::Op::Copy, true); }));
    connect(MenuItem(ListViewWPopup, "MoveToSect", QStringLiteral("Переместить в папку фолиани")),
            &QAction::triggered, this,
            command([this] { transfer(FileOperation::Op::Move, true); }));
    connect(MenuItem(ListViewWPopup, "CreateDir31", QStringLiteral("Создать папку")),
            &QAction::triggered, this, command([this] { createFolder(ExplorerFolder, false); }));
    connect(MenuItem(ListViewWPopup, "RenameExp", QStringLiteral("Переименовать")),
            &QAction::triggered, this, command([this] { renameRow(false); }));
    connect(MenuItem(ListViewWPopup, "DeleteExp", QStringLiteral("Удалить")), &QAction::triggered,
            this, command([this] { deleteRows(false); }));
    connect(MenuItem(ListViewWPopup, "EditInExp", QStringLiteral("Открыть в текстовом редакторе")),
            &QAction::triggered, this, command([this] { editRow(false); }));
    ListViewVPopup = new QMenu(this);
    ListViewVPopup->setObjectName(QStringLiteral("ListViewVPopup"));
    connect(MenuItem(ListViewVPopup, "CopyToExp", QStringLiteral("Копировать в папку проводника")),
            &QAction::triggered, this,
            command([this] { transfer(FileOperation::Op::Copy, false); }));
    connect(MenuItem(ListViewVPopup, "MoveToExp", QStringLiteral("Переместить в папку проводника")),
            &QAction::triggered, this,
            command([this] { transfer(FileOperation::Op::Move, false); }));
    connect(MenuItem(ListViewVPopup, "CreateDir21", QStringLiteral("Создать папку")),
            &QAction::triggered, this,
            command([this] { createFolder(ShellTreeView12->selectedPath(), true); }));
    connect(MenuItem(ListViewVPopup, "RenameSect", QStringLiteral("Переименовать ")),
            &QAction::triggered, this, command([this] { renameRow(true); }));
    connect(MenuItem(ListViewVPopup, "DeleteSect", QStringLiteral("Удалить")), &QAction::triggered,
            this, command([this] { deleteRows(true); }));
    connect(MenuItem(ListViewVPopup, "EditInSect", QStringLiteral("Открыть в текстовом редакторе")),
            &QAction::triggered, this, command([this] { editRow(true); }));
    connect(ListViewV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { listPopup(true, p); });
    connect(ListViewW, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { listPopup(false, p); });

    // The trees' menus.
    Tree11Popup = new QMenu(this);
    Tree11Popup->setObjectName(QStringLiteral("ShellTreeView11Popup"));
    connect(MenuItem(Tree11Popup, "CreateDir1", QStringLiteral("Создать папку")),
            &QAction::triggered, this, command([this] { createCatalog(); }));
    connect(MenuItem(Tree11Popup, "RenameDir1", QStringLiteral("Переименовать папку")),
            &QAction::triggered, this, command([this] { renameFolder(ShellTreeView11); }));
    connect(MenuItem(Tree11Popup, "DeleteDir1", QStringLiteral("Удалить папку")),
            &QAction::triggered, this, command([this] { deleteFolder(ShellTreeView11); }));
    Tree12Popup = new QMenu(this);
    Tree12Popup->setObjectName(QStringLiteral("ShellTreeView12Popup"));
    connect(MenuItem(Tree12Popup, "CreateDir2", QStringLiteral("Создать папку")),
            &QAction::triggered, this, command([this] { createSection(); }));
    connect(MenuItem(Tree12Popup, "RenameDir2", QStringLiteral("Переименовать папку")),
            &QAction::triggered, this, command([this] { renameFolder(ShellTreeView12); }));
    connect(MenuItem(Tree12Popup, "DeleteDir2", QStringLiteral("Удалить папку")),
            &QAction::triggered, this, command([this] { deleteFolder(ShellTreeView12); }));
    CopyDir2 = MenuItem(Tree12Popup, "CopyDir2", QStringLiteral("Копировать в папку проводника"));
    connect(CopyDir2, &QAction::triggered, this, command([this] {
                copyFolder(st.PopupFolderPath, ExplorerFolder);
                ShellTreeView3->refresh();
                FillExplorerList();
            }));
    connect(MenuItem(Tree12Popup, "IniUpdate", QStringLiteral("Обновить файл настройки раздела")),
            &QAction::triggered, this, command([this] {
                if (!st.PopupFolderPath.isEmpty())
                    Q_EMIT sectionRebuildRequested(st.PopupFolderPath);
            }));
    Tree3Popup = new QMenu(this);
    Tree3Popup->setObjectName(QStringLiteral("ShellTreeView3Popup"));
    connect(MenuItem(Tree3Popup, "CreateDir3", QStringLiteral("Создать папку")),
            &QAction::triggered, this,
            command([this] { createFolder(ShellTreeView3->selectedPath(), false); }));
    connect(MenuItem(Tree3Popup, "RenameDir3", QStringLiteral("Переименовать папку")),
            &QAction::triggered, this, command([this] { renameFolder(ShellTreeView3); }));
    connect(MenuItem(Tree3Popup, "DeleteDir3", QStringLiteral("Удалить папку")),
            &QAction::triggered, this, command([this] { deleteFolder(ShellTreeView3); }));
    N32 = MenuItem(Tree3Popup, "N32", QStringLiteral("Копировать в папку Vuduver"));
    connect(N32, &QAction::triggered, this, command([this] {
                copyFolder(st.PopupFolderPath, LibraryFolder);
                ShellTreeView12->refresh();
                FillLibraryList();
            }));
    connect(ShellTreeView11, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { treePopup(ShellTreeView11, Tree11Popup, p); });
    connect(ShellTreeView12, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { treePopup(ShellTreeView12, Tree12Popup, p); });
    connect(ShellTreeView3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { treePopup(ShellTreeView3, Tree3Popup, p); });
}

void ServicePanel::created() {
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
    if (ShellTreeView3->parentWidget() == explorerColumn_->parentWidget())
        return;
    explorerColumn_->addWidget(ShellTreeView3, 1);
    ShellTreeView3Click();
}

void ServicePanel::selectAllRows() {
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
    if (!node || node == ShellTreeView11->rootNode())
        return;
    sectionRootCaption_ = node->text(0);
    ShellTreeView12->setRoot(FolderTree::pathOf(node));
    resetSectionRootCaption();
}

void ServicePanel::resetSectionRootCaption() {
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
    fillList(ListViewV, LibraryFolder);
}

void ServicePanel::FillExplorerList() {
    fillList(ListViewW, ExplorerFolder);
}

void ServicePanel::fillList(QTreeWidget* list, const QString& folder) {
    static const QFileIconProvider icons;
    list->setUpdatesEnabled(false);
    list->clear();
    const QList<ServiceRules::Entry> entries =
        folder.isEmpty() ? QList<ServiceRules::Entry>()
                         : ServiceRules::listFolder(folder, SHidden->isChecked());
    sortColumn_ = 1;
    for (const ServiceRules::Entry& e : entries) {
        auto* item = new QTreeWidgetItem(list, {e.name, e.type});
        item->setIcon(0, icons.icon(QFileInfo(inFolder(folder, e.name))));
    }
    list->setUpdatesEnabled(true);
    if (entries.isEmpty()) {
        auto* item = new QTreeWidgetItem(list, {ServiceRules::kEmptyFolderRow});
        item->setData(0, kPlaceholderRole, true);
        item->setFlags(Qt::ItemIsEnabled);
    }
}

QStringList ServicePanel::selectedPaths(QTreeWidget* list, const QString& folder) const {
    QStringList paths;
    // The placeholder of an empty folder is never a file to work on.
    for (QTreeWidgetItem* item : list->selectedItems())
        if (!item->data(0, kPlaceholderRole).toBool())
            paths.append(inFolder(folder, item->text(0)));
    return paths;
}

QString ServicePanel::selectedName(QTreeWidget* list) const {
    QTreeWidgetItem* item = list->currentItem();
    if (!item || !item->isSelected() || item->data(0, kPlaceholderRole).toBool())
        return QString();
    return item->text(0);
}

void ServicePanel::listDoubleClick(bool library) {
    QTreeWidget* list = library ? ListViewV : ListViewW;
    const QString name = selectedName(list);
    if (name.isEmpty())
        return;
    const QString folder = library ? LibraryFolder : ExplorerFolder;
    const QString path = inFolder(folder, name);
    if (ServiceRules::opensInViewer(name)) {
        WebBrowser1->Navigate(path);
        return;
    }
    if (list->currentItem()->text(1) != ServiceRules::typeColumn(true, QString()))
        return;
    FolderTree* tree = library ? ShellTreeView12 : ShellTreeView3;
    if (!tree->selectPath(path)) {
        // A hidden folder: shown for the moment of its selection.
        HiddenAttribute::clearHidden(path);
        tree->refresh();
        tree->selectPath(path);
        HiddenAttribute::setHidden(path);
    }
    (library ? LibraryFolder : ExplorerFolder) = path;
    library ? FillLibraryList() : FillExplorerList();
}

void ServicePanel::listPopup(bool library, const QPoint& pos) {
    QTreeWidget* list = library ? ListViewV : ListViewW;
    QMenu* menu = library ? ListViewVPopup : ListViewWPopup;
    const bool rows = !selectedPaths(list, QString()).isEmpty();
    const QList<QAction*> items = menu->actions();
    for (QAction* a : items)
        a->setEnabled(a->objectName().startsWith(QStringLiteral("CreateDir")) ? !rows : rows);
    const QString other =
        library
            ? (ShellTreeView3->selectedNode() ? ShellTreeView3->selectedNode()->text(0) : QString())
            : (ShellTreeView12->selectedNode() ? ShellTreeView12->selectedNode()->text(0)
                                               : QString());
    items[0]->setText((library ? QStringLiteral("Копировать в папку проводника: ")
                               : QStringLiteral("Копировать в папку фолиани: ")) +
                      other);
    items[1]->setText((library ? QStringLiteral("Переместить в папку проводника: ")
                               : QStringLiteral("Переместить в папку фолиани: ")) +
                      other);
    items[5]->setEnabled(rows && ServiceRules::opensInEditor(selectedName(list)));
    menu->popup(list->viewport()->mapToGlobal(pos));
}

void ServicePanel::treePopup(FolderTree* tree, QMenu* menu, const QPoint& pos) {
    if (QTreeWidgetItem* node = tree->itemAt(pos))
        tree->setCurrentItem(node);
    st.PopupFolderPath = tree->selectedPath();
    st.PopupNodeIndex = tree->nodeIndex(tree->selectedNode());
    if (tree == ShellTreeView12)
        CopyDir2->setText(
            QStringLiteral("Копировать в папку проводника: ") +
            (ShellTreeView3->selectedNode() ? ShellTreeView3->selectedNode()->text(0) : QString()));
    if (tree == ShellTreeView3)
        N32->setText(QStringLiteral("Копировать в папку Vuduver: ") +
                     (ShellTreeView12->selectedNode() ? ShellTreeView12->selectedNode()->text(0)
                                                      : QString()));
    menu->popup(tree->viewport()->mapToGlobal(pos));
}

// File operations.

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

void ServicePanel::afterTransfer() {
    ShellTreeView3->refresh();
    ShellTreeView12->refresh();
    resetSectionRootCaption();
    FillLibraryList();
    FillExplorerList();
}

void ServicePanel::transfer(FileOperation::Op op, bool toLibrary) {
    const QStringList sources = toLibrary ? selectedPaths(ListViewW, ExplorerFolder)
                                          : selectedPaths(ListViewV, LibraryFolder);
    const QString target = toLibrary ? LibraryFolder : ExplorerFolder;
    if (target.isEmpty())
        return;
    runOperation(op, sources, target);
    afterTransfer();
}

void ServicePanel::deleteRows(bool library) {
    const QStringList sources = library ? selectedPaths(ListViewV, LibraryFolder)
                                        : selectedPaths(ListViewW, ExplorerFolder);
    if (sources.isEmpty())
        return;
    runOperation(FileOperation::Op::Delete, sources, QString());
    (library ? ShellTreeView12 : ShellTreeView3)->refresh();
    resetSectionRootCaption();
    library ? FillLibraryList() : FillExplorerList();
}

void ServicePanel::renameRow(bool library) {
    QTreeWidget* list = library ? ListViewV : ListViewW;
    const QString name = selectedName(list);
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
    const QString folder = library ? LibraryFolder : ExplorerFolder;
    if (ok && newName != name) {
        if (!ServiceRules::isPlainFileName(newName))
            dlg.warning(unsafeNameWarning(newName));
        else
            FileOperation::runQuiet(FileOperation::Op::Rename, {inFolder(folder, name)}, newName);
    }
    library ? FillLibraryList() : FillExplorerList();
}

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
        dlg.warning(unsafeNameWarning(newName));
        return;
    }
    FileOperation::runQuiet(FileOperation::Op::Rename, {path}, newName);
    tree->refresh();
    if (tree == ShellTreeView12)
        resetSectionRootCaption();
}

void ServicePanel::createCatalog() {
    bool ok = false;
    const QString typed = dlg.inputLine(kNewFolderTitle,
                                        QStringLiteral("Введите название каталога\r\nПорядковый "
                                                       "номер будет добавлен автоматически"),
                                        kNewFolderPreset, &ok);
    if (!ok)
        return;
    if (!ServiceRules::isPlainFileName(typed)) {
        dlg.warning(unsafeNameWarning(typed));
        return;
    }
    const QString name =
        ServiceRules::ordinalName(ServiceRules::nextOrdinal(st.LibraryRoot), typed);
    const QString path = inFolder(st.LibraryRoot, name);
    if (QFileInfo::exists(path)) {
        dlg.warning(existsWarning(name));
        return;
    }
    QDir().mkdir(path);
    ShellTreeView11->refresh();
    Q_EMIT libraryFoldersChanged();
}

void ServicePanel::createSection() {
    const QString catalog = ShellTreeView12->rootPath();
    if (catalog.isEmpty())
        return;
    ShellTreeView12->collapseAll();
    ShellTreeView12->refresh();
    resetSectionRootCaption();
    bool ok = false;
    const QString typed = dlg.inputLine(kNewFolderTitle,
                                        QStringLiteral("Введите название раздела\r\nПорядковый "
                                                       "номер будет добавлен автоматически"),
                                        kNewFolderPreset, &ok);
    if (!ok)
        return;
    if (!ServiceRules::isPlainFileName(typed)) {
        dlg.warning(unsafeNameWarning(typed));
        return;
    }
    const QString name = ServiceRules::ordinalName(ServiceRules::nextOrdinal(catalog), typed);
    const QString path = inFolder(catalog, name);
    if (QFileInfo::exists(path)) {
        dlg.warning(existsWarning(name));
        return;
    }
    QDir().mkdir(path);
    FileOperation::runQuiet(
        FileOperation::Op::Copy,
        {st.path(QStringLiteral("system/styles")), st.path(QStringLiteral("system/images"))}, path);
    ShellTreeView12->refresh();
    ShellTreeView12->selectPath(path);
    resetSectionRootCaption();
    ShellTreeView12Click();
    Q_EMIT libraryFoldersChanged();
}

void ServicePanel::createFolder(const QString& parentFolder, bool withThemes) {
    if (parentFolder.isEmpty())
        return;
    bool ok = false;
    const QString name = dlg.inputLine(kNewFolderTitle, QStringLiteral("Введите название папки."),
                                       kNewFolderPreset, &ok);
    if (!ok)
        return;
    if (!ServiceRules::isPlainFileName(name)) {
        dlg.warning(unsafeNameWarning(name));
        return;
    }
    const QString path = inFolder(parentFolder, name);
    if (QFileInfo::exists(path)) {
        dlg.warning(existsWarning(name));
        return;
    }
    QDir().mkdir(path);
    if (withThemes)
        FileOperation::runQuiet(
            FileOperation::Op::Copy,
            {st.path(QStringLiteral("system/styles")), st.path(QStringLiteral("system/images"))},
            path);
    afterTransfer();
}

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

void ServicePanel::copyFolder(const QString& folder, const QString& target) {
    if (folder.isEmpty() || target.isEmpty())
        return;
    runOperation(FileOperation::Op::Copy, {folder}, target);
}

void ServicePanel::editRow(bool library) {
    const QString name = selectedName(library ? ListViewV : ListViewW);
    if (!ServiceRules::opensInEditor(name))
        return;
    Q_EMIT editRequested(inFolder(library ? LibraryFolder : ExplorerFolder, name), QString());
}

void ServicePanel::applyShowHidden(bool show) {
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

void ServicePanel::MenErrorClick() {
    setExplorerRoot(st.LibraryRoot);
    if (!LibraryFolder.isEmpty())
        ShellTreeView3->selectPath(LibraryFolder);
    ShellTreeView3Click();
    ListViewW->clear();
    static const QFileIconProvider icons;
    const QStringList names = LibraryListing::untitledPages(ExplorerFolder);
    for (const QString& name : names) {
        auto* item = new QTreeWidgetItem(ListViewW, {name, QStringLiteral("HTML Document")});
        item->setIcon(0, icons.icon(QFileInfo(inFolder(ExplorerFolder, name))));
    }
    if (names.isEmpty())
        SerLabel->setText(QStringLiteral("  В данном разделе нет страниц с ошибками!"));
}

// Drag and drop.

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

void ServicePanel::handleDrop(Control source, Control target, QTreeWidgetItem* node, bool move) {
    const FileOperation::Op op = move ? FileOperation::Op::Move : FileOperation::Op::Copy;
    const QString sectionBefore = ShellTreeView12->selectedPath();
    const QString explorerBefore = ShellTreeView3->selectedPath();
    if (target == Control::LibraryList) {
        runOperation(op, selectedPaths(ListViewW, ExplorerFolder), LibraryFolder);
    } else if (target == Control::ExplorerList) {
        runOperation(op, selectedPaths(ListViewV, LibraryFolder), ExplorerFolder);
    } else {
        FolderTree* tree = target == Control::SectionTree ? ShellTreeView12 : ShellTreeView3;
        if (!node)
            node = tree->rootNode();
        if (!node)
            return;
        const QString into = FolderTree::pathOf(node);
        tree->setCurrentItem(node);
        if (source == Control::ExplorerTree || source == Control::SectionTree) {
            const QString folder = source == Control::ExplorerTree ? ExplorerFolder : LibraryFolder;
            runOperation(op, {folder}, into);
            if (move) {
                FolderTree* from =
                    source == Control::ExplorerTree ? ShellTreeView3 : ShellTreeView12;
                from->selectPath(QFileInfo(folder).path());
            }
        } else {
            const bool fromLibrary = source == Control::LibraryList;
            const QString folder = fromLibrary ? sectionBefore : explorerBefore;
            for (const QString& path : selectedPaths(fromLibrary ? ListViewV : ListViewW, folder))
                if (runOperation(op, {path}, into) != FileOperation::Done)
                    break;
        }
        if (target == Control::SectionTree)
            LibraryFolder = into;
        else
            ExplorerFolder = into;
    }
    afterTransfer();
    if (!ShellTreeView12->selectedPath().isEmpty())
        LibraryFolder = ShellTreeView12->selectedPath();
    if (!ShellTreeView3->selectedPath().isEmpty())
        ExplorerFolder = ShellTreeView3->selectedPath();
    FillLibraryList();
    FillExplorerList();
}

bool ServicePanel::eventFilter(QObject* watched, QEvent* event) {
    if (!built_)
        return Panel::eventFilter(watched, event);
    const Control control = controlOf(watched);
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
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
        if (watched == Label21 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (!WorkingFolder.isEmpty())
                runCommand(dlg, [this] { setExplorerRoot(WorkingFolder); });
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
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
        if (e->key() == Qt::Key_Delete && (watched == ListViewV || watched == ListViewW)) {
            const bool library = watched == ListViewV;
            runCommand(dlg, [&] { deleteRows(library); });
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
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
