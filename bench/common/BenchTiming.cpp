/*
 * Times a step by the wall clock in milliseconds, sums up its runs as median and extremes, and
 * prints one aligned line per measurement; shellMs puts msOf around a whole /bin/sh process, so
 * the cost of starting it counts too.
 */
#include "BenchTiming.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace BenchTiming {

Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    // After sorting, index size/2 is the median for an odd count and the upper middle for an even
    // one (6 runs give the 4th smallest); ms must hold at least one run.
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

double msOf(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e6;
}

double shellMs(const QString& command) {
    return msOf([&] {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            std::fprintf(stderr, "failed: %s\n", qPrintable(command));
    });
}

void report(const char* name, const Stats& ours, const Stats* base, const char* baseName,
            double goal) {
    std::printf("%-40s median %8.1f ms  (spread %.1f-%.1f)", name, ours.median, ours.min, ours.max);
    if (base) {
        std::printf("   %s %.1f ms (%.1f-%.1f)  ratio %.2f", baseName ? baseName : "baseline",
                    base->median, base->min, base->max, ours.median / base->median);
        if (goal > 0)
            std::printf(" (goal <= %.1f)", goal);
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace BenchTiming
