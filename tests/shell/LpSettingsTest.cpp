/*
 * Tests LpSettings and WorkingFolders against files in a TempLibrary. Settings go through an
 * IniFile: defaults must match a golden file byte for byte, named keys are read, the other
 * sections survive a rewrite, and an unreadable file falls back to defaults. The WorkingFolders
 * tests check that frame pages are rewritten at each start, and that saving an empty list keeps or
 * empties its file depending on the last argument.
 */
#include "LpSettings.h"
#include "IniFile.h"
#include "TempLibrary.h"
#include "WorkingFolders.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Reads a reference file from GOLDEN_DIR. If the file can't be opened, it returns an empty array,
// so the comparison in the test fails instead of throwing.
QByteArray golden(const char* name) {
    QFile f(QStringLiteral(GOLDEN_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(LpSettings, DefaultsWriteTheGoldenFile) {
    TempLibrary lib;
    IniFile ini(lib.path(QStringLiteral("Lp.ini")));
    LpSettings().write(ini);
    ini.save();
    EXPECT_EQ(lib.read(QStringLiteral("Lp.ini")), golden("Lp-first-start.ini"));
}

TEST(LpSettings, ReadsKeysByNameAndKeepsTutorialsList) {
    TempLibrary lib;
    // The key "font23" is written in lower case here, yet it is expected in Font23. Keys absent
    // from the file, such as TB105, must keep their defaults. Color2 is deliberately not a number.
    lib.write(QStringLiteral("Lp.ini"),
              "[Ap]\r\nItem0=\xd3\xf7\xe5\xe1\xed\xe8\xea\r\nPath0=a.htm\r\n"
              "[param]\r\nfont23=11\r\nDir=/home/x\r\nFont24=5\r\nColor2=abc\r\n"
              "[PANELS]\r\nCombo=0\r\nPanL=0\r\n");
    IniFile ini(lib.path(QStringLiteral("Lp.ini")));
    LpSettings s;
    s.read(ini);
    EXPECT_FALSE(s.PanL);
    EXPECT_FALSE(s.Combo);
    EXPECT_TRUE(s.TB105);
    EXPECT_EQ(s.Font23, 11);
    EXPECT_TRUE(s.Font24);         // any integer but 0
    EXPECT_EQ(s.Color2, 15793151); // not a number: the default
    EXPECT_EQ(s.Dir, QStringLiteral("/home/x"));
    // Writing back must keep the [Ap] section, which LpSettings doesn't model, at the head of the
    // file.
    s.write(ini);
    ini.save();
    const QByteArray bytes = lib.read(QStringLiteral("Lp.ini"));
    EXPECT_TRUE(bytes.startsWith("[Ap]\r\nItem0=\xd3\xf7\xe5\xe1\xed\xe8\xea\r\nPath0=a.htm\r\n"));
    EXPECT_TRUE(bytes.contains("Dir=/home/x\r\n"));
}

TEST(LpSettings, GarbageFileGivesDefaults) {
    TempLibrary lib;
    QByteArray garbage;
    // Because 131 is odd, each run of 256 values of i yields every byte once. For example, i=0
    // gives 7, i=1 gives 138 and i=2 gives 269&255=13. So 4096 bytes is 16 full cycles, including
    // control bytes, brackets and '='.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 131 + 7) & 0xFF));
    lib.write(QStringLiteral("Lp.ini"), garbage);
    IniFile ini(lib.path(QStringLiteral("Lp.ini")));
    LpSettings s;
    s.read(ini);
    EXPECT_TRUE(s.PanL);
    EXPECT_EQ(s.Font21, QStringLiteral("Tahoma"));
    EXPECT_EQ(s.Font30, 14);
}

TEST(WorkingFolders, FramePagesAreRewrittenAtEveryStart) {
    TempLibrary lib;
    lib.write(QStringLiteral("Bible/frame.htm"), "changed by the user");
    WorkingFolders::CreateAtStart(lib.programFolder());
    WorkingFolders::WriteBibleFramePages(lib.programFolder());
    EXPECT_TRUE(lib.exists(QStringLiteral("system")));
    EXPECT_TRUE(lib.exists(QStringLiteral("notes")));
    // The page already written under "Bible" must be reused; a second, lower-case folder must not
    // appear beside it.
    EXPECT_FALSE(lib.exists(QStringLiteral("bible"))); // "Bible" is the same folder
    const QByteArray frame = lib.read(QStringLiteral("Bible/frame.htm"));
    EXPECT_TRUE(frame.startsWith("<html>\r\n<head>\r\n<title>"));
    EXPECT_TRUE(frame.contains("\r\n <frame name=\"bottom\" src=\"bottom.htm\" target=\"top\" \r\n"
                               "scrolling=\"auto\">\r\n"));
    EXPECT_TRUE(frame.endsWith("</frameset>\r\n</html>\r\n"));
    const QByteArray bottom = lib.read(QStringLiteral("Bible/bottom.htm"));
    EXPECT_TRUE(bottom.contains("<p class=\"fr8\">\xcb\xe5\xea\xf1\xe8\xea\xee\xed\xfb "
                                "\xd1\xf2\xf0\xee\xed\xe3\xe0</p>"));
}

TEST(WorkingFolders, EmptyRememberedListKeepsItsFile) {
    TempLibrary lib;
    lib.write(QStringLiteral("system/Find.txt"), "old\r\n");
    WorkingFolders::SaveList(lib.programFolder(), QStringLiteral("Find.txt"), {}, true);
    EXPECT_EQ(lib.read(QStringLiteral("system/Find.txt")), QByteArray("old\r\n"));
    WorkingFolders::SaveList(lib.programFolder(), QStringLiteral("History1.txt"), {}, false);
    EXPECT_TRUE(lib.exists(QStringLiteral("system/History1.txt")));
    EXPECT_TRUE(lib.read(QStringLiteral("system/History1.txt")).isEmpty());
}
