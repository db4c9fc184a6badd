/*
 * Covers TextFile, which splits bytes into lines, reads them as 1251 text and writes lines back as
 * 1251 with CR LF after each one. As the expected bytes show, characters outside 1251 are written
 * as "&#N;" references. Reading a missing file, a folder or a pipe throws IoError, while
 * readLinesIfExists gives an empty list. A rewrite that fails, from a bad path or from a full
 * disk, throws and leaves the old file in place.
 */
#include "TextFile.h"
#include "IoError.h"
#include "TempLibrary.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// CR, LF and CR LF each end a line, and a final break adds no empty line. For "a\n\rb\r\r\nc": LF
// ends "a", CR ends an empty line, CR ends "b", CR LF ends another empty line, and "c" needs no
// break.
TEST(TextFile, SplitsAtEveryKindOfLineBreak) {
    struct Case {
        QByteArray bytes;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},             // empty line kept, no final break
        {"a\n\rb\r\r\nc", {"a", "", "b", "", "c"}}, // LF CR is two breaks; CR CR LF too
        {"only", {"only"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFile::splitLines(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST(TextFile, ReadsAndWritesLinesAs1251WithCrLf) {
    TempLibrary lib;
    // One file mixes LF, CR and no final break, and all three lines still come back decoded.
    const QString path = lib.write(QStringLiteral("a.txt"), "\xCC\xE8\xF0\nsecond\rthird");
    EXPECT_EQ(
        TextFile::readLines(path),
        (QStringList{QStringLiteral("Мир"), QStringLiteral("second"), QStringLiteral("third")}));

    // € has a byte of its own, 0x88. U+4E2D has none and becomes "&#20013;" (0x4E2D = 20013 in
    // decimal). The empty line still gets its CR LF.
    TextFile::writeLines(path, {QStringLiteral("Мир"), QString(), QStringLiteral("€\u4E2D")});
    EXPECT_EQ(lib.read(QStringLiteral("a.txt")),
              QByteArray("\xCC\xE8\xF0\r\n\r\n\x88&#20013;\r\n"));
    // Lines after one with a reference, and a NUL, keep their bytes.
    TextFile::writeLines(path,
                         {QStringLiteral("a\u4E2Db"), QStringLiteral("Мир"), QString(QChar(0))});
    // The length 20 is given because the bytes hold a NUL, which would otherwise end the literal
    // early: 10 + 2, then 3 + 2, then 1 + 2.
    EXPECT_EQ(lib.read(QStringLiteral("a.txt")),
              QByteArray("a&#20013;b\r\n\xCC\xE8\xF0\r\n\0\r\n", 20));
    // An empty list gives an empty file, not a lone CR LF.
    TextFile::writeLines(path, {});
    EXPECT_EQ(lib.read(QStringLiteral("a.txt")), QByteArray());
}

TEST(TextFile, MissingFilesThrowOrGiveEmptyLists) {
    TempLibrary lib;
    EXPECT_THROW(TextFile::readLines(lib.path(QStringLiteral("none.txt"))), IoError);
    // The root is a folder, so it cannot be read as bytes.
    EXPECT_THROW(TextFile::readBytes(lib.root()), IoError);
    EXPECT_TRUE(TextFile::readLinesIfExists(lib.path(QStringLiteral("none.txt"))).isEmpty());
    try {
        // The error carries the path, a text that begins with it, and the system's own message.
        TextFile::readBytes(lib.path(QStringLiteral("none.txt")));
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), lib.path(QStringLiteral("none.txt")));
        EXPECT_TRUE(e.text().startsWith(e.path()));
        EXPECT_FALSE(e.systemMessage().isEmpty());
    }
}

// Failures that stop root as well as any other user.
TEST(TextFile, FailedRewriteThrowsAndLeavesTheOldFile) {
    TempLibrary lib;
    lib.write(QStringLiteral("plain"), "a file, not a folder");
    lib.mkdir(QStringLiteral("folder"));
    // A path under a plain file and a path that is itself a folder both fail whatever the user's
    // rights, so unlike the permission test this one needs no skip for root.
    for (const QString& rel : {QStringLiteral("plain/x.txt"), QStringLiteral("folder")}) {
        EXPECT_THROW(TextFile::writeLines(lib.path(rel), {QStringLiteral("x")}), IoError)
            << rel.toStdString();
    }
    EXPECT_EQ(lib.read(QStringLiteral("plain")), QByteArray("a file, not a folder"));
    EXPECT_TRUE(QFileInfo(lib.path(QStringLiteral("folder"))).isDir());
}

TEST(TextFile, FullDiskDuringRewriteKeepsTheOldFile) {
    TempLibrary lib;
    const QString path = lib.write(QStringLiteral("book.htm"), "old text\r\n");
    // A file size limit makes the write fail the way a full disk does.
    rlimit saved{};
    // A 4096-byte size limit stops the 100000-byte write part way. SIGXFSZ is ignored so that the
    // write returns an error instead of the signal ending the process. Both settings are restored
    // before any expectation runs.
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool threw = false;
    try {
        TextFile::writeBytes(path, QByteArray(100000, 'x'));
    } catch (const IoError&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
    // The directory listing includes hidden files, so a dot-named temporary file would also be
    // caught.
    EXPECT_EQ(lib.read(QStringLiteral("book.htm")), QByteArray("old text\r\n"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(lib.root()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("book.htm")});
}

} // namespace

TEST(TextFile, APipeNamedLikeAListIsRefusedWithoutWaiting) {
    TempLibrary lib;
    const QString pipe = lib.path(QStringLiteral("History1.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // No writer will ever come: an ordinary open would wait for ever.
    EXPECT_TRUE(TextFile::readLinesIfExists(pipe).isEmpty());
    EXPECT_THROW(TextFile::readBytes(pipe), IoError);
}
