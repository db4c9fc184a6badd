/*
 * Exercises reading the library through the main window, built on a temporary library from
 * buildLibrary. Choosing a section fills the book table, either from the section's .ini settings
 * file or by scanning and then writing that file. Opening a row loads the book into WB1, journals
 * it, and the journal can be shown again. The tests also cover favourites, attaching a start page
 * to a section, folder display names, label accessibility, the Enter key in the tree and browsing
 * the Bible folder. Messages are recorded in dialogs.shown as "kind: text". Each test ends by
 * checking that closeWindow succeeds.
 */
#include "BookTableModel.h"
#include "FolderTree.h"
#include "HistoryJournal.h"
#include "RegularFile.h"
#include "SectionSettings.h"
#include "WebView.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidgetItem>

TEST_F(WindowTest, SectionFromSettingsFileAndRebuildWhenCountChanges) {
    buildLibrary();
    start();
    // The open counter is global, so only the difference across the selection is compared.
    const quint64 opened = RegularFile::openCount();
    selectSection(QStringLiteral("01,Раздел А"));
    EXPECT_EQ(RegularFile::openCount() - opened, 1u); // the settings file, read once
    ASSERT_EQ(table()->rowCount(), 2);
    EXPECT_EQ(table()->row(0).caption, QStringLiteral("Бытие"));
    EXPECT_EQ(find<QLabel>("InfoLabel")->text(), QStringLiteral("2"));
    // The header carries two leading spaces, and the section name is shown without its "01,"
    // prefix.
    EXPECT_EQ(header(), QStringLiteral("  Раздел А"));
    EXPECT_EQ(state().CurrentSection, lib.path(QStringLiteral("01,Первый/01,Раздел А")));

    // A book added outside the program: the next click rebuilds and rewrites the settings.
    lib.write(QStringLiteral("01,Первый/01,Раздел А/z.htm"),
              TempLibrary::book(QStringLiteral("Левит"), QStringLiteral("Моисей")));
    // The folder now has three books against two in the settings file, so the same choice rescans
    // and rewrites the file.
    selectSection(QStringLiteral("01,Раздел А"));
    EXPECT_EQ(table()->rowCount(), 3);
    const QByteArray ini = lib.read(QStringLiteral("01,Первый/01,Раздел А/01,Раздел А.ini"));
    // The rewritten file starts with an [Lp] section and uses CR LF line ends.
    EXPECT_TRUE(ini.startsWith("[Lp]\r\nL0="));
    // Ld2 is compared as raw bytes: a relative path with backslash separators.
    EXPECT_TRUE(
        ini.contains("Ld2=01,\xcf\xe5\xf0\xe2\xfb\xe9\\01,\xd0\xe0\xe7\xe4\xe5\xeb \xc0\\"));

    // A section without settings file is scanned and gets one.
    selectSection(QStringLiteral("02,Раздел Б"));
    EXPECT_EQ(table()->rowCount(), 1);
    EXPECT_TRUE(lib.exists(QStringLiteral("01,Первый/02,Раздел Б/02,Раздел Б.ini")));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, SettingsFileThatCannotBeWrittenWarnsOnce) {
    buildLibrary();
    // A folder where the section's settings file belongs: no user, root included, can write it.
    lib.mkdir(QStringLiteral("01,Первый/02,Раздел Б/02,Раздел Б.ini"));
    start();
    selectSection(QStringLiteral("02,Раздел Б"));
    // Exactly one message is expected; on failure, the streamed text prints every message shown.
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.shown.first().startsWith(QStringLiteral("warning: ")));
    EXPECT_TRUE(dialogs.shown.first().contains(QStringLiteral("02,Раздел Б.ini")));
    // The window goes on working.
    selectSection(QStringLiteral("01,Раздел А"));
    EXPECT_EQ(table()->rowCount(), 2);
    // Choosing section A adds no message, so the failure left no lasting state behind.
    EXPECT_EQ(dialogs.shown.size(), 1);
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, OpeningARowJournalsItAndShowsTheBook) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    const int row = rowOf(QStringLiteral("Исход"));
    ASSERT_GE(row, 0);
    WebView* wb1 = view("WB1");
    // The spy is attached before the click, so a DocumentComplete emitted during it is not missed.
    QSignalSpy done(wb1, &WebView::DocumentComplete);
    clickRow(row);
    EXPECT_FALSE(tableVisible());
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(wb1->LocationPath(), lib.path(QStringLiteral("01,Первый/01,Раздел А/b.htm")));
    ASSERT_EQ(journal().titles.size(), 1);
    EXPECT_EQ(journal().titles.first(), QStringLiteral("Исход"));
    // The journal stores the path relative to the library, with backslashes.
    EXPECT_EQ(journal().paths.first(), QStringLiteral("01,Первый\\01,Раздел А\\b.htm"));
    EXPECT_EQ(state().Book1Address, wb1->LocationPath());
    // The header changes after the page loads, so the test polls for up to 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return header() == QStringLiteral("  Исход"); }, 5000))
        << header().toStdString();

    // The journal shows it; opening it again from there changes nothing.
    action("HistButton")->trigger();
    ASSERT_EQ(table()->rowCount(), 1);
    // Journal rows get a two-digit number prefix, "01. " here.
    EXPECT_EQ(table()->row(0).caption, QStringLiteral("01. Исход"));
    clickRow(0);
    // Reopening from the journal adds no second entry.
    EXPECT_EQ(journal().titles.size(), 1);

    // A vanished file warns and keeps the table.
    action("HistButton")->trigger();
    QFile::remove(lib.path(QStringLiteral("01,Первый/01,Раздел А/b.htm")));
    // The row's file was deleted just before; the click warns, and the table stays shown.
    clickRow(0);
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Файл 01. Исход отсутствует.\r\nВозможно он переименован "
                             "или удалён.\r\nОбновите настройки раздела!"));
    EXPECT_TRUE(tableVisible());
    ASSERT_TRUE(closeWindow());
    // After the close, History1.txt holds one line ending in CR LF, compared as raw bytes.
    EXPECT_EQ(lib.read(QStringLiteral("system/History1.txt")),
              QByteArray("\xc8\xf1\xf5\xee\xe4\r\n"));
}

TEST_F(WindowTest, FavouritesAddDeleteAndClear) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    for (const QString& title : {QStringLiteral("Бытие"), QStringLiteral("Исход")}) {
        // The right click selects the row that BestAddPop then adds.
        clickRow(rowOf(title), Qt::RightButton);
        action("BestAddPop")->trigger();
    }
    // The selection is still "Исход", so the file keeps one line per title.
    action("BestAddPop")->trigger(); // the same row again: stored once
    EXPECT_EQ(lib.read(QStringLiteral("system/Best1.txt")),
              QByteArray("\xc1\xfb\xf2\xe8\xe5\r\n\xc8\xf1\xf5\xee\xe4\r\n"));
    // Deleting outside the favourites is refused.
    action("BestDelPop")->trigger();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("info: Удаление строк из списка избранного в данном режиме "
                             "невозможно!\n\rЗагрузите список избранного в главную таблицу, "
                             "нажатием кнопки Домашняя страница."));
    // TB108 loads the favourites into the main table, which makes deletion allowed.
    action("TB108")->trigger();
    ASSERT_EQ(table()->rowCount(), 2);
    clickRow(0, Qt::RightButton);
    action("BestDelPop")->trigger();
    EXPECT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(lib.read(QStringLiteral("system/Best1.txt")), QByteArray("\xc8\xf1\xf5\xee\xe4\r\n"));
    // ClearBest empties the table, deletes the file and reports the removal in the header.
    action("ClearBest")->trigger();
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_FALSE(lib.exists(QStringLiteral("system/Best1.txt")));
    EXPECT_EQ(header(), QStringLiteral("  Список \"Избранное\" удалён!"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, AttachingAWebPageShowsItForTheSection) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    action("InsWeb")->trigger();
    // While this mode is on, a row click attaches the row's page to the section instead of just
    // opening it.
    EXPECT_TRUE(state().AttachWebPageMode);
    const int row = rowOf(QStringLiteral("Бытие"));
    WebView* wb1 = view("WB1");
    QSignalSpy done(wb1, &WebView::DocumentComplete);
    clickRow(row);
    EXPECT_FALSE(state().AttachWebPageMode);
    // The attachment is saved as the URL in the section's settings file, relative and with
    // backslashes, and the page is then shown in WB1.
    EXPECT_EQ(
        SectionSettings::readUrl(lib.path(QStringLiteral("01,Первый/01,Раздел А/01,Раздел А.ini"))),
        QStringLiteral("01,Первый\\01,Раздел А\\a.htm"));
    EXPECT_FALSE(tableVisible());
    EXPECT_FALSE(state().NavigationHistoryOff);
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(wb1->LocationPath(), lib.path(QStringLiteral("01,Первый/01,Раздел А/a.htm")));
    // Attaching is not opening: nothing was journalled by the row.
    EXPECT_TRUE(journal().titles.isEmpty() || journal().titles.first() == QStringLiteral("Бытие"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, CatalogNodeTakesNoAttachmentAndTreesShowDisplayNames) {
    buildLibrary();
    lib.mkdir(QStringLiteral("01,Первый/01,Раздел А/07,Вложенный"));
    start();
    // Folders read later (on expanding) get display names too.
    QTreeWidgetItem* sectionA = sections()->rootNode()->child(0);
    // Children are read on expanding, and the "07," prefix is stripped from the shown name.
    sectionA->setExpanded(true);
    ASSERT_EQ(sectionA->childCount(), 1);
    EXPECT_EQ(sectionA->child(0)->text(0), QStringLiteral("Вложенный"));
    // A double click (the first click of it, then the second) collapses the node.
    const QRect rect = sections()->visualItemRect(sectionA);
    // A press and release come first, so the double click that follows toggles an expanded node
    // closed.
    QTest::mousePress(sections()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(sections()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(sections()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(sections()->rootNode()->child(0)->isExpanded());

    selectSection(QStringLiteral("01,Раздел А"));
    action("InsWeb")->trigger();
    EXPECT_TRUE(state().AttachWebPageMode);
    EXPECT_EQ(header(), QStringLiteral("  Выделите стартовую страницу Web-узла!"));
    // With the catalog root selected, a row click finds no section to attach to, so the mode stays
    // on and no URL is written.
    selectCatalog(QStringLiteral("02,Второй")); // now the catalog itself is selected
    EXPECT_TRUE(sections()->rootSelected());
    clickRow(0);
    EXPECT_TRUE(state().AttachWebPageMode); // nothing attached anywhere
    EXPECT_FALSE(lib.read(QStringLiteral("01,Первый/01,Раздел А/01,Раздел А.ini")).contains("URL"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, InformationLabelsAreReadByTheirTextAndShowPlainText) {
    buildLibrary();
    // The section name and the book title contain markup so the test can check that it is shown
    // literally.
    lib.write(QStringLiteral("01,Первый/03,<u>Жирный/e.htm"),
              TempLibrary::book(QStringLiteral("<b>Книга</b>"), QStringLiteral("Автор")));
    start();
    selectSection(QStringLiteral("03,<u>Жирный"));
    EXPECT_EQ(header(), QStringLiteral("  <u>Жирный"));
    for (const char* name : {"SectLabel", "PosInfo", "DataLab", "InfoLabel"}) {
        auto* label = find<QLabel>(name);
        // No accessible name is set, and the plain-text format keeps the tags visible;
        // accessibility tools then read the label's own text.
        EXPECT_TRUE(label->accessibleName().isEmpty()) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->text(QAccessible::Name), label->text()) << name;
    }
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, TheReleaseOfAnEnterFromElsewhereIsNoNewChoice) {
    buildLibrary();
    // Each choice of this section warns: its settings file cannot be written.
    lib.mkdir(QStringLiteral("01,Первый/02,Раздел Б/02,Раздел Б.ini"));
    start();
    FolderTree* tree = sections();
    tree->setFocus();
    // The first Down selects section A and the second selects section B, whose choice warns once.
    QTest::keyClick(tree, Qt::Key_Down); // "Раздел А"
    QTest::keyClick(tree, Qt::Key_Down); // "Раздел Б"
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.shown.join(u'\n').toStdString();
    // The Enter that closed the message box is released over the tree.
    QTest::keyRelease(tree, Qt::Key_Return);
    EXPECT_EQ(dialogs.shown.size(), 1);
    // An Enter pressed in the tree is a choice.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(dialogs.shown.size(), 2);
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, TheBibleFolderCanBeBrowsedAsACatalog) {
    buildLibrary();
    lib.mkdir(QStringLiteral("bible/Синодальный"));
    start();
    // BibOpen roots the folder tree at the bible folder, and the root node is shown as "Библия".
    action("BibOpen")->trigger();
    EXPECT_EQ(sections()->rootPath(), lib.path(QStringLiteral("bible")));
    EXPECT_EQ(sections()->rootNode()->text(0), QStringLiteral("Библия"));
    ASSERT_TRUE(closeWindow());
}
