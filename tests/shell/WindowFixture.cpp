/*
 * Implements the WindowTest helpers: a fixed sample library, building and closing the main window,
 * finding controls by object name, driving them with synthetic mouse clicks, and running scripts
 * in web views. Every lookup goes through find(), which records a failure naming any control it
 * cannot find. start() or create() must run before any lookup, because find() reads window.
 */
#include "WindowFixture.h"

#include "BookPanel.h"
#include "BookTableModel.h"
#include "FolderTree.h"
#include "WebView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineView>

// Only section A gets a settings file. Its Ld entries give book paths relative to the library
// root, separated by backslashes.
void WindowTest::buildLibrary() {
    lib.write(QStringLiteral("01,Первый/01,Раздел А/a.htm"),
              TempLibrary::book(QStringLiteral("Бытие"), QStringLiteral("Автор А"),
                                {QStringLiteral("<p>Вначале было слово</p>")}));
    lib.write(QStringLiteral("01,Первый/01,Раздел А/b.htm"),
              TempLibrary::book(QStringLiteral("Исход"), QStringLiteral("Автор Б"),
                                {QStringLiteral("<p>И сказал слово</p>")}));
    lib.writeLines(QStringLiteral("01,Первый/01,Раздел А/01,Раздел А.ini"),
                   {QStringLiteral("[Lp]"), QStringLiteral("L0=Бытие"), QStringLiteral("L1=Исход"),
                    QStringLiteral("P0=Автор А"), QStringLiteral("P1=Автор Б"),
                    QStringLiteral("Ld0=01,Первый\\01,Раздел А\\a.htm"),
                    QStringLiteral("Ld1=01,Первый\\01,Раздел А\\b.htm")});
    lib.write(QStringLiteral("01,Первый/02,Раздел Б/c.htm"),
              TempLibrary::book(QStringLiteral("Псалмы"), QStringLiteral("Давид")));
    lib.write(QStringLiteral("02,Второй/01,Третий/d.htm"),
              TempLibrary::book(QStringLiteral("Притчи"), QStringLiteral("Соломон")));
    // The help folder exists but stays empty.
    lib.mkdir(QStringLiteral("help"));
}

void WindowTest::writeFavourite() {
    lib.writeLines(QStringLiteral("system/Best1.txt"), {QStringLiteral("Псалмы")});
    lib.writeLines(QStringLiteral("system/Best2.txt"), {QStringLiteral("Давид")});
    lib.writeLines(QStringLiteral("system/Best3.txt"),
                   {QStringLiteral("01,Первый\\02,Раздел Б\\c.htm")});
}

void WindowTest::start() {
    // The extra argument shortens the deferred start; the wait below allows it up to ten seconds.
    window = std::make_unique<MainWindow>(dialogs, lib.programFolder(), 10);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->deferredStartDone(); }, 10000));
}

void WindowTest::create() {
    window = std::make_unique<MainWindow>(dialogs, lib.programFolder());
    window->show();
}

bool WindowTest::closeWindow() {
    // Returns false when the window refuses to close, for example after Cancel to the unsaved-text
    // question.
    return window->close();
}

QAction* WindowTest::action(const char* name) const {
    return find<QAction>(name);
}

FolderTree* WindowTest::catalogs() const {
    return find<FolderTree>("ShellTreeView1");
}

FolderTree* WindowTest::sections() const {
    return find<FolderTree>("ShellTreeView2");
}

BookTableModel* WindowTest::table() const {
    // qobject_cast gives null if the model of ListView1 is not a BookTableModel.
    return qobject_cast<BookTableModel*>(find<QTreeView>("ListView1")->model());
}

QString WindowTest::header() const {
    return find<QLabel>("SectLabel")->text();
}

bool WindowTest::tableVisible() const {
    // isHidden reflects only an explicit hide, so the answer does not depend on whether the
    // panel's ancestors are shown.
    return !find<QWidget>("Panel1")->isHidden();
}

const HistoryJournal& WindowTest::journal() const {
    return find<BookPanel>("PanBook")->history();
}

QString WindowTest::searchText() const {
    return find<QComboBox>("PosEdit")->currentText();
}

QString WindowTest::searchInfo() const {
    return find<QLabel>("PosInfo")->text();
}

void WindowTest::click(const char* name) {
    QWidget* w = find<QWidget>(name);
    ASSERT_TRUE(w);
    // If the control is missing, ASSERT_TRUE returns from this helper only, and the calling test
    // goes on.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void WindowTest::showPanel(PanelId id) {
    switch (id) {
    case PanelId::Book1:
        return click("Bm01Lab");
    case PanelId::Book2:
        return click("Bm02Lab");
    case PanelId::Bible:
        return click("Bm03Lab");
    case PanelId::Shelf:
        return action("N47")->trigger();
    case PanelId::Editor:
        return action("N44")->trigger();
    case PanelId::Service:
        return action("Npp")->trigger();
    case PanelId::Notes:
        return action("N46")->trigger();
    case PanelId::Tutorials:
        return action("N004")->trigger();
    }
}

void WindowTest::clickNode(FolderTree* tree, const QString& folder) {
    QTreeWidgetItem* node = nullptr;
    // Expands the way to the folder, as a user would open the nodes above it.
    const QString selected = tree->selectedPath();
    ASSERT_TRUE(tree->selectPath(folder)) << folder.toStdString();
    node = tree->selectedNode();
    tree->selectPath(selected);
    // Scrolling first gives the node a valid on-screen rectangle to click.
    tree->scrollToItem(node);
    const QRect rect = tree->visualItemRect(node);
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    // The click must leave exactly this node selected.
    ASSERT_EQ(tree->selectedNode(), node);
}

void WindowTest::selectCatalog(const QString& folderName) {
    clickNode(catalogs(), lib.root() + u'/' + folderName);
}

void WindowTest::selectSection(const QString& folderName) {
    // Section paths are built on the root of the sections tree.
    clickNode(sections(), sections()->rootPath() + u'/' + folderName);
}

// A linear search in which the first row with a matching caption wins.
int WindowTest::rowOf(const QString& caption) const {
    BookTableModel* model = table();
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->row(i).caption == caption)
            return i;
    return -1;
}

void WindowTest::clickRow(int row, Qt::MouseButton button) {
    auto* list = find<QTreeView>("ListView1");
    ASSERT_TRUE(list->isVisible());
    // Column 0 of the row; scrolling to it first keeps its rectangle valid for the click.
    const QModelIndex index = table()->index(row, 0);
    list->scrollTo(index);
    const QRect rect = list->visualRect(index);
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(list->viewport(), button, {}, rect.center());
}

void WindowTest::search(const QString& text) {
    find<QComboBox>("PosEdit")->setEditText(text);
    click("PosPart");
}

bool WindowTest::lockFolder(const QString& folderRel, const QString& fileName,
                            const QByteArray& bytes) {
    lib.write(folderRel + u'/' + fileName, bytes);
    // The immutable flag keeps the folder from being renamed, emptied or deleted, by root too;
    // a user who may not set it has no way to lock a folder that its parent lets go.
    return QProcess::execute(QStringLiteral("chattr"),
                             {QStringLiteral("+i"), lib.path(folderRel)}) == 0;
}

void WindowTest::unlockFolder(const QString& folderRel, const QString&) {
    // The file name is unused: clearing the flag on the folder lets it be deleted again.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), lib.path(folderRel)});
}

WebView* WindowTest::view(const char* name) const {
    return find<WebView>(name);
}

bool WindowTest::waitForTopFrameAt(WebView* web, const QString& hash) {
    // Polls for up to 15 seconds, running the script and waiting for its result on each poll.
    return QTest::qWaitFor(
        [&] {
            // Compares against the hash followed by " complete", for example "#p2 complete".
            return evaluate(web, QStringLiteral("window.frames[0].location.hash + ' ' + "
                                                "window.frames[0].document.readyState"))
                       .toString() == hash + QStringLiteral(" complete");
        },
        15000);
}

QVariant WindowTest::evaluate(WebView* web, const QString& script) {
    QVariant result;
    bool done = false;
    // The callback writes into locals captured by reference; qWaitFor keeps the event loop running
    // so that it can fire.
    web->engineView()->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    // On timeout the failure message names the script, and an empty QVariant is returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000)) << script.toStdString();
    return result;
}
