#pragma once

#include <QWidget>

struct AppState;
class CatalogNavigator;
class Dialogs;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The themes panel of the book workspace: the stored themes, the working theme shown on the test
// page of book view 1, and its copy into the current section or into every section of the
// current catalog.
class ThemesPart : public QWidget {
    Q_OBJECT
public:
    ThemesPart(AppState& state, Dialogs& dialogs, CatalogNavigator* nav, QWidget* parent);

    void FillThemeList();
    void ListView7Click(QTreeWidgetItem* item);
    void LoadThemeClick();
    void SaveThemeClick();
    void SaveThemeAllClick();
    // The test page of the working theme.
    QString testPage() const;

Q_SIGNALS:
    // The test page is to be shown (again) in book view 1.
    void testPageRequested(const QString& file);
    // The panel's close label was clicked.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* labelButton(const char* name, const QString& caption);
    // The row with the mark of the working theme, null when none.
    QTreeWidgetItem* markedRow() const;
    void setMark(QTreeWidgetItem* row);

    AppState& st;
    Dialogs& dlg;
    CatalogNavigator* nav;
    QTreeWidget* ListView7;
    QLabel *LoadTheme, *SaveTheme, *SaveThemeAll, *ImageExpClose;
};
