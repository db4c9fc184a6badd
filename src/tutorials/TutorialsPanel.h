#pragma once

#include "Panel.h"
#include "TutorialList.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;
class WebView;

// The tutorials workspace (panel 8): the user's list of study pages ListView2 beside the view
// WB5, with the toolbar ToolBar8. The list lives in [Ap] of the settings file.
class TutorialsPanel : public Panel {
    Q_OBJECT
public:
    TutorialsPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    void deferredStart() override;
    void activate(PanelId) override {}

private:
    QList<TutorialRow> rows() const;
    void showRows(const QList<TutorialRow>& rows);
    void SaveTutorialList();
    void AddButtonClick();
    void DelItemClick();
    void ListView2Click();
    void ToolButton6Click();
    void Tb506Click();

    QToolBar* ToolBar8;
    QAction *ToolButton6, *Tb506, *ToolButton17, *TutFind, *ToolButton24;
    QAction *Tb507, *ToolButton15, *Tb509, *ToolButton26;
    QWidget* PanelTutL;
    QLabel* Label11;
    QTreeWidget* ListView2;
    QMenu* PopupMenu2;
    QAction* DelItem;
    QLabel* TutLabel;
    WebView* WB5;
};
