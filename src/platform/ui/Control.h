#pragma once

#include <QWidget>

namespace platform::ui {

// A view that reports a finished tap: a press and a release inside it.
class Control : public QWidget {
    Q_OBJECT
public:
    explicit Control(QWidget *parent = nullptr);

    // True from a left-button press until its release.
    bool isHighlighted() const { return pressed_; }

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
};

} // namespace platform::ui
