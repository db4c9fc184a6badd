#pragma once

#include "AppState.h"

#include <QList>
#include <QMainWindow>

class BookPanel;
class Dialogs;
class Panel;
class QAction;
class QCheckBox;
class QDate;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;

// The program's one window and the frame of its workspaces: the stack of panels, the menu
// strip of the panel in front, the strip of panel buttons below, the window-wide shortcuts,
// the start-up and shutdown order and the boundary where a failed command is reported. The
// panels build their own controls; the frame passes them the window's events and connects
// what they ask of each other.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: the library root with a trailing "/"; empty for the executable's folder.
    // deferredStartMs: the pause before the deferred start (a second; tests shorten it).
    explicit MainWindow(Dialogs& dialogs, const QString& programFolder = QString(),
                        int deferredStartMs = 1000, QWidget* parent = nullptr);
    ~MainWindow() override;

    const AppState& state() const { return state_; }
    AppState& state() { return state_; }
    bool deferredStartDone() const { return deferredDone_; }

    // Brings a workspace to the front (the panel switches Bm01Click ... Bm08Click).
    void showPanel(PanelId id);
    // The date line of the window's date labels for that day.
    void BuildDateLine(const QDate& date);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPanel(Panel* panel, std::initializer_list<PanelId> ids);
    void connectPanel(Panel* panel);
    void buildBottomStrip();
    void buildShortcuts();
    void FormCreate(const QString& programFolder);
    void DeferredStart();
    void reportStartWhenShown(int closeAfterMs);
    bool FormCloseQuery();
    void FormClose();
    void markBottomButtons();
    void setSearchMirrorsShown(bool shown);
    Panel* panelOf(PanelId id) const;
    void ShowAbout();

    AppState state_;
    Dialogs& dlg;
    BookPanel* book_;
    QList<Panel*> panels_;
    QList<std::pair<PanelId, Panel*>> ids_;

    QStackedWidget* Workspaces;
    QStackedWidget* ToolBar1;
    QWidget* NoMenu;
    QWidget* PanelBot;
    QLabel* BottomButtons[3];
    QLabel* BottomLabels[3];
    QCheckBox* Check21;
    QCheckBox* Check22;
    QLabel* DataLab;
    QMenu* Phm;
    QTimer* Timer1;
    QTimer* Timer2;

    bool shown_ = false;
    bool deferredDone_ = false;
    bool closing_ = false;
};
