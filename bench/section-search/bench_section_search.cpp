// Driver of the section search benchmark. It runs the path a user waits for when they press
// Enter in the search box of a section they searched before: the old results are removed, the
// section click reruns (count the books, read the settings file, fill the sorted table), every
// book is searched and its pages written, and the book view is navigated to the results and
// waits until the page is shown. Built twice by bench/section-search/run: against this tree,
// and (with DEDEVED_BASELINE) against the tree the branch started from, which removes the old
// results on the spot and reads the settings file twice.
//
//   bench_section_search library <root> <count> <kilobytes>
//       a library with one section of word-processor style books (wrapped lines, page markers)
//       and its settings file; the words below occur with three densities
//   bench_section_search line <file> <kilobytes> <hits>
//       a book whose second line is one long line with <hits> hits
//   bench_section_search search <root> <text> <case|nocase> <whole|part> [show]
//       one repeated search in <root>/system/find1 (made first when missing); the old results
//       are written out and dropped from memory before the clock starts (see settle). Prints
//       "total <n> pages <p> ms <enter to shown page> cleanup_ms <until the old results are gone>
//       before_ms <removal and section click> search_ms <search> show_ms <navigation>"
//   bench_section_search settle <path>...
//       writes out the files under the paths, drops them from memory and waits 3 s (what the
//       search does to its old results before the clock starts, for the peers' outputs)
//   bench_section_search results <folder> <text>
//       the plain search only, into a fresh folder: "total <n> pages <p> ms <t>"
#include "BookTableModel.h"
#include "Cp1251.h"
#include "FileOperation.h"
#include "SectionScan.h"
#include "SectionSearch.h"
#include "SectionSettings.h"
#include "WebView.h"
#ifndef DEDEVED_BASELINE
#include "FolderDisposal.h"
#endif

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

const char16_t* const kWords[] = {
    u"и",          u"в",       u"не",      u"на",        u"что",      u"он",         u"как",
    u"его",        u"к",       u"по",      u"но",        u"из",       u"Бог",        u"Господь",
    u"молитва",    u"вера",    u"любовь",  u"душа",      u"сердце",   u"жизнь",      u"человек",
    u"слово",      u"истина",  u"церковь", u"святой",    u"небесный", u"благодать",  u"покаяние",
    u"терпение",   u"надежда", u"милость", u"праведный", u"грех",     u"спасение",   u"мир",
    u"радость",    u"свет",    u"дух",     u"Писание",   u"апостол",  u"пророк",     u"учение",
    u"сказал",     u"говорит", u"может",   u"должен",    u"всегда",   u"ныне",       u"которые",
    u"своего",     u"нашего",  u"Христос", u"Евангелие", u"заповедь", u"послушание", u"служение",
    u"откровение", u"пастырь", u"народ",   u"время",     u"день",     u"ночь",       u"путь",
    u"дом",        u"рука",    u"глаза",   u"—",         u"«ибо»",    u"ещё",        u"Ёлка",
    u"также",      u"только"};

// The rare word: about 20 times per book, in forms that whole-word search takes and rejects.
const char16_t* const kRareForms[] = {u"смирение",  u"Смирение,",  u"смирение.",
                                      u"смирением", u"(смирение)", u"СМИРЕНИЕ"};
// The dense word: about 500 times per book.
const char16_t* const kDenseForms[] = {u"благочестие", u"благочестие,", u"Благочестие",
                                       u"благочестием"};

QByteArray w(const char16_t* s) {
    return Cp1251::encode(QStringView(s));
}

struct Generator {
    std::mt19937 rng{20261212};
    QList<QByteArray> words, rare, dense;
    Generator() {
        for (const char16_t* s : kWords)
            words << w(s);
        for (const char16_t* s : kRareForms)
            rare << w(s);
        for (const char16_t* s : kDenseForms)
            dense << w(s);
    }
    int pick(int n) { return int(rng() % unsigned(n)); }
    QByteArray word() {
        if (pick(1500) == 0)
            return rare[pick(int(rare.size()))];
        if (pick(54) == 0)
            return dense[pick(int(dense.size()))];
        QByteArray word = words[pick(int(words.size()))];
        if (pick(40) == 0)
            word = "<b>" + word + "</b>";
        return word;
    }
    // A paragraph as a word processor saves it: the text wrapped at about 75 columns, the
    // markup broken across lines too.
    void paragraph(QByteArray& out) {
        QByteArray p = "<p class=MsoNormal style='text-align:justify;text-indent:35.4pt'><span "
                       "style='font-size:14.0pt;font-family:\"Times New Roman\"'>";
        const int n = 30 + pick(120);
        for (int i = 0; i < n; ++i) {
            p += word();
            p += pick(12) == 0 ? ", " : " ";
            if (pick(15) == 0)
                p += ". ";
        }
        p += "</span></p>";
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < p.size(); ++i) {
            if (p[i] == ' ' && i - lineStart >= 72) {
                out.append(p.constData() + lineStart, i - lineStart).append("\r\n");
                lineStart = i + 1;
            }
        }
        out.append(p.constData() + lineStart, p.size() - lineStart).append("\r\n\r\n");
    }
};

const QString kCatalog = QStringLiteral("01,Каталог");
const QString kSectionName = QStringLiteral("01,Раздел");

QString sectionOf(const QString& root) {
    return root + u'/' + kCatalog + u'/' + kSectionName;
}

int makeLibrary(const QString& root, int count, int kilobytes) {
    const QString section = sectionOf(root);
    QDir().mkpath(section);
    QDir().mkpath(root + QStringLiteral("/system"));
    Generator g;
    const qsizetype target = qsizetype(kilobytes) * 1024;
    QList<BookRow> rows;
    for (int b = 1; b <= count; ++b) {
        QByteArray out;
        out.reserve(target + 8192);
        const QByteArray n = QByteArray::number(b);
        out.append("<html>\r\n\r\n<head>\r\n<meta http-equiv=Content-Type content=\"text/html; "
                   "charset=windows-1251\">\r\n<!--")
            .append(w(u"Автор "))
            .append(n)
            .append("-->\r\n<title>")
            .append(w(u"Книга "))
            .append(n)
            .append(
                "</title>\r\n<style>\r\n<!--\r\n p.MsoNormal, li.MsoNormal\r\n\t{margin:0cm;\r\n"
                "\tmargin-bottom:.0001pt;\r\n\tfont-size:12.0pt;\r\n\tfont-family:\"Times New "
                "Roman\";}\r\n-->\r\n</style>\r\n</head>\r\n\r\n<body lang=RU "
                "style='tab-interval:35.4pt'>\r\n\r\n<div class=Section1>\r\n\r\n");
        int page = 1, paragraphs = 0;
        while (out.size() < target) {
            if (++paragraphs % 12 == 0)
                out.append("<p class=page><!--egw-->")
                    .append(QByteArray::number(++page))
                    .append("</p>\r\n\r\n");
            g.paragraph(out);
        }
        out.append("</div>\r\n\r\n</body>\r\n\r\n</html>\r\n");
        const QString name = QStringLiteral("book%1.htm").arg(b, 5, 10, QLatin1Char('0'));
        QFile f(section + u'/' + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        BookRow row;
        row.caption = QStringLiteral("Книга ") + QString::number(b);
        row.author = QStringLiteral("Автор ") + QString::number(b);
        row.path = kCatalog + u'\\' + kSectionName + u'\\' + name;
        rows.append(row);
    }
    SectionSettings::writeRows(SectionSettings::fileFor(section), rows);
    return 0;
}

int makeLine(const QString& file, int kilobytes, int hits) {
    Generator g;
    const qsizetype target = qsizetype(kilobytes) * 1024;
    const qsizetype gap = target / hits;
    QByteArray out = "<html>\r\n<p>";
    out.reserve(target + 4096);
    const QByteArray word = w(u" смирение ");
    for (int h = 0; h < hits; ++h) {
        const qsizetype end = out.size() + gap - word.size();
        while (out.size() < end)
            out.append(g.words[g.pick(int(g.words.size()))]).append(' ');
        out.append(word);
    }
    out.append("</p>\r\n</html>\r\n");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
        return 1;
    return 0;
}

// Takes the old results out of the way as the search does before it writes new ones; false
// when they cannot be (the search would stop with its warning). The old program deleted them
// here; now they are renamed aside, and deleted once the new results are shown.
bool removeOldResults(const QString& folder, QString& aside) {
#ifdef DEDEVED_BASELINE
    (void)aside;
    return !QFileInfo::exists(folder) ||
           FileOperation::runQuiet(FileOperation::Op::Delete, {folder}) == FileOperation::Done;
#else
    if (!QFileInfo::exists(folder))
        return true;
    aside = FolderDisposal::moveAside(folder);
    return !aside.isEmpty();
#endif
}

// The section click the search reruns: count the books, read the settings file, fill the
// sorted table (sorted by title, as the search sorts it).
void sectionClick(const QString& section, BookTableModel& model) {
    const int files = CountSectionFiles(section);
    const QString file = SectionSettings::fileFor(section);
#ifdef DEDEVED_BASELINE
    if (QFileInfo(file).isFile()) {
        const QString url = SectionSettings::readUrl(file);
        model.setRows(SectionSettings::readRows(file));
        model.sortBy(0);
        (void)url;
    }
#else
    SectionSettings::Contents contents = SectionSettings::read(file);
    if (contents.found)
        model.setRows(std::move(contents.rows), 0);
#endif
    if (model.rowCount() != files)
        std::fprintf(stderr, "the settings file lists %d books, the section holds %d\n",
                     model.rowCount(), files);
}

// Waits until the view has shown the page it was sent to.
bool showPage(WebView& view, const QString& page) {
    QEventLoop loop;
    bool shown = false;
    const auto c = QObject::connect(&view, &WebView::DocumentComplete, &loop, [&](bool isTop) {
        if (!isTop)
            return;
        shown = true;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    view.Navigate(page);
    loop.exec();
    QObject::disconnect(c);
    return shown;
}

// Drops the cached pages of every file under path (after writing them out), so the memory they
// held goes back to the system and the files are read from the disk again.
void evict(const QString& path) {
    const QFileInfo fi(path);
    if (fi.isDir() && !fi.isSymLink()) {
        const QDir dir(path);
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
            evict(dir.filePath(name));
        return;
    }
    if (!fi.isFile() || fi.isSymLink())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The old results as they are when a user searches again some time later: on the disk, no
// longer in memory, and the memory they held handed back (a virtual machine takes a moment to
// return freed memory to its host, and writing into returned memory is slower: both sides
// start from that state). Everything else (the books) stays cached.
void settle(const QStringList& paths) {
    ::sync();
    for (const QString& p : paths)
        evict(p);
    ::usleep(3000000);
}

int search(const QString& root, const QString& text, bool matchCase, bool wholeWord, bool show) {
    const QString section = sectionOf(root);
    const QString results = root + QStringLiteral("/system/find1");
    std::unique_ptr<WebView> view;
    if (show) {
        view = std::make_unique<WebView>();
        view->resize(1024, 700);
        view->show();
        // The view already shows a book, as it does when the user searches.
        const QDir dir(section);
        const QStringList some = dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
        if (some.isEmpty() || !showPage(*view, dir.filePath(some.first()))) {
            std::fprintf(stderr, "the book view did not load\n");
            return 1;
        }
    }
    settle({results});

    QElapsedTimer t;
    t.start();
    QString aside;
    if (!removeOldResults(results, aside) || !QDir().mkpath(results)) {
        std::fprintf(stderr, "the old results cannot be removed\n");
        return 1;
    }
    WriteFindExplore(results);
    BookTableModel model;
    sectionClick(section, model);
    QList<SearchBook> books;
    books.reserve(model.rowCount());
    for (const BookRow& row : model.rows())
        books.append(SearchBook{row.caption, root + u'/' + QString(row.path).replace(u'\\', u'/')});
    const qint64 searchFrom = t.nsecsElapsed();
    const SearchOutcome out =
        RunSectionSearch(books, text, {matchCase, wholeWord}, results, kSectionName);
    const qint64 searchTo = t.nsecsElapsed();
    if (view && !showPage(*view, results + QStringLiteral("/FindExplore.htm"))) {
        std::fprintf(stderr, "the result page was not shown\n");
        return 1;
    }
    const qint64 shownNs = t.nsecsElapsed();
#ifndef DEDEVED_BASELINE
    if (!aside.isEmpty())
        FolderDisposal::deleteInBackground(aside);
    FolderDisposal::waitForAll();
#endif
    const qint64 cleanNs = t.nsecsElapsed();
    std::printf("total %lld pages %d ms %.1f cleanup_ms %.1f before_ms %.1f search_ms %.1f "
                "show_ms %.1f\n",
                static_cast<long long>(out.total), out.resultPages, double(shownNs) / 1e6,
                double(cleanNs) / 1e6, double(searchFrom) / 1e6,
                double(searchTo - searchFrom) / 1e6, double(shownNs - searchTo) / 1e6);
    return 0;
}

int plainSearch(const QString& folder, const QString& results, const QString& text) {
    QList<SearchBook> books;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
        books.append({name, dir.filePath(name)});
    QDir(results).removeRecursively();
    QDir().mkpath(results);
    QElapsedTimer t;
    t.start();
    const SearchOutcome out = RunSectionSearch(books, text, {}, results, kSectionName);
    std::printf("total %lld pages %d ms %.3f\n", static_cast<long long>(out.total), out.resultPages,
                double(t.nsecsElapsed()) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == QLatin1String("library"))
        return makeLibrary(a[2], a[3].toInt(), a[4].toInt());
    if (a.size() >= 5 && a[1] == QLatin1String("line"))
        return makeLine(a[2], a[3].toInt(), a[4].toInt());
    if (a.size() >= 6 && a[1] == QLatin1String("search"))
        return search(a[2], a[3], a[4] == QLatin1String("case"), a[5] == QLatin1String("whole"),
                      a.value(6) == QLatin1String("show"));
    if (a.size() >= 5 && a[1] == QLatin1String("results"))
        return plainSearch(a[2], a[3], a[4]);
    if (a.size() >= 3 && a[1] == QLatin1String("settle")) {
        settle(a.mid(2));
        return 0;
    }
    std::fprintf(stderr, "usage: see the comment at the top of bench_section_search.cpp\n");
    return 2;
}
