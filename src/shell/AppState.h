#pragma once

#include "LpSettings.h"

#include <QString>

// The workspaces, numbered as the program has always numbered them.
enum class PanelId {
    Book1 = 1,
    Book2 = 2,
    Bible = 3,
    Shelf = 4,
    Editor = 5,
    Service = 6,
    Notes = 7,
    Tutorials = 8,
};

// Which view a book command acts on: book view 1 or 2, or, after the Notes panel was opened and
// until the next switch to a book view, the service panel's view.
enum class BookViewId {
    View1 = 1,
    View2 = 2,
    AfterNotes = 7,
};

// What one book view keeps of the shared navigation controls while the other view is in front.
struct ViewState {
    bool tableVisible = true;
    QString sectionLabel = QStringLiteral("  Стартовая страница");
    QString catalogPath;
    QString sectionPath;
    QString searchText;
    QString searchInfo;
};

// The program-wide state, owned by the main window and handed to the panels by reference.
struct AppState {
    // The executable's folder with a trailing "/"; every relative path is appended to it.
    QString ProgramFolder;
    // The same without the trailing separator: the root of the catalog tree.
    QString LibraryRoot;

    PanelId ActivePanel = PanelId::Book1;
    BookViewId ActiveBookView = BookViewId::View1;

    QString CurrentSection;
    int SectionFileCount = 0;
    QString CurrentPageAddress;
    QString Book1Address;
    QString Book2Address;
    QString WB5Address;
    bool NavigationHistoryOff = true;
    bool FavouritesShown = false;
    bool AttachWebPageMode = false;
    // Set when a book's title or author changed elsewhere: the next switch to view 1 rebuilds.
    bool PendingTableRefresh = false;
    // The remembered lists are loaded by the deferred start; until then nothing may write them
    // back, or a click in the first second would empty them.
    bool ListsLoaded = false;
    QString MissingTitleCaption = QStringLiteral("01 Ошибка! Нажмите для получения справки");

    QString PopupFolderPath;
    int PopupNodeIndex = -1;

    QString TodayText;
    QString PersonalFolder;
    QString DesktopFolder;

    QString BibleTranslation = QStringLiteral("Синодальный");
    QString BibleBookFile = QStringLiteral("00.htm");
    QString EditorFile;

    ViewState views[2];
    // The values of system/Lp.ini: read at creation, kept current by the panels, written at
    // shutdown.
    LpSettings settings;

    QString systemFolder() const { return ProgramFolder + QStringLiteral("system/"); }
    // ProgramFolder plus a relative path (either separator), resolved case-insensitively.
    QString path(const QString& relative) const;
    // A path stored in a library file (a book's entry, a section's page, the journal): resolved
    // like path(), or empty when it would lead out of the library.
    QString storedPath(const QString& stored) const;
    // The number of the book view in front (1 or 2), or 0 after the Notes panel.
    int frontBookView() const {
        return ActiveBookView == BookViewId::AfterNotes ? 0 : static_cast<int>(ActiveBookView);
    }
    // The record of the book view in front, or nullptr after the Notes panel.
    ViewState* activeViewState() {
        const int n = frontBookView();
        return n ? &views[n - 1] : nullptr;
    }
};
