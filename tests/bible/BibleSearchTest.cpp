/*
 * Tests the search over a translation's Finding.txt. split cuts an index line into link and verse,
 * highlight marks the occurrences of a ByteFinder's needle that the rules accept, and run ties
 * them together, writing FindResult.htm with the matching lines and FindStart.htm with the count.
 * Everything works on 1251 bytes, so the tests encode with cp and decode with text.
 */
#include "BibleSearch.h"
#include "ByteFinder.h"
#include "Cp1251.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

namespace {

// The byte form that the index, ByteFinder and highlight all work on.
QByteArray cp(const QString& s) {
    return Cp1251::encode(s);
}

QString text(const QByteArray& b) {
    return Cp1251::decode(b);
}

// The wrapper highlight puts around every accepted occurrence.
const QString kOpen = QStringLiteral("<font color=\"#FF0001\"><b>");
const QString kClose = QStringLiteral("</b></font>");

QString mark(const QString& s) {
    return kOpen + s + kClose;
}

} // namespace

TEST(BibleIndex, SplitsAtTheFirstLinkEndAndDropsTheParagraphEnd) {
    struct Case {
        const char* line;
        const char* link;
        const char* verse;
    } cases[] = {
        {"<p><a href=\"01.htm#c1v1\">Gen 1:1</a> In the beginning</p>",
         "<p><a href=\"01.htm#c1v1\">Gen 1:1</a>", " In the beginning"},
        // Only the first "</a>" ends the link.
        {"<p><a>x</a> one <a>y</a> two</p>", "<p><a>x</a>", " one <a>y</a> two"},
        // Without a link the whole line is both parts.
        {"plain verse</p>", "plain verse</p>", "plain verse</p>"},
        // A text shorter than the paragraph end leaves nothing.
        {"<a>x</a>ab", "<a>x</a>", ""},
    };
    for (const Case& c : cases) {
        // With a link, the verse starts right after the first "</a>" and loses its last four
        // bytes, the length of "</p>"; a link with only "ab" after it thus leaves nothing.
        const BibleSearch::IndexLine l = BibleSearch::split(QByteArrayView(c.line));
        EXPECT_EQ(l.link, QByteArrayView(c.link)) << c.line;
        EXPECT_EQ(l.verse, QByteArrayView(c.verse)) << c.line;
    }
}

TEST(BibleIndex, HighlightsTheAcceptedOccurrences) {
    struct Case {
        QString verse, needle;
        bool matchCase, wholeWord;
        QString expected;
        int count;
    } cases[] = {
        // The first byte is never taken: the index puts a blank there.
        {QStringLiteral("Бог Бог"), QStringLiteral("бог"), false, false,
         QStringLiteral("Бог ") + mark(QStringLiteral("Бог")), 1},
        {QStringLiteral(" Свет и свет"), QStringLiteral("свет"), false, false,
         u' ' + mark(QStringLiteral("Свет")) + QStringLiteral(" и ") + mark(QStringLiteral("свет")),
         2},
        {QStringLiteral(" Свет и свет"), QStringLiteral("свет"), true, false,
         QStringLiteral(" Свет и ") + mark(QStringLiteral("свет")), 1},
        // Whole word: "]" may follow, "[" and '"' may precede; ">" and "(" do not count, nor
        // the end of the verse.
        {QStringLiteral(" [так] и \"так\" (так) >так, так"), QStringLiteral("так"), false, true,
         QStringLiteral(" [") + mark(QStringLiteral("так")) + QStringLiteral("] и \"") +
             mark(QStringLiteral("так")) + QStringLiteral("\" (так) >так, так"),
         2},
        {QStringLiteral(" таковы так."), QStringLiteral("так"), false, true,
         QStringLiteral(" таковы ") + mark(QStringLiteral("так")) + u'.', 1},
        // After an accepted occurrence the next two bytes start none.
        {QStringLiteral(" ааааа"), QStringLiteral("аа"), false, false,
         u' ' + mark(QStringLiteral("аа")) + QStringLiteral("ааа"), 1},
        {QStringLiteral(" ааааааа"), QStringLiteral("аа"), false, false,
         u' ' + mark(QStringLiteral("аа")) + QStringLiteral("аа") + mark(QStringLiteral("аа")) +
             QStringLiteral("а"),
         2},
    };
    // In the seven-letter case the match at bytes 1-2 bars starts at 3 and 4, so the next match is
    // at 5-6 and the last letter stays plain, giving 2.
    for (const Case& c : cases) {
        // The finder folds case unless matchCase; highlight returns the number it marked and
        // writes the marked verse into out.
        const ByteFinder finder(cp(c.needle), c.matchCase);
        QByteArray out;
        EXPECT_EQ(BibleSearch::highlight(cp(c.verse), finder, c.wholeWord, out), c.count)
            << c.verse.toStdString();
        EXPECT_EQ(text(out), c.expected) << c.verse.toStdString();
    }
}

class BibleSearchRun : public ::testing::Test {
protected:
    TempLibrary lib;
    QString folder() const { return lib.path(QStringLiteral("Bible/Т")); }
    // Three verses, one CRLF-ended line each: two of Genesis 1 and one of Exodus 1.
    void writeIndex() {
        lib.write(
            QStringLiteral("Bible/Т/Finding.txt"),
            cp(QStringLiteral("<p><a href=\"01.htm#c1v1\">Бытие 1:1</a> В начале сотворил "
                              "Бог небо и землю.</p>\r\n"
                              "<p><a href=\"01.htm#c1v2\">Бытие 1:2</a> Земля же была "
                              "безвидна; земля.</p>\r\n"
                              "<p><a href=\"02.htm#c1v1\">Исход 1:1</a> Вот имена.</p>\r\n")));
    }
    QString page(const char* name) const {
        return text(lib.read(QStringLiteral("Bible/Т/") + QLatin1String(name)));
    }
};

TEST_F(BibleSearchRun, WritesEveryMatchingVerseAndTheCount) {
    writeIndex();
    // The verse's first word is found (the blank after "</a>"); the link text is not searched.
    EXPECT_EQ(BibleSearch::run(folder(), QStringLiteral("земл"), {}), 3);
    // The book name appears only in the link text, which is not searched.
    EXPECT_EQ(BibleSearch::run(folder(), QStringLiteral("Бытие"), {}), 0);
    EXPECT_EQ(BibleSearch::run(folder(), QStringLiteral("В"), {true, true}), 1);
    // Only the two occurrences in 1:2 match here; the form in 1:1 has a different ending.
    EXPECT_EQ(BibleSearch::run(folder(), QStringLiteral("земля"), {false, false}), 2);
    // The result page holds only the last run: the 1:2 line, link included, with both occurrences
    // marked, under a header with theme1.css and a top base target.
    EXPECT_EQ(page("FindResult.htm"),
              QStringLiteral("<html>\r\n<head>\r\n<link rel=\"stylesheet\" type=\"text/css\" "
                             "href=\"styles/theme1.css\">\r\n<base target=\"top\">\r\n</head>\r\n"
                             "<body>\r\n<p><a href=\"01.htm#c1v2\">Бытие 1:2</a> ") +
                  mark(QStringLiteral("Земля")) + QStringLiteral(" же была безвидна; ") +
                  mark(QStringLiteral("земля")) +
                  QStringLiteral(".</p>\r\n</body>\r\n</html>\r\n"));
    // The summary shows the needle and the count, the count followed by two blanks.
    EXPECT_TRUE(page("FindStart.htm")
                    .contains(QStringLiteral("<p class=\"fr8\">Количество употреблений текста "
                                             "<span class=fr4>земля</span>: <span "
                                             "class=fr4>2  </span>.</p>\r\n")));
}

TEST_F(BibleSearchRun, NothingFoundAndNoIndexWriteTheNotFoundPage) {
    const QString notFound = QStringLiteral(
        "<html>\r\n<head>\r\n<link rel=\"stylesheet\" type=\"text/css\" "
        "href=\"styles/theme1.css\">\r\n<base target=\"top\">\r\n</head>\r\n<body>\r\n<p "
        "class=fr4>Не найдено ни одного употребления искомого "
        "текста</p>\r\n</body>\r\n</html>\r\n");
    // A folder without Finding.txt counts zero and still gets the not-found page.
    lib.mkdir(QStringLiteral("Bible/Т"));
    EXPECT_EQ(BibleSearch::run(folder(), QStringLiteral("земля"), {}), 0);
    EXPECT_EQ(page("FindResult.htm"), notFound);
    writeIndex();
    EXPECT_EQ(BibleSearch::run(folder(), QStringLiteral("<b>"), {}), 0);
    EXPECT_EQ(page("FindResult.htm"), notFound);
    // The text a user typed goes into the summary as text, not as markup.
    EXPECT_TRUE(page("FindStart.htm")
                    .contains(QStringLiteral("<span class=fr4>&lt;b&gt;</span>: <span "
                                             "class=fr4>0  </span>")));
    // The start page links theme.css and carries a title, unlike the result page.
    EXPECT_TRUE(
        page("FindStart.htm")
            .startsWith(QStringLiteral(
                "<html>\r\n<head>\r\n<link rel=\"stylesheet\" type=\"text/css\" "
                "href=\"styles/theme.css\">\r\n<base target=\"top\">\r\n<title>Стартовая страница "
                "поиска</title>\r\n")));
    // One verse a line: a text across a line break is found nowhere.
    EXPECT_EQ(BibleSearch::run(folder(), QStringLiteral("земля.</p>\r\n<p>"), {}), 0);
    EXPECT_EQ(page("FindResult.htm"), notFound);
}
