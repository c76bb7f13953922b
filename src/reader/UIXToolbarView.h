#pragma once

#include <QWidget>

// A bar with a dark vertical gradient, a little see-through: the base of the
// reader's toolbar.
class UIXToolbarView : public QWidget {
    Q_OBJECT
public:
    explicit UIXToolbarView(const QRect &frame, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
