#pragma once

#include "Panel.h"

class QTreeWidget;
class WebView;

// The tutorials workspace (panel 8): the list of study pages ListView2 over the view WB5.
class TutorialsPanel : public Panel {
    Q_OBJECT
public:
    TutorialsPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    void deferredStart() override;
    void activate(PanelId) override {}

private:
    QTreeWidget* ListView2;
    WebView* WB5;
};
