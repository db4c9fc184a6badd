// The notes on disk: titles from file names, the diary title, typed names that must stay in
// their folder, renames onto other notes, dropping notes on a folder, the date stamp.
#include "NotesStore.h"
#include "TempLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace NotesStore;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

TEST(NotesStore, TitlesAreCutAtTheFirstFullStop) {
    TempLibrary lib;
    lib.write(QStringLiteral("notes/З/a.b.txt"), "x");
    lib.write(QStringLiteral("notes/З/Гл. 3.txt"), "y");
    lib.write(QStringLiteral("notes/З/other.htm"), "z");
    QList<Note> notes = listNotes(lib.path(QStringLiteral("notes/З")));
    std::sort(notes.begin(), notes.end(),
              [](const Note& a, const Note& b) { return a.title < b.title; });
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0).title, QStringLiteral("a"));
    EXPECT_EQ(notes.at(0).path, lib.path(QStringLiteral("notes/З/a.b.txt")));
    EXPECT_EQ(notes.at(1).title, QStringLiteral("Гл"));
}

TEST(NotesStore, DiaryTitleAndDateStamp) {
    EXPECT_EQ(diaryTitle(QDate(2026, 12, 6), QStringLiteral("6 декабря 2026")),
              QStringLiteral("(26-12-06) 6 декабря 2026"));
    EXPECT_EQ(dateStamp(QDateTime(QDate(2026, 12, 6), QTime(10, 15, 42)),
                        QLocale(QLocale::Russian, QLocale::Russia)),
              QStringLiteral("06.12.2026 10:15"));
}

TEST(NotesStore, NamesThatLeaveTheirFolderAreRefused) {
    for (const char* name : {"a/b", "..\\x", "..", ".", "/", "\\"})
        EXPECT_FALSE(isSafeName(QString::fromUtf8(name))) << name;
    for (const char* name : {"Новая заметка", "a.b", "...", "..a", "(26-12-06) 6 декабря 2026"})
        EXPECT_TRUE(isSafeName(QString::fromUtf8(name)))
            << name; // A NUL cuts the name short on its way to the system: a rename would lose the
                     // ".txt".
    TempLibrary lib;
    const QString note = lib.write(QStringLiteral("a.txt"), "x\r\n");
    QString moved;
    EXPECT_FALSE(isSafeName(QStringLiteral("b") + QChar(0) + u'c'));
    EXPECT_EQ(renameNote(note, QStringLiteral("b") + QChar(0) + u'c', &moved), Renamed::Unsafe);
    EXPECT_EQ(listNotes(lib.root()), (QList<Note>{{QStringLiteral("a"), note}}));
    // A title starting with ":" is a name like any other, in its folder.
    const QString colon = notePath(lib.root(), QStringLiteral(":b"));
    EXPECT_EQ(colon, lib.path(QStringLiteral(":b.txt")));
    writeNote(colon, {QStringLiteral("x")});
    ASSERT_EQ(renameNote(colon, QStringLiteral(":c"), &moved), Renamed::Done);
    EXPECT_EQ(moved, lib.path(QStringLiteral(":c.txt")));
    EXPECT_EQ(listNotes(lib.root()).size(), 2);
    EXPECT_TRUE(listNotes(lib.root()).contains(Note{QStringLiteral(":c"), moved}));
}

TEST(NotesStore, EditorTextAndFileLines) {
    EXPECT_TRUE(textLines(QString()).isEmpty());
    EXPECT_EQ(textLines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(linesText({"a", "", "b"}), QStringLiteral("a\n\nb"));
    TempLibrary lib;
    const QString path = lib.path(QStringLiteral("n.txt"));
    writeNote(path, textLines(QStringLiteral("Привет\nмир")));
    EXPECT_EQ(lib.read(QStringLiteral("n.txt")),
              QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0\r\n"));
    // A note deleted meanwhile is not recreated by a save.
    QFile::remove(path);
    EXPECT_FALSE(saveNote(path, {"x"}));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(NotesStore, RenameOntoAnotherNoteTouchesNothing) {
    TempLibrary lib;
    const QString a = lib.write(QStringLiteral("З/a.txt"), "A");
    lib.write(QStringLiteral("З/b.txt"), "B");
    QString renamed;
    EXPECT_EQ(renameNote(a, QStringLiteral("b"), &renamed), Renamed::Exists);
    EXPECT_EQ(renameNote(a, QStringLiteral("../b"), &renamed), Renamed::Unsafe);
    EXPECT_EQ(lib.read(QStringLiteral("З/a.txt")), "A");
    EXPECT_EQ(lib.read(QStringLiteral("З/b.txt")), "B");
    EXPECT_FALSE(lib.exists(QStringLiteral("b.txt")));
    EXPECT_EQ(renameNote(a, QStringLiteral("c"), &renamed), Renamed::Done);
    EXPECT_EQ(renamed, lib.path(QStringLiteral("З/c.txt")));
    EXPECT_EQ(lib.read(QStringLiteral("З/c.txt")), "A");
    EXPECT_FALSE(lib.exists(QStringLiteral("З/a.txt")));
    // The same title again is no change.
    EXPECT_EQ(renameNote(renamed, QStringLiteral("c"), &renamed), Renamed::Done);
    EXPECT_EQ(lib.read(QStringLiteral("З/c.txt")), "A");
}

// Without Ctrl a drop copies and replaces a note of that name; with Ctrl it moves, and a note
// of that name in the target stops the move.
TEST(NotesStore, DropCopiesOrMoves) {
    TempLibrary lib;
    const QString a = lib.write(QStringLiteral("З/a.txt"), "A");
    const QString b = lib.write(QStringLiteral("З/b.txt"), "B");
    lib.write(QStringLiteral("Д/a.txt"), "old");
    const QString target = lib.path(QStringLiteral("Д"));

    dropNotes({a, b}, target, false);
    EXPECT_EQ(lib.read(QStringLiteral("Д/a.txt")), "A");
    EXPECT_EQ(lib.read(QStringLiteral("Д/b.txt")), "B");
    EXPECT_TRUE(lib.exists(QStringLiteral("З/a.txt")));
    EXPECT_TRUE(lib.exists(QStringLiteral("З/b.txt")));

    const QString c = lib.write(QStringLiteral("З/c.txt"), "C");
    lib.write(QStringLiteral("Д/a.txt"), "other");
    dropNotes({a, c}, target, true);
    EXPECT_EQ(lib.read(QStringLiteral("Д/a.txt")), "other");
    EXPECT_EQ(lib.read(QStringLiteral("З/a.txt")), "A");
    EXPECT_EQ(lib.read(QStringLiteral("Д/c.txt")), "C");
    EXPECT_FALSE(lib.exists(QStringLiteral("З/c.txt")));
    // Onto its own folder nothing changes.
    dropNotes({b}, lib.path(QStringLiteral("З")), false);
    dropNotes({b}, lib.path(QStringLiteral("З")), true);
    EXPECT_EQ(lib.read(QStringLiteral("З/b.txt")), "B");
}
