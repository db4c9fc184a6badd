// The book views, their commands and events, the journal and the favourites.
#include "AppState.h"
#include "BookPanel.h"
#include "BookTableModel.h"
#include "Dialogs.h"
#include "Favourites.h"
#include "FolderTree.h"
#include "HtmlReformat.h"
#include "Paths.h"
#include "WaitCursor.h"
#include "WebView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeView>

// Wires the toolbar actions, both web views, both trees, the combos and the book table to their
// handlers.
void BookPanel::connectViews() {
    connect(TB107, &QAction::triggered, this, &BookPanel::GoBack1);
    connect(TB109, &QAction::triggered, this, &BookPanel::GoForward1);
    connect(TB207, &QAction::triggered, this, &BookPanel::GoBack2);
    connect(TB209, &QAction::triggered, this, &BookPanel::GoForward2);
    connect(TB108, &QAction::triggered, this, &BookPanel::TB108Click);
    connect(TB208, &QAction::triggered, this, &BookPanel::TB208Click);
    connect(TB102, &QAction::triggered, this, &BookPanel::TB102Click);
    connect(HistButton, &QAction::triggered, this, &BookPanel::HistButtonClick);
    connect(ToolButton5, &QAction::triggered, this, &BookPanel::FindOnPage);
    connect(TB111, &QAction::triggered, this, &BookPanel::helpRequested);
    connect(BestAddPop, &QAction::triggered, this, &BookPanel::BestAddPopClick);
    connect(BestDelPop, &QAction::triggered, this, &BookPanel::BestDelPopClick);
    connect(SectUp, &QAction::triggered, this, &BookPanel::SectUpClick);
    connect(InsWeb, &QAction::triggered, this, &BookPanel::InsWebClick);
    connect(DelWeb, &QAction::triggered, this, &BookPanel::DelWebClick);
    connect(ShellTreeView2, &QWidget::customContextMenuRequested, this, &BookPanel::ShellTV2Popup);

    // Each lambda captures its view number, so one handler serves both views.
    for (int v : {1, 2}) {
        WebView* view = v == 1 ? WB1 : WB2;
        connect(view, &WebView::BeforeNavigate2, this,
                [this, v](const QString& url) { onBeforeNavigate(v, url); });
        connect(view, &WebView::DocumentComplete, this,
                [this, v](bool isTop) { onDocumentComplete(v, isTop); });
        connect(view, &WebView::DownloadComplete, this, [this, v] { onDownloadComplete(v); });
        // Command 1 drives the forward button and command 2 the back button of that view.
        connect(view, &WebView::CommandStateChange, this, [this, v](int command, bool enabled) {
            if (command == 1)
                (v == 1 ? TB109 : TB209)->setEnabled(enabled);
            else if (command == 2)
                (v == 1 ? TB107 : TB207)->setEnabled(enabled);
        });
    }

    connect(ShellTreeView1, &QTreeWidget::itemClicked, this, [this] { ShellTreeView1Click(); });
    connect(ShellTreeView2, &QTreeWidget::itemClicked, this, [this] { ShellTreeView2Click(); });
    // A double click collapses the node and opens the root; the section tree is also read
    // from disk again.
    for (FolderTree* tree : {ShellTreeView1, ShellTreeView2})
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree] {
            // Both steps test for null, so a tree with no selection or no root is left unchanged.
            if (QTreeWidgetItem* node = tree->selectedNode())
                node->setExpanded(false);
            if (tree == ShellTreeView2)
                tree->refresh();
            if (QTreeWidgetItem* root = tree->rootNode())
                root->setExpanded(true);
        });
    // Keyboard selection in the trees acts like a click.
    for (FolderTree* tree : {ShellTreeView1, ShellTreeView2})
        tree->installEventFilter(this);

    connect(Combo1, qOverload<int>(&QComboBox::activated), this, &BookPanel::Combo1Select);
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, &BookPanel::Combo2Select);
    // Typing in the navigation combo brings back the table. It also shows the two check boxes,
    // which may be absent.
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] {
        setTableVisible(true);
        if (Check21)
            Check21->setVisible(true);
        if (Check22)
            Check22->setVisible(true);
    });

    connect(ListView1, &QTreeView::clicked, this, [this] { ListView1Click(); });
    connect(ListView1, &QTreeView::activated, this, [this] { ListView1Click(); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            &BookPanel::ListView1ColumnClick);
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu opens at the click point, mapped from viewport coordinates to screen
        // coordinates.
        ListView1Popup->popup(ListView1->viewport()->mapToGlobal(p));
    });
}

bool BookPanel::eventFilter(QObject* watched, QEvent* event) {
    // A press on the search button only swaps its image. The search runs on release. Both events
    // are consumed.
    if (watched == PosPart) {
        if (event->type() == QEvent::MouseButtonPress) {
            PosImage->setPixmap(property("I02").value<QPixmap>());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            PosImage->setPixmap(property("I01").value<QPixmap>());
            PosPartClick();
            return true;
        }
    } else if ((watched == Combo1 || watched == Combo2 || watched == Combo1->lineEdit()) &&
               event->type() == QEvent::MouseButtonPress) {
        // A click on a navigation combo brings the table into sight.
        setTableVisible(true);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The combos pass keys to their line edits directly, so both are watched.
        if (enter && (watched == PosEdit || watched == PosEdit->lineEdit())) {
            // Enter is consumed so that the combo does not also handle it.
            PosPartClick();
            return true;
        }
        if (enter && (watched == Combo1 || watched == Combo1->lineEdit())) {
            Combo1Enter();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease &&
               (watched == ShellTreeView1 || watched == ShellTreeView2)) {
        // Key release is used so that the tree selection has already moved when the click handler
        // reads it.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
            key->key() == Qt::Key_Return) {
            if (watched == ShellTreeView1)
                ShellTreeView1Click();
            else
                ShellTreeView2Click();
        }
    } else if (event->type() == QEvent::MouseMove && watched == ListView1->viewport()) {
        // Hovering over the list gives it keyboard focus, but only while this window is active.
        if (!ListView1->hasFocus() && isActiveWindow())
            ListView1->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// Any value other than 1 or 2 hides all six buttons.
void BookPanel::showViewButtons(int view) {
    TB107->setVisible(view == 1);
    TB108->setVisible(view == 1);
    TB109->setVisible(view == 1);
    TB207->setVisible(view == 2);
    TB208->setVisible(view == 2);
    TB209->setVisible(view == 2);
}

void BookPanel::GoBack1() {
    // Going back or forward hides the table, so the page being reached is in sight.
    setTableVisible(false);
    WB1->GoBack();
}

void BookPanel::GoForward1() {
    setTableVisible(false);
    WB1->GoForward();
}

void BookPanel::GoBack2() {
    setTableVisible(false);
    WB2->GoBack();
}

void BookPanel::GoForward2() {
    setTableVisible(false);
    WB2->GoForward();
}

void BookPanel::TB108Click() {
    // Only view 1's favourites button also closes the theme mode.
    SectLabel->setText(QStringLiteral("  Избранное"));
    ShowFavourites();
    ImageExpCloseClick();
}

void BookPanel::TB208Click() {
    SectLabel->setText(QStringLiteral("  Избранное"));
    ShowFavourites();
}

void BookPanel::TB102Click() {
    // The page shown is refreshed only when it holds a document. N12Click refreshes without this
    // check.
    if (PageControl->currentWidget() == Pw01 && WB1->HasDocument())
        WB1->Refresh();
    if (PageControl->currentWidget() == Pw02 && WB2->HasDocument())
        WB2->Refresh();
}

void BookPanel::N12Click() {
    if (PageControl->currentWidget() == Pw01)
        WB1->Refresh();
    if (PageControl->currentWidget() == Pw02)
        WB2->Refresh();
}

void BookPanel::N11Click() {
    // The journal is switched off before the dialog and stays off after a cancel. No active view
    // means nothing is opened.
    st.NavigationHistoryOff = true;
    setTableVisible(false);
    const QString file =
        dlg.openFile(QStringLiteral("Web-страницы|*.htm,*.html|Все файлы|*.*"), 2, st.LibraryRoot);
    if (file.isEmpty())
        return;
    if (st.ActiveBookView == 1)
        WB1->Navigate(file);
    else if (st.ActiveBookView == 2)
        WB2->Navigate(file);
}

void BookPanel::N13Click() {
    // The page of view 1 goes back to its own file, then that file is reformatted.
    if (WB1->HasDocument() && !WB1->SaveDocument())
        dlg.warning(QStringLiteral("Не удалось сохранить страницу ") + WB1->LocationPath());
    if (!st.CurrentPageAddress.isEmpty())
        ReformatFile(st.CurrentPageAddress);
}

void BookPanel::ImageExpCloseClick() {
    // Restores the table, the journal and favourites buttons and help. View 2's buttons appear
    // only when view 2 is active.
    PanR->setVisible(false);
    setTableVisible(true);
    HistButton->setEnabled(true);
    TB108->setEnabled(true);
    TB111->setEnabled(true);
    TB208->setEnabled(true);
    showViewButtons(st.ActiveBookView == 2 ? 2 : 1);
}

void BookPanel::onBeforeNavigate(int view, const QString& url) {
    // Only URLs ending in 'm' or 'l', such as ".htm" and ".html", become the current page and the
    // view's address.
    if (url.endsWith(u'm') || url.endsWith(u'l')) {
        st.CurrentPageAddress = url;
        (view == 1 ? st.Book1Address : st.Book2Address) = url;
    }
    // The journal records the current page address. A URL that was not taken as a page records the
    // previous page again.
    if (!st.NavigationHistoryOff)
        journal.recordPage(st.CurrentPageAddress, st.ProgramFolder);
}

void BookPanel::onDocumentComplete(int view, bool isTop) {
    // The view is recorded as the last completed document whether or not the top frame finished.
    WebView* v = view == 1 ? WB1 : WB2;
    if (!isTop)
        v->SetBodyStyle(QStringLiteral("none"));
    st.LastCompletedDocument = v;
}

void BookPanel::onDownloadComplete(int view) {
    WebView* v = view == 1 ? WB1 : WB2;
    // Only the view in front writes the header.
    if (st.ActiveBookView != view)
        return;
    const QString title = v->Title();
    SectLabel->setText(QStringLiteral("  ") + (title.isEmpty() ? v->LocationName() : title));
    // Focus goes to the view only when it holds a document and the table is hidden.
    if (v->HasDocument() && !tableVisible())
        v->Focus();
}

// Journal.

void BookPanel::HistButtonClick() {
    // With FavouritesShown false, deleting rows is refused. The count is read after
    // ImageExpCloseClick has brought the table back.
    st.FavouritesShown = false;
    SortTable(0);
    setTableVisible(true);
    SectLabel->setText(QStringLiteral("  Журнал"));
    fillTable(journal.rows());
    ImageExpCloseClick();
    InfoLabel->setText(QString::number(tableModel->rowCount()));
}

void BookPanel::ClearHiClick() {
    // The journal view and its header are set first. Then the stored journal and the table rows
    // are emptied.
    HistButtonClick();
    SectLabel->setText(QStringLiteral("  Журнал истории удалён!"));
    journal.clear(st.systemFolder());
    tableModel->clear();
}

// Favourites.

void BookPanel::ShowFavourites() {
    st.FavouritesShown = true;
    SortTable(0);
    setTableVisible(true);
    // The table is cleared before the check. With no favourites file it stays empty and the count
    // label keeps its old value.
    tableModel->clear();
    if (!Favourites::exists(st.systemFolder()))
        return;
    fillTable(Favourites::load(st.systemFolder()));
    InfoLabel->setText(QString::number(tableModel->rowCount()));
}

void BookPanel::BestAddPopClick() {
    const QModelIndex index = ListView1->currentIndex();
    // Without a current row there is nothing to add.
    if (!index.isValid())
        return;
    Favourites::add(st.systemFolder(), tableModel->row(index.row()));
}

void BookPanel::BestDelPopClick() {
    if (!st.FavouritesShown) {
        dlg.info(Favourites::kDeleteOutsideFavouritesMessage);
        return;
    }
    // The selected row numbers are collected from the selection model and removed from the model
    // together. The whole favourites file is then rewritten from the remaining rows.
    QList<int> selected;
    for (const QModelIndex& i : ListView1->selectionModel()->selectedRows())
        selected.append(i.row());
    if (selected.isEmpty())
        return;
    tableModel->removeRowsAt(selected);
    Favourites::writeRows(st.systemFolder(), tableModel->rows());
    InfoLabel->setText(QString::number(tableModel->rowCount()));
}

void BookPanel::ClearBestClick() {
    ShowFavourites();
    SectLabel->setText(QStringLiteral("  Список \"Избранное\" удалён!"));
    Favourites::clear(st.systemFolder());
    tableModel->clear();
}

// Find on page, save-as, reformatting.

void BookPanel::FindOnPage() {
    // No active book view gives null, and then nothing happens.
    WebView* view = st.ActiveBookView == 1 ? WB1 : st.ActiveBookView == 2 ? WB2 : nullptr;
    if (view && view->HasDocument())
        view->ShowFindDialog();
}

void BookPanel::SaveWebAs(WebView* view) {
    // A null view or a view without a document does nothing.
    if (!view || !view->HasDocument())
        return;
    const QString file =
        dlg.saveFile(QStringLiteral("Web-страницы|*.htm"), QStringLiteral("htm"), st.LibraryRoot);
    if (file.isEmpty())
        return;
    if (QFileInfo::exists(file) &&
        !dlg.questionOkCancel(QStringLiteral("Web-страница ") + Paths::fileName(file) +
                              QStringLiteral(" существует!\r\nЗаменить?")))
        return;
    // A failed save warns and stops, so the file is reformatted only after a successful save.
    if (!view->SaveDocument(file)) {
        dlg.warning(QStringLiteral("Не удалось сохранить страницу в файл ") + file);
        return;
    }
    ReformatFile(file);
}

void BookPanel::ReformatFile(const QString& path) {
    {
        // The wait cursor ends with this block, before the info message is shown.
        const WaitCursor wait;
        ReformatPageFile(path);
    }
    dlg.info(ReformatDoneMessage(path));
}

void BookPanel::PageFormatMenClick() {
    if (st.CurrentPageAddress.isEmpty())
        return;
    // The target comes from the active view's address. An active view other than 1 or 2 does
    // nothing.
    const QString target = st.ActiveBookView == 2   ? st.Book2Address
                           : st.ActiveBookView == 1 ? st.Book1Address
                                                    : QString();
    if (target.isEmpty())
        return;
    ReformatFile(target);
}
