#pragma once

#include <QString>
#include <QWidget>

class Dialogs;
class QCheckBox;
class QLabel;
class QLineEdit;
class WebView;
struct AppState;

// The title and author strip of the service panel (PanelEditName): the page shown in the
// service view fills the two fields; a click on "название книги" or "имя автора" writes the
// field (or the view's selection) into the page's file.
class NameEditor : public QWidget {
    Q_OBJECT
public:
    NameEditor(AppState& state, Dialogs& dialogs, WebView* view, QWidget* parent = nullptr);

    // The once-a-second reset of the two captions after "Выполнено!".
    void resetCaptions();

Q_SIGNALS:
    // The main table is to be rebuilt now (the check box "Не обновлять главную таблицу" clear).
    void sectionRebuildRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFromPage();
    void updateTitle();
    void updateAuthor();
    // The text for an update: the field's, else the page's selection (put into the field).
    // Empty, after its message, when no page is shown or there is no text.
    QString valueOf(QLineEdit* edit, const QString& missing);
    // Marks the label done and has the table brought up to date.
    void afterUpdate(QLabel* label);
    QString pageFile() const;

    AppState& st;
    Dialogs& dlg;
    WebView* view_;
    QString pageAddress_;
    QLabel* LabelName;
    QLabel* LabelAutor;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
};
