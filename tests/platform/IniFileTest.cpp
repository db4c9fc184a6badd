/*
 * Tests IniFile. It reads typed values with defaults and matches sections and keys without regard
 * to case. Missing, empty or garbage files read as defaults. Writing keeps existing lines and
 * their order, puts a new key after the last line of its section, sets a new section off with a
 * blank line and ends lines with CRLF. toBytes shows the text that save writes, and save throws
 * IoError when it cannot write.
 */
#include "IniFile.h"
#include "IoError.h"
#include "TempLibrary.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

const QString P = QStringLiteral("Param");

TEST(IniFile, TypedReadsWithDefaults) {
    TempLibrary lib;
    // Name holds raw non-ASCII bytes that must read back as the string checked below; Font23 has
    // spaces around its value.
    const QString path = lib.write(QStringLiteral("Lp.ini"),
                                   "[Panels]\r\nTB105=0\r\nPanL=5\r\n"
                                   "[Param]\r\nColor2=15793151\r\nFont22=-2147483640\r\n"
                                   "Font21=Times New Roman\r\nFont23= 12 \r\nFont24=abc\r\n"
                                   "Font25=12abc\r\nDir=\r\nName=\xCA\xED\xE8\xE3\xE0\r\n");
    const IniFile ini(path);
    EXPECT_TRUE(ini.loaded());
    EXPECT_FALSE(ini.readBool(QStringLiteral("Panels"), QStringLiteral("TB105"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("Panels"), QStringLiteral("PanL"), false)); // any non-0
    EXPECT_EQ(ini.readInt(P, QStringLiteral("Color2"), 0), 15793151);
    // A value near the lower end of int must read back exactly.
    EXPECT_EQ(ini.readInt(P, QStringLiteral("Font22"), 0), -2147483640);
    // The spaces around " 12 " are trimmed before the number is read.
    EXPECT_EQ(ini.readInt(P, QStringLiteral("Font23"), 14), 12);
    EXPECT_EQ(ini.readString(P, QStringLiteral("Font21"), {}), QStringLiteral("Times New Roman"));
    EXPECT_EQ(ini.readString(P, QStringLiteral("Name"), {}), QStringLiteral("Книга"));
    // Present but empty is not missing.
    EXPECT_TRUE(ini.hasKey(P, QStringLiteral("Dir")));
    EXPECT_EQ(ini.readString(P, QStringLiteral("Dir"), QStringLiteral("x")), QString());
    // Not a number: the default.
    EXPECT_EQ(ini.readInt(P, QStringLiteral("Font24"), 7), 7);
    // A number followed by letters is not taken in part; the whole value must be a number.
    EXPECT_EQ(ini.readInt(P, QStringLiteral("Font25"), 7), 7);
    // A value that is not a number gives true here, the default.
    EXPECT_TRUE(ini.readBool(P, QStringLiteral("Font24"), true));
    // Missing key, missing section.
    EXPECT_EQ(ini.readInt(P, QStringLiteral("Nope"), 3), 3);
    EXPECT_EQ(ini.readString(QStringLiteral("Ap"), QStringLiteral("Item0"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Ap"), QStringLiteral("Item0")));
}

TEST(IniFile, SectionsAndKeysMatchWithoutRegardToCase) {
    TempLibrary lib;
    // Spaces around "=" are allowed in the file and are dropped when the key is written back.
    const QString path = lib.write(QStringLiteral("a.ini"), "[PaRaM]\r\nFONT21 = Arial\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("param"), QStringLiteral("font21"), {}),
              QStringLiteral("Arial"));
    ini.writeString(QStringLiteral("PARAM"), QStringLiteral("Font21"), QStringLiteral("Tahoma"));
    // The key keeps its spelling in the file; no second section or key appears.
    EXPECT_EQ(ini.toBytes(), QByteArray("[PaRaM]\r\nFONT21=Tahoma\r\n"));
}

TEST(IniFile, MissingOrBrokenFilesReadAsDefaults) {
    TempLibrary lib;
    QByteArray garbage;
    // A fixed seed gives the same garbage on every run.
    QRandomGenerator rng(1251);
    for (int i = 0; i < 20000; ++i)
        garbage.append(char(rng.bounded(256)));
    // A section header without "]", a line without a key and an empty header are added to the
    // garbage.
    garbage.append("\r\n[Param\r\n=5\r\n[]\r\n");
    const QString paths[] = {lib.path(QStringLiteral("missing.ini")),
                             lib.write(QStringLiteral("garbage.ini"), garbage),
                             lib.write(QStringLiteral("empty.ini"), QByteArray()), lib.root()};
    for (const QString& path : paths) {
        const IniFile ini(path);
        EXPECT_EQ(ini.readInt(P, QStringLiteral("Font23"), 14), 14) << path.toStdString();
        EXPECT_EQ(ini.readString(P, QStringLiteral("Font21"), QStringLiteral("Tahoma")),
                  QStringLiteral("Tahoma"));
        EXPECT_TRUE(ini.readBool(QStringLiteral("Panels"), QStringLiteral("PanL"), true));
    }
    EXPECT_FALSE(IniFile(lib.path(QStringLiteral("missing.ini"))).loaded());
}

TEST(IniFile, WritingKeepsOrderAndSetsOffNewSections) {
    TempLibrary lib;
    const QString path =
        lib.write(QStringLiteral("Lp.ini"), "; note\r\n[Panels]\r\nTB105=1\r\nPanL=1\r\n"
                                            "odd line\r\n[Param]\r\nColor2=1\r\n");
    IniFile ini(path);
    // An existing key is replaced in place.
    ini.writeBool(QStringLiteral("Panels"), QStringLiteral("PanL"), false);
    // A new key goes after the section's last line, here after "odd line".
    ini.writeInt(QStringLiteral("Panels"), QStringLiteral("Combo"), -1);
    // An empty value is written as "Dir=".
    ini.writeString(P, QStringLiteral("Dir"), QString());
    ini.writeString(QStringLiteral("Ap"), QStringLiteral("Item0"), QStringLiteral("Учебник"));
    // A backslash in a value is written unchanged.
    ini.writeString(QStringLiteral("Ap"), QStringLiteral("Path0"), QStringLiteral("a\\b.htm"));
    ini.save();
    EXPECT_EQ(lib.read(QStringLiteral("Lp.ini")),
              QByteArray("; note\r\n[Panels]\r\nTB105=1\r\nPanL=0\r\nodd line\r\nCombo=-1\r\n"
                         "[Param]\r\nColor2=1\r\nDir=\r\n\r\n"
                         "[Ap]\r\nItem0=\xD3\xF7\xE5\xE1\xED\xE8\xEA\r\nPath0=a\\b.htm\r\n"));
    // Read back, the values are the ones written.
    const IniFile again(path);
    EXPECT_FALSE(again.readBool(QStringLiteral("Panels"), QStringLiteral("PanL"), true));
    EXPECT_EQ(again.readString(QStringLiteral("ap"), QStringLiteral("item0"), {}),
              QStringLiteral("Учебник"));
}

TEST(IniFile, NewFileAndErasedSection) {
    TempLibrary lib;
    // The folder system does not exist; the writes below are held in memory until save.
    IniFile ini(lib.path(QStringLiteral("system/Lp.ini")));
    ini.writeBool(QStringLiteral("Panels"), QStringLiteral("TB105"), true);
    ini.writeInt(P, QStringLiteral("Font23"), 14);
    // Appending to a file that already ends in an empty line adds no second one.
    IniFile ended(lib.write(QStringLiteral("e.ini"), "[A]\r\nk=1\r\n\r\n"));
    ended.writeString(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("2"));
    EXPECT_EQ(ended.toBytes(), QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n"));

    // A blank line comes before the second section but not at the start of the file.
    EXPECT_EQ(ini.toBytes(), QByteArray("[Panels]\r\nTB105=1\r\n\r\n[Param]\r\nFont23=14\r\n"));
    // Erasing matches the name without regard to case and also drops the blank line that set the
    // section off.
    ini.eraseSection(QStringLiteral("panels"));
    EXPECT_EQ(ini.toBytes(), QByteArray("[Param]\r\nFont23=14\r\n"));
    // The folder does not exist: saving fails loudly.
    EXPECT_THROW(ini.save(), IoError);
}

} // namespace
