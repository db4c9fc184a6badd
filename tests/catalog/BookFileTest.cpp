/*
 * Tests BookFile::read, which takes a book page's raw bytes and finds its title and author by line
 * rules. The last line with an opening lowercase title tag decides the title, which is empty
 * unless that same line also closes it. The first comment closed on its own line gives the author.
 * Only these two results are decoded from 1251.
 */
#include "BookFile.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

TEST(BookFile, TitleAndAuthorByTheLineRules) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString title;
        QString author;
    };
    // Nothing is trimmed or unescaped: blanks and character references pass through as written.
    const QList<Case> cases = {
        {"plain book", crlf({"<html><head>", "<!--Иоанн Златоуст-->", "<title>Беседы</title>"}),
         "Беседы", "Иоанн Златоуст"},
        {"blanks and references kept", "<!-- a &amp; b -->\r\n<title> T&#1066; </title>",
         " T&#1066; ", " a &amp; b "},
        {"capital title tags give no title", "<TITLE>Беседы</TITLE>\r\n<!--x-->", "", "x"},
        {"title tags on two lines give no title", "<title>Беседы\r\n</title>", "", ""},
        {"the later of two title lines", crlf({"<title>Первое</title>", "<title>Второе</title>"}),
         "Второе", ""},
        {"the later title line rules even without its closing tag",
         crlf({"<title>Первое</title>", "<p>", "<title>Второе"}), "", ""},
        {"closing tag before the opening tag", "</title><title>X\r\n", "", ""},
        {"two titles on the last line: the first", "<title>A</title><title>B</title>", "A", ""},
        {"comment spanning lines gives an empty author",
         crlf({"<!--Иоанн", "Златоуст-->", "<title>T</title>"}), "T", ""},
        {"no comment", crlf({"<title>T</title>"}), "T", ""},
        {"the first comment is the author line", "<!--A-->\n<!--B-->\n<title>T</title>", "T", "A"},
        {"a closing mark before the comment does not count", "x --> <!--A-->", "", "A"},
        {"CR-only line ends", "<!--A\r-->\r<title>T\r</title>", "", ""},
        {"empty file", "", "", ""},
    };
    for (const Case& c : cases) {
        const BookFile::Info info = BookFile::read(c.bytes);
        EXPECT_EQ(info.title, c.title) << c.name;
        EXPECT_EQ(info.author, c.author) << c.name;
    }
}

TEST(BookFile, DecodesOnlyTheResultsFrom1251) {
    // A byte that is no valid UTF-8 elsewhere in the file must not disturb the search.
    const QByteArray bytes = "\xFF\xC0<!--\xC4\xE0\xE2\xE8\xE4-->\r\n<title>\xCF\xF1\xE0\xEB\xF2"
                             "\xE8\xF0\xFC</title>\xFE";
    // The stray bytes at the start and end lie outside the title and the comment and are never
    // decoded.
    const BookFile::Info info = BookFile::read(bytes);
    EXPECT_EQ(info.title, QStringLiteral("Псалтирь"));
    EXPECT_EQ(info.author, QStringLiteral("Давид"));
}
