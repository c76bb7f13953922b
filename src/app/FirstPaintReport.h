#pragma once

#include <QObject>

class QWidget;

// Off unless TUJIAN_FIRST_PAINT is set (the cold-start benchmark sets it):
// then the program says on standard output when its window has first been
// painted ("first paint") and when the start-up work put off until then is
// done ("started"), so that a benchmark can time the start and read the memory.
class FirstPaintReport : public QObject {
    Q_OBJECT
public:
    static bool asked();
    // Says "first paint" once the window has been painted, then "started".
    static void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstPaintReport(QWidget *window);

    QWidget *window_;
};
