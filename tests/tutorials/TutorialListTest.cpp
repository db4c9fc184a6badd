/*
 * Tests the tutorial list. It reads rows from the [Ap] section of a settings file and writes them
 * back without disturbing other sections. It also takes a caption from a page's title element and
 * rejects duplicate rows.
 */
#include "TutorialList.h"
#include "IniFile.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(TutorialList, ReadStopsAtTheFirstMissingItemAndBorrowsMissingPaths) {
    TempLibrary lib;
    const QString file = lib.write(QStringLiteral("Lp.ini"),
                                   "[Ap]\r\nItem0=A\r\nItem1=B\r\nItem3=D\r\nPath0=/a.htm\r\n"
                                   "Path3=/d.htm\r\n");
    // Reading stops at the gap at Item2, so D is never read. B has no Path1 and is expected to
    // carry Path0's /a.htm.
    const QList<TutorialRow> rows = TutorialList::read(IniFile(file));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], (TutorialRow{QStringLiteral("B"), QStringLiteral("/a.htm")}));
    // A settings file that does not exist reads as an empty list.
    EXPECT_TRUE(TutorialList::read(IniFile(lib.path(QStringLiteral("none.ini")))).isEmpty());
}

TEST(TutorialList, WritesItemsThenPathsAndKeepsOtherSections) {
    TempLibrary lib;
    const QString file = lib.write(
        QStringLiteral("Lp.ini"),
        "[Panels]\r\nTB105=1\r\n[Ap]\r\nItem0=old\r\nItem1=old2\r\nPath0=x\r\nPath1=y\r\n");
    IniFile ini(file);
    const QList<TutorialRow> rows{{QStringLiteral("Псалмы"), QStringLiteral("/p.htm")},
                                  {QStringLiteral("B"), QStringLiteral("/b.htm")},
                                  {QStringLiteral("C"), QStringLiteral("/c.htm")}};
    TutorialList::write(ini, rows);
    ini.save();
    // The other section is kept ahead of [Ap], with a blank line between them. All ItemN lines
    // come before all PathN lines, and the old values are replaced.
    EXPECT_EQ(lib.read(QStringLiteral("Lp.ini")),
              QByteArray("[Panels]\r\nTB105=1\r\n\r\n[Ap]\r\nItem0=\xCF\xF1\xE0\xEB\xEC\xFB\r\n"
                         "Item1=B\r\nItem2=C\r\nPath0=/p.htm\r\nPath1=/b.htm\r\nPath2=/c.htm\r\n"));
    // Round trip: what was written reads back as the same rows.
    EXPECT_EQ(TutorialList::read(IniFile(file)), rows);
}

TEST(TutorialList, TitlesAndDuplicates) {
    struct Case {
        QByteArray page;
        const char* title;
    };
    // Tag names match in any case, and blanks around the title are trimmed. Each case that yields
    // no usable title falls back to the file name.
    const Case cases[] = {
        {"<HTML><TITLE>\xCF\xF1\xE0\xEB\xF2\xE8\xF0\xFC</Title>", "Псалтирь"},
        {"<html><body>no title</body>", "page.htm"},
        {"<title></title>", "page.htm"},  // an empty caption would end the list
        {"<title>A\r\nB</title>", "A B"}, // one line in the settings file
        {"</title><title>x", "page.htm"},
        {"<title> \r\n </title>", "page.htm"}, // blank: read back it would end the list
        {"<title>  \xCF\xF1\xE0\xEB\xF2\xE8\xF0\xFC </title>", "Псалтирь"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialList::pageTitle(c.page, QStringLiteral("/lib/s/page.htm")),
                  QString::fromUtf8(c.title))
            << c.page.constData();
    // When the file name itself is blank, the caption falls back to the trimmed path.
    EXPECT_EQ(TutorialList::pageTitle("", QStringLiteral("/lib/s/ ")), QStringLiteral("/lib/s/"));

    QList<TutorialRow> rows;
    EXPECT_TRUE(TutorialList::add(rows, {QStringLiteral("T"), QStringLiteral("/a.htm")}));
    // A second row with the same title is refused, whatever its path. Titles that differ only in
    // case count as different.
    EXPECT_FALSE(TutorialList::add(rows, {QStringLiteral("T"), QStringLiteral("/a.htm")}));
    EXPECT_FALSE(TutorialList::add(rows, {QStringLiteral("T"), QStringLiteral("/b.htm")}));
    EXPECT_TRUE(TutorialList::add(rows, {QStringLiteral("t"), QStringLiteral("/b.htm")}));
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].path, QStringLiteral("/a.htm"));
}

} // namespace
