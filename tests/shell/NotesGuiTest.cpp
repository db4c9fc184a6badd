// The notes panel in the real window: a note made only by Enter, the diary's date title and its
// replace question, typed titles that would leave the folder, a rename onto another note, the
// missing help text, the save when another folder is chosen and at the close.
#include "WindowFixture.h"

#include "DateLine.h"
#include "FolderTree.h"
#include "NotesStore.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

namespace {

class NotesGuiTest : public WindowTest {
protected:
    FolderTree* tree() const { return find<FolderTree>("ShellTreeView4"); }
    QTreeWidget* list() const { return find<QTreeWidget>("ListView5"); }
    QPlainTextEdit* memo() const { return find<QPlainTextEdit>("Memo2"); }
    QLineEdit* title() const { return find<QLineEdit>("NotEdit"); }
    QString label() const { return find<QLabel>("NotLabel")->text(); }
    void openFolder(const QString& name) {
        clickNode(tree(), lib.path(QStringLiteral("notes/") + name));
    }
    void enterTitle(const QString& text) {
        title()->setText(text);
        QTest::keyClick(title(), Qt::Key_Return);
    }
    QStringList rows() const {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(0);
        return out;
    }
    void openNote(const QString& caption) {
        const auto found = list()->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(found.at(0)).center());
        // The note opens once the list has handled the release.
        QCoreApplication::processEvents();
        EXPECT_EQ(label(), QStringLiteral("  ") + caption);
    }
};

TEST_F(NotesGuiTest, CreateRenameDiaryAndSaves) {
    buildLibrary();
    lib.mkdir(QStringLiteral("notes/Заметки"));
    lib.mkdir(QStringLiteral("notes/Дневник"));
    lib.writeLines(QStringLiteral("notes/Заметки/Старая.txt"), {QStringLiteral("старый текст")});
    start();
    showPanel(PanelId::Notes);
    EXPECT_EQ(tree()->rootNode()->text(0), QStringLiteral("Dedeved"));
    openFolder(QStringLiteral("Заметки"));
    EXPECT_EQ(label(), QStringLiteral("  Заметки"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Старая")});

    // "Создать заметку" writes nothing until Enter.
    action("CreaTB")->trigger();
    EXPECT_EQ(title()->text(), QStringLiteral("Новая заметка"));
    memo()->setPlainText(QStringLiteral("первая строка"));
    EXPECT_FALSE(lib.exists(QStringLiteral("notes/Заметки/Новая заметка.txt")));
    // A title that would leave the folder: a warning, no file.
    enterTitle(QStringLiteral("../Побег"));
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_FALSE(lib.exists(QStringLiteral("notes/Побег.txt")));
    enterTitle(QStringLiteral("Новая заметка"));
    EXPECT_EQ(lib.read(QStringLiteral("notes/Заметки/Новая заметка.txt")),
              QByteArray("\xef\xe5\xf0\xe2\xe0\xff \xf1\xf2\xf0\xee\xea\xe0\r\n"));
    EXPECT_EQ(label(), QStringLiteral("  Новая заметка"));

    // A rename onto the other note is refused; the current note stays bound to its file.
    action("RenTB")->trigger();
    enterTitle(QStringLiteral("Старая"));
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown.last().startsWith(QStringLiteral("warning: ")));
    memo()->setPlainText(QStringLiteral("изменено"));
    action("SaveText")->trigger();
    EXPECT_EQ(lib.read(QStringLiteral("notes/Заметки/Старая.txt")),
              QByteArray("\xf1\xf2\xe0\xf0\xfb\xe9 \xf2\xe5\xea\xf1\xf2\r\n"));
    EXPECT_EQ(lib.read(QStringLiteral("notes/Заметки/Новая заметка.txt")),
              QByteArray("\xe8\xe7\xec\xe5\xed\xe5\xed\xee\r\n"));
    enterTitle(QStringLiteral("Переименована"));
    EXPECT_TRUE(lib.exists(QStringLiteral("notes/Заметки/Переименована.txt")));
    EXPECT_FALSE(lib.exists(QStringLiteral("notes/Заметки/Новая заметка.txt")));

    // The help text is missing: said in the label, the note and the editor stay.
    memo()->setPlainText(QStringLiteral("набрано"));
    action("HelpTB")->trigger();
    EXPECT_TRUE(label().startsWith(QStringLiteral("  ")));
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("набрано"));

    // Another folder: the typed text is saved, the note stays in the editor.
    openFolder(QStringLiteral("Дневник"));
    EXPECT_EQ(lib.read(QStringLiteral("notes/Заметки/Переименована.txt")),
              QByteArray("\xed\xe0\xe1\xf0\xe0\xed\xee\r\n"));
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("набрано"));
    const QDate today = QDate::currentDate();
    const QString diary = NotesStore::diaryTitle(today, BuildDateLine(today).todayText);
    EXPECT_EQ(title()->text(), diary);

    // The diary: made at once with the (empty) editor; a second time asks, and Cancel shows
    // the existing note's text without making it anyone's.
    action("CreaTB")->trigger();
    const QString diaryFile = QStringLiteral("notes/Дневник/") + diary + QStringLiteral(".txt");
    ASSERT_TRUE(lib.exists(diaryFile));
    EXPECT_EQ(lib.read(diaryFile), QByteArray());
    memo()->setPlainText(QStringLiteral("утро"));
    action("CreaTB")->trigger();
    EXPECT_EQ(lib.read(diaryFile), QByteArray("\xf3\xf2\xf0\xee\r\n"));
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown.last(),
              QStringLiteral("question: Файл ") + diary +
                  QStringLiteral(" уже существует.\n\rВы хотите заменить его?"));
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("утро"));
    memo()->setPlainText(QStringLiteral("не сюда"));
    action("SaveText")->trigger();
    EXPECT_EQ(lib.read(diaryFile), QByteArray("\xf3\xf2\xf0\xee\r\n"));

    // The close saves the note typed last.
    openNote(diary);
    memo()->setPlainText(QStringLiteral("вечер"));
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(lib.read(diaryFile), QByteArray("\xe2\xe5\xf7\xe5\xf0\r\n"));
}

} // namespace

namespace {

// The editor's look: a bold italic font and a colour kept in Lp.ini over a restart; the default
// look clears them. The date stamp goes in at the caret and stays on its line.
TEST_F(NotesGuiTest, LookKeptInTheSettingsAndTheDateStamp) {
    buildLibrary();
    lib.mkdir(QStringLiteral("notes/Заметки"));
    start();
    showPanel(PanelId::Notes);
    QFont font(QStringLiteral("DejaVu Serif"), 18);
    font.setBold(true);
    font.setItalic(true);
    dialogs.fonts << font;
    dialogs.colors << QColor(0x10, 0x20, 0x30);
    action("FontMem2")->trigger();
    action("ColorMem2")->trigger();
    EXPECT_TRUE(memo()->font().bold());
    EXPECT_EQ(memo()->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));

    memo()->setPlainText(QStringLiteral("до после"));
    QTextCursor caret = memo()->textCursor();
    caret.setPosition(3);
    memo()->setTextCursor(caret);
    action("TimeTB")->trigger();
    const QString text = memo()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("до "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("после")));
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_EQ(text.size(),
              8 + NotesStore::dateStamp(QDateTime::currentDateTime(), QLocale::system()).size());
    ASSERT_TRUE(closeWindow());
    const QByteArray ini = lib.read(QStringLiteral("system/Lp.ini"));
    EXPECT_TRUE(ini.contains("Font24=1\r\n"));
    EXPECT_TRUE(ini.contains("Font25=1\r\n"));
    EXPECT_TRUE(ini.contains("Font23=18\r\n"));
    EXPECT_TRUE(ini.contains("Color2=3153936\r\n")) << ini.toStdString();

    // Restarted: bold and italic again; the default look clears them for the next start.
    start();
    showPanel(PanelId::Notes);
    EXPECT_TRUE(memo()->font().bold());
    EXPECT_TRUE(memo()->font().italic());
    action("DefaultMem2")->trigger();
    EXPECT_FALSE(memo()->font().bold());
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(lib.read(QStringLiteral("system/Lp.ini")).contains("Font25=0\r\n"));
}

// Renaming in the list: onto another note's title it is refused and both files stay; a new title
// renames the file, and the open note follows it.
TEST_F(NotesGuiTest, RenameInTheList) {
    buildLibrary();
    lib.writeLines(QStringLiteral("notes/Заметки/a.txt"), {QStringLiteral("A")});
    lib.writeLines(QStringLiteral("notes/Заметки/b.txt"), {QStringLiteral("B")});
    start();
    showPanel(PanelId::Notes);
    openFolder(QStringLiteral("Заметки"));
    openNote(QStringLiteral("a"));
    const auto renameRow = [&](const QString& text) {
        list()->setCurrentItem(list()->findItems(QStringLiteral("a"), Qt::MatchExactly).value(0));
        action("RenNotMem")->trigger();
        auto* editor = list()->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the list takes the text after the key
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // and drops the editor
    };
    renameRow(QStringLiteral("b"));
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(lib.read(QStringLiteral("notes/Заметки/b.txt")), QByteArray("B\r\n"));
    renameRow(QStringLiteral("../c"));
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_FALSE(lib.exists(QStringLiteral("notes/c.txt")));
    renameRow(QStringLiteral("c"));
    EXPECT_TRUE(lib.exists(QStringLiteral("notes/Заметки/c.txt")));
    EXPECT_FALSE(lib.exists(QStringLiteral("notes/Заметки/a.txt")));
    memo()->setPlainText(QStringLiteral("C"));
    action("SaveText")->trigger();
    EXPECT_EQ(lib.read(QStringLiteral("notes/Заметки/c.txt")), QByteArray("C\r\n"));
    EXPECT_EQ(lib.read(QStringLiteral("notes/Заметки/b.txt")), QByteArray("B\r\n"));
    EXPECT_EQ(dialogs.shown.size(), 2);
}

} // namespace
