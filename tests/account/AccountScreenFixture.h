#pragma once

#include "account/LoginPresenter.h"
#include "account/LoginViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/Keychain.h"
#include "platform/ui/TextField.h"
#include "support/HangDeadline.h"
#include "support/SignedOutScreenTest.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

// A login screen shown as the openers show it, over the local server, on the
// manual clock, with a clean keychain token before and after.
class AccountScreenTest : public testsupport::SignedOutScreenTest {
protected:
    static constexpr const char *kSampleName = "tujian";
    static constexpr const char *kSamplePassword = "tujian123";

    void TearDown() override
    {
        // A screen left open goes with its test, observers and all.
        delete login.data();
        platform::net::Reachability::setOverride(std::nullopt);
        SignedOutScreenTest::TearDown();
    }

    LoginViewController *present()
    {
        login = new LoginViewController;
        LoginPresenter::present(login);
        return login;
    }
    template <class Widget = QWidget>
    Widget *child(const char *name) const
    {
        return login->view()->findChild<Widget *>(QLatin1String(name));
    }
    platform::ui::TextField *field(const char *name) const { return child<platform::ui::TextField>(name); }
    void type(const QString &name, const QString &password)
    {
        field("loginNameField")->setText(name);
        field("loginPasswordField")->setText(password);
    }
    void click(const char *name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    // Clicks "登录", runs the zero-delay start and waits for the answer.
    void logIn()
    {
        click("loginButton");
        platform::foundation::Clock::advance(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !login->signFlag(); }, testsupport::kHangDeadlineMs));
    }
    static bool storedLogin()
    {
        return platform::foundation::UserDefaults::standard().boolForKey("vesklogin")
               || platform::services::Keychain::get("access_token").has_value();
    }
    // Records the names of the notifications posted while it lives.
    void observe(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            platform::foundation::NotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](const QVariantMap &) { events << QString::fromLatin1(name); });
    }

    QPointer<LoginViewController> login;
    QObject observer;
    QStringList events;
};
