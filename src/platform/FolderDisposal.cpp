/*
 * Gets rid of folders without making the caller wait. moveAside renames a folder in one step to a
 * hidden sibling whose name carries the process id and a serial number. deleteInBackground hands a
 * path to one process-wide Deleter, whose worker thread removes queued paths one at a time at
 * lowered priority. dispose chains the two, and sweep queues leftovers that isAsideName
 * recognises. waitForAll blocks until the count of pending paths reaches zero, and failedCount
 * reports removals that ended with an error.
 */
#include "FolderDisposal.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// The marker moveAside puts between the folder's name and the pid, and isAsideName looks for.
const QString kMark = QStringLiteral("~deleting.");

// One thread deletes the queued folders in turn; it starts with the first one and stays.
class Deleter {
public:
    // The worker returns only when the queue is empty, so setting stop_ does not drop queued
    // folders: the join waits until every one of them is removed.
    ~Deleter() {
        {
            std::unique_lock lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    // pending_ counts paths both queued and being removed. The worker thread is started under the
    // lock by the first add, and a later add tries again if that start failed.
    void add(std::string path) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(path));
            ++pending_;
            if (!thread_.joinable()) {
                try {
                    thread_ = std::thread([this] { run(); });
                } catch (const std::system_error&) {
                    // No thread to be had: delete here and now.
                    std::string p = std::move(queue_.back());
                    // Here the path is removed on the caller's thread, and the notify below is
                    // skipped because nothing was queued.
                    queue_.pop_back();
                    --pending_;
                    remove(p);
                    return;
                }
            }
        }
        changed_.notify_all();
    }

    void waitForAll() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
    }

    int failed() const { return failed_.load(); }

private:
    // The lock is held except during a removal, so add can queue while a folder is being deleted.
    // pending_ drops only after the removal, so waitForAll never returns while a folder is still
    // half deleted.
    void run() {
        // Behind the program's own work: a lower priority for this thread alone.
        ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty())
                return; // stopping with nothing left
            std::string path = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            remove(path);
            lock.lock();
            if (--pending_ == 0)
                done_.notify_all();
        }
    }

    // remove_all removes symbolic links without following them; on an error the count goes up and
    // whatever was not removed stays under the aside name.
    void remove(const std::string& path) {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(path), ec);
        if (ec)
            failed_.fetch_add(1);
    }

    std::mutex mutex_;
    std::condition_variable changed_, done_;
    std::deque<std::string> queue_;
    // Guarded by mutex_, as are queue_ and stop_; only failed_ is read without the lock.
    int pending_ = 0;
    bool stop_ = false;
    std::atomic<int> failed_{0};
    std::thread thread_;
};

// Built on first use and destroyed at exit, where its destructor lets the worker finish the queue.
Deleter& deleter() {
    static Deleter d;
    return d;
}

// A process-wide counter, so two moves in one process never try the same name; the pid in the name
// keeps processes apart.
std::atomic<int> serial{0};

} // namespace

namespace FolderDisposal {

// Trailing slashes are cut (a lone "/" is kept) so fileName is the folder's own name:
// "/data/cache/" gives "/data/.cache~deleting.1234.0" for pid 1234 and serial 0. At most 100 names
// are tried.
QString moveAside(const QString& folder) {
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QFileInfo fi(path);
    const QString parent = fi.absolutePath();
    const QByteArray from = QFile::encodeName(fi.absoluteFilePath());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString aside = parent + QStringLiteral("/.") + fi.fileName() + kMark +
                              QString::number(::getpid()) + u'.' +
                              QString::number(serial.fetch_add(1));
        const QByteArray to = QFile::encodeName(aside);
        // Never over an existing name: a leftover of this name must not be merged into.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) ==
            0)
            return aside;
        // The name is taken (a folder in the way may report either code), so the next serial is
        // tried.
        if (errno == EEXIST || errno == ENOTEMPTY)
            continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the flag: a name not taken now is good enough.
            if (QFileInfo::exists(aside))
                continue;
            if (::rename(from.constData(), to.constData()) == 0)
                return aside;
        }
        // Any other error, such as a missing folder or no permission on the parent, gives up at
        // once with an empty result.
        return {};
    }
    return {};
}

void deleteInBackground(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    deleter().add(std::string(native.constData(), size_t(native.size())));
}

bool dispose(const QString& folder) {
    // exists() is false for a dangling link, so the isSymLink test makes such a link move aside
    // too; true comes at once only when nothing is at the path.
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink())
        return true;
    const QString aside = moveAside(folder);
    if (aside.isEmpty())
        return false;
    deleteInBackground(aside);
    return true;
}

// The marker must stand after position 1, so at least one character of the name comes between the
// dot and it: ".a~deleting.9.3" matches, ".~deleting.9.3" does not.
bool isAsideName(const QString& name) {
    const qsizetype mark = name.indexOf(kMark);
    return name.startsWith(u'.') && mark > 1;
}

// Only real directories are looked at, hidden ones included; symbolic links are skipped, so a
// link's target is never queued.
int sweep(const QString& parent) {
    const QDir dir(parent);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    int count = 0;
    for (const QString& name : names) {
        if (!isAsideName(name))
            continue;
        deleteInBackground(Paths::childPath(dir.path(), name));
        ++count;
    }
    return count;
}

void waitForAll() {
    deleter().waitForAll();
}

int failedCount() {
    return deleter().failed();
}

} // namespace FolderDisposal
