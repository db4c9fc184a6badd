#pragma once

#include "Panel.h"

class FolderTree;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The notes workspace (panel 7): the folder tree ShellTreeView4 under the notes folder, the
// notes of the selected folder in ListView5, the note editor Memo2 with the status line NotLabel
// and the title field NotEdit, the toolbar CoolBar31 and the menu strip NotMenu. The files are
// handled by NotesStore.
class NotesPanel : public Panel {
    Q_OBJECT
public:
    NotesPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QMenuBar* menuStrip() const override { return NotMenu; }
    void created() override;
    void deferredStart() override;
    void activate(PanelId id) override;
    void leave() override;
    void save() override;
    void shutdown() override;
    void showDateLine(const DateLine& line) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TitleMode { Create, Rename };

    void buildControls();
    void buildMenus();
    void connectControls();
    QString notesRoot() const;
    QString selectedFolder() const;
    QString selectedCaption() const;
    bool diarySelected() const;
    QString diaryTitle() const;
    // Warns about a typed name that would lead out of its folder; true when it is safe.
    bool checkName(const QString& name);
    void resetImages();

    void ShellTreeView4Click();
    void FillNoteList();
    void ListView5MouseUp();
    void SaveTextClick();
    void CreateTextClick();
    void NotEditKeyPress();
    void CreateNoteFromTitle();
    void RenameCurrentNote();
    void RenameTextClick();
    void RenNotMemClick();
    void ListView5Edited(QTreeWidgetItem* row);
    void DelTextClick();
    void DelNotMenClick();
    void CreaNotesClick();
    void DelNotesClick();
    void HelpTBClick();
    void InsDateClick();
    void FontMem2Click();
    void ColorMem2Click();
    void DefaultMem2Click();
    void ShellTreeView4DragDrop(QTreeWidgetItem* node, bool move);
    void applyLook();

    QLabel* NotCalender;
    QToolBar* CoolBar31;
    QAction* CreaTB;
    QAction* SaveText;
    QAction* RenTB;
    QAction* DelTB;
    QAction* TimeTB;
    QAction* UndoNot;
    QAction* HelpTB;
    FolderTree* ShellTreeView4;
    QTreeWidget* ListView5;
    QLabel* NotLabel;
    QLineEdit* NotEdit;
    QPlainTextEdit* Memo2;
    QMenuBar* NotMenu;
    QMenu* PopNotes;
    QMenu* NotesMenu;

    QString CurrentNoteFile;
    QString CurrentNoteTitle;
    TitleMode NoteTitleMode = TitleMode::Rename;
    QColor lastColor_;
    // The row being edited in place (its path before the edit).
    QString editedPath_;
};
