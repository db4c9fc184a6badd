/*
 * Turns a library of book pages into Xapian pieces. walk lists the pages below catalog folders
 * with their size and change time, and keyTerm and encodeData give a page its id term and stored
 * fields. makeDocument fills a document with the page's word forms and their "Z"-prefixed stems.
 * Stemming goes through one cache per thread in front of Xapian's Russian stemmer, and book paths
 * join folder names with backslashes.
 */
#include "LibraryIndex.h"

#include "BookFile.h"
#include "BookRow.h"
#include "CatalogRules.h"
#include "LibraryText.h"
#include "SectionScan.h"

#include <QDir>
#include <QFile>

#include <xapian.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace LibraryIndex {
namespace {

// Longer word forms are left out as both terms and stems, but still take a position, so the words
// after them keep their places.
constexpr Xapian::termcount kMaxTermBytes = 120;

std::string utf8(const QString& s) {
    return s.toStdString();
}

QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

// Stems with a cache per thread: a book repeats its words, a library more so.
class Stemmer {
public:
    const std::string& operator()(const std::string& form) {
        auto it = cache_.find(form);
        if (it != cache_.end())
            return it->second;
        // Past 200000 forms the cache is emptied whole, which caps its memory per thread.
        if (cache_.size() > 200000)
            cache_.clear();
        // The returned reference points into the map and lasts until a later call clears it, so
        // callers use or copy it first.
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
// per term and its positions in a row cost less than one per word); each form is stemmed once.
void addWords(Xapian::Document& doc, QByteArrayView bytes, bool withPositions) {
    Stemmer& stemmer = threadStemmer();
    std::unordered_map<std::string, std::vector<Xapian::termpos>> words;
    Xapian::termpos position = 0;
    LibraryText::forEachWord(bytes, [&](const LibraryText::Word& w) {
        ++position;
        if (w.form.size() <= kMaxTermBytes)
            words[w.form].push_back(position);
        return true;
    });
    std::unordered_map<std::string, Xapian::termcount> stems;
    for (const auto& [term, positions] : words) {
        // A stem's count sums its forms' counts: a form seen twice and another seen once that
        // share a stem give that stem 3.
        stems[stemmer(term)] += Xapian::termcount(positions.size());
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

} // namespace

QString folder(const QString& programFolder) {
    return programFolder + QStringLiteral("system/index");
}

std::string keyTerm(const QString& path) {
    // The "Q" prefix makes the path a term of its own; makeDocument adds it as a boolean term.
    return "Q" + utf8(path);
}

namespace {

// The pages below one folder of a catalog, with the system's own calls: a folder's entries
// come with their kind, and a page is looked up relative to its folder, once.
void walkFolder(int dir, QStringList& parts, QList<Book>& books) {
    // On success fdopendir takes over dir and closedir closes it; on failure dir is closed here.
    DIR* d = ::fdopendir(dir);
    if (!d) {
        ::close(dir);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue; // hidden, "." and ".."
        bool isDir = e->d_type == DT_DIR;
        bool isFile = e->d_type == DT_REG;
        struct stat st {};
        // Links and unknown entries are resolved with fstatat, which follows links, so a regular
        // file behind a link counts as a page.
        const bool look = isFile || e->d_type == DT_LNK || e->d_type == DT_UNKNOWN;
        if (look) {
            if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0)
                continue;
            // A link to a folder is not followed; one to a page is a page.
            isFile = S_ISREG(st.st_mode);
            isDir = isDir || (e->d_type == DT_UNKNOWN && S_ISDIR(st.st_mode));
        }
        const QString name = QFile::decodeName(e->d_name);
        // parts is pushed before recursing and popped after, so it always names the folder being
        // read.
        if (isDir) {
            const int sub = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub < 0)
                continue;
            parts.append(name);
            walkFolder(sub, parts, books);
            parts.removeLast();
        } else if (isFile && parts.size() >= 2 && isBookFileName(name)) {
            // A page counts only with at least two parts, a catalog and a section:
            // catalog\a\b\book takes its catalog from the first part and its section from b.
            Book b;
            b.path = parts.join(u'\\') + u'\\' + name;
            b.catalog = CatalogRules::displayName(parts.first());
            b.section = CatalogRules::displayName(parts.last());
            b.size = qint64(st.st_size);
            // Milliseconds from seconds and nanoseconds: 5 s and 250,000,000 ns give 5250.
            b.time = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
            books.append(std::move(b));
        }
    }
    ::closedir(d);
}

} // namespace

QList<Book> walk(const QString& programFolder, const QString& below) {
    QList<Book> books;
    const QDir root(programFolder);
    const QStringList catalogs = below.isEmpty()
                                     ? root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                                     : QStringList{below.section(u'\\', 0, 0)};
    for (const QString& catalog : catalogs) {
        if (!CatalogRules::isCatalogName(catalog) || catalog.startsWith(u'.'))
            continue;
        QStringList parts = below.isEmpty() ? QStringList{catalog} : below.split(u'\\');
        if (parts.contains(QString()) || parts.contains(QStringLiteral("..")))
            continue;
        const int dir = ::open(QFile::encodeName(root.filePath(parts.join(u'/'))).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            continue;
        walkFolder(dir, parts, books);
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
    // Without a title, both caption and author take the missing-title values, whatever author the
    // page names.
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
    // This pass gives every word a position counting from 1. The title and author bytes lie inside
    // the page, so their words are read here a second time.
    addWords(doc, bytes, true);
    doc.add_boolean_term(keyTerm(book.path));
    doc.set_data(encodeData(s));
    return doc;
}

} // namespace LibraryIndex
