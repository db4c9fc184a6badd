// Driver of the library search benchmark.
//   bench_library_search books <root> <count> <kilobytes> [words]
//       make a library: catalogs of 10 sections of 100 books, pages of wrapped lines as a word
//       processor writes them, in 1251, with a vocabulary of some 35,000 word forms (about 9,000
//       different ones in a book, as in real prose), or only the `words` most frequent of them
//       (75: a vocabulary as small as the section search benchmark's)
//   bench_library_search build <root> <threads>
//       build the index anew and print "ms <t> rss_mb <m> index_mb <s> books <n> cpu_ms <c>"
//   bench_library_search update <root>      one book changed, the whole library compared
//   bench_library_search update-section <root>   the same, only the changed book's section compared
//       change one book and bring the index up to date: "ms <t>"
//   bench_library_search query <root> <results> <text>
//       what the program does between Enter and showing the results: open the index, run the
//       query, write the start page and the first result page: "ms <t> found <n>"
//   bench_library_search live <root> <threads>
//       build the index anew on the indexer's threads while this thread runs an event loop
//       with a 10 ms timer: "max_gap_ms <g> ms <t>" (the longest the loop was kept waiting)
#include "Cp1251.h"
#include "LibraryIndex.h"
#include "LibraryIndexer.h"
#include "LibrarySearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace {

QByteArray w(QStringView s) {
    return Cp1251::encode(s);
}

// Word forms made of stems and endings, frequent ones first.
QList<QByteArray> vocabulary() {
    const char16_t* stems[] = {
        u"молит", u"вер",   u"любв",  u"душ",  u"серд",  u"жизн",  u"челов", u"слов",   u"истин",
        u"церк",  u"свят",  u"небес", u"благ", u"покая", u"терп",  u"надеж", u"милос",  u"правед",
        u"грех",  u"спас",  u"радос", u"свет", u"дух",   u"писан", u"апост", u"прор",   u"учен",
        u"сказ",  u"говор", u"мож",   u"долж", u"христ", u"еванг", u"запов", u"послуш", u"служ",
        u"откр",  u"паст",  u"народ", u"врем", u"дн",    u"ноч",   u"пут",   u"дом",    u"рук",
        u"глаз",  u"зна",   u"дел",   u"мысл", u"сил",   u"сла",   u"вол",   u"прав",   u"мудр"};
    const char16_t* prefixes[] = {u"",   u"пре", u"вос", u"по",  u"за",  u"на",  u"об",
                                  u"от", u"при", u"раз", u"со",  u"из",  u"вы",  u"пере",
                                  u"до", u"у",   u"под", u"над", u"про", u"недо"};
    const char16_t* endings[] = {u"а",   u"ы",   u"е",   u"у",   u"ой",  u"ою",  u"ам",   u"ами",
                                 u"ах",  u"ие",  u"ия",  u"ию",  u"ии",  u"ием", u"иями", u"ный",
                                 u"ная", u"ное", u"ные", u"ого", u"ому", u"ыми", u"ость", u"ости",
                                 u"ать", u"ает", u"ают", u"ал",  u"ала", u"или", u"ющий", u"ство"};
    QList<QByteArray> common;
    for (const char16_t* s :
         {u"и",  u"в",   u"не", u"на",  u"что",     u"он",  u"как", u"его", u"к",
          u"по", u"но",  u"из", u"Бог", u"Господь", u"это", u"все", u"так", u"же",
          u"от", u"для", u"мы", u"вы",  u"они",     u"был", u"есть"})
        common << w(s);
    QList<QByteArray> out = common;
    for (const char16_t* p : prefixes)
        for (const char16_t* s : stems)
            for (const char16_t* e : endings)
                out << w(
                    QString(QString::fromUtf16(p) + QString::fromUtf16(s) + QString::fromUtf16(e)));
    // A fixed shuffle of the made forms, so frequency does not follow the alphabet.
    std::mt19937 rng(7);
    std::shuffle(out.begin() + common.size(), out.end(), rng);
    return out;
}

struct Generator {
    explicit Generator(qsizetype size) {
        if (size > 0 && size < words.size())
            words.resize(size);
    }
    std::mt19937 rng{20261213};
    QList<QByteArray> words = vocabulary();
    std::uniform_real_distribution<double> u{0.0, 1.0};
    // Zipf's law: the word of rank i about as often as 1 / i.
    const QByteArray& word() {
        const double x = u(rng);
        const qsizetype i = qsizetype(std::exp(x * std::log(double(words.size()) + 1.0))) - 1;
        return words[std::min(i, words.size() - 1)];
    }
    int pick(int n) { return int(rng() % unsigned(n)); }
};

int makeBooks(const QString& root, int count, int kilobytes, int vocabulary) {
    Generator g(vocabulary);
    const QByteArray common[] = {w(u"смирение"), w(u"Смирения"), w(u"смирением"), w(u"СМИРЕНИЮ")};
    const QByteArray medium = w(u"долготерпения");
    const QByteArray rare = w(u"неуклонность");
    const QByteArray phrase = w(u"путь спасения души");
    const qsizetype target = qsizetype(kilobytes) * 1024;
    for (int b = 0; b < count; ++b) {
        const int catalog = b / 1000 + 1, section = b / 100 % 10 + 1;
        const QString folder = root + QStringLiteral("/%1,Каталог %1/%2,Раздел %3")
                                          .arg(catalog, 2, 10, QLatin1Char('0'))
                                          .arg(section, 2, 10, QLatin1Char('0'))
                                          .arg(b / 100 + 1);
        if (b % 100 == 0)
            QDir().mkpath(folder);
        QByteArray out;
        out.reserve(target + 4096);
        const QByteArray n = QByteArray::number(b + 1);
        out += "<html>\r\n<head>\r\n<!--" + w(u"Автор ") + n + "-->\r\n<title>" + w(u"Книга ") + n +
               "</title>\r\n<meta http-equiv=Content-Type content=\"text/html; "
               "charset=windows-1251\">\r\n<link rel=\"stylesheet\" type=\"text/css\" "
               "href=\"../../styles/theme.css\">\r\n</head>\r\n<body lang=RU>\r\n";
        // Where the rarer texts go: about 20 common hits per book, a medium word in one book of
        // ten, a rare word in one book, the phrase in one book of five.
        const qsizetype commonEvery = target / 20;
        qsizetype nextCommon = commonEvery / 2;
        const bool hasMedium = b % 10 == 3, hasRare = b == count / 2, hasPhrase = b % 5 == 1;
        int para = 0;
        while (out.size() < target) {
            out += "<p class=MsoNormal style='text-indent:1.0cm'><span style='font-size:12.0pt'>";
            qsizetype lineStart = out.size();
            const int words = 40 + g.pick(80);
            for (int i = 0; i < words; ++i) {
                QByteArray word = g.word();
                if (out.size() > nextCommon) {
                    word = common[g.pick(4)];
                    nextCommon += commonEvery;
                } else if (hasMedium && para == 7 && i < 2) {
                    word = medium;
                } else if (hasRare && para == 30 && i == 5) {
                    word = rare;
                } else if (hasPhrase && para == 12 && i == 3) {
                    word = phrase;
                }
                if (i == 0 && !word.isEmpty())
                    word = w(QStringView(Cp1251::decode(word)).left(1).toString().toUpper()) +
                           word.mid(1);
                if (g.pick(60) == 0)
                    word = "<b>" + word + "</b>";
                // A word processor wraps its lines near 75 characters.
                if (out.size() - lineStart + word.size() > 75) {
                    out += "\r\n";
                    lineStart = out.size();
                } else if (i) {
                    out += ' ';
                }
                out += word;
                if (g.pick(12) == 0)
                    out += g.pick(3) ? "," : ".";
            }
            out += ".</span></p>\r\n";
            ++para;
        }
        out += "</body>\r\n</html>\r\n";
        QFile f(folder + QStringLiteral("/book%1.htm").arg(b + 1, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}

QString programFolder(const QString& root) {
    return QDir(root).absolutePath() + u'/';
}

qint64 folderBytes(const QString& dir) {
    qint64 n = 0;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        n += it.fileInfo().size();
    }
    return n;
}

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

long peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

int build(const QString& root, int threads) {
    const QString pf = programFolder(root);
    QDir(LibraryIndex::folder(pf)).removeRecursively();
    QElapsedTimer t;
    t.start();
    const LibraryIndex::Outcome out = LibraryIndex::update(pf, threads);
    const qint64 ms = t.elapsed();
    std::printf("ms %lld rss_mb %ld index_mb %.1f books %d cpu_ms %.0f\n", ms, peakRssMb(),
                double(folderBytes(LibraryIndex::folder(pf))) / 1048576.0, out.books, cpuMs());
    return 0;
}

// One book changed, then the index brought up to date: as its section is shown (only that
// section's books compared), or over the whole library.
int update(const QString& root, bool section) {
    const QString pf = programFolder(root);
    const QList<LibraryIndex::Book> books = LibraryIndex::walk(pf);
    if (books.isEmpty())
        return 1;
    const QString path = books[books.size() / 3].path;
    QFile f(pf + QString(path).replace(u'\\', u'/'));
    if (!f.open(QIODevice::Append))
        return 1;
    f.write(w(u"<p>Добавленный абзац о смирении.</p>\r\n"));
    f.close();
    const QString below = section ? path.section(u'\\', 0, -2) : QString();
    QElapsedTimer t;
    t.start();
    const LibraryIndex::Outcome out = LibraryIndex::update(pf, 2, {}, nullptr, 80, below);
    std::printf("ms %lld changed %d\n", t.elapsed(), out.changed);
    return out.changed == 1 ? 0 : 1;
}

int query(const QString& root, const QString& results, const QString& text) {
    QDir(results).removeRecursively();
    QDir().mkpath(results);
    QElapsedTimer t;
    t.start();
    const LibrarySearch s(programFolder(root), text);
    s.writeStart(results, false);
    s.writePage(results, 1);
    std::printf("ms %.3f found %d\n", double(t.nsecsElapsed()) / 1e6, s.found());
    return 0;
}

int live(int argc, char** argv, const QString& root, int threads) {
    QCoreApplication app(argc, argv);
    const QString pf = programFolder(root);
    QDir(LibraryIndex::folder(pf)).removeRecursively();
    LibraryIndexer indexer;
    indexer.setThreads(threads);
    QElapsedTimer total, gap;
    qint64 maxGap = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] { maxGap = std::max(maxGap, gap.restart()); });
    QObject::connect(&indexer, &LibraryIndexer::statusText, [](const QString&) {});
    QObject::connect(&indexer, &LibraryIndexer::finished, &app, &QCoreApplication::quit);
    total.start();
    gap.start();
    tick.start();
    indexer.update(pf);
    app.exec();
    std::printf("max_gap_ms %lld ms %lld\n", maxGap, total.elapsed());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    const QString cmd = args.value(0);
    if (cmd == u"books" && (args.size() == 4 || args.size() == 5))
        return makeBooks(args[1], args[2].toInt(), args[3].toInt(), args.value(4).toInt());
    if (cmd == u"build" && args.size() == 3)
        return build(args[1], args[2].toInt());
    if (cmd == u"update" && args.size() == 2)
        return update(args[1], false);
    if (cmd == u"update-section" && args.size() == 2)
        return update(args[1], true);
    if (cmd == u"query" && args.size() == 4)
        return query(args[1], args[2], args[3]);
    if (cmd == u"live" && args.size() == 3)
        return live(argc, argv, args[1], args[2].toInt());
    std::fprintf(stderr, "usage: see the comment at the top of bench_library_search.cpp\n");
    return 2;
}
