#pragma once

#include <QString>

#include <functional>
#include <vector>

// The timing loop the benchmarks share: a step timed in milliseconds, the median and spread of
// its runs, and one line per measurement beside its baseline.
namespace BenchTiming {

struct Stats {
    double median, min, max;
};
Stats stats(std::vector<double> ms);

double msOf(const std::function<void()>& step);
// A shell command run (sh -c) and timed as a whole process; a failure is reported on stderr.
double shellMs(const QString& command);

// "name  median m ms (spread a-b)"; beside a baseline also "base m ms (a-b)  ratio r", and
// "(goal <= g)" when a goal is given.
void report(const char* name, const Stats& ours, const Stats* base = nullptr,
            const char* baseName = nullptr, double goal = 0);

} // namespace BenchTiming
