#include "Paths.h"
#include "Cp1251.h"
#include "HiddenAttribute.h"
#include "TempLibrary.h"

#include <QFile>
#include <QTemporaryDir>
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

// Names outside 1251 reach the settings, journal and favourites files as "&#N;" references;
// resolving reads them back when the name as written is not there.
TEST(Paths, ResolveReadsBackCharacterReferences) {
    TempLibrary lib;
    const QString greek = QStringLiteral("01,Книги/Ἀρχή");
    const QString chinese = QStringLiteral("02,道德經/📖 Книга.htm");
    lib.write(greek + QStringLiteral("/λόγος.htm"), "x");
    lib.write(chinese, "x");
    lib.write(QStringLiteral("03,Имена/&#955;.htm"), "x"); // a name that really holds "&#955;"
    lib.write(QStringLiteral("03,Имена/λ.htm"), "x");
    lib.write(QStringLiteral("03,Имена/ω.htm"), "x");
    lib.mkdir(QStringLiteral("04,Выход"));
    const QString root = lib.root();
    // What a 1251 file holds for a path.
    const auto stored = [](const QString& path) {
        return Cp1251::decode(Cp1251::encode(QString(path).replace(u'/', u'\\')));
    };
    ASSERT_EQ(stored(chinese), QStringLiteral("02,&#36947;&#24503;&#32147;\\&#128214; Книга.htm"));
    struct Case {
        QString relative;
        QString expected; // relative to the root
    };
    const Case cases[] = {
        {stored(greek + QStringLiteral("/λόγος.htm")), greek + QStringLiteral("/λόγος.htm")},
        {stored(chinese), chinese},
        // Read back, then matched ignoring case.
        {stored(QStringLiteral("01,книги/ἈΡΧΉ/ΛΌΓΟΣ.HTM")), greek + QStringLiteral("/λόγος.htm")},
        // The name as written wins; references stand for their characters only otherwise.
        {QStringLiteral("03,Имена\\&#955;.htm"), QStringLiteral("03,Имена/&#955;.htm")},
        {QStringLiteral("03,Имена\\&#969;.htm"), QStringLiteral("03,Имена/ω.htm")},
        // Not references, or references that would make a separator or a step up: as written.
        {QStringLiteral("03,Имена\\&#x3bb;.htm"), QStringLiteral("03,Имена/&#x3bb;.htm")},
        {QStringLiteral("03,Имена\\&#969.htm"), QStringLiteral("03,Имена/&#969.htm")},
        {QStringLiteral("03,Имена\\&#0;.htm"), QStringLiteral("03,Имена/&#0;.htm")},
        {QStringLiteral("04,Выход\\&#46;&#46;\\03,Имена"),
         QStringLiteral("04,Выход/&#46;&#46;/03,Имена")},
        {QStringLiteral("03,Имена&#47;ω.htm"), QStringLiteral("03,Имена&#47;ω.htm")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths::resolve(root, c.relative), root + u'/' + c.expected)
            << c.relative.toStdString();
}

// Paths read from library files stay inside the library: "..\..\etc\passwd" in a settings
// file names no file.
TEST(Paths, StoredPathsStayInsideTheLibrary) {
    QTemporaryDir outside;
    ASSERT_TRUE(QFile(outside.filePath(QStringLiteral("secret.txt"))).open(QIODevice::WriteOnly));
    TempLibrary lib;
    lib.write(QStringLiteral("01,Кат/Раздел/book.htm"), "x");
    lib.mkdir(QStringLiteral("02,Другой"));
    const QString section = lib.path(QStringLiteral("01,Кат/Раздел"));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("secret.txt")),
                            section + QStringLiteral("/secret.htm")));
    ASSERT_TRUE(QFile::link(outside.path(), section + QStringLiteral("/out")));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("later.txt")),
                            section + QStringLiteral("/dangling.htm")));
    ASSERT_TRUE(
        QFile::link(lib.path(QStringLiteral("02,Другой")), section + QStringLiteral("/alias")));
    const QString root = lib.root();
    struct Case {
        QString relative;
        QString inside;  // what resolveInside gives, relative to the root; "-" for empty
        QString clamped; // what resolve gives
    };
    const QString none = QStringLiteral("-");
    const Case cases[] = {
        {QStringLiteral("01,кат\\раздел\\BOOK.htm"), QStringLiteral("01,Кат/Раздел/book.htm"),
         QStringLiteral("01,Кат/Раздел/book.htm")},
        {QStringLiteral("01,Кат\\..\\01,Кат\\.\\Раздел\\book.htm"),
         QStringLiteral("01,Кат/Раздел/book.htm"), QStringLiteral("01,Кат/Раздел/book.htm")},
        {QStringLiteral("01,Кат\\Раздел\\missing.htm"), QStringLiteral("01,Кат/Раздел/missing.htm"),
         QStringLiteral("01,Кат/Раздел/missing.htm")},
        {QStringLiteral("01,Кат\\Раздел\\alias\\new.htm"),
         QStringLiteral("01,Кат/Раздел/alias/new.htm"),
         QStringLiteral("01,Кат/Раздел/alias/new.htm")},
        {QStringLiteral("..\\..\\..\\etc\\passwd"), none, QStringLiteral("etc/passwd")},
        {QStringLiteral("01,Кат\\..\\..\\x.htm"), none, QStringLiteral("x.htm")},
        {QStringLiteral("/etc/passwd"), none, QStringLiteral("etc/passwd")},
        {QStringLiteral("\\\\server\\share\\x.htm"), none, QStringLiteral("server/share/x.htm")},
        {QStringLiteral("C:\\Windows\\win.ini"), none, QStringLiteral("C:/Windows/win.ini")},
        {QStringLiteral("01,Кат\\Раздел\\secret.htm"), none,
         QStringLiteral("01,Кат/Раздел/secret.htm")},
        {QStringLiteral("01,Кат\\Раздел\\out\\secret.txt"), none,
         QStringLiteral("01,Кат/Раздел/out/secret.txt")},
        {QStringLiteral("01,Кат\\Раздел\\dangling.htm"), none,
         QStringLiteral("01,Кат/Раздел/dangling.htm")},
        // A name too long for the system has no real place of its own: the link before it is
        // still followed.
        {QStringLiteral("01,Кат\\Раздел\\out\\") + QString(300, u'x'), none,
         QStringLiteral("01,Кат/Раздел/out/") + QString(300, u'x')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paths::resolveInside(root, c.relative),
                  c.inside == none ? QString() : root + u'/' + c.inside)
            << c.relative.toStdString();
        EXPECT_EQ(Paths::resolve(root, c.relative), root + u'/' + c.clamped)
            << c.relative.toStdString();
    }
    // A library reached through a link of its own is still itself.
    const QString viaLink = outside.filePath(QStringLiteral("library"));
    ASSERT_TRUE(QFile::link(root, viaLink));
    EXPECT_EQ(Paths::resolveInside(viaLink + u'/', QStringLiteral("01,Кат\\Раздел\\book.htm")),
              viaLink + QStringLiteral("/01,Кат/Раздел/book.htm"));
}

// Links of local pages: a full path whose names differ in case from the files.
TEST(Paths, ResolveExistingFindsTheFileOfALinkIgnoringCase) {
    TempLibrary lib;
    lib.write(QStringLiteral("01,Кат/Раздел/glava1.htm"), "x");
    lib.write(QStringLiteral("01,Кат/Раздел/Glava1.HTM"), "x");
    lib.write(QStringLiteral("01,Кат/Раздел/glava2.htm"), "x");
    const QString base = lib.path(QStringLiteral("01,Кат/Раздел/"));
    const struct {
        QString path, expected;
    } cases[] = {
        {base + QStringLiteral("Glava1.HTM"), base + QStringLiteral("Glava1.HTM")},
        {base + QStringLiteral("GLAVA2.htm"), base + QStringLiteral("glava2.htm")},
        {lib.path(QStringLiteral("01,кат/РАЗДЕЛ/Glava2.htm")), base + QStringLiteral("glava2.htm")},
        {base + QStringLiteral("нет/Glava2.htm"), base + QStringLiteral("нет/Glava2.htm")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths::resolveExisting(c.path), c.expected) << c.path.toStdString();
}

TEST(Paths, StoredPathsAndNames) {
    EXPECT_EQ(Paths::toStored(QStringLiteral("/lib/"), QStringLiteral("/lib/01,A/b.htm")),
              QStringLiteral("01,A\\b.htm"));
    EXPECT_EQ(Paths::toStored(QStringLiteral("/lib"), QStringLiteral("/other/b.htm")),
              QStringLiteral("/other/b.htm"));
    EXPECT_EQ(Paths::fileName(QStringLiteral("a\\b/c.htm")), QStringLiteral("c.htm"));
    EXPECT_EQ(Paths::withoutTrailingSlash(QStringLiteral("/a/b//")), QStringLiteral("/a/b"));
    EXPECT_EQ(Paths::withoutTrailingSlash(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(Paths::childPath(QStringLiteral("/a/"), QStringLiteral(":b")),
              QStringLiteral("/a/:b"));
    EXPECT_EQ(Paths::childPath(QStringLiteral("/a"), QStringLiteral(":b")),
              QStringLiteral("/a/:b"));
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
