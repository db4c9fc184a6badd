// bench_bible_search FOLDER TEXT [case] [word]
// One search of the translation in FOLDER, as the Bible panel runs it: reads Finding.txt,
// writes FindResult.htm and FindStart.htm. TEXT is UTF-8. Prints the number of occurrences and
// the nanoseconds the search took, from reading the index to both pages written (what a user
// waits for after the click; the start of this process is not part of it).
#include "BibleSearch.h"
#include "IoError.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_bible_search FOLDER TEXT [case] [word]\n");
        return 2;
    }
    BibleSearch::Options options;
    for (int i = 3; i < argc; ++i) {
        options.matchCase |= std::strcmp(argv[i], "case") == 0;
        options.wholeWord |= std::strcmp(argv[i], "word") == 0;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        const qint64 total =
            BibleSearch::run(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]), options);
        const qint64 ns = timer.nsecsElapsed();
        std::printf("%lld %lld\n", static_cast<long long>(total), static_cast<long long>(ns));
    } catch (const IoError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
