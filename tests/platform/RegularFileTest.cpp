/*
 * Exercises RegularFile::read and readOrThrow on each kind of thing a path can name: ordinary and
 * empty files, missing paths, folders, named pipes and files without read permission. read reports
 * a Status in its Result and fills a buffer owned by the caller; readOrThrow turns a non-Ok status
 * into an IoError. The last test uses openCount to show that a missing path costs no open.
 */
#include "RegularFile.h"
#include "IoError.h"
#include "TempLibrary.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using RegularFile::Status;

// The bytes are raw 1251 text with CR LF, so a match shows that read hands back the bytes
// unchanged.
TEST(RegularFile, ReadsRegularFilesAndTellsWhatElseIsThere) {
    TempLibrary lib;
    lib.write(QStringLiteral("book.htm"), "\xCC\xE8\xF0\r\n");
    lib.write(QStringLiteral("empty.htm"), "");
    lib.mkdir(QStringLiteral("folder.htm"));
    lib.write(QStringLiteral("plain.txt"), "x");
    struct Case {
        const char* name;
        Status status;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"book.htm", Status::Ok, "\xCC\xE8\xF0\r\n"},
        {"empty.htm", Status::Ok, ""},
        {"missing.htm", Status::Missing, ""},
        {"plain.txt/below.htm", Status::Missing, ""}, // a file where a folder should be
        {"folder.htm", Status::Folder, ""},
    };
    // One buffer, which starts out non-empty, is shared by every case. Each non-Ok case expects it
    // to be empty, so read must clear it rather than keep bytes from the file before.
    QByteArray buffer = "left from an earlier file";
    for (const Case& c : cases) {
        const RegularFile::Result r = RegularFile::read(lib.path(QLatin1String(c.name)), buffer);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(buffer, c.bytes) << c.name;
    }
    // A folder throws, while an Ok read returns its bytes directly.
    EXPECT_THROW(RegularFile::readOrThrow(lib.path(QStringLiteral("folder.htm"))), IoError);
    EXPECT_EQ(RegularFile::readOrThrow(lib.path(QStringLiteral("book.htm"))), "\xCC\xE8\xF0\r\n");
}

// A pipe with no writer named like a book: an ordinary open would wait for a writer for ever.
TEST(RegularFile, RefusesAPipeNamedLikeABookWithoutWaiting) {
    TempLibrary lib;
    const QString pipe = lib.path(QStringLiteral("book.htm"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // read runs on its own thread so that a blocking open shows up as a timeout instead of hanging
    // the whole test run.
    auto reading = std::async(std::launch::async, [&] {
        QByteArray buffer;
        return RegularFile::read(pipe, buffer).status;
    });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the stuck reader go before failing.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        FAIL() << "reading the pipe blocked";
    }
    EXPECT_EQ(reading.get(), Status::NotRegular);
    EXPECT_THROW(RegularFile::readOrThrow(pipe), IoError);
}

TEST(RegularFile, FileThatCannotBeOpenedFails) {
    // Root can read a file whatever its mode bits are, so the case could not fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    TempLibrary lib;
    const QString path = lib.write(QStringLiteral("book.htm"), "x");
    // With only the owner write bit left, opening for reading fails with a system error, and
    // message gives text for it.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    QByteArray buffer;
    const RegularFile::Result r = RegularFile::read(path, buffer);
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_FALSE(RegularFile::message(r).isEmpty());
}

TEST(RegularFile, CountsTheFilesItOpens) {
    TempLibrary lib;
    const QString path = lib.write(QStringLiteral("a.ini"), "[Lp]\r\n");
    QByteArray buffer;
    // Taking a difference keeps earlier opens out of the count. The two reads of a.ini count one
    // open each, and the missing file adds none.
    const quint64 before = RegularFile::openCount();
    RegularFile::read(path, buffer);
    RegularFile::read(path, buffer);
    RegularFile::read(lib.path(QStringLiteral("missing.ini")), buffer);
    EXPECT_EQ(RegularFile::openCount() - before, 2u);
}

} // namespace
