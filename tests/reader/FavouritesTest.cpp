/*
 * Tests Favourites, which keeps book rows in three parallel files of a system folder: Best1.txt
 * holds titles, Best2.txt authors and Best3.txt paths, one line per row ending in CR LF. The
 * fixture gives each test a fresh library with an empty system folder, and load reads the rows
 * back. add appends a row and reports whether it stored anything, writeRows rewrites the whole
 * list in the given order, and clear removes the files.
 */
#include "Favourites.h"
#include "../catalog/TestUtil.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

namespace {

struct FavouritesTest : ::testing::Test {
    TempLibrary lib;
    QString system = lib.mkdir("system");
    QList<BookRow> load() const { return Favourites::load(system); }
};

// Both rows share a path and differ in caption: the journal row carries a "03. " number and 2 as
// its last field.
const BookRow kSectionRow = bookRow("Бытие", "Моисей", "01,К\\02,Р\\1.htm");
const BookRow kJournalRow = bookRow("03. Бытие", "Моисей", "01,К\\02,Р\\1.htm", 2);

} // namespace

TEST_F(FavouritesTest, AddingTheSameRowTwiceStoresItOnce) {
    EXPECT_FALSE(Favourites::exists(system));
    EXPECT_TRUE(load().isEmpty());
    EXPECT_TRUE(Favourites::add(system, kSectionRow));
    EXPECT_FALSE(Favourites::add(system, kSectionRow));
    EXPECT_TRUE(Favourites::exists(system));
    EXPECT_EQ(load(), QList<BookRow>{kSectionRow});
    // Best1 and Best3 each hold one line ending in CR LF, and the stored path keeps its
    // backslashes.
    EXPECT_EQ(lib.read("system/Best1.txt"), "\xC1\xFB\xF2\xE8\xE5\r\n");
    EXPECT_EQ(lib.read("system/Best3.txt"), "01,\xCA\\02,\xD0\\1.htm\r\n");
}

// A journal row is stored without its number, so in both orders it loads as the section row. The
// second add is refused only when the stored entry already matches the section row as given.
TEST_F(FavouritesTest, SectionRowThenJournalRowStoresTwiceOppositeOrderOnce) {
    Favourites::add(system, kSectionRow);
    EXPECT_TRUE(Favourites::add(system, kJournalRow));
    EXPECT_EQ(load(), (QList<BookRow>{kSectionRow, kSectionRow}));

    Favourites::clear(system);
    EXPECT_TRUE(Favourites::add(system, kJournalRow));
    EXPECT_FALSE(Favourites::add(system, kSectionRow));
    EXPECT_EQ(load(), QList<BookRow>{kSectionRow});
}

TEST_F(FavouritesTest, AppendsAtTheEndAndRewritesInTheGivenOrder) {
    const BookRow a = bookRow("Я", "1", "p1"), b = bookRow("А", "2", "p2"),
                  c = bookRow("Ж", "3", "p3");
    for (const BookRow& r : {a, b, c})
        Favourites::add(system, r);
    EXPECT_EQ(load(), (QList<BookRow>{a, b, c}));
    // writeRows replaces the list instead of appending. With an empty list the files remain, so
    // exists stays true while load is empty.
    Favourites::writeRows(system, {b, c});
    EXPECT_EQ(load(), (QList<BookRow>{b, c}));
    Favourites::writeRows(system, {});
    EXPECT_TRUE(Favourites::exists(system));
    EXPECT_TRUE(load().isEmpty());
}

TEST_F(FavouritesTest, ClearDeletesTheFilesThatExist) {
    Favourites::add(system, kSectionRow);
    // Best2 is removed first, so clear must cope with a missing file and still delete the other
    // two.
    QFile::remove(lib.path("system/Best2.txt"));
    Favourites::clear(system);
    for (const char* f : {"system/Best1.txt", "system/Best2.txt", "system/Best3.txt"})
        EXPECT_FALSE(lib.exists(f)) << f;
    EXPECT_FALSE(Favourites::exists(system));
}

TEST_F(FavouritesTest, UnequalFilesAreReadAsLongAsTheTitles) {
    lib.write("system/Best1.txt", crlf({"T1", "T2"}));
    lib.write("system/Best2.txt", crlf({"A1", "A2", "A3"}));
    // The titles set the row count: the third author has no title and is dropped, and the missing
    // Best3 gives empty paths.
    EXPECT_EQ(load(), (QList<BookRow>{bookRow("T1", "A1", ""), bookRow("T2", "A2", "")}));
    // Adding writes the three files in step again.
    Favourites::add(system, bookRow("T3", "A3x", "p3"));
    // The add rewrites all three files at the title count plus one, so A3 gives way to A3x and
    // Best3 gains empty lines for the first two rows.
    EXPECT_EQ(lib.read("system/Best2.txt"), "A1\r\nA2\r\nA3x\r\n");
    EXPECT_EQ(lib.read("system/Best3.txt"), "\r\n\r\np3\r\n");
}

TEST(FavouritesMessage, DeleteOutsideTheFavouritesView) {
    EXPECT_EQ(Favourites::kDeleteOutsideFavouritesMessage,
              QStringLiteral("Удаление строк из списка избранного в данном режиме невозможно!\n\r"
                             "Загрузите список избранного в главную таблицу, нажатием кнопки "
                             "Домашняя страница."));
}
