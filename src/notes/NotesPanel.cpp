/*
 * Builds the notes panel: a folder tree of the notes root on the left, and on the right the list
 * of the selected folder's notes above a title line and a text editor, with menus and tool buttons
 * all routed to the click handlers. The open note is CurrentNoteFile with CurrentNoteTitle.
 * SaveTextClick writes the editor back to it and runs before the editor text or the open note is
 * replaced, and when the panel is left, saved or shut down. NoteTitleMode decides whether Enter in
 * the title line creates or renames, and editedPath_ ties an in-place list edit to the file it
 * renames.
 */
#include "NotesPanel.h"

#include "DateLine.h"
#include "Dialogs.h"
#include "FileOperation.h"
#include "FileOperationDialogs.h"
#include "FolderTree.h"
#include "HiddenAttribute.h"
#include "NotesStore.h"
#include "PanelKit.h"
#include "Paths.h"
#include "TextFile.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The colour first offered by the editor background dialog; ColorMem2Click then keeps the last
// chosen one in lastColor_.
const QString kCream = QStringLiteral("#fffbf0");

} // namespace

// The order matters: buildMenus wires the tool actions made in buildControls, and connectControls
// needs every widget and menu already made.
NotesPanel::NotesPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent), lastColor_(kCream) {
    setObjectName(QStringLiteral("PanNotes"));
    buildControls();
    buildMenus();
    connectControls();
}

void NotesPanel::buildControls() {
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Not1PlanIm", QStringLiteral("  Заметки"), this));
    NotCalender = new QLabel(this);
    NotCalender->setObjectName(QStringLiteral("NotCalender"));
    NotCalender->setAlignment(Qt::AlignRight);
    column->addWidget(NotCalender);

    CoolBar31 = new QToolBar(this);
    CoolBar31->setObjectName(QStringLiteral("CoolBar31"));
    CoolBar31->setIconSize(QSize(20, 20));
    // Each tool action is kept in a member so that buildMenus and connectControls can connect it
    // later.
    CreaTB = ToolAction(CoolBar31, "CreaTB", QStringLiteral("Создать заметку"),
                        QStyle::SP_FileDialogNewFolder);
    SaveText = ToolAction(CoolBar31, "SaveText", QStringLiteral("Сохранить заметку"),
                          QStyle::SP_DialogSaveButton);
    RenTB = ToolAction(CoolBar31, "RenTB", QStringLiteral("Переименовать заметку"),
                       QStyle::SP_FileDialogDetailedView);
    DelTB = ToolAction(CoolBar31, "DelTB", QStringLiteral("Удалить заметку"), QStyle::SP_TrashIcon);
    CoolBar31->addSeparator();
    TimeTB = ToolAction(CoolBar31, "TimeTB", QStringLiteral("Вставить дату и время"),
                        QStyle::SP_FileDialogInfoView);
    UndoNot = ToolAction(CoolBar31, "UndoNot", QStringLiteral("Отменить"), QStyle::SP_ArrowBack);
    CoolBar31->addSeparator();
    HelpTB =
        ToolAction(CoolBar31, "HelpTB", QStringLiteral("Справка"), QStyle::SP_DialogHelpButton);
    column->addWidget(CoolBar31);

    // Stretch factors give the tree one part of the width to three for the right side, and the
    // editor block two parts of the height to one for the list.
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("NotesSplit"));
    auto* left = new QWidget(split);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    lv->addWidget(TitleStrip("Not2PlanIm", QStringLiteral("  Заметки:"), left));
    ShellTreeView4 = new FolderTree(left);
    ShellTreeView4->setObjectName(QStringLiteral("ShellTreeView4"));
    ShellTreeView4->setAccessibleName(QStringLiteral("Заметки:"));
    // The tree's menu is shown by hand in connectControls, and drops land on its viewport, where
    // eventFilter accepts only drags from the note list.
    ShellTreeView4->setContextMenuPolicy(Qt::CustomContextMenu);
    ShellTreeView4->setAcceptDrops(true);
    ShellTreeView4->viewport()->setAcceptDrops(true);
    lv->addWidget(ShellTreeView4, 1);

    auto* right = new QSplitter(Qt::Vertical, split);
    // Column 0 holds a note's title and column 1 its file path; the handlers read a note's file
    // from column 1.
    ListView5 = new QTreeWidget(right);
    ListView5->setObjectName(QStringLiteral("ListView5"));
    ListView5->setAccessibleName(QStringLiteral("Список заметок"));
    ListView5->setRootIsDecorated(false);
    ListView5->setColumnCount(2);
    ListView5->setHeaderLabels({QStringLiteral("Тема"), QStringLiteral("Путь")});
    ListView5->setColumnWidth(0, 500);
    ListView5->setColumnWidth(1, 150);
    // Extended selection lets several notes be deleted or dragged to a folder at once.
    ListView5->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView5->setSortingEnabled(true);
    ListView5->sortByColumn(0, Qt::AscendingOrder);
    // With no edit triggers, a title is edited in place only through RenNotMemClick's editItem
    // call, which first records editedPath_.
    ListView5->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView5->setDragEnabled(true);
    // The list only starts drags; eventFilter handles them on the tree, and the drop is reported
    // as a copy so the list removes no rows itself.
    ListView5->setDragDropMode(QAbstractItemView::DragOnly);
    ListView5->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView5->setStyleSheet(QStringLiteral("QTreeWidget::item{border:1px solid #d8d8d8;}"
                                            "QTreeWidget::item:selected{background:#3465a4;"
                                            "color:white;}"));

    auto* bottom = new QWidget(right);
    auto* bv = new QVBoxLayout(bottom);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(0);
    bv->addWidget(TitleStrip("Not3PlanIm", QStringLiteral("  Редактор заметок"), bottom));
    NotLabel = new QLabel(QStringLiteral("  Заметки:"), bottom);
    NotLabel->setObjectName(QStringLiteral("NotLabel"));
    // Fed from folder names and titles: plain text, announced by its text.
    NotLabel->setTextFormat(Qt::PlainText);
    NotLabel->setStyleSheet(QStringLiteral("QLabel{color:navy;font-weight:bold;}"));
    bv->addWidget(NotLabel);
    NotEdit = new QLineEdit(bottom);
    NotEdit->setObjectName(QStringLiteral("NotEdit"));
    NotEdit->setAccessibleName(QStringLiteral("Название заметки"));
    bv->addWidget(NotEdit);
    Memo2 = new QPlainTextEdit(bottom);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("Текст заметки"));
    Memo2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    bv->addWidget(Memo2, 1);
    right->addWidget(ListView5);
    right->addWidget(bottom);
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 2);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    column->addWidget(split, 1);
}

void NotesPanel::buildMenus() {
    NotMenu = new QMenuBar(this);
    NotMenu->setObjectName(QStringLiteral("NotMenu"));
    NotMenu->setNativeMenuBar(false);
    QMenu* file = NotMenu->addMenu(QStringLiteral("Файл"));
    // Connects an action's trigger to a handler given as a member pointer, passed through command
    // like the panel's other user actions.
    auto on = [this](QAction* a, void (NotesPanel::*handler)()) {
        connect(a, &QAction::triggered, this, command([this, handler] { (this->*handler)(); }));
    };
    on(MenuItem(file, "CreateNotMen", QStringLiteral("Создать заметку")),
       &NotesPanel::CreateTextClick);
    on(MenuItem(file, "SaveNotMen", QStringLiteral("Сохранить заметку")),
       &NotesPanel::SaveTextClick);
    on(MenuItem(file, "RenameNotMen", QStringLiteral("Переименовать заметку")),
       &NotesPanel::RenameTextClick);
    on(MenuItem(file, "DeleteNotMen", QStringLiteral("Удалить заметку")),
       &NotesPanel::DelTextClick);
    file->addSeparator();
    on(MenuItem(file, "DateNotMen", QStringLiteral("Вставить дату и время")),
       &NotesPanel::InsDateClick);
    file->addSeparator();
    // The folder actions in the Файл menu first move focus to the tree; the same actions in the
    // tree's popup menu do not.
    connect(MenuItem(file, "Creamain", QStringLiteral("Создать папку заметок")),
            &QAction::triggered, this, command([this] {
                ShellTreeView4->setFocus();
                CreaNotesClick();
            }));
    connect(MenuItem(file, "DelMain", QStringLiteral("Удалить папку заметок")), &QAction::triggered,
            this, command([this] {
                ShellTreeView4->setFocus();
                DelNotesClick();
            }));
    QMenu* format = NotMenu->addMenu(QStringLiteral("Формат"));
    on(MenuItem(format, "FontMem2", QStringLiteral("Шрифт")), &NotesPanel::FontMem2Click);
    on(MenuItem(format, "ColorMem2", QStringLiteral("Цвет фона редактора")),
       &NotesPanel::ColorMem2Click);
    on(MenuItem(format, "DefaultMem2", QStringLiteral("Исходные параметры")),
       &NotesPanel::DefaultMem2Click);
    QMenu* help = NotMenu->addMenu(QStringLiteral("Справка"));
    on(MenuItem(help, "h112", QStringLiteral("Справка: Панель заметок")), &NotesPanel::HelpTBClick);
    // О программе goes straight to Panel's aboutRequested, without command.
    connect(MenuItem(help, "h113", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);

    PopNotes = new QMenu(this);
    PopNotes->setObjectName(QStringLiteral("PopNotes"));
    on(MenuItem(PopNotes, "CreaNotes", QStringLiteral("Создать папку заметок")),
       &NotesPanel::CreaNotesClick);
    on(MenuItem(PopNotes, "DelNotes", QStringLiteral("Удалить папку заметок")),
       &NotesPanel::DelNotesClick);

    NotesMenu = new QMenu(this);
    NotesMenu->setObjectName(QStringLiteral("NotesMenu"));
    on(MenuItem(NotesMenu, "CreaNotMen", QStringLiteral("Создать заметку")),
       &NotesPanel::CreateTextClick);
    on(MenuItem(NotesMenu, "RenNotMem", QStringLiteral("Переименовать заметку")),
       &NotesPanel::RenNotMemClick);
    on(MenuItem(NotesMenu, "DelNotMen", QStringLiteral("Удалить")), &NotesPanel::DelNotMenClick);

    // The tool buttons share the menu handlers. RenTB renames through the title line, while the
    // list menu's rename edits the row in place; UndoNot is connected in connectControls.
    on(CreaTB, &NotesPanel::CreateTextClick);
    on(SaveText, &NotesPanel::SaveTextClick);
    on(RenTB, &NotesPanel::RenameTextClick);
    on(DelTB, &NotesPanel::DelTextClick);
    on(TimeTB, &NotesPanel::InsDateClick);
    on(HelpTB, &NotesPanel::HelpTBClick);
}

void NotesPanel::connectControls() {
    // Undo is asked only when the editor's document has a step to undo.
    connect(UndoNot, &QAction::triggered, this, [this] {
        if (Memo2->document()->isUndoAvailable())
            Memo2->undo();
    });
    connect(ShellTreeView4, &QTreeWidget::itemClicked, this,
            command([this] { ShellTreeView4Click(); }));
    // On each expansion, the icons of all nodes of the tree are set again.
    connect(ShellTreeView4, &QTreeWidget::itemExpanded, this, [this] { resetImages(); });
    connect(ShellTreeView4, &QWidget::customContextMenuRequested, this,
            command([this](const QPoint& p) {
                // A right click on empty space shows no menu.
                QTreeWidgetItem* node = ShellTreeView4->itemAt(p);
                if (!node)
                    return;
                // The popup's folder path and node index go into the shared state, and the node is
                // selected and opened like a click, so the popup's actions work on that folder and
                // its notes are listed.
                st.PopupFolderPath = FolderTree::pathOf(node);
                st.PopupNodeIndex = ShellTreeView4->nodeIndex(node);
                ShellTreeView4->clearSelection();
                ShellTreeView4->setCurrentItem(node);
                node->setSelected(true);
                ShellTreeView4Click();
                PopNotes->popup(ShellTreeView4->viewport()->mapToGlobal(p));
            }));
    connect(ListView5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { NotesMenu->popup(ListView5->viewport()->mapToGlobal(p)); });
    connect(ListView5, &QTreeWidget::itemChanged, this,
            command([this](QTreeWidgetItem* row, int col) {
                // itemChanged fires for any change to a row. Only a change to column 0 of the row
                // whose path RenNotMemClick recorded counts as a rename; FillNoteList blocks
                // signals, so filling the list never reaches this.
                if (col == 0 && !editedPath_.isEmpty() && row->text(1) == editedPath_)
                    ListView5Edited(row);
            }));
    connect(NotEdit, &QLineEdit::returnPressed, this, command([this] { NotEditKeyPress(); }));
    // Double clicks in the editor, the Delete key and mouse releases in the list, and drags onto
    // the tree are all handled in eventFilter.
    Memo2->viewport()->installEventFilter(this);
    ListView5->installEventFilter(this);
    ListView5->viewport()->installEventFilter(this);
    ShellTreeView4->viewport()->installEventFilter(this);
}

bool NotesPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A double click in the editor starts a new note and is consumed, so it selects no word.
    if (watched == Memo2->viewport() && type == QEvent::MouseButtonDblClick) {
        runCommand(dlg, [this] { CreateTextClick(); });
        return true;
    }
    // Delete in the list removes the selected notes, like the list menu's Удалить, and the key
    // goes no further.
    if (watched == ListView5 && type == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        runCommand(dlg, [this] { DelNotMenClick(); });
        return true;
    }
    if (watched == ListView5->viewport() && type == QEvent::MouseButtonRelease) {
        // The list handles the release first (the click's selection), then the note opens.
        QMetaObject::invokeMethod(
            this, [this] { runCommand(dlg, [this] { ListView5MouseUp(); }); },
            Qt::QueuedConnection);
        // False lets the list still process the release itself.
        return false;
    }
    if (watched == ShellTreeView4->viewport()) {
        // Only drags that start in the note list are accepted over the tree; any other source is
        // refused.
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->source() == ListView5)
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        if (type == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->source() == ListView5) {
                QTreeWidgetItem* node = ShellTreeView4->itemAt(e->position().toPoint());
                // Ctrl held at the moment of the drop passes move as true to the drop handler.
                const bool move = e->modifiers() & Qt::ControlModifier;
                runCommand(dlg, [&] { ShellTreeView4DragDrop(node, move); });
                e->setDropAction(Qt::CopyAction); // the list removes nothing itself
                e->accept();
            }
            // A drop from another source is consumed too, so it never reaches the tree's own drop
            // handling.
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

QString NotesPanel::notesRoot() const {
    return st.path(QStringLiteral("notes"));
}

QString NotesPanel::selectedFolder() const {
    return ShellTreeView4->selectedPath();
}

QString NotesPanel::selectedCaption() const {
    QTreeWidgetItem* node = ShellTreeView4->selectedNode();
    return node ? node->text(0) : QString();
}

// The diary folder is recognised by its caption in the tree, not by its path.
bool NotesPanel::diarySelected() const {
    return selectedCaption() == NotesStore::kDiary;
}

// The diary note's title is built from today's date and the today text of the date line.
QString NotesPanel::diaryTitle() const {
    const QDate today = QDate::currentDate();
    return NotesStore::diaryTitle(today, BuildDateLine(today).todayText);
}

// Callers stop when this returns false; the warning names the rejected title.
bool NotesPanel::checkName(const QString& name) {
    if (NotesStore::isSafeName(name))
        return true;
    dlg.warning(QStringLiteral("Название ") + name +
                QStringLiteral(" недопустимо.\r\nНазвание не может содержать символы / и \\ и "
                               "не может быть . или .."));
    return false;
}

// One icon shows a closed folder normally and an open folder while the node is selected.
void NotesPanel::resetImages() {
    QIcon icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    icon.addPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
    for (QTreeWidgetItem* node : ShellTreeView4->nodes())
        node->setIcon(0, icon);
}

void NotesPanel::created() {
    Memo2->clear();
}

// When the notes root exists, the tree is rooted there and the second entry of nodes() is selected
// and opened, so a folder's notes are listed at start. With no root folder, only the look is
// applied.
void NotesPanel::deferredStart() {
    applyLook();
    const QString root = notesRoot();
    if (!QFileInfo(root).isDir())
        return;
    ShellTreeView4->setRoot(root);
    // The root node shows the caption Dedeved instead of the folder's own name; it is set again
    // after each refresh.
    ShellTreeView4->rootNode()->setText(0, QStringLiteral("Dedeved"));
    resetImages();
    const QList<QTreeWidgetItem*> nodes = ShellTreeView4->nodes();
    if (nodes.size() > 1) {
        ShellTreeView4->clearSelection();
        ShellTreeView4->setCurrentItem(nodes.at(1));
        nodes.at(1)->setSelected(true);
        ShellTreeView4Click();
    }
}

// Entering the panel makes sure the notes root and its Заметки folder exist. An already rooted
// tree is refreshed so a new Заметки folder shows; an unrooted one is rooted now.
void NotesPanel::activate(PanelId) {
    st.ActiveBookView = BookViewId::AfterNotes;
    const QString notes = notesRoot();
    // The hidden attribute is set only when the root is created here.
    if (!QFileInfo(notes).isDir() && QDir().mkpath(notes))
        HiddenAttribute::setHidden(notes);
    const QString defaultFolder = Paths::resolve(notes, QStringLiteral("Заметки"));
    if (!QFileInfo(defaultFolder).isDir()) {
        QDir().mkpath(defaultFolder);
        if (!ShellTreeView4->rootPath().isEmpty())
            ShellTreeView4->refresh();
    }
    if (ShellTreeView4->rootPath().isEmpty()) {
        ShellTreeView4->setRoot(notes);
        ShellTreeView4->rootNode()->setText(0, QStringLiteral("Dedeved"));
    }
    resetImages();
}

// Leaving, saving and shutting down all write the open note back through SaveTextClick.
void NotesPanel::leave() {
    SaveTextClick();
}

void NotesPanel::save() {
    SaveTextClick();
}

void NotesPanel::shutdown() {
    SaveTextClick();
}

void NotesPanel::showDateLine(const DateLine& line) {
    ShowDateLine(NotCalender, line);
}

void NotesPanel::applyLook() {
    ApplyTextLook(Memo2, NotesTextLook(st.settings));
}

// The folders and the list.

void NotesPanel::ShellTreeView4Click() {
    // The open note is saved before the list is refilled. CurrentNoteFile is not cleared, so the
    // editor stays bound to that note until another one is opened.
    SaveTextClick();
    FillNoteList();
    NotLabel->setText(QStringLiteral("  ") + selectedCaption());
    // In the diary folder the title line is filled in with today's diary title.
    if (diarySelected())
        NotEdit->setText(diaryTitle());
    else
        NotEdit->clear();
}

void NotesPanel::FillNoteList() {
    // Signals are blocked so that adding rows never triggers the itemChanged rename check. Updates
    // are off while the list is rebuilt, and with no folder selected the list stays empty.
    const QSignalBlocker quiet(ListView5);
    ListView5->setUpdatesEnabled(false);
    ListView5->clear();
    const QIcon image = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem*> rows;
    const QString folder = selectedFolder();
    if (!folder.isEmpty()) {
        for (const NotesStore::Note& note : NotesStore::listNotes(folder)) {
            auto* row = new QTreeWidgetItem;
            row->setText(0, note.title);
            row->setText(1, note.path);
            row->setIcon(0, image);
            // Editable is needed for editItem in RenNotMemClick to start an in-place rename.
            row->setFlags(row->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
            rows << row;
        }
    }
    ListView5->addTopLevelItems(rows);
    ListView5->setUpdatesEnabled(true);
}

void NotesPanel::ListView5MouseUp() {
    // The previous note is saved first. The current item may not be selected after the release,
    // for example after a Ctrl-click that deselected it, so the first selected row is used
    // instead; with no selection nothing opens.
    SaveTextClick();
    QTreeWidgetItem* row = ListView5->currentItem();
    if (!row || !row->isSelected()) {
        const QList<QTreeWidgetItem*> selected = ListView5->selectedItems();
        row = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!row)
        return;
    CurrentNoteTitle = row->text(0);
    NotLabel->setText(QStringLiteral("  ") + CurrentNoteTitle);
    Memo2->setPlainText(NotesStore::linesText(TextFile::readLines(row->text(1))));
    CurrentNoteFile = row->text(1);
}

// With no open note, nothing is written.
void NotesPanel::SaveTextClick() {
    if (CurrentNoteFile.isEmpty())
        return;
    NotesStore::saveNote(CurrentNoteFile, NotesStore::textLines(Memo2->toPlainText()));
}

// The editor is cleared and no note is current, so saves write nothing until a title is confirmed.
// In the diary folder the note is created at once under today's title with empty text; elsewhere
// the title line asks for a name and Enter creates it.
void NotesPanel::CreateTextClick() {
    SaveTextClick();
    Memo2->clear();
    CurrentNoteFile.clear();
    CurrentNoteTitle.clear();
    if (diarySelected()) {
        CreateNoteFromTitle();
        return;
    }
    NotEdit->setText(QStringLiteral("Новая заметка"));
    NotEdit->setFocus();
    NotEdit->selectAll();
    NotLabel->setText(QStringLiteral("  Введите название заметки и нажмите Enter"));
    NoteTitleMode = TitleMode::Create;
}

// Enter renames only after RenameTextClick has set Rename mode; that mode stays until
// CreateTextClick sets Create again.
void NotesPanel::NotEditKeyPress() {
    if (NoteTitleMode == TitleMode::Rename)
        RenameCurrentNote();
    else
        CreateNoteFromTitle();
}

// In the diary folder, the typed title is replaced by today's diary title before it is checked.
void NotesPanel::CreateNoteFromTitle() {
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    if (diarySelected())
        NotEdit->setText(diaryTitle());
    const QString title = NotEdit->text();
    if (!checkName(title))
        return;
    const QString target = NotesStore::notePath(folder, title);
    if (QFileInfo::exists(target) &&
        !dlg.questionOkCancel(QStringLiteral("Файл ") + title +
                              QStringLiteral(" уже существует.\n\rВы хотите заменить его?"))) {
        // The existing note's text is shown; no note is current, so it is written nowhere.
        CurrentNoteFile.clear();
        CurrentNoteTitle.clear();
        Memo2->setPlainText(NotesStore::linesText(TextFile::readLines(target)));
        return;
    }
    // The note is written with the editor's current text and becomes the open note, and the list
    // is refilled to show it.
    NotesStore::writeNote(target, NotesStore::textLines(Memo2->toPlainText()));
    CurrentNoteTitle = title;
    CurrentNoteFile = target;
    FillNoteList();
    NotLabel->setText(QStringLiteral("  ") + title);
}

// On Exists, a warning shows and nothing changes. Done moves the open note to the new title and
// file. Any other result keeps the old ones, but still refills the list and clears the title line.
void NotesPanel::RenameCurrentNote() {
    if (CurrentNoteFile.isEmpty())
        return;
    const QString title = NotEdit->text();
    if (!checkName(title))
        return;
    QString renamed;
    switch (NotesStore::renameNote(CurrentNoteFile, title, &renamed)) {
    case NotesStore::Renamed::Done:
        CurrentNoteTitle = title;
        CurrentNoteFile = renamed;
        break;
    case NotesStore::Renamed::Exists:
        dlg.warning(QStringLiteral("Заметка ") + title +
                    QStringLiteral(" уже существует\r\nИзмените название заметки"));
        return;
    default:
        break;
    }
    FillNoteList();
    NotLabel->setText(QStringLiteral("  ") + CurrentNoteTitle);
    NotEdit->clear();
}

// Needs an open note. It fills the title line with the note's title and switches Enter to
// renaming.
void NotesPanel::RenameTextClick() {
    if (CurrentNoteTitle.isEmpty())
        return;
    NotEdit->setText(CurrentNoteTitle);
    NotEdit->setFocus();
    NotEdit->selectAll();
    NotLabel->setText(QStringLiteral("  Введите новое название и нажмите Enter"));
    NoteTitleMode = TitleMode::Rename;
}

void NotesPanel::RenNotMemClick() {
    QTreeWidgetItem* row = ListView5->currentItem();
    if (!row)
        return;
    // The row's file path is recorded before editing, so the itemChanged handler knows which file
    // the new title belongs to.
    editedPath_ = row->text(1);
    ListView5->editItem(row, 0);
}

void NotesPanel::ListView5Edited(QTreeWidgetItem* row) {
    // editedPath_ is cleared first, so the row changes made here fail the itemChanged condition
    // and never re-enter this method. restore puts back the title taken from the old file name,
    // with signals blocked.
    const QString oldPath = editedPath_;
    editedPath_.clear();
    const QString title = row->text(0);
    const auto restore = [&] {
        const QSignalBlocker quiet(ListView5);
        row->setText(0, NotesStore::noteTitle(QFileInfo(oldPath).fileName()));
    };
    QString renamed;
    if (!checkName(title)) {
        restore();
    } else {
        switch (NotesStore::renameNote(oldPath, title, &renamed)) {
        case NotesStore::Renamed::Done: {
            const QSignalBlocker quiet(ListView5);
            row->setText(1, renamed);
            // If the renamed note is the open one, the open note follows it to the new file and
            // title.
            if (oldPath == CurrentNoteFile) {
                CurrentNoteFile = renamed;
                CurrentNoteTitle = title;
            }
            break;
        }
        case NotesStore::Renamed::Exists:
            restore();
            dlg.warning(QStringLiteral("Заметка ") + title +
                        QStringLiteral(" уже существует\r\nИзмените название заметки"));
            break;
        default:
            restore();
            break;
        }
    }
    row->setSelected(false);
}

// Deletes the open note's file directly with QFile::remove after confirmation, without the trash
// option of the list's Удалить.
void NotesPanel::DelTextClick() {
    if (CurrentNoteFile.isEmpty())
        return;
    if (!dlg.questionOkCancel(QStringLiteral("Файл ") + CurrentNoteTitle +
                              QStringLiteral(" и все содержащиеся в нём записи будут безвозвратно "
                                             "удалены!\r\nПродолжить?")))
        return;
    QFile::remove(CurrentNoteFile);
    CurrentNoteFile.clear();
    CurrentNoteTitle.clear();
    Memo2->clear();
    FillNoteList();
}

// Deletes every selected note through FileOperation: to the trash, or for good when Shift is held.
// Whatever the result, the open note is dropped and the list refilled, since the open note may be
// among the deleted ones.
void NotesPanel::DelNotMenClick() {
    QStringList paths;
    for (QTreeWidgetItem* row : ListView5->selectedItems()) {
        paths << row->text(1);
        row->setSelected(false);
    }
    if (paths.isEmpty())
        return;
    FileOperationDialogs ui(dlg, this);
    const bool toTrash = !(QApplication::keyboardModifiers() & Qt::ShiftModifier);
    const int result = FileOperation::run(FileOperation::Op::Delete, paths, {}, ui, toTrash);
    if (result == FileOperation::Aborted)
        dlg.warning(QStringLiteral("Выполнение прервано пользователем"));
    else if (result == FileOperation::Failed)
        dlg.warning(
            QStringLiteral("Ошибка операции\r\nВозможно файл используется другим приложением"));
    // Cleared without saving, so the editor text is not written back to a deleted file.
    CurrentNoteFile.clear();
    CurrentNoteTitle.clear();
    Memo2->clear();
    FillNoteList();
    NotLabel->setText(QStringLiteral("  ") + selectedCaption());
}

// The new folder goes under the selected node, once its name passes checkName and is not already
// taken.
void NotesPanel::CreaNotesClick() {
    QTreeWidgetItem* parentNode = ShellTreeView4->selectedNode();
    if (!parentNode)
        return;
    bool ok = false;
    const QString name =
        dlg.inputLine(QStringLiteral("Cоздание папки"), QStringLiteral("Введите название папки."),
                      QStringLiteral("Новая папка"), &ok);
    if (!ok || !checkName(name))
        return;
    const QString parent = FolderTree::pathOf(parentNode);
    const QString path = Paths::childPath(parent, name);
    if (QFileInfo::exists(path)) {
        dlg.warning(QStringLiteral("Папка ") + name +
                    QStringLiteral(" существует\r\nИзмените название папки"));
        return;
    }
    QDir().mkpath(path);
    // After the refresh the parent is selected and expanded again, and the root caption and icons
    // are set again.
    ShellTreeView4->refresh();
    if (ShellTreeView4->selectPath(parent))
        ShellTreeView4->selectedNode()->setExpanded(true);
    ShellTreeView4->rootNode()->setText(0, QStringLiteral("Dedeved"));
    resetImages();
}

void NotesPanel::DelNotesClick() {
    QTreeWidgetItem* node = ShellTreeView4->selectedNode();
    if (!node)
        return;
    // The root folder of the tree can never be deleted from here.
    if (ShellTreeView4->rootSelected()) {
        dlg.warning(QStringLiteral("Удаление корневой папки в дереве папок, заблокировано!"));
        return;
    }
    const QString folder = FolderTree::pathOf(node);
    // The parent is selected before deleting, so the selection does not rest on the folder being
    // removed.
    ShellTreeView4->selectPath(FolderTree::pathOf(node->parent()));
    FileOperationDialogs ui(dlg, this);
    const bool toTrash = !(QApplication::keyboardModifiers() & Qt::ShiftModifier);
    const int result = FileOperation::run(FileOperation::Op::Delete, {folder}, {}, ui, toTrash);
    if (result == FileOperation::Aborted)
        dlg.warning(QStringLiteral("Выполнение прервано пользователем"));
    else if (result == FileOperation::Failed)
        dlg.warning(
            QStringLiteral("Ошибка операции\r\nВозможно файл используется другим приложением"));
    ShellTreeView4->refresh();
    ShellTreeView4->rootNode()->setText(0, QStringLiteral("Dedeved"));
    // After the refresh, the second entry of nodes() is selected when there is one, and the list
    // is refilled for whatever folder is selected then.
    const QList<QTreeWidgetItem*> nodes = ShellTreeView4->nodes();
    if (nodes.size() > 1) {
        ShellTreeView4->clearSelection();
        ShellTreeView4->setCurrentItem(nodes.at(1));
        nodes.at(1)->setSelected(true);
    }
    ShellTreeView4Click();
    resetImages();
}

void NotesPanel::ShellTreeView4DragDrop(QTreeWidgetItem* node, bool move) {
    // A drop outside any node does nothing. All selected notes go to the target folder, and the
    // list is refilled so it shows what the source folder now holds.
    if (!node)
        return;
    QStringList paths;
    for (QTreeWidgetItem* row : ListView5->selectedItems())
        paths << row->text(1);
    NotesStore::dropNotes(paths, FolderTree::pathOf(node), move);
    FillNoteList();
}

void NotesPanel::HelpTBClick() {
    const QString help = st.path(QStringLiteral("help/Notes.txt"));
    if (!QFileInfo(help).isFile()) {
        NotLabel->setText(QStringLiteral("  Справка не найдена: нет файла help\\Notes.txt"));
        return;
    }
    // The open note is saved, then the help text is shown with no note current, so later saves
    // never write the help text anywhere.
    SaveTextClick();
    Memo2->setPlainText(NotesStore::linesText(TextFile::readLines(help)));
    CurrentNoteFile.clear();
    CurrentNoteTitle.clear();
}

// The editor's look and the date stamp.

void NotesPanel::InsDateClick() {
    // The stamp goes in at the cursor position by rebuilding the whole text. setPlainText replaces
    // the document, so the editor's undo history starts afresh after a stamp.
    const QString stamp = NotesStore::dateStamp(QDateTime::currentDateTime(), QLocale::system());
    QString text = Memo2->toPlainText();
    text.insert(Memo2->textCursor().position(), stamp);
    Memo2->setPlainText(text);
}

void NotesPanel::FontMem2Click() {
    QFont font = Memo2->font();
    // The stored colour in Font22 seeds the dialog's colour, and the choice is stored back as a
    // Windows colour value.
    QColor color = WindowsColor(st.settings.Font22, Memo2->palette());
    if (!dlg.chooseFont(font, color))
        return;
    st.settings.Font21 = font.family();
    // A point size of zero or less, as for a font sized in pixels, keeps the stored size.
    st.settings.Font23 = font.pointSize() > 0 ? font.pointSize() : st.settings.Font23;
    st.settings.Font22 = WindowsColorValue(color);
    st.settings.Font24 = font.italic();
    st.settings.Font25 = font.bold();
    applyLook();
}

void NotesPanel::ColorMem2Click() {
    QColor color = lastColor_;
    if (!dlg.chooseColor(color))
        return;
    // The choice is remembered for the next dialog and stored in the settings as a Windows colour
    // value.
    lastColor_ = color;
    st.settings.Color2 = WindowsColorValue(color);
    applyLook();
}

void NotesPanel::DefaultMem2Click() {
    // Restores the editor's starting look: Tahoma 14, text colour 0, neither italic nor bold, and
    // the stored default background.
    st.settings.Color2 = 15793151;
    st.settings.Font21 = QStringLiteral("Tahoma");
    st.settings.Font23 = 14;
    st.settings.Font22 = 0;
    st.settings.Font24 = false;
    st.settings.Font25 = false;
    applyLook();
}
