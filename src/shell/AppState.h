#pragma once

#include <QString>

class WebView;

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

    // 1 book view 1, 2 book view 2, 3 Bible, 4 Shelf, 5 Editor, 6 Service, 7 Notes, 8 Tutorials.
    int ActivePanel = 1;
    // 1 or 2 while a book view is current; 7 after the Notes panel was opened.
    int ActiveBookView = 1;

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

    WebView* LastCompletedDocument = nullptr;
    QString PopupFolderPath;
    int PopupNodeIndex = -1;

    QString TodayText;
    QString PersonalFolder;
    QString DesktopFolder;

    QString BibleTranslation = QStringLiteral("Синодальный");
    QString BibleBookFile = QStringLiteral("00.htm");
    QString EditorFile;

    ViewState views[2];

    QString systemFolder() const { return ProgramFolder + QStringLiteral("system/"); }
    // ProgramFolder plus a relative path (either separator), resolved case-insensitively.
    QString path(const QString& relative) const;
    // The record of ActiveBookView, or nullptr when it is neither 1 nor 2.
    ViewState* activeViewState() {
        return ActiveBookView == 1 || ActiveBookView == 2 ? &views[ActiveBookView - 1] : nullptr;
    }
};
