/*
 * Drives the editor panel's page tools through the whole window. A text is put into Memo3, buttons
 * and actions are fired by object name, and the result is checked both in the memo and in the
 * captions of the ListUndo history. Each tool run here adds a before row and an after row to that
 * history. GloUndoTB steps back through the history one row per trigger, after a wait for the
 * once-a-second state refresh that enables it.
 */
#include "WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

namespace {

// A page as a word processor saves it: head, styled paragraphs, spans, Word fillers.
const QString kWordPage = QStringLiteral(
    "<html>\n<head>\n<meta content=\"text/html; charset=windows-1251\">\n"
    "<style>p.MsoNormal{margin:0}</style>\n</head>\n<body lang=RU>\n"
    "<div class=WordSection1>\n"
    "<p class=MsoNormal>Иоанн   Златоуст</p>\n"
    "<p class=MsoNormal align=center><span style='font-size:14pt'>Беседы</span></p>\n"
    "<h1>Беседа первая</h1>\n"
    "<p class=MsoNormal>Текст <o:p></o:p></p><p class=MsoNormal><o:p>&nbsp;</o:p></p>\n"
    "<h1>Беседа вторая</h1>\n"
    "<p class=MsoNormal>Ещё текст</p>\n</div>\n</body>\n</html>\n");

class EditorToolsWindowTest : public WindowTest {
protected:
    QPlainTextEdit* memo() { return find<QPlainTextEdit>("Memo3"); }
    // Returns the history captions in list order, so the first operation's before and after rows
    // come first.
    QStringList undoCaptions() {
        QStringList out;
        auto* list = find<QTreeWidget>("ListUndo");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.append(list->topLevelItem(i)->text(0));
        return out;
    }
};

TEST_F(EditorToolsWindowTest, CleansAWordPageMakesContentsAndHeadAndUndoes) {
    buildLibrary();
    start();
    showPanel(PanelId::Editor);
    memo()->setPlainText(kWordPage);
    // ProTB shows the right-hand tools pane; the checkboxes and buttons clicked below live on it.
    action("ProTB")->trigger();
    ASSERT_TRUE(find("PanEditR")->isVisible());

    // The frame is left out: the author and title are then the first two lines.
    click("Html1");
    EXPECT_FALSE(find<QCheckBox>("Html1")->isChecked());
    click("ReWord");
    const QString cleaned = memo()->toPlainText();
    // Runs of spaces collapse to one, and Word classes, alignment, spans and o:p fillers go. The
    // filler paragraph becomes an empty <p></p>. With Html1 unchecked, the html, head, body and
    // div lines are dropped too, so the author and title are the first two lines.
    EXPECT_EQ(cleaned,
              QStringLiteral("<p>Иоанн Златоуст</p>\n<p>Беседы</p>\n<h1>Беседа первая</h1>\n"
                             "<p>Текст </p>\n<p></p>\n<h1>Беседа вторая</h1>\n"
                             "<p>Ещё текст</p>"));
    EXPECT_TRUE(memo()->document()->isModified());

    click("Check3");
    click("CreaCont");
    EXPECT_EQ(find<QLineEdit>("BookAutor")->text(), QStringLiteral("Иоанн Златоуст"));
    EXPECT_EQ(find<QLineEdit>("BookName")->text(), QStringLiteral("Беседы"));
    const QString withContents = memo()->toPlainText();
    // The second heading gets href "#f1" and name "1" and is wrapped in a span, both with class
    // fr1.
    EXPECT_TRUE(withContents.contains(QStringLiteral(
        "<h1 class=\"fr1\"><a href=\"#f1\" name=\"1\"><span class=\"fr1\">Беседа вторая</span>")));
    EXPECT_TRUE(withContents.startsWith(QStringLiteral("<p style=")));

    // The contents go before the caret's line.
    QTextCursor caret(memo()->document()->findBlockByNumber(3));
    memo()->setTextCursor(caret);
    // Block 3 becomes the first contents entry. Its href "#0" and name "f0" are the mirror of the
    // heading anchors' scheme, where the second heading carries href "#f1" and name "1".
    click("InsCont");
    EXPECT_EQ(memo()->document()->findBlockByNumber(3).text(),
              QStringLiteral("<p><a href=\"#0\" name=\"f0\"><font color=\"#FF0000\">Беседа "
                             "первая</font></a></p>"));
    // The head takes its title from BookName and puts BookAutor's text in an HTML comment on the
    // next line.
    click("InsHead");
    EXPECT_TRUE(memo()->toPlainText().startsWith(
        QStringLiteral("<html>\n<head>\n<title>Беседы</title>\n<!--Иоанн Златоуст-->\n")));

    // Four operations, each a before row and an after row, listed in the order they ran.
    EXPECT_EQ(
        undoCaptions(),
        QStringList(
            {QStringLiteral("До удаления кода Word"), QStringLiteral("После удаления кода Word"),
             QStringLiteral("До создания содержания"), QStringLiteral("После создания содержания"),
             QStringLiteral("До вставки содержания"), QStringLiteral("После вставки содержания"),
             QStringLiteral("До вставки <head></head>"),
             QStringLiteral("После вставки <head></head>")}));

    // Back through the history: the head goes, then (one row per step) the contents.
    QTest::qWait(1100);
    // Rows are 0 to 7. The first undo lands on the row before the head insertion, so the html head
    // is gone but the inserted contents remain.
    action("GloUndoTB")->trigger();
    EXPECT_FALSE(memo()->toPlainText().contains(QStringLiteral("<html>")));
    EXPECT_TRUE(memo()->toPlainText().contains(QStringLiteral("name=\"f0\"")));
    action("GloUndoTB")->trigger();
    // Two more steps pass the after-insert row, whose text is the same as the current one, and
    // reach the row before the insertion. That row holds the text just after CreaCont.
    action("GloUndoTB")->trigger();
    EXPECT_EQ(memo()->toPlainText(), withContents);
    action("GloUndoTB")->trigger();
    // Two steps back over the contents creation likewise reach the Word-cleaned text.
    action("GloUndoTB")->trigger();
    EXPECT_EQ(memo()->toPlainText(), cleaned);
}

TEST_F(EditorToolsWindowTest, ReformatsRemovesBlanksAndTheSelectionAndReplacesHeadings) {
    buildLibrary();
    start();
    showPanel(PanelId::Editor);
    memo()->setPlainText(QStringLiteral("<P>Аминь  аминь<H2>Глава</H2>\n   \nконец"));
    action("Web1")->trigger();
    // Web1 lowercases the tags, closes the paragraph before the heading and collapses the double
    // space. It also turns the blank line and its line breaks into one space.
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("<p>Аминь аминь</p>\n<h2>Глава</h2> конец"));
    action("DeletingTB")->trigger();

    // A whole line selected and removed everywhere.
    QTextCursor line(memo()->document()->findBlockByNumber(1));
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    memo()->setTextCursor(line);
    // DelAllPop removes every occurrence of the selected text. The selected line here is
    // "<h2>Глава</h2> конец", as the history caption checked below shows.
    action("DelAllPop")->trigger();
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("<p>Аминь аминь</p>"));

    memo()->setPlainText(QStringLiteral("<h2>Глава</h2>"));
    action("ProTB")->trigger();
    click("R2");
    // HeadIn index 1 is <h2> and HeadOut index 2 is <p class="fr3">, as the resulting text and the
    // last caption confirm.
    find<QComboBox>("HeadIn")->setCurrentIndex(1);
    find<QComboBox>("HeadOut")->setCurrentIndex(2);
    click("ReplaceHead");
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("<p class=\"fr3\">Глава</p>"));
    EXPECT_EQ(undoCaptions().last(), QStringLiteral("После замены <h2> на <p class=\"fr3\">"));
    // The earlier operations' before rows sit at even indexes: reformatting, blank removal, then
    // deletion of the selection.
    EXPECT_EQ(undoCaptions().at(0), QStringLiteral("До форматирования страницы"));
    EXPECT_EQ(undoCaptions().at(2), QStringLiteral("До удаления пустоты"));
    EXPECT_EQ(undoCaptions().at(4), QStringLiteral("До удаления <h2>Глава</h2> конец"));
}

} // namespace
