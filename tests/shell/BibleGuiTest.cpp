/*
 * Drives the window's Bible panel through real clicks. BibleWindowTest writes a Bible folder with
 * BibleImport and starts the window with the panel shown. The tests then click list, tree and
 * button widgets found by object name and check the header label, the titles of WB3's two frames,
 * the saved state, the files copied into translations and the messages collected in dialogs.shown.
 * Page loads finish asynchronously, so every frame or address check polls for up to 15 seconds.
 */
#include "BibleImport.h"
#include "FolderTree.h"
#include "WebView.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace BibleImport;

namespace {

// Builds a book with one chapter, numbered 1, whose verses are numbered from 1 in the order given;
// each verse gets the same text in both of its text fields.
Book book(int number, std::initializer_list<const char16_t*> verses) {
    Chapter c{1, {}, {}};
    int v = 0;
    for (const char16_t* text : verses) {
        const QString t = QString::fromUtf16(text);
        c.verses.append(Verse{++v, t, t});
    }
    return Book{number, {c}};
}

} // namespace

// A Bible folder of three translations: "Синодальный" and "Стронг" with both Testaments (the
// second with its companion pages and parallel passages of its own), "НЗ" with the New
// Testament only, and the stores ppb and ppn.
class BibleWindowTest : public WindowTest {
protected:
    // With no argument this is the Bible folder itself; otherwise it is a path inside it.
    QString bible(const QString& rel = {}) const {
        return lib.path(QStringLiteral("Bible/") + rel);
    }
    // Passing false leaves out the ppb and ppn stores, so the panel has nothing to install and
    // must warn.
    void buildBible(bool stores = true) {
        buildLibrary();
        const QList<Book> both = {
            book(1, {u"В начале сотворил Бог небо и землю.", u"Земля же была безвидна и пуста."}),
            book(2, {u"Вот имена сынов Израилевых."}),
            book(40, {u"Родословие Иисуса Христа, Сына Давидова."}),
            book(41, {u"Начало Евангелия Иисуса Христа."})};
        const QList<Book> nt = {book(40, {u"The book of the genealogy of Jesus Christ."})};
        writeTranslation(bible(QStringLiteral("Синодальный")),
                         Translation{QStringLiteral("Синодальный"), {}, both});
        writeTranslation(bible(QStringLiteral("Стронг")),
                         Translation{QStringLiteral("Стронг"), {}, both});
        writeTranslation(bible(QStringLiteral("НЗ")), Translation{QStringLiteral("НЗ"), {}, nt});
        const QList<CrossReference> refs = {{1, 1, 1, 40, 1, 1, 1}, {40, 1, 1, 1, 1, 1, 2}};
        writeParallelPassages(bible(QStringLiteral("Стронг")), both, refs, true);
        // A page with marker content, so a later read shows whether the Strong translation kept
        // its own page or got a store copy.
        lib.write(QStringLiteral("Bible/Стронг/R40.htm"), "own pages");
        lib.writeLines(
            QStringLiteral("Bible/Стронг/hebrew.htm"),
            {QStringLiteral("<html><head><title>hebrew</title></head><body>H</body></html>")});
        lib.writeLines(
            QStringLiteral("Bible/Стронг/greek.htm"),
            {QStringLiteral("<html><head><title>greek</title></head><body>G</body></html>")});
        if (stores) {
            writeParallelPassages(bible(QStringLiteral("ppb")), both, refs, true);
            writeParallelPassages(bible(QStringLiteral("ppn")), nt, refs, false);
        }
    }

    WebView* wb3() const { return view("WB3"); }
    // The header label shows the translation and the open book, each shown value starting with two
    // spaces.
    QString header() const { return find<QLabel>("BibleBook")->text(); }

    // Clicks the row of a list or tree with this caption.
    void clickItem(const char* name, const QString& caption,
                   Qt::MouseButton button = Qt::LeftButton) {
        auto* tree = find<QTreeWidget>(name);
        ASSERT_TRUE(tree);
        // Exactly one match at any depth is required, so the click cannot land on the wrong row.
        QList<QTreeWidgetItem*> items =
            tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        // Scrolling first puts the row in the viewport; otherwise its visual rectangle, and so the
        // click point, would not lie on the row.
        tree->scrollToItem(items[0]);
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(items[0]).center());
    }
    // Waits until the frame shows a page with this title.
    bool frameShows(int frame, const QString& title) {
        return QTest::qWaitFor([&] { return wb3()->FrameTitle(frame) == title; }, 15000);
    }
    // Under xvfb-run with DEDEVED_SHOT_DIR set, a picture of the screen for a person to look at.
    void look(const char* name) {
        // Does nothing unless the variable names a folder; otherwise it waits for painting to
        // settle and saves a picture of the root window with the import command.
        const QString dir = qEnvironmentVariable("DEDEVED_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(1500);
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           dir + u'/' + QLatin1String(name) + QStringLiteral(".png")});
    }
    void startBible() {
        start();
        showPanel(PanelId::Bible);
        window->resize(1400, 880);
        // The panel's page is a frameset; its two frames must load before frame 0 and frame 1 can
        // be checked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return wb3()->FrameCount() == 2; }, 15000));
    }
};

TEST_F(BibleWindowTest, BooksOfBothTestamentsOpenAndTranslationsKeepTheBook) {
    buildBible();
    startBible();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
    // Showing the panel installed the store into the current translation, once.
    EXPECT_EQ(lib.read(QStringLiteral("Bible/Синодальный/R01.htm")),
              lib.read(QStringLiteral("Bible/ppb/R01.htm")));

    // The right button only selects.
    clickItem("ListView3", QStringLiteral("Исход"), Qt::RightButton);
    EXPECT_EQ(header(), QStringLiteral("  Библия"));
    clickItem("ListView3", QStringLiteral("Бытие"));
    ASSERT_TRUE(frameShows(0, QStringLiteral("Бытие")));
    EXPECT_EQ(header(), QStringLiteral("  Синодальный : Бытие"));
    look("bible-1-genesis");
    clickItem("ListView4", QStringLiteral("Матфей"));
    ASSERT_TRUE(frameShows(0, QStringLiteral("Матфей")));
    EXPECT_EQ(header(), QStringLiteral("  Синодальный : Матфей"));
    // The state keeps the book's file name, with the number padded to two digits.
    EXPECT_EQ(state().BibleBookFile, QStringLiteral("40.htm"));

    // The New Testament only translation: no Old Testament list, the ppn pages, no Strong.
    click("BibleTrans");
    EXPECT_TRUE(find<QWidget>("TransB")->isVisible());
    EXPECT_EQ(find<QLabel>("BibleTrans")->property("look").toString(), QStringLiteral("Im2"));
    clickItem("ShellTreeView5", QStringLiteral("НЗ"));
    // The New Testament only translation hides the Old Testament list and disables the Strong
    // button.
    EXPECT_FALSE(find<QWidget>("ListView3")->isVisible());
    EXPECT_TRUE(find<QWidget>("ListView4")->isVisible());
    EXPECT_FALSE(find<QToolButton>("StrongTB")->isEnabled());
    EXPECT_EQ(header(), QStringLiteral("  НЗ : Матфей"));
    // Switching translation installed the ppn store's page into НЗ and nothing from ppb, since no
    // R01.htm appears there.
    EXPECT_EQ(lib.read(QStringLiteral("Bible/НЗ/R40.htm")),
              lib.read(QStringLiteral("Bible/ppn/R40.htm")));
    EXPECT_FALSE(lib.exists(QStringLiteral("Bible/НЗ/R01.htm")));
    // The open book carries over: the page address moves to the same book number in the new
    // translation.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state().CurrentPageAddress == bible(QStringLiteral("НЗ/40.htm")); }, 15000))
        << state().CurrentPageAddress.toStdString();

    // Back to the Synodal, then the Strong button: the same book, its own parallel passages
    // kept, the Greek companion page below for a New Testament book.
    clickItem("ShellTreeView5", QStringLiteral("Синодальный"));
    EXPECT_TRUE(find<QWidget>("ListView3")->isVisible());
    EXPECT_TRUE(find<QToolButton>("StrongTB")->isEnabled());
    EXPECT_FALSE(find<QToolButton>("StrongTB")->isChecked());
    click("StrongTB");
    EXPECT_TRUE(find<QToolButton>("StrongTB")->isChecked());
    EXPECT_EQ(state().BibleTranslation, QStringLiteral("Стронг"));
    EXPECT_EQ(header(), QStringLiteral("  Стронг : Матфей"));
    // The Strong translation keeps its own page; no store is copied over it.
    EXPECT_EQ(lib.read(QStringLiteral("Bible/Стронг/R40.htm")), QByteArray("own pages"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state().CurrentPageAddress == bible(QStringLiteral("Стронг/40.htm")); },
        15000));
    clickItem("ListView4", QStringLiteral("Марк"));
    // A New Testament book loads the greek companion page below and an Old Testament book loads
    // the hebrew one.
    ASSERT_TRUE(frameShows(1, QStringLiteral("greek")));
    ASSERT_TRUE(frameShows(0, QStringLiteral("Марк")));
    clickItem("ListView3", QStringLiteral("Исход"));
    ASSERT_TRUE(frameShows(1, QStringLiteral("hebrew")));
    ASSERT_TRUE(frameShows(0, QStringLiteral("Исход")));
    look("bible-2-strong");

    // A dictionary page of the same language stays below when another book of that Testament
    // is opened.
    lib.writeLines(
        QStringLiteral("Bible/Стронг/strong/H0.htm"),
        {QStringLiteral("<html><head><title>hebrew</title></head><body>H1</body></html>")});
    // Loads a dictionary page into the lower frame by its frame name, so the next book opens
    // beside it.
    wb3()->Navigate(bible(QStringLiteral("Стронг/strong/H0.htm")), QStringLiteral("bottom"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state().CurrentPageAddress == bible(QStringLiteral("Стронг/strong/H0.htm")); },
        15000));
    clickItem("ListView3", QStringLiteral("Бытие"));
    ASSERT_TRUE(frameShows(0, QStringLiteral("Бытие")));
    QTest::qWait(300);
    EXPECT_EQ(state().CurrentPageAddress, bible(QStringLiteral("Стронг/01.htm")));

    // Without the frameset there is no lower frame to look at: the book opens, the header
    // follows.
    wb3()->Navigate(bible(QStringLiteral("Стронг/00.htm")));
    // Opening the translation's start page replaces the frameset, leaving a single page whose
    // title is the translation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wb3()->Title() == QStringLiteral("Стронг"); }, 15000));
    clickItem("ListView4", QStringLiteral("Матфей"));
    EXPECT_EQ(header(), QStringLiteral("  Стронг : Матфей"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wb3()->Title() == QStringLiteral("Матфей"); }, 15000));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(BibleWindowTest, SearchShowsEveryMatchingVerseAndCountsThem) {
    buildBible();
    startBible();
    click("BibleFind");
    EXPECT_TRUE(find<QWidget>("FindB")->isVisible());
    auto* pos = find<QComboBox>("PosBible");
    pos->setEditText(QStringLiteral("земл"));
    click("BiblePos");
    // Two verses of the current translation hold the text, one with a capital letter, so the count
    // is 2, followed by two spaces.
    EXPECT_EQ(find<QLabel>("Label12")->text(), QStringLiteral("2  "));
    EXPECT_EQ(header(), QStringLiteral("  Поисковая система Библии"));
    ASSERT_TRUE(frameShows(0, QStringLiteral("Стартовая страница поиска")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return state().CurrentPageAddress ==
                   bible(QStringLiteral("Синодальный/FindResult.htm"));
        },
        15000));
    // The searched text is kept as the combo box's first item.
    EXPECT_EQ(pos->itemText(0), QStringLiteral("земл"));
    look("bible-3-search");

    // Enter in the box searches too; whole word finds nothing here and says so.
    click("Check12");
    QTest::keyClick(pos->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("Label12")->text(), QStringLiteral("0  "));
    // The result page is still rewritten when nothing matches.
    EXPECT_TRUE(lib.read(QStringLiteral("Bible/Синодальный/FindResult.htm")).contains("fr4>"));

    // An empty text and a translation without an index are refused and warned about.
    pos->setEditText(QString());
    click("BiblePos");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("warning: Введите текст для поиска")));
    // Removing this file takes the index away from the current translation, so the next search
    // warns and resets the count to 0.
    QFile::remove(bible(QStringLiteral("Синодальный/Finding.txt")));
    pos->setEditText(QStringLiteral("земл"));
    click("BiblePos");
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("warning: Поиск по Библии в данном модуле невозможен!"));
    EXPECT_EQ(find<QLabel>("Label12")->text(), QStringLiteral("0  "));
}

TEST_F(BibleWindowTest, MissingStoresAreWarnedAboutOnlyWhenThePanelIsShown) {
    buildBible(false);
    start();
    // Starting the window alone warns about nothing; the missing stores are reported only once the
    // panel is shown.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    showPanel(PanelId::Bible);
    // One warning for each missing store, the whole Bible first and the New Testament second.
    EXPECT_EQ(dialogs.shown,
              QStringList({QStringLiteral("warning: Параллельные места для Библии отсутстсвуют!"),
                           QStringLiteral("warning: Параллельные места для Нового Завета "
                                          "отсутстсвуют!")}));
    dialogs.shown.clear();
    click("BibleTrans");
    clickItem("ShellTreeView5", QStringLiteral("НЗ"));
    // After that first warning, switching to the New Testament translation neither warns again nor
    // installs any page.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(lib.exists(QStringLiteral("Bible/НЗ/R40.htm")));
}
