#pragma once

#include "AppState.h"
#include "MainWindow.h"
#include "ScriptedDialogs.h"
#include "TempLibrary.h"

#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class BookTableModel;
class FolderTree;
class HistoryJournal;
class QAction;
class QTreeWidgetItem;
class WebView;

// A temp library with two catalogs and a few sections, and the real main window on it. The
// tests work the window through its controls, found by name, as a user would.
class WindowTest : public ::testing::Test {
protected:
    TempLibrary lib;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    // Catalog "01,Первый" with sections "01,Раздел А" (two books, settings file) and
    // "02,Раздел Б" (one book, no settings file); catalog "02,Второй" with one section.
    void buildLibrary();
    // One favourite: "Псалмы" by "Давид", the book of section "02,Раздел Б".
    void writeFavourite();
    // Builds the window, shows it and waits for the (shortened) deferred start.
    void start();
    // Builds and shows the window with the real one-second deferred start, without waiting.
    void create();
    // Closes the window as a user would; true when it closed.
    bool closeWindow();

    template <class T = QWidget> T* find(const char* name) const {
        T* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << "no control " << name;
        return w;
    }
    QAction* action(const char* name) const;
    AppState& state() { return window->state(); }
    FolderTree* catalogs() const;
    FolderTree* sections() const;
    BookTableModel* table() const;
    WebView* view(const char* name) const;
    // Runs a script in the page of a web view and waits for its result.
    QVariant evaluate(WebView* web, const QString& script);
    // Waits until the upper frame ("top") of a results page shows a page loaded at the anchor.
    bool waitForTopFrameAt(WebView* web, const QString& hash);
    QString header() const;
    bool tableVisible() const;
    const HistoryJournal& journal() const;
    QString searchText() const;
    QString searchInfo() const;

    // A left click in the middle of a control (label buttons, check boxes).
    void click(const char* name);
    // The panel switch as a user makes it: the bottom buttons for the book views and the
    // Bible, the items of the window's context menu for the others.
    void showPanel(PanelId id);
    // Clicks the node of the folder in a tree.
    void clickNode(FolderTree* tree, const QString& folder);
    // Clicks a catalog / section by folder name.
    void selectCatalog(const QString& folderName);
    void selectSection(const QString& folderName);
    // The row of the table with this caption, -1 when there is none.
    int rowOf(const QString& caption) const;
    // Clicks a row of the table (opens it); a right click only selects it.
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton);
    // Types the text into the search box and clicks "Найти".
    void search(const QString& text);

    // Writes a file into the folder and makes the folder immovable and undeletable (the
    // immutable flag). False where the flag cannot be set here (the test then skips).
    bool lockFolder(const QString& folderRel, const QString& fileName, const QByteArray& bytes);
    void unlockFolder(const QString& folderRel, const QString& fileName);
};
