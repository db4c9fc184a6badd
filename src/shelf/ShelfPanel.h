#pragma once

#include "Panel.h"

#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class WebView;

// The shelf workspace (panel 4): the list ListView6 of the shelf's books or of the open book's
// notes, the shelf view WB4 with ShelfLabel, the note editor Memo1, the toolbar and the menu
// strip ShelfMenu. The notes and the bookmark are written into the shelf copy (ShelfBook).
class ShelfPanel : public Panel {
    Q_OBJECT
public:
    ShelfPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QMenuBar* menuStrip() const override { return ShelfMenu; }
    void deferredStart() override;
    void activate(PanelId id) override;
    void leave() override;
    void save() override;
    void shutdown() override;

    // "Копировать на полку" of the main table: the row's title and its path relative to the
    // program folder.
    void CopyToShelfClick(const QString& title, const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { BookList, BookNotes };

    void buildControls();
    void connectControls();
    void FillShelfList();
    void ToolButton3Click();
    void ListView6Click(QTreeWidgetItem* item);
    void OpenShelfBook(const QString& path);
    void WB4DownloadComplete();
    void Del6BookClick();
    void FillBookNoteList();
    // The passage selected in the open book (the note in the editor saved first); empty, after
    // the hint, when nothing is selected.
    QString selectedPassage(const QString& hint);
    void CreaNoteClick();
    void SaveNoteClick();
    void ShowBookNote(QTreeWidgetItem* item);
    void Del6ItemClick();
    void CreaNameClick();
    void OpenNameClick();
    void SaveAllNotesClick();
    void showHelp(const QString& page);
    // Writes ShelfBookLines to the open book.
    void writeBook();
    QString bookFile() const;
    bool notesMode() const { return mode_ == Mode::BookNotes; }

    QToolBar* CoolBar6;
    QAction* ToolButton3;
    QAction* CreaNotTB;
    QAction* SaveNote;
    QAction* SaveAllTB;
    QAction* CreaNamTB;
    QAction* OpenNamTB;
    QAction* UndoShelf;
    QAction* FindShelf;
    QAction* HelpShelf;
    QTreeWidget* ListView6;
    QMenu* Pop6;
    QAction* Del6Item;
    QAction* Del6Book;
    QLabel* ShelfLabel;
    WebView* WB4;
    QPlainTextEdit* Memo1;
    QMenuBar* ShelfMenu;
    QAction* OpenListMen;
    QAction* CreaNamMen;
    QAction* OpenNamMen;
    QAction* CreanotMain;
    QAction* SaveNotMain;
    QAction* SaveAllMain;

    Mode mode_ = Mode::BookList;
    QString ShelfBookPath;
    QStringList ShelfBookLines;
    QString CurrentNoteAnchor;
};
