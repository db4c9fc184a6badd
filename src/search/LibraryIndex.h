#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <string>

namespace Xapian {
class Database;
class Document;
} // namespace Xapian

// The index of every book of the library for the whole-library search: a Xapian database in
// system/index. It holds, per book, every word of its text with its positions (for phrases),
// the Russian stem of every word (for word forms), the words of its title and author, and the
// book's path, title, author, catalog, section, size and time as the document's data. It is
// never the only copy of anything: deleting it costs a rebuild.
namespace LibraryIndex {

// The index folder of a library (programFolder ends with "/").
QString folder(const QString& programFolder);

// The unique term of the book at a path (relative, with backslashes).
std::string keyTerm(const QString& path);

// The index for reading: the index folder and the parts a build is writing or a stopped one
// left (see update), one database. Throws Xapian::Error when the index cannot be opened.
Xapian::Database open(const QString& programFolder);

// One book the library walk finds.
struct Book {
    QString path;    // relative to the program folder, with backslashes
    QString catalog; // display names
    QString section;
    qint64 size = 0;
    qint64 time = 0; // modification time, milliseconds since the epoch
};

// Every book file of every section of every catalog: files named *.htm / *.html in the
// folders below a catalog folder (not the catalog folder itself), hidden ones left out,
// symbolic links to folders not followed. In path order. With `below` (a catalog or a folder
// in one, relative to the program folder, with backslashes: "01,Первый\\02,Раздел"), only
// the books below it.
QList<Book> walk(const QString& programFolder, const QString& below = QString());

// The stem of a word's normal form (UTF-8) by the Russian stemmer.
std::string stem(const std::string& form);

// The index document of one book from its bytes.
Xapian::Document makeDocument(const Book& book, QByteArrayView bytes);

// What is stored of a book in the index.
struct Stored {
    QString path, title, author, catalog, section;
    qint64 size = 0, time = 0;
};
std::string encodeData(const Stored& s);
Stored decodeData(const std::string& data);

struct Outcome {
    int added = 0, changed = 0, removed = 0;
    int skipped = 0;      // books that could not be read
    int books = 0;        // books the index holds afterwards
    bool rebuilt = false; // the index could not be opened and was set aside
    bool busy = false;    // another process is writing the index
    bool stopped = false; // stop was asked for before the end
};

// Brings the index of the library up to date with the books the walk finds: new books added,
// changed ones (size or time) indexed again, gone ones removed. `threads` threads read, index
// and write the books. A few books are written into the index itself; many (a first build)
// into one part per thread beside it ("index.part1"...), merged with the index into one
// compact database at the end, which costs far less time and disk than one writer. Each writer
// commits every `batch` books, so a kill loses at most the last batch: parts a stop or a kill
// left are merged at the next update, and searches read them meanwhile (open). progress(done,
// total) is called from the calling thread after each commit (and once before the first). An
// index that cannot be opened is renamed to "index.damaged" and built anew. Throws IoError
// when the index folder cannot be made or written.
//
// With `below` (as for walk) only the books below that folder are compared and brought up to
// date: what a section shown needs, in a time that does not grow with the library.
Outcome update(const QString& programFolder, int threads,
               const std::function<void(int done, int total)>& progress = {},
               const std::atomic<bool>* stop = nullptr, int batch = 80,
               const QString& below = QString());

} // namespace LibraryIndex
