/*
 * Tests the text search and page saving through the real window, using the WindowTest fixture to
 * build a sample library, start the window, drive its widgets and record every dialog in
 * dialogs.shown. A search writes its result pages into system/find1, or system/find2 when run from
 * the second book view, and the tests read those files back as bytes or through the web views.
 * Warnings are checked by the exact text of the last recorded dialog. Each test ends with
 * closeWindow, which on one path is also expected to remove the results folder.
 */
#include "BookRow.h"
#include "BookTableModel.h"
#include "FolderTree.h"
#include "WebView.h"
#include "WindowFixture.h"
#include <QTreeView>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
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
    showPanel(PanelId::Book2);
    selectSection(QStringLiteral("01,Раздел А"));
    WebView* wb2 = view("WB2");
    search(QStringLiteral("слово"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
    // searchInfo shows the hit count followed by a space, so "2 " means two hits in the section.
    EXPECT_EQ(searchInfo(), QStringLiteral("2 "));
    EXPECT_FALSE(tableVisible());
    EXPECT_TRUE(lib.exists(QStringLiteral("system/find2/FindResult 1.htm")));
    EXPECT_TRUE(lib.exists(QStringLiteral("system/find2/a.htm")));
    // Searching from the second book view must not create the first view's results folder.
    EXPECT_FALSE(lib.exists(QStringLiteral("system/find1")));
    const QString explore = lib.path(QStringLiteral("system/find2/FindExplore.htm"));
    // Navigation is asynchronous, so the location is polled for up to 15 seconds and printed if
    // the wait times out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wb2->LocationPath() == explore; }, 15000))
        << wb2->LocationPath().toStdString();
    // The searched text becomes item 0 of the history combo.
    EXPECT_EQ(find<QComboBox>("PosEdit")->itemText(0), QStringLiteral("слово"));

    // (frames[0] is the frame "top", frames[1] the frame "bottom": window["top"] would be the
    // window itself.) A click on a result link in the lower frame opens the highlighted copy at its
    // anchor in the upper frame.
    auto evaluate = [&](const QString& script) { return WindowTest::evaluate(wb2, script); };
    // The frames load after the frameset, so the lower frame is polled until it has at least two
    // result links.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return evaluate(QStringLiteral("window.frames[1].document.links.length")).toInt() >= 2;
        },
        15000));
    EXPECT_TRUE(evaluate(QStringLiteral("window.frames[1].document.links[0].href"))
                    .toString()
                    .endsWith(QStringLiteral("a.htm#Lp0")));
    // The spy is created before the click so an early BeforeNavigate2 is not missed; its first
    // argument is compared with the copy's path.
    QSignalSpy before(wb2, &WebView::BeforeNavigate2);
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
    // The upper frame must reach the #Lp0 anchor before its body is read; otherwise it could still
    // hold the previous page.
    ASSERT_TRUE(waitForTopFrameAt(wb2, QStringLiteral("#Lp0")));
    const QString copyHtml =
        evaluate(QStringLiteral("window.frames[0].document.body.innerHTML")).toString();
    // The hit is wrapped in an anchor named Lp0, the same fragment the first result link ends
    // with, inside the font and bold tags that mark it.
    EXPECT_TRUE(copyHtml.contains(
        QStringLiteral("<a name=\"Lp0\"><font color=\"#FF0001\"><b>слово</b></font></a>")))
        << copyHtml.toStdString();
    EXPECT_EQ(state().Book2Address, copy);
    ASSERT_TRUE(closeWindow());
    // Closing the window is expected to delete the whole find2 results folder.
    EXPECT_FALSE(lib.exists(QStringLiteral("system/find2")));
}

TEST_F(WindowTest, SearchWarnings) {
    buildLibrary();
    start();
    // The catalog itself selected, with a section's books in the table.
    selectSection(QStringLiteral("01,Раздел А"));
    // Clicking the tree root selects the whole catalog while the table still lists the section's
    // books, and the search must refuse with a warning.
    clickNode(sections(), sections()->rootPath());
    search(QStringLiteral("слово"));
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Поиск по всему каталогу невозможен!\r\n"
                             "Выберите раздел для поиска."));
    // An empty text.
    selectSection(QStringLiteral("01,Раздел А"));
    find<QComboBox>("PosEdit")->setEditText(QString());
    // The list is cleared so that last() can only be the warning raised by this Enter.
    dialogs.shown.clear();
    QTest::keyClick(find<QComboBox>("PosEdit"), Qt::Key_Return); // Enter runs the search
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
    // lockFolder writes "old" into FindExplore.htm and makes find1 undeletable; the test skips
    // where this cannot be done.
    if (!lockFolder(QStringLiteral("system/find1"), QStringLiteral("FindExplore.htm"), "old"))
        GTEST_SKIP() << "cannot make a folder undeletable here";
    search(QStringLiteral("слово"));
    // The unlock comes before the assertions so that it still runs when one of them aborts the
    // test.
    unlockFolder(QStringLiteral("system/find1"), QStringLiteral("FindExplore.htm"));
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Ошибка операции\r\nВозможно файл используется другим "
                             "приложением"));
    // The failed clearing keeps the table shown and WB1 empty, and leaves the old page in place,
    // so stale results are never displayed.
    EXPECT_TRUE(tableVisible());
    EXPECT_FALSE(view("WB1")->HasDocument());
    EXPECT_EQ(lib.read(QStringLiteral("system/find1/FindExplore.htm")), QByteArray("old"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, SaveAsAsksBeforeReplacingAndReformatsTheSavedPage) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    // The spy exists before the row click so the book's DocumentComplete cannot be missed.
    QSignalSpy done(view("WB1"), &WebView::DocumentComplete);
    clickRow(0);
    ASSERT_TRUE(done.wait(15000));

    const QString target = lib.write(QStringLiteral("saved.htm"), "keep me");
    // These are scripted replies: the save chooser returns target and the replace question is
    // answered with Cancel.
    dialogs.files = {target};
    dialogs.answers = {Dialogs::Answer::Cancel};
    action("SaveWebAs")->trigger();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("question: Web-страница saved.htm существует!\r\nЗаменить?"));
    EXPECT_EQ(lib.read(QStringLiteral("saved.htm")), QByteArray("keep me"));

    dialogs.files = {target};
    dialogs.answers = {Dialogs::Answer::Ok};
    action("SaveWebAs")->trigger();
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("info: Переформатирование текста\r\nв файле saved.htm, выполнено!"));
    const QByteArray saved = lib.read(QStringLiteral("saved.htm"));
    // The page's text in 1251, one element a line, tags in small letters.
    EXPECT_TRUE(saved.contains("<title>\xc1\xfb\xf2\xe8\xe5</title>\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\n<p>\xc2\xed\xe0\xf7\xe0\xeb\xe5 "));
    // The reformatted file must contain no empty line.
    EXPECT_FALSE(saved.contains("\r\n\r\n"));

    // After the Notes panel there is no book view to save.
    showPanel(PanelId::Notes);
    dialogs.shown.clear();
    dialogs.files = {target};
    action("SaveWebAs")->trigger();
    // No dialog at all means the save action did nothing from the Notes panel.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, TypingInTheSectionComboSearchesWithTheMirroredOptions) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    action("TB105")->trigger(); // the combo strip instead of the left panel
    ASSERT_TRUE(find<QWidget>("ComboPan")->isVisible());
    auto* combo = find<QComboBox>("Combo1");
    combo->setFocus();
    // A key press marks the start of typing, which shows the option boxes; setEditText then puts
    // in the real text.
    QTest::keyClick(combo, Qt::Key_X); // the user starts typing
    combo->setEditText(QStringLiteral("Слово"));
    EXPECT_TRUE(find<QCheckBox>("Check21")->isVisible());
    EXPECT_TRUE(find<QCheckBox>("Check22")->isVisible());
    click("Check21");
    // Check21 mirrors Check01, the match-case option.
    EXPECT_TRUE(find<QCheckBox>("Check01")->isChecked()); // match case
    QTest::keyClick(combo, Qt::Key_Return);
    // Return runs the search and hides the mirrored options again.
    EXPECT_FALSE(find<QCheckBox>("Check21")->isVisible());
    EXPECT_EQ(searchText(), QStringLiteral("Слово"));
    // Case-sensitive: "Слово" is not in the books, "слово" is.
    EXPECT_EQ(searchInfo(), QStringLiteral("0 "));
    // With no hits, FindStart.htm carries the not-found message.
    EXPECT_TRUE(lib.read(QStringLiteral("system/find1/FindStart.htm"))
                    .contains("</span> \xed\xe5 \xed\xe0\xe9\xe4\xe5\xed!</p>"));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, SearchAtStartWarnsThatTheCatalogCannotBeSearched) {
    buildLibrary();
    writeFavourite();
    start();
    // At start the table holds only the favourite written by writeFavourite, so no section is
    // selected.
    ASSERT_EQ(table()->rowCount(), 1); // the favourites
    search(QStringLiteral("слово"));
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Поиск по всему каталогу невозможен!\r\n"
                             "Выберите раздел для поиска."));
    EXPECT_FALSE(view("WB1")->HasDocument());
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, TheTextSearchedIsTheTextTyped) {
    buildLibrary();
    // The history holds a longer word that begins with the letters to be typed, yet the search
    // must use only what was typed.
    lib.writeLines(QStringLiteral("system/PosMemory.txt"), {QStringLiteral("Богородица")});
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    auto* box = find<QComboBox>("PosEdit");
    box->lineEdit()->setFocus();
    // Typed letter by letter (the test's key helper knows only Latin keys).
    for (QChar c : QStringLiteral("Бог")) {
        // Each key uses Key_unknown with the letter as its text, so the line edit inserts the
        // Cyrillic character from the event's text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->lineEdit(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->lineEdit(), &release);
    }
    EXPECT_EQ(box->currentText(), QStringLiteral("Бог"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    const QByteArray start = lib.read(QStringLiteral("system/find1/FindStart.htm"));
    EXPECT_TRUE(start.contains("\xc1\xee\xe3"));                              // "Бог"
    EXPECT_FALSE(start.contains("\xc1\xee\xe3\xee\xf0\xee\xe4\xe8\xf6\xe0")); // "Богородица"
    // Item 0 is still the history word, and the typed prefix does not replace it.
    EXPECT_EQ(box->itemText(0), QStringLiteral("Богородица")); // the history keeps its list
    ASSERT_TRUE(closeWindow());
}
