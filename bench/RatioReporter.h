#pragma once

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One line of a benchmark's closing summary: how ours compares with its
// reference. With a reference named, the medians of the two benchmarks' real
// times; without one, ours timed both in turn and reports the "ratio" counter
// (its median over repetitions).
struct Comparison {
    const char *label;
    const char *ours;
    const char *reference;
    double goal;
    // Without a reference: the counter of ours that holds the ratio.
    const char *counter = "ratio";
};

// Shows the runs as --benchmark_format and --benchmark_color ask (no colour
// codes when the output is not a terminal) and keeps what the summary needs.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    RatioReporter()
        : display_(benchmark::CreateDefaultDisplayReporter())
    {
    }

    bool ReportContext(const Context &context) override { return display_->ReportContext(context); }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration)
                continue;
            // A median, when there are repetitions, comes after the runs it sums up.
            const std::string &name = run.run_name.function_name;
            times_[name] = run.GetAdjustedRealTime();
            for (const auto &[counter, value] : run.counters)
                counters_[name][counter] = value.value;
        }
        display_->ReportRuns(runs);
    }

    void Finalize() override { display_->Finalize(); }

    // ours / reference, or 0 when either did not run.
    double ratio(const Comparison &c) const
    {
        if (!c.reference)
            return counter(c.ours, c.counter);
        const double reference = valueOf(times_, c.reference);
        return reference > 0 ? valueOf(times_, c.ours) / reference : 0;
    }

    // The benchmark's counter (its median over repetitions), or 0.
    double counter(const std::string &benchmark, const std::string &name) const
    {
        const auto counters = counters_.find(benchmark);
        return counters == counters_.end() ? 0 : valueOf(counters->second, name);
    }

private:
    static double valueOf(const std::map<std::string, double> &values, const std::string &name)
    {
        const auto found = values.find(name);
        return found == values.end() ? 0 : found->second;
    }

    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::map<std::string, double> times_;
    std::map<std::string, std::map<std::string, double>> counters_;
};

struct NoPreparation {
    void operator()() const {}
};

// Times ours and its reference in turn, so that both meet the same machine
// load; ratio: ours over the reference, summed over the iterations. prepare
// runs untimed before each of them (e.g. to remove what the last one made).
template <typename Ours, typename Reference, typename Prepare = NoPreparation>
void compareInTurn(benchmark::State &state, Ours ours, Reference reference, Prepare prepare = {})
{
    double oursMs = 0, referenceMs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        prepare();
        timer.start();
        ours();
        oursMs += timer.nsecsElapsed() / 1e6;
        prepare();
        timer.start();
        reference();
        referenceMs += timer.nsecsElapsed() / 1e6;
    }
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = oursMs / iterations;
    state.counters["reference_ms"] = referenceMs / iterations;
    state.counters["ratio"] = referenceMs > 0 ? oursMs / referenceMs : 0;
}

// A figure of ours alone for the summary: a benchmark's counter against its goal.
struct Figure {
    const char *label;
    const char *benchmark;
    const char *counter;
    double goal;
};

// Runs the benchmarks the command line selects, then prints one line per
// comparison, "label: ratio (goal <= g)", and per figure, "label: value
// (goal <= g)". Make the Qt application first.
inline int runComparisons(int argc, char **argv, const std::vector<Comparison> &comparisons,
                          const std::vector<Figure> &figures = {})
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Comparison &c : comparisons)
        std::printf("%s: %.3f (goal <= %.2f)\n", c.label, reporter.ratio(c), c.goal);
    for (const Figure &f : figures)
        std::printf("%s: %.1f (goal <= %g)\n", f.label, reporter.counter(f.benchmark, f.counter), f.goal);
    benchmark::Shutdown();
    return 0;
}
