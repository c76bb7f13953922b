#pragma once

#include <functional>

class QWidget;

// Off unless TUJIAN_FIRST_PAINT is set (the cold-start benchmark sets it):
// then the program says on standard output when its window has first been
// painted ("first paint") and when the start-up work put off until then is
// done ("started"), so that a benchmark can time the start and read the memory.
class FirstPaintReport {
public:
    static bool asked();
    // Says "first paint" once the window has been painted, then "started"
    // after the work put off until then (watch comes after it is put off).
    static void watch(QWidget *window);
    // The same, "started" once whenStarted runs the work it is given.
    static void watch(QWidget *window, const std::function<void(std::function<void()>)> &whenStarted);
};
