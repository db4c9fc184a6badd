/*
 * Drives RunSectionSearch over books written into a temporary library and compares what it leaves
 * in system/find1, byte for byte after cp1251 decoding. The output is a highlighted copy of each
 * book, result pages of entries that link to anchors in those copies, and the FindStart.htm
 * summary. The fixture supplies the book, read and run helpers, and the expected pages are built
 * from the constants below with crlf, cp and mark. Further tests cover options, line breaks,
 * reading ahead against reading in turn, failures that raise IoError, cancellation that removes
 * every written file, and the exact frameset WriteFindExplore writes.
 */
#include "SectionSearch.h"
#include "IoError.h"
#include "TempLibrary.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Opening of every result page; it differs from kCopyHead in its stylesheet and in the base
// target.
const QString kHead1 = crlf({
    QStringLiteral("<html>"),
    QStringLiteral("<head>"),
    QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"../../styles/theme1.css\">"),
    QStringLiteral("<base target=\"top\">"),
    QStringLiteral("</head>"),
    QStringLiteral("<body>"),
});
// Follows kHead1 on page 1 only; later pages put prevLink in its place.
const QString kFirstNote =
    QStringLiteral("<p class=fr4><font size=\"4\" face=\"Arial\" color=\"#FFCC00\">Книги следуют в "
                   "алфавитном порядке</font></p>\r\n");
// Written right after kFirstNote when the first accepted occurrence of the search qualifies, as
// PageNumbersNotice sets out. Its word оригинала appears nowhere else, which lets that test count
// it.
const QString kNotice = QStringLiteral(
    "<p class=fr4><font size=\"4\" face=\"Arial\" color=\"#009900\">Указаны номера страниц <font "
    "color=\"#ff0000\">оригинала</font></font></p>\r\n");
// Closes every result page and every book copy, so the copy of a book that is absent is just
// kCopyHead followed by kTail.
const QString kTail = QStringLiteral("</body>\r\n</html>\r\n");
// Takes the place of each book's first line in its copy; that line is neither copied nor searched.
const QString kCopyHead = crlf({
    QStringLiteral("<html>"),
    QStringLiteral("<head>"),
    QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"../../styles/theme.css\">"),
    QStringLiteral("</head>"),
    QStringLiteral("<body>"),
});

// Ends every result page but the last, pointing at page n, the one after it.
QString nextLink(int n) {
    return QStringLiteral("<p><a target=\"bottom\" href=\"FindResult ") + QString::number(n) +
           QStringLiteral(".htm\">Следующая страница поиска >>></a></p>\r\n");
}
// Opens page 2 and every later page in place of kFirstNote, pointing at page n, the one before it.
QString prevLink(int n) {
    return QStringLiteral("<p><a target=\"bottom\" href=\"FindResult ") + QString::number(n) +
           QStringLiteral(".htm\"><<< Предыдущая страница поиска</a></p>\r\n");
}

// lib must stay declared before results, because members are initialised in declaration order and
// the initializer of results calls lib.mkdir.
class SectionSearch : public ::testing::Test {
protected:
    TempLibrary lib;
    QString results = lib.mkdir(QStringLiteral("system/find1"));

    // Writes the text cp1251-encoded into the Раздел folder and returns its path, ready to pass in
    // a SearchBook.
    QString book(const QString& name, const QString& text) {
        return lib.write(QStringLiteral("Раздел/") + name, cp(text));
    }
    // Reads an output file back from the results folder as text, so expectations can be written as
    // QStringLiteral.
    QString read(const QString& name) {
        return Cp1251::decode(lib.read(QStringLiteral("system/find1/") + name));
    }
    // Always searches section Раздел, the name that the FindStart.htm summary shows.
    SearchOutcome run(const QList<SearchBook>& books, const QString& text,
                      SearchOptions options = {}) {
        return RunSectionSearch(books, text, options, results, QStringLiteral("Раздел"));
    }
};

// A small search written out in full: entries with and without a page number, two
// occurrences in one line, a line found only at its first character, a marker in the first
// line (not counted), mixed line breaks, and a missing book.
TEST_F(SectionSearch, WritesPagesAndCopiesExactly) {
    // The first line's occurrence and marker are both ignored. The second line ends in LF alone.
    // The third line gives entry Lp0, which has no page. The fourth holds two markers and ends in
    // CR alone, and after it the fifth line's two occurrences form one entry labelled стр. 1. The
    // sixth line starts with the text and yields nothing.
    const QString a = book(QStringLiteral("a.htm"), QStringLiteral("<html> слово <!--egw-->\r\n"
                                                                   "<head><title>Т</title></head>\n"
                                                                   "<p>Первое слово здесь</p>\r\n"
                                                                   "<!--egw--><!--egw-->\r"
                                                                   "<p>Слово и слово.</p>\r\n"
                                                                   "слово в начале\r\n"
                                                                   "</html>"));
    // No file is created at this path, so the second book is absent; the search still goes on and
    // writes a copy of it holding only head and tail.
    const QString missing = lib.path(QStringLiteral("Раздел/b.htm"));
    QList<qint64> progress;
    const SearchOutcome out = RunSectionSearch(
        {{QStringLiteral("Книга А"), a}, {QStringLiteral("Нет"), missing}}, QStringLiteral("слово"),
        {}, results, QStringLiteral("Раздел"), [&](qint64 t) { progress << t; });
    // Three occurrences: слово in the third line, then Слово (case is ignored by default) and
    // слово in the fifth; the first and sixth lines add none.
    EXPECT_EQ(out.total, 3);
    EXPECT_EQ(out.resultPages, 1);
    // Progress is reported once per book with the running total, the absent book included.
    EXPECT_EQ(progress, (QList<qint64>{3, 3}));

    EXPECT_EQ(read(QStringLiteral("FindResult 1.htm")),
              kHead1 + kFirstNote +
                  QStringLiteral("<p><a href=\"a.htm#Lp0\">Книга А</a></p><p>Первое ") +
                  mark(0, QStringLiteral("слово")) + QStringLiteral(" здесь</p>\r\n") +
                  QStringLiteral("<p><a href=\"a.htm#Lp1\">Книга А, стр. 1</a></p><p>") +
                  mark(1, QStringLiteral("Слово")) + QStringLiteral(" и ") +
                  mark(2, QStringLiteral("слово")) + QStringLiteral(".</p>\r\n") + kTail);
    // The copy drops the first line, rewrites every break as CR LF and ends the unterminated last
    // line with CR LF. It highlights exactly the occurrences the result page counts.
    EXPECT_EQ(read(QStringLiteral("a.htm")),
              kCopyHead + QStringLiteral("<head><title>Т</title></head>\r\n<p>Первое ") +
                  mark(0, QStringLiteral("слово")) +
                  QStringLiteral(" здесь</p>\r\n<!--egw--><!--egw-->\r\n<p>") +
                  mark(1, QStringLiteral("Слово")) + QStringLiteral(" и ") +
                  mark(2, QStringLiteral("слово")) +
                  QStringLiteral(".</p>\r\nслово в начале\r\n</html>\r\n") + kTail);
    EXPECT_EQ(read(QStringLiteral("b.htm")), kCopyHead + kTail);
    // Summary in its found form, naming the text, the section and the total of 3.
    EXPECT_EQ(
        read(QStringLiteral("FindStart.htm")),
        crlf({
            QStringLiteral("<html>"),
            QStringLiteral("<head>"),
            QStringLiteral(
                "<link rel=\"stylesheet\" type=\"text/css\" href=\"../../styles/theme.css\">"),
            QStringLiteral("<base target=\"top\">"),
            QStringLiteral("<title>Стартовая страница поиска</title>"),
            QStringLiteral("</head>"),
            QStringLiteral("<body>"),
            QStringLiteral("<p class=\"fr2\">Стартовая страница</p>"),
            QStringLiteral("<p class=\"msotitle\">Поисковая система Vuduver</p>"),
            QStringLiteral("<p class=\"fr8\">Количество употреблений текста <span "
                           "class=fr4>слово</span> в разделе Раздел: <span "
                           "class=fr4>3</span>.</p>"),
            QStringLiteral("<p class=\"fr8\">В нижней части окна представлены абзацы книг, "
                           "содержащие искомый текст.</p>"),
            QStringLiteral("<p class=\"fr8\">Гиперссылка на <span class=fr4>названии "
                           "книги</span>, в начале каждого абзаца, открывает данный абзац в "
                           "<span class=fr4>основном тексте книги</span>. Искомый текст "
                           "выделяется <span class=fr4>красным</span> цветом.</p>"),
            QStringLiteral("<p class=\"fr8\">Надпись на панели поиска содержит количество "
                           "употреблений искомого текста, во всех книгах раздела.</p>"),
            QStringLiteral("</body>"),
            QStringLiteral("</html>"),
        }));
}

// The summary shows the typed text as text: markup in it is written as entities.
TEST_F(SectionSearch, NotFoundFormEscapesTheText) {
    // The book holds <script>, but never followed by a quote and an ampersand, so the first search
    // finds nothing.
    const QString a = book(QStringLiteral("a.htm"),
                           QStringLiteral("<html>\r\n<p>текст</p>\r\n <script>x</script>\r\n"));
    const SearchOutcome out = run({{QStringLiteral("А"), a}}, QStringLiteral("<Script>\"&"), {});
    // Finding nothing still writes result page 1, holding no entries.
    EXPECT_EQ(out.total, 0);
    EXPECT_EQ(out.resultPages, 1);
    // The not-found form has no base target and puts a comma after the text.
    EXPECT_EQ(
        read(QStringLiteral("FindStart.htm")),
        crlf({
            QStringLiteral("<html>"),
            QStringLiteral("<head>"),
            QStringLiteral(
                "<link rel=\"stylesheet\" type=\"text/css\" href=\"../../styles/theme.css\">"),
            QStringLiteral("<title>Стартовая страница поиска</title>"),
            QStringLiteral("</head>"),
            QStringLiteral("<body>"),
            QStringLiteral("<p class=\"fr2\">Стартовая страница</p>"),
            QStringLiteral("<p class=\"msotitle\">Поисковая система Vuduver</p>"),
            QStringLiteral("<p class=\"fr8\">Искомый текст <span "
                           "class=fr4>&lt;Script&gt;&quot;&amp;</span>, в разделе <span "
                           "class=fr4>Раздел</span> не найден!</p>"),
            QStringLiteral("<p class=\"fr8\">Попробуйте продолжить поиск во внутренних папках "
                           "раздела,если таковые имеются, или измените условия поиска.</p>"),
            QStringLiteral("</body>"),
            QStringLiteral("</html>"),
        }));
    EXPECT_EQ(read(QStringLiteral("FindResult 1.htm")), kHead1 + kFirstNote + kTail);
    // The found form escapes the same way.
    run({{QStringLiteral("А"), a}}, QStringLiteral("<script>"), {});
    // The found form has no comma after the text.
    EXPECT_TRUE(read(QStringLiteral("FindStart.htm"))
                    .contains(QStringLiteral("<span class=fr4>&lt;script&gt;</span> в разделе")));
}

// Entries per page: 100, then the next page; a page closed at the last entry is followed by
// one that holds only the link back.
TEST_F(SectionSearch, PagesOfHundredEntries) {
    struct Case {
        int entries;
        QList<int> perPage;
    };
    // 250 entries fill two pages and leave 50. Exactly 100 closes page 1 at its last entry, so
    // page 2 holds only prevLink. 99 fit on one page with no nextLink.
    for (const Case& c : {Case{250, {100, 100, 50}}, Case{100, {100, 0}}, Case{99, {99}}}) {
        SCOPED_TRACE(c.entries);
        // Clearing the folder per case keeps pages left by a larger case from being read, or from
        // being found by the check after the loop, in a smaller one.
        QDir(results).removeRecursively();
        QDir().mkpath(results);
        QString text = QStringLiteral("<html>\r\n");
        for (int i = 0; i < c.entries; ++i)
            text += QStringLiteral("<p>x слово</p>\r\n");
        const QString a = book(QStringLiteral("a.htm"), text);
        const SearchOutcome out = run({{QStringLiteral("А"), a}}, QStringLiteral("слово"));
        EXPECT_EQ(out.total, c.entries);
        // ASSERT ends the case on a wrong count, since the loop below reads exactly that many
        // pages.
        ASSERT_EQ(out.resultPages, c.perPage.size());
        // Anchors run on across pages, so page 2 of the 250 case starts at Lp100.
        int anchor = 0;
        for (int p = 1; p <= c.perPage.size(); ++p) {
            QString expected = p == 1 ? kHead1 + kFirstNote : kHead1 + prevLink(p - 1);
            for (int i = 0; i < c.perPage[p - 1]; ++i, ++anchor)
                expected += QStringLiteral("<p><a href=\"a.htm#Lp") + QString::number(anchor) +
                            QStringLiteral("\">А</a></p><p>x ") +
                            mark(anchor, QStringLiteral("слово")) + QStringLiteral("</p>\r\n");
            if (p < c.perPage.size())
                expected += nextLink(p + 1);
            expected += kTail;
            EXPECT_EQ(read(QStringLiteral("FindResult %1.htm").arg(p)), expected) << "page " << p;
        }
        // No page is written beyond the count in resultPages.
        EXPECT_FALSE(
            lib.exists(QStringLiteral("system/find1/FindResult %1.htm").arg(c.perPage.size() + 1)));
    }
}

// The notice that entries carry page numbers: only when the first accepted occurrence of the
// whole search is alone in its line and lies after a page marker.
TEST_F(SectionSearch, PageNumbersNotice) {
    struct Case {
        const char* name;
        QString body;
        bool notice;
    };
    // MarkerInSameLine shows that a marker earlier in the same line is enough.
    // RejectedFirstThenAccepted shows that an occurrence at a line's first character is skipped
    // and the next accepted one decides.
    const QList<Case> cases{
        {"AloneAfterMarker", QStringLiteral("<!--egw-->\r\n<p>x слово</p>\r\n"), true},
        {"MarkerInSameLine", QStringLiteral("<p><!--egw--> слово</p>\r\n"), true},
        {"TwoInFirstLine", QStringLiteral("<!--egw-->\r\n<p>x слово, слово</p>\r\n"), false},
        {"BeforeAnyMarker", QStringLiteral("<p>x слово</p>\r\n<!--egw-->\r\n<p>x слово</p>\r\n"),
         false},
        {"MarkerOnlyInFirstLine", QStringLiteral("<p>x слово</p>\r\n"), false},
        {"RejectedFirstThenAccepted",
         QStringLiteral("<!--egw-->\r\nслово в начале\r\n<p>x слово</p>\r\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every book starts with a marker in its first line, and that marker must not count as a
        // page.
        const QString a =
            book(QStringLiteral("a.htm"), QStringLiteral("<html><!--egw-->\r\n") + c.body);
        run({{QStringLiteral("А"), a}}, QStringLiteral("слово"));
        const QString page = read(QStringLiteral("FindResult 1.htm"));
        // The notice comes right after the first note, before any entry.
        EXPECT_EQ(page.startsWith(kHead1 + kFirstNote + kNotice), c.notice);
        // The notice is written once, never repeated further down the page.
        EXPECT_EQ(page.count(QStringLiteral("оригинала")), c.notice ? 1 : 0);
    }
}

TEST_F(SectionSearch, OptionsApplyToEveryBook) {
    const QString a = book(QStringLiteral("a.htm"),
                           QStringLiteral("<html>\r\n<p>Слово, словом и слово.</p>\r\n"));
    const QString b = book(QStringLiteral("b.htm"), QStringLiteral("<html>\r\n<p>(слово)</p>\r\n"));
    struct Case {
        SearchOptions options;
        qint64 total;
    };
    // Options are matchCase then wholeWord. Without options both books together hold four
    // occurrences: Слово, the start of словом, слово and (слово). Matching case drops Слово and
    // leaves three.
    for (const Case& c : {Case{{false, false}, 4}, Case{{true, false}, 3}, Case{{false, true}, 2},
                          Case{{true, true}, 1}}) {
        SCOPED_TRACE(testing::Message() << c.options.matchCase << c.options.wholeWord);
        EXPECT_EQ(run({{QStringLiteral("А"), a}, {QStringLiteral("Б"), b}}, QStringLiteral("слово"),
                      c.options)
                      .total,
                  c.total);
    }
}

// Books are split at CR, LF or CR LF and copied with CR LF whatever their breaks were; books
// with CR LF only take a faster road that must give the same bytes.
TEST_F(SectionSearch, LineBreaksDoNotChangeTheOutput) {
    const QStringList body{
        QStringLiteral("<html> слово"),
        QStringLiteral("<p>В начале было Слово, и Слово было у Бога, и Слово было Бог.</p>"),
        QStringLiteral(""),
        QStringLiteral("<!--egw--><p>Оно было в начале у Бога; всё через Него начало быть.</p>"),
        QStringLiteral("слово в начале строки, и ещё одно слово"),
        QStringLiteral("<p>без искомого текста, но длиннее тридцати двух байтов</p>"),
        QStringLiteral("последнее слово"),
    };
    // Writes the same lines joined by the given break, optionally with one after the last line
    // too, and returns the copy followed by result page 1.
    auto run1 = [&](const QString& breaks, bool finalBreak) -> QString {
        const QString a =
            book(QStringLiteral("a.htm"), body.join(breaks) + (finalBreak ? breaks : QString()));
        run({{QStringLiteral("А"), a}}, QStringLiteral("слово"));
        return read(QStringLiteral("a.htm")) + read(QStringLiteral("FindResult 1.htm"));
    };
    const QString expected = run1(QStringLiteral("\r\n"), true);
    // The second line gives anchors 0 to 2, and the line that starts with the text adds only its
    // later occurrence, 3, so the last line holds 4. Its copy ends with CR LF before the tail even
    // when the source has no final break.
    EXPECT_TRUE(expected.contains(QStringLiteral("последнее ") + mark(4, QStringLiteral("слово")) +
                                  QStringLiteral("\r\n</body>")));
    EXPECT_EQ(run1(QStringLiteral("\r\n"), false), expected);
    EXPECT_EQ(run1(QStringLiteral("\n"), true), expected);
    EXPECT_EQ(run1(QStringLiteral("\r"), false), expected);
    // One lone LF among CR LF.
    QString mixed = body.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // Turns the break before the <!-- line into a lone LF, so the book is no longer CR LF only and
    // must take the general road yet give the same bytes.
    mixed.replace(mixed.indexOf(QStringLiteral("\r\n<!--")), 2, QStringLiteral("\n"));
    const QString a = book(QStringLiteral("a.htm"), mixed);
    run({{QStringLiteral("А"), a}}, QStringLiteral("слово"));
    EXPECT_EQ(QString(read(QStringLiteral("a.htm")) + read(QStringLiteral("FindResult 1.htm"))),
              expected);
}

// Books are read ahead of the writing (or, switched off, each in its turn): entries, anchors
// and pages follow the books' order across many books, and progress is reported once per book
// with the total so far.
TEST_F(SectionSearch, ManyBooksInOrder) {
    QList<SearchBook> books;
    // Seven books of 40 entries: 280 in all, on pages of 100, 100 and 80.
    for (int b = 0; b < 7; ++b) {
        QString text = QStringLiteral("<html>\r\n");
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("<p>x слово</p>\r\n");
        const QString name = QStringLiteral("b%1.htm").arg(b);
        books.append({QStringLiteral("К%1").arg(b), book(name, text)});
    }
    // Both modes must give the same pages, copies and progress.
    for (bool readAhead : {true, false}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "in turn");
        SearchOptions options;
        options.readAhead = readAhead;
        QDir(results).removeRecursively();
        QDir().mkpath(results);
        QList<qint64> progress;
        const SearchOutcome out =
            RunSectionSearch(books, QStringLiteral("слово"), options, results,
                             QStringLiteral("Раздел"), [&](qint64 t) { progress << t; });
        EXPECT_EQ(out.total, 280);
        EXPECT_EQ(out.resultPages, 3);
        EXPECT_EQ(progress, (QList<qint64>{40, 80, 120, 160, 200, 240, 280}));
        QString entries;
        for (int p = 1; p <= 3; ++p)
            entries += read(QStringLiteral("FindResult %1.htm").arg(p));
        // Each search starts where the previous entry was found, so entries out of book order fail
        // the assertion.
        qsizetype at = 0;
        for (int anchor = 0; anchor < 280; ++anchor) {
            // The book index is anchor / 40, because each book adds 40 anchors in turn.
            const QString entry = QStringLiteral("<p><a href=\"b%1.htm#Lp%2\">К%1</a></p><p>x ")
                                      .arg(anchor / 40)
                                      .arg(anchor) +
                                  mark(anchor, QStringLiteral("слово"));
            at = entries.indexOf(entry, at);
            ASSERT_GE(at, 0) << "entry " << anchor;
        }
        // A copy of many pieces, byte for byte.
        QString copy = kCopyHead;
        // Anchors continue across books, so the seventh book's copy numbers its occurrences from
        // 240.
        for (int anchor = 240; anchor < 280; ++anchor)
            copy += QStringLiteral("<p>x ") + mark(anchor, QStringLiteral("слово")) +
                    QStringLiteral("</p>\r\n");
        EXPECT_EQ(read(QStringLiteral("b6.htm")), copy + kTail);
    }
}

// A book that is there but cannot be opened (here a socket) stops the search with IoError
// once the books before it are written; the books after it are not.
TEST_F(SectionSearch, UnreadableBookThrowsAfterTheBooksBeforeIt) {
    QList<SearchBook> books;
    for (int b = 0; b < 5; ++b)
        books.append({QStringLiteral("К"), book(QStringLiteral("a%1.htm").arg(b),
                                                QStringLiteral("<html>\r\n<p>x слово</p>\r\n"))});
    // A Unix socket bound at a book's path exists as a file but cannot be opened and read like
    // one.
    const QString socketPath = lib.path(QStringLiteral("Раздел/b.htm"));
    const QByteArray native = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Staying strictly below the size leaves the zero-initialised last byte of sun_path as the
    // terminating NUL.
    ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    books.append({QStringLiteral("Б"), socketPath});
    books.append({QStringLiteral("В"),
                  book(QStringLiteral("c.htm"), QStringLiteral("<html>\r\n<p>x слово</p>\r\n"))});
    // Both modes must stop at the same book and leave the same files.
    for (bool readAhead : {true, false}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "in turn");
        SearchOptions options;
        options.readAhead = readAhead;
        QDir(results).removeRecursively();
        QDir().mkpath(results);
        QList<qint64> progress;
        try {
            RunSectionSearch(books, QStringLiteral("слово"), options, results,
                             QStringLiteral("Раздел"), [&](qint64 t) { progress << t; });
            ADD_FAILURE() << "no IoError";
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), socketPath);
        }
        // The five books before the socket are reported and copied; the socket's copy, the book
        // after it and the summary are never written.
        EXPECT_EQ(progress, (QList<qint64>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(lib.exists(QStringLiteral("system/find1/a4.htm")));
        EXPECT_FALSE(lib.exists(QStringLiteral("system/find1/b.htm")));
        EXPECT_FALSE(lib.exists(QStringLiteral("system/find1/c.htm")));
        EXPECT_FALSE(lib.exists(QStringLiteral("system/find1/FindStart.htm")));
    }
    ::close(fd);
}

// A pipe named like a book (no program writes to it) stops the search with IoError at once.
TEST_F(SectionSearch, PipeNamedLikeABookIsRefusedWithoutWaiting) {
    const QString a = book(QStringLiteral("a.htm"), QStringLiteral("<html>\r\n<p>x слово</p>\r\n"));
    const QString pipe = lib.path(QStringLiteral("Раздел/b.htm"));
    // A FIFO that no program writes to: opening it for reading in the default blocking mode would
    // wait for a writer, and the search must not do that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The search runs on another thread so the test can bound how long it takes.
    auto searching = std::async(std::launch::async, [&] {
        try {
            run({{QStringLiteral("А"), a}, {QStringLiteral("Б"), pipe}}, QStringLiteral("слово"));
        } catch (const IoError& e) {
            return e.path();
        }
        return QString();
    });
    // If the search is still waiting, opening the write end without blocking releases a reader
    // stuck in open. Without that, the future from std::async would block the test in its
    // destructor. The open fails when no reader has the pipe open, so fd may be negative.
    if (searching.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        FAIL() << "the search waited on the pipe";
    }
    EXPECT_EQ(searching.get(), pipe);
    // The book before the pipe is still copied.
    EXPECT_TRUE(lib.exists(QStringLiteral("system/find1/a.htm")));
}

// Cancelled between two books, or before the first, the search leaves an empty folder: no
// copies, no result pages, no frameset.
TEST_F(SectionSearch, CancelRemovesEverythingWritten) {
    QList<SearchBook> books;
    for (int b = 0; b < 6; ++b) {
        QString text = QStringLiteral("<html>\r\n");
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("<p>x слово</p>\r\n");
        books.append({QStringLiteral("К"), book(QStringLiteral("b%1.htm").arg(b), text)});
    }
    for (bool readAhead : {true, false}) {
        for (int cancelAfter : {0, 3}) {
            SCOPED_TRACE(testing::Message() << (readAhead ? "read ahead" : "in turn")
                                            << ", cancelled after " << cancelAfter);
            SearchOptions options;
            options.readAhead = readAhead;
            QDir(results).removeRecursively();
            QDir().mkpath(results);
            // The frameset is written first, so that the check below also proves it is removed.
            WriteFindExplore(results);
            // With cancelAfter 0 the flag is set before the search starts; with 3 the progress
            // callback sets it after the third book.
            std::atomic<bool> cancel{cancelAfter == 0};
            QList<qint64> progress;
            const SearchOutcome out = RunSectionSearch(
                books, QStringLiteral("слово"), options, results, QStringLiteral("Раздел"),
                [&](qint64 t) {
                    progress << t;
                    if (progress.size() == cancelAfter)
                        cancel = true;
                },
                &cancel);
            EXPECT_TRUE(out.cancelled);
            EXPECT_EQ(progress.size(), cancelAfter);
            // Every entry must be gone, hidden ones too.
            EXPECT_EQ(
                QDir(results).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList());
        }
    }
    // A flag that stays false must not cancel the search. Its 360 entries give four result pages,
    // and the loop left the folder empty, so no stale page can satisfy the check.
    std::atomic<bool> never{false};
    EXPECT_FALSE(RunSectionSearch(books, QStringLiteral("слово"), {}, results,
                                  QStringLiteral("Раздел"), {}, &never)
                     .cancelled);
    EXPECT_TRUE(lib.exists(QStringLiteral("system/find1/FindResult 4.htm")));
}

// Random books of short lines, with every kind of line break, scanned as a whole against the
// same lines highlighted one by one: the copy and the total must agree.
TEST_F(SectionSearch, CopiesAgreeWithLinesHighlightedOneByOne) {
    // A fixed seed makes every round repeatable, and the trace prints a failing round's bytes.
    std::mt19937 rng(1251);
    // The pieces mix letter case, word characters and punctuation, so both options meet word
    // boundaries and near misses. The text can also form across pieces, as a followed by b, and
    // abab holds it twice.
    const char* const pieces[] = {"ab", "Ab", "aB", " ", ".", "\"",
                                  ">",  "(",  "x",  "a", "b", "abab"};
    const char* const breaks[] = {"\r\n", "\r", "\n"};
    for (int round = 0; round < 200; ++round) {
        // Odd rounds pick each break at random; even rounds use CR LF only, which takes the faster
        // road.
        const bool mixed = round % 2;
        // The first line is neither copied nor searched, so it stays out of lines and out of the
        // expectation.
        QByteArray bytes = "first ab line\r\n";
        QList<QByteArray> lines;
        const int count = 1 + int(rng() % 12);
        for (int l = 0; l < count; ++l) {
            QByteArray line;
            const int n = 1 + int(rng() % 10); // no empty line: CR then LF would be one break
            for (int i = 0; i < n; ++i)
                line += pieces[rng() % std::size(pieces)];
            lines.append(line);
            bytes += line;
            // The last line gets a break only half the time.
            if (l + 1 < count || rng() % 2)
                bytes += mixed ? breaks[rng() % 3] : "\r\n";
        }
        const SearchOptions options{bool(rng() % 2), bool(rng() % 2)};
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << bytes.toStdString());
        const QString path = lib.write(QStringLiteral("Раздел/r.htm"), bytes);
        QDir(results).removeRecursively();
        QDir().mkpath(results);
        const SearchOutcome out =
            RunSectionSearch({{QStringLiteral("К"), path}}, QStringLiteral("ab"), options, results,
                             QStringLiteral("Р"));
        QByteArray expected = cp(kCopyHead);
        qint64 total = 0;
        for (const QByteArray& line : std::as_const(lines)) {
            // HighlightLine appends the highlighted line and returns how many occurrences it
            // marked; passing the running total lets anchors run on across lines as in the
            // whole-book scan.
            total += HighlightLine(line, "ab", options, total, expected);
            expected += "\r\n";
        }
        expected += cp(kTail);
        EXPECT_EQ(lib.read(QStringLiteral("system/find1/r.htm")), expected);
        EXPECT_EQ(out.total, total);
    }
}

// A results folder that does not exist makes both the search and WriteFindExplore throw IoError.
TEST_F(SectionSearch, WriteFailureThrows) {
    const QString a = book(QStringLiteral("a.htm"), QStringLiteral("<html>\r\nслово\r\n"));
    EXPECT_THROW(RunSectionSearch({{QStringLiteral("А"), a}}, QStringLiteral("слово"), {},
                                  lib.path(QStringLiteral("no/such/folder")), QStringLiteral("Р")),
                 IoError);
    EXPECT_THROW(WriteFindExplore(lib.path(QStringLiteral("no/such/folder"))), IoError);
}

// The frameset puts FindStart.htm in the top frame and result page 1 in the bottom one, and is
// compared as cp1251 bytes.
TEST(FindExplore, ExactBytes) {
    TempLibrary lib;
    WriteFindExplore(lib.root());
    EXPECT_EQ(lib.read(QStringLiteral("FindExplore.htm")),
              cp(QStringLiteral(
                  "<html>\r\n<head>\r\n"
                  "<link rel=\"stylesheet\" type=\"text/css\" href=\"../../styles/theme1.css\">\r\n"
                  "<title>Поисковая система Vuduver</title>\r\n</head>\r\n"
                  "<frameset rows=\"*,*\">\r\n"
                  "<frame name=\"top\" src=\"FindStart.htm\" target=\"bottom\">\r\n"
                  "<frame name=\"bottom\" src=\"FindResult 1.htm\" target=\"top\">\r\n"
                  "<noframes>\r\n<body>\r\n"
                  "<p>Эта страница использует рамки, однако ваш обозреватель их не "
                  "поддерживает.</p>\r\n"
                  "</body>\r\n</noframes>\r\n</frameset>\r\n</html>\r\n")));
}

} // namespace
