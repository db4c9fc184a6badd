#pragma once

#include "Panel.h"

class QMenuBar;
class QPlainTextEdit;
class WebView;

// The shelf workspace (panel 4): the shelf view WB4, the note of a shelf book and the menu
// strip ShelfMenu.
class ShelfPanel : public Panel {
    Q_OBJECT
public:
    ShelfPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QMenuBar* menuStrip() const override { return ShelfMenu; }
    void deferredStart() override;
    void activate(PanelId id) override;

private:
    WebView* WB4;
    QPlainTextEdit* Memo1;
    QMenuBar* ShelfMenu;
};
