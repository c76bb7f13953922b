#pragma once

// What the reader benchmarks share: a Qt application on the offscreen
// platform, and a way to let queued page drawing finish.

#include "RatioReporter.h"
#include "WaitUntil.h"
#include "platform/ui/WidgetPainting.h"
#include "reader/MuPdfEngine.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace readerbench {

// Lets the render queue finish and hands its results to the views.
inline void settle()
{
    MuPdfEngine::renderQueue().drain();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the main thread's event loop until done(), as the program does: drawn
// images reach the views through it, without waiting for the rest of the
// queue's work.
inline void settleUntil(const std::function<bool()> &done)
{
    waitOrEnd("the reader's pages to be drawn", done);
}

inline int run(int argc, char **argv, const std::vector<Comparison> &comparisons = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::WidgetPainting::prepare();
    QApplication app(argc, argv);
    return runComparisons(argc, argv, comparisons);
}

} // namespace readerbench
