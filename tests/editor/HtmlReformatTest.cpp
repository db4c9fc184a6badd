/*
 * Checks the HTML reformatting steps one at a time and then together. SplitBeforeTags puts CRLF
 * breaks around certain tags, LowerCaseTags lowers text between "<" and ">" but leaves comments
 * alone, CompactWhitespace shrinks blanks and drops blank lines, and ReformatLines chains these
 * over a list of lines. Case tables keep each input beside its expected output. The file tests run
 * ReformatPageFile inside a TempLibrary, checking the 1251 bytes it writes and that a missing file
 * throws IoError and creates nothing.
 */
#include "HtmlReformat.h"
#include "Cp1251.h"
#include "IoError.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print QString values as quoted UTF-8 in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

TEST(SplitBeforeTags, BreaksAtTheTagTexts) {
    struct Case {
        const char* name;
        QString in;
        QString out;
    };
    // Breaks come before a tag (one CRLF, or two for LINK), after it (BR, a cell opening), or both
    // (BODY), and tag names match in any case. <br/> is not taken as <br>, and a cell opening with
    // no ">" is left alone. In "<td <td>x" both openings reach the same ">", so two breaks follow
    // it.
    const QList<Case> cases{
        {"BrUpperCaseBreakAfter", QStringLiteral("a<BR>b"), QStringLiteral("a<BR>\r\nb")},
        {"BrWithSlashNotRecognised", QStringLiteral("a<br/>b<br />c"),
         QStringLiteral("a<br/>b<br />c")},
        {"LinkBreaksTwice", QStringLiteral("x<LINK rel=a>y"),
         QStringLiteral("x\r\n\r\n<LINK rel=a>y")},
        {"HeadingsRulesHeadHtml", QStringLiteral("<Html><HEAD></Head><h2>T</h2><hr>"),
         QStringLiteral("\r\n<Html>\r\n<HEAD>\r\n</Head>\r\n<h2>T</h2>\r\n<hr>")},
        {"BodyAloneOnItsLine", QStringLiteral("a<Body bgcolor=white>b</BODY></html>"),
         QStringLiteral("a\r\n<Body bgcolor=white>\r\nb\r\n</BODY>\r\n</html>")},
        {"CellOpeningEndsItsLine", QStringLiteral("<TR><td class=x>A</td><td>B</td></tr>"),
         QStringLiteral("\r\n<TR><td class=x>\r\nA</td><td>\r\nB</td></tr>")},
        {"TablesTitleCommentMeta",
         QStringLiteral("<table><TITLE>t</title><!--c--><meta x></table>"),
         QStringLiteral("\r\n<table>\r\n<TITLE>t</title>\r\n<!--c-->\r\n<meta x>\r\n</table>")},
        {"ParagraphPrefixes", QStringLiteral("<P>a<pre>b<li>c"),
         QStringLiteral("\r\n<P>a\r\n<pre>b\r\n<li>c")},
        {"CellWithoutClosingBracket", QStringLiteral("a<td x"), QStringLiteral("a<td x")},
        {"TwoCellOpeningsOneBracket", QStringLiteral("<td <td>x"),
         QStringLiteral("<td <td>\r\n\r\nx")},
        {"CyrillicAndPlainText", QStringLiteral("Слово < и > <б>"),
         QStringLiteral("Слово < и > <б>")},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure inside this iteration.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitBeforeTags(c.in), c.out);
    }
}

TEST(LowerCaseTags, LowersOnlyFromLessThanToNextGreaterThan) {
    QStringList lines{
        QStringLiteral("<P CLASS=\"Ёлка Заг\">ТЕКСТ</P>"),
        QStringLiteral("<A HREF=\"Книги/Том1.HTM\">Том</A>"),
        QStringLiteral("a < B и <I>Да"),
        QStringLiteral("Текст <B без конца"),
        QStringLiteral("<A>B<C"),
        QStringLiteral("БЕЗ ТЕГОВ"),
    };
    // From "<" to the next ">", everything is lowered, Cyrillic and quoted values included. In "a
    // < B и <I>Да" the first "<" runs up to the ">" of <I>, so " B и <I" is lowered. A "<" with no
    // ">" after it on the line leaves the rest alone, and in <A>B<C only <A> changes.
    LowerCaseTags(lines);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("<p class=\"ёлка заг\">ТЕКСТ</p>"),
                         QStringLiteral("<a href=\"книги/том1.htm\">Том</a>"),
                         QStringLiteral("a < b и <i>Да"),
                         QStringLiteral("Текст <B без конца"),
                         QStringLiteral("<a>B<C"),
                         QStringLiteral("БЕЗ ТЕГОВ"),
                     }));
}

// Comments carry the book's author and the shelf's notes: their letters stay, on one line or
// across several, while the tags around them are lowered.
TEST(LowerCaseTags, CommentsKeepTheirLetters) {
    struct Case {
        const char* name;
        QStringList in;
        QStringList out;
    };
    // A comment opened and never closed leaves every later line unlowered. <!----> closes at once,
    // so the "-->" after X is plain text. A "<" without ">" does not swallow a comment opening, so
    // the comment still runs onto the next line, and "-->" inside a quoted attribute belongs to
    // the tag.
    const Case cases[] = {
        {"one line",
         {QStringLiteral("<P><!-- Автор: Иоанн ЗЛАТОУСТ <B> --><B>Текст</B>")},
         {QStringLiteral("<p><!-- Автор: Иоанн ЗЛАТОУСТ <B> --><b>Текст</b>")}},
        {"across lines",
         {QStringLiteral("<DIV><!-- Заметки ПОЛКИ"), QStringLiteral("<A HREF=X.HTM> ВТОРАЯ"),
          QStringLiteral("Конец --><I>да</I> <!--СНОВА-->")},
         {QStringLiteral("<div><!-- Заметки ПОЛКИ"), QStringLiteral("<A HREF=X.HTM> ВТОРАЯ"),
          QStringLiteral("Конец --><i>да</i> <!--СНОВА-->")}},
        {"never closed",
         {QStringLiteral("<!-- ОТКРЫТ"), QStringLiteral("<P>ВСЁ")},
         {QStringLiteral("<!-- ОТКРЫТ"), QStringLiteral("<P>ВСЁ")}},
        {"shortest comment and a stray arrow after it",
         {QStringLiteral("<!---->X--><BR>"), QStringLiteral("<!-->A--><HR>")},
         {QStringLiteral("<!---->X--><br>"), QStringLiteral("<!-->A--><hr>")}},
        {"a text \"<\" stops where a comment opens",
         {QStringLiteral("a < B <!-- АВТОР > --> <I>")},
         {QStringLiteral("a < b <!-- АВТОР > --> <i>")}},
        {"a \"<\" without a \">\" before a comment on its line",
         {QStringLiteral("<HTM<!-- АВТОР"), QStringLiteral("<P>ВСЁ --><P>")},
         {QStringLiteral("<HTM<!-- АВТОР"), QStringLiteral("<P>ВСЁ --><p>")}},
        {"comment-like text inside a tag is the tag's",
         {QStringLiteral("<A TITLE=\"-->\">Б</A>")},
         {QStringLiteral("<a title=\"-->\">Б</a>")}},
    };
    for (const Case& c : cases) {
        QStringList lines = c.in;
        LowerCaseTags(lines);
        EXPECT_EQ(lines, c.out) << c.name;
    }
}

// The whole reformat keeps the author's letters in the page's comment.
TEST(ReformatLines, CommentKeepsTheAuthorsLetters) {
    const QStringList out =
        ReformatLines({QStringLiteral("<HTML><HEAD><TITLE>Книга</TITLE><!-- Свт. ИОАНН Златоуст"),
                       QStringLiteral("Беседы --></HEAD><BODY><P>Текст</P></BODY></HTML>")});
    // Only the comment line matters here; on failure the full output is shown, joined with "|".
    EXPECT_TRUE(out.contains(QStringLiteral("<!-- Свт. ИОАНН Златоуст Беседы -->")))
        << out.join(u'|').toStdString();
}

TEST(CompactWhitespace, BlanksOnlyAndEmptyLinesDropped) {
    QStringList lines{QStringLiteral("a  b   c  "), QStringLiteral("   "),
                      QStringLiteral(""),           QStringLiteral(" x"),
                      QStringLiteral("a\t\tb"),     QStringLiteral("\u00a0 \u00a0"),
                      QStringLiteral("  y "),       QStringLiteral("z \t ")};
    // Runs of spaces shrink to one and trailing spaces go, while tabs and no-break spaces are
    // kept, so "z \t " loses only its last space. Lines that are empty or all spaces are removed.
    CompactWhitespace(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a b c"), QStringLiteral(" x"),
                                  QStringLiteral("a\t\tb"), QStringLiteral("\u00a0 \u00a0"),
                                  QStringLiteral(" y"), QStringLiteral("z \t")}));
}

TEST(ReformatLines, OneLinePageComesApart) {
    const QStringList in{QStringLiteral(
        "<HTML><HEAD><TITLE>Книга</TITLE><LINK REL=stylesheet HREF=\"Styles/Theme.CSS\">"
        "</HEAD><BODY><H1 Class=\"Заг\">Глава</H1><P>Первый  абзац<BR>строка</P>"
        "<TABLE><TR><TD>ячейка</TD></TR></TABLE></BODY></HTML>")};
    // A single line is split before each structural tag and after <BR> and the cell opening. Tags,
    // the class value and the link path are lowered, and the double blank in the paragraph becomes
    // one.
    EXPECT_EQ(ReformatLines(in),
              (QStringList{
                  QStringLiteral("<html>"),
                  QStringLiteral("<head>"),
                  QStringLiteral("<title>Книга</title>"),
                  QStringLiteral("<link rel=stylesheet href=\"styles/theme.css\">"),
                  QStringLiteral("</head>"),
                  QStringLiteral("<body>"),
                  QStringLiteral("<h1 class=\"заг\">Глава</h1>"),
                  QStringLiteral("<p>Первый абзац<br>"),
                  QStringLiteral("строка</p>"),
                  QStringLiteral("<table>"),
                  QStringLiteral("<tr><td>"),
                  QStringLiteral("ячейка</td></tr>"),
                  QStringLiteral("</table>"),
                  QStringLiteral("</body>"),
                  QStringLiteral("</html>"),
              }));
}

TEST(ReformatLines, WordsAtLineEndsStayApart) {
    // Lines are joined with a blank, so the word at a line end stays apart from the next one. The
    // empty line vanishes and the tab stays.
    EXPECT_EQ(ReformatLines({QStringLiteral("<p>Первое"), QStringLiteral("слово</p>"),
                             QStringLiteral(""), QStringLiteral("и\tещё")}),
              (QStringList{QStringLiteral("<p>Первое слово</p> и\tещё")}));
    // A text without tags becomes one line that keeps its leading blank.
    EXPECT_EQ(ReformatLines({QStringLiteral("a"), QStringLiteral("b")}),
              (QStringList{QStringLiteral(" a b")}));
    // Empty input gives empty output.
    EXPECT_EQ(ReformatLines({}), QStringList());
}

TEST(ReformatPageFile, RewritesTheFileIn1251) {
    TempLibrary lib;
    const QString path =
        lib.write(QStringLiteral("Раздел/Книга.htm"),
                  Cp1251::encode(QStringLiteral("<HTML><BODY><P>Текст  <A HREF=\"Том.HTM\">"
                                                "ссылка</A>\n<P>Ещё\r\n")));
    // The input mixes LF and CRLF line ends. The file is rewritten in 1251 with CRLF after each
    // line, lowered tags and href, and one blank in place of two.
    ReformatPageFile(path);
    EXPECT_EQ(lib.read(QStringLiteral("Раздел/Книга.htm")),
              Cp1251::encode(QStringLiteral("<html>\r\n<body>\r\n<p>Текст <a href=\"том.htm\">"
                                            "ссылка</a>\r\n<p>Ещё\r\n")));
    // The message names only the file, Книга.htm, not its folder.
    EXPECT_EQ(ReformatDoneMessage(path),
              QStringLiteral("Переформатирование текста\r\nв файле Книга.htm, выполнено!"));
}

TEST(ReformatPageFile, MissingFileThrowsAndCreatesNothing) {
    TempLibrary lib;
    const QString path = lib.path(QStringLiteral("нет.htm"));
    // A missing file throws IoError, and the next check confirms that no empty file is left
    // behind.
    EXPECT_THROW(ReformatPageFile(path), IoError);
    EXPECT_FALSE(lib.exists(QStringLiteral("нет.htm")));
}

} // namespace
