/*
 * Drives the real main window through WindowTest to check what starting and closing it does to the
 * library on disk. It covers which folders are created and hidden, the settings compared with a
 * golden file, the remembered lists read and rewritten, the removal of search folders and stray
 * pages, and the question about unsaved editor text. Dialogs take their answers from the scripted
 * dialogs.answers and dialogs.files, and every message is recorded in dialogs.shown, so a test can
 * check both what was asked and what was written. Tests that call create() instead of start()
 * close the window before the deferred start has run.
 */
#include "AboutBox.h"
#include "BookTableModel.h"
#include "FolderTree.h"
#include "HiddenAttribute.h"
#include "HistoryJournal.h"
#include "PanelKit.h"
#include "UserFolders.h"
#include "WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

namespace {
// Reads a reference file from GOLDEN_DIR. An unreadable file gives an empty array, so a missing
// golden file fails the comparison instead of stopping the run.
QByteArray golden(const char* name) {
    QFile f(QStringLiteral(GOLDEN_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST_F(WindowTest, FirstStartCreatesFoldersAndCloseWritesGoldenSettings) {
    buildLibrary();
    // A plain folder beside the catalogs: the start is expected to hide it, along with notes and
    // bible, while the catalog folder stays visible.
    lib.mkdir(QStringLiteral("extra"));
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dedeved 5.2"));
    EXPECT_TRUE(lib.exists(QStringLiteral("system")));
    EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(QStringLiteral("notes"))));
    EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(QStringLiteral("bible"))));
    EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(QStringLiteral("extra"))));
    EXPECT_FALSE(HiddenAttribute::isHidden(lib.path(QStringLiteral("01,Первый"))));
    // The Bible frame page is written with CRLF line ends.
    EXPECT_TRUE(lib.read(QStringLiteral("bible/frame.htm")).startsWith("<html>\r\n"));
    EXPECT_FALSE(lib.read(QStringLiteral("bible/bottom.htm")).isEmpty());
    // The first catalog is selected and its sections are shown with display names.
    EXPECT_EQ(catalogs()->rootNode()->text(0), QStringLiteral("Dedeved"));
    EXPECT_EQ(catalogs()->selectedPath(), lib.path(QStringLiteral("01,Первый")));
    EXPECT_EQ(sections()->rootNode()->text(0), QStringLiteral("Первый"));
    EXPECT_EQ(sections()->rootNode()->child(0)->text(0), QStringLiteral("Раздел А"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();

    // Leftovers planted after the start. The close is expected to delete both search folders, the
    // empty one and the one holding a page, and the stray 001.htm in the library root.
    lib.mkdir(QStringLiteral("system/find1"));
    lib.write(QStringLiteral("system/find2/x.htm"), "x");
    lib.write(QStringLiteral("001.htm"), "stray");
    ASSERT_TRUE(closeWindow());
    // The whole settings file must match the golden copy byte for byte, so any change to keys,
    // their order or line ends breaks this check.
    EXPECT_EQ(lib.read(QStringLiteral("system/Lp.ini")), golden("Lp-first-start.ini"));
    EXPECT_FALSE(lib.exists(QStringLiteral("system/find1")));
    EXPECT_FALSE(lib.exists(QStringLiteral("system/find2")));
    EXPECT_FALSE(lib.exists(QStringLiteral("001.htm")));
    for (const char* f : {"History1.txt", "History2.txt", "History3.txt", "EditMem.txt"})
        EXPECT_TRUE(lib.exists(QStringLiteral("system/") + QLatin1String(f))) << f;
    // Unlike the other lists, PosMemory.txt is not created here;
    // RememberedListsAreLoadedAndGarbageIsHarmless shows an existing one being rewritten.
    EXPECT_FALSE(lib.exists(QStringLiteral("system/PosMemory.txt")));
}

TEST_F(WindowTest, SettingsWithLeftPanelOff) {
    buildLibrary();
    // The button bar is on and the left panel is off when the window starts.
    lib.write(QStringLiteral("system/Lp.ini"), "[Panels]\r\nTB105=1\r\nPanL=0\r\n");
    start();
    EXPECT_FALSE(find<QWidget>("PanL")->isVisible());
    // The Npl action follows the left panel's visibility.
    EXPECT_FALSE(action("Npl")->isChecked());
    EXPECT_TRUE(action("TB105")->isChecked());
    EXPECT_TRUE(find<QWidget>("CoolBar1")->isVisible());
    ASSERT_TRUE(closeWindow());
    // The close makes the left panel follow the navigation button.
    EXPECT_TRUE(lib.read(QStringLiteral("system/Lp.ini")).contains("PanL=1\r\n"));
}

TEST_F(WindowTest, CloseQuestionOverUnsavedEditorText) {
    buildLibrary();
    start();
    find<QPlainTextEdit>("Memo3")->setPlainText(QStringLiteral("несохранённый текст"));
    find<QPlainTextEdit>("Memo3")->document()->setModified(true);

    // Cancel must keep the window open and bring the editor panel forward. No settings file is
    // written because the close never happened.
    dialogs.answers = {Dialogs::Answer::Cancel};
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(state().ActivePanel, PanelId::Editor);
    EXPECT_EQ(find<QStackedWidget>("Workspaces")->currentWidget()->objectName(),
              QStringLiteral("PanEditor"));
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("question: Текст в редакторе не сохранён!\r\nСохранить?"));
    EXPECT_FALSE(lib.exists(QStringLiteral("system/Lp.ini")));

    // No discards the text and lets the same close go through.
    dialogs.answers = {Dialogs::Answer::No};
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(lib.exists(QStringLiteral("system/Lp.ini")));
}

TEST_F(WindowTest, CloseQuestionYesSavesTheEditorFile) {
    buildLibrary();
    start();
    // With EditorFile set, Yes saves to that path without asking for a file.
    state().EditorFile = lib.path(QStringLiteral("edited.htm"));
    find<QPlainTextEdit>("Memo3")->setPlainText(QStringLiteral("строка 1\nстрока 2"));
    find<QPlainTextEdit>("Memo3")->document()->setModified(true);
    dialogs.answers = {Dialogs::Answer::Yes};
    EXPECT_TRUE(closeWindow());
    // Each line is written with CRLF after it, the last one included, even though the text had no
    // trailing newline.
    EXPECT_EQ(lib.read(QStringLiteral("edited.htm")),
              QByteArray("\xf1\xf2\xf0\xee\xea\xe0 1\r\n\xf1\xf2\xf0\xee\xea\xe0 2\r\n"));
}

TEST_F(WindowTest, UndeletableSearchFolderWarnsAndCloseFinishes) {
    buildLibrary();
    start();
    // lockFolder reports whether the immutable flag could be set; without it this case cannot be
    // built, so the test skips.
    if (!lockFolder(QStringLiteral("system/find1"), QStringLiteral("page.htm"), "x"))
        GTEST_SKIP() << "cannot make a folder undeletable here";
    ASSERT_TRUE(closeWindow());
    // The flag is cleared before the assertions below, which can end the test early, so that the
    // temporary library can still be removed.
    unlockFolder(QStringLiteral("system/find1"), QStringLiteral("page.htm"));
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.last().startsWith(
        QStringLiteral("warning: Временная папка поиска занята другой программой.\r\n"
                       "Закройте программу которая использует папку Find1!")));
    // Despite the warning, the close still writes the settings.
    EXPECT_TRUE(lib.exists(QStringLiteral("system/Lp.ini")));
}

TEST_F(WindowTest, ReadOnlyLibraryReportsAndStillCloses) {
    buildLibrary();
    start();
    // A settings file that is a folder cannot be written: the failure is reported, the close
    // goes on with the other files.
    lib.mkdir(QStringLiteral("system/Lp.ini"));
    ASSERT_TRUE(closeWindow());
    ASSERT_FALSE(dialogs.shown.isEmpty());
    // The failure on Lp.ini is the first message, and the history file after it is still written.
    EXPECT_TRUE(dialogs.shown.first().startsWith(QStringLiteral("warning: ")));
    EXPECT_TRUE(dialogs.shown.first().contains(QStringLiteral("Lp.ini")));
    EXPECT_TRUE(lib.exists(QStringLiteral("system/History1.txt")));
}

TEST_F(WindowTest, NoCatalogWarnsAndStarts) {
    // The only folder has no catalog-style name. The start warns, hides it, and the window still
    // opens.
    lib.mkdir(QStringLiteral("books"));
    start();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.first(),
              QStringLiteral("warning: Нет папок фолиани!\r\nПрограмма работать не сможет!"));
    EXPECT_TRUE(HiddenAttribute::isHidden(lib.path(QStringLiteral("books"))));
    EXPECT_TRUE(closeWindow());
}

TEST_F(WindowTest, RememberedListsAreLoadedAndGarbageIsHarmless) {
    buildLibrary();
    // One line of non-ASCII bytes ending in CRLF and one ASCII line ending in a bare LF. The
    // history file holds binary bytes including a NUL, so its length is given explicitly: 3
    // control bytes, 7 letters and CRLF make 12.
    lib.write(QStringLiteral("system/PosMemory.txt"), "\xf1\xeb\xee\xe2\xee\r\nlove\n");
    lib.write(QStringLiteral("system/History1.txt"), QByteArray("\x00\xff\x01garbage\r\n", 12));
    start();
    // Both lines become entries, whichever line end they had.
    EXPECT_EQ(ComboItems(find<QComboBox>("PosEdit")),
              (QStringList{QStringLiteral("слово"), QStringLiteral("love")}));
    // Garbage in History1.txt must not leave the journal's titles and paths out of step.
    EXPECT_EQ(journal().titles.size(), journal().paths.size());
    ASSERT_TRUE(closeWindow());
    // When written back, every line ends in CRLF, the one that had a bare LF included.
    EXPECT_EQ(lib.read(QStringLiteral("system/PosMemory.txt")),
              QByteArray("\xf1\xeb\xee\xe2\xee\r\nlove\r\n"));
}

TEST_F(WindowTest, CloseBeforeTheDeferredStartKeepsTheLists) {
    buildLibrary();
    lib.write(QStringLiteral("system/PosMemory.txt"), "love\r\n");
    lib.write(QStringLiteral("system/History1.txt"), "Title\r\n");
    // Everything below happens before the deferred start, with the lists not yet read.
    create();
    ASSERT_FALSE(window->deferredStartDone());
    // Opening a book empties the search box, which writes the history: not before it was read.
    selectSection(QStringLiteral("01,Раздел А"));
    find<QComboBox>("PosEdit")->setEditText(QStringLiteral("слово"));
    clickRow(0);
    EXPECT_TRUE(searchText().isEmpty());
    ASSERT_FALSE(window->deferredStartDone());
    ASSERT_TRUE(closeWindow());
    // Both files keep their contents from before the start: the close must not overwrite lists it
    // never loaded.
    EXPECT_EQ(lib.read(QStringLiteral("system/PosMemory.txt")), QByteArray("love\r\n"));
    EXPECT_EQ(lib.read(QStringLiteral("system/History1.txt")), QByteArray("Title\r\n"));
    EXPECT_TRUE(lib.exists(QStringLiteral("system/Lp.ini")));
}

TEST(AboutBox, ShowsPictureAndUserAndClosesOnClick) {
    AboutBox box;
    // The box takes the picture's size, 499 by 262, with no frame around it.
    EXPECT_EQ(box.size(), QSize(499, 262));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    ASSERT_FALSE(box.Image1->pixmap().isNull()); // the JPEG decoded
    EXPECT_EQ(box.Image1->pixmap().size(), QSize(499, 262));
    EXPECT_TRUE(
        box.Label1->text().startsWith(QStringLiteral("Пользователю ") + UserFolders::loginName()));
    EXPECT_EQ(box.Label2->text(), QStringLiteral("Да благословит тебя Господь!"));
    box.show();
    // A click on the picture hides the box.
    QTest::mouseClick(box.Image1, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(WindowTest, FoldersThatCannotBeListedDoNotStopTheStart) {
    buildLibrary();
    // A catalog-like name that loops back on itself and one that points nowhere.
    QFile::link(lib.path(QStringLiteral("03,Петля")), lib.path(QStringLiteral("03,Петля")));
    QFile::link(lib.path(QStringLiteral("нет")), lib.path(QStringLiteral("04,Пусто")));
    start();
    // Only the two catalogs from buildLibrary appear; neither link is counted.
    EXPECT_EQ(catalogs()->rootNode()->childCount(), 2);
    selectSection(QStringLiteral("01,Раздел А"));
    // Section A still lists its two books after the broken links are skipped.
    EXPECT_EQ(table()->rowCount(), 2);
    EXPECT_TRUE(closeWindow());
}

TEST_F(WindowTest, YesToTheCloseQuestionAsksForAFileForANewText) {
    buildLibrary();
    start();
    find<QPlainTextEdit>("Memo3")->setPlainText(QStringLiteral("новый текст"));
    find<QPlainTextEdit>("Memo3")->document()->setModified(true);
    dialogs.answers = {Dialogs::Answer::Yes};
    // The first Yes finds no file in dialogs.files, so the close is refused and nothing is
    // written.
    EXPECT_FALSE(closeWindow()); // no file chosen: nothing saved, the window stays
    dialogs.answers = {Dialogs::Answer::Yes};
    // This time the file dialog returns new.htm, and the close completes after saving there.
    dialogs.files = {lib.path(QStringLiteral("new.htm"))};
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(lib.read(QStringLiteral("new.htm")),
              QByteArray("\xed\xee\xe2\xfb\xe9 \xf2\xe5\xea\xf1\xf2\r\n"));
}

TEST_F(WindowTest, CloseBeforeTheDeferredStartKeepsTheSettings) {
    buildLibrary();
    // Closing before the deferred start must still write back all four values given here.
    lib.write(QStringLiteral("system/Lp.ini"),
              "[Panels]\r\nCombo=0\r\n[Param]\r\nColor2=255\r\nFont21=Arial\r\nDir=/home/u\r\n");
    create();
    ASSERT_FALSE(window->deferredStartDone());
    ASSERT_TRUE(closeWindow());
    const QByteArray ini = lib.read(QStringLiteral("system/Lp.ini"));
    EXPECT_TRUE(ini.contains("Color2=255\r\n"));
    EXPECT_TRUE(ini.contains("Font21=Arial\r\n"));
    EXPECT_TRUE(ini.contains("Dir=/home/u\r\n"));
    EXPECT_TRUE(ini.contains("Combo=0\r\n"));
}

TEST_F(WindowTest, DeferredStartAppliesFontsAndColours) {
    buildLibrary();
    // As the checks below expect, Color2 sets Memo2's background and Font29 sets Memo3's text
    // colour, while Font23 and Font25 set Memo2's point size and bold. Memo3 stays at size 14 and
    // is not bold.
    lib.write(QStringLiteral("system/Lp.ini"), "[Param]\r\nColor2=255\r\nFont23=11\r\nFont25=1\r\n"
                                               "Font22=-2147483640\r\nFont29=65280\r\n");
    start();
    EXPECT_EQ(find<QPlainTextEdit>("Memo2")->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(find<QPlainTextEdit>("Memo2")->palette().color(QPalette::Text),
              find<QPlainTextEdit>("Memo2")->palette().color(QPalette::WindowText));
    EXPECT_EQ(find<QPlainTextEdit>("Memo3")->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(find<QPlainTextEdit>("Memo2")->font().pointSize(), 11);
    EXPECT_TRUE(find<QPlainTextEdit>("Memo2")->font().bold());
    EXPECT_FALSE(find<QPlainTextEdit>("Memo3")->font().bold());
    EXPECT_EQ(find<QPlainTextEdit>("Memo3")->font().pointSize(), 14);
    ASSERT_TRUE(closeWindow());
}
