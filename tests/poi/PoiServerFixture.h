#pragma once

#include "account/LoginState.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Keychain.h"
#include "platform/services/Settings.h"
#include "poi/PoiRequest.h"
#include "support/HangDeadline.h"
#include "support/SignedOutScreenTest.h"

#include <QTest>

#include <gtest/gtest.h>

// The POI screens over the local server, on the manual clock, in an active
// window, without a stored login before and after.
class PoiServerTest : public testsupport::SignedOutScreenTest {
protected:
    void logIn() { LoginState::logIn(QStringLiteral("tujian"), server.accessToken()); }
    // Posts the stored token's comment on a POI straight to the server.
    void postOwnComment(int poiId, const QString &text, int star)
    {
        bool done = false;
        platform::net::HttpClient::send(PoiRequest::commentPost(poiId, text, star), &window,
                                        {[&](const auto &) { done = true; }, [&](const auto &) { done = true; }});
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, testsupport::kHangDeadlineMs));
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
};
