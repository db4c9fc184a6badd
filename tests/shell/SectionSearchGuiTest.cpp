#include "BookPanel.h"
#include "BookTableModel.h"
#include "FolderTree.h"
#include "WebView.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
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
    QTRY_COMPARE_WITH_TIMEOUT(book().WB2->LocationPath(),
                              lib.path(QStringLiteral("system/find2/FindExplore.htm")), 15000);
    EXPECT_EQ(book().searchHistory().first(), QStringLiteral("слово"));

    // A result link opens the highlighted copy at its anchor.
    done.clear();
    book().WB2->Navigate(lib.path(QStringLiteral("system/find2/FindResult 1.htm")));
    QTRY_VERIFY_WITH_TIMEOUT(book().WB2->LinkCount() >= 2, 15000);
    QSignalSpy before(book().WB2, &WebView::BeforeNavigate2);
    book().WB2->ClickLink(0);
    QTRY_VERIFY_WITH_TIMEOUT(
        book().WB2->engineView()->url().fragment() == QStringLiteral("Lp0"), 15000);
    EXPECT_EQ(book().WB2->LocationPath(), lib.path(QStringLiteral("system/find2/a.htm")));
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
    EXPECT_EQ(dialogs.shown.last(), QStringLiteral("warning: Поиск по всему каталогу невозможен!\r\n"
                                                   "Выберите раздел для поиска."));
    // An empty text.
    book().ShellTreeView2->setCurrentItem(book().ShellTreeView2->topLevelItem(0)->child(0));
    book().PosEdit->setEditText(QString());
    book().PosPartClick();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Введите текст для поиска в поле для ввода текста\r\n"
                             "или выберите в раскрывающемся списке."));
    ASSERT_TRUE(closeWindow());
}
