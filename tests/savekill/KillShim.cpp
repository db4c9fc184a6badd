// Preloaded into a process that saves (LD_PRELOAD), it counts the file system steps the process
// takes inside one folder and kills the process at a chosen one, as a crash or a kill would
// stop the program there.
//
//   KILL_ROOT   the folder watched (a canonical path); steps elsewhere are not counted
//   KILL_AT     the step to die at (1, 2, ...); 0 or unset lets the process finish
//   KILL_TRACE  a file that receives one line per step: "<n> <call> <path>[ -> <path>]"
//   KILL_XDEV   a folder: a rename out of it fails with EXDEV, as a move to another disk does
//
// Steps: each write to a regular file (write, pwrite, writev, copy_file_range, sendfile),
// fsync and fdatasync, ftruncate and truncate, creating or truncating open, rename, link,
// unlink, mkdir and rmdir; a call that cannot change anything (removing a name that is not
// there, making one that is) is not counted. A write chosen as the step to die at writes its first
// half before the kill, so a torn write is tried too; every other step dies before it is made.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

char root[PATH_MAX];
size_t rootLength = 0;
char xdev[PATH_MAX];
size_t xdevLength = 0;
long killAt = 0;
int traceFd = -1;
std::atomic<long> steps{0};

template <typename F> F real(F, const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
#define REAL(name) static const auto real_##name = real(&name, #name)

bool under(const char* path, const char* folder, size_t length) {
    return length > 0 && std::strncmp(path, folder, length) == 0 &&
           (path[length] == '/' || path[length] == '\0');
}

// The absolute path of a name given relative to a folder descriptor (or the current folder).
void absolute(int dirfd, const char* name, char* out) {
    if (name == nullptr) {
        out[0] = '\0';
        return;
    }
    if (name[0] == '/') {
        std::snprintf(out, PATH_MAX, "%s", name);
        return;
    }
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (getcwd(base, sizeof base) == nullptr)
            base[0] = '\0';
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        base[n > 0 ? n : 0] = '\0';
    }
    std::snprintf(out, PATH_MAX, "%s/%s", base, name);
}

// The path of an open regular file; empty for pipes, terminals, sockets and folders.
void pathOfFd(int fd, char* out) {
    out[0] = '\0';
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, PATH_MAX - 1);
    out[n > 0 ? n : 0] = '\0';
}

void trace(long n, const char* call, const char* path, const char* to) {
    if (traceFd < 0)
        return;
    REAL(write);
    char line[2 * PATH_MAX + 64];
    const int size = to ? std::snprintf(line, sizeof line, "%ld %s %s -> %s\n", n, call, path, to)
                        : std::snprintf(line, sizeof line, "%ld %s %s\n", n, call, path);
    if (size > 0)
        real_write(traceFd, line, size_t(std::min<int>(size, int(sizeof line) - 1)));
}

// Counts a step on the path (or the pair); true when this is the step to die at.
bool step(const char* call, const char* path, const char* to = nullptr) {
    if (!under(path, root, rootLength) && !(to && under(to, root, rootLength)))
        return false;
    const long n = ++steps;
    trace(n, call, path, to);
    return n == killAt;
}

[[noreturn]] void die() {
    kill(getpid(), SIGKILL);
    for (;;)
        pause();
}

void stepOrDie(const char* call, const char* path, const char* to = nullptr) {
    if (step(call, path, to))
        die();
}

bool fdStep(const char* call, int fd) {
    char path[PATH_MAX];
    pathOfFd(fd, path);
    return path[0] != '\0' && step(call, path);
}

// What a call on a path needs to change anything: the name there, or the name free.
enum class Needs { Any, Present, Absent };

bool present(const char* path) {
    struct stat st {};
    return lstat(path, &st) == 0;
}

void pathStep(const char* call, int dirfd, const char* name, Needs needs = Needs::Any) {
    char path[PATH_MAX];
    absolute(dirfd, name, path);
    // A call that fails without a change (removing what is not there, making what is) is no
    // step: killing before it leaves what killing before the next one leaves.
    if ((needs == Needs::Present && !present(path)) || (needs == Needs::Absent && present(path)))
        return;
    stepOrDie(call, path);
}
__attribute__((constructor)) void init() {
    if (const char* r = std::getenv("KILL_ROOT")) {
        std::snprintf(root, sizeof root, "%s", r);
        rootLength = std::strlen(root);
    }
    if (const char* x = std::getenv("KILL_XDEV")) {
        std::snprintf(xdev, sizeof xdev, "%s", x);
        xdevLength = std::strlen(xdev);
    }
    if (const char* k = std::getenv("KILL_AT"))
        killAt = std::atol(k);
    if (const char* t = std::getenv("KILL_TRACE")) {
        REAL(open);
        traceFd = real_open(t, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

int openStep(int dirfd, const char* name, int flags) {
    if (flags & (O_CREAT | O_TRUNC))
        pathStep((flags & O_TRUNC) ? "open-truncate" : "open-create", dirfd, name);
    return 0;
}

mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

int renameStep(const char* call, int fromDir, const char* from, int toDir, const char* to) {
    char a[PATH_MAX], b[PATH_MAX];
    absolute(fromDir, from, a);
    absolute(toDir, to, b);
    if (present(a))
        stepOrDie(call, a, b);
    if (under(a, xdev, xdevLength) && !under(b, xdev, xdevLength)) {
        errno = EXDEV;
        return -1;
    }
    return 0;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
    REAL(write);
    if (fdStep("write", fd)) {
        real_write(fd, buf, count / 2);
        die();
    }
    return real_write(fd, buf, count);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    REAL(pwrite64);
    if (fdStep("pwrite", fd)) {
        real_pwrite64(fd, buf, count / 2, offset);
        die();
    }
    return real_pwrite64(fd, buf, count, offset);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    return pwrite64(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int iovcnt) {
    REAL(writev);
    if (fdStep("writev", fd)) {
        if (iovcnt > 0)
            real_writev(fd, iov, 1); // the first part only
        die();
    }
    return real_writev(fd, iov, iovcnt);
}

ssize_t copy_file_range(int in, off64_t* inOff, int out, off64_t* outOff, size_t len,
                        unsigned flags) {
    REAL(copy_file_range);
    if (fdStep("copy_file_range", out)) {
        if (len > 1)
            real_copy_file_range(in, inOff, out, outOff, len / 2, flags);
        die();
    }
    return real_copy_file_range(in, inOff, out, outOff, len, flags);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count) {
    REAL(sendfile64);
    if (fdStep("sendfile", out)) {
        if (count > 1)
            real_sendfile64(out, in, offset, count / 2);
        die();
    }
    return real_sendfile64(out, in, offset, count);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
    return sendfile64(out, in, reinterpret_cast<off64_t*>(offset), count);
}

int fsync(int fd) {
    REAL(fsync);
    if (fdStep("fsync", fd))
        die();
    return real_fsync(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    if (fdStep("fdatasync", fd))
        die();
    return real_fdatasync(fd);
}

int ftruncate64(int fd, off64_t length) {
    REAL(ftruncate64);
    if (fdStep("ftruncate", fd))
        die();
    return real_ftruncate64(fd, length);
}

int ftruncate(int fd, off_t length) {
    return ftruncate64(fd, length);
}

int truncate64(const char* path, off64_t length) {
    REAL(truncate64);
    pathStep("truncate", AT_FDCWD, path);
    return real_truncate64(path, length);
}

int truncate(const char* path, off_t length) {
    return truncate64(path, length);
}

int open64(const char* path, int flags, ...) {
    REAL(open64);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    openStep(AT_FDCWD, path, flags);
    return real_open64(path, flags, mode);
}

int open(const char* path, int flags, ...) {
    REAL(open);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    openStep(AT_FDCWD, path, flags);
    return real_open(path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    REAL(openat64);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    openStep(dirfd, path, flags);
    return real_openat64(dirfd, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    REAL(openat);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    openStep(dirfd, path, flags);
    return real_openat(dirfd, path, flags, mode);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    if (renameStep("rename", AT_FDCWD, from, AT_FDCWD, to) != 0)
        return -1;
    return real_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    REAL(renameat);
    if (renameStep("renameat", fromDir, from, toDir, to) != 0)
        return -1;
    return real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    REAL(renameat2);
    if (renameStep("renameat2", fromDir, from, toDir, to) != 0)
        return -1;
    return real_renameat2(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    REAL(link);
    pathStep("link", AT_FDCWD, to, Needs::Absent);
    return real_link(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    REAL(linkat);
    pathStep("linkat", toDir, to, Needs::Absent);
    return real_linkat(fromDir, from, toDir, to, flags);
}

int symlink(const char* target, const char* path) {
    REAL(symlink);
    pathStep("symlink", AT_FDCWD, path, Needs::Absent);
    return real_symlink(target, path);
}

int unlink(const char* path) {
    REAL(unlink);
    pathStep("unlink", AT_FDCWD, path, Needs::Present);
    return real_unlink(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    REAL(unlinkat);
    pathStep("unlinkat", dirfd, path, Needs::Present);
    return real_unlinkat(dirfd, path, flags);
}

int mkdir(const char* path, mode_t mode) {
    REAL(mkdir);
    pathStep("mkdir", AT_FDCWD, path, Needs::Absent);
    return real_mkdir(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    REAL(mkdirat);
    pathStep("mkdirat", dirfd, path, Needs::Absent);
    return real_mkdirat(dirfd, path, mode);
}

int rmdir(const char* path) {
    REAL(rmdir);
    pathStep("rmdir", AT_FDCWD, path, Needs::Present);
    return real_rmdir(path);
}

} // extern "C"
