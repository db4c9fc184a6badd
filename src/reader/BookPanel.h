#pragma once

#include "BookRow.h"
#include "HistoryJournal.h"
#include "Panel.h"

class BookView;
class CatalogNavigator;
class QAction;
class QLabel;
class QMenuBar;
class QStackedWidget;
class QToolBar;
class ThemesPart;
class SearchStrip;
class WebView;

// The book workspace, panels 1 and 2: the two book views "Книга 1" and "Книга 2" and the
// navigation they share (catalog navigation with the main table, the search strip), the
// book toolbar, the menu strip MainMenu1, the history journal and the favourites.
class BookPanel : public Panel {
    Q_OBJECT
public:
    BookPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QMenuBar* menuStrip() const override;
    QList<QAction*> windowActions() const override;
    void created() override;
    void shown() override;
    void deferredStart() override;
    void activate(PanelId id) override;
    void leave() override;
    bool closeQuery() override;
    void saveSettings(LpSettings& settings) const override;
    void shutdown() override;

    // A help page (relative to the program folder) in the book view in front, over the table.
    void showHelp(const QString& relative);
    // The section tree is rooted again at the selected catalog.
    void refreshSectionTree();
    // Rescans a section (the current one when empty) into the table and its settings file.
    void rebuildSection(const QString& section);
    // The search option mirrors of the bottom strip were clicked.
    void setMatchCase(bool on);
    void setWholeWord(bool on);
    const HistoryJournal& history() const { return journal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Set while another workspace is in front: books may have changed meanwhile.
    bool awayFromBooks_ = false;

    void buildToolbar(QWidget* parent);
    void buildLayout();
    void buildMenu();
    void buildWindowActions();
    void connectParts();

    // The view in front (1 or 2), or nullptr after the Notes panel.
    BookView* frontView() const;
    void switchToBookView(int number);
    void SaveViewState();
    void restoreBookView(BookView& view);
    void showViewButtons(int number);
    void setTableVisible(bool visible);
    void setHeader(const QString& text);
    void applyLeftPanel(bool visible);
    void TB105Click();

    // Commands of the views.
    void onHome(BookView& view);
    void onNavigating(BookView& view, const QString& url);
    void onDocumentComplete(BookView& view, bool isTop);
    void onDownloadComplete(BookView& view);
    void openBook(const BookRow& row, const QString& file);
    void N11Click();
    void N13Click();
    void ImageExpCloseClick();
    // Opens (or closes) the themes panel; the button is shown only while the panel is open.
    void ThemeNewClick(bool open);
    void closeThemeButton();
    void WebEditClick();
    void FindOnPage();
    void SaveWebAs();
    void PageFormatMenClick();
    void ReformatFile(const QString& path);

    // Journal and favourites.
    void HistButtonClick();
    void ClearHiClick();
    void ShowFavourites();
    void BestAddPopClick(const BookRow& row);
    void BestDelPopClick();
    void ClearBestClick();

    // Search.
    void PosPartClick();
    QString resultsFolder(int view) const;

    HistoryJournal journal;
    CatalogNavigator* nav;
    SearchStrip* search;
    BookView* views_[2];

    QWidget* PanL;
    QToolBar* CoolBar1;
    QAction* TB105;
    QAction* ToolButton5;
    QAction* TB102;
    QAction* HistButton;
    QAction* TB111;
    QLabel* SectLabel;
    QStackedWidget* PageControl;
    QWidget* PanR; // the themes panel
    ThemesPart* themes_;
    QAction* ThemeNew;

    QMenuBar* MainMenu1;
    QAction *N11, *N12, *N13, *SaveWebAsItem;
    QAction *W11, *W12, *R201, *HistMen, *BestMen;
    QAction *Npl, *WebEdit, *FindW;
};
