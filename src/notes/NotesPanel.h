#pragma once

#include "Panel.h"

class QLabel;
class QMenuBar;
class QPlainTextEdit;

// The notes workspace (panel 7): the note text Memo2 with its date line and the menu strip
// NotMenu.
class NotesPanel : public Panel {
    Q_OBJECT
public:
    NotesPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QMenuBar* menuStrip() const override { return NotMenu; }
    void created() override;
    void deferredStart() override;
    void activate(PanelId id) override;
    void showDateLine(const DateLine& line) override;

private:
    QLabel* NotCalender;
    QPlainTextEdit* Memo2;
    QMenuBar* NotMenu;
};
