#pragma once

#include "account/LoginState.h"
#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Keychain.h"
#include "platform/services/Settings.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/PoiRequest.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// The POI screens over the local server, on the manual clock, in an active
// window, without a stored login before and after.
class PoiServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().reload();
        platform::services::Keychain::remove("access_token");
        platform::foundation::Clock::useManual(1'000'000);
        window.makeKeyAndVisible();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { platform::services::Keychain::remove("access_token"); }

    void logIn() { LoginState::logIn(QStringLiteral("tujian"), server.accessToken()); }
    // Posts the stored token's comment on a POI straight to the server.
    void postOwnComment(int poiId, const QString &text, int star)
    {
        bool done = false;
        platform::net::HttpClient::send(PoiRequest::commentPost(poiId, text, star), &window,
                                        {[&](const auto &) { done = true; }, [&](const auto &) { done = true; }});
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    }
    // The message of host's toast, empty when none is shown.
    static QString toast(QWidget *host)
    {
        QWidget *box = platform::ui::View::viewWithTag(host, Toast::kToastTag);
        QLabel *label = box ? box->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }
    // Neither the client secret nor a stored token shows in lines.
    static void expectNoCredentialsIn(const QStringList &lines)
    {
        const QStringList secrets{
            platform::services::Settings::value(QStringLiteral("CLIENT_SECRET")),
            platform::services::Keychain::get(QStringLiteral("access_token")).value_or(QString())};
        for (const QString &secret : secrets)
            for (const QString &line : lines)
                if (!secret.isEmpty())
                    EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    platform::ui::Window window;
};
