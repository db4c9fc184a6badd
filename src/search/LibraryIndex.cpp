#include "LibraryIndex.h"

#include "BookFile.h"
#include "BookRow.h"
#include "CatalogRules.h"
#include "LibraryText.h"
#include "SectionScan.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <xapian.h>

#include <algorithm>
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
    return "Q" + utf8(path);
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
    doc.add_boolean_term(keyTerm(book.path));
    doc.set_data(encodeData(s));
    return doc;
}

} // namespace LibraryIndex
