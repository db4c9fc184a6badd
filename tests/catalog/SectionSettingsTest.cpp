/*
 * Tests SectionSettings, the per-section .ini file that holds book rows under [Lp]. Keys L<n> hold
 * titles, P<n> authors and Ld<n> paths, written in 1251 with CR LF line ends. Reading pairs the
 * nth L, P and Ld lines in the order they appear and ignores their numbers. writeRows writes the
 * keys grouped and drops any URL key, which writeUrl sets on its own. read() gets rows and URL
 * from a single open, and its URL matches the one IniFile finds.
 */
#include "SectionSettings.h"
#include "Cp1251.h"
#include "IniFile.h"
#include "RegularFile.h"
#include "TempLibrary.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("01,Комментарии/02,Псалмы");

// One named input, given as lines, with the rows it should produce.
struct ReadCase {
    const char* name;
    QStringList lines;
    QList<BookRow> rows;
};

} // namespace

// fileFor appends "<last folder>.ini" inside the folder, and a trailing slash gives the same
// result.
TEST(SectionSettings, FileIsNamedAfterTheSectionFolder) {
    EXPECT_EQ(SectionSettings::fileFor(QStringLiteral("/lib/01,Комм/02,Псалмы")),
              QStringLiteral("/lib/01,Комм/02,Псалмы/02,Псалмы.ini"));
    EXPECT_EQ(SectionSettings::fileFor(QStringLiteral("/lib/01,Комм/02,Псалмы/")),
              QStringLiteral("/lib/01,Комм/02,Псалмы/02,Псалмы.ini"));
}

// Keys are matched by their case-sensitive start. Ld lines are not taken as titles even though
// they begin with L. The number of rows follows the L lines: missing P or Ld values leave empty
// cells, and surplus ones are dropped. A file need not have a [Lp] header.
TEST(SectionSettings, ReadsRowsByTheFirstLettersOfTheLines) {
    const QString missing = kMissingTitleCaption;
    const QList<ReadCase> cases = {
        {"grouped as written",
         {"[Lp]", "L0=Псалтирь", "L1=Бытие", "P0=Давид", "P1=Моисей", "Ld0=a\\p.htm",
          "Ld1=a\\b.htm"},
         {bookRow("Псалтирь", "Давид", "a\\p.htm"), bookRow("Бытие", "Моисей", "a\\b.htm")}},
        {"authors before titles, numbers ignored",
         {"[Lp]", "P7=Давид", "P3=Моисей", "L5=Псалтирь", "Ld0=a\\p.htm", "L1=Бытие",
          "Ld9=a\\b.htm"},
         {bookRow("Псалтирь", "Давид", "a\\p.htm"), bookRow("Бытие", "Моисей", "a\\b.htm")}},
        {"lower-case keys fill nothing", {"[Lp]", "l0=Псалтирь", "p0=Давид", "ld0=a.htm"}, {}},
        {"fewer authors and paths give empty cells, surplus ones are ignored",
         {"L0=Первая", "L1=Вторая", "P0=А1", "Ld0=p1", "Ld1=p2", "Ld2=p3"},
         {bookRow("Первая", "А1", "p1"), bookRow("Вторая", "", "p2")}},
        {"value after the first equals sign; URL and other lines ignored",
         {"[Lp]", "URL=x\\page.htm", "L0=a=b", "P0=", "Ld0=c=d", "Comment=z"},
         {bookRow("a=b", "", "c=d")}},
        {"missing-title caption gets picture 1",
         {"L0=" + missing, "P0=Нет информации", "Ld0=help\\HelpName.htm"},
         {bookRow(missing, "Нет информации", "help\\HelpName.htm", 1)}},
    };
    for (const ReadCase& c : cases) {
        TempLibrary lib;
        // Each case is written as 1251 with CR LF line ends, the way a real settings file holds
        // it.
        const QString file = lib.write(QStringLiteral("s.ini"), crlf(c.lines));
        EXPECT_EQ(SectionSettings::readRows(file), c.rows) << c.name;
    }
}

// Authors repeat within a section, many of them and out of turn: each row still gets its own.
TEST(SectionSettings, RepeatedAuthorsGoToTheirRows) {
    // 60 rows. Authors come from i*7%23, so they repeat out of turn; for example, row 4 gets 28%23
    // = 5. Every row must still get its own author.
    QByteArray bytes = "[Lp]\r\n";
    for (int i = 0; i < 60; ++i)
        bytes += "L" + QByteArray::number(i) + "=t\r\n";
    for (int i = 0; i < 60; ++i)
        bytes += "P" + QByteArray::number(i) + "=" +
                 Cp1251::encode(QStringLiteral("Автор %1").arg(i * 7 % 23)) + "\r\n";
    const QList<BookRow> rows = SectionSettings::parseRows(bytes);
    ASSERT_EQ(rows.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(rows.at(i).author, QStringLiteral("Автор %1").arg(i * 7 % 23)) << i;
}

TEST(SectionSettings, ReadsLfAndCrLineEndsAndMissingFile) {
    // LF, CR and CR LF line ends all split lines the same way, and the last line needs no ending
    // at all.
    const QByteArray bytes = "[Lp]\nL0=A\rL1=B\r\nP0=x\nP1=y\rLd0=p\nLd1=q";
    EXPECT_EQ(SectionSettings::parseRows(bytes),
              (QList<BookRow>{bookRow("A", "x", "p"), bookRow("B", "y", "q")}));
    // A file that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(SectionSettings::readRows(QStringLiteral("/nonexistent/x.ini")).isEmpty());
}

TEST(SectionSettings, WritesGroupedKeysAs1251WithCrLf) {
    TempLibrary lib;
    const QString file = lib.path(QStringLiteral("s.ini"));
    SectionSettings::writeRows(
        file, {bookRow("Книга", "Автор", "01,К\\02,Р\\a.htm"), bookRow("Z", "", "b.htm")});
    // Keys are written in groups, L first, then P, then Ld, each numbered from 0. An empty author
    // is written as a key with an empty value.
    const QByteArray expected = "[Lp]\r\n"
                                "L0=\xCA\xED\xE8\xE3\xE0\r\n"
                                "L1=Z\r\n"
                                "P0=\xC0\xE2\xF2\xEE\xF0\r\n"
                                "P1=\r\n"
                                "Ld0=01,\xCA\\02,\xD0\\a.htm\r\n"
                                "Ld1=b.htm\r\n";
    EXPECT_EQ(lib.read(QStringLiteral("s.ini")), expected);
}

TEST(SectionSettings, UrlIsKeptByWriteUrlAndDroppedByWriteRows) {
    TempLibrary lib;
    const QString file = lib.path(QStringLiteral("s.ini"));
    const QList<BookRow> rows = {
        bookRow("Бытие", "Моисей", "a\\b.htm"),
        bookRow(kMissingTitleCaption, "Нет информации", "help\\HelpName.htm", 1)};
    // A file that does not exist yet has an empty URL.
    EXPECT_EQ(SectionSettings::readUrl(file), QString());
    SectionSettings::writeRows(file, rows);
    SectionSettings::writeUrl(file, QStringLiteral("01,К\\02,Р\\страница.htm"));
    EXPECT_EQ(SectionSettings::readUrl(file), QStringLiteral("01,К\\02,Р\\страница.htm"));
    EXPECT_EQ(SectionSettings::readRows(file), rows);

    SectionSettings::writeRows(file, rows);
    EXPECT_EQ(SectionSettings::readUrl(file), QString());
    EXPECT_FALSE(lib.read(QStringLiteral("s.ini")).contains("URL"));
    EXPECT_EQ(SectionSettings::readRows(file), rows);
    // Setting the page rewrites no other line: one with a blank before its key is no row and
    // stays none, blanks around a key stay.
    const QByteArray odd = "[Lp]\r\n L0=not a row\r\nL0 = Бытие\r\nurl = old.htm\r\n";
    lib.write(QStringLiteral("s.ini"), odd);
    SectionSettings::writeUrl(file, QStringLiteral("new.htm"));
    // The matched line keeps its key as written, lower case included, but loses the blanks around
    // the sign.
    EXPECT_EQ(lib.read(QStringLiteral("s.ini")),
              QByteArray("[Lp]\r\n L0=not a row\r\nL0 = Бытие\r\nurl=new.htm\r\n"));
}

// Showing a section reads its settings file once and takes rows and URL from that one read; the
// URL is the one the general settings reader finds.
TEST(SectionSettings, OneReadGivesRowsAndTheUrlTheSettingsReaderFinds) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString url;
    };
    // Shared rows, placed around each URL variant, must come out the same in every case.
    const QByteArray rows = "L0=A\r\nP0=x\r\nLd0=a\\a.htm\r\n";
    // Section and key names are compared in any case, and blanks around them are trimmed. The
    // first URL wins, and only a URL inside a [Lp] section counts, including a later one. An empty
    // key or an empty value gives an empty URL.
    const Case cases[] = {
        {"none", "[Lp]\r\n" + rows, ""},
        {"after the rows", "[Lp]\r\n" + rows + "URL=01,K\\page.htm\r\n", "01,K\\page.htm"},
        {"names in any case, blanks around", "[lP]\r\n  url = \xCF.htm  \r\n" + rows, "\u041F.htm"},
        {"header with blanks", "  [ Lp ]  \r\nURL=p.htm\r\n" + rows, "p.htm"},
        {"first of two", "[Lp]\r\nURL=first\r\nURL=second\r\n" + rows, "first"},
        {"only in [Lp]", "URL=before\r\n[Other]\r\nURL=other\r\n[Lp]\r\n" + rows, ""},
        {"a later [Lp]", "[Lp]\r\n" + rows + "[X]\r\n[LP]\nURL=late", "late"},
        {"no key before the sign", "[Lp]\r\n=URL\r\n" + rows, ""},
        {"empty value", "[Lp]\r\nURL=\r\n" + rows, ""},
    };
    for (const Case& c : cases) {
        TempLibrary lib;
        const QString file = lib.write(QStringLiteral("s.ini"), c.bytes);
        const quint64 before = RegularFile::openCount();
        const SectionSettings::Contents got = SectionSettings::read(file);
        // A rise of exactly one in the open count shows that rows and URL came from the same
        // single read.
        EXPECT_EQ(RegularFile::openCount() - before, 1u) << c.name;
        EXPECT_TRUE(got.found) << c.name;
        EXPECT_EQ(got.url, c.url) << c.name;
        EXPECT_EQ(got.url, IniFile(file).readString("Lp", "URL", {})) << c.name;
        EXPECT_EQ(got.rows, (QList<BookRow>{bookRow("A", "x", "a\\a.htm")})) << c.name;
    }
    TempLibrary lib;
    EXPECT_FALSE(SectionSettings::read(lib.path(QStringLiteral("missing.ini"))).found);
    // A missing file and a folder with an .ini name both report found as false.
    EXPECT_FALSE(SectionSettings::read(lib.mkdir(QStringLiteral("folder.ini"))).found);
}
