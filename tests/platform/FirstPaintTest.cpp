/*
 * Checks that FirstPaint::of gives one object per window and that work queued through after waits
 * for the window's first paint. Queued work runs after the firstPainted signal, in queue order,
 * and skips any whose context object has gone. Work queued once the window has been painted runs
 * on a later event-loop turn, not during the call.
 */
#include "platform/ui/FirstPaint.h"
#include "support/HangDeadline.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::ui::FirstPaint;

namespace {

// A subview covering the whole window: the window itself gets no paint event.
class Cover : public QWidget {
public:
    Cover(QWidget *window, std::vector<QString> &events)
        : QWidget(window)
        , events_(events)
    {
        // Covering the whole window means the only paint events are the cover's. That shows the
        // first paint is recognised even though the window itself is never painted.
        setGeometry(window->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override { events_.push_back("cover painted"); }

private:
    std::vector<QString> &events_;
};

} // namespace

TEST(FirstPaintTest, WorkPutOffRunsAfterThePaintPassInItsOrder)
{
    std::vector<QString> events;
    QWidget window;
    window.resize(200, 100);
    new Cover(&window, events);
    FirstPaint *firstPaint = FirstPaint::of(&window);
    EXPECT_EQ(FirstPaint::of(&window), firstPaint);
    QObject::connect(firstPaint, &FirstPaint::firstPainted, [&] { events.push_back("first painted"); });
    auto gone = std::make_unique<QObject>();
    firstPaint->after(&window, [&] { events.push_back("first work"); });
    firstPaint->after(gone.get(), [&] { events.push_back("work of a context gone"); });
    firstPaint->after(&window, [&] { events.push_back("second work"); });
    // The context is destroyed after queuing and before any paint, so its work must never appear.
    gone.reset();
    // Turning the event loop before show proves nothing runs until the window is actually painted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.empty());

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstPaint->painted(); }, testsupport::kHangDeadlineMs));
    const std::vector<QString> inOrder{"cover painted", "first painted", "first work", "second work"};
    ASSERT_GE(events.size(), inOrder.size());
    // Only the first four are compared, because later paint events may add more entries after the
    // queued work.
    EXPECT_EQ(std::vector<QString>(events.begin(), events.begin() + 4), inOrder);

    // Work put off once the window has been drawn runs on the next turn.
    const size_t before = events.size();
    firstPaint->after(&window, [&] { events.push_back("late work"); });
    // Not run inside the call even though the window is already painted.
    EXPECT_EQ(events.size(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.back() == "late work"; }, testsupport::kHangDeadlineMs));
}
