/*
 * Tests HistoryJournal, a history of opened books kept as three parallel lists of titles, authors
 * and paths, newest first and at most 50 entries long. insert and recordTableRow add an entry
 * unless its title is already present. recordPage takes the title and author from a page's HTML
 * and stores the page's path with backslashes, relative to the library. rows numbers the entries
 * for a table, and load, save and clear move the lists to and from History1–3.txt in a system
 * folder as 1251 lines ending in CR LF.
 */
#include "HistoryJournal.h"
#include "../catalog/TestUtil.h"
#include "IoError.h"
#include "TempLibrary.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds prefix plus i for i counting down from from to to, matching the newest-first order; ("T",
// 51, 2) gives T51 down to T2, fifty names.
QStringList numbered(const char* prefix, int from, int to) {
    QStringList out;
    for (int i = from; i >= to; --i)
        out << QString::fromUtf8(prefix) + QString::number(i);
    return out;
}

} // namespace

TEST(HistoryJournal, FiftyFirstBookPushesOutTheOldestOfAllThreeLists) {
    HistoryJournal j;
    // Every title is new, so each insert succeeds. The fifty-first pushes out T1, A1 and P1
    // together, so the three lists stay in step.
    for (int i = 1; i <= 51; ++i)
        ASSERT_TRUE(j.insert(QStringLiteral("T%1").arg(i), QStringLiteral("A%1").arg(i),
                             QStringLiteral("P%1").arg(i)));
    EXPECT_EQ(j.titles, numbered("T", 51, 2));
    EXPECT_EQ(j.authors, numbered("A", 51, 2));
    EXPECT_EQ(j.paths, numbered("P", 51, 2));
}

TEST(HistoryJournal, KnownTitleChangesNothingNotEvenTheOrder) {
    HistoryJournal j;
    j.insert("Бытие", "Моисей", "a\\1.htm");
    j.insert("Исход", "Моисей", "a\\2.htm");
    // A known title is refused even with another author and path, and it is not moved to the top.
    EXPECT_FALSE(j.insert("Бытие", "Другой", "b\\1.htm"));
    // Opening the book again from the journal's own row.
    EXPECT_FALSE(j.recordTableRow(bookRow("02. Бытие", "Моисей", "a\\1.htm", 2)));
    EXPECT_EQ(j.titles, (QStringList{"Исход", "Бытие"}));
    EXPECT_EQ(j.authors, (QStringList{"Моисей", "Моисей"}));
    EXPECT_EQ(j.paths, (QStringList{"a\\2.htm", "a\\1.htm"}));
    // Comparison is case-sensitive.
    EXPECT_TRUE(j.insert("бытие", "", ""));
}

TEST(HistoryJournal, CaptionPrefixRule) {
    const struct {
        const char* caption;
        const char* title;
    } cases[] = {
        {"01. Бытие", "Бытие"},
        {"12. Послание", "Послание"},
        {"12.Послание", "ослание"},
        {"1. Бытие", "1. Бытие"},
        {"Бытие", "Бытие"},
        {"ab.", ""},
        {"12", "12"},
    };
    // The cases fit one rule: when the third character is a dot, the first four characters go. So
    // "12.Послание" loses "12.П" and "ab." becomes empty, while "1. Бытие" has a space there and
    // stays whole.
    for (const auto& c : cases) {
        HistoryJournal j;
        j.recordTableRow(bookRow(QString::fromUtf8(c.caption), "A", "p"));
        EXPECT_EQ(j.titles, QStringList{QString::fromUtf8(c.title)}) << c.caption;
    }
}

TEST(HistoryJournal, RowsAreNumberedWithTwoDigits) {
    HistoryJournal j;
    for (int i = 1; i <= 11; ++i)
        j.insert(QStringLiteral("T%1").arg(i), QStringLiteral("A%1").arg(i), "p");
    const QList<BookRow> rows = j.rows();
    ASSERT_EQ(rows.size(), 11);
    // Row 01 is the newest entry, the number has two digits and a dot, and the row carries 2 as
    // its last field, like the journal rows elsewhere. T1, the oldest, is row 11.
    EXPECT_EQ(rows[0], bookRow("01. T11", "A11", "p", 2));
    EXPECT_EQ(rows[8].caption, "09. T3");
    EXPECT_EQ(rows[10].caption, "11. T1");
}

TEST(HistoryJournal, RecordPageTakesTitleAuthorAndPathByTheJournalRule) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString title;
        QString author;
    };
    // The author is taken five characters past "<!--": in "<!--Имя: Иоанн-->" that skips "Имя: ".
    // A line break inside the title or the comment becomes one space, so "T\r" gives "T ". With no
    // comment the author is "Автор", and with no title the title is the file name.
    const QList<Case> cases = {
        // The author skips "<!--" and five characters more.
        {"ordinary page", crlf({"<!--Имя: Иоанн-->", "<TITLE>Беседы</Title>"}), "Беседы", "Иоанн"},
        // A title or author that spans lines is kept on one line: line n of the files is entry n.
        {"tags on different lines", crlf({"<title>Глава первая:", "о творении</title>"}),
         "Глава первая: о творении", "Автор"},
        {"comment on two lines", cp("<!--12345Свт. Василий\nВеликий-->\r<title>T\r</title>"), "T ",
         "Свт. Василий Великий"},
        {"no title: file name with extension", crlf({"<!--12345Автор книги-->"}), "page.htm",
         "Автор книги"},
        {"no comment", crlf({"<title>T</title>"}), "T", "Автор"},
        {"comment too short: end before start", crlf({"<!--ab-->", "<title>T</title>"}), "T", ""},
        {"closing tag before the title", crlf({"</title><title>T"}), "", "Автор"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh library and journal, so every case expects exactly one entry.
        TempLibrary lib;
        const QString file = lib.write("01,К/02,Р/page.htm", c.bytes);
        HistoryJournal j;
        EXPECT_TRUE(j.recordPage(file, lib.programFolder())) << c.name;
        EXPECT_EQ(j.titles, QStringList{c.title}) << c.name;
        EXPECT_EQ(j.authors, QStringList{c.author}) << c.name;
        EXPECT_EQ(j.paths, QStringList{"01,К\\02,Р\\page.htm"}) << c.name;
    }
}

TEST(HistoryJournal, UnreadablePageRecordsNothing) {
    TempLibrary lib;
    HistoryJournal j;
    // A missing file, a web address and, below, a folder each give false and add nothing.
    EXPECT_FALSE(j.recordPage(lib.path("gone.htm"), lib.programFolder()));
    EXPECT_FALSE(j.recordPage("https://example.org/page.htm", lib.programFolder()));
    lib.mkdir("folder.htm");
    EXPECT_FALSE(j.recordPage(lib.path("folder.htm"), lib.programFolder()));
    EXPECT_TRUE(j.titles.isEmpty());
    EXPECT_TRUE(j.authors.isEmpty());
    EXPECT_TRUE(j.paths.isEmpty());
}

TEST(HistoryJournal, LoadMakesTheListsEqualToTheTitles) {
    TempLibrary lib;
    lib.write("system/History1.txt", crlf({"Т1", "Т2", "Т3"}));
    // The authors file has four lines and the paths file one. Both are cut or padded with empty
    // strings to the three titles, and LF or CR alone is accepted as a break.
    lib.write("system/History2.txt", "A1\nA2\nA3\nA4\n");
    lib.write("system/History3.txt", "P1\r");
    HistoryJournal j;
    j.load(lib.path("system"));
    EXPECT_EQ(j.titles, (QStringList{"Т1", "Т2", "Т3"}));
    EXPECT_EQ(j.authors, (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(j.paths, (QStringList{"P1", "", ""}));

    // Missing files: empty lists; a repeated title and entries past 50 are dropped.
    QStringList many{"X", "X"};
    // The second "X" is dropped as a repeat, leaving X and 0 to 48 under the cap of 50. The
    // missing authors file gives fifty empty authors, and the paths keep P1 followed by empty
    // strings.
    for (int i = 0; i < 60; ++i)
        many << QString::number(i);
    lib.write("system/History1.txt", crlf(many));
    QFile::remove(lib.path("system/History2.txt"));
    j.load(lib.path("system"));
    EXPECT_EQ(j.titles.size(), 50);
    EXPECT_EQ(j.titles.mid(0, 2), (QStringList{"X", "0"}));
    EXPECT_EQ(j.authors.size(), 50);
    EXPECT_EQ(j.paths.value(0), "P1");
    EXPECT_EQ(j.paths.value(1), "");

    TempLibrary none;
    // A folder that does not exist loads as empty lists and replaces what the earlier load gave.
    j.load(none.path("system"));
    EXPECT_TRUE(j.titles.isEmpty() && j.authors.isEmpty() && j.paths.isEmpty());
}

TEST(HistoryJournal, SaveWritesAllThreeWithCrLfAndClearDeletesThem) {
    TempLibrary lib;
    lib.mkdir("system");
    HistoryJournal j;
    // An empty journal still creates all three files, each one empty.
    j.save(lib.path("system"));
    for (const char* f : {"system/History1.txt", "system/History2.txt", "system/History3.txt"}) {
        EXPECT_TRUE(lib.exists(f)) << f;
        EXPECT_EQ(lib.read(f), QByteArray()) << f;
    }
    j.insert("Б", "", "a\\b.htm");
    j.insert("A", "Я", "c.htm");
    // "A" was inserted last, so it comes first, and the empty author still takes a CR LF line. The
    // trailing slash on the folder is accepted.
    j.save(lib.path("system/"));
    EXPECT_EQ(lib.read("system/History1.txt"), "A\r\n\xC1\r\n");
    EXPECT_EQ(lib.read("system/History2.txt"), "\xDF\r\n\r\n");
    EXPECT_EQ(lib.read("system/History3.txt"), "c.htm\r\na\\b.htm\r\n");

    HistoryJournal loaded;
    loaded.load(lib.path("system"));
    EXPECT_EQ(loaded.titles, j.titles);
    EXPECT_EQ(loaded.authors, j.authors);
    EXPECT_EQ(loaded.paths, j.paths);

    QFile::remove(lib.path("system/History2.txt"));
    // With History2 already gone, clear still empties the lists and deletes the other two files.
    j.clear(lib.path("system"));
    EXPECT_TRUE(j.titles.isEmpty());
    EXPECT_FALSE(lib.exists("system/History1.txt"));
    EXPECT_FALSE(lib.exists("system/History3.txt"));

    // A folder that cannot hold the files is an I/O error.
    EXPECT_THROW(j.save(lib.path("no such folder")), IoError);
}
