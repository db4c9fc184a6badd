#include "MainWindow.h"

#include "AboutBox.h"
#include "BookPanel.h"
#include "BookTableModel.h"
#include "DateLine.h"
#include "Dialogs.h"
#include "FileOperation.h"
#include "FolderTree.h"
#include "HiddenAttribute.h"
#include "IniFile.h"
#include "IoError.h"
#include "Paths.h"
#include "TextFile.h"
#include "UserFolders.h"
#include "WebView.h"
#include "WorkingFolders.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QPixmap gradient(QSize size, QColor top, QColor bottom, QColor border) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pm.rect(), g);
    p.setPen(border);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return pm;
}

QAction* item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// A colour of the settings file: 0x00BBGGRR, or a system colour (top bit set, its index in
// the low byte) taken from the palette.
QColor windowsColor(int value, const QPalette& pal) {
    if (value >= 0)
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    switch (value & 0xFF) {
    case 5: // window background
        return pal.color(QPalette::Base);
    case 13: // highlight
        return pal.color(QPalette::Highlight);
    case 14: // highlighted text
        return pal.color(QPalette::HighlightedText);
    case 15: // button face
        return pal.color(QPalette::Button);
    case 18: // button text
        return pal.color(QPalette::ButtonText);
    default: // window text (8) and the rest
        return pal.color(QPalette::WindowText);
    }
}

const QString kUnsavedText = QStringLiteral("Текст в редакторе не сохранён!\r\nСохранить?");

} // namespace

MainWindow::MainWindow(Dialogs& dialogs, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), dlg(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Dedeved 5.2"));
    resize(1337, 762);
    setMinimumSize(800, 600);
    buildPictures();
    buildWorkspaces();
    buildMenus();
    buildBottomStrip();
    buildShortcuts();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] {
        Timer2->stop();
        if (deferredDone_)
            return;
        try {
            DeferredStart();
        } catch (const IoError& e) {
            reportError(e.text());
        }
        deferredDone_ = true;
        const QByteArray quit = qgetenv("DEDEVED_QUIT_AFTER_START");
        if (!quit.isEmpty()) {
            // Used by the start-up benchmark and the demo screenshot: say when the start is
            // complete, then close normally after the given number of milliseconds.
            std::fputs("deferred start done\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(std::max(0, quit.toInt()), this, &QWidget::close);
        }
    });

    FormCreate(programFolder);
    Timer1->start();
    Timer2->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::reportError(const QString& text) {
    dlg.warning(text);
}

void MainWindow::buildPictures() {
    const QSize button(110, 34);
    I01 = gradient(button, QColor(0xf4, 0xee, 0xdc), QColor(0xd9, 0xcc, 0xa6),
                   QColor(0xa8, 0x98, 0x70));
    I02 = gradient(button, QColor(0xf9, 0xd9, 0x8c), QColor(0xd8, 0xa3, 0x3c),
                   QColor(0x9c, 0x6c, 0x14));
    I03 = gradient(button, QColor(0x8a, 0xa6, 0xd6), QColor(0x3f, 0x5f, 0x9c),
                   QColor(0x24, 0x3c, 0x70));
    Im0 = gradient(QSize(200, 24), QColor(0xf7, 0xf1, 0xdf), QColor(0xe0, 0xd2, 0xab),
                   QColor(0xc8, 0xb8, 0x8c));
    Im1 = gradient(QSize(120, 22), QColor(0xfb, 0xf8, 0xee), QColor(0xe6, 0xdc, 0xbf),
                   QColor(0xc8, 0xb8, 0x8c));
    Im2 = gradient(QSize(120, 22), QColor(0xe6, 0xdc, 0xbf), QColor(0xfb, 0xf8, 0xee),
                   QColor(0xc8, 0xb8, 0x8c));
}

QWidget* MainWindow::titleStrip(const char* name, const QString& caption, QWidget* parent) {
    auto* strip = new QLabel(caption, parent);
    strip->setObjectName(QLatin1String(name));
    strip->setMinimumHeight(24);
    strip->setStyleSheet(QStringLiteral(
        "QLabel{font-weight:bold;color:#5a3d0c;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e0d2ab);"
        "border-bottom:1px solid #c8b88c;}"));
    return strip;
}

void MainWindow::buildWorkspaces() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    ToolBar1 = new QStackedWidget(central);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    v->addWidget(ToolBar1);

    Workspaces = new QStackedWidget(central);
    Workspaces->setObjectName(QStringLiteral("Workspaces"));
    v->addWidget(Workspaces, 1);
    setCentralWidget(central);

    book = new BookPanel(state, dlg, Workspaces);
    PanBook = book;
    Workspaces->addWidget(PanBook);

    auto makePanel = [this](const char* name, const char* stripName, const QString& caption) {
        auto* panel = new QWidget(Workspaces);
        panel->setObjectName(QLatin1String(name));
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(titleStrip(stripName, caption, panel));
        Workspaces->addWidget(panel);
        return panel;
    };
    auto makeView = [](QWidget* panel, const char* name, const QString& accessible) {
        auto* view = new WebView(panel);
        view->setObjectName(QLatin1String(name));
        view->setAccessibleName(accessible);
        static_cast<QVBoxLayout*>(panel->layout())->addWidget(view, 1);
        return view;
    };

    PanBible = makePanel("PanBible", "Bib1PlanIm", QStringLiteral("  Библия"));
    BibleCalender = new QLabel(PanBible);
    BibleCalender->setObjectName(QStringLiteral("BibleCalender"));
    BibleCalender->setAlignment(Qt::AlignRight);
    PosBible = new QComboBox(PanBible);
    PosBible->setObjectName(QStringLiteral("PosBible"));
    PosBible->setEditable(true);
    PosBible->setAccessibleName(QStringLiteral("Поиск книг Библии"));
    PosBible->setVisible(false);
    static_cast<QVBoxLayout*>(PanBible->layout())->addWidget(BibleCalender);
    WB3 = makeView(PanBible, "WB3", QStringLiteral("Библия"));

    PanShelf = makePanel("PanShelf", "Shelf1PlanIm", QStringLiteral("  Полка"));
    WB4 = makeView(PanShelf, "WB4", QStringLiteral("Полка"));
    Memo1 = new QPlainTextEdit(PanShelf);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Заметка к книге"));
    Memo1->setVisible(false);

    PanEditor = makePanel("PanEditor", "Edit1PlanIm", QStringLiteral("  Редактор"));
    Memo3 = new QPlainTextEdit(PanEditor);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setAccessibleName(QStringLiteral("Текст редактора"));
    Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
    static_cast<QVBoxLayout*>(PanEditor->layout())->addWidget(Memo3, 1);
    FindCombo = new QComboBox(PanEditor);
    FindCombo->setObjectName(QStringLiteral("FindCombo"));
    FindCombo->setVisible(false);
    ReplaceCombo = new QComboBox(PanEditor);
    ReplaceCombo->setObjectName(QStringLiteral("ReplaceCombo"));
    ReplaceCombo->setVisible(false);
    ListBox1 = new QListWidget(PanEditor);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setVisible(false);

    PanService = makePanel("PanService", "Ser1PlanIm", QStringLiteral("  Менеджер Web-страниц"));
    WebBrowser1 = makeView(PanService, "WebBrowser1", QStringLiteral("Просмотр страницы"));
    book->serviceView = WebBrowser1;

    PanNotes = makePanel("PanNotes", "Not1PlanIm", QStringLiteral("  Заметки"));
    NotCalender = new QLabel(PanNotes);
    NotCalender->setObjectName(QStringLiteral("NotCalender"));
    NotCalender->setAlignment(Qt::AlignRight);
    static_cast<QVBoxLayout*>(PanNotes->layout())->addWidget(NotCalender);
    Memo2 = new QPlainTextEdit(PanNotes);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("Текст заметки"));
    static_cast<QVBoxLayout*>(PanNotes->layout())->addWidget(Memo2, 1);

    PanTutorials = makePanel("PanTutorials", "Tut1PlanIm", QStringLiteral("  Учебники"));
    ListView2 = new QTreeWidget(PanTutorials);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setHeaderLabels({QStringLiteral("Учебник")});
    ListView2->setAccessibleName(QStringLiteral("Учебники"));
    ListView2->setMaximumHeight(140);
    static_cast<QVBoxLayout*>(PanTutorials->layout())->addWidget(ListView2);
    WB5 = makeView(PanTutorials, "WB5", QStringLiteral("Учебники"));

    for (WebView* v2 : {WB4, WB5, WebBrowser1})
        connect(v2, &WebView::DocumentComplete, this,
                [this, v2](bool) { state.LastCompletedDocument = v2; });
    connect(WB3, &WebView::BeforeNavigate2, this,
            [this](const QString& url) { state.CurrentPageAddress = url; });
    connect(WB3, &WebView::DownloadComplete, this, [this] {
        WB3->SetBodyStyle(QStringLiteral("none"));
        if (WB3->HasDocument() && state.ActivePanel == 3)
            WB3->Focus();
    });
    connect(WB5, &WebView::BeforeNavigate2, this, [this](const QString& url) {
        if (url.endsWith(u'm') || url.endsWith(u'l')) {
            state.CurrentPageAddress = url;
            state.WB5Address = url;
        }
    });
    connect(WebBrowser1, &WebView::BeforeNavigate2, this, [this](const QString& url) {
        if (url.endsWith(u'm') || url.endsWith(u'l'))
            state.CurrentPageAddress = url;
    });
}

void MainWindow::buildMenus() {
    auto bar = [this](const char* name) {
        auto* b = new QMenuBar(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setNativeMenuBar(false);
        ToolBar1->addWidget(b);
        return b;
    };
    MainMenu1 = bar("MainMenu1");
    QMenu* file = MainMenu1->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("File1"));
    N11 = item(file, "N11", QStringLiteral("Открыть"));
    N12 = item(file, "N12", QStringLiteral("Обновить"));
    N13 = item(file, "N13", QStringLiteral("Сохранить"));
    N13->setEnabled(false);
    SaveWebAs = item(file, "SaveWebAs", QStringLiteral("Сохранить как..."));
    file->addSeparator();
    N107 = item(file, "N107", QStringLiteral("Назад"));
    N108 = item(file, "N108", QStringLiteral("Домашняя страница"));
    N109 = item(file, "N109", QStringLiteral("Вперёд"));
    N207 = item(file, "N207", QStringLiteral("Назад"));
    N208 = item(file, "N208", QStringLiteral("Домашняя страница"));
    N209 = item(file, "N209", QStringLiteral("Вперёд"));
    connect(file, &QMenu::aboutToShow, this, [this] {
        N107->setVisible(book->TB107->isVisible());
        N108->setVisible(book->TB108->isVisible());
        N109->setVisible(book->TB109->isVisible());
        N207->setVisible(book->TB207->isVisible());
        N208->setVisible(book->TB208->isVisible());
        N209->setVisible(book->TB209->isVisible());
        N107->setEnabled(book->TB107->isEnabled());
        N109->setEnabled(book->TB109->isEnabled());
        N207->setEnabled(book->TB207->isEnabled());
        N209->setEnabled(book->TB209->isEnabled());
    });
    connect(N11, &QAction::triggered, book, &BookPanel::N11Click);
    connect(N12, &QAction::triggered, book, &BookPanel::N12Click);
    connect(N13, &QAction::triggered, book, &BookPanel::N13Click);
    connect(SaveWebAs, &QAction::triggered, this, [this] {
        switch (state.ActivePanel) {
        case 1:
            book->SaveWebAs(book->WB1);
            break;
        case 2:
            book->SaveWebAs(book->WB2);
            break;
        case 6:
            book->SaveWebAs(WebBrowser1);
            break;
        case 8:
            book->SaveWebAs(WB5);
            break;
        default:
            break;
        }
    });
    connect(N107, &QAction::triggered, book, &BookPanel::GoBack1);
    connect(N108, &QAction::triggered, book, &BookPanel::TB108Click);
    connect(N109, &QAction::triggered, book, &BookPanel::GoForward1);
    connect(N207, &QAction::triggered, book, &BookPanel::GoBack2);
    connect(N208, &QAction::triggered, book, &BookPanel::TB208Click);
    connect(N209, &QAction::triggered, book, &BookPanel::GoForward2);

    QMenu* view = MainMenu1->addMenu(QStringLiteral("Вид"));
    view->setObjectName(QStringLiteral("Window1"));
    W11 = item(view, "W11", QStringLiteral("Панель навигации"));
    W11->setCheckable(true);
    W12 = item(view, "W12", QStringLiteral("Кнопки"));
    W12->setCheckable(true);
    R201 = item(view, "R201", QStringLiteral("Главная таблица"));
    R201->setCheckable(true);
    R201->setChecked(true);
    R201->setShortcut(
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)));
    connect(view, &QMenu::aboutToShow, this, [this] {
        R201->setChecked(book->tableVisible());
        W11->setChecked(book->PanL->isVisible());
        W12->setChecked(book->CoolBar1->isVisible());
        W11->setEnabled(book->TB105->isEnabled());
        HistMen->setEnabled(book->HistButton->isEnabled());
        BestMen->setEnabled(book->HistButton->isEnabled());
    });
    connect(W11, &QAction::triggered, this, &MainWindow::W11Click);
    connect(W12, &QAction::triggered, this, &MainWindow::W12Click);
    connect(R201, &QAction::triggered, this, &MainWindow::R201Click);

    QMenu* service = MainMenu1->addMenu(QStringLiteral("Сервис"));
    HistMen = item(service, "HistMen", QStringLiteral("Журнал"));
    BestMen = item(service, "BestMen", QStringLiteral("Избранное"));
    service->addSeparator();
    connect(HistMen, &QAction::triggered, book, &BookPanel::HistButtonClick);
    connect(BestMen, &QAction::triggered, book, &BookPanel::TB108Click);
    ClearHi = item(service, "ClearHi", QStringLiteral("Очистить журнал истории"));
    ClearBest = item(service, "ClearBest", QStringLiteral("Удалить Избранное"));
    service->addSeparator();
    PageFormatMen = item(service, "PageFormatMen", QStringLiteral("Переформатировать страницу"));
    connect(ClearHi, &QAction::triggered, book, &BookPanel::ClearHiClick);
    connect(ClearBest, &QAction::triggered, book, &BookPanel::ClearBestClick);
    connect(PageFormatMen, &QAction::triggered, book, &BookPanel::PageFormatMenClick);

    QMenu* help = MainMenu1->addMenu(QStringLiteral("Справка"));
    H11 = item(help, "H11", QStringLiteral("Справка: Программа  Dedeved"));
    H12 = item(help, "H12", QStringLiteral("Справка: Кодекслит"));
    help->addSeparator();
    H13 = item(help, "H13", QStringLiteral("О программе"));
    connect(H11, &QAction::triggered, this,
            [this] { ShowHelpInBookView(QStringLiteral("help/HelpExe.htm")); });
    connect(H12, &QAction::triggered, this,
            [this] { ShowHelpInBookView(QStringLiteral("help/HelpLibrary.htm")); });
    connect(H13, &QAction::triggered, this, &MainWindow::ShowAbout);

    // The menus of the other workspaces; their commands arrive with their panels.
    auto aboutItem = [this](QMenu* menu, const char* name) {
        connect(item(menu, name, QStringLiteral("О программе")), &QAction::triggered, this,
                &MainWindow::ShowAbout);
    };
    NotMenu = bar("NotMenu");
    NotMenu->addMenu(QStringLiteral("Файл"));
    NotMenu->addMenu(QStringLiteral("Формат"));
    aboutItem(NotMenu->addMenu(QStringLiteral("Справка")), "h113");
    ShelfMenu = bar("ShelfMenu");
    ShelfMenu->addMenu(QStringLiteral("Файл"));
    {
        QMenu* h = ShelfMenu->addMenu(QStringLiteral("Справка"));
        connect(item(h, "N15", QStringLiteral("Справка: Рабочая полка")), &QAction::triggered, this,
                [this] { ShowHelpIn(WB4, QStringLiteral("help/shelf.htm")); });
        connect(item(h, "N9", QStringLiteral("Справка: Программа  Dedeved")), &QAction::triggered,
                this, [this] { ShowHelpIn(WB4, QStringLiteral("help/HelpExe.htm")); });
        connect(item(h, "N10", QStringLiteral("Справка: Кодекслит")), &QAction::triggered, this,
                [this] { ShowHelpIn(WB4, QStringLiteral("help/HelpLibrary.htm")); });
        aboutItem(h, "N16");
    }
    EditMenu = bar("EditMenu");
    for (const QString& caption : {QStringLiteral("Файл"), QStringLiteral("Правка"),
                                   QStringLiteral("Формат"), QStringLiteral("Сервис")})
        EditMenu->addMenu(caption);
    aboutItem(EditMenu->addMenu(QStringLiteral("Справка")), "N21");
    ServiceMenu = bar("ServiceMenu");
    ServiceMenu->addMenu(QStringLiteral("Файл"));
    ServiceMenu->addMenu(QStringLiteral("Сервис"));
    {
        QMenu* h = ServiceMenu->addMenu(QStringLiteral("Справка"));
        const std::pair<const char*, const char*> pages[] = {{"N23", "help/Editing.htm"},
                                                             {"N51", "help/HelpExe.htm"},
                                                             {"N37", "help/HelpLibrary.htm"}};
        const QString captions[] = {QStringLiteral("Справка: Панель Сервис"),
                                    QStringLiteral("Справка: Программа Dedeved-5"),
                                    QStringLiteral("Справка: Кодекслит")};
        for (int i = 0; i < 3; ++i) {
            const QString rel = QLatin1String(pages[i].second);
            connect(item(h, pages[i].first, captions[i]), &QAction::triggered, this,
                    [this, rel] { ShowHelpIn(WebBrowser1, rel); });
        }
        aboutItem(h, "N40");
    }
    NoMenu = new QWidget(ToolBar1);
    NoMenu->setObjectName(QStringLiteral("NoMenu"));
    ToolBar1->addWidget(NoMenu);
    ToolBar1->setCurrentWidget(MainMenu1);
}

void MainWindow::buildBottomStrip() {
    PanelBot = new QWidget(this);
    PanelBot->setObjectName(QStringLiteral("PanelBot"));
    PanelBot->setStyleSheet(
        QStringLiteral("#PanelBot{background:#efe7d0;border-top:1px solid #c8b88c;}"));
    auto* h = new QHBoxLayout(PanelBot);
    h->setContentsMargins(4, 3, 8, 3);
    h->setSpacing(6);
    auto button = [this, h](const char* name, const char* labName, const QString& caption,
                            QLabel** pic, QLabel** lab) {
        *pic = new QLabel(PanelBot);
        (*pic)->setObjectName(QLatin1String(name));
        (*pic)->setFixedSize(I01.size());
        (*pic)->setPixmap(I01);
        *lab = new QLabel(caption, *pic);
        (*lab)->setObjectName(QLatin1String(labName));
        (*lab)->setAlignment(Qt::AlignCenter);
        (*lab)->setGeometry(QRect(QPoint(0, 0), I01.size()));
        (*lab)->setStyleSheet(QStringLiteral("color:black;font-weight:bold;"));
        (*lab)->setCursor(Qt::PointingHandCursor);
        (*lab)->setAccessibleName(caption);
        (*lab)->setAttribute(Qt::WA_Hover);
        (*lab)->installEventFilter(this);
        h->addWidget(*pic);
    };
    button("Bm01", "Bm01Lab", QStringLiteral("Книга 1"), &Bm01, &Bm01Lab);
    button("Bm02", "Bm02Lab", QStringLiteral("Книга 2"), &Bm02, &Bm02Lab);
    button("Bm03", "Bm03Lab", QStringLiteral("Библия"), &Bm03, &Bm03Lab);
    Check21 = new QCheckBox(QStringLiteral("С учётом регистра"), PanelBot);
    Check21->setObjectName(QStringLiteral("Check21"));
    Check22 = new QCheckBox(QStringLiteral("Слово целиком"), PanelBot);
    Check22->setObjectName(QStringLiteral("Check22"));
    Check21->setVisible(false);
    Check22->setVisible(false);
    connect(Check21, &QCheckBox::clicked, this,
            [this] { book->Check01->setChecked(Check21->isChecked()); });
    connect(Check22, &QCheckBox::clicked, this,
            [this] { book->Check02->setChecked(Check22->isChecked()); });
    book->Check21 = Check21;
    book->Check22 = Check22;
    h->addWidget(Check21);
    h->addWidget(Check22);
    h->addStretch(1);
    DataLab = new QLabel(PanelBot);
    DataLab->setObjectName(QStringLiteral("DataLab"));
    DataLab->setAccessibleName(QStringLiteral("Дата"));
    h->addWidget(DataLab);
    centralWidget()->layout()->addWidget(PanelBot);
    book->setProperty("I01", I01.scaled(20, 20));
    book->setProperty("I02", I02.scaled(20, 20));
    // The toolbars hide the search option mirrors when the mouse passes over them.
    book->CoolBar1->installEventFilter(this);
    ToolBar1->installEventFilter(this);
}

void MainWindow::buildShortcuts() {
    Phm = new QMenu(this);
    Phm->setObjectName(QStringLiteral("Phm"));
    connect(Phm, &QMenu::aboutToShow, this, [this] { R201->setChecked(book->tableVisible()); });
    auto add = [this](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = item(Phm, name, caption);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    auto pad = [](Qt::Key key) {
        return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
    };
    N200 = add("N200", QStringLiteral("Справка"), QKeySequence(Qt::Key_F1));
    N206 = add("N206", QStringLiteral("Справка по фолиане"), QKeySequence(Qt::Key_F2));
    add("TextEdit", QStringLiteral("Редактор заметок"), QKeySequence(Qt::Key_F5));
    Npl = add("Npl", QStringLiteral("Левая панель"), pad(Qt::Key_Minus));
    Npl->setCheckable(true);
    Npl->setChecked(true);
    addAction(R201);
    Phm->addAction(R201);
    N001 = add("N001", QStringLiteral("Книга 1"), pad(Qt::Key_1));
    N002 = add("N002", QStringLiteral("Книга 2"), pad(Qt::Key_2));
    N003 = add("N003", QStringLiteral("Библия"), pad(Qt::Key_3));
    add("Nav01", QStringLiteral("Книга назад"), QKeySequence(Qt::CTRL | Qt::Key_Left));
    add("Nav02", QStringLiteral("Книга вперёд"), QKeySequence(Qt::CTRL | Qt::Key_Right));
    add("NDown", QStringLiteral("Книга вниз"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    add("NUp", QStringLiteral("Книга вверх"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    WebEdit = add("WebEdit", QStringLiteral("Редактирование Web "),
                  QKeySequence(Qt::CTRL | Qt::Key_Backslash));
    WebEdit->setCheckable(true);
    FindW = add("FindW", QStringLiteral("Поиск"), QKeySequence(Qt::CTRL | Qt::Key_F));
    N004 = add("N004", QStringLiteral("Учебники"), pad(Qt::Key_4));
    Npp = add("Npp", QStringLiteral("Менеджер Web-страниц"), pad(Qt::Key_Period));
    add("N36", QStringLiteral("Проба"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    N44 = add("N44", QStringLiteral("Редактор"), pad(Qt::Key_0));
    N45 = add("N45", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N46 = add("N46", QStringLiteral("Заметки"), pad(Qt::Key_5));
    N47 = add("N47", QStringLiteral("Полка"), pad(Qt::Key_6));

    connect(N200, &QAction::triggered, this,
            [this] { ShowHelpInBookView(QStringLiteral("help/HelpExe.htm")); });
    connect(N206, &QAction::triggered, this,
            [this] { ShowHelpInBookView(QStringLiteral("help/HelpLibrary.htm")); });
    connect(book, &BookPanel::helpRequested, this,
            [this] { ShowHelpInBookView(QStringLiteral("help/HelpExe.htm")); });
    connect(Npl, &QAction::triggered, this, &MainWindow::NplClick);
    connect(N001, &QAction::triggered, this, &MainWindow::Bm01Click);
    connect(N002, &QAction::triggered, this, &MainWindow::Bm02Click);
    connect(N003, &QAction::triggered, this, &MainWindow::Bm03Click);
    connect(N004, &QAction::triggered, this, &MainWindow::Bm08Click);
    connect(N44, &QAction::triggered, this, &MainWindow::Bm05Click);
    connect(N46, &QAction::triggered, this, &MainWindow::Bm07Click);
    connect(N47, &QAction::triggered, this, &MainWindow::Bm04Click);
    connect(Npp, &QAction::triggered, this, &MainWindow::Bm06Click);
    connect(WebEdit, &QAction::triggered, this, &MainWindow::WebEditClick);
    connect(FindW, &QAction::triggered, book, &BookPanel::FindOnPage);
    connect(book->TB105, &QAction::triggered, this, &MainWindow::TB105Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Phm->popup(mapToGlobal(p)); });
}

// Start-up.

void MainWindow::FormCreate(const QString& programFolder) {
    state.ProgramFolder = programFolder.isEmpty() ? Paths::programFolder() : programFolder;
    if (!state.ProgramFolder.endsWith(u'/'))
        state.ProgramFolder += u'/';
    state.LibraryRoot = Paths::withoutTrailingSlash(state.ProgramFolder);
    WorkingFolders::CreateAtStart(state.ProgramFolder);
    try {
        WorkingFolders::WriteBibleFramePages(state.ProgramFolder);
    } catch (const IoError& e) {
        reportError(e.text());
    }
    Memo2->clear();
    Memo3->clear();
    Memo3->document()->setModified(false);

    // The whole file is read now; the panels are set here, the fonts and colours by the
    // deferred start. A close before that writes the user's values back, not the defaults.
    const QString lp = state.path(QStringLiteral("system/Lp.ini"));
    if (QFileInfo(lp).isFile())
        settings.read(IniFile(lp));
    book->TB105->setChecked(settings.TB105);
    book->PanL->setVisible(settings.PanL);
    Npl->setChecked(settings.PanL);
    book->CoolBar1->setVisible(settings.CoolBar1);
    book->ComboPan->setVisible(settings.Combo);

    book->CatalogFolderScan();
    book->ShellTreeView1->setRoot(state.LibraryRoot);
    state.ActiveBookView = 1;
    if (book->ShellTreeView1->nodes().size() > 1) {
        QTreeWidgetItem* first = book->ShellTreeView1->nodes().at(1);
        book->ShellTreeView1->setCurrentItem(first);
        first->setSelected(true);
    }
    book->CleanCatalogTree();
    book->RootSectionTree();
    book->Combo2->clear();
    BuildDateLine();
    markBottomButtons(1);
    book->PosImage->setPixmap(I01.scaled(20, 20));
    state.ActivePanel = 1;
    book->showViewButtons(1);
    ToolBar1->setCurrentWidget(MainMenu1);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void MainWindow::FormShow() {
    book->InfoLabel->setText(QString::number(book->tableModel->rowCount()));
    book->ShowFavourites();
}

void MainWindow::DeferredStart() {
    {
        QPalette pal = Memo2->palette();
        pal.setColor(QPalette::Base, windowsColor(settings.Color2, pal));
        pal.setColor(QPalette::Text, windowsColor(settings.Font22, pal));
        Memo2->setPalette(pal);
        QPalette pal3 = Memo3->palette();
        pal3.setColor(QPalette::Text, windowsColor(settings.Font29, pal3));
        Memo3->setPalette(pal3);
        QFont f2(settings.Font21, settings.Font23);
        f2.setItalic(settings.Font24);
        f2.setBold(settings.Font25);
        Memo2->setFont(f2);
        QFont f3(settings.Font28, settings.Font30);
        f3.setItalic(settings.Font26);
        f3.setBold(settings.Font27);
        Memo3->setFont(f3);
    }
    book->PosPart->setToolTip(QStringLiteral("Поиск книг раздела\nсодержащих искомый текст"));
    book->Combo1->setToolTip(
        QStringLiteral("Навигация по разделам\nВвод текста для поиска по разделу"));
    book->Combo2->setToolTip(QStringLiteral("Навигация по каталогам"));

    // Both book views start on the catalog and section selected now.
    for (ViewState& v : state.views) {
        v.catalogPath = book->ShellTreeView1->selectedPath();
        v.sectionPath = book->ShellTreeView2->selectedPath();
    }
    state.AttachWebPageMode = false;
    state.MissingTitleCaption = QStringLiteral("01 Ошибка! Нажмите для получения справки");

    const QString root = state.ProgramFolder;
    book->setSearchHistory(WorkingFolders::LoadList(root, QStringLiteral("PosMemory.txt")));
    PosBible->addItems(WorkingFolders::LoadList(root, QStringLiteral("PosBible.txt")));
    FindCombo->addItems(WorkingFolders::LoadList(root, QStringLiteral("Find.txt")));
    ReplaceCombo->addItems(WorkingFolders::LoadList(root, QStringLiteral("Replace.txt")));
    ListBox1->addItems(WorkingFolders::LoadList(root, QStringLiteral("EditMem.txt")));

    {
        const QSignalBlocker b1(book->Combo1);
        book->FillSectionCombo();
        book->FillCatalogCombo();
    }
    state.BibleBookFile = QStringLiteral("00.htm");
    state.BibleTranslation = QStringLiteral("Синодальный");

    const std::pair<WebView*, const char*> startPages[] = {{WebBrowser1, "help/Manager.htm"},
                                                           {WB4, "help/shelf.htm"},
                                                           {WB5, "help/ZodaduRedu.htm"},
                                                           {WB3, "bible/frame.htm"}};
    for (const auto& [view, rel] : startPages)
        ShowHelpIn(view, QLatin1String(rel));

    book->journal.load(state.systemFolder());
    state.ListsLoaded = true;

    book->SectLabel->setText(state.views[0].sectionLabel);
    state.PersonalFolder = UserFolders::documents();
    state.DesktopFolder = UserFolders::desktop();
    SaveViewState();
}

// Panel switching.

void MainWindow::showMenu(QWidget* menu) {
    ToolBar1->setCurrentWidget(menu ? menu : NoMenu);
}

void MainWindow::markBottomButtons(int active) {
    Bm01->setPixmap(active == 1 ? I02 : I01);
    Bm02->setPixmap(active == 2 ? I02 : I01);
    Bm03->setPixmap(active == 3 ? I02 : I01);
}

void MainWindow::SaveViewState() {
    ViewState* v = state.activeViewState();
    if (!v)
        return;
    v->tableVisible = book->tableVisible();
    v->sectionLabel = book->SectLabel->text();
    v->catalogPath = book->ShellTreeView1->selectedPath();
    v->sectionPath = book->ShellTreeView2->selectedPath();
    v->searchText = book->PosEdit->currentText();
    v->searchInfo = book->PosInfo->text();
}

void MainWindow::restoreBookView(int view) {
    ViewState& v = state.views[view - 1];
    book->setTableVisible(v.tableVisible);
    if (book->ShellTreeView1->selectPath(v.catalogPath))
        book->ShellTreeView1Click();
    book->ShellTreeView2->selectPath(v.sectionPath);
    book->SectLabel->setText(v.sectionLabel);
}

void MainWindow::Bm01Click() {
    switchToBookView(1);
}

void MainWindow::Bm02Click() {
    switchToBookView(2);
}

void MainWindow::switchToBookView(int view) {
    const ViewState& record = state.views[view - 1];
    markBottomButtons(view);
    showMenu(MainMenu1);
    book->SortTable(0);
    state.ActivePanel = view;
    if (state.ActiveBookView == 3 - view) // the other book view is left
        SaveViewState();
    Workspaces->setCurrentWidget(PanBook);
    if (view == 2) {
        // View 2 closes the themes panel; the themes work in view 1.
        book->PanR->setVisible(false);
        book->TB111->setEnabled(true);
        book->PanL->setVisible(book->TB105->isChecked());
    }
    book->PageControl->setCurrentWidget(view == 1 ? book->Pw01 : book->Pw02);
    state.ActiveBookView = view;
    book->PosInfo->setText(record.searchInfo);
    book->PosEdit->setEditText(record.searchText);
    // A title or author changed elsewhere is picked up when view 1 comes back.
    const bool refresh = view == 1 && state.PendingTableRefresh;
    if (refresh && !state.CurrentSection.isEmpty())
        book->RebuildSection(state.CurrentSection);
    book->showViewButtons(view);
    restoreBookView(view);
    book->hideSearchMirrors();
    book->FillSectionCombo();
    if (refresh)
        state.PendingTableRefresh = false;
    if (record.sectionLabel == QStringLiteral("  Стартовая страница") ||
        record.sectionLabel == QStringLiteral("  Избранное"))
        book->ShowFavourites();
    else if (book->tableVisible())
        book->ShellTreeView2Click();
}

void MainWindow::Bm03Click() {
    PanBible->setVisible(true);
    showMenu(nullptr);
    markBottomButtons(3);
    state.ActivePanel = 3;
    SaveViewState();
    Workspaces->setCurrentWidget(PanBible);
    // The parallel passages and the rest of the Bible panel arrive with the Bible reader.
    for (const char* rel : {"bible/ppb", "bible/ppn"}) {
        const QString p = state.path(QLatin1String(rel));
        if (QFileInfo(p).isDir())
            HiddenAttribute::setHidden(p);
    }
    book->hideSearchMirrors();
}

void MainWindow::Bm04Click() {
    markBottomButtons(0);
    state.ActivePanel = 4;
    showMenu(ShelfMenu);
    Workspaces->setCurrentWidget(PanShelf);
    Memo1->setPalette(Memo2->palette());
    Memo1->setFont(Memo2->font());
    const QString shelf = state.path(QStringLiteral("shelf"));
    if (!QFileInfo(shelf).isDir() && QDir().mkpath(shelf))
        HiddenAttribute::setHidden(shelf);
    SaveViewState();
    book->hideSearchMirrors();
}

void MainWindow::Bm05Click() {
    Workspaces->setCurrentWidget(PanEditor);
    markBottomButtons(0);
    state.ActivePanel = 5;
    showMenu(EditMenu);
    Memo3->setFocus();
    SaveViewState();
    book->hideSearchMirrors();
}

void MainWindow::Bm06Click() {
    markBottomButtons(0);
    state.ActivePanel = 6;
    book->RootSectionTree();
    Workspaces->setCurrentWidget(PanService);
    showMenu(ServiceMenu);
    SaveViewState();
    book->hideSearchMirrors();
}

void MainWindow::Bm07Click() {
    SaveViewState();
    markBottomButtons(0);
    state.ActivePanel = 7;
    state.ActiveBookView = 7;
    showMenu(NotMenu);
    Workspaces->setCurrentWidget(PanNotes);
    const QString notes = state.path(QStringLiteral("notes"));
    if (!QFileInfo(notes).isDir() && QDir().mkpath(notes))
        HiddenAttribute::setHidden(notes);
    QDir().mkpath(Paths::resolve(notes, QStringLiteral("Заметки")));
    SaveViewState();
    book->hideSearchMirrors();
}

void MainWindow::Bm08Click() {
    SaveViewState();
    Workspaces->setCurrentWidget(PanTutorials);
    markBottomButtons(0);
    state.ActivePanel = 8;
    showMenu(nullptr);
    book->hideSearchMirrors();
}

// Toggles.

void MainWindow::applyLeftPanel(bool visible) {
    book->PanL->setVisible(visible);
    Npl->setChecked(visible);
    W11->setChecked(visible);
    book->TB105->setChecked(visible);
    book->ComboPan->setVisible(!visible);
    book->hideSearchMirrors();
}

void MainWindow::TB105Click() {
    book->FillSectionCombo();
    applyLeftPanel(book->TB105->isChecked());
    book->FillSectionCombo();
}

void MainWindow::W11Click() {
    applyLeftPanel(W11->isChecked());
}

void MainWindow::NplClick() {
    applyLeftPanel(Npl->isChecked());
}

void MainWindow::W12Click() {
    book->CoolBar1->setVisible(W12->isChecked());
}

void MainWindow::R201Click() {
    book->setTableVisible(R201->isChecked());
}

void MainWindow::WebEditClick() {
    if (!book->WB1->HasDocument())
        return;
    if (WebView* doc = state.LastCompletedDocument)
        doc->SetDesignMode(WebEdit->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
    N13->setEnabled(WebEdit->isChecked());
}

// Timers and the date line.

void MainWindow::Timer1Timer() {
    BuildDateLine();
}

void MainWindow::BuildDateLine() {
    BuildDateLine(QDate::currentDate());
}

void MainWindow::BuildDateLine(const QDate& date) {
    const DateLine line = ::BuildDateLine(date);
    state.TodayText = line.todayText;
    for (QLabel* l : {DataLab, BibleCalender, NotCalender}) {
        l->setText(line.line);
        if (line.saturday)
            l->setStyleSheet(QStringLiteral("color:#0000FF;"));
    }
}

// Help and About.

void MainWindow::ShowHelpInBookView(const QString& relative) {
    if (!QFileInfo(state.path(relative)).isFile())
        return;
    // Program help goes to the book view in front; after the Notes panel there is none.
    WebView* view = state.ActiveBookView == 1   ? book->WB1
                    : state.ActiveBookView == 2 ? book->WB2
                                                : nullptr;
    if (!view)
        return;
    book->setTableVisible(false);
    ShowHelpIn(view, relative);
}

void MainWindow::ShowHelpIn(WebView* view, const QString& relative) {
    const QString file = state.path(relative);
    if (view && QFileInfo(file).isFile())
        view->Navigate(file);
}

void MainWindow::ShowAbout() {
    AboutBox box(this);
    box.exec();
}

// Shutdown.

void MainWindow::closeEvent(QCloseEvent* event) {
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
    book->PanL->setVisible(book->TB105->isChecked());
    W11->setChecked(book->TB105->isChecked());
    if (!Memo3->document()->isModified())
        return true;
    Bm05Click();
    switch (dlg.questionYesNoCancel(kUnsavedText)) {
    case Dialogs::Answer::Cancel:
        return false;
    case Dialogs::Answer::No:
        return true;
    default:
        return SaveEditorText();
    }
}

bool MainWindow::SaveEditorText() {
    // A new text asks for its file first; without one nothing is saved and the close waits.
    if (state.EditorFile.isEmpty()) {
        const QString file = dlg.saveFile(
            QStringLiteral("Web-страницы|*.htm,*.html|Текстовые файлы|*.txt|Все файлы|*.*"),
            QStringLiteral("htm"), state.LibraryRoot);
        if (file.isEmpty())
            return false;
        state.EditorFile = file;
    }
    try {
        TextFile::writeLines(state.EditorFile, Memo3->toPlainText().split(u'\n'));
    } catch (const IoError& e) {
        reportError(e.text());
        return false;
    }
    Memo3->document()->setModified(false);
    return true;
}

void MainWindow::deleteTemporaryFolder(const QString& name, const QString& warning) {
    const QString folder = state.path(QStringLiteral("system/") + name);
    if (!QFileInfo(folder).isDir())
        return;
    if (FileOperation::runQuiet(FileOperation::Op::Delete, {folder}) == FileOperation::Failed)
        dlg.warning(warning);
}

void MainWindow::FormClose() {
    const QString root = state.ProgramFolder;
    // Every step runs even when an earlier one failed: a read-only library reports its
    // failure and the program still closes.
    auto step = [this](const std::function<void()>& f) {
        try {
            f();
        } catch (const IoError& e) {
            reportError(e.text());
        }
    };
    step([&] {
        settings.TB105 = book->TB105->isChecked();
        settings.PanL = book->PanL->isVisibleTo(book);
        settings.CoolBar1 = book->CoolBar1->isVisibleTo(book);
        settings.Combo = book->ComboPan->isVisibleTo(book);
        IniFile ini(state.path(QStringLiteral("system/Lp.ini")));
        settings.write(ini);
        ini.save();
    });
    auto items = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l.append(c->itemText(i));
        return l;
    };
    // Lists that were never loaded (a close within the first second) keep their files.
    const std::pair<const char*, QStringList> lists[] = {{"PosMemory.txt", book->searchHistory()},
                                                         {"PosBible.txt", items(PosBible)},
                                                         {"Find.txt", items(FindCombo)},
                                                         {"Replace.txt", items(ReplaceCombo)}};
    for (const auto& [name, list] : lists)
        if (state.ListsLoaded)
            step([&] { WorkingFolders::SaveList(root, QLatin1String(name), list, true); });
    step([&] {
        const QString stray = state.path(QStringLiteral("001.htm"));
        if (QFileInfo::exists(stray))
            QFile::remove(stray);
    });
    step([&] {
        if (state.ListsLoaded)
            book->journal.save(state.systemFolder());
    });
    step([&] {
        QStringList recent;
        for (int i = 0; i < ListBox1->count(); ++i)
            recent.append(ListBox1->item(i)->text());
        if (state.ListsLoaded)
            WorkingFolders::SaveList(root, QStringLiteral("EditMem.txt"), recent, false);
    });
    deleteTemporaryFolder(
        QStringLiteral("find1"),
        QStringLiteral("Временная папка поиска занята другой программой.\r\nЗакройте программу "
                       "которая использует папку Find1!\r\nВременные файлы поиска автоматически "
                       "удаляются при закрытии программы Dedeved.\r\nНет нужды их редактировать!"));
    deleteTemporaryFolder(
        QStringLiteral("find2"),
        QStringLiteral("Временная папка поиска занята другой программой.\r\nЗакройте программу "
                       "которая использует папку Find2!\r\nВременные файлы поиска автоматически "
                       "удаляются при закрытии программы Dedeved.\r\nНет нужды их редактировать!"));
    deleteTemporaryFolder(
        QStringLiteral("undo"),
        QStringLiteral("Временная папка редактора занята другой программой.\r\nЗакройте программу "
                       "которая использует папку undo!\r\nВременные файлы редактора автоматически "
                       "удаляются при закрытии программы Dedeved.\r\nНет нужды их редактировать!"));
}

// Layout and hover looks.

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    R201->setChecked(book->tableVisible());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const std::tuple<QLabel*, QLabel*, int> buttons[] = {
        {Bm01Lab, Bm01, 1}, {Bm02Lab, Bm02, 2}, {Bm03Lab, Bm03, 3}};
    for (const auto& [lab, pic, panel] : buttons) {
        if (watched != lab)
            continue;
        switch (event->type()) {
        case QEvent::Enter:
            pic->setPixmap(state.ActivePanel == panel ? I02 : I03);
            lab->setStyleSheet(QStringLiteral("color:white;font-weight:bold;"));
            break;
        case QEvent::Leave:
            pic->setPixmap(state.ActivePanel == panel ? I02 : I01);
            lab->setStyleSheet(QStringLiteral("color:black;font-weight:bold;"));
            break;
        case QEvent::MouseButtonRelease:
            if (panel == 1)
                Bm01Click();
            else if (panel == 2)
                Bm02Click();
            else
                Bm03Click();
            return true;
        default:
            break;
        }
    }
    if ((watched == book->CoolBar1 || watched == ToolBar1) && event->type() == QEvent::Enter)
        book->hideSearchMirrors();
    return QMainWindow::eventFilter(watched, event);
}
