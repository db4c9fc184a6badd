#include "WebView.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The whole-library search: the check box set, a word form searched in every catalog, a result
// followed to the book at its match.
TEST_F(WindowTest, WholeLibrarySearchFindsWordFormsAndOpensTheBookAtItsMatch) {
    buildLibrary();
    lib.write(QStringLiteral("02,Второй/01,Третий/d.htm"),
              TempLibrary::book(QStringLiteral("Притчи"), QStringLiteral("Соломон"),
                                {QStringLiteral("<p>Притчи Соломона: <b>Сло</b>ва мудрых</p>")}));
    start();
    // The index is built in the background from the deferred start; the strip tells.
    auto* indexLab = find<QLabel>("IndexLab");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return indexLab->text().startsWith(QStringLiteral("В индексе библиотеки 4 книг")); },
        20000))
        << indexLab->text().toStdString();

    auto* box = find<QCheckBox>("CheckLib");
    EXPECT_EQ(box->text(), QStringLiteral("Во всей библиотеке"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    // No section chosen: the whole library is searched all the same.
    search(QStringLiteral("СЛОВО"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_EQ(searchInfo(), QStringLiteral("3 "));
    EXPECT_FALSE(tableVisible());
    EXPECT_EQ(find<QComboBox>("PosEdit")->itemText(0), QStringLiteral("СЛОВО"));
    WebView* wb1 = view("WB1");
    const QString explore = lib.path(QStringLiteral("system/find1/FindExplore.htm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wb1->LocationPath() == explore; }, 15000))
        << wb1->LocationPath().toStdString();

    auto evaluate = [&](const QString& script) { return WindowTest::evaluate(wb1, script); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return evaluate(QStringLiteral("window.frames[1].document.links.length")).toInt() == 3;
        },
        15000));
    const QString results =
        evaluate(QStringLiteral("window.frames[1].document.body.innerText")).toString();
    EXPECT_TRUE(
        results.contains(QStringLiteral("Притчи, Соломон. Каталог: Второй, раздел: Третий")))
        << results.toStdString();
    // The entry of "Притчи" leads to its highlighted copy, opened at the match.
    const QString href =
        evaluate(QStringLiteral("Array.from(window.frames[1].document.links).find(a => "
                                "a.textContent == 'Притчи').href"))
            .toString();
    ASSERT_TRUE(href.endsWith(QStringLiteral(".htm#Lp0"))) << href.toStdString();
    evaluate(QStringLiteral("Array.from(window.frames[1].document.links).find(a => "
                            "a.textContent == 'Притчи').click(); 1"));
    ASSERT_TRUE(waitForTopFrameAt(wb1, QStringLiteral("#Lp0")));
    const QString copy =
        evaluate(QStringLiteral("window.frames[0].document.body.innerHTML")).toString();
    EXPECT_TRUE(copy.contains(
        QStringLiteral("<b><a name=\"Lp0\"></a><font color=\"#FF0001\"><b>Сло</b></font></b><font "
                       "color=\"#FF0001\"><b>ва</b></font> мудрых")))
        << copy.toStdString();
    ASSERT_TRUE(closeWindow());
}
