/*
 * Tests the library's full text search on a temporary library. LibraryText turns a 1251 page into
 * readable text and into normalised words with byte spans. LibraryIndex::update builds and keeps
 * up an on-disk Xapian index of the books in catalog and section folders and reports what it did
 * in an Outcome. LibrarySearch runs a query against that index and writes the start page, the
 * result pages and highlighted book copies into system/find1. Each test writes books, then calls
 * update, then searches: a search sees only what the last update committed. Some tests kill the
 * process or damage the index on purpose, and the next update must recover from it.
 */
#include "LibrarySearch.h"
#include "LibraryIndex.h"
#include "LibraryIndexer.h"
#include "LibraryText.h"
#include "TempLibrary.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <xapian.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The extraction: the text of a page as the index reads it.

struct ExtractCase {
    // The name labels a failing case in the EXPECT message.
    const char* name;
    QString page;
    QString text;
};

TEST(LibraryText, ExtractsTheReadableText) {
    // In these cases inline tags vanish, so Бо<b>г</b>а stays one word. Block tags, comments,
    // scripts and styles leave a single space instead. A numeric reference without its semicolon
    // is still decoded, while unknown names and malformed references stay as written.
    const ExtractCase cases[] = {
        {"inline tags keep a word whole", QStringLiteral("Бо<b>г</b>а и <I>с</I>ын"),
         QStringLiteral("Бога и сын")},
        {"block tags part words", QStringLiteral("конец<p>начало<br>ещё</P>x"),
         QStringLiteral("конец начало ещё x")},
        {"a tag with attributes", QStringLiteral("а<font color=\"red\">б</font>в<div class=x>г"),
         QStringLiteral("абв г")},
        {"entities", QStringLiteral("&amp;&lt;&gt;&quot;&nbsp;&laquo;&#1073;&#x431;&#1073 &mdash;"),
         QStringLiteral("&<>\"\u00A0«бб\u0431 \u2014")},
        {"unknown or broken references stay", QStringLiteral("&foo; &#; & x &#xZZ;"),
         QStringLiteral("&foo; &#; & x &#xZZ;")},
        {"comments, scripts and styles go",
         QStringLiteral("а<!-- автор -->б<script>var x = 'слово';</script>в<style>p{}</STYLE>г"),
         QStringLiteral("а б в г")},
        {"a lone < is text", QStringLiteral("1 < 2 <"), QStringLiteral("1 < 2 <")},
        {"an unclosed comment ends the text", QStringLiteral("а<!-- б"), QStringLiteral("а ")},
    };
    // extract receives the page in its byte form, and its result is compared with the expected
    // QString.
    for (const ExtractCase& c : cases)
        EXPECT_EQ(LibraryText::extract(cp(c.page)), c.text) << c.name;
}

TEST(LibraryText, WordsAreNormalisedAndSpanTheirBytes) {
    // The page holds a word split by inline tags, a stress mark written as a numeric reference,
    // and a number.
    const QByteArray page = cp(QStringLiteral("<p>ЁЖИК, Бо<b>г</b>а; Сло&#769;во 42</p>"));
    const QList<LibraryText::Word> ws = LibraryText::words(page);
    ASSERT_EQ(ws.size(), 4);
    // Ё is folded to е as well as lower-cased.
    EXPECT_EQ(ws[0].form, "ежик");
    EXPECT_EQ(ws[1].form, "бога");
    // start and end are byte offsets into the page, so the span of the second word includes the
    // tags inside it.
    EXPECT_EQ(page.mid(ws[1].start, ws[1].end - ws[1].start), cp(QStringLiteral("Бо<b>г</b>а")));
    EXPECT_EQ(ws[2].form, "слово"); // the stress mark belongs to the word, not to its form
    // A run of digits is a word too.
    EXPECT_EQ(ws[3].form, "42");
    // 1251 bytes of other scripts decode before they are lower-cased.
    EXPECT_EQ(LibraryText::words("\xC0\xE1\xE2 \xA8\xB8").at(1).form, "ее");
}

// A library with books in sections of catalogs, indexed in a temp dir.
class LibrarySearchTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary library. The results folder exists from the start, because
    // the search writes its pages there.
    TempLibrary lib;
    QString results = lib.mkdir(QStringLiteral("system/find1"));

    // Returns the path of the written file, which the permissions check below uses.
    QString book(const QString& rel, const QString& title, const QString& author,
                 const QStringList& body) {
        return lib.write(rel, TempLibrary::book(title, author, body));
    }
    // The other arguments stay the same in every test. Only the batch size varies: 64 and 20 are
    // used below.
    LibraryIndex::Outcome update(int batch = 150) {
        return LibraryIndex::update(lib.programFolder(), 2, {}, nullptr, batch);
    }
    // Runs the query and returns the sorted titles of all hits, so the checks do not depend on
    // ranking.
    QStringList titles(const QString& text) {
        LibrarySearch s(lib.programFolder(), text);
        QStringList out;
        for (int i = 0; i < s.found(); ++i)
            out.append(s.hit(i).title);
        out.sort();
        return out;
    }
    // Result files are written in 1251, so they are decoded before they are compared with QString
    // text.
    QString read(const QString& name) {
        return Cp1251::decode(lib.read(QStringLiteral("system/find1/") + name));
    }

    // Three section books: a (Богу, Сына, Отца), b (Бога twice, Отца) and c (богатство, богатый).
    // The catalog's own index.htm and other/d.htm also contain "Бог" but must never be counted or
    // found.
    void makeLibrary() {
        book(QStringLiteral("01,Богословие/01,Догматика/a.htm"), QStringLiteral("Первая"),
             QStringLiteral("Автор А"),
             {QStringLiteral("<p>Во имя Отца и Сына. Слава <b>Бог</b>у!</p>")});
        book(QStringLiteral("01,Богословие/02,Отцы/b.htm"), QStringLiteral("Вторая"),
             QStringLiteral("Автор Б"),
             {QStringLiteral("<p>Нет Бога кроме Бога; имя его свято, Отца нашего.</p>")});
        book(QStringLiteral("02,Жития/01,Святые/c.htm"), QStringLiteral("Третья"),
             QStringLiteral("Автор В"), {QStringLiteral("<p>богатство и богатый человек</p>")});
        // Not books of a section: a catalog's own page, a folder that is no catalog.
        book(QStringLiteral("01,Богословие/index.htm"), QStringLiteral("Каталог"), QString(),
             {QStringLiteral("Бог")});
        book(QStringLiteral("other/d.htm"), QStringLiteral("Чужая"), QString(),
             {QStringLiteral("Бог")});
    }
};

TEST_F(LibrarySearchTest, WordFormsAndCaseFindTheSameBooks) {
    makeLibrary();
    const LibraryIndex::Outcome out = update();
    // Only a, b and c count as books: three added and three in the index.
    EXPECT_EQ(out.added, 3);
    EXPECT_EQ(out.books, 3);
    const QStringList both{QStringLiteral("Вторая"), QStringLiteral("Первая")};
    // Every form of the word finds a and b. c is not found, since its words only begin with the
    // same letters.
    for (const char* q : {"бога", "Бог", "БОГУ", "богом"})
        EXPECT_EQ(titles(QString::fromUtf8(q)), both) << q;
    EXPECT_EQ(titles(QStringLiteral("богатый")), QStringList{QStringLiteral("Третья")});
    // Every word must be found; the title and the author count.
    EXPECT_EQ(titles(QStringLiteral("бог сына")), QStringList{QStringLiteral("Первая")});
    EXPECT_EQ(titles(QStringLiteral("автор б")), QStringList{QStringLiteral("Вторая")});
    EXPECT_TRUE(titles(QStringLiteral("нечто")).isEmpty());
    // A query made only of spaces and punctuation has no words and finds nothing.
    EXPECT_TRUE(titles(QStringLiteral("  ,. ")).isEmpty());
}

TEST_F(LibrarySearchTest, QuotedTextIsAnExactPhrase) {
    makeLibrary();
    update();
    EXPECT_EQ(titles(QStringLiteral("\"во имя Отца\"")), QStringList{QStringLiteral("Первая")});
    // The same words apart, or in another form, are not the phrase.
    EXPECT_TRUE(titles(QStringLiteral("\"имя отцу\"")).isEmpty());
    // A quoted single word matches only that form: b's "Бога", not a's "Богу".
    EXPECT_EQ(titles(QStringLiteral("\"Бога\"")), QStringList{QStringLiteral("Вторая")});
    // A phrase and a word together; an unclosed quote runs to the end.
    EXPECT_TRUE(titles(QStringLiteral("слава \"имя сына")).isEmpty());
    // The phrase runs from the unclosed quote to the end of the query. a holds "имя Отца и" as
    // well as "Слава", so it is found, while "имя сына" above is not a phrase a holds.
    EXPECT_EQ(titles(QStringLiteral("слава \"имя Отца и")), QStringList{QStringLiteral("Первая")});
}

TEST_F(LibrarySearchTest, ResultPagesHaveOneEntryPerBookWithSnippetAndCopy) {
    makeLibrary();
    update();
    LibrarySearch s(lib.programFolder(), QStringLiteral("Бог"));
    // "Бог" finds a and b.
    ASSERT_EQ(s.found(), 2);
    s.writeStart(results, true);
    s.writePage(results, 1);
    const QString start = read(QStringLiteral("FindStart.htm"));
    // The start page shows the query and its hit count, and below it the number of books in the
    // index.
    EXPECT_TRUE(start.contains(QStringLiteral("<span class=fr4>Бог</span>, во всей библиотеке: "
                                              "<span class=fr4>2</span>")));
    EXPECT_TRUE(start.contains(QStringLiteral("в нём пока <span class=fr4>3</span> книг")));
    const QString page = read(QStringLiteral("FindResult 1.htm"));
    // There is one FindBook link per hit.
    EXPECT_EQ(page.count(QStringLiteral("<a href=\"FindBook ")), 2);
    // Book b holds the word twice: one entry, its first match highlighted in the snippet.
    EXPECT_TRUE(page.contains(QStringLiteral("\">Вторая</a>, Автор Б. Каталог: Богословие, "
                                             "раздел: Отцы</p>")));
    // Both occurrences in b's snippet are marked.
    EXPECT_TRUE(page.contains(QStringLiteral("<p>Нет <font color=\"#FF0001\"><b>Бога</b></font> "
                                             "кроме <font color=\"#FF0001\"><b>Бога</b></font>;")))
        << page.toStdString();
    // The word split by a tag is highlighted whole.
    EXPECT_TRUE(page.contains(QStringLiteral("Слава <font color=\"#FF0001\"><b>Богу</b></font>")));
    // Two hits fit on one page, so there is no link to a next page.
    EXPECT_FALSE(page.contains(QStringLiteral("Следующая")));

    // The hit order is not fixed, so the test looks up b's rank before it writes b's copy.
    const int rank = s.hit(0).title == QStringLiteral("Вторая") ? 0 : 1;
    // The copy wraps each match in an anchor numbered from Lp0 in order of appearance. It also
    // gets a base href with a file URL.
    ASSERT_TRUE(s.writeCopy(results, rank));
    const QString copy = read(LibrarySearch::copyName(rank));
    EXPECT_TRUE(copy.contains(QStringLiteral(
        "Нет <a name=\"Lp0\"><font color=\"#FF0001\"><b>Бога</b></font></a> кроме <a "
        "name=\"Lp1\"><font color=\"#FF0001\"><b>Бога</b></font></a>;")));
    EXPECT_TRUE(copy.contains(QStringLiteral("<head><base href=\"file://")));
    // copyRank reads the rank back from a copy's name. "FindBook 2" gives 1 and the
    // percent-encoded "FindBook 12" gives 11, so names count from 1 and ranks from 0. Any other
    // file gives -1.
    EXPECT_EQ(LibrarySearch::copyRank(results + QStringLiteral("/FindBook 2.htm#Lp0")), 1);
    EXPECT_EQ(LibrarySearch::copyRank(QStringLiteral("file:///x/FindBook%2012.htm#Lp0")), 11);
    EXPECT_EQ(LibrarySearch::copyRank(QStringLiteral("/x/FindResult 2.htm")), -1);
    // Rank 5 does not exist among two hits, so no copy is written.
    EXPECT_FALSE(s.writeCopy(results, 5));
}

// 205 books at 100 per page give three pages of 100, 100 and 5. The batch size of 64 makes the
// index build run in several batches.
TEST_F(LibrarySearchTest, PagesHoldAHundredBooksWithPagingLinks) {
    QStringList body{QStringLiteral("<p>слово</p>")};
    for (int i = 0; i < 205; ++i)
        book(QStringLiteral("01,К/01,Р/%1.htm").arg(i, 3, 10, QChar(u'0')),
             QStringLiteral("Книга %1").arg(i), QString(), body);
    update(64);
    LibrarySearch s(lib.programFolder(), QStringLiteral("слова"));
    ASSERT_EQ(s.found(), 205);
    ASSERT_EQ(s.pages(), 3);
    s.writePage(results, 1);
    // writePagesFrom writes every page from the given one on and checks the stop flag as it goes.
    // The flag is never set here, so pages 2 and 3 are both written.
    const std::atomic<bool> stop{false};
    s.writePagesFrom(results, 2, stop);
    const QString p1 = read(QStringLiteral("FindResult 1.htm"));
    const QString p2 = read(QStringLiteral("FindResult 2.htm"));
    const QString p3 = read(QStringLiteral("FindResult 3.htm"));
    EXPECT_EQ(p1.count(QStringLiteral("<a href=\"FindBook ")), 100);
    EXPECT_EQ(p2.count(QStringLiteral("<a href=\"FindBook ")), 100);
    EXPECT_EQ(p3.count(QStringLiteral("<a href=\"FindBook ")), 5);
    EXPECT_TRUE(p1.contains(QStringLiteral("href=\"FindResult 2.htm\">Следующая страница")));
    EXPECT_TRUE(p2.contains(QStringLiteral("href=\"FindResult 1.htm\"><<< Предыдущая")));
    EXPECT_TRUE(p2.contains(QStringLiteral("href=\"FindResult 3.htm\">Следующая")));
    EXPECT_FALSE(p3.contains(QStringLiteral("Следующая")));
    // Copy numbers run across the pages, so the last link on page 3 is FindBook 205.
    EXPECT_TRUE(p3.contains(QStringLiteral("href=\"FindBook 205.htm#Lp0\"")));
}

TEST_F(LibrarySearchTest, IndexFollowsBooksAddedChangedAndRemoved) {
    makeLibrary();
    update();
    // All three calls run, and each must report zero for its own counter.
    EXPECT_EQ(update().added + update().changed + update().removed, 0); // nothing to do twice

    book(QStringLiteral("02,Жития/01,Святые/e.htm"), QStringLiteral("Новая"), QString(),
         {QStringLiteral("молитва")});
    // b is rewritten with a new body, e is added and c is removed, so one update must count one of
    // each.
    const QString b = book(QStringLiteral("01,Богословие/02,Отцы/b.htm"), QStringLiteral("Вторая"),
                           QStringLiteral("Автор Б"), {QStringLiteral("ныне только ангелы")});
    QFile::remove(lib.path(QStringLiteral("02,Жития/01,Святые/c.htm")));
    const LibraryIndex::Outcome out = update();
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.changed, 1);
    EXPECT_EQ(out.removed, 1);
    EXPECT_EQ(out.books, 3);
    EXPECT_EQ(titles(QStringLiteral("молитвы")), QStringList{QStringLiteral("Новая")});
    EXPECT_EQ(titles(QStringLiteral("ангел")), QStringList{QStringLiteral("Вторая")});
    // "бога" now finds only a, since b's new text lacks the word.
    EXPECT_EQ(titles(QStringLiteral("бога")), QStringList{QStringLiteral("Первая")});
    EXPECT_TRUE(titles(QStringLiteral("богатство")).isEmpty());

    // A book that cannot be read is skipped, counted and not found.
    book(QStringLiteral("01,Богословие/02,Отцы/b.htm"), QStringLiteral("Вторая"), QString(),
         {QStringLiteral("ангелы и снова ангелы")});
    // With every permission removed, a normal user cannot read the book.
    QFile::setPermissions(b, QFileDevice::Permissions());
    // root can open the file anyway, so in that case the book is removed and the skipped count is
    // expected to be 0.
    const bool rootReads = QFile(b).open(QIODevice::ReadOnly);
    if (rootReads) // nothing is unreadable to root: the book goes instead
        QFile::remove(b);
    const LibraryIndex::Outcome again = update();
    // Either way b leaves the index, so two books remain and b's old words are no longer found.
    EXPECT_EQ(again.skipped, rootReads ? 0 : 1);
    EXPECT_EQ(again.books, 2);
    EXPECT_TRUE(titles(QStringLiteral("ангел")).isEmpty());
}

// A section shown compares only its own books: a change elsewhere waits for the next whole
// update, and a section whose name begins another's is not mixed with it.
TEST_F(LibrarySearchTest, UpdateBelowAFolderComparesOnlyItsBooks) {
    makeLibrary();
    // 02,Отцы2 has a name that begins with 02,Отцы. An update of 02,Отцы must leave it alone.
    book(QStringLiteral("01,Богословие/02,Отцы2/f.htm"), QStringLiteral("Соседняя"), QString(),
         {QStringLiteral("пост")});
    update();
    book(QStringLiteral("01,Богословие/02,Отцы/b.htm"), QStringLiteral("Вторая"), QString(),
         {QStringLiteral("ангелы")});
    book(QStringLiteral("01,Богословие/02,Отцы/g.htm"), QStringLiteral("Седьмая"), QString(),
         {QStringLiteral("молитва")});
    QFile::remove(lib.path(QStringLiteral("01,Богословие/02,Отцы2/f.htm")));
    QFile::remove(lib.path(QStringLiteral("02,Жития/01,Святые/c.htm")));
    // The last argument limits the comparison to the books below this folder, written with
    // backslashes. g is added and b changed, but the deletions of f and c go unnoticed.
    const LibraryIndex::Outcome section = LibraryIndex::update(
        lib.programFolder(), 2, {}, nullptr, 150, QStringLiteral("01,Богословие\\02,Отцы"));
    EXPECT_EQ(section.added, 1);
    EXPECT_EQ(section.changed, 1);
    EXPECT_EQ(section.removed, 0);
    EXPECT_EQ(titles(QStringLiteral("ангел")), QStringList{QStringLiteral("Вторая")});
    // c was deleted but stays findable until an update covers its catalog.
    EXPECT_EQ(titles(QStringLiteral("богатство")), QStringList{QStringLiteral("Третья")});
    // A catalog compares all of its sections; the whole library the rest.
    EXPECT_EQ(LibraryIndex::update(lib.programFolder(), 2, {}, nullptr, 150,
                                   QStringLiteral("01,Богословие"))
                  .removed,
              1);
    // The catalog update above removed f; the whole-library update now removes c.
    EXPECT_EQ(update().removed, 1);
    EXPECT_TRUE(titles(QStringLiteral("богатство")).isEmpty());
    // A folder that is not in the library has nothing to compare.
    const LibraryIndex::Outcome none = LibraryIndex::update(lib.programFolder(), 2, {}, nullptr,
                                                            150, QStringLiteral("09,Нет\\01,Р"));
    EXPECT_EQ(none.added + none.changed + none.removed, 0);
    // a, b and g remain, and the unknown folder changes nothing.
    EXPECT_EQ(none.books, 3);
}

TEST_F(LibrarySearchTest, DamagedIndexIsSetAsideAndRebuilt) {
    makeLibrary();
    update();
    const QString dir = LibraryIndex::folder(lib.programFolder());
    // Every file of the index is overwritten with bytes that are not an index.
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        QFile f(dir + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not an index at all");
    }
    // A search on it finds nothing and does not throw.
    EXPECT_TRUE(titles(QStringLiteral("бог")).isEmpty());
    const LibraryIndex::Outcome out = update();
    // The update notices the damage, sets the old folder aside as system/index.damaged and
    // rebuilds all three books.
    EXPECT_TRUE(out.rebuilt);
    EXPECT_EQ(out.books, 3);
    EXPECT_TRUE(QFileInfo::exists(lib.path(QStringLiteral("system/index.damaged"))));
    EXPECT_EQ(titles(QStringLiteral("бог")).size(), 2);

    // A folder that is gone costs only a rebuild.
    QDir(dir).removeRecursively();
    // With no index folder at all, the update adds every book again.
    EXPECT_EQ(update().added, 3);
}

TEST_F(LibrarySearchTest, KillDuringIndexingLeavesAnIndexThatOpens) {
    const QStringList body{QStringLiteral("<p>") +
                           QStringLiteral("слово дело тело ").repeated(2000) +
                           QStringLiteral("</p>")};
    // 400 large books in batches of 20 make the build long enough to kill partway through.
    for (int i = 0; i < 400; ++i)
        book(QStringLiteral("01,К/01,Р/%1.htm").arg(i, 3, 10, QChar(u'0')),
             QStringLiteral("Книга %1").arg(i), QString(), body);
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The forked child runs the update. Its progress callback writes one byte to the pipe once a
    // count above zero is reported.
    if (child == 0) {
        ::close(pipeFd[0]);
        LibraryIndex::update(
            lib.programFolder(), 2,
            [&](int done, int) {
                // If the write fails, the child ends with code 3.
                if (done > 0 && ::write(pipeFd[1], "c", 1) < 0)
                    ::_exit(3);
            },
            nullptr, 20);
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    char c;
    ASSERT_EQ(::read(pipeFd[0], &c, 1), 1); // the first batch is committed
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFd[0]);
    // The child must have died by the signal, not by finishing.
    ASSERT_TRUE(WIFSIGNALED(status));

    // What the build committed opens for searching: 400 books are written in parts beside the
    // index, merged at the next update.
    const Xapian::Database db = LibraryIndex::open(lib.programFolder());
    // At least one batch is visible, and the count is a multiple of 20, so only whole batches were
    // committed.
    EXPECT_GE(db.get_doccount(), 20u);
    EXPECT_EQ(db.get_doccount() % 20, 0u);
    // Every book holds "тело", so the search finds every document in the index.
    EXPECT_EQ(LibrarySearch(lib.programFolder(), QStringLiteral("тела")).found(),
              int(db.get_doccount()));
    const LibraryIndex::Outcome out = update();
    EXPECT_FALSE(out.rebuilt);
    // The next update adds only the books the killed build did not commit, without a rebuild.
    EXPECT_EQ(out.added, 400 - int(db.get_doccount()));
    EXPECT_EQ(out.books, 400);
    // No folder named "index" followed by more characters is left in system.
    EXPECT_EQ(QDir(lib.path(QStringLiteral("system"))).entryList({QStringLiteral("index?*")}),
              QStringList());
}

// A merge of parts into the index renames folders in steps; a kill between any two leaves a
// state the next update finishes, with every book once.
TEST_F(LibrarySearchTest, MergeInterruptedByAKillIsFinished) {
    makeLibrary();
    update();
    const QString dir = LibraryIndex::folder(lib.programFolder());
    // Copies the files directly inside a folder, without subfolders.
    auto copy = [](const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name));
    };
    // After each simulated state the update must finish without a rebuild or additions, hold the
    // three books once, find "бог" twice and leave no extra index folders.
    auto finished = [&](const char* state) {
        const LibraryIndex::Outcome out = update();
        EXPECT_FALSE(out.rebuilt) << state;
        EXPECT_EQ(out.added, 0) << state;
        EXPECT_EQ(out.books, 3) << state;
        EXPECT_EQ(titles(QStringLiteral("бог")).size(), 2) << state;
        EXPECT_EQ(QDir(lib.path(QStringLiteral("system"))).entryList({QStringLiteral("index?*")}),
                  QStringList())
            << state;
    };
    // Between the two renames: the merged index is "index.new" and holds the parts.
    copy(dir, dir + QStringLiteral(".old"));
    copy(dir, dir + QStringLiteral(".part1"));
    // With no "index" folder left, index.new must be taken as the merged result.
    ASSERT_TRUE(QDir().rename(dir, dir + QStringLiteral(".new")));
    finished("index.new, index.old, part");
    // After the renames: the parts are in the index already.
    copy(dir, dir + QStringLiteral(".old"));
    copy(dir, dir + QStringLiteral(".part1"));
    finished("index, index.old, part");
    // While "index.new" was written: the parts are merged again.
    copy(dir, dir + QStringLiteral(".part1"));
    // The index is overwritten with an empty database. Only the part now holds the books, so the
    // update must merge it again.
    Xapian::WritableDatabase(QFile::encodeName(dir).toStdString(), Xapian::DB_CREATE_OR_OVERWRITE)
        .commit();
    // The truncated table in index.new stands for an unfinished merge, and the update must not use
    // it.
    lib.write(QStringLiteral("system/index.new/position.glass"), QByteArray("half a table"));
    finished("empty index, half an index.new, part");
}

TEST_F(LibrarySearchTest, IndexerReportsToItsOwnThreadAndStops) {
    makeLibrary();
    LibraryIndexer indexer;
    QStringList texts;
    bool otherThread = false;
    // Records each status text and whether any of them arrived outside the indexer's own thread.
    QObject::connect(&indexer, &LibraryIndexer::statusText, [&](const QString& t) {
        texts.append(t);
        otherThread = otherThread || QThread::currentThread() != indexer.thread();
    });
    QSignalSpy finished(&indexer, &LibraryIndexer::finished);
    indexer.update(lib.programFolder());
    // The second request comes while the first is running, and it must produce a second run.
    indexer.update(lib.programFolder()); // asked again meanwhile: runs once more
    ASSERT_TRUE(finished.wait(20000));
    // Waits again if only one finished signal has come so far.
    if (finished.size() < 2) {
        ASSERT_TRUE(finished.wait(20000));
    }
    // The first argument of the first finished signal is the number of books indexed.
    EXPECT_EQ(finished.at(0).at(0).toInt(), 3);
    EXPECT_FALSE(otherThread);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Индексирование: 0 из 3 книг"),
                                  QStringLiteral("Индексирование: 3 из 3 книг"),
                                  QStringLiteral("В индексе библиотеки 3 книг")}));
    // GroupedNumber puts a space between thousands; 999 has no separator.
    EXPECT_EQ(GroupedNumber(1234), QStringLiteral("1 234"));
    EXPECT_EQ(GroupedNumber(20000), QStringLiteral("20 000"));
    EXPECT_EQ(GroupedNumber(999), QStringLiteral("999"));
    // Stopping an idle indexer, or one stopped already, returns at once.
    indexer.stop();
    indexer.stop();
    EXPECT_FALSE(indexer.running());
}

TEST_F(LibrarySearchTest, LibraryWithoutBooks) {
    // A section folder without any book.
    lib.mkdir(QStringLiteral("01,Пусто/01,Раздел"));
    const LibraryIndex::Outcome out = update();
    EXPECT_EQ(out.books, 0);
    LibrarySearch s(lib.programFolder(), QStringLiteral("бог"));
    EXPECT_EQ(s.found(), 0);
    // Even with no hits there is one result page.
    EXPECT_EQ(s.pages(), 1);
    s.writeStart(results, false);
    s.writePage(results, 1);
    EXPECT_TRUE(read(QStringLiteral("FindStart.htm"))
                    .contains(QStringLiteral("<span class=fr4>бог</span> во всей библиотеке не "
                                             "найден!")));
    // That page holds no FindBook link.
    EXPECT_FALSE(read(QStringLiteral("FindResult 1.htm")).contains(QStringLiteral("FindBook")));
    // No index folder at all: nothing found, nothing thrown.
    QDir(LibraryIndex::folder(lib.programFolder())).removeRecursively();
    // With no index folder at all, the search finds nothing and throws nothing.
    EXPECT_EQ(LibrarySearch(lib.programFolder(), QStringLiteral("бог")).found(), 0);
}

TEST_F(LibrarySearchTest, BookNamedOutside1251) {
    // Greek and Chinese letters in the path have no 1251 code.
    const QString rel = QStringLiteral("01,Книги/01,Εὐαγγέλιον/Ἰωάννης 中文.htm");
    book(rel, QStringLiteral("Евангелие"), QString(), {QStringLiteral("В начале было Слово")});
    EXPECT_EQ(update().books, 1);
    LibrarySearch s(lib.programFolder(), QStringLiteral("слова"));
    ASSERT_EQ(s.found(), 1);
    // The hit path uses backslashes as separators.
    EXPECT_EQ(s.hit(0).path, QString(rel).replace(u'/', u'\\'));
    // The section name is the folder name after its number and comma.
    EXPECT_EQ(s.hit(0).section, QStringLiteral("Εὐαγγέλιον"));
    s.writePage(results, 1);
    // The section's name is written as references in the 1251 page.
    EXPECT_TRUE(
        lib.read(QStringLiteral("system/find1/FindResult 1.htm")).contains("&#917;&#8016;"));
    EXPECT_TRUE(s.writeCopy(results, 0));
    // The copy of a book with such a path is still written and highlighted.
    EXPECT_TRUE(read(LibrarySearch::copyName(0)).contains(QStringLiteral("Слово</b>")));
}

} // namespace
