#pragma once

// The engine's command-line tool as the reader benchmarks' reference: it
// draws the same pages at the same size, timed in turn with ours.

#include "reader_bench.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>

namespace readerbench {

// Pages the tool draws per sample; also our steps between samples.
constexpr int kReferencePages = 100;

// What the engine's tool draws for one sample: pages of file, one-based, at
// exactly size in colour, as we draw them.
struct Reference {
    QString file;
    QList<int> pages;
    QSize size;
};

// The engine tool's own per-page time, from its timing report.
inline double mutoolMsPerPage(const Reference &reference)
{
    QStringList pages;
    for (int i = 0; i < kReferencePages; ++i)
        pages << QString::number(reference.pages[i % reference.pages.size()]);
    QProcess mutool;
    mutool.setProcessChannelMode(QProcess::MergedChannels);
    mutool.start("mutool", {"draw", "-s", "t", "-c", "rgb", "-F", "pnm", "-o", "/dev/null", "-w",
                            QString::number(reference.size.width()), "-h", QString::number(reference.size.height()),
                            "-f", reference.file, pages.join(',')});
    mutool.waitForFinished(-1);
    const auto match = QRegularExpression(R"(total (\d+)ms.*/ (\d+) pages)").match(QString(mutool.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / match.captured(2).toDouble() : 0;
}

// Times step() in the benchmark's loop and, every so often in between, the
// tool drawing the same pages, so that both meet the same machine load.
// pixelShare: how much of the tool's drawing one step covers.
template <typename Step>
void compareWithMutool(benchmark::State &state, const Reference &reference, double pixelShare, Step step)
{
    double ours = 0, referenceMs = 0;
    qint64 steps = 0, samples = 0;
    for (auto _ : state) {
        if (steps++ % kReferencePages == 0) {
            state.PauseTiming();
            referenceMs += mutoolMsPerPage(reference);
            ++samples;
            state.ResumeTiming();
        }
        QElapsedTimer timer;
        timer.start();
        step();
        ours += timer.nsecsElapsed() / 1e6;
    }
    const double oursMs = ours / steps, mutoolMs = referenceMs / samples;
    state.counters["ours_ms"] = oursMs;
    state.counters["mutool_ms"] = mutoolMs;
    state.counters["ratio"] = oursMs / mutoolMs;
    // Stricter: as if drawing cost only grew with the pixels drawn.
    state.counters["ratio_per_pixel"] = oursMs / (mutoolMs * pixelShare);
}

} // namespace readerbench
