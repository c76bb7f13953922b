#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace platform::ui {

// A window's first paint: what a start puts off until the window has been
// drawn once runs on the turn of the event loop after that paint pass, in
// the order it was put off. Uses nothing but Qt Widgets, so that a bare
// window can tell its first paint the same way.
class FirstPaint : public QObject {
    Q_OBJECT
public:
    // The window's one watcher, made on first ask.
    static FirstPaint *of(QWidget *window);

    // Runs work after the first paint (on the next turn when that has been),
    // provided context still lives.
    void after(QObject *context, std::function<void()> work);
    bool painted() const { return painted_; }

signals:
    // The turn after the first paint pass, before the work put off runs.
    void firstPainted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstPaint(QWidget *window);
    void runWork();

    struct Work {
        QPointer<QObject> context;
        std::function<void()> run;
    };

    QWidget *window_;
    bool painted_ = false;
    QList<Work> work_;
};

} // namespace platform::ui
