/*
 * Builds and drives the editor panel: a plain-text widget with its toolbar, menu bar, context
 * menu, recent-files list and side panel, all working on one EditorDocument that holds the text,
 * its file, the modified flag and the find position. The widget holds the live text.
 * contentsChange only marks it stale; takeText copies it into the document before a find, replace
 * or save, and showDocument pushes the document's text back into the widget. Commands that replace
 * the text (new, open, a recent file, a page from elsewhere) first pass UnsavedTextPrompt, which
 * may save. They then load or clear, reset the undo store and refresh the caption and the recent
 * list. The find, replace and recent-file histories are read in deferredStart and written in
 * shutdown, and tick keeps the enabled state of the edit commands current.
 */
#include "EditorPanel.h"

#include "Dialogs.h"
#include "IoError.h"
#include "LpSettings.h"
#include "PanelKit.h"
#include "UndoStore.h"
#include "WaitCursor.h"
#include "WorkingFolders.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSessionManager>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The question UnsavedTextPrompt asks when the widget's modified flag is set; its Yes, No and
// Cancel answers lead to save, discard and stay.
const QString kUnsaved = QStringLiteral("Текст в редакторе не сохранён!\r\nСохранить?");

// Copies a list widget's row texts in row order, for saving the recent-files list and for
// rebuilding it through ::RememberEditorFile.
QStringList listItems(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

} // namespace

// The order of the build steps matters: EditBar exists only after buildToolbar, Memo3 must exist
// before buildMenus adds UndoPop to it, and connectCommands runs last because it connects to the
// widgets and actions that all the builders made.
EditorPanel::EditorPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanEditor"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Edit1PlanIm", QStringLiteral("  Редактор"), this));
    buildToolbar();
    column->addWidget(EditBar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addLayout(body, 1);

    auto* PanMemo = new QWidget(this);
    PanMemo->setObjectName(QStringLiteral("PanMemo"));
    auto* memoColumn = PanelColumn(PanMemo);
    MemoLabel = new QLabel(QStringLiteral("  Редактор"), PanMemo);
    MemoLabel->setObjectName(QStringLiteral("MemoLabel"));
    MemoLabel->setTextFormat(Qt::PlainText);
    MemoLabel->setMinimumHeight(22);
    MemoLabel->setCursor(Qt::PointingHandCursor);
    MemoLabel->setToolTip(QStringLiteral("Недавние файлы"));
    MemoLabel->setStyleSheet(QStringLiteral(
        "QLabel{color:navy;font-weight:bold;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e3d7b5);}"));
    // A mouse release on the caption label opens the recent-files list in eventFilter.
    MemoLabel->installEventFilter(this);
    memoColumn->addWidget(MemoLabel);
    Splitter3 = new QSplitter(Qt::Vertical, PanMemo);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    ListBox1 = new QListWidget(Splitter3);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Недавние файлы"));
    // Hidden until the caption label is clicked; a choice from the list or a click in the text
    // hides it again.
    ListBox1->setVisible(false);
    Memo3 = new QPlainTextEdit(Splitter3);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setAccessibleName(QStringLiteral("Текст редактора"));
    Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Custom policy so that EditPopPopup can set up the items of EditPop before it pops up at the
    // click point.
    Memo3->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sits on the viewport because the viewport, not the widget, receives the mouse
    // events; a click there moves the find position to the caret.
    Memo3->viewport()->installEventFilter(this);
    Splitter3->addWidget(ListBox1);
    Splitter3->addWidget(Memo3);
    // 97 pixels for the list and 600 for the text; stretch factor 1 on the text gives it all later
    // growth of the splitter.
    Splitter3->setSizes({97, 600});
    Splitter3->setStretchFactor(1, 1);
    memoColumn->addWidget(Splitter3, 1);
    body->addWidget(PanMemo, 1);

    buildSidePanel();
    body->addWidget(PanEditR);
    buildMenus();
    connectCommands();
}

EditorPanel::~EditorPanel() = default;

void EditorPanel::buildToolbar() {
    EditBar = new QToolBar(this);
    EditBar->setObjectName(QStringLiteral("EditBar"));
    EditBar->setIconSize(QSize(20, 20));
    // The buttons in order; a null member stands for a separator, and the two search fields
    // follow the buttons that use them.
    struct Button {
        // The EditorPanel member that receives the created action; a null pointer marks a
        // separator row and leaves the other fields unused.
        QAction* EditorPanel::*member;
        const char* name;
        const char* caption;
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const Button buttons[] = {
        {&EditorPanel::CreateTB, "CreateTB", "Создать файл", "document-new", QStyle::SP_FileIcon},
        {&EditorPanel::OpenTB, "OpenTB", "Открыть", "document-open", QStyle::SP_DialogOpenButton},
        {&EditorPanel::SaveTB, "SaveTB", "Сохранить", "document-save", QStyle::SP_DialogSaveButton},
        {&EditorPanel::SaveAsTB, "SaveAsTB", "Сохранить как текст", "document-save-as",
         QStyle::SP_FileDialogDetailedView},
        {&EditorPanel::SaveAsHtm, "SaveAsHtm", "Сохранить как Web-страницу", "text-html",
         QStyle::SP_FileLinkIcon},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {&EditorPanel::UndoEdit, "UndoEdit", "Отменить", "edit-undo", QStyle::SP_ArrowBack},
        {&EditorPanel::CutEdit, "CutEdit", "Вырезать", "edit-cut", QStyle::SP_DialogDiscardButton},
        {&EditorPanel::CopyEdit, "CopyEdit", "Копировать", "edit-copy",
         QStyle::SP_FileDialogNewFolder},
        {&EditorPanel::PasteEdit, "PasteEdit", "Вставить", "edit-paste",
         QStyle::SP_DialogApplyButton},
        {&EditorPanel::DelEdit, "DelEdit", "Удалить", "edit-delete", QStyle::SP_TrashIcon},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {&EditorPanel::FindEdit, "FindEdit", "Найти", "edit-find",
         QStyle::SP_FileDialogContentsView},
        {&EditorPanel::ReplaceEdit, "ReplaceEdit", "Заменить", "edit-find-replace",
         QStyle::SP_BrowserReload},
        {&EditorPanel::ReplaceAllEdit, "ReplaceAllEdit", "Заменить всё", "edit-select-all",
         QStyle::SP_DialogYesToAllButton},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {&EditorPanel::ScrollTB, "ScrollTB", "Перенос по словам", "format-justify-fill",
         QStyle::SP_ToolBarVerticalExtensionButton},
        {&EditorPanel::FontTB, "FontTB", "Шрифт", "preferences-desktop-font",
         QStyle::SP_FileDialogInfoView},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {&EditorPanel::ProTB, "ProTB", "Редактирование HTML", "code-context",
         QStyle::SP_FileDialogListView},
        {&EditorPanel::ToolButton18, "ToolButton18", "История глобальных действий", "view-history",
         QStyle::SP_FileDialogToParent},
        {&EditorPanel::GloUndoTB, "GloUndoTB", "Отменить последнее глобальное дейсвие",
         "edit-undo-history", QStyle::SP_MediaSeekBackward},
        {&EditorPanel::DeletingTB, "DeletingTB", "Удалить пустое пространство",
         "format-text-strikethrough", QStyle::SP_LineEditClearButton},
    };
    // Actions and widgets are added in table order, so the combo made right after Find or Replace
    // lands on the bar next to its button.
    for (const Button& b : buttons) {
        if (!b.member) {
            EditBar->addSeparator();
            continue;
        }
        // Stores the new action in the member that the table row names, so later code reaches it
        // as an ordinary field.
        this->*b.member =
            ToolAction(EditBar, b.name, QString::fromUtf8(b.caption), b.theme, b.fallback);
        if (b.member == &EditorPanel::FindEdit)
            FindCombo = searchField("FindCombo", QStringLiteral("Ввод текста для поиска"));
        else if (b.member == &EditorPanel::ReplaceEdit)
            ReplaceCombo = searchField("ReplaceCombo", QStringLiteral("Ввод текста для замены"));
    }
    // ScrollTB holds the word-wrap state; ProTB and ToolButton18 show the side panel's pages and
    // are kept mutually exclusive in connectCommands.
    for (QAction* a : {ScrollTB, ProTB, ToolButton18})
        a->setCheckable(true);
    // Replace becomes usable only after a successful Find (FindEditClick); resetSearch and a click
    // in the text disable it again. tick enables GloUndoTB and the clipboard buttons.
    ReplaceEdit->setEnabled(false);
    GloUndoTB->setEnabled(false);
    for (QAction* a : {CutEdit, CopyEdit, DelEdit, PasteEdit})
        a->setEnabled(false);
}

QComboBox* EditorPanel::searchField(const char* name, const QString& hint) {
    auto* combo = new QComboBox(EditBar);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // NoInsert keeps typed text out of the drop-down list; the lists change only through
    // RememberFindTexts after a Replace all.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(150);
    combo->setToolTip(hint);
    combo->setAccessibleName(hint);
    EditBar->addWidget(combo);
    return combo;
}

void EditorPanel::buildMenus() {
    EditMenu = new QMenuBar(this);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    // A non-native bar stays inside the panel even on platforms with a global menu bar.
    EditMenu->setNativeMenuBar(false);
    QMenu* file = EditMenu->addMenu(QStringLiteral("Файл"));
    CreaEdit = MenuItem(file, "CreaEdit", QStringLiteral("Создать"));
    OpEdit = MenuItem(file, "OpEdit", QStringLiteral("Открыть"));
    SavEdit = MenuItem(file, "SavEdit", QStringLiteral("Сохранить"));
    SavAsEdit = MenuItem(file, "SavAsEdit", QStringLiteral("Сохранить как текст"));
    SavAsHtm = MenuItem(file, "SavAsHtm", QStringLiteral("Сохранить как Web-сраницу"));
    QMenu* edit = EditMenu->addMenu(QStringLiteral("Правка"));
    UnEdit = MenuItem(edit, "UnEdit", QStringLiteral("Отменить"));
    CuEdit = MenuItem(edit, "CuEdit", QStringLiteral("Вырезать"));
    CopEdit = MenuItem(edit, "CopEdit", QStringLiteral("Копировать"));
    PasEdit = MenuItem(edit, "PasEdit", QStringLiteral("Вставить"));
    DeEdit = MenuItem(edit, "DeEdit", QStringLiteral("Удалить"));
    // These stay disabled until tick finds a selection or clipboard text.
    for (QAction* a : {CuEdit, CopEdit, DeEdit, PasEdit})
        a->setEnabled(false);
    QMenu* format = EditMenu->addMenu(QStringLiteral("Формат"));
    ScrollEdit = MenuItem(format, "ScrollEdit", QStringLiteral("Перенос по словам"));
    ScrollEdit->setCheckable(true);
    FontEdit = MenuItem(format, "FontEdit", QStringLiteral("Шрифт"));
    QMenu* service = EditMenu->addMenu(QStringLiteral("Сервис"));
    N43 = MenuItem(service, "N43", QStringLiteral("Удалить пустое пространство"));
    Web1 = MenuItem(service, "Web1", QStringLiteral("Переформатировать HTML"));
    QMenu* help = EditMenu->addMenu(QStringLiteral("Справка"));
    connect(MenuItem(help, "N21", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);

    EditPop = new QMenu(this);
    EditPop->setObjectName(QStringLiteral("EditPop"));
    UndoPop = MenuItem(EditPop, "UndoPop", QStringLiteral("Отменить"));
    // A widget shortcut on an action added to Memo3 makes Alt+Backspace undo only while the text
    // widget has the focus.
    UndoPop->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    UndoPop->setShortcutContext(Qt::WidgetShortcut);
    Memo3->addAction(UndoPop);
    EditPop->addSeparator();
    CutPop = MenuItem(EditPop, "CutPop", QStringLiteral("Вырезать"));
    CutPop->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    CopyPop = MenuItem(EditPop, "CopyPop", QStringLiteral("Копировать"));
    CopyPop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    InsPop = MenuItem(EditPop, "InsPop", QStringLiteral("Вставить"));
    InsPop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    DelPop = MenuItem(EditPop, "DelPop", QStringLiteral("Удалить"));
    EditPop->addSeparator();
    SelAllPop = MenuItem(EditPop, "SelAllPop", QStringLiteral("Выделить всё"));
    // From the ninth item on: the HTML commands, shown with the HTML side panel.
    extraPopItems_.append(EditPop->addSeparator());
    DelAllPop =
        MenuItem(EditPop, "DelAllPop", QStringLiteral("Удалить выделенное из всего текста"));
    extraPopItems_.append(DelAllPop);
    // Object names and captions of the three HTML insertion items; row i goes with insertions[i]
    // below.
    const std::pair<const char*, QString> extras[] = {
        {"AddParagraph1", QStringLiteral("Вставить разрыв строки html")},
        {"html3", QStringLiteral("Вставить пустую строку html")},
        {"AddLink", QStringLiteral("Вставить ссылку на таблицу стилей")},
    };
    // Created before the loop's items, so these two come ahead of the insertions in the popup.
    DelSpace1Pop = MenuItem(EditPop, "DelSpace1Pop", QStringLiteral("Удалить пустое пространство"));
    NameAutor = MenuItem(EditPop, "NameAutor", QStringLiteral("Название и автор"));
    extraPopItems_.append({DelSpace1Pop, NameAutor});
    // The three small insertions, while the editor is in front.
    const QString insertions[] = {QStringLiteral("</p>\r\n<p>"), QStringLiteral("<p></p>"),
                                  QStringLiteral("<link href=\"styles/theme.css\" "
                                                 "type=text/css rel=stylesheet>")};
    // The first AddLink action; HTML2 is inserted before it. If it stayed null, insertAction would
    // append HTML2 at the end.
    QAction* html2Before = nullptr;
    int n = 0;
    for (const auto& [name, caption] : extras) {
        QAction* a = MenuItem(EditPop, name, caption);
        extraPopItems_.append(a);
        // n runs 0, 1, 2 in step with extras, so the two arrays must keep the same length and
        // order.
        const QString text = insertions[n++];
        // Each lambda captures its own copy of the text; nothing is inserted unless the editor is
        // the active panel.
        connect(a, &QAction::triggered, this, [this, text] {
            if (st.ActivePanel == PanelId::Editor)
                Memo3->insertPlainText(text);
        });
        if (QLatin1String(name) == QLatin1String("AddParagraph1"))
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
        if (!html2Before && QLatin1String(name) == QLatin1String("AddLink"))
            html2Before = a;
    }
    HTML2 = new QAction(QStringLiteral("Переформатировать HTML"), EditPop);
    HTML2->setObjectName(QStringLiteral("HTML2"));
    EditPop->insertAction(html2Before, HTML2);
    extraPopItems_.append(HTML2);

    // Neither action is put in a menu or widget here; windowActions returns both to the caller.
    ScrollEdit1 = new QAction(QStringLiteral("ScrollEdit"), this);
    ScrollEdit1->setObjectName(QStringLiteral("ScrollEdit1"));
    ScrollEdit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    SelectAllMemos = new QAction(QStringLiteral("Выделить всё"), this);
    SelectAllMemos->setObjectName(QStringLiteral("SelectAllMemos"));
    SelectAllMemos->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
}

void EditorPanel::connectCommands() {
    // Every command handler is wrapped by Panel::command. A toolbar button, its menu item and its
    // popup item share one handler through the loops below.
    auto on = [this](QAction* a, auto handler) {
        connect(a, &QAction::triggered, this, command(std::move(handler)));
    };
    for (QAction* a : {CreateTB, CreaEdit})
        on(a, [this] { CreateTBClick(); });
    for (QAction* a : {OpenTB, OpEdit})
        on(a, [this] { OpenTBClick(); });
    for (QAction* a : {SaveTB, SavEdit})
        on(a, [this] { SaveTBClick(); });
    for (QAction* a : {SaveAsTB, SavAsEdit})
        on(a, [this] { SaveAs(false); });
    for (QAction* a : {SaveAsHtm, SavAsHtm})
        on(a, [this] { SaveAs(true); });
    // Undo runs only when the document has a step to undo.
    for (QAction* a : {UndoEdit, UnEdit, UndoPop})
        on(a, [this] {
            if (Memo3->document()->isUndoAvailable())
                Memo3->undo();
        });
    for (QAction* a : {CutEdit, CuEdit, CutPop})
        on(a, [this] { Memo3->cut(); });
    for (QAction* a : {CopyEdit, CopEdit, CopyPop})
        on(a, [this] { Memo3->copy(); });
    for (QAction* a : {PasteEdit, PasEdit, InsPop})
        on(a, [this] { Memo3->paste(); });
    // Removes only the selection; without one the call does nothing.
    for (QAction* a : {DelEdit, DeEdit, DelPop})
        on(a, [this] { Memo3->textCursor().removeSelectedText(); });
    on(SelAllPop, [this] { Memo3->selectAll(); });
    on(FindEdit, [this] { FindEditClick(); });
    on(ReplaceEdit, [this] { ReplaceEditClick(); });
    on(ReplaceAllEdit, [this] { ReplaceAllEditClick(); });
    // ScrollEdit's triggered only checks ScrollTB, whose toggled then runs setWordWrap. That calls
    // ScrollEdit->setChecked, which emits no triggered, so the two never loop.
    connect(ScrollTB, &QAction::toggled, this, [this](bool on) { setWordWrap(on); });
    connect(ScrollEdit, &QAction::triggered, this, [this](bool on) { ScrollTB->setChecked(on); });
    for (QAction* a : {FontTB, FontEdit})
        on(a, [this] { FontTBClick(); });
    // Checking one of the two buttons unchecks the other with its signals blocked, so the other's
    // handler does not hide the panel that is being shown. Unchecking hides the panel only when
    // the other button is off too.
    connect(ProTB, &QAction::toggled, this, [this](bool on) {
        if (on) {
            const QSignalBlocker block(ToolButton18);
            ToolButton18->setChecked(false);
            showSidePage(false);
        } else if (!ToolButton18->isChecked()) {
            PanEditR->setVisible(false);
        }
    });
    connect(ToolButton18, &QAction::toggled, this, [this](bool on) {
        if (on) {
            const QSignalBlocker block(ProTB);
            ProTB->setChecked(false);
            showSidePage(true);
        } else if (!ProTB->isChecked()) {
            PanEditR->setVisible(false);
        }
    });
    on(GloUndoTB, [this] { GloUndoTBClick(); });
    // Picking a history row loads that snapshot. The selection is cleared with signals blocked, so
    // the clearing does not re-enter this handler and the same row can be picked again.
    connect(ListUndo, &QTreeWidget::itemSelectionChanged, this, command([this] {
                const QList<QTreeWidgetItem*> chosen = ListUndo->selectedItems();
                if (chosen.isEmpty())
                    return;
                const int row = ListUndo->indexOfTopLevelItem(chosen.first());
                {
                    const QSignalBlocker block(ListUndo);
                    ListUndo->clearSelection();
                }
                loadSnapshot(row);
            }));
    connectTools();
    connect(ListBox1, &QListWidget::itemClicked, this, command([this] { ListBox1Click(); }));
    // A change of the text only marks it: the document takes the text when a command needs it.
    connect(Memo3->document(), &QTextDocument::contentsChange, this,
            [this] { textChanged_ = true; });
    // Editing either search text makes the next Find start at the top and disables Replace.
    connect(FindCombo, &QComboBox::editTextChanged, this, [this] { resetSearch(); });
    connect(ReplaceCombo, &QComboBox::editTextChanged, this, [this] { resetSearch(); });
    connect(Memo3, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        EditPopPopup();
        EditPop->popup(Memo3->mapToGlobal(p));
    });
    // Only while the editor is the active panel: moves the vertical scroll bar 23 steps down, then
    // saves as the Save button does.
    on(ScrollEdit1, [this] {
        if (st.ActivePanel != PanelId::Editor)
            return;
        QScrollBar* bar = Memo3->verticalScrollBar();
        bar->setValue(bar->value() + 23);
        SaveTBClick();
    });
    // Ctrl+A selects the editor's text, or in the service panel all rows of the focused view;
    // views without extended selection are left alone.
    on(SelectAllMemos, [this] {
        if (st.ActivePanel == PanelId::Editor) {
            Memo3->selectAll();
        } else if (st.ActivePanel == PanelId::Service) {
            // The file manager: every row of the list that has the focus.
            auto* list = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
            if (list && list->selectionMode() == QAbstractItemView::ExtendedSelection)
                list->selectAll();
        }
    });
    // The desktop's session end closes no window: ask here, or the text would be lost.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!modified())
            return;
        // When the session manager allows no interaction, nothing is asked and nothing is saved.
        if (manager.allowsInteraction()) {
            bool go = true;
            runCommand(dlg, [&] { go = closeQuery(); });
            // The prompt is over, so the manager is released; the shutdown is cancelled only when
            // closeQuery returns false, after Cancel or after a Yes whose save did not succeed.
            manager.release();
            if (!go)
                manager.cancel();
        }
    });
}

// The two window-wide shortcut actions built in buildMenus.
QList<QAction*> EditorPanel::windowActions() const {
    return {ScrollEdit1, SelectAllMemos};
}

// Start and end.

void EditorPanel::created() {
    // The panel starts empty and unmodified, with a new UndoStore in the undo subfolder of the
    // system folder; shutdown removes a working folder of that name.
    Memo3->clear();
    setModified(false);
    undo_ = std::make_unique<UndoStore>(st.systemFolder() + QStringLiteral("undo"));
}

void EditorPanel::deferredStart() {
    // Marks the look as applied, so saveSettings from now on writes the widget's font back instead
    // of skipping.
    ApplyTextLook(Memo3, EditorTextLook(st.settings));
    fontColor_ = st.settings.Font29;
    lookApplied_ = true;
    const QString root = st.ProgramFolder;
    // Adding items to an editable combo shows the first item, so both edit texts are cleared
    // afterwards and the fields start empty.
    FindCombo->addItems(WorkingFolders::LoadList(root, QStringLiteral("Find.txt")));
    ReplaceCombo->addItems(WorkingFolders::LoadList(root, QStringLiteral("Replace.txt")));
    FindCombo->setEditText(QString());
    ReplaceCombo->setEditText(QString());
    ListBox1->addItems(WorkingFolders::LoadList(root, QStringLiteral("EditMem.txt")));
}

void EditorPanel::activate(PanelId) {
    Memo3->setFocus();
}

// Shows the editor before asking, so the unsaved text is on screen while the question is open.
bool EditorPanel::closeQuery() {
    if (!modified())
        return true;
    Q_EMIT panelRequested(PanelId::Editor);
    return UnsavedTextPrompt();
}

void EditorPanel::saveSettings(LpSettings& s) const {
    // Until a look has been applied or chosen, the widget's default font must not overwrite the
    // stored settings.
    if (!lookApplied_)
        return;
    const QFont font = Memo3->font();
    s.Font28 = font.family();
    s.Font29 = fontColor_;
    // pointSize() is -1 for a font sized in pixels; the stored size is kept in that case.
    s.Font30 = font.pointSize() > 0 ? font.pointSize() : s.Font30;
    s.Font26 = font.italic();
    s.Font27 = font.bold();
}

void EditorPanel::shutdown() {
    if (st.ListsLoaded) {
        const QString root = st.ProgramFolder;
        step([&] {
            // Each history is written back under the same name deferredStart read it from in the
            // program folder.
            WorkingFolders::SaveList(root, QStringLiteral("Find.txt"), ComboItems(FindCombo), true);
        });
        step([&] {
            WorkingFolders::SaveList(root, QStringLiteral("Replace.txt"), ComboItems(ReplaceCombo),
                                     true);
        });
        step([&] {
            WorkingFolders::SaveList(root, QStringLiteral("EditMem.txt"), listItems(ListBox1),
                                     false);
        });
    }
    removeWorkingFolder(
        QStringLiteral("undo"),
        QStringLiteral("Временная папка редактора занята другой программой.\r\nЗакройте программу "
                       "которая использует папку undo!\r\nВременные файлы редактора автоматически "
                       "удаляются при закрытии программы Dedeved.\r\nНет нужды их редактировать!"));
}

// Enables paste from the clipboard's text, cut, copy and delete from the selection, and global
// undo when the history has rows. EditPopPopup copies these states to the popup.
void EditorPanel::tick() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    const bool paste = clip && clip->hasText();
    PasteEdit->setEnabled(paste);
    PasEdit->setEnabled(paste);
    const bool selection = Memo3->textCursor().hasSelection();
    for (QAction* a : {CutEdit, CopyEdit, DelEdit, DeEdit, CuEdit, CopEdit})
        a->setEnabled(selection);
    GloUndoTB->setEnabled(ListUndo->topLevelItemCount() > 0);
}

// The text and its state.

bool EditorPanel::modified() const {
    // Reads only the widget's flag, which the text document sets on every edit; setModified keeps
    // the document's copy the same.
    return Memo3->document()->isModified();
}

void EditorPanel::setModified(bool on) {
    Memo3->document()->setModified(on);
    doc_.setModified(on);
}

void EditorPanel::takeText() {
    // Copies the widget's text only when contentsChange marked it, so repeated Finds on an
    // unchanged text skip the copy.
    if (!textChanged_)
        return;
    // The raw text: the widget's plain text would turn no-break spaces into spaces.
    QString text = Memo3->document()->toRawText();
    // Raw text ends blocks with U+2029 and may hold U+2028; both become the "\n" that
    // EditorDocument expects between lines.
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    doc_.setText(std::move(text));
    textChanged_ = false;
}

void EditorPanel::showDocument() {
    Memo3->setPlainText(doc_.text());
    // setPlainText itself fires contentsChange; the mark is cleared afterwards because the
    // document already holds this text.
    textChanged_ = false;
}

void EditorPanel::showCaption() {
    // st.EditorFile is where SaveTBClick and SaveAs read the file back from.
    st.EditorFile = doc_.file();
    MemoLabel->setText(doc_.caption());
}

bool EditorPanel::UnsavedTextPrompt() {
    if (!modified())
        return true;
    // Cancel keeps the text and stops the caller; No drops the changes.
    switch (dlg.questionYesNoCancel(kUnsaved)) {
    case Dialogs::Answer::Cancel:
        return false;
    case Dialogs::Answer::No:
        return true;
    default:
        // Yes goes on only when the text is written: a cancelled or failed save keeps it.
        return SaveTBClick();
    }
}

bool EditorPanel::writeTo(const QString& file) {
    // Takes the latest text first. When runCommand reports failure, the modified flag stays set
    // and the caller gets false.
    takeText();
    if (!runCommand(dlg, [&] { doc_.saveTo(file); }))
        return false;
    setModified(false);
    return true;
}

bool EditorPanel::SaveTBClick() {
    // The document's file is refreshed from st.EditorFile; while there is none, Save acts as Save
    // As for a text file.
    doc_.setFile(st.EditorFile);
    if (doc_.file().isEmpty())
        return SaveAs(false);
    return writeTo(doc_.file());
}

bool EditorPanel::SaveAs(bool webPage) {
    doc_.setFile(st.EditorFile);
    // The dialog opens in the library root for an unnamed text, else in the folder of the current
    // file.
    const QString folder =
        doc_.file().isEmpty() ? st.LibraryRoot : QFileInfo(doc_.file()).absolutePath();
    const QString file =
        webPage ? dlg.saveFile(QStringLiteral("Web-страницы|*.htm"), QStringLiteral("htm"), folder)
                : dlg.saveFile(QStringLiteral("Текстовые файлы|*.txt|Web|*.htm"),
                               QStringLiteral("txt"), folder);
    // A cancelled dialog (empty name) writes nothing, yet the caption and recent list are still
    // refreshed and false is returned.
    bool written = false;
    if (!file.isEmpty()) {
        // Declining to replace an existing file returns at once, leaving the caption and the
        // recent list as they were.
        if (QFileInfo::exists(file) &&
            !dlg.questionOkCancel(QStringLiteral("Файл ") + QFileInfo(file).fileName() +
                                  QStringLiteral(" уже существует.") +
                                  QStringLiteral("\n\rВы хотите заменить его?")))
            return false;
        // saveTo sets the document's file only when the write succeeds, so showCaption then shows
        // the new name or the old one.
        written = writeTo(file);
    }
    showCaption();
    RememberEditorFile();
    return written;
}

bool EditorPanel::loadFile(const QString& file) {
    const bool loaded = runCommand(dlg, [&] {
        // The wait cursor shows only while the file is read.
        const WaitCursor wait;
        doc_.load(file);
    });
    if (!loaded) {
        // The text is already gone: it must not be saved over the file it came from.
        doc_.setText(QString());
        doc_.setFile(QString());
    }
    // Loaded or not, the widget, the modified flag and the caption are refreshed from the
    // document.
    showDocument();
    setModified(false);
    showCaption();
    return loaded;
}

// Ends with an empty, unnamed, unmodified text and a reset undo store; a cancelled prompt leaves
// everything unchanged.
void EditorPanel::CreateTBClick() {
    if (!UnsavedTextPrompt())
        return;
    doc_.setText(QString());
    doc_.setFile(QString());
    showDocument();
    setModified(false);
    showCaption();
    ResetUndoStore();
}

void EditorPanel::OpenTBClick() {
    if (!UnsavedTextPrompt())
        return;
    // The old text is cleared before the dialog opens, so a cancelled dialog leaves an empty,
    // unnamed text.
    doc_.setText(QString());
    showDocument();
    const QString file = dlg.openFile(
        QStringLiteral("Веб страницы|*.htm;*.html|Текстовые файлы|*.txt|Все файлы|*.*"), 1,
        doc_.file().isEmpty() ? st.LibraryRoot : QFileInfo(doc_.file()).absolutePath());
    if (file.isEmpty()) {
        doc_.setFile(QString());
        setModified(false);
        showCaption();
    } else {
        loadFile(file);
    }
    Memo3->setFocus();
    RememberEditorFile();
    ResetUndoStore();
}

void EditorPanel::ListBox1Click() {
    QListWidgetItem* item = ListBox1->currentItem();
    // Only a selected current row is opened; a row whose file no longer exists is reported and
    // removed instead.
    if (!item || !item->isSelected())
        return;
    if (!UnsavedTextPrompt())
        return;
    const QString file = item->text();
    if (QFileInfo(file).isFile()) {
        loadFile(file);
        ResetUndoStore();
    } else {
        dlg.info(QStringLiteral("Не нашёл файл ") + QFileInfo(file).fileName() +
                 QStringLiteral("!\r\nМожет быть его больше нет...\r\nЗапись в истории удаляю."));
        delete ListBox1->takeItem(ListBox1->row(item));
    }
    ListBox1->setVisible(false);
}

void EditorPanel::RememberEditorFile() {
    QStringList recent = listItems(ListBox1);
    // The list is rebuilt only when ::RememberEditorFile has added the document's file at the top.
    if (::RememberEditorFile(recent, doc_.file())) {
        ListBox1->clear();
        ListBox1->addItems(recent);
    }
}

void EditorPanel::openPage(const QString& file, const QString& selection) {
    // Without a page there is nothing to open, and the text stays as it is.
    if (file.isEmpty())
        return;
    if (modified()) {
        Q_EMIT panelRequested(PanelId::Editor);
        if (!UnsavedTextPrompt())
            return;
    }
    // Only the first 30 characters of the selection are searched for, case-sensitively, from the
    // start of the loaded text.
    const QString needle = selection.left(30);
    loadFile(file);
    // If resetting the undo store fails, the recent list stays as it is and the editor is not
    // brought to the front.
    if (!runCommand(dlg, [this] { ResetUndoStore(); }))
        return;
    RememberEditorFile();
    const qsizetype at = needle.isEmpty() ? -1 : doc_.text().indexOf(needle);
    // The caret is placed at the match start and the panel shown before ensureCursorVisible, so
    // the view scrolls to the match; the selection up to the needle's end is set afterwards.
    if (at >= 0) {
        QTextCursor cursor = Memo3->textCursor();
        cursor.setPosition(static_cast<int>(at));
        Memo3->setTextCursor(cursor);
        Q_EMIT panelRequested(PanelId::Editor);
        Memo3->ensureCursorVisible();
        cursor.setPosition(static_cast<int>(at + needle.size()), QTextCursor::KeepAnchor);
        Memo3->setTextCursor(cursor);
    } else {
        Q_EMIT panelRequested(PanelId::Editor);
    }
}

// Find and replace.

void EditorPanel::resetSearch() {
    // Also called on every edit of either search field.
    doc_.setSearchPos(0);
    ReplaceEdit->setEnabled(false);
}

void EditorPanel::FindEditClick() {
    // doc_.find searches from searchPos and returns an offset in the widget's text. The match
    // spans needle.size() characters because toLower keeps lengths. An empty needle returns -1 and
    // gets the not-found message.
    const QString needle = FindCombo->currentText();
    takeText();
    const qsizetype at = doc_.find(needle);
    if (at < 0) {
        dlg.info(QStringLiteral("Искомый текст ") + needle + QStringLiteral(" не найден!"));
        return;
    }
    Memo3->setFocus();
    QTextCursor cursor = Memo3->textCursor();
    cursor.setPosition(static_cast<int>(at));
    cursor.setPosition(static_cast<int>(at + needle.size()), QTextCursor::KeepAnchor);
    Memo3->setTextCursor(cursor);
    ReplaceEdit->setEnabled(true);
}

void EditorPanel::ReplaceEditClick() {
    QTextCursor cursor = Memo3->textCursor();
    // Replaces the current selection, the last match while Replace is enabled, then finds the next
    // match. The insertion marks the text changed, so FindEditClick's takeText picks it up.
    cursor.insertText(ReplaceCombo->currentText());
    Memo3->setTextCursor(cursor);
    FindEditClick();
    setModified(true);
}

void EditorPanel::ReplaceAllEditClick() {
    const QString find = FindCombo->currentText();
    const QString repl = ReplaceCombo->currentText();
    takeText();
    // Snapshots before and after the replacement go to the undo store, so the global undo can
    // return to either state.
    RecordUndoSnapshot(QStringLiteral("До замены ") + find + QStringLiteral(" на ") + repl);
    {
        const WaitCursor wait;
        // setPlainText moves the view back to the top; topLine and restoreTop keep the same first
        // visible line.
        const QString top = topLine();
        if (doc_.replaceAll(find, repl) > 0) {
            showDocument();
            restoreTop(top);
        }
        // The modified flag is set even when nothing was replaced.
        setModified(true);
        Memo3->setFocus();
        RecordUndoSnapshot(QStringLiteral("По замене ") + find + QStringLiteral(" на ") + repl);
    }
    QStringList finds = ComboItems(FindCombo);
    QStringList replaces = ComboItems(ReplaceCombo);
    // The combos are rebuilt only when the find text was new to the history.
    if (RememberFindTexts(finds, replaces, find, repl)) {
        SetComboItems(FindCombo, finds);
        SetComboItems(ReplaceCombo, replaces);
    }
}

bool EditorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == MemoLabel) {
            ListBox1->setVisible(true);
            ListBox1->setFocus();
        } else if (watched == Memo3->viewport()) {
            // The next Find starts at the caret (the selection's start).
            const int pos = Memo3->textCursor().selectionStart();
            // The widget counts each line break as one character, the CR LF text as two, so the
            // block number is added. Caret at 10 in the third line (block 2): 10 + 2 = 12.
            doc_.setSearchPos(pos + Memo3->document()->findBlock(pos).blockNumber());
            ReplaceEdit->setEnabled(false);
            ListBox1->setVisible(false);
        } else if (watched == Label16) {
            // Passes true when UndoPro is not the current page, the same value that ToolButton18
            // passes, so clicks switch between the two pages.
            showSidePage(EditPages->currentWidget() != UndoPro);
        }
    }
    // The event is passed on and never consumed, so the widgets still get their clicks.
    return Panel::eventFilter(watched, event);
}

// Look.

void EditorPanel::setWordWrap(bool on) {
    // While wrapping, the horizontal scroll bar is off. The menu's check mark follows the toolbar
    // state.
    Memo3->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    Memo3->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    ScrollEdit->setChecked(on);
}

void EditorPanel::FontTBClick() {
    QFont font = Memo3->font();
    QColor color = Memo3->palette().color(QPalette::Text);
    // A cancelled dialog changes neither font nor colour.
    if (!dlg.chooseFont(font, color))
        return;
    Memo3->setFont(font);
    QPalette pal = Memo3->palette();
    pal.setColor(QPalette::Text, color);
    Memo3->setPalette(pal);
    // Kept for saveSettings, which writes it as Font29; lookApplied_ lets that write happen.
    fontColor_ = WindowsColorValue(color);
    lookApplied_ = true;
}

void EditorPanel::EditPopPopup() {
    // The popup items take the states tick gave the toolbar buttons.
    CutPop->setEnabled(CutEdit->isEnabled());
    CopyPop->setEnabled(CopyEdit->isEnabled());
    InsPop->setEnabled(PasteEdit->isEnabled());
    DelPop->setEnabled(DelEdit->isEnabled());
    const QString selected = Memo3->textCursor().selectedText();
    // Selections up to 50 characters are quoted in the item's caption; longer ones get the generic
    // caption.
    DelAllPop->setText(selected.size() <= 50
                           ? QStringLiteral("Удалить \"") + selected +
                                 QStringLiteral("\" из всего текста")
                           : QStringLiteral("Удалить выделенное из всего текста"));
    // The HTML items of extraPopItems_ show only while the side panel is visible.
    const bool html = !PanEditR->isHidden();
    for (QAction* a : extraPopItems_)
        a->setVisible(html);
}
