#include "RegularFile.h"

#include "IoError.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<quint64> opens{0};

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

private:
    int fd_;
};

} // namespace

namespace RegularFile {

Result read(const QString& path, QByteArray& buffer) {
    buffer.resize(0);
    const QByteArray native = QFile::encodeName(path);
    const Fd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return {Status::Missing, 0};
        // A folder that may not be read, or a name whose folder cannot be looked into.
        struct stat st;
        if (::stat(native.constData(), &st) != 0)
            return {Status::Missing, 0};
        if (S_ISDIR(st.st_mode))
            return {Status::Folder, 0};
        return {Status::Failed, e};
    }
    opens.fetch_add(1, std::memory_order_relaxed);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return {Status::Failed, errno};
    if (S_ISDIR(st.st_mode))
        return {Status::Folder, 0};
    if (!S_ISREG(st.st_mode))
        return {Status::NotRegular, 0};
    const qint64 size = st.st_size;
    buffer.resize(size);
    qint64 got = 0;
    while (got < size) {
        const ssize_t r = ::read(fd.get(), buffer.data() + got, size_t(size - got));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            buffer.resize(0);
            return {Status::Failed, e};
        }
        if (r == 0)
            break;
        got += r;
    }
    buffer.resize(got);
    return {Status::Ok, 0};
}

QString message(const Result& result) {
    switch (result.status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        return qt_error_string(ENOENT);
    case Status::Folder:
        return QStringLiteral("Это папка, а не файл");
    case Status::NotRegular:
        return QStringLiteral("Это не обычный файл (канал, сокет или устройство)");
    case Status::Failed:
        break;
    }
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
