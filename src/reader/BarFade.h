#pragma once

class QWidget;

// The reader's bars fade in and out together in 0.25 s, linearly; a faded-out
// bar ends hidden.
class BarFade {
public:
    static void fadeIn(QWidget *bar);
    // Nothing for a bar already hidden.
    static void fadeOut(QWidget *bar);
};
