/*
 * Tests the import path into a translation folder: readTsv or SwordBible::read yields a list of
 * Book, writeTranslation turns it into pages in 1251 plus the Finding.txt index, and
 * BibleSearch::run then searches that index. renderOsis is checked on its own for the OSIS markup
 * it turns into page text. writeParallelPassages is checked for the R-pages it builds from cross
 * references. Pages are read back through Cp1251::decode, so expected strings are written as
 * ordinary Unicode text.
 */
#include "BibleImport.h"
#include "BibleSearch.h"
#include "Cp1251.h"
#include "IoError.h"
#include "SwordBible.h"
#include "TempLibrary.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace BibleImport;

namespace {

// Decodes a written page from 1251 so assertions can compare Unicode text.
QString text(const QByteArray& b) {
    return Cp1251::decode(b);
}

} // namespace

class BibleImportTest : public ::testing::Test {
protected:
    // Each test gets its own library; every path handed to it is relative to that library.
    TempLibrary lib;
    // Reads a library file by relative path and decodes it, the form all page checks below use.
    QString page(const QString& rel) const { return text(lib.read(rel)); }
};

TEST_F(BibleImportTest, TsvBecomesPagesWithAnchorsLinksAndTheIndex) {
    // UTF-8 as the data files are; "ѣ" is not in 1251, "&" is markup.
    lib.write(QStringLiteral("in/text.tsv"),
              QStringLiteral("1\t1\t1\tВ начале сотворил Бог небо и землю.\n"
                             "1\t1\t2\tЗемля же & вода.\n"
                             "1\t2\t1\tИ совершены небеса.\n"
                             "19\t3\t1\tГосподи! как умножились враги мои!\n"
                             "40\t1\t1\tРодословие Иисуса Христа, Сына Давидова, ѣ.\n")
                  .toUtf8());
    // A book number whose key, counted in 32 bits, would wrap onto Psalm 3's.
    lib.write(QStringLiteral("in/headings.tsv"),
              QStringLiteral("19\t3\t0\tПсалом Давида.\n536870931\t3\t0\tЧужой.\n").toUtf8());
    // The headings file is the optional second argument; verse 0 attaches a heading to that book
    // and chapter. The line for book 536870931 has no text of its own and must not replace the
    // Psalm 3 heading.
    const QList<Book> books = readTsv(lib.path(QStringLiteral("in/text.tsv")),
                                      lib.path(QStringLiteral("in/headings.tsv")));
    // Five text lines of books 1, 19 and 40 fold into three books; the three lines of book 1
    // become one book with two chapters.
    ASSERT_EQ(books.size(), 3);
    const QString t = lib.path(QStringLiteral("Bible/Т"));
    // A Translation is the folder name, the title-page lines and the books; the title line ends up
    // on 00.htm.
    writeTranslation(t, Translation{QStringLiteral("Т"), {QStringLiteral("Титул")}, books});

    const QString gen = page(QStringLiteral("Bible/Т/01.htm"));
    // Each chapter gets an h4 heading carrying anchor cN, and each page line ends in CRLF.
    EXPECT_TRUE(gen.contains(QStringLiteral("<h4><a name=\"c2\"></a>Глава 2</h4>\r\n")));
    // A verse carries anchor cNvM and links to the same anchor on R01.htm in the bottom frame; the
    // ampersand from the data is escaped.
    EXPECT_TRUE(gen.contains(
        QStringLiteral("<p class=\"v\"><a class=\"vn\" name=\"c1v2\" href=\"R01.htm#c1v2\" "
                       "target=\"bottom\">2</a> Земля же &amp; вода.</p>\r\n")));
    // The chapter list links to the in-page chapter anchors.
    EXPECT_TRUE(gen.contains(QStringLiteral("<a href=\"#c2\">2</a></p>")));
    EXPECT_TRUE(gen.contains(QStringLiteral("href=\"styles/theme.css\"")));
    const QString ps = page(QStringLiteral("Bible/Т/19.htm"));
    // Book 19 names its chapters as psalms and puts the heading, as a paragraph of class ps, right
    // after the h4.
    EXPECT_TRUE(ps.contains(QStringLiteral("Псалом 3</h4>\r\n<p class=\"ps\">Псалом Давида.</p>")));
    // A character 1251 lacks is written as a decimal character reference, so the raw bytes are
    // searched here rather than the decoded text.
    EXPECT_TRUE(lib.read(QStringLiteral("Bible/Т/40.htm")).contains("&#1123;."));
    EXPECT_TRUE(lib.exists(QStringLiteral("Bible/Т/styles/theme1.css")));
    EXPECT_TRUE(page(QStringLiteral("Bible/Т/00.htm")).contains(QStringLiteral("Титул")));

    // One CRLF-terminated line per verse in book order: five verses plus the empty piece after the
    // last break make six items.
    const QStringList index =
        page(QStringLiteral("Bible/Т/Finding.txt")).split(QStringLiteral("\r\n"));
    ASSERT_EQ(index.size(), 6);
    EXPECT_EQ(index[0],
              QStringLiteral("<p><a href=\"01.htm#c1v1\">Бытие 1:1</a> В начале сотворил Бог "
                             "небо и землю.</p>"));
    // The caption comes from the book table for number 19, not from the input file.
    EXPECT_EQ(index[3], QStringLiteral("<p><a href=\"19.htm#c3v1\">Псалтирь 3:1</a> Господи! как "
                                       "умножились враги мои!</p>"));
    EXPECT_TRUE(index[5].isEmpty());
    // The first word of a verse is found, and so is a character outside the code page.
    EXPECT_EQ(BibleSearch::run(t, QStringLiteral("Родословие"), {true, true}), 1);
    // The search counts one verse for this letter although the code page has no byte for it.
    EXPECT_EQ(BibleSearch::run(t, QStringLiteral("ѣ"), {}), 1);

    lib.write(QStringLiteral("in/bad.tsv"), "1\t1\tx\ttext\n");
    // A non-numeric verse field makes readTsv throw IoError; the headings file is left out here.
    EXPECT_THROW(readTsv(lib.path(QStringLiteral("in/bad.tsv"))), IoError);
}

// A text not in order: a book or chapter that comes back goes on where it stopped, so its page
// is written once, with every verse.
TEST_F(BibleImportTest, TsvOutOfOrderKeepsEveryVerseOnItsPage) {
    // Book 1 chapter 1 verse 2 arrives last, after book 2 and after chapter 2; it must join the
    // first chapter of book 1 rather than open a new book or chapter.
    lib.write(QStringLiteral("in/text.tsv"), "1\t1\t1\ta\n2\t1\t1\tb\n1\t2\t1\tc\n1\t1\t2\td\n");
    const QList<Book> books = readTsv(lib.path(QStringLiteral("in/text.tsv")));
    ASSERT_EQ(books.size(), 2);
    ASSERT_EQ(books[0].chapters.size(), 2);
    EXPECT_EQ(books[0].chapters[0].verses.size(), 2);
    // Within a chapter verses keep input order, so "d" follows "a".
    EXPECT_EQ(books[0].chapters[0].verses[1].plain, QStringLiteral("d"));
    EXPECT_EQ(books[1].number, 2);
}

TEST_F(BibleImportTest, ParallelPassagesLinkEachVerseAndCreditTheSource) {
    // Matthew 1 with two verses and empty text, enough to get one R-page.
    const QList<Book> nt = {Book{40, {Chapter{1, {}, {Verse{1, {}, {}}, Verse{2, {}, {}}}}}}};
    // Each CrossReference reads as source book, chapter, verse, then target book, chapter, first
    // and last verse: {40,1,1,42,3,23,38} becomes "Лука 3:23-38" under Matthew 1:1.
    const QList<CrossReference> refs = {{40, 1, 1, 1, 12, 3, 3}, {40, 1, 1, 42, 3, 23, 38}};
    // With false the Genesis target stays plain text while the Luke target links to 42.htm in the
    // top frame.
    writeParallelPassages(lib.path(QStringLiteral("ppn")), nt, refs, false);
    const QString r = page(QStringLiteral("ppn/R40.htm"));
    EXPECT_TRUE(r.contains(QStringLiteral(
        "<p class=\"pp\"><a name=\"c1v1\"></a><b>Матфей 1:1</b> &mdash; Бытие 12:3; <a "
        "href=\"42.htm#c3v23\" target=\"top\">Лука 3:23-38</a></p>")));
    // A verse without references still gets its anchor and a line saying it has none.
    EXPECT_TRUE(r.contains(QStringLiteral("<a name=\"c1v2\"></a><b>Матфей 1:2</b> &mdash; "
                                          "параллельных мест нет.")));
    // Every R-page credits the source of the cross-reference data.
    EXPECT_TRUE(r.contains(QStringLiteral("OpenBible.info")));
    // With true the Old Testament target becomes a link to 01.htm as well.
    writeParallelPassages(lib.path(QStringLiteral("ppb")), nt, refs, true);
    EXPECT_TRUE(
        page(QStringLiteral("ppb/R40.htm"))
            .contains(QStringLiteral("<a href=\"01.htm#c12v3\" target=\"top\">Бытие 12:3</a>")));
}

TEST(OsisMarkup, StrongNumbersBecomeLinksAndNotesGo) {
    // The second argument turns Strong's links on: each lemma becomes a superscript link whose
    // number loses its leading zeros, on page strong/<letter><number/100>.htm; H07225 gives 7225
    // on H72.htm, G0976 gives 976 on G9.htm, G1 gives G0.htm. Notes vanish with their content and
    // the added-word span becomes italics.
    const SwordBible::Rendered r = SwordBible::renderOsis(
        u"<title canonical=\"true\" type=\"psalm\">A Psalm of <w lemma=\"strong:H1732\">David</w>."
        u"</title>In the <w lemma=\"strong:H07225\">beginning</w> God<note>a note <w>x</w></note> "
        u"<transChange type=\"added\">was</transChange> &lt;good&gt; <w lemma=\"strong:G0976 "
        u"strong:G1\">book</w>.",
        true);
    // The psalm title comes back apart from the body, with H1732 linking to page H17.
    EXPECT_EQ(r.title,
              QStringLiteral("A Psalm of David<sup class=\"s\"><a "
                             "href=\"strong/H17.htm#H1732\" target=\"bottom\">1732</a></sup>."));
    EXPECT_EQ(r.html,
              QStringLiteral("In the beginning<sup class=\"s\"><a href=\"strong/H72.htm#H7225\" "
                             "target=\"bottom\">7225</a></sup> God <i>was</i> &lt;good&gt; "
                             "book<sup class=\"s\"><a href=\"strong/G9.htm#G976\" "
                             "target=\"bottom\">976</a><a href=\"strong/G0.htm#G1\" "
                             "target=\"bottom\">1</a></sup>."));
    // The plain form drops every tag and link but keeps the entities as they were.
    EXPECT_EQ(r.plain, QStringLiteral("In the beginning God was &lt;good&gt; book."));
    // With Strong's links off the words stay and no markup is added.
    EXPECT_EQ(
        SwordBible::renderOsis(u"In the <w lemma=\"strong:H07225\">beginning</w>", false).html,
        QStringLiteral("In the beginning"));
}

// A SWORD module of three verses, made with the library's own importer (libsword-utils).
TEST_F(BibleImportTest, TinySwordModuleBecomesATranslation) {
    // The module is built by imp2vs from the path; without it the test skips.
    const QString imp2vs = QStandardPaths::findExecutable(QStringLiteral("imp2vs"));
    if (imp2vs.isEmpty())
        GTEST_SKIP() << "imp2vs (libsword-utils) is not installed";
    lib.write(QStringLiteral("sword/tiny.imp"),
              QStringLiteral("$$$Genesis 1:1\nIn the <w lemma=\"strong:H07225\">beginning</w> "
                             "God<note>a note</note>.\n$$$Psalms 3:1\n<title canonical=\"true\" "
                             "type=\"psalm\">A Psalm of David.</title>LORD, how are they "
                             "increased!\n$$$Matthew 1:1\nThe book.\n")
                  .toUtf8());
    // imp2vs writes the RawText data here under KJV versification; the conf written next points
    // DataPath at this folder relative to the sword folder.
    const QString data = lib.mkdir(QStringLiteral("sword/modules/texts/rawtext/tiny"));
    ASSERT_EQ(
        QProcess::execute(imp2vs, {lib.path(QStringLiteral("sword/tiny.imp")), QStringLiteral("-o"),
                                   data + u'/', QStringLiteral("-v"), QStringLiteral("KJV")}),
        0);
    lib.write(QStringLiteral("sword/mods.d/tiny.conf"),
              "[Tiny]\nDataPath=./modules/texts/rawtext/tiny/\nModDrv=RawText\nSourceType=OSIS\n"
              "Encoding=UTF-8\nVersification=KJV\nDescription=Tiny\n");
    const QList<Book> books =
        SwordBible::read(lib.path(QStringLiteral("sword")), QStringLiteral("Tiny"), {true, false});
    // Books come back in book-number order, so index 1 is Psalms.
    ASSERT_EQ(books.size(), 3);
    EXPECT_EQ(books[1].number, 19);
    // The canonical psalm title becomes the chapter heading.
    EXPECT_EQ(books[1].chapters[0].heading, QStringLiteral("A Psalm of David."));
    writeTranslation(lib.path(QStringLiteral("Bible/S")),
                     Translation{QStringLiteral("S"), {}, books});
    // In the written page the note is gone and the Strong's link is kept.
    EXPECT_TRUE(
        page(QStringLiteral("Bible/S/01.htm"))
            .contains(QStringLiteral(
                "</a> In the beginning<sup class=\"s\"><a "
                "href=\"strong/H72.htm#H7225\" target=\"bottom\">7225</a></sup> God.</p>")));
    // The index line uses the Russian caption and the verse without any links.
    EXPECT_TRUE(page(QStringLiteral("Bible/S/Finding.txt"))
                    .startsWith(QStringLiteral(
                        "<p><a href=\"01.htm#c1v1\">Бытие 1:1</a> In the beginning God.</p>\r\n")));
    // A module name the conf files do not define throws IoError.
    EXPECT_THROW(SwordBible::read(lib.path(QStringLiteral("sword")), QStringLiteral("None"), {}),
                 IoError);
}
