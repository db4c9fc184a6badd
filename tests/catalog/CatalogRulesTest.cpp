/*
 * Tests the catalog naming rule and the folder scan that hides every folder failing it.
 */
#include "CatalogRules.h"
#include "HiddenAttribute.h"
#include "TempLibrary.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

TEST(CatalogRules, NamesAndDisplayNames) {
    struct Case {
        const char* name;
        bool catalog;
        const char* display;
    };
    // A catalog name is exactly two characters and a comma; the display name is the text after the
    // first comma, or the whole name without one.
    const Case cases[] = {
        {"01,Комментарии", true, "Комментарии"},
        {"1,Комментарии", false, "Комментарии"},
        {"001,Комментарии", false, "Комментарии"},
        {"ab,", true, ""},
        {"Творения, том 2", false, " том 2"},
        {"01,Письма, том 1", true, "Письма, том 1"},
        {"system", false, "system"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(CatalogRules::isCatalogName(name), c.catalog) << c.name;
        EXPECT_EQ(CatalogRules::displayName(name), QString::fromUtf8(c.display)) << c.name;
    }
}

TEST(CatalogRules, FolderScanHidesEveryFolderThatIsNoCatalog) {
    TempLibrary lib;
    for (const char* folder : {"01,Комментарии", "02,Жития", "001,Три", "1,Один", "system", "help"})
        lib.mkdir(QString::fromUtf8(folder));
    lib.write("03,file.htm", "not a folder");
    // Two folders pass; the file 03,file.htm is neither counted nor hidden.
    EXPECT_EQ(CatalogRules::CatalogFolderScan(lib.programFolder()), 2);
    for (const char* hidden : {"001,Три", "1,Один", "system", "help"})
        EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(QString::fromUtf8(hidden)))) << hidden;
    for (const char* shown : {"01,Комментарии", "02,Жития", "03,file.htm"})
        EXPECT_FALSE(HiddenAttribute::isHidden(lib.path(QString::fromUtf8(shown)))) << shown;

    TempLibrary empty;
    empty.mkdir("system");
    // A folder with no catalog in it counts zero.
    EXPECT_EQ(CatalogRules::CatalogFolderScan(empty.programFolder()), 0);
}
