/*
 * Checks how LibraryFolder chooses the library folder, how it reports a folder that cannot be
 * used, and how it stores the last folder used in a settings file. Choose takes an explicit
 * argument, the program's folder and a remembered path, and returns both the source that won and
 * the folder it gives. Problem returns an empty string for a usable folder, or a message whose
 * opening depends on what is wrong.
 */
#include "LibraryFolder.h"
#include "TempLibrary.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using LibraryFolder::Source;

TEST(LibraryFolder, ChoosesArgumentThenOwnFolderThenRememberedThenAsks) {
    TempLibrary own; // the program's folder
    TempLibrary elsewhere;
    // The program's folder counts as a library only because it holds a numbered subfolder like
    // this one. The folder bare below has none, so the choice falls through to the remembered
    // path.
    own.mkdir(QStringLiteral("01,Каталог"));
    const QString bare = elsewhere.mkdir(QStringLiteral("bin")); // a program folder without books
    // Only a path is built here and no folder is created. Used as the remembered value, it leads
    // Choose on to Ask.
    const QString gone = elsewhere.path(QStringLiteral("unplugged"));
    struct Case {
        QString argument, programFolder, remembered;
        Source source;
        QString folder;
    } cases[] = {
        {elsewhere.root(), own.root(), own.root(), Source::Argument, elsewhere.root()},
        {{}, own.root(), elsewhere.root(), Source::ProgramFolder, own.root()},
        {{}, bare, elsewhere.root(), Source::Remembered, elsewhere.root()},
        {{}, bare, gone, Source::Ask, {}},
        {{}, bare, {}, Source::Ask, {}},
    };
    for (const Case& c : cases) {
        const LibraryFolder::Choice choice =
            LibraryFolder::Choose(c.argument, c.programFolder, c.remembered);
        // The remembered value is printed so that a failing row can be told apart from the others.
        EXPECT_EQ(choice.source, c.source) << c.remembered.toStdString();
        EXPECT_EQ(choice.folder, c.folder);
    }
    // A relative argument is taken from the current folder.
    const QString here = QDir::currentPath();
    // setCurrent changes state for the whole process, so the old folder is put back right away.
    // With elsewhere as the current folder, "bin" resolves to the same path as bare.
    QDir::setCurrent(elsewhere.root());
    EXPECT_EQ(LibraryFolder::Choose(QStringLiteral("bin"), own.root(), {}).folder, bare);
    QDir::setCurrent(here);
}

TEST(LibraryFolder, BadFoldersAreNamedAndGoodOnesPass) {
    TempLibrary lib;
    const QString file = lib.write(QStringLiteral("a.htm"), "x");
    const QString locked = lib.mkdir(QStringLiteral("locked"));
    // An empty permission set removes every access right. The owner's rights are given back at the
    // end of the test.
    QFile::setPermissions(locked, {});
    EXPECT_TRUE(LibraryFolder::Problem(lib.root()).isEmpty());
    EXPECT_TRUE(LibraryFolder::Problem(lib.path(QStringLiteral("none")))
                    .startsWith(QStringLiteral("Папка библиотеки не найдена:")));
    EXPECT_TRUE(LibraryFolder::Problem(file).startsWith(QStringLiteral("Это не папка, а файл:")));
    // Root reads any folder; the check only means something for other users.
    if (!QDir(locked).isReadable()) {
        EXPECT_TRUE(LibraryFolder::Problem(locked).startsWith(
            QStringLiteral("Нет доступа к папке библиотеки:")));
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(LibraryFolder, RemembersTheLibraryUsedLast) {
    TempLibrary config;
    const QString file = config.path(QStringLiteral("dedeved/dedeved.conf"));
    // Before anything is stored, Remembered gives an empty string for a settings file that does
    // not exist yet.
    EXPECT_TRUE(LibraryFolder::Remembered(file).isEmpty());
    LibraryFolder::Remember(file, QStringLiteral("/media/книги/Библиотека"));
    EXPECT_EQ(LibraryFolder::Remembered(file), QStringLiteral("/media/книги/Библиотека"));
}
