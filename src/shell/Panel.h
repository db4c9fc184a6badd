#pragma once

#include "AppState.h"
#include "Command.h"

#include <QList>
#include <QWidget>

class Dialogs;
class QAction;
class QMenuBar;
class WebView;
struct DateLine;
struct LpSettings;

// One workspace of the window. The frame (MainWindow) stacks the panels, shows the menu strip
// of the one in front, and tells every panel about the moments of the program's life below;
// a panel builds and owns its own controls and files. A panel never holds another panel: what
// it asks of another workspace it asks through the intent signals, which the frame connects.
class Panel : public QWidget {
    Q_OBJECT
public:
    Panel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    // The menu strip shown above the workspaces while this panel is in front; none by default.
    virtual QMenuBar* menuStrip() const { return nullptr; }
    // Actions with window-wide shortcuts that this panel carries out; the frame adds them to
    // the window and to its context menu.
    virtual QList<QAction*> windowActions() const { return {}; }

    // The window is being built; the values of Lp.ini are in AppState::settings.
    virtual void created() {}
    // The window was shown for the first time.
    virtual void shown() {}
    // A second after the window came up: the remembered lists, fonts and colours.
    virtual void deferredStart() {}
    // Comes to the front as `id` (the book panel serves two of them).
    virtual void activate(PanelId id) = 0;
    // Another panel is about to come to the front.
    virtual void leave() {}
    // Ctrl+S ("Сохранить") while this panel is in front.
    virtual void save() {}
    // The close question; false keeps the window open.
    virtual bool closeQuery() { return true; }
    // What this panel keeps in Lp.ini, handed to the frame's one write at shutdown.
    virtual void saveSettings(LpSettings& settings) const { Q_UNUSED(settings) }
    // Shutdown: the panel writes its lists and removes its temporary folders. Every step runs
    // and reports its own failure, so one read-only file does not stop the others.
    virtual void shutdown() {}
    // The date line of the status timer (panels with a date label show it).
    virtual void showDateLine(const DateLine& line) { Q_UNUSED(line) }
    // The status timer's once-a-second refresh of command states.
    virtual void tick() {}

Q_SIGNALS:
    // Intents: what this panel asks of another workspace or of the frame.
    void panelRequested(PanelId id);
    // A help page (relative to the program folder) in the book view in front.
    void helpRequested(const QString& relative);
    // The About box.
    void aboutRequested();
    // A page for the service panel's view.
    void servicePageRequested(const QString& file);
    // A page file in the editor, with the text selected on the page (the place to select).
    void editRequested(const QString& file, const QString& selection);
    // The library's folders may have changed: the book workspace re-reads its section tree.
    void libraryFoldersChanged();
    // A section's books changed: the book workspace rescans it into its table and settings file
    // (the current section when empty).
    void sectionRebuildRequested(const QString& section);
    // The file manager's folder tree is wanted inside this holder (a layout of its own), rooted at
    // the library; and given back to the file manager.
    void folderTreeWanted(QWidget* holder);
    void folderTreeReturned();
    // A library book (its title and its path relative to the program folder) is to be copied
    // to the shelf.
    void copyToShelfRequested(const QString& title, const QString& path);
    // The search option mirrors on the bottom strip: shown or hidden, and their states.
    void searchMirrorsShown(bool shown);
    void searchOptionsChanged(bool matchCase, bool wholeWord);
    // A line of news for the bottom strip (the progress of the library index).
    void statusText(const QString& text);

protected:
    // A slot that runs the handler through the command boundary.
    template <class F> auto command(F handler) { return guarded(dlg, std::move(handler)); }
    // Runs one step of the shutdown or the start through the command boundary.
    template <class F> void step(F&& f) { runCommand(dlg, std::forward<F>(f)); }
    // Opens a page of the program folder in the view when the file is there.
    void showPage(WebView* view, const QString& relative);
    // Removes a working folder under system/ at shutdown; the warning when it cannot be.
    void removeWorkingFolder(const QString& name, const QString& warning);

    AppState& st;
    Dialogs& dlg;
};
