// Bringing the library index up to date: the books to index, the writers, the parts of a large
// build and their merge into the index.
#include "LibraryIndex.h"

#include "HiddenAttribute.h"
#include "IoError.h"

#include <QDir>
#include <QFile>

#include <xapian.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace LibraryIndex {
namespace {

// From how many books to index a build writes parts (and at least a quarter of what the index
// holds: a merge rewrites the whole index).
constexpr qsizetype kPartsFrom = 256;

std::string fileName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString systemFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("system");
}

QString partFolder(const QString& programFolder, int n) {
    return folder(programFolder) + QStringLiteral(".part") + QString::number(n);
}

// The parts a build wrote, in order.
QStringList partFolders(const QString& programFolder) {
    QStringList out;
    const QStringList names =
        QDir(systemFolder(programFolder))
            .entryList({QStringLiteral("index.part*")}, QDir::Dirs | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        out.append(systemFolder(programFolder) + u'/' + name);
    return out;
}

void removeParts(const QString& programFolder) {
    for (const QString& p : partFolders(programFolder))
        QDir(p).removeRecursively();
}

// A merge writes "index.new", renames the index "index.old" and "index.new" the index, then
// removes the parts and "index.old". Whatever step a kill interrupted is finished here: the
// renaming before the index is opened, the rest once it is opened for writing (no other merge
// runs then).
void finishMerge(const QString& programFolder, bool opened) {
    const QString dir = folder(programFolder);
    const QString fresh = dir + QStringLiteral(".new"), old = dir + QStringLiteral(".old");
    if (!opened) {
        if (!QFileInfo::exists(dir) && QFileInfo::exists(fresh))
            QDir().rename(fresh, dir);
        return;
    }
    if (QFileInfo::exists(old)) {
        removeParts(programFolder); // merged already
        QDir(old).removeRecursively();
    }
    QDir(fresh).removeRecursively(); // an unfinished merge: the parts are merged again
}

// Ends a merge between two of its tables when stop is set.
class StoppableCompactor : public Xapian::Compactor {
public:
    struct Stopped {};
    explicit StoppableCompactor(const std::atomic<bool>* stop) : stop_(stop) {}
    void set_status(const std::string&, const std::string&) override {
        if (stop_ && stop_->load())
            throw Stopped{};
    }

private:
    const std::atomic<bool>* stop_;
};

// Merges the parts into the index as one compact database; the writer of the index is closed
// meanwhile and opened again. False when stop ended it first (the parts stay).
bool mergeParts(const QString& programFolder, std::optional<Xapian::WritableDatabase>& db,
                const std::atomic<bool>* stop) {
    const QStringList parts = partFolders(programFolder);
    if (parts.isEmpty())
        return true;
    const QString dir = folder(programFolder);
    const QString fresh = dir + QStringLiteral(".new"), old = dir + QStringLiteral(".old");
    db->commit();
    try {
        Xapian::Database all(fileName(dir));
        for (const QString& p : parts) {
            try {
                all.add_database(Xapian::Database(fileName(p)));
            } catch (const Xapian::Error&) {
                // A part made by a build killed before its first commit: nothing in it.
            }
        }
        QDir(fresh).removeRecursively();
        StoppableCompactor compactor(stop);
        all.compact(fileName(fresh), 0, 0, compactor);
    } catch (const StoppableCompactor::Stopped&) {
        QDir(fresh).removeRecursively();
        return false;
    }
    db.reset();
    if (!QDir().rename(dir, old) || !QDir().rename(fresh, dir))
        throw IoError(dir, QStringLiteral("Не удалось заменить индекс"));
    removeParts(programFolder);
    QDir(old).removeRecursively();
    HiddenAttribute::setHidden(dir);
    db.emplace(fileName(dir), Xapian::DB_OPEN);
    return true;
}

// Reads a whole file; nullopt when it cannot be read.
std::optional<QByteArray> readBook(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

struct Existing {
    Xapian::docid id;
    qint64 size, time;
};

// Where books are written: the index itself, shared by the threads, or a part of one thread.
struct Writer {
    Xapian::WritableDatabase* db = nullptr;
    std::optional<Xapian::WritableDatabase> own;
    std::mutex mutex;
    int pending = 0; // books written since the last commit
};

} // namespace

Xapian::Database open(const QString& programFolder) {
    Xapian::Database db(fileName(folder(programFolder)));
    for (const QString& p : partFolders(programFolder)) {
        try {
            db.add_database(Xapian::Database(fileName(p)));
        } catch (const Xapian::Error&) {
            // Not written yet.
        }
    }
    return db;
}

Outcome update(const QString& programFolder, int threads,
               const std::function<void(int, int)>& progress, const std::atomic<bool>* stop,
               int batch, const QString& below) {
    Outcome out;
    const QString dir = folder(programFolder);
    if (!QDir().mkpath(systemFolder(programFolder)))
        throw IoError(systemFolder(programFolder), QStringLiteral("Не удалось создать папку"));
    const std::string path = fileName(dir);
    std::optional<Xapian::WritableDatabase> db;
    try {
        finishMerge(programFolder, false);
        db.emplace(path, Xapian::DB_CREATE_OR_OPEN);
    } catch (const Xapian::DatabaseLockError&) {
        out.busy = true;
        return out;
    } catch (const Xapian::Error&) {
        // Damaged or of another format: set aside, build anew.
        const QString aside = programFolder + QStringLiteral("system/index.damaged");
        QDir(aside).removeRecursively();
        if (!QDir().rename(dir, aside))
            QDir(dir).removeRecursively();
        removeParts(programFolder);
        out.rebuilt = true;
        try {
            db.emplace(path, Xapian::DB_CREATE_OR_OPEN);
        } catch (const Xapian::Error& e) {
            throw IoError(dir, QString::fromStdString(e.get_msg()));
        }
    }
    HiddenAttribute::setHidden(dir);
    finishMerge(programFolder, true);
    threads = std::max(1, threads);

    QList<Book> todo;
    bool parts = false;
    try {
        // Parts a stopped or killed build left.
        if (!mergeParts(programFolder, db, stop)) {
            out.stopped = true;
            out.books = int(open(programFolder).get_doccount());
            return out;
        }

        // What the index holds, by path: every book, or those below the folder (their key
        // terms share its path).
        std::unordered_map<std::string, Existing> existing;
        auto hold = [&](Xapian::docid id) {
            const Stored s = decodeData(db->get_document(id).get_data());
            existing.emplace(keyTerm(s.path), Existing{id, s.size, s.time});
        };
        if (below.isEmpty()) {
            for (auto it = db->postlist_begin(""); it != db->postlist_end(""); ++it)
                hold(*it);
        } else {
            const std::string prefix = keyTerm(below + u'\\');
            for (auto t = db->allterms_begin(prefix); t != db->allterms_end(prefix); ++t)
                for (auto it = db->postlist_begin(*t); it != db->postlist_end(*t); ++it)
                    hold(*it);
        }
        const qsizetype held =
            below.isEmpty() ? qsizetype(existing.size()) : qsizetype(db->get_doccount());
        for (Book& b : walk(programFolder, below)) {
            auto it = existing.find(keyTerm(b.path));
            if (it == existing.end()) {
                todo.append(std::move(b));
                continue;
            }
            if (it->second.size != b.size || it->second.time != b.time) {
                todo.append(std::move(b));
                ++out.changed;
            }
            existing.erase(it);
        }
        out.added = int(todo.size()) - out.changed;
        for (const auto& [term, e] : existing) {
            db->delete_document(e.id);
            ++out.removed;
        }
        parts = todo.size() >= kPartsFrom && todo.size() * 4 >= held - out.removed;
        if (parts) {
            // The old versions go first, so that a kill never leaves a book twice.
            for (const Book& b : todo)
                db->delete_document(keyTerm(b.path));
            db->commit();
        }
    } catch (const Xapian::Error& e) {
        throw IoError(dir, QString::fromStdString(e.get_msg()));
    }

    const int total = int(todo.size());
    if (progress)
        progress(0, total);

    std::vector<std::unique_ptr<Writer>> writers;
    std::mutex mutex; // guards the fields below
    std::condition_variable changed;
    int committed = 0, running = 0;
    std::optional<QString> failure;
    std::atomic<int> skipped{0};
    std::atomic<qsizetype> next{0};
    std::atomic<bool> quit{false};
    try {
        for (int t = 0; t < (parts ? threads : 1); ++t) {
            auto w = std::make_unique<Writer>();
            if (parts) {
                const QString p = partFolder(programFolder, t + 1);
                QDir(p).removeRecursively();
                w->own.emplace(fileName(p), Xapian::DB_CREATE);
                w->db = &*w->own;
            } else {
                w->db = &*db;
            }
            writers.push_back(std::move(w));
        }
    } catch (const Xapian::Error& e) {
        throw IoError(dir, QString::fromStdString(e.get_msg()));
    }

    // Each thread reads, indexes and writes books in turn.
    auto commit = [&](Writer& w) {
        w.db->commit();
        const std::lock_guard lock(mutex);
        committed += w.pending;
        w.pending = 0;
        changed.notify_all();
    };
    auto work = [&](Writer& w) {
        try {
            for (;;) {
                if (quit.load() || (stop && stop->load()))
                    break;
                const qsizetype i = next++;
                if (i >= todo.size())
                    break;
                const Book& b = todo[i];
                std::optional<Xapian::Document> doc;
                if (std::optional<QByteArray> bytes =
                        readBook(programFolder + QString(b.path).replace(u'\\', u'/'))) {
                    try {
                        doc = makeDocument(b, *bytes);
                    } catch (const Xapian::Error&) {
                    }
                }
                const std::lock_guard lock(w.mutex);
                if (doc) {
                    w.db->replace_document(keyTerm(b.path), *doc);
                } else {
                    ++skipped;
                    if (!parts)
                        w.db->delete_document(keyTerm(b.path));
                }
                if (++w.pending >= batch)
                    commit(w);
            }
            // A part's last books; the index's own are committed once every thread is done.
            const std::lock_guard lock(w.mutex);
            if (parts && w.pending > 0)
                commit(w);
        } catch (const Xapian::Error& e) {
            quit = true;
            const std::lock_guard lock(mutex);
            failure = QString::fromStdString(e.get_msg());
        }
        const std::lock_guard lock(mutex);
        --running;
        changed.notify_all();
    };
    std::vector<std::thread> workers;
    const int started = total > 0 ? threads : 0;
    running = started;
    for (int t = 0; t < started; ++t)
        workers.emplace_back(work, std::ref(*writers[size_t(parts ? t : 0)]));
    int reported = 0;
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            changed.wait(lock);
            if (progress && committed != reported && running > 0) {
                reported = committed;
                lock.unlock();
                progress(reported, total);
                lock.lock();
            }
        }
    }
    for (std::thread& t : workers)
        t.join();
    writers.clear(); // the parts' writers closed
    if (failure)
        throw IoError(dir, *failure);
    out.skipped = skipped.load();
    out.stopped = stop && stop->load() && next.load() < todo.size();
    try {
        if (parts && !out.stopped && !mergeParts(programFolder, db, stop))
            out.stopped = true;
        db->commit();
        out.books = int(open(programFolder).get_doccount());
    } catch (const Xapian::Error& e) {
        throw IoError(dir, QString::fromStdString(e.get_msg()));
    }
    if (progress && !out.stopped && reported != total)
        progress(total, total);
    return out;
}

} // namespace LibraryIndex
