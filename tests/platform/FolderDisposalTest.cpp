/*
 * Tests FolderDisposal. dispose renames a folder out of the way at once, so its name can be reused
 * before the deletion ends, and waitForAll waits for pending deletions. moveAside returns the new
 * name of the folder it moves, and sweep deletes only such moved-aside folders, reporting how many
 * it found. Links inside a disposed folder are removed without being followed.
 */
#include "FolderDisposal.h"
#include "TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QStringList entries(const QString& folder) {
    // Sorted by name and including hidden entries, so moved-aside folders with dot-names also
    // show.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(FolderDisposal, FreesTheNameAtOnceAndDeletesEverythingLater) {
    TempLibrary lib;
    lib.write(QStringLiteral("system/find1/FindResult 1.htm"), "page");
    lib.write(QStringLiteral("system/find1/.hidden"), "x");
    lib.write(QStringLiteral("system/find1/deep/er/book.htm"), "copy");
    const QString outside = lib.write(QStringLiteral("keep.htm"), "kept");
    // One link points at a file outside and one at the library root; following either would delete
    // data outside the folder.
    ASSERT_TRUE(QFile::link(outside, lib.path(QStringLiteral("system/find1/link.htm"))));
    ASSERT_TRUE(QFile::link(lib.root(), lib.path(QStringLiteral("system/find1/up"))));
    lib.write(QStringLiteral("system/other/x.htm"), "x");

    ASSERT_TRUE(FolderDisposal::dispose(lib.path(QStringLiteral("system/find1"))));
    EXPECT_FALSE(lib.exists(QStringLiteral("system/find1")));
    // The name can be used again before the deletion is over.
    lib.write(QStringLiteral("system/find1/FindResult 1.htm"), "new");

    FolderDisposal::waitForAll();
    // After waiting, only the new find1 and the untouched other remain; no moved-aside folder is
    // left.
    EXPECT_EQ(entries(lib.path(QStringLiteral("system"))),
              (QStringList{QStringLiteral("find1"), QStringLiteral("other")}));
    EXPECT_EQ(lib.read(QStringLiteral("system/find1/FindResult 1.htm")), "new");
    EXPECT_EQ(lib.read(QStringLiteral("keep.htm")), "kept"); // links were not followed
    EXPECT_TRUE(lib.exists(QStringLiteral("system/other/x.htm")));
    // A folder that does not exist counts as disposed.
    EXPECT_TRUE(FolderDisposal::dispose(lib.path(QStringLiteral("system/missing"))));
}

// A folder that cannot be renamed stays as it is, with everything in it.
TEST(FolderDisposal, FolderThatCannotBeMovedAsideIsUntouched) {
    TempLibrary lib;
    lib.write(QStringLiteral("system/find1/FindResult 1.htm"), "old");
    const QString folder = lib.path(QStringLiteral("system/find1"));
    const QString system = lib.path(QStringLiteral("system"));
    bool immutable = false;
    // Root ignores permission bits, so as root the folder is made immutable with chattr, and the
    // test is skipped if that fails.
    if (::geteuid() == 0) {
        immutable =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
        if (!immutable)
            GTEST_SKIP() << "no way to stop root renaming a folder here";
    } else {
        // Otherwise, removing write permission on system stops any rename inside it.
        QFile::setPermissions(system, QFile::ReadOwner | QFile::ExeOwner);
    }
    const bool disposed = FolderDisposal::dispose(folder);
    // Restored before the checks so that TempLibrary can clean up the tree even when an
    // expectation fails.
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    else
        QFile::setPermissions(system, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(disposed);
    EXPECT_EQ(entries(system), QStringList{QStringLiteral("find1")});
    EXPECT_EQ(lib.read(QStringLiteral("system/find1/FindResult 1.htm")), "old");
}

TEST(FolderDisposal, SweepDeletesOnlyFoldersLeftAside) {
    TempLibrary lib;
    const QString aside = FolderDisposal::moveAside(lib.mkdir(QStringLiteral("system/find2")));
    ASSERT_FALSE(aside.isEmpty());
    QFile f(aside + QStringLiteral("/FindResult 1.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    lib.write(QStringLiteral("system/.find1~deleting.1.7/book.htm"), "left by a run that ended");
    lib.write(QStringLiteral("system/.hidden"), "find1\r\n");
    lib.write(QStringLiteral("system/find1/a.htm"), "x");
    lib.mkdir(QStringLiteral("system/.notes"));
    lib.write(QStringLiteral("system/~deleting.htm"), "x");

    // Only the folder moved aside by moveAside and ".find1~deleting.1.7" are deleted; the
    // dot-file, the ".notes" folder, find1 and the file "~deleting.htm" are kept.
    EXPECT_EQ(FolderDisposal::sweep(lib.path(QStringLiteral("system"))), 2);
    FolderDisposal::waitForAll();
    EXPECT_EQ(entries(lib.path(QStringLiteral("system"))),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral(".notes"),
                           QStringLiteral("find1"), QStringLiteral("~deleting.htm")}));
}

} // namespace
