#pragma once

#include "Panel.h"

class QComboBox;
class QLabel;
class WebView;

// The Bible workspace (panel 3): the Bible view WB3 with its date line and the remembered
// searches of the Bible.
class BiblePanel : public Panel {
    Q_OBJECT
public:
    BiblePanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    void deferredStart() override;
    void activate(PanelId id) override;
    void shutdown() override;
    void showDateLine(const DateLine& line) override;

private:
    QLabel* BibleCalender;
    QComboBox* PosBible;
    WebView* WB3;
};
