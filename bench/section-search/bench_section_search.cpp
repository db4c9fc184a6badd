// Driver of the section search benchmark.
//   bench_section_search books <folder> <count> <kilobytes>   make a section of books
//   bench_section_search line <file> <kilobytes> <hits>       make a book whose second line is
//                                                             one long line with <hits> hits
//   bench_section_search search <folder> <results> <text> <case|nocase> <whole|part> [runs]
//       search every .htm book of the folder as the program does (results folder made anew
//       for each run) and print "total <n> pages <p> best_ms <t>"
#include "Cp1251.h"
#include "SectionSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <random>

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

// The word that occurs about 20 times per book, in forms that whole-word search takes and
// forms it rejects.
const char16_t* const kCommonForms[] = {u"смирение",  u"Смирение,",  u"смирение.",
                                        u"смирением", u"(смирение)", u"СМИРЕНИЕ"};

QByteArray w(const char16_t* s) {
    return Cp1251::encode(QStringView(s));
}

struct Generator {
    std::mt19937 rng{20261212};
    QList<QByteArray> words, common;
    Generator() {
        for (const char16_t* s : kWords)
            words << w(s);
        for (const char16_t* s : kCommonForms)
            common << w(s);
    }
    int pick(int n) { return int(rng() % unsigned(n)); }
    void sentence(QByteArray& out, int commonChance) {
        const int n = 6 + pick(12);
        for (int i = 0; i < n; ++i) {
            if (i)
                out.append(' ');
            QByteArray word = commonChance && pick(commonChance) == 0
                                  ? common[pick(int(common.size()))]
                                  : words[pick(int(words.size()))];
            if (pick(40) == 0)
                word = "<b>" + word + "</b>";
            out.append(word);
        }
        out.append(pick(5) == 0 ? ", " : ". ");
    }
};

int makeBooks(const QString& folder, int count, int kilobytes) {
    QDir().mkpath(folder);
    Generator g;
    const qsizetype target = qsizetype(kilobytes) * 1024;
    for (int b = 1; b <= count; ++b) {
        QByteArray out;
        out.reserve(target + 4096);
        const QByteArray n = QByteArray::number(b);
        out.append("<html>\r\n<head>\r\n<!--")
            .append(w(u"Автор "))
            .append(n)
            .append("-->\r\n<title>")
            .append(w(u"Книга "))
            .append(n)
            .append("</title>\r\n<link rel=\"stylesheet\" type=\"text/css\" "
                    "href=\"styles/theme.css\">\r\n</head>\r\n<body>\r\n");
        int page = 1, paragraphs = 0;
        while (out.size() < target) {
            if (++paragraphs % 40 == 0)
                out.append("<p class=page><!--egw-->")
                    .append(QByteArray::number(++page))
                    .append("</p>\r\n");
            out.append("<p class=MsoNormal>");
            const int sentences = 3 + g.pick(5);
            for (int s = 0; s < sentences; ++s)
                g.sentence(out, 2000);
            out.append("</p>\r\n");
        }
        out.append("</body>\r\n</html>\r\n");
        QFile f(folder + QStringLiteral("/book%1.htm").arg(b, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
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

int search(const QString& folder, const QString& results, const QString& text, bool matchCase,
           bool wholeWord, int runs) {
    QList<SearchBook> books;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
        books.append({name, dir.filePath(name)});
    qint64 best = -1;
    SearchOutcome out;
    for (int r = 0; r < runs; ++r) {
        QDir(results).removeRecursively();
        QDir().mkpath(results);
        QElapsedTimer t;
        t.start();
        WriteFindExplore(results);
        out = RunSectionSearch(books, text, {matchCase, wholeWord}, results,
                               QStringLiteral("Раздел"));
        const qint64 ns = t.nsecsElapsed();
        if (best < 0 || ns < best)
            best = ns;
    }
    std::printf("total %lld pages %d best_ms %.3f\n", static_cast<long long>(out.total),
                out.resultPages, double(best) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == QLatin1String("books"))
        return makeBooks(a[2], a[3].toInt(), a[4].toInt());
    if (a.size() >= 5 && a[1] == QLatin1String("line"))
        return makeLine(a[2], a[3].toInt(), a[4].toInt());
    if (a.size() >= 7 && a[1] == QLatin1String("search"))
        return search(a[2], a[3], a[4], a[5] == QLatin1String("case"),
                      a[6] == QLatin1String("whole"), a.size() >= 8 ? a[7].toInt() : 1);
    std::fprintf(stderr, "usage: see the comment at the top of bench_section_search.cpp\n");
    return 2;
}
