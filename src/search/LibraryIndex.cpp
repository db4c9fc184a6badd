#include "LibraryIndex.h"

#include "BookFile.h"
#include "BookRow.h"
#include "CatalogRules.h"
#include "HiddenAttribute.h"
#include "IoError.h"
#include "LibraryText.h"
#include "SectionScan.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <xapian.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace LibraryIndex {
namespace {

constexpr Xapian::termcount kMaxTermBytes = 120;

std::string utf8(const QString& s) {
    return s.toStdString();
}

QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

std::string idTerm(const QString& path) {
    return "Q" + utf8(path);
}

// Stems with a cache per thread: a book repeats its words, a library more so.
class Stemmer {
public:
    const std::string& operator()(const std::string& form) {
        auto it = cache_.find(form);
        if (it != cache_.end())
            return it->second;
        if (cache_.size() > 200000)
            cache_.clear();
        return cache_.emplace(form, stem_(form)).first->second;
    }

private:
    Xapian::Stem stem_{"russian"};
    std::unordered_map<std::string, std::string> cache_;
};

Stemmer& threadStemmer() {
    thread_local Stemmer s;
    return s;
}

// The words of a page gathered by term first (a document's terms are a sorted map: one look-up
// per term and its positions in a row cost less than one per word).
void addWords(Xapian::Document& doc, QByteArrayView bytes, bool withPositions) {
    Stemmer& stemmer = threadStemmer();
    std::unordered_map<std::string, std::vector<Xapian::termpos>> words;
    std::unordered_map<std::string, Xapian::termcount> stems;
    Xapian::termpos position = 0;
    LibraryText::forEachWord(bytes, [&](const LibraryText::Word& w) {
        ++position;
        if (w.form.size() > kMaxTermBytes)
            return true;
        words[w.form].push_back(position);
        ++stems[stemmer(w.form)];
        return true;
    });
    for (const auto& [term, positions] : words) {
        if (!withPositions) {
            doc.add_term(term, Xapian::termcount(positions.size()));
            continue;
        }
        for (Xapian::termpos p : positions)
            doc.add_posting(term, p);
    }
    for (const auto& [s, count] : stems)
        doc.add_term("Z" + s, count);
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

QString damagedFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("system/index.damaged");
}

struct Existing {
    Xapian::docid id;
    qint64 size, time;
};

} // namespace

QString folder(const QString& programFolder) {
    return programFolder + QStringLiteral("system/index");
}

QList<Book> walk(const QString& programFolder) {
    QList<Book> books;
    const QDir root(programFolder);
    const QStringList catalogs = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& catalog : catalogs) {
        if (!CatalogRules::isCatalogName(catalog))
            continue;
        const QString catalogPath = root.filePath(catalog);
        QDirIterator it(catalogPath, QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (!isBookFileName(info.fileName()) || info.isDir())
                continue;
            const QString rel = root.relativeFilePath(info.filePath());
            const QStringList parts = rel.split(u'/');
            if (parts.size() < 3)
                continue; // a page of the catalog folder itself
            bool hidden = false;
            for (const QString& p : parts)
                hidden = hidden || p.startsWith(u'.');
            if (hidden)
                continue;
            Book b;
            b.path = parts.join(u'\\');
            b.catalog = CatalogRules::displayName(parts.first());
            b.section = CatalogRules::displayName(parts.at(parts.size() - 2));
            b.size = info.size();
            b.time = info.lastModified().toMSecsSinceEpoch();
            books.append(std::move(b));
        }
    }
    std::sort(books.begin(), books.end(),
              [](const Book& a, const Book& b) { return a.path < b.path; });
    return books;
}

std::string stem(const std::string& form) {
    return threadStemmer()(form);
}

std::string encodeData(const Stored& s) {
    QString t = s.path + u'\n' + s.title + u'\n' + s.author + u'\n' + s.catalog + u'\n' +
                s.section + u'\n' + QString::number(s.size) + u'\n' + QString::number(s.time);
    return utf8(t);
}

Stored decodeData(const std::string& data) {
    const QStringList f = fromUtf8(data).split(u'\n');
    Stored s;
    s.path = f.value(0);
    s.title = f.value(1);
    s.author = f.value(2);
    s.catalog = f.value(3);
    s.section = f.value(4);
    s.size = f.value(5).toLongLong();
    s.time = f.value(6).toLongLong();
    return s;
}

Xapian::Document makeDocument(const Book& book, QByteArrayView bytes) {
    Xapian::Document doc;
    const BookFile::Spans spans = BookFile::find(bytes);
    const BookFile::Info info = BookFile::read(bytes);
    Stored s;
    s.path = book.path;
    s.title = info.title.isEmpty() ? kMissingTitleCaption : info.title;
    s.author = info.title.isEmpty() ? kMissingTitleAuthor : info.author;
    s.catalog = book.catalog;
    s.section = book.section;
    s.size = book.size;
    s.time = book.time;
    // Title and author count as words of the book, outside its positions.
    if (spans.titleLength > 0)
        addWords(doc, bytes.sliced(spans.titleStart, spans.titleLength), false);
    if (spans.authorLength > 0)
        addWords(doc, bytes.sliced(spans.authorStart, spans.authorLength), false);
    addWords(doc, bytes, true);
    doc.add_boolean_term(idTerm(book.path));
    doc.set_data(encodeData(s));
    return doc;
}

Outcome update(const QString& programFolder, int threads,
               const std::function<void(int, int)>& progress, const std::atomic<bool>* stop,
               int batch) {
    Outcome out;
    const QString dir = folder(programFolder);
    if (!QDir().mkpath(programFolder + QStringLiteral("system")))
        throw IoError(programFolder + QStringLiteral("system"),
                      QStringLiteral("Не удалось создать папку"));
    const std::string path = QFile::encodeName(dir).toStdString();
    std::optional<Xapian::WritableDatabase> db;
    try {
        db.emplace(path, Xapian::DB_CREATE_OR_OPEN);
    } catch (const Xapian::DatabaseLockError&) {
        out.busy = true;
        return out;
    } catch (const Xapian::Error&) {
        // Damaged or of another format: set aside, build anew.
        const QString aside = damagedFolder(programFolder);
        QDir(aside).removeRecursively();
        if (!QDir().rename(dir, aside))
            QDir(dir).removeRecursively();
        out.rebuilt = true;
        try {
            db.emplace(path, Xapian::DB_CREATE_OR_OPEN);
        } catch (const Xapian::Error& e) {
            throw IoError(dir, QString::fromStdString(e.get_msg()));
        }
    }
    HiddenAttribute::setHidden(dir);

    // What the index holds, by path.
    std::unordered_map<std::string, Existing> existing;
    for (auto it = db->postlist_begin(""); it != db->postlist_end(""); ++it) {
        const Stored s = decodeData(db->get_document(*it).get_data());
        existing.emplace(idTerm(s.path), Existing{*it, s.size, s.time});
    }
    QList<Book> todo;
    for (Book& b : walk(programFolder)) {
        auto it = existing.find(idTerm(b.path));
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

    const int total = int(todo.size());
    if (progress)
        progress(0, total);

    // Reading and indexing on the worker threads, writing here, in the order finished.
    struct Made {
        qsizetype index;
        std::optional<Xapian::Document> doc;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Made> ready;
    qsizetype next = 0;
    bool quit = false;
    const qsizetype window = std::max(4, threads * 4);
    qsizetype taken = 0; // documents written
    auto work = [&] {
        for (;;) {
            qsizetype i;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return quit || qsizetype(ready.size()) < window; });
                if (quit || next >= todo.size())
                    return;
                i = next++;
            }
            Made m{i, std::nullopt};
            const Book& b = todo[i];
            if (std::optional<QByteArray> bytes =
                    readBook(programFolder + QString(b.path).replace(u'\\', u'/'))) {
                try {
                    m.doc = makeDocument(b, *bytes);
                } catch (const Xapian::Error&) {
                }
            }
            {
                const std::lock_guard lock(mutex);
                ready.push_back(std::move(m));
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(1, threads) && total > 0; ++t)
        workers.emplace_back(work);
    auto finish = [&] {
        {
            const std::lock_guard lock(mutex);
            quit = true;
        }
        changed.notify_all();
        for (std::thread& t : workers)
            t.join();
        workers.clear();
    };
    try {
        int sinceCommit = 0;
        while (taken < total) {
            if (stop && stop->load()) {
                out.stopped = true;
                break;
            }
            Made m;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !ready.empty(); });
                m = std::move(ready.front());
                ready.pop_front();
            }
            changed.notify_all();
            const Book& b = todo[m.index];
            if (m.doc) {
                db->replace_document(idTerm(b.path), *m.doc);
            } else {
                ++out.skipped;
                db->delete_document(idTerm(b.path));
            }
            ++taken;
            if (++sinceCommit >= batch) {
                db->commit();
                sinceCommit = 0;
                if (progress)
                    progress(int(taken), total);
            }
        }
        finish();
        db->commit();
    } catch (const Xapian::Error& e) {
        finish();
        throw IoError(dir, QString::fromStdString(e.get_msg()));
    }
    if (progress && !out.stopped)
        progress(int(taken), total);
    out.books = int(db->get_doccount());
    return out;
}

} // namespace LibraryIndex
