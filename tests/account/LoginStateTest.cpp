#include "account/LoginState.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Keychain.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using platform::services::Keychain;

TEST(LoginState, LogOutClearsTheFlagAndTheTokenButKeepsTheName)
{
    testsupport::TempHome home;
    platform::foundation::UserDefaults::standard().reload();
    EXPECT_FALSE(LoginState::isLoggedIn());

    LoginState::logIn("旅行者", "token-1");
    EXPECT_TRUE(LoginState::isLoggedIn());
    EXPECT_EQ(Keychain::get("access_token").value_or(QString()), "token-1");

    LoginState::logOut();
    EXPECT_FALSE(LoginState::isLoggedIn());
    EXPECT_FALSE(Keychain::get("access_token").has_value());
    EXPECT_EQ(LoginState::userName(), "旅行者");

    platform::foundation::UserDefaults::standard().reload();
    EXPECT_FALSE(LoginState::isLoggedIn()) << "the flag is on disk";
}
