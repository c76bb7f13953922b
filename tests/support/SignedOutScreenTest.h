#pragma once

#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Keychain.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace testsupport {

// Screens over the local server, on the manual clock, in an active window,
// without a stored login before and after.
class SignedOutScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().reload();
        platform::services::Keychain::remove("access_token");
        platform::foundation::Clock::useManual(1'000'000);
        window.makeKeyAndVisible();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHangDeadlineMs));
    }
    void TearDown() override { platform::services::Keychain::remove("access_token"); }

    // The message of host's toast, empty when none is shown.
    static QString toast(QWidget *host)
    {
        QWidget *box = platform::ui::View::viewWithTag(host, Toast::kToastTag);
        QLabel *label = box ? box->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }

    TempHome home;
    LocalGuideServer server;
    ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    platform::ui::Window window;
};

} // namespace testsupport
