/*
 * Tests ScanSectionBooks, which turns each book file of a section folder into a row, and
 * CountSectionFiles, whose count must agree with the scan. A file with no title found gets the
 * shared missing-title row, and a file that cannot be opened is also reported by name. Progress is
 * checked through a callback, and cancellation through an atomic flag that the callback sets.
 */
#include "SectionScan.h"
#include "TempLibrary.h"
#include "TestUtil.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kSection = QStringLiteral("01,Комментарии/02,Псалмы");
// Stored paths are relative to the library, separated by backslashes, and end with a separator so
// a file name can be appended directly.
const QString kStored = QStringLiteral("01,Комментарии\\02,Псалмы\\");

QString inSection(const QString& name) {
    return kSection + u'/' + name;
}

// The row expected for a book without a title: it points at a help page instead of the book and
// has picture 1.
BookRow missingTitle() {
    return bookRow(kMissingTitleCaption, QStringLiteral("Нет информации"),
                   QStringLiteral("help\\HelpName.htm"), 1);
}

} // namespace

// Names ending in .htm or .html in any case count, including hidden dot-files. A folder named
// folder.htm and names with other endings do not.
TEST(SectionScan, ListsEveryBookFileOnceAndReportsUnreadableOnes) {
    TempLibrary lib;
    lib.write(inSection("a.htm"), TempLibrary::book("Псалтирь", "Давид"));
    lib.write(inSection("b.HTML"), TempLibrary::book("Бытие", "Моисей"));
    lib.write(inSection("c.htm"), cp("<html><!--Кто-то-->\r\n<body>без названия</body>"));
    lib.write(inSection(".hidden.htm"), TempLibrary::book("Скрытая", ""));
    lib.write(inSection("notes.txt"), TempLibrary::book("Не книга", ""));
    lib.write(inSection("x.htm.bak"), TempLibrary::book("Не книга", ""));
    lib.mkdir(inSection("folder.htm"));
    // Files that cannot be read even by root: a dangling link and a FIFO (which must not block).
    ASSERT_TRUE(QFile::link(lib.path("nowhere.htm"), lib.path(inSection("d.htm"))));
    // mkfifo returns 0 on success. With no writer, opening the FIFO for reading could block
    // forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(lib.path(inSection("e.htm"))).constData(), 0644), 0);

    // The first three rows follow name order. c.htm has no title, and the unreadable d.htm and
    // e.htm still give rows, so six book files give six rows.
    const ScanResult result = ScanSectionBooks(lib.path(kSection), lib.programFolder());
    const QList<BookRow> expected = {
        bookRow("Скрытая", "", kStored + ".hidden.htm"),
        bookRow("Псалтирь", "Давид", kStored + "a.htm"),
        bookRow("Бытие", "Моисей", kStored + "b.HTML"),
        missingTitle(),
        missingTitle(),
        missingTitle(),
    };
    EXPECT_EQ(result.rows, expected);
    EXPECT_EQ(result.unreadable, (QStringList{"d.htm", "e.htm"}));
    // The count that decides a rebuild agrees with the scan, so the section is not rescanned
    // at every click.
    EXPECT_EQ(CountSectionFiles(lib.path(kSection)), expected.size());
}

// Progress comes once per file as (done, total). Setting cancel during the second call stops the
// scan, and only the rows already read are kept.
TEST(SectionScan, ReportsProgressAndStopsWhenCancelled) {
    TempLibrary lib;
    for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm"})
        lib.write(inSection(name), TempLibrary::book(QString::fromUtf8(name), ""));
    std::atomic<bool> cancel{false};
    QList<std::pair<int, int>> calls;
    ScanResult result = ScanSectionBooks(
        lib.path(kSection), lib.programFolder(),
        [&](int done, int total) {
            calls.append({done, total});
            if (done == 2)
                cancel = true;
        },
        &cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{1, 4}, {2, 4}}));
    EXPECT_EQ(result.rows, (QList<BookRow>{bookRow("a.htm", "", kStored + "a.htm"),
                                           bookRow("b.htm", "", kStored + "b.htm")}));

    // With the flag cleared, a second run reads all four files and ends at (4, 4).
    calls.clear();
    cancel = false;
    result = ScanSectionBooks(
        lib.path(kSection), lib.programFolder(),
        [&](int done, int total) {
            calls.append({done, total});
        },
        &cancel);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.rows.size(), 4);
    EXPECT_EQ(calls.size(), 4);
    EXPECT_EQ(calls.last(), std::make_pair(4, 4));
}

TEST(SectionScan, EmptyAndMissingSections) {
    TempLibrary lib;
    lib.mkdir(kSection);
    EXPECT_EQ(CountSectionFiles(lib.path(kSection)), 0);
    EXPECT_TRUE(ScanSectionBooks(lib.path(kSection), lib.programFolder()).rows.isEmpty());
    // A folder that does not exist counts 0 instead of failing.
    EXPECT_EQ(CountSectionFiles(lib.path("missing")), 0);
}

// The extension must be the last suffix and is matched in any case; ".htm" alone qualifies.
TEST(SectionScan, BookFileNames) {
    for (const char* yes : {"a.htm", "a.html", "A.HTM", "a.Html", ".htm", "a.b.htm"})
        EXPECT_TRUE(isBookFileName(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"a.htmx", "a.ht", "a.htm.bak", "ahtm", "a.xhtml", "a.ini"})
        EXPECT_FALSE(isBookFileName(QString::fromUtf8(no))) << no;
}
