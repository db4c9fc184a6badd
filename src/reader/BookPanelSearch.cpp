// The section search strip of the book workspace.
#include "AppState.h"
#include "BookPanel.h"
#include "BookTableModel.h"
#include "Dialogs.h"
#include "FileOperation.h"
#include "FolderTree.h"
#include "SearchHistory.h"
#include "SectionSearch.h"
#include "WaitCursor.h"
#include "WebView.h"
#include "WorkingFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>

namespace {
// Name of the search history file, kept in st.ProgramFolder.
const QString kSearchHistoryFile = QStringLiteral("PosMemory.txt");
} // namespace

// Copies the combo's items in their list order.
QStringList BookPanel::searchHistory() const {
    QStringList items;
    for (int i = 0; i < PosEdit->count(); ++i)
        items.append(PosEdit->itemText(i));
    return items;
}

void BookPanel::setSearchHistory(const QStringList& items) {
    // clear() also wipes the edit text, so the typed text is saved and put back.
    const QString text = PosEdit->currentText();
    PosEdit->clear();
    PosEdit->addItems(items);
    PosEdit->setEditText(text);
}

QString BookPanel::resultsFolder() const {
    // Results go to a folder per view: ActiveBookView 1 gives systemFolder + "find1".
    return st.systemFolder() + QStringLiteral("find") + QString::number(st.ActiveBookView);
}

void BookPanel::ResetSearchBox() {
    PosEdit->setEditText(QString());
    PosInfo->clear();
    // The history is written only once st.ListsLoaded is set.
    if (!st.ListsLoaded)
        return;
    WorkingFolders::SaveList(st.ProgramFolder, kSearchHistoryFile, searchHistory(), false);
}

void BookPanel::Combo1Enter() {
    // The navigation combo's text becomes the search text. The mirror widgets are hidden after the
    // search.
    PosEdit->setEditText(Combo1->currentText());
    PosPartClick();
    hideSearchMirrors();
}

void BookPanel::PosPartClick() {
    // Results belong to a book view; after the Notes panel there is none to show them in.
    if (st.ActiveBookView != 1 && st.ActiveBookView != 2)
        return;
    WebView* view = st.ActiveBookView == 1 ? WB1 : WB2;
    // Shows the released image of the search button, which eventFilter swaps on press.
    PosImage->setPixmap(property("I01").value<QPixmap>());

    const QString folder = resultsFolder();
    // Old results are deleted. If that fails, the search stops.
    if (QFileInfo::exists(folder) &&
        FileOperation::runQuiet(FileOperation::Op::Delete, {folder}) != FileOperation::Done) {
        dlg.warning(
            QStringLiteral("Ошибка операции\r\nВозможно файл используется другим приложением"));
        // Stale results must not be shown as new ones.
        return;
    }
    if (!QDir().mkpath(folder)) {
        dlg.warning(
            QStringLiteral("Ошибка операции\r\nВозможно файл используется другим приложением"));
        return;
    }
    WriteFindExplore(folder);

    // The history is loaded from disk only while the combo is empty, at the first search.
    if (PosEdit->count() == 0)
        setSearchHistory(WorkingFolders::LoadList(st.ProgramFolder, kSearchHistoryFile));

    PosPart->setText(QStringLiteral("Найти"));
    const QString text = PosEdit->currentText();
    ShellTreeView2Click();

    // A search needs a selected section. The catalogue root alone is refused.
    if (!ShellTreeView2->selectedNode() || ShellTreeView2->rootSelected()) {
        dlg.warning(
            QStringLiteral("Поиск по всему каталогу невозможен!\r\nВыберите раздел для поиска."));
        return;
    }
    if (tableModel->rowCount() == 0)
        return;
    if (text.isEmpty()) {
        dlg.warning(QStringLiteral("Введите текст для поиска в поле для ввода текста\r\n"
                                   "или выберите в раскрывающемся списке."));
        return;
    }

    QList<SearchBook> books;
    books.reserve(tableModel->rowCount());
    for (const BookRow& row : tableModel->rows())
        books.append(SearchBook{row.caption, st.path(row.path)});
    // The two check boxes set case matching and whole-word matching.
    SearchOptions options;
    options.matchCase = Check01->isChecked();
    options.wholeWord = Check02->isChecked();
    const QString sectionName = ShellTreeView2->selectedNode()->text(0);

    {
        const WaitCursor wait;
        // Each progress report writes the running total to PosInfo, followed by a space.
        RunSectionSearch(books, text, options, folder, sectionName,
                         [this](qint64 total) { PosInfo->setText(QString::number(total) + u' '); });
        setTableVisible(false);
        view->Navigate(folder + QStringLiteral("/FindExplore.htm"));
    }

    QStringList items = searchHistory();
    // The combo is rebuilt only when AddToSearchHistory reports a change, and the searched text is
    // put back afterwards.
    if (AddToSearchHistory(items, text)) {
        setSearchHistory(items);
        PosEdit->setEditText(text);
    }
}
