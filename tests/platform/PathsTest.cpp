#include "Paths.h"
#include "HiddenAttribute.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(Paths, ResolveFindsEachComponentExactlyThenWithoutCase) {
    TempLibrary lib;
    lib.mkdir(QStringLiteral("Bible/Синодальный"));
    lib.write(QStringLiteral("Bible/Синодальный/00.htm"), "x");
    lib.mkdir(QStringLiteral("Case/sub"));
    lib.mkdir(QStringLiteral("case/SUB")); // both spellings exist: the exact one wins
    const QString root = lib.root();
    struct Case {
        QString relative;
        QString expected; // relative to the root
    };
    const Case cases[] = {
        {QStringLiteral("bible\\синодальный\\00.HTM"), QStringLiteral("Bible/Синодальный/00.htm")},
        {QStringLiteral("BIBLE/Синодальный"), QStringLiteral("Bible/Синодальный")},
        {QStringLiteral("Case\\sub"), QStringLiteral("Case/sub")},
        {QStringLiteral("case\\SUB"), QStringLiteral("case/SUB")},
        {QStringLiteral("case\\Sub"), QStringLiteral("case/SUB")},
        // Missing components are kept as written, also after them.
        {QStringLiteral("bible\\ppb\\R40.htm"), QStringLiteral("Bible/ppb/R40.htm")},
        {QStringLiteral("system\\find1"), QStringLiteral("system/find1")},
        {QStringLiteral("\\bible\\\\00.htm"), QStringLiteral("Bible/00.htm")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        const QString want = c.expected.isEmpty() ? root : root + u'/' + c.expected;
        EXPECT_EQ(Paths::resolve(root, c.relative), want) << c.relative.toStdString();
        EXPECT_EQ(Paths::resolve(root + u'/', c.relative), want) << c.relative.toStdString();
    }
}

TEST(Paths, StoredPathsAndNames) {
    EXPECT_EQ(Paths::toStored(QStringLiteral("/lib/"), QStringLiteral("/lib/01,A/b.htm")),
              QStringLiteral("01,A\\b.htm"));
    EXPECT_EQ(Paths::toStored(QStringLiteral("/lib"), QStringLiteral("/other/b.htm")),
              QStringLiteral("/other/b.htm"));
    EXPECT_EQ(Paths::fileName(QStringLiteral("a\\b/c.htm")), QStringLiteral("c.htm"));
    EXPECT_EQ(Paths::withoutTrailingSlash(QStringLiteral("/a/b//")), QStringLiteral("/a/b"));
    EXPECT_EQ(Paths::withoutTrailingSlash(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(Paths::localPathFromAddress(QStringLiteral("file:///lib/a%20b.htm")),
              QStringLiteral("/lib/a b.htm"));
    EXPECT_EQ(Paths::localPathFromAddress(QStringLiteral("https://example.org/")), QString());
}

TEST(HiddenAttribute, DotNamesAndTheHiddenList) {
    TempLibrary lib;
    const QString system = lib.mkdir(QStringLiteral("system"));
    const QString catalog = lib.mkdir(QStringLiteral("01,Каталог"));
    EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(QStringLiteral(".config"))));
    EXPECT_FALSE(HiddenAttribute::isHidden(system));

    EXPECT_TRUE(HiddenAttribute::setHidden(system));
    EXPECT_TRUE(HiddenAttribute::setHidden(system + u'/')); // once only
    EXPECT_TRUE(HiddenAttribute::isHidden(system));
    EXPECT_FALSE(HiddenAttribute::isHidden(catalog));
    EXPECT_EQ(lib.read(QStringLiteral(".hidden")), QByteArray("system\n"));

    // A list written by a file manager, with a name in UTF-8 and no final line break.
    lib.write(QStringLiteral(".hidden"), "notes\n01,\xD0\x9A\xD0\xB0\xD1\x82\xD0\xB0\xD0\xBB\xD0"
                                         "\xBE\xD0\xB3");
    EXPECT_TRUE(HiddenAttribute::isHidden(catalog));
    EXPECT_FALSE(HiddenAttribute::isHidden(system));
    EXPECT_TRUE(HiddenAttribute::clearHidden(catalog));
    EXPECT_FALSE(HiddenAttribute::isHidden(catalog));
    EXPECT_EQ(lib.read(QStringLiteral(".hidden")), QByteArray("notes\n"));

    // A folder whose list cannot be written.
    lib.write(QStringLiteral("plain"), "x");
    EXPECT_FALSE(HiddenAttribute::setHidden(lib.path(QStringLiteral("plain/child"))));
}

} // namespace
