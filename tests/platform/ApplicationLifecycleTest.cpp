/*
 * Checks that ApplicationLifecycle tells its delegate before it posts each notification, and that
 * a resign while already inactive posts nothing. Recorder writes delegate calls and observed
 * notifications into one vector, so their relative order is what gets compared.
 */
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::foundation::NotificationCenter;
using namespace platform::ui;

namespace {

// Records the delegate's steps and the notifications in one sequence.
class Recorder : public QObject, public ApplicationDelegate {
public:
    Recorder()
    {
        // The lambda captures name, so each recorded entry shows which of the two notifications
        // fired.
        for (const char *name : {kApplicationWillResignActiveNotification, kApplicationWillTerminateNotification})
            NotificationCenter::defaultCenter().addObserver(
                this, name, [this, name](const QVariantMap &) { seen.push_back(name); });
    }
    void applicationWillResignActive() override { seen.push_back("delegate resign"); }
    void applicationWillTerminate() override { seen.push_back("delegate terminate"); }

    std::vector<std::string> seen;
};

} // namespace

TEST(ApplicationLifecycleTest, PostsWillResignActiveAndWillTerminateAfterTellingTheDelegate)
{
    Recorder recorder;
    ApplicationLifecycle lifecycle(&recorder, nullptr);
    lifecycle.becomeActive();
    // Going to the background from active makes the resign step, which yields the one resign pair
    // in the expected list.
    lifecycle.enterBackground();
    lifecycle.resignActive(); // already inactive: nothing more
    lifecycle.terminate();

    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"delegate resign", kApplicationWillResignActiveNotification,
                                                       "delegate terminate", kApplicationWillTerminateNotification}));
}
