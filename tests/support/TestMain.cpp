#include "platform/foundation/Clock.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Animation.h"
#include "platform/ui/WidgetPainting.h"
#include "support/ThreadAffinityWarnings.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// A test that switched to manual time gets real time back however it ended,
// so a failed check never leaves fake time to the tests after it.
class RealClockAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override { platform::foundation::Clock::useReal(); }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does.
    platform::ui::WidgetPainting::prepare();
    QApplication app(argc, argv);
    testsupport::ThreadAffinityWarnings::install();
    // Screens finish their animations at once so that tests never wait.
    platform::ui::Animation::setEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RealClockAfterEachTest);
    const int result = RUN_ALL_TESTS();
    // The application and the static objects go after this, and threads may
    // still run: a warning they print fails the run as it exits.
    testsupport::ThreadAffinityWarnings::runEnded();
    // As the program's end does: Qt's network thread ends while the application exists.
    platform::net::HttpClient::closeNetwork();
    return result;
}
