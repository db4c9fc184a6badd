#include "SectionSearch.h"

#include "ByteFinder.h"
#include "Cp1251.h"
#include "IoError.h"
#include "RegularFile.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/uio.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

QByteArray w(QStringView s) {
    return Cp1251::encode(s);
}

// Lines joined with CR LF after each, as 1251 bytes.
QByteArray lines(std::initializer_list<QStringView> ls) {
    QStringList list;
    for (QStringView l : ls)
        list.append(l.toString());
    return TextFile::joinLines(list);
}

// The fixed texts of the generated pages, encoded once.
struct Texts {
    QByteArray copyHead = lines({u"<html>", u"<head>",
                                 u"<link rel=\"stylesheet\" type=\"text/css\" "
                                 u"href=\"../../styles/theme.css\">",
                                 u"</head>", u"<body>"});
    QByteArray tail = lines({u"</body>", u"</html>"});
    QByteArray pageHead = lines({u"<html>", u"<head>",
                                 u"<link rel=\"stylesheet\" type=\"text/css\" "
                                 u"href=\"../../styles/theme1.css\">",
                                 u"<base target=\"top\">", u"</head>", u"<body>"});
    QByteArray firstPageNote = lines({u"<p class=fr4><font size=\"4\" face=\"Arial\" "
                                      u"color=\"#FFCC00\">Книги следуют в алфавитном "
                                      u"порядке</font></p>"});
    QByteArray pagesNotice = lines({u"<p class=fr4><font size=\"4\" face=\"Arial\" "
                                    u"color=\"#009900\">Указаны номера страниц <font "
                                    u"color=\"#ff0000\">оригинала</font></font></p>"});
    QByteArray pageLink = w(u"<p><a target=\"bottom\" href=\"FindResult ");
    QByteArray nextLinkEnd = w(u".htm\">Следующая страница поиска >>></a></p>\r\n");
    QByteArray prevLinkEnd = w(u".htm\"><<< Предыдущая страница поиска</a></p>\r\n");
    QByteArray pageWord = w(u", стр. ");
    QByteArray anchorOpen = "<a name=\"Lp";
    QByteArray anchorMid = "\"><font color=\"#FF0001\"><b>";
    QByteArray anchorClose = "</b></font></a>";
    QByteArray explore =
        lines({u"<html>", u"<head>",
               u"<link rel=\"stylesheet\" type=\"text/css\" href=\"../../styles/theme1.css\">",
               u"<title>Поисковая система Vuduver</title>", u"</head>", u"<frameset rows=\"*,*\">",
               u"<frame name=\"top\" src=\"FindStart.htm\" target=\"bottom\">",
               u"<frame name=\"bottom\" src=\"FindResult 1.htm\" target=\"top\">", u"<noframes>",
               u"<body>",
               u"<p>Эта страница использует рамки, однако ваш обозреватель их не поддерживает.</p>",
               u"</body>", u"</noframes>", u"</frameset>", u"</html>"});
    QByteArray startHead(bool withBase) const {
        QByteArray out = lines({u"<html>", u"<head>",
                                u"<link rel=\"stylesheet\" type=\"text/css\" "
                                u"href=\"../../styles/theme.css\">"});
        if (withBase)
            out += lines({u"<base target=\"top\">"});
        out += lines({u"<title>Стартовая страница поиска</title>", u"</head>", u"<body>",
                      u"<p class=\"fr2\">Стартовая страница</p>",
                      u"<p class=\"msotitle\">Поисковая система Vuduver</p>"});
        return out;
    }
    QByteArray foundIntro = w(u"<p class=\"fr8\">Количество употреблений текста <span class=fr4>");
    QByteArray foundMid = w(u"</span> в разделе ");
    QByteArray foundTotal = w(u": <span class=fr4>");
    QByteArray foundEnd = w(u"</span>.</p>\r\n");
    QByteArray foundRest =
        lines({u"<p class=\"fr8\">В нижней части окна представлены абзацы книг, содержащие искомый "
               u"текст.</p>",
               u"<p class=\"fr8\">Гиперссылка на <span class=fr4>названии книги</span>, в начале "
               u"каждого абзаца, открывает данный абзац в <span class=fr4>основном тексте "
               u"книги</span>. Искомый текст выделяется <span class=fr4>красным</span> цветом.</p>",
               u"<p class=\"fr8\">Надпись на панели поиска содержит количество употреблений "
               u"искомого текста, во всех книгах раздела.</p>",
               u"</body>", u"</html>"});
    QByteArray missingIntro = w(u"<p class=\"fr8\">Искомый текст <span class=fr4>");
    QByteArray missingMid = w(u"</span>, в разделе <span class=fr4>");
    QByteArray missingEnd = w(u"</span> не найден!</p>\r\n");
    QByteArray missingRest =
        lines({u"<p class=\"fr8\">Попробуйте продолжить поиск во внутренних папках раздела,если "
               u"таковые имеются, или измените условия поиска.</p>",
               u"</body>", u"</html>"});
};

const Texts& texts() {
    static const Texts t;
    return t;
}

// Creates (or empties) a file, writes the pieces with gathering writes and closes it. The name
// is taken in the folder open as dirFd (AT_FDCWD: the current folder), so the folder's path is
// not walked again for each of many files; path names the file in errors. Throws IoError.
void writeFile(int dirFd, const QString& path, const QByteArray& nativeName, iovec* iov,
               qsizetype count) {
    const int fd =
        ::openat(dirFd, nativeName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw IoError(path, qt_error_string(errno));
    qsizetype first = 0;
    while (first < count) {
        const int n = int(std::min<qsizetype>(count - first, IOV_MAX));
        const ssize_t written = ::writev(fd, iov + first, n);
        if (written <= 0) {
            if (written < 0 && errno == EINTR)
                continue;
            const int e = written < 0 ? errno : ENOSPC;
            ::close(fd);
            throw IoError(path, qt_error_string(e));
        }
        // Skip what was written; a partial write leaves the rest of a piece.
        size_t left = size_t(written);
        while (first < count && left >= iov[first].iov_len)
            left -= iov[first++].iov_len;
        if (left > 0) {
            iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + left;
            iov[first].iov_len -= left;
        }
    }
    if (::close(fd) != 0)
        throw IoError(path, qt_error_string(errno));
}

void writeWhole(const QString& path, const QByteArray& bytes) {
    iovec one{const_cast<char*>(bytes.constData()), size_t(bytes.size())};
    writeFile(AT_FDCWD, path, QFile::encodeName(path), &one, 1);
}

// The results folder, open while a search writes into it.
class ResultsFolder {
public:
    explicit ResultsFolder(const QString& path)
        : path_(path),
          fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0)
            throw IoError(path, qt_error_string(errno));
    }
    ~ResultsFolder() { ::close(fd_); }
    ResultsFolder(const ResultsFolder&) = delete;
    ResultsFolder& operator=(const ResultsFolder&) = delete;
    int fd() const { return fd_; }
    const QString& path() const { return path_; }
    void write(const QString& name, const QByteArray& bytes) const {
        iovec one{const_cast<char*>(bytes.constData()), size_t(bytes.size())};
        writeFile(fd_, path_ + u'/' + name, QFile::encodeName(name), &one, 1);
    }

private:
    QString path_;
    int fd_;
};

// The bytes of one book, read whole into a buffer kept from book to book; a book that is not
// there (or a folder) gives no bytes, a pipe or a device is an error. (Reading, not mapping: a book
// cut short by another program while it is mapped would bring the process down.)
class BookBytes {
public:
    void load(const QString& path) {
        const RegularFile::Result r = RegularFile::read(path, buffer_);
        switch (r.status) {
        case RegularFile::Status::Ok:
        case RegularFile::Status::Missing:
        case RegularFile::Status::Folder:
            return;
        case RegularFile::Status::NotRegular:
        case RegularFile::Status::Failed:
            break;
        }
        throw IoError(path, RegularFile::message(r));
    }
    const char* data() const { return buffer_.constData(); }
    qsizetype size() const { return buffer_.size(); }

private:
    QByteArray buffer_;
};

// The highlighted copy of a book as pieces: stretches of the book itself and bytes made here
// (head, highlighted lines, line breaks, tail), written with one gathering write.
class CopyWriter {
public:
    void reset(const char* book) {
        book_ = book;
        pieces_.resize(0);
        made_.resize(0);
    }
    void addBook(qsizetype offset, qsizetype size) { add(true, offset, size); }
    void addMade(QByteArrayView bytes) {
        const qsizetype at = made_.size();
        made_.append(bytes);
        add(false, at, bytes.size());
    }
    // Bytes appended to made() since at become the next piece.
    QByteArray& made() { return made_; }
    void madeSince(qsizetype at) { add(false, at, made_.size() - at); }

    // Ends the copy. A copy of many pieces (a book with many hits) is joined into one buffer
    // here, on the thread that makes it: the kernel takes one long piece much faster than
    // thousands of short ones.
    void finish() {
        iov_.resize(0);
        if (pieces_.size() > kMaxPieces) {
            qsizetype total = 0;
            for (const Piece& p : pieces_)
                total += p.size;
            joined_.resize(total);
            char* d = joined_.data();
            for (const Piece& p : pieces_) {
                std::memcpy(d, (p.fromBook ? book_ : made_.constData()) + p.offset, size_t(p.size));
                d += p.size;
            }
            iov_.append(iovec{joined_.data(), size_t(total)});
            return;
        }
        for (const Piece& p : pieces_) {
            const char* base = p.fromBook ? book_ : made_.constData();
            iov_.append(iovec{const_cast<char*>(base + p.offset), size_t(p.size)});
        }
    }
    // Writes the finished copy: one gathering write of at most kMaxPieces pieces.
    void write(const ResultsFolder& folder, const QString& name, const QByteArray& nativeName) {
        writeFile(folder.fd(), folder.path() + u'/' + name, nativeName, iov_.data(), iov_.size());
    }

private:
    struct Piece {
        bool fromBook;
        qsizetype offset, size;
    };
    void add(bool fromBook, qsizetype offset, qsizetype size) {
        if (size == 0)
            return;
        if (!pieces_.isEmpty()) {
            Piece& last = pieces_.last();
            if (last.fromBook == fromBook && last.offset + last.size == offset) {
                last.size += size;
                return;
            }
        }
        pieces_.append(Piece{fromBook, offset, size});
    }
    static constexpr qsizetype kMaxPieces = 16;
    const char* book_ = nullptr;
    QList<Piece> pieces_;
    QByteArray made_;
    QByteArray joined_;
    QList<iovec> iov_;
};

// A number in decimal, without allocating.
class Decimal {
public:
    explicit Decimal(qint64 v)
        : size_(int(std::to_chars(digits_, digits_ + sizeof digits_, v).ptr - digits_)) {}
    QByteArrayView view() const { return QByteArrayView(digits_, size_); }

private:
    char digits_[24];
    int size_;
};

// Appends the parts with one size check: a highlighted occurrence and a result entry are made
// of many short parts each.
void put(QByteArray& out, std::initializer_list<QByteArrayView> parts) {
    qsizetype add = 0;
    for (QByteArrayView p : parts)
        add += p.size();
    const qsizetype at = out.size();
    out.resize(at + add);
    char* d = out.data() + at;
    for (QByteArrayView p : parts) {
        if (!p.isEmpty())
            std::memcpy(d, p.data(), size_t(p.size()));
        d += p.size();
    }
}

bool isWordAfter(char c) {
    switch (c) {
    case ' ':
    case '.':
    case ',':
    case '!':
    case ':':
    case ';':
    case '"':
    case '?':
        return true;
    default:
        return false;
    }
}

bool isWordBefore(char c) {
    return c == ' ' || c == '"' || c == '>' || c == '(';
}

// Highlights the accepted occurrences in the line d[start, end) of a text of n bytes and
// appends the line to out; returns how many were accepted. known is the first occurrence at or
// after start when the caller found it already, else -1. The search for the next occurrence runs
// on past the line's end, so next receives the first occurrence at or after end (-1: none in the
// text), or -2 when the scan stopped without looking. (The text never holds a line break, so an
// occurrence that starts in the line ends in it.)
int highlight(const char* d, qsizetype n, qsizetype start, qsizetype end, qsizetype known,
              const ByteFinder& finder, bool wholeWord, qint64 firstAnchor, QByteArray& out,
              qsizetype& next) {
    next = -2;
    const qsizetype L = finder.size();
    if (L == 0) {
        out.append(d + start, end - start);
        return 0;
    }
    const Texts& t = texts();
    qsizetype copied = start;
    qsizetype scan = start + 1; // an occurrence at the first byte is never taken
    int k = 0;
    while (scan + L <= end) {
        const qsizetype o = known >= scan ? known : finder.find(d, n, scan);
        known = -1;
        if (o < 0 || o + L > end) {
            next = o;
            break;
        }
        if (wholeWord && !(o + L < end && isWordAfter(d[o + L]) && isWordBefore(d[o - 1]))) {
            scan = o + L + 1;
            continue;
        }
        const Decimal anchor(firstAnchor + k);
        put(out, {QByteArrayView(d + copied, o - copied), t.anchorOpen, anchor.view(), t.anchorMid,
                  QByteArrayView(d + o, L), t.anchorClose});
        copied = o + L;
        ++k;
        scan = o + L + 2;
    }
    out.append(d + copied, end - copied);
    return k;
}

// A finished result page, to be written.
struct PageFile {
    QString name;
    QByteArray bytes;
};

// The result pages: the current page in memory, set aside as finished when it holds 100
// entries.
class ResultPages {
public:
    ResultPages() { page_.append(texts().pageHead).append(texts().firstPageNote); }
    QByteArray& buffer() { return page_; }
    int number() const { return number_; }
    // Counts one entry just appended; closes the page at 100.
    void entryAdded() {
        if (++entries_ < kEntriesPerPage)
            return;
        const Texts& t = texts();
        page_.append(t.pageLink)
            .append(QByteArray::number(number_ + 1))
            .append(t.nextLinkEnd)
            .append(t.tail);
        const qsizetype size = page_.size();
        finished_.append(PageFile{pageName(number_), std::move(page_)});
        // The next page is about as long: room for it at once, not grown step by step.
        page_ = QByteArray();
        page_.reserve(size + size / 4);
        page_.append(t.pageHead)
            .append(t.pageLink)
            .append(QByteArray::number(number_))
            .append(t.prevLinkEnd);
        ++number_;
        entries_ = 0;
    }
    // Hands over the pages finished since the last call.
    void takeFinished(QList<PageFile>& into) {
        into.clear();
        into.swap(finished_);
    }
    // Writes the last page.
    void finish(const ResultsFolder& folder) {
        page_.append(texts().tail);
        folder.write(pageName(number_), page_);
    }

private:
    static constexpr int kEntriesPerPage = 100;
    static QString pageName(int n) {
        return QStringLiteral("FindResult ") + QString::number(n) + QStringLiteral(".htm");
    }
    QByteArray page_;
    QList<PageFile> finished_;
    int number_ = 1;
    int entries_ = 0;
};

// One book made ready for writing: its bytes, its highlighted copy, the result pages it
// finished and the total after it, or the error that stopped the reading.
struct BookJob {
    BookBytes bytes;
    CopyWriter copy;
    QString copyName;
    QByteArray nativeCopyName;
    QList<PageFile> pages;
    qint64 total = 0;
    std::exception_ptr error;
};

// The scan of one search over all books, with its counters and reusable buffers.
class Scan {
public:
    Scan(const QString& text, const SearchOptions& options)
        : needle_(Cp1251::encode(text)), finder_(needle_, options.matchCase), options_(options),
          // A line never holds a line break, so such a text is found nowhere.
          searchable_(!needle_.isEmpty() && !needle_.contains('\r') && !needle_.contains('\n')) {}

    // Reads the book and makes its copy and entries into job. Throws IoError.
    void book(const SearchBook& b, BookJob& job);
    qint64 total() const { return total_; }
    void finish(const ResultsFolder& folder) { pages_.finish(folder); }
    int pages() const { return pages_.number(); }

private:
    int pageCountTo(qsizetype lineEnd);
    void appendEntry(int pageCount, qint64 totalBefore, QByteArrayView line);
    qsizetype foundLine(qsizetype start, qsizetype end, qsizetype known);

    QByteArray needle_;
    ByteFinder finder_;
    SearchOptions options_;
    ResultPages pages_;
    bool searchable_;
    qint64 total_ = 0;

    // Per book.
    const char* d_ = nullptr; // the book's bytes
    qsizetype n_ = 0;
    CopyWriter* copy_ = nullptr;
    QByteArray fileName_, caption_;
    QList<qsizetype> comments_; // offsets of "<!" from the second line on
    qsizetype nextComment_ = 0;
    qsizetype markerFrom_ = 0; // markers before this point are counted
    int pageCount_ = 0;
};

// Number of lines holding a page marker from the second line up to the line ending at lineEnd.
// Markers are looked for only at the "<!" places the line-break scan collected.
int Scan::pageCountTo(qsizetype lineEnd) {
    static constexpr char kMarker[] = "<!--egw-->";
    constexpr qsizetype kMarkerSize = sizeof(kMarker) - 1;
    const char* d = d_;
    const qsizetype n = n_;
    for (; nextComment_ < comments_.size(); ++nextComment_) {
        const qsizetype c = comments_[nextComment_];
        if (c >= lineEnd)
            break;
        if (c < markerFrom_ || n - c < kMarkerSize || std::memcmp(d + c, kMarker, kMarkerSize) != 0)
            continue;
        ++pageCount_;
        const qsizetype e = findLineBreak(d, n, c);
        markerFrom_ = e < 0 ? n : e; // one count per line
    }
    return pageCount_;
}

void Scan::appendEntry(int pageCount, qint64 totalBefore, QByteArrayView line) {
    const Texts& t = texts();
    QByteArray& page = pages_.buffer();
    const Decimal anchor(totalBefore);
    if (pageCount != 0) {
        const Decimal pageNumber(pageCount);
        put(page, {"<p><a href=\"", fileName_, "#Lp", anchor.view(), "\">", caption_, t.pageWord,
                   pageNumber.view(), "</a></p>", line, "\r\n"});
    } else {
        put(page, {"<p><a href=\"", fileName_, "#Lp", anchor.view(), "\">", caption_, "</a></p>",
                   line, "\r\n"});
    }
}

// One line that holds the text somewhere (first at known): highlighted into the copy, with an
// entry when an occurrence was accepted. Returns the next occurrence as highlight() gives it.
qsizetype Scan::foundLine(qsizetype start, qsizetype end, qsizetype known) {
    const int pageCount = pageCountTo(end);
    QByteArray& made = copy_->made();
    const qsizetype at = made.size();
    qsizetype next = -2;
    const int k =
        highlight(d_, n_, start, end, known, finder_, options_.wholeWord, total_, made, next);
    const qint64 before = total_;
    total_ += k;
    if (k > 0) {
        if (total_ == 1 && pageCount != 0)
            pages_.buffer().append(texts().pagesNotice);
        appendEntry(pageCount, before, QByteArrayView(made).sliced(at));
        pages_.entryAdded();
    }
    made.append("\r\n");
    copy_->madeSince(at);
    return next;
}

void Scan::book(const SearchBook& b, BookJob& job) {
    const Texts& t = texts();
    const QString name = QFileInfo(b.filePath).fileName();
    job.copyName = name;
    job.nativeCopyName = QFile::encodeName(name);
    fileName_ = Cp1251::encode(name);
    caption_ = Cp1251::encode(b.caption);
    job.bytes.load(b.filePath);
    const char* d = d_ = job.bytes.data();
    const qsizetype n = n_ = job.bytes.size();
    copy_ = &job.copy;

    copy_->reset(d);
    copy_->addMade(t.copyHead);

    // The first line is neither searched nor copied.
    qsizetype pos = n;
    if (const qsizetype e = findLineBreak(d, n, 0); e >= 0)
        pos = (d[e] == '\r' && e + 1 < n && d[e + 1] == '\n') ? e + 2 : e + 1;
    markerFrom_ = pos;
    pageCount_ = 0;
    comments_.resize(0);
    nextComment_ = 0;
    const bool crLfOnly = scanLineBreaks(d + pos, n - pos, &comments_);
    for (qsizetype& c : comments_)
        c += pos;

    qsizetype hit = searchable_ ? finder_.find(d, n, pos) : -1;
    if (crLfOnly) {
        // Every line ends in CR LF (the last perhaps in nothing): the stretches between found
        // lines go into the copy as they are, and only the lines that hold the text are looked at.
        while (hit >= 0) {
            const void* lf = memrchr(d + pos, '\n', size_t(hit - pos));
            const qsizetype start = lf ? static_cast<const char*>(lf) - d + 1 : pos;
            const qsizetype e = findLineBreak(d, n, hit);
            const qsizetype end = e < 0 ? n : e;
            copy_->addBook(pos, start - pos);
            const qsizetype next = foundLine(start, end, hit);
            pos = e < 0 ? n : e + 2;
            hit = next >= -1 ? next : finder_.find(d, n, pos);
        }
        copy_->addBook(pos, n - pos);
        if (pos < n && d[n - 1] != '\n')
            copy_->addMade("\r\n");
    } else {
        // Mixed line breaks: line by line, each line written with CR LF.
        while (pos < n) {
            const qsizetype e = findLineBreak(d, n, pos);
            const qsizetype end = e < 0 ? n : e;
            const qsizetype next = e < 0                                             ? n
                                   : (d[e] == '\r' && e + 1 < n && d[e + 1] == '\n') ? e + 2
                                                                                     : e + 1;
            if (hit >= 0 && hit < end) {
                const qsizetype after = foundLine(pos, end, hit);
                hit = after >= -1 ? after : finder_.find(d, n, next);
            } else if (next == end + 2) {
                copy_->addBook(pos, next - pos);
            } else {
                copy_->addBook(pos, end - pos);
                copy_->addMade("\r\n");
            }
            pos = next;
        }
    }
    copy_->addMade(t.tail);
    copy_->finish();
    pages_.takeFinished(job.pages);
    job.total = total_;
}

// Reads and prepares the books on a second thread, up to kAhead books ahead of the calling
// thread, which writes them in order: reading and scanning the next books overlaps writing
// this one, and every file is still written from the calling thread in the same order.
class BookPipeline {
public:
    BookPipeline(Scan& scan, const QList<SearchBook>& books, bool readAhead)
        : scan_(scan), books_(books) {
        if (!readAhead)
            return;
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // No thread to be had: each book is read when it is taken.
        }
    }
    ~BookPipeline() {
        if (!thread_.joinable())
            return;
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    BookPipeline(const BookPipeline&) = delete;
    BookPipeline& operator=(const BookPipeline&) = delete;

    // Waits for book i (taken in order, each released before the next) and rethrows the error
    // that stopped the reading there.
    BookJob& take(qsizetype i) {
        if (!thread_.joinable()) {
            scan_.book(books_[i], jobs_[0]);
            return jobs_[0];
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ready_ > i; });
        BookJob& job = jobs_[size_t(i % kAhead)];
        if (job.error)
            std::rethrow_exception(job.error);
        return job;
    }
    // Gives the book taken last back to the reading thread.
    void release() {
        if (!thread_.joinable())
            return;
        {
            const std::lock_guard lock(mutex_);
            ++released_;
        }
        changed_.notify_all();
    }

private:
    void run() {
        for (qsizetype i = 0; i < books_.size(); ++i) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || i - released_ < kAhead; });
                if (stop_)
                    return;
            }
            BookJob& job = jobs_[size_t(i % kAhead)];
            job.error = nullptr;
            try {
                scan_.book(books_[i], job);
            } catch (...) {
                job.error = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex_);
                ++ready_;
            }
            changed_.notify_all();
            if (job.error)
                return;
        }
    }

    static constexpr qsizetype kAhead = 3;
    Scan& scan_;
    const QList<SearchBook>& books_;
    std::array<BookJob, kAhead> jobs_;
    std::mutex mutex_;
    std::condition_variable changed_;
    qsizetype ready_ = 0;    // books made ready by the reading thread
    qsizetype released_ = 0; // books written and given back
    bool stop_ = false;
    std::thread thread_; // started once the members above exist
};

} // namespace

QByteArray SummaryText(const QString& text) {
    return Cp1251::encode(text.toHtmlEscaped());
}

void WriteFindExplore(const QString& resultsFolder) {
    writeWhole(resultsFolder + QStringLiteral("/FindExplore.htm"), texts().explore);
}

SearchOutcome RunSectionSearch(const QList<SearchBook>& books, const QString& text,
                               const SearchOptions& options, const QString& resultsFolder,
                               const QString& sectionName,
                               const std::function<void(qint64)>& progress,
                               const std::atomic<bool>* cancel) {
    const ResultsFolder folder(resultsFolder);
    Scan scan(text, options);
    // Names of the files this search wrote, removed again when it is cancelled.
    QStringList written;
    const auto cancelled = [&] {
        if (!cancel || !cancel->load())
            return false;
        written.append(QStringLiteral("FindExplore.htm"));
        for (const QString& name : std::as_const(written))
            ::unlinkat(folder.fd(), QFile::encodeName(name).constData(), 0);
        return true;
    };
    if (!books.isEmpty()) {
        BookPipeline pipeline(scan, books, options.readAhead);
        for (qsizetype i = 0; i < books.size(); ++i) {
            if (cancelled())
                return SearchOutcome{0, 0, true};
            BookJob& job = pipeline.take(i);
            for (const PageFile& page : job.pages) {
                written.append(page.name);
                folder.write(page.name, page.bytes);
            }
            written.append(job.copyName);
            job.copy.write(folder, job.copyName, job.nativeCopyName);
            const qint64 total = job.total;
            pipeline.release();
            if (progress)
                progress(total);
        }
    }
    if (cancelled())
        return SearchOutcome{0, 0, true};
    scan.finish(folder);

    const Texts& t = texts();
    const QByteArray section = Cp1251::encode(sectionName);
    QByteArray start;
    if (scan.total() > 0) {
        start.append(t.startHead(true))
            .append(t.foundIntro)
            .append(SummaryText(text))
            .append(t.foundMid)
            .append(section)
            .append(t.foundTotal)
            .append(QByteArray::number(scan.total()))
            .append(t.foundEnd)
            .append(t.foundRest);
    } else {
        start.append(t.startHead(false))
            .append(t.missingIntro)
            .append(SummaryText(text))
            .append(t.missingMid)
            .append(section)
            .append(t.missingEnd)
            .append(t.missingRest);
    }
    folder.write(QStringLiteral("FindStart.htm"), start);
    // With nothing found, result page 1 holds only its head and tail: finish() wrote it so.
    return SearchOutcome{scan.total(), scan.pages()};
}

int HighlightLine(QByteArrayView line, QByteArrayView needle, const SearchOptions& options,
                  qint64 firstAnchor, QByteArray& out) {
    const ByteFinder finder(needle, options.matchCase);
    qsizetype next = -2;
    return highlight(line.data(), line.size(), 0, line.size(), -1, finder, options.wholeWord,
                     firstAnchor, out, next);
}
