/*
 * Drives the main window through the WindowTest fixture and checks what each panel switch changes.
 * The checks cover ActivePanel, ActiveBookView, the page of "Workspaces" and the menu strip in
 * "ToolBar1". They also check that the two book views keep separate catalog, section, header,
 * search and table states across other panels. Further tests cover the favourites header, the
 * choice between the left panel and the combo strip, the blue weekend date line, help keys opening
 * in the active view, and the search check boxes mirroring each other.
 */
#include "BookTableModel.h"
#include "FolderTree.h"
#include "WebView.h"
#include "WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

TEST_F(WindowTest, PanelSwitchesSetPanelViewAndMenuStrip) {
    buildLibrary();
    start();
    // Each row gives the expected result of one showPanel call, checked in order.
    struct Case {
        PanelId panel;
        BookViewId view; // ActiveBookView after the switch
        const char* workspace;
        const char* menu;
    };
    // Order matters. Book2 comes first, so Bible, Shelf, Editor and Service are expected to leave
    // ActiveBookView at View2. Notes sets AfterNotes, and Tutorials keeps it. Book1 comes last,
    // and it shares the "PanBook" page with Book2.
    const Case cases[] = {
        {PanelId::Book2, BookViewId::View2, "PanBook", "MainMenu1"},
        {PanelId::Bible, BookViewId::View2, "PanBible", "NoMenu"},
        {PanelId::Shelf, BookViewId::View2, "PanShelf", "ShelfMenu"},
        {PanelId::Editor, BookViewId::View2, "PanEditor", "EditMenu"},
        {PanelId::Service, BookViewId::View2, "PanService", "ServiceMenu"},
        {PanelId::Notes, BookViewId::AfterNotes, "PanNotes", "NotMenu"},
        {PanelId::Tutorials, BookViewId::AfterNotes, "PanTutorials", "NoMenu"},
        {PanelId::Book1, BookViewId::View1, "PanBook", "MainMenu1"},
    };
    auto* workspaces = find<QStackedWidget>("Workspaces");
    auto* menus = find<QStackedWidget>("ToolBar1");
    for (const Case& c : cases) {
        // The enum's integer only labels a failing case in the test output.
        const int n = static_cast<int>(c.panel);
        showPanel(c.panel);
        EXPECT_EQ(state().ActivePanel, c.panel) << "panel " << n;
        EXPECT_EQ(state().ActiveBookView, c.view) << "panel " << n;
        EXPECT_EQ(workspaces->currentWidget()->objectName(), QLatin1String(c.workspace)) << n;
        EXPECT_EQ(menus->currentWidget()->objectName(), QLatin1String(c.menu)) << "panel " << n;
    }
    // Both folders are expected to exist once every panel has been shown.
    EXPECT_TRUE(lib.exists(QStringLiteral("notes/Заметки")));
    EXPECT_TRUE(lib.exists(QStringLiteral("shelf")));
    // Ctrl + numeric-pad 3 opens the Bible from any workspace.
    QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(state().ActivePanel, PanelId::Bible);
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, EachBookViewKeepsItsOwnState) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    find<QComboBox>("PosEdit")->setEditText(QStringLiteral("слово"));
    // Setting the info label directly stands for a search result of three without running a
    // search.
    find<QLabel>("PosInfo")->setText(QStringLiteral("3 "));
    const QString label1 = header();

    showPanel(PanelId::Book2);
    EXPECT_EQ(header(), QStringLiteral("  Стартовая страница"));
    EXPECT_TRUE(searchText().isEmpty());
    selectCatalog(QStringLiteral("02,Второй"));
    selectSection(QStringLiteral("01,Третий"));
    action("R201")->trigger(); // the table out of sight
    // While Book2 is active, its TB207 action is visible and Book1's TB107 is not.
    EXPECT_FALSE(action("TB107")->isVisible());
    EXPECT_TRUE(action("TB207")->isVisible());

    // Notes then Bible must not overwrite either record.
    showPanel(PanelId::Notes);
    showPanel(PanelId::Bible);
    showPanel(PanelId::Book1);
    // Returning to Book1 must restore everything set before the switch, including the two-row
    // table, even though Notes and Bible were shown in between.
    EXPECT_EQ(catalogs()->selectedPath(), lib.path(QStringLiteral("01,Первый")));
    EXPECT_EQ(sections()->selectedPath(), lib.path(QStringLiteral("01,Первый/01,Раздел А")));
    EXPECT_EQ(header(), label1);
    EXPECT_EQ(searchText(), QStringLiteral("слово"));
    EXPECT_EQ(searchInfo(), QStringLiteral("3 "));
    EXPECT_TRUE(tableVisible());
    EXPECT_EQ(table()->rowCount(), 2);

    showPanel(PanelId::Book2);
    EXPECT_EQ(sections()->selectedPath(), lib.path(QStringLiteral("02,Второй/01,Третий")));
    EXPECT_FALSE(tableVisible());
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, FavouritesLabelShowsTheStartPageAgain) {
    buildLibrary();
    writeFavourite();
    start();
    EXPECT_EQ(table()->rowCount(), 1);
    EXPECT_TRUE(state().FavouritesShown);
    // TB108 shows the favourites and their header. The later switches must not clear
    // FavouritesShown for Book1, even though Book2 lists two rows.
    action("TB108")->trigger();
    EXPECT_EQ(header(), QStringLiteral("  Избранное"));
    showPanel(PanelId::Book2);
    selectSection(QStringLiteral("01,Раздел А"));
    EXPECT_EQ(table()->rowCount(), 2);
    showPanel(PanelId::Book1);
    EXPECT_EQ(header(), QStringLiteral("  Избранное"));
    EXPECT_TRUE(state().FavouritesShown);
    EXPECT_EQ(table()->rowCount(), 1);
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, LeftPanelAndComboStripAreAlternatives) {
    buildLibrary();
    start();
    // TB105 and Npl act as opposite switches. Each one updates the checked state of the other's
    // actions.
    action("TB105")->trigger(); // up: combos instead of the left panel
    EXPECT_FALSE(find<QWidget>("PanL")->isVisible());
    EXPECT_TRUE(find<QWidget>("ComboPan")->isVisible());
    EXPECT_FALSE(action("Npl")->isChecked());
    EXPECT_FALSE(action("W11")->isChecked());
    // The section combo lists the catalog's root and its sections, indented.
    auto* combo = find<QComboBox>("Combo1");
    // The combo holds the catalog's root followed by its sections. Item 1 is indented, hence the
    // trimmed() call.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1).trimmed(), QStringLiteral("Раздел А"));
    // Emitting activated mimics a user's pick. currentIndex becoming 1 shows that the handler, not
    // the test, selects the entry.
    Q_EMIT combo->activated(1); // the user picks the entry
    EXPECT_EQ(table()->rowCount(), 2);
    EXPECT_EQ(combo->currentIndex(), 1);
    action("Npl")->trigger(); // back
    EXPECT_TRUE(find<QWidget>("PanL")->isVisible());
    EXPECT_TRUE(action("TB105")->isChecked());
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, DateLineTurnsBlueOnSaturdayAndStaysBlue) {
    buildLibrary();
    start();
    // 12 December 2026 is a Saturday. TodayText keeps only the date, without the weekday and "г.".
    window->BuildDateLine(QDate(2026, 12, 12)); // a Saturday
    auto* date = find<QLabel>("DataLab");
    EXPECT_EQ(date->text(), QStringLiteral("12 декабря 2026 г. суббота  "));
    EXPECT_EQ(find<QLabel>("NotCalender")->text(), date->text());
    EXPECT_EQ(state().TodayText, QStringLiteral("12 декабря 2026"));
    EXPECT_TRUE(date->styleSheet().contains(QStringLiteral("#0000FF")));
    // The next day, a Sunday, is expected to leave the Bible panel's date label blue as well.
    window->BuildDateLine(QDate(2026, 12, 13));
    EXPECT_TRUE(find<QLabel>("BibleCalender")->styleSheet().contains(QStringLiteral("#0000FF")));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, HelpKeyOpensProgramHelpInTheActiveView) {
    buildLibrary();
    lib.write(QStringLiteral("help/HelpExe.htm"),
              "<html><head><title>\xd1\xef\xf0\xe0\xe2\xea\xe0</title></head><body></body></html>");
    start();
    showPanel(PanelId::Book2);
    ASSERT_TRUE(tableVisible());
    WebView* wb2 = view("WB2");
    // The spy is attached before F1 is pressed, so the DocumentComplete emitted by the load is not
    // missed.
    QSignalSpy done(wb2, &WebView::DocumentComplete);
    // Book2 is active, so help loads into WB2, hides the table and leaves WB1 empty.
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_FALSE(tableVisible());
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(wb2->LocationPath(), lib.path(QStringLiteral("help/HelpExe.htm")));
    EXPECT_EQ(wb2->Title(), QStringLiteral("Справка"));
    EXPECT_FALSE(view("WB1")->HasDocument());
    // Without the page (F2's collection help) the command does nothing.
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(wb2->LocationPath(), lib.path(QStringLiteral("help/HelpExe.htm")));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, SearchOptionMirrorsFollowTheStripBothWays) {
    buildLibrary();
    start();
    click("Check02");
    EXPECT_TRUE(find<QCheckBox>("Check22")->isChecked());
    auto* mirror = find<QCheckBox>("Check21");
    // The mirror is hidden at first and is shown here so the click can reach it. The later panel
    // switch must hide it again.
    mirror->setVisible(true);
    click("Check21");
    EXPECT_TRUE(find<QCheckBox>("Check01")->isChecked());
    // Any panel switch hides the mirrors.
    showPanel(PanelId::Bible);
    EXPECT_FALSE(mirror->isVisible());
    ASSERT_TRUE(closeWindow());
}
