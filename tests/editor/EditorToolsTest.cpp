/*
 * Checks the editor's text tools by passing small hand-built lines to each free function and
 * comparing the result with the expected lines or string. The helper L turns UTF-16 literals into
 * a QStringList so the Cyrillic inputs stay readable, and PrintTo makes failed QString comparisons
 * print as text. Most tests stand alone. In ContentsAndHead, CreateContents both returns the
 * contents and rewrites the lines it was given, so both are checked. The last test runs the whole
 * word-processor clean-up over a stored page and compares the joined result with a stored expected
 * text.
 */
#include "EditorTools.h"
#include "EditorDocument.h"

#include <QFile>

#include <gtest/gtest.h>
#include <ostream>

// gtest finds PrintTo by argument type, so a failed EXPECT_EQ on QString shows the quoted UTF-8
// text instead of the object's bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Keeps the literals' order; an empty initializer gives an empty list.
QStringList L(std::initializer_list<const char16_t*> lines) {
    QStringList out;
    for (const char16_t* l : lines)
        out.append(QString::fromUtf16(l));
    return out;
}

TEST(EditorTools, RemoveAllOccurrencesAndReplaceOpenings) {
    QString s = QStringLiteral("а</SPAN>б</span>в</Span>");
    // The pattern ignores case, so </SPAN>, </span> and </Span> all go and only the letters
    // between them remain.
    RemoveAllOccurrences(s, u"</span>");
    EXPECT_EQ(s, QStringLiteral("абв"));
    // Searching goes on where the deleted text stood: what the deletion joins is kept.
    s = QStringLiteral("</sp</span>an>");
    // Deleting the inner </span> joins "</sp" and "an>" into a new "</span>", which the search has
    // already passed, so it stays.
    RemoveAllOccurrences(s, u"</span>");
    EXPECT_EQ(s, QStringLiteral("</span>"));
    // Cyrillic patterns match regardless of case.
    s = QStringLiteral("Слово слово СЛОВО!");
    // All three forms go; the blanks and the "!" between them remain, giving two blanks and "!".
    RemoveAllOccurrences(s, u"слово");
    EXPECT_EQ(s, QStringLiteral("  !"));

    s = QStringLiteral("<P class=x>a<p style=\"y\">b<pre>c");
    // Each opening starting with <p, in any case and with any attributes, is replaced up to the
    // next ">"; <pre> also starts with <p, so it becomes <p> too.
    ReplaceOpenings(s, u"<p", u">", u"<p>");
    EXPECT_EQ(s, QStringLiteral("<p>a<p>b<p>c"));
    // The closing is matched exactly; the replacement is not searched again.
    s = QStringLiteral("x<xml>a<b></xml>y<XML>z</XML>w");
    // An empty replacement deletes from <xml> through </xml>. <XML> is found as an opening, but no
    // exact </xml> follows it, so the rest of the line is kept.
    ReplaceOpenings(s, u"<xml>", u"</xml>", {});
    EXPECT_EQ(s, QStringLiteral("xy<XML>z</XML>w"));
    s = QStringLiteral("<a href=1>a</a><A NAME=2>");
    // The replacement itself starts with <a, yet each opening is replaced once and the search
    // resumes after it, so both anchors become <a x>.
    ReplaceOpenings(s, u"<a", u">", u"<a x>");
    EXPECT_EQ(s, QStringLiteral("<a x>a</a><a x>"));
    // An opening without a closing after it leaves the rest of the line as it is.
    s = QStringLiteral("<span a=1>x<span b=2 y");
    // The first span opening goes; the second has no ">" after it, so it and everything after it
    // stay.
    ReplaceOpenings(s, u"<span", u">", {});
    EXPECT_EQ(s, QStringLiteral("x<span b=2 y"));
}

TEST(EditorTools, WordCleanUpPipeline) {
    const QStringList page = L({
        u"<html xmlns:o=\"urn\">",
        u"<head><title>T</title><style>p{}</style></head>",
        u"",
        u"<body lang=RU style='tab-interval:35.4pt'>",
        u"<div class=WordSection1><h2 class=MsoHeading align=center>Глава  <span "
        u"style='x'>ПЕРВАЯ</span></h2>",
        u"<p class=MsoNormal><a name=\"_Toc1\"></a>Текст   <B>Жирно</B><o:p></o:p></p>",
        u"<p class=MsoNormal><o:p>&nbsp;</o:p></p><xml><w:data>1</w:data></xml>",
        u"<table class=T border=1><tr style='h'><td width=5>ячейка</td></tr></table>",
        u"<hr size=2 width=\"100%\"><!--[if gte vml 1]><v:shape id=a><v:imagedata "
        u"src=x.png></v:shape><![endif]-->",
        u"</div>",
        u"</body>",
        u"</html>",
    });
    WordCleanOptions all;
    all.tables = true;
    // Default options with tables switched on: the head loses its title and style, the body
    // opening keeps only a lowered, quoted lang, the divs and spans go, runs of blanks shrink, the
    // empty o:p fillers and the XML island go, the table gets border 0 and width 100%, and the
    // conditional picture comment is removed.
    EXPECT_EQ(CleanWordMarkup(page, all),
              L({u"<html>", u"<head>", u"</head>", u"<body lang=\"ru\">", u"<h2>Глава ПЕРВАЯ</h2>",
                 u"<p>Текст <b>Жирно</b></p>", u"<p></p>", u"<table border=\"0\" width=\"100%\">",
                 u"<tr><td>", u"ячейка</td></tr>", u"</table>", u"<hr>", u"</body>", u"</html>"}));

    // With every box clear: headings are simplified, fillers and XML islands go, tags are
    // lowered and blanks compacted; spans, anchors, divs, tables and pictures stay.
    WordCleanOptions none{false, false, false, false, false, false, false};
    // Here the html, head and body lines all go, and the div line and the closing </div> each
    // carry a blank from the joining of lines.
    EXPECT_EQ(CleanWordMarkup(page, none),
              L({u" <div class=wordsection1>", u"<h2>Глава <span style='x'>ПЕРВАЯ</span></h2>",
                 u"<p class=msonormal><a name=\"_toc1\"></a>Текст <b>Жирно</b></p>",
                 u"<p class=msonormal></p>", u"<table class=t border=1>",
                 u"<tr style='h'><td width=5>", u"ячейка</td></tr>", u"</table>", u"<hr>",
                 u"<!--[if gte vml 1]><v:shape id=a><v:imagedata "
                 u"src=x.png></v:shape><![endif]--> </div>"}));

    // Without a body line the head stays; empty and closing lines still go; an upper-case
    // heading is not a heading for the heading pass.
    // The text after the body opening on its line stays.
    EXPECT_EQ(
        CleanWordMarkup(L({u"<head>", u"<body lang=RU><p class=x>Первый", u"абзац</p>"}), none),
        L({u"<p class=x>Первый абзац</p>"}));
    // The text before </body> goes together with its line: "b" is lost along with the closing.
    EXPECT_EQ(CleanWordMarkup(L({u"<P>a", u"", u"b</body>", u"<H2 class=x>c</H2>"}), none),
              L({u"<p>a", u"<h2 class=x>c</h2>"}));
}

TEST(EditorTools, RemoveSelectionEverywhere) {
    QStringList lines = L({u"Аминь. аминь", u"", u"АМИНЬ", u"x"});
    // Without the last flag the matches go from every line, in any case, but each line stays, even
    // one left empty.
    RemoveSelectionEverywhere(lines, u"аминь", false);
    EXPECT_EQ(lines, L({u". ", u"", u"", u"x"}));
    lines = L({u"Аминь. аминь", u"", u"АМИНЬ", u"x"});
    // With the flag, every empty line is dropped, including the one that was empty from the start.
    RemoveSelectionEverywhere(lines, u"аминь", true);
    EXPECT_EQ(lines, L({u". ", u"x"}));
    lines = L({u"a", u"b"});
    // A selection with a line break removes nothing.
    RemoveSelectionEverywhere(lines, u"a\nb", true);
    EXPECT_EQ(lines, L({u"a", u"b"}));
}

TEST(EditorTools, HeadingTagReplacement) {
    struct Case {
        int mode;
        const char16_t* n;
        const char16_t* m;
        const char16_t* in;
        const char16_t* out;
    };
    // As the cases show: mode 1 turns only the first plain <hN> on the line into <hM>, mode 2
    // turns <hN> into a paragraph of class frM, mode 3 changes class frN to frM, and mode 4 turns
    // a frN paragraph into <hM>. An empty N, an opening with attributes or an upper-case tag
    // leaves the line unchanged.
    const Case cases[] = {
        {2, u"2", u"3", u"<h2>Т</h2>", u"<p class=\"fr3\">Т</p>"},
        {1, u"2", u"3", u"<h2>a</h2><h2>b</h2>", u"<h3>a</h3><h2>b</h2>"},
        {3, u"1", u"4", u"<p class=\"fr1\">a</p>", u"<p class=\"fr4\">a</p>"},
        {4, u"3", u"1", u"<p class=\"fr3\">a</p>", u"<h1>a</h1>"},
        {1, u"", u"3", u"<h2>a</h2>", u"<h2>a</h2>"},
        {1, u"2", u"3", u"<h2 class=x>a</h2><H2>b</H2>", u"<h2 class=x>a</h2><H2>b</H2>"},
        // The closing on a later line stays.
        {1, u"2", u"3", u"<h2>a", u"<h3>a"},
    };
    for (const Case& c : cases) {
        QStringList lines{QString::fromUtf16(c.in)};
        ReplaceHeadingTags(
            lines, HeadingReplacement(c.mode, QString::fromUtf16(c.n), QString::fromUtf16(c.m)));
        // The loop has no SCOPED_TRACE, so the mode and input are streamed to name the failing
        // case.
        EXPECT_EQ(lines.first(), QString::fromUtf16(c.out))
            << c.mode << " " << QString::fromUtf16(c.in).toStdString();
    }
    const TagReplacement r = HeadingReplacement(2, QStringLiteral("2"), QStringLiteral("3"));
    // The caption names the tag pair taken from the replacement, with "До" before or "После" after
    // it depending on the flag.
    EXPECT_EQ(TagReplacementCaption(r, false),
              QStringLiteral("До замены <h2> на <p class=\"fr3\">"));
    EXPECT_EQ(TagReplacementCaption(r, true),
              QStringLiteral("После замены <h2> на <p class=\"fr3\">"));
}

TEST(EditorTools, ContentsAndHead) {
    QStringList lines = L({u"<p>Иоанн Златоуст</p>", u"<p>Беседы</p>", u"<h1>Первая</h1>",
                           u"<h2>Часть</h2>", u"<h2 class=x>Нет</h2>", u"<h1>Вторая</h1>"});
    QString author, name;
    // With default options, the first two lines give the author and the title. Plain <h1> and <h2>
    // headings get anchors 0, 1, 2 in document order, <h1> entries are coloured red, and <h2
    // class=x> is skipped.
    const QStringList contents = CreateContents(lines, ContentsOptions{}, author, name);
    EXPECT_EQ(author, QStringLiteral("Иоанн Златоуст"));
    EXPECT_EQ(name, QStringLiteral("Беседы"));
    EXPECT_EQ(contents,
              L({u"<p><a href=\"#0\" name=\"f0\"><font color=\"#FF0000\">Первая</font></a></p>",
                 u"<p><a href=\"#1\" name=\"f1\">Часть</a></p>",
                 u"<p><a href=\"#2\" name=\"f2\"><font color=\"#FF0000\">Вторая</font></a></p>"}));
    const QStringList expected = L({
        u"<html>",
        u"<head>",
        u"<title>Беседы</title>",
        u"<!--Иоанн Златоуст-->",
        u"<link rel=\"stylesheet\" type=\"text/css\" href=\"styles/theme.css\">",
        u"</head>",
        u"<body lang=\"RU\">",
        u"<a name=\"001\"></a>",
        u"<p style=\"text-indent: 0px; margin-top: 3px; margin-bottom: 3px\">Кодекслит: <a "
        u"href=\"https://www.ccel.org/\">https://www.ccel.org/</a></p>",
        u"<h4 class=\"msoautor\">Иоанн Златоуст</h4>",
        u"<h1 class=\"msotitle\">Беседы</h1>",
        u"<h1 class=\"fr1\"><a href=\"#f0\" name=\"0\"><span class=\"fr1\">Первая</span></a></h1>",
        u"<h2 class=\"fr2\"><a href=\"#f1\" name=\"1\"><span class=\"fr2\">Часть</span></a></h2>",
        u"<h2 class=x>Нет</h2>",
        u"<h1 class=\"fr1\"><a href=\"#f2\" name=\"2\"><span class=\"fr1\">Вторая</span></a></h1>",
        u"<p style=\"text-indent: 0; text-align: center\"><a href=\"#001\"><img border=\"0\" "
        u"src=\"images/01.gif\" width=\"100\" height=\"21\"></a></p>",
        u"</body>",
        u"</html>",
    });
    // The lines are rewritten in place: the author and title lines become the head block and the
    // marked h4 and h1, each numbered heading gets fr classes and a link back to its entry fN, and
    // an image linking to the top anchor 001 is added before </body>.
    EXPECT_EQ(lines, expected);

    // Return to top, no author lines, no head; ten headings number 0 to 9; short lines give
    // empty texts.
    QStringList many;
    for (int i = 0; i < 10; ++i)
        many.append(QStringLiteral("<h2>") + QString::number(i) + QStringLiteral("</h2>"));
    many.append(QStringLiteral("<h1>"));
    author = name = QStringLiteral("keep");
    const QStringList c2 = CreateContents(many, ContentsOptions{true, false, false}, author, name);
    EXPECT_EQ(author, QStringLiteral("keep"));
    // Eleven entries: ten <h2> plus the bare <h1>, which has no closing, so its text is empty but
    // it still gets number 10 and the red colour of level 1.
    ASSERT_EQ(c2.size(), 11);
    EXPECT_EQ(many[9], QStringLiteral("<h2 class=\"fr2\"><a href=\"#001\" name=\"9\"><span "
                                      "class=\"fr2\">9</span></a></h2>"));
    EXPECT_EQ(c2[9], QStringLiteral("<p><a href=\"#9\" name=\"f9\">9</a></p>"));
    EXPECT_EQ(c2[10], QStringLiteral("<p><a href=\"#10\" name=\"f10\"><font "
                                     "color=\"#FF0000\"></font></a></p>"));

    // Fewer than two lines: nothing.
    QStringList one{QStringLiteral("<h1>a</h1>")};
    // One line cannot hold both an author and a title, so nothing is returned and the list is left
    // as it is.
    EXPECT_TRUE(CreateContents(one, ContentsOptions{}, author, name).isEmpty());
    EXPECT_EQ(one.size(), 1);

    QStringList twice{QStringLiteral("x")};
    InsertHead(twice, {}, {});
    InsertHead(twice, {}, {});
    EXPECT_EQ(twice.count(QStringLiteral("<head>")), 2);
    // InsertHead does not look for an existing head: each call adds 11 lines, so two calls give 1
    // + 22 lines with two <head> lines.
    EXPECT_EQ(twice.size(), 1 + 2 * 11);
}

TEST(EditorTools, MarkAuthorAndTitle) {
    QStringList lines = L({u"x", u"<p>Автор</p>", u"<p>Название</p>"});
    // Marks the line at the given index as the author and the next line as the title, then reports
    // success.
    EXPECT_TRUE(MarkAuthorAndTitle(lines, 1));
    EXPECT_EQ(lines,
              L({u"x", u"<p class=\"MsoAutor\">Автор</p>", u"<p class=\"MsoTitle\">Название</p>"}));
    // Starting at the last line fails.
    EXPECT_FALSE(MarkAuthorAndTitle(lines, 2));
}

TEST(EditorTools, EditorReformatClosesParagraphs) {
    // Tags are lowered, an open <p> is closed before the next one starts, a break follows <br>,
    // and the word on the next line is joined with a blank.
    EXPECT_EQ(ReformatEditorLines(L({u"<P>один<p class=a>два</p> <BR>три", u"слово"})),
              L({u"<p>один</p>", u"<p class=a>два</p> <br>", u"три слово"}));
    // An empty text gives no lines, not one empty line.
    EXPECT_EQ(EditorLines(QString()), QStringList());
    // Splitting into lines and joining them again keeps the text, empty middle line included.
    EXPECT_EQ(EditorTextOf(EditorLines(QStringLiteral("a\n\nb"))), QStringLiteral("a\n\nb"));
}

// A page exported by a word processor (golden/libreoffice-export.htm, made from
// golden/libreoffice-source.rtf and stored as 1251) through the whole clean-up with the initial
// options; the expected text was checked by eye. On a difference the result is written beside
// the build's test for a look.
TEST(EditorTools, WordProcessorExportGolden) {
    // GOLDEN_DIR is a string macro, pasted in front of "/" to form the folder path.
    const QString dir = QStringLiteral(GOLDEN_DIR "/");
    const QStringList page =
        EditorLines(EditorText::read(dir + QStringLiteral("libreoffice-export.htm")));
    const QString expected = EditorText::read(dir + QStringLiteral("libreoffice-expected.htm"));
    // The cleaned lines are joined back into one text, so the whole file is compared at once.
    const QString actual = EditorTextOf(CleanWordMarkup(page, WordCleanOptions{}));
    if (actual != expected)
        EditorText::write(QStringLiteral("libreoffice-actual.htm"), actual);
    EXPECT_EQ(actual, expected);
}

} // namespace
