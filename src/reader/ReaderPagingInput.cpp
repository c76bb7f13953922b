/*
 * Turns desktop keys and wheel events on the reader's view into page moves. The constructor
 * parents the object to the view and installs it as the view's event filter. Key presses are
 * mapped through moveForKey; wheel events take one of two paths, depending on whether they carry
 * pixel deltas. Events it acts on are consumed, and all others pass on to the view. Each wheel
 * turn is also gated by wheelTurns at the moment it would happen.
 */
#include "reader/ReaderPagingInput.h"

#include "platform/foundation/Clock.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>
#include <optional>

namespace {

std::optional<ReaderPagingInput::Move> moveForKey(int key, Qt::KeyboardModifiers modifiers)
{
    using Move = ReaderPagingInput::Move;
    // Keypad keys count as plain ones, so the keypad's arrows and page keys work without
    // modifiers.
    modifiers &= ~Qt::KeypadModifier;
    // Shift+Space is checked before the no-modifier rule, which would otherwise reject it.
    if (key == Qt::Key_Space && modifiers == Qt::ShiftModifier)
        return Move::Previous;
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        return Move::Previous;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        return Move::Next;
    case Qt::Key_Home:
        return Move::First;
    case Qt::Key_End:
        return Move::Last;
    default:
        return std::nullopt;
    }
}

} // namespace

ReaderPagingInput::ReaderPagingInput(QWidget *view, std::function<void(Move)> move, std::function<bool()> wheelTurns)
    : QObject(view)
    , move_(std::move(move))
    , wheelTurns_(std::move(wheelTurns))
{
    view->installEventFilter(this);
}

bool ReaderPagingInput::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    if (event->type() == QEvent::KeyPress)
        return key(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::Wheel)
        return wheel(static_cast<QWheelEvent *>(event));
    return false;
}

bool ReaderPagingInput::key(const QKeyEvent *event)
{
    const std::optional<Move> move = moveForKey(event->key(), event->modifiers());
    if (!move)
        return false;
    move_(*move);
    return true;
}

bool ReaderPagingInput::wheel(const QWheelEvent *event)
{
    const int pixelY = event->pixelDelta().y();
    const int angleY = event->angleDelta().y();
    // Ctrl + wheel zooms.
    if ((pixelY == 0 && angleY == 0) || event->modifiers() & Qt::ControlModifier)
        return false;
    // Pixel deltas take precedence; only events without them count notches.
    if (pixelY != 0)
        burst(pixelY);
    else
        notches(angleY);
    return true;
}

// A mouse wheel turns one page per notch, however quickly the notches come.
void ReaderPagingInput::notches(int angleY)
{
    const int notches = notches_.turn(angleY);
    // wheelTurns_ is asked again for each notch; a negative angle, the wheel turned down, moves
    // on.
    for (int notch = 0; notch < std::abs(notches); ++notch)
        if (wheelTurns_())
            move_(notches < 0 ? Move::Next : Move::Previous);
}

// A touchpad's flick is a stream of small scrolls: one turn for all of it.
void ReaderPagingInput::burst(int pixelY)
{
    const qint64 now = platform::foundation::Clock::nowMs();
    // Any event within 200 ms of the previous one continues the burst and turns nothing. Events at
    // 0, 150 and 320 ms turn once, since each gap is under 200; a 250 ms gap starts a new burst.
    const bool burstGoesOn = wheeled_ && now - lastWheelMs_ < kWheelPauseMs;
    wheeled_ = true;
    lastWheelMs_ = now;
    // The timestamp is refreshed even when wheelTurns_ refuses, so a refused burst still swallows
    // its remainder.
    if (!burstGoesOn && wheelTurns_())
        move_(pixelY < 0 ? Move::Next : Move::Previous);
}
