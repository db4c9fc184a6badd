#include "BookPanel.h"
#include "BookTableModel.h"
#include "FolderTree.h"
#include "SectionSettings.h"
#include "WebView.h"
#include "WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidgetItem>

namespace {
int rowOf(BookTableModel* model, const QString& caption) {
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->row(i).caption == caption)
            return i;
    return -1;
}
} // namespace

TEST_F(WindowTest, SectionFromSettingsFileAndRebuildWhenCountChanges) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    ASSERT_EQ(book().tableModel->rowCount(), 2);
    EXPECT_EQ(book().tableModel->row(0).caption, QStringLiteral("Бытие"));
    EXPECT_EQ(book().InfoLabel->text(), QStringLiteral("2"));
    EXPECT_EQ(book().SectLabel->text(), QStringLiteral("  Раздел А"));
    EXPECT_EQ(window->state.CurrentSection, lib.path(QStringLiteral("01,Первый/01,Раздел А")));

    // A book added outside the program: the next click rebuilds and rewrites the settings.
    lib.write(QStringLiteral("01,Первый/01,Раздел А/z.htm"),
              TempLibrary::book(QStringLiteral("Левит"), QStringLiteral("Моисей")));
    selectSection(QStringLiteral("01,Раздел А"));
    EXPECT_EQ(book().tableModel->rowCount(), 3);
    const QByteArray ini = lib.read(QStringLiteral("01,Первый/01,Раздел А/01,Раздел А.ini"));
    EXPECT_TRUE(ini.startsWith("[Lp]\r\nL0="));
    EXPECT_TRUE(
        ini.contains("Ld2=01,\xcf\xe5\xf0\xe2\xfb\xe9\\01,\xd0\xe0\xe7\xe4\xe5\xeb \xc0\\"));

    // A section without settings file is scanned and gets one.
    selectSection(QStringLiteral("02,Раздел Б"));
    EXPECT_EQ(book().tableModel->rowCount(), 1);
    EXPECT_TRUE(lib.exists(QStringLiteral("01,Первый/02,Раздел Б/02,Раздел Б.ini")));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, OpeningARowJournalsItAndShowsTheBook) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    const int row = rowOf(book().tableModel, QStringLiteral("Исход"));
    ASSERT_GE(row, 0);
    QSignalSpy done(book().WB1, &WebView::DocumentComplete);
    book().ListView1->setCurrentIndex(book().tableModel->index(row, 0));
    book().ListView1Click();
    EXPECT_FALSE(book().tableVisible());
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(book().WB1->LocationPath(), lib.path(QStringLiteral("01,Первый/01,Раздел А/b.htm")));
    ASSERT_EQ(book().journal.titles.size(), 1);
    EXPECT_EQ(book().journal.titles.first(), QStringLiteral("Исход"));
    EXPECT_EQ(book().journal.paths.first(), QStringLiteral("01,Первый\\01,Раздел А\\b.htm"));
    EXPECT_EQ(window->state.Book1Address, book().WB1->LocationPath());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return book().SectLabel->text() == QStringLiteral("  Исход"); }, 5000))
        << book().SectLabel->text().toStdString();

    // The journal shows it; opening it again from there changes nothing.
    book().HistButtonClick();
    ASSERT_EQ(book().tableModel->rowCount(), 1);
    EXPECT_EQ(book().tableModel->row(0).caption, QStringLiteral("01. Исход"));
    book().ListView1->setCurrentIndex(book().tableModel->index(0, 0));
    book().ListView1Click();
    EXPECT_EQ(book().journal.titles.size(), 1);

    // A vanished file warns and keeps the table.
    book().HistButtonClick();
    QFile::remove(lib.path(QStringLiteral("01,Первый/01,Раздел А/b.htm")));
    book().ListView1->setCurrentIndex(book().tableModel->index(0, 0));
    book().ListView1Click();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Файл 01. Исход отсутствует.\r\nВозможно он переименован "
                             "или удалён.\r\nОбновите настройки раздела!"));
    EXPECT_TRUE(book().tableVisible());
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(lib.read(QStringLiteral("system/History1.txt")),
              QByteArray("\xc8\xf1\xf5\xee\xe4\r\n"));
}

TEST_F(WindowTest, FavouritesAddDeleteAndClear) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    for (const QString& title : {QStringLiteral("Бытие"), QStringLiteral("Исход")}) {
        book().ListView1->setCurrentIndex(
            book().tableModel->index(rowOf(book().tableModel, title), 0));
        book().BestAddPopClick();
    }
    book().BestAddPopClick(); // the same row again: stored once
    EXPECT_EQ(lib.read(QStringLiteral("system/Best1.txt")),
              QByteArray("\xc1\xfb\xf2\xe8\xe5\r\n\xc8\xf1\xf5\xee\xe4\r\n"));
    // Deleting outside the favourites is refused.
    book().BestDelPopClick();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("info: Удаление строк из списка избранного в данном режиме "
                             "невозможно!\n\rЗагрузите список избранного в главную таблицу, "
                             "нажатием кнопки Домашняя страница."));
    book().TB108Click();
    ASSERT_EQ(book().tableModel->rowCount(), 2);
    book().ListView1->selectionModel()->select(book().tableModel->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    book().BestDelPopClick();
    EXPECT_EQ(book().tableModel->rowCount(), 1);
    EXPECT_EQ(lib.read(QStringLiteral("system/Best1.txt")), QByteArray("\xc8\xf1\xf5\xee\xe4\r\n"));
    book().ClearBestClick();
    EXPECT_EQ(book().tableModel->rowCount(), 0);
    EXPECT_FALSE(lib.exists(QStringLiteral("system/Best1.txt")));
    EXPECT_EQ(book().SectLabel->text(), QStringLiteral("  Список \"Избранное\" удалён!"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, AttachingAWebPageShowsItForTheSection) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    window->state.AttachWebPageMode = true;
    const int row = rowOf(book().tableModel, QStringLiteral("Бытие"));
    QSignalSpy done(book().WB1, &WebView::DocumentComplete);
    book().ListView1->setCurrentIndex(book().tableModel->index(row, 0));
    book().ListView1Click();
    EXPECT_FALSE(window->state.AttachWebPageMode);
    EXPECT_EQ(
        SectionSettings::readUrl(lib.path(QStringLiteral("01,Первый/01,Раздел А/01,Раздел А.ini"))),
        QStringLiteral("01,Первый\\01,Раздел А\\a.htm"));
    EXPECT_FALSE(book().tableVisible());
    EXPECT_FALSE(window->state.NavigationHistoryOff);
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(book().WB1->LocationPath(), lib.path(QStringLiteral("01,Первый/01,Раздел А/a.htm")));
    // Attaching is not opening: nothing was journalled by the row.
    EXPECT_TRUE(book().journal.titles.isEmpty() ||
                book().journal.titles.first() == QStringLiteral("Бытие"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, CatalogNodeTakesNoAttachmentAndTreesShowDisplayNames) {
    buildLibrary();
    lib.mkdir(QStringLiteral("01,Первый/01,Раздел А/07,Вложенный"));
    start();
    // Folders read later (on expanding) get display names too.
    QTreeWidgetItem* sectionA = book().ShellTreeView2->rootNode()->child(0);
    sectionA->setExpanded(true);
    ASSERT_EQ(sectionA->childCount(), 1);
    EXPECT_EQ(sectionA->child(0)->text(0), QStringLiteral("Вложенный"));
    // A double click collapses the node.
    book().ShellTreeView2->setCurrentItem(sectionA);
    Q_EMIT book().ShellTreeView2->itemDoubleClicked(sectionA, 0);
    EXPECT_FALSE(book().ShellTreeView2->rootNode()->child(0)->isExpanded());

    selectSection(QStringLiteral("01,Раздел А"));
    book().InsWebClick();
    EXPECT_TRUE(window->state.AttachWebPageMode);
    EXPECT_EQ(book().SectLabel->text(), QStringLiteral("  Выделите стартовую страницу Web-узла!"));
    selectCatalog(QStringLiteral("02,Второй")); // now the catalog itself is selected
    EXPECT_TRUE(book().ShellTreeView2->rootSelected());
    book().ListView1->setCurrentIndex(book().tableModel->index(0, 0));
    book().ListView1Click();
    EXPECT_TRUE(window->state.AttachWebPageMode); // nothing attached anywhere
    EXPECT_FALSE(lib.read(QStringLiteral("01,Первый/01,Раздел А/01,Раздел А.ini")).contains("URL"));
    ASSERT_TRUE(closeWindow());
}
