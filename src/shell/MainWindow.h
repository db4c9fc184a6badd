#pragma once

#include "AppState.h"
#include "LpSettings.h"

#include <QMainWindow>
#include <QPixmap>

class BookPanel;
class Dialogs;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class WebView;

// The program's one window: eight workspaces stacked on top of each other, the menu strip
// above them and the strip of panel buttons below. It owns the program-wide state, runs the
// start-up stages and the shutdown, and switches the workspaces.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: the library root with a trailing "/"; empty for the executable's folder.
    explicit MainWindow(Dialogs& dialogs, const QString& programFolder = QString(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState state;
    LpSettings settings;
    BookPanel* book;

    // Workspaces and the menu strip.
    QStackedWidget* Workspaces;
    QWidget* PanBook;
    QWidget* PanBible;
    QWidget* PanShelf;
    QWidget* PanEditor;
    QWidget* PanService;
    QWidget* PanNotes;
    QWidget* PanTutorials;
    QStackedWidget* ToolBar1;
    QMenuBar* MainMenu1;
    QMenuBar* NotMenu;
    QMenuBar* ShelfMenu;
    QMenuBar* EditMenu;
    QMenuBar* ServiceMenu;
    QWidget* NoMenu;

    // Views and texts of the other workspaces.
    WebView* WB3;
    WebView* WB4;
    WebView* WB5;
    WebView* WebBrowser1;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* Memo3;
    QComboBox* PosBible;
    QComboBox* FindCombo;
    QComboBox* ReplaceCombo;
    QListWidget* ListBox1;
    QTreeWidget* ListView2;

    // Bottom strip.
    QWidget* PanelBot;
    QLabel* Bm01;
    QLabel* Bm02;
    QLabel* Bm03;
    QLabel* Bm01Lab;
    QLabel* Bm02Lab;
    QLabel* Bm03Lab;
    QLabel* DataLab;
    QLabel* BibleCalender;
    QLabel* NotCalender;
    QCheckBox* Check21;
    QCheckBox* Check22;

    // Menu items and the window's context menu with the shortcuts.
    QMenu* Phm;
    QAction *N11, *N12, *N13, *SaveWebAs;
    QAction *N107, *N108, *N109, *N207, *N208, *N209;
    QAction *W11, *W12, *Npl, *R201, *WebEdit, *FindW;
    QAction *HistMen, *BestMen, *ClearHi, *ClearBest, *PageFormatMen;
    QAction *H11, *H12, *H13;
    QAction *N001, *N002, *N003, *N004, *N44, *N45, *N46, *N47, *Npp, *N200, *N206;

    QTimer* Timer1;
    QTimer* Timer2;
    bool deferredStartDone() const { return deferredDone_; }

    // Panel switches.
    void Bm01Click();
    void Bm02Click();
    void Bm03Click();
    void Bm04Click();
    void Bm05Click();
    void Bm06Click();
    void Bm07Click();
    void Bm08Click();
    void SaveViewState();

    // Toggles.
    void TB105Click();
    void W11Click();
    void NplClick();
    void W12Click();
    void R201Click();
    void WebEditClick();

    // Start-up and shutdown stages.
    void FormShow();
    void DeferredStart();
    bool FormCloseQuery();
    // Saves the editor text to its file (asking for one for a new text); false when not saved.
    bool SaveEditorText();
    void FormClose();
    void Timer1Timer();
    void BuildDateLine();
    void BuildDateLine(const QDate& date);

    // Help and About.
    void ShowHelpInBookView(const QString& relative);
    // Opens a help page in a view when the file exists.
    void ShowHelpIn(WebView* view, const QString& relative);
    void ShowAbout();

    // Pictures of the bottom buttons and title strips.
    QPixmap I01, I02, I03, Im0, Im1, Im2;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& programFolder);
    void buildPictures();
    void buildWorkspaces();
    void buildMenus();
    void buildBottomStrip();
    void buildShortcuts();
    QWidget* titleStrip(const char* name, const QString& caption, QWidget* parent);
    void showMenu(QWidget* menu);
    void markBottomButtons(int active);
    void restoreBookView(int view);
    // The two book-view switches: the same steps with the view's own record and buttons.
    void switchToBookView(int view);
    void applyLeftPanel(bool visible);
    void reportError(const QString& text);
    void deleteTemporaryFolder(const QString& name, const QString& warning);

    Dialogs& dlg;
    bool shown_ = false;
    bool deferredDone_ = false;
    bool closing_ = false;
};
