#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Console output as usual, keeping the median real time of each benchmark so
// that main() can print how ours compares with its reference.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // ours / reference, or 0 when either did not run.
    double ratio(const std::string &ours, const std::string &reference) const
    {
        const auto a = medians_.find(ours);
        const auto b = medians_.find(reference);
        return a == medians_.end() || b == medians_.end() || b->second <= 0 ? 0 : a->second / b->second;
    }

private:
    std::map<std::string, double> medians_;
};

// One line of the closing summary: the median of ours over the median of its reference.
struct Comparison {
    const char *label;
    const char *ours;
    const char *reference;
    double goal;
};

// The main() of the benchmarks that compare medians: runs them all, then prints each comparison.
inline int runComparisons(int argc, char **argv, const std::vector<Comparison> &comparisons)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Comparison &c : comparisons)
        std::printf("%s (medians): %.3f (goal <= %.2f)\n", c.label, reporter.ratio(c.ours, c.reference), c.goal);
    benchmark::Shutdown();
    return 0;
}
