// The bookmark and note operations on a shelf book's lines, and the shelf's file rules.
#include "ShelfBook.h"
#include "TempLibrary.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace ShelfBook;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kBook = QStringLiteral("shelf\\Книга.htm");

QStringList book() {
    return {QStringLiteral("<html><head><title>Книга</title></head><body>"),
            QStringLiteral("<!--Автор-->"),
            QStringLiteral("<p>В начале сотворил Бог небо и землю.</p>"),
            QStringLiteral("<p>Земля же была безвидна и пуста, и тьма над бездною.</p>"),
            QStringLiteral("<p>И сказал Бог: да будет свет. И стал свет.</p>"),
            QStringLiteral("</body></html>")};
}

// The addresses the view reports for the document's links.
QStringList hrefsOf(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines)
        for (qsizetype at = l.indexOf(QStringLiteral("href=\"")); at >= 0;
             at = l.indexOf(QStringLiteral("href=\""), at + 1)) {
            const qsizetype from = at + 6;
            out << QStringLiteral("file:///lib/shelf/Книга.htm") +
                       l.mid(from, l.indexOf(u'"', from) - from);
        }
    return out;
}

QStringList captions(const QStringList& lines) {
    QStringList out;
    for (const NoteRow& r : noteRows(lines, hrefsOf(lines), kBook))
        out << r.caption;
    return out;
}

} // namespace

TEST(ShelfNote, MadeAroundThePassageAndSavedAsTyped) {
    QStringList lines = book();
    QString anchor;
    ASSERT_EQ(makeNote(lines, QStringLiteral("Земля же была безвидна и пуста, и тьма"), 0, &anchor),
              Made::Note);
    EXPECT_EQ(anchor, QStringLiteral("#Ls1"));
    EXPECT_EQ(lines.mid(3, 4),
              (QStringList{QStringLiteral("<p><a href=\"#Ls1\" name=\"Ls1\"></a></p>"),
                           book().at(3), QStringLiteral("<p>"),
                           QStringLiteral("<!--Земля же была безвидна и пуста, и тьма--></p>")}));
    // Not saved yet: the editor shows nothing.
    EXPECT_TRUE(noteLines(commentOf(lines.at(6))).isEmpty());

    // An empty line in the middle comes back, and saving it unchanged writes the same.
    const QStringList typed{QStringLiteral("одно"), QString(), QStringLiteral("два")};
    ASSERT_TRUE(saveNote(lines, anchor, typed));
    EXPECT_EQ(lines.at(6), QStringLiteral("<!--одно^^^^два^^--></p>"));
    const QStringList shown = noteLines(commentOf(lines.at(6)));
    EXPECT_EQ(shown, typed);
    EXPECT_EQ(editorLines(editorText(shown)), typed);
    const QString before = lines.at(6);
    saveNote(lines, anchor, shown);
    EXPECT_EQ(lines.at(6), before);
    // An empty editor gives an empty comment.
    saveNote(lines, anchor, editorLines(QString()));
    EXPECT_EQ(lines.at(6), QStringLiteral("<!----></p>"));
    EXPECT_EQ(captions(lines), QStringList{QStringLiteral("0,")});

    // A second note on the same passage is refused; an unknown passage makes nothing.
    QStringList again = lines;
    EXPECT_EQ(makeNote(again, QStringLiteral("Земля же была"), 1, nullptr), Made::HasNote);
    EXPECT_EQ(makeNote(again, QStringLiteral("<b>Земля</b>"), 1, nullptr), Made::NoPassage);
    EXPECT_EQ(again, lines);
}

TEST(ShelfNote, OnTheFirstLine) {
    QStringList lines = book();
    QString anchor;
    ASSERT_EQ(makeNote(lines, QStringLiteral("<html>"), 3, &anchor), Made::Note);
    EXPECT_EQ(anchor, QStringLiteral("#Ls4"));
    EXPECT_EQ(findNoteLink(lines, anchor), 0);
    EXPECT_EQ(lines.at(1), book().at(0));
}

// A book that holds the link of the next number already (a note's lines removed by hand) gets
// the next free number: the new note never answers to the old link.
TEST(ShelfNote, NumberTakenByALinkLeftInTheBook) {
    QStringList lines = {QStringLiteral("<p><a href=\"#Ls2\" name=\"Ls2\"></a></p>"),
                         QStringLiteral("<p>Текст</p>"), QStringLiteral("<p>"),
                         QStringLiteral("<p><!--старая^^--></p>"), QStringLiteral("<p>Слово</p>")};
    QString anchor;
    ASSERT_EQ(makeNote(lines, QStringLiteral("Слово"), 1, &anchor), Made::Note);
    EXPECT_EQ(anchor, QStringLiteral("#Ls3"));
    ASSERT_TRUE(saveNote(lines, anchor, {QStringLiteral("новая")}));
    EXPECT_EQ(lines.at(3), QStringLiteral("<p><!--старая^^--></p>"));
    EXPECT_EQ(noteLines(commentOf(lines.at(findNoteLink(lines, anchor) + 3))),
              QStringList{QStringLiteral("новая")});
}

// A selection across lines or holding "-->" must keep the note on its one line.
TEST(ShelfNote, SelectionWithLineBreaksOrCommentEnd) {
    QStringList lines = book();
    QString anchor;
    ASSERT_EQ(makeNote(lines,
                       QStringLiteral("И сказал Бог: да будет свет. И стал свет.\nИ --> был"), 0,
                       &anchor),
              Made::Note);
    EXPECT_EQ(lines.at(7),
              QStringLiteral("<!--И сказал Бог: да будет свет. И стал свет. И --&gt; был--></p>"));
    EXPECT_EQ(lines.size(), book().size() + 3);
    EXPECT_TRUE(noteLines(commentOf(lines.at(7))).isEmpty());
    saveNote(lines, anchor, {QStringLiteral("a --> b")});
    EXPECT_EQ(lines.at(7), QStringLiteral("<!--a --&gt; b^^--></p>"));
    EXPECT_EQ(noteLines(commentOf(lines.at(7))), QStringList{QStringLiteral("a --> b")});
}

// #Ls1 and #Ls12 are found, saved and deleted each on its own.
TEST(ShelfNote, NumbersSharingAPrefix) {
    QStringList lines = book();
    QString one, twelve;
    makeNote(lines, QStringLiteral("И сказал Бог"), 11, &twelve);
    makeNote(lines, QStringLiteral("В начале"), 0, &one);
    ASSERT_EQ(one, QStringLiteral("#Ls1"));
    ASSERT_EQ(twelve, QStringLiteral("#Ls12"));
    ASSERT_LT(findNoteLink(lines, one), findNoteLink(lines, twelve));
    saveNote(lines, twelve, {QStringLiteral("двенадцать")});
    saveNote(lines, one, {QStringLiteral("один")});
    EXPECT_EQ(commentOf(lines.at(findNoteLink(lines, twelve) + 3)), QStringLiteral("двенадцать^^"));
    EXPECT_EQ(commentOf(lines.at(findNoteLink(lines, one) + 3)), QStringLiteral("один^^"));
    // Links in document order: #Ls1 is link 0, #Ls12 link 1.
    EXPECT_EQ(captions(lines),
              (QStringList{QStringLiteral("0,один^^"), QStringLiteral("1,двенадцать^^")}));

    ASSERT_TRUE(deleteNote(lines, one));
    EXPECT_EQ(findNoteLink(lines, one), -1);
    EXPECT_EQ(commentOf(lines.at(findNoteLink(lines, twelve) + 3)), QStringLiteral("двенадцать^^"));
    EXPECT_EQ(captions(lines), QStringList{QStringLiteral("1,двенадцать^^")});
    EXPECT_FALSE(deleteNote(lines, one));
    EXPECT_FALSE(saveNote(lines, one, {QStringLiteral("x")}));
}

// A deleted note leaves its link, so the passage takes a new note with a larger number.
TEST(ShelfNote, DeleteThenMakeAgain) {
    QStringList lines = book();
    QString first;
    makeNote(lines, QStringLiteral("В начале"), 0, &first);
    ASSERT_TRUE(deleteNote(lines, first));
    QStringList want = book();
    want.insert(2, QStringLiteral("<p><a href=\"#L1\" name=\"Ls1\"></a></p>"));
    EXPECT_EQ(lines, want);
    const int links = int(hrefsOf(lines).size());
    QString second;
    ASSERT_EQ(makeNote(lines, QStringLiteral("В начале"), links, &second), Made::Note);
    EXPECT_EQ(second, QStringLiteral("#Ls2"));
    EXPECT_EQ(captions(lines), QStringList{QStringLiteral("1,В начале")});
}

TEST(ShelfBookmark, SetThenMovedWithoutASecondLink) {
    QStringList lines = book();
    ASSERT_TRUE(setBookmark(lines, QStringLiteral("Земля же была")));
    EXPECT_EQ(lines.at(1), kBookmarkLink);
    EXPECT_EQ(
        lines.at(4),
        QStringLiteral(
            "<p><a name=\"Закладка\"></a>Земля же была безвидна и пуста, и тьма над бездною.</p>"));
    ASSERT_TRUE(setBookmark(lines, QStringLiteral("да будет свет")));
    EXPECT_EQ(lines.count(kBookmarkLink), 1);
    EXPECT_EQ(lines.at(4), book().at(3));
    EXPECT_EQ(lines.at(5),
              QStringLiteral(
                  "<p>И сказал Бог: <a name=\"Закладка\"></a>да будет свет. И стал свет.</p>"));
    EXPECT_EQ(lines.size(), book().size() + 1);
    // A passage not in the file: the old target is gone, nothing to save.
    EXPECT_FALSE(setBookmark(lines, QStringLiteral("нет такого")));
    EXPECT_FALSE(lines.join(u'\n').contains(kBookmarkTarget));
}

// A passage that the bookmark's own link also holds is marked in the text, never in the link.
TEST(ShelfBookmark, NeverInsideItsLink) {
    QStringList lines = {QStringLiteral("<p>Заметка</p>"), QStringLiteral("<p>Слово > слово</p>")};
    ASSERT_TRUE(setBookmark(lines, QStringLiteral(">")));
    EXPECT_EQ(lines.at(1), kBookmarkLink);
    EXPECT_EQ(lines.at(2),
              QStringLiteral("<p") + kBookmarkTarget + QStringLiteral(">Слово > слово</p>"));
    lines = {QStringLiteral("<p>x</p>"), QStringLiteral("<a href=\"#Закладка\"></a> Закладка")};
    ASSERT_TRUE(setBookmark(lines, QStringLiteral("Закладка")));
    EXPECT_EQ(lines.at(1), QStringLiteral("<a href=\"#Закладка\"></a> ") + kBookmarkTarget +
                               QStringLiteral("Закладка"));
}

TEST(ShelfExport, EveryCommentWithItsLines) {
    QStringList lines = book();
    const QString label = QStringLiteral("  Книга");
    // No notes: the heading, the book's own comment, the closing lines.
    EXPECT_EQ(exportLines(lines, label, QStringLiteral("6 декабря 2026")),
              (QStringList{QStringLiteral("Заметки по книге:  Книга"), QString(),
                           QStringLiteral("Текст: "), QStringLiteral("Автор"),
                           QStringLiteral("Комментарий: "), QStringLiteral("Dedeved-5"),
                           QStringLiteral("6 декабря 2026")}));
    QString anchor;
    makeNote(lines, QStringLiteral("В начале"), 0, &anchor);
    saveNote(lines, anchor, {QStringLiteral("первая"), QStringLiteral("вторая")});
    const QStringList out = exportLines(lines, label, QStringLiteral("6 декабря 2026"));
    EXPECT_EQ(out.mid(5, 6),
              (QStringList{QString(), QStringLiteral("Текст: "), QStringLiteral("первая^^вторая^^"),
                           QStringLiteral("Комментарий: "), QStringLiteral("первая"),
                           QStringLiteral("вторая")}));
    EXPECT_EQ(exportFileName(label), QStringLiteral("Заметки по книге  Книга.txt"));
    EXPECT_EQ(exportFileName(QStringLiteral("  Да/Нет")),
              QStringLiteral("Заметки по книге  Да_Нет.txt"));
}

TEST(Shelf, NamesFromTitles) {
    const std::pair<const char*, const char*> cases[] = {
        {"12. Псалтирь", "Псалтирь"},
        {"1. Бытие", "1. Бытие"},
        {"Бытие", "Бытие"},
        {"Да/Нет", ""},
        {"Что? Где?", ""},
        {"12. ../../x", ""},
        {"a\\b", ""},
        {"Ответ: \"да\"", ""},
    };
    for (const auto& [title, name] : cases) {
        EXPECT_EQ(shelfName(QString::fromUtf8(title)), QString::fromUtf8(name)) << title;
    }
    // A NUL would cut the file name short.
    EXPECT_EQ(shelfName(QStringLiteral("Бытие") + QChar(0) + u'x'), QString());
}

// Copying again replaces the copy; the old one, with its notes, goes to the trash.
TEST(Shelf, CopyAgainSendsTheOldCopyToTheTrash) {
    TempLibrary lib;
    // The trash of a home in the temp folder.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    lib.mkdir(QStringLiteral("share"));
    qputenv("HOME", QFile::encodeName(lib.root()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(lib.path(QStringLiteral("share"))));
    const QString source = lib.write(QStringLiteral("01,К/02,Р/b.htm"), "<title>b</title>");
    const QString shelf = lib.path(QStringLiteral("shelf"));
    const QString copy = copyToShelf(shelf, QStringLiteral("12. Псалтирь"), source);
    EXPECT_EQ(copy, shelf + QStringLiteral("/Псалтирь.htm"));
    lib.write(QStringLiteral("shelf/Псалтирь.htm"), "<title>b</title>\r\n<!--note-->");
    EXPECT_EQ(copyToShelf(shelf, QStringLiteral("12. Псалтирь"), source), copy);
    EXPECT_EQ(lib.read(QStringLiteral("shelf/Псалтирь.htm")), "<title>b</title>");
    const QStringList trashed =
        QDir(lib.path(QStringLiteral("share/Trash/files"))).entryList(QDir::Files);
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_EQ(lib.read(QStringLiteral("share/Trash/files/") + trashed.at(0)),
              "<title>b</title>\r\n<!--note-->");
    EXPECT_EQ(shelfBooks(shelf), QStringList{QStringLiteral("Псалтирь.htm")});
    // A title that cannot be a file name writes nothing anywhere.
    EXPECT_TRUE(copyToShelf(shelf, QStringLiteral("../b"), source).isEmpty());
    EXPECT_FALSE(lib.exists(QStringLiteral("b.htm")));
    qputenv("HOME", oldHome);
    if (oldData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}
