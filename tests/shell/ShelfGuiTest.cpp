// The shelf in the real window: a book copied from the main table, a note made on a passage
// selected in WB4, typed, saved and read back after the book is opened again; the bookmark;
// the note typed last saved by the window's close.
#include "WindowFixture.h"

#include "TextFile.h"
#include "WebView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class ShelfGuiTest : public WindowTest {
protected:
    QTreeWidget* list() const { return find<QTreeWidget>("ListView6"); }
    WebView* wb4() const { return view("WB4"); }
    QStringList shelfLines() const {
        return TextFile::readLines(lib.path(QStringLiteral("shelf/Бытие.htm")));
    }
    QStringList rowTexts() const {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(0);
        return out;
    }
    void clickListRow(const QString& caption) {
        const auto found = list()->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        list()->scrollToItem(found.at(0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(found.at(0)).center());
    }
    // Opens the shelf book and waits until its notes are listed.
    void openBook() {
        QSignalSpy done(wb4(), &WebView::DownloadComplete);
        clickListRow(QStringLiteral("Бытие.htm"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 15000));
        EXPECT_EQ(find<QLabel>("ShelfLabel")->text(), QStringLiteral("  Бытие"));
        EXPECT_EQ(list()->headerItem()->text(0), QStringLiteral("Цитаты"));
    }
    // Selects the first occurrence of the text in the page, as a user's drag would.
    void select(const QString& text) {
        wb4()->engineView()->page()->runJavaScript(
            QStringLiteral("(function (t) { var w = document.createTreeWalker(document.body, "
                           "NodeFilter.SHOW_TEXT); var n; while ((n = w.nextNode())) { var i = "
                           "n.data.indexOf(t); if (i >= 0) { var r = document.createRange(); "
                           "r.setStart(n, i); r.setEnd(n, i + t.length); var s = "
                           "window.getSelection(); s.removeAllRanges(); s.addRange(r); return; "
                           "} } })('") +
            text + QStringLiteral("')"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return wb4()->SelectedText() == text; }, 10000));
    }
};

TEST_F(ShelfGuiTest, NoteOnASelectedPassageReadBackAfterReopening) {
    buildLibrary();
    start();
    selectSection(QStringLiteral("01,Раздел А"));
    clickRow(rowOf(QStringLiteral("Бытие")), Qt::RightButton);
    find<QMenu>("ListView1Popup")->hide();
    ASSERT_TRUE(action("CopyShelfPop")->isEnabled());
    action("CopyShelfPop")->trigger();
    ASSERT_TRUE(lib.exists(QStringLiteral("shelf/Бытие.htm")));
    EXPECT_EQ(lib.read(QStringLiteral("shelf/Бытие.htm")),
              lib.read(QStringLiteral("01,Первый/01,Раздел А/a.htm")));

    showPanel(PanelId::Shelf);
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("Бытие.htm")});
    openBook();
    EXPECT_TRUE(rowTexts().isEmpty());

    // Nothing selected: the message, no note.
    action("CreaNotTB")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(
        dialogs.shown.at(0).startsWith(QStringLiteral("info: Отсутствует выделенный текст!")));

    select(QStringLiteral("Вначале было слово"));
    QSignalSpy done(wb4(), &WebView::DownloadComplete);
    action("CreaNotTB")->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return done.count() > 0 && list()->topLevelItemCount() == 1; }, 15000));
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("0,Вначале было слово")});
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("<p><a href=\"#Ls1\" name=\"Ls1\"></a></p>")));

    // The row shows an empty editor for the unsaved note; typed text is saved into the book.
    clickListRow(QStringLiteral("0,Вначале было слово"));
    auto* memo = find<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(memo->isEnabled());
    EXPECT_EQ(memo->toPlainText(), QString());
    memo->setPlainText(QStringLiteral("моя заметка\n\nвторая строка"));
    action("SaveNote")->trigger();
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("<!--моя заметка^^^^вторая строка^^--></p>")));

    // The bookmark: its link becomes the document's first link.
    select(QStringLiteral("Вначале"));
    done.clear();
    action("CreaNamTB")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 15000));
    EXPECT_EQ(shelfLines().at(1), QStringLiteral("<a href=\"#Закладка\"></a>"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->topLevelItemCount() == 1; }, 5000));
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("1,моя заметка^^^^вторая строка^^")});

    // Back to the book list and in again: the note reads back.
    action("ToolButton3")->trigger();
    EXPECT_EQ(list()->headerItem()->text(0), QStringLiteral("Книги"));
    EXPECT_FALSE(memo->isEnabled());
    openBook();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->topLevelItemCount() == 1; }, 5000));
    clickListRow(QStringLiteral("1,моя заметка^^^^вторая строка^^"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("моя заметка\n\nвторая строка"));

    // Typed, then the focus leaves the panel: saved.
    memo->setFocus();
    memo->setPlainText(QStringLiteral("при уходе"));
    QLineEdit outside;
    outside.show();
    outside.activateWindow();
    outside.setFocus();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shelfLines().contains(QStringLiteral("<!--при уходе^^--></p>")); }, 5000));
    window->activateWindow();

    // All notes to the desktop, under the book's title.
    state().DesktopFolder = lib.mkdir(QStringLiteral("desk"));
    action("SaveAllTB")->trigger();
    const QString exported = QStringLiteral("desk/Заметки по книге  Бытие.txt");
    ASSERT_TRUE(lib.exists(exported));
    const QStringList lines = TextFile::readLines(lib.path(exported));
    EXPECT_EQ(lines.first(), QStringLiteral("Заметки по книге:  Бытие"));
    EXPECT_TRUE(lines.contains(QStringLiteral("при уходе")));
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("info: Все заметки сохранены в файле:\r\n\"Заметки по книге  "
                             "Бытие.txt\"\r\nна рабочем столе."));
    dialogs.shown.removeLast();

    // Typed and not saved: the close saves it.
    memo->setPlainText(QStringLiteral("перед закрытием"));
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("<!--перед закрытием^^--></p>")));
    EXPECT_EQ(dialogs.shown.size(), 1) << dialogs.shown.join(u'|').toStdString();
}

// Copying a book that is on the shelf again: the new copy replaces it, the old one goes to the
// trash with its notes, and the note that was open is not written over the new copy.
TEST_F(ShelfGuiTest, CopyingAgainTrashesTheOldCopyAndWritesNothingOverTheNew) {
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    lib.mkdir(QStringLiteral("share"));
    qputenv("HOME", QFile::encodeName(lib.root()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(lib.path(QStringLiteral("share"))));
    buildLibrary();
    const QByteArray fresh = lib.read(QStringLiteral("01,Первый/01,Раздел А/a.htm"));
    QStringList old = TextFile::readLines(lib.path(QStringLiteral("01,Первый/01,Раздел А/a.htm")));
    const qsizetype at = old.indexOf(QStringLiteral("<p>Вначале было слово</p>"));
    old.insert(at, QStringLiteral("<p><a href=\"#Ls1\" name=\"Ls1\"></a></p>"));
    old.insert(at + 2, QStringLiteral("<p>"));
    old.insert(at + 3, QStringLiteral("<!--старая^^--></p>"));
    lib.writeLines(QStringLiteral("shelf/Бытие.htm"), old);
    start();
    showPanel(PanelId::Shelf);
    openBook();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->topLevelItemCount() == 1; }, 5000));
    clickListRow(QStringLiteral("0,старая^^"));
    find<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("набрано"));

    showPanel(PanelId::Book1);
    selectSection(QStringLiteral("01,Раздел А"));
    clickRow(rowOf(QStringLiteral("Бытие")), Qt::RightButton);
    find<QMenu>("ListView1Popup")->hide();
    action("CopyShelfPop")->trigger();
    EXPECT_EQ(lib.read(QStringLiteral("shelf/Бытие.htm")), fresh);
    const QDir trash(lib.path(QStringLiteral("share/Trash/files")));
    ASSERT_EQ(trash.entryList(QDir::Files).size(), 1);
    const QStringList trashed =
        TextFile::readLines(trash.filePath(trash.entryList(QDir::Files).first()));
    EXPECT_TRUE(trashed.contains(QStringLiteral("<!--набрано^^--></p>")));
    action("SaveNote")->trigger();
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(lib.read(QStringLiteral("shelf/Бытие.htm")), fresh);
    qputenv("HOME", home);
    if (data.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", data);
}

} // namespace
