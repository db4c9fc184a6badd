#pragma once

#include "BookRow.h"
#include "HistoryJournal.h"

#include <QStringList>
#include <QWidget>

class Dialogs;
class FolderTree;
class WebView;
class BookTableModel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeView;

struct AppState;

// The book workspace: the two book views "Книга 1" and "Книга 2" with the navigation controls
// they share (catalog and section trees, combos, the main table, the search strip), the
// book toolbar, the history journal and the favourites.
class BookPanel : public QWidget {
    Q_OBJECT
public:
    BookPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    // Controls, named as the program's commands cite them.
    QWidget* PanL;
    QWidget* PanelPos;
    QLabel* PosImage;
    QComboBox* PosEdit;
    QLabel* PosPart;
    QCheckBox* Check01;
    QCheckBox* Check02;
    QLabel* PosInfo;
    FolderTree* ShellTreeView1;
    FolderTree* ShellTreeView2;
    QWidget* ComboPan;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QToolBar* CoolBar1;
    QAction* TB105;
    QAction* ToolButton5;
    QAction* TB102;
    QAction* HistButton;
    QAction* TB107;
    QAction* TB108;
    QAction* TB109;
    QAction* TB207;
    QAction* TB208;
    QAction* TB209;
    QAction* TB111;
    QLabel* SectLabel;
    QWidget* Panel1;
    QTreeView* ListView1;
    BookTableModel* tableModel;
    QLabel* Label20;
    QLabel* InfoLabel;
    QStackedWidget* PageControl;
    QWidget* Pw01;
    QWidget* Pw02;
    WebView* WB1;
    WebView* WB2;
    QWidget* PanR; // the themes panel (built with the themes)
    QMenu* ListView1Popup;
    QAction* BestAddPop;
    QAction* BestDelPop;
    QAction* CopyShelfPop;
    QAction* SavDect;
    QMenu* ShellTV2;
    QAction* SectUp;
    QAction* InsWeb;
    QAction* DelWeb;

    // The check boxes on the bottom strip that mirror the search options (owned by the window).
    QCheckBox* Check21 = nullptr;
    QCheckBox* Check22 = nullptr;

    HistoryJournal journal;
    // The view of the active book view: WB1, WB2, or the service view after the Notes panel.
    WebView* activeView() const;
    WebView* serviceView = nullptr; // WebBrowser1, set by the window

    bool tableVisible() const;
    void setTableVisible(bool visible);

    // Catalogs and sections.
    void CatalogFolderScan();
    void CleanCatalogTree();
    // Roots the section tree at the catalog selected in the catalog tree.
    void RootSectionTree();
    void FillCatalogCombo();
    void FillSectionCombo();
    void ShellTreeView1Click();
    void ShellTreeView2Click();
    void ShowSection();
    void FillTableFromSettings();
    void RebuildSection(const QString& section);
    void ScanSectionBooks(const QString& section);
    void WriteSectionSettings(const QString& section);
    void CountSectionFiles();
    void Combo1Select(int index);
    void Combo2Select(int index);
    void hideSearchMirrors();
    void ShellTV2Popup(const QPoint& pos);
    void SectUpClick();
    void InsWebClick();
    void DelWebClick();

    // Main table.
    void ListView1Click();
    void ListView1ColumnClick(int column);
    void OpenTableBook();
    void AttachWebPage();
    void SortTable(int column);

    // Book views.
    void GoBack1();
    void GoForward1();
    void GoBack2();
    void GoForward2();
    void TB108Click();
    void TB208Click();
    void TB102Click();
    void N12Click();
    void N11Click();
    void N13Click();
    void ImageExpCloseClick();
    void showViewButtons(int view);

    // Journal and favourites.
    void HistButtonClick();
    void ClearHiClick();
    void ShowFavourites();
    void BestAddPopClick();
    void BestDelPopClick();
    void ClearBestClick();

    // Search.
    void PosPartClick();
    void ResetSearchBox();
    void Combo1Enter();

    // Find on page, save-as and reformatting.
    void FindOnPage();
    void SaveWebAs(WebView* view);
    void PageFormatMenClick();
    void ReformatFile(const QString& path);

    // The search history kept in PosEdit's items.
    QStringList searchHistory() const;
    void setSearchHistory(const QStringList& items);

Q_SIGNALS:
    // Help in the active view (F1 / TB111).
    void helpRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void setUpNavigationCombos();
    void connectViews();
    void onBeforeNavigate(int view, const QString& url);
    void onDocumentComplete(int view, bool isTop);
    void onDownloadComplete(int view);
    void fillTable(QList<BookRow> rows);
    QString sectionDisplayName() const;
    QString resultsFolder() const;

    AppState& st;
    Dialogs& dlg;
    bool rebuildingCombo_ = false;
};
