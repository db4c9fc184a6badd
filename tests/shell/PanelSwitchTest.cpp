#include "BookPanel.h"
#include "BookTableModel.h"
#include "FolderTree.h"
#include "WebView.h"
#include "WindowFixture.h"

#include <QAction>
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
    struct Case {
        void (MainWindow::*click)();
        int panel;
        int view; // ActiveBookView after the switch
        QWidget* MainWindow::*workspace;
        QWidget* menu;
    };
    MainWindow& w = *window;
    const Case cases[] = {
        {&MainWindow::Bm02Click, 2, 2, &MainWindow::PanBook, w.MainMenu1},
        {&MainWindow::Bm03Click, 3, 2, &MainWindow::PanBible, w.NoMenu},
        {&MainWindow::Bm04Click, 4, 2, &MainWindow::PanShelf, w.ShelfMenu},
        {&MainWindow::Bm05Click, 5, 2, &MainWindow::PanEditor, w.EditMenu},
        {&MainWindow::Bm06Click, 6, 2, &MainWindow::PanService, w.ServiceMenu},
        {&MainWindow::Bm07Click, 7, 7, &MainWindow::PanNotes, w.NotMenu},
        {&MainWindow::Bm08Click, 8, 7, &MainWindow::PanTutorials, w.NoMenu},
        {&MainWindow::Bm01Click, 1, 1, &MainWindow::PanBook, w.MainMenu1},
    };
    for (const Case& c : cases) {
        (w.*c.click)();
        EXPECT_EQ(w.state.ActivePanel, c.panel);
        EXPECT_EQ(w.state.ActiveBookView, c.view) << "panel " << c.panel;
        EXPECT_EQ(w.Workspaces->currentWidget(), w.*c.workspace) << "panel " << c.panel;
        EXPECT_EQ(w.ToolBar1->currentWidget(), c.menu) << "panel " << c.panel;
    }
    EXPECT_TRUE(lib.exists(QStringLiteral("notes/Заметки")));
    EXPECT_TRUE(lib.exists(QStringLiteral("shelf")));
    // Ctrl + numeric-pad 3 opens the Bible from any workspace.
    QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(w.state.ActivePanel, 3);
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, EachBookViewKeepsItsOwnState) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    book().PosEdit->setEditText(QStringLiteral("слово"));
    book().PosInfo->setText(QStringLiteral("3 "));
    const QString label1 = book().SectLabel->text();

    window->Bm02Click();
    EXPECT_EQ(book().SectLabel->text(), QStringLiteral("  Стартовая страница"));
    EXPECT_TRUE(book().PosEdit->currentText().isEmpty());
    selectCatalog(QStringLiteral("02,Второй"));
    selectSection(QStringLiteral("01,Третий"));
    book().setTableVisible(false);
    EXPECT_FALSE(book().TB107->isVisible());
    EXPECT_TRUE(book().TB207->isVisible());

    // Notes then Bible must not overwrite either record.
    window->Bm07Click();
    window->Bm03Click();
    window->Bm01Click();
    EXPECT_EQ(book().ShellTreeView1->selectedPath(), lib.path(QStringLiteral("01,Первый")));
    EXPECT_EQ(book().ShellTreeView2->selectedPath(),
              lib.path(QStringLiteral("01,Первый/01,Раздел А")));
    EXPECT_EQ(book().SectLabel->text(), label1);
    EXPECT_EQ(book().PosEdit->currentText(), QStringLiteral("слово"));
    EXPECT_EQ(book().PosInfo->text(), QStringLiteral("3 "));
    EXPECT_TRUE(book().tableVisible());
    EXPECT_EQ(book().tableModel->rowCount(), 2);

    window->Bm02Click();
    EXPECT_EQ(book().ShellTreeView2->selectedPath(),
              lib.path(QStringLiteral("02,Второй/01,Третий")));
    EXPECT_FALSE(book().tableVisible());
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, FavouritesLabelShowsTheStartPageAgain) {
    buildLibrary();
    writeFavourite();
    start();
    EXPECT_EQ(book().tableModel->rowCount(), 1);
    EXPECT_TRUE(window->state.FavouritesShown);
    book().TB108Click();
    EXPECT_EQ(book().SectLabel->text(), QStringLiteral("  Избранное"));
    window->Bm02Click();
    selectSection(QStringLiteral("01,Раздел А"));
    EXPECT_EQ(book().tableModel->rowCount(), 2);
    window->Bm01Click();
    EXPECT_EQ(book().SectLabel->text(), QStringLiteral("  Избранное"));
    EXPECT_TRUE(window->state.FavouritesShown);
    EXPECT_EQ(book().tableModel->rowCount(), 1);
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, LeftPanelAndComboStripAreAlternatives) {
    buildLibrary();
    start();
    book().TB105->trigger(); // up: combos instead of the left panel
    EXPECT_FALSE(book().PanL->isVisible());
    EXPECT_TRUE(book().ComboPan->isVisible());
    EXPECT_FALSE(window->Npl->isChecked());
    EXPECT_FALSE(window->W11->isChecked());
    // The section combo lists the catalog's root and its sections, indented.
    ASSERT_EQ(book().Combo1->count(), 3);
    EXPECT_EQ(book().Combo1->itemText(1).trimmed(), QStringLiteral("Раздел А"));
    book().Combo1Select(1);
    EXPECT_EQ(book().tableModel->rowCount(), 2);
    EXPECT_EQ(book().Combo1->currentIndex(), 1);
    window->Npl->trigger(); // back
    EXPECT_TRUE(book().PanL->isVisible());
    EXPECT_TRUE(book().TB105->isChecked());
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, DateLineTurnsBlueOnSaturdayAndStaysBlue) {
    buildLibrary();
    start();
    window->BuildDateLine(QDate(2026, 12, 12)); // a Saturday
    EXPECT_EQ(window->DataLab->text(), QStringLiteral("12 декабря 2026 г. суббота  "));
    EXPECT_EQ(window->NotCalender->text(), window->DataLab->text());
    EXPECT_EQ(window->state.TodayText, QStringLiteral("12 декабря 2026"));
    EXPECT_TRUE(window->DataLab->styleSheet().contains(QStringLiteral("#0000FF")));
    window->BuildDateLine(QDate(2026, 12, 13));
    EXPECT_TRUE(window->BibleCalender->styleSheet().contains(QStringLiteral("#0000FF")));
    ASSERT_TRUE(closeWindow());
}

TEST_F(WindowTest, HelpKeyOpensProgramHelpInTheActiveView) {
    buildLibrary();
    lib.write(QStringLiteral("help/HelpExe.htm"),
              "<html><head><title>\xd1\xef\xf0\xe0\xe2\xea\xe0</title></head><body></body></html>");
    start();
    window->Bm02Click();
    ASSERT_TRUE(book().tableVisible());
    QSignalSpy done(book().WB2, &WebView::DocumentComplete);
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_FALSE(book().tableVisible());
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(book().WB2->LocationPath(), lib.path(QStringLiteral("help/HelpExe.htm")));
    EXPECT_EQ(book().WB2->Title(), QStringLiteral("Справка"));
    EXPECT_FALSE(book().WB1->HasDocument());
    // Without the page the command does nothing.
    window->ShowHelpInBookView(QStringLiteral("help/HelpLibrary.htm"));
    EXPECT_EQ(book().WB2->LocationPath(), lib.path(QStringLiteral("help/HelpExe.htm")));
    ASSERT_TRUE(closeWindow());
}
