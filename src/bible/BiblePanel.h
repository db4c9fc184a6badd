#pragma once

#include "Panel.h"

class FolderTree;
class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class WebView;

// The Bible workspace (panel 3): the books of both Testaments beside the two-frame view WB3,
// the translations with the Strong button, the parallel passages installed into a translation,
// and the search of the translation's index.
class BiblePanel : public Panel {
    Q_OBJECT
public:
    BiblePanel(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    void deferredStart() override;
    void activate(PanelId id) override;
    void shutdown() override;
    void showDateLine(const DateLine& line) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBookLists();
    QWidget* buildSearchPage();
    QWidget* buildTranslationsPage();
    QLabel* pageLabel(const char* name, const QString& caption);
    void setPageLook(QLabel* label, const char* look);
    void showCtrlPage(bool search);

    void showTranslations();
    QString translationFolder() const;
    void openBook(QTreeWidget* list, bool newTestament);
    void applyTranslation(const QString& name);
    void installParallelPassages(bool panelShown);
    void ShellTreeView5Click(QTreeWidgetItem* node);
    void StrongTBClick(bool pressed);
    void BiblePosClick();
    void setHeader(const QString& text);

    QLabel* BibleCalender = nullptr;
    QLabel* BibleBook = nullptr;
    QToolButton* FindBibleBut = nullptr;
    QToolButton* ToolButton12 = nullptr;
    QLabel* OldLabel = nullptr;
    QTreeWidget* ListView3 = nullptr;
    QLabel* NewLabel = nullptr;
    QTreeWidget* ListView4 = nullptr;
    QLabel* BibleFind = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* BibleTrans = nullptr;
    QStackedWidget* BibCtrl = nullptr;
    QWidget* FindB = nullptr;
    QWidget* TransB = nullptr;
    QComboBox* PosBible = nullptr;
    QLabel* BiblePos = nullptr;
    QLabel* PosBibleImage = nullptr;
    QCheckBox* Check11 = nullptr;
    QCheckBox* Check12 = nullptr;
    FolderTree* ShellTreeView5 = nullptr;
    QToolButton* StrongTB = nullptr;
    WebView* WB3 = nullptr;

    QString BibleBookName;  // the caption of the book open
    QString savedHeader_;   // the header shown again when the panel comes back
    QString target_;        // the navigation target shared by the Bible commands
    bool leftClick_ = true; // the last press on a list or the tree was the left button's
};
