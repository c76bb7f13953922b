#pragma once

#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform::ui {

// One timed change of view values, run together on one curve:
//
//     Animation(0.3).frame(panel, {0, 0, 768, 1024}).alpha(backdrop, 0.8).start(done);
//
// A later animation of the same value of the same view takes it over from
// where it stands; the earlier one's completion still runs at its own end.
// With animations switched off (tests) start() sets the end values and calls
// the completion synchronously, before it returns.
class Animation {
public:
    enum class Curve { EaseInOut, EaseIn, EaseOut, Linear };

    explicit Animation(double seconds, Curve curve = Curve::EaseInOut);
    ~Animation();

    Animation &frame(QWidget *view, const QRect &to);
    Animation &alpha(QWidget *view, qreal to);
    // Any other value: apply gets the progress from 0 to 1 (after the curve);
    // key names the value for take-over.
    Animation &track(QWidget *view, const char *key, std::function<void(qreal progress)> apply);

    void start(std::function<void()> completion = {});

    static void setEnabled(bool enabled);
    static bool isEnabled();

    struct Step {
        double seconds;
        qreal alpha;
        qreal scale;
        // The snapshot's centre lies this far below the view's.
        qreal dropY = 0;
        Curve curve = Curve::EaseInOut;
    };
    // Scales a snapshot of the view about its centre through the steps, one
    // after the other from natural size, while the view itself is hidden (a
    // field in it keeps the keyboard); then shows the view at the last step's alpha.
    static void popIn(QWidget *view, std::vector<Step> steps, std::function<void()> completion = {});

    // Turns from one view to another in their common parent, as a card turns
    // about its vertical axis: from narrows to nothing, then to widens to its
    // frame. Afterwards from is hidden and to shown, both kept by their owner.
    // The keyboard turns too: a field in from gives it up, and to's first
    // field takes it when nothing else has by the end.
    static void flip(QWidget *from, QWidget *to, double seconds, std::function<void()> completion = {});

    struct Track;

private:
    double seconds_;
    Curve curve_;
    std::vector<Track> tracks_;
};

} // namespace platform::ui
