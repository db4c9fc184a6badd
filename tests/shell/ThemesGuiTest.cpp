/*
 * Walks the theme panel of the real window through listing the stored themes, previewing one on
 * the test page, applying it to one section or a whole catalog, and loading a section's theme
 * back. Theme folders are written under system/themes before the start. The checks read the
 * resulting CSS files and the colour the preview page computes for its first paragraph.
 */
#include "HiddenAttribute.h"
#include "WebView.h"
#include "WindowFixture.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class ThemesWindowTest : public WindowTest {
protected:
    // Asks the page for the computed colour of its first p element, which comes back as an rgb(r,
    // g, b) string.
    QString paragraphColour(WebView* web) {
        return evaluate(web, QStringLiteral("getComputedStyle(document.querySelector('p')).color"))
            .toString();
    }
    // Clicks the row whose text matches the name exactly, and fails unless exactly one row does.
    void clickTheme(const QString& name) {
        auto* list = find<QTreeWidget>("ListView7");
        const QList<QTreeWidgetItem*> rows = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        const QRect r = list->visualItemRect(rows.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(ThemesWindowTest, AppliesAStoredThemeToASectionAndItsBookShowsIt) {
    buildLibrary();
    lib.write(QStringLiteral("system/themes/Зелёная/styles/theme.css"), "p { color: #008000; }");
    lib.write(QStringLiteral("system/themes/Зелёная/images/01.gif"), "GIF89a");
    lib.write(QStringLiteral("system/themes/Синяя/styles/theme.css"), "p { color: #0000ff; }");
    lib.write(QStringLiteral("system/themes/Синяя/images/01.gif"), "GIF89a");
    // A stray file beside the two theme folders; it is still listed, which makes three rows.
    lib.write(QStringLiteral("system/themes/лишний.txt"), "stray");
    lib.write(QStringLiteral("system/themes.htm"),
              TempLibrary::book(QStringLiteral("Образец"), {}, {QStringLiteral("<p>Образец</p>")}));
    start();
    action("themen1")->trigger();
    EXPECT_TRUE(find("PanR")->isVisible());
    EXPECT_TRUE(action("ThemeNew")->isVisible());
    EXPECT_FALSE(tableVisible());
    EXPECT_EQ(find<QTreeWidget>("ListView7")->topLevelItemCount(), 3);
    WebView* wb1 = view("WB1");
    const QString testPage = lib.path(QStringLiteral("system/themes.htm"));
    // The preview runs on system/themes.htm, so the test waits for WB1 to show that page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wb1->LocationPath() == testPage; }, 15000));

    // Without a section, and then before a theme is chosen, applying warns.
    click("SaveTheme");
    EXPECT_EQ(
        dialogs.shown.last(),
        QStringLiteral("warning: Не определён раздел!\r\nВыберите раздел для установки темы."));
    selectSection(QStringLiteral("01,Раздел А"));
    EXPECT_TRUE(find("PanR")->isVisible());
    // No theme chosen: a warning. A click on a theme shows it on the test page.
    click("SaveTheme");
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Не выбрана тема!\r\nВыберите тему для раздела."));
    clickTheme(QStringLiteral("Синяя"));
    // The preview follows each click, turning the paragraph blue and then green.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return paragraphColour(wb1) == QStringLiteral("rgb(0, 0, 255)"); }, 15000));
    clickTheme(QStringLiteral("Зелёная"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return paragraphColour(wb1) == QStringLiteral("rgb(0, 128, 0)"); }, 15000));

    // With a section and a theme chosen, SaveTheme copies the theme into the section's styles
    // folder and hides that folder.
    click("SaveTheme");
    EXPECT_TRUE(dialogs.shown.last().startsWith(QStringLiteral("info: Для раздела ")));
    EXPECT_TRUE(dialogs.shown.last().endsWith(QStringLiteral(
        " установлена тема Зелёная\r\nДля папок тем установлены атрибуты \"скрытый\"")));
    EXPECT_EQ(lib.read(QStringLiteral("01,Первый/01,Раздел А/styles/theme.css")),
              "p { color: #008000; }");
    EXPECT_TRUE(
        HiddenAttribute::isHidden(lib.path(QStringLiteral("01,Первый/01,Раздел А/styles"))));

    // The panel closes; a book of the section shows the new look.
    action("ThemeNew")->trigger();
    EXPECT_FALSE(find("PanR")->isVisible());
    EXPECT_FALSE(action("ThemeNew")->isVisible());
    ASSERT_TRUE(tableVisible());
    const int row = rowOf(QStringLiteral("Исход"));
    ASSERT_GE(row, 0);
    // The spy is created before the click so that the end of the load is not missed.
    QSignalSpy done(wb1, &WebView::DocumentComplete);
    clickRow(row);
    ASSERT_TRUE(done.wait(15000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return paragraphColour(wb1) == QStringLiteral("rgb(0, 128, 0)"); }, 15000));

    // The whole catalog: the other section gets it too; the section's own theme is loaded back.
    action("themen1")->trigger();
    clickTheme(QStringLiteral("Синяя"));
    // SaveThemeAll writes the chosen theme into every section of the selected catalog.
    click("SaveThemeAll");
    EXPECT_TRUE(dialogs.shown.last().startsWith(
        QStringLiteral("info: Для всех разделов каталога 01,Первый установлена тема Синяя")));
    EXPECT_EQ(lib.read(QStringLiteral("01,Первый/02,Раздел Б/styles/theme.css")),
              "p { color: #0000ff; }");
    selectSection(QStringLiteral("01,Раздел А"));
    // LoadTheme must show no message. It copies the section's current theme, now the blue one,
    // into system/styles.
    const qsizetype shown = dialogs.shown.size();
    click("LoadTheme");
    EXPECT_EQ(dialogs.shown.size(), shown);
    EXPECT_EQ(lib.read(QStringLiteral("system/styles/theme.css")), "p { color: #0000ff; }");
    // Loading a section's theme does not count as choosing one, so SaveTheme warns again.
    click("SaveTheme");
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Не выбрана тема!\r\nВыберите тему для раздела."));
}

} // namespace
