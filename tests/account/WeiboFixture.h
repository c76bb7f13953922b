#pragma once

#include "account/weibo/WBAuthorize.h"
#include "account/weibo/WBEngine.h"
#include "platform/services/Settings.h"
#include "support/EventLoopWait.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QTest>

#include <gtest/gtest.h>

// What an engine told its delegate, in order.
class EngineRecorder : public WBEngineDelegate {
public:
    void engineAlreadyLoggedIn(WBEngine *) override { events << "alreadyLoggedIn"; }
    void engineDidLogIn(WBEngine *) override { events << "didLogIn"; }
    void didFailToLogInWithError(WBEngine *, const WBError &failure) override
    {
        events << "didFailToLogIn";
        error = failure;
    }
    void engineDidLogOut(WBEngine *) override { events << "didLogOut"; }
    void engineNotAuthorized(WBEngine *) override { events << "notAuthorized"; }
    void engineAuthorizeExpired(WBEngine *) override { events << "authorizeExpired"; }
    void requestDidFailWithError(WBEngine *, const WBError &failure) override
    {
        events << "requestDidFail";
        error = failure;
    }
    void requestDidSucceedWithResult(WBEngine *, const QVariant &answer) override
    {
        events << "requestDidSucceed";
        result = answer;
    }

    QStringList events;
    WBError error;
    QVariant result;
};

// The Weibo stand-in of a local guide server over TLS, the program pointed
// at it, and the stored Weibo login removed after each test.
class WeiboFixture : public ::testing::Test {
protected:
    void TearDown() override { WBEngine(appKey(), appSecret()).logOut(); }

    static QString appKey() { return platform::services::Settings::value(QStringLiteral("WEIBO_APP_KEY")); }
    static QString appSecret() { return platform::services::Settings::value(QStringLiteral("WEIBO_APP_SECRET")); }

    // Signs engine in with a code from the stand-in's form, exchanged by an
    // authorisation that reports to the engine, as the authorise page's would.
    bool signIn(WBEngine &engine)
    {
        WBAuthorize authorize(appKey(), appSecret());
        authorize.setDelegate(&engine);
        authorize.setRedirectURI(platform::services::Settings::value(QStringLiteral("WEIBO_REDIRECT_URI")));
        authorize.requestAccessTokenWithAuthorizeCode(server.weiboAuthorizationCode(QStringLiteral("state")));
        return testsupport::waitFor([&engine] { return engine.isLoggedIn(); });
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting base{"WEIBO_BASE", server.tlsBaseUrl().toUtf8()};
    testsupport::ScopedSetting certificate{"WEIBO_CA_CERT", server.tlsCertificateFile().toUtf8()};
};
