/*
 * Builds and runs the book workspace: a splitter with the search strip over the navigator's trees
 * on the left and, on the right, the toolbar, the combo strip, the header label and an area where
 * the navigator's table lies over a page stack of two book views, with the themes part beside it.
 * buildLayout makes the navigator, toolbar and views that buildMenu and connectParts use, and
 * buildWindowActions makes R201 before buildMenu puts it in the View menu. Each view keeps its
 * table visibility, selection, header and search text in its st.views record; SaveViewState writes
 * the active record and restoreBookView reads it back when the views switch. Signals of the views,
 * navigator and search strip are routed to the panel's handlers, many wrapped in command, while
 * created, deferredStart, activate, leave, saveSettings and shutdown load and store settings,
 * search history and the journal.
 */
#include "BookPanel.h"

#include "BookView.h"
#include "CatalogNavigator.h"
#include "Dialogs.h"
#include "LibrarySearchRunner.h"
#include "LpSettings.h"
#include "PanelKit.h"
#include "SearchStrip.h"
#include "ThemesPart.h"
#include "WebView.h"
#include "WorkingFolders.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Appends an entry with the visible caption and sets its object name to the given identifier; the
// action is created and owned by the menu.
QAction* item(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// Overload for identifiers written as string literals, read as Latin-1.
QAction* item(QMenu* menu, const char* name, const QString& caption) {
    return item(menu, QLatin1String(name), caption);
}

// Ctrl plus the key as it comes from the numeric keypad; Qt::KeypadModifier keeps Ctrl with the
// minus or plus of the main keyboard row from matching.
QKeySequence padKey(Qt::Key key) {
    return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
}

} // namespace

// connectParts runs last because it connects W11, ThemeNew, TB105 and the themes part, which the
// three steps before it create.
BookPanel::BookPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanBook"));
    buildLayout();
    buildWindowActions();
    buildMenu();
    connectParts();
}

// The toolbar gets the right-hand widget as parent; TB105 starts checked to match the left panel,
// which is visible when built, and ThemeNew stays hidden until the themes entry of the Service
// menu shows it.
void BookPanel::buildToolbar(QWidget* parent) {
    CoolBar1 = new QToolBar(parent);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setIconSize(QSize(20, 20));
    TB105 = ToolAction(CoolBar1, "TB105", QStringLiteral("Панель навигации"),
                       QStyle::SP_FileDialogListView);
    TB105->setCheckable(true);
    TB105->setChecked(true);
    ToolButton5 = ToolAction(CoolBar1, "ToolButton5", QStringLiteral("Найти на странице"),
                             QStyle::SP_FileDialogContentsView);
    TB102 = ToolAction(CoolBar1, "TB102", QStringLiteral("Обновить"), QStyle::SP_BrowserReload);
    HistButton = ToolAction(CoolBar1, "HistButton", QStringLiteral("Журнал"),
                            QStyle::SP_FileDialogDetailedView);
    QAction* HtmlEditor =
        ToolAction(CoolBar1, "HtmlEditor", QStringLiteral("Редактировать в текстовом редакторе"),
                   QStyle::SP_FileDialogInfoView);
    // Sends the address of the book in the front view, with Book2Address for view 2, Book1Address
    // for view 1 and an empty string for any other value, together with the selection of
    // WebView::lastCompleted(), or an empty string when that returns null.
    connect(HtmlEditor, &QAction::triggered, this, [this] {
        const int n = st.frontBookView();
        const WebView* doc = WebView::lastCompleted();
        Q_EMIT editRequested(n == 2   ? st.Book2Address
                             : n == 1 ? st.Book1Address
                                      : QString(),
                             doc ? doc->SelectedText() : QString());
    });
    ThemeNew = ToolAction(CoolBar1, "ThemeNew", QStringLiteral("Темы оформления книг"),
                          QStyle::SP_DesktopIcon);
    ThemeNew->setCheckable(true);
    ThemeNew->setVisible(false);
    CoolBar1->addSeparator();
    // The views add their buttons here.
}

// The navigator is made first because its trees, combo strip and table are taken from it and
// reparented into this panel's layouts.
void BookPanel::buildLayout() {
    nav = new CatalogNavigator(st, dlg, this);

    // Left panel: the search strip over the catalog and section trees.
    PanL = new QWidget(this);
    PanL->setObjectName(QStringLiteral("PanL"));
    auto* left = new QVBoxLayout(PanL);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    search = new SearchStrip(st, dlg, PanL);
    left->addWidget(search);
    // Stretch 1 gives the trees all the height the search strip leaves.
    nav->trees()->setParent(PanL);
    left->addWidget(nav->trees(), 1);

    // Right side: toolbar, combo strip, header, the table over the views.
    auto* right = new QWidget(this);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(0);
    // CoolBar1 must exist before the views are made, since each view receives it to add its
    // buttons.
    buildToolbar(right);
    rv->addWidget(CoolBar1);
    nav->comboStrip()->setParent(right);
    rv->addWidget(nav->comboStrip());

    SectLabel = new QLabel(QStringLiteral("  Стартовая страница"), right);
    SectLabel->setObjectName(QStringLiteral("SectLabel"));
    nav->setHeaderLabel(SectLabel);
    SectLabel->setMinimumHeight(24);
    SectLabel->setStyleSheet(QStringLiteral(
        "QLabel{color:red;font-weight:bold;font-size:12pt;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e3d7b5);}"));
    // Fed from folder names and page titles: shown as plain text, announced by its text.
    SectLabel->setTextFormat(Qt::PlainText);
    rv->addWidget(SectLabel);

    auto* area = new QWidget(right);
    // With StackAll every child of the area stays shown and the current one is raised, so the
    // table, made current below, lies over the book views, and hiding it uncovers the page
    // beneath.
    auto* stack = new QStackedLayout(area);
    stack->setStackingMode(QStackedLayout::StackAll);
    PageControl = new QStackedWidget(area);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // View n is kept at views_[n - 1] with record st.views[n - 1]; view 1 is added first, so it is
    // page 0 of PageControl and view 2 is page 1.
    for (int n : {1, 2}) {
        views_[n - 1] = new BookView(n, st.views[n - 1], CoolBar1, PageControl);
        PageControl->addWidget(views_[n - 1]);
    }
    // The separator and help button come after the views have added their buttons, so help ends
    // the toolbar.
    CoolBar1->addSeparator();
    TB111 = ToolAction(CoolBar1, "TB111", QStringLiteral("Справка"), QStyle::SP_DialogHelpButton);
    stack->addWidget(PageControl);
    nav->table()->setParent(area);
    stack->addWidget(nav->table());
    stack->setCurrentWidget(nav->table());
    // The themes part sits right of the area in the same row and starts hidden; ThemeNew opens it.
    themes_ = new ThemesPart(st, dlg, nav, right);
    PanR = themes_;
    PanR->setObjectName(QStringLiteral("PanR"));
    PanR->setVisible(false);
    auto* body = new QHBoxLayout;
    body->addWidget(area, 1);
    body->addWidget(PanR);
    rv->addLayout(body, 1);

    // The splitter starts at 300 and 1000 pixels, and stretch factor 1 on the right side gives
    // that side the extra width when the panel grows.
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(PanL);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 1000});
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(split);
}

// These four actions are handed out by windowActions; Npl and R201 start checked because the left
// panel and the table start shown.
void BookPanel::buildWindowActions() {
    Npl = new QAction(QStringLiteral("Левая панель"), this);
    Npl->setObjectName(QStringLiteral("Npl"));
    Npl->setShortcut(padKey(Qt::Key_Minus));
    Npl->setCheckable(true);
    Npl->setChecked(true);
    R201 = new QAction(QStringLiteral("Главная таблица"), this);
    R201->setObjectName(QStringLiteral("R201"));
    R201->setShortcut(padKey(Qt::Key_Plus));
    R201->setCheckable(true);
    R201->setChecked(true);
    WebEdit = new QAction(QStringLiteral("Редактирование Web "), this);
    WebEdit->setObjectName(QStringLiteral("WebEdit"));
    WebEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backslash));
    WebEdit->setCheckable(true);
    FindW = new QAction(QStringLiteral("Поиск"), this);
    FindW->setObjectName(QStringLiteral("FindW"));
    FindW->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
}

QList<QAction*> BookPanel::windowActions() const {
    return {Npl, R201, WebEdit, FindW};
}

QMenuBar* BookPanel::menuStrip() const {
    return MainMenu1;
}

void BookPanel::buildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Drawn as an ordinary widget inside the panel instead of being handed to a platform menu bar.
    MainMenu1->setNativeMenuBar(false);

    QMenu* file = MainMenu1->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("File1"));
    N11 = item(file, "N11", QStringLiteral("Открыть"));
    N12 = item(file, "N12", QStringLiteral("Обновить"));
    N13 = item(file, "N13", QStringLiteral("Сохранить"));
    N13->setEnabled(false);
    SaveWebAsItem = item(file, "SaveWebAs", QStringLiteral("Сохранить как..."));
    file->addSeparator();
    // "Назад", the start page and "Вперёд" of each view, shown as the view's buttons are.
    QList<std::pair<QAction*, QAction*>> mirrors;
    for (BookView* view : views_) {
        const QString n = QStringLiteral("N") + QString::number(view->number());
        for (QAction* button : {view->backButton(), view->homeButton(), view->forwardButton()}) {
            const QString suffix = button->objectName().right(2);
            // The home entry has its own fixed caption; back and forward copy their button's text.
            const QString caption =
                button == view->homeButton() ? QStringLiteral("Домашняя страница") : button->text();
            QAction* mirror = item(file, n + suffix, caption);
            connect(mirror, &QAction::triggered, button, &QAction::trigger);
            mirrors.append(std::pair{mirror, button});
        }
    }
    // The list is captured by value because the local goes out of scope; each time the File menu
    // opens, every entry copies its button's visibility and enabled state, so the entries follow
    // whatever showViewButtons and the views do to those buttons.
    connect(file, &QMenu::aboutToShow, this, [mirrors] {
        for (const auto& [mirror, button] : mirrors) {
            mirror->setVisible(button->isVisible());
            mirror->setEnabled(button->isEnabled());
        }
    });
    connect(N11, &QAction::triggered, this, command([this] { N11Click(); }));
    // Reload does nothing when no book view is in front.
    connect(N12, &QAction::triggered, this, [this] {
        if (BookView* view = frontView())
            view->web()->Refresh();
    });
    connect(N13, &QAction::triggered, this, command([this] { N13Click(); }));
    connect(SaveWebAsItem, &QAction::triggered, this, command([this] { SaveWebAs(); }));

    QMenu* view = MainMenu1->addMenu(QStringLiteral("Вид"));
    view->setObjectName(QStringLiteral("Window1"));
    W11 = item(view, "W11", QStringLiteral("Панель навигации"));
    W11->setCheckable(true);
    W12 = item(view, "W12", QStringLiteral("Кнопки"));
    W12->setCheckable(true);
    view->addAction(R201);
    // Check states are read back from the widgets each time the View menu opens, since the
    // toolbar, the shortcuts and the navigator change them by other routes; HistMen and BestMen
    // are created further down, which works because this runs only when the menu is shown.
    connect(view, &QMenu::aboutToShow, this, [this] {
        R201->setChecked(nav->tableVisible());
        W11->setChecked(PanL->isVisible());
        W12->setChecked(CoolBar1->isVisible());
        W11->setEnabled(TB105->isEnabled());
        HistMen->setEnabled(HistButton->isEnabled());
        BestMen->setEnabled(HistButton->isEnabled());
    });

    QMenu* service = MainMenu1->addMenu(QStringLiteral("Сервис"));
    HistMen = item(service, "HistMen", QStringLiteral("Журнал"));
    BestMen = item(service, "BestMen", QStringLiteral("Избранное"));
    service->addSeparator();
    QAction* clearHi = item(service, "ClearHi", QStringLiteral("Очистить журнал истории"));
    QAction* clearBest = item(service, "ClearBest", QStringLiteral("Удалить Избранное"));
    service->addSeparator();
    QAction* format = item(service, "PageFormatMen", QStringLiteral("Переформатировать страницу"));
    QAction* delIni = item(service, "DelIni", QStringLiteral("Удалить старые файлы настройки"));
    connect(delIni, &QAction::triggered, this, command([this] { nav->DelIniClick(); }));
    connect(HistMen, &QAction::triggered, this, command([this] { HistButtonClick(); }));
    // Favourites always go through the home of view 1, whichever view is in front.
    connect(BestMen, &QAction::triggered, this, command([this] { onHome(*views_[0]); }));
    connect(clearHi, &QAction::triggered, this, command([this] { ClearHiClick(); }));
    connect(clearBest, &QAction::triggered, this, command([this] { ClearBestClick(); }));
    connect(format, &QAction::triggered, this, command([this] { PageFormatMenClick(); }));
    QAction* themen1 = item(service, "themen1", QStringLiteral("Установить тему оформления"));
    // The entry reveals ThemeNew and flips its check; the toggled connection in connectParts turns
    // that into ThemeNewClick.
    connect(themen1, &QAction::triggered, this, [this] {
        ThemeNew->setVisible(true);
        ThemeNew->setChecked(!ThemeNew->isChecked());
    });

    QMenu* help = MainMenu1->addMenu(QStringLiteral("Справка"));
    QAction* h11 = item(help, "H11", QStringLiteral("Справка: Программа  Dedeved"));
    QAction* h12 = item(help, "H12", QStringLiteral("Справка: Кодекслит"));
    help->addSeparator();
    QAction* labelAll = item(help, "LabelAll", QStringLiteral("Полный список книг"));
    connect(labelAll, &QAction::triggered, this, command([this] { nav->LabelAllClick(); }));
    QAction* h13 = item(help, "H13", QStringLiteral("О программе"));
    connect(h11, &QAction::triggered, this,
            [this] { Q_EMIT helpRequested(QStringLiteral("help/HelpExe.htm")); });
    connect(h12, &QAction::triggered, this,
            [this] { Q_EMIT helpRequested(QStringLiteral("help/HelpLibrary.htm")); });
    // Forwarded signal to signal to Panel::aboutRequested.
    connect(h13, &QAction::triggered, this, &Panel::aboutRequested);
}

void BookPanel::connectParts() {
    // Connected to toggled, not triggered, so the setChecked calls from the Service menu entry and
    // from the themes part's close request also reach ThemeNewClick.
    connect(ThemeNew, &QAction::toggled, this, command([this](bool on) { ThemeNewClick(on); }));
    connect(themes_, &ThemesPart::closeRequested, this, [this] { ThemeNew->setChecked(false); });
    // Theme test pages always open in view 1, whichever view is in front.
    connect(themes_, &ThemesPart::testPageRequested, this,
            [this](const QString& page) { views_[0]->web()->Navigate(page); });
    connect(TB105, &QAction::triggered, this, command([this] { TB105Click(); }));
    // W11 and Npl both go through applyLeftPanel, which sets every left-panel toggle alike.
    connect(W11, &QAction::triggered, this, [this] { applyLeftPanel(W11->isChecked()); });
    connect(Npl, &QAction::triggered, this, [this] { applyLeftPanel(Npl->isChecked()); });
    connect(W12, &QAction::triggered, this, [this] { CoolBar1->setVisible(W12->isChecked()); });
    connect(R201, &QAction::triggered, this, [this] { setTableVisible(R201->isChecked()); });
    connect(WebEdit, &QAction::triggered, this, [this] { WebEditClick(); });
    connect(FindW, &QAction::triggered, this, [this] { FindOnPage(); });
    connect(ToolButton5, &QAction::triggered, this, [this] { FindOnPage(); });
    // The toolbar reload calls the view's refresh, while File's reload entry goes straight to its
    // web control's Refresh.
    connect(TB102, &QAction::triggered, this, [this] {
        if (BookView* view = frontView())
            view->refresh();
    });
    connect(HistButton, &QAction::triggered, this, command([this] { HistButtonClick(); }));
    connect(TB111, &QAction::triggered, this,
            [this] { Q_EMIT helpRequested(QStringLiteral("help/HelpExe.htm")); });
    // The toolbar hides the search option mirrors when the mouse passes over it.
    CoolBar1->installEventFilter(this);

    // Each lambda captures its own view, so the shared handlers know which view sent the signal.
    for (BookView* view : views_) {
        connect(view, &BookView::tableHideRequested, this, [this] { setTableVisible(false); });
        connect(view, &BookView::homeRequested, this, command([this, view] { onHome(*view); }));
        connect(view, &BookView::navigating, this,
                command([this, view](const QString& url) { onNavigating(*view, url); }));
        connect(view, &BookView::documentComplete, this,
                [this, view](bool isTop) { onDocumentComplete(*view, isTop); });
        connect(view, &BookView::downloadComplete, this,
                [this, view] { onDownloadComplete(*view); });
    }

    connect(nav, &CatalogNavigator::headerChanged, this, &BookPanel::setHeader);
    connect(nav, &CatalogNavigator::bookChosen, this,
            command([this](const BookRow& row, const QString& file) { openBook(row, file); }));
    // An attached page opens in the front view, or in view 1 when no book view is in front.
    connect(nav, &CatalogNavigator::attachedPageOpened, this, [this](const QString& page) {
        if (BookView* view = frontView())
            view->web()->Navigate(page);
        else
            views_[0]->web()->Navigate(page);
    });
    connect(nav, &CatalogNavigator::searchMirrorsShown, this, &Panel::searchMirrorsShown);
    // Text searched from the combo strip is copied into the search strip and then run through
    // PosPartClick, as the strip's own search request is.
    connect(nav, &CatalogNavigator::comboSearchRequested, this,
            command([this](const QString& text) {
                search->setText(text);
                PosPartClick();
            }));
    connect(nav, &CatalogNavigator::addToFavouritesRequested, this,
            command([this](const BookRow& row) { BestAddPopClick(row); }));
    connect(nav, &CatalogNavigator::removeFromFavouritesRequested, this,
            command([this] { BestDelPopClick(); }));
    connect(nav, &CatalogNavigator::copyToShelfRequested, this,
            [this](const BookRow& row) { Q_EMIT copyToShelfRequested(row.caption, row.path); });
    // Keeps R201's check in step when the navigator shows or hides the table.
    connect(nav, &CatalogNavigator::tableShown, R201, &QAction::setChecked);

    connect(search, &SearchStrip::searchRequested, this, command([this] { PosPartClick(); }));
    connect(search, &SearchStrip::optionsChanged, this, &Panel::searchOptionsChanged);
    connect(search->library(), &LibrarySearchRunner::statusText, this, &Panel::statusText);
    // A second connection to headerChanged: Qt calls slots in connection order, so setHeader has
    // set the label before the library search is told the program folder and current section.
    connect(nav, &CatalogNavigator::headerChanged, this,
            [this] { search->library()->sectionClicked(st.ProgramFolder, st.CurrentSection); });
}

// Entering the toolbar hides the search option mirrors; the event is still passed on to Panel and
// never consumed here.
bool BookPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CoolBar1 && event->type() == QEvent::Enter)
        Q_EMIT searchMirrorsShown(false);
    return Panel::eventFilter(watched, event);
}

// The panel's moments.

void BookPanel::created() {
    // Restores the saved toggles: Npl follows the saved left-panel state, the combo strip its own
    // setting, and view 1's buttons are the ones shown at start.
    const LpSettings& s = st.settings;
    TB105->setChecked(s.TB105);
    PanL->setVisible(s.PanL);
    Npl->setChecked(s.PanL);
    CoolBar1->setVisible(s.CoolBar1);
    nav->setComboStripVisible(s.Combo);
    nav->start();
    search->release();
    showViewButtons(1);
}

void BookPanel::shown() {
    nav->showCount();
    ShowFavourites();
}

void BookPanel::deferredStart() {
    search->setHints();
    nav->setHints();
    // Both book views start on the catalog and section selected now.
    for (ViewState& v : st.views) {
        v.catalogPath = nav->catalogPath();
        v.sectionPath = nav->sectionPath();
    }
    st.AttachWebPageMode = false;
    st.MissingTitleCaption = QStringLiteral("01 Ошибка! Нажмите для получения справки");
    // Search history comes from PosMemory.txt in the program folder and the journal from the
    // system folder; shutdown saves both again, the journal only when the lists were loaded.
    search->setHistory(WorkingFolders::LoadList(st.ProgramFolder, QStringLiteral("PosMemory.txt")));
    journal.load(st.systemFolder());
    search->library()->updateIndex(st.ProgramFolder);
    // The header shows view 1's saved label, and SaveViewState then stores the catalog and section
    // just set into the active view's record.
    SectLabel->setText(st.views[0].sectionLabel);
    SaveViewState();
}

// Panel Book2 brings view 2 to the front; every other id brings view 1.
void BookPanel::activate(PanelId id) {
    switchToBookView(id == PanelId::Book2 ? 2 : 1);
    // Back from another workspace, which may have changed books anywhere (the file manager,
    // the editor): the whole library is compared again in the background.
    if (awayFromBooks_)
        search->library()->refreshIndex(st.ProgramFolder);
    // Cleared after the check, so the index is compared again only once per return.
    awayFromBooks_ = false;
}

void BookPanel::leave() {
    // Stores the active view's record before another workspace comes to the front.
    SaveViewState();
    awayFromBooks_ = true;
}

bool BookPanel::closeQuery() {
    // Before closing, the left panel and W11 are brought in line with TB105 so saveSettings stores
    // one consistent state; closing is never refused here.
    PanL->setVisible(TB105->isChecked());
    W11->setChecked(TB105->isChecked());
    return true;
}

void BookPanel::saveSettings(LpSettings& s) const {
    s.TB105 = TB105->isChecked();
    // isVisibleTo(this) keeps the part's own visibility even while the panel itself is hidden, as
    // it is when another workspace is in front.
    s.PanL = PanL->isVisibleTo(this);
    s.CoolBar1 = CoolBar1->isVisibleTo(this);
    s.Combo = nav->comboStripVisible();
}

void BookPanel::shutdown() {
    // The library search is stopped first, then the search history and the journal are saved, in
    // that order.
    step([this] { search->library()->stop(); });
    step([this] { search->saveHistory(); });
    step([this] {
        if (st.ListsLoaded)
            journal.save(st.systemFolder());
    });
    // The working folders find1 and find2 are removed, each call passed a message naming its own
    // folder.
    for (const char* n : {"1", "2"})
        removeWorkingFolder(
            QStringLiteral("find") + QLatin1String(n),
            QStringLiteral("Временная папка поиска занята другой программой.\r\nЗакройте "
                           "программу которая использует папку Find") +
                QLatin1String(n) +
                QStringLiteral("!\r\nВременные файлы поиска автоматически удаляются при "
                               "закрытии программы Dedeved.\r\nНет нужды их редактировать!"));
}

void BookPanel::rebuildSection(const QString& section) {
    // An empty argument means the current section; when that is empty too nothing is rebuilt,
    // otherwise rescanning and recounting run inside runCommand with dlg.
    const QString folder = section.isEmpty() ? st.CurrentSection : section;
    if (folder.isEmpty())
        return;
    runCommand(dlg, [&] {
        nav->RebuildSection(folder);
        nav->showCount();
    });
}

void BookPanel::refreshSectionTree() {
    nav->RootSectionTree();
}

void BookPanel::setMatchCase(bool on) {
    search->setMatchCase(on);
}

void BookPanel::setWholeWord(bool on) {
    search->setWholeWord(on);
}

// Switching the book views.

BookView* BookPanel::frontView() const {
    const int n = st.frontBookView();
    // Callers must handle nullptr: both reloads and the attached-page handler test for it.
    return n ? views_[n - 1] : nullptr;
}

void BookPanel::switchToBookView(int number) {
    // number must be 1 or 2, since it indexes views_ directly.
    BookView& view = *views_[number - 1];
    const ViewState& record = view.record();
    nav->SortTable(0);
    // 3 - number names the other view (2 for 1, 1 for 2); its state is saved here, before
    // ActiveBookView changes below, because SaveViewState writes into the active record and would
    // otherwise overwrite the incoming view's.
    if (st.frontBookView() == 3 - number) // the other book view is left
        SaveViewState();
    if (number == 2) {
        // View 2 closes the themes panel; the themes work in view 1.
        PanR->setVisible(false);
        nav->setThemesOpen(false);
        closeThemeButton();
        TB111->setEnabled(true);
        PanL->setVisible(TB105->isChecked());
    }
    PageControl->setCurrentWidget(&view);
    st.ActiveBookView = number == 1 ? BookViewId::View1 : BookViewId::View2;
    search->setInfo(record.searchInfo);
    search->setText(record.searchText);
    // A title or author changed elsewhere is picked up when view 1 comes back.
    const bool refresh = number == 1 && st.PendingTableRefresh;
    if (refresh && !st.CurrentSection.isEmpty())
        nav->RebuildSection(st.CurrentSection);
    showViewButtons(number);
    restoreBookView(view);
    Q_EMIT searchMirrorsShown(false);
    nav->FillSectionCombo();
    if (refresh)
        st.PendingTableRefresh = false;
    // A saved header of the start page or of favourites shows the favourites again; otherwise,
    // with the table up, the navigator's section click runs again to refill it.
    if (record.sectionLabel == QStringLiteral("  Стартовая страница") ||
        record.sectionLabel == QStringLiteral("  Избранное"))
        ShowFavourites();
    else if (nav->tableVisible())
        nav->ShellTreeView2Click();
}

void BookPanel::SaveViewState() {
    // Writes the navigator, header and search state into the active view's record; with no active
    // view the state is not kept.
    ViewState* v = st.activeViewState();
    if (!v)
        return;
    v->tableVisible = nav->tableVisible();
    v->sectionLabel = SectLabel->text();
    v->catalogPath = nav->catalogPath();
    v->sectionPath = nav->sectionPath();
    v->searchText = search->text();
    v->searchInfo = search->info();
}

void BookPanel::restoreBookView(BookView& view) {
    // Table visibility is set first, then the selection, and the label last, so the saved header
    // text replaces anything the restored selection writes to it.
    const ViewState& v = view.record();
    setTableVisible(v.tableVisible);
    nav->restoreSelection(v.catalogPath, v.sectionPath);
    SectLabel->setText(v.sectionLabel);
}

void BookPanel::showViewButtons(int number) {
    // The view with the given number is asked to show its buttons and the other one to hide them.
    for (BookView* view : views_)
        view->showButtons(view->number() == number);
}

void BookPanel::setTableVisible(bool visible) {
    nav->setTableVisible(visible);
}

void BookPanel::setHeader(const QString& text) {
    SectLabel->setText(text);
}

// The left panel and the combo strip are alternatives.
void BookPanel::applyLeftPanel(bool visible) {
    // TB105, Npl and W11 all mirror the panel, and the combo strip takes its place while it is
    // hidden.
    PanL->setVisible(visible);
    Npl->setChecked(visible);
    W11->setChecked(visible);
    TB105->setChecked(visible);
    nav->setComboStripVisible(!visible);
    Q_EMIT searchMirrorsShown(false);
}

void BookPanel::TB105Click() {
    // The click has already flipped the action's check when triggered fires, so isChecked gives
    // the new state; the section combo is filled both before and after it is applied.
    nav->FillSectionCombo();
    applyLeftPanel(TB105->isChecked());
    nav->FillSectionCombo();
}
