#pragma once

// The engine's command-line tool as the reader benchmarks' reference: it
// draws the same pages at the same size, timed in turn with ours.

#include "reader_bench.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace readerbench {

// Pages the tool draws per sample, after one more that it draws first (its
// start: opening the file, loading fonts); also our steps between samples,
// which are timed warm as well.
constexpr int kReferencePages = 12;
// Samples, and blocks of our steps, per repetition.
constexpr int kReferenceSamples = 10;
// The steps of ours in one repetition.
constexpr int kComparedSteps = kReferencePages * kReferenceSamples;

// What the engine's tool draws for one sample: pages of file, one-based, at
// exactly size in colour, as we draw them.
struct Reference {
    QString file;
    QList<int> pages;
    QSize size;
};

// The engine tool's own per-page time, from its timing report, without the
// first page it draws; 0 when the report is not as expected.
inline double mutoolMsPerPage(const Reference &reference)
{
    QStringList pages;
    for (int i = 0; i <= kReferencePages; ++i)
        pages << QString::number(reference.pages[i % reference.pages.size()]);
    QProcess mutool;
    mutool.setProcessChannelMode(QProcess::MergedChannels);
    mutool.start("mutool", {"draw", "-s", "t", "-c", "rgb", "-F", "pnm", "-o", "/dev/null", "-w",
                            QString::number(reference.size.width()), "-h", QString::number(reference.size.height()),
                            "-f", reference.file, pages.join(',')});
    if (!mutool.waitForFinished(kBenchWaitMs)) {
        std::fprintf(stderr, "gave up after %d ms waiting for mutool to draw the reference pages\n", kBenchWaitMs);
        mutool.kill();
        mutool.waitForFinished();
        return 0;
    }
    // One line per page: "page <file> <number> <time>ms".
    const QRegularExpression pageLine(R"(^page .* (\d+)ms$)", QRegularExpression::MultilineOption);
    std::vector<double> times;
    for (auto lines = pageLine.globalMatch(QString(mutool.readAll())); lines.hasNext();)
        times.push_back(lines.next().captured(1).toDouble());
    if (times.size() != size_t(kReferencePages) + 1)
        return 0;
    return std::accumulate(times.begin() + 1, times.end(), 0.0) / kReferencePages;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Times step() in the benchmark's loop (kComparedSteps iterations) in blocks
// of kReferencePages steps, each after a sample of the tool drawing the same
// pages, so that a block and its sample meet the same machine load; the ratio
// is the median of the blocks' ratios. pixelShare: how much of the tool's
// drawing one step covers.
template <typename Step>
void compareWithMutool(benchmark::State &state, const Reference &reference, double pixelShare, Step step)
{
    double ours = 0, block = 0, sample = 0;
    qint64 steps = 0;
    std::vector<double> samples, ratios;
    for (auto _ : state) {
        if (steps++ % kReferencePages == 0) {
            state.PauseTiming();
            sample = mutoolMsPerPage(reference);
            samples.push_back(sample);
            block = 0;
            state.ResumeTiming();
        }
        QElapsedTimer timer;
        timer.start();
        step();
        const double stepMs = timer.nsecsElapsed() / 1e6;
        ours += stepMs;
        block += stepMs;
        if (steps % kReferencePages == 0 && sample > 0)
            ratios.push_back(block / kReferencePages / sample);
    }
    const double oursMs = ours / steps, mutoolMs = median(samples), ratio = median(ratios);
    state.counters["ours_ms"] = oursMs;
    state.counters["mutool_ms"] = mutoolMs;
    state.counters["ratio"] = ratio;
    // Stricter: as if drawing cost only grew with the pixels drawn.
    state.counters["ratio_per_pixel"] = ratio / pixelShare;
}

} // namespace readerbench
