#include "FileOperation.h"

#include "Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Flushes the file system that holds the folder when it goes out of scope.
struct SyncAtEnd {
    QByteArray folder;
    explicit SyncAtEnd(const QString& path) : folder(QFile::encodeName(path)) {}
    ~SyncAtEnd() {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
    SyncAtEnd(const SyncAtEnd&) = delete;
    SyncAtEnd& operator=(const SyncAtEnd&) = delete;
};

// Copies the file's bytes into dst through a temporary file beside it, then renames it over dst.
// The kernel copies (and shares blocks where the file system can); nothing is synced here.
bool copyAside(const QFileInfo& src, const QString& dst) {
    const QByteArray from = QFile::encodeName(src.filePath());
    const QByteArray to = QFile::encodeName(dst);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        ::close(in);
        return false;
    }
    QByteArray temp = to + ".part-XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    off_t left = st.st_size;
    bool kernelCopy = true;
    while (ok && left > 0) {
        if (kernelCopy) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
            if (n > 0) {
                left -= n;
                continue;
            }
            if (n == 0)
                break; // the file became shorter
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                kernelCopy = false;
                continue;
            }
            ok = false;
            break;
        }
        static thread_local std::vector<char> buffer(1 << 20);
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        left -= n;
    }
    ok = ::fchmod(out, st.st_mode & 07777) == 0 && ok;
    // The copy keeps the time of the last change, as copies in file managers do.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (ok && ::rename(temp.constData(), to.constData()) == 0)
        return true;
    ::unlink(temp.constData());
    return false;
}

using Ui = FileOperation::Ui;

bool present(const QFileInfo& fi) {
    return fi.exists() || fi.isSymLink();
}
// A folder to descend into; a symbolic link is an item of its own, never followed.
bool realDir(const QFileInfo& fi) {
    return fi.isDir() && !fi.isSymLink();
}

QFileInfoList children(const QString& dir) {
    return QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

int countTree(const QFileInfo& fi) {
    if (!realDir(fi))
        return 1;
    int n = 1;
    for (const QFileInfo& c : children(fi.filePath()))
        n += countTree(c);
    return n;
}

// A backslash is a character of a name here (a folder may be named "a\b" on this system), not a
// separator: only the "\*.*" of a pattern is read the Windows way.
QString trimmedPath(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// "folder/*.*" and "folder/*" stand for the folder's contents.
bool splitPattern(const QString& source, QString* folder) {
    const QString& p = source;
    for (const QLatin1String suffix : {QLatin1String("/*.*"), QLatin1String("/*"),
                                       QLatin1String("\\*.*"), QLatin1String("\\*")}) {
        if (p.endsWith(suffix)) {
            *folder = p.chopped(suffix.size());
            if (folder->isEmpty())
                *folder = QStringLiteral("/");
            return true;
        }
    }
    return false;
}

// An absolute path with the symbolic links of its existing folders resolved, for comparing places.
QString placeOf(const QString& path) {
    const QFileInfo fi(path);
    QString rest = fi.fileName();
    QString dir = QDir::cleanPath(fi.absolutePath());
    for (;;) {
        const QString canonical = QFileInfo(dir).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + u'/' + rest);
        const qsizetype slash = dir.lastIndexOf(u'/');
        if (slash <= 0)
            return QDir::cleanPath(dir + u'/' + rest);
        rest = dir.mid(slash + 1) + u'/' + rest;
        dir = dir.left(slash);
    }
}

QString quoted(const QString& s) {
    return QString(u'«' + s + u'»');
}

class Job {
public:
    explicit Job(Ui* ui) : ui_(ui) {}

    int execute(FileOperation::Op op, const QStringList& sources, const QString& target,
                bool toTrash) {
        QStringList items;
        bool pattern = false;
        if (!expand(sources, &items, &pattern))
            return FileOperation::Failed;
        switch (op) {
        case FileOperation::Op::Delete:
            return remove(items, toTrash);
        case FileOperation::Op::Rename:
            if (pattern || items.size() != 1)
                return FileOperation::Failed;
            return rename(items.first(), target);
        case FileOperation::Op::Copy:
        case FileOperation::Op::Move:
            return transfer(op == FileOperation::Op::Move, items, pattern, target);
        }
        return FileOperation::Failed;
    }

private:
    int result() const {
        return failed_    ? FileOperation::Failed
               : aborted_ ? FileOperation::Aborted
                          : FileOperation::Done;
    }
    bool fail() {
        failed_ = true;
        return false;
    }
    bool step(const QString& current) {
        if (ui_ && !ui_->progress(done_, total_, current)) {
            aborted_ = true;
            return false;
        }
        ++done_;
        return true;
    }
    bool ask(const QString& question) {
        if (ui_ && !ui_->confirm(question)) {
            aborted_ = true;
            return false;
        }
        return true;
    }

    // Every source must be there; "*.*" sources add the folder's entries.
    static bool expand(const QStringList& sources, QStringList* items, bool* pattern) {
        for (const QString& s : sources) {
            QString folder;
            if (splitPattern(s, &folder)) {
                *pattern = true;
                if (!QFileInfo(folder).isDir())
                    return false;
                for (const QFileInfo& c : children(folder))
                    items->append(c.filePath());
                continue;
            }
            const QString p = trimmedPath(s);
            if (p.isEmpty() || !present(QFileInfo(p)))
                return false;
            items->append(p);
        }
        return true;
    }

    int remove(const QStringList& items, bool toTrash) {
        if (items.isEmpty())
            return FileOperation::Done;
        const bool trash = ui_ && toTrash;
        if (ui_) {
            const QString what = items.size() == 1
                                     ? quoted(QFileInfo(items.first()).fileName())
                                     : QStringLiteral("эти объекты (%1)").arg(items.size());
            const QString question = trash ? QStringLiteral("Переместить %1 в корзину?").arg(what)
                                           : QStringLiteral("Удалить %1 безвозвратно?").arg(what);
            if (!ask(question))
                return result();
        }
        for (const QString& item : items)
            total_ += trash ? 1 : countTree(QFileInfo(item));
        // The home trash lives in the user's data folder, which a fresh account may not have yet.
        if (trash)
            QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        for (const QString& item : items) {
            if (trash) {
                if (!step(item))
                    return result();
                if (Trash::MoveToTrash(item))
                    continue;
                // A file system without a trash of its own: delete for good only on a "yes".
                if (!ask(QStringLiteral("%1 нельзя поместить в корзину.\r\nУдалить безвозвратно?")
                             .arg(quoted(QFileInfo(item).fileName()))) ||
                    !removeTree(QFileInfo(item), false))
                    return result();
            } else if (!removeTree(QFileInfo(item), true)) {
                return result();
            }
        }
        return FileOperation::Done;
    }

    int rename(const QString& source, const QString& target) {
        if (target.isEmpty())
            return FileOperation::Failed;
        QString dst = trimmedPath(target);
        if (!dst.contains(u'/'))
            dst = QFileInfo(source).absolutePath() + u'/' + dst;
        if (placeOf(dst) == placeOf(source))
            return FileOperation::Done;
        if (present(QFileInfo(dst)))
            return FileOperation::Failed;
        total_ = 1;
        if (!step(source))
            return result();
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(dst).constData()))
            return FileOperation::Failed;
        return FileOperation::Done;
    }

    int transfer(bool move, const QStringList& items, bool pattern, const QString& target) {
        const QString tgt = trimmedPath(target);
        if (tgt.isEmpty())
            return FileOperation::Failed;
        if (items.isEmpty())
            return FileOperation::Done;
        const QFileInfo t(tgt);
        const bool intoFolder = pattern || items.size() > 1 || t.isDir();
        const QString folder = intoFolder ? tgt : t.absolutePath();
        const QFileInfo f(folder);
        if (present(f) && !f.isDir())
            return FileOperation::Failed;

        // Whatever cannot work is found before anything is done.
        QList<QPair<QString, QString>> pairs;
        for (const QString& src : items) {
            const QString dst = intoFolder ? folder + u'/' + QFileInfo(src).fileName() : tgt;
            const QString from = placeOf(src);
            const QString to = placeOf(dst);
            const QFileInfo s(src), d(dst);
            // Onto itself, or a folder into its own sub-folder.
            if (to == from || (realDir(s) && to.startsWith(from + u'/')))
                return FileOperation::Failed;
            // A folder and a file of the same name.
            if (present(d) && realDir(s) != realDir(d))
                return FileOperation::Failed;
            pairs.append({src, dst});
        }
        if (!f.exists() && !QDir().mkpath(folder))
            return FileOperation::Failed;
        for (const auto& p : pairs)
            total_ += countTree(QFileInfo(p.first));

        // The copies reach the disk once, when the operation ends, not file by file.
        const SyncAtEnd sync(folder);
        for (const auto& [src, dst] : pairs) {
            const QFileInfo d(dst);
            if (present(d)) {
                const QString name = quoted(d.fileName());
                const QString where = quoted(d.absolutePath());
                const QString question =
                    realDir(d) ? QStringLiteral("Папка %1 уже есть в папке %2.\r\nОбъединить "
                                                "папки, заменяя файлы с теми же именами?")
                                     .arg(name, where)
                               : QStringLiteral("Файл %1 уже есть в папке %2.\r\nЗаменить его?")
                                     .arg(name, where);
                if (!ask(question))
                    return result();
            }
            if (!(move ? moveItem(QFileInfo(src), dst) : copyTree(QFileInfo(src), dst)))
                return result();
        }
        return FileOperation::Done;
    }

    bool copyTree(const QFileInfo& src, const QString& dst) {
        if (!realDir(src))
            return copyFile(src, dst);
        if (!step(src.filePath()))
            return false;
        const QFileInfo d(dst);
        if (present(d) && !realDir(d))
            return fail();
        if (!present(d) && !QDir().mkdir(dst))
            return fail();
        for (const QFileInfo& c : children(src.filePath()))
            if (!copyTree(c, dst + u'/' + c.fileName()))
                return false;
        return true;
    }

    bool copyFile(const QFileInfo& src, const QString& dst) {
        if (!step(src.filePath()))
            return false;
        const QFileInfo d(dst);
        if (realDir(d))
            return fail(); // a folder stands where the file should go
        if (src.isSymLink()) {
            if (present(d) && !QFile::remove(dst))
                return fail();
            return QFile::link(src.symLinkTarget(), dst) || fail();
        }
        // Written aside under a temporary name and renamed over the target once whole, so a
        // copy that fails part way never leaves a file that looks complete.
        return copyAside(src, dst) || fail();
    }

    bool removeTree(const QFileInfo& fi, bool report) {
        if (report && !step(fi.filePath()))
            return false;
        if (!realDir(fi))
            return QFile::remove(fi.filePath()) || fail();
        for (const QFileInfo& c : children(fi.filePath()))
            if (!removeTree(c, report))
                return false;
        return QDir().rmdir(fi.filePath()) || fail();
    }

    bool moveItem(const QFileInfo& src, const QString& dst) {
        const QFileInfo d(dst);
        const bool srcDir = realDir(src);
        if (srcDir && realDir(d)) {
            // Merged into the existing folder item by item.
            if (!step(src.filePath()))
                return false;
            for (const QFileInfo& c : children(src.filePath()))
                if (!moveItem(c, dst + u'/' + c.fileName()))
                    return false;
            return QDir().rmdir(src.filePath()) || fail();
        }
        if (present(d) && (srcDir || realDir(d)))
            return fail(); // a folder and a file of the same name
        const int count = ui_ ? countTree(src) : 1;
        if (!step(src.filePath()))
            return false;
        if (std::rename(QFile::encodeName(src.filePath()).constData(),
                        QFile::encodeName(dst).constData()) == 0) {
            done_ += count - 1;
            return true;
        }
        if (errno != EXDEV)
            return fail();
        // Another file system: copy, then delete the source once the copy is whole.
        --done_;
        return copyTree(src, dst) && removeTree(src, false);
    }

    Ui* ui_;
    int done_ = 0;
    int total_ = 0;
    bool aborted_ = false;
    bool failed_ = false;
};

int perform(FileOperation::Op op, const QStringList& sources, const QString& target, Ui* ui,
            bool toTrash) {
    Job job(ui);
    const int r = job.execute(op, sources, target, toTrash);
    if (ui)
        ui->finished();
    return r;
}

} // namespace

int FileOperation::run(Op op, const QStringList& sources, const QString& target, Ui& ui,
                       bool toTrash) {
    return perform(op, sources, target, &ui, toTrash);
}

int FileOperation::runQuiet(Op op, const QStringList& sources, const QString& target) {
    return perform(op, sources, target, nullptr, false);
}
