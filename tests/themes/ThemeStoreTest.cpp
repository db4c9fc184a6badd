/*
 * Checks ThemeStore without a window: listing the stored themes, loading one into the working
 * system/styles and system/images, copying the working theme into the folders of a catalog, and
 * hiding theme folders across the library. Each test builds its files in a TempLibrary, where
 * writeTheme gives every stored theme one CSS file and one image.
 */
#include "ThemeStore.h"
#include "HiddenAttribute.h"
#include "TempLibrary.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class ThemeStoreTest : public ::testing::Test {
protected:
    TempLibrary lib;
    // The trailing slash is kept so that names can be appended directly, as in system() +
    // "themes/...".
    QString system() const { return lib.path(QStringLiteral("system/")); }
    void writeTheme(const QString& name, const QByteArray& css) {
        lib.write(QStringLiteral("system/themes/") + name + QStringLiteral("/styles/theme.css"),
                  css);
        lib.write(QStringLiteral("system/themes/") + name + QStringLiteral("/images/01.gif"),
                  "GIF");
    }
};

TEST_F(ThemeStoreTest, ListsFoldersAndStrayFilesAndLoadsAThemeIntoTheWorkingOne) {
    writeTheme(QStringLiteral("Сумерки"), "dark");
    writeTheme(QStringLiteral("Классика"), "light");
    lib.write(QStringLiteral("system/themes/readme.txt"), "stray");
    // Files are listed as well as folders, in sorted order with the ASCII stray file first. A
    // missing folder gives an empty list.
    EXPECT_EQ(ThemeStore::entries(system()),
              QStringList({QStringLiteral("readme.txt"), QStringLiteral("Классика"),
                           QStringLiteral("Сумерки")}));
    EXPECT_TRUE(ThemeStore::entries(lib.path(QStringLiteral("nowhere"))).isEmpty());

    // A file the theme does not contain must survive loading it.
    lib.write(QStringLiteral("system/styles/theme1.css"), "kept");
    ThemeStore::loadIntoWorking(system(), system() + QStringLiteral("themes/Сумерки"));
    EXPECT_EQ(lib.read(QStringLiteral("system/styles/theme.css")), "dark");
    EXPECT_EQ(lib.read(QStringLiteral("system/images/01.gif")), "GIF");
    EXPECT_EQ(lib.read(QStringLiteral("system/styles/theme1.css")), "kept");
    ThemeStore::loadIntoWorking(system(), system() + QStringLiteral("themes/Классика"));
    EXPECT_EQ(lib.read(QStringLiteral("system/styles/theme.css")), "light");
    // A stray file loads nothing and changes nothing.
    ThemeStore::loadIntoWorking(system(), system() + QStringLiteral("themes/readme.txt"));
    EXPECT_EQ(lib.read(QStringLiteral("system/styles/theme.css")), "light");
}

TEST_F(ThemeStoreTest, AppliesToACatalogWithHiddenAndNonSectionFolders) {
    writeTheme(QStringLiteral("Классика"), "light");
    ThemeStore::loadIntoWorking(system(), system() + QStringLiteral("themes/Классика"));
    // The catalog holds a section, a folder without a section-style name, a hidden section and a
    // hidden styles folder of its own.
    const QString catalog = lib.mkdir(QStringLiteral("01,Каталог"));
    lib.mkdir(QStringLiteral("01,Каталог/01,Раздел"));
    lib.mkdir(QStringLiteral("01,Каталог/Прочее"));
    lib.mkdir(QStringLiteral("01,Каталог/02,Скрытый"));
    lib.write(QStringLiteral("01,Каталог/styles/old.css"), "old");
    HiddenAttribute::setHidden(catalog + QStringLiteral("/02,Скрытый"));
    HiddenAttribute::setHidden(catalog + QStringLiteral("/styles"));
    // Another catalog's section with a visible theme folder, as an old copy left it.
    lib.write(QStringLiteral("02,Другой/01,Раздел/styles/theme.css"), "other");

    const QStringList folders = ThemeStore::catalogFolders(catalog);
    // Only visible subfolders are returned, in order, so the hidden section and the catalog's
    // hidden styles folder are left out.
    EXPECT_EQ(folders, QStringList({catalog + QStringLiteral("/01,Раздел"),
                                    catalog + QStringLiteral("/Прочее")}));
    for (const QString& f : folders)
        ThemeStore::applyTo(system(), f);
    // Runs over the whole library root, so the other catalog's theme folder is hidden too, while
    // its CSS is left untouched.
    ThemeStore::hideThemeFolders(lib.root());

    for (const char* section : {"01,Каталог/01,Раздел", "01,Каталог/Прочее"}) {
        const QString s = QString::fromUtf8(section);
        EXPECT_EQ(lib.read(s + QStringLiteral("/styles/theme.css")), "light") << section;
        // Every themed folder hides its theme folders, a non-section folder too.
        EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(s + QStringLiteral("/styles"))));
        EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(s + QStringLiteral("/images"))));
    }
    // The hidden section was not among the folders, so it received no theme.
    EXPECT_FALSE(lib.exists(QStringLiteral("01,Каталог/02,Скрытый/styles")));
    EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(QStringLiteral("02,Другой/01,Раздел/styles"))));
    EXPECT_EQ(lib.read(QStringLiteral("02,Другой/01,Раздел/styles/theme.css")), "other");

    EXPECT_EQ(ThemeStore::sectionDoneMessage(QStringLiteral("Раздел"), QStringLiteral("Классика")),
              QStringLiteral("Для раздела Раздел установлена тема Классика\r\nДля папок тем "
                             "установлены атрибуты \"скрытый\""));
}

} // namespace
