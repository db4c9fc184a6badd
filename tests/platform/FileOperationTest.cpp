/*
 * Tests FileOperation's copy, move, rename and delete on a scratch library built by fill,
 * comparing whole trees from listing with kStart as changed by with. TestUi stands in for the
 * user: it records each confirmation question, answers from a queue, counts progress and finished
 * calls, and can refuse one chosen progress call to cancel. The Transfers cases run once through
 * runQuiet and once through run with a TestUi and expect the same tree both times. The remaining
 * tests check the Done, Failed and Aborted results, and that failures found before any work leave
 * the tree as it was. They also cover trash handling under a redirected HOME and XDG_DATA_HOME,
 * links, moves across file systems, and keeping each file's mode and time.
 */
#include "FileOperation.h"
#include "FileOperationDialogs.h"
#include "ScriptedDialogs.h"
#include "TempLibrary.h"
#include "Trash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Op = FileOperation::Op;

// Every entry under a folder, sorted: "name/" for a folder, "name=content" for a file.
QStringList listing(const QString& root) {
    QStringList out;
    // Hidden brings in dot-files such as ".hid", and Subdirectories walks the whole tree, so one
    // list describes everything under root.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Paths are made relative to root so the result can be compared with kStart wherever the
        // temporary library was created.
        const QString rel = QDir(root).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir()) {
            out << rel + u'/';
        } else {
            QFile f(it.filePath());
            f.open(QIODevice::ReadOnly);
            // Content is read as Latin-1, so each byte maps to one character and a file's bytes
            // appear after "=" as they are.
            out << rel + u'=' + QString::fromLatin1(f.readAll());
        }
    }
    // Sorting makes the comparison independent of the iteration order; for example "src/" sorts
    // before "src/.hid=H" because it is a prefix of it.
    out.sort();
    return out;
}

// The library every case starts from.
void fill(const TempLibrary& lib) {
    // src holds a hidden file and a subfolder so tests can see whether hidden entries and
    // recursion are handled; dst is an empty target; old shares the names "a.txt" and "sub" with
    // src so that copying into it collides.
    lib.write(QStringLiteral("src/a.txt"), "A");
    lib.write(QStringLiteral("src/.hid"), "H");
    lib.write(QStringLiteral("src/sub/b.txt"), "B");
    lib.mkdir(QStringLiteral("dst"));
    lib.write(QStringLiteral("old/a.txt"), "old");
    lib.write(QStringLiteral("old/sub/c.txt"), "C");
}

// kStart is exactly what listing gives right after fill; a tree equal to it proves an operation
// changed nothing.
const QStringList kStart = {QStringLiteral("dst/"),
                            QStringLiteral("old/"),
                            QStringLiteral("old/a.txt=old"),
                            QStringLiteral("old/sub/"),
                            QStringLiteral("old/sub/c.txt=C"),
                            QStringLiteral("src/"),
                            QStringLiteral("src/.hid=H"),
                            QStringLiteral("src/a.txt=A"),
                            QStringLiteral("src/sub/"),
                            QStringLiteral("src/sub/b.txt=B")};

// Builds an expected tree: each entry in drop is removed first, then add is appended and the whole
// is sorted to match listing. For example, with(kStart, {"dst/a.txt=A"}, {"src/a.txt=A"}) is
// kStart without "src/a.txt=A" and with "dst/a.txt=A".
QStringList with(QStringList list, const QStringList& add, const QStringList& drop = {}) {
    for (const QString& d : drop)
        list.removeAll(d);
    list += add;
    list.sort();
    return list;
}

// Answers confirmations from a queue (an empty queue says yes) and can cancel the progress.
struct TestUi : FileOperation::Ui {
    // Taken from the front by confirm; for example {false} refuses the first question, and every
    // question after the queue empties is answered yes.
    QList<bool> answers;
    QStringList questions;
    // Zero-based index of the progress call that returns false; the value -1 never matches, so by
    // default nothing is cancelled.
    int cancelAtCall = -1;
    int progressCalls = 0;
    int finishedCalls = 0;
    bool confirm(const QString& question) override {
        questions << question;
        return answers.isEmpty() || answers.takeFirst();
    }
    bool progress(int done, int total, const QString&) override {
        EXPECT_GE(done, 0);
        // done must stay below total: each report comes before an item is finished, never with
        // done equal to total.
        EXPECT_LT(done, total);
        // The count is compared before it is incremented. With cancelAtCall 2, calls 0 and 1
        // return true, call 2 returns false, and progressCalls ends at 3.
        return progressCalls++ != cancelAtCall;
    }
    void finished() override { ++finishedCalls; }
};

// added and removed are listing entries applied to kStart through with to give the tree expected
// after the operation.
struct TransferCase {
    const char* name;
    Op op;
    QStringList sources; // relative; a list of several paths or "folder/*.*"
    QString target;
    QStringList added;
    QStringList removed;
};

class Transfers : public ::testing::TestWithParam<TransferCase> {};

TEST_P(Transfers, QuietAndInteractiveGiveTheSameTree) {
    const TransferCase& c = GetParam();
    // Each pass gets a fresh TempLibrary, so the quiet and interactive runs start from identical
    // trees and must end in identical ones.
    for (const bool interactive : {false, true}) {
        TempLibrary lib;
        fill(lib);
        QStringList sources;
        for (const QString& s : c.sources)
            sources << lib.path(s);
        TestUi ui;
        // (Deleting for good here: the trash has its own tests, in a home of their own.)
        const int r = interactive ? FileOperation::run(c.op, sources, lib.path(c.target), ui, false)
                                  : FileOperation::runQuiet(c.op, sources, lib.path(c.target));
        // The case name is streamed into each expectation so a failure shows which parameter set
        // broke.
        EXPECT_EQ(r, FileOperation::Done) << c.name;
        EXPECT_EQ(listing(lib.root()), with(kStart, c.added, c.removed)) << c.name;
        if (interactive) {
            // Nothing was in the way; a delete asks once.
            EXPECT_EQ(ui.questions.size(), c.op == Op::Delete ? 1 : 0) << c.name;
            // An interactive run must report progress at least once and call finished exactly
            // once.
            EXPECT_GT(ui.progressCalls, 0) << c.name;
            EXPECT_EQ(ui.finishedCalls, 1) << c.name;
        }
    }
}

// A "*.*" source means the folder's contents, hidden ones included, while the folder itself stays;
// this is why "delete the contents" still keeps "old/". A target that does not exist becomes the
// new name, and missing parent folders are created.
INSTANTIATE_TEST_SUITE_P(
    FileOperation, Transfers,
    ::testing::Values(
        TransferCase{"file into a folder", Op::Copy, {"src/a.txt"}, "dst", {"dst/a.txt=A"}, {}},
        TransferCase{
            "file to a new name", Op::Copy, {"src/a.txt"}, "dst/z.txt", {"dst/z.txt=A"}, {}},
        TransferCase{"file to a name in a new folder",
                     Op::Copy,
                     {"src/a.txt"},
                     "new/z.txt",
                     {"new/", "new/z.txt=A"},
                     {}},
        TransferCase{"folder into a folder",
                     Op::Copy,
                     {"src/sub"},
                     "dst",
                     {"dst/sub/", "dst/sub/b.txt=B"},
                     {}},
        TransferCase{"folder to a new name",
                     Op::Copy,
                     {"src"},
                     "copy",
                     {"copy/", "copy/.hid=H", "copy/a.txt=A", "copy/sub/", "copy/sub/b.txt=B"},
                     {}},
        TransferCase{"contents into a new folder",
                     Op::Copy,
                     {"src/*.*"},
                     "new",
                     {"new/", "new/.hid=H", "new/a.txt=A", "new/sub/", "new/sub/b.txt=B"},
                     {}},
        TransferCase{
            "contents with backslashes", Op::Copy, {"src\\sub\\*.*"}, "dst", {"dst/b.txt=B"}, {}},
        TransferCase{"a list into a folder",
                     Op::Copy,
                     {"src/a.txt", "src/sub"},
                     "dst",
                     {"dst/a.txt=A", "dst/sub/", "dst/sub/b.txt=B"},
                     {}},
        TransferCase{
            "move a file", Op::Move, {"src/a.txt"}, "dst", {"dst/a.txt=A"}, {"src/a.txt=A"}},
        TransferCase{"move a folder to a new name",
                     Op::Move,
                     {"src/sub"},
                     "dst/moved",
                     {"dst/moved/", "dst/moved/b.txt=B"},
                     {"src/sub/", "src/sub/b.txt=B"}},
        TransferCase{"move the contents",
                     Op::Move,
                     {"src/*.*"},
                     "dst",
                     {"dst/.hid=H", "dst/a.txt=A", "dst/sub/", "dst/sub/b.txt=B"},
                     {"src/.hid=H", "src/a.txt=A", "src/sub/", "src/sub/b.txt=B"}},
        TransferCase{"rename a file",
                     Op::Rename,
                     {"src/a.txt"},
                     "src/r.txt",
                     {"src/r.txt=A"},
                     {"src/a.txt=A"}},
        TransferCase{"rename a folder",
                     Op::Rename,
                     {"src/sub"},
                     "src/Раздел",
                     {"src/Раздел/", "src/Раздел/b.txt=B"},
                     {"src/sub/", "src/sub/b.txt=B"}},
        TransferCase{"delete the contents",
                     Op::Delete,
                     {"old/*.*"},
                     "",
                     {},
                     {"old/a.txt=old", "old/sub/", "old/sub/c.txt=C"}}),
    [](const auto& info) {
        // Spaces become underscores because gtest parameter names may only hold letters, digits
        // and underscores.
        QString n = QString::fromUtf8(info.param.name);
        n.replace(u' ', u'_');
        return n.toStdString();
    });

// A bare name with no slash as the rename target renames the item within its own folder, so
// src/sub becomes src/Раздел.
TEST(FileOperation, RenameByNameAlone) {
    TempLibrary lib;
    fill(lib);
    EXPECT_EQ(FileOperation::runQuiet(Op::Rename, {lib.path(QStringLiteral("src/sub"))},
                                      QStringLiteral("Раздел")),
              FileOperation::Done);
    EXPECT_TRUE(lib.exists(QStringLiteral("src/Раздел/b.txt")));
}

// A backslash in a name is a character of the name (a theme folder "a\b"); only a pattern's
// "\*.*" is read the Windows way.
TEST(FileOperation, BackslashIsPartOfAName) {
    TempLibrary lib;
    // The component "a\..\b" is one folder name with literal backslashes, not a walk up to the
    // parent.
    const QString theme = lib.root() + QStringLiteral("/themes/a\\..\\b/styles");
    ASSERT_TRUE(QDir().mkpath(theme));
    QFile css(theme + QStringLiteral("/x.css"));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly) && css.write("X") == 1);
    css.close();
    // This decoy holds "wrong": if the backslashes were read as separators, "a\..\b" would resolve
    // to "b" and this file would be copied instead.
    lib.write(QStringLiteral("themes/b/styles/x.css"), "wrong");
    lib.mkdir(QStringLiteral("work"));
    EXPECT_EQ(FileOperation::runQuiet(Op::Copy, {theme}, lib.path(QStringLiteral("work"))),
              FileOperation::Done);
    // The source is the styles folder itself, so it lands as work/styles.
    EXPECT_EQ(lib.read(QStringLiteral("work/styles/x.css")), QByteArray("X"));
    // Here "\*.*" ends the path, so the backslash is read as a separator: the contents of themes/b
    // go into the new folder "all".
    EXPECT_EQ(FileOperation::runQuiet(Op::Copy, {lib.root() + QStringLiteral("/themes/b\\*.*")},
                                      lib.path(QStringLiteral("all"))),
              FileOperation::Done);
    EXPECT_EQ(lib.read(QStringLiteral("all/styles/x.css")), QByteArray("wrong"));
}

TEST(FileOperation, QuietCopyAndMoveOverwrite) {
    TempLibrary lib;
    fill(lib);
    // Copying src's contents into old merges the two trees without asking anything.
    EXPECT_EQ(FileOperation::runQuiet(Op::Copy, {lib.path(QStringLiteral("src/*.*"))},
                                      lib.path(QStringLiteral("old"))),
              FileOperation::Done);
    // Merged: the old file replaced, the others kept.
    EXPECT_EQ(
        listing(lib.path(QStringLiteral("old"))),
        (QStringList{QStringLiteral(".hid=H"), QStringLiteral("a.txt=A"), QStringLiteral("sub/"),
                     QStringLiteral("sub/b.txt=B"), QStringLiteral("sub/c.txt=C")}));
    // A new content for src/a.txt makes the replacement visible below.
    lib.write(QStringLiteral("src/a.txt"), "newer");
    // Moving a file onto an existing file path replaces that file and removes the source.
    EXPECT_EQ(FileOperation::runQuiet(Op::Move, {lib.path(QStringLiteral("src/a.txt"))},
                                      lib.path(QStringLiteral("old/a.txt"))),
              FileOperation::Done);
    EXPECT_EQ(lib.read(QStringLiteral("old/a.txt")), QByteArray("newer"));
    EXPECT_FALSE(lib.exists(QStringLiteral("src/a.txt")));
}

TEST(FileOperation, InteractiveAsksBeforeReplacing) {
    for (const Op op : {Op::Copy, Op::Move}) {
        TempLibrary lib;
        fill(lib);
        TestUi no;
        // Refusing the only question must abort the whole operation with nothing changed, as the
        // next checks show.
        no.answers = {false};
        EXPECT_EQ(FileOperation::run(op, {lib.path(QStringLiteral("src/a.txt"))},
                                     lib.path(QStringLiteral("old")), no),
                  FileOperation::Aborted);
        ASSERT_EQ(no.questions.size(), 1);
        EXPECT_TRUE(no.questions[0].startsWith(QStringLiteral("Файл «a.txt» уже есть в папке")));
        EXPECT_EQ(listing(lib.root()), kStart); // nothing changed
        // finished is still called once on an aborted run.
        EXPECT_EQ(no.finishedCalls, 1);

        // An empty answer queue says yes to every question.
        TestUi yes;
        EXPECT_EQ(FileOperation::run(op, {lib.path(QStringLiteral("src/*.*"))},
                                     lib.path(QStringLiteral("old")), yes),
                  FileOperation::Done);
        // ".hid" does not collide, so only "a.txt" and the folder "sub" are asked about; the
        // folder merge is one question, not one per file in it.
        EXPECT_EQ(yes.questions.size(), 2); // the file and the folder "sub"
        EXPECT_EQ(lib.read(QStringLiteral("old/a.txt")), QByteArray("A"));
        EXPECT_EQ(lib.read(QStringLiteral("old/sub/c.txt")), QByteArray("C"));
        EXPECT_EQ(lib.read(QStringLiteral("old/sub/b.txt")), QByteArray("B"));
        // After the merge a Move has removed src/sub, while a Copy keeps it.
        EXPECT_EQ(lib.exists(QStringLiteral("src/sub")), op == Op::Copy);
    }
}

// Every case must return Failed, leave the tree equal to kStart, and ask no question, in both the
// quiet and the interactive run.
TEST(FileOperation, FailuresGiveTwoAndChangeNothingWhenFoundFirst) {
    struct Case {
        const char* name;
        Op op;
        QStringList sources;
        QString target;
    };
    const Case cases[] = {
        {"missing source", Op::Copy, {"src/none.txt"}, "dst"},
        {"one missing source in a list", Op::Copy, {"src/a.txt", "src/none.txt"}, "dst"},
        {"contents of a missing folder", Op::Copy, {"none/*.*"}, "dst"},
        {"target below a file", Op::Copy, {"src/a.txt", "src/sub"}, "src/a.txt/x"},
        {"single source below a file", Op::Copy, {"src/sub"}, "src/a.txt/x/y"},
        {"folder into itself", Op::Copy, {"src"}, "src/sub"},
        {"move folder into itself", Op::Move, {"src"}, "src/sub/deeper"},
        {"file onto itself", Op::Copy, {"src/a.txt"}, "src/a.txt"},
        {"move contents into the same folder", Op::Move, {"src/*.*"}, "src"},
        {"rename missing", Op::Rename, {"src/none"}, "x"},
        {"rename onto an existing name", Op::Rename, {"src/a.txt"}, "src/sub"},
        {"rename two", Op::Rename, {"src/a.txt", "old/a.txt"}, "x"},
        {"delete missing", Op::Delete, {"src/none"}, ""},
        {"delete a list with a missing item", Op::Delete, {"src/a.txt", "src/none"}, ""},
        {"no target", Op::Copy, {"src/a.txt"}, ""},
        {"folder onto a file", Op::Copy, {"src/sub"}, "old/a.txt"},
        {"folder into itself through a link", Op::Copy, {"src"}, "link/new/x"},
    };
    for (const Case& c : cases) {
        for (const bool interactive : {false, true}) {
            TempLibrary lib;
            fill(lib);
            // "link" points at src, so "folder into itself through a link" reaches src/new/x only
            // through it.
            QFile::link(lib.path(QStringLiteral("src")), lib.path(QStringLiteral("link")));
            QStringList sources;
            for (const QString& s : c.sources)
                sources << lib.path(s);
            // An empty target stays a null string, a bare rename name stays relative, and every
            // other target is made absolute inside the library.
            const QString target = c.target.isEmpty() ? QString()
                                   : c.op == Op::Rename && !c.target.contains(u'/')
                                       ? c.target
                                       : lib.path(c.target);
            TestUi ui;
            const int r = interactive ? FileOperation::run(c.op, sources, target, ui, false)
                                      : FileOperation::runQuiet(c.op, sources, target);
            EXPECT_EQ(r, FileOperation::Failed) << c.name;
            // The link is removed before the listing, since it is not part of kStart and would
            // otherwise appear as "link/".
            QFile::remove(lib.path(QStringLiteral("link")));
            EXPECT_EQ(listing(lib.root()), kStart) << c.name;
            // Even interactively no confirmation may come, because the failure is found before
            // anything is asked.
            EXPECT_TRUE(ui.questions.isEmpty()) << c.name;
        }
    }
}

TEST(FileOperation, FailureHalfWayIsNotReportedAsSuccess) {
    for (const Op op : {Op::Copy, Op::Move}) {
        TempLibrary lib;
        fill(lib);
        // Deep in the merged folder a folder stands where a file has to go; ".hid" and "a.txt"
        // go through first.
        lib.mkdir(QStringLiteral("old/sub/b.txt"));
        // The run must return Failed even though part of the work was done.
        EXPECT_EQ(FileOperation::runQuiet(op, {lib.path(QStringLiteral("src/*.*"))},
                                          lib.path(QStringLiteral("old"))),
                  FileOperation::Failed);
        // "a.txt" went through before the failure, so old/a.txt already holds the new content.
        EXPECT_EQ(lib.read(QStringLiteral("old/a.txt")), QByteArray("A"));
        EXPECT_TRUE(QFileInfo(lib.path(QStringLiteral("old/sub/b.txt"))).isDir());
        // Even for a Move, the file that could not be placed stays in the source.
        EXPECT_EQ(lib.read(QStringLiteral("src/sub/b.txt")), QByteArray("B"));
    }
}

TEST(FileOperation, CancelledProgressGivesOneAndKeepsWhatWasDone) {
    TempLibrary lib;
    fill(lib);
    TestUi ui;
    // Progress calls 0 and 1 (".hid" and "a.txt") are allowed and call 2 ("sub") is refused, so
    // the items go in sorted order and the run is Aborted after three calls.
    ui.cancelAtCall = 2;
    EXPECT_EQ(FileOperation::run(Op::Copy, {lib.path(QStringLiteral("src/*.*"))},
                                 lib.path(QStringLiteral("dst")), ui),
              FileOperation::Aborted);
    EXPECT_EQ(ui.progressCalls, 3);
    EXPECT_EQ(ui.finishedCalls, 1);
    // ".hid" and "a.txt" were copied, "sub" was not.
    EXPECT_EQ(listing(lib.path(QStringLiteral("dst"))),
              (QStringList{QStringLiteral(".hid=H"), QStringLiteral("a.txt=A")}));
}

// The desktop trash is looked for under $XDG_DATA_HOME when the item is on the home's disk.
class TrashTest : public ::testing::Test {
protected:
    // HOME becomes the library root and XDG_DATA_HOME its share folder, so the trash is created
    // under share/Trash inside the temporary tree.
    void SetUp() override {
        home_ = qgetenv("HOME");
        data_ = qgetenv("XDG_DATA_HOME");
        // Kept apart from data_ because qgetenv gives an empty value both for an unset variable
        // and for an empty one; TearDown unsets it if it was unset.
        hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(lib.root()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(lib.path(QStringLiteral("share"))));
        // fill runs after the environment is redirected; lib, a member, already exists when SetUp
        // runs.
        fill(lib);
    }
    void TearDown() override {
        qputenv("HOME", home_);
        if (hadData_)
            qputenv("XDG_DATA_HOME", data_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QStringList trashed() {
        // Lists the names moved to the trash, hidden ones included, sorted by name by default.
        return QDir(lib.path(QStringLiteral("share/Trash/files")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Shared by the tests so they can build paths inside the same library that HOME points to.
    TempLibrary lib;

private:
    QByteArray home_, data_;
    bool hadData_ = false;
};

TEST_F(TrashTest, InteractiveDeleteAsksAndMovesToTheTrash) {
    TestUi ui;
    // With the fifth argument omitted, deletion goes to the trash and asks one question that
    // counts the items, here 2.
    EXPECT_EQ(FileOperation::run(
                  Op::Delete,
                  {lib.path(QStringLiteral("src/a.txt")), lib.path(QStringLiteral("src/sub"))}, {},
                  ui),
              FileOperation::Done);
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Переместить эти объекты (2) в корзину?")});
    EXPECT_FALSE(lib.exists(QStringLiteral("src/a.txt")));
    EXPECT_FALSE(lib.exists(QStringLiteral("src/sub")));
    EXPECT_EQ(trashed(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub")}));
    EXPECT_EQ(lib.read(QStringLiteral("share/Trash/files/sub/b.txt")), QByteArray("B"));
    // Each trashed item also gets a ".trashinfo" record under share/Trash/info.
    EXPECT_TRUE(lib.exists(QStringLiteral("share/Trash/info/a.txt.trashinfo")));
}

TEST_F(TrashTest, ShiftDeletesForGoodAndNoKeepsEverything) {
    TestUi no;
    no.answers = {false};
    // Refusing the trash question gives Aborted and leaves the file in place.
    EXPECT_EQ(FileOperation::run(Op::Delete, {lib.path(QStringLiteral("src/a.txt"))}, {}, no),
              FileOperation::Aborted);
    EXPECT_EQ(no.questions, QStringList{QStringLiteral("Переместить «a.txt» в корзину?")});
    EXPECT_TRUE(lib.exists(QStringLiteral("src/a.txt")));

    TestUi yes;
    // Passing false as the fifth argument deletes for good: the question changes to the
    // permanent-delete one and nothing reaches the trash.
    EXPECT_EQ(FileOperation::run(Op::Delete, {lib.path(QStringLiteral("src"))}, {}, yes, false),
              FileOperation::Done);
    EXPECT_EQ(yes.questions, QStringList{QStringLiteral("Удалить «src» безвозвратно?")});
    EXPECT_FALSE(lib.exists(QStringLiteral("src")));
    EXPECT_TRUE(trashed().isEmpty());

    // The quiet variant never uses the trash and asks nothing.
    EXPECT_EQ(FileOperation::runQuiet(Op::Delete, {lib.path(QStringLiteral("old"))}),
              FileOperation::Done);
    EXPECT_FALSE(lib.exists(QStringLiteral("old")));
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(TrashTest, FileOperationDialogsAskThroughDialogs) {
    ScriptedDialogs dialogs;
    // FileOperationDialogs turns each confirm into a Dialogs question: Cancel gives Aborted and Ok
    // gives Done.
    FileOperationDialogs ui(dialogs);
    dialogs.answers = {Dialogs::Answer::Cancel};
    EXPECT_EQ(FileOperation::run(Op::Delete, {lib.path(QStringLiteral("src/a.txt"))}, {}, ui),
              FileOperation::Aborted);
    dialogs.answers = {Dialogs::Answer::Ok};
    EXPECT_EQ(FileOperation::run(Op::Delete, {lib.path(QStringLiteral("src/a.txt"))}, {}, ui),
              FileOperation::Done);
    // Both runs show the same question, prefixed with "question: " by ScriptedDialogs.
    EXPECT_EQ(dialogs.shown,
              QStringList(2, QStringLiteral("question: Переместить «a.txt» в корзину?")));
    EXPECT_EQ(trashed(), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(ui.progressDialog(), nullptr); // closed at the end
}

TEST(FileOperation, DeletingALinkKeepsWhatItPointsTo) {
    TempLibrary lib;
    fill(lib);
    // The link inside src points at old; deleting src must remove the link itself and not what it
    // points to.
    ASSERT_TRUE(QFile::link(lib.path(QStringLiteral("old")), lib.path(QStringLiteral("src/link"))));
    EXPECT_EQ(FileOperation::runQuiet(Op::Delete, {lib.path(QStringLiteral("src"))}),
              FileOperation::Done);
    EXPECT_FALSE(lib.exists(QStringLiteral("src")));
    EXPECT_EQ(listing(lib.path(QStringLiteral("old"))),
              (QStringList{QStringLiteral("a.txt=old"), QStringLiteral("sub/"),
                           QStringLiteral("sub/c.txt=C")}));
}

TEST(FileOperation, MoveToAnotherFileSystemCopiesThenDeletes) {
    TempLibrary lib;
    fill(lib);
    // /dev/shm is used in the hope of a second file system; the test is skipped when it cannot be
    // made or has the same st_dev as the library.
    QTemporaryDir other(QStringLiteral("/dev/shm/dedeved-XXXXXX"));
    struct stat a {
    }, b{};
    if (!other.isValid() || stat(QFile::encodeName(lib.root()).constData(), &a) != 0 ||
        stat(QFile::encodeName(other.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    TestUi ui;
    // Across file systems the move must copy the tree and then delete the source, giving the same
    // result as a rename.
    EXPECT_EQ(FileOperation::run(Op::Move, {lib.path(QStringLiteral("src"))}, other.path(), ui),
              FileOperation::Done);
    EXPECT_FALSE(lib.exists(QStringLiteral("src")));
    EXPECT_EQ(listing(other.path()),
              (QStringList{QStringLiteral("src/"), QStringLiteral("src/.hid=H"),
                           QStringLiteral("src/a.txt=A"), QStringLiteral("src/sub/"),
                           QStringLiteral("src/sub/b.txt=B")}));
}

} // namespace

TEST(Trash, AFreshAccountGetsItsTrashAndNothingLandsInTheCurrentFolder) {
    TempLibrary lib;
    // XDG_DATA_HOME points to a folder that does not exist yet, so MoveToTrash has to create the
    // Trash folders itself.
    const QString data = lib.path(QStringLiteral("home/.local/share")); // not there yet
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    const QString here = QDir::currentPath();
    // The current folder is moved to an empty "cwd" so that any file written relative to it would
    // be caught below.
    QDir::setCurrent(lib.mkdir(QStringLiteral("cwd")));
    const QString victim = lib.write(QStringLiteral("victim.htm"), "x");
    EXPECT_TRUE(Trash::MoveToTrash(victim));
    EXPECT_FALSE(QFileInfo::exists(victim));
    EXPECT_TRUE(
        QDir(lib.path(QStringLiteral("cwd"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_TRUE(lib.exists(QStringLiteral("home/.local/share/Trash/files/victim.htm")));
    QDir::setCurrent(here);
    // A null oldData means the variable was unset before, so it is unset again rather than set to
    // empty.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

// A copy stopped between files keeps only whole files, and no temporary one; a finished copy
// keeps each file's mode and time of last change.
TEST(FileOperation, CopyKeepsOnlyWholeFilesAndTheirModeAndTime) {
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src);
    // 3 << 20 is 3145728 bytes per file.
    const QByteArray big(3 << 20, 'x');
    const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
        QFile f(src + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(big);
        // Owner read and write plus group read, without ReadOther, so the check at the end can
        // tell whether the copy widened the mode.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        f.setFileTime(when, QFileDevice::FileModificationTime);
    }
    // Lists file names only, recursively and hidden ones included, so a temporary file left by the
    // copy would show up.
    auto entries = [](const QString& folder) {
        QStringList names;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QFileInfo(it.next()).fileName();
        names.sort();
        return names;
    };

    TestUi cancel;
    cancel.cancelAtCall = 2; // the folder, a.htm, then Cancel before b.htm
    const QString into = dir.filePath(QStringLiteral("into"));
    // The target "into" does not exist yet; the cancelled copy keeps the finished a.htm and
    // nothing partial.
    EXPECT_EQ(FileOperation::run(Op::Copy, {src}, into, cancel), FileOperation::Aborted);
    EXPECT_EQ(entries(into), QStringList({"a.htm"}));

    TestUi ui;
    const QString whole = dir.filePath(QStringLiteral("whole"));
    // ASSERT stops the test here if the copy failed, so the checks on its files never run on a
    // missing tree.
    ASSERT_EQ(FileOperation::run(Op::Copy, {src}, whole, ui), FileOperation::Done);
    EXPECT_EQ(entries(whole), QStringList({"a.htm", "b.htm", "c.htm"}));
    const QFileInfo copy(whole + QStringLiteral("/b.htm"));
    EXPECT_EQ(copy.size(), big.size());
    // The copy keeps the source's fixed modification time and its permission bits.
    EXPECT_EQ(copy.lastModified(), when);
    EXPECT_EQ(copy.permissions(), QFileInfo(src + QStringLiteral("/b.htm")).permissions());
    EXPECT_FALSE(copy.permissions() & QFileDevice::ReadOther);
}
