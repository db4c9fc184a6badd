#include "BookTableModel.h"
#include "Cp1251.h"
#include "WebView.h"
#include "WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

QByteArray cp(const QString& text) {
    return Cp1251::encode(text);
}

class EditorWindowTest : public WindowTest {
protected:
    // Types the text into the widget key by key (Cyrillic included).
    static void type(QWidget* w, const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    QPlainTextEdit* memo() { return find<QPlainTextEdit>("Memo3"); }
    // Opens the book "Исход" in book view 1 and waits for the page. The Bible view's start
    // page comes first: its navigations also set the page address that commands read.
    void openExodus() {
        WebView* bible = view("WB3");
        ASSERT_TRUE(QTest::qWaitFor([&] { return bible->HasDocument(); }, 15000));
        selectSection(QStringLiteral("01,Раздел А"));
        const int row = rowOf(QStringLiteral("Исход"));
        ASSERT_GE(row, 0);
        QSignalSpy done(view("WB1"), &WebView::DocumentComplete);
        clickRow(row);
        ASSERT_TRUE(done.wait(15000));
    }
    // Selects a word of the page's paragraph as a user would with the mouse.
    void selectOnPage(WebView* web, int from, int to) {
        web->engineView()->page()->runJavaScript(
            QStringLiteral("var t=document.querySelector('p').firstChild,r=document.createRange();"
                           "r.setStart(t,%1);r.setEnd(t,%2);var s=getSelection();"
                           "s.removeAllRanges();s.addRange(r);")
                .arg(from)
                .arg(to));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !web->SelectedText().isEmpty(); }, 10000));
    }
};

TEST_F(EditorWindowTest, EditsABookPageSavesItAndStepsBackThroughReplaceAll) {
    buildLibrary();
    start();
    openExodus();
    const QString file = lib.path(QStringLiteral("01,Первый/01,Раздел А/b.htm"));
    selectOnPage(view("WB1"), 2, 8); // "сказал"

    action("HtmlEditor")->trigger();
    EXPECT_EQ(state().ActivePanel, PanelId::Editor);
    EXPECT_EQ(state().EditorFile, file);
    EXPECT_EQ(find<QLabel>("MemoLabel")->text(), QStringLiteral("  ") + file);
    EXPECT_EQ(memo()->textCursor().selectedText(), QStringLiteral("сказал"));
    EXPECT_FALSE(memo()->document()->isModified());

    // Typing over the selection, then Ctrl+S writes the lines back as 1251 with CR LF.
    type(memo(), QStringLiteral("молвил"));
    EXPECT_TRUE(memo()->document()->isModified());
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(memo()->document()->isModified());
    const QByteArray saved = lib.read(QStringLiteral("01,Первый/01,Раздел А/b.htm"));
    EXPECT_TRUE(saved.contains(cp(QStringLiteral("<p>И молвил слово</p>\r\n</body>\r\n"))));
    EXPECT_TRUE(saved.endsWith("</html>\r\n"));

    // Replace all: two snapshots; the global undo brings the text before it back.
    find<QComboBox>("FindCombo")->setEditText(QStringLiteral("СЛОВО"));
    find<QComboBox>("ReplaceCombo")->setEditText(QStringLiteral("Слово Божие"));
    action("ReplaceAllEdit")->trigger();
    EXPECT_TRUE(memo()->toPlainText().contains(QStringLiteral("И молвил Слово Божие")));
    auto* history = find<QTreeWidget>("ListUndo");
    ASSERT_EQ(history->topLevelItemCount(), 2);
    EXPECT_EQ(history->topLevelItem(0)->text(0), QStringLiteral("До замены СЛОВО на Слово Божие"));
    EXPECT_TRUE(lib.exists(QStringLiteral("system/undo/1.txt")));
    EXPECT_EQ(find<QComboBox>("FindCombo")->itemText(0), QStringLiteral("СЛОВО"));
    QTest::qWait(1100); // the once-a-second state refresh
    ASSERT_TRUE(action("GloUndoTB")->isEnabled());
    action("GloUndoTB")->trigger();
    EXPECT_TRUE(memo()->toPlainText().contains(QStringLiteral("И молвил слово")));

    // Find: case-insensitive, and the next one starts past the match.
    find<QComboBox>("FindCombo")->setEditText(QStringLiteral("МОЛВИЛ"));
    action("FindEdit")->trigger();
    EXPECT_EQ(memo()->textCursor().selectedText(), QStringLiteral("молвил"));
    EXPECT_TRUE(action("ReplaceEdit")->isEnabled());
    action("FindEdit")->trigger();
    EXPECT_EQ(dialogs.shown.last(), QStringLiteral("info: Искомый текст МОЛВИЛ не найден!"));

    // The close asks; Cancel keeps the window, Yes saves and closes.
    dialogs.answers = {Dialogs::Answer::Cancel};
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("question: Текст в редакторе не сохранён!\r\nСохранить?"));
    dialogs.answers = {Dialogs::Answer::Yes};
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(lib.read(QStringLiteral("01,Первый/01,Раздел А/b.htm"))
                    .contains(cp(QStringLiteral("<p>И молвил слово</p>"))));
    EXPECT_FALSE(lib.exists(QStringLiteral("system/undo")));
    EXPECT_EQ(lib.read(QStringLiteral("system/EditMem.txt")), cp(file + QStringLiteral("\r\n")));
    EXPECT_EQ(lib.read(QStringLiteral("system/Find.txt")), cp(QStringLiteral("СЛОВО\r\n")));
}

TEST_F(EditorWindowTest, NewTextSaveAsQuestionsAndAMissingRecentFile) {
    buildLibrary();
    lib.writeLines(QStringLiteral("system/EditMem.txt"), {lib.path(QStringLiteral("gone.htm"))});
    const QString existing = lib.write(QStringLiteral("old.txt"), "old\r\n");
    start();
    showPanel(PanelId::Editor);
    type(memo(), QStringLiteral("Новый\u00A0текст"));

    // An unnamed text runs Save as text: cancelled, nothing is written and the text stays
    // modified; then an existing name asks, and Cancel writes nothing.
    action("SaveTB")->trigger();
    EXPECT_TRUE(memo()->document()->isModified());
    dialogs.files = {existing};
    dialogs.answers = {Dialogs::Answer::Cancel};
    action("SaveAsTB")->trigger();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("question: Файл old.txt уже существует.\n\rВы хотите заменить его?"));
    EXPECT_EQ(lib.read(QStringLiteral("old.txt")), QByteArray("old\r\n"));
    EXPECT_TRUE(memo()->document()->isModified());

    // Save as web page to a new name: written without a question.
    const int questions = static_cast<int>(dialogs.shown.size());
    dialogs.files = {lib.path(QStringLiteral("new.htm"))};
    action("SaveAsHtm")->trigger();
    EXPECT_EQ(dialogs.shown.size(), questions);
    // A no-break space stays one (the widget's plain text would make it a space).
    EXPECT_EQ(lib.read(QStringLiteral("new.htm")), cp(QStringLiteral("Новый\u00A0текст\r\n")));
    EXPECT_FALSE(memo()->document()->isModified());

    // The recent files: the saved file on top; the missing one is reported and dropped.
    auto* recent = find<QListWidget>("ListBox1");
    ASSERT_EQ(recent->count(), 2);
    EXPECT_EQ(recent->item(0)->text(), lib.path(QStringLiteral("new.htm")));
    QTest::mouseClick(find<QLabel>("MemoLabel"), Qt::LeftButton);
    EXPECT_TRUE(recent->isVisible());
    const QRect gone = recent->visualItemRect(recent->item(1));
    QTest::mouseClick(recent->viewport(), Qt::LeftButton, {}, gone.center());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("info: Не нашёл файл gone.htm!\r\nМожет быть его больше "
                             "нет...\r\nЗапись в истории удаляю."));
    EXPECT_EQ(recent->count(), 1);
    EXPECT_FALSE(recent->isVisible());

    // Ctrl+X in the text cuts the selection and saves nothing; the window's "ScrollEdit" saves.
    QTextCursor cursor = memo()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
    memo()->setFocus();
    QTest::keyClick(memo(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(memo()->document()->toRawText(), QStringLiteral("Новый\u00A0текс"));
    EXPECT_EQ(lib.read(QStringLiteral("new.htm")), cp(QStringLiteral("Новый\u00A0текст\r\n")));
    action("ScrollEdit1")->trigger();
    EXPECT_EQ(lib.read(QStringLiteral("new.htm")), cp(QStringLiteral("Новый\u00A0текс\r\n")));

    // A save that fails says so and keeps the text and the modified flag; the close question's
    // Yes then keeps the window open rather than lose the text.
    state().EditorFile = lib.path(QStringLiteral("no/such/folder/x.htm"));
    type(memo(), QStringLiteral("!"));
    dialogs.shown.clear();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.first().startsWith(QStringLiteral("warning: ")));
    EXPECT_TRUE(memo()->document()->isModified());
    EXPECT_EQ(memo()->document()->toRawText(), QStringLiteral("Новый\u00A0текс!"));
    dialogs.answers = {Dialogs::Answer::Yes};
    EXPECT_FALSE(closeWindow());
    dialogs.answers = {Dialogs::Answer::No};
    ASSERT_TRUE(closeWindow());
}

TEST_F(EditorWindowTest, AddsTheOpenPageToTheTutorialsAndOpensItInTheEditor) {
    buildLibrary();
    lib.writeLines(QStringLiteral("system/Lp.ini"),
                   {QStringLiteral("[Panels]"), QStringLiteral("TB105=1"),
                    QStringLiteral("[Param]"), QStringLiteral("Font28=Arial")});
    start();
    openExodus();
    const QString file = lib.path(QStringLiteral("01,Первый/01,Раздел А/b.htm"));
    showPanel(PanelId::Tutorials);
    action("ToolButton24")->trigger();
    action("ToolButton24")->trigger(); // the same title again: no second row
    auto* list = find<QTreeWidget>("ListView2");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Исход"));
    // The list is written with the other settings, so a crash keeps them all.
    const QByteArray ini = lib.read(QStringLiteral("system/Lp.ini"));
    EXPECT_TRUE(ini.contains("Font28=Arial\r\n"));
    EXPECT_TRUE(ini.contains(cp(QStringLiteral("[Ap]\r\nItem0=Исход\r\nPath0=") + file)));

    // A click on the row shows the page in WB5; its editor button opens it in the editor.
    WebView* wb5 = view("WB5");
    QSignalSpy done(wb5, &WebView::DocumentComplete);
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(state().WB5Address, file);
    selectOnPage(wb5, 9, 14); // "слово"
    action("ToolButton17")->trigger();
    EXPECT_EQ(state().ActivePanel, PanelId::Editor);
    EXPECT_EQ(state().EditorFile, file);
    EXPECT_EQ(memo()->textCursor().selectedText(), QStringLiteral("слово"));
    ASSERT_TRUE(closeWindow());

    // Read back at the next start.
    dialogs.shown.clear();
    start();
    list = find<QTreeWidget>("ListView2");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), file);
    ASSERT_TRUE(closeWindow());
}

} // namespace
