#pragma once

#include "Panel.h"

class QComboBox;
class QListWidget;
class QMenuBar;
class QPlainTextEdit;

// The HTML editor workspace (panel 5): the source text Memo3, the find and replace histories,
// the recent files and the menu strip EditMenu. It asks before unsaved text is lost.
class EditorPanel : public Panel {
    Q_OBJECT
public:
    EditorPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QMenuBar* menuStrip() const override { return EditMenu; }
    void created() override;
    void deferredStart() override;
    void activate(PanelId id) override;
    bool closeQuery() override;
    void shutdown() override;

    // Saves the text to its file (asking for one for a new text); false when not saved.
    bool SaveEditorText();

private:
    QPlainTextEdit* Memo3;
    QComboBox* FindCombo;
    QComboBox* ReplaceCombo;
    QListWidget* ListBox1;
    QMenuBar* EditMenu;
};
