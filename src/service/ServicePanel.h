#pragma once

#include "Panel.h"

class QMenuBar;
class QToolBar;
class WebView;

// The service workspace (panel 6): the page view WebBrowser1 and the menu strip ServiceMenu.
class ServicePanel : public Panel {
    Q_OBJECT
public:
    ServicePanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QMenuBar* menuStrip() const override { return ServiceMenu; }
    void deferredStart() override;
    void activate(PanelId id) override;

    // Shows a page in the service view.
    void showFile(const QString& file);

private:
    QToolBar* ServiceBar;
    WebView* WebBrowser1;
    // The last .htm/.html page of the view: the one its editor button opens.
    QString pageAddress_;
    QMenuBar* ServiceMenu;
};
