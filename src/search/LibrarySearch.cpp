/*
 * Searches the library index for a text and writes the result pages: a start page, pages of up to
 * 100 hits with a highlighted snippet each, and a marked copy of one hit's book. The constructor
 * parses the query, keeping the word forms and phrases to highlight, and collects every matching
 * document number in rank order. hit reads a book's stored data on demand, reopening the reader
 * when the index was written meanwhile. matches gives the highlighted word positions that both
 * snippet and writeCopy use, and all pages are written as CP1251 bytes.
 */
#include "LibrarySearch.h"

#include "Cp1251.h"
#include "IoError.h"
#include "SectionSearch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <xapian.h>

#include <optional>

namespace {

// Hits per result page; pages and writePage turn ranks into pages by it.
constexpr int kEntriesPerPage = 100;

QByteArray w(QStringView s) {
    return Cp1251::encode(s);
}

// QSaveFile replaces the target only on commit, so a failed write keeps the previous page; any
// failure throws IoError with the file's error string.
void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw IoError(path, f.errorString());
}

const QByteArray& pageHead() {
    static const QByteArray h = w(u"<html>\r\n<head>\r\n<link rel=\"stylesheet\" type=\"text/css\" "
                                  u"href=\"../../styles/theme1.css\">\r\n<base target=\"top\">\r\n"
                                  u"</head>\r\n<body>\r\n");
    return h;
}
const QByteArray kTail = "</body>\r\n</html>\r\n";
const char kMark[] = "<font color=\"#FF0001\"><b>";
const char kMarkEnd[] = "</b></font>";

// Result pages are numbered from 1, so page 2's back link names "FindResult 1.htm"; the links open
// in the bottom frame.
QByteArray pageLink(int n, bool next) {
    return w(u"<p><a target=\"bottom\" href=\"FindResult ") + QByteArray::number(n) +
           (next ? w(u".htm\">Следующая страница поиска >>></a></p>\r\n")
                 : w(u".htm\"><<< Предыдущая страница поиска</a></p>\r\n"));
}

// How much of a book writePage reads first for its snippet.
constexpr qsizetype kHeadBytes = 64 * 1024;

// A book's bytes, or its first `limit` bytes.
std::optional<QByteArray> readBook(const QString& path, qsizetype limit = -1) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return limit < 0 ? f.readAll() : f.read(limit);
}

} // namespace

struct LibrarySearch::State {
    QString programFolder;
    QString text;
    std::optional<Xapian::Database> db;
    std::vector<Xapian::docid> hits;
    // Documents the reader held when searched or last reopened.
    int indexed = 0;
    // What the query matches in a page.
    std::unordered_set<std::string> forms;   // every form of the plain words
    QList<std::vector<std::string>> phrases; // quoted words in order

    // The odd pieces after splitting on '"' are the quoted ones. For a "b c" d the pieces are "a
    // ", "b c" and " d": a and d become the term "Z" plus their stem, "b c" an exact phrase of the
    // words themselves, and all parts are joined by AND. A single quoted word is one exact term;
    // no words at all give an empty query.
    Xapian::Query parse(const QString& t) {
        QList<Xapian::Query> parts;
        const QStringList pieces = t.split(u'"');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QList<std::string> ws = LibraryText::textWords(pieces.at(i));
            if (ws.isEmpty())
                continue;
            if (i % 2 == 1) {
                std::vector<std::string> phrase(ws.begin(), ws.end());
                phrases.append(phrase);
                parts.append(phrase.size() == 1
                                 ? Xapian::Query(phrase.front())
                                 : Xapian::Query(Xapian::Query::OP_PHRASE, phrase.begin(),
                                                 phrase.end(), Xapian::termcount(phrase.size())));
            } else {
                for (const std::string& word : ws) {
                    // The word itself is kept as a form too, so it is highlighted even when the
                    // term lookup finds nothing.
                    const std::string s = LibraryIndex::stem(word);
                    parts.append(Xapian::Query("Z" + s));
                    addForms(word, s);
                }
            }
        }
        if (parts.isEmpty())
            return Xapian::Query();
        return Xapian::Query(Xapian::Query::OP_AND, parts.begin(), parts.end());
    }

    // The forms of a word in the index: the words its stem begins that have the same stem.
    void addForms(const std::string& word, const std::string& s) {
        forms.insert(word);
        if (!db || s.empty())
            return;
        try {
            for (auto it = db->allterms_begin(s); it != db->allterms_end(s); ++it) {
                const std::string t = *it;
                if (LibraryIndex::stem(t) == s)
                    forms.insert(t);
            }
        } catch (const Xapian::Error&) {
            // Written meanwhile: the forms found so far are highlighted.
        }
    }
};

LibrarySearch::LibrarySearch(const QString& programFolder, const QString& text)
    : d(std::make_unique<State>()) {
    d->programFolder = programFolder;
    d->text = text;
    try {
        if (QFile::exists(LibraryIndex::folder(programFolder)))
            d->db.emplace(LibraryIndex::open(programFolder));
    } catch (const Xapian::Error&) {
        d->db.reset();
    }
    // Parsed after opening, since addForms looks the forms up in the index.
    const Xapian::Query query = d->parse(text);
    // Without an index found and indexed stay 0 and hit gives nothing.
    if (!d->db)
        return;
    try {
        d->indexed = int(d->db->get_doccount());
        if (query.empty())
            return;
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                Xapian::Enquire enquire(*d->db);
                enquire.set_query(query);
                // Asking for as many results as there are documents returns every match, best
                // first.
                const Xapian::MSet mset = enquire.get_mset(0, d->db->get_doccount());
                d->hits.clear();
                d->hits.reserve(mset.size());
                for (auto it = mset.begin(); it != mset.end(); ++it)
                    d->hits.push_back(*it);
                break;
            } catch (const Xapian::DatabaseModifiedError&) {
                d->db->reopen();
                d->indexed = int(d->db->get_doccount());
            }
        }
    } catch (const Xapian::Error&) {
        // Any other failure leaves no hits.
        d->hits.clear();
    }
}

LibrarySearch::~LibrarySearch() = default;

int LibrarySearch::found() const {
    return int(d->hits.size());
}

int LibrarySearch::indexed() const {
    return d->indexed;
}

int LibrarySearch::pages() const {
    // At least one page, so an empty result still has one: 0 or 100 hits give 1, 101 give 2.
    return std::max(1, (found() + kEntriesPerPage - 1) / kEntriesPerPage);
}

LibraryIndex::Stored LibrarySearch::hit(int rank) const {
    // An empty Stored (no path) stands for a book that cannot be given; writePage and writeCopy
    // skip it.
    if (!d->db || rank < 0 || rank >= found())
        return {};
    // The index may be written meanwhile: a reader that fell behind reads the latest revision,
    // where a book kept its number unless it was indexed anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            return LibraryIndex::decodeData(d->db->get_document(d->hits[size_t(rank)]).get_data());
        } catch (const Xapian::DatabaseModifiedError&) {
            d->db->reopen();
        } catch (const Xapian::Error&) {
            return {};
        }
    }
    return {};
}

void LibrarySearch::writeStart(const QString& resultsFolder, bool building) const {
    QByteArray out = w(u"<html>\r\n<head>\r\n<link rel=\"stylesheet\" type=\"text/css\" "
                       u"href=\"../../styles/theme.css\">\r\n");
    if (found() > 0)
        out += "<base target=\"top\">\r\n";
    out += w(u"<title>Стартовая страница поиска</title>\r\n</head>\r\n<body>\r\n"
             u"<p class=\"fr2\">Стартовая страница</p>\r\n"
             u"<p class=\"msotitle\">Поисковая система Vuduver</p>\r\n");
    const QByteArray text = SummaryText(d->text);
    if (found() > 0) {
        out += w(u"<p class=\"fr8\">Количество книг, содержащих текст <span class=fr4>") + text +
               w(u"</span>, во всей библиотеке: <span class=fr4>") + QByteArray::number(found()) +
               "</span>.</p>\r\n";
    } else {
        out += w(u"<p class=\"fr8\">Искомый текст <span class=fr4>") + text +
               w(u"</span> во всей библиотеке не найден!</p>\r\n");
    }
    // While a build runs the page also tells how many books the index holds so far.
    if (building)
        out += w(u"<p class=\"fr8\">Индекс библиотеки ещё строится: в нём пока <span "
                 u"class=fr4>") +
               QByteArray::number(indexed()) + w(u"</span> книг.</p>\r\n");
    if (found() > 0)
        out += w(u"<p class=\"fr8\">В нижней части окна представлены книги, содержащие искомый "
                 u"текст во всех его формах, лучшие первыми, с отрывком вокруг первого "
                 u"совпадения.</p>\r\n<p class=\"fr8\">Гиперссылка на <span class=fr4>названии "
                 u"книги</span> открывает книгу на первом совпадении. Искомый текст выделяется "
                 u"<span class=fr4>красным</span> цветом.</p>\r\n");
    out += kTail;
    writeFile(resultsFolder + QStringLiteral("/FindStart.htm"), out);
}

// Gives ascending positions in words: each word whose form is among forms, and each word of a
// phrase occurrence. A form match is taken before phrases are tried; a phrase match moves i past
// the phrase, so its words are not checked again. With phrase "b c" and words a b c, positions 1
// and 2 come out and the loop goes on at 3.
QList<qsizetype> LibrarySearch::matches(const QList<LibraryText::Word>& words) const {
    QList<qsizetype> out;
    const qsizetype n = words.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (d->forms.count(words[i].form)) {
            out.append(i);
            continue;
        }
        for (const std::vector<std::string>& p : d->phrases) {
            const qsizetype k = qsizetype(p.size());
            if (i + k > n)
                continue;
            qsizetype j = 0;
            while (j < k && words[i + j].form == p[size_t(j)])
                ++j;
            if (j == k) {
                for (j = 0; j < k; ++j)
                    out.append(i + j);
                i += k - 1;
                break;
            }
        }
    }
    return out;
}

// Walks the page's words only until enough follow the first match, trimming the ones before it,
// then renders up to kBefore words before the first mark and kAfter after it. toEnd is true when
// the walk reached the page's end, which writePage takes as a sign that a cut head may hide the
// match.
QByteArray LibrarySearch::snippet(QByteArrayView page, bool* toEnd) const {
    // The words up to 20 past the first match; before it only the last few are kept.
    constexpr qsizetype kBefore = 10, kAfter = 20;
    // The longest phrase: that many extra words are kept so a phrase starting inside the window
    // lies wholly in words for matches.
    qsizetype longest = 1;
    for (const std::vector<std::string>& p : d->phrases)
        longest = std::max(longest, qsizetype(p.size()));
    QList<LibraryText::Word> words;
    qsizetype found = -1;
    bool stopped = false;
    LibraryText::forEachWord(page, [&](const LibraryText::Word& w) {
        words.append(w);
        if (found >= 0) {
            // With the first match at 10, kAfter 20 and longest 1, the walk stops when the 32nd
            // word arrives.
            stopped = words.size() > found + kAfter + longest;
            return !stopped;
        }
        if (d->forms.count(w.form))
            found = words.size() - 1;
        for (const std::vector<std::string>& p : d->phrases) {
            // Each phrase is tried as ending at the newest word; at is where it would begin.
            const qsizetype k = qsizetype(p.size()), at = words.size() - k;
            if (found < 0 && at >= 0) {
                qsizetype j = 0;
                while (j < k && words[at + j].form == p[size_t(j)])
                    ++j;
                if (j == k)
                    found = at;
            }
        }
        // Before any match, once words pass 8 times the kept tail, all but the last kBefore +
        // longest are dropped: with longest 1, 89 words shrink to 11.
        if (found < 0 && words.size() > 8 * (kBefore + longest))
            words.remove(0, words.size() - (kBefore + longest));
        return true;
    });
    if (toEnd)
        *toEnd = !stopped;
    const QList<qsizetype> marks = matches(words);
    // No marks among the kept words means no snippet, an empty result.
    if (marks.isEmpty())
        return {};
    const qsizetype first = marks.first();
    // The window: first 3 gives words 0 to 23, or up to the last word when fewer follow.
    const qsizetype a = std::max<qsizetype>(0, first - kBefore);
    const qsizetype b = std::min<qsizetype>(words.size() - 1, first + kAfter);
    QString s;
    if (a > 0)
        s += QStringLiteral("… ");
    qsizetype m = marks.indexOf(first);
    for (qsizetype j = a; j <= b; ++j) {
        if (j > a) {
            // A gap of only whitespace becomes one blank; other gaps are simplified, which drops
            // leading whitespace, and one blank is added back when the gap ended in whitespace, so
            // ",  " gives ", ".
            QString gap = LibraryText::extract(
                page.sliced(words[j - 1].end, words[j].start - words[j - 1].end));
            s += (gap.simplified().isEmpty() && !gap.isEmpty() ? QStringLiteral(" ")
                                                               : gap.simplified())
                     .toHtmlEscaped();
            if (gap.size() && gap.back().isSpace() && !gap.simplified().isEmpty())
                s += u' ';
        }
        const QString word =
            LibraryText::extract(page.sliced(words[j].start, words[j].end - words[j].start))
                .toHtmlEscaped();
        // marks is ascending, so m only moves forward from the first mark's index.
        while (m < marks.size() && marks[m] < j)
            ++m;
        if (m < marks.size() && marks[m] == j)
            s += QLatin1StringView(kMark) + word + QLatin1StringView(kMarkEnd);
        else
            s += word;
    }
    if (b < words.size() - 1)
        s += QStringLiteral(" …");
    return Cp1251::encode(s);
}

// Page n holds ranks (n-1)*100 up to found: page 3 holds 200 to 299. Each entry links its title to
// the copy's first anchor, Lp0, and adds author, catalog, section and the snippet; a link on
// follows when hits remain.
void LibrarySearch::writePage(const QString& resultsFolder, int n) const {
    QByteArray out = pageHead();
    if (n > 1)
        out += pageLink(n - 1, false);
    const int from = (n - 1) * kEntriesPerPage;
    const int to = std::min(found(), from + kEntriesPerPage);
    for (int rank = from; rank < to; ++rank) {
        const LibraryIndex::Stored s = hit(rank);
        if (s.path.isEmpty())
            continue; // removed from the index meanwhile
        QString line = QStringLiteral("<p><a href=\"") + copyName(rank) +
                       QStringLiteral("#Lp0\">") + s.title.toHtmlEscaped() + QStringLiteral("</a>");
        if (!s.author.isEmpty())
            line += QStringLiteral(", ") + s.author.toHtmlEscaped();
        line += QStringLiteral(". Каталог: ") + s.catalog.toHtmlEscaped() +
                QStringLiteral(", раздел: ") + s.section.toHtmlEscaped() +
                QStringLiteral("</p>\r\n");
        out += Cp1251::encode(line);
        // The snippet mostly stands near the beginning: the rest is read only when needed.
        const QString file = d->programFolder + QString(s.path).replace(u'\\', u'/');
        bool toEnd = false;
        QByteArray snip;
        if (const auto head = readBook(file, kHeadBytes)) {
            snip = snippet(*head, &toEnd);
            // The whole book is read only when the walk ran to the end of a head of a full 64 KiB,
            // which may have cut the book short.
            if (toEnd && head->size() == kHeadBytes)
                if (const auto bytes = readBook(file))
                    snip = snippet(*bytes);
        }
        if (!snip.isEmpty())
            out += "<p>" + snip + "</p>\r\n";
    }
    if (to < found())
        out += pageLink(n + 1, true);
    out += kTail;
    writeFile(resultsFolder + QStringLiteral("/FindResult ") + QString::number(n) +
                  QStringLiteral(".htm"),
              out);
}

// The copy is built with an empty text, so its own parse adds nothing; hits, forms and phrases are
// copied over, and stop is checked before each page.
void LibrarySearch::writePagesFrom(const QString& resultsFolder, int first,
                                   const std::atomic<bool>& stop) const {
    if (first > pages())
        return;
    // This thread's own handle on the index.
    LibrarySearch own(d->programFolder, QString());
    own.d->hits = d->hits;
    own.d->forms = d->forms;
    own.d->phrases = d->phrases;
    for (int n = first; n <= pages() && !stop.load(); ++n)
        own.writePage(resultsFolder, n);
}

// Copies the book with each highlighted word wrapped in the mark and in an anchor Lp0, Lp1 and so
// on in order, which the result page's "#Lp0" link lands on. The base element goes right after a
// <head> found in the first 4096 bytes, case ignored, or at the very start otherwise. False when
// the hit is gone or the book cannot be read.
bool LibrarySearch::writeCopy(const QString& resultsFolder, int rank) const {
    const LibraryIndex::Stored s = hit(rank);
    if (s.path.isEmpty())
        return false;
    const QString file = d->programFolder + QString(s.path).replace(u'\\', u'/');
    const auto bytes = readBook(file);
    if (!bytes)
        return false;
    const QList<LibraryText::Word> words = LibraryText::words(*bytes);
    const QList<qsizetype> marks = matches(words);
    QByteArray out;
    out.reserve(bytes->size() + marks.size() * 64 + 256);
    // The book's own pictures and styles resolve from its folder.
    const QString folderUrl =
        QUrl::fromLocalFile(file.left(file.lastIndexOf(u'/') + 1)).toString(QUrl::FullyEncoded);
    const QByteArray base = "<base href=\"" + folderUrl.toLatin1() + "\">";
    qsizetype copied = 0;
    const qsizetype head = bytes->left(4096).toLower().indexOf("<head>");
    if (head >= 0) {
        out.append(bytes->constData(), head + 6);
        copied = head + 6;
    }
    out += base;
    qint64 anchor = 0;
    for (qsizetype k : marks) {
        const LibraryText::Word& word = words[k];
        // A word inside the bytes already copied is skipped before an anchor is taken, so the
        // anchors stay consecutive.
        if (word.start < copied)
            continue;
        out.append(bytes->constData() + copied, word.start - copied);
        const QByteArrayView text(bytes->constData() + word.start, word.end - word.start);
        const QByteArray name = "<a name=\"Lp" + QByteArray::number(anchor++) + "\">";
        if (!text.contains('<')) {
            out += name + kMark + text + kMarkEnd + "</a>";
        } else {
            // A word split by tags: the anchor before it, each piece of its text marked.
            out += name + "</a>";
            // Each run of text between tags is marked and each tag copied as it is; a tag without
            // '>' runs to the end. "wo<i>rd" gives a marked "wo", then "<i>", then a marked "rd".
            qsizetype i = 0;
            while (i < text.size()) {
                qsizetype tag = text.indexOf('<', i);
                if (tag < 0)
                    tag = text.size();
                if (tag > i)
                    out += kMark + text.sliced(i, tag - i) + kMarkEnd;
                if (tag == text.size())
                    break;
                qsizetype end = text.indexOf('>', tag);
                end = end < 0 ? text.size() : end + 1;
                out += text.sliced(tag, end - tag);
                i = end;
            }
        }
        copied = word.end;
    }
    // The rest of the book after the last marked word.
    out.append(bytes->constData() + copied, bytes->size() - copied);
    writeFile(resultsFolder + u'/' + copyName(rank), out);
    return true;
}

// Rank 0 is "FindBook 1.htm".
QString LibrarySearch::copyName(int rank) {
    return QStringLiteral("FindBook ") + QString::number(rank + 1) + QStringLiteral(".htm");
}

// The inverse of copyName: a file: URL becomes its local path with the fragment kept, so "FindBook
// 12.htm#Lp0" gives 11; the pattern is tied only to the end, so any folder before the name
// matches, and anything else gives -1.
int LibrarySearch::copyRank(const QString& address) {
    static const QRegularExpression re(QStringLiteral("FindBook (\\d+)\\.htm(#.*)?$"));
    const QString path =
        address.startsWith(QStringLiteral("file:"))
            ? QUrl(address).toLocalFile() +
                  (QUrl(address).hasFragment() ? u'#' + QUrl(address).fragment() : QString())
            : address;
    const QRegularExpressionMatch m = re.match(path);
    if (!m.hasMatch())
        return -1;
    return m.captured(1).toInt() - 1;
}
