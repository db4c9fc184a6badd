/*
 * Drives the shelf panel: a list that shows either the shelf's books or the notes of the open
 * book, a note editor, and a web view of the book. Opening a book loads its file into
 * ShelfBookLines and sets mode_ to BookNotes; ShelfBook functions change those lines, writeBook
 * writes them back whole, and a Refresh reloads the page so that WB4DownloadComplete refills the
 * notes list. CurrentNoteAnchor names the note the editor shows, and most handlers begin with
 * SaveNoteClick so the editor's text reaches that note before the book, the anchor or the mode
 * changes. A note row's caption starts with the index of its link in the loaded page, which
 * ShowBookNote uses to scroll there.
 */
#include "ShelfPanel.h"

#include "Dialogs.h"
#include "FileOperation.h"
#include "FileOperationDialogs.h"
#include "HiddenAttribute.h"
#include "PanelKit.h"
#include "Paths.h"
#include "ShelfBook.h"
#include "TextFile.h"
#include "UserFolders.h"
#include "WebView.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The pictures of the list rows: a book, a note, the current note.
QIcon rowImage(const QWidget* w, int image) {
    // Image 0 is a book row and 3 the current note; 2 and any other number give the note picture.
    switch (image) {
    case 0:
        return w->style()->standardIcon(QStyle::SP_FileIcon);
    case 3:
        return w->style()->standardIcon(QStyle::SP_DialogApplyButton);
    default:
        return w->style()->standardIcon(QStyle::SP_FileDialogContentsView);
    }
}

// Shown ahead of a hint that names the button needing a selection.
const QString kSelectFirst = QStringLiteral("Отсутствует выделенный текст!\r\n");

} // namespace

ShelfPanel::ShelfPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanShelf"));
    // Controls are built before they are connected, since connectControls uses the pointers
    // buildControls sets.
    buildControls();
    connectControls();
}

void ShelfPanel::buildControls() {
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Shelf1PlanIm", QStringLiteral("  Рабочая полка"), this));
    CoolBar6 = new QToolBar(this);
    CoolBar6->setObjectName(QStringLiteral("CoolBar6"));
    CoolBar6->setIconSize(QSize(20, 20));
    ToolButton3 = ToolAction(CoolBar6, "ToolButton3", QStringLiteral("Открытьсписок книг"),
                             QStyle::SP_FileDialogListView);
    CoolBar6->addSeparator();
    CreaNotTB = ToolAction(CoolBar6, "CreaNotTB", QStringLiteral("Создать заметку"),
                           QStyle::SP_FileDialogNewFolder);
    SaveNote = ToolAction(CoolBar6, "SaveNote", QStringLiteral("Сохранить заметку"),
                          QStyle::SP_DialogSaveButton);
    SaveAllTB =
        ToolAction(CoolBar6, "SaveAllTB", QStringLiteral("Сохранить все заметки на рабочем столе"),
                   QStyle::SP_DesktopIcon);
    UndoShelf = ToolAction(CoolBar6, "UndoShelf", QStringLiteral("Отменить"), QStyle::SP_ArrowBack);
    CoolBar6->addSeparator();
    CreaNamTB = ToolAction(CoolBar6, "CreaNamTB", QStringLiteral("Вставить закладку"),
                           QStyle::SP_DialogYesButton);
    OpenNamTB = ToolAction(CoolBar6, "OpenNamTB", QStringLiteral("Перейти к закладке"),
                           QStyle::SP_ArrowRight);
    CoolBar6->addSeparator();
    FindShelf = ToolAction(CoolBar6, "FindShelf", QStringLiteral("Найти на странице (браузер)"),
                           QStyle::SP_FileDialogContentsView);
    HelpShelf =
        ToolAction(CoolBar6, "HelpShelf", QStringLiteral("Справка"), QStyle::SP_DialogHelpButton);
    column->addWidget(CoolBar6);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("ShelfSplit"));
    auto* left = new QWidget(split);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    lv->addWidget(TitleStrip("Shelf2PlanIm", QStringLiteral("  Управление"), left));
    ListView6 = new QTreeWidget(left);
    ListView6->setObjectName(QStringLiteral("ListView6"));
    ListView6->setAccessibleName(QStringLiteral("Управление"));
    ListView6->setRootIsDecorated(false);
    ListView6->setColumnCount(2);
    ListView6->setHeaderLabels({QStringLiteral("Книги"), QStringLiteral("Путь")});
    ListView6->setColumnWidth(0, 400);
    ListView6->setColumnWidth(1, 200);
    // The list sorts by its first column as text, so note captions "N,text" are ordered by those
    // characters rather than by the value of N.
    ListView6->setSortingEnabled(true);
    ListView6->sortByColumn(0, Qt::AscendingOrder);
    ListView6->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView6->setStyleSheet(QStringLiteral("QTreeWidget::item{border:1px solid #d8d8d8;}"
                                            "QTreeWidget::item:selected{background:#3465a4;"
                                            "color:white;}"));
    lv->addWidget(ListView6, 3);
    lv->addWidget(TitleStrip("Shelf3PlanIm", QStringLiteral("  Редактор заметок"), left));
    Memo1 = new QPlainTextEdit(left);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Редактор заметок"));
    // The editor stays disabled in the book list and is enabled by OpenShelfBook.
    Memo1->setEnabled(false);
    lv->addWidget(Memo1, 2);

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(0);
    ShelfLabel = new QLabel(QStringLiteral("Рабочая полка"), right);
    ShelfLabel->setObjectName(QStringLiteral("ShelfLabel"));
    // Fed from page titles: plain text, announced by its text.
    ShelfLabel->setTextFormat(Qt::PlainText);
    ShelfLabel->setMinimumHeight(24);
    ShelfLabel->setStyleSheet(QStringLiteral("QLabel{color:red;font-weight:bold;font-size:12pt;}"));
    rv->addWidget(ShelfLabel);
    WB4 = new WebView(right);
    WB4->setObjectName(QStringLiteral("WB4"));
    WB4->setAccessibleName(QStringLiteral("Рабочая полка"));
    rv->addWidget(WB4, 1);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    column->addWidget(split, 1);

    Pop6 = new QMenu(this);
    Pop6->setObjectName(QStringLiteral("Pop6"));
    Del6Item = MenuItem(Pop6, "Del6Item", QStringLiteral("Удалить заметку"));
    Del6Book = MenuItem(Pop6, "Del6Book", QStringLiteral("Удалить книгу с полки"));
    // Only Del6Book shows in the book list; ToolButton3Click and OpenShelfBook swap which delete
    // item is visible.
    Del6Item->setVisible(false);

    ShelfMenu = new QMenuBar(this);
    ShelfMenu->setObjectName(QStringLiteral("ShelfMenu"));
    ShelfMenu->setNativeMenuBar(false);
    QMenu* file = ShelfMenu->addMenu(QStringLiteral("Файл"));
    OpenListMen = MenuItem(file, "OpenListMen", QStringLiteral("Открыть список книг"));
    file->addSeparator();
    CreaNamMen = MenuItem(file, "CreaNamMen", QStringLiteral("Вставить закладку"));
    OpenNamMen = MenuItem(file, "OpenNamMen", QStringLiteral("Перейти к закладке"));
    file->addSeparator();
    CreanotMain = MenuItem(file, "CreanotMain", QStringLiteral("Создать заметку"));
    SaveNotMain = MenuItem(file, "SaveNotMain", QStringLiteral("Сохранить заметку"));
    SaveAllMain = MenuItem(file, "SaveAllMain", QStringLiteral("Сохранить все заметки"));
    QMenu* help = ShelfMenu->addMenu(QStringLiteral("Справка"));
    // Each help item opens its page through showHelp, which first returns the panel to the book
    // list.
    const std::pair<const char*, const char*> pages[] = {
        {"N15", "help/shelf.htm"}, {"N9", "help/HelpExe.htm"}, {"N10", "help/HelpLibrary.htm"}};
    const QString captions[] = {QStringLiteral("Справка: Рабочая полка"),
                                QStringLiteral("Справка: Программа  Dedeved"),
                                QStringLiteral("Справка: Кодекслит")};
    for (int i = 0; i < 3; ++i) {
        const QString page = QLatin1String(pages[i].second);
        connect(MenuItem(help, pages[i].first, captions[i]), &QAction::triggered, this,
                command([this, page] { showHelp(page); }));
    }
    // About is passed on as the base panel's aboutRequested signal instead of being handled here.
    connect(MenuItem(help, "N16", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);
}

void ShelfPanel::connectControls() {
    // Connects one action to a member handler; the toolbar button and the menu item of each
    // command share the same handler.
    auto on = [this](QAction* a, void (ShelfPanel::*handler)()) {
        connect(a, &QAction::triggered, this, command([this, handler] { (this->*handler)(); }));
    };
    on(ToolButton3, &ShelfPanel::ToolButton3Click);
    on(OpenListMen, &ShelfPanel::ToolButton3Click);
    on(CreaNotTB, &ShelfPanel::CreaNoteClick);
    on(CreanotMain, &ShelfPanel::CreaNoteClick);
    on(SaveNote, &ShelfPanel::SaveNoteClick);
    on(SaveNotMain, &ShelfPanel::SaveNoteClick);
    on(SaveAllTB, &ShelfPanel::SaveAllNotesClick);
    on(SaveAllMain, &ShelfPanel::SaveAllNotesClick);
    on(CreaNamTB, &ShelfPanel::CreaNameClick);
    on(CreaNamMen, &ShelfPanel::CreaNameClick);
    on(OpenNamTB, &ShelfPanel::OpenNameClick);
    on(OpenNamMen, &ShelfPanel::OpenNameClick);
    on(Del6Item, &ShelfPanel::Del6ItemClick);
    on(Del6Book, &ShelfPanel::Del6BookClick);
    // Undo acts only on the note editor and only when its document has something to undo.
    connect(UndoShelf, &QAction::triggered, this, [this] {
        if (Memo1->document()->isUndoAvailable())
            Memo1->undo();
    });
    connect(FindShelf, &QAction::triggered, this, [this] { WB4->ShowFindDialog(); });
    connect(HelpShelf, &QAction::triggered, this,
            command([this] { showHelp(QStringLiteral("help/shelf.htm")); }));
    connect(ListView6, &QTreeWidget::itemClicked, this,
            command([this](QTreeWidgetItem* item) { ListView6Click(item); }));
    // A right-click makes the row under the cursor current so the delete items act on it; on empty
    // space the menu still opens and the earlier current row stays.
    connect(ListView6, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (QTreeWidgetItem* item = ListView6->itemAt(p))
            ListView6->setCurrentItem(item);
        Pop6->popup(ListView6->viewport()->mapToGlobal(p));
    });
    // A finished page load refreshes the label and, in notes mode, the notes list.
    connect(WB4, &WebView::DownloadComplete, this,
            [this] { runCommand(dlg, [this] { WB4DownloadComplete(); }); });
    // Double-click in the note editor makes a note.
    Memo1->viewport()->installEventFilter(this);
    // The note is saved when the focus leaves the panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null widget counts as outside, so focus leaving the application's widgets altogether
        // also saves the note.
        const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (inside(old) && !inside(now))
            runCommand(dlg, [this] { SaveNoteClick(); });
    });
}

bool ShelfPanel::eventFilter(QObject* watched, QEvent* event) {
    // The double click is consumed so the editor does not handle it as well; other events go to
    // the base filter.
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        runCommand(dlg, [this] { CreaNoteClick(); });
        return true;
    }
    return Panel::eventFilter(watched, event);
}

void ShelfPanel::deferredStart() {
    // The list is filled only when the shelf folder already exists; the help page is shown in any
    // case.
    if (QFileInfo(st.path(QStringLiteral("shelf"))).isDir())
        FillShelfList();
    showPage(WB4, QStringLiteral("help/shelf.htm"));
}

void ShelfPanel::activate(PanelId) {
    // The note of a shelf book looks like the notes.
    ApplyTextLook(Memo1, NotesTextLook(st.settings));
    const QString shelf = st.path(QStringLiteral("shelf"));
    // The folder is created and marked hidden only when it did not exist, so an existing folder's
    // attributes are left alone.
    if (!QFileInfo(shelf).isDir() && QDir().mkpath(shelf))
        HiddenAttribute::setHidden(shelf);
}

void ShelfPanel::leave() {
    // Leaving the panel, saving and shutting down all write the editor's text into the current
    // note, and nothing more.
    SaveNoteClick();
}

void ShelfPanel::save() {
    SaveNoteClick();
}

void ShelfPanel::shutdown() {
    SaveNoteClick();
}

QString ShelfPanel::bookFile() const {
    // ShelfBookPath is the relative path from the book row, "shelf\" plus the file name, resolved
    // by st.path on each call.
    return st.path(ShelfBookPath);
}

void ShelfPanel::writeBook() {
    // The whole book is written from the lines in memory, so changes made to the file elsewhere
    // since it was opened are written over.
    TextFile::writeLines(bookFile(), ShelfBookLines);
}

// The book list.

void ShelfPanel::FillShelfList() {
    // Painting is held off while rows are removed and added.
    ListView6->setUpdatesEnabled(false);
    ListView6->clear();
    // shelfBooks first finishes or drops interrupted copies, so the list shows only complete
    // books.
    for (const QString& name : ShelfBook::shelfBooks(st.path(QStringLiteral("shelf")))) {
        auto* row = new QTreeWidgetItem(ListView6);
        row->setText(0, name);
        row->setIcon(0, rowImage(this, 0));
        // Column 1 holds the path that OpenShelfBook later resolves with st.path.
        row->setText(1, QStringLiteral("shelf\\") + name);
    }
    ListView6->setUpdatesEnabled(true);
}

void ShelfPanel::CopyToShelfClick(const QString& title, const QString& path) {
    // Saved first so the editor's text reaches the old copy before it is replaced.
    SaveNoteClick();
    const QString shelf = st.path(QStringLiteral("shelf"));
    const QString name = ShelfBook::shelfName(title);
    // The open book is replaced: what is in memory must not be written over the new copy.
    if (!name.isEmpty() && !ShelfBookPath.isEmpty() &&
        QFileInfo(bookFile()) == QFileInfo(shelf + u'/' + name + QStringLiteral(".htm"))) {
        // With the anchor cleared SaveNoteClick does nothing, and the cleared lines hold nothing
        // of the old copy.
        CurrentNoteAnchor.clear();
        ShelfBookLines.clear();
    }
    // An empty stored path skips the copy, but the list is still shown again.
    const QString source = st.storedPath(path);
    if (!source.isEmpty())
        ShelfBook::copyToShelf(shelf, title, source);
    ToolButton3Click();
}

void ShelfPanel::ToolButton3Click() {
    SaveNoteClick();
    ListView6->headerItem()->setText(0, QStringLiteral("Книги"));
    // Switching to the book list leaves ShelfBookPath and the loaded lines as they are; only the
    // mode and the visible controls change.
    mode_ = Mode::BookList;
    Del6Item->setVisible(false);
    Del6Book->setVisible(true);
    FillShelfList();
    ShelfLabel->setText(QStringLiteral("  Рабочая полка"));
    Memo1->setEnabled(false);
}

void ShelfPanel::ListView6Click(QTreeWidgetItem* item) {
    SaveNoteClick();
    if (!item)
        return;
    // Book rows hold "shelf\" plus the file name, and note rows hold the book path plus "#LsK".
    const QString path = item->text(1);
    const qsizetype hash = path.indexOf(u'#');
    // A book row's path has no "#", so SaveNoteClick stays idle until a note row is chosen.
    CurrentNoteAnchor = hash >= 0 ? path.mid(hash) : path;
    if (notesMode())
        ShowBookNote(item);
    else
        OpenShelfBook(path);
}

void ShelfPanel::OpenShelfBook(const QString& path) {
    const QString file = st.path(path);
    const bool exists = QFileInfo(file).isFile();
    // A missing file is not navigated to and gives an empty book, though the panel still switches
    // to notes mode.
    if (exists)
        WB4->Navigate(file);
    ListView6->headerItem()->setText(0, QStringLiteral("Цитаты"));
    ShelfBookPath = path;
    // The lines are read here, before the page finishes loading, so the notes list built on load
    // sees them.
    ShelfBookLines = exists ? TextFile::readLines(file) : QStringList();
    mode_ = Mode::BookNotes;
    Del6Item->setVisible(true);
    Del6Book->setVisible(false);
    Memo1->clear();
    Memo1->setEnabled(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ShelfPanel::WB4DownloadComplete() {
    // The label holds two blanks and the page title; SaveAllNotesClick uses this text as the
    // export label.
    ShelfLabel->setText(QStringLiteral("  ") + WB4->Title());
    if (notesMode())
        FillBookNoteList();
}

void ShelfPanel::Del6BookClick() {
    QTreeWidgetItem* row = ListView6->currentItem();
    // Acts only on a row that is both current and selected.
    if (!row || !row->isSelected())
        return;
    const QString file = st.path(row->text(1));
    // The open book goes: nothing of it may be written back.
    if (QFileInfo(file) == QFileInfo(bookFile())) {
        // With the anchor cleared, SaveNoteClick does nothing for this book.
        CurrentNoteAnchor.clear();
        ShelfBookLines.clear();
    }
    FileOperationDialogs ui(dlg, this);
    // Holding Shift deletes the file outright instead of sending it to the trash.
    const bool toTrash = !(QApplication::keyboardModifiers() & Qt::ShiftModifier);
    const int result = FileOperation::run(FileOperation::Op::Delete, {file}, {}, ui, toTrash);
    if (result == FileOperation::Aborted)
        dlg.warning(QStringLiteral("Выполнение прервано пользователем"));
    else if (result == FileOperation::Failed)
        dlg.warning(
            QStringLiteral("Ошибка операции\r\nВозможно файл используется другим приложением"));
    // The row is removed and the list refilled whatever the result, so a book that could not be
    // deleted appears again.
    delete row;
    FillShelfList();
}

void ShelfPanel::showHelp(const QString& page) {
    // Returning to the book list saves the note and leaves notes mode before the help page
    // replaces the book in the view.
    ToolButton3Click();
    showPage(WB4, page);
}

// Notes and the bookmark of the open book.

void ShelfPanel::FillBookNoteList() {
    ListView6->setUpdatesEnabled(false);
    ListView6->clear();
    QStringList hrefs;
    // The addresses are taken in link index order, the same indexes ShowBookNote later passes to
    // ClickLink.
    for (int i = 0, n = WB4->LinkCount(); i < n; ++i)
        hrefs << WB4->LinkHref(i);
    QList<QTreeWidgetItem*> rows;
    for (const ShelfBook::NoteRow& note :
         ShelfBook::noteRows(ShelfBookLines, hrefs, ShelfBookPath)) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, note.caption);
        row->setText(1, note.path);
        // The note whose anchor equals CurrentNoteAnchor gets the current-note picture, so a note
        // just created is marked once the page reloads.
        row->setIcon(0, rowImage(this, note.anchor == CurrentNoteAnchor ? 3 : 2));
        rows << row;
    }
    // Rows are built detached and added in one call.
    ListView6->addTopLevelItems(rows);
    ListView6->setUpdatesEnabled(true);
    ListView6->scrollToBottom();
}

QString ShelfPanel::selectedPassage(const QString& hint) {
    SaveNoteClick();
    // Without a loaded page or outside notes mode, empty is returned with no message, and the
    // callers then do nothing.
    if (!WB4->HasDocument() || !notesMode())
        return QString();
    const QString selection = WB4->SelectedText();
    // An empty selection shows the reminder with the caller's hint and is returned empty as well.
    if (selection.isEmpty())
        dlg.info(kSelectFirst + hint);
    return selection;
}

void ShelfPanel::CreaNoteClick() {
    const QString selection =
        selectedPassage(QStringLiteral("В окне браузера выделите текст книги, к которому создаётся "
                                       "заметка,\r\nи нажмите кнопку Создать заметку, повторно."));
    if (selection.isEmpty())
        return;
    // The editor is emptied before makeNote runs, whatever it returns.
    Memo1->clear();
    QString anchor;
    // The page's link count is passed so the new note's number follows the links already in the
    // document.
    switch (ShelfBook::makeNote(ShelfBookLines, selection, WB4->LinkCount(), &anchor)) {
    case ShelfBook::Made::NoPassage:
        return;
    case ShelfBook::Made::HasNote:
        dlg.info(QStringLiteral(
            "Заметка к данному тексту существует!\r\nДополните существующую заметку."));
        return;
    case ShelfBook::Made::Note:
        break;
    }
    // Written before the refresh so the reloaded page shows the new link; the load then refills
    // the list with the new note marked current.
    writeBook();
    CurrentNoteAnchor = anchor;
    WB4->Refresh();
}

void ShelfPanel::SaveNoteClick() {
    // Nothing is saved without a note anchor and an existing book file.
    if (!CurrentNoteAnchor.contains(u'#') || !QFileInfo(bookFile()).isFile())
        return;
    // The book is written only when the note's link and comment lines were found.
    if (ShelfBook::saveNote(ShelfBookLines, CurrentNoteAnchor,
                            ShelfBook::editorLines(Memo1->toPlainText())))
        writeBook();
}

void ShelfPanel::ShowBookNote(QTreeWidgetItem* item) {
    const QString caption = item->text(0);
    // The number before the comma is the link's index in the page, so clicking it scrolls the view
    // to the note; ListView6Click has already set CurrentNoteAnchor.
    WB4->ClickLink(caption.left(caption.indexOf(u',')).toInt());
    const qsizetype a = ShelfBook::findNoteLink(ShelfBookLines, CurrentNoteAnchor);
    Memo1->clear();
    // The editor is filled from the comment three lines below the link, each "^^" ending a line; a
    // note never saved shows empty.
    if (a >= 0 && a + 3 < ShelfBookLines.size())
        Memo1->setPlainText(ShelfBook::editorText(
            ShelfBook::noteLines(ShelfBook::commentOf(ShelfBookLines.at(a + 3)))));
    // Every row gets the note picture back before the clicked one is marked current.
    for (int i = 0; i < ListView6->topLevelItemCount(); ++i)
        ListView6->topLevelItem(i)->setIcon(0, rowImage(this, 2));
    item->setIcon(0, rowImage(this, 3));
    item->setSelected(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ShelfPanel::Del6ItemClick() {
    QTreeWidgetItem* row = ListView6->currentItem();
    if (!row || !notesMode())
        return;
    const QString path = row->text(1);
    // The anchor becomes the deleted note's, whose link no longer matches afterwards, so a later
    // SaveNoteClick finds no note to write.
    CurrentNoteAnchor = path.mid(path.indexOf(u'#'));
    if (!ShelfBook::deleteNote(ShelfBookLines, CurrentNoteAnchor))
        return;
    writeBook();
    // The page is not reloaded, yet the row goes: the page still links "#LsK", but the lines no
    // longer hold that note link, so noteRows skips it.
    FillBookNoteList();
}

void ShelfPanel::CreaNameClick() {
    const QString selection = selectedPassage(
        QStringLiteral("В окне браузера выделите текст книги, на который устанавливается "
                       "закладка,\r\nи нажмите кнопку Установить закладку, повторно."));
    if (selection.isEmpty())
        return;
    // The book is written and reloaded only when some line held the passage.
    if (ShelfBook::setBookmark(ShelfBookLines, selection)) {
        writeBook();
        WB4->Refresh();
    }
}

void ShelfPanel::OpenNameClick() {
    SaveNoteClick();
    if (!WB4->HasDocument() || !notesMode())
        return;
    WB4->ClickLink(0);
}

void ShelfPanel::SaveAllNotesClick() {
    if (!notesMode())
        return;
    const QString label = ShelfLabel->text();
    const QString name = ShelfBook::exportFileName(label);
    // The configured desktop folder is used when it is set, the user's desktop otherwise.
    const QString desktop = st.DesktopFolder.isEmpty() ? UserFolders::desktop() : st.DesktopFolder;
    // The label names the file, with "/" replaced, and also heads the export's first line.
    TextFile::writeLines(Paths::childPath(desktop, name),
                         ShelfBook::exportLines(ShelfBookLines, label, st.TodayText));
    dlg.info(QStringLiteral("Все заметки сохранены в файле:\r\n\"") + name +
             QStringLiteral("\"\r\nна рабочем столе."));
}
