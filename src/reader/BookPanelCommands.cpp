// The commands of the book workspace: the views, the journal and favourites, the section
// search, find on page, save-as and reformatting.
#include "BookPanel.h"

#include "BookView.h"
#include "CatalogNavigator.h"
#include "Dialogs.h"
#include "Favourites.h"
#include "FolderDisposal.h"
#include "HtmlReformat.h"
#include "LibrarySearchRunner.h"
#include "Paths.h"
#include "SearchStrip.h"
#include "ThemesPart.h"
#include "WaitCursor.h"
#include "WebView.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

// The views.

void BookPanel::onHome(BookView& view) {
    // Shows the favourites under their header. Only view 1's home button also leaves the theme
    // mode, through ImageExpCloseClick, which brings back the table and the view buttons.
    setHeader(QStringLiteral("  Избранное"));
    ShowFavourites();
    // View 2 keeps whatever theme panel state it had. Only view 1 both fills the favourites and
    // resets the theme panel.
    if (view.number() == 1)
        ImageExpCloseClick();
}

// The library search is told of every link followed. A URL becomes the current page only when it
// ends in 'm' or 'l': "book.htm" and "book.html" qualify, "pic.jpg" does not.
void BookPanel::onNavigating(BookView& view, const QString& url) {
    search->library()->linkFollowed(url);
    if (url.endsWith(u'm') || url.endsWith(u'l')) {
        st.CurrentPageAddress = url;
        (view.number() == 1 ? st.Book1Address : st.Book2Address) = url;
    }
    // The journal always records st.CurrentPageAddress, not the url. A URL that was not taken as a
    // page therefore records the previous page again. N11Click turns the journal off, and this
    // method never turns it back on.
    if (!st.NavigationHistoryOff)
        journal.recordPage(st.CurrentPageAddress, st.ProgramFolder);
}

// Every frame that is not the top document has its body style set to "none". The top page keeps
// its own style.
void BookPanel::onDocumentComplete(BookView& view, bool isTop) {
    if (!isTop)
        view.web()->SetBodyStyle(QStringLiteral("none"));
}

void BookPanel::onDownloadComplete(BookView& view) {
    // Only the view in front writes the header.
    if (frontView() != &view)
        return;
    // A page with no title shows its location name in the header instead. The two leading spaces
    // match the other headers.
    WebView* web = view.web();
    const QString title = web->Title();
    setHeader(QStringLiteral("  ") + (title.isEmpty() ? web->LocationName() : title));
    // The view takes focus only when it holds a document and the table is not covering it.
    if (web->HasDocument() && !nav->tableVisible())
        web->Focus();
}

// The search box is reset and the row is written to the journal before any navigation. The journal
// entry is made even when the page then opens in the service panel.
void BookPanel::openBook(const BookRow& row, const QString& file) {
    search->ResetSearchBox();
    journal.recordTableRow(row);
    // After the Notes panel the book goes to the service panel's view.
    if (BookView* view = frontView())
        view->web()->Navigate(file);
    else
        Q_EMIT servicePageRequested(file);
}

void BookPanel::showHelp(const QString& relative) {
    BookView* view = frontView();
    // Help opens only when a book view is in front and the file exists under st.path. Otherwise
    // nothing changes, and the table stays as it was.
    if (!view || !QFileInfo(st.path(relative)).isFile())
        return;
    // The table is hidden first so that the help page is in sight.
    setTableVisible(false);
    showPage(view->web(), relative);
}

void BookPanel::N11Click() {
    // The journal is switched off before the dialog opens. It stays off even when the dialog is
    // cancelled.
    st.NavigationHistoryOff = true;
    setTableVisible(false);
    const QString file =
        dlg.openFile(QStringLiteral("Web-страницы|*.htm,*.html|Все файлы|*.*"), 2, st.LibraryRoot);
    if (file.isEmpty())
        return;
    if (BookView* view = frontView())
        view->web()->Navigate(file);
}

void BookPanel::N13Click() {
    // The page of view 1 goes back to its own file, then that file is reformatted.
    WebView* web = views_[0]->web();
    // A failed save only warns. The reformat below still runs on st.CurrentPageAddress, which
    // onNavigating may have set from either view.
    if (web->HasDocument() && !web->SaveDocument())
        dlg.warning(QStringLiteral("Не удалось сохранить страницу ") + web->LocationPath());
    if (!st.CurrentPageAddress.isEmpty())
        ReformatFile(st.CurrentPageAddress);
}

void BookPanel::ThemeNewClick(bool open) {
    // Unchecking the theme button closes the theme mode entirely.
    if (!open) {
        ImageExpCloseClick();
        return;
    }
    TB111->setEnabled(false);
    // findChild returns null for a missing action, so an absent H11 or H12 is skipped.
    for (const char* name : {"H11", "H12"})
        if (auto* help = findChild<QAction*>(QLatin1String(name)))
            help->setEnabled(false);
    // Opening the themes needs view 1 in front. Its test page is loaded after the list is filled.
    Q_EMIT panelRequested(PanelId::Book1);
    PanR->setVisible(true);
    nav->setThemesOpen(true);
    setTableVisible(false);
    themes_->FillThemeList();
    views_[0]->web()->Navigate(themes_->testPage());
    search->ResetSearchBox();
}

void BookPanel::closeThemeButton() {
    // Signals of ThemeNew are blocked while it is unchecked and hidden, so these changes reach no
    // connected slot.
    const QSignalBlocker block(ThemeNew);
    ThemeNew->setChecked(false);
    ThemeNew->setVisible(false);
    for (const char* name : {"H11", "H12"})
        if (auto* help = findChild<QAction*>(QLatin1String(name)))
            help->setEnabled(true);
}

void BookPanel::ImageExpCloseClick() {
    // The theme button closes before the panel and the table come back.
    closeThemeButton();
    PanR->setVisible(false);
    nav->setThemesOpen(false);
    setTableVisible(true);
    HistButton->setEnabled(true);
    TB111->setEnabled(true);
    for (BookView* view : views_)
        view->homeButton()->setEnabled(true);
    // Any active view other than View2, including none after the Notes panel, shows view 1's
    // buttons.
    showViewButtons(st.ActiveBookView == BookViewId::View2 ? 2 : 1);
}

void BookPanel::WebEditClick() {
    // Design mode of the page that a view completed last, while view 1 has a page.
    if (!views_[0]->web()->HasDocument())
        return;
    // With no completed page only N13 changes. N13 is enabled exactly while design mode is
    // checked.
    if (WebView* doc = WebView::lastCompleted())
        doc->SetDesignMode(WebEdit->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
    N13->setEnabled(WebEdit->isChecked());
}

// Find on page, save-as, reformatting.

void BookPanel::FindOnPage() {
    BookView* view = frontView();
    // A view in front with no document gets no find dialog.
    if (view && view->web()->HasDocument())
        view->web()->ShowFindDialog();
}

void BookPanel::SaveWebAs() {
    BookView* view = frontView();
    if (!view || !view->web()->HasDocument())
        return;
    // An empty result means the dialog was cancelled.
    const QString file =
        dlg.saveFile(QStringLiteral("Web-страницы|*.htm"), QStringLiteral("htm"), st.LibraryRoot);
    if (file.isEmpty())
        return;
    // An existing file is replaced only after OK. Cancel leaves it untouched.
    if (QFileInfo::exists(file) &&
        !dlg.questionOkCancel(QStringLiteral("Web-страница ") + Paths::fileName(file) +
                              QStringLiteral(" существует!\r\nЗаменить?")))
        return;
    // A failed save stops here, so an unsaved file is never reformatted.
    if (!view->web()->SaveDocument(file)) {
        dlg.warning(QStringLiteral("Не удалось сохранить страницу в файл ") + file);
        return;
    }
    ReformatFile(file);
}

void BookPanel::ReformatFile(const QString& path) {
    {
        // The wait cursor is scoped, so it is restored before the info dialog appears.
        const WaitCursor wait;
        ReformatPageFile(path);
    }
    dlg.info(ReformatDoneMessage(path));
}

void BookPanel::PageFormatMenClick() {
    // An empty current page blocks the command. Yet the file reformatted is the front view's own
    // address, which can differ from it.
    if (st.CurrentPageAddress.isEmpty())
        return;
    const int n = st.frontBookView();
    // A front view other than 1 or 2 gives an empty target, and then nothing is done.
    const QString target = n == 2 ? st.Book2Address : n == 1 ? st.Book1Address : QString();
    if (!target.isEmpty())
        ReformatFile(target);
}

// Journal.

void BookPanel::HistButtonClick() {
    // Clearing FavouritesShown makes BestDelPopClick refuse to delete journal rows.
    st.FavouritesShown = false;
    // The sort is set before the rows are shown.
    nav->SortTable(0);
    setTableVisible(true);
    setHeader(QStringLiteral("  Журнал"));
    nav->showRows(journal.rows());
    // Closing the theme mode also makes the table visible. The count is shown last, so it sees the
    // filled table.
    ImageExpCloseClick();
    nav->showCount();
}

void BookPanel::ClearHiClick() {
    // The journal is shown first so that the header and the table belong to it. Then both the
    // stored journal and the table are emptied.
    HistButtonClick();
    setHeader(QStringLiteral("  Журнал истории удалён!"));
    journal.clear(st.systemFolder());
    nav->clearTable();
}

// Favourites.

void BookPanel::ShowFavourites() {
    st.FavouritesShown = true;
    nav->SortTable(0);
    setTableVisible(true);
    // The table is emptied before the existence check. Without a favourites file it stays empty
    // and the count is not updated.
    nav->clearTable();
    if (!Favourites::exists(st.systemFolder()))
        return;
    nav->showRows(Favourites::load(st.systemFolder()));
    nav->showCount();
}

void BookPanel::BestAddPopClick(const BookRow& row) {
    Favourites::add(st.systemFolder(), row);
}

void BookPanel::BestDelPopClick() {
    // The table may hold journal or section rows, so deleting is allowed only while it shows the
    // favourites.
    if (!st.FavouritesShown) {
        dlg.info(Favourites::kDeleteOutsideFavouritesMessage);
        return;
    }
    if (!nav->removeSelectedRows())
        return;
    // The whole favourites file is rewritten from the rows left in the table.
    Favourites::writeRows(st.systemFolder(), nav->rows());
    nav->showCount();
}

void BookPanel::ClearBestClick() {
    // The stored list is cleared after the favourites are shown, so the header replaced next is
    // the favourites one.
    ShowFavourites();
    setHeader(QStringLiteral("  Список \"Избранное\" удалён!"));
    Favourites::clear(st.systemFolder());
    nav->clearTable();
}

// The section search.

QString BookPanel::resultsFolder(int view) const {
    // The view number is appended directly: a systemFolder of "/data/sys/" and view 2 give
    // "/data/sys/find2".
    return st.systemFolder() + QStringLiteral("find") + QString::number(view);
}

void BookPanel::PosPartClick() {
    // Results belong to a book view; after the Notes panel there is none to show them in.
    BookView* view = frontView();
    if (!view)
        return;
    // The strip's previous run is released and the library's page loading stopped before the
    // results folder is touched.
    search->release();
    search->library()->stopPages();

    const QString folder = resultsFolder(view->number());
    const QString busy =
        QStringLiteral("Ошибка операции\r\nВозможно файл используется другим приложением");
    // The old results are moved aside in one rename and deleted once the new ones are shown;
    // results that cannot be moved stop the search, or they would mix with the new ones.
    const QString aside = QFileInfo::exists(folder) ? FolderDisposal::moveAside(folder) : QString();
    // After a successful move the folder no longer exists. It exists here only when moving it
    // failed, and aside is empty.
    if (QFileInfo::exists(folder) && aside.isEmpty()) {
        dlg.warning(busy);
        return;
    }
    // Its destructor runs on every return below, the early errors included. An old folder that was
    // moved aside is therefore always handed to background deletion.
    struct DeleteAside {
        QString folder;
        ~DeleteAside() {
            if (!folder.isEmpty())
                FolderDisposal::deleteInBackground(folder);
        }
    } deleteAside{aside};
    // A folder that cannot be created gets the same "file in use" warning as a failed move.
    if (!QDir().mkpath(folder)) {
        dlg.warning(busy);
        return;
    }
    // The results page is written before either kind of search runs.
    WriteFindExplore(folder);
    search->loadHistoryIfEmpty();

    const QString text = search->text();
    // A whole-library search skips the section checks but still needs text. Empty text falls
    // through to the section search, which warns.
    if (search->wholeLibrary() && !text.isEmpty()) {
        search->runLibrary(text, folder);
        setTableVisible(false);
        view->web()->Navigate(folder + QStringLiteral("/FindExplore.htm"));
        return;
    }
    // Refreshing the section first makes the table rows and the section name used below current.
    nav->ShellTreeView2Click();
    if (!nav->sectionSelected()) {
        dlg.warning(
            QStringLiteral("Поиск по всему каталогу невозможен!\r\nВыберите раздел для поиска."));
        return;
    }
    // An empty section returns without a message, after the results folder has already been
    // recreated.
    if (nav->rowCount() == 0)
        return;
    if (text.isEmpty()) {
        dlg.warning(QStringLiteral("Введите текст для поиска в поле для ввода текста\r\n"
                                   "или выберите в раскрывающемся списке."));
        return;
    }

    QList<SearchBook> books;
    books.reserve(nav->rowCount());
    // An entry that would lead out of the library is searched as a missing book of its name.
    const QString nowhere = st.systemFolder() + QStringLiteral(".outside/");
    for (const BookRow& row : nav->rows()) {
        // An empty stored path marks an outside entry. A row whose path has the file name
        // "book.htm" is searched as systemFolder + ".outside/book.htm".
        const QString file = st.storedPath(row.path);
        books.append(
            SearchBook{row.caption, file.isEmpty() ? nowhere + Paths::fileName(row.path) : file});
    }
    // When the run reports failure, the table stays and no results page is opened.
    if (!search->run(books, text, folder, nav->sectionName()))
        return;
    setTableVisible(false);
    view->web()->Navigate(folder + QStringLiteral("/FindExplore.htm"));
}
