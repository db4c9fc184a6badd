/*
 * Checks that ShippedFiles::CopyMissing copies only the files a library lacks and returns how many
 * it copied. It also checks that ConvertHelpPages rewrites a help page into the expected bytes,
 * with every line break turned into CRLF.
 */
#include "ShippedFiles.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

TEST(ShippedFiles, ALibraryGetsWhatItLacksAndKeepsItsOwn) {
    TempLibrary share;
    share.write(QStringLiteral("help/HelpExe.htm"), "shipped help");
    share.write(QStringLiteral("help/Notes.txt"), "shipped notes");
    share.write(QStringLiteral("about.jpg"), "picture");
    TempLibrary lib;
    lib.write(QStringLiteral("help/HelpExe.htm"), "the library's own help");
    lib.mkdir(QStringLiteral("about.jpg")); // even a folder of that name is the library's own

    // Of the three shipped files only help/Notes.txt is absent from the library, so the count is
    // 1. HelpExe.htm already exists, and about.jpg is taken by a folder.
    EXPECT_EQ(ShippedFiles::CopyMissing(share.root(), lib.root()), 1);
    EXPECT_EQ(lib.read(QStringLiteral("help/HelpExe.htm")), QByteArray("the library's own help"));
    EXPECT_EQ(lib.read(QStringLiteral("help/Notes.txt")), QByteArray("shipped notes"));
    // A second start copies nothing.
    EXPECT_EQ(ShippedFiles::CopyMissing(share.root(), lib.root()), 0);
    // An empty source path copies nothing and returns 0.
    EXPECT_EQ(ShippedFiles::CopyMissing(QString(), lib.root()), 0);
}

TEST(ShippedFiles, HelpPagesAreWrittenAsTheLibraryKeepsThem) {
    TempLibrary src;
    src.write(QStringLiteral("help/a.htm"), "<p>Справка</p>\n<p>two</p>\n");
    TempLibrary out;
    ShippedFiles::ConvertHelpPages(src.path(QStringLiteral("help")), out.path(QStringLiteral("h")));
    EXPECT_EQ(out.read(QStringLiteral("h/a.htm")),
              QByteArray("<p>\xd1\xef\xf0\xe0\xe2\xea\xe0</p>\r\n<p>two</p>\r\n"));
}
