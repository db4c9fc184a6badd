/*
 * Builds the main window as one column: a stacked strip of panel menus, a stacked set of workspace
 * panels, and a bottom strip with switch buttons, search options and status labels. Panels reach
 * the window and one another only through the signals wired here, and each call into a panel goes
 * through runCommand with the dialogs. Start-up has three steps: FormCreate reads Lp.ini and calls
 * created(), the first show calls shown(), and a single-shot timer later calls deferredStart().
 * Closing first asks every panel, then saves the settings and shuts the panels down.
 */
#include "MainWindow.h"

#include "AboutBox.h"
#include "BiblePanel.h"
#include "BookPanel.h"
#include "Command.h"
#include "DateLine.h"
#include "Dialogs.h"
#include "EditorPanel.h"
#include "FolderDisposal.h"
#include "IniFile.h"
#include "NotesPanel.h"
#include "PanelKit.h"
#include "Paths.h"
#include "ServicePanel.h"
#include "ShelfPanel.h"
#include "TutorialsPanel.h"
#include "UserFolders.h"
#include "WebView.h"
#include "WorkingFolders.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

// deferredStartMs sets how long after construction the deferred start runs. All controls are built
// before FormCreate so that it can reach every panel.
MainWindow::MainWindow(Dialogs& dialogs, const QString& programFolder, int deferredStartMs,
                       QWidget* parent)
    : QMainWindow(parent), dlg(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Dedeved 5.2"));
    resize(1337, 762);
    setMinimumSize(800, 600);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    auto* column = PanelColumn(central);
    // ToolBar1 shows one panel's menu strip at a time; the Fixed vertical policy keeps it at the
    // strip's height.
    ToolBar1 = new QStackedWidget(central);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The toolbars hide the search option mirrors when the mouse passes over them.
    ToolBar1->installEventFilter(this);
    // NoMenu is the empty page shown for a panel without a menu strip; it is added after every
    // panel's strip.
    NoMenu = new QWidget(ToolBar1);
    NoMenu->setObjectName(QStringLiteral("NoMenu"));
    column->addWidget(ToolBar1);
    Workspaces = new QStackedWidget(central);
    Workspaces->setObjectName(QStringLiteral("Workspaces"));
    column->addWidget(Workspaces, 1);
    setCentralWidget(central);

    // One BookPanel serves both book ids. It is created first because the later wiring and the
    // bottom strip connect to it.
    book_ = new BookPanel(state_, dlg);
    addPanel(book_, {PanelId::Book1, PanelId::Book2});
    addPanel(new BiblePanel(state_, dlg), {PanelId::Bible});
    auto* shelf = new ShelfPanel(state_, dlg);
    addPanel(shelf, {PanelId::Shelf});
    auto* editor = new EditorPanel(state_, dlg);
    addPanel(editor, {PanelId::Editor});
    auto* service = new ServicePanel(state_, dlg);
    addPanel(service, {PanelId::Service});
    addPanel(new NotesPanel(state_, dlg), {PanelId::Notes});
    addPanel(new TutorialsPanel(state_, dlg), {PanelId::Tutorials});
    ToolBar1->addWidget(NoMenu);
    for (Panel* panel : panels_)
        connectPanel(panel);
    connect(book_, &Panel::servicePageRequested, service, &ServicePanel::showFile);
    connect(editor, &Panel::folderTreeWanted, service, &ServicePanel::lendFolderTree);
    connect(editor, &Panel::folderTreeReturned, service, &ServicePanel::takeBackFolderTree);
    // The copy runs through runCommand, like every other call into a panel.
    connect(book_, &Panel::copyToShelfRequested, shelf,
            [this, shelf](const QString& title, const QString& path) {
                runCommand(dlg, [&] { shelf->CopyToShelfClick(title, path); });
            });
    // Any panel, the editor included, can ask for a page to be edited, and EditorPanel::openPage
    // serves them all.
    for (Panel* panel : panels_)
        connect(panel, &Panel::editRequested, editor, &EditorPanel::openPage);

    // The bottom strip is built after addPanel and the signal wiring, because its checkboxes
    // connect to book_ and its status label to every panel in ids_.
    buildBottomStrip();
    column->addWidget(PanelBot);
    buildShortcuts();

    // Every second the date line is rebuilt, so the labels follow a change of day while the
    // program runs, and each panel gets its tick.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        BuildDateLine(QDate::currentDate());
        for (Panel* panel : panels_)
            runCommand(dlg, [panel] { panel->tick(); });
    });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(deferredStartMs);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] {
        // deferredDone_ makes sure the deferred start runs at most once.
        if (deferredDone_)
            return;
        DeferredStart();
        deferredDone_ = true;
        // When this environment variable is set, its value is the delay before closing. A text
        // that is not a number gives 0, and a negative value is raised to 0.
        const QByteArray quit = qgetenv("DEDEVED_QUIT_AFTER_START");
        if (!quit.isEmpty())
            reportStartWhenShown(std::max(0, quit.toInt()));
    });

    // FormCreate runs before the timers start, so the first tick and the deferred start find the
    // program folder and the settings already in place.
    FormCreate(programFolder);
    Timer1->start();
    Timer2->start();
}

MainWindow::~MainWindow() = default;

// Used by the start-up benchmark and the demo screenshot: once the deferred start is done and
// the first page it opened has loaded (or after ten seconds when none loads), say so on the
// standard output, then close normally after the given number of milliseconds.
void MainWindow::reportStartWhenShown(int closeAfterMs) {
    // Every view's connection and the ten-second fallback share this flag. Whichever fires first
    // reports and schedules the close, and the others return.
    auto reported = std::make_shared<bool>(false);
    auto report = [this, reported, closeAfterMs] {
        if (*reported)
            return;
        *reported = true;
        std::fputs("deferred start done\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(closeAfterMs, this, &QWidget::close);
    };
    // Only the WebView children that exist now are watched, and only a top-level document
    // completion counts.
    for (WebView* view : findChildren<WebView*>())
        connect(view, &WebView::DocumentComplete, this, [report](bool isTop) {
            if (isTop)
                report();
        });
    QTimer::singleShot(10000, this, report);
}

// A panel listed under several ids, such as the book panel, is added to the stack and to panels_
// once, with one ids_ entry for each id.
void MainWindow::addPanel(Panel* panel, std::initializer_list<PanelId> ids) {
    Workspaces->addWidget(panel);
    panels_.append(panel);
    for (PanelId id : ids)
        ids_.append({id, panel});
    // A panel without a menu strip gets no page in ToolBar1; showPanel shows NoMenu for it.
    if (QMenuBar* menu = panel->menuStrip())
        ToolBar1->addWidget(menu);
}

void MainWindow::connectPanel(Panel* panel) {
    connect(panel, &Panel::panelRequested, this, &MainWindow::showPanel);
    connect(panel, &Panel::helpRequested, this,
            [this](const QString& page) { runCommand(dlg, [&] { book_->showHelp(page); }); });
    connect(panel, &Panel::aboutRequested, this, &MainWindow::ShowAbout);
    connect(panel, &Panel::libraryFoldersChanged, book_, &BookPanel::refreshSectionTree);
    connect(panel, &Panel::sectionRebuildRequested, book_, &BookPanel::rebuildSection);
    connect(panel, &Panel::searchMirrorsShown, this, &MainWindow::setSearchMirrorsShown);
    connect(panel, &Panel::searchOptionsChanged, this, [this](bool matchCase, bool wholeWord) {
        Check21->setChecked(matchCase);
        Check22->setChecked(wholeWord);
    });
}

// A linear search of ids_; an id never passed to addPanel gives nullptr.
Panel* MainWindow::panelOf(PanelId id) const {
    for (const auto& [panelId, panel] : ids_)
        if (panelId == id)
            return panel;
    return nullptr;
}

void MainWindow::buildBottomStrip() {
    PanelBot = new QWidget(this);
    PanelBot->setObjectName(QStringLiteral("PanelBot"));
    PanelBot->setStyleSheet(
        QStringLiteral("#PanelBot{background:#efe7d0;border-top:1px solid #c8b88c;}"));
    auto* h = new QHBoxLayout(PanelBot);
    h->setContentsMargins(4, 3, 8, 3);
    h->setSpacing(6);
    const QString captions[] = {QStringLiteral("Книга 1"), QStringLiteral("Книга 2"),
                                QStringLiteral("Библия")};
    // Each button is a picture label with a caption label child covering it. The event filter sits
    // on the caption, because the caption is what receives the mouse.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        QLabel* pic = new QLabel(PanelBot);
        pic->setObjectName(QStringLiteral("Bm0") + n);
        pic->setFixedSize(Pictures::buttonNormal().size());
        pic->setPixmap(Pictures::buttonNormal());
        QLabel* lab = new QLabel(captions[i], pic);
        lab->setObjectName(QStringLiteral("Bm0") + n + QStringLiteral("Lab"));
        lab->setAlignment(Qt::AlignCenter);
        lab->setGeometry(QRect(QPoint(0, 0), pic->size()));
        lab->setStyleSheet(QStringLiteral("color:black;font-weight:bold;"));
        lab->setCursor(Qt::PointingHandCursor);
        lab->setAccessibleName(captions[i]);
        lab->setAttribute(Qt::WA_Hover);
        lab->installEventFilter(this);
        BottomButtons[i] = pic;
        BottomLabels[i] = lab;
        h->addWidget(pic);
    }
    Check21 = new QCheckBox(QStringLiteral("С учётом регистра"), PanelBot);
    Check21->setObjectName(QStringLiteral("Check21"));
    Check22 = new QCheckBox(QStringLiteral("Слово целиком"), PanelBot);
    Check22->setObjectName(QStringLiteral("Check22"));
    // The case and whole-word mirrors stay hidden until a panel emits searchMirrorsShown(true).
    Check21->setVisible(false);
    Check22->setVisible(false);
    connect(Check21, &QCheckBox::clicked, book_, &BookPanel::setMatchCase);
    connect(Check22, &QCheckBox::clicked, book_, &BookPanel::setWholeWord);
    h->addWidget(Check21);
    h->addWidget(Check22);
    h->addStretch(1);
    auto* IndexLab = new QLabel(PanelBot);
    IndexLab->setObjectName(QStringLiteral("IndexLab"));
    IndexLab->setTextFormat(Qt::PlainText);
    h->addWidget(IndexLab);
    // ids_ holds the book panel twice, once per book id; UniqueConnection stops its status text
    // from being connected, and delivered, twice.
    for (const auto& [id, panel] : ids_)
        connect(panel, &Panel::statusText, IndexLab, &QLabel::setText, Qt::UniqueConnection);
    DataLab = new QLabel(PanelBot);
    DataLab->setObjectName(QStringLiteral("DataLab"));
    DataLab->setTextFormat(Qt::PlainText);
    h->addWidget(DataLab);
}

void MainWindow::buildShortcuts() {
    Phm = new QMenu(this);
    Phm->setObjectName(QStringLiteral("Phm"));
    // Each command becomes an item of the context menu Phm and also an action of the window with a
    // window-wide shortcut, so the key works without the menu being open.
    auto add = [this](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = MenuItem(Phm, name, caption);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    // Builds Ctrl plus a keypad key: Ctrl+keypad 1 opens book 1, and Ctrl+keypad 6 opens the
    // shelf.
    auto pad = [](Qt::Key key) {
        return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
    };
    auto help = [this](const char* page) {
        return [this, page] { runCommand(dlg, [&] { book_->showHelp(QLatin1String(page)); }); };
    };
    // Both helpers return the slot to connect; help captures the page pointer and panel captures
    // the id, both by value.
    auto panel = [this](PanelId id) { return [this, id] { showPanel(id); }; };
    connect(add("N200", QStringLiteral("Справка"), QKeySequence(Qt::Key_F1)), &QAction::triggered,
            this, help("help/HelpExe.htm"));
    connect(add("N206", QStringLiteral("Справка по фолиане"), QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, help("help/HelpLibrary.htm"));
    add("TextEdit", QStringLiteral("Редактор заметок"), QKeySequence(Qt::Key_F5));
    const std::tuple<const char*, QString, Qt::Key, PanelId> switches[] = {
        {"N001", QStringLiteral("Книга 1"), Qt::Key_1, PanelId::Book1},
        {"N002", QStringLiteral("Книга 2"), Qt::Key_2, PanelId::Book2},
        {"N003", QStringLiteral("Библия"), Qt::Key_3, PanelId::Bible},
        {"N004", QStringLiteral("Учебники"), Qt::Key_4, PanelId::Tutorials},
        {"Npp", QStringLiteral("Менеджер Web-страниц"), Qt::Key_Period, PanelId::Service},
        {"N44", QStringLiteral("Редактор"), Qt::Key_0, PanelId::Editor},
        {"N46", QStringLiteral("Заметки"), Qt::Key_5, PanelId::Notes},
        {"N47", QStringLiteral("Полка"), Qt::Key_6, PanelId::Shelf},
    };
    for (const auto& [name, caption, key, id] : switches)
        connect(add(name, caption, pad(key)), &QAction::triggered, this, panel(id));
    add("Nav01", QStringLiteral("Книга назад"), QKeySequence(Qt::CTRL | Qt::Key_Left));
    add("Nav02", QStringLiteral("Книга вперёд"), QKeySequence(Qt::CTRL | Qt::Key_Right));
    add("NDown", QStringLiteral("Книга вниз"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    add("NUp", QStringLiteral("Книга вверх"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    add("N36", QStringLiteral("Проба"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    connect(add("N45", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] {
                // Ctrl+S saves whichever panel is in front at the moment the key is pressed.
                Panel* front = panelOf(state_.ActivePanel);
                runCommand(dlg, [front] { front->save(); });
            });
    // The panels' own window-wide commands.
    Phm->addSeparator();
    // The panels' actions also get the window-wide context, so their shortcuts act while another
    // panel is in front.
    for (Panel* p : panels_)
        for (QAction* a : p->windowActions()) {
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
            Phm->addAction(a);
        }
    // A context-menu request on the window pops Phm up at the pointer.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Phm->popup(mapToGlobal(p)); });
}

// Start-up.

void MainWindow::FormCreate(const QString& programFolder) {
    // An empty folder argument falls back to Paths::programFolder(). A missing trailing "/" is
    // added, so "C:/lib" becomes "C:/lib/", and LibraryRoot becomes "C:/lib".
    state_.ProgramFolder = programFolder.isEmpty() ? Paths::programFolder() : programFolder;
    if (!state_.ProgramFolder.endsWith(u'/'))
        state_.ProgramFolder += u'/';
    state_.LibraryRoot = Paths::withoutTrailingSlash(state_.ProgramFolder);
    WorkingFolders::CreateAtStart(state_.ProgramFolder);
    // Results and undo folders an earlier run moved aside and could not finish deleting.
    FolderDisposal::sweep(state_.path(QStringLiteral("system")));
    runCommand(dlg, [this] { WorkingFolders::WriteBibleFramePages(state_.ProgramFolder); });

    // The whole file is read now; the panels take what they show now, the fonts and colours
    // come with the deferred start. A close before that writes the user's values back.
    const QString lp = state_.path(QStringLiteral("system/Lp.ini"));
    // The settings are read only when Lp.ini exists; otherwise every field keeps its built-in
    // default.
    runCommand(dlg, [&] {
        if (QFileInfo(lp).isFile())
            state_.settings.read(IniFile(lp));
    });
    // The state starts on book view 1 before the panels' created() runs, and the toolbar shows the
    // book panel's menu to match.
    state_.ActivePanel = PanelId::Book1;
    state_.ActiveBookView = BookViewId::View1;
    for (Panel* panel : panels_)
        runCommand(dlg, [panel] { panel->created(); });
    BuildDateLine(QDate::currentDate());
    markBottomButtons();
    ToolBar1->setCurrentWidget(book_->menuStrip());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // shown_ limits shown() to the first show; showing the window again after a hide calls
    // nothing.
    if (!shown_) {
        shown_ = true;
        for (Panel* panel : panels_)
            runCommand(dlg, [panel] { panel->shown(); });
    }
}

void MainWindow::DeferredStart() {
    for (Panel* panel : panels_)
        runCommand(dlg, [panel] { panel->deferredStart(); });
    // ListsLoaded is set only after every panel's deferredStart has run, so no panel writes its
    // lists back before they are loaded.
    state_.ListsLoaded = true;
    state_.PersonalFolder = UserFolders::documents();
    state_.DesktopFolder = UserFolders::desktop();
}

// Panel switching.

void MainWindow::showPanel(PanelId id) {
    Panel* target = panelOf(id);
    Panel* current = panelOf(state_.ActivePanel);
    // The search mirrors are hidden on every switch; the new panel may show them again.
    setSearchMirrorsShown(false);
    // Switching between book 1 and book 2 keeps the same panel, so leave() is skipped and only
    // activate() tells the panel which view is wanted.
    if (current != target)
        runCommand(dlg, [current] { current->leave(); });
    state_.ActivePanel = id;
    markBottomButtons();
    ToolBar1->setCurrentWidget(target->menuStrip() ? static_cast<QWidget*>(target->menuStrip())
                                                   : NoMenu);
    Workspaces->setCurrentWidget(target);
    runCommand(dlg, [target, id] { target->activate(id); });
}

void MainWindow::markBottomButtons() {
    const PanelId ids[] = {PanelId::Book1, PanelId::Book2, PanelId::Bible};
    for (int i = 0; i < 3; ++i)
        BottomButtons[i]->setPixmap(state_.ActivePanel == ids[i] ? Pictures::buttonActive()
                                                                 : Pictures::buttonNormal());
}

void MainWindow::setSearchMirrorsShown(bool shown) {
    Check21->setVisible(shown);
    Check22->setVisible(shown);
}

// The date line.

void MainWindow::BuildDateLine(const QDate& date) {
    // The :: prefix calls the free function from DateLine.h, not this member of the same name.
    const DateLine line = ::BuildDateLine(date);
    // TodayText is kept current for the panels, and each panel also gets the whole line.
    state_.TodayText = line.todayText;
    ShowDateLine(DataLab, line);
    for (Panel* panel : panels_)
        panel->showDateLine(line);
}

void MainWindow::ShowAbout() {
    // exec() makes the box modal, so its click handler accepts instead of closing.
    AboutBox box(this);
    box.exec();
}

// Shutdown.

void MainWindow::closeEvent(QCloseEvent* event) {
    // Once closing_ is set, further close events are accepted without asking the panels or saving
    // again.
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    FormClose();
    event->accept();
}

bool MainWindow::FormCloseQuery() {
    for (Panel* panel : panels_) {
        // go starts false, so the close is cancelled unless closeQuery returns true, and the first
        // panel that refuses ends the loop.
        bool go = false;
        runCommand(dlg, [&] { go = panel->closeQuery(); });
        if (!go)
            return false;
    }
    return true;
}

void MainWindow::FormClose() {
    // Every step runs even when an earlier one failed: a read-only library reports its
    // failure and the program still closes.
    runCommand(dlg, [this] {
        // Each panel copies its values into the shared settings before they are written, so the
        // file gets the current fonts and colours.
        for (Panel* panel : panels_)
            panel->saveSettings(state_.settings);
        IniFile ini(state_.path(QStringLiteral("system/Lp.ini")));
        state_.settings.write(ini);
        ini.save();
    });
    for (Panel* panel : panels_)
        runCommand(dlg, [panel] { panel->shutdown(); });
    runCommand(dlg, [this] {
        // A 001.htm left in the program folder is removed on the way out.
        const QString stray = state_.path(QStringLiteral("001.htm"));
        if (QFileInfo::exists(stray))
            QFile::remove(stray);
    });
}

// The hover looks of the bottom buttons.

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const PanelId ids[] = {PanelId::Book1, PanelId::Book2, PanelId::Bible};
    for (int i = 0; i < 3; ++i) {
        if (watched != BottomLabels[i])
            continue;
        // The active panel's button keeps the active picture under the pointer; only its caption
        // turns white.
        const bool active = state_.ActivePanel == ids[i];
        switch (event->type()) {
        case QEvent::Enter:
            BottomButtons[i]->setPixmap(active ? Pictures::buttonActive()
                                               : Pictures::buttonHover());
            BottomLabels[i]->setStyleSheet(QStringLiteral("color:white;font-weight:bold;"));
            break;
        case QEvent::Leave:
            BottomButtons[i]->setPixmap(active ? Pictures::buttonActive()
                                               : Pictures::buttonNormal());
            BottomLabels[i]->setStyleSheet(QStringLiteral("color:black;font-weight:bold;"));
            break;
        // A release on a caption switches panels and is consumed.
        case QEvent::MouseButtonRelease:
            showPanel(ids[i]);
            return true;
        default:
            break;
        }
    }
    // The filter is installed on ToolBar1 as well, and entering it hides the search mirrors.
    if (watched == ToolBar1 && event->type() == QEvent::Enter)
        setSearchMirrorsShown(false);
    return QMainWindow::eventFilter(watched, event);
}
