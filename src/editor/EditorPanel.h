#pragma once

#include "EditorDocument.h"
#include "Panel.h"

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class UndoStore;

// The HTML editor workspace (panel 5): the source text Memo3 with its toolbar, find and replace
// with their histories, the recent files, the side panel with the history of global actions
// and the menu strip EditMenu. It asks before unsaved text is lost.
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class EditorPanel : public Panel {
    Q_OBJECT
public:
    EditorPanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);
    ~EditorPanel() override;

    QMenuBar* menuStrip() const override { return EditMenu; }
    QList<QAction*> windowActions() const override;
    void created() override;
    void deferredStart() override;
    void activate(PanelId id) override;
    void save() override { SaveTBClick(); }
    bool closeQuery() override;
    void saveSettings(LpSettings& settings) const override;
    void shutdown() override;
    void tick() override;

    // Opens a page that a view shows and selects the place the user selected on it (the first
    // 30 characters of the selection).
    void openPage(const QString& file, const QString& selection);

    // Save ("Сохранить"): a new text asks for its file. False when the text was not written.
    bool SaveTBClick();

    // Saves the text into the section chosen in the borrowed folder tree.
    void LabSavClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    QComboBox* searchField(const char* name, const QString& hint);
    void buildMenus();
    void buildSidePanel();
    void connectCommands();

    bool modified() const;
    void setModified(bool modified);
    // The text of the widget into the document (before a command that reads the whole text),
    // when it changed since.
    void takeText();
    // The document's text into the widget.
    void showDocument();
    void showCaption();

    // The question before unsaved text is replaced; false ends the command.
    bool UnsavedTextPrompt();
    bool SaveAs(bool webPage);
    bool writeTo(const QString& file);
    // Loads a file as the new text; false (and a new empty text) when it cannot be read.
    bool loadFile(const QString& file);
    void CreateTBClick();
    void OpenTBClick();
    void ListBox1Click();
    void RememberEditorFile();

    void FindEditClick();
    void ReplaceEditClick();
    void ReplaceAllEditClick();
    void resetSearch();
    void setWordWrap(bool on);
    void FontTBClick();
    void EditPopPopup();

    void RecordUndoSnapshot(const QString& caption);
    void ResetUndoStore();
    void showUndoRows();
    void GloUndoTBClick();
    void loadSnapshot(int row);
    void showSidePage(bool undoPage);

    // The HTML tools of the side page EditPro (EditorPanelSide.cpp).
    void buildToolsPage();
    void connectTools();
    // The text at the top of the view, and that text on top again after a command (the caret
    // one character into it, or at the start when it is gone).
    QString topLine() const;
    void restoreTop(const QString& top);
    // A whole-text tool: snapshot, the tool on the lines, the text back, the view restored, the
    // modified flag, snapshot. With skipEmpty an empty text does nothing.
    void runLineTool(const QString& before, const QString& after, bool skipEmpty,
                     const std::function<void(QStringList&)>& tool);
    void DeletingTBClick();
    void DelAllPopClick();
    void ReWordClick();
    void ReplaceHeadClick();
    void CreaContClick();
    void InsContClick();
    void InsHeadClick();
    void NameAutorClick();
    void Web1Click();

    EditorDocument doc_;
    std::unique_ptr<UndoStore> undo_;
    int fontColor_ = 0;
    // The widget's text differs from the document's (typing since the last command).
    bool textChanged_ = false;
    bool lookApplied_ = false;
    // The contents made by the last Create of this run.
    std::optional<QStringList> contents_;

    QToolBar* EditBar;
    QAction *CreateTB, *OpenTB, *SaveTB, *SaveAsTB, *SaveAsHtm;
    QAction *UndoEdit, *CutEdit, *CopyEdit, *PasteEdit, *DelEdit;
    QAction *FindEdit, *ReplaceEdit, *ReplaceAllEdit;
    QAction *ScrollTB, *FontTB, *ProTB, *ToolButton18, *GloUndoTB;
    QComboBox* FindCombo;
    QComboBox* ReplaceCombo;

    QMenuBar* EditMenu;
    QAction *CreaEdit, *OpEdit, *SavEdit, *SavAsEdit, *SavAsHtm;
    QAction *UnEdit, *CuEdit, *CopEdit, *PasEdit, *DeEdit, *ScrollEdit, *FontEdit;
    QMenu* EditPop;
    QAction *UndoPop, *CutPop, *CopyPop, *InsPop, *DelPop, *SelAllPop, *DelAllPop;
    QList<QAction*> extraPopItems_;
    QAction* ScrollEdit1;
    QAction* SelectAllMemos;

    QLabel* MemoLabel;
    QSplitter* Splitter3;
    QListWidget* ListBox1;
    QPlainTextEdit* Memo3;

    QWidget* PanEditR;
    QLabel* Label16;
    QStackedWidget* EditPages;
    QWidget* EditPro;
    QWidget* UndoPro;
    QTreeWidget* ListUndo;

    QAction *DeletingTB, *N43, *Web1, *DelSpace1Pop, *NameAutor, *HTML2;
    QToolButton *ReWord, *ReplaceHead, *CreaCont, *InsCont, *InsHead;
    QCheckBox *PClass1, *Span1, *a1, *Div1, *Table1, *img1, *Html1;
    QComboBox *HeadIn, *HeadOut;
    QRadioButton *R1, *R2, *R3, *R4;
    QCheckBox *Check1, *Check2, *Check3;
    QLineEdit *BookAutor, *BookName;
    void buildSaveToLibrary(QVBoxLayout* side);
    void closeSaveChooser();
    QLineEdit* PageName = nullptr;
    QPushButton* SaveHtm = nullptr;
    QWidget* PanSav = nullptr;
    QWidget* treeHolder_ = nullptr;
    QPushButton* LabSav = nullptr;
    QPushButton* LabCanc = nullptr;
};
