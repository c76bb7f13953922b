#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <utility>
#include <vector>

class QWidget;

namespace platform::ui {

class ScrollView;

// Turns a press that moves into a drag of the scroll view that holds it, as a
// finger on a touch screen does, whichever widget inside the view took the
// press. One application-wide filter watches every left press that begins
// inside a scroll view. Once it has moved past the tap slop, the innermost
// scroll view that can move along the larger part of the movement takes it
// (else the innermost that can move at all): the widgets between the press and
// that view get a PressCancelEvent, every tap in progress fails, and the rest
// of the press moves the view instead of reaching them. Where no view can move,
// the press is cancelled all the same: it is no tap. A press in a text input
// stays the input's, to select text.
class DragTracker : public QObject {
public:
    // Installed once per application, by the first scroll view.
    static void ensureInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    void pressed(QWidget *target, QPointF global);
    bool moved(QPointF global);
    bool released();
    ScrollView *takerFor(QPointF movement) const;
    void cancelPress(ScrollView *taker);

    enum class Phase { Idle, Pressed, Taken };
    Phase phase_ = Phase::Idle;
    QPointer<QWidget> target_;
    // The scroll views around the pressed widget, innermost first.
    std::vector<QPointer<ScrollView>> holders_;
    QPointer<ScrollView> dragged_;
    QPointF pressGlobal_;
    // A press passes here once for each widget it bubbles up to: the first names the pressed one.
    std::pair<quint64, QPointF> lastPress_;
};

} // namespace platform::ui
