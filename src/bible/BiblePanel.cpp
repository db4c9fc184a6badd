/*
 * Builds and drives the Bible panel: two book lists and a label-tabbed stack of search and
 * translation pages on the left, and a toolbar, a header and the web view WB3 on the right. Clicks
 * in the book lists call openBook, which loads the chosen page of the current translation into the
 * view's top frame and can also load a companion page into the lower frame. Choosing a translation
 * calls applyTranslation. The shared state st carries the translation name, the open book's file
 * and the current page address between these paths. The event filter records which mouse button
 * was last pressed and turns hover, clicks and Enter into looks and commands. deferredStart sets
 * the first translation and book, activate refreshes on each showing, and shutdown saves the
 * search history.
 */
#include "BiblePanel.h"

#include "BibleBooks.h"
#include "BibleSearch.h"
#include "BibleTranslations.h"
#include "DateLine.h"
#include "Dialogs.h"
#include "FolderTree.h"
#include "HiddenAttribute.h"
#include "PanelKit.h"
#include "SearchHistory.h"
#include "WaitCursor.h"
#include "WebView.h"
#include "WorkingFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace BT = BibleTranslations;

namespace {

// Frame names given to Navigate as the target: the upper and the lower frame of the Bible
// frameset.
const QString kTop = QStringLiteral("top");
const QString kBottom = QStringLiteral("bottom");
// The search label's resting look: it has the same padding and a 1px transparent border, so
// swapping to the hover sheet does not shift its text.
const QString kBiblePosLook =
    QStringLiteral("QLabel{color:navy;font-weight:bold;padding:2px;border:1px solid transparent;}");

// The looks of the side panel's label buttons: Im1 the other page, Im2 the active page, Im3
// under the mouse.
QString lookSheet(const char* look) {
    // Any name other than Im3 or Im2, Im1 included, gets the plain look.
    const QString l = QLatin1String(look);
    if (l == u"Im3")
        return QStringLiteral("QLabel{color:white;font-weight:bold;padding:2px;"
                              "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #8aa6d6,"
                              "stop:1 #3f5f9c);border:1px solid #243c70;}");
    if (l == u"Im2")
        return QStringLiteral("QLabel{color:navy;font-weight:bold;padding:2px;"
                              "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f9d98c,"
                              "stop:1 #d8a33c);border:1px solid #9c6c14;}");
    return QStringLiteral("QLabel{color:navy;font-weight:bold;padding:2px;"
                          "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f4eedc,"
                          "stop:1 #d9cca6);border:1px solid #a89870;}");
}

QLabel* heading(const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setStyleSheet(QStringLiteral("QLabel{color:#7a2e0e;font-weight:bold;padding:3px 0;}"));
    return l;
}

// Hidden column 1 holds the page file name that openBook reads. Sorting is off so the rows stay in
// book order. The accessible name is "Old Testament" only for ListView3 and "New Testament" for
// any other name.
QTreeWidget* bookList(const char* name, int first, int last, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Книги"), QStringLiteral("Путь")});
    list->setColumnHidden(1, true);
    list->setRootIsDecorated(false);
    list->setSortingEnabled(false);
    list->setHeaderHidden(true);
    list->setAccessibleName(QLatin1String(name) == u"ListView3" ? QStringLiteral("Ветхий завет")
                                                                : QStringLiteral("Новый завет"));
    const QIcon icon = list->style()->standardIcon(QStyle::SP_FileIcon);
    for (int n = first; n <= last; ++n) {
        auto* row = new QTreeWidgetItem(list, {BibleBooks::caption(n), BibleBooks::fileName(n)});
        row->setIcon(0, icon);
    }
    return list;
}

} // namespace

// target_ starts as the upper frame. buildBookLists must run before the connects below, because it
// creates ListView3, ListView4, ShellTreeView5 and StrongTB.
BiblePanel::BiblePanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent), target_(kTop) {
    setObjectName(QStringLiteral("PanBible"));

    QWidget* left = buildBookLists();

    auto* right = new QWidget(this);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(0);
    auto* bar = new QToolBar(right);
    bar->setObjectName(QStringLiteral("BibleBar"));
    auto tool = [bar](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setIcon(bar->style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        bar->addWidget(b);
        return b;
    };
    FindBibleBut = tool("FindBibleBut", QStringLiteral("Найти на странице"),
                        QStyle::SP_FileDialogContentsView);
    ToolButton12 =
        tool("ToolButton12", QStringLiteral("Справка: панель Библии"), QStyle::SP_DialogHelpButton);
    BibleCalender = new QLabel(bar);
    BibleCalender->setObjectName(QStringLiteral("BibleCalender"));
    BibleCalender->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BibleCalender->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(BibleCalender);
    rv->addWidget(bar);
    BibleBook = new QLabel(QStringLiteral("  Библия"), right);
    BibleBook->setObjectName(QStringLiteral("BibleBook"));
    BibleBook->setMinimumHeight(24);
    BibleBook->setTextFormat(Qt::PlainText);
    BibleBook->setStyleSheet(QStringLiteral(
        "QLabel{color:red;font-weight:bold;font-size:12pt;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e3d7b5);}"));
    rv->addWidget(BibleBook);
    // Saved so that activate can restore the header after a search has replaced it.
    savedHeader_ = BibleBook->text();
    WB3 = new WebView(right);
    WB3->setObjectName(QStringLiteral("WB3"));
    WB3->setAccessibleName(QStringLiteral("Библия"));
    rv->addWidget(WB3, 1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({270, 1000});
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(split);

    // Every navigation's address goes into the shared state.
    connect(WB3, &WebView::BeforeNavigate2, this,
            [this](const QString& url) { st.CurrentPageAddress = url; });
    // After each load the body style is reset. The view takes focus only while the Bible panel is
    // active, so a load in the background does not pull focus away.
    connect(WB3, &WebView::DownloadComplete, this, [this] {
        WB3->SetBodyStyle(QStringLiteral("none"));
        if (WB3->HasDocument() && st.ActivePanel == PanelId::Bible)
            WB3->Focus();
    });
    connect(FindBibleBut, &QToolButton::clicked, this, [this] { WB3->ShowFindDialog(); });
    // Help opens only when its page exists; otherwise the click does nothing.
    connect(ToolButton12, &QToolButton::clicked, this, [this] {
        const QString help = st.path(QStringLiteral("help/Bible.htm"));
        if (QFileInfo::exists(help))
            WB3->Navigate(help, kTop);
    });
    // A click is the left button's; the right one only selects.
    for (QTreeWidget* tree : {ListView3, ListView4, static_cast<QTreeWidget*>(ShellTreeView5)})
        tree->viewport()->installEventFilter(this);
    connect(ListView3, &QTreeWidget::itemClicked, this, command([this] {
                if (leftClick_)
                    openBook(ListView3, false);
            }));
    connect(ListView4, &QTreeWidget::itemClicked, this, command([this] {
                if (leftClick_)
                    openBook(ListView4, true);
            }));
    // Enter on a row (and a double click) opens it as a click does, for the keyboard.
    connect(ListView3, &QTreeWidget::itemActivated, this,
            command([this] { openBook(ListView3, false); }));
    connect(ListView4, &QTreeWidget::itemActivated, this,
            command([this] { openBook(ListView4, true); }));
    connect(ShellTreeView5, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (leftClick_)
            command([this, node] { ShellTreeView5Click(node); })();
    });

    // clicked passes the button's new checked state on to StrongTBClick.
    connect(StrongTB, &QToolButton::clicked, this,
            [this](bool pressed) { command([this, pressed] { StrongTBClick(pressed); })(); });
}

// showCtrlPage is called last because it needs BibCtrl, both pages and both tab labels. It starts
// the panel on the translations page.
QWidget* BiblePanel::buildBookLists() {
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("BiblePanL"));
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(4, 0, 4, 4);
    lv->setSpacing(2);
    lv->addWidget(TitleStrip("Bib1PlanIm", QStringLiteral("  Библия"), left));
    OldLabel = heading(QStringLiteral("  Ветхий завет"), left);
    lv->addWidget(OldLabel);
    // The Old Testament list holds books 1..39 and the New Testament list holds books 40..66.
    ListView3 = bookList("ListView3", 1, BibleBooks::kFirstNew - 1, left);
    lv->addWidget(ListView3, 3);
    NewLabel = heading(QStringLiteral("  Новый завет"), left);
    lv->addWidget(NewLabel);
    ListView4 = bookList("ListView4", BibleBooks::kFirstNew, BibleBooks::kCount, left);
    lv->addWidget(ListView4, 2);

    auto* strip = new QWidget(left);
    auto* sh = new QHBoxLayout(strip);
    sh->setContentsMargins(0, 4, 0, 0);
    sh->setSpacing(4);
    BibleFind = pageLabel("BibleFind", QStringLiteral("  Поиск"));
    Label12 = new QLabel(strip);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setTextFormat(Qt::PlainText);
    Label12->setStyleSheet(QStringLiteral("QLabel{color:red;font-weight:bold;}"));
    BibleTrans = pageLabel("BibleTrans", QStringLiteral("  Переводы"));
    sh->addWidget(BibleFind, 1);
    sh->addWidget(Label12);
    sh->addWidget(BibleTrans, 1);
    lv->addWidget(strip);

    BibCtrl = new QStackedWidget(left);
    BibCtrl->setObjectName(QStringLiteral("BibCtrl"));
    FindB = buildSearchPage();
    TransB = buildTranslationsPage();
    BibCtrl->addWidget(FindB);
    BibCtrl->addWidget(TransB);
    lv->addWidget(BibCtrl, 2);
    showCtrlPage(false);
    return left;
}

// The filter routes this label's hover and release to eventFilter. Each label starts with the
// inactive look.
QLabel* BiblePanel::pageLabel(const char* name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(caption.trimmed());
    l->setCursor(Qt::PointingHandCursor);
    l->setMinimumHeight(24);
    l->installEventFilter(this);
    setPageLook(l, "Im1");
    return l;
}

void BiblePanel::setPageLook(QLabel* label, const char* look) {
    // The look's name is also kept as a dynamic property beside the style sheet that shows it.
    label->setProperty("look", QLatin1String(look));
    label->setStyleSheet(lookSheet(look));
}

// Exactly one of the two tab labels gets the active look: the one whose page is now shown.
void BiblePanel::showCtrlPage(bool search) {
    BibCtrl->setCurrentWidget(search ? FindB : TransB);
    setPageLook(BibleFind, search ? "Im2" : "Im1");
    setPageLook(BibleTrans, search ? "Im1" : "Im2");
}

QWidget* BiblePanel::buildSearchPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("FindB"));
    auto* g = new QGridLayout(page);
    g->setContentsMargins(2, 4, 2, 2);
    PosBibleImage = new QLabel(page);
    PosBibleImage->setObjectName(QStringLiteral("PosBibleImage"));
    PosBibleImage->setFixedSize(20, 20);
    PosBibleImage->setScaledContents(true);
    PosBibleImage->setPixmap(Pictures::smallNormal());
    PosBible = new QComboBox(page);
    PosBible->setObjectName(QStringLiteral("PosBible"));
    // NoInsert keeps typed text out of the list on Enter; BiblePosClick keeps the history itself.
    // Both the combo and its line edit are filtered so that Enter reaches eventFilter.
    PosBible->setEditable(true);
    PosBible->setInsertPolicy(QComboBox::NoInsert);
    PosBible->setMaxVisibleItems(10);
    PosBible->setCompleter(nullptr);
    PosBible->setToolTip(QStringLiteral("Введите текст для поиска"));
    PosBible->setAccessibleName(QStringLiteral("Введите текст для поиска"));
    PosBible->installEventFilter(this);
    PosBible->lineEdit()->installEventFilter(this);
    BiblePos = new QLabel(QStringLiteral("  Найти"), page);
    BiblePos->setObjectName(QStringLiteral("BiblePos"));
    BiblePos->setAccessibleName(QStringLiteral("Найти"));
    BiblePos->setCursor(Qt::PointingHandCursor);
    BiblePos->setStyleSheet(kBiblePosLook);
    BiblePos->installEventFilter(this);
    Check11 = new QCheckBox(QStringLiteral("С учётом регистра"), page);
    Check11->setObjectName(QStringLiteral("Check11"));
    Check12 = new QCheckBox(QStringLiteral("Слово целиком"), page);
    Check12->setObjectName(QStringLiteral("Check12"));
    g->addWidget(PosBibleImage, 0, 0);
    g->addWidget(PosBible, 0, 1);
    g->addWidget(BiblePos, 0, 2);
    g->addWidget(Check11, 1, 1, 1, 2);
    g->addWidget(Check12, 2, 1, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    return page;
}

QWidget* BiblePanel::buildTranslationsPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TransB"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 4, 2, 2);
    // A flat list of the Bible folder's translations: items cannot expand and there is no context
    // menu.
    ShellTreeView5 = new FolderTree(page);
    ShellTreeView5->setObjectName(QStringLiteral("ShellTreeView5"));
    ShellTreeView5->setAccessibleName(QStringLiteral("Переводы"));
    ShellTreeView5->setRootIsDecorated(false);
    ShellTreeView5->setItemsExpandable(false);
    ShellTreeView5->setContextMenuPolicy(Qt::NoContextMenu);
    v->addWidget(ShellTreeView5, 1);
    StrongTB = new QToolButton(page);
    StrongTB->setObjectName(QStringLiteral("StrongTB"));
    StrongTB->setText(QStringLiteral("Номера Стронга"));
    StrongTB->setCheckable(true);
    StrongTB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    StrongTB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    StrongTB->setStyleSheet(QStringLiteral(
        "QToolButton{padding:3px;border:1px solid #a89870;background:#f4eedc;}"
        "QToolButton:checked{background:#d8a33c;border:1px inset #9c6c14;font-weight:bold;}"
        "QToolButton:disabled{color:#999;background:#eee;border-color:#ccc;}"));
    v->addWidget(StrongTB);
    return page;
}

// Label tabs, the search label and the search box install this filter while their page is still
// being built. The guard passes their events on unchanged until BibCtrl and ShellTreeView5 exist.
bool BiblePanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!BibCtrl || !ShellTreeView5) // still being built
        return Panel::eventFilter(watched, event);
    // Records the button but does not consume the press, so selection still happens.
    if (type == QEvent::MouseButtonPress &&
        (watched == ListView3->viewport() || watched == ListView4->viewport() ||
         watched == ShellTreeView5->viewport())) {
        leftClick_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return Panel::eventFilter(watched, event);
    }
    // Hover shows Im3. Leaving restores Im2 or Im1, depending on whether that label's page is the
    // current one. The release switches pages and is consumed, while the press passes through.
    if (watched == BibleFind || watched == BibleTrans) {
        auto* label = static_cast<QLabel*>(watched);
        const bool search = watched == BibleFind;
        const bool active = BibCtrl->currentWidget() == (search ? FindB : TransB);
        if (type == QEvent::Enter) {
            setPageLook(label, "Im3");
        } else if (type == QEvent::Leave) {
            setPageLook(label, active ? "Im2" : "Im1");
        } else if (type == QEvent::MouseButtonRelease) {
            showCtrlPage(search);
            return true;
        }
    } else if (watched == BiblePos) {
        // The search label swaps its own sheet and the picture beside it to show hover, press and
        // rest. The release runs the search.
        if (type == QEvent::Enter) {
            // White reads on the picture of the hovered buttons.
            BiblePos->setStyleSheet(lookSheet("Im3"));
            PosBibleImage->setPixmap(Pictures::buttonHover().scaled(20, 20));
        } else if (type == QEvent::Leave) {
            BiblePos->setStyleSheet(kBiblePosLook);
            PosBibleImage->setPixmap(Pictures::smallNormal());
        } else if (type == QEvent::MouseButtonPress) {
            PosBibleImage->setPixmap(Pictures::smallPressed());
            return true;
        } else if (type == QEvent::MouseButtonRelease) {
            PosBibleImage->setPixmap(Pictures::smallNormal());
            command([this] { BiblePosClick(); })();
            return true;
        }
    } else if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            command([this] { BiblePosClick(); })();
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

QString BiblePanel::translationFolder() const {
    // The folder of the current translation, "Bible/<name>" under the program's paths. It depends
    // on st.BibleTranslation being set first.
    return st.path(QStringLiteral("Bible/") + st.BibleTranslation);
}

void BiblePanel::setHeader(const QString& text) {
    BibleBook->setText(text);
}

void BiblePanel::openBook(QTreeWidget* list, bool newTestament) {
    // Only the current row counts, and only while it is selected.
    QTreeWidgetItem* row = list->currentItem();
    if (!row || !row->isSelected())
        return;
    const QString T = translationFolder();
    const QString F = row->text(1);
    const QString page = BT::existing(T, F);
    // Without companion pages, a found page is opened. A missing Old Testament book is navigated
    // to anyway so the view shows its error page. A missing New Testament book leaves the view as
    // it is.
    if (!BT::hasCompanionPages(T)) {
        if (!page.isEmpty())
            target_ = kTop;
        // An Old Testament book that is missing shows the view's own error page.
        if (!page.isEmpty() || !newTestament)
            WB3->Navigate(page.isEmpty() ? T + u'/' + F : page, target_);
    } else {
        // With companion pages, the upper frame gets the book. The lower frame is reloaded only
        // when the frameset is up and frame 1's title is not this testament's companion title, so
        // moving between books of one testament keeps the lower frame.
        target_ = kTop;
        if (!page.isEmpty())
            WB3->Navigate(page, target_);
        // Without the frameset (another page fills the view) there is no lower frame to fill.
        if (WB3->FrameCount() > 1 && WB3->FrameTitle(1) != BT::companionTitle(newTestament)) {
            WB3->Navigate(T + u'/' + BT::companionPage(newTestament), kBottom);
            target_ = kTop;
        }
    }
    // These run even when nothing was navigated. st.BibleBookFile lets applyTranslation reopen the
    // same book in another translation, and clearing Label12 drops the last search's counter.
    BibleBookName = row->text(0);
    st.BibleBookFile = F;
    setHeader(BT::header(st.BibleTranslation, BibleBookName));
    Label12->clear();
    savedHeader_ = BibleBook->text();
}

void BiblePanel::ShellTreeView5Click(QTreeWidgetItem* node) {
    // The root is the Bible folder itself, not a translation.
    if (!node || node == ShellTreeView5->rootNode())
        return;
    applyTranslation(node->text(0));
}

void BiblePanel::applyTranslation(const QString& name) {
    // Set first, because translationFolder reads it.
    st.BibleTranslation = name;
    const QString T = translationFolder();
    // A list and its heading are hidden when the translation lacks that testament.
    const bool old = BT::hasOldTestament(T), nt = BT::hasNewTestament(T);
    OldLabel->setVisible(old);
    ListView3->setVisible(old);
    NewLabel->setVisible(nt);
    ListView4->setVisible(nt);
    target_ = kTop;
    // Reopens the current book in the new translation when that translation has the page;
    // otherwise the view keeps its page.
    const QString page = BT::existing(T, st.BibleBookFile);
    if (!page.isEmpty())
        WB3->Navigate(page, target_);
    // The Strong button's enabled and checked states follow the chosen translation by name. The
    // parallel passages are installed without the missing-store warnings.
    StrongTB->setEnabled(BT::strongEnabled(name));
    StrongTB->setChecked(BT::strongPressed(name));
    setHeader(BT::header(st.BibleTranslation, BibleBookName));
    savedHeader_ = BibleBook->text();
    installParallelPassages(false);
}

void BiblePanel::StrongTBClick(bool pressed) {
    // Pressed selects the Strong translation and released selects the Synodal one, found by name
    // among the tree's nodes after the first.
    const QString wanted =
        pressed ? QString::fromUtf16(BT::kStrong) : QString::fromUtf16(BT::kSynodal);
    const QList<QTreeWidgetItem*> nodes = ShellTreeView5->nodes();
    for (int i = 1; i < nodes.size(); ++i) {
        if (nodes[i]->text(0) == wanted) {
            ShellTreeView5->setCurrentItem(nodes[i]);
            applyTranslation(wanted);
            return;
        }
    }
    // When the wanted translation is not in the tree, reapplying the current one sets the button
    // back to that translation's state.
    applyTranslation(st.BibleTranslation);
}

void BiblePanel::installParallelPassages(bool panelShown) {
    const QString bible = st.path(QStringLiteral("Bible"));
    // A failed install shows an error. The missing-store warnings appear only when activate asks
    // for them.
    if (BT::InstallParallelPassages(bible, translationFolder()) == BT::Install::Failed)
        dlg.plain(
            QStringLiteral("Dedeved 5.2"),
            QStringLiteral("Ошибка операции\r\nВозможно файл используется другим приложением"));
    if (panelShown)
        for (const QString& warning : BT::missingStoreWarnings(bible))
            dlg.warning(warning);
}

void BiblePanel::BiblePosClick() {
    const QString T = translationFolder();
    const QString text = PosBible->currentText();
    // An empty query warns and stops.
    if (text.isEmpty()) {
        dlg.warning(QStringLiteral("Введите текст для поиска в поле для ввода текста\r\n"
                                   "или выберите в раскрывающемся списке."));
        return;
    }
    // This warning does not stop the search below.
    if (BT::existing(T, QStringLiteral("Finding.txt")).isEmpty())
        dlg.warning(QStringLiteral("Поиск по Библии в данном модуле невозможен!"));
    qint64 total = 0;
    {
        // The wait cursor lives only for the inner block, so it is gone before the counter and
        // pages are shown.
        const WaitCursor wait;
        BibleSearch::Options options;
        options.matchCase = Check11->isChecked();
        options.wholeWord = Check12->isChecked();
        total = BibleSearch::run(T, text, options);
    }
    Label12->setText(BibleSearch::counterText(total));
    // The header is changed without updating savedHeader_, so activate later brings back the
    // book's header.
    setHeader(QStringLiteral("  Поисковая система Библии"));
    // The search pages fill both frames: FindStart on top and FindResult below.
    WB3->Navigate(T + QStringLiteral("/FindStart.htm"), kTop);
    WB3->Navigate(T + QStringLiteral("/FindResult.htm"), kBottom);
    QStringList items = ComboItems(PosBible);
    // The combo is rebuilt only when the history changed. clear() empties the edit text, so the
    // query is put back afterwards.
    if (AddToSearchHistory(items, text)) {
        PosBible->clear();
        PosBible->addItems(items);
        PosBible->setEditText(text);
    }
}

void BiblePanel::showTranslations() {
    QTreeWidgetItem* root = ShellTreeView5->rootNode();
    if (!root)
        return;
    // Only the root's direct children are offered, so their expand indicators are hidden.
    ShellTreeView5->expandItem(root);
    // The translations are the root's folders; what lies inside them is not offered.
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void BiblePanel::deferredStart() {
    PosBible->addItems(WorkingFolders::LoadList(st.ProgramFolder, QStringLiteral("PosBible.txt")));
    // Adding items to an empty editable combo makes the first one current, and its text would show
    // in the box; the box is emptied instead.
    PosBible->setEditText(QString());
    BiblePos->setToolTip(QStringLiteral("Поиск книг Библии\nсодержащих искомый текст"));
    const QString bible = st.path(QStringLiteral("Bible"));
    // Without a Bible folder the tree keeps no root, and activate then skips its refresh.
    if (QFileInfo(bible).isDir()) {
        ShellTreeView5->setRoot(bible);
        showTranslations();
    }
    // Start-up defaults: the Synodal translation, book file "00.htm" and the Strong button enabled
    // but up. Then the frame page is shown.
    st.BibleBookFile = QStringLiteral("00.htm");
    st.BibleTranslation = QString::fromUtf16(BT::kSynodal);
    StrongTB->setEnabled(true);
    StrongTB->setChecked(false);
    showPage(WB3, QStringLiteral("bible/frame.htm"));
}

void BiblePanel::activate(PanelId) {
    // Each of these two folders is marked hidden only when it exists.
    for (const char* rel : {"bible/ppb", "bible/ppn"}) {
        const QString p = st.path(QLatin1String(rel));
        if (QFileInfo(p).isDir())
            HiddenAttribute::setHidden(p);
    }
    if (ShellTreeView5->rootNode()) {
        ShellTreeView5->refresh();
        showTranslations();
    }
    // Brings back the header saved by openBook or applyTranslation, undoing a search's header.
    BibleBook->setText(savedHeader_);
    installParallelPassages(true);
}

void BiblePanel::shutdown() {
    step([this] {
        // The history file is written only once st.ListsLoaded is set; otherwise it is left as it
        // is.
        if (st.ListsLoaded)
            WorkingFolders::SaveList(st.ProgramFolder, QStringLiteral("PosBible.txt"),
                                     ComboItems(PosBible), true);
    });
}

void BiblePanel::showDateLine(const DateLine& line) {
    ShowDateLine(BibleCalender, line);
}
