#pragma once

#include "SectionSearch.h"

#include <QStringList>
#include <QWidget>

class Dialogs;
class LibrarySearchRunner;
class QCheckBox;
class QComboBox;
class QLabel;
struct AppState;

// The section search strip (PanelPos): the search box with its history, "Найти", the two
// options and the counter of occurrences found. The book workspace decides what is searched
// and where the results go; the strip asks for a search and runs it.
class SearchStrip : public QWidget {
    Q_OBJECT
public:
    SearchStrip(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString info() const;
    void setInfo(const QString& text);
    SearchOptions options() const;
    void setMatchCase(bool on);
    void setWholeWord(bool on);
    void setHints();
    // "Во всей библиотеке": the search goes through the library index.
    bool wholeLibrary() const;
    LibrarySearchRunner* library() const { return library_; }

    QStringList history() const;
    void setHistory(const QStringList& items);
    // The history from its file when the box holds none yet.
    void loadHistoryIfEmpty();
    // Empties the box and the counter and writes the history to its file.
    void ResetSearchBox();
    // Writes the history at shutdown (once it was loaded).
    void saveHistory();
    // Puts "Найти" back to its resting look.
    void release();

    // Searches the books for the text into the results folder with the counter counting, and
    // keeps the text in the history. False when the user cancelled it (Esc).
    bool run(const QList<SearchBook>& books, const QString& text, const QString& resultsFolder,
             const QString& sectionName);
    // Searches the whole library into the results folder and keeps the text in the history.
    void runLibrary(const QString& text, const QString& resultsFolder);

Q_SIGNALS:
    // "Найти" clicked or Enter pressed in the box.
    void searchRequested();
    void optionsChanged(bool matchCase, bool wholeWord);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps a searched text in the history.
    void rememberSearch(const QString& text);

    AppState& st;
    Dialogs& dlg;
    QLabel* PosImage;
    QComboBox* PosEdit;
    QLabel* PosPart;
    QCheckBox* Check01;
    QCheckBox* Check02;
    QCheckBox* CheckLib;
    LibrarySearchRunner* library_;
    QLabel* PosInfo;
};
