/*
 * Tests LibraryListing's walk over a library, where only folders with an ordinal prefix count as
 * catalogs and, inside them, as sections. Built on that walk, the functions under test prune stray
 * .ini files and gather every section's rows into one list, read in parallel but reported from the
 * caller's thread. They also hide theme folders, build the summary messages, list untitled pages
 * and render the book list as HTML lines. The Library fixture builds a small tree through
 * SectionSettings, so the rows it writes can be read back.
 */
#include "LibraryListing.h"
#include "HiddenAttribute.h"
#include "SectionSettings.h"
#include "TempLibrary.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <thread>

using namespace LibraryListing;

namespace {

// Two catalogs; one section without the ordinal prefix; one plain folder beside the catalogs.
struct Library {
    // Rows are stored with backslash paths, as the settings files hold them. 01,Пустой gets a
    // folder but no settings file. Разное and system have no ordinal prefix, so the walk sees two
    // catalogs and three sections.
    TempLibrary lib;
    Library() {
        settings("01,Библия/01,Ветхий", {{"Бытие", "Моисей", "01,Библия\\01,Ветхий\\a.htm"}});
        settings("01,Библия/02,Новый", {{"Матфей", "", "01,Библия\\02,Новый\\m.htm"},
                                        {"Марк", "ап.", "01,Библия\\02,Новый\\k.htm"}});
        lib.mkdir("02,Проповеди/01,Пустой");
        settings("02,Проповеди/Разное", {{"Без номера", "", "x"}});
        lib.mkdir("system/styles");
    }
    // The section folder is created first, so the file named by fileFor always lands inside an
    // existing folder.
    void settings(const QString& section, const QList<QStringList>& rows) {
        QList<BookRow> r;
        for (const QStringList& row : rows)
            r.append(bookRow(row[0], row[1], row[2]));
        lib.mkdir(section);
        SectionSettings::writeRows(SectionSettings::fileFor(lib.path(section)), r);
    }
};

// Sorts a copy, so that results can be compared without depending on the order in which folders
// are listed.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

} // namespace

// The empty 01,Пустой still counts as a section. Разное and system/styles are skipped because
// their names lack the prefix.
TEST(LibraryListing, WalkFollowsOnlyNumberedFolders) {
    Library l;
    const Walk walk = walkLibrary(l.lib.root());
    EXPECT_EQ(sorted(walk.catalogs),
              QStringList({l.lib.path("01,Библия"), l.lib.path("02,Проповеди")}));
    EXPECT_EQ(sorted(walk.sections),
              QStringList({l.lib.path("01,Библия/01,Ветхий"), l.lib.path("01,Библия/02,Новый"),
                           l.lib.path("02,Проповеди/01,Пустой")}));
}

// PruneSectionSettings keeps only the .ini named exactly after its folder and returns that file's
// path. The name comparison is case-sensitive, while the .ini extension is matched in any case.
// Other files are left alone.
TEST(LibraryListing, PruneDeletesEveryOtherIniCaseDistinguished) {
    TempLibrary lib;
    const QString section = lib.mkdir("01,К/01,Раздел");
    lib.write("01,К/01,Раздел/01,Раздел.ini", "[Lp]\r\n");
    lib.write("01,К/01,Раздел/01,раздел.ini", "");
    lib.write("01,К/01,Раздел/old.INI", "");
    lib.write("01,К/01,Раздел/book.htm", "");
    int deleted = 0;
    // Of three .ini files, the one with the exact name stays. The lower-case variant and old.INI
    // are deleted, which gives 2.
    EXPECT_EQ(PruneSectionSettings(section, &deleted), lib.path("01,К/01,Раздел/01,Раздел.ini"));
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(lib.exists("01,К/01,Раздел/01,раздел.ini"));
    EXPECT_FALSE(lib.exists("01,К/01,Раздел/old.INI"));
    EXPECT_TRUE(lib.exists("01,К/01,Раздел/book.htm"));

    // Only a settings file that differs by case: the section has none of its own.
    lib.write("01,К/02,Другой/02,ДРУГОЙ.ini", "");
    deleted = 0;
    EXPECT_EQ(PruneSectionSettings(lib.path("01,К/02,Другой"), &deleted), QString());
    // The only .ini file differs by case, so it is deleted and counted, and the section is left
    // with no settings file.
    EXPECT_EQ(deleted, 1);
}

// fullList prunes strays only in walked sections and gives each row the name of its own section
// folder, the last part of the path. The picture value stays 0 here.
TEST(LibraryListing, FullListTakesRowsOfEverySectionWithItsFolderName) {
    Library l;
    l.lib.write("01,Библия/01,Ветхий/stray.ini", "");
    l.lib.write("02,Проповеди/Разное/stray.ini", "");
    const FullList list = fullList(l.lib.root());
    // Only the stray file in 01,Ветхий is counted, because Разное is not on the walk.
    EXPECT_EQ(list.deleted, 1);
    EXPECT_FALSE(l.lib.exists("01,Библия/01,Ветхий/stray.ini"));
    EXPECT_TRUE(l.lib.exists("02,Проповеди/Разное/stray.ini")); // not on the walk

    // Each row is flattened into one string joined with "|", so the comparison covers all five
    // fields. The list is sorted because row order is not what this test checks.
    QStringList got;
    for (const BookRow& r : list.rows)
        got << r.caption + u'|' + r.author + u'|' + r.path + u'|' + r.folder + u'|' +
                   QString::number(r.picture);
    EXPECT_EQ(sorted(got), QStringList({
                               "Бытие|Моисей|01,Библия\\01,Ветхий\\a.htm|01,Ветхий|0",
                               "Марк|ап.|01,Библия\\02,Новый\\k.htm|02,Новый|0",
                               "Матфей||01,Библия\\02,Новый\\m.htm|02,Новый|0",
                           }));
}

// The sections are read in two halves side by side: the rows still come in walk order, the
// stray files of both halves are counted, and progress is reported from the caller's thread
// only, up to every section done.
TEST(LibraryListing, FullListKeepsWalkOrderAndReportsFromTheCallersThread) {
    // Builds 2 catalogs with 4 sections each. Section s holds s rows, so there are 2×(1+2+3+4) =
    // 20 rows, plus one old.ini per section.
    TempLibrary lib;
    for (int c = 1; c <= 2; ++c)
        for (int s = 1; s <= 4; ++s) {
            // Names such as 01,К/02,Р12 come from a literal leading 0, which works only because c
            // and s stay below 10.
            const QString section = QStringLiteral("0%1,К/0%2,Р%1%2").arg(c).arg(s);
            lib.mkdir(section);
            QList<BookRow> rows;
            for (int b = 0; b < s; ++b)
                rows.append(bookRow(QStringLiteral("Книга %1").arg(b), QString(), section));
            SectionSettings::writeRows(SectionSettings::fileFor(lib.path(section)), rows);
            lib.write(section + QStringLiteral("/old.ini"), "");
        }
    QStringList expected;
    // The expected sequence follows the walk's own order and each section's rows as read back, so
    // it does not depend on how folders happen to be listed.
    for (const QString& section : walkLibrary(lib.root()).sections)
        for (const BookRow& r : SectionSettings::readRows(SectionSettings::fileFor(section)))
            expected << r.caption + u'|' + r.path;
    const auto caller = std::this_thread::get_id();
    QList<std::pair<int, int>> calls;
    bool elsewhere = false;
    // The callback notes whether any call came from another thread and records every (done, total)
    // pair in order.
    const FullList list = fullList(lib.root(), [&](int done, int total) {
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        calls.append({done, total});
    });
    QStringList got;
    for (const BookRow& r : list.rows)
        got << r.caption + u'|' + r.path;
    EXPECT_EQ(got, expected);
    // Eight sections, each with one old.ini.
    EXPECT_EQ(list.deleted, 8);
    EXPECT_FALSE(elsewhere);
    ASSERT_FALSE(calls.isEmpty());
    // The last report must be all 8 of 8 sections done, and the done counts may never go down.
    EXPECT_EQ(calls.last(), std::make_pair(8, 8));
    for (qsizetype i = 1; i < calls.size(); ++i)
        EXPECT_LE(calls.at(i - 1).first, calls.at(i).first);
}

// deleteOldSettings returns Counts of catalogs, sections and deleted files. The message takes its
// nothing-found form or its deleted form depending on the deleted count.
TEST(LibraryListing, CleanUpAndThemeHidingMessages) {
    Library l;
    Counts c = deleteOldSettings(l.lib.root());
    EXPECT_EQ(deleteOldSettingsMessage(c), "Устаревшие файлы настройки не обнаружены!\r\n"
                                           "Просмотрено:\r\nКаталогов: 2\r\nРазделов: 3");
    // Three strays: 01,ВЕТХИЙ.ini, which differs only by case, plus a.ini and b.ini in 02,Новый.
    l.lib.write("01,Библия/01,Ветхий/01,ВЕТХИЙ.ini", "");
    l.lib.write("01,Библия/02,Новый/a.ini", "");
    l.lib.write("01,Библия/02,Новый/b.ini", "");
    c = deleteOldSettings(l.lib.root());
    EXPECT_EQ(deleteOldSettingsMessage(c),
              "Устаревшие файлы настройки удалены!\r\nКоличество удалённых файлов: 3\r\n"
              "Просмотрено:\r\nКаталогов: 2\r\nРазделов: 3");
    // The file named exactly after its folder, written by the fixture, is kept.
    EXPECT_TRUE(l.lib.exists("01,Библия/01,Ветхий/01,Ветхий.ini"));

    // Only folders named exactly images or styles inside walked sections are hidden. Two match
    // here; Images differs in case and Разное is off the walk.
    l.lib.mkdir("01,Библия/01,Ветхий/images");
    l.lib.mkdir("01,Библия/01,Ветхий/styles");
    l.lib.mkdir("01,Библия/02,Новый/Images");  // another name: left alone
    l.lib.mkdir("02,Проповеди/Разное/images"); // not on the walk
    c = hideThemeFolders(l.lib.root());
    EXPECT_EQ(hideThemeFoldersMessage(c),
              "Установлены атрибуты \"Скрытый\" для папок тем оформления\r\n"
              "Количество папок: 2\r\nКаталогов: 2\r\nРазделов: 3");
    EXPECT_TRUE(HiddenAttribute::isHidden(l.lib.path("01,Библия/01,Ветхий/images")));
    EXPECT_TRUE(HiddenAttribute::isHidden(l.lib.path("01,Библия/01,Ветхий/styles")));
    EXPECT_FALSE(HiddenAttribute::isHidden(l.lib.path("01,Библия/02,Новый/Images")));
    EXPECT_FALSE(HiddenAttribute::isHidden(l.lib.path("02,Проповеди/Разное/images")));
}

// Only .htm and .html files are considered. A page is listed by name if its title is missing or
// empty; a.htm has a title and d.txt is not a page.
TEST(LibraryListing, UntitledPagesAreThoseWithAnEmptyTitle) {
    TempLibrary lib;
    lib.write("s/a.htm", TempLibrary::book("Есть", "А"));
    lib.write("s/b.htm", cp("<html><head></head><body>нет</body></html>"));
    lib.write("s/c.html", cp("<title></title>"));
    lib.write("s/d.txt", cp("нет"));
    // A name starting with ":" is a file like any other, not a resource path.
    lib.write("s/:e.htm", cp("<html></html>"));
    EXPECT_EQ(untitledPages(lib.path("s")), QStringList({":e.htm", "b.htm", "c.html"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_EQ(untitledPages(lib.path("s/none")), QStringList());
}

// Rows are numbered from 1 in the order given, and an empty author renders as an empty paragraph.
TEST(LibraryListing, ListPageLineForLine) {
    ListPage page;
    page.name = QStringLiteral("Полный список книг");
    page.countCaption = QStringLiteral("Количество книг в разделе:");
    page.count = QStringLiteral("2");
    page.windowCaption = QStringLiteral("Dedeved");
    page.rows = {bookRow("Бытие", "Моисей", "p"), bookRow("Исход", "", "q")};
    const QStringList lines = listPageLines(page);
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines.mid(0, 2), QStringList({"<html>", "<head>"}));
    // The length of the script block is not fixed, so the title line is found first and the rest
    // is checked against it. The style block runs from the line after the title to seven lines
    // below it.
    const qsizetype title = lines.indexOf("<title>Список книг</title>");
    ASSERT_GT(title, 2);
    EXPECT_TRUE(lines.at(2).startsWith("<script"));
    EXPECT_EQ(lines.at(title - 1), "</script>");
    EXPECT_EQ(lines.at(title + 1), "<style>");
    EXPECT_EQ(lines.at(title + 7), "</style>");
    const QStringList tail = lines.mid(title + 8);
    const QString tr = "<tr onmouseover=\"_coloredTDs(this,'Tby1-2');\" "
                       "onmouseout=\"_coloredTDs(this,'Tby1-1');\">";
    EXPECT_EQ(tail,
              QStringList({
                  "</head>",
                  "<body bgcolor=\"#ECFFEC\">",
                  "<p class=\"fr2\">Кодекслит</p>",
                  "<p class=\"msotitle\">Полный список книг</p>",
                  "<p class=\"fr4\" style=\"margin-top: 5px; margin-bottom: 5px\">Количество книг "
                  "в разделе: <font color=\"#F81003\">2</font></p>",
                  "<table id=\"table1\" cellspacing=\"1\" cellpadding=\"1\" width=\"100%\" "
                  "border=\"0\">",
                  "<tr><td width=\"50%\" bgcolor=\"#7CDB77\">",
                  "<p><font color=\"#ffffff\" size=\"5\">Название книги</font></p></td><td "
                  "width=\"50%\" bgcolor=\"#7CDB77\" height=\"25\">",
                  "<p><font color=\"#ffffff\" size=\"5\">Автор</font></p></td>",
                  tr + "<td width=\"65%\" class=\"Tby1-1\"><p>1. Бытие</p></td><td width=\"35%\" "
                       "class=\"Tby1-1\"><p>Моисей</p></td></tr>",
                  tr + "<td width=\"65%\" class=\"Tby1-1\"><p>2. Исход</p></td><td width=\"35%\" "
                       "class=\"Tby1-1\"><p></p></td></tr>",
                  "<tr><td>",
                  "</table>",
                  "<p>Программная генерация страницы: <font color=\"#F81003\">Dedeved</font></p>",
                  "</body>",
                  "</html>",
              }));
    // The file name is a fixed prefix, " - ", the page name, and ".htm".
    EXPECT_EQ(listPageFileName(page.name), "Список книг - Полный список книг.htm");
    EXPECT_EQ(listPageSavedMessage(page.name),
              "Список книг главной таблицы сохранён на рабочем столе\r\n"
              "в файле Список книг - Полный список книг.htm");
}
