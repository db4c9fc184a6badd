#include "BookPanel.h"
#include "BookTableModel.h"
#include "FolderTree.h"
#include "WebView.h"
#include "WindowFixture.h"
#include <QTreeView>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

TEST_F(WindowTest, SearchInViewTwoShowsResultsAndOpensTheHighlightedCopy) {
    buildLibrary();
    start();
    window->Bm02Click();
    selectSection(QStringLiteral("01,Раздел А"));
    book().PosEdit->setEditText(QStringLiteral("слово"));
    QSignalSpy done(book().WB2, &WebView::DocumentComplete);
    book().PosPartClick();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_EQ(book().PosInfo->text(), QStringLiteral("2 "));
    EXPECT_FALSE(book().tableVisible());
    EXPECT_TRUE(lib.exists(QStringLiteral("system/find2/FindResult 1.htm")));
    EXPECT_TRUE(lib.exists(QStringLiteral("system/find2/a.htm")));
    EXPECT_FALSE(lib.exists(QStringLiteral("system/find1")));
    const QString explore = lib.path(QStringLiteral("system/find2/FindExplore.htm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return book().WB2->LocationPath() == explore; }, 15000))
        << book().WB2->LocationPath().toStdString();
    EXPECT_EQ(book().searchHistory().first(), QStringLiteral("слово"));

    // (frames[0] is the frame "top", frames[1] the frame "bottom": window["top"] would be the
    // window itself.) A click on a result link in the lower frame opens the highlighted copy at its
    // anchor in the upper frame.
    QWebEnginePage* page = book().WB2->engineView()->page();
    auto evaluate = [&](const QString& script) {
        QVariant result;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        return result;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return evaluate(QStringLiteral("window.frames[1].document.links.length")).toInt() >= 2;
        },
        15000));
    EXPECT_TRUE(evaluate(QStringLiteral("window.frames[1].document.links[0].href"))
                    .toString()
                    .endsWith(QStringLiteral("a.htm#Lp0")));
    QSignalSpy before(book().WB2, &WebView::BeforeNavigate2);
    evaluate(QStringLiteral("window.frames[1].document.links[0].click(); 1"));
    const QString copy = lib.path(QStringLiteral("system/find2/a.htm"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QList<QVariant>& args : before)
                if (args.at(0).toString() == copy)
                    return true;
            return false;
        },
        15000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return evaluate(QStringLiteral("window.frames[0].location.hash + ' ' + "
                                           "window.frames[0].document.readyState"))
                       .toString() == QStringLiteral("#Lp0 complete");
        },
        15000));
    const QString copyHtml =
        evaluate(QStringLiteral("window.frames[0].document.body.innerHTML")).toString();
    EXPECT_TRUE(copyHtml.contains(
        QStringLiteral("<a name=\"Lp0\"><font color=\"#FF0001\"><b>слово</b></font></a>")))
        << copyHtml.toStdString();
    EXPECT_EQ(window->state.Book2Address, copy);
    ASSERT_TRUE(closeWindow());
    EXPECT_FALSE(lib.exists(QStringLiteral("system/find2")));
}

TEST_F(WindowTest, SearchWarnings) {
    buildLibrary();
    start();
    // The catalog itself selected.
    book().ShellTreeView2->setCurrentItem(book().ShellTreeView2->topLevelItem(0));
    book().PosEdit->setEditText(QStringLiteral("слово"));
    window->book->tableModel->setRows({BookRow{QStringLiteral("x"), {}, {}, {}, 0}});
    book().PosPartClick();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Поиск по всему каталогу невозможен!\r\n"
                             "Выберите раздел для поиска."));
    // An empty text.
    book().ShellTreeView2->setCurrentItem(book().ShellTreeView2->topLevelItem(0)->child(0));
    book().PosEdit->setEditText(QString());
    dialogs.shown.clear();
    QTest::keyClick(book().PosEdit, Qt::Key_Return); // Enter runs the search
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Введите текст для поиска в поле для ввода текста\r\n"
                             "или выберите в раскрывающемся списке."));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, UndeletableResultsFolderWarnsAndShowsNoStaleResults) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    if (!lockFolder(QStringLiteral("system/find1"), QStringLiteral("FindExplore.htm"), "old"))
        GTEST_SKIP() << "cannot make a folder undeletable here";
    book().PosEdit->setEditText(QStringLiteral("слово"));
    book().PosPartClick();
    unlockFolder(QStringLiteral("system/find1"), QStringLiteral("FindExplore.htm"));
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Ошибка операции\r\nВозможно файл используется другим "
                             "приложением"));
    EXPECT_TRUE(book().tableVisible());
    EXPECT_FALSE(book().WB1->HasDocument());
    EXPECT_EQ(lib.read(QStringLiteral("system/find1/FindExplore.htm")), QByteArray("old"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, SaveAsAsksBeforeReplacingAndReformatsTheSavedPage) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    QSignalSpy done(book().WB1, &WebView::DocumentComplete);
    book().ListView1->setCurrentIndex(book().tableModel->index(0, 0));
    book().ListView1Click();
    ASSERT_TRUE(done.wait(15000));

    const QString target = lib.write(QStringLiteral("saved.htm"), "keep me");
    dialogs.files = {target};
    dialogs.answers = {Dialogs::Answer::Cancel};
    window->SaveWebAs->trigger();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("question: Web-страница saved.htm существует!\r\nЗаменить?"));
    EXPECT_EQ(lib.read(QStringLiteral("saved.htm")), QByteArray("keep me"));

    dialogs.files = {target};
    dialogs.answers = {Dialogs::Answer::Ok};
    window->SaveWebAs->trigger();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("info: Переформатирование текста\r\nв файле saved.htm, выполнено!"));
    const QByteArray saved = lib.read(QStringLiteral("saved.htm"));
    // The page's text in 1251, one element a line, tags in small letters.
    EXPECT_TRUE(saved.contains("<title>\xc1\xfb\xf2\xe8\xe5</title>\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\n<p>\xc2\xed\xe0\xf7\xe0\xeb\xe5 "));
    EXPECT_FALSE(saved.contains("\r\n\r\n"));

    // In the Bible panel save-as does nothing.
    window->Bm03Click();
    dialogs.shown.clear();
    dialogs.files = {target};
    window->SaveWebAs->trigger();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, TypingInTheSectionComboSearchesWithTheMirroredOptions) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    book().TB105->trigger(); // the combo strip instead of the left panel
    ASSERT_TRUE(book().ComboPan->isVisible());
    book().Combo1->setFocus();
    QTest::keyClick(book().Combo1, Qt::Key_X); // the user starts typing
    book().Combo1->setEditText(QStringLiteral("Слово"));
    EXPECT_TRUE(window->Check21->isVisible());
    EXPECT_TRUE(window->Check22->isVisible());
    QTest::mouseClick(window->Check21, Qt::LeftButton);
    EXPECT_TRUE(book().Check01->isChecked()); // match case
    QTest::keyClick(book().Combo1, Qt::Key_Return);
    EXPECT_FALSE(window->Check21->isVisible());
    EXPECT_EQ(book().PosEdit->currentText(), QStringLiteral("Слово"));
    // Case-sensitive: "Слово" is not in the books, "слово" is.
    EXPECT_EQ(book().PosInfo->text(), QStringLiteral("0 "));
    EXPECT_TRUE(lib.read(QStringLiteral("system/find1/FindStart.htm"))
                    .contains("</span> \xed\xe5 \xed\xe0\xe9\xe4\xe5\xed!</p>"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, SearchAtStartWarnsThatTheCatalogCannotBeSearched) {
    buildLibrary();
    writeFavourite();
    start();
    ASSERT_EQ(book().tableModel->rowCount(), 1); // the favourites
    book().PosEdit->setEditText(QStringLiteral("слово"));
    book().PosPartClick();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Поиск по всему каталогу невозможен!\r\n"
                             "Выберите раздел для поиска."));
    EXPECT_FALSE(book().WB1->HasDocument());
    ASSERT_TRUE(closeWindow());
}
