// The editor's side panel PanEditR: the page of HTML tools (Word markup removal, heading tags,
// contents and head, reformatting, removal of blanks and of a selection), the page of the
// global history, and the chooser that saves the text into a section of the library.

#include "EditorPanel.h"

#include "EditorTools.h"
#include "FolderTree.h"
#include "HtmlReformat.h"
#include "PanelKit.h"
#include "UndoStore.h"
#include "WaitCursor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A command shown as a link with a small picture that lights up under the pointer.
QToolButton* linkButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    // In the hint, "\r" separators become "\n", so the tooltip shows the lines separately.
    if (!hint.isEmpty())
        b->setToolTip(QString(hint).replace(u'\r', u'\n'));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The small arrow icon in front of the caption.
    b->setIcon(parent->style()->standardIcon(QStyle::SP_ArrowRight));
    b->setIconSize(QSize(12, 12));
    b->setCursor(Qt::PointingHandCursor);
    // A navy underlined caption that turns dark red under the pointer makes the button look like a
    // link.
    b->setStyleSheet(QStringLiteral("QToolButton{color:navy;text-decoration:underline;}"
                                    "QToolButton:hover{color:#b00000;}"));
    // The width is fixed again at the end of buildToolsPage, from the caption's measured size.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool on,
                    const QString& hint = {}) {
    // A check box on the tools page with its initial state, whose tooltip is the hint or else the
    // caption itself.
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(on);
    // The narrow page may cut a long caption: the hint then shows it whole.
    c->setToolTip(hint.isEmpty() ? caption : QString(hint).replace(u'\r', u'\n'));
    return c;
}

QComboBox* levelList(QWidget* parent, const char* name, const QString& accessible) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setAccessibleName(accessible);
    // Levels 1 to 8, for the h1 to h8 heading tags.
    for (int i = 1; i <= 8; ++i)
        c->addItem(QString::number(i));
    // No level is chosen at first, so currentText is empty until the user picks one, and
    // ReplaceHeadClick then builds tags such as "<h>".
    c->setCurrentIndex(-1);
    return c;
}

} // namespace

void EditorPanel::buildSidePanel() {
    PanEditR = new QWidget(this);
    PanEditR->setObjectName(QStringLiteral("PanEditR"));
    // The width is fixed at 188 pixels, and the tools page sizes its fonts and captions to fit it.
    // The panel stays hidden until showSidePage.
    PanEditR->setFixedWidth(188);
    PanEditR->setVisible(false);
    auto* side = PanelColumn(PanEditR);
    Label16 = new QLabel(QStringLiteral("  Редактирование HTML"), PanEditR);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setMinimumHeight(22);
    Label16->setCursor(Qt::PointingHandCursor);
    Label16->setStyleSheet(QStringLiteral(
        "QLabel{color:navy;font-weight:bold;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e3d7b5);}"));
    // The caption is clickable, and its clicks reach this panel's eventFilter.
    Label16->installEventFilter(this);
    side->addWidget(Label16);
    EditPages = new QStackedWidget(PanEditR);
    EditPages->setObjectName(QStringLiteral("EditPages"));
    EditPro = new QWidget(EditPages);
    EditPro->setObjectName(QStringLiteral("EditPro"));
    UndoPro = new QWidget(EditPages);
    UndoPro->setObjectName(QStringLiteral("UndoPro"));
    auto* undoColumn = PanelColumn(UndoPro);
    ListUndo = new QTreeWidget(UndoPro);
    ListUndo->setObjectName(QStringLiteral("ListUndo"));
    ListUndo->setAccessibleName(QStringLiteral("История глобальных действий"));
    ListUndo->setHeaderHidden(true);
    // Column 0 holds a snapshot's caption and column 1 its file, as filled in by showUndoRows.
    ListUndo->setColumnCount(2);
    ListUndo->setColumnWidth(0, 150);
    ListUndo->setRootIsDecorated(false);
    ListUndo->setSelectionMode(QAbstractItemView::SingleSelection);
    undoColumn->addWidget(ListUndo);
    // Must run before buildSaveToLibrary, which reads EditPro's layout and connects BookName.
    buildToolsPage();
    EditPages->addWidget(EditPro);
    // EditPro is page 0 and UndoPro page 1. showSidePage switches between them by widget.
    EditPages->addWidget(UndoPro);
    side->addWidget(EditPages, 1);
    // The chooser goes into the same column, below EditPages, which it replaces while it is open.
    buildSaveToLibrary(side);
}

void EditorPanel::buildToolsPage() {
    // The page is 188 pixels wide: its captions take the small font.
    QFont small = EditPro->font();
    // The font is capped at 8 points: a smaller inherited size is kept, a larger one is reduced to
    // 8.
    small.setPointSizeF(std::min<qreal>(small.pointSizeF(), 8));
    EditPro->setFont(small);
    auto* column = new QVBoxLayout(EditPro);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(1);

    ReWord = linkButton(EditPro, "ReWord", QStringLiteral("Удалить html-код Word"),
                        QStringLiteral("Удаляет ненужные теги\rв html-коде созданном Word."));
    column->addWidget(ReWord);
    column->addWidget(new QLabel(QStringLiteral("Удалить:"), EditPro));
    PClass1 =
        checkBox(EditPro, "PClass1", QStringLiteral("теги <p class, <p style, <p align"), true);
    Span1 = checkBox(EditPro, "Span1", QStringLiteral("теги <span"), true);
    a1 = checkBox(EditPro, "a1", QStringLiteral("теги <a href, <a name"), true);
    Div1 = checkBox(EditPro, "Div1", QStringLiteral("теги <Div"), true);
    Table1 = checkBox(EditPro, "Table1", QStringLiteral("свойства таблиц"), false);
    img1 = checkBox(EditPro, "img1", QStringLiteral("Формат рисунков"), true);
    Html1 = checkBox(EditPro, "Html1", QStringLiteral("Вставить теги <html, </html"), true);
    for (QCheckBox* c : {PClass1, Span1, a1, Div1, Table1, img1, Html1})
        column->addWidget(c);
    column->addSpacing(8);

    auto* replaceRow = new QHBoxLayout;
    ReplaceHead = linkButton(EditPro, "ReplaceHead", QStringLiteral("Заменить теги"), {});
    HeadIn = levelList(EditPro, "HeadIn", QStringLiteral("Заменяемый уровень"));
    HeadOut = levelList(EditPro, "HeadOut", QStringLiteral("Новый уровень"));
    replaceRow->setSpacing(2);
    for (QComboBox* c : {HeadIn, HeadOut})
        c->setFixedWidth(40);
    replaceRow->addWidget(ReplaceHead);
    replaceRow->addWidget(HeadIn);
    replaceRow->addWidget(HeadOut);
    column->addLayout(replaceRow);
    R1 = new QRadioButton(QStringLiteral("<h на <h"), EditPro);
    R2 = new QRadioButton(QStringLiteral("<h на <p class=fr"), EditPro);
    R3 = new QRadioButton(QStringLiteral("<p class=fr на <p class=fr"), EditPro);
    R4 = new QRadioButton(QStringLiteral("<p class=fr на <h"), EditPro);
    // The group makes the four modes exclusive and numbers them 1 to 4 in the order of
    // ReplaceHeadClick's modes. That handler reads the buttons' checked states, not the group ids.
    auto* modes = new QButtonGroup(EditPro);
    int id = 1;
    for (QRadioButton* r : {R1, R2, R3, R4}) {
        r->setObjectName(QStringLiteral("R%1").arg(id));
        modes->addButton(r, id++);
        column->addWidget(r);
    }
    // Mode 1 is the default.
    R1->setChecked(true);
    column->addSpacing(8);

    auto* contentsTitle = new QLabel(QStringLiteral("Создание содержания"), EditPro);
    contentsTitle->setStyleSheet(QStringLiteral("QLabel{font-weight:bold;color:navy;}"));
    column->addWidget(contentsTitle);
    auto* contentsRow = new QHBoxLayout;
    contentsRow->setSpacing(0);
    CreaCont = linkButton(
        EditPro, "CreaCont", QStringLiteral("Создать"),
        QStringLiteral(
            "Создаёт содержание в виртуальной памяти\rВставляет возвратные гиперссылки в текст"));
    InsCont = linkButton(EditPro, "InsCont", QStringLiteral("Вставить"),
                         QStringLiteral("Вставляет готовое содержание\rв позицию курсора"));
    InsHead =
        linkButton(EditPro, "InsHead", QStringLiteral("<head>"),
                   QStringLiteral("Вставляет открывающие и закрывающие теги\r<html> и <head>"));
    for (QToolButton* b : {CreaCont, InsCont, InsHead}) {
        // Smaller icons let the three links fit on one row of the 188-pixel page.
        b->setIconSize(QSize(8, 8));
        contentsRow->addWidget(b);
    }
    contentsRow->addStretch();
    column->addLayout(contentsRow);
    Check1 =
        checkBox(EditPro, "Check1", QStringLiteral("Возврат до верха"), false,
                 QStringLiteral("Создать возвратные гиперссылки\rс возвратом к началу текста"));
    Check2 = checkBox(EditPro, "Check2", QStringLiteral("Автор и название вверху"), true,
                      QStringLiteral("Если имя автора и название находятся в первой,\rи второй "
                                     "строке текста, добавить информацию автоматически"));
    Check3 = checkBox(EditPro, "Check3", QStringLiteral("Вставить <head></head>"), true,
                      QStringLiteral("Вставить открывающие и закрывающие теги\r<html> и <head>, "
                                     "автоматически"));
    for (QCheckBox* c : {Check1, Check2, Check3})
        column->addWidget(c);
    column->addWidget(new QLabel(QStringLiteral("Автор:"), EditPro));
    BookAutor = new QLineEdit(EditPro);
    BookAutor->setObjectName(QStringLiteral("BookAutor"));
    BookAutor->setAccessibleName(QStringLiteral("Автор"));
    column->addWidget(BookAutor);
    column->addWidget(new QLabel(QStringLiteral("Название:"), EditPro));
    BookName = new QLineEdit(EditPro);
    BookName->setObjectName(QStringLiteral("BookName"));
    BookName->setAccessibleName(QStringLiteral("Название"));
    column->addWidget(BookName);
    // The style sheet's underline is left out of the size the buttons ask for: their whole
    // caption is to be read.
    for (QToolButton* b : {ReWord, ReplaceHead, CreaCont, InsCont, InsHead})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + b->iconSize().width() +
                         14);
}

void EditorPanel::connectTools() {
    // Connects an action's triggered signal or a tool button's clicked signal to the handler
    // wrapped by command(). A sender of any other type is left unconnected.
    auto on = [this](QObject* sender, auto handler) {
        if (auto* a = qobject_cast<QAction*>(sender))
            connect(a, &QAction::triggered, this, command(std::move(handler)));
        else if (auto* b = qobject_cast<QToolButton*>(sender))
            connect(b, &QToolButton::clicked, this, command(std::move(handler)));
    };
    // The toolbar button and two menu items share the whitespace removal.
    for (QAction* a : {DeletingTB, N43, DelSpace1Pop})
        on(a, [this] { DeletingTBClick(); });
    on(DelAllPop, [this] { DelAllPopClick(); });
    on(ReWord, [this] { ReWordClick(); });
    on(ReplaceHead, [this] { ReplaceHeadClick(); });
    on(CreaCont, [this] { CreaContClick(); });
    on(InsCont, [this] { InsContClick(); });
    on(InsHead, [this] { InsHeadClick(); });
    on(NameAutor, [this] { NameAutorClick(); });
    // Two menu entries share the page formatting.
    for (QAction* a : {Web1, HTML2})
        on(a, [this] { Web1Click(); });
}

QString EditorPanel::topLine() const {
    // The point (1,1) lies inside the viewport's top-left corner, so this gives the text of the
    // first visible line.
    return Memo3->cursorForPosition(QPoint(1, 1)).block().text();
}

void EditorPanel::restoreTop(const QString& top) {
    // The first occurrence in the whole text is used, so when the same line appears earlier, the
    // view goes to that earlier copy. An empty top line goes to the start.
    const qsizetype at = top.isEmpty() ? -1 : doc_.text().indexOf(top);
    // For example, a top line found at 120 puts the caret at 121. The cap at the text size keeps
    // the caret in range when the line ends the text.
    const int caret = at < 0 ? 0 : static_cast<int>(std::min(at + 1, doc_.text().size()));
    QTextCursor cursor = Memo3->textCursor();
    cursor.setPosition(caret);
    Memo3->setTextCursor(cursor);
    // Sets the scroll bar to the caret's block number, which brings that line back toward the top
    // of the view.
    Memo3->verticalScrollBar()->setValue(cursor.blockNumber());
}

void EditorPanel::runLineTool(const QString& before, const QString& after, bool skipEmpty,
                              const std::function<void(QStringList&)>& tool) {
    // Typing since the last command is taken into the document first, so the tool and both
    // snapshots see it.
    takeText();
    // Returns before any snapshot, so an empty text adds no history rows.
    if (skipEmpty && doc_.text().isEmpty())
        return;
    RecordUndoSnapshot(before);
    const WaitCursor wait;
    // Read before showDocument replaces the widget's text and resets its scroll position.
    const QString top = topLine();
    QStringList lines = EditorLines(doc_.text());
    tool(lines);
    doc_.setText(EditorTextOf(lines));
    showDocument();
    restoreTop(top);
    setModified(true);
    Memo3->setFocus();
    // Each tool therefore leaves two rows in the history, one before and one after, and either of
    // them can be returned to.
    RecordUndoSnapshot(after);
}

void EditorPanel::DeletingTBClick() {
    runLineTool(QStringLiteral("До удаления пустоты"), QStringLiteral("После удаления пустоты"),
                true, [](QStringList& lines) { CompactWhitespace(lines); });
}

void EditorPanel::DelAllPopClick() {
    const QTextCursor cursor = Memo3->textCursor();
    const QString selection = cursor.selectedText();
    // Nothing to remove: no snapshot is taken.
    if (selection.isEmpty())
        return;
    // A whole line selected: the lines emptied go too.
    const bool wholeLine = cursor.block().text().size() == selection.size();
    // A selection spanning lines is refused inside RemoveSelectionEverywhere, but the two
    // snapshots are still recorded.
    runLineTool(
        QStringLiteral("До удаления ") + selection, QStringLiteral("После удаления ") + selection,
        false, [&](QStringList& lines) { RemoveSelectionEverywhere(lines, selection, wholeLine); });
}

void EditorPanel::ReWordClick() {
    // Each check box on the page switches one group of passes in CleanWordMarkup.
    WordCleanOptions o;
    o.tables = Table1->isChecked();
    o.spans = Span1->isChecked();
    o.paragraphs = PClass1->isChecked();
    o.pictures = img1->isChecked();
    o.htmlFrame = Html1->isChecked();
    o.divs = Div1->isChecked();
    o.links = a1->isChecked();
    runLineTool(QStringLiteral("До удаления кода Word"), QStringLiteral("После удаления кода Word"),
                true, [&](QStringList& lines) { lines = CleanWordMarkup(lines, o); });
}

void EditorPanel::ReplaceHeadClick() {
    // The last radio button wins the test: R4 gives 4, R3 gives 3, R2 gives 2, and otherwise mode
    // 1 applies.
    const int mode = R4->isChecked() ? 4 : R3->isChecked() ? 3 : R2->isChecked() ? 2 : 1;
    const TagReplacement r =
        HeadingReplacement(mode, HeadIn->currentText(), HeadOut->currentText());
    runLineTool(TagReplacementCaption(r, false), TagReplacementCaption(r, true), false,
                [&](QStringList& lines) { ReplaceHeadingTags(lines, r); });
}

void EditorPanel::CreaContClick() {
    takeText();
    // Returns before any snapshot: a contents needs at least two lines, the author and title
    // lines.
    if (EditorLines(doc_.text()).size() < 2)
        return;
    ContentsOptions o;
    o.returnToTop = Check1->isChecked();
    o.authorAndTitle = Check2->isChecked();
    o.head = Check3->isChecked();
    // Copies that CreateContents may overwrite with the author and title it reads from the text.
    // They are shown in the fields afterwards.
    QString author = BookAutor->text();
    QString name = BookName->text();
    runLineTool(QStringLiteral("До создания содержания"),
                QStringLiteral("После создания содержания"), true,
                [&](QStringList& lines) { contents_ = CreateContents(lines, o, author, name); });
    BookAutor->setText(author);
    // Through the connection in buildSaveToLibrary, setting BookName also sets PageName.
    BookName->setText(name);
}

void EditorPanel::InsContClick() {
    // Nothing is inserted until Create has run in this session.
    if (!contents_)
        return;
    const int at = Memo3->textCursor().blockNumber();
    runLineTool(QStringLiteral("До вставки содержания"), QStringLiteral("После вставки содержания"),
                false, [&](QStringList& lines) {
                    // The contents go before the caret's line. A caret on block 5 inserts them at
                    // index 5. The clamp covers a caret past the last line.
                    const qsizetype pos = std::clamp<qsizetype>(at, 0, lines.size());
                    lines = lines.mid(0, pos) + *contents_ + lines.mid(pos);
                });
}

void EditorPanel::InsHeadClick() {
    // The field values are used as they stand, and either may be empty.
    const QString name = BookName->text();
    const QString author = BookAutor->text();
    runLineTool(QStringLiteral("До вставки <head></head>"),
                QStringLiteral("После вставки <head></head>"), false,
                [&](QStringList& lines) { InsertHead(lines, name, author); });
}

void EditorPanel::NameAutorClick() {
    takeText();
    QStringList lines = EditorLines(doc_.text());
    // The caret's line is taken as the author and the line below it as the title.
    const int at = Memo3->textCursor().blockNumber();
    if (!MarkAuthorAndTitle(lines, at))
        return;
    doc_.setText(EditorTextOf(lines));
    // This command edits the text without going through runLineTool and records no history rows.
    showDocument();
    // The caret at the end of the title line.
    QTextCursor cursor(Memo3->document()->findBlockByNumber(at + 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    Memo3->setTextCursor(cursor);
    Memo3->setFocus();
    setModified(true);
}

void EditorPanel::Web1Click() {
    runLineTool(QStringLiteral("До форматирования страницы"),
                QStringLiteral("После форматирования страницы"), false,
                [](QStringList& lines) { lines = ReformatEditorLines(lines); });
}

// The history of global actions.

void EditorPanel::RecordUndoSnapshot(const QString& caption) {
    // record returns true only when a row was added, and the list is redrawn only then.
    if (undo_->record(caption, doc_.text()))
        showUndoRows();
}

void EditorPanel::ResetUndoStore() {
    undo_->reset();
    showUndoRows();
}

void EditorPanel::showUndoRows() {
    // Blocks ListUndo's signals while its rows are rebuilt.
    const QSignalBlocker block(ListUndo);
    ListUndo->clear();
    const QIcon normal = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon current = style()->standardIcon(QStyle::SP_ArrowRight);
    const QList<UndoStore::Row>& rows = undo_->rows();
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(ListUndo, {rows[i].caption, rows[i].file});
        // The row at undo_->marked() gets the arrow icon. Every other row gets the file icon.
        item->setIcon(0, i == undo_->marked() ? current : normal);
    }
    // The global undo button works only while the history holds rows.
    GloUndoTB->setEnabled(!rows.isEmpty());
}

void EditorPanel::GloUndoTBClick() {
    const int row = undo_->stepBackRow();
    // A negative row means there is no step to go back to.
    if (row >= 0)
        loadSnapshot(row);
}

void EditorPanel::loadSnapshot(int row) {
    // The store marks the row as current and returns that snapshot's text, which replaces the
    // document.
    const QString text = undo_->jump(row);
    doc_.setText(text);
    showDocument();
    // The text now differs from the file: closing must ask.
    setModified(true);
    showUndoRows();
}

void EditorPanel::showSidePage(bool undoPage) {
    EditPages->setCurrentWidget(undoPage ? UndoPro : EditPro);
    // Showing a page also shows the whole side panel, which is hidden after buildSidePanel.
    PanEditR->setVisible(true);
}

// Save to the library: the file name field and the folder chooser over the side panel, which
// borrows the file manager's folder tree while it is open.

void EditorPanel::buildSaveToLibrary(QVBoxLayout* side) {
    // Below the tools, on the same page.
    auto* proColumn = static_cast<QVBoxLayout*>(EditPro->layout());
    auto* nameLabel = new QLabel(QStringLiteral("Имя файла (без расширения)"), EditPro);
    proColumn->addWidget(nameLabel);
    PageName = new QLineEdit(EditPro);
    PageName->setObjectName(QStringLiteral("PageName"));
    nameLabel->setBuddy(PageName);
    proColumn->addWidget(PageName);
    // The file name follows the book's name; the user may change it afterwards.
    connect(BookName, &QLineEdit::textChanged, PageName, &QLineEdit::setText);
    SaveHtm = new QPushButton(QStringLiteral("Сохранить в Vudozev"), EditPro);
    SaveHtm->setObjectName(QStringLiteral("SaveHtm"));
    SaveHtm->setFlat(true);
    proColumn->addWidget(SaveHtm);
    // The stretch keeps the tools and the save row at the top of the page.
    proColumn->addStretch(1);

    PanSav = new QWidget(PanEditR);
    PanSav->setObjectName(QStringLiteral("PanSav"));
    // The chooser stays hidden, and SaveHtm shows it in place of EditPages.
    PanSav->setVisible(false);
    auto* column = PanelColumn(PanSav);
    column->addWidget(new QLabel(QStringLiteral("  Выберите папку"), PanSav));
    treeHolder_ = new QWidget(PanSav);
    treeHolder_->setObjectName(QStringLiteral("PanSavTree"));
    auto* holderLayout = new QVBoxLayout(treeHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    // The folder tree is placed into this empty holder while the chooser is open, and LabSavClick
    // looks for it there.
    column->addWidget(treeHolder_, 1);
    auto* buttons = new QHBoxLayout;
    LabSav = new QPushButton(QStringLiteral("Сохранить"), PanSav);
    LabSav->setObjectName(QStringLiteral("LabSav"));
    LabCanc = new QPushButton(QStringLiteral("Отмена"), PanSav);
    LabCanc->setObjectName(QStringLiteral("LabCanc"));
    for (QPushButton* b : {LabSav, LabCanc}) {
        b->setFlat(true);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    side->addWidget(PanSav, 1);

    connect(SaveHtm, &QPushButton::clicked, this, [this] {
        // The chooser takes the place of the tools pages within the side column.
        PanSav->setVisible(true);
        EditPages->setVisible(false);
        Q_EMIT folderTreeWanted(treeHolder_);
    });
    connect(LabSav, &QPushButton::clicked, this, [this] { LabSavClick(); });
    connect(LabCanc, &QPushButton::clicked, this, [this] { closeSaveChooser(); });
}

void EditorPanel::closeSaveChooser() {
    PanSav->setVisible(false);
    EditPages->setVisible(true);
    // Hands the folder tree back once the chooser is closed, whether by saving or by cancelling.
    Q_EMIT folderTreeReturned();
}

void EditorPanel::LabSavClick() {
    auto* tree = treeHolder_->findChild<FolderTree*>();
    // When no tree is held, the node is null and the check below refuses the save.
    QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
    const QString name = PageName->text();
    // The name is checked first, then the chosen node, then the characters of the name.
    if (name.isEmpty()) {
        dlg.warning(QStringLiteral(
            "Отсутствует текст для имени файла!\r\nВведите имя файла в поле на правой панели!"));
        return;
    }
    // Only a node at level 2 of the folder tree is accepted.
    if (!node || FolderTree::level(node) != 2) {
        dlg.warning(QStringLiteral("В данной папке сохранять книги нельзя!\r\nВыберите раздел для "
                                   "сохранения книги!"));
        return;
    }
    // A typed name stays inside the section.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(u'\\')) {
        dlg.warning(QStringLiteral("Имя файла не может содержать \"/\" или \"\\\" и не может быть "
                                   "\".\" или \"..\".\r\nИзмените имя файла!"));
        return;
    }
    const QString folder = FolderTree::pathOf(node);
    // For example, the name "Book" in a section gives that section's path followed by "/Book.htm".
    // When the write fails, the chooser stays open, so the user can choose again.
    if (!writeTo(folder + u'/' + name + QStringLiteral(".htm")))
        return;
    showCaption();
    closeSaveChooser();
}
