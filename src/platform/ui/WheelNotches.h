#pragma once

namespace platform::ui {

// The whole notches a mouse wheel turns along one axis, however quickly they
// come: a wheel that reports finer steps counts once they add up to a notch,
// and turning the other way starts afresh.
class WheelNotches {
public:
    // One notch, in eighths of a degree.
    static constexpr int kNotch = 120;

    // The notches completed by a turn of angle (eighths of a degree): positive
    // for the positive way, negative for the other.
    int turn(int angle);

private:
    // What the wheel turned short of a notch, in the way it last turned.
    int partial_ = 0;
};

} // namespace platform::ui
