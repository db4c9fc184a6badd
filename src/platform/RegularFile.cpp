/*
 * Reads regular files with POSIX calls, either whole or a piece at a time. openRegular() opens the
 * file without blocking, sorts a failed open by its errno and a stat of the name, then checks the
 * open descriptor for its type and size. read() and readPieces() both build on it and on
 * readSome(), and an Fd closes the descriptor on every return path. opens counts successful opens
 * for openCount(), and message() gives the text that readOrThrow() throws in an IoError.
 */
#include "RegularFile.h"

#include "IoError.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Relaxed is enough because this is only a count; it rises on every successful open, from read()
// and readPieces() alike.
std::atomic<quint64> opens{0};

// Owns one descriptor, where -1 means none; copying is deleted so the descriptor is closed exactly
// once.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Any descriptor already held is closed before the new one is taken.
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

} // namespace

namespace RegularFile {

namespace {

// Opens the file for reading if it is a regular file: fd holds it and size its size then.
Result openRegular(const QString& path, Fd& fd, qint64& size) {
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK stops the open from waiting on a pipe that has no writer. O_CLOEXEC keeps the
    // descriptor out of started programs, and O_NOCTTY stops a terminal device from becoming the
    // controlling terminal.
    fd.reset(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // Saved first, because the stat() below may overwrite errno.
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return {Status::Missing, 0};
        // A folder that may not be read, or a name whose folder cannot be looked into.
        struct stat st;
        if (::stat(native.constData(), &st) != 0)
            return {Status::Missing, 0};
        if (S_ISDIR(st.st_mode))
            return {Status::Folder, 0};
        // Otherwise the open's own errno is kept, for example EACCES for a file that may not be
        // read.
        return {Status::Failed, e};
    }
    opens.fetch_add(1, std::memory_order_relaxed);
    struct stat st;
    // Checked on the open descriptor, not the name, so the type and size belong to what was
    // actually opened.
    if (::fstat(fd.get(), &st) != 0)
        return {Status::Failed, errno};
    if (S_ISDIR(st.st_mode))
        return {Status::Folder, 0};
    if (!S_ISREG(st.st_mode))
        return {Status::NotRegular, 0};
    // The size is fixed here: read() reads no further than it, and readPieces() passes it to
    // sized().
    size = st.st_size;
    return {Status::Ok, 0};
}

// Reads up to n bytes, retrying when interrupted: the count, 0 at the end, -errno on failure.
qint64 readSome(const Fd& fd, char* into, qint64 n) {
    for (;;) {
        // EINTR is retried. Other errors come back negated, so a count, 0 and a failure stay
        // distinct.
        const ssize_t r = ::read(fd.get(), into, size_t(n));
        if (r >= 0)
            return r;
        if (errno != EINTR)
            return -errno;
    }
}

} // namespace

Result read(const QString& path, QByteArray& buffer) {
    buffer.resize(0);
    Fd fd(-1);
    qint64 size = 0;
    const Result opened = openRegular(path, fd, size);
    if (opened.status != Status::Ok)
        return opened;
    // Sized from fstat; the loop stops early at end of file, and the resize to got trims the
    // buffer for a file cut short.
    buffer.resize(size);
    qint64 got = 0;
    while (got < size) {
        const qint64 r = readSome(fd, buffer.data() + got, size - got);
        if (r < 0) {
            // Emptied, so a failed read never leaves partial bytes behind.
            buffer.resize(0);
            return {Status::Failed, int(-r)};
        }
        if (r == 0)
            break;
        got += r;
    }
    buffer.resize(got);
    return {Status::Ok, 0};
}

Result readPieces(const QString& path, const std::function<void(qint64 size)>& sized,
                  const std::function<void(QByteArrayView piece)>& piece) {
    Fd fd(-1);
    qint64 size = 0;
    const Result opened = openRegular(path, fd, size);
    if (opened.status != Status::Ok)
        return opened;
    sized(size);
    // A buffer that stays in the cache while the pieces go through it.
    constexpr qint64 kPiece = 256 * 1024;
    // At most kPiece and no larger than the file; for an empty file left starts at 0, so piece()
    // is never called.
    QByteArray buffer(std::min(size, kPiece), Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        const qint64 r = readSome(fd, buffer.data(), std::min(left, kPiece));
        if (r < 0)
            return {Status::Failed, int(-r)};
        if (r == 0)
            break;
        // The view points into buffer, which the next read reuses, so piece() must copy whatever
        // it keeps.
        piece(QByteArrayView(buffer.constData(), r));
        left -= r;
    }
    return {Status::Ok, 0};
}

QString message(const Result& result) {
    switch (result.status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        // Missing reports the system's text for a missing file, whatever errno the open gave.
        return qt_error_string(ENOENT);
    case Status::Folder:
        return QStringLiteral("Это папка, а не файл");
    case Status::NotRegular:
        return QStringLiteral("Это не обычный файл (канал, сокет или устройство)");
    case Status::Failed:
        break;
    }
    // Failed reports the errno that openRegular() or readSome() stored.
    return qt_error_string(result.error);
}

QByteArray readOrThrow(const QString& path) {
    QByteArray bytes;
    const Result r = read(path, bytes);
    if (r.status != Status::Ok)
        throw IoError(path, message(r));
    return bytes;
}

quint64 openCount() {
    return opens.load(std::memory_order_relaxed);
}

} // namespace RegularFile
