#pragma once

#include "platform/ui/WheelNotches.h"

#include <QObject>

#include <functional>

class QKeyEvent;
class QWheelEvent;
class QWidget;

// The desktop's page turns on the reader's view: Left/Right, Page Up/Page Down
// and Space/Shift+Space go one page back or on, Home and End to the first and
// last page, and the vertical wheel one page per notch (a wheel that reports
// finer steps turns once they add up to a notch) and a touchpad one page per
// burst of scrolling (a pause on the project clock ends a burst), down going
// on. Key presses reach
// the view through the focus, which the reader takes; wheel turns reach it
// when the page under the pointer has nothing to scroll.
class ReaderPagingInput : public QObject {
public:
    enum class Move { Previous, Next, First, Last };
    // A burst of touchpad scrolling ends after a pause this long.
    static constexpr int kWheelPauseMs = 200;

    // Watches view; move is told what the input asks for, wheelTurns whether
    // the wheel may turn pages now.
    ReaderPagingInput(QWidget *view, std::function<void(Move)> move, std::function<bool()> wheelTurns);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool key(const QKeyEvent *event);
    bool wheel(const QWheelEvent *event);
    void notches(int angleY);
    void burst(int pixelY);

    std::function<void(Move)> move_;
    std::function<bool()> wheelTurns_;
    qint64 lastWheelMs_ = 0;
    bool wheeled_ = false;
    platform::ui::WheelNotches notches_;
};
